#include "grid/editors/ZvGridDatePicker.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvCellEditorRegistry.h"

#include <QCalendarWidget>

#include <cmath>

namespace {

// Both pickers open on the first part, ticked, over the cell in its colour.
void OpenPicker(TZvStringGrid* Grid, TDateTimePicker* Picker, const TZvCellEditStart& Start)
{
    // The application may still set the picker up for this cell (limits, formats).
    Grid->FireGetEditorProp(Start.RealCol, Start.Row, Grid->EditLink());
    Picker->SetPartIndex(0);
    Picker->SetChecked(true);
    TZvCellEditor::PlaceOverCell(Picker, Start.Cell);
    Picker->SetColor(Start.Color);
    Picker->SetEnabled(true);
    Picker->SetVisible(true);
    TZvCellEditor::FocusWithStartChar(Picker, Start.StartChar);
}

// Whether the key rule may take Key in a picker: Up and Down step its part,
// and while its calendar is down the calendar has the keys but Escape.
bool RuleTakes(const TDateTimePicker* Picker, WORD Key)
{
    if (Key == VK_UP || Key == VK_DOWN) return false;
    return !Picker->DroppedDown() || Key == VK_ESCAPE;
}

// The limits and the format the application may set a picker up with.
std::function<void()> KeepPickerSetUp(TDateTimePicker* Picker)
{
    const TDateTime min = Picker->MinDate(), max = Picker->MaxDate();
    const String format = Picker->Format();
    return [=] {
        Picker->SetMinDate(min);
        Picker->SetMaxDate(max);
        if (Picker->Format() != format) Picker->SetFormat(format);
    };
}

} // namespace

std::function<void()> TGridDatePicker::KeepSetUp() { return KeepPickerSetUp(this); }
std::function<void()> TGridDateTimePicker::KeepSetUp() { return KeepPickerSetUp(this); }

// ==== TGridDatePicker =============================================================================
TGridDatePicker::TGridDatePicker(TComponent* AOwner) : TAsgDateTimePicker(AOwner), FGrid(OwningGrid(AOwner)) {}

void TGridDatePicker::LoadText(const String& Text)
{
    TDateTime value = 0;
    if (Kind() == TDateTimeKind::dtkTime) {
        SetDateTime(ComposeDateTime(Date(), TryStrToTime(Text, value) ? value : ::Time()));
        return;
    }
    SetDateTime(TryStrToDate(Text, value) ? value : ::Date());
}

void TGridDatePicker::BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start)
{
    FGrid = Grid;
    const TEditorType kind = Grid->CurrentEditor();
    if (kind == TEditorType::edTimeEdit) {
        SetKind(TDateTimeKind::dtkTime);
        TDateTime t = 0;
        SetDateTime(ComposeDateTime(::Date(), TryStrToTime(Start.Text, t) ? t : ::Time()));
    } else {
        SetKind(TDateTimeKind::dtkDate);
        SetDateMode(kind == TEditorType::edDateEditUpDown ? TDTDateMode::dmUpDown : TDTDateMode::dmComboBox);
        TDateTime value = 0;
        bool isDate = false;
        if (Grid->OnCustomStrToDate) {
            QDateTime d;
            Grid->OnCustomStrToDate(Grid, Start.Text, d, isDate);
            if (isDate) value = DateTimeFromQDateTime(d);
        } else {
            isDate = !Start.Text.trimmed().isEmpty() && TryStrToDateTime(Start.Text, value);
        }
        if (isDate) {
            // The limits are kept strictly inside, so a stored date at a limit still opens.
            if (MaxDate() != 0 && value > MaxDate()) value = MaxDate() - 1;
            if (MinDate() != 0 && value <= MinDate()) value = MinDate() + 1;
        }
        SetDateTime(isDate ? value : Now());
    }
    OpenPicker(Grid, this, Start);
    // The calendar comes down at once, as F4 brings it.
    if (kind == TEditorType::edDateEdit && Grid->MouseActions()->DirectDateDrop())
        SendMessage(this, WM_KEYDOWN, VK_F4, 0);
}

String TGridDatePicker::EditorText()
{
    CompleteTyping();
    return Kind() == TDateTimeKind::dtkTime || Checked() ? Text() : String();
}

void TGridDatePicker::Change()
{
    TAsgDateTimePicker::Change();
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

void TGridDatePicker::RememberParts()
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(DateTime(), y, mo, d, h, mi, s, ms);
    Fy = quint16(y), Fm = quint16(mo), Fd = quint16(d);
    Fth = quint16(h), Ftm = quint16(mi), Fts = quint16(s), Ftms = quint16(ms);
}

void TGridDatePicker::KeyPress(QChar& Key)
{
    const bool digit = Key >= u'0' && Key <= u'9';
    if (digit) RememberParts();
    TAsgDateTimePicker::KeyPress(Key);
    if (digit) PostMessage(this, DTPShiftFocusMessage());
    if (FGrid->OnKeyPress) {
        QChar k = Key;
        FGrid->OnKeyPress(FGrid, k);
    }
}

void TGridDatePicker::WndProc(TMessage& Message)
{
    if (Message.Msg == DTPShiftFocusMessage()) {
        AutoTabAdvance();
        return;
    }
    TAsgDateTimePicker::WndProc(Message);
}

void TGridDatePicker::AutoTabAdvance()
{
    // A part moves on once it is complete, whether or not its value changed
    // (typing the day it already holds moves on too); the last part of a
    // date is its end, and nothing follows it.
    const int completed = CompletedPart();
    if (completed < 0) return;
    if (Kind() != TDateTimeKind::dtkTime && completed >= PartCount() - 1) return;
    PostMessage(this, WM_KEYDOWN, VK_RIGHT, 0);
}

void TGridDatePicker::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TAsgDateTimePicker::WMGetDlgCode(Message);
    Message.Result |= DLGC_WANTALLKEYS;
    if (TabEndsEdit(FGrid)) Message.Result |= DLGC_WANTTAB;
}

// Up and Down step the part (the base class's key-down); the rest is the cell editors' rule.
bool TGridDatePicker::RuleTakesKey(WORD Key, TShiftState Shift) const
{
    return RuleTakes(this, Key) && TZvCellEditor::RuleTakesKey(Key, Shift);
}

// The part being typed is completed first, as moving on to the next part completes it.
void TGridDatePicker::BeforeCommit(WORD Key)
{
    if (Key != VK_RETURN) return;
    SendMessage(this, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(this, WM_KEYUP, VK_RIGHT, 0);
}

void TGridDatePicker::KeyDown(WORD& Key, TShiftState Shift)
{
    // With DirectDateDrop F4 drops the calendar of the drop-down date kind; the up-down kind has none.
    if (Key == VK_F4 && FGrid->MouseActions()->DirectDateDrop() && Kind() == TDateTimeKind::dtkDate &&
        DateMode() == TDTDateMode::dmComboBox) {
        DropDown();
        Key = 0;
        return;
    }
    TAsgDateTimePicker::KeyDown(Key, Shift);
}

// Hidden first, so that the calendar closing ends no edit a second time; an
// edit ended by a focus move or by code takes the calendar away, its date not taken.
void TGridDatePicker::EndCellEdit()
{
    DisableAndHide(this);
    if (DroppedDown()) CloseUp(false);
}

void TGridDatePicker::DoExit()
{
    if (Visible()) FGrid->EditSession().FinishEdit(TZvEditEnd::Store);
    TAsgDateTimePicker::DoExit();
}

void TGridDatePicker::WMKillFocus(TWMKillFocus& Message)
{
    TAsgDateTimePicker::WMKillFocus(Message);
    FGrid->EditSession().SpecialEditorFocusLost(this);
}

// ==== TGridDateTimePicker =========================================================================
TGridDateTimePicker::TGridDateTimePicker(TComponent* AOwner)
    : TZvDateTimePicker(AOwner), FGrid(dynamic_cast<TZvStringGrid*>(AOwner))
{
}

void TGridDateTimePicker::BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start)
{
    FGrid = Grid;
    SetKind(TZvDateTimeKind::dkDateTime);
    SetBorderStyle(TBorderStyle::bsNone);
    TDateTime value = 0;
    if (Start.Text.trimmed().isEmpty() || !TryStrToDateTime(Start.Text, value)) value = Now();
    SetDateTime(value);
    FOriginalDateTime = DateTime();
    // The time part opens on its hours too, wherever the last edit left it.
    if (TimePicker()) TimePicker()->SetPartIndex(0);
    OpenPicker(Grid, this, Start);
}

String TGridDateTimePicker::EditorText()
{
    CompleteTyping();
    if (TimePicker()) TimePicker()->CompleteTyping();
    if (!Checked()) return String();
    const TFormatSettings& fs = FormatSettings();
    return FormatDateTime(fs.ShortDateFormat + u' ' + fs.ShortTimeFormat, DateTime());
}

void TGridDateTimePicker::EndCellEdit()
{
    DisableAndHide(this);
    if (DroppedDown()) CloseUp(false);
}

void TGridDateTimePicker::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TZvDateTimePicker::WMGetDlgCode(Message);
    if (TabEndsEdit(FGrid)) Message.Result |= DLGC_WANTTAB;
}

void TGridDateTimePicker::WMKillFocus(TWMKillFocus& Message)
{
    TZvDateTimePicker::WMKillFocus(Message);
    FocusLeft(reinterpret_cast<QWidget*>(Message.FocusedWnd));
}

void TGridDateTimePicker::FocusLeft(QWidget* Next)
{
    // While the grid stores and hides the editor the focus leaves it too: that is no second end.
    if (!FGrid || !Visible() || !Enabled() || OwnsWidget(Next) || DroppedDown()) return;
    FGrid->EditSession().FinishEdit(TZvEditEnd::Store);
}

void TGridDateTimePicker::ShowText(const String& Text)
{
    TDateTime value = 0;
    SetDateTime(!Text.trimmed().isEmpty() && TryStrToDateTime(Text, value) ? value : FOriginalDateTime);
}

// Escape, Enter and Tab (while the grid wants it) are the rule's, also from the
// time part, which hands them on; every other key steps or moves in the parts.
bool TGridDateTimePicker::RuleTakesKey(WORD Key, TShiftState Shift) const
{
    (void)Shift;
    const bool ends = Key == VK_ESCAPE || Key == VK_RETURN || Key == VK_TAB;
    return ends && RuleTakes(this, Key);
}

// ==== Registration ===============================================================================
namespace {

// The calendar closing is the grid's OnDatePickerCloseUp, and with a direct close the end of the edit.
void BindCloseUp(TZvStringGrid* Grid, TDateTimePicker* Picker)
{
    Picker->OnCloseUp = [Grid, Picker](TObject*) {
        if (Grid->OnDatePickerCloseUp) Grid->OnDatePickerCloseUp(Grid, Grid->Row(), Grid->Col());
        if (Grid->MouseActions()->DirectDateClose() && Picker->Visible())
            Grid->EditSession().FinishEdit(TZvEditEnd::Store);
    };
}

} // namespace

void RegisterDatePickerCellEditors(TZvCellEditorRegistry& Registry)
{
    Registry.Register({QStringLiteral("DatePicker"),
                       {TEditorType::edDateEdit, TEditorType::edDateEditUpDown, TEditorType::edTimeEdit},
                       [](TZvStringGrid* Grid) -> TZvCellEditor* {
                           auto* picker = new TGridDatePicker(Grid);
                           picker->SetParent(Grid);
                           picker->SetVisible(false);
                           picker->SetEnabled(false);
                           BindCloseUp(Grid, picker);
                           picker->OnDropDown = [Grid, picker](TObject*) {
                               picker->SetCalendarToday(picker->ShowToday(), picker->ShowTodayCircle());
                               if (QCalendarWidget* cal = picker->Calendar()) {
                                   cal->setVerticalHeaderFormat(picker->Weeknumbers()
                                                                    ? QCalendarWidget::ISOWeekNumbers
                                                                    : QCalendarWidget::NoVerticalHeader);
                               }
                               if (Grid->OnDatePickerDropDown) Grid->OnDatePickerDropDown(Grid, Grid->Row(), Grid->Col());
                           };
                           return picker;
                       },
                       true});
    Registry.Register({QStringLiteral("DateTimePicker"),
                       {TEditorType::edDateTimeEdit},
                       [](TZvStringGrid* Grid) -> TZvCellEditor* {
                           auto* picker = new TGridDateTimePicker(Grid);
                           picker->SetParent(Grid);
                           picker->SetVisible(false);
                           picker->SetEnabled(false);
                           picker->SetAutoTab(true);
                           BindCloseUp(Grid, picker);
                           picker->OnTimeChange = [Grid, picker](TObject*) {
                               if (Grid->OnDateTimeChange)
                                   Grid->OnDateTimeChange(Grid, Grid->Col(), Grid->Row(),
                                                          DateTimeToQDateTime(picker->DateTime()));
                           };
                           return picker;
                       },
                       true});
}
