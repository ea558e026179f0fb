#pragma once
// The push button laid over an edButton cell while it is edited: it shows the
// cell's text as its caption, reports its click as the grid's OnButtonClick
// and holds no value of its own; OnEllipsClick's answer goes into the cell
// while the button stays open.

#include "grid/editors/ZvCellEditor.h"
#include "platform/StdCtrls.h"

class TGridButton : public TButton, public TZvCellEditor {
public:
    explicit TGridButton(TComponent* AOwner);

    TWinControl* EditorControl() override { return this; }
    // Covers the cell with its grid lines, so that it looks pressed into the grid.
    void BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start) override;
    String EditorText() override { return Caption(); }
    void EndCellEdit() override;
    bool WritesCell() const override { return false; }
    // The arrows end the edit and Escape cancels it; Enter and Space press the button.
    bool RuleTakesKey(WORD Key, TShiftState Shift) const override;
    bool HasCaret() const override { return false; }

protected:
    // A release of the left button and Space hand the caption to OnEllipsClick;
    // the grid stores what comes back.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    // Hands its keys to the grid's key rule first.
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    // The focus going elsewhere ends the edit: the button holds nothing to store.
    void DoExit() override;
    // A closing window takes the focus without the exit: the edit ends through the grid all the same.
    void WMKillFocus(TWMKillFocus& Message) override;

private:
    void TakeEllipsText();

    TZvStringGrid* FGrid;
};
