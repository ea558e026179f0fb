// A column grid sets its shared editors (the combo's list, the spin's
// limits, the link) up from a column each time an edit starts there. An open
// edit keeps what it was set up with: a kind asked for any cell while it is
// open, by code or by the grid's own steps, leaves its editor alone, and the
// value picked there is the one its end checks and stores.

#include "tests/grid/editors/GridEditorKinds.h"
#include "tests/grid/editors/OpenEditFixture.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridOptions.h"

namespace {

using namespace openedit;

// The edited column (kCol) and column 3 set up apart: other lists, other
// limits, no link; column 2 edits text.
struct ColumnGridEditSetUp : GridOpenEdit {
  TWriteLink *link = nullptr;
  TEditorType columnKind = TEditorType::edNormal;
  // The kind of column 2, for an edit that Enter moves on to; edNone: none.
  TEditorType advanceTo = TEditorType::edNone;
  bool listByHandler = false;

  TZvStringGrid *NewGrid(TForm *Owner) override {
    return new TZvColumnGrid(Owner);
  }
  TGridColumnItem *Item(int c) {
    return static_cast<TZvColumnGrid *>(grid)->Columns()->Items(c);
  }
  void Furnish() override {
    // The columns alone say how their cells edit.
    grid->OnGetEditorType = nullptr;
    grid->OnGetEditorProp = nullptr;
    link = new TWriteLink(form.get());
    Item(kCol)->SetEditor(columnKind);
    // The list comes from the column, or (as a form fills it per cell) from the
    // editor-property handler.
    Item(kCol)->ComboItems()->SetText(
        listByHandler ? QString() : QStringLiteral("ONE\nTWO\nTHREE"));
    if (listByHandler)
      grid->OnGetEditorProp = [this](TObject *, int c, int, TObject *) {
        if (c != kCol)
          return;
        grid->ClearComboString();
        for (const char *item : {"ONE", "TWO", "THREE"})
          grid->AddComboString(QString::fromLatin1(item));
      };
    Item(kCol)->SetSpinMin(0);
    Item(kCol)->SetSpinMax(100);
    Item(kCol)->SetEditLink(link);
    Item(3)->SetEditor(TEditorType::edComboList);
    Item(3)->ComboItems()->SetText(QStringLiteral("A\nB"));
    Item(3)->SetSpinMin(0);
    Item(3)->SetSpinMax(10);
    Item(3)->SetDropDownCount(2);
    if (advanceTo == TEditorType::edNone)
      return;
    // The column Enter reaches has the kind's settings; the one it leaves,
    // others.
    if (columnKind == TEditorType::edNormal)
      Item(kCol)->ComboItems()->SetText(QStringLiteral("A\nB"));
    Item(kCol)->SetSpinMax(10);
    Item(2)->SetEditor(advanceTo);
    Item(2)->ComboItems()->SetText(QStringLiteral("ZERO\nONE\nTWO"));
    Item(2)->SetSpinMax(100);
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->Navigation()->SetAdvanceAutoEdit(true);
    grid->Navigation()->SetAdvanceDirection(TAdvanceDirection::adLeftRight);
  }
  int Checks() const {
    int n = 0;
    for (const String &s : Events())
      n += s.startsWith(QStringLiteral("validate")) ? 1 : 0;
    return n;
  }
};

KindCase Kind(const char *Name) {
  for (const KindCase &k : GridEditorKinds())
    if (std::string(k.Name) == Name)
      return k;
  throw std::invalid_argument(std::string("no editor kind named ") + Name);
}

// Each kind whose editor the column sets up (the list, the limits, the
// link), and the value the open editor holds when Enter ends it: the pick,
// the spin stepped once more after the question (column 3 stops at 10), the
// typed text.
struct SetUpCase {
  const char *Kind;
  bool StepAgain;
  const char *Stored;
};
const SetUpCase kSetUpCases[] = {
    {"combo list", false, "TWO"}, {"spin", true, "43"}, {"link", false, "q"}};

struct Asked {
  const char *Name;
  int Col;
  TEditorType Answer; // for the edited column: the kind under test
};

TEST_F(ColumnGridEditSetUp,
       AKindAskedWhileAnEditIsOpenLeavesItsEditorAsItWasSetUp) {
  const Asked asked[] = {{"its own cell", kCol, TEditorType::edNone},
                         {"another column's cell", 3, TEditorType::edComboList},
                         {"a fixed cell", 0, TEditorType::edNormal}};
  for (const SetUpCase &s : kSetUpCases)
    for (bool byHandler : {false, true})
      for (const Asked &a : asked) {
        const KindCase k = Kind(s.Kind);
        SCOPED_TRACE(std::string(k.Name) +
                     (byHandler ? " / list by the handler / " : " / ") +
                     a.Name);
        columnKind = k.Kind;
        listByHandler = byHandler;
        Prepare(k, Check::Accept);
        ASSERT_TRUE(EditorOpen());
        TEditorType e = TEditorType::edNormal;
        grid->QueryEditorType(a.Col, kRow, e);
        EXPECT_EQ(e, a.Col == kCol ? k.Kind : a.Answer);
        EXPECT_TRUE(EditorOpen()) << "a question ends no edit";
        EXPECT_TRUE(Events().isEmpty())
            << "nothing was checked: " << Events().join("; ").toStdString();
        if (s.StepAgain)
          ChangeValue(k);
        Press(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(EditorOpen());
        EXPECT_EQ(grid->Cells(kCol, kRow), QString::fromLatin1(s.Stored))
            << "what the open editor held";
        EXPECT_EQ(Checks(), 1) << Events().join("; ").toStdString();
        Tidy();
      }
}

// Enter moves on from an edit and, with auto-edit, opens the next cell's
// editor, set up from that cell's column; the grid then asks the kind of the
// cell it left (a text edit stays open, any other closes). That question must
// not set the new editor up from the column the cursor left.
TEST_F(ColumnGridEditSetUp, AnEditOpenedByTheAdvanceKeepsItsOwnColumnsSetUp) {
  for (const char *from : {"text", "combo list"})
    for (const char *to : {"combo list", "spin"}) {
      const KindCase left = Kind(from), next = Kind(to);
      SCOPED_TRACE(std::string(from) + " to " + to);
      columnKind = left.Kind;
      advanceTo = next.Kind;
      // The next column's cell holds its kind's text before the edit opens.
      const OpCase nextText{"", "", nullptr, [&](TZvStringGrid *g) {
                              g->SetCells(2, kRow,
                                          QString::fromLatin1(next.Cell));
                            }};
      Prepare(left, Check::Accept, &nextText);
      Press(Qt::Key_Return, QStringLiteral("\r"));
      EXPECT_EQ(grid->Cells(kCol, kRow), QString::fromLatin1(left.Stored));
      ASSERT_EQ(grid->Col(), 2);
      EXPECT_EQ(grid->Cells(2, kRow), QString::fromLatin1(next.Cell))
          << "the advance wrote no value of its own";
      if (left.Kind == TEditorType::edNormal) {
        ASSERT_TRUE(EditorOpen()) << "the edit goes on in the next cell";
        ChangeValue(next);
        Press(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->Cells(2, kRow), QString::fromLatin1(next.Stored));
      }
      Tidy();
    }
}

} // namespace
