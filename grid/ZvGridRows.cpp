// Row and column operations and cell access shared with the rest of the grid.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/ZvGridLayout.h"
#include "grid/support/ZvGridButton.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLUtil.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

// The listed columns show their runs of equal texts as merged cells: a change of the list lays
// every run anew, the first listed column on equal texts alone, the others within its runs.
void TZvStringGrid::MergedColumnsChanged(TObject*, int, int)
{
    for (int c = 0; c < TotalColCount(); ++c) SplitColumnCells(c);
    const TIntList& listed = *d->FMergedColumns;
    for (int i = 0; i < listed.Count(); ++i)
        if (listed[i] >= 0 && listed[i] < TotalColCount()) MergeColumnCells(listed[i], i == 0);
}

// ---- Cells addressed by real row ----------------------------------------------------------------------
TGridItem* TZvStringGrid::HiddenRowItem(int ARealRow) const
{
    for (const auto& item : d->FGridItems)
        if (item->Idx() == ARealRow) return item.get();
    return nullptr;
}

// ---- Column calculations ---------------------------------------------------------------------------------
void TZvStringGrid::CalcRowRange(int& FromRow, int& ToRow) const
{
    if (FromRow == -1) FromRow = FixedRows();
    if (ToRow == -1) ToRow = RowCount() - 1 - d->FFixedFooters;
}

std::vector<double> TZvStringGrid::ColumnValues(int ACol, int FromRow, int ToRow)
{
    std::vector<double> values;
    for (int r = FromRow; r <= ToRow; ++r) {
        if (!IsBaseCell(ACol, r)) continue;
        if (d->FIsGrouping && (IsNode(r) || IsSummary(r))) continue;
        try {
            values.push_back(GetFloats(ACol, r));
        } catch (const EZvGridError&) {
            // A cell that holds no number takes no part in the calculation.
        }
    }
    return values;
}

// ---- Rectangles and change notification ---------------------------------------------------------------------
void TZvStringGrid::RecalcColumnFooter(int ACol) { CalcFooter(ACol); }

void TZvStringGrid::RecalcAllFooters() { CalcFooter(-1); }

void TZvStringGrid::FireCellsChanged(TRect R)
{
    if (OnCellsChanged) OnCellsChanged(this, R);
    for (TGridChangeNotifier* notifier : d->FNotifiers) notifier->GridCellsChanged(R);
    RecalcAllFooters();
}

void TZvStringGrid::InitOrigColSizes()
{
    TZvGridAxisLayout& layout = d->FColumnLayout;
    layout.FittedWidths().Clear();
    for (int c = 0; c < ColCount(); ++c) layout.FittedWidths().Add(ColWidths(c));
    layout.SetFittedGridWidth(Width());
}

// ---- Following the owner form's size ----------------------------------------------------------------------
void TZvStringGrid::OwnerFormResize(TObject* Sender)
{
    if (d->FDesignTime || d->FDestroying) return;
    auto* form = dynamic_cast<TCustomForm*>(Sender);
    if (d->FSizeWithForm && form) {
        const int width = Width() + form->Width() - d->FFormWidth;
        const int height = Height() + form->Height() - d->FFormHeight;
        // A form shrunk past the grid leaves the grid as it was.
        if (width > 0 && height > 0) {
            SetBounds(Left(), Top(), width, height);
            d->FFormWidth = form->Width();
            d->FFormHeight = form->Height();
        }
    }
    DoStretchColumn(ColumnSize()->StretchColumn());
}

// ---- Accessors ----------------------------------------------------------------------------------------------
int TZvStringGrid::AllColCount() const { return ColCount() + NumHiddenColumns(); }

// ---- Rows a sort moves, with what the grid keeps about them -----------------------------------------------------
namespace {

// Where each moved row goes: (row it stood in, row it stands in now).
using TRowMoves = std::vector<std::pair<int, int>>;

// Flags kept by a row key (its real index, or its shown one) go where their
// rows go; a flag set on no moved row stays where it is.
void MoveRowFlags(const TRowMoves& Moves, const std::function<int(int)>& Key, const std::function<bool(int)>& Get,
                  const std::function<void(int, bool)>& Set)
{
    std::vector<std::pair<int, bool>> to;
    to.reserve(Moves.size());
    for (const auto& [from, at] : Moves) to.emplace_back(Key(at), Get(Key(from)));
    for (const auto& [key, flag] : to) Set(key, flag);
}

// The marks a sorted row keeps: its disjunct selection mark (kept by real row
// when the selection persists past filtering), when the selection follows
// sorted rows, and its modified mark.
struct TRowMarks {
    std::vector<bool>* Selected = nullptr;   // null: the selection stays by place
    bool Persistent = false;
    TIntList* Picked = nullptr;              // the selected rows in the order they were picked
    TIntList* Modified = nullptr;            // null: modified rows are not shown

    explicit TRowMarks(TZvStringGridPrivate& p)
        : Selected(p.FMouseActions->DisjunctRowSelect() && p.FNavigation->MoveRowOnSort() ? &p.FRowSelect : nullptr),
          Persistent(p.FMouseActions->RowSelectPersistent()), Picked(p.FSelectedRows.get()),
          Modified(p.FShowModified->Enabled() ? p.FModifiedRows.get() : nullptr)
    {
    }

    void Move(const TZvStringGrid& G, const TRowMoves& Moves) const
    {
        if (Moves.empty()) return;
        if (Selected) {
            std::vector<bool>& sel = *Selected;
            const auto key = [&](int r) { return Persistent ? G.RealRowIndex(r) : r; };
            MoveRowFlags(
                Moves, key, [&](int k) { return k >= 0 && k < int(sel.size()) && sel[std::size_t(k)]; },
                [&](int k, bool flag) {
                    if (k < 0 || (k >= int(sel.size()) && !flag)) return;
                    if (k >= int(sel.size())) sel.resize(std::size_t(k) + 1, false);
                    sel[std::size_t(k)] = flag;
                });
            if (Picked->Count() > 0) {
                // Where each key went, looked up by key: a sort moves up to every row.
                std::vector<int> keyMoves;
                for (const auto& [from, at] : Moves) {
                    const int k = key(from);
                    if (k < 0) continue;
                    if (k >= int(keyMoves.size())) keyMoves.resize(std::size_t(k) + 1, -1);
                    keyMoves[std::size_t(k)] = key(at);
                }
                for (int i = 0; i < Picked->Count(); ++i) {
                    const int k = Picked->Items(i);
                    if (k >= 0 && k < int(keyMoves.size()) && keyMoves[std::size_t(k)] >= 0)
                        Picked->SetItems(i, keyMoves[std::size_t(k)]);
                }
            }
        }
        if (Modified) {
            TIntList& modified = *Modified;
            MoveRowFlags(
                Moves, [&](int r) { return G.RealRowIndex(r); },
                [&](int k) { return k >= 0 && k < modified.Count() && modified.Items(k) == 1; },
                [&](int k, bool flag) {
                    if (k < 0 || (k >= modified.Count() && !flag)) return;
                    while (modified.Count() <= k) modified.Add(0);
                    modified.SetItems(k, flag ? 1 : 0);
                });
        }
    }
};

}   // namespace

void TZvStringGrid::MoveRowsInOrder(int First, const std::vector<int>& Order)
{
    const int n = int(Order.size());
    // Cell controls name real rows: map them before the rows move.
    std::map<int, int> realMove;
    if (d->FCellControls && d->FCellControls->Count() > 0)
        for (int i = 0; i < n; ++i) realMove[RealRowIndex(Order[std::size_t(i)])] = RealRowIndex(First + i);
    ReorderRows(First, Order);
    if (const TRowMarks marks(*d); marks.Selected || marks.Modified) {
        TRowMoves moves;
        for (int i = 0; i < n; ++i)
            if (Order[std::size_t(i)] != First + i) moves.emplace_back(Order[std::size_t(i)], First + i);
        marks.Move(*this, moves);
    }
    const int cols = HasCellProps() ? AllColCount() : 0;   // no cell of the grid has properties to tell
    for (int i = 0; i < n && cols > 0; ++i) {
        if (Order[std::size_t(i)] == First + i) continue;
        for (int c = 0; c < cols; ++c)
            if (auto* props = dynamic_cast<TCellProperties*>(GetGridObject(c, First + i)))
                props->SetOwnerRow(First + i);
    }
    if (!realMove.empty()) {
        for (int i = 0; i < d->FCellControls->Count(); ++i) {
            TControlItem* ci = d->FCellControls->GetControl(i);
            auto it = realMove.find(ci->FY);
            if (it != realMove.end()) ci->FY = it->second;
        }
        CellControlsUpdate(false);
    }
}

void TZvStringGrid::SwapRowsWithMarks(int ARow1, int ARow2)
{
    SwapRows(ARow1, ARow2);
    TRowMarks(*d).Move(*this, {{ARow1, ARow2}, {ARow2, ARow1}});
}
