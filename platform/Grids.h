#pragma once
// The platform's grids: TCustomGrid < TCustomDrawGrid < TDrawGrid <
// TStringGrid (< TObjStringGrid, which adds nothing). A grid is a custom
// control that paints its cells on its own canvas; rows and columns have
// their own sizes, the first FixedRows rows and FixedCols columns stay in
// place while the rest scrolls, and one cell is current (Col, Row) with an
// anchor that spans the selection.
//
// Input keeps the layered order of every control:
//   message handler (WMKeyDown, WMChar, WMLButtonDown ...) -> inherited
//   handler -> virtual step (KeyDown, KeyPress, MouseDown ...) -> event.
// The grid's work happens in the virtual steps, after the inherited step has
// fired the event, so an OnKeyDown handler that clears the key stops it.
// Every step a descendant refines is virtual.
//
// Scroll bars run from 0 to 127: position p stands for the top row
// FixedRows + p * (last top row - FixedRows) / 127, and likewise for columns.
// The page is the share of the scrolling rows (columns) in view, out of 128,
// so the thumb's length shows how much of the grid is seen.

#include "platform/GridCellRow.h"
#include "platform/GridCellText.h"
#include "platform/LargeBlocks.h"
#include "platform/ScrollBars.h"
#include "platform/StdCtrls.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TCustomGrid;

// A grid operation on a cell or count that the grid cannot have.
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};

// A cell (X = column, Y = row).
struct TGridCoord {
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TGridCoord&) const = default;
};

// A block of cells, both corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr TGridCoord TopLeft() const { return {Left, Top}; }
    constexpr TGridCoord BottomRight() const { return {Right, Bottom}; }
    constexpr bool operator==(const TGridRect&) const = default;
};
constexpr TGridRect GridRect(TGridCoord a, TGridCoord b)
{
    return {a.X < b.X ? a.X : b.X, a.Y < b.Y ? a.Y : b.Y, a.X < b.X ? b.X : a.X, a.Y < b.Y ? b.Y : a.Y};
}
constexpr bool PointInGridRect(int col, int row, const TGridRect& r)
{
    return col >= r.Left && col <= r.Right && row >= r.Top && row <= r.Bottom;
}

enum class TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking, goFixedRowClick, goFixedColClick, goFixedHotTrack
};
using TGridOptions = TSet<TGridOption>;
constexpr TGridOption goFixedVertLine = TGridOption::goFixedVertLine, goFixedHorzLine = TGridOption::goFixedHorzLine,
                      goVertLine = TGridOption::goVertLine, goHorzLine = TGridOption::goHorzLine,
                      goRangeSelect = TGridOption::goRangeSelect,
                      goDrawFocusSelected = TGridOption::goDrawFocusSelected,
                      goRowSizing = TGridOption::goRowSizing, goColSizing = TGridOption::goColSizing,
                      goRowMoving = TGridOption::goRowMoving, goColMoving = TGridOption::goColMoving,
                      goEditing = TGridOption::goEditing, goTabs = TGridOption::goTabs,
                      goRowSelect = TGridOption::goRowSelect,
                      goAlwaysShowEditor = TGridOption::goAlwaysShowEditor,
                      goThumbTracking = TGridOption::goThumbTracking,
                      goFixedRowClick = TGridOption::goFixedRowClick,
                      goFixedColClick = TGridOption::goFixedColClick,
                      goFixedHotTrack = TGridOption::goFixedHotTrack;
// What a new grid has.
constexpr TGridOptions DefaultGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};

enum class TGridDrawStateItem { gdSelected, gdFocused, gdFixed, gdRowSelected, gdHotTrack, gdPressed };
using TGridDrawState = TSet<TGridDrawStateItem>;
constexpr TGridDrawStateItem gdSelected = TGridDrawStateItem::gdSelected,
                             gdFocused = TGridDrawStateItem::gdFocused, gdFixed = TGridDrawStateItem::gdFixed,
                             gdRowSelected = TGridDrawStateItem::gdRowSelected,
                             gdHotTrack = TGridDrawStateItem::gdHotTrack, gdPressed = TGridDrawStateItem::gdPressed;

enum class TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
constexpr TGridState gsNormal = TGridState::gsNormal, gsSelecting = TGridState::gsSelecting,
                     gsRowSizing = TGridState::gsRowSizing, gsColSizing = TGridState::gsColSizing,
                     gsRowMoving = TGridState::gsRowMoving, gsColMoving = TGridState::gsColMoving;

// Where a dragged object is relative to a control it passes over.
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
constexpr TDragState dsDragEnter = TDragState::dsDragEnter, dsDragLeave = TDragState::dsDragLeave,
                     dsDragMove = TDragState::dsDragMove;

// A drag passing over a control: WParam is the TDragState, LParam points to
// a TDragOverInfo; the control answers in its Accept.
constexpr UINT CM_DRAG = CM_BASE + 36;
struct TDragOverInfo {
    TObject* Source = nullptr;
    TPoint Pos;   // client coordinates
    bool Accept = false;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
constexpr TScrollStyle ssNone = TScrollStyle::ssNone, ssHorizontal = TScrollStyle::ssHorizontal,
                       ssVertical = TScrollStyle::ssVertical, ssBoth = TScrollStyle::ssBoth;

// ---- Events ----------------------------------------------------------------------
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const String& Value)>;
using TFixedCellClickEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// ---- The inplace editor ------------------------------------------------------------
// The edit box the grid shows over the current cell. The grid creates it
// through its CreateEditor factory, fills it from GetEditText and writes it
// back through SetEditText when it hides (UpdateText). Keys that move
// between cells (Up, Down, Page Up/Down, Tab with goTabs, Ctrl+Home/End) go
// to the grid; Enter and Escape go to the grid's key-press step first.
class TInplaceEdit : public TEdit {
public:
    explicit TInplaceEdit(TCustomGrid* AGrid);
    ~TInplaceEdit() override;

    TCustomGrid* Grid() const { return FGrid; }
    // The mask the grid asked for; kept for descendants, not enforced here.
    const String& EditMask() const { return FEditMask; }
    void SetEditMask(const String& value) { FEditMask = value; }

    // Places the editor over a rectangle of the grid's client area and shows it.
    virtual void Move(const TRect& Loc);
    // Hides the editor without touching the cell.
    virtual void HideEditor();
    // Fills the editor from the grid's current cell (text, limit, mask).
    virtual void UpdateContents();
    // Drops the selection, the caret at the end.
    virtual void Deselect();

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    // Hands a key-down to the grid's key step; true when the grid took it.
    bool SendToGrid(WORD& Key, TShiftState Shift);

private:
    TCustomGrid* FGrid;
    String FEditMask;
};

// ---- The cell store ----------------------------------------------------------------
// Texts and object slots of a string grid. Any non-negative cell can be
// written, beyond the grid's counts too; cells are kept when the counts
// shrink. One growable row per grid row: a cell is found in constant time.
class TGridCellStore {
public:
    struct Cell {
        TGridCellText Text;
        TObject* Object = nullptr;
    };
    // Rows come from slabs, not one heap block each: a table's rows are
    // many and alike. Moved out of the store they stay valid anywhere.
    using Row = TGridCellRow<Cell>;
    // A million rows' list is 16 MB: it comes in huge pages.
    using RowList = LargeBlocks::Vector<Row>;

    String Text(int ACol, int ARow) const;
    // The stored text as a view (an empty one for a cell never written),
    // valid until the cell changes: reading many cells without a copy of
    // each. What is kept of it is a text of its own (toString()).
    QStringView TextRef(int ACol, int ARow) const;
    // The stored string itself, for the grid's own passes that compare
    // stored texts where they lie while the store stays as it is (sort,
    // filter, search). A copy of it points into the cell's block and is as
    // short-lived (see TGridCellText): never keep one; Text() is the one to keep.
    const String& InPlaceText(int ACol, int ARow) const;
    // Asks memory for a cell, or for its text, a while before it is read: a
    // scan down a large table's column otherwise waits on every row. The
    // cell's place is known from the row list alone; its text from the cell.
    // Always inlined: a call that only asks memory ahead changes nothing the
    // compiler can see, and GCC drops the ones it leaves out of line.
    [[gnu::always_inline]] void PrefetchCell(int ACol, int ARow) const noexcept
    {
        if (std::size_t(unsigned(ARow)) >= FRows.size()) return;
        const Row& row = FRows[std::size_t(ARow)];
        if (std::size_t(unsigned(ACol)) < row.size()) __builtin_prefetch(row.data() + ACol);
    }
    void PrefetchText(int ACol, int ARow) const { __builtin_prefetch(InPlaceText(ACol, ARow).constData()); }
    // The cell itself where one is kept, null where none was ever written:
    // a scan down a column reads text and object from one place, no call
    // per cell.
    const Cell* CellAt(int ACol, int ARow) const noexcept
    {
        if (std::size_t(unsigned(ARow)) >= FRows.size()) return nullptr;
        const Row& row = FRows[std::size_t(ARow)];
        return std::size_t(unsigned(ACol)) < row.size() ? row.data() + ACol : nullptr;
    }
    void SetText(int ACol, int ARow, const String& value)
    {
        // A cell its row has room for is written in place: a row is made as
        // wide as the grid when its first cell comes, so a filling table
        // writes every other cell of the row here. A negative index wraps
        // past any size.
        if (std::size_t(unsigned(ARow)) < FRows.size()) {
            Row& row = FRows[std::size_t(ARow)];
            if (std::size_t(unsigned(ACol)) < row.size()) {
                row[std::size_t(ACol)].Text.Assign(value);
                return;
            }
        }
        StoreText(ACol, ARow, value);
    }
    void SetText(int ACol, int ARow, String&& value);
    // The cell's text moved out; the cell keeps an empty one.
    String TakeText(int ACol, int ARow);
    TObject* Object(int ACol, int ARow) const;
    void SetObject(int ACol, int ARow, TObject* value);
    // A whole row's cells moved out (the row keeps none) or moved in over
    // what the row held: hidden rows travel without a copy of each cell.
    Row TakeRow(int ARow);
    void PutRow(int ARow, Row&& cells);

    // Rows and columns kept (at least the highest written index + 1).
    int RowCapacity() const { return int(FRows.size()); }
    int ColCapacity(int ARow) const;

    void DeleteRow(int ARow) { DeleteRows(ARow, 1); }
    void InsertRow(int ARow) { InsertRows(ARow, 1); }
    // Many rows in one pass; rows past the kept ones cost nothing.
    void DeleteRows(int ARow, int Count);
    void InsertRows(int ARow, int Count);
    // Row First + i takes what row Order[i] held; Order is a permutation of
    // First .. First + size - 1.
    void ReorderRows(int First, const std::vector<int>& Order);
    // The same for an order its caller has already found to be a
    // permutation: the rows move without a second look at it.
    void ReorderPermutation(int First, const std::vector<int>& Order);
    // Drops the rows named (ascending, each once); the rest close up in one pass.
    void DeleteRowList(const std::vector<int>& Rows);
    void DeleteColumn(int ACol);
    // Told of each object a column change moved, with its new place: the
    // caller updates what the object knows of its cell in the same pass.
    using ObjectMoved = std::function<void(TObject* Object, int ACol, int ARow)>;
    // Drops Count cells from ACol on in every row; the cells up to Limit
    // close up and the rows keep their room, so a column inserted again
    // needs no new block. Cells from Limit on (beyond the grid's columns)
    // stay where they are: in such a row the cells left behind are emptied.
    void DeleteColumns(int ACol, int Count, int Limit, const ObjectMoved& Moved = {});
    void InsertColumn(int ACol, const ObjectMoved& Moved = {});
    // Moves a row (column) to `to`; the ones between shift by one towards `from`.
    void MoveRow(int from, int to);
    void MoveColumn(int from, int to);
    TGridCellStore() = default;
    TGridCellStore(const TGridCellStore&) = delete;
    TGridCellStore& operator=(const TGridCellStore&) = delete;
    ~TGridCellStore();
    void Clear();
    // Room for the rows a grid of ARows will write, taken in one block: a
    // filling table then neither moves its rows to ever larger blocks nor
    // touches the memory of the blocks it leaves. Untouched room costs no
    // pages; a little more each time still grows geometrically.
    void ReserveRows(int ARows);
    // The cells a row is made with when its first cell is written (the
    // grid's columns): one block, never grown, for a row the table fills
    // left to right. Rows wider than a slab block grow as they are written.
    void SetRowRoom(int ACols);

    // Index limits against runaway writes.
    static constexpr int MaxRows = 1 << 24;
    static constexpr int MaxCols = 1 << 16;

private:
    const Cell* Find(int ACol, int ARow) const;
    Cell& Touch(int ACol, int ARow);
    template <class S>
    void StoreText(int ACol, int ARow, S&& value);
    RowList FRows;
    // The list a reorder gathers the rows into, kept with the emptied rows
    // it leaves (a few words a row): a fresh one would be fresh pages.
    RowList FSpare;
    int FWidest = 0;   // the longest row so far: new rows get room for as many cells
    int FRoom = 0;     // the cells a new row is made with
    // Drops every row; a large table's freed heap goes back to the system.
    void Release() noexcept;
};

// What a change passing a grid's change door touches: cell texts and
// objects only, or the rows and columns themselves.
enum class TGridChange { Cells, Lines };

// ---- TCustomGrid -------------------------------------------------------------------
class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    // ---- The change door ----
    // Every change of cells, rows or columns passes here before it moves
    // anything: the store's writes, the row and column steps below, and an
    // operation of a descendant that reads cells before it writes them.
    // What is open over the cells (an edit) ends here first, by the
    // descendant's own rule (ChangeComing). While nothing is open the door
    // costs one test: a grid watches it only from the moment it opens
    // something that a change must end (WatchChanges).
    void PassChangeDoor(TGridChange What = TGridChange::Lines)
    {
        if (FChangeWatch) ChangeComing(What);
    }

    // ---- Dimensions ----
    int ColCount() const { return FColCount; }
    void SetColCount(int value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int value);
    int FixedCols() const { return FFixedCols; }
    // Raises EInvalidGridOperation unless 0 <= value < ColCount.
    void SetFixedCols(int value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int value);
    int ColWidths(int index) const;
    void SetColWidths(int index, int value);
    int RowHeights(int index) const;
    void SetRowHeights(int index, int value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    // Sets every column to the width.
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value);

    // ---- Current cell, selection, scrolling ----
    int Col() const { return FCurrent.X; }
    void SetCol(int value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int value);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int value);
    // Scrolling cells wholly visible (at least 1 while there are any).
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // The highlighted block; whole rows with goRowSelect. Moving the current
    // cell or the anchor makes it the block between the two again.
    TGridRect Selection() const;
    // Highlights the block and nothing else: the current cell and the anchor
    // stay, and nothing scrolls. A block outside the grid highlights nothing.
    void SetSelection(const TGridRect& value);
    TGridCoord Anchor() const { return FAnchor; }
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    TGridState GridState() const { return FGridState; }

    // ---- Geometry ----
    // The cell's rectangle in the client area, cut at the client's right and
    // bottom edges; empty for a cell scrolled out of view.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a client point; (-1, -1) parts outside the cells.
    TGridCoord MouseCoord(int X, int Y) const;
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    // The pixel rectangle of a block of visible cells.
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
    // Width and height of the painted cell area (at most the client area).
    int GridWidth() const;
    int GridHeight() const;
    TRect ClientRect() const override;

    // ---- Rows and columns ----
    void DeleteColumn(int ACol);
    void DeleteRow(int ARow);
    void InsertColumn(int ACol);
    void InsertRow(int ARow);
    // Many rows at once, in one pass, with one scroll-range update and one
    // repaint. DeleteRows keeps at least one row.
    void InsertRows(int ARow, int Count);
    void DeleteRows(int ARow, int Count);
    // Row First + i takes row Order[i] (a permutation of First .. First +
    // size - 1), with its height and data; the current cell stays on its row.
    void ReorderRows(int First, const std::vector<int>& Order);
    // Deletes the rows named (ascending, each once) in one pass: the rows
    // between close up in order, with their heights. A coordinate on a
    // deleted row goes to the last row left; at least one row stays.
    void DeleteRowList(const std::vector<int>& Rows);
    // Moves the column (row) and what belongs to it: its data (through the
    // MoveColumnData / MoveRowData step), width (height), the current cell,
    // anchor and selection; then the ColumnMoved (RowMoved) step, which only
    // notifies.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);

    // Scales the column widths, row heights and default sizes by M / D.
    void ScaleBy(int M, int D);

    // ---- Inplace editor ----
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool value);
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

    // ---- Repainting ----
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid();
    void InvalidateEditor();
    // A pixel area is repainted as asked. A block of cells is repainted with
    // every area one of its shown cells is drawn with (CellArea), and with
    // the pixels their drawing reaches into the cells beside them
    // (NeighbourReach), so nothing drawn for the old state stays behind.
    using TWinControl::InvalidateRect;
    void InvalidateRect(const TGridRect& ARect);

    // ---- Events ----
    TFixedCellClickEvent OnFixedCellClick;
    TDragOverEvent OnDragOver;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
    friend class TInplaceEdit;

    // ---- The change door ----
    // A change is coming through the door while it is watched. The base grid
    // ends nothing here (its steps write its text editor back themselves)
    // and stops watching.
    virtual void ChangeComing(TGridChange What);
    void WatchChanges(bool On) { FChangeWatch = On; }

    // Left and Right go the way they point: in a grid laid out right to left
    // that is towards the later and the earlier columns. The key a step
    // along the columns reads; any other key as it is.
    WORD KeyAlongColumns(WORD Key) const;
    // A grid laid out right to left runs its columns from the client's right
    // edge: a span [a, b) along the columns stands at [W - b, W - a) of the
    // client (W its width), and a client pixel x at W - 1 - x along the
    // columns. Each is its own inverse, so what a cell lays out in its mirror
    // comes back to the client through the same call.
    TRect ClientFromLayout(const TRect& r) const;
    int LayoutX(int X) const;

    // ---- Virtual steps ----
    // Paints one visible cell; the base paints nothing.
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
    // A descendant that draws a block of cells as one (a merged area) names
    // the block a cell belongs to, in the columns and rows the grid shows;
    // the base draws every cell alone. HasCellAreas says whether any such
    // block may be there, so that a grid without any asks about no cell.
    virtual bool HasCellAreas() const;
    virtual TGridRect CellArea(int ACol, int ARow);
    // How far a cell's drawing may reach past its lines into the cells
    // beside it; the base draws inside its cells.
    virtual int NeighbourReach() const;
    // May the cell become current?
    virtual bool SelectCell(int ACol, int ARow);
    // Whether the selecting drag under way stretches a range rather than
    // moving the current cell, and the cell that stays while it does. The
    // base stretches from the current cell when ranges may be selected and
    // cells are not edited; a descendant that takes a drag over (a grip on
    // the selection) answers for it whatever the options say.
    virtual bool DragStretchesRange(TGridCoord& Fixed) const;
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    virtual void TopLeftChanged();
    virtual void FixedCellClick(int ACol, int ARow);
    // Data steps of row and column insertion, deletion, moving and
    // reordering; the base keeps no data. They run before the sizes move.
    virtual void DeleteColumnData(int ACol);
    virtual void DeleteRowsData(int ARow, int Count);
    virtual void InsertColumnData(int ACol);
    virtual void InsertRowsData(int ARow, int Count);
    virtual void MoveColumnData(int FromIndex, int ToIndex);
    virtual void MoveRowData(int FromIndex, int ToIndex);
    // Only with an order ReorderRows found to be a permutation of the block.
    virtual void ReorderRowsData(int First, const std::vector<int>& Order);
    // ReorderRows for an order its caller has already found to be a
    // permutation of the block (a sort's own): a table's worth of rows is
    // not looked over a second time.
    void ReorderCheckedRows(int First, const std::vector<int>& Order);
    // By default each run of the rows goes through DeleteRowsData, last first.
    virtual void DeleteRowListData(const std::vector<int>& Rows);
    // A drag passes over the grid: OnDragOver decides; no handler refuses.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    // The window is scaled by M / D (ScaleBy).
    virtual void ChangeScale(int M, int D);
    // What a left press at (X, Y) starts: gsColSizing or gsRowSizing with the
    // column (row), the pointer position and its offset from the border; else
    // gsNormal. A descendant may refuse or move the sizing; the pointer shape
    // over the grid follows the same answer.
    virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs);

    // Editor protocol.
    virtual TInplaceEdit* CreateEditor();
    virtual bool CanEditShow();
    virtual bool CanEditModify();
    virtual bool CanEditAcceptKey(QChar Key);
    virtual bool CanGridAcceptKey(WORD Key, TShiftState Shift);
    virtual String GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const String& Value);
    virtual String GetEditMask(int ACol, int ARow);
    virtual int GetEditLimit();
    virtual void ShowEditor();
    virtual void HideEditor();
    virtual void ShowEditorChar(QChar Ch);
    // Writes the editor's text into the current cell (SetEditText) when it changed.
    virtual void UpdateText();
    // Places (or hides) the editor after a move, a scroll or a size change.
    virtual void UpdateEdit();

    // Moves of the current cell: may be refused by SelectCell; MoveAnchor
    // collapses the selection to the new cell; Show scrolls it into view.
    virtual void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    virtual void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveAnchor(const TGridCoord& NewAnchor);
    void MoveTopLeft(int ALeft, int ATop);
    // Scrolls so that the cell is wholly visible.
    void ClampInView(const TGridCoord& Coord);
    // The largest LeftCol and TopRow that still fill the client area.
    TGridCoord MaxTopLeft() const;

    // Scroll bars.
    virtual void ModifyScrollBar(int ScrollBar, int ScrollCode, int Pos, bool UseRightToLeft);
    void UpdateScrollRange();
    void UpdateScrollPos();

    // Control steps.
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    void Resize() override;
    void CreateWnd() override;

    // Message handlers.
    void WndProc(TMessage& Message) override;
    void WMChar(TWMKey& Message) override;
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    void WMSetFocus(TWMSetFocus& Message) override;
    void WMKillFocus(TWMKillFocus& Message) override;
    void WMSize(TWMSize& Message) override;
    void WMTimer(TWMTimer& Message) override;
    void WMHScroll(TWMScroll& Message) override;
    void WMVScroll(TWMScroll& Message) override;
    void WMCancelMode(TWMCancelMode& Message) override;
    void WMEraseBkgnd(TWMEraseBkgnd& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;

    // Sizing and moving by mouse: what lies under a point of the fixed cells.
    // Index is the column (row) whose right (bottom) border is under the
    // point, Pos that border's pixel coordinate.
    bool IsColSizingPoint(int X, int Y, int& Index, int& Pos) const;
    bool IsRowSizingPoint(int X, int Y, int& Index, int& Pos) const;
    // Where a drag of the column (row) drops: the scrolling column (row) under the point.
    int MoveTargetCol(int X) const;
    int MoveTargetRow(int Y) const;

    // ---- State ----
    TGridState FGridState = gsNormal;
    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TGridRect FSelection{1, 1, 1, 1};
    TGridCoord FTopLeft{1, 1};
    TInplaceEdit* FInplaceEdit = nullptr;   // owned as a component of the grid
    bool FEditorMode = false;
    // Column or row being sized: its index, the pointer's position and the
    // offset between the pointer and the border at the press.
    int FSizingIndex = -1;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    // Column or row being moved: where it came from and where it would go.
    int FMoveIndex = -1;
    int FMovePos = -1;
    // The fixed cell under the pointer (goFixedHotTrack) and the one pressed.
    TGridCoord FHotTrackCell{-1, -1};
    TGridCoord FPressedCell{-1, -1};

private:
    // One axis of the grid as painted now: the cells along it, their sizes and
    // where the fixed and the scrolling ones lie in the client area.
    struct TAxis {
        const std::vector<int>* Sizes = nullptr;
        int LineWidth = 0;
        int Extent = 0;          // client width or height
        int Count = 0;
        int FixedCount = 0;
        int First = 0;           // LeftCol or TopRow
        int FixedBoundary = 0;   // end of the fixed cells (lines included)
        int LastFullVisible = 0; // last scrolling cell wholly inside the client area
        int LastVisible = 0;     // last scrolling cell at least partly inside it
        int GridBoundary = 0;    // end of the painted cells, at most Extent
        int Size(int i) const { return (*Sizes)[std::size_t(i)]; }
    };
    TAxis Axis(bool horizontal) const;
    int ScrollPosFor(bool horizontal) const;
    int CellFromScrollPos(bool horizontal, int pos) const;
    void ScrollStep(bool horizontal, int code, int pos);
    void SelectionMoved(const TGridRect& OldSel);
    // The selection becomes the block between the current cell and the anchor.
    void SelectionFromCurrent(const TGridRect& OldSel);
    // Row or column indexes shifted by an insertion, deletion or move.
    void ShiftCoords(bool horizontal, const std::function<int(int)>& Map);
    void FinishRowChange(int NewRowCount);
    void ChangeSize(int NewColCount, int NewRowCount);
    // The one body behind each column and row pair of the same name.
    void SetFixedCount(bool horizontal, int value);
    void MoveLine(bool horizontal, int FromIndex, int ToIndex);
    // A point on the border after a column (or row) in the fixed header across it.
    bool IsSizingPoint(bool horizontal, int along, int across, int& Index, int& Pos) const;
    int MoveTarget(bool horizontal, int pos) const;
    void ClampCurrent();
    void SyncScrollBars();
    void SetPointerCursor(TCursor cursor);
    void StartTimer();
    void StopTimer();
    void TimedScroll();
    bool CanRangeSelect() const;
    // The selecting drag reached the cell: the range stretches to it or the
    // current cell moves there.
    void DragSelectTo(const TGridCoord& Cell);
    // The range becomes the block from Fixed to the new anchor.
    void StretchRange(const TGridCoord& Fixed, const TGridCoord& NewAnchor);
    int LineWidthFor(bool horizontal) const;
    // The first row below the top row that cannot show in the control.
    int RowReachEnd() const;
    // Pixel start of a visible cell along an axis; false when it is not shown.
    bool CellStart(bool horizontal, int index, int& start) const;
    static bool CellStartOn(const TAxis& a, int index, int& start);
    bool AxisSpan(bool horizontal, int from, int to, int& p0, int& p1) const;
    int CellAt(bool horizontal, int pos) const;
    TGridDrawState StateOf(int ACol, int ARow) const;
    // The block grown over every area that one of its shown cells belongs to.
    TGridRect WithCellAreas(const TGridRect& ARect);
    void PaintCellLines(TCanvas& canvas, int ACol, int ARow, const TRect& r);

    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    // Moves on with every change to FRowHeights: what was worked out from
    // the heights is known to be stale.
    int FRowHeightsStamp = 0;
    struct TRowReach {
        int Top = -1;
        int Extent = -1;
        int LineWidth = -1;
        int Stamp = -1;
        int Rows = -1;
        int End = 0;
    };
    mutable TRowReach FRowReach;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TColor FFixedColor = clBtnFace;
    bool FDefaultDrawing = true;
    TGridOptions FOptions = DefaultGridOptions;
    TScrollStyle FScrollBars = ssBoth;
    bool FUpdatingScrollBars = false;
    TWindowScrollBars FBars{this};
    bool FTimerRunning = false;
    // The cell the editor was filled from, and the text it got.
    TGridCoord FEditCell{-1, -1};
    String FEditOrig;
    bool FChangeWatch = false;
};

// ---- TCustomDrawGrid -----------------------------------------------------------------
// Hands the steps to events: each visible cell to OnDrawCell, the may-select
// query to OnSelectCell, moves to OnColumnMoved and OnRowMoved, the editor's
// text to OnGetEditText, OnSetEditText and OnGetEditMask.
class TCustomDrawGrid : public TCustomGrid {
public:
    explicit TCustomDrawGrid(TComponent* AOwner);

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TNotifyEvent OnTopLeftChanged;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TGetEditEvent OnGetEditMask;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void TopLeftChanged() override;
    String GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const String& Value) override;
    String GetEditMask(int ACol, int ARow) override;
};

class TDrawGrid : public TCustomDrawGrid {
public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}
};

// ---- TStringGrid ---------------------------------------------------------------------
// A draw grid with a text and an object slot per cell (the grid does not own
// the objects). The default drawing writes the cell's text; moves carry the
// cells along; the editor edits the cell's text.
class TStringGrid : public TDrawGrid {
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    // Any non-negative cell, beyond the counts too; a negative one reads
    // empty and ignores writes.
    String Cells(int ACol, int ARow) const { return FStore.Text(ACol, ARow); }
    // Filling a table writes every cell through here: the store's common
    // steps, and a window about to repaint whole, take no call.
    void SetCells(int ACol, int ARow, const String& value)
    {
        PassChangeDoor(TGridChange::Cells);
        if (CellWriteWatch) CellWriteWatch(this, ACol, ARow, value);
        FStore.SetText(ACol, ARow, value);
        if (HandleAllocated() && !WholeInvalid()) InvalidateCell(ACol, ARow);
    }
    TObject* Objects(int ACol, int ARow) const { return FStore.Object(ACol, ARow); }
    void SetObjects(int ACol, int ARow, TObject* value);
    // A row's (column's) texts and objects up to ColCount (RowCount).
    std::unique_ptr<TStringList> Rows(int ARow) const;
    void SetRows(int ARow, const TStringList& value);
    // The same for a row as wide as ACount cells: the cells of columns
    // beyond ColCount (hidden ones) travel with the row.
    std::unique_ptr<TStringList> Rows(int ARow, int ACount) const;
    void SetRows(int ARow, const TStringList& value, int ACount);
    std::unique_ptr<TStringList> Cols(int ACol) const;
    void SetCols(int ACol, const TStringList& value);

    const TGridCellStore& Store() const { return FStore; }
    // Told of every cell write, before it; empty in the program, set by tests that count an edit's writes.
    inline static void (*CellWriteWatch)(TStringGrid* Grid, int ACol, int ARow, const String& Value) = nullptr;

protected:
    // The store's text moved out of a cell or into it, without a repaint:
    // for rows carried away and back in bulk, repainted once by the caller.
    String TakeCellText(int ACol, int ARow)
    {
        PassChangeDoor(TGridChange::Cells);
        return FStore.TakeText(ACol, ARow);
    }
    void PutCellText(int ACol, int ARow, String&& value)
    {
        PassChangeDoor(TGridChange::Cells);
        FStore.SetText(ACol, ARow, std::move(value));
    }
    TGridCellStore::Row TakeCellRow(int ARow)
    {
        PassChangeDoor(TGridChange::Lines);
        return FStore.TakeRow(ARow);
    }
    void PutCellRow(int ARow, TGridCellStore::Row&& cells)
    {
        PassChangeDoor(TGridChange::Lines);
        FStore.PutRow(ARow, std::move(cells));
    }
    void DeleteCellColumns(int ACol, int Count, int Limit, const TGridCellStore::ObjectMoved& Moved)
    {
        PassChangeDoor(TGridChange::Lines);
        FStore.DeleteColumns(ACol, Count, Limit, Moved);
    }
    void InsertCellColumn(int ACol, const TGridCellStore::ObjectMoved& Moved)
    {
        PassChangeDoor(TGridChange::Lines);
        FStore.InsertColumn(ACol, Moved);
    }
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    String GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const String& Value) override;
    void DeleteColumnData(int ACol) override;
    void DeleteRowsData(int ARow, int Count) override;
    void InsertColumnData(int ACol) override;
    void InsertRowsData(int ARow, int Count) override;
    void MoveColumnData(int FromIndex, int ToIndex) override;
    void MoveRowData(int FromIndex, int ToIndex) override;
    void ReorderRowsData(int First, const std::vector<int>& Order) override;
    void SizeChanged(int OldColCount, int OldRowCount) override;
    void DeleteRowListData(const std::vector<int>& Rows) override;

private:
    TGridCellStore FStore;
};

class TObjStringGrid : public TStringGrid {
public:
    explicit TObjStringGrid(TComponent* AOwner) : TStringGrid(AOwner) {}
};
