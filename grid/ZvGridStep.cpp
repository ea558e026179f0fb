// The funnel every row and column step passes (ZvGridStep.h) and the table
// of the followers it tells when a step ends.

#include "grid/ZvGridStep.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridMergedRuns.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridUndo.h"
#include "grid/support/ZvGridTypes.h"

#include <algorithm>
#include <optional>
#include <type_traits>

namespace {

// The merged-column list names stored columns and follows them; the runs it
// lays with AutoColumnMerge are split for the step and laid anew after it.
class TListedMerges final : public TZvStepFollower {
public:
    explicit TListedMerges(TZvStringGrid& Grid) : FGrid(Grid) { FRelaid.emplace(Grid); }
    void ColsMoved(const TZvPlaceMap& Where) override
    {
        std::vector<int> cols = FGrid.MergedColumns()->Values();
        if (cols.empty()) return;
        std::vector<int> kept;
        for (const int c : cols)
            if (const int to = c >= 0 ? Where(c) : c; to >= 0) kept.push_back(to);
        // Told silently: a change of the list lays every run of the grid anew,
        // runs merged once included, and the step's end lays them itself.
        TIntList& list = *FGrid.MergedColumns();
        auto hook = std::exchange(list.FOnChange, {});
        list.SetValues(std::move(kept));
        list.FOnChange = std::move(hook);
    }
    void StepEnded() override { FRelaid.reset(); }
    static void Held(TZvStringGrid& Grid, TZvStringGrid::TPrivate&, std::vector<TZvStepHolding>& Out)
    {
        for (const int c : Grid.MergedColumns()->Values()) Out.push_back({.Col = c, .What = "listed"});
    }

private:
    TZvStringGrid& FGrid;
    std::optional<TZvListedMergesRelaid> FRelaid;
};

// A run merged once follows the records and columns it covers. It is split
// for the step, so that no covered cell names a base cell by an offset the
// step makes stale, and merged again over its cells where they now stand,
// as long as they still stand together, in order, below and right of the
// base cell's record and column.
class TMergedRuns final : public TZvStepFollower {
public:
    explicit TMergedRuns(TZvStringGrid& Grid) : FGrid(Grid)
    {
        if (!TZvGridStep::EverMerged(Grid)) return;
        const int rows = Grid.RowCount();
        const int cols = Grid.AllColCount();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                if (!Grid.IsMergedCell(c, r) || !Grid.IsBaseCell(c, r)) continue;
                const TPoint span = Grid.CellSpan(c, r);
                TRun run;
                for (int i = 0; i <= span.Y && r + i < rows; ++i) run.Rows.push_back(Grid.RealRowIndex(r + i));
                for (int i = 0; i <= span.X; ++i) run.Cols.push_back(c + i);
                FRuns.push_back(std::move(run));
                Grid.SplitCells(c, r);
            }
    }
    void RowsMoved(const TZvPlaceMap& Where) override
    {
        for (TRun& run : FRuns)
            for (int& r : run.Rows)
                if (r >= 0) r = Where(r);
    }
    void ColsMoved(const TZvPlaceMap& Where) override
    {
        for (TRun& run : FRuns)
            for (int& c : run.Cols)
                if (c >= 0) c = Where(c);
    }
    void StepEnded() override
    {
        for (const TRun& run : FRuns) Lay(run);
    }
    // Each cell of a run, linked to the run's base cell; the listed merges
    // lay theirs by the texts, not by the records.
    static void Held(TZvStringGrid& Grid, TZvStringGrid::TPrivate&, std::vector<TZvStepHolding>& Out)
    {
        if (!TZvGridStep::EverMerged(Grid)) return;
        const bool listed = Grid.SortSettings() && Grid.SortSettings()->AutoColumnMerge();
        for (int r = 0; r < Grid.RowCount(); ++r)
            for (int c = 0; c < Grid.AllColCount(); ++c) {
                if (!Grid.IsMergedCell(c, r) || (listed && Grid.MergedColumns()->HasValue(c))) continue;
                const TPoint base = Grid.BaseCell(c, r);
                Out.push_back({Grid.RealRowIndex(r), c, Grid.RealRowIndex(base.Y), base.X, "merged"});
            }
    }

private:
    struct TRun {
        std::vector<int> Rows;   // real rows, the base cell's first; -1 once gone
        std::vector<int> Cols;   // stored columns, the base cell's first
    };

    void Lay(const TRun& run) const
    {
        const int baseRow = run.Rows.front();
        const int baseCol = run.Cols.front();
        if (baseRow < 0 || baseCol < 0 || FGrid.IsHiddenRow(baseRow)) return;
        const int top = FGrid.DisplRowIndex(baseRow);
        int height = 0;
        for (const int r : run.Rows) {
            if (r < 0) continue;
            if (FGrid.IsHiddenRow(r) || FGrid.DisplRowIndex(r) != top + height) return;
            ++height;
        }
        int width = 0;
        for (const int c : run.Cols) {
            if (c < 0) continue;
            if (c != baseCol + width) return;
            ++width;
        }
        if ((height < 2 && width < 2) || top + height > FGrid.RowCount() || baseCol + width > FGrid.AllColCount())
            return;
        FGrid.MergeCells(baseCol, top, width, height);
    }

    TZvStringGrid& FGrid;
    std::vector<TRun> FRuns;
};

class TUndoItems final : public TZvStepFollower {
public:
    explicit TUndoItems(TZvStringGrid& Grid) : FKeeper(Grid) {}
    void RowsMoved(const TZvPlaceMap& Where) override { FKeeper.Move(Where); }
    void ColsMoved(const TZvPlaceMap& Where) override { FKeeper.MoveCols(Where); }
    TZvUndoRowsKeeper& Keeper() { return FKeeper; }
    // An item names its display row, or -2 - its real row while the record is hidden.
    static void Held(TZvStringGrid& Grid, TZvStringGrid::TPrivate&, std::vector<TZvStepHolding>& Out)
    {
        const TZvGridUndoRedo* undo = Grid.UndoRedo();
        if (!undo) return;
        for (int i = 0; i < undo->Items()->Count(); ++i) {
            const TUndoRedoItem* item = undo->Items()->Items(i);
            const int row = item->Row() >= 0 ? Grid.RealRowIndex(item->Row()) : item->Row() <= -2 ? -2 - item->Row() : -1;
            if (row < 0 || item->Col() < 0) continue;
            Out.push_back({.Row = row,
                           .Col = item->Col(),
                           .What = (item->OrigValue() + QStringLiteral(" > ") + item->Value()).toStdString()});
        }
    }

private:
    TZvUndoRowsKeeper FKeeper;   // writes the items back as it goes
};

// A cell control is kept by its real row and stored column.
class TCellControls final : public TZvStepFollower {
public:
    explicit TCellControls(TZvStringGrid& Grid) : FGrid(Grid) {}
    bool IsCellControls() const override { return true; }
    void RowsMoved(const TZvPlaceMap& Where) override { Move(Where, &TControlItem::FY); }
    void ColsMoved(const TZvPlaceMap& Where) override { Move(Where, &TControlItem::FX); }
    void StepEnded() override
    {
        if (FMoved) FGrid.CellControlsUpdate(false);
    }
    static void Held(TZvStringGrid& Grid, TZvStringGrid::TPrivate&, std::vector<TZvStepHolding>& Out)
    {
        TControlList* list = Grid.CellControls();
        for (int i = 0; list && i < list->Count(); ++i) {
            const TControlItem* ci = list->GetControl(i);
            if (!ci || ci->FY < 0 || ci->FX < 0) continue;
            const std::string name = ci->FObject ? ci->FObject->Name().toStdString() : std::string();
            Out.push_back({.Row = ci->FY, .Col = ci->FX, .What = "control " + name});
        }
    }

private:
    void Move(const TZvPlaceMap& Where, int TControlItem::*Place)
    {
        TControlList* list = FGrid.CellControls();
        if (!list || list->Count() == 0) return;
        // A control whose row or column the step takes goes with it, out of sight.
        for (int i = list->Count() - 1; i >= 0; --i) {
            TControlItem* ci = list->GetControl(i);
            if (!ci || ci->*Place < 0) continue;
            if (const int to = Where(ci->*Place); to >= 0) {
                ci->*Place = to;
                continue;
            }
            if (ci->FObject) ci->FObject->SetVisible(false);
            list->RemoveControl(i);
        }
        FMoved = true;
    }

    TZvStringGrid& FGrid;
    bool FMoved = false;
};

// A list of row marks kept by real row (1 marked, 0 not, grown on demand
// with 0): each mark goes where its row goes, and leaves with it. A row
// the step brings in is unmarked.
class TRecordMarks : public TZvStepFollower {
public:
    explicit TRecordMarks(TIntList* Marks) : FMarks(Marks) {}
    void RowsMoved(const TZvPlaceMap& Where) override
    {
        if (!FMarks || FMarks->Count() == 0) return;
        const std::vector<int>& old = FMarks->Values();
        std::vector<int> marks(old.size(), 0);
        for (int r = 0; r < int(old.size()); ++r) {
            const int to = old[std::size_t(r)] == 1 ? Where(r) : -1;
            if (to < 0) continue;
            if (to >= int(marks.size())) marks.resize(std::size_t(to) + 1, 0);
            marks[std::size_t(to)] = 1;
        }
        FMarks->SetValues(marks);
    }

protected:
    static void HeldMarks(const TIntList* Marks, const char* What, std::vector<TZvStepHolding>& Out)
    {
        for (int r = 0; Marks && r < Marks->Count(); ++r)
            if (Marks->Items(r) == 1) Out.push_back({.Row = r, .What = What});
    }

private:
    TIntList* FMarks;
};

// A mark set while ShowModified is off still names its record when it is turned on.
class TModifiedRows final : public TRecordMarks {
public:
    TModifiedRows(TZvStringGrid&, TZvStringGrid::TPrivate& Private) : TRecordMarks(Private.FModifiedRows.get()) {}
    static void Held(TZvStringGrid&, TZvStringGrid::TPrivate& Private, std::vector<TZvStepHolding>& Out)
    {
        HeldMarks(Private.FModifiedRows.get(), "modified", Out);
    }
};

// Marks a disabled record (1); none was set while the grid never used them.
class TDisabledRows final : public TRecordMarks {
public:
    TDisabledRows(TZvStringGrid&, TZvStringGrid::TPrivate& Private)
        : TRecordMarks(Private.FUseEnabledRows ? Private.FEnabledRows.get() : nullptr)
    {
    }
    static void Held(TZvStringGrid&, TZvStringGrid::TPrivate& Private, std::vector<TZvStepHolding>& Out)
    {
        HeldMarks(Private.FUseEnabledRows ? Private.FEnabledRows.get() : nullptr, "disabled", Out);
    }
};

// A row's disjunct selection flag, and its place in the order rows were
// picked, name the row by its real index when the selection persists past a
// filter, by its display index otherwise. Both are taken out as real rows
// before the step, while the display rows still stand as they did, and put
// back at its end, when they stand where the step left them: a step that
// hides or shows rows moves the display rows of records it never touches.
class TRowSelection final : public TZvStepFollower {
public:
    TRowSelection(TZvStringGrid& Grid, TZvStringGrid::TPrivate& Private, TZvStepKind Kind)
        : FGrid(Grid), FFlags(Private.FRowSelect), FPicked(*Private.FSelectedRows),
          FPersistent(Private.FMouseActions->RowSelectPersistent())
    {
        // Looked at whatever the selection mode: a node expands with the mode switched off for the while.
        const bool any = FPicked.Count() > 0 || std::find(FFlags.begin(), FFlags.end(), true) != FFlags.end();
        if (!FPersistent && ChangesOnlyWhatShows(Kind)) return;
        if (any && (Kind != TZvStepKind::SortRows || Private.FNavigation->MoveRowOnSort() ||
                    Private.FMouseActions->HotmailRowSelect()))
            Take();
    }
    void RowsMoved(const TZvPlaceMap& Where) override
    {
        for (std::vector<int>* reals : {&FReal, &FPickedReal})
            for (int& r : *reals)
                if (r >= 0) r = Where(r);
    }
    void StepEnded() override
    {
        if (!FTaken) return;
        for (const int r : FReal)
            if (const int k = Key(r); k >= 0) {
                if (k >= int(FFlags.size())) FFlags.resize(std::size_t(k) + 1, false);
                FFlags[std::size_t(k)] = true;
            }
        // Looked up by key, not searched in the list: a sort may move every row picked.
        std::vector<bool> listed(FFlags.size(), false);
        const auto list = [&](int k) {
            if (k >= int(listed.size())) listed.resize(std::size_t(k) + 1, false);
            if (listed[std::size_t(k)]) return false;
            listed[std::size_t(k)] = true;
            return true;
        };
        for (int i = 0; i < FPicked.Count(); ++i)
            if (FPicked.Items(i) >= 0) list(FPicked.Items(i));
        for (const int r : FPickedReal)
            if (const int k = Key(r); k >= 0 && list(k)) FPicked.Add(k);
        FGrid.Invalidate();
    }
    static void Held(TZvStringGrid& Grid, TZvStringGrid::TPrivate& Private, std::vector<TZvStepHolding>& Out)
    {
        const bool persistent = Private.FMouseActions->RowSelectPersistent();
        const auto real = [&](int Key) { return persistent || Key < 0 ? Key : Grid.RealRowIndex(Key); };
        for (int k = 0; k < int(Private.FRowSelect.size()); ++k)
            if (Private.FRowSelect[std::size_t(k)])
                Out.push_back({.Row = real(k), .What = "selected", .ShownOnly = !persistent});
        const TIntList& picked = *Private.FSelectedRows;
        for (int i = 0; i < picked.Count(); ++i)
            Out.push_back({.Row = real(picked.Items(i)), .What = "picked", .ShownOnly = !persistent});
    }

private:
    // The selection leaves its keys while the step runs, as real rows.
    void Take()
    {
        FTaken = true;
        for (int k = 0; k < int(FFlags.size()); ++k) {
            if (!FFlags[std::size_t(k)]) continue;
            FFlags[std::size_t(k)] = false;
            FReal.push_back(Real(k));
        }
        for (int i = 0; i < FPicked.Count(); ++i) FPickedReal.push_back(Real(FPicked.Items(i)));
        FPicked.Clear();
    }
    int Real(int Key) const { return FPersistent ? Key : FGrid.RealRowIndex(Key); }
    int Key(int Real) const
    {
        if (Real < 0 || FPersistent) return Real;
        return FGrid.IsHiddenRow(Real) ? -1 : FGrid.DisplRowIndex(Real);
    }

    TZvStringGrid& FGrid;
    std::vector<bool>& FFlags;
    TIntList& FPicked;
    const bool FPersistent;
    bool FTaken = false;
    std::vector<int> FReal;
    std::vector<int> FPickedReal;   // in the order picked
};

// The disjunct selected cells name a display row and column each (row *
// 65536 + column). They are taken out as real rows and stored columns
// before the step and put back, in the order they were picked, at its end.
class TSelectedCells final : public TZvStepFollower {
public:
    TSelectedCells(TZvStringGrid& Grid, TZvStringGrid::TPrivate& Private, TZvStepKind Kind)
        : FGrid(Grid), FKeys(*Private.FSelectedCells)
    {
        // The cells are kept by display row: hiding or showing leaves them on their places.
        if (FKeys.Count() == 0 || ChangesOnlyWhatShows(Kind)) return;
        for (int i = 0; i < FKeys.Count(); ++i) FCells.push_back(Stored(Grid, FKeys.Items(i)));
        FKeys.Clear();
    }
    void RowsMoved(const TZvPlaceMap& Where) override
    {
        for (TPoint& cell : FCells)
            if (cell.Y >= 0) cell.Y = Where(cell.Y);
    }
    void ColsMoved(const TZvPlaceMap& Where) override
    {
        for (TPoint& cell : FCells)
            if (cell.X >= 0) cell.X = Where(cell.X);
    }
    void StepEnded() override
    {
        if (FCells.empty()) return;
        for (const TPoint& cell : FCells) {
            if (cell.X < 0 || cell.Y < 0 || FGrid.IsHiddenRow(cell.Y) || FGrid.IsHiddenColumn(cell.X)) continue;
            const int key = FGrid.DisplRowIndex(cell.Y) * 65536 + (FGrid.DisplColIndex(cell.X) & 0xFFFF);
            if (!FKeys.HasValue(key)) FKeys.Add(key);
        }
        FGrid.Invalidate();
    }
    static void Held(TZvStringGrid& Grid, TZvStringGrid::TPrivate& Private, std::vector<TZvStepHolding>& Out)
    {
        const TIntList& keys = *Private.FSelectedCells;
        for (int i = 0; i < keys.Count(); ++i) {
            const TPoint cell = Stored(Grid, keys.Items(i));
            Out.push_back({.Row = cell.Y, .Col = cell.X, .What = "selected cell", .ShownOnly = true});
        }
    }

private:
    static TPoint Stored(TZvStringGrid& Grid, int Key)
    {
        return TPoint{Grid.RealColIndex(Key & 0xFFFF), Grid.RealRowIndex(Key >> 16)};
    }

    TZvStringGrid& FGrid;
    TIntList& FKeys;
    std::vector<TPoint> FCells;   // stored column, real row; -1 once gone
};

// The followers, in the order they take hold before the step; they are told
// in the reverse order after it: the runs merged once stand before the
// listed merges compare spans across columns.
using TFollowerMaker = std::unique_ptr<TZvStepFollower> (*)(TZvStringGrid&, TZvStringGrid::TPrivate&, TZvStepKind);
using TFollowerProbe = void (*)(TZvStringGrid&, TZvStringGrid::TPrivate&, std::vector<TZvStepHolding>&);
template <class T>
std::unique_ptr<TZvStepFollower> Make(TZvStringGrid& Grid, [[maybe_unused]] TZvStringGrid::TPrivate& Private,
                                      [[maybe_unused]] TZvStepKind Kind)
{
    if constexpr (std::is_constructible_v<T, TZvStringGrid&, TZvStringGrid::TPrivate&, TZvStepKind>)
        return std::make_unique<T>(Grid, Private, Kind);
    else if constexpr (std::is_constructible_v<T, TZvStringGrid&, TZvStringGrid::TPrivate&>)
        return std::make_unique<T>(Grid, Private);
    else
        return std::make_unique<T>(Grid);
}
struct TFollowerRow {
    const char* Name;
    TFollowerMaker Make;
    TFollowerProbe Held;
};
template <class T>
constexpr TFollowerRow Follower(const char* Name)
{
    return {Name, &Make<T>, &T::Held};
}
constexpr TFollowerRow Followers[] = {
    Follower<TListedMerges>("listed merges"),   Follower<TMergedRuns>("runs merged once"), Follower<TUndoItems>("undo items"),
    Follower<TCellControls>("cell controls"),   Follower<TModifiedRows>("modified marks"), Follower<TDisabledRows>("enabled flags"),
    Follower<TRowSelection>("row selection"),   Follower<TSelectedCells>("selected cells"),
};

}   // namespace

TZvGridStep::TZvGridStep(TZvStringGrid& Grid, TZvStepKind Kind) : FGrid(Grid), FOuter(Grid.d->FOpenStep)
{
    if (FOuter) return;
    for (const TFollowerRow& row : Followers) FFollowers.push_back(row.Make(Grid, *Grid.d, Kind));
    for (const auto& f : FFollowers)
        if (auto* undo = dynamic_cast<TUndoItems*>(f.get())) FUndo = &undo->Keeper();
    Grid.d->FOpenStep = this;
}

TZvGridStep::~TZvGridStep()
{
    if (FOuter) return;
    FGrid.d->FOpenStep = nullptr;
    for (auto f = FFollowers.rbegin(); f != FFollowers.rend(); ++f) (*f)->StepEnded();
    while (!FFollowers.empty()) FFollowers.pop_back();
}

TZvGridStep* TZvGridStep::Open(const TZvStringGrid& Grid) { return Grid.d->FOpenStep; }

std::vector<TZvFollowerHoldings> TZvGridStep::Holdings(TZvStringGrid& Grid)
{
    std::vector<TZvFollowerHoldings> out;
    for (const TFollowerRow& row : Followers) {
        out.push_back({row.Name, {}});
        row.Held(Grid, *Grid.d, out.back().Held);
    }
    return out;
}

bool TZvGridStep::EverMerged(const TZvStringGrid& Grid) { return Grid.HasCellProps() && Grid.HasCellAreas(); }

void TZvGridStep::MoveRows(const TZvPlaceMap& Where, TZvControlsFollow Controls)
{
    if (FOuter) return FOuter->MoveRows(Where, Controls);
    for (const auto& f : FFollowers)
        if (Controls == TZvControlsFollow::Yes || !f->IsCellControls()) f->RowsMoved(Where);
}

void TZvGridStep::MoveCols(const TZvPlaceMap& Where)
{
    if (FOuter) return FOuter->MoveCols(Where);
    for (const auto& f : FFollowers) f->ColsMoved(Where);
}

void TZvGridStep::Reorder(int First, const std::vector<int>& Order)
{
    const int n = int(Order.size());
    std::vector<int> to(Order.size(), -1);
    for (int i = 0; i < n; ++i) {
        const int from = Order[std::size_t(i)] - First;
        if (from >= 0 && from < n) to[std::size_t(from)] = First + i;
    }
    MoveRows([&](int r) {
        if (FGrid.IsHiddenRow(r)) return r;
        const int d = FGrid.DisplRowIndex(r) - First;
        return d >= 0 && d < n && to[std::size_t(d)] >= 0 ? FGrid.RealRowIndex(to[std::size_t(d)]) : r;
    });
}
