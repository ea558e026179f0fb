// The column axis's layout: the hide map, the recorded order and the widths
// last fitted (see the header for the rules).

#include "grid/ZvGridAxisLayout.h"

#include "grid/support/ZvGridTypes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

// Both lists start empty; the order stays empty until RecordOrder fills it.
TZvGridAxisLayout::TZvGridAxisLayout()
    : FOrder(std::make_unique<TIntList>()), FFittedWidths(std::make_unique<TIntList>())
{
}

TZvGridAxisLayout::~TZvGridAxisLayout() = default;

int TZvGridAxisLayout::AfterMove(int Index, int From, int To)
{
    // Example with From 2, To 5: index 2 becomes 5, indices 3 to 5 become 2 to 4, and the rest
    // stay put. With From 5, To 2, indices 2 to 4 become 3 to 5.
    if (Index == From) return To;
    if (From < To && Index > From && Index <= To) return Index - 1;
    if (From > To && Index >= To && Index < From) return Index + 1;
    return Index;
}

bool TZvGridAxisLayout::IsHidden(int Real) const
{
    // The range test comes before indexing, so Real equal to Hideable reads as shown even though
    // the array has a slot for it.
    return Real >= 0 && Real < Hideable && FHidden[std::size_t(Real)];
}

int TZvGridAxisLayout::ToDisplay(int Real) const
{
    if (Real >= Hideable || FHiddenCount == 0 || Real < 0) return Real;
    // Example: with real columns 1 and 3 hidden, real 4 counts two hidden flags before it and
    // shows at display 2.
    const auto hidden = std::count(FHidden.begin(), FHidden.begin() + Real, true);
    return Real - int(hidden);
}

int TZvGridAxisLayout::ToReal(int Display) const
{
    if (Display >= Hideable || FHiddenCount == 0 || Display < 0) return Display;
    int shown = 0;
    for (int r = 0; r < Hideable; ++r) {
        if (FHidden[std::size_t(r)]) continue;
        if (shown == Display) return r;
        ++shown;
    }
    // Reached only when Display lies past every shown column below Hideable. Example: with 2
    // hidden, display 510 finds no match among the 510 shown and maps to real 512.
    return Display + FHiddenCount;
}

void TZvGridAxisLayout::Hide(int Real, int Width)
{
    // The already-hidden check keeps FHiddenCount from counting a column twice.
    if (Real < 0 || Real >= Hideable || FHidden[std::size_t(Real)]) return;
    // The display index is taken before the flag is set, while the column still counts as shown.
    const int shown = ToDisplay(Real);
    TZvSortIndicator& sort = FSortIndicator;
    if (sort.Column == shown) {
        sort.HiddenReal = Real;
        sort.Column = -1;
    } else if (sort.Column > shown) {
        --sort.Column;
    }
    // The kept width fits std::int16_t, so it is clamped to 0..32767.
    FKeptWidths[std::size_t(Real)] = std::int16_t(std::clamp(Width, 0, 0x7FFF));
    FHidden[std::size_t(Real)] = true;
    ++FHiddenCount;
    Checked();
}

void TZvGridAxisLayout::Show(int Real)
{
    if (!IsHidden(Real)) return;
    FHidden[std::size_t(Real)] = false;
    --FHiddenCount;
    // The display index is taken after the flag is cleared, so shown columns from here on move up
    // one.
    const int shown = ToDisplay(Real);
    TZvSortIndicator& sort = FSortIndicator;
    if (sort.HiddenReal == Real) {
        sort.Column = shown;
        sort.HiddenReal = -1;
    } else if (sort.Column >= shown) {
        ++sort.Column;
    }
    Checked();
}

int TZvGridAxisLayout::KeptWidth(int Real) const
{
    return KeepsWidth(Real) ? FKeptWidths[std::size_t(Real)] : 0;
}

void TZvGridAxisLayout::KeepWidth(int Real, int Width)
{
    if (KeepsWidth(Real)) FKeptWidths[std::size_t(Real)] = std::int16_t(Width);
}

void TZvGridAxisLayout::MoveReal(int From, int To)
{
    // Slot Hideable never moves, so its flag stays false.
    if (From == To || From < 0 || To < 0 || From >= Hideable || To >= Hideable) return;
    auto move = [From, To](auto& table) {
        auto f = table.begin() + From;
        auto t = table.begin() + To;
        // Moving From forward shifts the entries after it, up to To, back by one; moving it back
        // shifts them forward. This matches AfterMove.
        if (From < To) std::rotate(f, f + 1, t + 1);
        else std::rotate(t, f, f + 1);
    };
    move(FHidden);
    move(FKeptWidths);
    // Only the parked real index follows here; the display sort column moves through
    // FollowDisplayMove.
    if (FSortIndicator.HiddenReal >= 0) FSortIndicator.HiddenReal = AfterMove(FSortIndicator.HiddenReal, From, To);
    Checked();
}

void TZvGridAxisLayout::SetShown(const std::vector<bool>& Shown)
{
    // Flags beyond the size of Shown keep their old values, but the count is taken from the whole
    // array.
    for (int r = 0; r < Hideable && r < int(Shown.size()); ++r) FHidden[std::size_t(r)] = !Shown[std::size_t(r)];
    FHiddenCount = int(std::count(FHidden.begin(), FHidden.end(), true));
    Checked();
}

void TZvGridAxisLayout::RecordOrder(int Count)
{
    FOrder->Clear();
    for (int c = 0; c < Count; ++c) FOrder->Add(c);
}

void TZvGridAxisLayout::NoteMove(int From, int To)
{
    FMovedFrom = From;
    FMovedTo = To;
}

void TZvGridAxisLayout::CheckInvariants() const
{
    auto fail = [](const std::string& What) { throw std::logic_error("column layout: " + What); };
    if (FHidden[std::size_t(Hideable)]) fail("a column past the hideable ones is hidden");
    const int hidden = int(std::count(FHidden.begin(), FHidden.end(), true));
    if (hidden != FHiddenCount) fail("the hidden count is " + std::to_string(FHiddenCount) + ", the flags say " +
                                     std::to_string(hidden));
    // Past the last hidden column both mappings shift by the count alone.
    int last = -1;
    for (int r = 0; r < Hideable; ++r)
        if (FHidden[std::size_t(r)]) last = r;
    int display = 0;
    // The check stops one past the last hidden column, because beyond it both mappings are a plain
    // shift by the hidden count.
    for (int r = 0; r <= last + 1 && r < Hideable; ++r) {
        if (FHidden[std::size_t(r)]) continue;
        if (ToDisplay(r) != display) fail("real " + std::to_string(r) + " shows at " + std::to_string(ToDisplay(r)));
        if (ToReal(display) != r) fail("display " + std::to_string(display) + " maps to " +
                                       std::to_string(ToReal(display)) + ", not " + std::to_string(r));
        ++display;
    }
}
