// The spin edit: stepping each kind of value by keys and buttons, limits,
// the characters it accepts, and the 400/100 ms repeat of its buttons on the
// test clock.

#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/editors/ZvEditBtn.h"
#include "grid/editors/ZvSpinEdit.h"

#include "platform/Forms.h"
#include "platform/Regional.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace {

// Each test starts from a shown form holding the spin edit under test and a second edit that
// exists only to take the focus away, with the format settings of the run swapped out for defaults
// and put back afterwards.
struct SpinEdit : ::testing::Test {
    TTestSeams seams;
    // Read before SetUp replaces the settings, so TearDown can restore whatever the run had, even
    // after a test installs other settings.
    TFormatSettings saved = FormatSettings();
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TAsgSpinEdit* spin = nullptr;
    TEdit* other = nullptr;

    void SetUp() override
    {
        TFormatSettings fs;   // day first, "/" and ":", "." decimal
        SetFormatSettings(fs);
        form->SetBounds(0, 0, 300, 200);
        // The form owns both editors and frees them when the fixture's unique_ptr goes, so neither
        // is deleted here.
        spin = new TAsgSpinEdit(form.get());
        spin->SetParent(form.get());
        spin->SetBounds(10, 10, 120, 24);
        other = new TEdit(form.get());
        other->SetParent(form.get());
        other->SetBounds(10, 60, 120, 24);
        // The form must be shown and the spin focused before any simulated key or typing can reach
        // it.
        form->Show();
        spin->SetFocus();
    }
    void TearDown() override { SetFormatSettings(saved); }
    // Moving the focus to the other edit is what makes the spin correct its typed text, as the
    // limits test relies on.
    void Leave() { other->SetFocus(); }
};

TEST_F(SpinEdit, IntegerStepsStayWithinTheLimits)
{
    EXPECT_EQ(spin->Text(), QStringLiteral("0"));
    // Up at 100 leaves the value at 100, so the starting upper limit already stops it there.
    spin->SetValue(100);
    Simulate::Key(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 100);
    Simulate::Key(spin, Qt::Key_PageDown);
    EXPECT_EQ(spin->Value(), 99) << "a page on an integer is one Increment";
    spin->SetMinValue(0);
    spin->SetMaxValue(0);
    spin->SetValue(5000);
    EXPECT_EQ(spin->Value(), 5000) << "equal limits clamp nothing";

    // Text set directly above the new maximum of 100 stays as typed until the focus leaves; only
    // then is 150 cut to 100.
    spin->SetMaxValue(100);
    spin->SetText(QStringLiteral("150"));
    Leave();
    EXPECT_EQ(spin->Text(), QStringLiteral("100")) << "a typed value is corrected on leaving";
    // Unreadable text reads as the minimum, so raising the minimum to 7 makes Value return 7.
    spin->SetText(QStringLiteral("abc"));
    spin->SetMinValue(7);
    EXPECT_EQ(spin->Value(), 7);
}

TEST_F(SpinEdit, FloatsShowThePrecisionAndUnreadableTextReadsTheFloatMinimum)
{
    spin->SetSpinType(TAsgSpinType::sptFloat);
    spin->SetPrecision(2);
    spin->SetFloatValue(1.5);
    EXPECT_EQ(spin->Text(), QStringLiteral("1.50"));
    // At precision 2, Up adds 0.1 (1.50 to 1.60) and PageUp adds 1 (1.60 to 2.60).
    Simulate::Key(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Text(), QStringLiteral("1.60"));
    Simulate::Key(spin, Qt::Key_PageUp);
    EXPECT_EQ(spin->Text(), QStringLiteral("2.60"));

    // Both minimums are set to different values so the read of "x1" shows which of them a float
    // spin falls back on.
    spin->SetMinValue(-50);
    spin->SetMinFloatValue(2.25);
    spin->SetText(QStringLiteral("x1"));
    EXPECT_DOUBLE_EQ(spin->FloatValue(), 2.25) << "the float minimum, not the integer one";
}

// One row of the character table: the kind of spin, its text, the caret and selection, the key
// pressed and whether it should be let in.
struct TCharCase {
    TAsgSpinType Type;
    const char* Text;
    int SelStart;
    int SelLength;
    QChar Key;
    bool Accepted;
};

TEST_F(SpinEdit, AcceptsCharByKindTextAndSelection)
{
    using T = TAsgSpinType;
    const TCharCase cases[] = {
        {T::sptNormal, "12", 2, 0, '5', true},
        {T::sptNormal, "12", 2, 0, 'a', false},
        {T::sptNormal, "12", 0, 0, '-', true},
        {T::sptNormal, "12", 1, 0, '-', false},       // only at the start
        {T::sptNormal, "-12", 0, 0, '-', false},      // only once
        {T::sptNormal, "-12", 0, 1, '-', true},       // unless the selection holds it
        {T::sptNormal, "12", 2, 0, QChar(13), false}, // Enter is no digit
        {T::sptFloat, "1.5", 3, 0, '.', false},       // a second separator
        {T::sptFloat, "1.5", 1, 1, '.', true},        // the selection covers the first
        {T::sptFloat, "1", 1, 0, ',', false},         // thousands separator
        {T::sptTime, "10:20:30", 8, 0, ':', false},   // two separators already
        {T::sptTime, "10:20", 5, 0, ':', true},
        {T::sptNormal, "12", 2, 0, ':', false},       // a time separator in a number
        {T::sptDate, "1/2", 3, 0, '/', true},
    };
    // Every row sets the kind, text and selection afresh, so no row depends on the one before it.
    for (const TCharCase& c : cases) {
        spin->SetSpinType(c.Type);
        spin->SetText(QString::fromUtf8(c.Text));
        spin->SetSelStart(c.SelStart);
        spin->SetSelLength(c.SelLength);
        EXPECT_EQ(spin->AcceptsChar(c.Key), c.Accepted) << c.Text << " + " << QString(c.Key).toStdString();
    }
    // Precision also bounds the decimals: with "1.25" and the caret at its end, a third digit
    // after the separator is refused.
    spin->SetSpinType(T::sptFloat);
    spin->SetPrecision(2);
    spin->SetText(QStringLiteral("1.25"));
    spin->SetSelStart(4);
    EXPECT_FALSE(spin->AcceptsChar('7')) << "a third decimal";
}

TEST_F(SpinEdit, RefusedCharactersBeepAndStayOut)
{
    spin->SetText(QStringLiteral("4"));
    spin->SetSelStart(1);
    const int beeps = BeepCount();
    // Of "2x" only the digit goes in, so the text becomes "42" and the refused "x" beeps exactly
    // once.
    Simulate::Type(spin, QStringLiteral("2x"));
    EXPECT_EQ(spin->Text(), QStringLiteral("42"));
    EXPECT_EQ(BeepCount(), beeps + 1);

    // With the editor disabled, typing and Delete change nothing, but Up still steps the value,
    // from 42 to 43.
    spin->SetEditorEnabled(false);
    Simulate::Type(spin, QStringLiteral("7"));
    Simulate::Key(spin, Qt::Key_Delete);
    EXPECT_EQ(spin->Text(), QStringLiteral("42"));
    Simulate::Key(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Text(), QStringLiteral("43"));
    EXPECT_EQ(spin->SelLength(), 2) << "every written value is selected";
}

TEST_F(SpinEdit, DateStepsByTheCaretsPartAndClampsTheLeapDay)
{
    spin->SetSpinType(TAsgSpinType::sptDate);
    spin->SetDateValue(EncodeDate(2024, 1, 31));
    EXPECT_EQ(spin->Text(), QStringLiteral("31/01/2024"));
    // The caret's position picks the part that steps: with day-first dates, position 0 is the day,
    // 4 the month, 8 the year.
    spin->SetSelStart(0);
    // Stepping the day past 31 January rolls into the month, giving 01/02/2024.
    Simulate::Key(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Text(), QStringLiteral("01/02/2024")) << "the day part";
    spin->SetDateValue(EncodeDate(2024, 1, 31));
    spin->SetSelStart(4);
    Simulate::Key(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Text(), QStringLiteral("29/02/2024")) << "the month part, the day clamped";
    spin->SetSelStart(8);
    Simulate::Key(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Text(), QStringLiteral("28/02/2025")) << "a year from 29 February";
    // Down from 28/02/2025 lands on 28/02/2024; the day clamped earlier does not come back to 29.
    Simulate::Key(spin, Qt::Key_Down);
    EXPECT_EQ(spin->Text(), QStringLiteral("28/02/2024"));

    // Only the date format changes, so the caret at 0 now sits in the month, and 03/10 steps to
    // 04/10.
    TFormatSettings us;
    us.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    SetFormatSettings(us);
    spin->SetDateValue(EncodeDate(2024, 3, 10));
    spin->SetSelStart(0);
    Simulate::Key(spin, Qt::Key_Up);
    EXPECT_TRUE(spin->UsDates());
    EXPECT_EQ(spin->Text(), QStringLiteral("04/10/2024")) << "month first";
}

TEST_F(SpinEdit, TimeStepsWrapPastMidnight)
{
    spin->SetSpinType(TAsgSpinType::sptTime);
    spin->SetTimeValue(EncodeTime(23, 30, 0, 0));
    EXPECT_EQ(spin->Text(), QStringLiteral("23:30:00"));
    // The caret at 0 steps the hour: 23 plus one wraps to 00, and two steps down from 00 give 23
    // and then 22.
    spin->SetSelStart(0);
    Simulate::Key(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Text(), QStringLiteral("00:30:00"));
    Simulate::Key(spin, Qt::Key_Down);
    Simulate::Key(spin, Qt::Key_Down);
    EXPECT_EQ(spin->Text(), QStringLiteral("22:30:00"));
    spin->SetSelStart(4);
    Simulate::Key(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Text(), QStringLiteral("22:31:00")) << "minutes";
    // Stepping seconds down from 22:31:00 borrows a minute, giving 22:30:59.
    spin->SetSelStart(7);
    Simulate::Key(spin, Qt::Key_Down);
    EXPECT_EQ(spin->Text(), QStringLiteral("22:30:59")) << "seconds";
    // Without seconds the hour is written with no leading zero, so 7:05 rather than 07:05.
    spin->SetShowSeconds(false);
    spin->SetTimeValue(EncodeTime(7, 5, 0, 0));
    EXPECT_EQ(spin->Text(), QStringLiteral("7:05"));
    spin->SetText(QStringLiteral("nonsense"));
    EXPECT_DOUBLE_EQ(spin->TimeValue(), 0.0);
}

TEST_F(SpinEdit, HeldButtonRepeatsAfter400ThenEvery100MsAndOnceMoreOnRelease)
{
    // Time runs only on the seams' test clock: the press at 0 ms steps first at 400 ms, then every
    // 100 ms, so 400, 500, 600 and 700 ms give values 1 to 4.
    TZvTimerSpeedButton* up = spin->Button()->UpButton();
    Simulate::MouseDown(up, TPoint{3, 3});
    seams.Clock().Advance(399);
    EXPECT_EQ(spin->Value(), 0);
    seams.Clock().Advance(1);
    EXPECT_EQ(spin->Value(), 1);
    seams.Clock().Advance(99);
    EXPECT_EQ(spin->Value(), 1);
    seams.Clock().Advance(1);
    EXPECT_EQ(spin->Value(), 2);
    seams.Clock().Advance(200);
    EXPECT_EQ(spin->Value(), 4);
    // Release adds one final step (4 to 5) and stops the timer.
    Simulate::MouseUp(up, TPoint{3, 3});
    EXPECT_EQ(spin->Value(), 5);
    seams.Clock().Advance(1000);
    EXPECT_EQ(spin->Value(), 5) << "the timer stopped";

    // A press and release with no time between gives only the release's step, from 5 to 4, and
    // leaves the focus on the spin edit.
    Simulate::Click(spin->Button()->DownButton(), TPoint{3, 3});
    EXPECT_EQ(spin->Value(), 4) << "a quick click steps once";
    EXPECT_TRUE(spin->Focused());
}

TEST_F(SpinEdit, ReadOnlyBeepsAndKeepsTheValue)
{
    spin->SetValue(3);
    spin->SetReadOnly(true);
    const int beeps = BeepCount();
    // Each of the two step calls is refused with its own beep, whichever argument it gets.
    spin->StepUp(false);
    spin->StepDown(true);
    EXPECT_EQ(spin->Value(), 3);
    EXPECT_EQ(BeepCount(), beeps + 2);
}

}   // namespace

namespace {

// A button that counts the repaints asked of it.
template <class Button>
struct TCountingButton : Button {
    using Button::Button;
    // Counts the Invalidate calls the setters make, then passes each to the base so painting still
    // happens.
    int Repaints = 0;
    void Invalidate() override
    {
        ++Repaints;
        Button::Invalidate();
    }
};

} // namespace

// The look setters of the spin and edit buttons keep the compare rule: the
// same value again repaints nothing, a new one repaints once.
TEST_F(SpinEdit, ButtonLookSettersRepaintOnlyOnChange)
{
    // Both counting buttons belong to the form; events are processed afterwards so their first
    // paints are done before counting starts.
    auto* editButton = new TCountingButton<TZvSpeedButton>(form.get(), nullptr);
    editButton->SetParent(form.get());
    auto* timerButton = new TCountingButton<TZvTimerSpeedButton>(form.get(), nullptr);
    timerButton->SetParent(form.get());
    QCoreApplication::processEvents();
    // Each case pairs a setter with a way to see whether it asked for a repaint and a way to clear
    // that record; for the spin edit, clearing means letting its pending paint happen.
    const struct {
        const char* Name;
        std::function<void(bool)> Set;
        std::function<bool()> Repainted;
        std::function<void()> Forget;
    } cases[] = {
        {"edit button IsWinXP", [&](bool v) { editButton->SetIsWinXP(v); }, [&] { return editButton->Repaints > 0; },
         [&] { editButton->Repaints = 0; }},
        {"spin button IsWinXP", [&](bool v) { timerButton->SetIsWinXP(v); }, [&] { return timerButton->Repaints > 0; },
         [&] { timerButton->Repaints = 0; }},
        {"spin button direction",
         [&](bool v) { timerButton->SetButtonDirection(v ? TButtonDirection::bdDown : TButtonDirection::bdUp); },
         [&] { return timerButton->Repaints > 0; }, [&] { timerButton->Repaints = 0; }},
        // The pair is a window of its own: its repaint is asked until it has painted.
        {"spin edit SpinTransparent", [&](bool v) { spin->SetSpinTransparent(v); },
         [&] { return spin->Button()->WholeInvalid(); }, [] { QCoreApplication::processEvents(); }},
    };
    // Set(true) first brings each setter to a known value, so the following Set(true) is a real
    // repeat and Set(false) a real change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Set(true);
        c.Forget();
        ASSERT_FALSE(c.Repainted());
        c.Set(true);
        EXPECT_FALSE(c.Repainted()) << "the same value repaints nothing";
        c.Set(false);
        EXPECT_TRUE(c.Repainted()) << "a new value repaints";
        c.Forget();
    }
}
