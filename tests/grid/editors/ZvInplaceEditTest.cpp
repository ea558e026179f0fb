// The grid's text editor on a string grid: opening by typing, Enter and
// Escape, refused validation, the character filter of each kind, the length
// limit, pasting, look-up completion, edit-change events and rich text typed
// into a plain cell.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/editors/ZvInplaceEdit.h"

#include "platform/Forms.h"
#include "platform/Regional.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A grid whose validation a test decides (it may replace the text) and
// which remembers the cell's text when an editor opens on it.
class TEditGrid : public TZvStringGrid {
public:
    explicit TEditGrid(TComponent* AOwner) : TZvStringGrid(AOwner)
    {
        // The grid's own validation runs; the test only answers it and counts the answers.
        OnCellValidate = [this](TObject*, int, int, String& Value, bool& Valid) {
            ++Validations;
            if (Validate) Valid = Validate(Value);
        };
        OnGetEditorType = [this](TObject*, int, int, TEditorType& AEditor) { AEditor = FKind; };
    }

    std::function<bool(String&)> Validate;
    int Validations = 0;

    // The kind the next opening of the editor resolves.
    void SetKind(TEditorType kind) { FKind = kind; }

private:
    TEditorType FKind = TEditorType::edNormal;
};

struct InplaceEdit : GridOnForm<TEditGrid> {
    std::vector<String> changes;

    void SetUp() override
    {
        ClearKeyStates();
        PlaceGrid({480, 320}, {460, 300});
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetOptions(grid->Options() + goEditing);
        grid->SetCells(1, 1, QStringLiteral("abc"));
        grid->OnEditChange = [this](TObject*, int, int, const String& v) { changes.push_back(v); };
        form->Show();
        grid->SetFocus();
        grid->SetCol(1);
        grid->SetRow(1);
    }
    void TearDown() override { ClearKeyStates(); }

    TZvInplaceEdit* Editor() { return grid->NormalEdit(); }
    // Opens the editor on the current cell with F2 (the whole text selected).
    TZvInplaceEdit* Open()
    {
        Simulate::Key(grid, Qt::Key_F2);
        EXPECT_NE(Editor(), nullptr);
        return Editor();
    }
    // Cell (1, 1) holds "abc" again and is current, with the focus: each case of a table starts so.
    void BackToFirstCell()
    {
        grid->SetCells(1, 1, QStringLiteral("abc"));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
    }
};

TEST_F(InplaceEdit, TypingOpensTheEditorWithTheCharacterAndEnterStores)
{
    Simulate::Type(grid, QStringLiteral("a"));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->Visible());
    EXPECT_EQ(Editor()->Text(), QStringLiteral("a"));
    Simulate::Type(Editor(), QStringLiteral("x"));
    Simulate::Key(Editor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(Editor()->Visible());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("ax"));
    EXPECT_EQ(grid->Validations, 1) << "Enter validates once";
}

TEST_F(InplaceEdit, EscapePutsTheOriginalTextBackWithoutValidation)
{
    TZvInplaceEdit* ed = Open();
    Simulate::Type(ed, QStringLiteral("zz"));
    Simulate::Key(ed, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(ed->Visible());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("abc"));
    EXPECT_EQ(grid->Validations, 0);
}

TEST_F(InplaceEdit, RefusedEnterKeepsTheEditorWithTheReplacementSelected)
{
    grid->Validate = [](String& text) {
        text = QStringLiteral("fixed");
        return false;
    };
    TZvInplaceEdit* ed = Open();
    Simulate::Type(ed, QStringLiteral("bad"));
    Simulate::Key(ed, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(ed->Visible());
    EXPECT_EQ(ed->Text(), QStringLiteral("fixed"));
    EXPECT_EQ(ed->SelLength(), 5) << "EditSelectAll selects the text";
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("fixed")) << "a rejection keeps the handler's replacement";
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

// A changed text is checked once however the edit ends where it stores it:
// Enter, Tab, an arrow and a click on another cell alike, with the text as
// the cell then holds it; a refused click holds the cursor and stores nothing.
TEST_F(InplaceEdit, EveryEndingThatStoresAChangedTextChecksItOnce)
{
    grid->SetOptions(grid->Options() + goTabs);
    std::vector<String> checked;
    grid->Validate = [&](String& text) {
        checked.push_back(text);
        return !text.endsWith(u'?');
    };
    const auto middle = [this](int c, int r) {
        const TRect R = grid->CellRect(c, r);
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    };
    const struct {
        const char* Name;
        int Key;            // 0: a click on cell (2, 3)
        const char* Text;
        const char* Typed;  // a text ending in '?' is refused
        const char* Stored;
        TGridCoord After;
    } cases[] = {
        {"Enter", Qt::Key_Return, "\r", "new", "new", {1, 1}},
        {"Tab", Qt::Key_Tab, "\t", "new", "new", {2, 1}},
        {"Down", Qt::Key_Down, "", "new", "new", {1, 2}},
        {"a click elsewhere", 0, "", "new", "new", {2, 3}},
        // A refused text holds the cursor, and the cell keeps its text.
        {"a refused click", 0, "", "bad?", "abc", {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BackToFirstCell();
        checked.clear();
        TZvInplaceEdit* ed = Open();
        Simulate::Type(ed, QString::fromLatin1(c.Typed));
        if (c.Key) Simulate::Key(ed, c.Key, Qt::NoModifier, QString::fromLatin1(c.Text));
        else Simulate::Click(grid, middle(2, 3));
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(c.Stored));
        EXPECT_EQ(checked, std::vector<String>{QString::fromLatin1(c.Typed)});
        EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), c.After);
        if (Editor()->Visible()) Simulate::Key(Editor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    }
}

// A refusal leaves the edit going on from the text it began with, however the
// refused end came: the next attempt is checked against that text, so a
// replacement the check offered is not stored unchecked by a second end.
TEST_F(InplaceEdit, ARefusalKeepsTheTextTheEditBeganWithForTheNextAttempt)
{
    grid->SetOptions(grid->Options() + goTabs);
    grid->Navigation()->SetCursorWalkEditor(true);
    std::vector<String> checked;
    grid->Validate = [&](String& text) {
        checked.push_back(text);
        if (text != QStringLiteral("bad")) return true;
        text = QStringLiteral("fixed");
        return false;
    };
    const struct {
        const char* Name;
        int Key;
        const char* Text;
    } cases[] = {
        {"Enter", Qt::Key_Return, "\r"},
        {"Tab", Qt::Key_Tab, "\t"},
        {"the caret walking off the text", Qt::Key_Right, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BackToFirstCell();
        checked.clear();
        TZvInplaceEdit* ed = Open();
        Simulate::Type(ed, QStringLiteral("bad"));
        Simulate::Key(ed, c.Key, Qt::NoModifier, QString::fromLatin1(c.Text));
        QCoreApplication::processEvents();
        ASSERT_TRUE(Editor()->Visible()) << "the refusal keeps the editor";
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("fixed")) << "the check's replacement stands in the cell";
        // The user takes the replacement as it stands and ends again.
        Editor()->SelectAll();
        Simulate::Type(Editor(), QStringLiteral("fixed"));
        Simulate::Key(Editor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::processEvents();
        EXPECT_EQ(checked, (std::vector<String>{QStringLiteral("bad"), QStringLiteral("fixed")}))
            << "the second end is checked against the text the edit began with";
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("fixed"));
        if (Editor()->Visible()) Simulate::Key(Editor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    }
}

// With AdvanceOnEnter and AdvanceAutoEdit an accepted Enter moves on and
// opens the next cell's editor, except after a kind that does not keep its
// editor on advancing: the valid-characters kind lands with the editor closed.
TEST_F(InplaceEdit, EnterWithAdvanceAutoEditReopensOnlyAfterKindsThatKeepTheEditor)
{
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->Navigation()->SetAdvanceAutoEdit(true);
    const struct {
        TEditorType Kind;
        bool Reopens;
    } cases[] = {
        {TEditorType::edNormal, true},
        {TEditorType::edNumeric, true},
        {TEditorType::edValidChars, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        grid->SetKind(c.Kind);
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        TZvInplaceEdit* ed = Open();
        ASSERT_TRUE(ed->Visible());
        Simulate::Key(ed, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::processEvents();
        EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{2, 1}));
        EXPECT_EQ(Editor()->Visible(), c.Reopens);
        EXPECT_EQ(grid->EditorMode(), c.Reopens);
        if (Editor()->Visible()) Simulate::Key(Editor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    }
}

// WordWrap set on the grid while the text editor is open reaches it at
// once, both ways, and the edit goes on.
TEST_F(InplaceEdit, WordWrapSetOnTheGridReachesTheOpenEditorAtOnce)
{
    TZvInplaceEdit* ed = Open();
    ASSERT_TRUE(ed->Visible());
    const bool wraps = grid->WordWrap();
    EXPECT_EQ(ed->WordWrap(), wraps) << "the editor opened with the grid's setting";
    grid->SetWordWrap(!wraps);
    EXPECT_EQ(ed->WordWrap(), !wraps);
    EXPECT_TRUE(ed->Visible()) << "the edit goes on";
    grid->SetWordWrap(wraps);
    EXPECT_EQ(ed->WordWrap(), wraps);
    EXPECT_TRUE(ed->Visible());
}

struct TFilterCase {
    TEditorType Kind;
    const char* Start;
    const char* Typed;
    const char* Result;
    bool Beeps;
};

TEST_F(InplaceEdit, EachKindFiltersTypedCharacters)
{
    using E = TEditorType;
    const TFilterCase cases[] = {
        {E::edNormal, "", "a-1", "a-1", false},
        {E::edNumeric, "", "-12", "-12", false},
        {E::edNumeric, "", "1-2", "12", true},        // "-" only at the start
        {E::edPositiveNumeric, "", "-5x", "5", true},
        {E::edFloat, "", "1.5.2", "1.52", false},     // a second separator is dropped silently
        {E::edFloat, "", "1,5", "15", false},          // the thousands separator too
        {E::edPositiveFloat, "", "-2.5", "2.5", false},
        {E::edUpperCase, "", "abC", "ABC", false},
        {E::edCapital, "", "q", "Q", false},
        {E::edLowerCase, "", "AbC", "abc", false},
        {E::edMixedCase, "", "hello wORLD", "Hello World", false},
    };
    for (const TFilterCase& c : cases) {
        grid->SetKind(c.Kind);
        grid->SetCells(1, 1, QString::fromUtf8(c.Start));
        TZvInplaceEdit* ed = Open();
        ed->SetSelStart(int(ed->Text().size()));
        const int beeps = BeepCount();
        Simulate::Type(ed, QString::fromUtf8(c.Typed));
        EXPECT_EQ(ed->Text(), QString::fromUtf8(c.Result)) << int(c.Kind) << " " << c.Typed;
        EXPECT_EQ(BeepCount() > beeps, c.Beeps) << int(c.Kind) << " " << c.Typed;
        Simulate::Key(ed, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    }
    grid->SetKind(E::edValidChars);
    grid->SetValidChars(QStringLiteral("01"));
    TZvInplaceEdit* ed = Open();
    Simulate::Type(ed, QStringLiteral("1021"));
    EXPECT_EQ(ed->Text(), QStringLiteral("101"));
    Simulate::Key(ed, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
}

TEST_F(InplaceEdit, ValidCharsKindTakesTheCharacterSetWhileNoCharactersAreListed)
{
    using E = TEditorType;
    TCharSet hex;
    for (char c : std::string("0123456789ABCDEF")) hex.set(static_cast<unsigned char>(c));
    grid->SetValidCharSet(hex);
    grid->SetKind(E::edValidChars);
    const struct {
        const char* Listed;   // ValidChars; empty: the set decides
        const char* Typed;
        const char* Result;
        const char* Pasted;   // a paste that every character must pass
        const char* AfterPaste;
    } cases[] = {
        {"", "1Fz9g", "1F9", "A0", "1F9A0"},
        {"", "x", "", "0x", ""},
        {"xz", "1xFz", "xz", "zx", "xzzx"},   // a listed character overrides the set
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Listed) + "/" + c.Typed);
        grid->SetValidChars(QString::fromLatin1(c.Listed));
        grid->SetCells(1, 1, QString());
        TZvInplaceEdit* ed = Open();
        const int beeps = BeepCount();
        Simulate::Type(ed, QString::fromLatin1(c.Typed));
        EXPECT_EQ(ed->Text(), QString::fromLatin1(c.Result));
        EXPECT_GT(BeepCount(), beeps) << "a refused character beeps";
        ed->SetSelStart(int(ed->Text().size()));
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.Pasted));
        ed->Perform(WM_PASTE);
        EXPECT_EQ(ed->Text(), QString::fromLatin1(c.AfterPaste));
        Simulate::Key(ed, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    }
}

TEST_F(InplaceEdit, CtrlEnterInMultiLineCellsGrowsTheRowForTheNextLine)
{
    // Ctrl+Enter in a multi-line cell: the row makes room for the line it
    // starts while the edit goes on. (Without word wrap, so that the key's
    // release does not size the row to the text again.)
    grid->SetMultilinecells(true);
    grid->SetWordWrap(false);
    grid->Navigation()->SetAllowCtrlEnter(true);
    std::vector<int> sized;
    grid->OnEndRowSize = [&](TObject*, int ARow) { sized.push_back(ARow); };
    const int before = grid->RowHeights(1);
    const struct {
        bool SizeHeight;
        bool Grows;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SizeHeight);
        grid->SetRowHeights(1, before);
        grid->SizeWhileTyping()->SetHeight(c.SizeHeight);
        grid->SetCells(1, 1, QStringLiteral("one"));
        sized.clear();
        TZvInplaceEdit* ed = Open();
        ed->SetSelStart(3);
        Simulate::Key(ed, Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\n"));
        ASSERT_TRUE(ed->Visible()) << "the edit goes on";
        EXPECT_EQ(grid->RowHeights(1) > before, c.Grows);
        EXPECT_EQ(sized, c.Grows ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(grid->RowHeights(2), before) << "no other row grows";
        Simulate::Key(ed, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("one"));
        EXPECT_EQ(grid->RowHeights(1), before) << "the cancelled line gives its room back";
    }
}

TEST_F(InplaceEdit, LengthLimitDropsCharactersButNotBackspace)
{
    grid->SetMaxEditLength(3);
    TZvInplaceEdit* ed = Open();
    EXPECT_EQ(ed->LengthLimit(), 3);
    ed->SetSelStart(3);
    Simulate::Type(ed, QStringLiteral("d"));
    EXPECT_EQ(ed->Text(), QStringLiteral("abc"));
    Simulate::Key(ed, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(ed->Text(), QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
    ed->Perform(WM_PASTE);
    EXPECT_EQ(ed->Text(), QStringLiteral("ab")) << "a paste beyond the limit is ignored";
}

struct TPasteCase {
    TEditorType Kind;
    const char* Clip;
    const char* Result;
};

TEST_F(InplaceEdit, PasteIsFilteredByKindAndLosesOneTrailingLineBreak)
{
    using E = TEditorType;
    const TPasteCase cases[] = {
        {E::edPositiveNumeric, "-5", "7"},
        {E::edPositiveNumeric, "12", "12"},
        {E::edNumeric, "-5", "-5"},
        {E::edFloat, "1.5", "1.5"},
        {E::edFloat, "1.5x", "7"},
        {E::edUpperCase, "ab", "AB"},
        {E::edNormal, "abc\r\n", "abc"},
        {E::edNormal, "a\r\nb", "a\r\nb"},
    };
    std::vector<String> after;
    grid->OnClipboardAfterPasteCell = [&](TObject*, int, int, const String& v) { after.push_back(v); };
    for (const TPasteCase& c : cases) {
        grid->SetKind(c.Kind);
        grid->SetCells(1, 1, QStringLiteral("7"));
        TZvInplaceEdit* ed = Open();
        ed->SelectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Clip));
        ed->Perform(WM_PASTE);
        EXPECT_EQ(ed->Text(), QString::fromUtf8(c.Result)) << c.Clip;
        Simulate::Key(ed, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("7")) << "Escape undoes the paste in the cell too: " << c.Clip;
    }
    EXPECT_EQ(after.size(), 6u) << "only applied pastes are reported";

    grid->SetKind(E::edNormal);
    grid->OnClipboardPaste = [](TObject*, bool& allow) { allow = false; };
    TZvInplaceEdit* ed = Open();
    ed->Perform(WM_PASTE);
    EXPECT_EQ(ed->Text(), QStringLiteral("7"));
}

// The paste writes the cell at once: what no file can hold is dropped before
// it reaches the editor or the cell; tabs, line ends and every other
// character arrive as they were.
TEST_F(InplaceEdit, PasteDropsWhatNoFileCanHoldFromEditorAndCell)
{
    const QChar lone(char16_t(0xDC00));
    const struct {
        String Clip;
        String Result;
    } cases[] = {
        {QStringLiteral("pump\u00011"), QStringLiteral("pump1")},
        {QString(QChar(0)) + QStringLiteral("a\u0008\u000B\u001Fb"), QStringLiteral("ab")},
        {QStringLiteral("\uFFFEx\uFFFF") + lone, QStringLiteral("x")},
        {QStringLiteral("t\tl\nc\u00E9\U0001F600"), QStringLiteral("t\tl\nc\u00E9\U0001F600")},
    };
    for (const auto& c : cases) {
        grid->SetCells(1, 1, QStringLiteral("[]"));
        TZvInplaceEdit* ed = Open();
        ed->SetSelStart(1);
        ed->SetSelLength(0);
        QGuiApplication::clipboard()->setText(c.Clip);
        Simulate::Key(ed, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        const String expected = QStringLiteral("[") + c.Result + QStringLiteral("]");
        EXPECT_EQ(ed->Text(), expected) << c.Clip.toStdString();
        EXPECT_EQ(grid->Cells(1, 1), expected) << c.Clip.toStdString();
        EXPECT_EQ(ed->SelStart(), 1 + c.Result.size());
        Simulate::Key(ed, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(grid->Cells(1, 1), expected) << "committed as shown";
    }
}

TEST_F(InplaceEdit, EditChangeFiresOncePerChangeAndNeverWhileLoading)
{
    TZvInplaceEdit* ed = Open();
    EXPECT_TRUE(changes.empty()) << "loading the cell is no change";
    Simulate::Type(ed, QStringLiteral("xy"));
    EXPECT_EQ(changes, (std::vector<String>{QStringLiteral("x"), QStringLiteral("xy")}));
}

TEST_F(InplaceEdit, PasswordKindMasksWithTheGridsCharacter)
{
    grid->SetKind(TEditorType::edPassword);
    grid->SetPasswordChar(QChar('#'));
    TZvInplaceEdit* ed = Open();
    EXPECT_EQ(ed->PasswordChar(), QChar('#'));
    Simulate::Key(ed, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    grid->SetKind(TEditorType::edNormal);
    ed = Open();
    EXPECT_TRUE(ed->PasswordChar().isNull());
}

TEST_F(InplaceEdit, LookupCompletesFromTheItemsKeepingTheTypedCase)
{
    grid->SetLookup(true);
    grid->LookupItems()->Add(QStringLiteral("Sensor"));
    grid->LookupItems()->Add(QStringLiteral("Device"));
    grid->SetCells(1, 1, QString());
    TZvInplaceEdit* ed = Open();
    Simulate::Type(ed, QStringLiteral("se"));
    EXPECT_EQ(ed->Text(), QStringLiteral("sensor"));
    EXPECT_EQ(ed->SelText(), QStringLiteral("nsor"));
    Simulate::Key(ed, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(ed->Text(), QStringLiteral("se")) << "nothing is completed after Backspace";
}

TEST_F(InplaceEdit, RichTextTypedIntoAPlainCellIsShownAndMeasuredAsPlainText)
{
    const String rich = QStringLiteral("{\\rtf1\\ansi x}");
    grid->SetCells(2, 2, QStringLiteral("x"));
    TZvInplaceEdit* ed = Open();
    ed->SetText(rich);
    Simulate::Key(ed, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(grid->Cells(1, 1), rich);
    // Measured as its plain text, with the four pixels a rich text keeps under its lines.
    const TPoint richSize = grid->GetCellTextSize(1, 1, false, false);
    const TPoint plainSize = grid->GetCellTextSize(2, 2, false, false);
    EXPECT_EQ(richSize.X, plainSize.X);
    EXPECT_EQ(richSize.Y, plainSize.Y + 4);
    // Cut-off and unbalanced texts measure and paint without harm.
    for (const char* broken : {"{\\", "{\\rtf1 {{{", "{\\'", "{\\rtf1 \\'zz}"}) {
        grid->SetCells(1, 1, QString::fromUtf8(broken));
        grid->GetCellTextSize(1, 1, false, false);
    }
    grid->Repaint();
}

TEST_F(InplaceEdit, TheOwnerMustBeAZvGrid)
{
    TStringGrid plain(nullptr);
    EXPECT_THROW(TZvInplaceEdit edit(&plain), Exception);
}

}   // namespace
