#pragma once
// The drop-down cell editors: one family over the nine drop-down controls.
// Each binds its control to a TZvStringGrid cell; the keys that end an edit
// follow the cell editors' one key rule (grid/editors/ZvCellEditor.h), and
// the grid ends the edit. What the family shares lives in
// TGridDropDownEditor; the template TGridDropDownOf<Base> routes the
// control's own handlers to it, and each member (ZvGridDropDowns.h) adds only
// what differs: its key set, what it does before a commit, how it loads the
// cell and what value it reports. Alt+Down opens the pop-up; Enter in an open
// pop-up first takes what it points at; a member whose open pop-up moves on
// a key of the rule keeps that key (OpenPopupKeeps).

#include "dropdowns/base/ZvCustomDropDown.h"
#include "grid/editors/ZvCellEditor.h"

class TGridDropDownEditor : public TZvCellEditor {
public:
    // ---- The cell editor ----
    void BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start) override;
    String EditorText() override { return TextOf(); }
    void EndCellEdit() override;
    bool WritesThrough(const TControl*) override { return false; }
    void ShowText(const String& Text) override { DropDown().SetText(Text); }
    bool PopupOpen() override { return DropDown().DroppedDown(); }
    // A key passed on to the member's own handling is no key of the rule's.
    bool RuleTakesKey(WORD Key, TShiftState Shift) const override
    {
        return !FPassing && TZvCellEditor::RuleTakesKey(Key, Shift);
    }
    void SelectAllText() override { DropDown().SelectAll(); }
    void CaretToEnd() override;

    TZvStringGrid* OwnerGrid() const { return FGrid; }
    // The cell's value is being loaded into the editor.
    bool Loading() const { return FLoading; }

protected:
    // AOwner must be a TZvStringGrid.
    explicit TGridDropDownEditor(TComponent* AOwner) : FGrid(OwningGrid(AOwner)) {}

    // ---- What the template supplies ----
    virtual TZvCustomDropDown& DropDown() = 0;
    // The member's own key-down message handling.
    virtual void BaseWMKeyDown(TWMKey& Message) = 0;
    virtual void BaseKeyPress(QChar& Key) = 0;
    // The plain control's key-down message handling, without the member's moves.
    virtual void PlainWMKeyDown(TWMKey& Message) = 0;

    // ---- What a member changes ----
    // The text the editor holds (the memo: its lines joined).
    virtual String TextOf() { return DropDown().Text(); }
    // Loads the cell's value as the member loads it.
    virtual void LoadCell(const TZvCellEditStart& Start) { DropDown().SetText(Start.Text); }
    // A key the member's open pop-up moves in and keeps: it never reaches the rule.
    virtual bool OpenPopupKeeps(WORD Key) const { return (void)Key, false; }
    virtual bool ClaimsEnterAndEscape() const { return false; }
    // The drop-down's own character handling posts Escape to its parent, the grid.
    bool PassesEscapeOn() override { return !DropDown().ForwardDialogKeys(); }
    virtual bool PlacesCaretOnFocus() const { return false; }

    // ---- The handlers the template routes here ----
    void GridChange();
    void GridExit();
    void GridKeyPress(QChar& Key);
    void GridWantSpecialKey(TWMKey& Message);
    void GridDlgCode(TWMGetDlgCode& Message);
    void GridWMKeyDown(TWMKey& Message);
    void GridSetFocus();
    void GridKillFocus();

    TZvStringGrid* FGrid;
    // A key passed on to the member's own handling: the key-down step is the member's.
    bool FPassing = false;
    // The cell's value is being loaded: its changes are no edits.
    bool FLoading = false;

private:
    void PlaceCaretAtMouse();
};

// Routes a drop-down control's handlers into the family.
template <class Base>
class TGridDropDownOf : public Base, public TGridDropDownEditor {
public:
    explicit TGridDropDownOf(TComponent* AOwner) : Base(AOwner), TGridDropDownEditor(AOwner) {}

    TWinControl* EditorControl() override { return this; }

protected:
    TZvCustomDropDown& DropDown() override { return *this; }
    void BaseWMKeyDown(TWMKey& Message) override { Base::WMKeyDown(Message); }
    void BaseKeyPress(QChar& Key) override { Base::KeyPress(Key); }
    void PlainWMKeyDown(TWMKey& Message) override { TWinControl::WMKeyDown(Message); }

    void WMKeyDown(TWMKey& Message) override { GridWMKeyDown(Message); }
    void KeyPress(QChar& Key) override { GridKeyPress(Key); }
    void Change() override
    {
        Base::Change();
        GridChange();
    }
    void DoExit() override
    {
        GridExit();
        Base::DoExit();
    }
    void CMWantSpecialKey(TWMKey& Message) override
    {
        // In a cell Escape is the key rule's: the drop-down's own undo and forwarding
        // to its parent would tell the grid a second time.
        if (WORD(Message.CharCode) != VK_ESCAPE) Base::CMWantSpecialKey(Message);
        GridWantSpecialKey(Message);
    }
    void WMGetDlgCode(TWMGetDlgCode& Message) override
    {
        Base::WMGetDlgCode(Message);
        GridDlgCode(Message);
    }
    void WMSetFocus(TWMSetFocus& Message) override
    {
        Base::WMSetFocus(Message);
        GridSetFocus();
    }
    void WMKillFocus(TWMKillFocus& Message) override
    {
        Base::WMKillFocus(Message);
        GridKillFocus();
    }
};
