#pragma once
// The base of every grid: the platform's string grid plus per-cell
// properties kept in the cells' object slots, merged cells, the cell text
// path every caller uses (GetCellEx / SetCellEx), its own cell painting
// frame, and an optional undo/redo component that records cell changes
// (grid/ZvGridUndo.h).
//
// Column indexes here are real ones: the string grid hides columns by
// lowering the platform's column count while their cells keep their place,
// so the store accepts any column below TotalColCount.

#include "grid/ZvGridUndo.h"
#include "grid/support/ZvGridTypes.h"

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Grids.h"

#include <memory>
#include <vector>

class TBaseGrid;

// The grid's exception: a fixed English message.
class EZvGridError : public Exception {
public:
    using Exception::Exception;
};

enum class TGridSelectionStyle { ssDefault, ssVista, ssWin7, ssOffice2007 };
enum class THoverRowCell { hcNormal, hcFixed, hcSelected };
using THoverRowCells = TSet<THoverRowCell>;

using TGetDisplWideTextEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;

// ---- Per-cell properties ---------------------------------------------------------------
// One per cell that needs one, owned by the grid through the cell's object
// slot. The visual fields start from the grid's look of the cell when the
// object is made (TBaseGrid::GetCellProperties).
class TCellProperties : public TPersistent {
public:
    TCellProperties(TBaseGrid* AOwnerGrid, int AOwnerCol, int AOwnerRow);
    ~TCellProperties() override;

    // Grouping a large table makes one for every row it lays out: from the
    // cell slabs they cost a bump of a pointer each, not a walk of the
    // heap's bins, and an ungrouped table's go back with their slab.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;

    TBaseGrid* OwnerGrid() const { return FOwnerGrid; }
    int OwnerCol() const { return FOwnerCol; }
    void SetOwnerCol(int v) { FOwnerCol = v; }
    int OwnerRow() const { return FOwnerRow; }
    void SetOwnerRow(int v) { FOwnerRow = v; }
    // The user's own object of the cell.
    std::uintptr_t CellObject() const { return FObject; }
    void SetCellObject(std::uintptr_t v) { FObject = v; }
    // The cell graphic (check box, image, node ...), not published.
    TObject* GraphicObject() const { return FGraphicObject; }
    void SetGraphicObject(TObject* v) { FGraphicObject = v; }
    TBrushStyle BrushStyle() const { return FLook->BrushStyle; }
    void SetBrushStyle(TBrushStyle v) { Put(&TLook::BrushStyle, v); }
    TColor BrushColor() const { return FLook->BrushColor; }
    void SetBrushColor(TColor v);
    TColor BrushColorTo() const { return FLook->BrushColorTo; }
    void SetBrushColorTo(TColor v);
    int FontSize() const { return FLook->FontSize; }
    void SetFontSize(int v) { Put(&TLook::FontSize, v); }
    TColor FontColor() const { return FLook->FontColor; }
    void SetFontColor(TColor v) { Put(&TLook::FontColor, v); }
    TFontStyles FontStyle() const { return FLook->FontStyle; }
    void SetFontStyle(TFontStyles v) { Put(&TLook::FontStyle, v); }
    int CellSpanY() const { return FLook->CellSpanY; }
    void SetCellSpanY(int v) { Put(&TLook::CellSpanY, v); }
    int CellSpanX() const { return FLook->CellSpanX; }
    void SetCellSpanX(int v) { Put(&TLook::CellSpanX, v); }
    int BorderWidth() const { return FLook->BorderWidth; }
    void SetBorderWidth(int v) { Put(&TLook::BorderWidth, v); }
    TColor BorderColor() const { return FLook->BorderColor; }
    void SetBorderColor(TColor v) { Put(&TLook::BorderColor, v); }
    TAlignment Alignment() const { return FLook->Alignment; }
    // Only stores: the next paint shows it.
    void SetAlignment(TAlignment v) { Put(&TLook::Alignment, v); }
    TVAlignment VAlignment() const { return FLook->VAlignment; }
    void SetVAlignment(TVAlignment v);
    int PaintID() const { return FLook->PaintID; }
    void SetPaintID(int v) { Put(&TLook::PaintID, v); }
    bool WordWrap() const { return FLook->WordWrap; }
    void SetWordWrap(bool v);
    bool IsBaseCell() const { return FLook->IsBaseCell; }
    void SetIsBaseCell(bool v) { Put(&TLook::IsBaseCell, v); }
    TColumnCalcType CalcType() const { return FLook->CalcType; }
    void SetCalcType(TColumnCalcType v) { Put(&TLook::CalcType, v); }
    TObject* CalcObject() const { return FLook->CalcObject; }
    void SetCalcObject(TObject* v) { Put(&TLook::CalcObject, v); }
    int NodeLevel() const { return FNodeLevel; }
    void SetNodeLevel(int v) { FNodeLevel = v; }
    TEditorType Editor() const { return FLook->Editor; }
    void SetEditor(TEditorType v) { Put(&TLook::Editor, v); }
    const String& FontName() const { return FLook->FontName; }
    void SetFontName(const String& v) { Put(&TLook::FontName, v); }
    bool ReadOnly() const { return FLook->ReadOnly; }
    void SetReadOnly(bool v) { Put(&TLook::ReadOnly, v); }
    TCellGradientDirection GradientDirection() const { return FLook->GradientDirection; }
    void SetGradientDirection(TCellGradientDirection v) { Put(&TLook::GradientDirection, v); }
    TControl* Control() const { return FLook->Control; }
    void SetControl(TControl* v) { Put(&TLook::Control, v); }

    // The base cell of the owner cell: itself unless it is covered by a merge.
    TPoint GetBaseCell() const;

    // Texts a grouping took out of the cell's record, each under the key of
    // the grouping that took it. Kept here, they go wherever the cell goes
    // (sorts, moves, hidden rows, column steps) and leave with the cell;
    // Assign copies none, a record owns its own. Parking under a key held
    // already keeps the first text: that one was the record's.
    void Park(int Key, const String& Text);
    // Takes the text parked under Key out; false when there is none.
    bool Unpark(int Key, String& Text);
    bool HasParked(int Key) const;
    bool HasAnyParked() const { return FParked != nullptr; }
    // Every parked text at once, for a step that hands a record's texts to
    // another cell of the record (a column kept in place while rows move).
    using TParked = std::vector<std::pair<int, String>>;
    std::unique_ptr<TParked> TakeParked() { return std::move(FParked); }
    void PutParked(std::unique_ptr<TParked> Parked) { FParked = std::move(Parked); }

    void Assign(TPersistent* source) override;

    // Everything a cell shows but its place, objects and node level. Most
    // cells of a grid look alike (every row grouping lays out gets
    // properties), so properties of one look share one block and a change
    // to a shared block is made on a copy.
    struct TLook {
        TBrushStyle BrushStyle = TBrushStyle::bsSolid;
        TColor BrushColor = clNone;
        TColor BrushColorTo = clNone;
        int FontSize = 0;
        TColor FontColor = clNone;
        TFontStyles FontStyle;
        int CellSpanY = -1;
        int CellSpanX = -1;
        int BorderWidth = 0;
        TColor BorderColor = 0;
        TAlignment Alignment = TAlignment::taLeftJustify;
        TVAlignment VAlignment = TVAlignment::vtaTop;
        int PaintID = 0;
        bool WordWrap = true;
        bool IsBaseCell = true;
        bool ReadOnly = false;
        TColumnCalcType CalcType = TColumnCalcType::acNONE;
        TObject* CalcObject = nullptr;
        TEditorType Editor = TEditorType::edNormal;
        String FontName;
        TCellGradientDirection GradientDirection = TCellGradientDirection::GradientVertical;
        TControl* Control = nullptr;

        bool operator==(const TLook&) const = default;
    };
    // Takes a whole look at once, shared with properties already of that
    // look where one is at hand (a fresh cell's look from the grid).
    void SetLook(const TLook& look);
    const TLook& Look() const { return *FLook; }

    // A look with the count of the properties holding it.
    struct TSharedLook;

private:
    template <class T, class V>
    void Put(T TLook::*field, const V& v)
    {
        if (FLook->*field == v) return;
        TLook look = *FLook;
        look.*field = v;
        SetLook(look);
    }
    void RepaintOwnerCell();

    TBaseGrid* FOwnerGrid;
    const TLook* FLook;
    std::uintptr_t FObject = 0;
    TObject* FGraphicObject = nullptr;
    int FOwnerCol;
    int FOwnerRow;
    int FNodeLevel = 0;
    // Rare and small: a pointer, not a list in every cell's properties.
    std::unique_ptr<TParked> FParked;
};

// The look a fresh properties object of a cell starts from: the grid's InitialCellProperties asked over
// a scratch font and brush, word wrap preset to the grid's. Made here only, whoever asks.
struct TFreshCellLook {
    TFreshCellLook(TBaseGrid& grid, int c, int r);

    TFont Font;
    TBrush Brush;
    TCellGradientDirection GD = TCellGradientDirection::GradientVertical;
    bool WW = true;
    TVAlignment VA = TVAlignment::vtaTop;
    TAlignment HA = TAlignment::taLeftJustify;
    TColor MirrorColor = clNone;
    TColor MirrorColorTo = clNone;
    TColor ColorTo = clNone;
};

// ---- The base grid ---------------------------------------------------------------------------
class TBaseGrid : public TObjStringGrid {
public:
    explicit TBaseGrid(TComponent* AOwner);
    ~TBaseGrid() override;

    // ---- Cell text and objects (real columns) ----
    String GetCellEx(int c, int r);
    void SetCellEx(int c, int r, const String& Value);
    // The raw stored text of exactly that cell: no redirection, no events, no hooks.
    String GetGridCell(int c, int r) const;
    void SetGridCell(int c, int r, const String& Value);
    // Created on first use; a cell outside the grid raises EZvGridError
    // ("Invalid cell") rather than growing the store under a wrong index.
    TCellProperties* GetCellProperties(int c, int r);
    // Frees the present properties and takes ownership of Value.
    void SetCellProperties(int c, int r, TCellProperties* Value);
    TObject* GetObjectEx(int c, int r) const;
    void SetObjectEx(int c, int r, TObject* Value);
    TObject* GetGraphicObjectEx(int c, int r) const;
    void SetGraphicObjectEx(int c, int r, TObject* Value);
    // The raw object slot: the properties object itself. Nothing is freed.
    TObject* GetGridObject(int c, int r) const;
    void SetGridObject(int c, int r, TObject* Value);
    static TObject* CellGraphicOf(const TCellProperties* props) { return props ? props->GraphicObject() : nullptr; }
    bool HasCellObject(int c, int r) const;

    // ---- Clearing: freeing versus detaching ----
    void ClearCellPropertiesRange(int FromCol, int FromRow, int ToCol, int ToRow);
    void ClearAllCellProperties();
    void FreeCutRowsProperties(int OldRowCount);
    // The same for the stored columns from the column count up to OldColCount.
    void FreeCutColsProperties(int OldColCount);
    void FreeStoredRowsProperties(int From, int To);
    // Rows From .. To - 1 of the store were moved under their properties: each learns its row again,
    // so that its setters repaint the cell where it now is.
    void ResyncOwnerRows(int From, int To);
    void FreeCellObject(int c, int r);
    void ClearColumnObjects(int col);
    void ClearRowObjects(int row);
    void ClearCellObject(int c, int r);

    // ---- Merges and geometry ----
    TPoint BaseCell(int c, int r) const;
    bool BaseCellOf(int c, int r, int& bc, int& br) const;
    bool IsBaseCell(int c, int r) const;
    bool IsMergedCell(int c, int r) const;
    bool IsMergedNonBaseCell(int c, int r) const;
    bool IsXMergedCell(int c, int r) const;
    bool IsYMergedCell(int c, int r) const;
    TPoint CellSpan(int c, int r) const;
    TPoint CellExt(int c, int r) const;
    TRect FullCell(int c, int r) const;
    int MinRowSpan(int ARow) const;
    int MaxRowSpan(int ARow) const;
    bool RowSpanIdentical(int ARow1, int ARow2) const;
    bool ColSpanIdentical(int ACol1, int ACol2) const;
    TRect CellRect(int c, int r);
    TPoint CellSize(int c, int r);
    TRect RangeRect(int c, int r);
    void RepaintCell(int c, int r);
    int FixedColsWidth() const;
    int FixedRowsHeight() const;
    void MoveToBaseCell();

    // ---- Painting one cell onto any canvas ----
    void PaintCell(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState);
    void PaintCellExt(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState);

    // ---- Properties ----
    bool ActiveRowShow() const { return FActiveRowShow; }
    void SetActiveRowShow(bool v);
    TColor ActiveRowColor() const { return FActiveRowColor; }
    void SetActiveRowColor(TColor v);
    TColor ActiveRowColorTo() const { return FActiveRowColorTo; }
    void SetActiveRowColorTo(TColor v);
    TColor ActiveRowMirrorColor() const { return FActiveRowMirrorColor; }
    void SetActiveRowMirrorColor(TColor v);
    TColor ActiveRowMirrorColorTo() const { return FActiveRowMirrorColorTo; }
    void SetActiveRowMirrorColorTo(TColor v);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool v);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int v);
    TColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(TColor v);
    TColor GridFixedLineColor() const { return FGridFixedLineColor; }
    void SetGridFixedLineColor(TColor v);
    bool HoverRow() const { return FHoverRow; }
    void SetHoverRow(bool v) { FHoverRow = v; }
    int HoverRowIdx() const { return FHoverRowIdx; }
    void SetHoverRowIdx(int v) { FHoverRowIdx = v; }
    TColor HoverRowColor() const { return FHoverRowColor; }
    void SetHoverRowColor(TColor v) { FHoverRowColor = v; }
    TColor HoverRowColorTo() const { return FHoverRowColorTo; }
    void SetHoverRowColorTo(TColor v) { FHoverRowColorTo = v; }
    THoverRowCells HoverRowCells() const { return FHoverRowCells; }
    void SetHoverRowCells(THoverRowCells v) { FHoverRowCells = v; }
    TGridSelectionStyle SelectionStyle() const { return FSelectionStyle; }
    void SetSelectionStyle(TGridSelectionStyle v);
    // The grid's word wrap; new cell properties copy it. TZvStringGrid's
    // WordWrap property keeps it in step.
    bool BaseWordWrap() const { return FWordWrap; }
    TZvGridUndoRedo* UndoRedo() const { return FUndoRedo; }
    void SetUndoRedo(TZvGridUndoRedo* v);
    bool HideLastRow() const { return FHideLastRow; }
    void SetHideLastRow(bool v) { FHideLastRow = v; }
    int NormalRowCount() const { return FNormalRowCount; }
    void SetNormalRowCount(int v) { FNormalRowCount = v; }
    bool ShowSel() const { return FShowSel; }
    bool CustomSelect() const { return FCustomSelect; }
    bool HasCellProps() const { return FHasCellProps; }
    int MergeCount() const { return FMergeCount; }
    int PaintID() const { return FPaintID; }

    TGetDisplTextEvent OnGetDisplText;
    TGetDisplWideTextEvent OnGetDisplWideText;

    // ---- Overridable steps of the cell store ----
    virtual bool IsFixed(int ACol, int ARow);
    virtual int RowIndent(int ARow);
    virtual bool HasNodes();
    virtual void PaintCellContents(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState);
    virtual void LastRowWrittenHook();
    virtual void FireGetDisplText(int ACol, int ARow, String& Value);
    virtual void FireGetDisplWideText(int ACol, int ARow, String& Value);
    virtual void InitialCellProperties(int ACol, int ARow, TCellGradientDirection& GD, bool& WW, TVAlignment& VA,
                                       TAlignment& HA, TColor& MirrorColor, TColor& MirrorColorTo, TColor& ColorTo,
                                       TBrush* ABrush, TFont* AFont);
    virtual void UpdateCellScrollBar(int ACol, int ARow);
    virtual bool HasCustomCellBorders();
    virtual bool UsesVCLStyles();
    virtual void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                     bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                     TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                     bool& WW, TCellGradientDirection& GD);
    virtual int DisplColIndex(int ACol) const;
    // Displayed column to stored column; the string grid maps past hidden columns.
    virtual int RealColIndex(int ACol) const;
    // The span is clipped to the grid; a base cell outside it raises EZvGridError.
    virtual void MergeCells(int c, int r, int spanx, int spany);
    virtual void SplitCells(int c, int r);
    virtual int TotalColCount();
    // A record hidden since an undo item named it (by its real row) keeps its cells with the grid that hides
    // rows: undo reads and writes them there. A grid that hides none has no such record: false, nothing read
    // or written.
    virtual bool HiddenRecordCell(int ACol, int ARealRow, String& Text);
    virtual bool SetHiddenRecordCell(int ACol, int ARealRow, const String& Text);

protected:
    // The platform grid's steps, taken under this system's names.
    virtual void CellDrawHook(int ACol, int ARow, TRect ARect, TGridDrawState AState);
    virtual bool CellSelectHook(int ACol, int ARow);
    virtual void KeyDownHook(WORD& Key, TShiftState Shift);
    virtual bool WheelDownHook(TShiftState Shift, TPoint MousePos);
    virtual bool WheelUpHook(TShiftState Shift, TPoint MousePos);
    virtual void TopLeftChangeHook();
    virtual String EditTextGetHook(int ACol, int ARow);
    virtual void EditTextSetHook(int ACol, int ARow, const String& Value);
    virtual void ComponentRemovedHook(TComponent* AComponent, TOperation Operation);

    void Paint() override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    // A merged area is drawn as one block of the shown cells it covers.
    bool HasCellAreas() const override;
    TGridRect CellArea(int ACol, int ARow) override;
    // Edges, outside lines and frames are drawn up to two pixels past a cell.
    int NeighbourReach() const override;
    bool SelectCell(int ACol, int ARow) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void TopLeftChanged() override;
    String GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const String& Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The cell painter behind PaintCell, PaintCellExt and the draw-cell request.
    void PaintCellFrame(TCanvas* ACanvas, int ACol, int ARow, bool Full, TGridDrawState AState, TRect ARect);
    // A new properties object for (c, r) with the grid's look of the cell;
    // withCalcType also resets its footer calculation.
    TCellProperties* CreateCellProperties(int c, int r, bool withCalcType);
    TCellProperties* PropsAt(int c, int r) const;
    // The shown columns and the rows the merged area holding (stored c, r) covers.
    TGridRect ShownMergedArea(int c, int r) const;
    // The merge whose base is (c, r), sx and sy cells wide and high past it:
    // every cell names (c, r) as its base by its offset from it, and the base
    // alone is a base and holds the span. A checked invariant (platform/Checks.h).
    bool MergedAreaHolds(int c, int r, int sx, int sy) const;
    // Every cell of that area stands alone, as a split leaves it.
    bool AreaIsSplit(int c, int r, int sx, int sy) const;
    // The pixel rectangle of the whole merged area the stored cell (c, r) belongs to.
    TRect MergedAreaRect(int c, int r);
    // 0 <= c < TotalColCount and 0 <= r < RowCount.
    bool IsInsideGrid(int c, int r);
    // The one rule for letting go of a cell's graphic: only the grid's own graphic class is freed, and
    // not the shared check boxes standing in for many cells (only they carry the virtual and row
    // check-box kinds); a graphic of another class belongs to whoever attached it.
    static void FreeCellGraphic(TObject* graphic);
    // The one rule for letting go of a cell's properties: its graphic by FreeCellGraphic, then the object.
    // Every path that frees properties (clearing, cut rows, relaid rows, the grid's end) comes here.
    static void FreeCellProperties(TCellProperties* props);

    // Fields, after those of the platform grid.
    bool FDefaultDrawing = false;
    int FGridLineWidth = 1;
    TColor FGridLineColor = 0xC0C0C0;
    TColor FGridFixedLineColor = 0x808080;
    int FPaintID = 1;
    bool FCustomSelect = true;
    bool FHideLastRow = false;
    int FNormalRowCount = 0;
    TZvGridUndoRedo* FUndoRedo = nullptr;
    bool FWordWrap = true;
    bool FActiveRowShow = false;
    TColor FActiveRowColor = clInfoBk;
    TColor FActiveRowColorTo = clNone;
    TColor FActiveRowMirrorColor = clNone;
    TColor FActiveRowMirrorColorTo = clNone;
    TGridSelectionStyle FSelectionStyle = TGridSelectionStyle::ssDefault;
    int FHoverRowIdx = -1;
    bool FHoverRow = false;
    THoverRowCells FHoverRowCells{THoverRowCell::hcNormal, THoverRowCell::hcSelected};
    TColor FHoverRowColor = clInfoBk;
    TColor FHoverRowColorTo = clNone;
    bool FShowSel = true;
    bool FHasCellProps = false;
    int FMergeCount = 0;
    // Whether any merge was ever made: FMergeCount also falls for splits of
    // cells that were never merged, so it cannot tell whether merges exist.
    bool FEverMerged = false;
    // While a merged area whose base cell lies in a hidden column paints, its
    // first shown column stands for that base column (-1: no such paint).
    int FPaintStandInShown = -1;
    int FPaintStandInStored = -1;

private:
    friend class TCellProperties;
    void NoteCellPropsCreated() { FHasCellProps = true; }
};
