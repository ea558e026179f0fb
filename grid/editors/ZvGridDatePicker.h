#pragma once
// The grid's date cell editors: the date or time picker (edDateEdit,
// edDateEditUpDown, edTimeEdit) and the date-and-time picker
// (edDateTimeEdit), both made on first use. Their keys that end an edit
// follow the cell editors' one key rule (ZvCellEditor.h) and the grid ends
// the edit; Up and Down step the current part, and while the calendar is
// down it has the keys but Escape. The date picker moves on to the next part
// of the date as soon as a typed digit has filled one.

#include "grid/editors/ZvCellEditor.h"
#include "grid/editors/ZvDateTimePicker.h"

class TGridDatePicker : public TAsgDateTimePicker, public TZvCellEditor {
public:
    // The owner must be a TZvStringGrid.
    explicit TGridDatePicker(TComponent* AOwner);

    TWinControl* EditorControl() override { return this; }
    void BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start) override;
    // The picker's text; an empty text when its check box is cleared.
    String EditorText() override;
    void EndCellEdit() override;
    bool WritesThrough(const TControl*) override { return false; }
    // Escape shows the cell's text again, also one that is no date (as today), not the last value typed.
    void ShowText(const String& Text) override { LoadText(Text); }
    bool RuleTakesKey(WORD Key, TShiftState Shift) const override;
    // The picker has no caret to send to the end: End ends the edit, stored, as the page keys do.
    bool HasCaret() const override { return false; }
    void BeforeCommit(WORD Key) override;
    // The date limits and the format.
    std::function<void()> KeepSetUp() override;

    bool Weeknumbers() const { return FWeekNumbers; }
    void SetWeeknumbers(bool value) { FWeekNumbers = value; }
    bool ShowToday() const { return FShowToday; }
    void SetShowToday(bool value) { FShowToday = value; }
    bool ShowTodayCircle() const { return FShowTodayCircle; }
    void SetShowTodayCircle(bool value) { FShowTodayCircle = value; }

    // Moves to the next part when the digit just typed changed one (see the class comment).
    void AutoTabAdvance();

protected:
    void WndProc(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    void DoExit() override;
    // A closing window takes the focus without the exit: the edit ends through the grid all the same.
    void WMKillFocus(TWMKillFocus& Message) override;
    void Change() override;

private:
    // Reads a text into the picker with the regional format of its kind; today when it is none.
    void LoadText(const String& Text);
    void RememberParts();

    quint16 Fy = 0, Fm = 0, Fd = 0;
    quint16 Fth = 0, Ftm = 0, Fts = 0, Ftms = 0;
    bool FWeekNumbers = false;
    bool FShowToday = true;
    bool FShowTodayCircle = true;
    TZvStringGrid* FGrid;
};

class TGridDateTimePicker : public TZvDateTimePicker, public TZvCellEditor {
public:
    explicit TGridDateTimePicker(TComponent* AOwner);

    TWinControl* EditorControl() override { return this; }
    void BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start) override;
    // Short date, a space and short time; an empty text when the check box is cleared.
    String EditorText() override;
    void EndCellEdit() override;
    bool WritesThrough(const TControl*) override { return false; }
    // Escape shows the cell's text again, which puts back all of the value the
    // edit opened with, the time of day too; a text that is no date and time
    // shows that value.
    void ShowText(const String& Text) override;
    bool RuleTakesKey(WORD Key, TShiftState Shift) const override;
    // The date limits and the format.
    std::function<void()> KeepSetUp() override;
    // The value the editor opened with.
    TDateTime OriginalDateTime() const { return FOriginalDateTime; }

    void TimePartFocusLost(QWidget* Next) override { FocusLeft(Next); }

protected:
    // Tab stays with the editor when the grid validates or tabs through cells.
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    void WMKillFocus(TWMKillFocus& Message) override;

private:
    // The focus going to a control outside the editor (its time part is inside) ends the edit, stored.
    void FocusLeft(QWidget* Next);

    TDateTime FOriginalDateTime = 0;
    TZvStringGrid* FGrid = nullptr;
};

class TZvCellEditorRegistry;
void RegisterDatePickerCellEditors(TZvCellEditorRegistry& Registry);
