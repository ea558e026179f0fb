/*
 * Shows one TDateTime value as a row of parts built from a picker format, and lets the user edit
 * it part by part. Tokenize splits the format into runs of field letters and literal text,
 * TokenText renders each run, and Parts and FieldOfPart map those runs to editable parts counted
 * by index, with FPart naming the current one. Digits gather in FTyped and FTypedDigits, and
 * CompleteTyping writes them into the value; it runs before the current part changes, before a
 * step and before the calendar drops or closes. UserValue is the path for edits by the user: it
 * clamps, repaints and fires Change, while SetDateTime does the same without Change. In the
 * combo-box date mode, a pop-up TPickerCalendar opens below the picker, sends printable keys back
 * to it as WM_CHAR, and closes through CloseUp, which takes the chosen day only when the close is
 * accepted.
 */
#include "platform/DateTimePicker.h"

#include "platform/FrameControls.h"
#include "platform/DropDownPlace.h"
#include "platform/Themes.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <functional>

namespace {

// The gap in pixels before the first part; painting and the hit test in MouseDown both start from
// it, so a click lands on the part drawn there.
constexpr int kTextIndent = 3;

// The platform calendar's mark of today, on its day and on the today line.
QColor TodayMarkColor() { return QColor(0xC0, 0x20, 0x20); }

// The letters that name a field in a picker format; Tokenize makes each run of one such letter
// into a field, and any other character is literal text.
bool IsFieldLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y' || c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u't';
}

// The line under the month naming today's date; a click on it picks today.
// With the mark on, a small frame like the one round today's day leads it.
class TTodayLine : public QWidget {
public:
    // FPick runs on a left-button release inside the line; the press alone does nothing.
    TTodayLine(QWidget* Parent, std::function<void()> APick) : QWidget(Parent), FPick(std::move(APick))
    {
        setObjectName(QStringLiteral("qm_calendar_today"));
        setCursor(Qt::PointingHandCursor);
        // The month view takes all the room it is given; the line keeps its own height.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The minimum comes from the bold caption's size at construction, so the layout never
        // squeezes the line below it.
        setMinimumHeight(sizeHint().height());
    }
    bool Marked = true;
    // Today's date is read at each call, so the size and the painted text follow the day the
    // calendar is shown on.
    QString Caption() const { return QStringLiteral("Today: ") + DateToStr(::Date()); }
    QSize sizeHint() const override
    {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        // The 40 extra pixels leave room for the 6-pixel inset and the 24 pixels the mark takes;
        // the 8 extra rows give the mark's frame its 4-pixel top inset.
        return {fm.horizontalAdvance(Caption()) + 40, fm.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        int x = 6;
        if (Marked) {
            p.setPen(QPen(TodayMarkColor(), 1));
            // An 18-pixel-wide frame inset 4 pixels from the top and bottom; the caption then
            // starts 24 pixels further right.
            p.drawRect(QRect(x, 4, 18, height() - 9));
            x += 24;
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, Caption());
    }
    // The press is taken here so that it stops at the line; the pick waits for the release, so
    // dragging off the line before letting go picks nothing.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && FPick) FPick();
    }

private:
    std::function<void()> FPick;
};

// The calendar as the drop-down of one picker: Escape closes it without
// taking a date. The characters typed while it is down are the picker's: they
// go into its parts, and the calendar follows the value, so the calendar has
// no typing box of its own.
class TPickerCalendar : public QCalendarWidget {
public:
    // No parent and the Popup flag make this a top-level pop-up window; a click outside hides it,
    // and hideEvent counts that as a close without a choice.
    explicit TPickerCalendar(TDateTimePicker* APicker) : QCalendarWidget(nullptr), FPicker(APicker)
    {
        setWindowFlags(Qt::Popup);
        setGridVisible(false);
        setDateEditEnabled(false);
        // The month view has the focus; a filter on it sees the keys before its own handling.
        for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) view->installEventFilter(this);
        // The selection is set before CloseUp(true) runs, because CloseUp reads the calendar's
        // selected date to get the value it takes.
        FToday = new TTodayLine(this, [this] {
            setSelectedDate(DateTimeToQDate(::Date()));
            RunGuarded(FPicker, [&] { FPicker->CloseUp(true); });
        });
        // The line is added under the month view only when the calendar's layout is a box layout;
        // otherwise it is made but never laid out.
        if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->addWidget(FToday);
    }
    // The month's own size leaves out the today line under it.
    QSize sizeHint() const override { return WithToday(QCalendarWidget::sizeHint()); }
    QSize minimumSizeHint() const override { return WithToday(QCalendarWidget::minimumSizeHint()); }
    // The today line and the mark round today's day.
    void ShowToday(bool Line, bool Mark)
    {
        FToday->Marked = Mark;
        FToday->setVisible(Line);
        // updateCells repaints only when the mark actually changes, since paintCell reads
        // FMarkToday to decide whether to draw the frame.
        if (FMarkToday != Mark) {
            FMarkToday = Mark;
            updateCells();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const QString text = k->text();
            const bool command = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // A single printable character without Ctrl, Alt or Meta goes to the picker and is
            // consumed, so the month view never sees it. Arrow and paging keys have no printable
            // text, so they reach the view and move the selection as usual.
            if (!command && text.size() == 1 && text[0].isPrint()) {
                RunGuarded(FPicker, [&] { FPicker->Perform(WM_CHAR, WPARAM(text[0].unicode()), 0); });
                return true;
            }
        }
        return QCalendarWidget::eventFilter(watched, event);
    }
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        // The frame is drawn after the normal cell, and the rect is shrunk by 1 and 2 so the
        // 1-pixel pen stays inside the cell.
        QCalendarWidget::paintCell(painter, rect, date);
        if (!FMarkToday || date != DateTimeToQDate(::Date())) return;
        painter->save();
        painter->setPen(QPen(TodayMarkColor(), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape cancels and Return or Enter accepts; every other key keeps the calendar's own
        // handling.
        if (event->key() == Qt::Key_Escape) {
            RunGuarded(FPicker, [&] { FPicker->CloseUp(false); });
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            RunGuarded(FPicker, [&] { FPicker->CloseUp(true); });
            return;
        }
        QCalendarWidget::keyPressEvent(event);
    }
    void hideEvent(QHideEvent* event) override
    {
        // CloseUp hides the calendar itself; the DroppedDown test lets a close already under way
        // there pass without a second CloseUp.
        QCalendarWidget::hideEvent(event);
        // A click outside closes a pop-up by hiding it: that is a close without a choice.
        if (FPicker->DroppedDown()) RunGuarded(FPicker, [&] { FPicker->CloseUp(false); });
    }

private:
    QSize WithToday(QSize Size) const
    {
        // The today line's height is added only while it is shown, so a hidden line does not make
        // the pop-up taller.
        if (FToday && !FToday->isHidden()) Size.rheight() += FToday->sizeHint().height();
        return Size;
    }

    // Not owned: the picker owns the calendar through its FCalendar, and the calendar calls back
    // into it.
    TDateTimePicker* FPicker;
    TTodayLine* FToday = nullptr;
    // Starts true, matching the line's Marked default, so the first ShowToday repaints the cells
    // only if the mark is turned off.
    bool FMarkToday = true;
};

} // namespace

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
    SetColor(clWindow);
    // The default size of a picker, and the value starts at the current date and time.
    SetBounds(0, 0, 186, 21);
    FDateTime = Now();
}

TDateTimePicker::~TDateTimePicker() = default;

// ---- Value ---------------------------------------------------------------------------------------
TDateTime TDateTimePicker::Clamped(TDateTime value) const
{
    // A zero limit means no limit. The maximum is applied before the minimum, so when the minimum
    // is above the maximum the minimum wins: with min 10 and max 5, a value of 7 becomes 5 and
    // then 10.
    if (FMaxDate != 0 && value > FMaxDate) value = FMaxDate;
    if (FMinDate != 0 && value < FMinDate) value = FMinDate;
    return value;
}

void TDateTimePicker::SetDateTime(TDateTime value)
{
    // A value set from outside replaces whatever was being typed.
    FTyped = FTypedDigits = 0;
    // The value is clamped before the compare, so an out-of-range value that clamps to the current
    // one changes nothing; unlike UserValue, no Change follows.
    value = Clamped(value);
    if (value == FDateTime) return;
    FDateTime = value;
    ShowValueInCalendar();
    Invalidate();
}

// The whole days are the date and the fraction is the time, so SetDate keeps the current time and
// SetTime keeps the current date.
TDateTime TDateTimePicker::Date() const { return std::floor(FDateTime); }

void TDateTimePicker::SetDate(TDateTime value) { SetDateTime(ComposeDateTime(std::floor(value), Time())); }

TDateTime TDateTimePicker::Time() const { return FDateTime - std::floor(FDateTime); }

// Only the fraction of the given value is used as the time.
void TDateTimePicker::SetTime(TDateTime value) { SetDateTime(ComposeDateTime(Date(), value - std::floor(value))); }

void TDateTimePicker::SetChecked(bool value)
{
    if (FChecked == value) return;
    FChecked = value;
    Invalidate();
}

void TDateTimePicker::SetShowCheckbox(bool value)
{
    if (FShowCheckbox == value) return;
    FShowCheckbox = value;
    Invalidate();
}

// Edits made by the user come through here. It is the same as SetDateTime plus Change, and it
// leaves any typed digits alone; its callers clear them.
void TDateTimePicker::UserValue(TDateTime value)
{
    value = Clamped(value);
    if (value == FDateTime) return;
    FDateTime = value;
    ShowValueInCalendar();
    Invalidate();
    Change();
}

// The calendar down while the value changes (typed into the parts) follows it.
void TDateTimePicker::ShowValueInCalendar()
{
    // Only while the calendar is down, since FCalendar may not exist yet, and a hidden calendar is
    // set up afresh by DropDown anyway.
    if (DroppedDown()) FCalendar->setSelectedDate(DateTimeToQDate(FDateTime));
}

void TDateTimePicker::SetCalendarToday(bool Line, bool Mark)
{
    FCalendarTodayLine = Line;
    FCalendarTodayMark = Mark;
    // The settings are kept for the next DropDown and applied at once if a calendar exists;
    // FCalendar is only ever made as a TPickerCalendar, which the cast relies on.
    if (FCalendar) static_cast<TPickerCalendar*>(FCalendar.get())->ShowToday(Line, Mark);
}

void TDateTimePicker::Change()
{
    if (OnChange) OnChange(this);
}

// ---- Shape ---------------------------------------------------------------------------------------
void TDateTimePicker::SetKind(TDateTimeKind value)
{
    if (FKind == value) return;
    FKind = value;
    // A new kind gives a new format and so a new list of parts, so the current part goes back to
    // the first one.
    FPart = 0;
    Invalidate();
}

void TDateTimePicker::SetDateMode(TDTDateMode value)
{
    if (FDateMode == value) return;
    FDateMode = value;
    Invalidate();
}

void TDateTimePicker::SetFormat(const String& value)
{
    if (FFormat == value) return;
    FFormat = value;
    FPart = 0;
    Invalidate();
}

// Turns a regional format (d, m, y, n for minutes, h, s, am/pm, a/p, quoted text) into picker
// letters. For example, "h:nn am/pm" gives "h", the time separator, "mm", a space and "tt". The
// colon and slash become the regional separators.
String TDateTimePicker::PickerFormatOf(const String& regionalFormat)
{
    const TFormatSettings& fs = FormatSettings();
    // Decided once for the whole string: if am/pm or a/p appears anywhere, every h becomes a
    // 12-hour field.
    const bool twelveHours = regionalFormat.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive) ||
                             regionalFormat.contains(QStringLiteral("a/p"), Qt::CaseInsensitive);
    String out;
    // Letters that name no regional field are put in quotes, so that Tokenize never reads one,
    // such as a stray t, as a picker field.
    for (int i = 0; i < regionalFormat.size(); ++i) {
        const QChar c = regionalFormat[i];
        const QChar l = c.toLower();
        if (c == u'"' || c == u'\'') {
            // Quoted text is copied inside single quotes; an unclosed quote takes the rest of the
            // string as text.
            const int end = regionalFormat.indexOf(c, i + 1);
            const String lit = regionalFormat.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += u'\'' + lit + u'\'';
            i = end < 0 ? regionalFormat.size() : end;
        } else if (regionalFormat.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            // The loop's own step adds one more, so the index skips all five characters of am/pm.
            out += QStringLiteral("tt");
            i += 4;
        } else if (regionalFormat.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
            out += u't';
            i += 2;
        } else if (l == u'd') out += u'd';
        else if (l == u'm') out += u'M';
        else if (l == u'y') out += u'y';
        else if (l == u'n') out += u'm';
        else if (l == u's') out += u's';
        else if (l == u'h') out += twelveHours ? u'h' : u'H';
        else if (c == u'/') out += fs.DateSeparator;
        else if (c == u':') out += fs.TimeSeparator;
        else if (IsFieldLetter(c) || c.isLetter()) out += u'\'' + String(c) + u'\'';
        else out += c;
    }
    return out;
}

String TDateTimePicker::EffectiveFormat() const
{
    // An explicit Format wins. Otherwise the time kind uses the regional long time format and
    // every other kind uses the short date format.
    if (!FFormat.isEmpty()) return FFormat;
    const TFormatSettings& fs = FormatSettings();
    return PickerFormatOf(FKind == TDateTimeKind::dtkTime ? fs.LongTimeFormat : fs.ShortDateFormat);
}

namespace {

struct TToken {
    // A null Letter marks literal text; otherwise Text holds the run of repeated letters, and its
    // length picks the form, such as dd or dddd.
    QChar Letter;   // null for literal text
    String Text;    // the letters, or the literal text
};

// Splits a picker format into tokens. For example, "dd/MM" gives the tokens d "dd", literal "/",
// and M "MM". Two different letters next to each other, as in "ddMM", still give two separate
// fields.
std::vector<TToken> Tokenize(const String& format)
{
    std::vector<TToken> tokens;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            const int end = format.indexOf(u'\'', i + 1);
            const String lit = format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            // An empty pair of quotes stands for one apostrophe; an unclosed quote takes the rest
            // of the format as text.
            tokens.push_back({QChar(), lit.isEmpty() && end == i + 1 ? String(u'\'') : lit});
            i = end < 0 ? format.size() : end + 1;
        } else if (IsFieldLetter(c)) {
            int j = i;
            while (j < format.size() && format[j] == c) ++j;
            tokens.push_back({c, format.mid(i, j - i)});
            i = j;
        } else {
            tokens.push_back({QChar(), String(c)});
            ++i;
        }
    }
    return tokens;
}

String TokenText(const TToken& t, TDateTime value)
{
    if (t.Letter.isNull()) return t.Text;
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    const TFormatSettings& fs = FormatSettings();
    const int n = int(t.Text.size());
    // Pads with zeros to the token's length without cutting wider values, so day 5 gives "5" for d
    // and "05" for dd, and day 15 gives "15" for d.
    auto num = [&](int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QChar(u'0')); };
    switch (t.Letter.unicode()) {
    case u'd':
        // DayOfWeek counts from 1 and the name arrays from 0, hence the minus one; the same holds
        // for months below.
        if (n >= 4) return fs.LongDayNames[size_t(DayOfWeek(value) - 1)];
        if (n == 3) return fs.ShortDayNames[size_t(DayOfWeek(value) - 1)];
        return num(d, n);
    case u'M':
        if (n >= 4) return fs.LongMonthNames[size_t(mo - 1)];
        if (n == 3) return fs.ShortMonthNames[size_t(mo - 1)];
        return num(mo, n);
    // One or two y's give the last two digits, so 2024 gives "24". Three or more give four digits.
    case u'y': return n <= 2 ? num(y % 100, n) : num(y, 4);
    case u'H': return num(h, n);
    // Hours 0 and 12 both show as 12 on the 12-hour clock.
    case u'h': return num(h % 12 == 0 ? 12 : h % 12, n);
    case u'm': return num(mi, n);
    case u's': return num(s, n);
    case u't': {
        const String marker = h < 12 ? fs.TimeAMString : fs.TimePMString;
        // A single t shows only the first character of the AM or PM string.
        return n == 1 ? marker.left(1) : marker;
    }
    default: return t.Text;
    }
}

} // namespace

String TDateTimePicker::FormatValue(const String& pickerFormat, TDateTime value)
{
    String out;
    // Also used with a single token. MouseDown and PaintPlatform put literal text in quotes before
    // calling this, so the text is shown as it is and not read as a field.
    for (const TToken& t : Tokenize(pickerFormat)) out += TokenText(t, value);
    return out;
}

String TDateTimePicker::GetText() const { return FormatValue(EffectiveFormat(), FDateTime); }

// Every token becomes a part, literal text included; a d run of three or more letters is a day
// name, which is shown but never edited.
std::vector<TDateTimePicker::TPart> TDateTimePicker::Parts() const
{
    std::vector<TPart> parts;
    for (const TToken& t : Tokenize(EffectiveFormat())) {
        TPart::TField f = TPart::Literal;
        switch (t.Letter.unicode()) {
        case u'd': f = t.Text.size() >= 3 ? TPart::DayName : TPart::Day; break;
        case u'M': f = TPart::Month; break;
        case u'y': f = TPart::Year; break;
        case u'h': f = TPart::Hour12; break;
        case u'H': f = TPart::Hour24; break;
        case u'm': f = TPart::Minute; break;
        case u's': f = TPart::Second; break;
        case u't': f = TPart::AmPm; break;
        default: break;
        }
        parts.push_back({f, t.Letter.isNull() ? t.Text : t.Text});
    }
    return parts;
}

int TDateTimePicker::PartCount() const
{
    int n = 0;
    for (const TPart& p : Parts())
        if (p.Field != TPart::Literal && p.Field != TPart::DayName) ++n;
    return n;
}

// The field of the partIndex-th editable part (Literal when there is none).
int TDateTimePicker::FieldOfPart(int partIndex) const
{
    int n = 0;
    for (const TPart& p : Parts()) {
        if (p.Field == TPart::Literal || p.Field == TPart::DayName) continue;
        if (n++ == partIndex) return p.Field;
    }
    return TPart::Literal;
}

void TDateTimePicker::SetPartIndex(int value)
{
    // Pending digits are written first, into the part they were typed for, before FPart moves on.
    CompleteTyping();
    const int count = PartCount();
    // With no editable parts the index stays at 0, so PaintPlatform never highlights anything.
    value = count == 0 ? 0 : std::clamp(value, 0, count - 1);
    if (FPart == value) return;
    FPart = value;
    Invalidate();
}

// ---- Keys ----------------------------------------------------------------------------------------
void TDateTimePicker::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TCustomControl::WMGetDlgCode(Message);
    // The picker asks for arrows and characters, so dialog navigation does not take them before
    // KeyDown and KeyPress see them.
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TDateTimePicker::KeyDown(WORD& Key, TShiftState Shift)
{
    // Each key handled below is set to zero so it goes no further. Alt+Down and F4 drop the
    // calendar only for the date kind in combo-box mode; otherwise F4 is still consumed.
    TCustomControl::KeyDown(Key, Shift);
    const bool alt = Shift.Contains(ssAlt);
    switch (Key) {
    case VK_LEFT: SetPartIndex(FPart - 1); Key = 0; break;
    case VK_RIGHT: SetPartIndex(FPart + 1); Key = 0; break;
    case VK_UP:
    case VK_DOWN:
        if (alt && Key == VK_DOWN && FKind == TDateTimeKind::dtkDate && FDateMode == TDTDateMode::dmComboBox) DropDown();
        else StepPart(Key == VK_UP ? 1 : -1);
        Key = 0;
        break;
    case VK_F4:
        if (!alt && FKind == TDateTimeKind::dtkDate && FDateMode == TDTDateMode::dmComboBox) DropDown();
        Key = 0;
        break;
    default: break;
    }
}

void TDateTimePicker::KeyPress(QChar& Key)
{
    TCustomControl::KeyPress(Key);
    // FCompletedPart lasts only until the next character; TypeDigit sets it again when a digit
    // fills a part.
    FCompletedPart = -1;
    if (Key >= u'0' && Key <= u'9') {
        TypeDigit(Key.digitValue());
        Key = QChar();
    } else if (Key == u' ' && FShowCheckbox) {
        SetChecked(!FChecked);
        Change();
        Key = QChar();
    } else if (FieldOfPart(FPart) == TPart::AmPm) {
        const QChar l = Key.toLower();
        int h, mi, s, ms;
        DecodeTime(FDateTime, h, mi, s, ms);
        if (l == FormatSettings().TimeAMString.left(1).toLower() && h >= 12) StepPart(1);
        else if (l == FormatSettings().TimePMString.left(1).toLower() && h < 12) StepPart(1);
        Key = QChar();
    }
}

// A part steps round within its own range; no carry goes into its neighbours.
void TDateTimePicker::StepPart(int Delta)
{
    // Pending digits go into the value first, so the step starts from what was typed.
    CompleteTyping();
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
    // Wraps v cyclically into the range lo to hi, negatives included. Minute 0 stepped down gives
    // -1 % 60 = -1, then +60 = 59, then % 60 = 59. Day 31 stepped up in a 31-day month gives 1.
    auto wrap = [](int v, int lo, int hi) { return lo + ((v - lo) % (hi - lo + 1) + (hi - lo + 1)) % (hi - lo + 1); };
    switch (FieldOfPart(FPart)) {
    case TPart::Day: d = wrap(d + Delta, 1, DaysInAMonth(y, mo)); break;
    case TPart::Month: mo = wrap(mo + Delta, 1, 12); break;
    // The year is clamped, not wrapped, to the range 1 to 9999.
    case TPart::Year: y = std::clamp(y + Delta, 1, 9999); break;
    case TPart::Hour12:
    // Both hour fields step through all 24 hours, so stepping 11 AM up gives 12 PM.
    case TPart::Hour24: h = wrap(h + Delta, 0, 23); break;
    case TPart::Minute: mi = wrap(mi + Delta, 0, 59); break;
    case TPart::Second: s = wrap(s + Delta, 0, 59); break;
    case TPart::AmPm: h = (h + 12) % 24; break;
    default: return;
    }
    // The day is capped after a change of month or year; for example, stepping the month of Jan 31
    // 2023 up gives Feb 28.
    d = std::min(d, DaysInAMonth(y, mo));
    FTyped = FTypedDigits = 0;
    UserValue(ComposeDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, ms)));
}

// Gives the current part's range and digit count, or false for parts typed without digits (AM/PM,
// literal text, day names), which TypeDigit then ignores.
bool TDateTimePicker::DigitRange(int& Lo, int& Hi, int& Width) const
{
    int y, mo, d;
    DecodeDate(FDateTime, y, mo, d);
    Width = 2;
    switch (FieldOfPart(FPart)) {
    case TPart::Day: Lo = 1, Hi = DaysInAMonth(y, mo); return true;
    case TPart::Month: Lo = 1, Hi = 12; return true;
    case TPart::Hour24: Lo = 0, Hi = 23; return true;
    case TPart::Hour12: Lo = 1, Hi = 12; return true;
    case TPart::Minute:
    case TPart::Second: Lo = 0, Hi = 59; return true;
    case TPart::Year: {
        int n = 0;
        for (const TPart& p : Parts())
            if (p.Field != TPart::Literal && p.Field != TPart::DayName && n++ == FPart) Width = p.Token.size() <= 2 ? 2 : 4;
        Lo = 1, Hi = Width == 2 ? 99 : 9999;
        return true;
    }
    default: return false;
    }
}

// Digits gather in the current part until it is full or no further digit
// could fit; only then does the value take them. A digit that would carry the
// number past the part's range starts the part afresh.
void TDateTimePicker::TypeDigit(int Digit)
{
    int lo = 0, hi = 0, width = 2;
    if (!DigitRange(lo, hi, width)) return;
    // For a month (hi 12): typing 1 keeps 1 pending, since 10 still fits. Typing 3 next makes 13,
    // which is past 12, so the part restarts at 3. Then 30 is past 12, so the part is full and
    // takes 3. Typing 0 then 5 gives 5 after two digits.
    const int joined = FTyped * 10 + Digit;
    if (FTypedDigits > 0 && joined <= hi) {
        FTyped = joined;
        ++FTypedDigits;
    } else {
        FTyped = Digit;
        FTypedDigits = 1;
    }
    const bool full = FTypedDigits >= width || FTyped * 10 > hi;
    if (!full) {
        Invalidate();
        return;
    }
    // FCompletedPart records the part a digit has just filled; KeyPress clears it at the next
    // character.
    const int part = FPart;
    CompleteTyping();
    FCompletedPart = part;
}

void TDateTimePicker::CompleteTyping()
{
    if (FTypedDigits == 0) return;
    int lo = 0, hi = 0, width = 2;
    const int typed = FTyped, digits = FTypedDigits;
    // The pending digits are cleared before UserValue runs, so a Change handler that comes back
    // into the picker sees nothing left to write.
    FTyped = FTypedDigits = 0;
    if (!DigitRange(lo, hi, width)) return;
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
    // Out-of-range digits are clamped, so a day typed as 0 becomes 1.
    const int v = std::clamp(typed, lo, hi);
    switch (FieldOfPart(FPart)) {
    case TPart::Day: d = v; break;
    case TPart::Month: mo = v; break;
    case TPart::Hour24: h = v; break;
    // The half of the day is kept. Typing 12 in the morning gives hour 0, and typing 3 in the
    // afternoon gives hour 15.
    case TPart::Hour12: h = (v % 12) + (h >= 12 ? 12 : 0); break;
    case TPart::Minute: mi = v; break;
    case TPart::Second: s = v; break;
    case TPart::Year:
        // Two digits name a year near today's; more digits name the year itself.
        y = digits <= 2 ? ExpandTwoDigitYear(typed, y, FormatSettings().TwoDigitYearCenturyWindow) : v;
        break;
    default: return;
    }
    // The day is capped here too: for example, typing month 2 while the day is 31 gives the last
    // day of February.
    d = std::min(d, DaysInAMonth(y, mo));
    UserValue(ComposeDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, ms)));
    // The picker is repainted even when the value is unchanged, so the gathered digits give way to
    // the formatted part.
    Invalidate();
}

// ---- Mouse and focus -----------------------------------------------------------------------------
TRect TDateTimePicker::ButtonRect() const
{
    // The button sits inside the 2-pixel sunken edge, flush with the right side of the client
    // area.
    const int w = DropButtonWidth();
    return TRect{ClientWidth() - w - 2, 2, ClientWidth() - 2, ClientHeight() - 2};
}

// The width of a vertical scroll bar, as the platform's combo button has it.
int TDateTimePicker::DropButtonWidth() const { return 17; }

void TDateTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A click focuses the picker first, so the part it picks is shown highlighted.
    if (CanFocus() && !Focused()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft) return;
    // The first 16 pixels are the check box while it is shown; a click there toggles it and
    // reports a change.
    if (FShowCheckbox && X < 16) {
        SetChecked(!FChecked);
        Change();
        return;
    }
    const TRect b = ButtonRect();
    if (X >= b.Left) {
        if (FKind == TDateTimeKind::dtkDate && FDateMode == TDTDateMode::dmComboBox) {
            // In combo-box date mode the button toggles the calendar; a close this way takes no
            // date.
            if (DroppedDown()) CloseUp(false);
            else DropDown();
        } else {
            // In the other modes the button is a spin button: its upper half steps the current
            // part up and its lower half steps it down.
            StepPart(Y < Height() / 2 ? 1 : -1);
        }
        return;
    }
    // A click on a part makes it current.
    TCanvas* c = Canvas();
    c->SetFont(Font());
    // The layout here matches PaintPlatform (same start, same font, same measured widths), so the
    // hit test finds the part drawn under the mouse.
    int x = kTextIndent + (FShowCheckbox ? 16 : 0);
    int index = 0;
    for (const TPart& p : Parts()) {
        // Literal text is put back in quotes, so a quoted d in the format is measured as the
        // letter and not as a day number.
        const String text = FormatValue(p.Field == TPart::Literal ? u'\'' + p.Token + u'\'' : p.Token, FDateTime);
        const int w = c->TextWidth(text);
        const bool editable = p.Field != TPart::Literal && p.Field != TPart::DayName;
        // A click over literal text falls through to the next editable part; a click past the last
        // part changes nothing.
        if (editable && X < x + w) {
            SetPartIndex(index);
            return;
        }
        if (editable) ++index;
        x += w;
    }
}

void TDateTimePicker::DoEnter()
{
    TCustomControl::DoEnter();
    Invalidate();
}

void TDateTimePicker::DoExit()
{
    // Digits still pending are written before the base exit handling runs.
    CompleteTyping();
    TCustomControl::DoExit();
    Invalidate();
}

// ---- The calendar --------------------------------------------------------------------------------
bool TDateTimePicker::DroppedDown() const { return FCalendar && FCalendar->isVisible(); }

// Answers null whenever the calendar is not down, even though FCalendar is kept between drops.
QCalendarWidget* TDateTimePicker::Calendar() const { return DroppedDown() ? FCalendar.get() : nullptr; }

void TDateTimePicker::DropDown()
{
    // Nothing happens while the calendar is already down or before the picker has a window.
    if (DroppedDown() || !HandleAllocated()) return;
    // Digits still pending are written first, so the calendar opens on the value they make.
    CompleteTyping();
    // A press that drops the calendar never sees its release, which goes to
    // the calendar: held, the capture would send the next press anywhere to
    // this picker, which would drop the calendar again.
    if (MouseCapture()) SetMouseCapture(false);
    if (!FCalendar) {
        // Made on the first drop and kept for later ones. The calendar is the context object of
        // both connections, so they go when it does; a click or an activation accepts the date.
        FCalendar = std::make_unique<TPickerCalendar>(this);
        QObject::connect(FCalendar.get(), &QCalendarWidget::clicked, FCalendar.get(),
                         [this](const QDate&) { RunGuarded(this, [&] { CloseUp(true); }); });
        QObject::connect(FCalendar.get(), &QCalendarWidget::activated, FCalendar.get(),
                         [this](const QDate&) { RunGuarded(this, [&] { CloseUp(true); }); });
    }
    // The today settings are applied on every drop, since SetCalendarToday may have changed them
    // while no calendar existed.
    static_cast<TPickerCalendar*>(FCalendar.get())->ShowToday(FCalendarTodayLine, FCalendarTodayMark);
    FCalendar->setSelectedDate(DateTimeToQDateTime(FDateTime).date());
    // A zero limit leaves the calendar's range as it is.
    if (FMinDate != 0) FCalendar->setMinimumDate(DateTimeToQDateTime(FMinDate).date());
    if (FMaxDate != 0) FCalendar->setMaximumDate(DateTimeToQDateTime(FMaxDate).date());
    // Below the picker from its left edge, or from its right edge where it is laid out right to left.
    const TPoint corner = ClientToScreen(TPoint{0, 0});
    const auto originFor = [&](int width) {
        const int left = UseRightToLeftAlignment()
                             ? RightToLeftDropLeft({corner.X, corner.Y, corner.X + Width(), corner.Y + Height()}, width)
                             : corner.X;
        return TPoint{left, corner.Y + Height()};
    };
    // The first placement uses the size the calendar needs before the handler runs; the handler
    // may change it, so the calendar is placed again afterwards.
    TPoint origin = originFor(FCalendar->sizeHint().width());
    FCalendar->setGeometry(origin.X, origin.Y, FCalendar->sizeHint().width(), FCalendar->sizeHint().height());
    FCalendar->show();
    // The handler sees the calendar it sets up (Calendar() answers it only while it is down);
    // what it changes may change the size the calendar needs.
    if (OnDropDown) OnDropDown(this);
    // The handler may have closed the calendar.
    if (!DroppedDown()) return;
    const QSize size = FCalendar->sizeHint();
    origin = originFor(size.width());
    FCalendar->setGeometry(origin.X, origin.Y, size.width(), size.height());
    // Focus goes to the calendar, so keys reach its month view and its filter.
    FCalendar->setFocus();
}

void TDateTimePicker::CloseUp(bool Accept)
{
    // Does nothing unless the calendar is down, so a hide that comes from CloseUp itself causes no
    // second close.
    if (!FCalendar || !FCalendar->isVisible()) return;
    // Digits typed while the calendar was down are the date taken.
    if (Accept) CompleteTyping();
    // The selection is read before the hide.
    const QDate chosen = FCalendar->selectedDate();
    FCalendar->hide();
    if (Accept) {
        const TDateTime date = DateFromQDate(chosen);
        // Only the day is taken from the calendar and the current time is kept; an unchanged day
        // fires no Change, and UserValue still applies the limits.
        if (date != Date()) UserValue(ComposeDateTime(date, Time()));
    }
    // OnCloseUp runs whether or not the date was taken, and focus then returns to the picker.
    if (OnCloseUp) OnCloseUp(this);
    if (CanFocus()) SetFocus();
}

// ---- Painting ------------------------------------------------------------------------------------
void TDateTimePicker::Paint() { PaintPlatform(); }

void TDateTimePicker::PaintPlatform()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // A disabled picker is filled with the button face color instead of its own color.
    c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
    c->FillRect(r);
    DrawEdge(*c, r, EDGE_SUNKEN, BF_RECT);
    c->SetFont(Font());
    int x = kTextIndent + (FShowCheckbox ? 16 : 0);
    if (FShowCheckbox) {
        // A 13-pixel check box centred vertically, from x 4 to 17, inside the 16 pixels that
        // MouseDown treats as the box.
        TRect box{4, (Height() - 13) / 2, 17, (Height() - 13) / 2 + 13};
        DrawFrameControl(*c, box, DFC_BUTTON, DFCS_BUTTONCHECK | (FChecked ? DFCS_CHECKED : 0));
    }
    // Text rows are centred on the height of a digit in the picker's font.
    const int y = (ClientHeight() - c->TextHeight(QStringLiteral("0"))) / 2;
    int index = 0;
    for (const TPart& p : Parts()) {
        const bool editable = p.Field != TPart::Literal && p.Field != TPart::DayName;
        // While the calendar is down the keys typed still go into the current part.
        const bool current = editable && index == FPart && (Focused() || DroppedDown());
        // The part being typed shows the digits gathered so far.
        const String text = current && FTypedDigits > 0
                                ? QString::number(FTyped)
                                : FormatValue(p.Field == TPart::Literal ? u'\'' + p.Token + u'\'' : p.Token, FDateTime);
        // The current part is drawn in the highlight colors while the picker is focused or its
        // calendar is down.
        c->Brush()->SetColor(current ? clHighlight : (Enabled() ? Color() : clBtnFace));
        // Other parts turn grey when the picker is disabled or FChecked is false, whether or not
        // the check box is shown.
        c->Font()->SetColor(current ? clHighlightText : (Enabled() && FChecked ? Font()->Color() : clGrayText));
        c->TextOut(x, y, text);
        // Each part advances x by its measured width, the same measure MouseDown walks through.
        x += c->TextWidth(text);
        if (editable) ++index;
    }
    TRect b = ButtonRect();
    // The combo arrow appears only for the date kind in combo-box mode; every other mode gets the
    // up and down halves of a spin button.
    if (FKind == TDateTimeKind::dtkDate && FDateMode == TDTDateMode::dmComboBox) {
        DrawFrameControl(*c, b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (Enabled() ? 0 : DFCS_INACTIVE));
    } else {
        // The upper half rounds down: a 17-pixel-tall button gives an upper half of 8 rows and a
        // lower half of 9.
        TRect up{b.Left, b.Top, b.Right, b.Top + b.Height() / 2};
        TRect down{b.Left, up.Bottom, b.Right, b.Bottom};
        DrawFrameControl(*c, up, DFC_SCROLL, DFCS_SCROLLUP | (Enabled() ? 0 : DFCS_INACTIVE));
        DrawFrameControl(*c, down, DFC_SCROLL, DFCS_SCROLLDOWN | (Enabled() ? 0 : DFCS_INACTIVE));
    }
}
