// External edit links on a shown grid: a link whose control is a line edit,
// in the cell and in its pop-up window, driven with real keys: the keys that
// leave the cell and the want-key flags that keep them, F2, typing, Escape
// and Enter; the grid's answer to the control's key question; and the pop-up
// window that belongs to its link.

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvEditLink.h"

#include "platform/Forms.h"
#include "platform/KeyHook.h"
#include "platform/StdCtrls.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>
#include <string>

namespace {

// A line edit as the platform's edit is: the arrows are its own, the Tab,
// Enter and Escape keys the form's unless the grid asks for them.
class TLinkEdit : public TEdit {
public:
    using TEdit::TEdit;

    // A control that asks for Tab itself (in a pop-up nothing asks for it on its behalf).
    bool AsksForTab = false;

protected:
    void WMGetDlgCode(TWMGetDlgCode& Message) override
    {
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL | (AsksForTab ? DLGC_WANTTAB : 0);
    }
};

// A link over a line edit, made once and kept.
class TLineLink : public TEditLink {
public:
    using TEditLink::TEditLink;

    TWinControl* GetEditControl() override { return FEdit; }
    void CreateEditor(TWinControl* AParent) override
    {
        ++Creates;
        if (!FEdit) {
            FEdit = new TLinkEdit(this);
            FEdit->FreeNotification(this);
            FEdit->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { EditKeyDown(Sender, Key, Shift); };
        }
        FEdit->SetParent(OwnParent ? OwnParent : AParent);
    }
    // The control stays the link's: a pop-up closing hides it.
    void DestroyEditor() override
    {
        ++Destroys;
        if (FEdit) FEdit->SetVisible(false);
    }
    void SetCellProps(TColor AColor, TFont* AFont) override
    {
        FEdit->SetColor(AColor);
        FEdit->Font()->Assign(AFont);
    }
    String GetEditorValue() override { return FEdit ? FEdit->Text() : String(); }
    void SetEditorValue(const String& S) override { FEdit->SetText(S); }

    TLinkEdit* Edit() const { return FEdit; }
    int Creates = 0;
    int Destroys = 0;
    // Where the control goes in place of the grid, when set.
    TWinControl* OwnParent = nullptr;

protected:
    // The control goes with its window's parent, whoever owns it.
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TEditLink::Notification(AComponent, Operation);
        if (Operation == TOperation::opRemove && AComponent == FEdit) FEdit = nullptr;
    }

private:
    TLinkEdit* FEdit = nullptr;
};

// Tells when a component it watches goes.
class TGoneWatch : public TComponent {
public:
    explicit TGoneWatch(TComponent* Watched) : TComponent(nullptr) { Watched->FreeNotification(this); }
    bool Gone = false;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == TOperation::opRemove) Gone = true;
    }
};

struct EditLinks : GridOnForm<> {
    TLineLink* link = nullptr;

    // Four columns (one fixed), six rows (one fixed); columns 2 and 3 edit through the link.
    void SetUp() override
    {
        ClearKeyStates();
        form->SetBounds(40, 40, 480, 300);
        PlaceGrid(470, 290);
        grid->SetColCount(4);
        grid->SetRowCount(6);
        for (int r = 1; r < 6; ++r)
            for (int c = 1; c < 4; ++c) grid->SetCells(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
        grid->SetOptions(grid->Options() + goEditing);
        link = new TLineLink(form.get());
        grid->SetEditLink(link);
        grid->OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
            if (c >= 2) e = TEditorType::edCustom;
        };
        form->Show();
        grid->SetFocus();
        grid->SetCol(2);
        grid->SetRow(2);
    }
    void TearDown() override { ClearKeyStates(); }

    void Open() { Simulate::Key(grid, Qt::Key_F2); }
    // Cell (2, 2) holds its first text again and its link opens on it.
    void OpenOnFreshCell()
    {
        grid->SetCells(2, 2, QStringLiteral("r2c2"));
        grid->SetCol(2);
        grid->SetRow(2);
        grid->SetFocus();
        Open();
    }
    TLinkEdit* Edit() { return link->Edit(); }
    bool EditorOpen() { return Edit() && Edit()->Visible() && grid->EditActive(); }
};

} // namespace

TEST_F(EditLinks, F2OpensTheLinksControlInTheCellAndEnterStoresIt)
{
    Open();
    ASSERT_NE(Edit(), nullptr);
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(Edit()->Parent(), grid);
    EXPECT_TRUE(Edit()->Focused());
    EXPECT_EQ(Edit()->Text(), QStringLiteral("r2c2"));
    EXPECT_EQ(grid->EditCtrl(), Edit());
    EXPECT_EQ(link->Grid(), grid);
    EXPECT_EQ(link->EditCell(), (TPoint{2, 2}));
    const TRect cell = grid->CellRect(2, 2);
    EXPECT_EQ(Edit()->BoundsRect(), Rect(cell.Left, cell.Top, cell.Right - grid->GridLineWidth(),
                                         cell.Bottom - grid->GridLineWidth()));
    EXPECT_TRUE(link->SubClassed());
    EXPECT_TRUE(WindowProcReplaced(Edit()));

    Simulate::Key(Edit(), Qt::Key_End);   // End ends the edit unless the link wants it
    EXPECT_FALSE(EditorOpen());
    Open();
    link->SetWantKeyHomeEnd(true);
    Simulate::Key(Edit(), Qt::Key_End);
    Simulate::Type(Edit(), QStringLiteral("+1"));
    Simulate::Key(Edit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("r2c2+1"));
    EXPECT_FALSE(Edit()->Visible());
    EXPECT_FALSE(grid->EditActive());
    EXPECT_TRUE(grid->Focused());
    EXPECT_FALSE(link->SubClassed());
    EXPECT_FALSE(WindowProcReplaced(Edit())) << "the control has its own procedure back";
    EXPECT_EQ(grid->Row(), 2) << "Enter stays without AdvanceOnEnter";
}

TEST_F(EditLinks, TheKeysThatLeaveTheCellUnlessTheLinkWantsThem)
{
    // Plain functions, not member pointers: each sets one of the link's want flags.
    using Setter = void (*)(TEditLink*, bool);
    const Setter upDown = [](TEditLink* l, bool v) { l->SetWantKeyUpDown(v); };
    const Setter leftRight = [](TEditLink* l, bool v) { l->SetWantKeyLeftRight(v); };
    const Setter homeEnd = [](TEditLink* l, bool v) { l->SetWantKeyHomeEnd(v); };
    const Setter priorNext = [](TEditLink* l, bool v) { l->SetWantKeyPriorNext(v); };
    const Setter keyReturn = [](TEditLink* l, bool v) { l->SetWantKeyReturn(v); };
    const Setter tabs = [](TEditLink* l, bool v) { l->SetWantTabs(v); };
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        Setter want;
        bool ends;        // without its want flag
        int rowAfter;     // where the grid stands after it ended
        int colAfter;
    };
    grid->SetOptions(grid->Options() + goTabs);
    const Case cases[] = {
        {"Up", Qt::Key_Up, Qt::NoModifier, upDown, true, 1, 2},
        {"Down", Qt::Key_Down, Qt::NoModifier, upDown, true, 3, 2},
        {"Left", Qt::Key_Left, Qt::NoModifier, leftRight, true, 2, 1},
        {"Right", Qt::Key_Right, Qt::NoModifier, leftRight, true, 2, 3},
        {"Home", Qt::Key_Home, Qt::NoModifier, homeEnd, false, 2, 2},
        {"End", Qt::Key_End, Qt::NoModifier, homeEnd, true, 2, 2},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier, priorNext, true, 2, 2},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, priorNext, true, 2, 2},
        {"Enter", Qt::Key_Return, Qt::NoModifier, keyReturn, true, 2, 2},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, tabs, true, 2, 2},   // reaches the control with goTabs
        {"Alt+Home", Qt::Key_Home, Qt::AltModifier, homeEnd, true, 2, 2},
    };
    for (const Case& c : cases) {
        for (const bool wanted : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (wanted ? " wanted" : " not wanted"));
            for (Setter s : {upDown, leftRight, homeEnd, priorNext, keyReturn, tabs}) s(link, false);
            c.want(link, wanted);
            grid->SetCells(2, 2, QStringLiteral("start"));
            grid->SetCol(2);
            grid->SetRow(2);
            grid->SetFocus();
            Open();
            ASSERT_TRUE(EditorOpen());
            Simulate::Key(Edit(), Qt::Key_End);   // End may end the edit itself: open again when it did
            if (!EditorOpen()) Open();
            Simulate::Type(Edit(), QStringLiteral("X"));
            ASSERT_TRUE(EditorOpen());
            const String typed = Edit()->Text();
            Simulate::Key(Edit(), c.key, c.mods);
            ClearKeyStates();
            if (c.ends && !wanted) {
                EXPECT_FALSE(EditorOpen());
                EXPECT_EQ(grid->Cells(2, 2), typed) << "leaving keeps the typed value";
                EXPECT_EQ(grid->Row(), c.rowAfter);
                EXPECT_EQ(grid->Col(), c.colAfter);
            } else {
                EXPECT_TRUE(EditorOpen()) << "the key stays in the control";
                EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("start"));
                EXPECT_EQ(grid->Row(), 2);
                EXPECT_EQ(grid->Col(), 2);
                Simulate::Key(Edit(), Qt::Key_Escape);
                if (EditorOpen()) grid->HideInplaceEdit();
            }
        }
    }
}

TEST_F(EditLinks, EscapePutsBackTheTextFromBeforeTheEdit)
{
    Open();
    Simulate::Type(Edit(), QStringLiteral("zz"));
    EXPECT_NE(Edit()->Text(), QStringLiteral("r2c2"));
    Simulate::Key(Edit(), Qt::Key_Escape);
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(Edit()->Text(), QStringLiteral("r2c2"));
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("r2c2"));

    // Wanted, Escape stays in the control and changes nothing.
    link->SetWantKeyEscape(true);
    Open();
    Simulate::Type(Edit(), QStringLiteral("q"));
    Simulate::Key(Edit(), Qt::Key_Escape);
    EXPECT_TRUE(EditorOpen());
}

TEST_F(EditLinks, TypingOnTheGridOpensTheLinkWithThatCharacter)
{
    Simulate::Type(grid, QStringLiteral("w"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(EditorOpen());
    EXPECT_TRUE(Edit()->Text().contains(u'w')) << Edit()->Text().toStdString();
    Simulate::Key(Edit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(grid->Cells(2, 2).contains(u'w'));
}

TEST_F(EditLinks, TheGridAnswersTheControlsKeyQuestionWhileItTabs)
{
    Open();
    const LRESULT own = Edit()->Perform(WM_GETDLGCODE);
    grid->SetOptions(grid->Options() + goTabs);
    const LRESULT tabbing = Edit()->Perform(WM_GETDLGCODE);
    EXPECT_EQ(tabbing & (DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS);
    grid->SetOptions(grid->Options() - TGridOptions{goTabs});
    EXPECT_EQ(Edit()->Perform(WM_GETDLGCODE), own) << "without goTabs the control answers itself";
    Simulate::Key(Edit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    grid->SetOptions(grid->Options() + goTabs);
    EXPECT_EQ(Edit()->Perform(WM_GETDLGCODE), own) << "after the edit the grid no longer answers";
}

TEST_F(EditLinks, TabToNextAtEndMovesOnAndOpensTheNextCellsLink)
{
    grid->SetOptions(grid->Options() + goTabs);
    grid->Navigation()->SetTabToNextAtEnd(true);
    Open();
    Simulate::Type(Edit(), QStringLiteral("!"));
    Simulate::Key(Edit(), Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->Cells(2, 2).endsWith(u'!'));
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_TRUE(EditorOpen()) << "the posted F2 opened the next cell";
    EXPECT_EQ(Edit()->Text(), QStringLiteral("r2c3"));
}

TEST_F(EditLinks, APopupLinkOpensAtTheCellAndEnterAndEscapeEndIt)
{
    link->SetEditStyle(TEditStyle::esPopup);
    link->SetPopupWidth(140);
    link->SetPopupHeight(60);
    link->SetPopupLeft(100);   // with the top at -1, the pop-up goes to the cell
    Open();
    TForm* popup = link->PopupForm();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(EditorOpen());
    EXPECT_EQ(Edit()->Parent(), popup);
    EXPECT_TRUE(popup->Visible());
    EXPECT_EQ(popup->BorderStyle(), TFormBorderStyle::bsNone);
    const TRect cell = grid->CellRect(2, 2);
    EXPECT_EQ((TPoint{popup->Left(), popup->Top()}), grid->ClientToScreen({cell.Left, cell.Top}));
    EXPECT_EQ(popup->Width(), 140);
    EXPECT_EQ(popup->Height(), 60);
    EXPECT_EQ(Edit()->Width(), 140 - grid->GridLineWidth());
    EXPECT_FALSE(link->SubClassed()) << "a pop-up control keeps its own procedure";
    EXPECT_EQ(Edit()->Text(), QStringLiteral("r2c2"));

    Simulate::Key(Edit(), Qt::Key_End, Qt::NoModifier);
    if (!EditorOpen()) Open();
    link->SetWantKeyHomeEnd(true);
    Simulate::Key(Edit(), Qt::Key_End);
    Simulate::Type(Edit(), QStringLiteral("-p"));
    Simulate::Key(Edit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("r2c2-p")) << "leaving a pop-up with a key keeps its value";
    EXPECT_FALSE(popup->Visible());
    EXPECT_GE(link->Destroys, 1);

    // The same window serves the next opening; Escape there puts the old text back.
    Open();
    EXPECT_EQ(link->PopupForm(), popup);
    EXPECT_TRUE(popup->Visible());
    Simulate::Type(Edit(), QStringLiteral("zz"));
    Simulate::Key(Edit(), Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("r2c2-p"));
    EXPECT_FALSE(popup->Visible());

    // A fixed position is taken when both coordinates are set; the link's width follows the cell on request.
    link->SetPopupTop(120);
    link->SetAutoPopupWidth(true);
    Open();
    EXPECT_EQ((TPoint{popup->Left(), popup->Top()}), (TPoint{100, 120}));
    EXPECT_EQ(link->PopupWidth(), cell.Width());
    Simulate::Key(Edit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

TEST_F(EditLinks, ThePopupWindowIsTheLinksOwnNeverOneFoundByName)
{
    // Another window of the same name lives on, and is not taken for the pop-up.
    auto* other = new TForm(Application);
    other->SetName(QStringLiteral("gridform"));
    TGoneWatch otherWatch(other);
    link->SetEditStyle(TEditStyle::esPopup);
    link->SetPopupWidth(100);
    link->SetPopupHeight(40);
    Open();
    ASSERT_NE(link->PopupForm(), nullptr);
    EXPECT_NE(link->PopupForm(), other);
    EXPECT_FALSE(otherWatch.Gone);
    EXPECT_EQ(link->PopupForm()->Owner(), link);
    Simulate::Key(Edit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));

    // A second link has a window of its own.
    auto* second = new TLineLink(form.get());
    second->SetEditStyle(TEditStyle::esPopup);
    second->SetPopupWidth(100);
    second->SetPopupHeight(40);
    grid->SetEditLink(second);
    grid->SetRow(3);
    Open();
    ASSERT_NE(second->PopupForm(), nullptr);
    EXPECT_NE(second->PopupForm(), link->PopupForm());
    EXPECT_FALSE(otherWatch.Gone);
    Simulate::Key(second->Edit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));

    // Freeing a link frees its window and the grid forgets it.
    TGoneWatch popupWatch(second->PopupForm());
    delete second;
    EXPECT_TRUE(popupWatch.Gone);
    EXPECT_EQ(grid->EditLink(), nullptr);
    Open();   // a link-less edCustom cell opens nothing
    EXPECT_FALSE(grid->EditActive());
    delete other;
}

TEST(EditLink, TheBaseClassHasNoControlAndCannotBeFocused)
{
    TEditLink link(nullptr);
    EXPECT_EQ(link.GetEditControl(), nullptr);
    EXPECT_EQ(link.GetEditorValue(), QString());
    link.SetEditorValue(QStringLiteral("ignored"));
    link.SetVisible(true);   // nothing to show
    link.RestoreWinProc();   // nothing to restore
    EXPECT_EQ(link.PopupLeft(), -1);
    EXPECT_EQ(link.PopupTop(), -1);
    EXPECT_EQ(link.EditStyle(), TEditStyle::esInplace);
    EXPECT_FALSE(link.ForcedExit());
    EXPECT_THROW(link.SetFocus(true), Exception);
    EXPECT_THROW(link.SetRect(Rect(0, 0, 10, 10)), Exception);
}

TEST_F(EditLinks, APopupLosingActivationStoresItsValueAndSilencesOneFocusGainOnly)
{
    link->SetEditStyle(TEditStyle::esPopup);
    link->SetPopupWidth(120);
    link->SetPopupHeight(30);
    Open();
    TForm* popup = link->PopupForm();
    ASSERT_NE(popup, nullptr);
    Simulate::Type(Edit(), QStringLiteral("away"));
    ASSERT_TRUE(popup->OnDeactivate);
    popup->OnDeactivate(popup);   // the window system took the activation elsewhere
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("away"));
    EXPECT_FALSE(grid->EditActive());
    EXPECT_FALSE(popup->Visible());
    EXPECT_TRUE(grid->EditSession().GridMovesFocus());
    auto* other = new TEdit(form.get());
    other->SetParent(form.get());
    other->SetBounds(0, 292, 60, 8);
    other->SetFocus();
    grid->SetFocus();
    EXPECT_FALSE(grid->EditSession().GridMovesFocus()) << "the flag covers one focus change, not every later one";
}

namespace {

// With the drop-down buttons always shown the application may re-decide a
// cell's kind while it is edited; storing asks again, the link that opened
// still stores its text, and the edit ends as the kind the answer names.
TEST_F(EditLinks, WithButtonsAlwaysShownStoringAsksTheCellsKindAgain)
{
    const struct {
        const char* Name;
        bool AlwaysVisible;
        bool CustomWhenStored;
        bool AskedWhileStoring;
        int EditingDone;
        TEditorType KindAfter;
    } cases[] = {
        {"buttons shown, still a link cell", true, true, true, 1, TEditorType::edCustom},
        {"buttons shown, now a plain cell", true, false, true, 0, TEditorType::edNormal},
        {"buttons not shown", false, false, false, 1, TEditorType::edCustom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->ControlLook()->SetDropDownAlwaysVisible(c.AlwaysVisible);
        bool custom = true;
        int askedWhileStoring = 0;
        grid->OnGetEditorType = [&](TObject*, int col, int row, TEditorType& e) {
            if (Edit() && Edit()->Visible() && col == 2 && row == 2) ++askedWhileStoring;
            if (col >= 2) e = custom ? TEditorType::edCustom : TEditorType::edNormal;
        };
        int done = 0;
        grid->OnEditingDone = [&](TObject*) { ++done; };
        grid->SetCells(2, 2, QStringLiteral("a"));
        Open();
        ASSERT_TRUE(EditorOpen());
        askedWhileStoring = 0;
        custom = c.CustomWhenStored;
        Simulate::Key(Edit(), Qt::Key_End);   // End leaves the cell, storing the value
        EXPECT_FALSE(EditorOpen());
        EXPECT_EQ(askedWhileStoring > 0, c.AskedWhileStoring);
        EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("a"));
        EXPECT_EQ(done, c.EditingDone);
        EXPECT_EQ(grid->CurrentEditor(), c.KindAfter);
        EXPECT_FALSE(Edit()->Visible());
        grid->SetFocus();
    }
}

// A grid that lets go of its link during the edit takes no value from it.
TEST_F(EditLinks, AGridThatDroppedItsLinkStoresNothingFromIt)
{
    Open();
    ASSERT_TRUE(EditorOpen());
    Simulate::Type(Edit(), QStringLiteral("zz"));
    grid->SetEditLink(nullptr);
    grid->HideInplaceEdit();
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("r2c2"));
    EXPECT_FALSE(Edit()->Visible()) << "the control is still hidden";
}

} // namespace

// A refused value keeps the edit on its cell whatever key left it; the next
// accepted value leaves as the key says.
TEST_F(EditLinks, ARefusedValueReopensTheLinkOnItsCellInsteadOfMovingOn)
{
    grid->OnCellValidate = [](TObject*, int, int, String& value, bool& valid) { valid = !value.endsWith(u'?'); };
    const struct {
        const char* Name;
        int Key;
        const char* Text;
    } cases[] = {{"Enter", Qt::Key_Return, "\r"}, {"Down", Qt::Key_Down, "\0"}, {"Right", Qt::Key_Right, "\0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenOnFreshCell();
        ASSERT_TRUE(EditorOpen());
        Simulate::Type(Edit(), QStringLiteral("?"));
        Simulate::Key(Edit(), c.Key, Qt::NoModifier, QString::fromLatin1(c.Text));
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_TRUE(EditorOpen()) << "the link is open on the cell again";
        EXPECT_TRUE(grid->EditSession().TakeLastValidation()) << "the verdict is forgotten once acted on";
        Edit()->SetText(QStringLiteral("fine"));
        Simulate::Key(Edit(), c.Key, Qt::NoModifier, QString::fromLatin1(c.Text));
        QCoreApplication::processEvents();
        EXPECT_FALSE(EditorOpen());
        EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("fine"));
    }
}

// Tab from a pop-up link moves on: onto a check box the edit simply ends,
// onto a cell of another kind that cell's editor opens; either way the pop-up
// window closes and only the cell edited takes the value.
TEST_F(EditLinks, TabFromAPopupLinkClosesItsWindowWhereverItLands)
{
    grid->SetOptions(grid->Options() + goTabs);
    grid->Navigation()->SetTabToNextAtEnd(true);
    link->SetEditStyle(TEditStyle::esPopup);
    link->SetPopupWidth(120);
    link->SetPopupHeight(40);
    grid->AddCheckBox(1, 5, false, false);
    const struct {
        const char* Name;
        int FromRow, ToRow;
        bool NextEditorOpen;
    } cases[] = {{"onto a check box", 4, 5, false}, {"onto a text cell (wrapping round)", 5, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetCol(3);
        grid->SetRow(c.FromRow);
        grid->SetFocus();
        Open();
        ASSERT_TRUE(EditorOpen());
        Edit()->AsksForTab = true;
        TForm* popup = link->PopupForm();
        ASSERT_TRUE(popup->Visible());
        Edit()->SetText(QStringLiteral("typed"));
        const String next = grid->Cells(1, c.ToRow);
        Simulate::Key(Edit(), Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->Cells(3, c.FromRow), QStringLiteral("typed"));
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(grid->Row(), c.ToRow);
        EXPECT_EQ(grid->Cells(1, c.ToRow), next);
        EXPECT_FALSE(popup->Visible()) << "the pop-up window closes with the edit";
        EXPECT_EQ(grid->EditorMode(), c.NextEditorOpen);
        if (grid->EditorMode()) grid->HideInplaceEdit();
        Edit()->AsksForTab = false;
    }
}

// A link whose editor makes no control has nothing to edit with: opening it
// fails cleanly, the grid stays out of edit and a later click stores nothing
// over the cell.
TEST_F(EditLinks, ALinkThatMakesNoControlOpensNothingAndTheCellKeepsItsText)
{
    for (TEditStyle style : {TEditStyle::esInplace, TEditStyle::esPopup}) {
        SCOPED_TRACE(int(style));
        auto* bare = new TEditLink(form.get());
        bare->SetEditStyle(style);
        grid->SetEditLink(bare);
        grid->SetCol(2);
        grid->SetRow(2);
        grid->SetFocus();
        EXPECT_NO_THROW(Open());
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid->EditSession().InEditMode());
        EXPECT_FALSE(grid->EditActive());
        if (style == TEditStyle::esPopup && bare->PopupForm()) {
            EXPECT_FALSE(bare->PopupForm()->Visible());
        }
        const TRect other = grid->CellRect(3, 4);
        Simulate::Click(grid, {(other.Left + other.Right) / 2, (other.Top + other.Bottom) / 2});
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("r2c2"));
        EXPECT_EQ(grid->Row(), 4) << "the grid is not held in an edit";
        grid->SetEditLink(link);
    }
}

namespace {
// The writes into cell (2, 2) while a link edit ends: a changed text, and a write of the text the cell holds.
int gLinkStores = 0;
int gLinkSameWrites = 0;
void WatchLinkCell(TStringGrid* Grid, int ACol, int ARow, const String& Value)
{
    if (ACol != 2 || ARow != 2) return;
    if (Grid->Cells(ACol, ARow) != Value) ++gLinkStores;
    else ++gLinkSameWrites;
}
} // namespace

// A link reports the end of its edit and the grid stores the value once and
// checks it once, in the cell and the pop-up alike; Escape stores and checks nothing.
TEST_F(EditLinks, TheGridStoresALinksValueOnceAndChecksItOnce)
{
    int checks = 0;
    grid->OnCellValidate = [&](TObject*, int, int, String&, bool&) { ++checks; };
    const struct {
        const char* Name;
        int Key;
        const char* Text;
        bool Stores;
    } keys[] = {{"Enter", Qt::Key_Return, "\r", true}, {"Down", Qt::Key_Down, "", true}, {"Escape", Qt::Key_Escape, "\x1b", false}};
    for (TEditStyle style : {TEditStyle::esInplace, TEditStyle::esPopup}) {
        link->SetEditStyle(style);
        link->SetPopupWidth(120);
        link->SetPopupHeight(30);
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(k.Name) + (style == TEditStyle::esPopup ? " in a pop-up" : " in the cell"));
            OpenOnFreshCell();
            ASSERT_TRUE(EditorOpen());
            Edit()->SetText(QStringLiteral("changed"));
            checks = gLinkStores = gLinkSameWrites = 0;
            TStringGrid::CellWriteWatch = &WatchLinkCell;
            Simulate::Key(Edit(), k.Key, Qt::NoModifier, QString::fromLatin1(k.Text));
            QCoreApplication::processEvents();
            TStringGrid::CellWriteWatch = nullptr;
            EXPECT_FALSE(EditorOpen());
            EXPECT_EQ(grid->Cells(2, 2), k.Stores ? QStringLiteral("changed") : QStringLiteral("r2c2"));
            EXPECT_EQ(gLinkStores, k.Stores ? 1 : 0);
            EXPECT_EQ(gLinkSameWrites, 0);
            EXPECT_EQ(checks, k.Stores ? 1 : 0);
        }
    }
}

// The grid can go while its link edits in a cell (its window closed under the edit). The link
// outlives it, and so does a control the link placed in another window: that control runs its own
// procedure again, and nothing points at the grid that is gone.
TEST_F(EditLinks, AGridDestroyedUnderAnOpenLinkLeavesTheLinkAndItsControlWhole)
{
    for (const bool controlInGrid : {true, false}) {
        SCOPED_TRACE(controlInGrid ? "control in the grid" : "control in the form");
        if (!grid) SetUp();
        link->OwnParent = controlInGrid ? nullptr : form.get();
        Open();
        ASSERT_TRUE(EditorOpen());
        ASSERT_TRUE(WindowProcReplaced(Edit()));
        Simulate::Type(Edit(), QStringLiteral("zz"));
        delete grid;
        grid = nullptr;
        EXPECT_EQ(link->Grid(), nullptr);
        EXPECT_FALSE(link->SubClassed());
        link->SetCellValue(QStringLiteral("x"));
        EXPECT_EQ(link->GetCellValue(), String());
        if (controlInGrid) {
            EXPECT_EQ(Edit(), nullptr) << "a window takes its children with it";
            continue;
        }
        ASSERT_NE(Edit(), nullptr);
        EXPECT_FALSE(WindowProcReplaced(Edit())) << "the control has its own procedure back";
        // Whatever reaches the control afterwards is its own to handle.
        EXPECT_NE(Edit()->Perform(WM_GETDLGCODE), 0);
        Simulate::Key(Edit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Simulate::Key(Edit(), Qt::Key_Tab);
        Simulate::Type(Edit(), QStringLiteral("a"));
        EXPECT_TRUE(Edit()->Text().endsWith(u'a'));
    }
}

// One link serving two grids: a second grid opened on the link by program
// while the first edits in it ends the first's edit there, by its own rule:
// the typed value goes into the first grid's cell, the second grid's text
// into nothing of the first, and Enter or Escape in the second grid then
// touches only its own cell.
TEST_F(EditLinks, ASecondGridTakingTheLinkEndsTheFirstGridsEditOnItsOwnCell)
{
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "then Enter" : "then Escape");
        auto* second = AddGrid(0, 150, 470, 140);
        second->SetColCount(4);
        second->SetRowCount(4);
        for (int r = 1; r < 4; ++r) second->SetCells(2, r, QStringLiteral("B%1").arg(r));
        second->SetOptions(second->Options() + goEditing);
        second->SetEditLink(link);
        second->OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
            if (c >= 2) e = TEditorType::edCustom;
        };
        OpenOnFreshCell();
        ASSERT_TRUE(EditorOpen());
        Edit()->SetText(QStringLiteral("typed in A"));
        // By program: nothing takes the focus from the first grid's control on the way.
        second->SetCol(2);
        second->SetRow(1);
        second->ShowInplaceEdit();
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid->EditActive()) << "the first grid's edit ended as the link left it";
        EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("typed in A"));
        EXPECT_EQ(link->Grid(), second);
        Simulate::Key(Edit(), key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("\x1b"));
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("typed in A")) << "the first grid's cell keeps its value";
        EXPECT_EQ(second->Cells(2, 1), QStringLiteral("B1"));
        delete second;
        grid->SetEditLink(link);
    }
}

// The link's owner frees its control while the grid edits in it: the grid
// keeps no address of it, neither as the edit's control nor as the one its
// key rule lies on. A control made afterwards at the same address keeps the
// key preview it is given when the grid's edit ends and when the grid goes.
TEST_F(EditLinks, AControlFreedUnderAnOpenLinkLeavesTheGridNoAddressOfIt)
{
    Open();
    ASSERT_TRUE(EditorOpen());
    ASSERT_EQ(grid->EditCtrl(), Edit());
    ASSERT_TRUE(HasKeyHook(Edit()));
    const void* freed = Edit();
    delete Edit();
    ASSERT_EQ(Edit(), nullptr);
    EXPECT_EQ(grid->EditCtrl(), nullptr) << "the edit's control is gone";
    // The allocator commonly hands the freed block to the next control of its size.
    std::vector<std::unique_ptr<TLinkEdit>> made;
    TLinkEdit* same = nullptr;
    for (int i = 0; i < 16 && !same; ++i) {
        made.push_back(std::make_unique<TLinkEdit>(nullptr));
        if (static_cast<const void*>(made.back().get()) == freed) same = made.back().get();
    }
    const auto preview = [](WORD& Key, TShiftState) { Key = 0; };
    for (auto& m : made) SetKeyHook(m.get(), {nullptr, preview});
    grid->SetCol(1);
    QCoreApplication::processEvents();
    delete grid;
    grid = nullptr;
    for (auto& m : made) EXPECT_TRUE(HasKeyHook(m.get())) << "a control the grid never edited in keeps its preview";
    if (!same) std::cout << "(no control was made at the freed address)\n";
}
