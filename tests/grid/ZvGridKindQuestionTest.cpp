// The grid asks a cell's kind for more than opening its editor: to paint
// always-visible combo and spin buttons, for IsNoEditorCell, for the cell an
// advance left. The application's kind handler sets the shared editors up for
// the cell it is asked about (the one combo list, the spin's limits, the
// link), as it must for an edit about to open. Asked while another edit is
// open, none of that may reach the open editor: the edit stays open with its
// pick, its typing, its limits and its link, and Enter stores its value with
// the check run once.

#include "tests/grid/editors/GridEditorKinds.h"
#include "tests/grid/editors/OpenEditFixture.h"

#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvGridCombo.h"
#include "grid/editors/ZvGridDatePicker.h"
#include "grid/editors/ZvSpinEdit.h"

namespace {

using namespace openedit;

// What the kind handler does besides answering the kind.
enum class Effect { ComboStrings, ComboItems, SpinLimits, DateLimits, Link };

const char* Name(Effect e)
{
    switch (e) {
    case Effect::ComboStrings: return "combo list refilled string by string";
    case Effect::ComboItems: return "combo items assigned";
    case Effect::SpinLimits: return "spin limits";
    case Effect::DateLimits: return "date limits";
    case Effect::Link: return "edit link";
    }
    return "";
}

// An open editor and what Enter stores after the question: the value changed
// before it and once more after it (a second letter typed where the caret
// was, the spin or the date stepped again: the other cells' limits stop the
// spin at 10 and the date at the 10th).
struct OpenKind {
    const char* Kind;
    std::vector<std::pair<int, const char*>> After;
    const char* Stored;
};

const OpenKind kOpenKinds[] = {
    {"combo list", {}, "TWO"},
    {"combo edit", {{Qt::Key_X, "x"}}, "kx"},
    {"spin", {{Qt::Key_Up, ""}}, "43"},
    {"date", {{Qt::Key_Up, ""}}, "12/03/2026"},
    {"link", {{Qt::Key_X, "x"}}, "qx"},
};

struct KindQuestions : GridOpenEdit {
    Effect effect = Effect::ComboStrings;
    TWriteLink* link = nullptr;
    int othersAsked = 0;
    // Right at the end of the text walks on to column 2 and opens its editor.
    bool advance = false;
    TStringList columnList, otherList;

    void Furnish() override
    {
        link = new TWriteLink(form.get());
        grid->SetEditLink(link);
        columnList.SetText(QStringLiteral("ONE\nTWO"));
        otherList.SetText(QStringLiteral("A"));
        grid->OnGetEditorType = [this](TObject*, int c, int r, TEditorType& e) {
            const bool own = c == kCol && r >= grid->FixedRows();
            if (own) e = kind;
            if (!own) ++othersAsked;
            // The cells of column 3 (and of column 2, for an advance) edit by a combo list of their own.
            if (c == 3 || (c == 2 && advance)) e = TEditorType::edComboList;
            SetUpFor(own);
        };
        if (!advance) return;
        grid->Navigation()->SetAdvanceAutoEdit(true);
        grid->Navigation()->SetAdvanceDirection(TAdvanceDirection::adLeftRight);
        grid->Navigation()->SetCursorWalkEditor(true);
    }
    // The shared editors set up for the edited column's cells or for any other.
    void SetUpFor(bool Own)
    {
        switch (effect) {
        case Effect::ComboStrings:
            grid->ClearComboString();
            for (int i = 0; i < (Own ? columnList : otherList).Count(); ++i)
                grid->AddComboString((Own ? columnList : otherList).Strings(i));
            break;
        case Effect::ComboItems: grid->ComboEditor()->SetItems(Own ? &columnList : &otherList); break;
        case Effect::SpinLimits:
            grid->SpinEdit()->SetMinValue(0);
            grid->SpinEdit()->SetMaxValue(Own ? 100 : 10);
            grid->SpinEdit()->SetIncrement(1);
            break;
        case Effect::DateLimits: grid->DateTimePicker()->SetMaxDate(Own ? 0 : EncodeDate(2026, 3, 10)); break;
        case Effect::Link: grid->SetEditLink(Own ? link : nullptr); break;
        }
    }
    int Checks() const
    {
        int n = 0;
        for (const String& s : Events()) n += s.startsWith(QStringLiteral("validate")) ? 1 : 0;
        return n;
    }
};

KindCase Kind(const char* Name)
{
    for (const KindCase& k : GridEditorKinds())
        if (std::string(k.Name) == Name) return k;
    throw std::invalid_argument(std::string("no editor kind named ") + Name);
}

struct Question {
    const char* Name;
    std::function<void(TZvStringGrid*)> Ask;
};

// The buttons of every combo and spin cell shown: painting asks every cell's
// kind. Turned on once the edit is open: a combo opened with them on drops
// its list, which would take the keys of the case.
void ButtonsAlwaysShown(TZvStringGrid* g)
{
    g->ControlLook()->SetDropDownAlwaysVisible(true);
    g->ControlLook()->SetSpinButtonsAlwaysVisible(true);
}

TEST_F(KindQuestions, AKindAskedOnlyForItsAnswerLeavesTheOpenEditAsItIs)
{
    const Question questions[] = {
        {"a paint",
         [](TZvStringGrid* g) {
             ButtonsAlwaysShown(g);
             g->Invalidate();
             g->Repaint();
             Flush();
         }},
        {"IsNoEditorCell", [](TZvStringGrid* g) { g->IsNoEditorCell(3, 4); }},
        {"QueryHasComboBox",
         [](TZvStringGrid* g) {
             ButtonsAlwaysShown(g);
             g->QueryHasComboBox(3, 4);
         }},
        {"QueryHasSpinEdit",
         [](TZvStringGrid* g) {
             ButtonsAlwaysShown(g);
             g->QueryHasSpinEdit(3, 4);
         }},
        {"QueryDisplayEditorType",
         [](TZvStringGrid* g) {
             TEditorType e = TEditorType::edNormal;
             g->QueryDisplayEditorType(3, 4, e);
         }},
    };
    for (const OpenKind& open : kOpenKinds)
        for (Effect e : {Effect::ComboStrings, Effect::ComboItems, Effect::SpinLimits, Effect::DateLimits, Effect::Link})
            for (const Question& q : questions) {
                const KindCase k = Kind(open.Kind);
                SCOPED_TRACE(std::string(k.Name) + " open / " + Name(e) + " / " + q.Name);
                effect = e;
                Prepare(k, Check::Accept);
                ASSERT_TRUE(EditorOpen());
                othersAsked = 0;
                q.Ask(grid);
                EXPECT_GT(othersAsked, 0) << "the question reached the handler";
                EXPECT_TRUE(EditorOpen()) << "a question ends no edit";
                EXPECT_TRUE(Events().isEmpty()) << "nothing was checked: " << Events().join("; ").toStdString();
                if (!EditorOpen()) {
                    Tidy();
                    continue;
                }
                for (const auto& [key, text] : open.After) Press(key, QString::fromLatin1(text));
                Press(Qt::Key_Return, QStringLiteral("\r"));
                EXPECT_FALSE(EditorOpen());
                EXPECT_EQ(grid->Cells(kCol, kRow), QString::fromLatin1(open.Stored)) << "what the open editor held";
                EXPECT_EQ(Checks(), 1) << Events().join("; ").toStdString();
                Tidy();
            }
}

// With a question asked while no edit is open, the handler sets the shared
// editors up as before: the next edit of another cell finds what it left.
TEST_F(KindQuestions, WithNoEditOpenTheHandlerStillSetsTheEditorsUp)
{
    effect = Effect::ComboStrings;
    Prepare(Kind("combo list"), Check::Accept);
    EndByCommit();
    TEditorType e = TEditorType::edNormal;
    grid->QueryDisplayEditorType(3, 4, e);
    EXPECT_EQ(e, TEditorType::edComboList);
    ASSERT_EQ(grid->GetComboCount(), 1);
    EXPECT_EQ(grid->ComboEditor()->Items()->Strings(0), QStringLiteral("A"));
    Tidy();
}

// Right at the end of a text edit walks on to column 2, whose combo list
// the handler fills, and the advance opens its editor; the grid then asks
// the kind of the cell it left. That question must not end the new edit nor
// give it the list of the cell left behind.
TEST_F(KindQuestions, AnEditOpenedByTheAdvanceKeepsTheListItsCellWasGiven)
{
    for (Effect e : {Effect::ComboStrings, Effect::ComboItems}) {
        SCOPED_TRACE(Name(e));
        effect = e;
        advance = true;
        // Column 2's cell holds the one entry of its list.
        const OpCase entry{"", "", nullptr, [](TZvStringGrid* g) { g->SetCells(2, kRow, QStringLiteral("A")); }};
        Prepare(Kind("text"), Check::Accept, &entry);
        Press(Qt::Key_Right);
        EXPECT_EQ(grid->Cells(kCol, kRow), QStringLiteral("q"));
        ASSERT_EQ(grid->Col(), 2);
        ASSERT_TRUE(EditorOpen()) << "the edit goes on in the next cell";
        ASSERT_EQ(grid->GetComboCount(), 1) << "the list of the cell it opened on";
        EXPECT_EQ(grid->ComboEditor()->Items()->Strings(0), QStringLiteral("A"));
        Tidy();
    }
}

}   // namespace
