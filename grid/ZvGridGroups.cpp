// Grouping rows by the values of a column.
//
// Group and UnGroup lay the rows out anew in one pass instead of inserting
// and removing header and summary rows one at a time, so that grouping a
// large table costs time in proportion to its rows, not to rows times groups.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridUndo.h"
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

// Grouping parks every record's text of the grouped column under GroupKey
// on the properties of its first stored column, and a sub-grouping parks the
// text it empties under the column it was given (0 and up, the key its nodes
// carry) on the emptied cell's own properties. Properties go wherever their
// cell goes (sorts, row and column moves, swaps, hidden rows and shown again,
// contracted nodes), so each record gets its own text back whatever ran in
// between; no display position is trusted with it.
constexpr int GroupKey = -1;

TCellProperties* PropsIn(TObject* Object) { return dynamic_cast<TCellProperties*>(Object); }

// The first stored column's properties of a hidden record, made when it has none.
TCellProperties* HiddenHome(TZvStringGrid& Grid, const TGridItem& Item)
{
    TStringList* cells = Item.Items();
    if (cells->Count() == 0) cells->Add(String());
    if (TCellProperties* props = PropsIn(cells->Objects(0))) return props;
    auto* props = new TCellProperties(&Grid, 0, Item.Idx());
    cells->SetObjects(0, props);
    return props;
}

// A record's parked text under Key, taken off whichever of its Width cells
// carries it (the first column's, unless a step moved that one away).
template <class TObjectAt>
bool TakeParked(int Key, int Width, TObjectAt ObjectAt, String& Text)
{
    for (int c = 0; c < Width; ++c)
        if (TCellProperties* props = PropsIn(ObjectAt(c)); props && props->Unpark(Key, Text)) return true;
    return false;
}

// The first sub-grouping text among a cell's parked ones (Key, or any key of
// a sub-grouping when Key is below 0); the group's text stays parked.
bool TakeSubText(TCellProperties& Props, int Key, String& Text)
{
    if (Key >= 0) return Props.Unpark(Key, Text);
    std::unique_ptr<TCellProperties::TParked> parked = Props.TakeParked();
    if (!parked) return false;
    bool found = false;
    for (auto at = parked->begin(); at != parked->end();) {
        if (at->first < 0) {
            ++at;
            continue;
        }
        if (!found) Text = std::move(at->second);
        found = true;
        at = parked->erase(at);
    }
    if (!parked->empty()) Props.PutParked(std::move(parked));
    return found;
}

// Each sub-grouped cell of a record takes its parked text back, unless
// something was written into it since (an edit, an undo): that newer text
// is the record's then. A cell the sub-grouping never emptied holds its own.
template <class TObjectAt, class TTextAt, class TSetText>
void UnparkSubTexts(int Key, int Width, TObjectAt ObjectAt, TTextAt TextAt, TSetText SetText)
{
    for (int c = 0; c < Width; ++c) {
        TCellProperties* props = PropsIn(ObjectAt(c));
        if (!props || !props->HasAnyParked()) continue;
        String text;
        if (TakeSubText(*props, Key, text) && TextAt(c).isEmpty()) SetText(c, text);
    }
}

void UnparkSubTexts(TZvStringGrid& Grid, int Key, int Row)
{
    UnparkSubTexts(
        Key, Grid.AllColCount(), [&](int c) { return Grid.GetGridObject(c, Row); },
        [&](int c) { return Grid.GetGridCell(c, Row); }, [&](int c, const String& t) { Grid.SetGridCell(c, Row, t); });
}

void UnparkSubTexts(int Key, TStringList& Cells)
{
    UnparkSubTexts(
        Key, Cells.Count(), [&](int c) { return Cells.Objects(c); }, [&](int c) { return Cells.Strings(c); },
        [&](int c, const String& t) { Cells.SetStrings(c, t); });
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
    if (Colindex < FixedCols() || Colindex >= ColCount()) return;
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

    // A header parks its group's value for the rows that come in meanwhile.
    if (stored > 0) {
        for (const TGroupHeader& h : headers) GetCellProperties(0, first + h.layoutIndex)->Park(GroupKey, h.value);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const int row = first + int(i);
            if (layout[i] >= first && layout[i] <= last)
                GetCellProperties(0, row)->Park(GroupKey, GetGridCell(stored, row));
        }
        for (const auto& item : d->FRowLayout.Items()) {
            TStringList* cells = item->Items();
            HiddenHome(*this, *item)->Park(GroupKey, stored < cells->Count() ? cells->Strings(stored) : String());
        }
    }
    MoveUndoColumn(*this, stored, AllColCount());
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
    if (TCustomControl* search = SearchControl(); q->SearchFooter()->Visible() && search) {
        // A width change makes the panel lay its controls out again.
        search->SetWidth(search->Width() + 1);
        search->SetWidth(search->Width() - 1);
    }
}

void TZvStringGrid::TPrivate::TakeBackGroupRecord()
{
    if (!FGroupBeforeSubGroup) return;
    FGroupColumn = FGroupBeforeSubGroup->Column;
    FGroupWidth = FGroupBeforeSubGroup->Width;
    FGroupCaption = FGroupBeforeSubGroup->Caption;
    FGroupFooter = FGroupBeforeSubGroup->Footer;
    FGroupBeforeSubGroup.reset();
}

void TZvStringGrid::UnGroup()
{
    if (d->FGroupColumn <= 0) return;
    // Straight after SubGroup the sub-grouping holds the grouped column's
    // record: ungrouping ends the sub-groupings as well (their header rows are
    // node rows and go with the groups'), and brings back the grouped column.
    d->TakeBackGroupRecord();
    const bool subParked = std::exchange(d->FSubGroupings, 0) > 0;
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
            // A group header's value is parked on it; a sub-group's header names no group.
            String parked;
            if (props->Unpark(GroupKey, parked)) value = std::move(parked);
            else if (g->CellVar().toInt() < 0) value = GetGridCell(valueCol, r);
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
        // A record's own text; a row come in since takes its group's value.
        String text;
        if (!TakeParked(GroupKey, cols, [&](int c) { return GetGridObject(c, r); }, text)) text = value;
        SetGridCell(d->FGroupColumn, r, text);
        if (subParked) UnparkSubTexts(*this, -1, r);
        if (!dropped.empty()) moveTo(r, r - int(dropped.size()));
    }
    // The rows a filter or the user hides: the same, a row hidden since
    // grouping without a text of its own taking the group it lies in.
    for (const auto& item : d->FRowLayout.Items()) {
        TStringList* cells = item->Items();
        String text;
        if (!TakeParked(GroupKey, cells->Count(), [&](int c) { return cells->Objects(c); }, text)) {
            const auto above = std::lower_bound(headerReal.begin(), headerReal.end(), item->Idx(),
                                                [](const auto& h, int real) { return h.first < real; });
            text = above == headerReal.begin() ? String() : std::prev(above)->second;
        }
        if (d->FGroupColumn < cells->Count()) cells->SetStrings(d->FGroupColumn, text);
        else if (!text.isEmpty()) {
            while (cells->Count() < d->FGroupColumn) cells->Add(String());
            cells->Add(text);
        }
        if (subParked) UnparkSubTexts(-1, *cells);
    }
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
    PassChangeDoor();
    // Only a shown data column has texts to sub-group by.
    if (Colindex < FixedCols() || Colindex >= ColCount()) return;
    // As for Group: with every data row hidden there is nothing to group, and no row to go to.
    if (RowCount() - d->FFixedFooters - 1 < FixedRows()) return;
    BeginUpdate();
    if (d->FGroupColumn > 0 && !d->FGroupBeforeSubGroup)
        d->FGroupBeforeSubGroup = TZvStringGrid::TPrivate::TGroupRecord{d->FGroupColumn, d->FGroupWidth,
                                                                     d->FGroupCaption, d->FGroupFooter};
    // Colindex counts shown columns, as Group's does; the texts lie under the
    // stored columns shown there and right of it.
    const int stored = RealColIndex(Colindex);
    ++d->FSubGroupings;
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
        GetCellProperties(stored, r)->Park(Colindex, *previous);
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
    d->TakeBackGroupRecord();
    d->FSubGroupings = std::max(d->FSubGroupings - 1, 0);
    // Each record takes back the text parked in its own cell, wherever that
    // cell now stands; a row the sub-grouping did not empty keeps its text.
    int r = FixedRows();
    while (r <= RowCount() - d->FFixedFooters - 1) {
        TCellGraphic* g = d->NodeGraphic(r);
        if (g && g->CellVar().toInt() == Colindex) {
            RemoveNode(d->RealRowOfDisplayed(r));
            RemoveChildRow(d->RealRowOfDisplayed(r));
        } else {
            if (!g) UnparkSubTexts(*this, Colindex, r);
            ++r;
        }
    }
    for (const auto& item : d->FRowLayout.Items()) UnparkSubTexts(Colindex, *item->Items());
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
int TZvStringGrid::GroupedOutColumn() const
{
    return d->FGroupBeforeSubGroup ? d->FGroupBeforeSubGroup->Column : d->FGroupColumn;
}
