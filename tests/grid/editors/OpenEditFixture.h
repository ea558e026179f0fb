#pragma once
// The open-edit table's fixture, shared by the files that run its rows: a
// test suite takes one fixture class, whichever file its tests are in.

#include "tests/grid/editors/GridEditorKinds.h"
#include "tests/grid/editors/OpenEditHarness.h"

namespace openedit {

// The kinds whose edits end in different ways (text, a list, a stepped
// value, a link, a check box): the operations beyond the row and column
// steps run with these.
inline std::vector<KindCase> EndingKinds()
{
    std::vector<KindCase> kinds;
    for (const KindCase& k : GridEditorKinds())
        for (const char* name : {"text", "combo list", "spin", "link", "check box"})
            if (std::string(k.Name) == name) kinds.push_back(k);
    return kinds;
}

struct GridOpenEdit : OpenEdit {
    void Furnish() override { grid->SetEditLink(new TWriteLink(form.get())); }
};

// The column grid's kinds: a column grid's links are its column items', not
// the grid's one link.
inline std::vector<KindCase> ColumnKinds(const std::vector<KindCase>& Kinds)
{
    std::vector<KindCase> kinds;
    for (const KindCase& k : Kinds)
        if (k.Kind != TEditorType::edCustom) kinds.push_back(k);
    return kinds;
}

// The column grid runs the string grid's operations and its own on its columns.
struct ColumnGridOpenEdit : GridOpenEdit {
    TZvStringGrid* NewGrid(TForm* Owner) override { return new TZvColumnGrid(Owner); }
};

} // namespace openedit
