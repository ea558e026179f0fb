#pragma once
// An edit with a push button at the edge that ends its text, a variant that also shows and
// chooses a unit of measure, and the grid's two cell editors built on them.

#include "grid/editors/ZvCellEditor.h"
#include "grid/support/ZvEditButtonPart.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/MaskEdit.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"

class TAsgEditButton;

// ---- The button ------------------------------------------------------------------------
// A speed button drawn in the button part's colours when it has them, else
// themed, framed or flat. Its own click does nothing: the button part acts on
// the release of the left button.
class TZvSpeedButton : public TZvHotSpeedButton {
public:
    TZvSpeedButton(TComponent* AOwner, TAsgEditButton* APart);

    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool value);

protected:
    void Paint() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Click() override;

private:
    TAsgEditButton* FPart;
    bool FIsWinXP = false;
};

// The part that holds the speed button and fills it. Its click is a release
// of the left button over the button.
class TAsgEditButton : public TZvEditButtonPart {
public:
    explicit TAsgEditButton(TComponent* AOwner);

    TZvSpeedButton* Button() const { return static_cast<TZvSpeedButton*>(SpeedButton()); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The release over the button: OnClick, then the focus moves on.
    void ButtonReleased();

private:
    bool FFlat = false;
};

// ---- The edit with a button --------------------------------------------------------------
class TAsgEditBtn : public TCustomMaskEdit {
public:
    explicit TAsgEditBtn(TComponent* AOwner);

    TAsgEditButton* ButtonPart() const { return FButton; }
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool value) { FEditorEnabled = value; }
    bool RightAlign() const { return FRightAlign; }
    void SetRightAlign(bool value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int value);
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool value);
    TBitmap* Glyph() const { return FButton->Glyph(); }
    void SetGlyph(TBitmap* value) { FButton->SetGlyph(value); }
    String ButtonCaption() const { return FButton->ButtonCaption(); }
    void SetButtonCaption(const String& value) { FButton->SetButtonCaption(value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);

    // Fired by the button (sender: the button part) and by F4 (sender: the edit).
    TNotifyEvent OnClickBtn;

    // Fires OnClickBtn with the sender it is given.
    virtual void EditButtonClick(TObject* Sender);

protected:
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void WMChar(TWMKey& Message) override;
    void WMSize(TWMSize& Message) override;
    void CMEnter(TMessage& Message) override;
    void CMBiDiModeChanged(TMessage& Message) override;
    // Keeps the text clear of the button (and of the unit).
    void SetEditRect();
    // The button at the edge that ends the text.
    void LayoutButton();
    // The smallest height that shows the font's text.
    int MinHeight();

    int FUnitSize = 0;

private:
    bool FRightAlign = false;
    TAsgEditButton* FButton;
    bool FEditorEnabled = true;
    int FButtonWidth = 0;
    bool FIsWinXP = false;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

// An edit with a button that also shows a unit right of the text and offers
// its Units in a pop-up menu when the button is pressed.
using TUnitChangedEvent = std::function<void(TObject* Sender, const String& NewUnit)>;

class TAsgUnitEditBtn : public TAsgEditBtn {
public:
    explicit TAsgUnitEditBtn(TComponent* AOwner);
    ~TAsgUnitEditBtn() override;

    const String& UnitID() const { return FUnitID; }
    void SetUnitID(const String& value);
    TStringList* Units() const { return FUnits.get(); }
    void SetUnits(const TStringList* value);
    int UnitSpace() const { return FUnitSize; }
    void SetUnitSpace(int value);

    TUnitChangedEvent OnUnitChanged;

    // The text followed directly by the unit.
    String TextWithUnit() const;
    // The first unit (in list order) that ends the value splits it into text
    // and unit; without one, text and unit stay as they were.
    void AssignTextAndUnit(const String& value);
    // OnClickBtn with the edit as sender, then the pop-up of the units.
    void EditButtonClick(TObject* Sender) override;
    // The pop-up menu while it is shown; owned by this edit, freed when it closes.
    TPopupMenu* UnitMenu() const { return FUnitMenu; }

protected:
    void WndProc(TMessage& Message) override;
    void WMSize(TWMSize& Message) override;
    void CMBiDiModeChanged(TMessage& Message) override;
    // Places the unit's box between the text and the button.
    void PlaceUnit();

private:
    String FUnitID;
    std::unique_ptr<TStringList> FUnits;
    TCustomControl* FUnitBox;
    TPopupMenu* FUnitMenu = nullptr;
};

// ---- The grid's editors -------------------------------------------------------------------
// What the grid's two edit-button editors share: the character filter of
// their kind and the button's hand-over to the grid's OnEllipsClick.
class TGridEditBtnKeys {
public:
    // Whether the character may go into Edit of kind Kind; refused numeric characters beep.
    static bool AcceptsChar(TAsgEditBtn* Edit, TEditorType Kind, QChar Ch, bool Ctrl);
};

// The edit-button cell editor (edEditBtn, edNumericEditBtn, edFloatEditBtn,
// edMaskEditBtn); the grid makes it hidden, borderless, with the caption "...".
// Its keys end the edit by the cell editors' key rule (Enter, Tab and the
// vertical arrows commit, Page Up and Down store); Escape puts back the
// cell's text from the edit's start, which a paste may have overwritten.
// With Lookup the text completes from the grid's LookupItems as it is typed.
class TGridEditBtn : public TAsgEditBtn, public TZvCellEditor {
public:
    explicit TGridEditBtn(TComponent* AOwner);

    TWinControl* EditorControl() override { return this; }
    void BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start) override;
    String EditorText() override { return Text(); }
    void EndCellEdit() override { DisableAndHide(this); }
    void ShowText(const String& Text) override { SetText(Text); }
    // End is a caret key of the text, and Down ends the edit also with Alt held: no pop-up opens on it.
    bool RuleTakesKey(WORD Key, TShiftState Shift) const override;
    void BeforeRuleKey(WORD& Key, TShiftState Shift) override;
    // As in the text editor, only Enter opens the next cell's editor.
    bool ReopensAfter(WORD) const override { return false; }
    void SelectAllText() override { SelectAll(); }
    void CaretToEnd() override;

    bool StopEditAfterClick() const { return FStopEditAfterClick; }
    void SetStopEditAfterClick(bool value) { FStopEditAfterClick = value; }
    bool WorkMode = true;

    // The button: the text goes through the grid's OnEllipsClick and comes back selected.
    void GridButtonClick();

protected:
    // Leaving the editor for another control ends the edit, its text stored.
    void DoExit() override;
    // A closing window takes the focus without the exit: the edit ends through the grid all the same.
    void WMKillFocus(TWMKillFocus& Message) override;
    void WMChar(TWMKey& Message) override;
    void WndProc(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    void DblClick() override;
    void Change() override;

private:
    void Paste();
    void Complete();

    int FSelKeyDown = 0;
    TZvStringGrid* FGrid;
    bool FStopEditAfterClick = false;
};

// The unit edit-button cell editor (edUnitEditBtn, edNumericUnitEditBtn,
// edFloatUnitEditBtn): it asks the grid's editor properties for its units when
// it opens, stores its number followed by the chosen unit, and the grid hands
// its unit changes on.
class TGridUnitEditBtn : public TAsgUnitEditBtn, public TZvCellEditor {
public:
    explicit TGridUnitEditBtn(TComponent* AOwner);

    TWinControl* EditorControl() override { return this; }
    void BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start) override;
    String EditorText() override { return TextWithUnit(); }
    void EndCellEdit() override { DisableAndHide(this); }
    bool WritesThrough(const TControl*) override { return false; }
    // The text splits into number and unit as on opening, so that a kept unit is not stored twice.
    void ShowText(const String& Text) override;
    // The edit-button keys: End is a caret key of the text, Down ends the edit also with Alt held.
    bool RuleTakesKey(WORD Key, TShiftState Shift) const override;
    bool ReopensAfter(WORD) const override { return false; }
    void SelectAllText() override { SelectAll(); }
    void CaretToEnd() override;

protected:
    void DoExit() override;
    // A closing window takes the focus without the exit: the edit ends through the grid all the same.
    void WMKillFocus(TWMKillFocus& Message) override;
    void WMChar(TWMKey& Message) override;
    void WMGetDlgCode(TWMGetDlgCode& Message) override;

private:
    TZvStringGrid* FGrid;
};
