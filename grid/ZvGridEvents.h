/*
 * Declares the property enumerations, the option sets and the std::function signatures of the
 * string grid's events, then gathers one field per event in a base that cannot be copied. Handlers
 * hand answers back through reference parameters such as bool& Allow, String& Value or int&
 * NewRow, and the grid reads them after the call. The argument order is not uniform: some
 * signatures take the row first (ARow, ACol) and others the column first (ACol, ARow), so a
 * handler must follow its own alias. ITZvStringGridSelect gives a single outside object a call for
 * each cell about to become current.
 */
#pragma once
// The string grid's own vocabulary beside the support unit's: the enumerations
// of its properties and its event signatures, apart from the class so that
// grid/ZvGrid.h opens with TZvStringGrid itself.

#include "grid/support/ZvGridTypes.h"

#include <QDateTime>

// A forward declaration is enough because TPopupMenu appears only as TPopupMenu*& in
// TFixedDropDownClickEvent, and a reference to a pointer needs no complete type.
class TPopupMenu;

// ---- Enumerations of the grid's own properties -----------------------------------------
enum class TGridLook { glStandard, glSoft, glClassic, glVUD, glXP, glListView, glVista, glWin7, glOffice2007, glCustom };
// Every enumeration here is an enum class, so its members are scoped and never turn into int by
// themselves; code that needs an ordinal must cast.
enum class TScrollType { ssNormal, ssFlat, ssEncarta, ssMetro };
// The four members cover neither bar, one bar or both, and the same pattern repeats in
// TScrollHintType below.
enum class TScrollBarAlways { saNone, saVert, saHorz, saBoth };
enum class TScrollHintType { shNone, shVertical, shHorizontal, shBoth };
enum class THoverFixedCells { hfNone, hfAll, hfFixedRows, hfFixedColumns };
// Unlike its neighbours, the "none" member ipNone comes last here and not first, so it is not
// ordinal 0.
enum class TIntelliPan { ipVertical, ipHorizontal, ipBoth, ipNone };
enum class TInvalidEntryIcon { ieNone, ieInfo, ieWarning, ieError };
enum class THintShowLargeTextPos { hpCell, hpMouse };
enum class TFilterDropDownColumns { fdNormal, fdAll };
enum class TMouseSelectMode { msNormal, msColumn, msRow, msAll, msURL, msResize };
// TGridExportState and TGridImportState keep their stages in the same order, start, new row,
// selected row, done, so their ordinals line up one to one.
enum class TGridExportState { esExportStart, esExportNewRow, esExportSelRow, esExportDone };
enum class TGridImportState { isImportStart, isImportNewRow, isImportSelRow, isImportDone };
enum class TXPColorScheme { xpNone, xpBlue, xpGreen, xpGray, vistaAero };
// gsCustom is not the last style: it has ordinal 8, and gsOffice2007Silver through
// gsOffice2010Black follow it with ordinals 9 to 15.
enum class TZvGridStyle {
    gsOffice2003Blue, gsOffice2003Silver, gsOffice2003Olive, gsOffice2003Classic, gsOffice2007Luna,
    gsOffice2007Obsidian, gsWindowsXP, gsWhidbey, gsCustom, gsOffice2007Silver, gsWindowsVista, gsWindows7,
    gsTerminal, gsOffice2010Blue, gsOffice2010Silver, gsOffice2010Black
};
// Passed to TSearchFooterActionEvent together with the searched Value and the cell, so one handler
// serves all three search buttons.
enum class TSearchAction { saFindFirst, saFindPrevious, saFindNext };
// How Find walks and matches; bit n of the stored word is the n-th member.
enum class TFindParameter {
    // Since bit n stands for the n-th member, inserting or reordering members shifts every later
    // bit. With sixteen members, fnMatchCase is bit 0 (value 1), fnMatchRegular is bit 2 (value 4)
    // and fnIncludeHiddenRows is bit 15 (value 32768).
    fnMatchCase, fnMatchFull, fnMatchRegular, fnDirectionLeftRight, fnMatchStart, fnFindInCurrentRow,
    fnFindInCurrentCol, fnIncludeFixed, fnAutoGoto, fnIgnoreHTMLTags, fnBackward, fnIncludeHiddenColumns,
    fnFindInPresetCol, fnFindInPresetRow, fnSelectedCells, fnIncludeHiddenRows
};
using TFindParameters = TSet<TFindParameter>;
// Gathered into TDragScrollDirections, which TDragScrollEvent takes by reference, so a handler can
// remove directions before the grid scrolls.
enum class TDragScrollDirection { dsdUp, dsdDown, dsdLeft, dsdRight };
using TDragScrollDirections = TSet<TDragScrollDirection>;

// A cell's text as a number: decoration, thousands separators and currency
// signs go, an empty text or "-" is 0; anything else raises EZvGridError.
double CellTextToFloat(const String& text);

// ---- Event types beside those of the support unit ------------------------------------------
using TGridWideHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, String& hintstr)>;
using THasComboEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& HasComboBox)>;
using THasSpinEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& HasSpinEdit)>;
using TIsFixedCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& IsFixed)>;
using TIsPasswordCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& IsPassword)>;
using TWordWrapEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& WordWrap)>;
using TGetCheckEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TGetColumnFilterEvent = std::function<void(TObject* Sender, int Column, TStringList* Filter)>;
using TCellCursorEvent = std::function<void(TObject* Sender, int ACol, int ARow, int X, int Y, TCursor& ACursor)>;
using TSearchFooterActionEvent =
    std::function<void(TObject* Sender, const String& Value, int ACol, int ARow, TSearchAction SearchAction)>;
using TCustomCellSizeEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                TPoint& ASize, bool Printing)>;
using TCustomFilterEvent = std::function<void(TObject* Sender, int ARow, bool& AcceptRow)>;
using TFilterSelectEvent = std::function<void(TObject* Sender, int Column, int ItemIndex, const String& FriendlyName,
                                              String& FilterCondition)>;
using TFilterCheckEvent = std::function<void(TObject* Sender, int Column, int ItemIndex, const String& FriendlyName,
                                             String& FilterCondition, TStringList* CheckList)>;
using TColumnCalcEvent = std::function<void(TObject* Sender, int ACol, int FromRow, int ToRow, double& Res)>;
using TRowUpdateEvent = std::function<void(TObject* Sender, int OldRow, int NewRow)>;
using TRowChangingEvent = std::function<void(TObject* Sender, int OldRow, int NewRow, bool& Allow)>;
using TColChangingEvent = std::function<void(TObject* Sender, int OldCol, int NewCol, bool& Allow)>;
using TCellChangingEvent =
    std::function<void(TObject* Sender, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow)>;
using TCustomStrToDateEvent = std::function<void(TObject* Sender, const String& Value, QDateTime& Date,
                                                 bool& IsDate)>;
using TPrintPageEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int PageNr, int PageXSize,
                                           int PageYSize)>;
using TPrintGetPageNumEvent =
    std::function<void(TObject* Sender, int PageNum, int PageColNum, String& PageNumString)>;
using TPrintStartEvent = std::function<void(TObject* Sender, int NrOfPages, int& FromPage, int& ToPage)>;
using TPrintCancelEvent = std::function<void(TObject* Sender, int PageNr, bool& Cancel)>;
using TFitToPageEvent = std::function<void(TObject* Sender, double& ScaleFactor, bool& Allow)>;
// A page is complete: LastRow is the next row to print and LastRowOffset the
// y position (tenths of a millimetre, negative down the page) below the last row.
using TPrintPageDoneEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int LastRow, int LastRowOffset,
                                               int LastPage, int PageXSize, int PageYSize)>;
using TPrintNewPageEvent = std::function<void(TObject* Sender, int ARow, bool& NewPage)>;
using TPrintColumnWidthEvent = std::function<void(TObject* Sender, int ACol, int& Width)>;
using TPrintRowHeightEvent = std::function<void(TObject* Sender, int ARow, int& Height)>;
using TGridPrintPageEvent = TPrintPageEvent;
using TGridPrintPageDoneEvent = TPrintPageDoneEvent;
using TGridPrintPageNumEvent = TPrintGetPageNumEvent;
using TGridPrintStartEvent = TPrintStartEvent;
using TGridPrintCancelEvent = TPrintCancelEvent;
using TDoFitToPageEvent = TFitToPageEvent;
using TGridPrintNewPageEvent = TPrintNewPageEvent;
using TGridPrintColumnWidthEvent = TPrintColumnWidthEvent;
using TGridPrintRowHeightEvent = TPrintRowHeightEvent;
using TNodeClickEvent = std::function<void(TObject* Sender, int ARow, int ARowReal)>;
using TNodeAllowEvent = std::function<void(TObject* Sender, int ARow, int ARowReal, bool& Allow)>;
// A drop-down editor's header or footer button, with the cell it edits (displayed column).
using TDropDownButtonClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, int ButtonIndex)>;
using TCanShowFixedDropDownEvent = std::function<void(TObject* Sender, int FixedColumn, bool& Allow)>;
using TFixedDropDownClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, TPopupMenu*& DropDownMenu,
                                                    bool& KeepFixedCellHighlighted)>;
using TClickCellControlEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, const String& CtrlID, const String& CtrlType,
                       const String& CtrlVal)>;
using TControlComboListEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, const String& CtrlID, const String& CtrlType,
                       const String& CtrlVal, TStringList* Values, bool& Edit, int& DropCount)>;
using TControlComboSelectEvent = std::function<void(TObject* Sender, int ARow, int ACol, int ItemIndex,
                                                    const String& CtrlID, const String& CtrlValue)>;
using TClipboardEvent = std::function<void(TObject* Sender, bool& Allow)>;
using TAfterCellPasteEvent = std::function<void(TObject* Sender, int ACol, int ARow, const String& Value)>;
using TBeforeCellPasteEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, String& Value, bool& Allow)>;
using TCellValidateEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value, bool& Valid)>;
using TCellsChangedEvent = std::function<void(TObject* Sender, TRect R)>;
using TGridProgressEvent = std::function<void(TObject* Sender, short Progress)>;
using TGetEditorPropEvent = std::function<void(TObject* Sender, int ACol, int ARow, TObject* AEditLink)>;
using TGetEditorPropIntEvent = std::function<void(TObject* Sender, int ACol, int ARow, TObject* AEditor)>;
using TCheckBoxChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool State)>;
using TColorSelectedEvent = std::function<void(TObject* Sender, int ACol, int ARow, TColor& Color, String& Value)>;
using TColorSelectEvent = std::function<void(TObject* Sender, int ACol, int ARow, TColor Color, const String& Value)>;
using TImageSelectedEvent = std::function<void(TObject* Sender, int ACol, int ARow, int& Index)>;
using TImageSelectEvent = std::function<void(TObject* Sender, int ACol, int ARow, int Index)>;
using TRadioClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AIdx)>;
using TRadioButtonClickEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TComboChangeEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, int AItemIndex, const String& ASelection)>;
using TComboObjectChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AItemIndex,
                                                   const String& ASelection, TObject* AObject)>;
using TFloatSpinClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, double AValue, bool UpDown)>;
using TDateTimeSpinClickEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const QDateTime& AValue, bool UpDown)>;
using TDragScrollEvent = std::function<void(TObject* Sender, int TopRow, int LeftCol,
                                            TDragScrollDirections& DragScrollDir, bool& CanScroll)>;
using TEditCellDoneEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TEditChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, const String& Value)>;
using TGridUnitChangedEvent = std::function<void(TObject* Sender, int ACol, int ARow, const String& NewUnit)>;
using TDateTimeChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, const QDateTime& ADateTime)>;
using TFooterPaintEvent = std::function<void(TObject* Sender, int AColumn, TCanvas* Canvas, TRect ARect)>;
using TFooterCalcEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TRowDisjunctSelectEvent = std::function<void(TObject* Sender, int ARow, bool State, bool& Allow)>;
using TRowDisjunctSelectedEvent = std::function<void(TObject* Sender, int ARow)>;
using TSelectionChangedEvent =
    std::function<void(TObject* Sender, int ALeft, int ATop, int ARight, int ABottom)>;
using TOleDragDropEvent = std::function<void(TObject* Sender, int ARow, int ACol, const String& data, bool& Allow)>;
using TOleDroppedEvent = std::function<void(TObject* Sender, TGridRect ARect)>;
using TOleDragOverEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& Allow)>;
using TOleDragStartEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TOleDragStopEvent = std::function<void(TObject* Sender, int OLEEffect)>;
using TOleDropColEvent = std::function<void(TObject* Sender, int ARow, int ACol, int DropCol)>;
using TOleDropFileEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, const String& FileName, bool& Allow)>;
using TOleDropURLEvent = std::function<void(TObject* Sender, int ARow, int ACol, const String& URL, bool& Allow)>;
// Value is in half steps (1.5 is one and a half stars); the handler may change it.
using TRatingChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, double& Value, bool& Allow)>;
using TColumnMoveEvent = std::function<void(TObject* Sender, int ACol, bool& Allow)>;
using TColumnMovingEvent = std::function<void(TObject* Sender, int ACol, bool& Allow)>;
using TRowMoveEvent = std::function<void(TObject* Sender, int ARow, bool& Allow)>;
using TRowMovingEvent = std::function<void(TObject* Sender, int ARow, bool& Allow)>;
using TScrollCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, int ScrollPosition, int ScrollMin, int ScrollMax)>;
using TSelectionResizeEvent = std::function<void(TObject* Sender, TGridRect OrigSelection, TGridRect NewSelection)>;
using TSaveCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TLoadCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TFixedEditEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TGridFixedCellEditor& AEditor, TStringList* Values)>;
using TAutoAdvanceEvent =
    std::function<void(TObject* Sender, int OldRow, int OldCol, int& NewRow, int& NewCol, bool& Allow)>;
using TGroupCalcEvent = std::function<void(TObject* Sender, int ACol, int FromRow, int ToRow, double& Res)>;

// ---- The string grid's event fields ---------------------------------------------------
// Every handler a form or descendant can hook, a public base of TZvStringGrid
// so that its class declares its operations and these stay one list. Each is
// fired from its feature's file, which says when; an empty one is not called.
struct TZvStringGridEvents {
    // The handler gets the old cell and may move the target by rewriting NewRow and NewCol, or
    // stop the advance by clearing Allow.
    TAutoAdvanceEvent OnAutoAdvance;
    // Both cell drawing hooks share TCustomCellDrawEvent, so one function can serve both fields.
    TCustomCellDrawEvent OnCustomCellBkgDraw;
    TCustomCellDrawEvent OnCustomCellDraw;
    TCustomCellSizeEvent OnCustomCellSize;
    TCustomFilterEvent OnCustomFilter;
    TGridColorEvent OnGetCellColor;
    TCellCursorEvent OnGetCellCursor;
    TGridGradientEvent OnGetCellGradient;
    // Has the same TGridColorEvent type as OnGetCellColor but is a separate field, so printed
    // colours can differ from the colours shown on screen.
    TGridColorEvent OnGetCellPrintColor;
    TGridBorderEvent OnGetCellPrintBorder;
    TGridBorderEvent OnGetCellBorder;
    TGridBorderPropEvent OnGetCellBorderProp;
    TGridAlignEvent OnGetAlignment;
    // Takes ACol before ARow and writes its answer into WordWrap.
    TWordWrapEvent OnGetWordWrap;
    TGetColumnFilterEvent OnGetColumnFilter;
    TNotifyEvent OnFilterDone;
    TFilterSelectEvent OnFilterSelect;
    TFilterCheckEvent OnFilterCheck;
    TGridFormatEvent OnGetFormat;
    // Both check events are TGetCheckEvent: each handler writes the cell's checked or unchecked
    // text into Value.
    TGetCheckEvent OnGetCheckTrue;
    TGetCheckEvent OnGetCheckFalse;
    TGridHintEvent OnGridHint;
    // Unlike OnGetWordWrap and the editor queries, this signature takes ARow before ACol and
    // returns the hint through hintstr.
    TGridWideHintEvent OnGridWideHint;
    TColumnCalcEvent OnColumnCalc;
    TGroupCalcEvent OnGroupCalc;
    TRowUpdateEvent OnRowUpdate;
    // The row, column and cell changing events let a handler veto the move by clearing Allow.
    // OnCellChanging orders each pair row first: OldRow, OldCol, NewRow, NewCol.
    TRowChangingEvent OnRowChanging;
    TColChangingEvent OnColChanging;
    TCellChangingEvent OnCellChanging;
    TGridBalloonEvent OnCellBalloon;
    TCustomStrToDateEvent OnCustomStrToDate;
    TPrintPageEvent OnPrintPage;
    TPrintGetPageNumEvent OnPrintGetPageNum;
    // LastRow and LastRowOffset let a handler draw below the last printed row on the same canvas.
    TPrintPageDoneEvent OnPrintPageDone;
    // NrOfPages is the computed total, and the handler narrows the printed range by writing
    // FromPage and ToPage.
    TPrintStartEvent OnPrintStart;
    // Setting Cancel stops the print at page PageNr.
    TPrintCancelEvent OnPrintCancel;
    // The handler may change ScaleFactor or clear Allow to refuse the fit.
    TFitToPageEvent OnFitToPage;
    TPrintNewPageEvent OnPrintNewPage;
    // The handler overwrites Width or Height with the printed size of that column or row.
    TPrintColumnWidthEvent OnPrintSetColumnWidth;
    TPrintRowHeightEvent OnPrintSetRowHeight;
    TCanAddRowEvent OnCanAddRow;
    TAutoAddRowEvent OnAutoAddRow;
    TCanInsertRowEvent OnCanInsertRow;
    TAutoInsertRowEvent OnAutoInsertRow;
    TAutoInsertColEvent OnAutoInsertCol;
    TCanDeleteRowEvent OnCanDeleteRow;
    TAutoDeleteRowEvent OnAutoDeleteRow;
    TClickSortEvent OnClickSort;
    TCanSortEvent OnCanSort;
    TNodeClickEvent OnExpandNode;
    TNodeClickEvent OnContractNode;
    // Header and footer buttons share one signature: ButtonIndex tells which button of the
    // drop-down was clicked.
    TDropDownButtonClickEvent OnDropDownHeaderButtonClick;
    TDropDownButtonClickEvent OnDropDownFooterButtonClick;
    // The two Before events can veto a node change through Allow, while OnExpandNode and
    // OnContractNode only report one.
    TNodeAllowEvent OnBeforeExpandNode;
    TNodeAllowEvent OnBeforeContractNode;
    TCustomCompareEvent OnCustomCompare;
    TRawCompareEvent OnRawCompare;
    TSearchEditChangeEvent OnSearchEditChange;
    TSearchFooterActionEvent OnSearchFooterAction;
    TNotifyEvent OnSearchFooterClose;
    TCanShowFixedDropDownEvent OnCanShowFixedDropDown;
    // The handler supplies the menu to show through DropDownMenu and decides through
    // KeepFixedCellHighlighted whether the fixed cell stays highlighted.
    TFixedDropDownClickEvent OnFixedDropDownClick;
    TClickCellEvent OnClickCell;
    TClickCellEvent OnRightClickCell;
    TDblClickCellEvent OnDblClickCell;
    // OnCanClickCell and OnCanEditCell share TCanEditCellEvent.
    TCanEditCellEvent OnCanClickCell;
    TCanEditCellEvent OnCanEditCell;
    TFixedEditEvent OnFixedEdit;
    // Takes ARow before ACol and answers through IsFixed. OnIsPasswordCell below uses the same
    // order.
    TIsFixedCellEvent OnIsFixedCell;
    TIsPasswordCellEvent OnIsPasswordCell;
    TAnchorClickEvent OnAnchorClick;
    TAnchorEvent OnAnchorEnter;
    TAnchorEvent OnAnchorExit;
    TAnchorHintEvent OnAnchorHint;
    // Both control events carry the control's CtrlID, CtrlType and CtrlVal as strings, with the
    // row before the column.
    TClickCellControlEvent OnControlClick;
    TClickCellControlEvent OnControlEditDone;
    // The handler fills Values and may set Edit and DropCount for the combo shown by a cell
    // control.
    TControlComboListEvent OnControlComboList;
    TControlComboSelectEvent OnControlComboSelect;
    // All three clipboard events use TClipboardEvent: clearing Allow refuses the whole paste, copy
    // or cut.
    TClipboardEvent OnClipboardPaste;
    TClipboardEvent OnClipboardCopy;
    TClipboardEvent OnClipboardCut;
    // Each Wide field has the same type as its plain partner, so a handler written for one fits
    // the other.
    TAfterCellPasteEvent OnClipboardAfterPasteCell;
    TAfterCellPasteEvent OnClipboardAfterPasteWideCell;
    // Called per cell: the handler may rewrite Value before it is stored or clear Allow to skip
    // that cell.
    TBeforeCellPasteEvent OnClipboardBeforePasteCell;
    TBeforeCellPasteEvent OnClipboardBeforePasteWideCell;
    // The handler may correct Value in place and clear Valid to reject the entry.
    TCellValidateEvent OnCellValidate;
    TCellValidateEvent OnCellValidateWide;
    // R gives the changed cells as one rectangle.
    TCellsChangedEvent OnCellsChanged;
    // File and filter progress use TGridProgressEvent, and Progress is a short.
    TGridProgressEvent OnFileProgress;
    TGridProgressEvent OnFilterProgress;
    // The handler sets HasComboBox or HasSpinEdit for the cell, with the column before the row.
    THasComboEvent OnHasComboBox;
    THasSpinEditEvent OnHasSpinEdit;
    TGetEditorTypeEvent OnGetEditorType;
    TGetEditorPropEvent OnGetEditorProp;
    TFloatFormatEvent OnGetFloatFormat;
    TEllipsClickEvent OnEllipsClick;
    TButtonClickEvent OnButtonClick;
    TCheckBoxChangeEvent OnCheckBoxChange;
    TCheckBoxClickEvent OnCheckBoxClick;
    TCheckBoxClickEvent OnCheckBoxMouseUp;
    // The Selected variants take Color, Value or Index by reference so the handler can change the
    // choice. The Select variants get them by value and only learn of it.
    TColorSelectedEvent OnColorSelected;
    TColorSelectEvent OnColorSelect;
    TExpandClickEvent OnExpandClick;
    TImageSelectedEvent OnImageSelected;
    TImageSelectEvent OnImageSelect;
    // OnRadioClick and OnRadioMouseUp share TRadioClickEvent, and AIdx is the button index within
    // the cell.
    TRadioClickEvent OnRadioClick;
    TRadioClickEvent OnRadioMouseUp;
    TRadioButtonClickEvent OnRadioButtonClick;
    // The date picker and combo close-up and drop-down events reuse TClickCellEvent and carry only
    // the cell.
    TClickCellEvent OnDatePickerCloseUp;
    TClickCellEvent OnDatePickerDropDown;
    TComboChangeEvent OnComboChange;
    TClickCellEvent OnComboCloseUp;
    TClickCellEvent OnComboDropDown;
    // Like OnComboChange, but it also receives the TObject paired with the chosen item.
    TComboObjectChangeEvent OnComboObjectChange;
    TSpinClickEvent OnSpinClick;
    TFloatSpinClickEvent OnFloatSpinClick;
    // Time and date spins share TDateTimeSpinClickEvent, and UpDown tells which way the spin went.
    TDateTimeSpinClickEvent OnTimeSpinClick;
    TDateTimeSpinClickEvent OnDateSpinClick;
    TNotifyEvent OnRichEditSelectionChange;
    // The handler may edit DragScrollDir and clear CanScroll to hold the view still while
    // dragging.
    TDragScrollEvent OnDragScroll;
    TNotifyEvent OnEditingDone;
    TEditCellDoneEvent OnEditCellDone;
    TEditChangeEvent OnEditChange;
    TDateTimeChangeEvent OnDateTimeChange;
    TFooterPaintEvent OnFooterPaint;
    TFooterCalcEvent OnFooterCalc;
    TOnResizeEvent OnGridResize;
    // The handler can refuse a disjunct row selection or deselection, given by State, through
    // Allow. OnRowDisjunctSelected only reports the row.
    TRowDisjunctSelectEvent OnRowDisjunctSelect;
    TRowDisjunctSelectedEvent OnRowDisjunctSelected;
    TSelectionChangedEvent OnSelectionChanged;
    TGridUnitChangedEvent OnUnitChanged;
    // OnOleDrop and OnOleDrag share TOleDragDropEvent: data is the dragged text, and Allow accepts
    // or refuses it at that cell.
    TOleDragDropEvent OnOleDrop;
    TOleDroppedEvent OnOleDropped;
    TOleDragDropEvent OnOleDrag;
    TOleDragOverEvent OnOleDragOver;
    TOleDragStartEvent OnOleDragStart;
    TOleDragStopEvent OnOleDragStop;
    TOleDropColEvent OnOleDropCol;
    // The file and URL drops pass the dropped name or address as a string and can be refused
    // through Allow.
    TOleDropFileEvent OnOleDropFile;
    TOleDropURLEvent OnOleDropURL;
    TRatingChangeEvent OnRatingChange;
    TScrollHintEvent OnScrollHint;
    TColumnSizeEvent OnColumnSize;
    TColumnSizingEvent OnColumnSizing;
    TColumnMoveEvent OnColumnMove;
    TColumnMovingEvent OnColumnMoving;
    TRowSizeEvent OnRowSize;
    TRowSizingEvent OnRowSizing;
    TRowMoveEvent OnRowMove;
    TRowMovingEvent OnRowMoving;
    TEndColumnSizeEvent OnEndColumnSize;
    TUpdateColumnSizeEvent OnUpdateColumnSize;
    TEndRowSizeEvent OnEndRowSize;
    TScrollCellEvent OnScrollCell;
    // Both resize events report the selection before and after the change, as OrigSelection and
    // NewSelection.
    TSelectionResizeEvent OnSelectionResize;
    TSelectionResizeEvent OnSelectionResized;
    TNotifyEvent OnCreatedFloatingFooter;
    TNotifyEvent OnCreatedSearchFooter;
    // Value is a reference, so a handler can rewrite each cell's text as it is saved or loaded.
    TSaveCellEvent OnSaveCell;
    TLoadCellEvent OnLoadCell;
    // Reuses TButtonClickEvent, while OnEndBlockFocus is a plain notification.
    TButtonClickEvent OnStartBlockFocus;
    TNotifyEvent OnEndBlockFocus;
    TNotifyEvent OnPainted;
    TGetEditorPropIntEvent OnGetEditorPropInt;

protected:
    // A handler is hooked for its own grid and often holds it: one grid's
    // handlers copied over another's would answer for the wrong grid, so the
    // base is never copied, and Assign leaves the handlers alone.
    TZvStringGridEvents() = default;
    // The destructor is protected and not virtual, so outside code can never delete a grid through
    // a pointer to this base, and no virtual call is needed.
    ~TZvStringGridEvents() = default;
    // With copying deleted here, a class deriving from this base also loses its compiler-made copy
    // constructor and copy assignment.
    TZvStringGridEvents(const TZvStringGridEvents&) = delete;
    TZvStringGridEvents& operator=(const TZvStringGridEvents&) = delete;
};

// The one listener told of every cell the grid is about to make current:
// the grid's current column before the move, and the new row.
class ITZvStringGridSelect {
public:
    // The virtual destructor means deleting a listener through this interface runs the
    // implementer's own destructor.
    virtual ~ITZvStringGridSelect() = default;
    // The call returns nothing and has no Allow parameter, so the listener is told of the move but
    // cannot stop it.
    virtual void GridSelect(int ACol, int ARow) = 0;
};
