#pragma once
// The string grid's state, behind the one pointer the grid holds (TZvStringGrid::d).
// Who may include it: the grid's own source files in grid/, and a service in
// grid/services/ (or the built-in editors' registration,
// editors/ZvBuiltInEditors.cpp) only for the grid steps or state it uses from
// here: today the cell stream, clipboard, drag and drop, filter, HTML and
// XML, layout, office, print, search, sort, text formats, hint window and
// panels services. Anything that needs the grid's public operations alone includes
// grid/ZvGrid.h (a test may reach in to stage a state). No header includes
// it, so a change here rebuilds the grid and those files, not every user of
// the grid. Fields are grouped by the feature file that owns
// them; defaults stand beside the fields, the constructor sets only what
// initialisers cannot.

#include "grid/ZvGrid.h"
#include "grid/ZvGridAxisLayout.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridRowLayout.h"

#include <QRegion>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// An in-place control: a child of the grid, hidden until the grid shows it.
template <class T>
T* HiddenChild(TZvStringGrid* grid)
{
    auto* child = new T(grid);
    child->SetParent(grid);
    child->SetVisible(false);
    return child;
}

class TTimer;
class THintWindow;
class TScrollBar;
class TCustomMaskEdit;
class TZvGridStep;
struct TCellPress;
struct TZvPickedValue;
struct THTMLDrawResult;
struct THTMLDrawParams;
struct TZvCellEditorEntry;
enum class TZvEditEnd;

// A service's slot in the private part. The service's own file makes it (MadeOnFirstUse, in its
// accessor) and ends it (its overload here), so no file of the grid itself needs the service's class.
struct TServiceEnd {
    void operator()(TZvGridSort* Service) const;
    void operator()(TZvGridFilter* Service) const;
    void operator()(TZvGridSearch* Service) const;
    void operator()(TZvGridClipboard* Service) const;
    void operator()(TZvGridTextFormats* Service) const;
    void operator()(TZvGridCellStream* Service) const;
    void operator()(TZvGridHTMLXML* Service) const;
    void operator()(TZvGridOffice* Service) const;
    void operator()(TZvGridPrint* Service) const;
    void operator()(TZvGridLayout* Service) const;
    void operator()(TZvGridDragDrop* Service) const;
    void operator()(TZvGridPanels* Service) const;
};
template <class TService>
using TServiceSlot = std::unique_ptr<TService, TServiceEnd>;

// A service's state is made the first time anything asks for it.
template <class TService>
TService& MadeOnFirstUse(TServiceSlot<TService>& Slot, const TZvStringGrid* Grid)
{
    if (!Slot) Slot.reset(new TService(const_cast<TZvStringGrid*>(Grid)));
    return *Slot;
}

// The window system's scroll-bar thickness: the default scroll width, and
// what a bar takes from the client area when the grid reckons with one.
int SystemScrollBarExtent();

// Narrows a canvas's clip to a rectangle within the clip it already has (the
// one that keeps a partly scrolled cell off the fixed cells) and gives the old
// clip back when it goes. A rectangle wholly outside the clip paints nothing.
class TClipWithin {
public:
    TClipWithin(TCanvas& Canvas, const TRect& Rect) : FCanvas(Canvas), FSaved(Canvas.ClipRegion())
    {
        QRegion clip(Rect.ToQRect());
        if (!FSaved.isEmpty()) clip &= FSaved;
        // An empty region would lift the clip altogether; one off the device drops everything.
        if (clip.isEmpty()) clip = QRegion(-2, -2, 1, 1);
        FCanvas.SetClipRegion(clip);
    }
    ~TClipWithin() { FCanvas.SetClipRegion(FSaved); }
    TClipWithin(const TClipWithin&) = delete;
    TClipWithin& operator=(const TClipWithin&) = delete;

private:
    TCanvas& FCanvas;
    QRegion FSaved;
};

// What the drawing engine knows of the cell being painted, shared with the
// text and graphic painters it calls.
struct TCellPaint {
    TCanvas* Canvas = nullptr;
    int RCol = 0, DCol = 0, ARow = 0, SelRow = 0;
    TGridDrawState AState;
    TRect Rect;
    TColor CellBrush = clNone, CellFont = clNone;
    TAlignment HAlign = TAlignment::taLeftJustify;
    TVAlignment VAlign = TVAlignment::vtaTop;
    bool WordWrap = false;
    TCellGraphic* Graphic = nullptr;
    int GraphicWidth = 0, GraphicHeight = 0;
    TCellHAlign GraphicHAlign = TCellHAlign::haLeft;
    TCellVAlign GraphicVAlign = TCellVAlign::vaTop;
    bool DrawText = true;
    bool FilterGlyph = false;
    int ScrollPos = 0;
    int TextWidth = 0;
};

struct TZvStringGrid::TPrivate {
    explicit TPrivate(TZvStringGrid* Owner);
    ~TPrivate();
    TPrivate(const TPrivate&) = delete;
    TPrivate& operator=(const TPrivate&) = delete;

    // The grid this is the private part of.
    TZvStringGrid* const q;

    // What the editors reach of the grid (ZvGridEditSession.h): one per grid, over these fields.
    TZvEditSession FEditSession{*this};

    // ---- The services, each made on first use (grid/services/) ----
    TServiceSlot<TZvGridSort> FSortService;
    TServiceSlot<TZvGridFilter> FFilterService;
    TServiceSlot<TZvGridSearch> FSearchService;
    TServiceSlot<TZvGridClipboard> FClipboardService;
    TServiceSlot<TZvGridTextFormats> FTextFormatsService;
    TServiceSlot<TZvGridCellStream> FCellStreamService;
    TServiceSlot<TZvGridHTMLXML> FHTMLXMLService;
    TServiceSlot<TZvGridOffice> FOfficeService;
    TServiceSlot<TZvGridPrint> FPrintService;
    TServiceSlot<TZvGridLayout> FLayoutService;
    TServiceSlot<TZvGridDragDrop> FDragDropService;
    TServiceSlot<TZvGridPanels> FPanels;

    // ---- The column axis: hide map, order, widths last fitted (ZvGridAxisLayout.h) ----
    TZvGridAxisLayout FColumnLayout;
    // ---- The row axis: the hidden rows and the real/display mapping (ZvGridRowLayout.h) ----
    TZvGridRowLayout FRowLayout;

    // ---- Shared by many files: the state every feature consults ----
    // The grid's life: design time and loading change what a setter does, and a grid being destroyed
    // answers nothing more (read in ZvGrid.cpp, ZvGridMessages.cpp, ZvGridPointer.cpp, ZvGridLook.cpp,
    // ZvGridShape.cpp, the editing files and a dozen others).
    bool FDesignTime = false;
    bool FLoading = false;
    bool FDestroying = false;
    // The update nesting of BeginUpdate and EndUpdate (ZvGridMessages.cpp), which every bulk change
    // (ZvGridAccess.cpp, ZvGridIndexAccess.cpp, ZvColumnGrid.cpp) raises.
    int FUpdateCount = 0;
    // The shape of the fixed parts: every walk over rows or columns (ZvGridKeys.cpp, ZvGridGroups.cpp,
    // ZvGridRows.cpp, ZvGridAccess.cpp, ZvGridNavigation.cpp, ZvGridDraw.cpp and more) stops at them.
    int FFixedFooters = 0;
    int FFixedRightCols = 0;
    bool FFixedRowAlways = false;
    // A forced move of the cursor (a pressed cell button, Tab across a row end, a node or a
    // follow-up placing it) that the selection hook (ZvGridValidation.cpp) lets pass without the
    // editing and change rules; raised around the move by ZvGridRelease.cpp, ZvGridMouse.cpp,
    // ZvGridNavigation.cpp, ZvGridNodes.cpp and ZvGridFollowUp.cpp.
    bool FForceSelect = false;
    // OnSelectionChanged fired since the grid was entered (ZvGridText.cpp raises it): leaving the grid
    // (ZvGridValidation.cpp) turns the selection into row selection under the disjunct row selection;
    // ZvGridSelection.cpp, ZvGridMessages.cpp and ZvGridRelease.cpp lower it.
    bool FSelectionChanged = false;
    // The editor kind a cell without its own takes: asked by the cell queries, the keys, the tab walk,
    // editing and validation alike.
    TEditorType FDefaultEditor = TEditorType::edNormal;
    // The text placement and zoom every painter and measurer applies (ZvGridText.cpp, ZvGridTextPaint.cpp,
    // ZvGridGraphics.cpp, ZvGridSizing.cpp, ZvGridMessages.cpp for the zoom keys and wheel).
    int FZoomFactor = 0;
    TPoint FXYOffset{2, 2};
    bool FXYOffsetTopLeftOnly = false;

    // ---- The option objects: made and hooked in ZvGrid.cpp (CreateOptionObjects,
    //      HookOptionObjects), handed out as properties (ZvGridProperties.cpp); each is read by
    //      the features of its name across the files, so they stand together here ----
    std::unique_ptr<TBands> FBands;
    std::unique_ptr<TNavigation> FNavigation;
    std::unique_ptr<TCellNode> FCellNode;
    std::unique_ptr<TSizeWhileTyping> FSizeWhileTyping;
    std::unique_ptr<TMouseActions> FMouseActions;
    std::unique_ptr<TGrouping> FGrouping;
    std::unique_ptr<TControlLook> FControlLook;
    std::unique_ptr<TFloatingFooter> FFloatingFooter;
    std::unique_ptr<TFocusHelper> FFocusHelper;
    std::unique_ptr<TDragScrollOptions> FDragScrollOptions;
    std::unique_ptr<TGridProgressAppearance> FProgressAppearance;
    std::unique_ptr<TSyncGrid> FSyncGrid;
    std::unique_ptr<TBackGround> FBackGround;
    std::unique_ptr<TBalloonSettings> FBalloon;
    std::unique_ptr<TShowModified> FShowModified;
    std::unique_ptr<THTMLPictureCache> FPictureCache;
    std::unique_ptr<TCellGraphic> FSharedCellGraphic;
    // Referenced, never freed: set as properties, read where named.
    TZvStringGridCheck* FCellChecker = nullptr;
    TPictureContainer* FPictureContainer = nullptr;
    TCustomImageList* FGridImages = nullptr;

    // ---- Construction and the owner form (ZvGrid.cpp) ----
    // The owner form whose size the grid watches, and that form's size when last followed.
    TCustomForm* FOwnerForm = nullptr;
    int FFormWidth = 0;
    int FFormHeight = 0;
    TCursor FOldCursor = crDefault;
    std::unique_ptr<TFont> FCellFont;
    std::unique_ptr<TFont> FActiveCellFont;
    std::unique_ptr<TFont> FFixedFont;
    std::array<TArrowWindow*, 4> FArrows{};
    std::unique_ptr<TStringList> FColumnHeaders;
    std::unique_ptr<TStringList> FRowHeaders;
    std::unique_ptr<TStringList> FLookupItems;
    bool FIsWinXP = false;
    bool FIsComCtl6 = false;
    TZvStyle FStyle = TZvStyle::tsWindowsXP;

    // ---- Stored properties that no feature reads beyond their accessors (ZvGridProperties.cpp;
    //      the column grid and the editors read some through them) ----
    bool FLookup = false;
    bool FLookupCaseSensitive = false;
    bool FLookupHistory = false;
    int FMaxComboLength = 0;
    String FValidChars;
    TCharSet FValidCharSet;
    String FEditMask;
    bool FSpreadSheet = false;
    TZvStyle FComponentStyle = TZvStyle::tsCustom;
    bool FIntegralHeight = false;

    // ---- Drawing engine (ZvGridDraw.cpp, ZvGridTextPaint.cpp, ZvGridGraphics.cpp, ZvGridGlyphs.cpp) ----
    TCellPaint FCellPaint;
    TGridCoord FHoverButtonCell{-1, -1};
    TColor FSelectionRectangleColor = clBlack;
    // Header cells (real column, row) whose text was cut to fit at their
    // last painting: their hint shows the whole text.
    std::set<std::pair<int, int>> FCutHeaders;
    QChar FPasswordChar = QLatin1Char('*');
    TColor FURLColor = 0xFF0000;
    TColor FDisabledFontColor = 0xC0C0C0;
    bool FUseDisabledFont = true;
    bool FNoDefaultDraw = false;
    bool FNoImageAndText = false;
    bool FSelectionRTFKeep = false;
    bool FShowSelection = true;
    bool FHideFocusRect = false;
    bool FFlat = false;
    bool FCtl3D = true;
    bool FMultilinecells = false;
    bool FWordWrapEx = true;
    TAlignment FDefaultAlignment = TAlignment::taLeftJustify;
    TVAlignment FVAlignment = TVAlignment::vtaTop;
    std::unique_ptr<TBitmap> FRowIndicator;
    bool FEnableHTML = true;
    bool FEnhTextSize = false;
    // ---- The look: ZvGridLook.cpp sets these as one look (and its setters one by one); the painters
    //      above read them ----
    TGridLook FLook = TGridLook::glXP;
    TColor FHighlightColor = clHighlight;
    TColor FHighLightTextColor = clHighlightText;
    TColor FBorderColor = 0xB99D7F;
    TColor FSelectionColor = 0xEACAB6;
    TColor FSelectionColorTo = clNone;
    TColor FSelectionMirrorColor = clNone;
    TColor FSelectionMirrorColorTo = clNone;
    TColor FSelectionTextColor = clBlack;
    bool FSelectionColorMixer = false;
    int FSelectionColorMixerFactor = 50;
    bool FActiveCellShow = false;
    TColor FActiveCellColor = 0x808080;
    TColor FActiveCellColorTo = clNone;
    bool FSelectionRectangle = false;
    bool FSelectionResizer = false;
    bool FURLShow = false;
    bool FURLShowInText = false;
    bool FURLFull = false;
    bool FURLUnderlineOnHover = false;
    // The fixed-cell gradients: normal, hover and pressed (indexed by TLookGradient).
    std::array<TColor, LookGradientCount> FVUDGradient{};
    TColorTones FColorTones;
    bool FHasColorTones = false;
    TColor FArrowColor = clLime;
    bool FAutoThemeAdapt = false;
    TOfficeTheme FLastOfficeTheme = TOfficeTheme::otUnknown;
    bool FShowDesignHelper = true;
    THoverFixedCells FHoverFixedCells = THoverFixedCells::hfNone;

    // ---- Validation (ZvGridValidation.cpp) ----
    TGridBalloonWindow* FRejectionBalloon = nullptr;
    bool FValidating = false;
    bool FLastValidation = true;
    // A rejection that came with the focus leaving the editor: the click or key that took the
    // focus must not move the cursor either. Cleared once the input that caused it is handled.
    bool FHoldCursor = false;
    // The press being handled found the cursor held: it ends as a press a dialog took
    // the pointer from, so that no drag grows from it while the button stays down and
    // no cell it never reached is remembered for a check. Cleared when the press ends.
    bool FPressHeld = false;
    String FOldCellText;
    int FOldCol = -1;
    int FOldRow = -1;
    String FOldCellTextWide;
    int FPrevReportedRow = -1;
    int FRejections = 0;
    bool FEditChange = false;
    bool FEditingDisabled = false;
    bool FBlockFocusKill = false;
    std::vector<TGridChangeNotifier*> FNotifiers;
    String FInvalidEntryTitle;
    String FInvalidEntryText;
    TInvalidEntryIcon FInvalidEntryIcon = TInvalidEntryIcon::ieWarning;
    // ---- Editing: the editor lifecycle (ZvGridEditing.cpp), what the editors reach through the
    //      session (ZvGridEditSession.cpp) and the side edits (editors/ZvBuiltInEditors.cpp) ----
    // The cell editors by registry entry name (grid/editors/ZvCellEditorRegistry.h).
    std::vector<std::pair<String, TZvCellEditor*>> FCellEditors;
    // The one control that carries the key rule: the open editor's (not owned).
    TWinControl* FKeyRuleOn = nullptr;
    bool FInEditMode = false;
    TEditorType FCurrentEditor = TEditorType::edNormal;
    TWinControl* FEditCtrl = nullptr;
    bool FEditing = false;
    bool FSpecialEditor = false;
    bool FEditActive = false;
    QChar FStartEditChar;
    String FCellCache;
    // The current row's height when the edit began: a cancelled edit gives
    // back what typing grew (-1: none taken).
    int FEditRowHeight = -1;
    // No edit-change events while the text editor is loaded by code.
    bool FNoEditChange = false;
    // The edit being ended writes nothing (EndEdit without its value: a Cancel, or a refused
    // value the focus took away).
    bool FRejectingEdit = false;
    // A commit has stored and checked the value: the hide that ends the edit writes it no more.
    bool FEditStored = false;
    // The open edit writes its own cell (typing mirrored, a paste, its store,
    // a cancel putting the text back): such writes pass the change door.
    int FOwnStore = 0;
    // The door is ending the open edit: what the ending writes, and what its
    // handlers change meanwhile, goes through.
    bool FAtDoor = false;
    // An operation is changing only rows below the open edit's row or columns
    // after its column: neither its cell nor its record moves, and the door
    // lets the change pass.
    bool FChangeAside = false;
    // The row or column step under way, the outermost (ZvGridStep.h).
    TZvGridStep* FOpenStep = nullptr;
    // A text editor opened once: from then on the cell follows what is typed into it.
    bool FShowEditProcess = false;
    bool FEditWithTags = false;
    int FMaxEditLength = 0;
    bool FBlockFocus = false;
    // An editor that had the focus was just hidden: the focus coming back to
    // the grid from it is no entering of the grid. Cleared by the next turn of
    // the event loop, so a later, real entering is seen.
    bool FFocusFromEditor = false;
    bool FAlwaysValidate = false;
    bool FGridModified = false;
    std::shared_ptr<ITZvStringGridSelect> FISelect;
    // A left press opened the editor: the drop-down editors put the caret under the pointer.
    bool LButFlg = false;
    // The focus is moving under the grid's own hand: the focus gain it brings is no entering.
    bool InvokedFocusChange = false;
    TObject* FEditLink = nullptr;
    // The window procedure of an inplace edit link's control while the grid answers for it.
    TWndMethod FGridControlWndProc;
    bool FAdoptedOwnProc = true;   // the control ran its own procedure before the grid's
    TWinControl* FAdoptedControl = nullptr;   // the control the grid answers for now, if any
    // The built-in editors' own controls (editors/ZvBuiltInEditors.cpp).
    TGridTransEdit* FTransEdit = nullptr;
    TGridTransCombo* FTransCombo = nullptr;
    // The edits beside the cell editors: a fixed cell's box or combo, and a cell's form control.
    bool SideEditOpen() const;
    // They end as when the focus leaves them: the fixed cell's text checked and
    // stored (a refusal drops it: its cell is about to change), the form
    // control's value put into its cell.
    void EndSideEdits();

    // ---- Window messages, wheel, panning and timers (ZvGridMessages.cpp) ----
    int FWheelRemainder = 0;
    int FUserSizedCol = -1;
    int FUserSizedRow = -1;
    bool FCursorChangedByGrid = false;
    bool FEditStart = false;
    bool FScrollLock = false;
    bool FWheelPan = false;
    TPoint FPanOrigin;
    int FPanCursorId = 8000;
    TCursor FPrevCursor = crDefault;
    TGridRect FSelectionBeforeMessage;
    int FPaintCount = 0;
    int FTickCount = 0;
    std::unique_ptr<TTimer> FDragScrollTimer;
    TDragScrollDirections FDragScrollDirections;
    bool FStretchGuard = false;
    bool FColChanged = true;
    bool FDisableSize = false;
    int FWheelScrollLines = 3;
    UINT FWheelMessage = WM_MOUSEWHEEL;
    std::uintptr_t FGridTimerID = 0;
    bool FEnableWheel = true;
    TIntelliPan FIntelliPan = TIntelliPan::ipVertical;
    bool FIntelliZoom = true;
    bool FBlinkOn = false;
    bool FEnableBlink = false;
    bool FHovering = false;
    // ---- Scroll bars: their look (ZvGridFooter.cpp) and their scrolling (ZvGridMessages.cpp) ----
    TScrollType FScrollType = TScrollType::ssNormal;
    TColor FScrollColor = clNone;
    int FScrollWidth = 0;
    bool FScrollProportional = false;
    bool FScrollSynch = false;
    TScrollHintType FScrollHints = TScrollHintType::shNone;
    TScrollBarAlways FScrollBarAlways = TScrollBarAlways::saNone;
    TScrollStyle FScrollBarsEx = ssBoth;
    bool FIsFlat = false;
    bool FScrollHintShowing = false;
    // ---- Cell scroll bars (ZvGridCellScrollBar.cpp) ----
    // The control over the bar of the cell the pointer last was on (real column), and the
    // windowless bar that paints the bars of all cells.
    TScrollBar* FScrollBar = nullptr;
    TScrollBar* FPaintScrollBar = nullptr;
    int FScrollCol = -1;
    int FScrollRow = -1;
    // ---- The grid's surface: focus frame, border and fit (ZvGridSurface.cpp) ----
    TGridFocusWindow* FFocusFrameWindow = nullptr;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    bool FFitCellsInGrid = true;
    // ---- Scroll follow-up, cell controls and balloons (ZvGridFollowUp.cpp) ----
    TGridBalloonWindow* FBalloonWindow = nullptr;
    std::unique_ptr<TTimer> FBalloonTimer;
    TGridCoord FBalloonPointerCell{-1, -1};
    bool FBalloonInitialised = false;
    int FPrevLeftCol = 0;
    int FPrevTopRow = 0;

    // ---- Pointer moves: hover, sizing, moving rows and columns (ZvGridPointer.cpp; the press in
    //      ZvGridMouse.cpp starts them, the release in ZvGridRelease.cpp ends them) ----
    // Hover of fixed cells frozen while a fixed drop-down menu is open.
    bool FNoMouseLeave = false;
    int FOldKeepLeftCol = -1;
    TGridRect FSizeSelection{-1, -1, -1, -1};
    TGridRect FMoveSelection{-1, -1, -1, -1};
    TGridCoord FHoverCell{-1, -1};
    TGridCoord FHotFixedCell{-1, -1};
    TGridCoord FHoverFixedCell{-1, -1};
    String FAnchor;
    // The markup link under the pointer (one-based, -1 for none); its cell is
    // FHoverCell. Painted in its hover look while URLUnderlineOnHover is on.
    int FHoverLink = -1;
    // The shape last written to Cursor: the pointer returns to it after hover shapes.
    TCursor FOwnCursor = crDefault;
    // Fixed rows sized by dragging their bottom border.
    bool FFixedRowSizingHover = false;
    bool FFixedRowSizing = false;
    int FFixedRowSizingIndex = -1;
    int FSizeFixedX = -1;
    int FSizeFixedY = -1;
    bool FFixedSizingHover = false;
    bool FFixedSizing = false;
    int FFixedSizingIndex = -1;
    int FMoveColInd = -1;
    int FMoveRowInd = -1;
    int FMoveIndex = -1;
    // The moved column's or row's snapshot and where in its cell the press was.
    TForm* FMoveForm = nullptr;
    TPoint FMoveOfs{0, 0};
    // A row drag selection scrolled above its start: rows above FixedRows count.
    bool FDragScrolledUp = false;
    TMouseSelectMode FMouseSelectMode = TMouseSelectMode::msNormal;
    int FMouseSelectStart = -1;
    bool FEnhRowColMove = true;
    bool FHintShowSizing = false;
    TPopupMenu* FFixedDropDownMenu = nullptr;
    // ---- Presses (ZvGridMouse.cpp) and releases (ZvGridRelease.cpp) ----
    bool FCellSelectorMode = false;
    bool FClickPending = false;
    bool FMouseDownMove = false;
    bool FMouseKeepDown = false;
    bool FSpinUp = false;
    bool FSpinDown = false;
    TGridCoord FSizingCell{-1, -1};
    int FSizingColWidth = 0;
    int FSizingRowHeight = 0;
    TPoint FPressPos;
    TPoint FPressCornerDist;
    TGridCoord FPushedCellButton{-1, -1};
    bool FPushedFixed = false;
    bool FHTMLButtonDown = false;
    TGridCoord FHTMLButtonCell{-1, -1};
    bool FDeselect = false;
    bool FSelectionClick = false;
    bool FMouseDown = false;
    bool FMouseResize = false;
    TGridRect FResizeSelection;
    bool FDblClickSized = false;
    bool FColumnMovedFlag = false;
    // The last OnColumnMoving / OnRowMoving refused: the release moves nothing.
    bool FMoveRefused = false;
    bool FSyncing = false;
    int FClickedCol = -1;
    int FClickedRow = -1;
    bool FFixedAsButtons = false;
    bool FURLEdit = false;
    // The cell form controls a press opens (ZvGridMouse.cpp; ZvGridKeys.cpp for Enter and F2).
    TGridCoord FHTMLControlCell{-1, -1};
    String FHTMLControlID;
    String FHTMLControlType;
    bool FHTMLControlEditing = false;
    TCustomMaskEdit* FFormControlEdit = nullptr;
    TComboBox* FFormControlCombo = nullptr;
    // ---- Keys (ZvGridKeys.cpp) ----
    TGridRect FSelectionBeforeKey;
    // Enter opened the editor in its key-down step: the Enter character that
    // follows must not close it again.
    bool FEnterOpenedEditor = false;
    bool FExcelStyleDecimalSeparator = false;
    // ---- The tab walk and the advance (ZvGridNavigation.cpp) ----
    TGridCoord FAdvanceOrigin{-1, -1};
    TGridCoord FLastTabCell{-1, -1};
    bool FDisableChange = false;

    // ---- Selection (ZvGridSelection.cpp; ZvGridColumns.cpp and ZvGridRows.cpp move the flags) ----
    std::unique_ptr<TIntList> FSelectedCells;
    std::unique_ptr<TIntList> FSelectedRows;
    std::vector<bool> FRowSelect;
    std::vector<bool> FColSelect;
    // ---- Rows: modified, enabled, moved, and the controls that ride on them (ZvGridRows.cpp) ----
    std::unique_ptr<TIntList> FModifiedRows;
    std::unique_ptr<TIntList> FEnabledRows;
    bool FUseEnabledRows = false;
    // While set, a row operation places the floating footer's row itself, so
    // the RowCount setter leaves the footer texts where the operation puts them.
    bool FRowsMoving = false;
    std::unique_ptr<TControlList> FCellControls;
    int FMaxRowCount = 0;
    // ---- Hidden rows (ZvGridHidden.cpp; ZvGridAccess.cpp keeps the held header rows on a resize) ----
    // Blank rows left standing because hiding took every row: each goes again
    // when rows come back to a grid that shows only it.
    int FKeptBlankRows = 0;
    // The header rows that hiding took every row below of: the platform
    // keeps a scrolling row, so it lowered its fixed rows; the grid still
    // answers these, and sets them again when rows come back. 0 when none.
    int FHeaderRowsHeld = 0;
    // What one hide needs for every row it takes, kept from the last: a
    // filter switched off and on again takes as many rows as before, and
    // fresh blocks of that size each cost a page fault per few rows. The
    // spare items are emptied, at most one per row the grid holds.
    TZvGridRowLayout::TItems FSpareItems;
    std::vector<int> FTakenReal;
    // So are the lists of a row's way out and back, each empty between steps:
    // the items taken out, the items coming back, their places, and the
    // order that puts them there.
    TZvGridRowLayout::TItems FHiding;
    TZvGridRowLayout::TItems FShowing;
    using TPlaces = LargeBlocks::Vector<std::pair<int, std::unique_ptr<TGridItem>>>;
    TPlaces FPlaces;
    std::vector<int> FPutOrder;
    // A packed level's rows on their way back, and their places.
    TZvGridRowLayout::TPackedRows FPackedShowing;
    TZvGridRowLayout::TRows FPackedPlaces;
    bool FSelectionHidden = false;
    TGridRect FHiddenSelection;
    // While set, clearing drops object references without freeing them (swaps).
    bool FNilObjects = false;
    // ---- Index-mapped access and shape changes (ZvGridAccess.cpp, ZvGridShape.cpp, ZvGridIndexAccess.cpp,
    //      ZvGridColumns.cpp, ZvGridMerging.cpp) ----
    bool FFixedColAlways = false;
    int FFixedRowsMin = 1;
    int FFixedColsMin = 1;
    // The largest column count ever set, kept beside FMaxRowCount.
    int FMaxColCount = 0;
    int FFixedRowHeight = 22;
    int FAutoNumberStart = 0;
    int FAutoNumberOffset = 0;
    TSortDirection FAutoNumberDirection = TSortDirection::sdAscending;
    bool FUseHTMLHints = false;
    bool FCellChangeBlocked = false;
    bool FClearTextOnly = false;
    bool FShowNullDates = true;
    String FFloatFormat = QStringLiteral("%.2f");
    std::unique_ptr<TIntList> FMergedColumns;
    // ---- Cell objects: check boxes, images, numbering (ZvGridObjects.cpp, ZvGridGraphics.cpp) ----
    String FCheckTrue = QStringLiteral("Y");
    String FCheckFalse = QStringLiteral("N");
    bool FAutoNumAlign = false;
    // ---- Groups (ZvGridGroups.cpp) ----
    int FGroupColumn = -1;
    int FGroupWidth = 0;
    String FGroupCaption;
    String FGroupFooter;
    // The grouped column's record while a sub-grouping has taken the fields
    // above, so that removing the sub-grouping gives it back to UnGroup.
    struct TGroupRecord {
        int Column, Width;
        String Caption, Footer;
    };
    std::optional<TGroupRecord> FGroupBeforeSubGroup;
    // Sub-groupings whose records' texts are parked still: UnGroup gives
    // them back too when no SubUnGroup did.
    int FSubGroupings = 0;
    // ---- Nodes (ZvGridNodes.cpp) ----
    int FNumNodes = 0;
    // ---- Sizing (ZvGridSizing.cpp) ----
    bool FSizeGrowOnly = false;
    int FMinRowHeight = 0;
    int FMaxRowHeight = 0;
    int FMinColWidth = 0;
    int FMaxColWidth = 0;
    bool FSizeWithForm = false;
    bool FAutoSize = false;
    // ---- Cell hints (ZvGridCellHint.cpp; the pointer asks for them) ----
    // Cell hints (ZvGridCellHint.cpp): the base cell whose hint was last asked
    // for, so that the pointer reaching another cell asks again, and the text
    // last given for an anchor.
    TGridCoord FLastHintPos{-1, -1};
    String FLastAnchorHint;
    TColor FHintColor = clInfoBk;
    bool FHintShowCells = false;
    bool FHintShowLargeText = false;
    bool FHTMLHint = false;
    bool FAnchorHint = false;
    THintShowLargeTextPos FHintShowLargeTextPos = THintShowLargeTextPos::hpCell;
    bool FUseInternalHintClass = true;


    // ---- Steps of the window messages, wheel, panning and cell hints (ZvGridMessages.cpp, ZvGridSurface.cpp,
    //      ZvGridText.cpp, ZvGridCellHint.cpp)

    // Cell hints: the displayed base cell whose hint a client point asks for ((-1, -1) off the
    // cells); ending a cell's hint once the pointer is over another cell.
    TGridCoord HintCellAt(int X, int Y);
    void EndHintOfOtherCell(int X, int Y);

    void WheelMessageHook(TMessage& Message);
    // Adds a wheel delta to what is left over and takes the whole notches out (signed).
    int TakeWheelNotches(int Delta);
    int ThumbToCell(bool Horizontal, int Pos);
    void ShowScrollHint(const String& Text);
    void HideScrollHint();
    void DragScrollTick();
    void DragScrollOver(int X, int Y, TDragState State);
    void ScaleOtherLines(bool Columns, int Sized, int SizeAtPress);

    void DispatchMessageHook(TMessage& Message);
    void GridEditDoneHook(TMessage& Message);
    bool EditorCommandHook(TMessage& Message);
    void WheelStepsHook(TMessage& Message);
    void WheelNotch(bool TowardsUser, TMessage& Message);
    void StartPanning(int X, int Y);
    void StopPanning();
    void PanStep();
    void SetPanCursor(int Id);
    void PaintPanOrigin();
    void PaintFixedSizingLines();
    void InvalidatePanOrigin();
    void StyleChangedHook();
    bool WheelOverride(bool Down, TShiftState Shift, TPoint MousePos);

    void DlgCodeMessageHook(TMessage& Message);
    void TimerMessageHook(TWMTimer& Message);
    void PaintMessageHook(TWMPaint& Message);
    void EraseBkgndMessageHook(TWMEraseBkgnd& Message);
    void SizeMessageHook(TWMSize& Message);
    void HScrollMessageHook(TWMScroll& Message);
    void VScrollMessageHook(TWMScroll& Message);
    void HintShowMessageHook(TMessage& Message);
    void EnabledChangedMessageHook(TMessage& Message);
    void ColorChangedMessageHook(TMessage& Message);
    void FontChangedMessageHook(TMessage& Message);
    void CursorChangedMessageHook(TMessage& Message);

    // ---- Steps of keys, presses, releases and the tab walk (ZvGridKeys.cpp, ZvGridMouse.cpp,
    //      ZvGridRelease.cpp, ZvGridNavigation.cpp)
    // OnCellChanging alone, for the advance's own ask before it moves the cursor.
    bool FireAdvanceCellChanging(int OldRow, int OldCol, int NewRow, int NewCol);
    void PointerCursorHook(int X, int Y);

    // Keyboard.
    void FireKeyDownCopy(WORD Key, TShiftState Shift);
    bool CellHasFormControl(int ACol, int ARow);
    bool HomeEndKeyDown(WORD Key, TShiftState Shift, int RowBefore);
    bool SkipFixedCellsKey(WORD Key, TShiftState Shift);
    void KeyDownAfterInherited(WORD Key, TShiftState Shift, int ColBefore);
    // Its steps (ZvGridKeys.cpp), in their order; a step that answers true ends the key there.
    void KeyClipboardShortCut(WORD Key, TShiftState Shift);
    bool KeyInsertsRow(WORD Key, TShiftState Shift);
    void KeySelectsAll(WORD Key, TShiftState Shift);
    void KeyMovesDisjunctSelection(WORD Key, TShiftState Shift);
    void KeySpaceTogglesSelection(WORD Key);
    bool KeyDeletesRow(WORD Key, TShiftState Shift);
    void KeyTabWrapsPastRightCols(WORD Key, int ColBefore);
    void KeyReturnOrF2(WORD Key);

    // Mouse press.
    // A press (and release) replayed through the grid's own mouse steps, as a user's click would go.
    void ReplayPress(int X, int Y);
    void ReplayClick(int X, int Y);
    // With a ControlID the control of that ID is found instead of what lies under (X, Y).
    bool HitTestMarkup(int ACol, int ARow, int X, int Y, THTMLDrawResult& Result, const String& ControlID = {});
    void PressCellControl(int ACol, int ARow, const THTMLDrawResult& Hit);
    // The steps of a left press, each true when it took the press (TCellPress: ZvGridMouse.cpp).
    bool PressCellWidget(const TCellPress& Press);
    bool PressCellLink(const TCellPress& Press);
    void PressFixedCell(const TCellPress& Press);
    bool PressCellCheck(const TCellPress& Press);
    void PressSelectCell(TWMMouse& Message, const TCellPress& Press);
    void PressEditCell(const TCellPress& Press);
    // The left press's own steps around them (ZvGridMouse.cpp), in their order.
    bool PressTakenBeforeCell(TWMMouse& Message, TCellPress& Press, TGridCoord Cell);
    void PressResetsState(const TCellPress& Press, TGridCoord Cell);
    void PressClassifiesCell(TCellPress& Press);
    void PressOnMergedBase(TWMMouse& Message, TCellPress& Press);
    void PressSelectsAndEdits(TWMMouse& Message, TCellPress& Press);

    // Pointer and key input.
    // Key down: moving the selected rows, wrapping at the edges, stepping over disabled rows.
    void MoveSelectedRowsByKey(bool Down);
    void TabWrapToRow(int NewCol, int NewRow);
    void WrapCursorAtEdge(WORD Key, TGridCoord Before);
    void SkipDisabledRowByKey(WORD Key, int RowBefore);
    // F4, Alt+Down and Alt+Up on a pick-list cell with no editor open: the
    // editor opens with its list dropped; true when the key was so used.
    bool OpenPickListByKey(WORD Key, TShiftState Shift);
    // Key up: the disjunct cell selection follows Shift and Space.
    void DisjunctCellsOnKeyUp(WORD Key, TShiftState Shift, const TGridRect& Before);
    // Press rules: resize grip, fixed sizing, node glyphs, disjunct rows and columns, a drag's start.
    bool PressResizeGrip(TWMMouse& Message, const TGridCoord& Cell, bool Inherit);
    TPoint PressCornerDistance(int X, int Y) const;
    bool PressFixedSizing(int X, int Y);
    bool PressNodeGlyph(const TCellPress& Press);
    bool PressNodeColumn(const TCellPress& Press);
    bool PressRadioGroup(const TCellPress& Press);
    void ClearDisjunctCellsForLines();
    bool PressDisjunctRowsCols(TWMMouse& Message, const TCellPress& Press);
    bool PressOleDragStart(const TCellPress& Press);
    void PressFixedButtonLook(const TCellPress& Press);

    // Tab and advance.
    void JumpToCell(int ACol, int ARow);
    void TabMove(bool Backward, bool& HandedOn, bool& Again);
    void AdvanceTarget(int& ACol, int& ARow, bool Forward, bool& Stop);

    // Release, double click, right button.
    void HeaderClickSort(TGridCoord Cell, int X, int Y);

    // The messages' handlers.
    void KeyDownMessageHook(TWMKey& Message);
    // The key-down message's steps (ZvGridKeys.cpp), in their order; a step
    // that answers true (false for KeyToPlatformGrid) ends the key there.
    bool KeyScrollsOnly(WORD key, TWMKey& Message);
    bool KeyStartsRangeEdit(WORD key, TShiftState shift, TWMKey& Message);
    bool KeyOnUneditableCell(WORD key, TShiftState shift, TWMKey& Message);
    void KeyOnCheckOrButtonCell(WORD key);
    bool KeyMovesAcross(WORD key, TShiftState shift, int rowBefore, TWMKey& Message);
    bool KeyToPlatformGrid(WORD key, TShiftState shift, bool keepLeft, int leftBefore, TWMKey& Message);
    void KeyUpMessageHook(TWMKey& Message);
    void CharMessageHook(TWMKey& Message);
    void LButtonDownMessageHook(TWMMouse& Message);
    void LButtonUpMessageHook(TWMMouse& Message);
    // The left release's steps (ZvGridRelease.cpp), in their order; a step that
    // answers true ends the release there.
    void ReleaseEndsPress();
    void ReleaseEndsFixedSizing(int X, int Y);
    void ReleasePushedCellButton(TGridCoord cell, bool onCell, int X, int Y);
    bool ReleaseOnCellButton(TWMMouse& Message, TGridCoord cell, bool onCell, int X, int Y, TGridState stateAtRelease);
    void ReleaseClicks(TGridCoord cell, bool onCell, int X, int Y, TGridState stateAtRelease);
    bool ReleaseSelectionClick(TGridCoord cell, bool onCell);
    // True when a row was deselected.
    bool ReleaseDisjunctSelection(TGridCoord cell, bool onCell);
    void ReleaseSelectsGroup(TGridCoord cell, bool onCell);
    void ReleaseEndsMove();
    void ReleaseEndsSelectionResize();
    void ReleaseCheckOrRadioMouseUp(TGridCoord cell);
    void LButtonDblClkMessageHook(TWMMouse& Message);
    void RButtonDownMessageHook(TWMMouse& Message);
    void RButtonUpMessageHook(TWMMouse& Message);

    // ---- Steps of the pointer's moves, cell scroll bars, scroll follow-up and the selection
    //      (ZvGridPointer.cpp, ZvGridCellScrollBar.cpp, ZvGridFollowUp.cpp, ZvGridSelection.cpp)
    // Whether the pointer is on the selection's resize grip; the drag start asks it too.
    bool OnResizeHandle(int X, int Y);
    // Mouse down: the fixed cells' drop-down button, their editing on a click.
    bool PressFixedDropDown(TGridCoord Cell, int X);
    bool EditFixedCellOnPress(TMouseButton Button, TGridCoord Cell, int X, int Y);
    // Mouse up: the disjunct cell selection (the header filter list is the filter service's).
    bool DisjunctCellsOnRelease(TGridCoord Cell, TShiftState Shift);
    // Mouse move, step by step.
    void HoverOnMove(TGridCoord Cell, int X, int Y);
    void DragSelectOnMove(TGridCoord Cell, int Y);
    void FixedBordersOnMove(TGridCoord Cell, int X, int Y);
    void MoveEventsOnMove(int X, int Y);
    void RowColMoveOnMove(TGridCoord Cell, int X, int Y);
    bool LinkHoverOnMove(TGridCoord Cell, int X, int Y);
    // Cell scroll bars (ZvGridCellScrollBar.cpp): one control laid over the hovered cell's bar,
    // its scroll messages, and the bars painted in the other cells.
    void PlaceCellScrollBar(TGridCoord Cell);
    void FollowCellScrollBar();
    bool CellScrollBarMessage(TWMScroll& Message);
    int PaintCellScrollBar(TCanvas& Canvas, int RCol, int ARow, const TRect& ARect);
    // Mouse move, continued: the sizing hint, the mode a press would select in, the fixed sizing line.
    void SizingHintOnMove(int X, int Y);
    TMouseSelectMode MouseSelectModeAt(TGridCoord Cell, int X, int Y);
    void DrawFixedSizingLine(bool Column, int Pos);
    // The room a cell's scroll bar takes from its text (ZvGridCellScrollBar.cpp).
    int CellScrollBarRoom() const;
    // Scroll follow-up and balloons (ZvGridFollowUp.cpp).
    TRect BackgroundCellRange();
    void CreateBalloonWindow();
    void DestroyBalloonWindow();
    void AddBalloonTool(int Icon, const String& Text, const String& Title);
    void BalloonPointerMoved(int X, int Y);
    void BalloonTimerTick();
    // Selection (ZvGridSelection.cpp).
    void RepaintRowIndicators(int OldRow, int NewRow);
    void AddSelectionToSelectedCells(TGridCoord Base);
    void RepaintSelectedCells();
    // A displayed row as the selection flags know it: the real row under RowSelectPersistent.
    int SelectionRow(int ARow) const;
    // Raises "Invalid column accessed" outside the shown columns.
    void CheckSelectColumn(int ACol) const;
    // The drag button or snapshot follows the pointer; the insertion arrows
    // mark where the moved column or row would land (ZvGridPointer.cpp).
    void MoveFollowPointer(int X, int Y);
    void PlaceColumnMoveArrows(TGridCoord Cell);
    void PlaceRowMoveArrows(TGridCoord Cell);
    void RestoreOwnCursor();

    // ---- Steps of painting cells (ZvGridDraw.cpp, ZvGridTextPaint.cpp, ZvGridGraphics.cpp, ZvGridGlyphs.cpp,
    //      ZvGridObjects.cpp, ZvGridAccess.cpp (FloatsText), ZvGridPointer.cpp (FixedDropDownButton))
    // Themed drawing needs both the platform's visual styles and an active theme.
    bool ThemedControls() const;
    // The canvas of the cell being painted (a bitmap, a printer page), else the grid's own.
    TCanvas* CellCanvas() const;

    // An interfaced cell object drawing itself into R, before or after the text as it asks.
    void PaintInterfacedCell(TCanvas& Canvas, TCellGraphic* Graphic, int RCol, int ARow, const TRect& R);
    // The expand or contract glyph of a node row, with its connector.
    void PaintNodeGlyph(TCanvas& Canvas, TCellGraphic* Graphic, int ARow, const TRect& ARect);
    // A cell button (plain, with glyph, expand), placed at (Left, Top) with size W x H.
    void PaintCellButton(TCanvas& Canvas, TCellGraphic* Graphic, int RCol, int ARow, const TRect& ARect, int Left,
                         int Top, int W, int H);

    // A fresh graphic attached to the cell, replacing what it had.
    TCellGraphic* NewCellGraphic(int ACol, int ARow);
    TCellGraphic* GraphicOfKind(int ACol, int ARow, TCellType Kind);
    // The graphic of the merge base cell.
    TCellGraphic* BaseGraphic(int ACol, int ARow);
    void RepaintObjectCell(int ACol, int ARow);
    int DisplayedRowOfReal(int ARow) const;
    // Raises "Invalid cell" for a cell that cannot carry a check box or radio button.
    void CheckObjectCell(int ACol, int ARow);
    // The check-box graphic of a cell addressed by real row; ByRealRow tells
    // whether it came from the real-row lookup (then the text is read by real row too).
    TCellGraphic* CheckGraphicByRealRow(int ACol, int ARow, bool& ByRealRow);
    String CheckText(int ACol, int ARow, bool ByRealRow);
    // The text SetFloats writes for Value: the cell's float format, the regional separator.
    String FloatsText(int ACol, int ARow, double Value);
    void SetCheckText(int ACol, int ARow, bool ByRealRow, const String& Text);
    bool TextIsChecked(int ACol, int ARow, const String& Text);
    int FirstCheckRow() const;

    THTMLDrawParams CellMarkupParams() const;

    // The steps of GetVisualProperties: a cell's own look, and the brush of a cell without one.
    bool CellPropertiesLook(int RCol, int ARow, TBrush* ABrush, TColor& AColorTo, TFont* AFont, bool& WW,
                            TCellGradientDirection& GD);
    void DefaultCellBrush(int ACol, int ARow, bool Print, TBrush* ABrush);

    // Each paints one part of PaintCellContents, PaintCellText or PaintCellGraphic; a step that
    // takes room from the cell narrows ARect.
    void PaintFixedCellLook(TCanvas& Canvas, int ACol, int ARow, TRect& ARect, TColor ColorTo, TColor MirrorColor,
                            TColor MirrorColorTo);
    int PaintRowIndicator(TCanvas& Canvas, int RCol, int ARow, TRect& ARect);
    bool RichTextTakesSelectionColour();
    void PaintListViewHeader(TCanvas& Canvas, int ACol, int ARow, const TRect& ARect);
    void PaintAlwaysVisibleButtons(TCanvas& Canvas, int ACol, int ARow, TRect& ARect);
    void PaintFixedCellEdges(TCanvas& Canvas, int RCol, const TRect& ARect, bool FixedLook);
    void PaintTreeLines(TCanvas& Canvas, int RCol, int ARow, const TRect& ARect);
    void PaintCellFocusRect(TCanvas& Canvas, int RCol, int ARow, const TRect& ARect);
    // The text colours of a selected cell; answers the colour a link takes.
    TColor SelectedTextColors(TCanvas& Canvas, bool Selected, bool FixedCell);
    // A grid laid out right to left shows a cell's content mirrored in the
    // cell: it is laid out as left to right in the mirror of the cell's
    // rectangle and drawn through a canvas turned right to left about the
    // client width. CellMirror gives that mirror (the rectangle itself in a
    // grid laid out left to right); the mirror of a mirror is the rectangle.
    bool MirrorsCells() const;
    int MirrorWidth() const;
    TRect CellMirror(const TRect& Rect) const;
    int PointMirror(int X) const;
    // A fixed cell's drop-down button: its last 16 pixels along the columns.
    TRect FixedDropDownButton(const TRect& CellRect) const;
    // The rectangle a cell's markup is laid out in, as PaintCellText gives it,
    // so that the hit test finds what the painter drew.
    TRect MarkupTextRect(int ACol, int ARow);
    bool ShowsSortGlyph(int ACol, int RCol, int ARow);
    void PaintCellTextBackground(TCanvas& Canvas, const TRect& Rect);
    void PaintSelectionRectangle(TCanvas& Canvas);
    String ElideHeaderText(TCanvas& Canvas, const String& Text, int Room);
    void PaintPlainCellText(TCanvas& Canvas, String Text, const TRect& Rect, TColor AnchorColor, bool SortGlyph,
                            int SortOffset, int ErrFrom, int ErrLen);
    // Where a graphic goes: the rectangle it is placed in, its left and top, its width and height.
    void PlaceCellGraphic(int RCol, int ARow, TCellType Kind, int TextRoom, const TRect& ARect, TRect& R, int& Left,
                          int& Top, int& W, int& H);
    void PaintCellCheckGraphic(TCellGraphic* Graphic, int RCol, int ARow, const TRect& R, int Top, int W, int H,
                               int TextRoom);
    void PaintRotatedCellText(TCanvas& Canvas, TCellGraphic* Graphic, int RCol, int ARow, const TRect& ARect);
    void PaintCellProgress(TCanvas& Canvas, TCellGraphic* Graphic, int RCol, int ARow, const TRect& ARect);
    void PaintCellXPProgress(TCanvas& Canvas, TCellGraphic* Graphic, int RCol, int ARow, const TRect& ARect);
    void PaintCellRating(TCanvas& Canvas, TCellGraphic* Graphic, int RCol, int ARow, int Left, int Top);

    // ---- Steps of the store, nodes, groups, calculations, footers, sizing and construction (ZvGridShape.cpp,
    //      ZvGridNodes.cpp, ZvGridGroups.cpp, ZvGridCalc.cpp, ZvGridFooter.cpp, ZvGridSizing.cpp, ZvGrid.cpp,
    //      ZvGridIndexAccess.cpp, ZvGridAccess.cpp, ZvGridLook.cpp, ZvGridMerging.cpp, ZvGridProperties.cpp)

    // ZvGridNodes.cpp
    // Frees a balloon riding on a check box or radio button.
    void DropRidingBalloon(TCellGraphic* Graphic);
    // The node graphic of a displayed row, none for other rows.
    TCellGraphic* NodeGraphic(int ARow);
    // The nesting level kept in column 0's properties, 0 without properties.
    int RowLevel(int ARow);
    void ShiftRowLevels(int FromRow, int Count, int Delta);
    // The real row of a displayed one; past the last displayed row, the row after all rows.
    int RealRowOfDisplayed(int ARow) const;
    int NextNodeRow(int ARow);
    TCellGraphic* ExpandGraphic(int ACol, int ARow);

    // ZvGridGroups.cpp
    // Lays the rows from FixedRows on out anew: entry i names the row that
    // goes to FixedRows + i, or is negative for a new empty row. Rows not
    // named are freed with their cell objects.
    void RelayRows(const std::vector<int>& Layout);
    void ColorGroupRow(int ARow, TColor Color, TColor ColorTo, TColor TextColor);
    void ColorGroupCell(int ACol, int ARow, TColor Color, TColor ColorTo, TColor TextColor);
    void EndGrouping();
    // The grouped column's record back from a sub-grouping that took it.
    void TakeBackGroupRecord();
    double GroupAverage(int Colindex, int FromRow, int ToRow);
    // The calculation, and the floating footer's calculation of the column when the footer shows.
    void GroupFooterCalc(int Colindex, int method, TColumnCalcType Calc);

    // ZvGridMerging.cpp
    void MergedColumnsChanged(TObject* Sender, int ACol, int ARow);

    // ZvGridAccess.cpp
    // Runs Fill over the whole grid or its normal cells, then recalculates the footers.
    void FillCells(bool DoFixed, const std::function<void(int, int)>& Fill);

    // ZvGridFooter.cpp
    // One footer cell's value by its calculation kind.
    void WriteFooterValue(int ACol, TColumnCalcType Kind);
    // Gives the floating footer the grid's side of its settings.
    void ConnectFloatingFooter();
    static double FooterCalculation(TColumnCalcType Kind, const std::vector<String>& Texts);

    // ZvGridLook.cpp
    // The fixed-cell, selection and search-footer colours of the looks without a grid style.
    void ApplyClassicLook(TGridLook Value);
    // Restyles the drop-down editors made so far (outside design time); those made later
    // take the grid's component style as they are made.
    void StyleMadeEditors(TZvStyle AStyle);

    // ZvGrid.cpp
    void CreateOptionObjects();
    void CreateRunTimeWindows();
    void HookOptionObjects();

    // ZvGridIndexAccess.cpp
    enum class TRowColorField { Brush, BrushTo, Font };
    bool PropertiesHoldNothingElse(int ACol, int ARow, const TCellProperties* p);
    void ApplyRowColor(int ARow, TColor Value, TRowColorField Field);

    // ZvGridShape.cpp
    void CopyStoreRow(int From, int To, bool WithHeight);
    void EmptyStoreRow(int ARow);
    void CopyStoreCol(int From, int To, int Rows);
    void EmptyStoreCol(int ACol, int Rows);
    void CopyStoreCell(int From, int To, int ARow);
    // A properties object moved by a column change learns its new column.
    static void TellNewColumn(TObject* Object, int ACol, int ARow);
    void EmptyStoreCell(int ACol, int ARow);
    void ClearStoreCell(int a, int r);

    // ZvGridSizing.cpp
    std::vector<int> AllWidths();
    int MeasureColumnContent(int ACol);
    void AutoSizeColumnCore(int ACol, bool GrowOnly);
    // The most text lines any cell of the row holds.
    int RowLines(int ARow);

    // ZvGridCalc.cpp
    void CalcRange(int& FromRow, int& ToRow);
    template <class Visit>
    void ForCountedCells(int ACol, int FromRow, int ToRow, Visit visit);
    double ColumnExtreme(int ACol, int FromRow, int ToRow, bool Largest);


    // The text as the last validation left it; editors reload themselves from it after a refusal.
    String FNewCellText;

    // ---- Steps of editing and validation (ZvGridEditing.cpp, ZvGridValidation.cpp; the change door:
    //      ZvGridChangeDoor.cpp)
    // The grid's end of an edit, which the editors reach through the session (ZvGridEditSession.h,
    // which says what each does) and the grid calls itself.
    int EditorRealCol(int DisplayCol = -1);
    void CellEditorLook(int ACol, int ARow, TBrush& Brush, TFont& AFont, TAlignment& HA);
    bool FinishFixedCellEdit(int ACol, int ARow, const String& Text);
    void FinishCellControlEdit(TWinControl* Control, bool Tab);
    void ExpectFocusFromEditor(TWinControl* Control);
    // The open editor, and the text editor once made, take a changed look setting at once.
    void OpenEditorLookChanged();
    void SpecialEditorFocusLost(TWinControl* Editor);
    bool FinishEdit(TZvEditEnd How, WORD Key = 0, TShiftState Shift = {});
    // An open edit belongs to its cell: every change of cells, rows or
    // columns that is not the edit's own store, and a window closing over
    // the editor, ends it here first (the grid's change door reaches it).
    // The check runs once; an accepted value (or the check's replacement)
    // goes into its own cell; a refused one is dropped and the cell keeps the
    // text it had when the edit began. No editor stays open to write into
    // whatever record later stands there.
    void EndOpenEdit();
    bool EditOpen() const;
    // The shared editors (the combo's list, the spin's limits, the link) hold
    // an open edit's value and settings: a cell's kind sets them up only for
    // an edit that starts (ResolveEditorKind), or while no edit is open.
    bool FResolvingKind = false;
    bool EditorsFree() const { return FResolvingKind || !EditOpen(); }
    // The one way the kind handler runs (every kind query goes through it).
    // Asked while the shared editors are not free (painting the buttons,
    // IsNoEditorCell, the cell an advance left), the handler's set-up for the
    // cell asked about is taken back from the open editor and the grid's
    // link, and a change of the combo list in it passes no door.
    void FireGetEditorType(int ACol, int ARow, TEditorType& AEditor);
    int FAskingKindOnly = 0;
    // An accepted value is in its cell: the edit ends as a stored one.
    void EndStoredEdit();
    // The members the editors call as their edit ends (DoneInplaceEdit,
    // PostEditDone, StoreAndHideEditor...) store or end what is open without a
    // check of their own: the ending that calls them has checked already.
    // Called from anywhere else with a value no check has seen, they meet it
    // here first: the edit ends through its check, or stays open on its cell
    // when the check refused (false), and the member then does nothing.
    bool EditUnchecked() const;
    bool CheckUncheckedEdit();
    bool WalkOutOfEdit(bool Forward);
    // The one path an editor's value (its text, or what a picker picked) takes into the cell:
    // the text the check sees, the store after it, and both at once for an unchecked end.
    String EditorValueText(TZvCellEditor* Editor, int ACol, int ARow, TZvPickedValue& Picked);
    void StoreValue(const TZvPickedValue& Picked, int ACol, int ARow, const String& Text);
    void StoreEditorValue(TZvCellEditor* Editor, int ACol, int ARow);
    // A check refused the end that a move of the focus asked for (FinishEdit).
    bool EndRefusedFocusMove();
    void KeepRefusedEdit();
    void TextEditorShowsCell();
    bool CurrentCellInView() const;
    void RepaintMergedCurrentCell();
    // The displayed column a walk makes current directly: the neighbouring
    // normal column (right of the cell's merge span going forwards) when it
    // holds a check box, radio or button; -1 when the walk takes the advance rule.
    int WalkTargetColumn(bool Forward);
    // The advance rule's step for a walk: one cell on in left-to-right order,
    // whatever direction Enter advances in, forced and allowed to reopen the editor.
    void WalkAdvance(int ACol, int ARow, bool Forward, bool ReopenEditor);
    // What follows a move of the current cell besides the cell.
    void NotifyCellSelected(TGridCoord Old, int ARow, int ACol);
    // Scrolls the cell out from under the footer and the search bar; false for a footer row.
    bool KeepCellClearOfFooters(int ACol, int ARow);
    // Shows the focus frame on the current cell when the focus helper is on.
    void RefreshFocusFrame();
    // The editor lifecycle's side of its special editors.
    void ResolveEditorKind();
    bool ShowEditorControl(int ACol, int ARow);
    void EndEdit(bool WriteValue);
    // The editor of an entry in this grid; Make makes it when the grid has none yet.
    TZvCellEditor* CellEditorOf(const TZvCellEditorEntry& Entry, bool Make);
    // The editor serving Kind if this grid has made it already.
    TZvCellEditor* MadeCellEditor(TEditorType Kind);
    // The key rule on the open editor's control (ApplyKeyRule), taken off as the edit ends
    // (DropKeyRule: from that control only, or from whichever carries it when none is named).
    void ApplyKeyRule(TZvCellEditor* Editor);
    void DropKeyRule(const TWinControl* From = nullptr);
    // The grid's two focus and press flags, written only here: a left press that opens an editor
    // raises LButFlg (the session lowers it once the caret is placed); InvokedFocusChange is raised
    // while the focus moves under the grid's own hand and lowered by the focus gain it silences.
    void SetLButFlg(bool Value) { LButFlg = Value; }
    void SetInvokedFocusChange(bool Value) { InvokedFocusChange = Value; }
    // Cells that the editor reopens on after a rejected validation.
    void ReopenAfterRejection(int ACol, int ARow, const String& Value, bool ValueReplaced);
    void HoldCursorAfterRejection();
    void ShowRejectionBalloon();
    bool RunValidation(const String& NewValue, const String& OldValue, bool& Valid,
                       const std::function<void(int ACol, int ARow, bool& Valid)>& Check);

    // ---- Steps of hidden rows and row operations (ZvGridHidden.cpp, ZvGridRows.cpp)
    // Many display rows (ascending, distinct) go into new hidden-row items
    // under their real indexes, in one pass; the items are appended to Into
    // in the order of the rows, for the layout to take at once (its own list
    // through AddBy, or FHiding, returned, for a place among its items).
    void TakeRowsOut(const std::vector<int>& Rows, int Level, TZvGridRowLayout::TItems& Into);
    TZvGridRowLayout::TItems& TakeRowsOut(const std::vector<int>& Rows, int Level);
    // The same for a level hiding rows while none are: into the layout's
    // packed rows, with no item (ZvGridRowLayout.h).
    void TakeRowsOutPacked(const std::vector<int>& Rows, int Level);
    // Takes the rows out around Keep(Width), which moves each row's cells
    // and height wherever it keeps them; the rows left close up after it.
    template <class TKeep>
    void TakeRowsOutBy(const std::vector<int>& Rows, TKeep Keep);
    // Items go back into the grid at the display rows given (any order), in
    // one pass; the shown rows keep their order around them. Targets is
    // left empty.
    void PutRowsBack(TPlaces& Targets);
    // Every packed row back, each at its real index: nothing stays hidden.
    void PutPackedBack();
    // Count rows back, the j-th at Place(j) (ascending; moved on where two
    // would meet), its cells put in by Bring(j, Row), which returns the
    // height it was hidden with.
    template <class TPlace, class TBring>
    void PutRowsBackBy(int Count, TPlace Place, TBring Bring);
    // A hidden row's cell as kept, read where it lies, a packed row staying
    // packed: false when the row is shown.
    bool KeptCell(int ACol, int ARealRow, String* Text, TObject** Object) const;
    // The display row each item taken from the layout comes back at, in
    // FPlaces; Items is left empty.
    TPlaces& PlacesAmongHidden(TZvGridRowLayout::TItems& Items);
    // The hidden-row store's item of a real row, or nothing when the row is shown.
    TGridItem* HiddenRowItem(int ARealRow) const;
    // Opens (Count > 0) or closes (Count < 0) columns at ColIndex in the
    // cells of the rows held hidden, as the store does for the shown rows.
    void ShiftHiddenRowColumns(int ColIndex, int Count);
    void ShiftRowsUp(int RowIndex, int RCount, bool WithHeights);
    void UnregisterRowControls(int RowIndex, int RCount);
    void LowerRealRowIndexes(int RowIndex, int RCount, bool Controls);
    bool RowSelectedForRemoval(int ARow);

    // ---- Steps the grid's own files take through a service, each defined in that service's file
    //      (services/ZvGridSearch.cpp, services/ZvGridSort.cpp, services/ZvGridFilter.cpp) ----
    // The typed key goes to the incremental search; its timer ends a typed word.
    void GotoTyped(QChar Key, bool Incremental);
    void TypingTick();
    // A click on a header cell sorts by its column (IndexKey: the index-sort key held).
    void SortOnHeaderClick(int ACol, bool IndexKey);
    // A filter hid rows: one more level that undoing a filter takes back.
    void AddFilterLevel();
    // The column whose filter list is open (-1 none), and the list's end.
    int OpenFilterColumn() const;
    void ForgetOpenFilterColumn();
    // A press on the grid closes an open filter list, remembering which for the release.
    void CloseFilterListsOnPress();
    void FilterListOnRelease(TGridCoord Cell, int X, int Y);

    // ---- The windows beside the cells, made and reached through the files that own them
    //      (services/panels/ZvGridPanels.cpp, services/panels/ZvHeaderDragButton.cpp,
    //      services/ZvHTMLHintWindow.cpp, services/ZvGridFilter.cpp, services/ZvGridDragDrop.cpp) ----
    // The grid's own files see each window as the platform control it is; what only its own class
    // knows (its making, its events, its keys) happens in its file, so no grid file needs its header.
    // Each is made at the point of the grid's life that needs it: the footer and search panels and
    // the scroll hint with the grid, the filter lists and the header's drag picture with its
    // run-time windows, the slim bars of the ssMetro style with its window.
    void MakeBottomPanels();
    void MakeScrollHintWindow();
    void MakeFilterLists();
    void MakeHeaderDragButton();
    void MakeScrollControls();
    void FreeScrollControls();
    TCustomControl* FooterControl() const;
    TCustomControl* SearchControl() const;
    THintWindow* ScrollHintControl() const;
    TCustomControl* HeaderDragControl() const;
    // The slim bar along the rows (Direction 0) or the columns (1); nil while there is none.
    TCustomControl* ScrollControl(int Direction) const;
    // Presses the search bar's button whose caption underlines Key, as a click would.
    bool PressSearchAccelerator(QChar Key);
    // The borderless form a cell drag's picture rides on: it never takes the focus or activation.
    TForm* NewDragPictureForm();
    // The mini-HTML hint window, for the application's hints and a cell's own, and the font its
    // "|\"-coded hints are drawn in.
    static THintWindow* NewHTMLHintWindow(TComponent* AOwner);
    static void SetHintFontName(const String& Name);
    // A window that goes takes its drop target registration with it.
    void RevokeDropTarget();
};
