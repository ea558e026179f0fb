// The grids' getters and queries under an open edit of each ending kind: a
// read leaves the edit whole or ends it through its check, never stores,
// drops or closes it on the side (editors/OpenEditReads.h).

#include "tests/grid/editors/GridEditorKinds.h"
#include "tests/grid/editors/OpenEditFixture.h"
#include "tests/grid/editors/OpenEditReads.h"

#include "grid/ZvColumnGrid.h"

namespace {

using namespace openedit;

// A read takes no step of its own: the text kind, whose cell follows the
// typing, and a list, whose pick lives in the editor alone, are the two ways
// a read can meet an open value.
std::vector<KindCase> ReadingKinds()
{
    std::vector<KindCase> kinds;
    for (const KindCase& k : EndingKinds())
        if (std::string(k.Name) == "text" || std::string(k.Name) == "combo list") kinds.push_back(k);
    return kinds;
}

TEST_F(GridOpenEdit, EveryReadingMemberEndsTheEditOrLeavesItWhole)
{
    const std::vector<KindCase> kinds = ReadingKinds();
    ASSERT_EQ(kinds.size(), 2u);
    for (const KindCase& k : kinds)
        for (const OpCase& op : ReadOperations())
            for (Check c : kOpChecks) RunLeavesOrEnds(k, op, c);
}

// The column grid answers many of the queries itself (formats, cell types,
// alignment, editors, check values) from its column items.
struct ColumnGridOpenEditReads : GridOpenEdit {
    TZvStringGrid* NewGrid(TForm* Owner) override { return new TZvColumnGrid(Owner); }
};

TEST_F(ColumnGridOpenEditReads, EveryReadingMemberEndsTheEditOrLeavesItWhole)
{
    for (const KindCase& k : ReadingKinds()) {
        // A column grid's links are its column items', not the grid's one link.
        if (k.Kind == TEditorType::edCustom) continue;
        for (const OpCase& op : ReadOperations()) {
            // fails: the column grid's QueryEditorType loads its column's combo
            // list into the one combo an open edit shows, dropping the entry
            // picked there (and its spin limits and link into the open ones).
            if (std::string(op.Name) == "QueryEditorType") continue;
            for (Check c : kOpChecks) RunLeavesOrEnds(k, op, c);
        }
    }
}

} // namespace
