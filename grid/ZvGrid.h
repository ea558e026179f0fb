#pragma once
// TZvStringGrid: the string grid every table of the system is edited in.
// It sits on the base grid (cell store, merges, cell frame) and adds hidden
// columns and rows, typed cell access, the drawing engine, keyboard and
// mouse handling, per-cell objects, tree nodes, grouping, selection, the
// floating footer and its option objects.
//
// The class's operations are declared here and implemented one feature per
// file (ZvGrid.cpp construction, ZvGridCellQueries.cpp, ZvGridHidden.cpp,
// ZvGridAccess.cpp, ZvGridDraw.cpp, ...). Two public bases hold the rest of
// its interface: its properties (ZvGridProperties.h) and its event fields
// (ZvGridEvents.h). Its state lives behind one pointer in
// grid/ZvGridPrivate.h, which no header includes: the grid's own source files
// in grid/, the services in grid/services/ whose work reaches the grid's
// state or steps, and the built-in editors' registration do (the list stands
// at the top of that header).
//
// Indexes: cell access, HideColumn and IsHiddenColumn take real columns;
// ColCount, Col, the selection and the columns of click and key events are
// display columns (RealColIndex converts); every paint and cell event
// receives the real column.

#include "grid/ZvBaseGrid.h"
#include "grid/ZvGridEvents.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridProperties.h"
#include "grid/ZvGridSettings.h"
#include "grid/support/ZvGridTypes.h"
#include "grid/support/ZvStyles.h"
#include "platform/WindowProc.h"

#include <QDateTime>

#include <memory>
#include <vector>

class QIODevice;
class TCustomImageList;
class TRichEdit;
class TForm;
// The editors the grid shows (grid/editors/).
class TZvInplaceEdit;
class TZvCellEditor;
class TZvEditSession;
class TZvRichEdit;
// The services and the windows beside the cells (grid/services/).
class TGridBalloonWindow;
class TZvGridSort;
class TZvGridFilter;
class TZvGridSearch;
class TZvGridClipboard;
enum class TClipOperation;
class TZvGridTextFormats;
class TZvGridCellStream;
class TZvGridHTMLXML;
class TZvGridOffice;
class TZvGridPrint;
class TPrintTarget;
class TZvGridLayout;
class TZvGridAxisLayout;
class TZvGridDragDrop;
class TZvGridPanels;

// ---- The string grid ----------------------------------------------------------------------
class TZvStringGrid : public TBaseGrid,
                      public IZvStyle,
                      public IZvTones,
                      public TZvGridProperties,
                      public TZvStringGridEvents {
public:
    // The private part (d, below). Its name is open so that helpers in the grid's own files can take it;
    // its definition is only theirs.
    struct TPrivate;

    // ==== Construction, assignment, version: ZvGrid.cpp ============================================================
    explicit TZvStringGrid(TComponent* AOwner);
    ~TZvStringGrid() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The platform's after-load step: the form has set every stored property.
    virtual void Loaded();
    void Assign(TPersistent* Source) override;
    void Invalidate() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void ApplyScrollBarAlways(bool Force);
    TFont* GetCellFont(int c, int r);
    TFont* Fonts(int c, int r) { return GetCellFont(c, r); }

    // The mouse actions' and the navigation's change notifications (the wheel action; the advance direction
    // and insert), for a descendant that follows them.
    virtual void MouseActionsChanged(TObject* Sender);
    virtual bool QueryDesignMode(bool& IsDesigning);
    virtual void InvalidateGrid(TObject* Sender);
    virtual void DisableEditing(TObject* Sender);
    virtual void NavigationChanged(TObject* Sender);
    virtual void AssignCells(TPersistent* Source);
    virtual int GetVersionNr();
    virtual String GetVersionString();
    int VersionNr() { return GetVersionNr(); }
    String VersionString() { return GetVersionString(); }

    // ==== Overrides of the base grid's steps: ZvGridCellQueries.cpp, ZvGridGraphics.cpp, ZvGridDraw.cpp,
    //      ZvGridFooter.cpp, ZvGridIndexAccess.cpp, ZvGridHidden.cpp ====
    bool IsFixed(int ACol, int ARow) override;
    int RowIndent(int ARow) override;
    bool HasNodes() override;
    void PaintCellContents(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    void LastRowWrittenHook() override;
    void FireGetDisplText(int ACol, int ARow, String& Value) override;
    // GetCellEx's text without a copy where nothing dresses it (no object on
    // the cell, no display-text handler, no link or group-count dressing):
    // the stored text, valid until the grid changes; nullptr where GetCellEx
    // has to make it. Scans over a million cells read each in place.
    const String* StoredDisplText(int ACol, int ARow) const;
    // Whether the column's shown texts are its stored ones wherever a cell
    // holds no object: settled once for a whole column's scan.
    bool DisplTextStored(int ACol) const;
    void InitialCellProperties(int ACol, int ARow, TCellGradientDirection& GD, bool& WW, TVAlignment& VA,
                               TAlignment& HA, TColor& MirrorColor, TColor& MirrorColorTo, TColor& ColorTo,
                               TBrush* ABrush, TFont* AFont) override;
    void UpdateCellScrollBar(int ACol, int ARow) override;
    bool HasCustomCellBorders() override;
    void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                             TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                             TFont* AFont, TAlignment& HA, TVAlignment& VA, bool& WW,
                             TCellGradientDirection& GD) override;
    int DisplColIndex(int ACol) const override;
    int TotalColCount() override;
    // Undo's way into a hidden record's kept cells.
    bool HiddenRecordCell(int ACol, int ARealRow, String& Text) override;
    bool SetHiddenRecordCell(int ACol, int ARealRow, const String& Text) override;

    // ==== Style interfaces: ZvGridLook.cpp ===========================================================================
    void SetComponentStyle(TZvStyle AStyle) override;
    void SetColorTones(const TColorTones& ATones) override;

    // ==== Cell queries (per-cell events): ZvGridCellQueries.cpp ====================================================
    virtual void FireCanEditCell(int ACol, int ARow, bool& CanEdit);
    virtual void FireSearchFooterAction(const String& Value, int ACol, int ARow, TSearchAction SearchAction);
    virtual void FireButtonClick(int ACol, int ARow);
    virtual void FireExpandClick(int ACol, int ARow, bool Expanded);
    virtual void FireComboCloseUp(int ARow, int ACol);
    virtual void FireComboDropDown(int ARow, int ACol);
    virtual void FireGetCellCursor(int ACol, int ARow, int X, int Y);
    virtual void FireGridHint(int ACol, int ARow, String& AHint, String& AWideHint);
    virtual void QueryCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
    virtual void FireGetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush,
                                       TFont* AFont);
    virtual void QueryCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
    virtual void FireGetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
    virtual void QueryCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign);
    virtual void FireGetFormat(int ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix);
    virtual void QueryDisplayEditorType(int ACol, int ARow, TEditorType& AEditor);
    virtual void QueryEditorType(int ACol, int ARow, TEditorType& AEditor);
    virtual bool IsNoEditorCell(int ACol, int ARow);
    virtual void QueryFixedCell(int ACol, int ARow, bool& IsFixed);
    virtual void QueryCellEditable(int ACol, int ARow, bool& CanEdit);
    virtual void FireIsPasswordCell(int ACol, int ARow, bool& IsPassword);
    // Whether the cell's text shows masked (OnIsPasswordCell, starting from false).
    bool PasswordCellFlag(int ACol, int ARow);
    // The printed page number's text for a page and a page column (OnPrintGetPageNum).
    virtual void FirePrintGetPageNum(int PageNum, int PageColNum, String& Text);
    virtual void FireGetWordWrap(int ACol, int ARow, bool& WordWrap);
    virtual bool QueryHasComboBox(int ACol, int ARow);
    virtual bool QueryHasSpinEdit(int ACol, int ARow);
    virtual void QueryCheckTrue(int ACol, int ARow, String& Value);
    virtual void QueryCheckFalse(int ACol, int ARow, String& Value);
    virtual bool QueryColumnFilter(int Column);
    // Whether the column's header offers a filter list, without building the
    // list: painting and pointing ask it for every header cell, and a list of
    // a large table's values takes a pass over every row.
    virtual bool ColumnOffersFilter(int Column);
    void PaintCellBorders(int RCol, int ARow, TRect Rect);

    // ==== Hidden columns and rows, real and display indexes: ZvGridHidden.cpp ======================================
    void HideColumn(int ColIndex);
    void HideColumns(int FromCol, int ToCol);
    void UnHideColumn(int ColIndex);
    void UnHideColumns(int FromCol, int ToCol);
    void UnHideColumnsAll();
    bool IsHiddenColumn(int ColIndex) const;
    int NumHiddenColumns() const;
    // Display column to real column (DisplColIndex, declared with the drawing
    // interfaces above, is the way back); RealRowIndex and DisplRowIndex do
    // the same for rows. The column layout answers (ZvGridAxisLayout.h).
    int RealColIndex(int ACol) const override;
    const TZvGridAxisLayout& ColumnLayout() const;
    void MoveColumn(int FromIndex, int ToIndex);
    void HideRow(int Rowindex);
    void HideRows(int FromRow, int ToRow);
    void HideRowsEx(int FromRow, int ToRow);
    void HideRowList(TIntList* RowList);
    void UnHideRow(int Rowindex);
    void UnHideRows(int FromRow, int ToRow);
    void UnHideRowsAll();
    void UnHideRowList();
    bool IsHiddenRow(int Rowindex) const;
    // Through a cached list of hidden rows, built on the first call (the caller frees it).
    bool IsHiddenRow(int Rowindex, TIntList*& ListHidden) const;
    int NumHiddenRows() const;
    int TotalRowCount() const { return RowCount() + NumHiddenRows(); }
    int RealRowIndex(int ARow) const;
    int DisplRowIndex(int ARow) const;
    // Same as RealColIndex, DisplColIndex, RealRowIndex and DisplRowIndex (of
    // the current cell for GetReal* and Real*), by the names callers outside know.
    int DisplayToRealCol(int ACol) const { return RealColIndex(ACol); }
    int RealToDisplayCol(int ACol) const { return DisplColIndex(ACol); }
    int GetRealCol() const { return RealColIndex(Col()); }
    int RealCol() const { return RealColIndex(Col()); }
    int DisplayToRealRow(int ARow) const { return RealRowIndex(ARow); }
    int RealToDisplayRow(int ARow) const { return DisplRowIndex(ARow); }
    int GetRealRow() const { return RealRowIndex(Row()); }
    int RealRow() const { return RealRowIndex(Row()); }
    void MoveRow(int FromIndex, int ToIndex);
    void MoveRows(int FromIndex, int ToIndex, int Count);
    int GetRowEx() const;
    void SetRowEx(int Value);
    int GetTopRowEx() const;
    void SetTopRowEx(int Value);
    void ScrollInView(int ColIndex, int RowIndex);
    void HideSelection();
    void UnHideSelection();
    // A filter pass leaves the selection where it put it: nothing hidden is brought back later.
    void ForgetHiddenSelection();
    void UpdateEditMode();

protected:
    // Moves cells by real column, with the hidden-column tables and the
    // texts of hidden rows, so that hidden columns keep their place.
    void MoveColumnData(int FromIndex, int ToIndex) override;

public:

    // ==== Dimensions and typed cell access: ZvGridAccess.cpp, ZvGrid.cpp (the version) ===============================
    virtual String CellFloatFormat(int ACol, int ARow);
    virtual TGridRect UsedCells();
    void SetRowCount(int Value);
    // Virtual: a descendant that keeps something per column (the column
    // grid's items) follows every count change, whoever sets it.
    virtual void SetColCount(int Value);
    int Col() const { return TBaseGrid::Col(); }
    void SetCol(int Value);
    int Row() const { return GetRowEx(); }
    void SetRow(int Value) { SetRowEx(Value); }
    int TopRow() const { return GetTopRowEx(); }
    void SetTopRow(int Value) { SetTopRowEx(Value); }
    int FixedRows() const;
    void SetFixedRows(int Value);
    int FixedCols() const;
    void SetFixedCols(int Value);
    int FixedColWidth() const;
    void SetFixedColWidth(int Value);
    int FixedRowHeight() const;
    void SetFixedRowHeight(int Value);
    int DefaultRowHeight() const { return TBaseGrid::DefaultRowHeight(); }
    void SetDefaultRowHeight(int Value);
    TAlignment DefaultAlignment() const;
    void SetDefaultAlignment(TAlignment Value);
    int FixedFooters() const;
    void SetFixedFooters(int Value);
    int FixedRightCols() const;
    void SetFixedRightCols(int Value);
    bool WordWrap() const;
    void SetWordWrap(bool Value);
    bool FixedRowAlways() const;
    void SetFixedRowAlways(bool Value);
    bool FixedColAlways() const;
    void SetFixedColAlways(bool Value);
    int GetInts(int ACol, int ARow);
    void SetInts(int ACol, int ARow, int Value);
    int GetAllInts(int ACol, int ARow);
    void SetAllInts(int ACol, int ARow, int Value);
    double GetFloats(int ACol, int ARow);
    void SetFloats(int ACol, int ARow, double Value);
    double GetAllFloats(int ACol, int ARow);
    void SetAllFloats(int ACol, int ARow, double Value);
    String GetCtrlVal(int ACol, int ARow, const String& ID);
    void SetCtrlVal(int ACol, int ARow, const String& ID, const String& Value);
    String Version() const;
    void SetVersion(const String&) {}  // the version is the build's own; a stored value is ignored
    int SaveStartCol() const;
    int SaveStartRow() const;
    int SaveEndCol() const;
    int SaveEndRow() const;
    int SaveColCount() const;
    int SaveRowCount() const;
    void CellIntListChanged(TObject* Sender, int ACol, int ARow);

    // ==== Option-object helpers, check boxes, editor handlers, headers: ZvGridHelpers.cpp,
    //      ZvGridObjects.cpp (check boxes) ====
    TCheckBoxState BoolToCheckBoxState(bool b) const;
    void AddCheckBox(int ACol, int ARow, TCheckBoxState State);
    void AddTriStateCheckBoxColumn(int ACol, TCheckBoxState State);
    bool GetCheckBoxState(int ACol, int ARow, TCheckBoxState& State);
    String EditMaskHook(int ACol, int ARow);
    void GridButtonClick(TObject* Sender);
    void RichEditSelectionChanged(TObject* Sender);
    void ShowColumnHeaders();
    void ClearColumnHeaders();
    void ShowRowHeaders();
    void ClearRowHeaders();

    // ==== Drawing engine: ZvGridDraw.cpp, ZvGridTextPaint.cpp ========================================================
    void GetFontProperties(int ACol, int RCol, bool Remap, TBrush* ABrush, TFont* AFont, TGridDrawState& AState,
                           int ARow);
    void CellAlignment(int RCol, int ARow, TAlignment& HAlign, TVAlignment& VAlign);
    static TColor MixColors(TColor Color1, TColor Color2, int Percent);
    void DrawRichTextCell(int RCol, int ARow, TRect Rect, TCanvas* Canvas);
    // Markup text: painted, or with MeasureOnly only measured, in one place.
    TSize DrawMarkupText(TCanvas& Canvas, const String& Text, TRect Rect, bool MeasureOnly, bool Selected);
    // The text a rich-text cell shows, without its formatting.
    static String RichTextPlain(const String& Rtf);

    // ==== Cell graphics: ZvGridGraphics.cpp ========================================================================
    virtual TCellType GetCellType(int ACol, int ARow);
    virtual TCellGraphic* GetCellGraphic(int ACol, int ARow);
    virtual TPoint GetCellGraphicSize(int ACol, int ARow);
    virtual void CellGraphicExtent(int ACol, int ARow, TPoint& Size, int HeightReserve);
    virtual void PrintCellGraphicExtent(int ACol, int ARow, double Scale, int AreaHeight, int AreaWidth,
                                        TPoint& Size);
    virtual TCustomImageList* CellImageList();
    TIntList* GetCellImages(int ACol, int ARow);
    int CellImageKey(int ACol, int ARow);
    void AttachNewCellGraphic(int ACol, int ARow);
    bool RemoveCellGraphic(int ACol, int ARow);
    bool RemoveCellGraphicOfType(int ACol, int ARow, TCellType Kind);
    // The graphic, its size and alignments and whether the text is drawn too.
    void CellGraphicLayout(int RCol, int ARow, TCellGraphic*& Graphic, int& Width, int& Height,
                           TCellHAlign& HAlign, TCellVAlign& VAlign, bool& DrawText);
    void RepaintActiveCellHeaders(int Col1, int Row1, int Col2, int Row2);
    void PaintCellGraphic(TCanvas* Canvas, int RCol, int ARow, TRect ARect, int TextWidth);
    // The cell whose button the mouse is over (hot look); set by the mouse handling.
    TGridCoord HoverButtonCell() const;

    // ==== Appearance and style presets: ZvGridLook.cpp, editors/ZvBuiltInEditors.cpp (the editors' part) =============
    virtual void SetStyle(TZvGridStyle AStyle);
    void SetTheme(TXPColorScheme Scheme);
    void ApplyOfficeTheme();
    // The four normal fixed-cell gradient colours at once, without repainting.
    void SetLookGradient(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo);

    // ==== Glyph painters: ZvGridGlyphs.cpp =========================================================================
    void DrawCheckBox(TRect Rect, bool Checked, TCheckBoxState State, bool ThreeState, TGridControlStyle Style,
                      bool Grayed, bool Enabled);
    void DrawRadioGroup(TCanvas* Canvas, TRect Rect, bool Upward, double Scale, TGridControlStyle Style, int Row,
                        int Col, bool Selected, TStringList* Options, bool Disabled, bool Horizontal,
                        int SelectedIndex, int Count);
    void DrawSortGlyph(TCanvas* Canvas, int ACol, int Y, int X);

    // ==== Surface, focus frame, design panel: ZvGridSurface.cpp ====================================================
    virtual void PaintDesignPanel();
    virtual void DesignPanelClick(int X, int Y);
    void PaintBackgroundOutsideCells();
    void PaintBackgroundPicture(TRect Rect);
    void TileBackground(TRect Rect);
    void PaintWindowBorder();
    void DrawColumnSizingLine(int X);
    void DrawRowSizingLine(int Y);
    void ShowFocusFrame(TRect Rect);
    // The focus frame's picture for a cell: 9 pixels larger, a soft ring with
    // the cell itself left clear.
    static QImage FocusFrameImage(const TRect& Cell);
    void MoveFocusFrame();
    void HideFocusFrame();
    // Sizes Window to Mask without moving it and shows Mask with its per-pixel alpha.
    void SetWindowAlphaImage(TWinControl* Window, const QImage& Mask);
    int DesignPanelHitTest(int X, int Y);

    // ==== Text measuring, formatted and saved text: ZvGridText.cpp, ZvGridTextPaint.cpp (IsHeaderTextCut),
    //      services/ZvGridTextFormats.cpp (MaxColumnTextLength) ====
    virtual String GetFormattedCell(int ACol, int ARow);
    virtual void FireFixedEdit(int ACol, int ARow, TStringList* Values, TGridFixedCellEditor& AEditor);
    virtual void FireSelectionChanged(int ALeft, int ATop, int ARight, int ABottom);
    virtual void InplaceEditChangeHook(const String& AText, int ACaret);
    virtual void AutoInsertRow(int ARow);
    virtual void AutoDeleteRow(int ARow);
    virtual void FireFilterDone();
    virtual String CalculatedCellText(int ACol, int ARow);
    virtual String CellTextToSave(int ACol, int ARow);
    virtual void StoreLoadedCell(int ACol, int ARow, const String& Value);
    virtual void ExportNotification(TGridExportState AState, int ARow);
    virtual void ImportNotification(TGridImportState AState, int ARow);
    TPoint GetCellTextSize(int ACol, int ARow, bool ReserveButton, bool Wrap);
    // True when the header cell's text was cut to an ellipsis at its last painting.
    bool IsHeaderTextCut(int RCol, int ARow) const;
    int TotalXOffset() const;
    int TotalYOffset() const;
    // Moves Rect's top-left corner to where Text, turned by Angle degrees, starts.
    void RotatedTextRect(TRect& Rect, int Angle, const String& Text, TAlignment HAlign, TVAlignment VAlign);
    // The most lines any displayed cell of the row holds (1 without Multilinecells).
    int RowLineCount(int ARow);
    // The characters in the column's longest exported line; the text exporters size their columns by it.
    int MaxColumnTextLength(int ACol) const;
    // Repaints the cells from the rectangle's top-left to its bottom-right cell, without erasing.
    void InvalidateCellRange(TGridRect R);
    // The balloon's title, text and icon for a cell, cut to what the balloon shows;
    // false when balloons are off.
    bool CellBalloonText(int ACol, int ARow, String& Title, String& Text, int& Icon);

    // ==== Text painting: ZvGridTextPaint.cpp, ZvGridKeys.cpp (ActivateCellControl) ===================================
    void PaintCellText();
    void PaintCellBackgroundPicture(TCanvas* Canvas, TRect Rect);
    void TileCellBackground(TCanvas* Canvas, TRect Rect);
    void PaintCellBackgroundGradient(TCanvas* Canvas, TRect Rect);
    bool IsSortIndicatorCell(int ACol, int ARow);

    // Opens the HTML form control with that ID in the cell (the first editable one for an empty ID).
    void ActivateCellControl(int ACol, int ARow, const String& ID);
    // ==== Keyboard: ZvGridKeys.cpp, ZvGridMouse.cpp (OpenCellLink), editors/ZvInplaceEdit.cpp (NormalEdit) ===========
    virtual void F2KeyHook();
    virtual void InplaceEditKeyHook(WORD& Key, TShiftState Shift);
    virtual void InplaceEditMessageHook(TMessage& Message);
    virtual void AdjustSelectAllRect(TGridRect& ARect);
    bool IsOnLastDataRow();
    void AppendRowOnArrowDown();
    TZvInplaceEdit* NormalEdit() const;

    // A link of a cell: "cell://RnCm" moves to that cell, http, https and
    // mailto go to the desktop; anything else is refused (false).
    bool OpenCellLink(const String& Anchor);
    // ==== Mouse press: ZvGridMouse.cpp =============================================================================
    virtual void MouseWheelHook(int RowDelta, bool& Handled);
    virtual void SelectRangeHook(TGridRect& ARange);
    void RadioGroupClick(int ACol, int ARow, int X, int Y);
    void ShowCellControl(int ACol, int ARow, const TRect& ControlRect);
    void CellControlExit(TObject* Sender);
    // The form control of the cell's markup the grid has current.
    // Where the cell's markup draws its form control with the ID (client pixels); empty when it has none.
    TRect CellControlRect(int ACol, int ARow, const String& ID);
    String CellControlID() const;
    void CellControlComboSelect(TObject* Sender);
    bool IsHoverFixedCell(int ACol, int ARow);

    // ==== Window messages, timers, scrolling: ZvGridMessages.cpp, ZvGrid.cpp (SetArrowColor) =========================
    virtual void ConstrainColumnSize(int ACol, int& AWidth);
    virtual void ConstrainAutoColumnSize(int ACol, int& AWidth);
    virtual void SyncColumnHeaders();
    virtual void FireScrollCell(int ACol, int ARow, int ScrollPosition, int ScrollMin, int ScrollMax);
    void BeginUpdate();
    void EndUpdate();
    void StartUpdate();
    void ResetUpdate();
    bool LockUpdate() const;
    // True begins an update, false ends one: the counter, not a switch.
    void SetLockUpdate(bool Value);
    void DoStretchColumn(int Index);
    void StretchRightColumn();
    void UpdateProportionalHScroll();
    void UpdateProportionalVScroll();
    void ResetFixedCellHighlight();
    TColor ArrowColor() const;
    void SetArrowColor(TColor Value);
    TCanvas* FooterCanvas() const;

    // ==== Tab and advance navigation: ZvGridNavigation.cpp =========================================================
    virtual void MoveToFirstRow();
    virtual bool FireCellChanging(int OldRow, int OldCol, int NewRow, int NewCol);
    bool TabToNextCell(bool Backward);
    void AdvanceToNextCell(int ACol, int ARow, bool Force, bool AutoEdit, bool Forward, bool Internal,
                           bool ReopenEditor);
    int FirstDataColumn();
    int VisibleFixedRightCols();
    bool IsTabStopCell(int ACol, int ARow);
    int FirstTabStopCol(int ARow);
    int LastTabStopCol(int ARow);

    // ==== Mouse release, double click, right button: ZvGridRelease.cpp,
    //      editors/ZvBuiltInEditors.cpp (EditFixedCell) ====
    virtual void FireClickSort(int ACol);
    virtual bool FireCanShowFixedDropDown(int ACol);
    void EditFixedCell(int ACol, int ARow);
    void FixedEditChanged(TObject* Sender);

    // ==== Per-cell objects: ZvGridObjects.cpp =======================================================================
    virtual bool ToggleCellCheckBox(int ACol, int ARow, bool ByUser);
    virtual bool SelectCellRadioButton(int ACol, int ARow, bool ByUser);
    virtual void FireCheckBoxClick(int ACol, int ARow, bool State);
    virtual void FireCanAddRow(bool& CanAdd);
    virtual void FireCanInsertRow(int ARow, bool& CanInsert);
    virtual void FireCheckBoxChange(int ACol, int ARow, bool State);
    virtual bool FireRatingChange(int ACol, int ARow, double& Value);
    virtual void FireColorSelect();
    virtual void FireImageSelect();
    bool HasCellType(int ACol, int ARow, TCellTypes Types);
    bool HasCheckBox(int ACol, int ARow);
    bool HasDataCheckBox(int ACol, int ARow);
    bool HasProgress(int ACol, int ARow);
    bool HasRating(int ACol, int ARow);
    bool HasScrollBar(int ACol, int ARow);
    bool HasAutoRangeScrollBar(int ACol, int ARow);
    bool HasButton(int ACol, int ARow);
    bool IsCheckOrButtonCell(int ACol, int ARow);
    void AddBitmap(int ACol, int ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
    TBitmap* CreateBitmap(int ACol, int ARow, bool Transparent, TCellHAlign hal, TCellVAlign val);
    TBitmap* GetBitmap(int ACol, int ARow);
    bool HasBitmap(int ACol, int ARow);
    void RemoveBitmap(int ACol, int ARow);
    void AddPicture(int ACol, int ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode, int Padding,
                    TCellHAlign hal, TCellVAlign val);
    TPicture* CreatePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Padding,
                            TCellHAlign hal, TCellVAlign val);
    TPicture* GetPicture(int ACol, int ARow);
    bool HasPicture(int ACol, int ARow);
    void RemovePicture(int ACol, int ARow);
    void AddFilePicture(int ACol, int ARow, TFilePicture* AFilePicture, bool Transparent, TStretchMode StretchMode,
                        int Padding, TCellHAlign hal, TCellVAlign val);
    TFilePicture* CreateFilePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Padding,
                                    TCellHAlign hal, TCellVAlign val);
    TFilePicture* GetFilePicture(int ACol, int ARow);
    void RemoveFilePicture(int ACol, int ARow);
    void AddIcon(int ACol, int ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val);
    TIcon* CreateIcon(int ACol, int ARow, TCellHAlign hal, TCellVAlign val);
    void RemoveIcon(int ACol, int ARow);
    void AddInterfacedCell(int ACol, int ARow, TObject* AObject);
    TObject* GetInterfacedCell(int ACol, int ARow);
    void RemoveInterfacedCell(int ACol, int ARow);
    void AddImageIdx(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val);
    bool GetImageIdx(int ACol, int ARow, int& idx);
    void SetImageIdx(int ACol, int ARow, int Idx);
    void RemoveImageIdx(int ACol, int ARow);
    void AddMultiImage(int ACol, int ARow, int Dir, TCellHAlign hal, TCellVAlign val);
    void RemoveMultiImage(int ACol, int ARow);
    void AddDataImage(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val);
    bool HasDataImage(int ACol, int ARow);
    void RemoveDataImage(int ACol, int ARow);
    void AddRotated(int ACol, int ARow, int AAngle, const String& s);
    void SetRotated(int ACol, int ARow, int AAngle);
    bool IsRotated(int ACol, int ARow, int& aAngle);
    void RemoveRotated(int ACol, int ARow);
    void AddProgress(int ACol, int ARow, TColor FGColor, TColor BKColor);
    void AddProgressEx(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor, TColor BKTextColor);
    void AddProgressFormatted(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                              TColor BKTextColor, const String& Fmt, double Min, double Max);
    void RemoveProgress(int ACol, int ARow);
    void AddZvProgress(int ACol, int ARow, int Min, int Max);
    void RemoveZvProgress(int ACol, int ARow);
    void AddProgressPie(int ACol, int ARow, TColor Color, int Value);
    void SetProgressPie(int ACol, int ARow, int Value);
    void RemoveProgressPie(int ACol, int ARow);
    void AddRangeIndicator(int ACol, int ARow, int Range, TColor NegColor, TColor PosColor, bool ShowValue);
    void RemoveRangeIndicator(int ACol, int ARow);
    void AddComment(int ACol, int ARow, const String& Comment);
    void AddColorComment(int ACol, int ARow, const String& Comment, TColor Color);
    String GetComment(int ACol, int ARow);
    bool IsComment(int ACol, int ARow, String& comment);
    void SetComment(int ACol, int ARow, const String& Value);
    void RemoveComment(int ACol, int ARow);
    void RemoveAllComments();
    void AddShape(int ACol, int ARow, TCellShape Shape, TColor FillColor, TColor LineColor, TCellHAlign hal,
                  TCellVAlign val);
    void SetShapeColor(int ACol, int ARow, TColor FillColor);
    TColor GetShapeColor(int ACol, int ARow);
    void RemoveShape(int ACol, int ARow);
    void AddRating(int ACol, int ARow, int Scale, TColor FillColor, TColor EmptyColor);
    void RemoveRating(int ACol, int ARow);
    void AddScrollBar(int ACol, int ARow, bool AutoRange);
    void RemoveScrollBar(int ACol, int ARow);
    void SetScrollPosition(int ACol, int ARow, int Pos);
    int GetScrollPosition(int ACol, int ARow);
    void SetScrollProp(int ACol, int ARow, int PageSize, int Range);
    void GetScrollProp(int ACol, int ARow, int& PageSize, int& Range);
    void AddButton(int ACol, int ARow, int bw, int bh, const String& Caption, TCellHAlign hal, TCellVAlign val);
    void AddBitButton(int ACol, int ARow, int bw, int bh, const String& Caption, TBitmap* Glyph, TCellHAlign hal,
                      TCellVAlign val);
    TBitmap* CreateBitButton(int ACol, int ARow, int bw, int bh, const String& Caption, TCellHAlign hal,
                             TCellVAlign val);
    void SetButtonText(int ACol, int ARow, const String& Caption);
    String GetButtonText(int ACol, int ARow);
    void PushButton(int ACol, int ARow, bool push);
    void RemoveButton(int ACol, int ARow);
    void RemoveBitButton(int ACol, int ARow);
    void RemoveAllButtons();
    TRect CellButtonRect(int ACol, int ARow);
    void AddMarker(int ACol, int ARow, int ErrPos, int ErrLen);
    void GetMarker(int ACol, int ARow, int& ErrPos, int& ErrLen);
    void RemoveMarker(int ACol, int ARow);
    void RemoveAllMarkers();
    void AddCheckBox(int ACol, int ARow, bool State, bool Data);
    void AddCheckBoxColumn(int ACol, bool DefaultState = false, bool DataCheckBox = false);
    void RemoveCheckBoxColumn(int ACol);
    void RemoveCheckBox(int ACol, int ARow);
    bool GetCheckBoxState(int ACol, int ARow, bool& State);
    bool IsChecked(int ACol, int ARow);
    bool SetCheckBoxState(int ACol, int ARow, bool State);
    bool SetCheckBoxState(int ACol, int ARow, TCheckBoxState State);
    bool ChangeCheckBoxState(int ACol, int ARow, bool State);
    void CheckAll(int ACol);
    void UnCheckAll(int ACol);
    void ToggleCheckBox(int ACol, int ARow);
    bool IsInCheckBox(int ACol, int ARow, int XPos, int YPos);
    void AddRadioButton(int ACol, int ARow, bool State);
    void AddRadioButtonColumn(int ACol);
    void RemoveRadioButtonColumn(int ACol);
    void RemoveRadioButton(int ACol, int ARow);
    bool HasRadioButton(int ACol, int ARow);
    bool IsRadioButtonChecked(int ACol, int ARow);
    bool SetRadioButtonState(int ACol, int ARow, bool State);
    void SetRadioButtonColumnIndex(int ACol, int Index);
    int GetRadioButtonColumnIndex(int ACol);

    // ==== Tree nodes, balloons, radio groups, expand buttons: ZvGridNodes.cpp ======================================
    bool IsNode(int ARow);
    bool IsSummary(int ARow);
    bool GetNodeState(int ARow);
    void SetNodeState(int ARow, bool Value);
    int GetNodeLevel(int ARow);
    int GetNodeSpan(int ARow);
    void SetNodeSpan(int ARow, int Span);
    void UpdateNodeSpan(int ARow, int Delta);
    int GetSubNodeCount(int ARow);
    void UpdateSubNodeCount(int ARow, int Delta);
    int GetNodeSpanType(int ARow);
    int GetParentRow(int ARow);
    void AddNode(int ARow, int Span);
    void RemoveNode(int ARow);
    void RemoveAllNodes();
    // Counts the node cells again after a load that placed cells of every kind.
    void RecountNodes();
    void ExpandNode(int ARow);
    void ContractNode(int ARow);
    void DoExpandNode(int ARow);
    void ExpandAll();
    void ContractAll();
    void InsertChildRow(int ARow, int InsertAt);
    void RemoveChildRow(int ARow);
    void InsertNormalRow(int ARow);
    void RemoveNormalRow(int ARow);
    bool IsInNodeButton(int ARow, int X);
    int NumNodes() const;
    void AddRadio(int ACol, int ARow, int DirRadio, int IdxRadio, TStringList* sl);
    TStringList* CreateRadio(int ACol, int ARow, int DirRadio, int IdxRadio);
    bool GetRadioIdx(int ACol, int ARow, int& IdxRadio);
    bool SetRadioIdx(int ACol, int ARow, int IdxRadio);
    TStringList* GetRadioStrings(int ACol, int ARow);
    bool IsRadio(int ACol, int ARow);
    void RemoveRadio(int ACol, int ARow);
    void AdvanceCellRadio(int ACol, int ARow, bool ByUser);
    void AddBalloon(int ACol, int ARow, const String& Title, const String& Text, int Icon);
    bool IsBalloon(int ACol, int ARow, String& Title, String& Text, int& Icon);
    void RemoveBalloon(int ACol, int ARow);
    bool HasBalloon(int ACol, int ARow);
    void AddExpand(int ACol, int ARow, int ExpandedHeight);
    bool ToggleExpand(int ACol, int ARow);
    bool GetExpandState(int ACol, int ARow);
    int GetExpandHeight(int ACol, int ARow, bool Expanded);
    bool HasExpand(int ACol, int ARow);
    void RemoveExpand(int ACol, int ARow);
    TRect ExpandButtonRect(int ACol, int ARow);

    // ==== Grouping: ZvGridGroups.cpp ===============================================================================
    virtual void SubGroup(int Colindex);
    virtual void SubUnGroup(int Colindex);
    virtual void Group(int Colindex);
    virtual void UnGroup();
    int GroupColumn() const;
    // The column Group took out (stored index), -1 when not grouped: a
    // sub-grouping names its own column in GroupColumn meanwhile.
    int GroupedOutColumn() const;
    void SetGroupColumn(int Value);
    void MarkSummaryRow(int ARow);
    void GroupCalc(int Colindex, int method);
    void GroupSum(int Colindex);
    void GroupAvg(int Colindex);
    void GroupMin(int Colindex);
    void GroupMax(int Colindex);
    void GroupCount(int Colindex);
    void GroupCustomCalc(int Colindex);
    void GroupDistinct(int Colindex);
    void GroupStdDev(int Colindex);

    // ==== Selection, cell moves, repainting, cell checks: ZvGridSelection.cpp ========================================
    TGridRect Selection() const { return TBaseGrid::Selection(); }
    void SetSelection(const TGridRect& Value);
    void SelectRows(int RowIndex, int RCount);
    void UnSelectRows(int RowIndex, int RCount);
    void SelectCols(int ColIndex, int CCount);
    void UnSelectCols(int ColIndex, int CCount);
    void SelectRange(int FromCol, int ToCol, int FromRow, int ToRow);
    void ClearRowSelect();
    void ClearColSelect();
    bool GetRowSelect(int ARow);
    void SetRowSelect(int ARow, bool Value);
    bool GetColSelect(int ACol);
    void SetColSelect(int ACol, bool Value);
    int GetRowSelectCount();
    int GetColSelectCount();
    void SelectionToRowSelect(bool All);
    void SelectionToColSelect(bool All);
    void GotoCell(int ACol, int ARow);
    void FocusCell(int ACol, int ARow);
    void EditCell(int ACol, int ARow);
    void MoveToCell(int ACol, int ARow);
    void SwapCells(TGridCoord FromCell, TGridCoord ToCell);
    void RepaintRow(int ARow);
    void RepaintCol(int ACol);
    void RepaintRect(TGridRect r);
    bool CheckCells(int FromCol, int FromRow, int ToCol, int ToRow);
    bool CheckCol(bool DoFixed, int ACol);
    bool CheckRow(bool DoFixed, int ARow);
    bool CheckGrid(bool DoFixed);
    bool CheckCell(int ACol, int ARow);
    bool LastRowClearOfSearchFooter();
    void ScrollLastRowClearOfSearchFooter();
    bool IsSelected(int ACol, int ARow);
    void ClearSelection();
    void SelectCells(int FromCol, int FromRow, int ToCol, int ToRow);
    // Tab between cells, CR LF between rows.
    String SelectedText();
    bool GetSelectedCells(int ACol, int ARow);
    void SetSelectedCells(int ACol, int ARow, bool Value);
    TGridCoord SelectedCell(int i);
    int SelectedCellsCount();
    void ClearSelectedCells();
    int SelectedRowCount();
    int SelectedColCount();
    // -1 past the selection.
    int SelectedRow(int i);

    // ==== Floating footer, hit-testing, scroll-bar appearance: ZvGridFooter.cpp, ZvGridLook.cpp (the look's names) ====
    virtual void CalculateFooterValues(int ACol);
    virtual void CalcFooter(int ACol);
    void ScreenToCell(TPoint pt, int& ACol, int& ARow);
    bool IsOnSizingEdge(int X, int Y);
    void UpdateFooter();
    // Stores the selection text colour without repainting and answers the one
    // it replaces: the footer's preview draws its cell with it suspended.
    TColor SwapSelectionTextColor(TColor Value);
    void InitFlatScrollBars();
    void DoneFlatScrollBars();
    void FlatSetScrollProp(int Index, int Value, bool Redraw);
    void FlatShowScrollBar(int Bar, bool Show);
    void ApplyFlatScrollStyle();
    void ApplyFlatScrollColor();
    void ApplyFlatScrollWidth();
    void SyncFlatVertScrollInfo();
    void SyncFlatHorzScrollInfo();
    void UpdateFlatScrollBars();
    void CreateScrollControls();
    void UpdateXYOffset(int X, int Y);
    // The Look switch's names (ZvGridLook.cpp).
    static String LookName(TGridLook Value);
    static String LookDisplayName(TGridLook Value);

    // ==== Rows: ZvGridRows.cpp =======================================================================================
    virtual void AddEmptyRow();
    bool GetRowModified(int ARow);
    void SetRowModified(int ARow, bool Value);
    // The marks of the record a display row shows; the two above take the real row.
    void SetShownRowModified(int ARow, bool Value);
    bool GetShownRowEnabled(int ARow);
    int ModifiedRowCount();
    bool GetRowEnabled(int ARow);
    void SetRowEnabled(int ARow, bool Value);
    virtual void RemoveRowsInternal(int RowIndex, int RCount);
    virtual void RemoveRowsEx(int RowIndex, int RCount);
    virtual void RemoveRows(int RowIndex, int RCount);
    virtual void InsertRows(int RowIndex, int RCount, bool UpdateCellControls = false);
    void AddRow();
    int AllRowCount() const { return RowCount() + NumHiddenRows(); }
    void ClearRows(int RowIndex, int RCount);
    void InsertRowsCore(int RowIndex, int RCount, bool MoveControls);
    void RemoveRowsCore(int RowIndex, int RCount, bool MoveControls);
    void ClearNormalRows(int RowIndex, int RCount);
    void RemoveCheckedRows(int CheckBoxColumn, bool RemoveChecked);
    // Keeps the first row of each text of the displayed column, letter case ignored.
    void RemoveDuplicates(int ACol, bool DoCase);
    void RemoveSelectedRows();
    void RemoveUnSelectedRows();
    void ClearModifiedRows();
    // Grid rows, all real columns, with their heights and cell controls.
    void SwapRows(int Index, int Index2);
    // Row First + i takes row Order[i]. Checked: the caller has found Order to be a
    // permutation of the block (a sort's own order), and it is not looked over again.
    void MoveRowsInOrder(int First, const std::vector<int>& Order, bool Checked = false);
    void SwapRowsWithMarks(int ARow1, int ARow2);

    // ==== Columns and their order: ZvGridColumns.cpp =================================================================
    virtual void RemoveCols(int ColIndex, int CCount);
    virtual void InsertCols(int ColIndex, int CCount);
    int AllColCount() const;
    void SetColumnOrder();
    int ColumnByHeader(const String& AValue);
    int ColumnPosition(int ACol);
    int ColumnAtPosition(int APosition);
    void ResetColumnOrder();
    String GetOriginalCells(int ACol, int ARow);
    void SetOriginalCells(int ACol, int ARow, const String& Value);
    void AddColumn();
    void ClearCols(int ColIndex, int CCount);
    void ClearNormalCols(int ColIndex, int CCount);
    // Column ColIndex1 takes "text1 Separator text2" (trimmed) in the normal rows; ColIndex2 goes.
    void MergeCols(int ColIndex1, int ColIndex2, const String& Separator);
    void RemoveSelectedCols();
    void RemoveUnSelectedCols();
    // Real columns, with their widths, sort column and cell controls.
    void SwapColumns(int Index, int Index2);

    // ==== Hiding rows by selection: ZvGridHidden.cpp =================================================================
    void HideSelectedRows();
    void HideUnSelectedRows();

    // ==== Sizing: widths, heights, fitting: ZvGridSizing.cpp =========================================================
    void AutoSizeCol(int Index, int Extra = 0);
    void AutoSizeColumns(bool DoFixedCols, int Extra);
    void InitOrigColSizes();
    void OwnerFormResize(TObject* Sender);
    // The width of a real column: remembered while it is hidden, shown at once otherwise.
    int GetAllColWidths(int ACol);
    void SetAllColWidths(int ACol, int Value);
    void SizeRowToLines(int ARow, int Lines, int Padding);
    void AutoSizeRow(int ARow, int Padding = 0);
    void AutoSizeRows(bool DoFixedRows, int Padding);
    void AutoFitColumns(bool DoFixedCells);
    // Columns and rows grow to the cells' texts and graphics, with padding.
    void AutoSizeCells(bool DoFixedCells, int PaddingX, int PaddingY);
    void SizeToCols();
    void SizeToRows();
    void SizeToCells();

    // ==== Window procedure, wheel, panning and zoom: ZvGridMessages.cpp ==========================
    // The message an ended edit posts to its grid: WParam the real column, LParam the row.
    static constexpr UINT GridEditDoneMessage = 0xC0DE;
    void Zoom(int Step);
    bool Panning() const;
    // The cursor the pan mode shows now: 8000 neutral, 8001 down ... 8008 down-left; 0 when not panning.
    int PanCursorId() const;

    // ==== Scroll follow-up, cell controls and balloons: ZvGridFollowUp.cpp ========================
    // The balloon tool window while balloons are on; null otherwise.
    TGridBalloonWindow* BalloonWindow() const;
    // The balloon a rejected entry shows on its field; none before the first rejection.
    TGridBalloonWindow* RejectionBalloon() const;
    // A borderless, half-transparent form owned by the grid showing the cells of
    // ARect as painted, for a drag to carry along; not shown.
    TForm* SelectionToForm(TGridRect ARect);
    void BalloonInit();
    void BalloonDone();
    void CellControlsUpdate(bool Rebuild);
    void SimulateCellClick(int ACol, int ARow);

    // ==== Index-mapped cell access, per-cell properties, row colours, cell controls: ZvGridIndexAccess.cpp ===========
    // Real column, real row: hidden rows are read from and written to their kept texts.
    TCellProperties* CellObjectByRealRow(int ACol, int ARealRow);
    TControl* GetCellControls(int ACol, int ARow);
    String GetCellsEx(int ACol, int ARow);
    void SetCellsEx(int ACol, int ARow, const String& Value);
    bool GetReadOnly(int ACol, int ARow);
    String GetStrippedCell(int ACol, int ARow);
    String GetWideCells(int ACol, int ARow);
    void SetAlignments(int ACol, int ARow, TAlignment Value);
    void SetColors(int ACol, int ARow, TColor Value);
    void SetColorsTo(int ACol, int ARow, TColor Value);
    void SetFontColors(int ACol, int ARow, TColor Value);
    void SetRowColor(int ARow, TColor Value);
    void SetRowColorTo(int ARow, TColor Value);
    void SetRowFontColor(int ARow, TColor Value);
    void SetReadOnly(int ACol, int ARow, bool Value);
    TColor GetColors(int ACol, int ARow);
    TColor GetColorsTo(int ACol, int ARow);
    TColor GetFontColors(int ACol, int ARow);
    TAlignment GetAlignments(int ACol, int ARow);
    void SetCellControls(int ACol, int ARow, TControl* Value);
    int NumCellControls() const;
    // Real column, real row, bypassing the display-text hook (AllGridCells).
    String GetGridCellsEx(int ACol, int ARow);
    void SetGridCellsEx(int ACol, int ARow, const String& Value);
    // The text as a wide string; String is UTF-16 already, so these are AllCells and GetCellEx.
    String GetWideCellsEx(int ACol, int ARow);
    void SetWideCellsEx(int ACol, int ARow, const String& Value);
    void SetWideCells(int ACol, int ARow, const String& Value);
    // The cell's own object by real column and real row (AllObjects).
    TObject* GetObjectsEx(int ACol, int ARow);
    void SetObjectsEx(int ACol, int ARow, TObject* Value);
    // Real column, row as it was before the last sort.
    String GetUnSortedCell(int ACol, int ARow);
    void SetUnSortedCell(int ACol, int ARow, const String& Value);
    int UnSortedRowIndex(int ARow);
    int SortedRowIndex(int ARow);
    int GetLinesInCell(int ACol, int ARow);
    // Per-cell properties (real column, grid row); a write creates the properties and repaints.
    TCellGradientDirection GetGradientDir(int ACol, int ARow);
    void SetGradientDir(int ACol, int ARow, TCellGradientDirection Value);
    TFontStyles GetFontStyles(int ACol, int ARow);
    void SetFontStyles(int ACol, int ARow, TFontStyles Value);
    int GetFontSizes(int ACol, int ARow);
    void SetFontSizes(int ACol, int ARow, int Value);
    String GetFontNames(int ACol, int ARow);
    void SetFontNames(int ACol, int ARow, const String& Value);
    void SetFonts(int ACol, int ARow, TFont* Value);
    // Reading creates the properties: the word wrap a new cell would have is the answer.
    bool GetWordWraps(int ACol, int ARow);
    void SetWordWraps(int ACol, int ARow, bool Value);
    bool UseHTMLHints() const;
    void SetUseHTMLHints(bool Value);

    // ==== Fills, running numbers, dates and times, finding a cell: ZvGridAccess.cpp ==================================
    void TextFill(bool DoFixed, const String& Txt);
    void FormatFill(bool DoFixed, const String& Fmt);
    void RandomFill(bool DoFixed, int Rnd);
    void LinearFill(bool DoFixed);
    void SetDates(int ACol, int ARow, const QDateTime& Value);
    QDateTime GetDates(int ACol, int ARow);
    void SetTimes(int ACol, int ARow, const QDateTime& Value);
    QDateTime GetTimes(int ACol, int ARow);
    bool IsCell(const String& SubStr, int& ACol, int& ARow);
    void AutoNumberCol(int ACol);
    void AutoNumberRow(int ARow);

    // ==== Clearing, trimming and colouring cells: ZvGridShape.cpp ====================================================
    virtual void ClearRect(int ACol1, int ARow1, int ACol2, int ARow2);
    virtual void TrimRect(int ACol1, int ARow1, int ACol2, int ARow2);
    void ClearNormalCells();
    void Clear();
    // Clear, and the kept texts of the hidden rows as well.
    void ClearAll();
    void TrimColumn(int ACol);
    void TrimRow(int ARow);
    void TrimAll();
    void ColorRect(int ACol1, int ARow1, int ACol2, int ARow2, TColor AColor);
    // The text carries the Unicode coding ("|\" first).
    bool IsWideCell(int ACol, int ARow);

    // ==== Merging and splitting cells: ZvGridMerging.cpp =============================================================
    void MergeColumnCells(int ColIndex, bool MainMerge);
    void MergeRowCells(int RowIndex, bool MainMerge);
    void SplitColumnCells(int ColIndex);
    void SplitRowCells(int RowIndex);
    void SplitAllCells();

    // ==== Calculations, and the footers after a change of cells: ZvGridCalc.cpp ======================================
    virtual void RecalcColumnFooter(int ACol);
    virtual void FireCellsChanged(TRect R);
    virtual void RecalcAllFooters();
    double ColumnSum(int ACol, int FromRow = -1, int ToRow = -1);
    double ColumnAvg(int ACol, int FromRow = -1, int ToRow = -1);
    double ColumnMin(int ACol, int FromRow = -1, int ToRow = -1);
    double ColumnMax(int ACol, int FromRow = -1, int ToRow = -1);
    double ColumnStdDev(int ACol, int FromRow = -1, int ToRow = -1);
    double ColumnDistinct(int ACol, int FromRow = -1, int ToRow = -1);
    double CustomGroupCalc(int ACol, int FromRow, int ToRow);
    double ColumnCustomCalc(int ACol, int FromRow = -1, int ToRow = -1);
    double RowSum(int ARow, int FromCol, int ToCol);
    double RowAvg(int ARow, int FromCol, int ToCol);
    double RowMin(int ARow, int FromCol, int ToCol);
    double RowMax(int ARow, int FromCol, int ToCol);

    // ==== Automatic numbering: ZvGridProperties.cpp ==================================================================
    int AutoNumberStart() const;
    void SetAutoNumberStart(int Value);
    int AutoNumberOffset() const;
    void SetAutoNumberOffset(int Value);
    TSortDirection AutoNumberDirection() const;
    void SetAutoNumberDirection(TSortDirection Value);

    // ==== Cell hints: ZvGridCellHint.cpp =============================================================================
    void FillCellHint(String& HintStr, THintInfo& HintInfo);

    // ==== Showing and hiding the inplace editor: ZvGridEditing.cpp ===================================================
    void HideInplaceEdit();
    void ShowInplaceEdit();

    // ==== Cell editors: ZvGridEditing.cpp, ZvGridValidation.cpp (the old cell, block focus, validating, style colours) ====
    // The length the text editor accepts: the column's EditLength in a column
    // grid, else MaxEditLength; 0 for no limit.
    int EditLengthLimit();
    virtual void StoreEditorText(int ACol, int ARow, const String& Value);
    bool StoreAndCheckEdit();
    virtual String CurrentCell();
    virtual void SetCurrentCell(const String& Value);
    virtual String ReadCurrentCellText();
    virtual void WriteCurrentCellText(const String& Value);
    virtual void RestoreCellFromCache();
    virtual void FireGetEditorProp(int ACol, int ARow, TObject* AEditLink);
    // The edit-button editors' button: OnEllipsClick may change the text (real current column).
    virtual String FireEllipsClick(const String& Text);
    virtual void RememberOldCell(int ACol, int ARow);
    virtual void SetFormulaEditing(bool Value);
    virtual void FireStartBlockFocus(int ACol, int ARow);
    virtual void FireEndBlockFocus();
    virtual bool ValidateCell(const String& NewValue);
    virtual bool ValidateCellWide(const String& NewValue);
    bool AllowEditorShow();
    void ApplyStyleServiceColors();
    bool CellAllowsEdit(int ACol, int ARow);
    // ==== Rich-text cells: editors/ZvRichEdit.cpp ====
    // Loads a cell's text (its base cell, as displayed) into a rich edit.
    void CellToRich(int ACol, int ARow, TRichEdit* RichEdit);
    // A rich edit's content as a cell holds it: its RTF, one character per byte.
    String RichToString(TRichEdit* Richeditor);
    void RichToCell(int ACol, int ARow, TRichEdit* Richeditor);
    // The rich editor shown over edRichEdit cells, made on first use.
    TZvRichEdit* InplaceRichEdit();
    // ==== External edit links: editors/ZvEditLink.cpp ====
    // The procedure an inplace link's control runs while it edits a cell.
    void EditControlWindowProc(TMessage& Message);
    // ==== Edit limits and the rich-text converter: ZvGridEditing.cpp, editors/ZvBuiltInEditors.cpp
    //      (SetMaxEditLength), editors/ZvRichEdit.cpp (RichEdit) ====
    bool IsEditable(int ACol, int ARow);
    int MaxEditLength() const;
    void SetMaxEditLength(int Value);
    // The hidden rich edit that converts and measures rich text, made on first use (editors/ZvRichEdit.cpp).
    TRichEdit* RichEdit();
    // ==== Exit and focus hooks: ZvGridValidation.cpp ====
    void ExitHook();
    // Focus gain and loss, and accelerators of the search bar's buttons.
    void SetFocusMessageHook(TWMSetFocus& Message);
    void KillFocusMessageHook(TWMKillFocus& Message);
    void DialogCharMessageHook(TCMDialogChar& Message);
    // ==== The editor lifecycle, opening, storing and hiding the editor of the current cell: ZvGridEditing.cpp,
    //      ZvGridEditSession.cpp (EditSession), ZvGridChangeDoor.cpp (CommitOpenEdit) ====
    // Ends the open edit before an action of the grid's owner: the value is checked once; an accepted
    // one goes into its cell and the edit ends (true, as when no edit is open); a refused one stores
    // nothing, the edit stays open on its cell with the focus, and the answer is false.
    bool CommitOpenEdit();
    void DoneInplaceEdit(WORD Key, TShiftState Shift);
    void ShowCellEdit();
    void HideCellEdit();
    void StoreAndHideEditor(int ACol, int ARow);
    void PostEditDone(int ACol, int ARow);
    bool EditorWantsTab();
    TEditorType CurrentEditor() const;
    bool EditActive() const;
    String OriginalCellValue() const;
    // The special editor's control while one is open, else nullptr.
    TWinControl* EditCtrl() const;
    // Everything an editor asks of the grid while it edits (grid/ZvGridEditSession.h).
    TZvEditSession& EditSession() const;
    // The editor serving Kind in this grid (one per registry entry, shared by its
    // kinds, made with the grid or on first use), or nullptr when none serves it.
    TZvCellEditor* CellEditor(TEditorType Kind);
    // The drop-down editors' header and footer button clicks, fired as the
    // grid's own events with the current cell.
    void DropDownHeaderButtonClicked(TObject* Sender, int ButtonIndex);
    void DropDownFooterButtonClicked(TObject* Sender, int ButtonIndex);
    // The memo drop-down editor's change: its lines, joined, become the current cell's text.
    void MemoDropDownToCell(TObject* Sender);
    // The posted message that turns the end of an edit into OnEditCellDone.
    static UINT EditDoneMessage();
    // ==== The one combo list every combo cell shares: editors/ZvGridCombo.cpp ====
    void ClearComboString();
    void AddComboString(const String& S);
    void AddComboStringObject(const String& S, TObject* AObject);
    bool RemoveComboString(const String& S);
    bool SetComboSelectionString(const String& S);
    void SetComboSelection(int Index);
    int GetComboCount();
    void SetComboIndex(int ACol, int ARow, int Value);
    int GetComboIndex(int ACol, int ARow);
    // ==== Validation, change notifiers and the selection listener: ZvGridEditing.cpp, ZvGridValidation.cpp
    //      (the notifiers) ====
    bool AlwaysValidate() const;
    void SetAlwaysValidate(bool Value);
    bool Modified() const;
    void SetModified(bool Value);
    bool Editing() const;
    void RegisterNotifier(TGridChangeNotifier* ANotifier);
    void UnRegisterNotifier(TGridChangeNotifier* ANotifier);
    void RegisterSelListener(std::shared_ptr<ITZvStringGridSelect> AListener);
    void UnRegisterSelListener(const std::shared_ptr<ITZvStringGridSelect>&);

    // ==== The services, each accessor in its service's file: services/ZvGridSort.cpp, services/ZvGridFilter.cpp,
    //      services/ZvGridSearch.cpp, services/ZvGridClipboard.cpp, services/ZvGridTextFormats.cpp,
    //      services/ZvGridCellStream.cpp, services/ZvGridHTMLXML.cpp, services/ZvGridOffice.cpp,
    //      services/ZvGridPrint.cpp, services/ZvGridLayout.cpp, services/ZvGridDragDrop.cpp,
    //      services/panels/ZvGridPanels.cpp ====
    // Each service keeps its own state, made on first use.
    // No file of the grid itself includes a service's or a panel's header but those cmake/CheckFloors.cmake
    // still lists to move: what the grid's own files need of a service goes through a member defined in the
    // service's file.
    TZvGridSort& SortService() const;
    TZvGridFilter& FilterService() const;
    TZvGridSearch& SearchService() const;
    TZvGridClipboard& ClipboardService() const;
    TZvGridTextFormats& TextFormatsService() const;
    TZvGridCellStream& CellStreamService() const;
    TZvGridHTMLXML& HTMLXMLService() const;
    TZvGridOffice& OfficeService() const;
    TZvGridPrint& PrintService() const;
    TZvGridLayout& LayoutService() const;
    TZvGridDragDrop& DragDropService() const;
    TZvGridPanels& Panels() const;

    // ==== Sorting: services/ZvGridSort.cpp ========================================================================
    virtual void QSort();
    virtual void QSortIndexed();
    virtual void QSortGroup();
    virtual void QSortGroupIndexed();
    virtual void QUnSort();
    void InitSortXRef();
    // Entry g: the row, before the last sort, that grid row g shows; empty before any sort.
    TIntList* SortRowXRef() const;
    // How long the last sort by a header click took, in milliseconds.
    int SortTime() const;
    bool IsIgnoredColumn(int ACol) const;
    void Sort(int Column, TSortDirection Direction);
    void SortByColumn(int Col);
    // Rows Left..Right only: no cross-reference check, current row or footer handling.
    void QuickSort(int Col, int Left, int Right);
    void QuickSortIndexed(int Left, int Right);
    // Swaps the two rows when they are out of order on Col (ties go to the next columns).
    bool SortLine(int Col, int ARow1, int ARow2);
    // The swap a sort makes: the rows with everything that belongs to them and their cross-reference entries.
    virtual void SortSwapRows(int ARow1, int ARow2);
    // -1, 0 or 1: the cell of Row1 before, equal to or after the one of Row2 in ascending order.
    int CompareCells(int ACol, int Row1, int Row2, TSortDirection Direction);
    std::function<void(TObject* Sender, int OldRow, int NewRow)> OnRowChanged;
    // The grid's side of a sort (ZvGridRows.cpp): rows move with what the grid
    // keeps about them beside their cells (disjunct-selection and modified
    // marks, cell controls, cell properties' owner rows). Row First + i takes
    // row Order[i].

    // ==== Filtering: services/ZvGridFilter.cpp =====================================================================
    virtual void SelectFilterValue(int Column, int ItemIndex);
    virtual void ApplyCheckedFilterEntries(int Column);
    // The open drop-down's own entry points: the column is the one whose list is open.
    void SelectFilterValue(int ItemIndex);
    void ApplyCheckedFilterEntries();
    bool FilterActive() const;
    void SetFilterActive(bool Value);
    // Hides every normal row that fails the filter, as one new level.
    void ApplyFilter();
    // Hides the shown row ARow when it fails the filter.
    void FilterRow(int ARow);
    // Brings back the latest level; true while more than one level is left.
    bool RemoveLastFilter();
    void RemoveAllFilters();
    // Narrows the rows shown a step at a time while the text grows by one
    // character, and widens them again while it shrinks; AColumn -1 tests whole rows.
    void NarrowDown(const String& ACondition, int AColumn = -1);
    virtual bool RowMatchesFilter(int ARow);
    // Opens the column's filter list (the check list with FilterDropDownCheck)
    // below its cell in the filter row; false when the column offers no values.
    bool ShowFilterDropDown(int ACol);

    // ==== Searching and highlighting: services/ZvGridSearch.cpp ====================================================
    int Search(const String& Text);
    const String& IncrSearchText() const;
    void SetIncrSearchText(const String& Value);
    // One step from StartCell (not included; (-1, -1) starts at the range's first
    // cell); the cell found or (-1, -1).
    TPoint Find(TPoint StartCell, const String& s, TFindParameters FindParams);
    TPoint FindWide(TPoint StartCell, const String& s, TFindParameters FindParams);
    TPoint FindFirst(const String& s, TFindParameters FindParams);
    // Goes on after the last cell found, with the last text and parameters; never wraps.
    TPoint FindNext();
    // Replaces OrigStr (in any case) in every cell Find visits; the number of cells changed.
    int Replace(const String& OrigStr, const String& NewStr, TFindParameters FindParams);
    TPoint SearchCell() const;
    int FindCol() const;
    void SetFindCol(int Value);
    int FindRow() const;
    void SetFindRow(int Value);
    // Tags around every occurrence of HiText in the cells of a range: "hi" highlights, "e" marks.
    // A cell is rewritten only when it holds an occurrence (or, to remove, the tag), and
    // highlighting then un-highlighting gives every text back unchanged.
    void HilightTextInRange(const String& HiText, const String& Tag, int FromCol, int ToCol, int FromRow, int ToRow,
                            bool DoCase);
    void UnHilightTextInRange(const String& Tag, int FromCol, int ToCol, int FromRow, int ToRow);
    String HilightText(bool DoCase, const String& S, const String& Text);
    String MarkText(bool DoCase, const String& S, const String& Text);
    String UnHilightText(const String& S);
    String UnMarkText(const String& Text);
    // A cell's text without the highlight and mark tags a search left in it.
    String WithoutSearchTags(const String& Text);
    void HilightInCell(bool DoCase, const String& HiText, int Col, int Row);
    void HilightInCol(bool DoFixed, bool DoCase, const String& HiText, int Col);
    void HilightInRow(bool DoFixed, bool DoCase, const String& HiText, int Row);
    void HilightInGrid(bool DoFixed, bool DoCase, const String& HiText);
    void MarkInCell(bool DoCase, const String& HiText, int Col, int Row);
    void MarkInCol(bool DoFixed, bool DoCase, const String& HiText, int Col);
    void MarkInRow(bool DoFixed, bool DoCase, const String& HiText, int Row);
    void MarkInGrid(bool DoFixed, bool DoCase, const String& HiText);
    void UnHilightInCell(int Col, int Row);
    void UnHilightInCol(bool DoFixed, int Col);
    void UnHilightInRow(bool DoFixed, int Row);
    void UnHilightInGrid(bool DoFixed);
    void UnMarkInCell(int Col, int Row);
    void UnMarkInCol(bool DoFixed, int Col);
    void UnMarkInRow(bool DoFixed, int Row);
    void UnMarkInGrid(bool DoFixed);
    void SearchEditChanged(TObject* Sender);
    void SearchBackwardClick(TObject* Sender);
    void SearchForwardClick(TObject* Sender);
    void SearchExitClick(TObject* Sender);
    void SearchHighlightClick(TObject* Sender);
    // The search footer's settings reach its panel.
    void SearchFooterChanged();

    // ==== Clipboard: services/ZvGridClipboard.cpp ==================================================================
    virtual void MarkRowsModified(int FromRow, int ToRow);
    // A paste's marking: Origin is where the pasted cells were copied in this grid, (-1, -1) when elsewhere.
    virtual void MarkRowsModified(TPoint Origin, TRect R, TClipOperation LastOp);
    void CopySelectionToClipboard();
    void CopyToClipBoard();
    void CutToClipboard();
    void CutSelectionToClipboard();
    void CopyToClipBoardAsHTML();
    void PasteSelectionFromClipboard();
    void PasteFromClipboard();
    String GetSelectionAsText();
    void SetSelectionAsText(const String& Value);
    // Display columns; the count of fields processed, the block's columns and rows in Cols and Rows.
    int PasteAt(int Col, int Row, int& Cols, int& Rows);
    int PasteTextAt(int Col, int Row, const String& Text, int& Cols, int& Rows);
    String RectToClipboardText(TGridRect Rect, bool OnlySelected);
    void ExpandSelectionToMerged();
    // The widest row's field count in Cols, the non-empty lines less one in Rows (-1 for an empty text).
    static void MeasureClipboardText(const String& Text, int& Cols, int& Rows);
    virtual void StoreCellText(int ACol, int ARow, const String& Value);
    virtual void PasteBegin() {}   // a hook for grids that prepare for a paste
    virtual void PasteEnd() {}     // a hook for grids that finish a paste
    virtual bool UsesFormattedClipboard();
    TPoint ClipboardOrigin() const;
    TClipOperation LastClipOperation() const;

    // ==== Grid text file and stream: services/ZvGridTextFile.cpp ===================================================
    void SaveToFile(const String& FileName, bool Unicode = false);
    void LoadFromFile(const String& FileName);
    void SaveToStream(QIODevice* Stream);
    void LoadFromStream(QIODevice* Stream);

    // ==== Text table and cell values: services/ZvGridTextTable.cpp =================================================
    void SaveToASCII(const String& FileName, bool Unicode = false);
    void AppendToASCII(const String& FileName, bool Unicode = false);
    double CellToReal(int ACol, int ARow);

    // ==== Delimited text: services/ZvGridDelimitedText.cpp; MaxRows 0 or less reads every line ======================
    void SaveToCSV(const String& FileName, bool Unicode = false);
    void AppendToCSV(const String& FileName, bool Unicode = false);
    void LoadFromCSV(const String& FileName, int MaxRows = 0);
    void InsertFromCSV(const String& FileName, int MaxRows = 0);
    void LoadFromCSVStream(QIODevice* AStream, int MaxRows = 0);

    // ==== Fixed-width text: services/ZvGridFixedWidth.cpp; positions are widths to save, 1-based starts to load ====
    void SaveToFixed(const String& FileName, TIntList* positions);
    void LoadFromFixed(const String& FileName, TIntList* positions, bool DoTrim = true, int MaxRows = -1);

    // ==== Binary cell stream: services/ZvGridCellStream.cpp =========================================================
    // Rect and Point are display cells: the shown columns are carried, and land on shown columns.
    void SaveRectToBinStream(TRect Rect, QIODevice* Stream);
    void LoadAtPointFromBinStream(TPoint Point, QIODevice* Stream);
    // A paste's reading: every stream lands at Point (a whole grid's too, clearing nothing), and only
    // the cells that Accept (real column, row) takes change.
    void LoadAtPointFromBinStream(TPoint Point, QIODevice* Stream, const std::function<bool(int, int)>& Accept);
    // Prepare runs once the stream is read and checked, before the grid changes: it may make room for the
    // cells, or refuse them by raising.
    void LoadAtPointFromBinStream(TPoint Point, QIODevice* Stream, const std::function<bool(int, int)>& Accept,
                                  const std::function<void()>& Prepare);
    void SaveToBinStream(QIODevice* Stream);
    void LoadFromBinStream(QIODevice* Stream);
    void SaveToBinFile(const String& FileName);
    void LoadFromBinFile(const String& FileName);

    // ==== HTML and XML: services/ZvGridHTMLXML.cpp =================================================================
    // Dir: the folder, with "/" separators and a final "/", that exported pictures go to (none when empty).
    String SaveToHTMLString(const String& Dir);
    void SaveToHTML(const String& FileName, bool Show = false, bool Unicode = false);
    void AppendToHTML(const String& FileName, bool Show = false, bool Unicode = false);
    void SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr, TStringList* FieldDescr,
                   bool ExportEmptyCells = false);
    void LoadFromXML(const String& FileName, bool LevelToRow = false, bool LoadFieldDescr = false);

    // ==== Workbooks, documents and databases: services/ZvGridOffice.cpp ============================================
    // The caller owns the list.
    TStringList* GetXLSSheets(const String& FileName);
    void LoadFromXLS(const String& Filename);
    void LoadFromXLSSheet(const String& Filename, const String& SheetName);
    // A name ending in .xls is written in the .xlsx format all the same.
    void SaveToXLS(const String& Filename, bool CreateNewSheet);
    void SaveToXLSSheet(const String& Filename, const String& SheetName);
    void SaveToDOC(const String& Filename, bool CreateNewDocument);
    void AppendToDoc(const String& Filename, const String& Bookmark);
    void LoadFromMDBTable(const String& Filename, const String& Table);
    void LoadFromMDBSQL(const String& Filename, const String& SQL);

    // ==== Printing: services/ZvGridPrint.cpp =======================================================================
    int GetPrintColWidth(int ACol) const;
    int GetPrintColOffset(int ACol) const;
    int PrintColWidth(int ACol) const { return GetPrintColWidth(ACol); }
    int PrintColOffset(int ACol) const { return GetPrintColOffset(ACol); }
    // Jobs on the platform printer (platform/Printers.h).
    void Print();
    void PrintSelection();
    void PrintRect(TGridRect Gridrect);
    void PrintSelectedRows();
    void PrintSelectedCols();
    // The cell rectangle as page 1 of 1 on any target, without a printer job.
    void PrintDrawRect(TPrintTarget* Target, TGridRect Gridrect);
    // The cell rectangle (the whole grid) as page 1 of 1 on a canvas: the page
    // is the canvas's clip box bounded by DrawRect, at the canvas's resolution.
    void PrintDrawRect(TCanvas* Canvas, TRect DrawRect, TGridRect Gridrect);
    void PrintDraw(TCanvas* Canvas, TRect DrawRect);
    // The same job as Print on any target (a PDF writer, a recording in tests).
    void PrintTo(TPrintTarget* Target, TGridRect Gridrect, bool SelectedOnly);
    // The job on the platform printer; SelectedOnly prints only the selected rows and columns.
    void PrintOnPrinter(TGridRect Gridrect, bool SelectedOnly);
    // One page on a canvas, the display rectangle standing for the paper.
    void PrintPreview(TCanvas* Canvas, TRect Displayrect);
    void PrintPreviewRect(TCanvas* Canvas, TRect Displayrect, TGridRect Gridrect, bool SelectedOnly = false);
    void PrintPreviewSelection(TCanvas* Canvas, TRect Displayrect);
    void PrintPreviewSelectedRows(TCanvas* Canvas, TRect Displayrect);
    void PrintPreviewSelectedCols(TCanvas* Canvas, TRect Displayrect);
    // Qt's print preview dialog over the print engine, showing what Print
    // would print; printing from it prints the whole grid. The dialog's result.
    int PrintPreviewDialog();
    void PrintPreviewTo(TPrintTarget* Target, TGridRect Gridrect, bool SelectedOnly);
    int PreviewPage() const;
    void SetPreviewPage(int Value);
    bool IsPrintPreview() const;
    int MapFontHeight(int PointSize) const;
    int MapFontSize(int Height) const;
    int PrintNrOfPages() const;
    bool FastPrint() const;
    void SetFastPrint(bool Value);
    TRect PrintPageRect() const;
    int PrintPageWidth() const;
    int PrintColStart() const;
    int PrintColEnd() const;
    // The fit-to-page factor while cells, titles and row heights are measured
    // or drawn; 1.0 at rest.
    double Fontscalefactor() const;
    // The page the last run laid out against: the printer page, the preview's
    // display area or PrintDrawRect's target, in tenths of a millimetre.
    TRect PrevRect() const;

    // ==== Layout persistence: services/ZvGridLayout.cpp ============================================================
    virtual void SaveColPositions();
    virtual void LoadColPositions();
    void LoadColSizes();
    void SaveColSizes();
    // "N#widths#order#visible", e.g. "3#64,80,64#0,1,2#1,1,1" for three plain columns.
    String ColumnStatesToString();
    void StringToColumnStates(const String& Value);
    void SavePrintSettings(const String& Key, const String& Section);
    void LoadPrintSettings(const String& Key, const String& Section);
    // The look as Key=Value lines. Saving raises "Cannot Create <file>";
    // loading raises "Cannot open file <file>", and a bad number stops it
    // with what was read before it applied.
    void SaveVisualProps(const String& FileName);
    void LoadVisualProps(const String& FileName);
    // Key and Section both set, and the grid not being designed.
    bool ColumnStoreUsable() const;

    // ==== Drag and drop: services/ZvGridDragDrop.cpp ===============================================================
    void OleColumnDragStart(int ACol, int AIndex, TObject* AList);
    // Drags the selection (or, from a header with OleColumnDragDrop, the column) pressed at the cell.
    bool OleDragStart(int ACol, int ARow);
    // The mouse-move step of a pressed selection: true when it started a drag.
    bool OleDragOnMove(TShiftState Shift, int X, int Y);
    // The accept flags of the settings into the registered drop target.
    void CopyDropTargetFlags();
    // The header drag button as the picture of the column's header, its bottom left at the screen point.
    void ShowHeaderDragPicture(int ACol, TPoint ScreenPt);
    // The ticks of the grid's window timer so far: a drag held at a side
    // scrolls sideways on every second one, and counts the tick it scrolled on.
    int TimerTicks() const;
    void CountTimerTick();
    // Opens Count unmarked row-selection flags at ARow for the rows a drop
    // makes there, so the marked rows below keep their marks.
    void InsertRowSelectFlags(int ARow, int Count);

    // ==== Properties: ZvGridProperties.h; the scroll bars: ZvGridProperties.cpp, ZvGridFooter.cpp ====
    // The grid's own scroll-bar setting, which replaces the platform grid's; declared with the class
    // so that it hides that one.
    TScrollStyle ScrollBars() const;
    void SetScrollBars(TScrollStyle Value);

protected:
    // ==== Platform steps under this system's names: ZvGrid.cpp, ZvGridSurface.cpp, ZvGridMessages.cpp,
    //      ZvGridKeys.cpp, ZvGridMouse.cpp, ZvGridRelease.cpp, ZvGridPointer.cpp, ZvGridDraw.cpp, ZvGridSizing.cpp,
    //      ZvGridEditing.cpp, ZvGridValidation.cpp, ZvGridChangeDoor.cpp ====
    void Paint() override;
    void Resize() override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    // Scaling by M/D: the platform scales the sizes, ScaleChangeHook the grid's own extra fonts.
    void ChangeScale(int M, int D) override;
    virtual void ScaleChangeHook(int M, int D);
    TInplaceEdit* CreateEditor() override;
    // The change door (ZvGridChangeDoor.cpp): an open edit ends by the grid's rule before a change.
    void ChangeComing(TGridChange What) override;
    bool CanEditShow() override;
    void HideEditor() override;
    void ShowEditorChar(QChar Ch) override;
    String GetEditMask(int ACol, int ARow) override;
    int GetEditLimit() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void SizeChanged(int OldColCount, int OldRowCount) override;
    // The platform's sizing answer, then OnColumnSize / OnRowSize may refuse it (ZvGridSizing.cpp).
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs) override;
    void DoExit() override;
    void KeyPress(QChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CellDrawHook(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    bool CellSelectHook(int ACol, int ARow) override;
    // A drag from the selection's grip stretches the selection from its first corner.
    bool DragStretchesRange(TGridCoord& Fixed) const override;
    void KeyDownHook(WORD& Key, TShiftState Shift) override;
    void ComponentRemovedHook(TComponent* AComponent, TOperation Operation) override;

    virtual TInplaceEdit* EditorCreateHook();
    // The editor lifecycle's side of the platform's edit-text steps.
    String EditTextGetHook(int ACol, int ARow) override;
    void EditTextSetHook(int ACol, int ARow, const String& Value) override;
    void DoEnter() override;
    void Click() override;
    virtual void WindowProcHook(TMessage& Message);
    virtual bool SizingStateHook(int X, int Y);
    virtual void KeyPressHook(QChar& Key);
    virtual void MouseDownHook(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMoveHook(TShiftState Shift, int X, int Y);
    virtual void MouseUpHook(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void ColumnMovedHook(int FromIndex, int ToIndex);
    virtual void RowMovedHook(int FromIndex, int ToIndex);
    virtual void DragOverHook(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    virtual void SizeChangedHook(int OldColCount, int OldRowCount);
    virtual void ColWidthsChangedHook();
    virtual void RowHeightsChangedHook();

    // ==== Pointer and key input: ZvGridKeys.cpp, ZvGridPointer.cpp ===================================================
    void KeyUp(WORD& Key, TShiftState Shift) override;
    virtual void KeyUpHook(WORD& Key, TShiftState Shift);
    void CMMouseLeave(TMessage& Message) override;
    virtual void MouseLeaveHook();

    // ==== Window procedure, wheel and panning: ZvGridMessages.cpp ====================================================
    bool WheelDownHook(TShiftState Shift, TPoint MousePos) override;
    bool WheelUpHook(TShiftState Shift, TPoint MousePos) override;

    // ==== Scroll follow-up, cell controls and balloons (ZvGridFollowUp.cpp) ==========================
    void TopLeftChangeHook() override;

    // ==== The private part: ZvGridPrivate.h ===========================================================================
    // Every field of the grid, and every step that is no part of its interface, lives in TPrivate
    // (grid/ZvGridPrivate.h), which no header includes, only source files: the grid's own, the
    // services that reach its state and the built-in editors' registration; descendants in grid/
    // reach it through d as well. Being a member, it reaches what the grid's own members reach.
    std::unique_ptr<TPrivate> d;
    // The properties (ZvGridProperties.h) and the editors' session (ZvGridEditSession.h) are parts of
    // the grid that live in classes of their own, and reach it as its own members do.
    friend class TZvGridProperties;
    friend class TZvEditSession;
    // The funnel of the row and column steps keeps its open change beside the grid's state.
    friend class TZvGridStep;

    // ==== The grid's steps that need the built-in editors' classes: editors/ZvBuiltInEditors.cpp,
    //      editors/ZvGridCombo.cpp (LoadComboList) ====
    // Hands the colour tones last set (if any) to one cell editor.
    void GiveEditorColorTones(TZvCellEditor* Editor);
    void MakeSmallEditors();
    void AlignTextEditorRight(bool Right);
    void SetSpinEditorLimits(int Min, int Max, int Step);
    // The one combo list every combo cell shares (editors/ZvGridCombo.cpp): replaces its entries
    // with their objects, and the number of entries it drops down.
    void LoadComboList(TStringList* Items, int DropDownCount);

public:
    // ==== Cell-selector mode (ZvGridMouse.cpp) ========================================================
    // While it is on, a left press hands its cell to CellClickHook instead of
    // running the press rules: a descendant lets the user pick a cell.
    bool CellSelectorMode() const;
    void SetCellSelectorMode(bool Value);
    virtual void CellClickHook(int ACol, int ARow);

    // ==== Handlers given to option objects and editors (ZvGridFollowUp.cpp) =========================
    // Runs the cell-selection check for the current cell.
    void Select();
    // The date editor, made on first use.
    TZvCellEditor* GetDateTimePicker();
    void BandsChanged(TObject* Sender);
    void ShowModifiedChanged(TObject* Sender);
    void BalloonEnableChanged(TObject* Sender);
    // The unit editor's change, told with the displayed current column and the current row.
    void UnitEditChanged(TObject* Sender, const String& NewUnit);

    // ==== The grid's own pointer shape (ZvGridPointer.cpp) ============================================
    // Written, it is also the shape the pointer returns to when no hover
    // shape (a link, a selection mode) applies any more.
    void SetCursor(TCursor Value);
    // The snapshot of the moved column or row that follows the pointer.
    TForm* MoveSnapshot() const;
    // What the pointer rests on as the painter shows it: the hovered fixed
    // cell, the cell and index of the hovered link (-1 none), and the mode a
    // press there would select in.
    TGridCoord HoverFixedCell() const;
    TGridCoord HoverLinkCell() const;
    int HoverLink() const;
    TMouseSelectMode MouseSelectMode() const;
};

// The properties are a part of the grid, and reach it this way.
inline TZvStringGrid& TZvGridProperties::Grid() { return static_cast<TZvStringGrid&>(*this); }
inline const TZvStringGrid& TZvGridProperties::Grid() const { return static_cast<const TZvStringGrid&>(*this); }

// Whether the merge base cell holds a graphic whose value is the cell text
// (data check boxes, data images, virtual and row check boxes).
bool IsDataGraphicCell(TZvStringGrid* Grid, int ACol, int ARow);
