#pragma once
// The column axis's layout, answered in one place as a header view answers
// for its sections: which real (stored) column shows at which display
// position, the width a hidden column gets back, the column order as first
// recorded, the real columns of the move under way, the sort indicator and
// the widths the grid last fitted to its own width. The cell store never
// learns of any of it: hiding shrinks only the platform's column count, and
// the grid asks this object to turn one index into the other.
//
// Real columns at or above Hideable are never hidden and map to themselves.
// The two mappings are inverse over the shown columns; with SelfCheck on
// (the test programs turn it on) every change verifies that, and a breach
// throws std::logic_error naming it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TIntList;
enum class TSortDirection;

// The column (a display index, -1 none) and direction the header shows as
// sorted. A sorted column that is hidden leaves no shown column sorted; its
// stored index waits in HiddenReal and takes the sort back when it is shown,
// unless another sort came first.
struct TZvSortIndicator {
    int Column = -1;
    TSortDirection Direction{};   // ascending
    int HiddenReal = -1;
};

class TZvGridAxisLayout {
public:
    static constexpr int Hideable = 512;
    static inline bool SelfCheck = false;

    TZvGridAxisLayout();
    ~TZvGridAxisLayout();
    TZvGridAxisLayout(const TZvGridAxisLayout&) = delete;
    TZvGridAxisLayout& operator=(const TZvGridAxisLayout&) = delete;

    // ---- The hide map ----
    bool IsHidden(int Real) const;
    int HiddenCount() const { return FHiddenCount; }
    // Past the last shown column every hidden one lies before it: the real
    // index counts them in, as ToDisplay counts them out.
    int ToDisplay(int Real) const;
    int ToReal(int Display) const;
    // Hiding keeps the width the column had, for showing it again. Both keep
    // the sort indicator on its column, as a move does.
    void Hide(int Real, int Width);
    void Show(int Real);
    // A width is kept for real columns 0 to Hideable, shown or not.
    static bool KeepsWidth(int Real) { return Real >= 0 && Real <= Hideable; }
    int KeptWidth(int Real) const;
    void KeepWidth(int Real, int Width);
    // The hidden flag and kept width of a real column go with it to another place.
    void MoveReal(int From, int To);
    // After columns came or went: the flags anew from real column 0 on; the
    // columns past them keep theirs.
    void SetShown(const std::vector<bool>& Shown);

    // ---- The order ----
    // The real column first shown at each display position, recorded before
    // the first move and moved along with every move; empty until then.
    TIntList& Order() const { return *FOrder; }
    void RecordOrder(int Count);
    // The real columns of the move under way, taken before the data moved
    // (with hidden columns the mapping has changed by the time the moved
    // step runs); -1 when none is noted.
    void NoteMove(int From, int To);
    bool MoveNoted() const { return FMovedFrom >= 0 && FMovedTo >= 0; }
    int MovedFrom() const { return FMovedFrom; }
    int MovedTo() const { return FMovedTo; }
    void ForgetMove() { FMovedFrom = FMovedTo = -1; }
    // Where an index ends up when one column moves: the moved one takes the
    // target, the ones between shift by one towards the source.
    static int AfterMove(int Index, int From, int To);

    // ---- The sort indicator ----
    // The sort settings of the grid read and write it here; a display move
    // takes it along.
    TZvSortIndicator& SortIndicator() { return FSortIndicator; }
    const TZvSortIndicator& SortIndicator() const { return FSortIndicator; }
    void FollowDisplayMove(int From, int To) { FSortIndicator.Column = AfterMove(FSortIndicator.Column, From, To); }

    // ---- The widths last fitted ----
    // The shown widths and the grid's width when the layout was last taken as
    // the one to follow: following the owner's width scales from them.
    TIntList& FittedWidths() const { return *FFittedWidths; }
    int FittedGridWidth() const { return FFittedGridWidth; }
    void SetFittedGridWidth(int Width) { FFittedGridWidth = Width; }

    // Throws std::logic_error when the hide map breaks its rules.
    void CheckInvariants() const;

private:
    void Checked() const
    {
        if (SelfCheck) CheckInvariants();
    }

    std::array<bool, Hideable + 1> FHidden{};
    std::array<std::int16_t, Hideable + 1> FKeptWidths{};
    int FHiddenCount = 0;
    std::unique_ptr<TIntList> FOrder;
    int FMovedFrom = -1;
    int FMovedTo = -1;
    TZvSortIndicator FSortIndicator;
    std::unique_ptr<TIntList> FFittedWidths;
    int FFittedGridWidth = -1;
};
