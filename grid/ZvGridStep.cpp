// The funnel every row and column step passes (ZvGridStep.h) and the table
// of the followers it tells when a step ends.

#include "grid/ZvGridStep.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridMergedRuns.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridUndo.h"
#include "grid/support/ZvGridTypes.h"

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

private:
    TIntList* FMarks;
};

// A mark set while ShowModified is off still names its record when it is turned on.
class TModifiedRows final : public TRecordMarks {
public:
    TModifiedRows(TZvStringGrid&, TZvStringGrid::TPrivate& Private) : TRecordMarks(Private.FModifiedRows.get()) {}
};

// Marks a disabled record (1); none was set while the grid never used them.
class TDisabledRows final : public TRecordMarks {
public:
    TDisabledRows(TZvStringGrid&, TZvStringGrid::TPrivate& Private)
        : TRecordMarks(Private.FUseEnabledRows ? Private.FEnabledRows.get() : nullptr)
    {
    }
};

// A row's disjunct selection flag, and its place in the order rows were
// picked, name the row by its real index when the selection persists past a
// filter, by its display index otherwise. Both are taken out as real rows
// when the rows first move and put back at the end, when the display rows
// stand where the step left them.
class TRowSelection final : public TZvStepFollower {
public:
    TRowSelection(TZvStringGrid& Grid, TZvStringGrid::TPrivate& Private, TZvStepBy By)
        : FGrid(Grid), FFlags(Private.FRowSelect), FPicked(*Private.FSelectedRows),
          FPersistent(Private.FMouseActions->RowSelectPersistent()),
          FOn(Private.FMouseActions->DisjunctRowSelect() &&
              (By != TZvStepBy::Sort || Private.FNavigation->MoveRowOnSort() ||
               Private.FMouseActions->HotmailRowSelect()))
    {
    }
    void RowsMoved(const TZvPlaceMap& Where) override
    {
        if (!FOn) return;
        if (!FTaken) Take();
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
    const bool FOn;
    bool FTaken = false;
    std::vector<int> FReal;
    std::vector<int> FPickedReal;   // in the order picked
};

// The followers, in the order they take hold before the step; they are told
// in the reverse order after it: the runs merged once stand before the
// listed merges compare spans across columns.
using TFollowerMaker = std::unique_ptr<TZvStepFollower> (*)(TZvStringGrid&, TZvStringGrid::TPrivate&, TZvStepBy);
template <class T>
std::unique_ptr<TZvStepFollower> Make(TZvStringGrid& Grid, [[maybe_unused]] TZvStringGrid::TPrivate& Private,
                                      [[maybe_unused]] TZvStepBy By)
{
    if constexpr (std::is_constructible_v<T, TZvStringGrid&, TZvStringGrid::TPrivate&, TZvStepBy>)
        return std::make_unique<T>(Grid, Private, By);
    else if constexpr (std::is_constructible_v<T, TZvStringGrid&, TZvStringGrid::TPrivate&>)
        return std::make_unique<T>(Grid, Private);
    else
        return std::make_unique<T>(Grid);
}
constexpr TFollowerMaker Followers[] = {&Make<TListedMerges>, &Make<TMergedRuns>, &Make<TUndoItems>,
                                        &Make<TCellControls>, &Make<TModifiedRows>, &Make<TDisabledRows>,
                                        &Make<TRowSelection>};

}   // namespace

TZvGridStep::TZvGridStep(TZvStringGrid& Grid, TZvStepBy By) : FGrid(Grid), FOuter(Grid.d->FOpenStep)
{
    if (FOuter) return;
    for (const TFollowerMaker make : Followers) FFollowers.push_back(make(Grid, *Grid.d, By));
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
