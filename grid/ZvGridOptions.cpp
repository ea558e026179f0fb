/*
 * Holds the option objects a string grid exposes as sub-properties (search footer, navigation,
 * mouse, sorting, look, filter, background, footer, drag and drop, progress and more), plus a row
 * item with two storage forms. Each option keeps plain fields and reaches its grid only through
 * callback members fired via Fire, so an option with no handlers wired still works and tells no
 * one. Assign copies from another instance of the same class only and writes fields directly, so
 * it mostly bypasses the setters' notifications. Setters that notify on every call are how a
 * caller pushes a copied value out to the grid. TGridItem keeps a row either as compact cells or
 * as a string list built on first request.
 */
#include "grid/ZvGridOptions.h"

namespace {
// Calls the handler only when one is assigned, so every notification in this file does nothing for
// an option not wired to a grid.
void Fire(const TNotifyEvent& event, TObject* sender)
{
    if (event) event(sender);
}

// A glyph property keeps its own bitmap and copies what it is given; nil empties it.
void CopyBitmap(TBitmap& target, TBitmap* value)
{
    // The target bitmap object is never replaced, only refilled, so a change handler attached to
    // it (as TFilterDropDown attaches to its glyphs) stays attached after a set.
    if (value)
        target.Assign(value);
    else
        target.SetImage(QImage());
}
}

// ============================================================================
// TSearchFooter
// ============================================================================

TSearchFooter::TSearchFooter(TComponent* AOwner, bool designCreated)
    : FOwner(AOwner), FFont(std::make_unique<TFont>())
{
    // Font edits made in place reach the grid through FontChanged and Changed, except while
    // FAssigning is set.
    FFont->OnChange = [this](TObject* s) { FontChanged(s); };
    // Captions and hints get these texts only for a design-created footer; otherwise they keep
    // whatever the class declaration gives them.
    if (designCreated) {
        FFindNextCaption = QStringLiteral("Find &next");
        FFindPrevCaption = QStringLiteral("Find &previous");
        FHighLightCaption = QStringLiteral("Highlight");
        FMatchCaseCaption = QStringLiteral("Match case");
        FHintClose = QStringLiteral("Close");
        FHintFindNext = QStringLiteral("Find next occurrence");
        FHintFindPrev = QStringLiteral("Find previous occurrence");
        FHintHighlight = QStringLiteral("Highlight occurrences");
    }
}

TSearchFooter::~TSearchFooter() = default;

// FAssigning mutes this while Assign and SetFont write several values; those callers fire once
// themselves afterwards, so the grid hears one notice instead of many.
void TSearchFooter::Changed()
{
    if (!FAssigning) Fire(OnChange, this);
}

void TSearchFooter::FontChanged(TObject*)
{
    Changed();
}



// Every setter tells the grid on every call, equal value included, so that a
// caller can bring the panel up to date by setting a value again; the five
// switches that show or hide parts of the panel tell it only of a change.
void TSearchFooter::SetAlwaysHighLight(bool value) { FAlwaysHighLight = value; Changed(); }
void TSearchFooter::SetAutoSearch(bool value) { FAutoSearch = value; Changed(); }
void TSearchFooter::SetColor(TColor value) { FColor = value; Changed(); }
void TSearchFooter::SetColorTo(TColor value) { FColorTo = value; Changed(); }
void TSearchFooter::SetFindNextCaption(const String& value) { FFindNextCaption = value; Changed(); }
void TSearchFooter::SetFindPrevCaption(const String& value) { FFindPrevCaption = value; Changed(); }
void TSearchFooter::SetHighLightCaption(const String& value) { FHighLightCaption = value; Changed(); }
void TSearchFooter::SetMatchCaseCaption(const String& value) { FMatchCaseCaption = value; Changed(); }
void TSearchFooter::SetHintClose(const String& value) { FHintClose = value; Changed(); }
void TSearchFooter::SetHintFindNext(const String& value) { FHintFindNext = value; Changed(); }
void TSearchFooter::SetHintFindPrev(const String& value) { FHintFindPrev = value; Changed(); }
void TSearchFooter::SetHintHighlight(const String& value) { FHintHighlight = value; Changed(); }
void TSearchFooter::SetSearchActiveColumnOnly(bool value) { FSearchActiveColumnOnly = value; Changed(); }
void TSearchFooter::SetSearchColumn(int value) { FSearchColumn = value; Changed(); }
void TSearchFooter::SetSearchMatchStart(bool value) { FSearchMatchStart = value; Changed(); }
void TSearchFooter::SetSearchFixedCells(bool value) { FSearchFixedCells = value; Changed(); }
void TSearchFooter::SetSearchHiddenRows(bool value) { FSearchHiddenRows = value; Changed(); }
void TSearchFooter::SetSearchDirection(TSearchDirection value) { FSearchDirection = value; Changed(); }
void TSearchFooter::SetShowClose(bool value) { FShowClose = value; Changed(); }
void TSearchFooter::SetShowFindNext(bool value) { if (StoreChanged(FShowFindNext, value)) Changed(); }
void TSearchFooter::SetShowFindPrev(bool value) { if (StoreChanged(FShowFindPrev, value)) Changed(); }
void TSearchFooter::SetShowHighLight(bool value) { if (StoreChanged(FShowHighLight, value)) Changed(); }
void TSearchFooter::SetShowMatchCase(bool value) { if (StoreChanged(FShowMatchCase, value)) Changed(); }
void TSearchFooter::SetVisible(bool value) { if (StoreChanged(FVisible, value)) Changed(); }
void TSearchFooter::SetAutoThemeAdapt(bool value) { FAutoThemeAdapt = value; Changed(); }

void TSearchFooter::SetFont(TFont* value)
{
    // The font's own change report notifies once; an equal font still notifies.
    const bool before = FAssigning;
    // The previous flag is saved and restored rather than cleared, so calling SetFont during an
    // Assign does not end that Assign's muting early.
    FAssigning = true;
    FFont->Assign(value);
    FAssigning = before;
    Changed();
}

void TSearchFooter::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TSearchFooter*>(source);
    // A source of any other class, or a null source, is ignored: nothing is copied and nothing is
    // fired.
    if (!s) return;
    // Muting here also swallows the font's own change report raised by the font copy below, so the
    // copy produces only the single Changed at the end.
    FAssigning = true;
    FAlwaysHighLight = s->FAlwaysHighLight;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FFindNextCaption = s->FFindNextCaption;
    FFindPrevCaption = s->FFindPrevCaption;
    FHighLightCaption = s->FHighLightCaption;
    FMatchCaseCaption = s->FMatchCaseCaption;
    FHintClose = s->FHintClose;
    FHintFindNext = s->FHintFindNext;
    FHintFindPrev = s->FHintFindPrev;
    FHintHighlight = s->FHintHighlight;
    FFont->Assign(s->FFont.get());
    FSearchActiveColumnOnly = s->FSearchActiveColumnOnly;
    FSearchColumn = s->FSearchColumn;
    FSearchMatchStart = s->FSearchMatchStart;
    FSearchHiddenRows = s->FSearchHiddenRows;
    FSearchDirection = s->FSearchDirection;
    FShowClose = s->FShowClose;
    FShowFindNext = s->FShowFindNext;
    FShowFindPrev = s->FShowFindPrev;
    FShowHighLight = s->FShowHighLight;
    FShowMatchCase = s->FShowMatchCase;
    FVisible = s->FVisible;
    FAssigning = false;
    // Told once, after the whole copy: a footer given at run time must reach
    // the panel, and its switches, equal by then, would not tell it again.
    Changed();
}

// ============================================================================
// TNavigation
// ============================================================================

void TNavigation::SetAdvanceInsert(bool value)
{
    // Fires OnChange only when the stored value actually changes.
    if (!StoreChanged(FAdvanceInsert, value)) return;
    Fire(OnChange, this);
}

void TNavigation::SetAdvanceDirection(TAdvanceDirection value)
{
    if (!StoreChanged(FAdvanceDirection, value)) return;
    Fire(OnChange, this);
}

// Fires nothing itself; switching on also switches AdvanceOnEnter on through its setter, while
// switching off leaves AdvanceOnEnter as it is.
void TNavigation::SetAdvanceAuto(bool value)
{
    if (!StoreChanged(FAdvanceAuto, value)) return;
    if (value) SetAdvanceOnEnter(true);
}

void TNavigation::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TNavigation*>(source);
    if (!s) return;
    // KeepScrollOnSort stays: it belongs to the grid's own scrolling state.
    const bool keepScroll = FKeepScrollOnSort;
    // Assign fires no OnChange; the handler is captured and put back so this object keeps its own
    // wiring, and the grid learns of copied values only through later setter calls.
    const TNotifyEvent onChange = OnChange;
    FAllowInsertRow = s->FAllowInsertRow;
    FAllowDeleteRow = s->FAllowDeleteRow;
    FAlwaysEdit = s->FAlwaysEdit;
    FAdvanceOnEnter = s->FAdvanceOnEnter;
    FAdvanceOnEnterLoop = s->FAdvanceOnEnterLoop;
    FAdvanceInsert = s->FAdvanceInsert;
    FAdvanceAutoEdit = s->FAdvanceAutoEdit;
    FAdvanceSkipReadOnlyCells = s->FAdvanceSkipReadOnlyCells;
    FAutoGotoWhenSorted = s->FAutoGotoWhenSorted;
    FAutoGotoIncremental = s->FAutoGotoIncremental;
    FAutoComboDropSize = s->FAutoComboDropSize;
    FAdvanceDirection = s->FAdvanceDirection;
    FAllowClipboardShortCuts = s->FAllowClipboardShortCuts;
    FAllowCtrlEnter = s->FAllowCtrlEnter;
    FAllowSmartClipboard = s->FAllowSmartClipboard;
    FAllowRTFClipboard = s->FAllowRTFClipboard;
    FAllowFmtClipboard = s->FAllowFmtClipboard;
    FAllowClipboardAlways = s->FAllowClipboardAlways;
    FAllowClipboardRowGrow = s->FAllowClipboardRowGrow;
    FAllowClipboardColGrow = s->FAllowClipboardColGrow;
    FAdvanceAuto = s->FAdvanceAuto;
    FAppendOnArrowDown = s->FAppendOnArrowDown;
    FEditSelectAll = s->FEditSelectAll;
    FInsertPosition = s->FInsertPosition;
    FClipboardPasteAction = s->FClipboardPasteAction;
    FComboGetUpDown = s->FComboGetUpDown;
    FCursorAdvance = s->FCursorAdvance;
    FCursorWalkEditor = s->FCursorWalkEditor;
    FCursorWalkAlwaysEdit = s->FCursorWalkAlwaysEdit;
    FCursorMoveRows = s->FCursorMoveRows;
    FMoveRowOnSort = s->FMoveRowOnSort;
    FMoveScrollOnly = s->FMoveScrollOnly;
    FImproveMaskSel = s->FImproveMaskSel;
    FLeftRightRowSelect = s->FLeftRightRowSelect;
    FCopyHTMLTagsToClipboard = s->FCopyHTMLTagsToClipboard;
    FKeepHorizScroll = s->FKeepHorizScroll;
    FLineFeedOnEnter = s->FLineFeedOnEnter;
    FHomeEndKey = s->FHomeEndKey;
    FSkipFixedCells = s->FSkipFixedCells;
    FSkipDisabledRows = s->FSkipDisabledRows;
    FTabToNextAtEnd = s->FTabToNextAtEnd;
    FTabAdvanceDirection = s->FTabAdvanceDirection;
    FKeepScrollOnSort = keepScroll;
    OnChange = onChange;
}

// ============================================================================
// TMouseActions
// ============================================================================

TMouseActions::TMouseActions(TComponent* AOwner)
    : FOwner(AOwner), FFixedComboValues(std::make_unique<TStringList>())
{
}

TMouseActions::~TMouseActions() = default;

// The grid answers through the out-parameter; with no handler the answer is false, so design-time
// behaviour such as mode exclusion stays off.
bool TMouseActions::IsDesigning()
{
    bool designing = false;
    if (OnIsDesigning) OnIsDesigning(this, designing);
    return designing;
}

// These two act, not only store, on every call: switching the row-ticking
// mode on sets the disjunct row selection and the check-all box again even
// when the user cleared them since, and the double-click-only mode takes
// editing away from the grid each time it is set, as the grid's options may
// have given it back in between.
void TMouseActions::SetHotmailRowSelect(bool value)
{
    // FDisjunctRowSelect is written directly here, not through SetDisjunctRowSelect, so switching
    // this mode on does not clear the column or cell disjunct modes.
    FHotmailRowSelect = value;
    if (value) {
        FDisjunctRowSelect = true;
        FCheckAllCheck = true;
    }
    // Repaints whether the mode was switched on or off.
    Fire(OnInvalidate, this);
}

void TMouseActions::SetEditOnDblClickOnly(bool value)
{
    FEditOnDblClickOnly = value;
    // Switching off only stores the flag; no event gives editing back to the grid.
    if (value) Fire(OnDisableEdit, this);
}

// keep refers to one of the three disjunct mode fields. At design time a true value clears the
// other two, compared by address so the field being set survives. Example: with row mode on,
// SetDisjunctColSelect(true) gives col on, row off, cell off. At run time, or for false, only the
// one field changes, so two modes can be on together.
void TMouseActions::ExcludeOtherDisjunctModes(bool& keep, bool value)
{
    keep = value;
    if (!value || !IsDesigning()) return;
    for (bool* mode : {&FDisjunctRowSelect, &FDisjunctColSelect, &FDisjunctCellSelect})
        if (mode != &keep) *mode = false;
}

void TMouseActions::SetDisjunctRowSelect(bool value) { ExcludeOtherDisjunctModes(FDisjunctRowSelect, value); }
void TMouseActions::SetDisjunctColSelect(bool value) { ExcludeOtherDisjunctModes(FDisjunctColSelect, value); }
void TMouseActions::SetDisjunctCellSelect(bool value) { ExcludeOtherDisjunctModes(FDisjunctCellSelect, value); }

void TMouseActions::SetWheelAction(TWheelAction value)
{
    // Fires OnChange only on a real change.
    if (!StoreChanged(FWheelAction, value)) return;
    Fire(OnChange, this);
}

// A nil list empties the stored values. The list object itself is never replaced, so pointers
// already taken to it stay valid.
void TMouseActions::SetFixedComboValues(TStringList* value)
{
    if (value)
        FFixedComboValues->Assign(value);
    else
        FFixedComboValues->Clear();
}

void TMouseActions::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TMouseActions*>(source);
    if (!s) return;
    // Fields are written directly, so the disjunct exclusion, the repaint and OnDisableEdit that
    // the setters trigger do not happen on a copy.
    FAllColumnSize = s->FAllColumnSize;
    FAllRowSize = s->FAllRowSize;
    FAllSelect = s->FAllSelect;
    FAutoSizeColOnDblClick = s->FAutoSizeColOnDblClick;
    FCaretPositioning = s->FCaretPositioning;
    FCheckAllCheck = s->FCheckAllCheck;
    FColSelect = s->FColSelect;
    FDirectComboClose = s->FDirectComboClose;
    FDirectComboDrop = s->FDirectComboDrop;
    FDirectDateClose = s->FDirectDateClose;
    FDirectDateDrop = s->FDirectDateDrop;
    FDirectEdit = s->FDirectEdit;
    FDisjunctRowSelect = s->FDisjunctRowSelect;
    FDisjunctRowSelectNoCtrl = s->FDisjunctRowSelectNoCtrl;
    FDisjunctColSelect = s->FDisjunctColSelect;
    FDisjunctCellSelect = s->FDisjunctCellSelect;
    FFixedRowsEdit = s->FFixedRowsEdit;
    FFixedRowsEditor = s->FFixedRowsEditor;
    FFixedColsEditor = s->FFixedColsEditor;
    FFixedColsEdit = s->FFixedColsEdit;
    FMoveRowOnNodeClick = s->FMoveRowOnNodeClick;
    FNoAutoRangeScroll = s->FNoAutoRangeScroll;
    FNodeAllExpandContract = s->FNodeAllExpandContract;
    FNoScrollOnPartialRow = s->FNoScrollOnPartialRow;
    FPreciseCheckBoxCheck = s->FPreciseCheckBoxCheck;
    FPreciseNodeClick = s->FPreciseNodeClick;
    FRangeSelectAndEdit = s->FRangeSelectAndEdit;
    FRowSelect = s->FRowSelect;
    FRowSelectPersistent = s->FRowSelectPersistent;
    FSelectOnRightClick = s->FSelectOnRightClick;
    FSizeFixedCol = s->FSizeFixedCol;
    FWheelIncrement = s->FWheelIncrement;
    FWheelAction = s->FWheelAction;
}

// ============================================================================
// TSyncGrid, TBands, TFocusHelper
// ============================================================================

void TSyncGrid::SetGrid(TZvStringGrid* value)
{
    // A grid equal to the owner is ignored and the previous target kept. A null grid is accepted
    // and clears the link.
    if (value && value == FOwner) return;
    FGrid = value;
}

void TSyncGrid::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TSyncGrid*>(source);
    if (!s) return;
    // Copying goes through SetGrid, so if the source points at this grid's owner, the owner check
    // applies and the current target stays.
    SetGrid(s->FGrid);
    FScrollVertical = s->FScrollVertical;
    FScrollHorizontal = s->FScrollHorizontal;
    FSelectionColumn = s->FSelectionColumn;
    FSelectionRow = s->FSelectionRow;
    FMoveColumn = s->FMoveColumn;
    FMoveRow = s->FMoveRow;
}

void TBands::ChangedWhileActive()
{
    // Colour and length changes reach the grid only while bands are active; SetActive itself
    // notifies on either change.
    if (FActive) Fire(OnChange, this);
}

void TBands::SetActive(bool value)
{
    if (!StoreChanged(FActive, value)) return;
    Fire(OnChange, this);
}

void TBands::SetPrimaryColor(TColor value)
{
    if (!StoreChanged(FPrimaryColor, value)) return;
    ChangedWhileActive();
}

void TBands::SetSecondaryColor(TColor value)
{
    if (!StoreChanged(FSecondaryColor, value)) return;
    ChangedWhileActive();
}

void TBands::SetPrimaryLength(int value)
{
    if (!StoreChanged(FPrimaryLength, value)) return;
    // The cached total is kept equal to the sum of both lengths, for example primary 1 and
    // secondary 2 give 3.
    FTotalLength = FPrimaryLength + FSecondaryLength;
    ChangedWhileActive();
}

void TBands::SetSecondaryLength(int value)
{
    if (!StoreChanged(FSecondaryLength, value)) return;
    FTotalLength = FPrimaryLength + FSecondaryLength;
    ChangedWhileActive();
}

void TBands::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TBands*>(source);
    if (!s) return;
    // The total is left alone: only the length setters keep it.
    FActive = s->FActive;
    FPrimaryColor = s->FPrimaryColor;
    FPrimaryLength = s->FPrimaryLength;
    FSecondaryColor = s->FSecondaryColor;
    FSecondaryLength = s->FSecondaryLength;
    FPrint = s->FPrint;
}

void TFocusHelper::Assign(TPersistent* source)
{
    // Only Enabled is copied.
    if (auto* s = dynamic_cast<TFocusHelper*>(source)) FEnabled = s->FEnabled;
}

// ============================================================================
// TSortSettings
// ============================================================================

TSortSettings::TSortSettings(TComponent* AGrid)
    : FGrid(AGrid),
      FUpGlyph(std::make_unique<TBitmap>()),
      FDownGlyph(std::make_unique<TBitmap>()),
      FIndexUpGlyph(std::make_unique<TBitmap>()),
      FIndexDownGlyph(std::make_unique<TBitmap>())
{
}

TSortSettings::~TSortSettings() = default;

void TSortSettings::Notify(const TNotifyEvent& event)
{
    Fire(event, this);
}

// Asks the grid for its fixed row count; without a handler one fixed row is assumed.
int TSortSettings::FixedRows() const
{
    return OnGetFixedRows ? OnGetFixedRows() : 1;
}

void TSortSettings::SetShow(bool value)
{
    if (!StoreChanged(FShow, value)) return;
    Notify(OnInvalidate);
}

void TSortSettings::SetUpGlyph(TBitmap* value) { CopyBitmap(*FUpGlyph, value); }
void TSortSettings::SetDownGlyph(TBitmap* value) { CopyBitmap(*FDownGlyph, value); }
void TSortSettings::SetIndexUpGlyph(TBitmap* value) { CopyBitmap(*FIndexUpGlyph, value); }
void TSortSettings::SetIndexDownGlyph(TBitmap* value) { CopyBitmap(*FIndexDownGlyph, value); }

// Only rows below the fixed row count are accepted. With one fixed row, 0 is stored while 1 throws
// and leaves FRow unchanged; negative values pass the check.
void TSortSettings::SetRow(int value)
{
    if (value >= FixedRows())
        throw Exception(QStringLiteral("Sort row should be smaller than number of fixed rows"));
    FRow = value;
}

void TSortSettings::StoreHeaderColor(TColor& field, TColor value)
{
    // The colour is always stored on change, but the sort row is repainted only when the grid has
    // at least one fixed row.
    if (!StoreChanged(field, value)) return;
    if (FixedRows() > 0) Notify(OnRepaintSortRow);
}

void TSortSettings::SetHeaderColor(TColor value) { StoreHeaderColor(FHeaderColor, value); }
void TSortSettings::SetHeaderColorTo(TColor value) { StoreHeaderColor(FHeaderColorTo, value); }
void TSortSettings::SetHeaderMirrorColor(TColor value) { StoreHeaderColor(FHeaderMirrorColor, value); }
void TSortSettings::SetHeaderMirrorColorTo(TColor value) { StoreHeaderColor(FHeaderMirrorColorTo, value); }

// Produces one of two forms: "i;" followed by the index list text when index sorting is shown,
// otherwise a direction letter and the column number. Example: descending on column 3 gives "d3".
// With no index list, the first form is just "i;".
String TSortSettings::SaveToString() const
{
    if (FIndexShow)
        return QStringLiteral("i;") + (FSortIndexes ? FSortIndexes->SaveToString() : String());
    const QChar letter = FIndicator->Direction == TSortDirection::sdDescending ? u'd' : u'u';
    return String(letter) + String::number(FIndicator->Column);
}

void TSortSettings::LoadFromString(const String& text)
{
    // Empty text does nothing. Any other text turns Show on before it is checked, so a
    // one-character string leaves Show on and then throws.
    if (text.isEmpty()) return;
    SetShow(true);
    if (text.size() < 2) throw Exception(QStringLiteral("Invalid sort settings specifier"));

    // The marker is searched anywhere in the text, while the index list is always read from the
    // third character on. Example: "i;2,3" passes "2,3" to the index list.
    if (text.contains(QStringLiteral("i;"))) {
        FIndexShow = true;
        const String rest = text.mid(2);
        // Plain "i;" switches index mode on but loads nothing and fires no OnSortIndexed.
        if (rest.isEmpty()) return;
        if (FSortIndexes) FSortIndexes->LoadFromString(rest);
        Notify(OnSortIndexed);
        return;
    }

    FIndexShow = false;
    // Only the presence of a "u" decides the direction, wherever it stands.
    FIndicator->Direction = text.contains(u'u') ? TSortDirection::sdAscending : TSortDirection::sdDescending;
    int column = 0;
    // The column is read from the second character on: "d3" gives 3, "u12" gives 12. If that tail
    // is not a number, the direction has already been set but the column and OnSort are not.
    if (!TryStrToInt(text.mid(1), column)) return;
    SetColumn(column);
    Notify(OnSort);
}

void TSortSettings::Remove()
{
    // Fires no OnSort; only the sort row is repainted, after the column is set to -1 and the index
    // list emptied.
    SetColumn(-1);
    if (FSortIndexes) FSortIndexes->Clear();
    Notify(OnRepaintSortRow);
}

void TSortSettings::ToggleDirection()
{
    // Flips between ascending and descending on the indicator only; no event is fired, so the
    // caller must repaint or sort.
    TSortDirection& direction = FIndicator->Direction;
    direction = direction == TSortDirection::sdAscending ? TSortDirection::sdDescending : TSortDirection::sdAscending;
}

void TSortSettings::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TSortSettings*>(source);
    if (!s) return;
    FAutoSortForGrouping = s->FAutoSortForGrouping;
    FAutoColumnMerge = s->FAutoColumnMerge;
    // The column goes through SetColumn; FRow is copied directly, without the fixed-row check
    // SetRow applies, and nothing is fired.
    SetColumn(s->FIndicator->Column);
    FShow = s->FShow;
    FIndexShow = s->FIndexShow;
    FIndexColor = s->FIndexColor;
    FIndexSortKey = s->FIndexSortKey;
    FFull = s->FFull;
    FSingleColumn = s->FSingleColumn;
    FIgnoreBlanks = s->FIgnoreBlanks;
    FBlankPos = s->FBlankPos;
    FAutoFormat = s->FAutoFormat;
    FIndicator->Direction = s->FIndicator->Direction;
    FUpGlyph->Assign(s->FUpGlyph.get());
    FDownGlyph->Assign(s->FDownGlyph.get());
    FIndexUpGlyph->Assign(s->FIndexUpGlyph.get());
    FIndexDownGlyph->Assign(s->FIndexDownGlyph.get());
    FInitSortDirection = s->FInitSortDirection;
    FFixedCols = s->FFixedCols;
    FNormalCellsOnly = s->FNormalCellsOnly;
    FRow = s->FRow;
    FUndoSort = s->FUndoSort;
    FHeaderColor = s->FHeaderColor;
    FHeaderColorTo = s->FHeaderColorTo;
    FHeaderMirrorColor = s->FHeaderMirrorColor;
    FHeaderMirrorColorTo = s->FHeaderMirrorColorTo;
}

// ============================================================================
// TControlLook
// ============================================================================

namespace {
// The colours a new look starts with, by TLookGradient.
constexpr std::array<TColor, LookGradientCount> ConstructionGradients = {
    clNone, clNone, clNone, clNone,            // from, to, mirror from, mirror to
    clGray, clWhite, clNone, clNone, clSilver, // hover from, to, mirror from, mirror to, border
    clGray, clSilver, clNone, clNone, clGray,  // down from, to, mirror from, mirror to, border
};

// Six of the gradient entries count as mirror colours: plain, hover and down, each with from and
// to.
bool IsMirror(TLookGradient which)
{
    switch (which) {
    case TLookGradient::lgMirrorFrom:
    case TLookGradient::lgMirrorTo:
    case TLookGradient::lgHoverMirrorFrom:
    case TLookGradient::lgHoverMirrorTo:
    case TLookGradient::lgDownMirrorFrom:
    case TLookGradient::lgDownMirrorTo:
        return true;
    default:
        return false;
    }
}
}

TControlLook::TControlLook(TComponent* AGrid)
    : FGrid(AGrid),
      FCheckedGlyph(std::make_unique<TBitmap>()),
      FUnCheckedGlyph(std::make_unique<TBitmap>()),
      FRadioOnGlyph(std::make_unique<TBitmap>()),
      FRadioOffGlyph(std::make_unique<TBitmap>()),
      FGradient(ConstructionGradients),
      FDropDownHeader(std::make_unique<THeaderAppearance>(AGrid)),
      FDropDownFooter(std::make_unique<TFooterAppearance>(AGrid))
{
}

TControlLook::~TControlLook() = default;

// For the four hover and down from/to entries this returns colours that differ from the
// construction table (hover from is clGray at construction but clWhite here). Every other entry
// matches the construction table.
TColor TControlLook::DeclaredGradientDefault(TLookGradient which)
{
    switch (which) {
    case TLookGradient::lgHoverFrom: return clWhite;
    case TLookGradient::lgHoverTo: return clGray;
    case TLookGradient::lgDownFrom: return clSilver;
    case TLookGradient::lgDownTo: return clGray;
    // The table is indexed by the enumerator's numeric value, so its order must follow
    // TLookGradient's order.
    default: return ConstructionGradients[std::size_t(which)];
    }
}


// Glyphs are copied, not compared: setting one always repaints.
void TControlLook::CopyGlyph(TBitmap& glyph, TBitmap* value)
{
    CopyBitmap(glyph, value);
    Fire(OnInvalidate, this);
}

// These store and repaint on every call, equal value included: Assign copies
// them without a repaint, and setting one again is how the grid shows it.
void TControlLook::SetColor(TColor value) { FColor = value; Fire(OnInvalidate, this); }
void TControlLook::SetCommentColor(TColor value) { FCommentColor = value; Fire(OnInvalidate, this); }
void TControlLook::SetCheckedGlyph(TBitmap* value) { CopyGlyph(*FCheckedGlyph, value); }
void TControlLook::SetUnCheckedGlyph(TBitmap* value) { CopyGlyph(*FUnCheckedGlyph, value); }
void TControlLook::SetRadioOnGlyph(TBitmap* value) { CopyGlyph(*FRadioOnGlyph, value); }
void TControlLook::SetRadioOffGlyph(TBitmap* value) { CopyGlyph(*FRadioOffGlyph, value); }
void TControlLook::SetCheckSize(int value) { FCheckSize = value; Fire(OnInvalidate, this); }
void TControlLook::SetRadioSize(int value) { FRadioSize = value; Fire(OnInvalidate, this); }
void TControlLook::SetControlStyle(TGridControlStyle value) { FControlStyle = value; Fire(OnInvalidate, this); }
void TControlLook::SetDropDownAlwaysVisible(bool value) { FDropDownAlwaysVisible = value; Fire(OnInvalidate, this); }
void TControlLook::SetSpinButtonsAlwaysVisible(bool value)
{
    FSpinButtonsAlwaysVisible = value;
    Fire(OnInvalidate, this);
}
void TControlLook::SetFlatButton(bool value) { FFlatButton = value; Fire(OnInvalidate, this); }
void TControlLook::SetNoDisabledCheckRadioLook(bool value)
{
    FNoDisabledCheckRadioLook = value;
    Fire(OnInvalidate, this);
}
void TControlLook::SetNoDisabledButtonLook(bool value) { FNoDisabledButtonLook = value; Fire(OnInvalidate, this); }
void TControlLook::SetProgressMarginX(int value) { FProgressMarginX = value; Fire(OnInvalidate, this); }
void TControlLook::SetProgressMarginY(int value) { FProgressMarginY = value; Fire(OnInvalidate, this); }
void TControlLook::SetProgressXP(bool value) { FProgressXP = value; Fire(OnInvalidate, this); }

// Unlike the glyph setters, a nil value is ignored and the current header kept. Nothing is
// repainted.
void TControlLook::SetDropDownHeader(THeaderAppearance* value)
{
    if (value) FDropDownHeader->Assign(value);
}

void TControlLook::SetDropDownFooter(TFooterAppearance* value)
{
    if (value) FDropDownFooter->Assign(value);
}

// The value is always stored. A mirror entry always reaches the grid; any other entry reaches it
// only when it is not clNone. Example: SetGradient(lgHoverFrom, clNone) is stored silently, while
// SetGradient(lgMirrorFrom, clNone) is reported.
void TControlLook::SetGradient(TLookGradient which, TColor value)
{
    FGradient[std::size_t(which)] = value;
    // A mirror colour always reaches the grid; the others only when they name a colour.
    if ((IsMirror(which) || value != clNone) && OnGradientChange) OnGradientChange(which, value);
}

// Resets colours and the gradient table without notifying. Re-sending clNone for the four hover
// and down mirror entries is how the grid hears of those, because IsMirror passes them through;
// the other entries are not reported.
void TControlLook::Init()
{
    FColor = clBlack;
    FCommentColor = clRed;
    FProgressBorderColor = clGray;
    FGradient = ConstructionGradients;
    for (TLookGradient which : {TLookGradient::lgHoverMirrorFrom, TLookGradient::lgHoverMirrorTo,
                                TLookGradient::lgDownMirrorFrom, TLookGradient::lgDownMirrorTo})
        SetGradient(which, clNone);
}

void TControlLook::Assign(TPersistent* source)
{
    // Copies silently: no repaint, and the gradient table is replaced whole without any
    // OnGradientChange.
    auto* s = dynamic_cast<TControlLook*>(source);
    if (!s) return;
    FCheckSize = s->FCheckSize;
    FRadioSize = s->FRadioSize;
    FControlStyle = s->FControlStyle;
    FCheckedGlyph->Assign(s->FCheckedGlyph.get());
    FUnCheckedGlyph->Assign(s->FUnCheckedGlyph.get());
    FRadioOnGlyph->Assign(s->FRadioOnGlyph.get());
    FRadioOffGlyph->Assign(s->FRadioOffGlyph.get());
    FProgressMarginX = s->FProgressMarginX;
    FProgressMarginY = s->FProgressMarginY;
    FCommentColor = s->FCommentColor;
    FColor = s->FColor;
    FProgressBorderColor = s->FProgressBorderColor;
    FCheckAlwaysActive = s->FCheckAlwaysActive;
    FRadioAlwaysActive = s->FRadioAlwaysActive;
    FGradient = s->FGradient;
    FDropDownAlwaysVisible = s->FDropDownAlwaysVisible;
    FSpinButtonsAlwaysVisible = s->FSpinButtonsAlwaysVisible;
    FDropDownCount = s->FDropDownCount;
    FDropDownFooter->Assign(s->FDropDownFooter.get());
    FDropDownHeader->Assign(s->FDropDownHeader.get());
    FHintMaxWidth = s->FHintMaxWidth;
}

// ============================================================================
// TFilterData, TFilter
// ============================================================================

int TFilterData::Index() const
{
    // Finds the item by pointer identity in its owning filter's list, scanning linearly. Returns
    // -1 for an item with no collection or one not in the list.
    if (!FCollection) return -1;
    for (int i = 0; i < FCollection->Count(); ++i)
        if (FCollection->FItems[std::size_t(i)].get() == this) return i;
    return -1;
}

void TFilterData::Assign(TPersistent* source)
{
    // Copies the condition fields only; the item stays in its own collection.
    auto* s = dynamic_cast<TFilterData*>(source);
    if (!s) return;
    FColumn = s->FColumn;
    FCondition = s->FCondition;
    FCaseSensitive = s->FCaseSensitive;
    FData = s->FData;
    FPrefix = s->FPrefix;
    FSuffix = s->FSuffix;
    FOperation = s->FOperation;
}

TFilter::~TFilter() = default;

void TFilter::CheckIndex(int i) const
{
    // Throws with the offending index for anything outside 0 to Count() - 1.
    if (i < 0 || i >= Count()) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(i));
}

TFilterData* TFilter::Items(int i) const
{
    CheckIndex(i);
    return FItems[std::size_t(i)].get();
}

void TFilter::SetItems(int i, TFilterData* value)
{
    // Copies into the existing item, so the pointer at index i stays the same.
    Items(i)->Assign(value);
}

TFilterData* TFilter::Append()
{
    // Each new item is told this filter as its collection, which Index relies on.
    FItems.push_back(std::make_unique<TFilterData>(this));
    return FItems.back().get();
}

TFilterData* TFilter::Add()
{
    TFilterData* item = Append();
    // Count() already includes the new item: the first item of a filter gets foNONE, each later
    // one foAND.
    item->SetOperation(Count() == 1 ? TFilterOperation::foNONE : TFilterOperation::foAND);
    return item;
}

TFilterData* TFilter::Insert(int)
{
    // The index argument is not used: the item is appended at the end and its operation is left at
    // the new item's default, unlike Add.
    return Append();
}

void TFilter::Delete(int i)
{
    CheckIndex(i);
    // Erasing destroys the item, so pointers returned earlier by Items or GetColFilter for it must
    // not be used afterwards.
    FItems.erase(FItems.begin() + i);
}

void TFilter::Clear()
{
    FItems.clear();
}

TFilterData* TFilter::GetColFilter(int Col)
{
    // Returns the first item for the column. When there is none, one is created through Add, so
    // the call never returns null but can grow the list.
    for (const auto& item : FItems)
        if (item->Column() == Col) return item.get();
    TFilterData* item = Add();
    item->SetColumn(Col);
    return item;
}

bool TFilter::HasFilter(int Col) const
{
    for (const auto& item : FItems)
        if (item->Column() == Col) return true;
    return false;
}

void TFilter::RemoveColumnFilter(int Col)
{
    // Walks backwards so an erase does not shift items not yet visited. Example: columns [2,5,2]
    // with Col 2 delete index 2, keep 1, delete 0, leaving [5]. The header cell is repainted even
    // when nothing matched.
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[std::size_t(i)]->Column() == Col) Delete(i);
    if (OnRepaintCell) OnRepaintCell(Col, 0);
}

void TFilter::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TFilter*>(source);
    // Copying from itself is refused because the clear below would destroy the source items before
    // they were read. Each copy becomes a new item owned by this filter.
    if (!s || s == this) return;
    FItems.clear();
    for (const auto& item : s->FItems) Append()->Assign(item.get());
}

// ============================================================================
// TBackGround
// ============================================================================

TBackGround::TBackGround(TComponent* AGrid) : FGrid(AGrid), FBitmap(std::make_unique<TBitmap>()) {}
TBackGround::~TBackGround() = default;


// Every setter repaints on every call, equal value included: Assign copies
// without a repaint, and setting a value again is how the grid shows it.
void TBackGround::SetTop(int value) { FTop = value; Fire(OnInvalidate, this); }
void TBackGround::SetLeft(int value) { FLeft = value; Fire(OnInvalidate, this); }
void TBackGround::SetDisplay(TBackGroundDisplay value) { FDisplay = value; Fire(OnInvalidate, this); }
void TBackGround::SetCells(TBackGroundCells value) { FCells = value; Fire(OnInvalidate, this); }
void TBackGround::SetColor(TColor value) { FColor = value; Fire(OnInvalidate, this); }
void TBackGround::SetColorTo(TColor value) { FColorTo = value; Fire(OnInvalidate, this); }

// A picture is copied, not compared: setting one always repaints.
void TBackGround::SetBitmap(TBitmap* value)
{
    CopyBitmap(*FBitmap, value);
    Fire(OnInvalidate, this);
}

void TBackGround::Assign(TPersistent* source)
{
    // Copies silently; the picture is copied into the owned bitmap and nothing is repainted.
    auto* s = dynamic_cast<TBackGround*>(source);
    if (!s) return;
    FTop = s->FTop;
    FLeft = s->FLeft;
    FDisplay = s->FDisplay;
    FBitmap->Assign(s->FBitmap.get());
    FCells = s->FCells;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
}

// ============================================================================
// TFloatingFooter
// ============================================================================

void TFloatingFooter::Invalidate()
{
    // Repaints only the footer panel, and only when one exists; InvalidateGrid is the path to the
    // grid itself.
    if (FFooterPanel) FFooterPanel->Invalidate();
}

void TFloatingFooter::InvalidateGrid()
{
    Fire(OnInvalidateGrid, this);
}

void TFloatingFooter::SetBorderColor(TColor value)
{
    // The border colour repaints only on a real change.
    if (!StoreChanged(FBorderColor, value)) return;
    Invalidate();
}

// Colour, column and template repaint the panel on every call, equal value
// included: Assign copies them without a repaint.
void TFloatingFooter::SetColor(TColor value)
{
    FColor = value;
    Invalidate();
}

void TFloatingFooter::SetColumn(int value)
{
    FColumn = value;
    Invalidate();
}

void TFloatingFooter::SetCustomTemplate(const String& value)
{
    FCustomTemplate = value;
    Invalidate();
}

// The style, visibility, height and hint switch are handed to the footer
// panel and the grid's last row on every call, equal or not: Assign stores
// them without a word and the panel may be made after them, so setting the
// value again is how the panel and the row catch up with it.
void TFloatingFooter::SetFooterStyle(TFooterStyle value)
{
    FFooterStyle = value;
    if (OnLastRowHidden) OnLastRowHidden(HidesLastRow());
    InvalidateGrid();
    Invalidate();
}

void TFloatingFooter::SetShowHint(bool value)
{
    FShowHint = value;
    if (FFooterPanel) FFooterPanel->SetShowHint(value);
}

void TFloatingFooter::SetVisible(bool value)
{
    FVisible = value;
    if (FFooterPanel) {
        // A visible panel is one pixel shorter than the stored height (height 30 gives 29); a
        // hidden one is set to 0.
        FFooterPanel->SetHeight(value ? FHeight - 1 : 0);
        FFooterPanel->SetVisible(value);
    }
    // With a panel, the panel's own visibility answer is used; without one, the value just stored
    // is used.
    const bool panelVisible = FFooterPanel ? FFooterPanel->Visible() : value;
    if (OnSetFixedFooters)
        OnSetFixedFooters(panelVisible && FFooterStyle == TFooterStyle::fsFixedLastRow ? 1 : 0);
    if (OnLastRowHidden) OnLastRowHidden(HidesLastRow());
    InvalidateGrid();
}

void TFloatingFooter::SetHeight(int value)
{
    // The height is always stored, but the panel is resized only for positive values, to value -
    // 1; zero or negative leaves the panel alone.
    FHeight = value;
    if (FFooterPanel && value > 0) FFooterPanel->SetHeight(value - 1);
}

TColumnCalcType TFloatingFooter::GetColumnCalc(int column) const
{
    // The footer keeps no per-column calculation itself; the grid is asked, and acNONE is the
    // answer with no handler.
    return OnGetColumnCalc ? OnGetColumnCalc(column) : TColumnCalcType::acNONE;
}

void TFloatingFooter::SetColumnCalc(int column, TColumnCalcType type)
{
    // Without a handler the call does nothing.
    if (OnSetColumnCalc) OnSetColumnCalc(column, type);
}

void TFloatingFooter::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TFloatingFooter*>(source);
    if (!s) return;
    FCalculateHiddenRows = s->FCalculateHiddenRows;
    FColor = s->FColor;
    FColumn = s->FColumn;
    FCustomTemplate = s->FCustomTemplate;
    FFooterStyle = s->FFooterStyle;
    // Visibility goes through SetVisible so the panel and the fixed footer count follow. The style
    // must be copied first because SetVisible reads it.
    SetVisible(s->FVisible);
    FShowHint = s->FShowHint;
}

// ============================================================================
// TGrouping, TDragDropSettings, TBalloonSettings, TShowModified
// ============================================================================

void TGrouping::Assign(TPersistent* source)
{
    // Copies silently; the grid is not told.
    auto* s = dynamic_cast<TGrouping*>(source);
    if (!s) return;
    FGroupCountFormat = s->FGroupCountFormat;
    FHeaderColor = s->FHeaderColor;
    FHeaderColorTo = s->FHeaderColorTo;
    FHeaderTextColor = s->FHeaderTextColor;
    FHeaderUnderline = s->FHeaderUnderline;
    FMergeHeader = s->FMergeHeader;
    FMergeSummary = s->FMergeSummary;
    FShowGroupCount = s->FShowGroupCount;
    FSummaryColor = s->FSummaryColor;
    FSummaryColorTo = s->FSummaryColorTo;
    FSummaryTextColor = s->FSummaryTextColor;
    FSummaryLine = s->FSummaryLine;
    FAutoCheckGroup = s->FAutoCheckGroup;
    FAutoSelectGroup = s->FAutoSelectGroup;
}

TDragDropSettings::~TDragDropSettings() = default;

// Both switches act on every call: the drop target's registration goes with
// the window (and with Assign, which stores the switch alone), so setting it
// again registers it again; the RTF switch is one process-wide flag that
// another grid may have changed since.
void TDragDropSettings::SetOleDropTarget(bool value)
{
    FOleDropTarget = value;
    // At design time only the switch is stored; nothing is registered or revoked.
    if (OnIsDesigning && OnIsDesigning()) return;
    if (value) {
        // FRegistered records whether the grid reported success; without a handler it stays false,
        // so switching off later calls no revoke.
        FRegistered = OnRegisterDropTarget ? OnRegisterDropTarget() : false;
    } else if (FRegistered) {
        if (OnRevokeDropTarget) OnRevokeDropTarget();
        FRegistered = false;
    }
}

void TDragDropSettings::SetOleDropRTF(bool value)
{
    FOleDropRTF = value;
    if (OnDropRTFChange) OnDropRTFChange(value);
}

void TDragDropSettings::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TDragDropSettings*>(source);
    // Copies the switches alone; FRegistered is not copied, since it tracks this grid's own
    // registration, and no registration or RTF change is made.
    if (!s) return;
    FShowCells = s->FShowCells;
    FOleAcceptFiles = s->FOleAcceptFiles;
    FOleAcceptText = s->FOleAcceptText;
    FOleAcceptURLs = s->FOleAcceptURLs;
    FOleAppendRows = s->FOleAppendRows;
    FOleColumnDragDrop = s->FOleColumnDragDrop;
    FOleColumnReorder = s->FOleColumnReorder;
    FOleColumnsOnly = s->FOleColumnsOnly;
    FOleCopyAlways = s->FOleCopyAlways;
    FOleDropTarget = s->FOleDropTarget;
    FOleDropSource = s->FOleDropSource;
    FOleEntireRows = s->FOleEntireRows;
    FOleInsertRows = s->FOleInsertRows;
    FOleRemoveRows = s->FOleRemoveRows;
    FOleDropRTF = s->FOleDropRTF;
}

// Enable reaches the grid on every call: a value stored while the grid
// loaded made no balloon window, and setting it again is how the window comes.
void TBalloonSettings::SetEnable(bool value)
{
    FEnable = value;
    Fire(OnEnableChange, this);
}

void TBalloonSettings::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TBalloonSettings*>(source);
    // Enable is copied without firing OnEnableChange.
    if (!s) return;
    FTextColor = s->FTextColor;
    FBackgroundColor = s->FBackgroundColor;
    FInitialDelay = s->FInitialDelay;
    FReshowDelay = s->FReshowDelay;
    FAutoHideDelay = s->FAutoHideDelay;
    FEnable = s->FEnable;
}

// The colour reaches the grid on every call, equal or not: Assign stores it
// without a word, so setting it again is how the marked column repaints.
void TShowModified::SetColor(TColor value)
{
    FColor = value;
    Fire(OnChange, this);
}

void TShowModified::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TShowModified*>(source);
    // Copies silently; SetColor is the call that tells the grid.
    if (!s) return;
    FColor = s->FColor;
    FEnabled = s->FEnabled;
}

// ============================================================================
// Drag scrolling
// ============================================================================

void TDragScrollDelays::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TDragScrollDelays*>(source);
    // Copies both delays without notifying.
    if (!s) return;
    FInitialDelay = s->FInitialDelay;
    FRepeatDelay = s->FRepeatDelay;
}

void TDragScrollMargins::Assign(TPersistent* source)
{
    // Copies the four margins without notifying.
    auto* s = dynamic_cast<TDragScrollMargins*>(source);
    if (!s) return;
    FTopMargin = s->FTopMargin;
    FBottomMargin = s->FBottomMargin;
    FLeftMargin = s->FLeftMargin;
    FRightMargin = s->FRightMargin;
}

TDragScrollOptions::TDragScrollOptions()
    : FDelays(std::make_unique<TDragScrollDelays>()), FMargins(std::make_unique<TDragScrollMargins>())
{
}

TDragScrollOptions::~TDragScrollOptions() = default;

void TDragScrollOptions::Assign(TPersistent* source)
{
    // Nested delays and margins are copied into the owned objects, so pointers to them stay valid.
    auto* s = dynamic_cast<TDragScrollOptions*>(source);
    if (!s) return;
    FMargins->Assign(s->FMargins.get());
    FDelays->Assign(s->FDelays.get());
    FActive = s->FActive;
}

// ============================================================================
// TGridProgressAppearance
// ============================================================================

void TGridProgressAppearance::Assign(TPersistent* source)
{
    // Unlike most Assigns here, this one fires OnChange, once, after the whole copy.
    auto* s = dynamic_cast<TGridProgressAppearance*>(source);
    if (!s) return;
    FCompleteColor = s->FCompleteColor;
    FCompleteFontColor = s->FCompleteFontColor;
    FUnCompleteColor = s->FUnCompleteColor;
    FUnCompleteFontColor = s->FUnCompleteFontColor;
    FLevel0Color = s->FLevel0Color;
    FLevel0ColorTo = s->FLevel0ColorTo;
    FLevel1Color = s->FLevel1Color;
    FLevel1ColorTo = s->FLevel1ColorTo;
    FLevel2Color = s->FLevel2Color;
    FLevel2ColorTo = s->FLevel2ColorTo;
    FLevel3Color = s->FLevel3Color;
    FLevel3ColorTo = s->FLevel3ColorTo;
    FLevel1Perc = s->FLevel1Perc;
    FLevel2Perc = s->FLevel2Perc;
    FBorderColor = s->FBorderColor;
    FShowBorder = s->FShowBorder;
    FStacked = s->FStacked;
    FShowPercentage = s->FShowPercentage;
    FCompletionSmooth = s->FCompletionSmooth;
    FShowGradient = s->FShowGradient;
    FSteps = s->FSteps;
    FStyle = s->FStyle;
    Fire(OnChange, this);
}

// ============================================================================
// TFilterDropDown
// ============================================================================

TFilterDropDown::TFilterDropDown()
    : FFont(std::make_unique<TFont>()), FGlyph(std::make_unique<TBitmap>()), FGlyphActive(std::make_unique<TBitmap>())
{
    // Any change the glyph bitmaps themselves report is passed on as this object's OnChange. The
    // font gets no handler here.
    FGlyph->OnChange = [this](TObject* s) { GlyphChanged(s); };
    FGlyphActive->OnChange = [this](TObject* s) { GlyphChanged(s); };
}

TFilterDropDown::~TFilterDropDown() = default;

void TFilterDropDown::GlyphChanged(TObject*)
{
    Fire(OnChange, this);
}

// CopyBitmap keeps the same bitmap object, so the handler attached in the constructor stays
// attached.
void TFilterDropDown::SetGlyph(TBitmap* value) { CopyBitmap(*FGlyph, value); }
void TFilterDropDown::SetGlyphActive(TBitmap* value) { CopyBitmap(*FGlyphActive, value); }

void TFilterDropDown::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TFilterDropDown*>(source);
    if (!s) return;
    // Copies without firing OnChange itself; any notice comes only from the glyph bitmaps' own
    // change reports.
    FColor = s->FColor;
    FColumnWidth = s->FColumnWidth;
    FFont->Assign(s->FFont.get());
    FHeight = s->FHeight;
    FWidth = s->FWidth;
    FGlyph->Assign(s->FGlyph.get());
    FGlyphActive->Assign(s->FGlyphActive.get());
}

// ============================================================================
// TGridItem
// ============================================================================

TGridItem::TGridItem() = default;
TGridItem::~TGridItem() = default;

static_assert(sizeof(TGridItem) <= 48, "a hidden row's item stays in the 48-byte slab class");

void* TGridItem::operator new(std::size_t bytes)
{
    // Items come from GridCellSlabs rather than the general heap; the sized delete below hands
    // Release the same byte count.
    return GridCellSlabs::Allocate(bytes);
}

void TGridItem::operator delete(void* block, std::size_t bytes) noexcept
{
    GridCellSlabs::Release(block, bytes);
}

// A row lives in one of two forms: compact cells with FWidth, or a string list. The first call
// builds the list from the cells, padding with empty strings and null objects up to FWidth, then
// drops the cells. Later calls return the same list. Example: width 4 with 2 stored cells gives a
// 4-entry list. These members change inside a const method.
TStringList* TGridItem::Items() const
{
    if (FItems) return FItems.get();
    FItems = std::make_unique<TStringList>();
    FItems->Reserve(FWidth);
    for (int c = 0; c < FWidth; ++c) {
        if (c < int(FCells.size())) {
            TGridCellStore::Cell& cell = FCells[std::size_t(c)];
            FItems->AddObject(cell.Text.Take(), cell.Object);
        } else {
            FItems->AddObject(String(), nullptr);
        }
    }
    // Clearing cells and width keeps exactly one form alive; TakeCells then refuses, since the row
    // is a list.
    FCells = TGridCellStore::Row();
    FWidth = 0;
    return FItems.get();
}

void TGridItem::SetItems(TStringList* value)
{
    // Both paths first convert the row to list form; a nil list leaves it empty.
    if (value)
        Items()->Assign(value);
    else
        Items()->Clear();
}

// Switches the row back to compact form, discarding any list. A negative width becomes 0, and
// cells beyond the width are dropped (5 cells with width 3 keep 3). Fewer cells than the width are
// kept, and Items pads them later.
void TGridItem::AdoptCells(TGridCellStore::Row&& cells, int width)
{
    FItems.reset();
    FWidth = std::max(width, 0);
    FCells = std::move(cells);
    if (int(FCells.size()) > FWidth) FCells.resize(std::size_t(FWidth));
}

// Returns false and leaves cells untouched when the row is in list form. Otherwise it moves the
// cells out and leaves the item empty with width 0, so a later Items() builds an empty list.
bool TGridItem::TakeCells(TGridCellStore::Row& cells)
{
    if (FItems) return false;
    cells = std::move(FCells);
    FCells = TGridCellStore::Row();
    FWidth = 0;
    return true;
}
