// The platform grid: the cell store, dimensions, geometry, the current cell
// and selection, row and column moves. Repainting and the scroll bars are in
// GridsScroll.cpp, input in GridsInput.cpp, painting and the draw and string
// grids in GridsPaint.cpp.
#include "platform/Grids.h"
#include "platform/Checks.h"


#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <utility>

namespace {

const char* const IndexOutOfRange = "Grid index out of range";
constexpr int ScrollBarSize = TWindowScrollBars::Size;

void CheckIndex(int index, int count)
{
    if (index < 0 || index >= count) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
}

// The width of a column or height of a row; the default outside the grid.
int SizeAt(const std::vector<int>& sizes, int count, int index, int fallback)
{
    return index >= 0 && index < count ? sizes[std::size_t(index)] : fallback;
}

// Sets one column's width or row's height, never below 0; false when it was that already.
bool StoreSize(std::vector<int>& sizes, int count, int index, int value)
{
    CheckIndex(index, count);
    value = std::max(0, value);
    int& slot = sizes[std::size_t(index)];
    if (slot == value) return false;
    slot = value;
    return true;
}

// A new default size, which every column (or row) takes at once.
void ResetSizes(std::vector<int>& sizes, int& fallback, int value)
{
    fallback = std::max(0, value);
    std::fill(sizes.begin(), sizes.end(), fallback);
}

// Where a cell lands when another one moves from `from` to `to`.
int MovedIndex(int v, int from, int to)
{
    if (v == from) return to;
    if (from < to && v > from && v <= to) return v - 1;
    if (from > to && v >= to && v < from) return v + 1;
    return v;
}

template <class List>
void MoveItem(List& list, int from, int to)
{
    if (from == to) return;
    auto f = list.begin() + from;
    auto t = list.begin() + to;
    if (from < to) std::rotate(f, f + 1, t + 1);
    else std::rotate(t, f, f + 1);
}

// Puts into block[i] what block[Order[i] - First] held, along the
// permutation's cycles and in place. Each step of a cycle waits for the one
// before, so a large block in a random order misses the cache row after row:
// the store gathers instead, and this serves orders that are no permutation
// (a cycle ends early rather than loop).
template <class It>
void PermuteInPlace(It block, int First, const std::vector<int>& Order)
{
    const int n = int(Order.size());
    std::vector<bool> placed(static_cast<std::size_t>(n), false);
    for (int start = 0; start < n; ++start) {
        if (placed[std::size_t(start)]) continue;
        auto held = std::move(block[start]);
        int at = start;
        for (;;) {
            placed[std::size_t(at)] = true;
            const int from = Order[std::size_t(at)] - First;
            if (from == start || from < 0 || from >= n || placed[std::size_t(from)]) {
                block[at] = std::move(held);
                break;
            }
            block[at] = std::move(block[from]);
            at = from;
        }
    }
}

// Does Order name each of First .. First + size - 1 once?
bool IsPermutation(int First, const std::vector<int>& Order)
{
    const int n = int(Order.size());
    // A byte a row, not a bit: a million rows' check is a test and a store each.
    std::vector<unsigned char> named(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const int from = Order[std::size_t(i)] - First;
        if (from < 0 || from >= n || named[std::size_t(from)]) return false;
        named[std::size_t(from)] = 1;
    }
    return true;
}

// Into To[i] goes what From[Order[i] - First] held. The reads are
// independent, so they overlap; the ones a few rows ahead are asked for
// early, since a permuted block's rows lie anywhere in memory.
template <class T, class U>
void Gather(T* To, U* From, int First, const std::vector<int>& Order)
{
    constexpr int Ahead = 48;
    const int n = int(Order.size());
    const int* o = Order.data();
    for (int i = 0; i < n; ++i) {
        if (i + Ahead < n) __builtin_prefetch(From + (o[i + Ahead] - First));
        To[i] = std::move(From[o[i] - First]);
    }
}

} // namespace

// ---- TGridCellStore ---------------------------------------------------------------
TGridCellStore::~TGridCellStore() { Release(); }

void TGridCellStore::Clear() { Release(); }

void TGridCellStore::Release() noexcept
{
    // Below this many cells what the heap keeps is small and soon reused;
    // above it the table's texts may be most of the process.
    constexpr std::size_t LargeCells = std::size_t(1) << 16;
    const bool large = FRows.size() * std::size_t(std::max({FWidest, FRoom, 1})) >= LargeCells;
    FRows.clear();
    FSpare = {};
    if (large) GridCellSlabs::ReturnFreedHeap();
}

const TGridCellStore::Cell* TGridCellStore::Find(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0 || ARow >= int(FRows.size())) return nullptr;
    const Row& row = FRows[std::size_t(ARow)];
    return ACol < int(row.size()) ? &row[std::size_t(ACol)] : nullptr;
}

TGridCellStore::Cell& TGridCellStore::Touch(int ACol, int ARow)
{
    if (ARow >= MaxRows || ACol >= MaxCols) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    if (ARow == int(FRows.size()) && ACol < FRoom) {
        // The next row of a filling table, made as wide as the grid at once.
        FWidest = std::max(FWidest, ACol + 1);
        Row& row = FRows.emplace_back();
        row.reserve(std::size_t(std::max(FWidest, FRoom)));
        row.resize(std::size_t(FRoom));
        return row[std::size_t(ACol)];
    }
    if (ARow >= int(FRows.size())) FRows.resize(std::size_t(ARow) + 1);
    Row& row = FRows[std::size_t(ARow)];
    if (ACol >= int(row.size())) {
        // Rows of a table are alike: one allocation per row instead of a growing one.
        FWidest = std::max(FWidest, ACol + 1);
        // A row that outgrows every row before it (a wide record read a cell at a time) grows by doubling, not
        // by the one cell it takes each time.
        if (row.capacity() < std::size_t(ACol) + 1)
            row.reserve(std::max({std::size_t(FWidest), std::size_t(FRoom), 2 * row.capacity()}));
        // A fresh row takes the grid's width at once, so that its other
        // cells are written in place. Otherwise cells come one at a time,
        // left to right, as a table fills: one more at the end is the common step.
        if (row.empty() && ACol < FRoom) row.resize(std::size_t(FRoom));
        else if (ACol == int(row.size())) row.emplace_back();
        else row.resize(std::size_t(ACol) + 1);
    }
    return row[std::size_t(ACol)];
}

void TGridCellStore::ReserveRows(int ARows)
{
    // The whole count, however large: a large list is a mapping of its own
    // whose untouched room costs no pages, while growing it past a first
    // guess would copy every row so far into fresh pages, each time more.
    const std::size_t want = std::size_t(std::clamp(ARows, 0, MaxRows));
    if (want <= FRows.capacity()) return;
    FRows.reserve(std::max(want, std::min(FRows.capacity() * 2, std::size_t(MaxRows))));
}

void TGridCellStore::SetRowRoom(int ACols)
{
    // A row wider than a slab block would be a heap block per row, as
    // large as the widest grid asks for: such rows grow as written.
    constexpr int MostCells = int(Row::MostInSlab);
    FRoom = ACols > 0 && ACols <= MostCells ? ACols : 0;
}

String TGridCellStore::Text(int ACol, int ARow) const
{
    const Cell* c = Find(ACol, ARow);
    return c ? c->Text.Owned() : String();
}

QStringView TGridCellStore::TextRef(int ACol, int ARow) const { return InPlaceText(ACol, ARow); }

const String& TGridCellStore::InPlaceText(int ACol, int ARow) const
{
    static const String empty;
    const Cell* c = Find(ACol, ARow);
    return c ? c->Text.Ref() : empty;
}

template <class S>
void TGridCellStore::StoreText(int ACol, int ARow, S&& value)
{
    if (ACol < 0 || ARow < 0) return;
    // An empty text where nothing was stored stays unstored.
    if (value.isEmpty() && !Find(ACol, ARow)) return;
    // The value may be another cell of the row that grows here, read in place: held apart from the row's block
    // before the cells move out of it. (Its characters stay where they are.)
    const String held(std::forward<S>(value));
    Touch(ACol, ARow).Text.Assign(held);
}

template void TGridCellStore::StoreText<const String&>(int, int, const String&);

void TGridCellStore::SetText(int ACol, int ARow, String&& value)
{
    StoreText(ACol, ARow, std::move(value));
}

String TGridCellStore::TakeText(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ARow >= int(FRows.size())) return String();
    Row& row = FRows[std::size_t(ARow)];
    return ACol < int(row.size()) ? row[std::size_t(ACol)].Text.Take() : String();
}

TGridCellStore::Row TGridCellStore::TakeRow(int ARow)
{
    if (ARow < 0 || ARow >= int(FRows.size())) return Row();
    return std::exchange(FRows[std::size_t(ARow)], Row());
}

void TGridCellStore::PutRow(int ARow, Row&& cells)
{
    if (ARow < 0) return;
    if (cells.empty() && ARow >= int(FRows.size())) return;
    if (int(cells.size()) > MaxCols) cells.resize(std::size_t(MaxCols));
    if (ARow >= MaxRows) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    if (ARow >= int(FRows.size())) FRows.resize(std::size_t(ARow) + 1);
    FWidest = std::max(FWidest, int(cells.size()));
    FRows[std::size_t(ARow)] = std::move(cells);
}

TObject* TGridCellStore::Object(int ACol, int ARow) const
{
    const Cell* c = Find(ACol, ARow);
    return c ? c->Object : nullptr;
}

void TGridCellStore::SetObject(int ACol, int ARow, TObject* value)
{
    if (ACol < 0 || ARow < 0) return;
    if (!value && !Find(ACol, ARow)) return;
    Touch(ACol, ARow).Object = value;
}

int TGridCellStore::ColCapacity(int ARow) const
{
    return ARow >= 0 && ARow < int(FRows.size()) ? int(FRows[std::size_t(ARow)].size()) : 0;
}

void TGridCellStore::DeleteRows(int ARow, int Count)
{
    const int kept = int(FRows.size());
    if (ARow < 0 || Count <= 0 || ARow >= kept) return;
    const int end = Count >= kept - ARow ? kept : ARow + Count;
    FRows.erase(FRows.begin() + ARow, FRows.begin() + end);
}

void TGridCellStore::InsertRows(int ARow, int Count)
{
    const int kept = int(FRows.size());
    if (ARow < 0 || Count <= 0 || ARow >= kept) return;
    if (Count > MaxRows - kept) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    FRows.insert(FRows.begin() + ARow, std::size_t(Count), Row());
}

void TGridCellStore::ReorderRows(int First, const std::vector<int>& Order)
{
    const int n = int(Order.size());
    if (First < 0 || n == 0) return;
    const int kept = int(FRows.size());
    if (First >= kept) return;   // none of the rows holds anything
    if (!IsPermutation(First, Order)) {
        if (First + n > kept) FRows.resize(std::size_t(First + n));
        PermuteInPlace(FRows.begin() + First, First, Order);
        return;
    }
    ReorderPermutation(First, Order);
}

void TGridCellStore::ReorderPermutation(int First, const std::vector<int>& Order)
{
    const int n = int(Order.size());
    if (First < 0 || n == 0) return;
    const int kept = int(FRows.size());
    if (First >= kept) return;   // none of the rows holds anything
    if (First + n > kept) FRows.resize(std::size_t(First + n));
    // The rows go over to the spare list, the block's in their new order, and
    // the lists change places: one pass, no row waiting for another. The
    // spare keeps the room (and the moved-from, empty rows) for the next time.
    const std::size_t total = FRows.size();
    FSpare.reserve(FRows.capacity());
    FSpare.resize(total);
    std::move(FRows.begin(), FRows.begin() + First, FSpare.begin());
    Gather(FSpare.data() + First, FRows.data() + First, First, Order);
    std::move(FRows.begin() + First + n, FRows.end(), FSpare.begin() + First + n);
    FRows.swap(FSpare);
}

void TGridCellStore::DeleteRowList(const std::vector<int>& Rows)
{
    // Ascending and each once: the close-up pass below skips a row named out of order or twice.
    ZV_INVARIANT(std::adjacent_find(Rows.begin(), Rows.end(), std::greater_equal<int>()) == Rows.end());
    const int kept = int(FRows.size());
    if (Rows.empty() || Rows.front() < 0 || Rows.front() >= kept) return;
    // Sequential: a large filter drops most rows of a large table, and a
    // walk along a permutation would miss the cache at every row.
    std::size_t k = 0;
    int to = Rows.front();
    for (int r = Rows.front(); r < kept; ++r) {
        if (k < Rows.size() && Rows[k] == r) {
            ++k;
            continue;
        }
        FRows[std::size_t(to++)] = std::move(FRows[std::size_t(r)]);
    }
    FRows.erase(FRows.begin() + to, FRows.end());
}

void TGridCellStore::DeleteColumn(int ACol)
{
    if (ACol < 0) return;
    for (Row& row : FRows) {
        if (ACol < int(row.size())) row.erase(row.begin() + ACol);
    }
}

void TGridCellStore::DeleteColumns(int ACol, int Count, int Limit, const ObjectMoved& Moved)
{
    if (ACol < 0 || Count <= 0 || ACol + Count > Limit) return;
    for (std::size_t r = 0; r < FRows.size(); ++r) {
        Row& row = FRows[r];
        const int n = int(row.size());
        if (ACol >= n) continue;
        if (n <= Limit) {
            row.erase(row.begin() + ACol, row.begin() + std::min(ACol + Count, n));
        } else {
            std::move(row.begin() + ACol + Count, row.begin() + Limit, row.begin() + ACol);
            for (int c = Limit - Count; c < Limit; ++c) row[std::size_t(c)] = Cell();
        }
        if (!Moved) continue;
        const int moved = std::min(int(row.size()), Limit - Count);
        for (int c = ACol; c < moved; ++c)
            if (TObject* obj = row[std::size_t(c)].Object) Moved(obj, c, int(r));
    }
}

void TGridCellStore::InsertColumn(int ACol, const ObjectMoved& Moved)
{
    if (ACol < 0) return;
    int widest = FWidest;
    for (std::size_t r = 0; r < FRows.size(); ++r) {
        Row& row = FRows[r];
        if (ACol >= int(row.size())) continue;
        if (row.size() < row.capacity()) {
            row.insert(row.begin() + ACol, Cell());
        } else {
            // A full row grows to what the widest row needs, as a fresh row
            // would, not to twice its size: a table's rows stay alike.
            Row grown;
            grown.reserve(std::max(row.size() + 1, std::size_t(FWidest) + 1));
            std::move(row.begin(), row.begin() + ACol, std::back_inserter(grown));
            grown.emplace_back();
            std::move(row.begin() + ACol, row.end(), std::back_inserter(grown));
            row = std::move(grown);
        }
        widest = std::max(widest, int(row.size()));
        if (!Moved) continue;
        for (int c = ACol + 1; c < int(row.size()); ++c)
            if (TObject* obj = row[std::size_t(c)].Object) Moved(obj, c, int(r));
    }
    FWidest = widest;
}

void TGridCellStore::MoveRow(int from, int to)
{
    if (from < 0 || to < 0 || from == to) return;
    const int need = std::max(from, to) + 1;
    if (int(FRows.size()) < need) {
        if (need > MaxRows) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
        FRows.resize(std::size_t(need));
    }
    MoveItem(FRows, from, to);
}

void TGridCellStore::MoveColumn(int from, int to)
{
    if (from < 0 || to < 0 || from == to) return;
    const int need = std::max(from, to) + 1;
    if (need > MaxCols) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    for (Row& row : FRows) {
        if (row.empty()) continue;
        if (int(row.size()) < need) row.resize(std::size_t(need));
        MoveItem(row, from, to);
    }
}

// ---- TCustomGrid: construction and dimensions --------------------------------------

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
    FColWidths.assign(std::size_t(FColCount), FDefaultColWidth);
    FRowHeights.assign(std::size_t(FRowCount), FDefaultRowHeight);
    ++FRowHeightsStamp;
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid()
{
    StopTimer();
}

void TCustomGrid::SetColCount(int value)
{
    value = std::max(1, value);
    // Columns added, or cut right of the current cell, leave what is open on it in place.
    if (value <= FCurrent.X) PassChangeDoor();
    if (value != FColCount) ChangeSize(value, FRowCount);
}

void TCustomGrid::SetRowCount(int value)
{
    value = std::max(1, value);
    if (value <= FCurrent.Y) PassChangeDoor();
    if (value != FRowCount) ChangeSize(FColCount, value);
}

void TCustomGrid::ChangeSize(int NewColCount, int NewRowCount)
{
    const int oldCols = FColCount;
    const int oldRows = FRowCount;
    FColWidths.resize(std::size_t(NewColCount), FDefaultColWidth);
    FRowHeights.resize(std::size_t(NewRowCount), FDefaultRowHeight);
    ++FRowHeightsStamp;
    const bool parked = FSelection.Left >= oldCols || FSelection.Top >= oldRows;
    FColCount = NewColCount;
    FRowCount = NewRowCount;
    // Fixed cells always leave at least one scrolling cell.
    FFixedCols = std::min(FFixedCols, FColCount - 1);
    FFixedRows = std::min(FFixedRows, FRowCount - 1);
    ClampCurrent();
    // A selection parked outside the grid stays outside it; one cut off by
    // the new counts shrinks, and one wholly beyond them falls back to the
    // current cell.
    if (parked) FSelection = {FColCount, FRowCount, FColCount, FRowCount};
    else if (FSelection.Left >= FColCount || FSelection.Top >= FRowCount) FSelection = GridRect(FCurrent, FAnchor);
    else {
        FSelection.Right = std::min(FSelection.Right, FColCount - 1);
        FSelection.Bottom = std::min(FSelection.Bottom, FRowCount - 1);
    }
    UpdateScrollRange();
    InvalidateGrid();
    SizeChanged(oldCols, oldRows);
    UpdateEdit();
}

void TCustomGrid::ClampCurrent()
{
    auto clampCoord = [this](TGridCoord& c) {
        c.X = std::clamp(c.X, FFixedCols, FColCount - 1);
        c.Y = std::clamp(c.Y, FFixedRows, FRowCount - 1);
    };
    clampCoord(FCurrent);
    clampCoord(FAnchor);
    clampCoord(FTopLeft);
    if (FEditCell.X >= FColCount || FEditCell.Y >= FRowCount) FEditCell = {-1, -1};
}

void TCustomGrid::SetFixedCount(bool horizontal, int value)
{
    if (value < 0 || value >= (horizontal ? FColCount : FRowCount))
        throw EInvalidGridOperation(horizontal ? QStringLiteral("Fixed column count must be less than column count")
                                               : QStringLiteral("Fixed row count must be less than row count"));
    int& fixed = horizontal ? FFixedCols : FFixedRows;
    if (value == fixed) return;
    fixed = value;
    (horizontal ? FTopLeft.X : FTopLeft.Y) = value;
    ClampCurrent();
    FSelection = GridRect(FCurrent, FAnchor);
    UpdateScrollRange();
    InvalidateGrid();
    UpdateEdit();
}

void TCustomGrid::SetFixedCols(int value)
{
    SetFixedCount(true, value);
}

void TCustomGrid::SetFixedRows(int value)
{
    SetFixedCount(false, value);
}

int TCustomGrid::ColWidths(int index) const
{
    return SizeAt(FColWidths, FColCount, index, FDefaultColWidth);
}

void TCustomGrid::SetColWidths(int index, int value)
{
    if (StoreSize(FColWidths, FColCount, index, value)) ColWidthsChanged();
}

int TCustomGrid::RowHeights(int index) const
{
    return SizeAt(FRowHeights, FRowCount, index, FDefaultRowHeight);
}

void TCustomGrid::SetRowHeights(int index, int value)
{
    if (!StoreSize(FRowHeights, FRowCount, index, value)) return;
    ++FRowHeightsStamp;
    RowHeightsChanged();
}

void TCustomGrid::SetDefaultColWidth(int value)
{
    ResetSizes(FColWidths, FDefaultColWidth, value);
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int value)
{
    ResetSizes(FRowHeights, FDefaultRowHeight, value);
    ++FRowHeightsStamp;
    RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int value)
{
    value = std::max(0, value);
    if (value == FGridLineWidth) return;
    FGridLineWidth = value;
    UpdateScrollRange();
    InvalidateGrid();
    UpdateEdit();
}

void TCustomGrid::SetFixedColor(TColor value)
{
    if (value == FFixedColor) return;
    FFixedColor = value;
    InvalidateGrid();
}

void TCustomGrid::SetDefaultDrawing(bool value)
{
    if (value == FDefaultDrawing) return;
    FDefaultDrawing = value;
    InvalidateGrid();
}

void TCustomGrid::SetOptions(TGridOptions value)
{
    if (value == FOptions) return;
    const bool editing = value.Contains(goEditing) && !value.Contains(goRowSelect);
    FOptions = value;
    if (!editing) HideEditor();
    else if (FOptions.Contains(goAlwaysShowEditor)) SetEditorMode(true);
    // Row selection spans whole rows: the anchor and the current cell share the row range.
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetScrollBars(TScrollStyle value)
{
    if (value == FScrollBars) return;
    FScrollBars = value;
    UpdateScrollRange();
}

// ---- Geometry ----------------------------------------------------------------------------
int TCustomGrid::LineWidthFor(bool horizontal) const
{
    const bool lines = horizontal ? (FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine))
                                  : (FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine));
    return lines ? FGridLineWidth : 0;
}

TCustomGrid::TAxis TCustomGrid::Axis(bool horizontal) const
{
    TAxis a;
    a.Sizes = horizontal ? &FColWidths : &FRowHeights;
    a.LineWidth = LineWidthFor(horizontal);
    const TRect client = ClientRect();
    a.Extent = horizontal ? client.Width() : client.Height();
    a.Count = horizontal ? FColCount : FRowCount;
    a.FixedCount = horizontal ? FFixedCols : FFixedRows;
    a.First = horizontal ? FTopLeft.X : FTopLeft.Y;
    int pos = 0;
    for (int i = 0; i < a.FixedCount; ++i) pos += a.Size(i) + a.LineWidth;
    a.FixedBoundary = pos;
    a.LastFullVisible = a.First - 1;
    a.LastVisible = a.First - 1;
    for (int i = a.First; i < a.Count && pos < a.Extent; ++i) {
        if (pos + a.Size(i) <= a.Extent) a.LastFullVisible = i;
        a.LastVisible = i;
        pos += a.Size(i) + a.LineWidth;
    }
    a.GridBoundary = std::min(pos, a.Extent);
    return a;
}

bool TCustomGrid::CellStart(bool horizontal, int index, int& start) const
{
    return CellStartOn(Axis(horizontal), index, start);
}

bool TCustomGrid::CellStartOn(const TAxis& a, int index, int& start)
{
    if (index < 0 || index >= a.Count) return false;
    int pos = 0;
    if (index < a.FixedCount) {
        for (int i = 0; i < index; ++i) pos += a.Size(i) + a.LineWidth;
    } else {
        if (index < a.First || index > a.LastVisible) return false;
        pos = a.FixedBoundary;
        for (int i = a.First; i < index; ++i) pos += a.Size(i) + a.LineWidth;
    }
    if (pos >= a.Extent) return false;
    start = pos;
    return true;
}

int TCustomGrid::CellAt(bool horizontal, int pos) const
{
    const TAxis a = Axis(horizontal);
    if (pos < 0 || pos >= a.GridBoundary) return -1;
    int p = 0;
    for (int i = 0; i < a.FixedCount; ++i) {
        p += a.Size(i) + a.LineWidth;
        if (pos < p) return i;
    }
    for (int i = a.First; i <= a.LastVisible; ++i) {
        p += a.Size(i) + a.LineWidth;
        if (pos < p) return i;
    }
    return -1;
}

TRect TCustomGrid::ClientRect() const
{
    const int w = Width() - (IsScrollBarVisible(this, SB_VERT) ? ScrollBarSize : 0);
    const int h = Height() - (IsScrollBarVisible(this, SB_HORZ) ? ScrollBarSize : 0);
    return {0, 0, std::max(0, w), std::max(0, h)};
}

TRect TCustomGrid::ClientFromLayout(const TRect& r) const
{
    if (!UseRightToLeftAlignment()) return r;
    const int w = ClientRect().Width();
    return {w - r.Right, r.Top, w - r.Left, r.Bottom};
}

WORD TCustomGrid::KeyAlongColumns(WORD Key) const
{
    if (!UseRightToLeftAlignment() || (Key != VK_LEFT && Key != VK_RIGHT)) return Key;
    return Key == VK_LEFT ? VK_RIGHT : VK_LEFT;
}

int TCustomGrid::LayoutX(int X) const
{
    return UseRightToLeftAlignment() ? ClientRect().Width() - 1 - X : X;
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const
{
    int x = 0, y = 0;
    if (!CellStart(true, ACol, x) || !CellStart(false, ARow, y)) return {};
    const TRect client = ClientRect();
    return ClientFromLayout(
        {x, y, std::min(x + ColWidths(ACol), client.Right), std::min(y + RowHeights(ARow), client.Bottom)});
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const
{
    TGridCoord c{CellAt(true, LayoutX(X)), CellAt(false, Y)};
    if (c.X < 0 || c.Y < 0) return {-1, -1};
    return c;
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

bool TCustomGrid::AxisSpan(bool horizontal, int from, int to, int& p0, int& p1) const
{
    const TAxis a = Axis(horizontal);
    from = std::max(from, 0);
    to = std::min(to, a.Count - 1);
    if (from > to) return false;
    // The first and last cells of [from, to] that are on screen, in screen order.
    int first = -1, last = -1;
    if (from < a.FixedCount) first = from;
    else if (from < a.First) first = a.First <= to ? a.First : -1;
    else first = from <= a.LastVisible ? from : -1;
    if (to >= a.First) last = std::min(to, a.LastVisible);
    else if (to >= a.FixedCount) last = a.FixedCount - 1;
    else last = to;
    if (first < 0 || last < 0 || last < from) return false;
    if (last >= a.FixedCount && last < a.First) return false;
    int s0 = 0, s1 = 0;
    // One walk of the axis serves both ends: a cell repainted while a table
    // fills asks this for every visible cell written.
    if (!CellStartOn(a, first, s0) || !CellStartOn(a, last, s1)) return false;
    if (s1 < s0) return false;
    p0 = s0;
    p1 = std::min(s1 + a.Size(last) + a.LineWidth, a.Extent);
    return true;
}

TRect TCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const
{
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!AxisSpan(true, std::min(ALeft, ARight), std::max(ALeft, ARight), x0, x1)) return {};
    if (!AxisSpan(false, std::min(ATop, ABottom), std::max(ATop, ABottom), y0, y1)) return {};
    return ClientFromLayout({x0, y0, x1, y1});
}

int TCustomGrid::GridWidth() const
{
    return Axis(true).GridBoundary;
}

int TCustomGrid::GridHeight() const
{
    return Axis(false).GridBoundary;
}

int TCustomGrid::VisibleColCount() const
{
    const TAxis a = Axis(true);
    const int n = a.LastFullVisible - a.First + 1;
    return std::max(n, a.Count > a.FixedCount ? 1 : 0);
}

int TCustomGrid::VisibleRowCount() const
{
    const TAxis a = Axis(false);
    const int n = a.LastFullVisible - a.First + 1;
    return std::max(n, a.Count > a.FixedCount ? 1 : 0);
}

TGridCoord TCustomGrid::MaxTopLeft() const
{
    auto maxFirst = [this](bool horizontal) {
        const TAxis a = Axis(horizontal);
        const int avail = a.Extent - a.FixedBoundary;
        int first = a.Count;
        int used = 0;
        while (first - 1 >= a.FixedCount) {
            const int need = used + a.Size(first - 1);
            if (need > avail) break;
            used = need + a.LineWidth;
            --first;
        }
        if (first == a.Count) first = a.Count - 1;
        return std::max(first, a.FixedCount);
    };
    return {maxFirst(true), maxFirst(false)};
}

// ---- Current cell, anchor, selection ---------------------------------------------------
bool TCustomGrid::CanRangeSelect() const
{
    // While cells are edited a drag moves the current cell instead.
    return FOptions.Contains(goRangeSelect) && !FOptions.Contains(goEditing);
}

bool TCustomGrid::DragStretchesRange(TGridCoord& Fixed) const
{
    Fixed = FCurrent;
    return CanRangeSelect();
}

TGridRect TCustomGrid::Selection() const
{
    TGridRect r = FSelection;
    if (FOptions.Contains(goRowSelect) && r.Left < FColCount) {
        r.Left = FFixedCols;
        r.Right = FColCount - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& value)
{
    const TGridRect old = Selection();
    FSelection = GridRect(value.TopLeft(), value.BottomRight());
    SelectionMoved(old);
}

void TCustomGrid::SelectionFromCurrent(const TGridRect& OldSel)
{
    FSelection = GridRect(FCurrent, FAnchor);
    SelectionMoved(OldSel);
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel)
{
    if (!HandleAllocated()) return;
    InvalidateRect(OldSel);
    InvalidateRect(Selection());
}

void TCustomGrid::SetCol(int value)
{
    if (value != FCurrent.X) FocusCell(value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int value)
{
    if (value != FCurrent.Y) FocusCell(FCurrent.X, value, true);
}

void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
        throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    if (!SelectCell(ACol, ARow)) return;
    const TGridRect old = Selection();
    const bool moved = ACol != FCurrent.X || ARow != FCurrent.Y;
    if (moved) {
        // The text typed so far belongs to the cell being left.
        UpdateText();
        if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
    }
    FCurrent = {ACol, ARow};
    if (MoveAnchor || !CanRangeSelect()) FAnchor = FCurrent;
    if (Show) ClampInView(FCurrent);
    SelectionFromCurrent(old);
}

void TCustomGrid::MoveAnchor(const TGridCoord& NewAnchor)
{
    if (!CanRangeSelect()) {
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
        return;
    }
    StretchRange(FCurrent, NewAnchor);
}

void TCustomGrid::StretchRange(const TGridCoord& Fixed, const TGridCoord& NewAnchor)
{
    const TGridRect old = Selection();
    FAnchor = {std::clamp(NewAnchor.X, FFixedCols, FColCount - 1), std::clamp(NewAnchor.Y, FFixedRows, FRowCount - 1)};
    ClampInView(FAnchor);
    FSelection = GridRect(Fixed, FAnchor);
    SelectionMoved(old);
}

void TCustomGrid::DragSelectTo(const TGridCoord& Cell)
{
    TGridCoord fixed = FCurrent;
    if (DragStretchesRange(fixed)) {
        if (Cell != FAnchor) StretchRange(fixed, Cell);
    } else if (Cell != FCurrent) {
        MoveCurrent(Cell.X, Cell.Y, true, true);
    }
}

void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    MoveCurrent(ACol, ARow, MoveAnchor, Show);
    UpdateEdit();
    Click();
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    MoveColRow(ACol, ARow, MoveAnchor, true);
}

void TCustomGrid::ClampInView(const TGridCoord& Coord)
{
    if (!HandleAllocated() && (Width() == 0 || Height() == 0)) return;
    auto firstFor = [this](bool horizontal, int index) {
        const TAxis a = Axis(horizontal);
        if (index < a.FixedCount) return a.First;
        if (index < a.First) return index;
        if (index <= a.LastFullVisible) return a.First;
        // Scroll until the cell is the last wholly visible one.
        const int avail = a.Extent - a.FixedBoundary;
        int first = index;
        int used = a.Size(index);
        while (first - 1 >= a.FixedCount && used + a.LineWidth + a.Size(first - 1) <= avail) {
            used += a.LineWidth + a.Size(first - 1);
            --first;
        }
        return std::max(first, a.FixedCount);
    };
    MoveTopLeft(firstFor(true, Coord.X), firstFor(false, Coord.Y));
}

void TCustomGrid::SetLeftCol(int value)
{
    value = std::clamp(value, FFixedCols, FColCount - 1);
    MoveTopLeft(value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(int value)
{
    value = std::clamp(value, FFixedRows, FRowCount - 1);
    MoveTopLeft(FTopLeft.X, value);
}

void TCustomGrid::MoveTopLeft(int ALeft, int ATop)
{
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
    FTopLeft = {ALeft, ATop};
    InvalidateGrid();
    UpdateScrollPos();
    TopLeftChanged();
}

// ---- Rows and columns --------------------------------------------------------------------
void TCustomGrid::ShiftCoords(bool horizontal, const std::function<int(int)>& Map)
{
    int TGridCoord::*along = horizontal ? &TGridCoord::X : &TGridCoord::Y;
    FCurrent.*along = Map(FCurrent.*along);
    FAnchor.*along = Map(FAnchor.*along);
    // A selection parked outside the grid is left where it is.
    if (FSelection.Left >= FColCount || FSelection.Top >= FRowCount) return;
    TGridRect& sel = FSelection;
    int& lo = horizontal ? sel.Left : sel.Top;
    int& hi = horizontal ? sel.Right : sel.Bottom;
    const int a = Map(lo);
    const int b = Map(hi);
    lo = std::min(a, b);
    hi = std::max(a, b);
}

void TCustomGrid::DeleteColumn(int ACol)
{
    CheckIndex(ACol, FColCount);
    PassChangeDoor();
    HideEditor();
    DeleteColumnData(ACol);
    FColWidths.erase(FColWidths.begin() + ACol);
    FColWidths.push_back(FDefaultColWidth);
    ShiftCoords(true, [ACol](int v) { return v > ACol ? v - 1 : v; });
    if (FColCount > 1) ChangeSize(FColCount - 1, FRowCount);
    else ColWidthsChanged();
}

void TCustomGrid::InsertColumn(int ACol)
{
    CheckIndex(ACol, FColCount + 1);   // one past the last appends
    PassChangeDoor();
    HideEditor();
    InsertColumnData(ACol);
    FColWidths.insert(FColWidths.begin() + ACol, FDefaultColWidth);
    const int fixed = FFixedCols;
    ShiftCoords(true, [ACol, fixed](int v) { return v >= ACol && ACol >= fixed ? v + 1 : v; });
    ChangeSize(FColCount + 1, FRowCount);
}

void TCustomGrid::DeleteRow(int ARow)
{
    DeleteRows(ARow, 1);
}

void TCustomGrid::InsertRow(int ARow)
{
    InsertRows(ARow, 1);
}

void TCustomGrid::DeleteRows(int ARow, int Count)
{
    CheckIndex(ARow, FRowCount);
    if (Count <= 0) return;
    Count = std::min(Count, FRowCount - ARow);
    PassChangeDoor();
    // Rows going below the current one leave its editor where it is.
    if (ARow <= FCurrent.Y) HideEditor();
    DeleteRowsData(ARow, Count);
    FRowHeights.erase(FRowHeights.begin() + ARow, FRowHeights.begin() + ARow + Count);
    FRowHeights.insert(FRowHeights.end(), std::size_t(Count), FDefaultRowHeight);
    ++FRowHeightsStamp;
    // Cells below the deleted rows move up; those on them stay at the place.
    const int newCount = std::max(1, FRowCount - Count);
    ShiftCoords(false, [ARow, Count, newCount](int v) {
        if (v >= ARow + Count) return v - Count;
        return v >= ARow ? std::min(ARow, newCount - 1) : v;
    });
    FinishRowChange(newCount);
}

void TCustomGrid::InsertRows(int ARow, int Count)
{
    CheckIndex(ARow, FRowCount + 1);   // one past the last appends
    if (Count <= 0) return;
    if (Count > TGridCellStore::MaxRows - FRowCount) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    PassChangeDoor();
    if (ARow <= FCurrent.Y) HideEditor();
    InsertRowsData(ARow, Count);
    FRowHeights.insert(FRowHeights.begin() + ARow, std::size_t(Count), FDefaultRowHeight);
    ++FRowHeightsStamp;
    const int fixed = FFixedRows;
    ShiftCoords(false, [ARow, Count, fixed](int v) { return v >= ARow && ARow >= fixed ? v + Count : v; });
    FinishRowChange(FRowCount + Count);
}

void TCustomGrid::ReorderRows(int First, const std::vector<int>& Order)
{
    const int n = int(Order.size());
    if (n == 0) return;
    if (First < 0 || First + n > FRowCount) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    // Order must name each row of the block once.
    if (!IsPermutation(First, Order)) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    ReorderCheckedRows(First, Order);
}

void TCustomGrid::ReorderCheckedRows(int First, const std::vector<int>& Order)
{
    const int n = int(Order.size());
    if (n == 0) return;
    if (First < 0 || First + n > FRowCount) throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    ZV_INVARIANT(IsPermutation(First, Order));
    PassChangeDoor();
    UpdateText();
    ReorderRowsData(First, Order);
    // Rows of one height, the usual case, need no height moved.
    const auto heights = FRowHeights.begin() + First;
    if (std::adjacent_find(heights, heights + n, std::not_equal_to<>()) != heights + n) {
        std::vector<int> moved(static_cast<std::size_t>(n));
        Gather(moved.data(), &*heights, First, Order);
        std::copy(moved.begin(), moved.end(), heights);
    }
    ++FRowHeightsStamp;
    // Only a few coordinates follow their rows (often all on one row): the
    // ones inside the block are looked up in the order, in one walk that
    // ends when each is found, rather than keeping a map of the whole block.
    std::array<int, 4> follow{}, to{};
    int wanted = 0;
    for (const int v : {FCurrent.Y, FAnchor.Y, FSelection.Top, FSelection.Bottom})
        if (v >= First && v < First + n && std::find(follow.begin(), follow.begin() + wanted, v) == follow.begin() + wanted)
            follow[std::size_t(wanted++)] = v;
    for (int i = 0, found = 0; i < n && found < wanted; ++i)
        for (int k = 0; k < wanted; ++k)
            if (Order[std::size_t(i)] == follow[std::size_t(k)]) to[std::size_t(k)] = First + i, ++found;
    ShiftCoords(false, [&](int v) {
        for (int k = 0; k < wanted; ++k)
            if (follow[std::size_t(k)] == v) return to[std::size_t(k)];
        return v;
    });
    ClampCurrent();
    UpdateScrollRange();
    InvalidateGrid();
    UpdateEdit();
}

void TCustomGrid::DeleteRowList(const std::vector<int>& Rows)
{
    if (Rows.empty()) return;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (Rows[i] < 0 || Rows[i] >= FRowCount || (i > 0 && Rows[i] <= Rows[i - 1]))
            throw EInvalidGridOperation(QString::fromLatin1(IndexOutOfRange));
    }
    const int count = int(Rows.size());
    if (count >= FRowCount) {
        DeleteRows(0, FRowCount);
        return;
    }
    PassChangeDoor();
    if (Rows.front() <= FCurrent.Y) HideEditor();
    DeleteRowListData(Rows);
    std::size_t k = 0;
    std::size_t to = std::size_t(Rows.front());
    for (std::size_t r = to; r < FRowHeights.size(); ++r) {
        if (k < Rows.size() && Rows[k] == int(r)) {
            ++k;
            continue;
        }
        FRowHeights[to++] = FRowHeights[r];
    }
    std::fill(FRowHeights.begin() + std::ptrdiff_t(to), FRowHeights.end(), FDefaultRowHeight);
    ++FRowHeightsStamp;
    const int newCount = FRowCount - count;
    ShiftCoords(false, [&Rows, newCount](int v) {
        if (v < Rows.front()) return v;
        const auto at = std::lower_bound(Rows.begin(), Rows.end(), v);
        if (at != Rows.end() && *at == v) return newCount - 1;
        return v - int(at - Rows.begin());
    });
    FinishRowChange(newCount);
}

void TCustomGrid::DeleteRowListData(const std::vector<int>& Rows)
{
    std::size_t end = Rows.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && Rows[start - 1] == Rows[start] - 1) --start;
        DeleteRowsData(Rows[start], int(end - start));
        end = start;
    }
}

void TCustomGrid::FinishRowChange(int NewRowCount)
{
    if (NewRowCount != FRowCount) ChangeSize(FColCount, NewRowCount);
    else RowHeightsChanged();
}

// The base grid's text editor writes its cell back through the steps
// themselves (a move, a hide): nothing of its own is left to end.
void TCustomGrid::ChangeComing(TGridChange) { FChangeWatch = false; }

void TCustomGrid::DeleteColumnData(int) {}
void TCustomGrid::DeleteRowsData(int, int) {}
void TCustomGrid::InsertColumnData(int) {}
void TCustomGrid::InsertRowsData(int, int) {}
void TCustomGrid::MoveColumnData(int, int) {}
void TCustomGrid::MoveRowData(int, int) {}
void TCustomGrid::ReorderRowsData(int, const std::vector<int>&) {}

void TCustomGrid::MoveLine(bool horizontal, int FromIndex, int ToIndex)
{
    const int count = horizontal ? FColCount : FRowCount;
    CheckIndex(FromIndex, count);
    CheckIndex(ToIndex, count);
    if (FromIndex == ToIndex) return;
    PassChangeDoor();
    UpdateText();
    // Data and sizes move here together, so a moved step that is overridden
    // without calling inherited cannot part them.
    if (horizontal) MoveColumnData(FromIndex, ToIndex);
    else MoveRowData(FromIndex, ToIndex);
    MoveItem(horizontal ? FColWidths : FRowHeights, FromIndex, ToIndex);
    if (!horizontal) ++FRowHeightsStamp;
    ShiftCoords(horizontal, [FromIndex, ToIndex](int v) { return MovedIndex(v, FromIndex, ToIndex); });
    ClampCurrent();
    if (horizontal) ColumnMoved(FromIndex, ToIndex);
    else RowMoved(FromIndex, ToIndex);
    UpdateScrollRange();
    InvalidateGrid();
    UpdateEdit();
}

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex)
{
    MoveLine(true, FromIndex, ToIndex);
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex)
{
    MoveLine(false, FromIndex, ToIndex);
}

void TCustomGrid::ScaleBy(int M, int D)
{
    ChangeScale(M, D);
}

void TCustomGrid::ChangeScale(int M, int D)
{
    if (M == D || D == 0) return;
    auto scale = [M, D](int v) { return std::max(0, int((long long)v * M / D)); };
    FDefaultColWidth = scale(FDefaultColWidth);
    FDefaultRowHeight = scale(FDefaultRowHeight);
    for (int& w : FColWidths) w = scale(w);
    for (int& h : FRowHeights) h = scale(h);
    ++FRowHeightsStamp;
    ColWidthsChanged();
    RowHeightsChanged();
}

void TCustomGrid::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    Accept = false;
    if (!OnDragOver) return;
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
}

// ---- The virtual steps' base behaviour ------------------------------------------------------
void TCustomGrid::DrawCell(int, int, const TRect&, TGridDrawState) {}

bool TCustomGrid::SelectCell(int, int)
{
    return true;
}

void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}

void TCustomGrid::ColWidthsChanged()
{
    UpdateScrollRange();
    InvalidateGrid();
    UpdateEdit();
}

void TCustomGrid::RowHeightsChanged()
{
    UpdateScrollRange();
    InvalidateGrid();
    UpdateEdit();
}

void TCustomGrid::SizeChanged(int, int) {}

void TCustomGrid::TopLeftChanged()
{
    UpdateEdit();
}

void TCustomGrid::FixedCellClick(int ACol, int ARow)
{
    if (OnFixedCellClick) OnFixedCellClick(this, ACol, ARow);
}
