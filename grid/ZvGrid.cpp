/*
 * Builds, copies and tears down the string grid and handles its window-level work. The constructor
 * creates the option objects in the private part, makes the run-time windows outside design time,
 * and then hooks the option objects' change events to the grid's virtual methods. A grid owned by
 * a form watches that form's resizes until the destructor ends the watch or the form's removal
 * drops the pointer. CreateWnd and Loaded finish the setup once a window and the loaded properties
 * exist. Assign copies settings and cells from another grid, and the setters keep free
 * notifications on the components they refer to.
 */
#include "grid/ZvGrid.h"
#include "grid/ZvGridStartUp.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridFocusWindow.h"
#include "grid/ZvStringGridCheck.h"
#include "grid/support/ZvPictureContainer.h"
#include "grid/editors/ZvCellEditor.h"
#include "grid/editors/ZvCellEditorRegistry.h"
#include "grid/support/ZvStyles.h"
#include "platform/Forms.h"
#include "platform/MaskEdit.h"
#include "platform/Menus.h"
#include "platform/ScrollBar.h"
#include "platform/Themes.h"
#include "platform/Timers.h"

#include <QApplication>
#include <QBuffer>
#include <QStyle>
#include <cmath>

int SystemScrollBarExtent()
{
    QStyle* style = QApplication::style();
    // The scroll bar width comes from the current Qt style, or is 16 when the application has
    // none.
    return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

namespace {
// The id and interval of the grid's timer, which CreateWnd starts.
constexpr std::uintptr_t GridTimerId = 111;
constexpr unsigned GridTimerInterval = 500;

// The cursor shown over links in cells; one for the whole grid unit.
TCursor LinkCursor = crDefault;
}   // namespace

// ---- Construction -----------------------------------------------------------------------------
TZvStringGrid::TPrivate::TPrivate(TZvStringGrid* Owner) : q(Owner) {}
TZvStringGrid::TPrivate::~TPrivate() = default;

TZvStringGrid::TZvStringGrid(TComponent* AOwner)
    : TBaseGrid(AOwner), d(std::make_unique<TPrivate>(this))
{
    // The grid consults the facts the start-ups record (the date editors, the theme binding).
    EnsureGridUnitsStarted();
    // The grid hosts cell controls; the system only runs grids, it never designs them.
    FControlStyle.Include(csAcceptsControls);

    // The bottom panels exist before HookOptionObjects gives the floating footer its panel.
    d->MakeBottomPanels();
    d->CreateOptionObjects();

    // The size goes through the platform so the scroll ranges and the footer follow it.
    SetRowCount(10);
    TBaseGrid::SetBounds(Left(), Top(), 400, 250);
    SetAutoSize(false);

    // A grid on a form takes over the form's resize handler and hands it back when it goes.
    d->FOwnerForm = dynamic_cast<TCustomForm*>(AOwner);
    if (d->FOwnerForm && !d->FDesignTime) {
        // A watch of the grid's own, not the form's OnResize: grids on one form
        // never hold each other's handlers, and the form's handler runs last, as itself.
        d->FOwnerForm->AddResizeWatch(this, [this](TControl* form) { OwnerFormResize(form); });
        // The free notification lets Notification clear FOwnerForm when the form goes, so the
        // destructor does not remove a watch from a form that is gone.
        d->FOwnerForm->FreeNotification(this);
        d->FFormWidth = d->FOwnerForm->Width();
        d->FFormHeight = d->FOwnerForm->Height();
    }

    SetDefaultDrawing(true);
    SetDefaultRowHeight(22);
    // Every gradient slot starts at clNone, and then only the from and to ends are set.
    d->FVUDGradient.fill(clNone);
    SetVUDGradient(TLookGradient::lgFrom, 0xFFFFFF);
    SetVUDGradient(TLookGradient::lgTo, ColorToRGB(clBtnFace));

    // What the window system offers decides the look's defaults.
    d->FIsWinXP = IsWinXPOrLater();
    // Counts as newer common controls only when the upper 16 bits of the file version exceed 5.
    d->FIsComCtl6 = (QueryModuleFileVersion(QStringLiteral("COMCTL32.DLL")) >> 16) > 5;
    d->FBorderColor = d->FIsWinXP ? 0xB99D7F : 0x808080;
    d->FScrollWidth = SystemScrollBarExtent();

    d->FPrevLeftCol = LeftCol();
    d->FPrevTopRow = TBaseGrid::TopRow();

    d->CreateRunTimeWindows();
    // Hooking comes last, so settings changed earlier in the constructor do not fire the option
    // objects' handlers.
    d->HookOptionObjects();
    LinkCursor = crHandPoint;
}

void TZvStringGrid::TPrivate::CreateOptionObjects()
{
    FCellFont = std::make_unique<TFont>();
    FFocusHelper = std::make_unique<TFocusHelper>(q);
    FFloatingFooter = std::make_unique<TFloatingFooter>(q);
    FDragScrollOptions = std::make_unique<TDragScrollOptions>();
    FControlLook = std::make_unique<TControlLook>(q);
    FNavigation = std::make_unique<TNavigation>();
    FCellNode = std::make_unique<TCellNode>(q);
    FBands = std::make_unique<TBands>();
    FSizeWhileTyping = std::make_unique<TSizeWhileTyping>();
    FMouseActions = std::make_unique<TMouseActions>(q);
    FGrouping = std::make_unique<TGrouping>();
    FColumnHeaders = std::make_unique<TStringList>();
    FPictureCache = std::make_unique<THTMLPictureCache>();

    FFixedFont = std::make_unique<TFont>();
    FFixedFont->SetName(QStringLiteral("Tahoma"));
    FFixedFont->SetStyle(TFontStyle::fsBold);
    FActiveCellFont = std::make_unique<TFont>();
    // The active-cell font gets the named face only at design time, while the fixed font always
    // gets it. Both are bold.
    if (FDesignTime) FActiveCellFont->SetName(QStringLiteral("Tahoma"));
    FActiveCellFont->SetStyle(TFontStyle::fsBold);

    FRowHeaders = std::make_unique<TStringList>();
    FLookupItems = std::make_unique<TStringList>();
    FMergedColumns = std::make_unique<TIntList>();
    FSelectedCells = std::make_unique<TIntList>();
    FSelectedRows = std::make_unique<TIntList>();
    FModifiedRows = std::make_unique<TIntList>();
    FEnabledRows = std::make_unique<TIntList>();
    FRowIndicator = std::make_unique<TBitmap>();
    FBackGround = std::make_unique<TBackGround>(q);
    MakeScrollHintWindow();

    FCellControls = std::make_unique<TControlList>();
    FProgressAppearance = std::make_unique<TGridProgressAppearance>();
    FSyncGrid = std::make_unique<TSyncGrid>(q);

    FBalloon = std::make_unique<TBalloonSettings>();
    FShowModified = std::make_unique<TShowModified>();

    FSharedCellGraphic = std::make_unique<TCellGraphic>();
}

// The change handlers go through the virtual operations, so a descendant's overrides receive them.
void TZvStringGrid::TPrivate::HookOptionObjects()
{
    // Each lambda captures the private part, so the handlers live only as long as it does.
    FNavigation->OnChange = [this](TObject* s) { q->NavigationChanged(s); };
    FBands->OnChange = [this](TObject* s) { q->BandsChanged(s); };
    FMouseActions->OnChange = [this](TObject* s) { q->MouseActionsChanged(s); };
    FMouseActions->OnIsDesigning = [this](TObject*, bool& designing) { q->QueryDesignMode(designing); };
    FMouseActions->OnInvalidate = [this](TObject* s) { q->InvalidateGrid(s); };
    FMouseActions->OnDisableEdit = [this](TObject* s) { q->DisableEditing(s); };
    FColumnHeaders->OnChange = [this](TObject*) {
        // A change to the header list first syncs the headers and then shows them.
        q->SyncColumnHeaders();
        q->ShowColumnHeaders();
    };
    FRowHeaders->OnChange = [this](TObject*) { q->ShowRowHeaders(); };
    // Merged-column changes go to the private handler rather than to a virtual method of the grid.
    FMergedColumns->SetOnChange([this](TObject* s, int c, int r) { MergedColumnsChanged(s, c, r); });
    FFixedFont->OnChange = [this](TObject*) { q->Invalidate(); };
    FActiveCellFont->OnChange = [this](TObject*) { q->Invalidate(); };
    FProgressAppearance->OnChange = [this](TObject*) { q->Invalidate(); };
    FControlLook->OnInvalidate = [this](TObject*) { q->Invalidate(); };
    FControlLook->OnGradientChange = [this](TLookGradient which, TColor value) { q->SetVUDGradient(which, value); };
    FBackGround->OnInvalidate = [this](TObject*) { q->Invalidate(); };
    FFloatingFooter->SetFooterPanel(FooterControl());
    FFloatingFooter->OnInvalidateGrid = [this](TObject*) { q->Invalidate(); };
    ConnectFloatingFooter();
    FBalloon->OnEnableChange = [this](TObject* s) { q->BalloonEnableChanged(s); };
    FShowModified->OnChange = [this](TObject* s) { q->ShowModifiedChanged(s); };
}

void TZvStringGrid::TPrivate::CreateRunTimeWindows()
{
    MakeFilterLists();

    // The filter lists are made even at design time; everything below is made only at run time.
    if (FDesignTime) return;

    FFocusFrameWindow = new TGridFocusWindow(q);
    FFocusFrameWindow->SetVisible(false);
    const TArrowDirection directions[] = {TArrowDirection::arrUp, TArrowDirection::arrDown,
                                          TArrowDirection::arrLeft, TArrowDirection::arrRight};
    for (TArrowDirection dir : directions) {
        auto* arrow = new TArrowWindow(q);
        arrow->Init(q, dir);
        // The arrows are stored by their direction's value, one slot per direction.
        FArrows[std::size_t(dir)] = arrow;
    }

    // The cell editors come with the grid, hidden, in the order they registered.
    for (const TZvCellEditorEntry& entry : TZvCellEditorRegistry::Instance().Entries())
        if (!entry.MadeOnFirstUse) CellEditorOf(entry, true);
    FStyle = TZvStyle::tsWindowsXP;
    FInEditMode = false;
    FCurrentEditor = TEditorType::edNormal;

    q->MakeSmallEditors();

    MakeHeaderDragButton();

    // Leaving a form control hands its value to the cell's markup.
    FFormControlEdit->OnExit = [this](TObject* s) { q->CellControlExit(s); };
    FFormControlCombo->OnExit = [this](TObject* s) { q->CellControlExit(s); };
    FFormControlCombo->OnSelect = [this](TObject* s) { q->CellControlComboSelect(s); };
    FScrollBar = HiddenChild<TScrollBar>(q);
    FScrollBar->SetKind(TScrollBarKind::sbVertical);
    FPaintScrollBar = new TScrollBar(q);
    FPaintScrollBar->SetKind(TScrollBarKind::sbVertical);
}

void TZvStringGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TBaseGrid::Notification(AComponent, Operation);
    // Clears the form pointer when that form is removed, so the destructor does not call
    // RemoveResizeWatch on it.
    if (Operation == TOperation::opRemove && AComponent == d->FOwnerForm) d->FOwnerForm = nullptr;
}

// ---- Destruction ----------------------------------------------------------------------------------
TZvStringGrid::~TZvStringGrid()
{
    // Set first, because CreateWnd and the column grid's queries check it and stop.
    d->FDestroying = true;
    // A window move after this must not reach a grid that is gone.
    if (GridFocusFrameOwner() == this) SetGridFocusFrameOwner(nullptr);
    // An edit still open is dropped, not validated: no handler may run for a grid that is going,
    // and whatever owns the handlers may already be gone.
    d->FInEditMode = d->FEditing = d->FSpecialEditor = false;
    // A link's control outlives the grid: it keeps no rule that would reach this one, and it runs
    // again the procedure it had before the grid answered for it.
    d->DropKeyRule();
    if (d->FAdoptedControl) d->FEditSession.GiveControlBack(d->FAdoptedControl);
    if (!d->FDesignTime) {
        BalloonDone();
        if (d->FOwnerForm) d->FOwnerForm->RemoveResizeWatch(this);
    }
    if (ColumnSize()->Save()) {
        // A layout that cannot be stored is not worth ending the program over.
        try {
            SaveColSizes();
        } catch (const std::exception&) {
        }
    }

    d->FClearTextOnly = false;
    SetSaveHiddenCells(false);
    // Nodes are expanded and hidden columns shown before ClearAllCellProperties runs.
    if (HasNodes()) ExpandAll();
    UnHideColumnsAll();
    ClearAllCellProperties();
    // Hidden rows carry their cells' properties with them; the store gives them back here.
    for (const auto& item : d->FRowLayout.Items()) {
        TStringList* cells = item->Items();
        for (int i = 0; i < cells->Count(); ++i) {
            FreeCellProperties(dynamic_cast<TCellProperties*>(cells->Objects(i)));
        }
    }
    d->FRowLayout.Clear();
    // The cursor taken from the screen in Loaded is put back when it was not the default one.
    if (d->FOldCursor != crDefault) Screen->SetCursor(d->FOldCursor);
}

// ---- Window creation and loading -------------------------------------------------------------------
void TZvStringGrid::CreateWnd()
{
    // No window is made for a grid being destroyed, and the setup after the base creation needs a
    // parent.
    if (d->FDestroying) return;
    TBaseGrid::CreateWnd();
    if (!Parent()) return;
    if (!d->FDesignTime && d->FScrollType == TScrollType::ssMetro) CreateScrollControls();
    TCustomControl* search = d->SearchControl();
    d->FooterControl()->SetParent(this);
    search->SetParent(this);
    d->FooterControl()->SetVisible(d->FFloatingFooter->Visible());
    // The search footer is 32 high when visible and shrinks to 0 when not.
    if (SearchFooter()->Visible()) {
        search->SetHeight(32);
        search->SetVisible(true);
    } else {
        search->SetVisible(false);
        search->SetHeight(0);
    }
    // Saved column sizes are loaded both here and in Loaded.
    if (ColumnSize()->Save()) LoadColSizes();
    d->FGridTimerID = SetTimer(this, GridTimerId, GridTimerInterval);
    // The XP look stays on only if a theme is active now that the window exists.
    d->FIsWinXP = d->FIsWinXP && ZvXPVS::ThemeActive();
    d->FWheelMessage = WM_MOUSEWHEEL;
    d->FWheelScrollLines = QApplication::wheelScrollLines();
    if (d->FScrollType != TScrollType::ssNormal && !d->FLoading) UpdateFlatScrollBars();
}

void TZvStringGrid::Loaded()
{
    d->FOldCursor = Screen->Cursor();
    ShowColumnHeaders();
    ShowRowHeaders();
    if (d->FLook == TGridLook::glVUD) {
        SetLook(TGridLook::glCustom);
        // Switching to glCustom and back applies glVUD again, now that the loaded properties are
        // in place.
        SetLook(TGridLook::glVUD);
    }
    if (d->FAutoSize) AutoSizeColumns(false, 10);
    if (ColumnSize()->Save()) LoadColSizes();
    // The loaded counts and sizes become the minimums kept from here on.
    d->FFixedRowsMin = TBaseGrid::FixedRows();
    d->FFixedColsMin = TBaseGrid::FixedCols();
    d->FMinRowHeight = DefaultRowHeight();
    d->FMinColWidth = 10;
    d->FMaxRowCount = RowCount();
    // goAlwaysShowEditor is moved out of the options into the navigation's AlwaysEdit.
    if (Options().Contains(goAlwaysShowEditor)) {
        SetOptions(Options() - TGridOptions{goAlwaysShowEditor});
        d->FNavigation->SetAlwaysEdit(true);
    }
    // Without the XP look at run time, the theme control style falls back to classic.
    if (!d->FIsWinXP && d->FControlLook->ControlStyle() == TGridControlStyle::csTheme && !d->FDesignTime)
        d->FControlLook->SetControlStyle(TGridControlStyle::csClassic);
    SearchFooterChanged();
    ApplyScrollBarAlways(false);
    if (d->FAutoThemeAdapt && !d->FDesignTime) {
        ApplyOfficeTheme();
        // Told of office theme changes from now on; the window's end takes it off the list.
        ThemeNotifierInstance(this)->RegisterWindow(Handle());
    }
    SetColumnOrder();
    if (d->FBalloon->Enable()) BalloonInit();
    ApplyStyleServiceColors();
    if (d->FDragDropService) CopyDropTargetFlags();
}

// ---- Copying ----------------------------------------------------------------------------------------
namespace {
// The cells travel through the grid text stream, whose writer refuses a text it cannot give back.
QByteArray CellsOf(TZvStringGrid& Source)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Source.SaveToStream(&buffer);
    return buffer.data();
}

void LoadCells(TZvStringGrid& Target, QByteArray Cells)
{
    QBuffer buffer(&Cells);
    buffer.open(QIODevice::ReadOnly);
    Target.LoadFromStream(&buffer);
}
} // namespace

void TZvStringGrid::Assign(TPersistent* Source)
{
    auto* s = dynamic_cast<TZvStringGrid*>(Source);
    if (!s) return;   // only another string grid is copied
    // Taken before anything here changes, so a copy its cells refuse leaves this grid as it was.
    const QByteArray cells = CellsOf(*s);
    // The options and cells it copies change what an open edit stands on: it ends first.
    PassChangeDoor();
    Font()->Assign(s->Font());
    d->FActiveCellColor = s->d->FActiveCellColor;
    d->FActiveCellColorTo = s->d->FActiveCellColorTo;
    d->FActiveCellFont->Assign(s->d->FActiveCellFont.get());
    d->FActiveCellShow = s->d->FActiveCellShow;
    SetActiveRowShow(s->ActiveRowShow());
    SetAlign(s->Align());
    FilterDropDown()->Assign(s->FilterDropDown());
    d->FAnchorHint = s->d->FAnchorHint;
    d->FAutoNumAlign = s->d->FAutoNumAlign;
    d->FAutoSize = s->d->FAutoSize;
    d->FAutoThemeAdapt = s->d->FAutoThemeAdapt;
    SetAutoFilterUpdate(s->AutoFilterUpdate());
    d->FMouseActions->Assign(s->d->FMouseActions.get());
    d->FNavigation->Assign(s->d->FNavigation.get());
    d->FGrouping->Assign(s->d->FGrouping.get());
    SearchFooter()->Assign(s->SearchFooter());
    PrintSettings()->Assign(s->PrintSettings());
    Filter()->Assign(s->Filter());
    HTMLSettings()->Assign(s->HTMLSettings());
    d->FBands->Assign(s->d->FBands.get());
    d->FCellNode->Assign(s->d->FCellNode.get());
    SortSettings()->Assign(s->SortSettings());
    d->FDragScrollOptions->Assign(s->d->FDragScrollOptions.get());
    DragDropSettings()->Assign(s->DragDropSettings());
    d->FProgressAppearance->Assign(s->d->FProgressAppearance.get());
    ColumnSize()->Assign(s->ColumnSize());
    d->FSyncGrid->Assign(s->d->FSyncGrid.get());
    d->FFocusHelper->Assign(s->d->FFocusHelper.get());
    d->FFixedRowAlways = s->d->FFixedRowAlways;
    // The counts are set before the widths and heights, and the loops stop at the smaller grid.
    SetColCount(s->ColCount());
    SetRowCount(s->RowCount());
    SetFixedRows(s->FixedRows());
    SetFixedCols(s->FixedCols());
    SetDefaultColWidth(s->DefaultColWidth());
    SetDefaultRowHeight(s->DefaultRowHeight());
    SetFixedRowHeight(s->FixedRowHeight());
    SetFixedColWidth(s->FixedColWidth());
    d->FInvalidEntryTitle = s->d->FInvalidEntryTitle;
    d->FInvalidEntryIcon = s->d->FInvalidEntryIcon;
    d->FInvalidEntryText = s->d->FInvalidEntryText;
    SetOptions(s->Options());
    for (int c = 0; c < s->ColCount() && c < ColCount(); ++c) SetColWidths(c, s->ColWidths(c));
    d->FColumnHeaders->Assign(s->d->FColumnHeaders.get());
    for (int r = 0; r < s->RowCount() && r < RowCount(); ++r) SetRowHeights(r, s->RowHeights(r));
    d->FScrollProportional = s->d->FScrollProportional;
    d->FScrollSynch = s->d->FScrollSynch;
    SetScrollWidth(s->d->FScrollWidth);
    d->FScrollHints = s->d->FScrollHints;
    SetScrollBarAlways(s->d->FScrollBarAlways);
    SetScrollBars(s->ScrollBars());
    SetScrollColor(s->d->FScrollColor);
    SetScrollType(s->d->FScrollType);
    SetScrollWidth(s->d->FScrollWidth);
    // The cells are loaded last, after counts and options, from bytes taken before anything
    // changed.
    LoadCells(*this, cells);
}

void TZvStringGrid::AssignCells(TPersistent* Source)
{
    auto* s = dynamic_cast<TZvStringGrid*>(Source);
    // Only the cells are copied, through the text stream, and a source that is not a string grid
    // is ignored.
    if (s) LoadCells(*this, CellsOf(*s));
}

// ---- Window-level operations of the class -------------------------------------------------------------
void TZvStringGrid::Invalidate()
{
    // A pending edit change swallows exactly one invalidate and is cleared by it.
    if (d->FEditChange) {
        d->FEditChange = false;
        return;
    }
    TBaseGrid::Invalidate();
    // The floating footer is repainted with the grid, except while loading.
    if (!d->FLoading && d->FFloatingFooter && d->FFloatingFooter->Visible() && d->FooterControl())
        d->FooterControl()->Invalidate();
}

void TZvStringGrid::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (d->FIntegralHeight && d->FUpdateCount == 0 && DefaultRowHeight() > 0) {
        const int s = VisibleColCount() + TBaseGrid::FixedCols() < ColCount() ? SystemScrollBarExtent() : 0;
        const int b = d->FBorderStyle == TBorderStyle::bsSingle ? 2 : 0;
        const int h = AHeight - s - b;
        // The height is trimmed to whole rows. For example, 250 with no horizontal bar, a single
        // border and rows of 22 gives h = 248, and 248 - 6 = 242, so the height becomes 0 + 242 +
        // 4 = 246.
        AHeight = s + (h - h % DefaultRowHeight()) + 2 * b;
    }
    TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (Parent() && HandleAllocated()) PaintWindowBorder();
}

void TZvStringGrid::Resize()
{
    TBaseGrid::Resize();
    if (OnGridResize) OnGridResize(this);
    const TBackGroundDisplay bg = d->FBackGround->Display();
    if ((bg == TBackGroundDisplay::bdGradientHorz || bg == TBackGroundDisplay::bdGradientVert) &&
        d->FBackGround->ColorTo() != clNone)
        Invalidate();
    ApplyScrollBarAlways(false);
    CellControlsUpdate(false);
    if (d->FDesignTime) Invalidate();
}

void TZvStringGrid::ChangeScale(int M, int D)
{
    TBaseGrid::ChangeScale(M, D);
    ScaleChangeHook(M, D);
}

void TZvStringGrid::ScaleChangeHook(int M, int D)
{
    if (M == D || D == 0 || d->FDesignTime) return;
    // Only the fixed and active-cell fonts scale here; the column grid's override also scales its
    // items' fonts.
    for (TFont* font : {FixedFont(), ActiveCellFont()})
        font->SetSize(int(std::lround(double(font->Size()) * M / D)));
}

void TZvStringGrid::ApplyScrollBarAlways(bool Force)
{
    if (!HandleAllocated()) return;
    const bool rowsFit = VisibleRowCount() + FixedRows() >= RowCount();
    const bool colsFit = VisibleColCount() + FixedCols() >= ColCount();
    // A bar with something to scroll works, whatever greyed it out before.
    if (!rowsFit) EnableScrollBar(this, SB_VERT, ESB_ENABLE_BOTH);
    if (!colsFit) EnableScrollBar(this, SB_HORZ, ESB_ENABLE_BOTH);
    if (d->FScrollBarAlways == TScrollBarAlways::saNone) {
        // With saNone, bars are hidden only when forced, and then only the ones with nothing to
        // scroll.
        if (!Force) return;
        if (rowsFit) ShowScrollBar(this, SB_VERT, false);
        if (colsFit) ShowScrollBar(this, SB_HORZ, false);
        return;
    }
    // A bar asked for always stays, even with nothing to scroll, greyed out.
    const TScrollBarAlways always = d->FScrollBarAlways;
    const bool vert = always == TScrollBarAlways::saVert || always == TScrollBarAlways::saBoth;
    const bool horz = always == TScrollBarAlways::saHorz || always == TScrollBarAlways::saBoth;
    // For example, saVert with everything fitting shows a greyed vertical bar and hides the
    // horizontal one.
    if (rowsFit) {
        ShowScrollBar(this, SB_VERT, vert);
        EnableScrollBar(this, SB_VERT, ESB_DISABLE_BOTH);
    }
    if (colsFit) {
        ShowScrollBar(this, SB_HORZ, horz);
        EnableScrollBar(this, SB_HORZ, ESB_DISABLE_BOTH);
    }
}

TFont* TZvStringGrid::GetCellFont(int c, int r)
{
    // Cells without properties get the grid's Font. Others get one shared font rewritten on each
    // call, so the pointer reflects only the latest call.
    const TCellProperties* props = PropsAt(c, r);
    if (!props) return Font();
    d->FCellFont->SetName(props->FontName());
    d->FCellFont->SetSize(props->FontSize());
    d->FCellFont->SetStyle(props->FontStyle());
    d->FCellFont->SetColor(props->FontColor());
    return d->FCellFont.get();
}

// ---- Version ---------------------------------------------------------------------------------------
int TZvStringGrid::GetVersionNr() { return 0x06020103; }

String TZvStringGrid::Version() const
{
    // Each byte is one dotted part, high byte first, so 0x01020304 gives 1.2.3.4. The cast is
    // there because GetVersionNr is not const.
    const unsigned nr = unsigned(const_cast<TZvStringGrid*>(this)->GetVersionNr());
    return QStringLiteral("%1.%2.%3.%4").arg(nr >> 24).arg((nr >> 16) & 0xFF).arg((nr >> 8) & 0xFF).arg(nr & 0xFF);
}

String TZvStringGrid::GetVersionString() { return Version() + QStringLiteral(" Sep, 2012"); }

// ---- Hooks handed to the option objects ----------------------------------------------------------------
void TZvStringGrid::MouseActionsChanged(TObject*) {}   // the grid reads these settings at each use
void TZvStringGrid::NavigationChanged(TObject*) {}     // the grid reads these settings at each use

bool TZvStringGrid::QueryDesignMode(bool& IsDesigning)
{
    // Writes the design-time flag into the argument and returns it as well.
    IsDesigning = d->FDesignTime;
    return IsDesigning;
}

void TZvStringGrid::InvalidateGrid(TObject*) { Invalidate(); }

void TZvStringGrid::DisableEditing(TObject*)
{
    // Without editing the open editor closes, writing its text back: its edit ends by the rule first.
    PassChangeDoor(TGridChange::Cells);
    SetOptions(Options() - TGridOptions{goEditing});
}

// ---- Property setters of the class ---------------------------------------------------------------------
void TZvGridProperties::SetBorderColor(TColor Value)
{
    TZvStringGrid& grid = Grid();
    // Nothing repaints when StoreChanged returns false, and a repaint also needs a parent and a
    // window handle.
    if (!StoreChanged(grid.d->FBorderColor, Value)) return;
    if (grid.Parent() && grid.HandleAllocated()) grid.PaintWindowBorder();
}

void TZvGridProperties::SetFixedFont(TFont* Value)
{
    const auto& d = Grid().d;
    // The grid keeps its own font object and takes the settings from Value by Assign.
    d->FFixedFont->Assign(Value);
    Grid().Invalidate();
}

void TZvStringGrid::SetArrowColor(TColor Value)
{
    d->FArrowColor = Value;
    // The arrows are made only at run time, so at design time their slots are null.
    for (TArrowWindow* arrow : d->FArrows)
        if (arrow) arrow->SetColor(Value);
}

void TZvGridProperties::SetCellChecker(TZvStringGridCheck* Value)
{
    const auto& d = Grid().d;
    if (d->FCellChecker == Value) return;
    // The free notification moves from the old checker to the new one, so the grid hears only
    // about the checker it refers to.
    if (d->FCellChecker) d->FCellChecker->RemoveFreeNotification(&Grid());
    d->FCellChecker = Value;
    if (d->FCellChecker) d->FCellChecker->FreeNotification(&Grid());
}

void TZvGridProperties::SetFixedDropDownMenu(TPopupMenu* Value)
{
    const auto& d = Grid().d;
    if (d->FFixedDropDownMenu == Value) return;
    // The same handover applies to the menu: the old one stops notifying the grid and the new one
    // starts.
    if (d->FFixedDropDownMenu) d->FFixedDropDownMenu->RemoveFreeNotification(&Grid());
    d->FFixedDropDownMenu = Value;
    if (d->FFixedDropDownMenu) d->FFixedDropDownMenu->FreeNotification(&Grid());
}

void TZvGridProperties::SetPictureContainer(TPictureContainer* Value) { Grid().d->FPictureContainer = Value; }

void TZvGridProperties::SetColumnHeaders(TStringList* Value)
{
    const auto& d = Grid().d;
    // A null Value keeps the current list, but the headers are still cleared and shown again.
    if (Value) d->FColumnHeaders->Assign(Value);
    if (Grid().TBaseGrid::FixedRows() > 0) Grid().ClearColumnHeaders();
    Grid().ShowColumnHeaders();
}

void TZvGridProperties::SetRowHeaders(TStringList* Value)
{
    const auto& d = Grid().d;
    if (Value) d->FRowHeaders->Assign(Value);
    // Unlike column headers, row headers are cleared first only at design time.
    if (d->FDesignTime && Grid().TBaseGrid::FixedCols() > 0) Grid().ClearRowHeaders();
    Grid().ShowRowHeaders();
}

void TZvGridProperties::SetLookupItems(TStringList* Value)
{
    const auto& d = Grid().d;
    // A null Value leaves the lookup list unchanged.
    if (Value) d->FLookupItems->Assign(Value);
}
