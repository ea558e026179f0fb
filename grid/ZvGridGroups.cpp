// Grouping rows by the values of a column.
//
// Group and UnGroup lay the rows out anew in one pass instead of inserting
// and removing header and summary rows one at a time, so that grouping a
// large table costs time in proportion to its rows, not to rows times groups.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridUndo.h"
#include "grid/services/panels/ZvSearchPanel.h"
#include "platform/ScopeGuard.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <queue>
#include <utility>

namespace {

// A group's header row, in the new layout, with its value and the rows under it.
struct TGroupHeader {
    int layoutIndex;
    String value;
    int rows;
};

// A hidden row has no place among the rows grouping lays out; its grouped
// text is parked one cell past the grid's columns, where column steps carry
// it along and a row shown again leaves it behind, until ungrouping puts it
// back into the grouped column.
void ParkGroupedText(const TZvGridRowLayout& Layout, int Column, int Width)
{
    for (const auto& item : Layout.Items()) {
        TStringList* cells = item->Items();
        const String text = Column < cells->Count() ? cells->Strings(Column) : String();
        // Cells past the grid's columns never come back into the grid: the
        // parked text takes the first place past them.
        while (cells->Count() > Width) cells->Delete(cells->Count() - 1);
        while (cells->Count() < Width) cells->Add(String());
        cells->Add(text);
    }
}

// The parked text back in the grouped column (Width counts that column
// again). A row hidden while grouped has none: it takes the value of the
// group it lies in, GroupAt giving that for its real row.
template <class TGroupAt>
void UnparkGroupedText(const TZvGridRowLayout& Layout, int Column, int Width, TGroupAt GroupAt)
{
    for (const auto& item : Layout.Items()) {
        TStringList* cells = item->Items();
        String text;
        if (cells->Count() > Width) {
            text = cells->Strings(Width);
            while (cells->Count() > Width) cells->Delete(cells->Count() - 1);
        } else {
            text = GroupAt(item->Idx());
        }
        if (Column < cells->Count()) cells->SetStrings(Column, text);
        else if (!text.isEmpty()) {
            while (cells->Count() < Column) cells->Add(String());
            cells->Add(text);
        }
    }
}

// Hidden rows keep their places as shown rows go in or out all over the grid
// (Before: ascending, the real row each new row went in before, named once
// per new row; Gone: ascending, the real rows of the shown rows taken out):
// each moves down (up) by the entries at or above it. The items go out and
// back in their order, so the layout indexes them anew in one pass.
int RowsInBefore(const std::vector<int>& Before, int Real)
{
    return int(std::upper_bound(Before.begin(), Before.end(), Real) - Before.begin());
}

int RowsOutAbove(const std::vector<int>& Gone, int Real)
{
    return int(std::lower_bound(Gone.begin(), Gone.end(), Real) - Gone.begin());
}

// The grouped column's undo items go with its texts: one column past the
// grid while grouped (where column steps carry them as they carry the parked
// texts), and back into the column when ungrouping restores each record's text.
void MoveUndoColumn(TZvStringGrid& Grid, int From, int To)
{
    TZvGridUndoRedo* undo = Grid.UndoRedo();
    if (!undo) return;
    TUndoRedoCollection* items = undo->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (TUndoRedoItem* item = items->Items(i); item->Col() == From && item->Row() != -1) item->SetCol(To);
}

template <class TShift>
void ShiftHiddenRows(TZvGridRowLayout& Layout, TShift Shift)
{
    if (Layout.HiddenCount() == 0) return;
    auto items = Layout.TakeIf([](const TGridItem&) { return true; });
    for (auto& item : items) item->SetIdx(item->Idx() + Shift(item->Idx()));
    Layout.Add(std::move(items));
}

}  // namespace

void TZvStringGrid::TPrivate::RelayRows(const std::vector<int>& Layout)
{
    const int first = q->FixedRows();
    const int oldCount = q->RowCount();
    const int cols = q->AllColCount();
    const int fresh = int(std::count_if(Layout.begin(), Layout.end(), [first](int src) { return src < first; }));
    // The layout places every row, the floating footer's included.
    const bool wasMoving = std::exchange(FRowsMoving, true);
    const TScopeExit moved([&] { FRowsMoving = wasMoving; });

    // New empty rows come in at the end; then one permutation moves every
    // row, with its texts, objects and height, to its place. Rows the layout
    // does not name end up below the new last row and go with their objects.
    if (fresh > 0) q->SetRowCount(oldCount + fresh);
    const int total = oldCount + fresh;
    // The store may still hold what rows past the old count once had.
    for (int r = oldCount; r < total; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!q->GetGridCell(c, r).isEmpty()) q->SetGridCell(c, r, String());
            if (q->GetGridObject(c, r)) q->SetGridObject(c, r, nullptr);
        }
    std::vector<bool> used(std::size_t(total), false);
    std::vector<int> order;
    order.reserve(std::size_t(total - first));
    int nextFresh = oldCount;
    for (int src : Layout) {
        const int from = src < first ? nextFresh++ : src;
        used[std::size_t(from)] = true;
        order.push_back(from);
    }
    for (int r = first; r < total; ++r)
        if (!used[std::size_t(r)]) order.push_back(r);
    q->ReorderRows(first, order);

    const int newCount = first + int(Layout.size());
    for (int r = first; r < newCount; ++r) {
        if (order[std::size_t(r - first)] == r) continue;
        for (int c = 0; c < cols; ++c)
            if (auto* props = dynamic_cast<TCellProperties*>(q->GetGridObject(c, r))) props->SetOwnerRow(r);
    }
    for (int r = newCount; r < total; ++r)
        for (int c = 0; c < cols; ++c) {
            FreeCellProperties(dynamic_cast<TCellProperties*>(q->GetGridObject(c, r)));
            q->SetGridObject(c, r, nullptr);
        }
    q->SetRowCount(newCount);
}

void TZvStringGrid::TPrivate::ColorGroupRow(int ARow, TColor Color, TColor ColorTo, TColor TextColor)
{
    if (Color != clNone) q->SetRowColor(ARow, Color);
    if (ColorTo != clNone) q->SetRowColorTo(ARow, ColorTo);
    if (TextColor != clNone) q->SetRowFontColor(ARow, TextColor);
}

void TZvStringGrid::TPrivate::ColorGroupCell(int ACol, int ARow, TColor Color, TColor ColorTo, TColor TextColor)
{
    if (Color != clNone) q->SetColors(ACol, ARow, Color);
    if (ColorTo != clNone) q->SetColorsTo(ACol, ARow, ColorTo);
    if (TextColor != clNone) q->SetFontColors(ACol, ARow, TextColor);
}

void TZvStringGrid::Group(int Colindex)
{
    PassChangeDoor();
    if (Colindex < FixedCols()) return;
    if (d->FGroupColumn > 0) UnGroup();
    const int first = FixedRows();
    if (RowCount() - d->FFixedFooters - 1 < first) return;

    // Colindex counts shown columns; beside a hidden one the store keeps the column elsewhere.
    const int stored = RealColIndex(Colindex);

    BeginUpdate();
    const TScopeExit ended([this] { d->EndGrouping(); });
    d->FGroupColumn = stored;
    d->FGroupWidth = ColWidths(Colindex);
    if (FixedRows() > 0) d->FGroupCaption = GetGridCell(stored, 0);
    if (d->FFixedFooters > 0) d->FGroupFooter = GetGridCell(stored, RowCount() - 1);
    if (SortSettings()->AutoSortForGrouping()) {
        SortSettings()->SetColumn(Colindex);
        QSort();
    }

    const bool summary = d->FGrouping->Summary();
    const int last = RowCount() - d->FFixedFooters - 1;
    std::vector<int> layout;
    layout.reserve(std::size_t(RowCount()) * 2);
    std::vector<TGroupHeader> headers;
    std::vector<int> summaries;
    // A flag, not a sentinel text: every cell text, whatever it holds, can start a group.
    std::optional<String> previous;
    for (int r = first; r <= last; ++r) {
        String text = GetGridCell(stored, r);
        if (!previous || text != *previous) {
            if (summary && !headers.empty()) {
                summaries.push_back(int(layout.size()));
                layout.push_back(-1);
            }
            headers.push_back({int(layout.size()), text, 0});
            layout.push_back(-1);
            previous = std::move(text);
        }
        ++headers.back().rows;
        layout.push_back(r);
    }
    if (summary) {
        summaries.push_back(int(layout.size()));
        layout.push_back(-1);
    }
    for (int r = last + 1; r < RowCount(); ++r) layout.push_back(r);
    // A hidden row keeps its place after the shown row above it: each new
    // row moves down the hidden rows from the shown row it goes in before.
    std::vector<int> before;
    const int end = RowCount() + NumHiddenRows();
    for (std::size_t i = layout.size(); i-- > 0;) {
        if (layout[i] >= 0) continue;
        std::size_t next = i + 1;
        while (next < layout.size() && layout[next] < 0) ++next;
        before.push_back(next < layout.size() ? RealRowIndex(layout[next]) : end);
    }
    std::reverse(before.begin(), before.end());
    {
        TZvUndoRowsKeeper undoRows(*this);
        undoRows.Move([&](int r) { return r + RowsInBefore(before, r); });
        d->RelayRows(layout);
        ShiftHiddenRows(d->FRowLayout, [&](int r) { return RowsInBefore(before, r); });
    }

    // Column 1 as it shows once the grouped column is gone.
    const int valueCol = RealColIndex(Colindex == 1 ? 2 : 1);
    for (const TGroupHeader& h : headers) {
        const int row = first + h.layoutIndex;
        SetGridCell(valueCol, row, h.value);
        AddNode(RealRowIndex(row), h.rows + 1);
        if (!d->FGrouping->MergeHeader())
            d->ColorGroupRow(row, d->FGrouping->HeaderColor(), d->FGrouping->HeaderColorTo(),
                          d->FGrouping->HeaderTextColor());
    }
    const bool mergedSummary = d->FGrouping->MergeSummary() && summary;
    for (int s : summaries) {
        MarkSummaryRow(RealRowIndex(first + s));
        if (!mergedSummary)
            d->ColorGroupRow(first + s, d->FGrouping->SummaryColor(), d->FGrouping->SummaryColorTo(),
                          d->FGrouping->SummaryTextColor());
    }

    MoveUndoColumn(*this, stored, AllColCount());
    ParkGroupedText(d->FRowLayout, stored, AllColCount());
    RemoveCols(stored, 1);

    if (d->FGrouping->MergeHeader() || mergedSummary) {
        for (int b = first; b < RowCount(); ++b) {
            if (d->FGrouping->MergeHeader() && IsNode(b)) {
                MergeCells(1, b, ColCount() - 1, 1);
                d->ColorGroupCell(1, b, d->FGrouping->HeaderColor(), d->FGrouping->HeaderColorTo(),
                               d->FGrouping->HeaderTextColor());
            } else if (mergedSummary && IsSummary(b)) {
                // Only the summary rows: the fixed footer rows below stay as they are.
                MergeCells(1, b, ColCount() - 1, 1);
                d->ColorGroupCell(1, b, d->FGrouping->SummaryColor(), d->FGrouping->SummaryColorTo(),
                               d->FGrouping->SummaryTextColor());
            }
        }
    }
    if (d->FCellNode->ExpandOne()) ExpandNode(d->RealRowOfDisplayed(first));
    if (Col() >= ColCount() || Row() >= RowCount()) SetCol(FixedCols());
    SetRow(first);
}

void TZvStringGrid::TPrivate::EndGrouping()
{
    q->EndUpdate();
    if (q->SearchFooter()->Visible() && q->SearchPanel()) {
        // A width change makes the panel lay its controls out again.
        q->SearchPanel()->SetWidth(q->SearchPanel()->Width() + 1);
        q->SearchPanel()->SetWidth(q->SearchPanel()->Width() - 1);
    }
}

void TZvStringGrid::UnGroup()
{
    if (d->FGroupColumn <= 0) return;
    const bool expandOne = d->FCellNode->ExpandOne();
    d->FCellNode->SetExpandOne(false);
    // Removing a node below expands it anyway; only rows hidden under
    // contracted nodes need the pass over every row first.
    if (NumHiddenRows() > 0)
        ExpandAll();
    else
        CalcFooter(-1);

    // The group column is the stored one; widths go by the column as it shows.
    InsertCols(d->FGroupColumn, 1);
    MoveUndoColumn(*this, AllColCount(), d->FGroupColumn);
    SetColWidths(DisplColIndex(d->FGroupColumn), d->FGroupWidth);
    if (FixedRows() > 0) SetGridCell(d->FGroupColumn, 0, d->FGroupCaption);
    if (d->FFixedFooters > 0) SetGridCell(d->FGroupColumn, RowCount() - 1, d->FGroupFooter);

    const int first = FixedRows();
    const int last = RowCount() - d->FFixedFooters - 1;
    // Column 1 as it showed while grouped, the grouped column now back in the store.
    const int valueCol = RealColIndex(DisplColIndex(d->FGroupColumn) == 1 ? 2 : 1);
    const int cols = AllColCount();
    // Every row's cells and properties are read once, in one pass down the
    // rows: a large table's rows do not stay in the cache for a second.
    // Header and summary rows give up their objects and are dropped at the
    // end; each row kept tells its properties the row it is going to.
    auto cellObjects = [&](int r, auto&& each) {
        const int width = std::min(Store().ColCapacity(r), cols);
        for (int c = 0; c < width; ++c)
            if (TObject* obj = GetGridObject(c, r)) each(c, obj);
    };
    auto moveTo = [&](int r, int to) {
        cellObjects(r, [to](int, TObject* obj) {
            if (auto* props = dynamic_cast<TCellProperties*>(obj)) props->SetOwnerRow(to);
        });
    };
    std::vector<int> dropped;
    // A header per node, a summary below each at most.
    dropped.reserve(std::size_t(std::max(d->FNumNodes, 0)) * 2 + 1);
    // Where the spans of the nodes taken so far end: the rows before each
    // come up a level.
    std::priority_queue<int, std::vector<int>, std::greater<int>> spanEnds;
    // The real rows of the rows dropped, and of each group header with its value.
    std::vector<int> droppedReal;
    std::vector<std::pair<int, String>> headerReal;
    String value;
    for (int r = first; r <= last; ++r) {
        while (!spanEnds.empty() && spanEnds.top() <= r) spanEnds.pop();
        TCellProperties* props = PropsAt(0, r);
        auto* g = dynamic_cast<TCellGraphic*>(CellGraphicOf(props));
        const TCellType kind = g ? g->CellType() : TCellType::ctNone;
        if (kind == TCellType::ctNode) {
            value = GetGridCell(valueCol, r);
            if (g->CellBoolean()) DoExpandNode(d->RealRowOfDisplayed(r));
            spanEnds.push(r + g->CellIndex());
            d->FNumNodes = std::max(d->FNumNodes - 1, 0);
            headerReal.emplace_back(RealRowIndex(r), value);
        }
        if (kind == TCellType::ctNode || kind == TCellType::ctSummary) {
            if (IsMergedCell(1, r)) SplitCells(1, r);
            cellObjects(r, [&](int c, TObject* obj) {
                FreeCellProperties(dynamic_cast<TCellProperties*>(obj));
                SetGridObject(c, r, nullptr);
            });
            dropped.push_back(r);
            droppedReal.push_back(RealRowIndex(r));
            continue;
        }
        if (!spanEnds.empty()) {
            if (!props) props = GetCellProperties(0, r);
            props->SetNodeLevel(props->NodeLevel() - int(spanEnds.size()));
        }
        SetGridCell(d->FGroupColumn, r, value);
        if (!dropped.empty()) moveTo(r, r - int(dropped.size()));
    }
    UnparkGroupedText(d->FRowLayout, d->FGroupColumn, AllColCount(), [&](int Real) {
        const auto above = std::lower_bound(headerReal.begin(), headerReal.end(), Real,
                                            [](const auto& h, int real) { return h.first < real; });
        return above == headerReal.begin() ? String() : std::prev(above)->second;
    });
    if (!dropped.empty()) {
        for (int r = last + 1; r < RowCount(); ++r) moveTo(r, r - int(dropped.size()));
        // The rows kept close up over the dropped ones in one pass, in order.
        const bool wasMoving = std::exchange(d->FRowsMoving, true);
        const TScopeExit moved([&] { d->FRowsMoving = wasMoving; });
        TZvUndoRowsKeeper undoRows(*this);
        undoRows.Move([&](int r) {
            const int above = RowsOutAbove(droppedReal, r);
            const bool gone = above < int(droppedReal.size()) && droppedReal[std::size_t(above)] == r;
            return gone ? -1 : r - above;
        });
        TBaseGrid::DeleteRowList(dropped);
        SetRowCount(RowCount());
        ShiftHiddenRows(d->FRowLayout, [&](int r) { return -RowsOutAbove(droppedReal, r); });
    }

    d->FGroupColumn = -1;
    d->FGroupBeforeSubGroup.reset();
    d->FCellNode->SetExpandOne(expandOne);
    Invalidate();
}

void TZvStringGrid::SubGroup(int Colindex)
{
    if (Colindex < FixedCols()) return;
    // As for Group: with every data row hidden there is nothing to group, and no row to go to.
    if (RowCount() - d->FFixedFooters - 1 < FixedRows()) return;
    BeginUpdate();
    if (d->FGroupColumn > 0 && !d->FGroupBeforeSubGroup)
        d->FGroupBeforeSubGroup = TZvStringGrid::TPrivate::TGroupRecord{d->FGroupColumn, d->FGroupWidth,
                                                                     d->FGroupCaption, d->FGroupFooter};
    // Colindex counts shown columns, as Group's does; the texts lie under the
    // stored columns shown there and right of it.
    const int stored = RealColIndex(Colindex);
    d->FGroupColumn = stored;
    d->FGroupWidth = ColWidths(Colindex);
    if (FixedRows() > 0) d->FGroupCaption = GetGridCell(stored, 0);
    if (d->FFixedFooters > 0) d->FGroupFooter = GetGridCell(stored, RowCount() - 1);

    const int valueCol = RealColIndex(Colindex + 1);
    const int valueSpan = ColCount() - (Colindex + 1);
    const bool summary = d->FGrouping->Summary();
    const bool mergedSummary = d->FGrouping->MergeSummary() && summary;
    auto decorateHeader = [&](int row) {
        if (d->FGrouping->MergeHeader()) {
            MergeCells(valueCol, row, valueSpan, 1);
            d->ColorGroupCell(valueCol, row, d->FGrouping->HeaderColor(), d->FGrouping->HeaderColorTo(),
                           d->FGrouping->HeaderTextColor());
        } else {
            const TGrouping& g = *d->FGrouping;
            d->ColorGroupRow(row, g.HeaderColor(), g.HeaderColorTo(), g.HeaderTextColor());
        }
    };
    auto closeSubGroup = [&](int s, int r) {
        AddNode(d->RealRowOfDisplayed(s), r - s);
        if (TCellGraphic* g = d->NodeGraphic(s)) g->SetCellVar(Colindex);
    };
    auto boundaryRow = [&](int r) { return IsNode(r) || IsSummary(r); };

    std::optional<String> previous;
    int s = -1;
    int r = FixedRows() + 1;
    while (r < RowCount() - d->FFixedFooters) {
        const String text = GetGridCell(stored, r);
        if (!previous || text != *previous || boundaryRow(r)) {
            if (s >= 0 && !boundaryRow(s)) closeSubGroup(s, r);
            if (!boundaryRow(r)) {
                InsertChildRow(d->RealRowOfDisplayed(r), 0);
                SetGridCell(valueCol, r, text);
                decorateHeader(r);
            }
            s = r;
            ++r;
        }
        // Below a group header or summary the next row always starts a sub-group;
        // the walk moves on at every step, whatever the texts hold.
        if (r >= RowCount() - d->FFixedFooters || boundaryRow(r - 1)) {
            previous.reset();
            continue;
        }
        previous = GetGridCell(stored, r);
        SetGridCell(stored, r, String());
        ++r;
    }

    if (s >= 0 && !IsSummary(s)) {
        if (!IsNode(s)) {
            closeSubGroup(s, r);
            decorateHeader(s);
        }
        if (summary) {
            InsertRows(r, 1, true);
            MarkSummaryRow(d->RealRowOfDisplayed(r));
            if (mergedSummary) {
                MergeCells(valueCol, r, valueSpan, 1);
                d->ColorGroupCell(valueCol, r, d->FGrouping->SummaryColor(), d->FGrouping->SummaryColorTo(),
                               d->FGrouping->SummaryTextColor());
            } else {
                d->ColorGroupRow(r, d->FGrouping->SummaryColor(), d->FGrouping->SummaryColorTo(),
                              d->FGrouping->SummaryTextColor());
            }
        }
    }
    if (Col() >= ColCount()) SetCol(FixedCols());
    SetRow(FixedRows());
    EndUpdate();
}

void TZvStringGrid::SubUnGroup(int Colindex)
{
    ExpandAll();
    // The sub-grouping took the grouped column's record; UnGroup needs it back.
    if (d->FGroupBeforeSubGroup) {
        d->FGroupColumn = d->FGroupBeforeSubGroup->Column;
        d->FGroupWidth = d->FGroupBeforeSubGroup->Width;
        d->FGroupCaption = d->FGroupBeforeSubGroup->Caption;
        d->FGroupFooter = d->FGroupBeforeSubGroup->Footer;
        d->FGroupBeforeSubGroup.reset();
    }
    const int stored = RealColIndex(Colindex);
    const int valueCol = RealColIndex(Colindex + 1);
    String value;
    int r = FixedRows();
    while (r <= RowCount() - d->FFixedFooters - 1) {
        TCellGraphic* g = d->NodeGraphic(r);
        if (g && g->CellVar().toInt() == Colindex) {
            value = GetGridCell(valueCol, r);
            RemoveNode(d->RealRowOfDisplayed(r));
            RemoveChildRow(d->RealRowOfDisplayed(r));
        } else if (g) {
            ++r;
        } else {
            SetGridCell(stored, r, value);
            ++r;
        }
    }
}

void TZvStringGrid::SetGroupColumn(int Value)
{
    if (Value == -1)
        UnGroup();
    else if (Value > 0)
        Group(Value);
}

void TZvStringGrid::MarkSummaryRow(int ARow)
{
    const int d = this->d->DisplayedRowOfReal(ARow);
    if (d < 0 || d >= RowCount()) return;
    this->d->NewCellGraphic(0, d)->SetCellType(TCellType::ctSummary);
}

double TZvStringGrid::TPrivate::GroupAverage(int Colindex, int FromRow, int ToRow)
{
    // Header and summary rows hold no values: they count neither in the sum nor in the divisor.
    double sum = 0;
    int counted = 0;
    for (int r = FromRow; r <= ToRow; ++r) {
        if (q->IsNode(r) || q->IsSummary(r)) continue;
        sum += q->GetFloats(Colindex, r);
        ++counted;
    }
    return counted ? sum / counted : 0.0;
}

void TZvStringGrid::GroupCalc(int Colindex, int method)
{
    PassChangeDoor(TGridChange::Cells);
    int r = FixedRows();
    while (r < RowCount()) {
        const TCellGraphic* g = d->NodeGraphic(r);
        if (!g || g->CellBoolean()) {
            ++r;
            continue;
        }
        const int span = std::max(g->CellIndex(), 1);
        const int target = d->FGrouping->Summary() ? r + span : r;
        const int from = r + 1;
        const int to = r + span - 1;
        if (target < RowCount()) {
            switch (method) {
            case 1: SetFloats(Colindex, target, ColumnSum(Colindex, from, to)); break;
            case 2: SetFloats(Colindex, target, d->GroupAverage(Colindex, from, to)); break;
            case 3: SetFloats(Colindex, target, ColumnMin(Colindex, from, to)); break;
            case 4: SetFloats(Colindex, target, ColumnMax(Colindex, from, to)); break;
            case 5: SetInts(Colindex, target, span - 1); break;
            case 6: SetFloats(Colindex, target, CustomGroupCalc(Colindex, from, to)); break;
            case 7: SetFloats(Colindex, target, ColumnDistinct(Colindex, from, to)); break;
            case 8: SetFloats(Colindex, target, ColumnStdDev(Colindex, from, to)); break;
            default: break;
            }
        }
        r += span;
    }
}

void TZvStringGrid::TPrivate::GroupFooterCalc(int Colindex, int method, TColumnCalcType Calc)
{
    q->PassChangeDoor(TGridChange::Cells);
    q->GroupCalc(Colindex, method);
    if (FFloatingFooter->Visible()) FFloatingFooter->SetColumnCalc(Colindex, Calc);
}

void TZvStringGrid::GroupSum(int Colindex) { d->GroupFooterCalc(Colindex, 1, TColumnCalcType::acSUM); }
void TZvStringGrid::GroupAvg(int Colindex) { d->GroupFooterCalc(Colindex, 2, TColumnCalcType::acAVG); }
void TZvStringGrid::GroupMin(int Colindex) { d->GroupFooterCalc(Colindex, 3, TColumnCalcType::acMIN); }
void TZvStringGrid::GroupMax(int Colindex) { d->GroupFooterCalc(Colindex, 4, TColumnCalcType::acMAX); }
void TZvStringGrid::GroupCount(int Colindex) { d->GroupFooterCalc(Colindex, 5, TColumnCalcType::acCOUNT); }
void TZvStringGrid::GroupCustomCalc(int Colindex) { GroupCalc(Colindex, 6); }
void TZvStringGrid::GroupDistinct(int Colindex) { GroupCalc(Colindex, 7); }
void TZvStringGrid::GroupStdDev(int Colindex) { GroupCalc(Colindex, 8); }

// ---- Accessors ----------------------------------------------------------------------------------------------
int TZvStringGrid::GroupColumn() const { return d->FGroupColumn; }
