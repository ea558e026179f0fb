// The string grid's properties that are only a stored value, and the owned objects it hands out.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "platform/MaskEdit.h"

// ---- Automatic numbering ----
int TZvStringGrid::AutoNumberStart() const { return d->FAutoNumberStart; }
// The automatic-numbering start, offset and direction are members of the grid itself, not of the
// properties base, so they reach the private part through d directly instead of through Grid().
// Each setter stores the value and returns; nothing in these setters renumbers cells or repaints.
void TZvStringGrid::SetAutoNumberStart(int Value) { d->FAutoNumberStart = Value; }
int TZvStringGrid::AutoNumberOffset() const { return d->FAutoNumberOffset; }
void TZvStringGrid::SetAutoNumberOffset(int Value) { d->FAutoNumberOffset = Value; }
// The direction is stored as a TSortDirection, the same type sorting uses, and is handed back
// exactly as it was set.
TSortDirection TZvStringGrid::AutoNumberDirection() const { return d->FAutoNumberDirection; }
void TZvStringGrid::SetAutoNumberDirection(TSortDirection Value) { d->FAutoNumberDirection = Value; }

// ---- Appearance ----
bool TZvGridProperties::ActiveCellShow() const { return Grid().d->FActiveCellShow; }
// The active-cell font lives in the private part behind a smart pointer; get() hands out the raw
// pointer without passing ownership, so callers must not free it and should not keep it past the
// grid's lifetime.
TFont* TZvGridProperties::ActiveCellFont() const { return Grid().d->FActiveCellFont.get(); }
TColor TZvGridProperties::ActiveCellColor() const { return Grid().d->FActiveCellColor; }
TColor TZvGridProperties::ActiveCellColorTo() const { return Grid().d->FActiveCellColorTo; }
// Border colour and fixed font are read here, but their setters live in ZvGrid.cpp, where a change
// also acts on the grid; only the plain getter of each pair is defined in this file.
TColor TZvGridProperties::BorderColor() const { return Grid().d->FBorderColor; }
TFont* TZvGridProperties::FixedFont() const { return Grid().d->FFixedFont.get(); }
TColor TZvGridProperties::HintColor() const { return Grid().d->FHintColor; }
// The hint colour is only stored; whatever draws hints reads it at that time, so a change shows at
// the next hint rather than on one already open.
void TZvGridProperties::SetHintColor(TColor Value) { Grid().d->FHintColor = Value; }
TColor TZvGridProperties::HighlightColor() const { return Grid().d->FHighlightColor; }
TColor TZvGridProperties::HighlightTextColor() const { return Grid().d->FHighLightTextColor; }
// The selection colours, mixer and rectangle settings are only read here; their setters are in
// ZvGridLook.cpp, so changing the look goes through there and not through the private fields.
TColor TZvGridProperties::SelectionColor() const { return Grid().d->FSelectionColor; }
TColor TZvGridProperties::SelectionColorTo() const { return Grid().d->FSelectionColorTo; }
TColor TZvGridProperties::SelectionMirrorColor() const { return Grid().d->FSelectionMirrorColor; }
TColor TZvGridProperties::SelectionMirrorColorTo() const { return Grid().d->FSelectionMirrorColorTo; }
bool TZvGridProperties::SelectionColorMixer() const { return Grid().d->FSelectionColorMixer; }
int TZvGridProperties::SelectionColorMixerFactor() const { return Grid().d->FSelectionColorMixerFactor; }
TColor TZvGridProperties::SelectionTextColor() const { return Grid().d->FSelectionTextColor; }
bool TZvGridProperties::SelectionRectangle() const { return Grid().d->FSelectionRectangle; }
bool TZvGridProperties::SelectionResizer() const { return Grid().d->FSelectionResizer; }
TColor TZvGridProperties::SelectionRectangleColor() const { return Grid().d->FSelectionRectangleColor; }
bool TZvGridProperties::SelectionRTFKeep() const { return Grid().d->FSelectionRTFKeep; }
// Like the other plain setters in this file, these assign the field and return, with no repaint
// and no check of the value.
void TZvGridProperties::SetSelectionRTFKeep(bool Value) { Grid().d->FSelectionRTFKeep = Value; }
bool TZvGridProperties::ShowSelection() const { return Grid().d->FShowSelection; }
TColor TZvGridProperties::URLColor() const { return Grid().d->FURLColor; }
bool TZvGridProperties::URLShow() const { return Grid().d->FURLShow; }
bool TZvGridProperties::URLShowInText() const { return Grid().d->FURLShowInText; }
bool TZvGridProperties::URLUnderlineOnHover() const { return Grid().d->FURLUnderlineOnHover; }
void TZvGridProperties::SetURLUnderlineOnHover(bool Value) { Grid().d->FURLUnderlineOnHover = Value; }
bool TZvGridProperties::URLFull() const { return Grid().d->FURLFull; }
bool TZvGridProperties::URLEdit() const { return Grid().d->FURLEdit; }
void TZvGridProperties::SetURLEdit(bool Value) { Grid().d->FURLEdit = Value; }
TColor TZvGridProperties::DisabledFontColor() const { return Grid().d->FDisabledFontColor; }
void TZvGridProperties::SetDisabledFontColor(TColor Value) { Grid().d->FDisabledFontColor = Value; }
bool TZvGridProperties::UseDisabledFont() const { return Grid().d->FUseDisabledFont; }
void TZvGridProperties::SetUseDisabledFont(bool Value) { Grid().d->FUseDisabledFont = Value; }
// Look, Flat and the URL display flags have setters in ZvGridLook.cpp; reading them here gives the
// value as last stored there.
TGridLook TZvGridProperties::Look() const { return Grid().d->FLook; }
bool TZvGridProperties::Flat() const { return Grid().d->FFlat; }
bool TZvGridProperties::Ctl3D() const { return Grid().d->FCtl3D; }
void TZvGridProperties::SetCtl3D(bool Value) { Grid().d->FCtl3D = Value; }
bool TZvGridProperties::Hovering() const { return Grid().d->FHovering; }
void TZvGridProperties::SetHovering(bool Value) { Grid().d->FHovering = Value; }
THoverFixedCells TZvGridProperties::HoverFixedCells() const { return Grid().d->FHoverFixedCells; }
void TZvGridProperties::SetHoverFixedCells(THoverFixedCells Value) { Grid().d->FHoverFixedCells = Value; }
bool TZvGridProperties::AutoThemeAdapt() const { return Grid().d->FAutoThemeAdapt; }
// Scroll type, colour, width, proportional mode and always-show are read here but set in
// ZvGridFooter.cpp, where scroll bars are rebuilt.
TScrollType TZvGridProperties::ScrollType() const { return Grid().d->FScrollType; }
TColor TZvGridProperties::ScrollColor() const { return Grid().d->FScrollColor; }
int TZvGridProperties::ScrollWidth() const { return Grid().d->FScrollWidth; }
bool TZvGridProperties::ScrollProportional() const { return Grid().d->FScrollProportional; }
bool TZvGridProperties::ScrollSynch() const { return Grid().d->FScrollSynch; }
void TZvGridProperties::SetScrollSynch(bool Value) { Grid().d->FScrollSynch = Value; }
TScrollHintType TZvGridProperties::ScrollHints() const { return Grid().d->FScrollHints; }
void TZvGridProperties::SetScrollHints(TScrollHintType Value) { Grid().d->FScrollHints = Value; }
TScrollBarAlways TZvGridProperties::ScrollBarAlways() const { return Grid().d->FScrollBarAlways; }
// ScrollBars is a grid member, not a properties one, and returns the private FScrollBarsEx field
// rather than any value held by a base control.
TScrollStyle TZvStringGrid::ScrollBars() const { return d->FScrollBarsEx; }
TGridProgressAppearance* TZvGridProperties::ProgressAppearance() const { return Grid().d->FProgressAppearance.get(); }
// The argument is copied into the grid's own appearance object through Assign; the pointer passed
// in is not kept, so ProgressAppearance() returns the same object before and after, and the caller
// still owns Value.
void TZvGridProperties::SetProgressAppearance(TGridProgressAppearance* Value)
{
    Grid().d->FProgressAppearance->Assign(Value);
}
// The row-indicator bitmap is owned by the private part; its setter in ZvGridFooter.cpp replaces
// the content, so this pointer stays the grid's.
TBitmap* TZvGridProperties::RowIndicator() const { return Grid().d->FRowIndicator.get(); }
bool TZvGridProperties::NoDefaultDraw() const { return Grid().d->FNoDefaultDraw; }
void TZvGridProperties::SetNoDefaultDraw(bool Value) { Grid().d->FNoDefaultDraw = Value; }
bool TZvGridProperties::NoImageAndText() const { return Grid().d->FNoImageAndText; }
void TZvGridProperties::SetNoImageAndText(bool Value) { Grid().d->FNoImageAndText = Value; }
bool TZvGridProperties::FitCellsInGrid() const { return Grid().d->FFitCellsInGrid; }
void TZvGridProperties::SetFitCellsInGrid(bool Value) { Grid().d->FFitCellsInGrid = Value; }
TBorderStyle TZvGridProperties::BorderStyle() const { return Grid().d->FBorderStyle; }
void TZvGridProperties::SetBorderStyle(TBorderStyle Value) { Grid().d->FBorderStyle = Value; }
// Reads slot 0 of the gradient array directly, while the To and mirror getters in the header go
// through VUDGradient with an enum value.
TColor TZvGridProperties::VUDGradientFrom() const { return Grid().d->FVUDGradient[0]; }
// The enum value is cast straight to an array index, so which must name one of the array's slots;
// nothing here checks the range before indexing.
TColor TZvGridProperties::VUDGradient(TLookGradient which) const { return Grid().d->FVUDGradient[std::size_t(which)]; }
void TZvGridProperties::SetVUDGradient(TLookGradient which, TColor Value)
{
    // Writes one gradient slot only; for example, SetVUDGradientMirrorTo in the header calls this
    // with lgMirrorTo and leaves the other three colours unchanged.
    Grid().d->FVUDGradient[std::size_t(which)] = Value;
}
TZvStyle TZvGridProperties::ComponentStyle() const { return Grid().d->FComponentStyle; }
// Returns a reference into the private part, so a caller holding it sees later changes to the
// tones; copy it to keep a snapshot.
const TColorTones& TZvGridProperties::ColorTones() const { return Grid().d->FColorTones; }
bool TZvGridProperties::HasColorTones() const { return Grid().d->FHasColorTones; }

// ---- Layout ----
bool TZvGridProperties::FixedAsButtons() const { return Grid().d->FFixedAsButtons; }
void TZvGridProperties::SetFixedAsButtons(bool Value) { Grid().d->FFixedAsButtons = Value; }
bool TZvGridProperties::Multilinecells() const { return Grid().d->FMultilinecells; }
void TZvGridProperties::SetMultilinecells(bool Value) { Grid().d->FMultilinecells = Value; }
// Vertical alignment is read here and set in ZvGridLook.cpp.
TVAlignment TZvGridProperties::VAlignment() const { return Grid().d->FVAlignment; }
bool TZvGridProperties::IntegralHeight() const { return Grid().d->FIntegralHeight; }
void TZvGridProperties::SetIntegralHeight(bool Value)
{
    // The flag is stored before SetBounds runs, because the bounds handling reads it; with the
    // opposite order the reapplied bounds would still use the old setting.
    TZvStringGrid& grid = Grid();
    grid.d->FIntegralHeight = Value;
    // The bounds handling fits the height to whole rows: the current bounds go through it again.
    grid.SetBounds(grid.Left(), grid.Top(), grid.Width(), grid.Height());
}
bool TZvGridProperties::SizeWithForm() const { return Grid().d->FSizeWithForm; }
void TZvGridProperties::SetSizeWithForm(bool Value) { Grid().d->FSizeWithForm = Value; }
// AutoSize and SpreadSheet are only read here; their setters live in ZvGridLook.cpp.
bool TZvGridProperties::AutoSize() const { return Grid().d->FAutoSize; }
bool TZvGridProperties::AutoNumAlign() const { return Grid().d->FAutoNumAlign; }
void TZvGridProperties::SetAutoNumAlign(bool Value) { Grid().d->FAutoNumAlign = Value; }
TEditorType TZvGridProperties::DefaultEditor() const { return Grid().d->FDefaultEditor; }
void TZvGridProperties::SetDefaultEditor(TEditorType Value) { Grid().d->FDefaultEditor = Value; }
bool TZvGridProperties::SpreadSheet() const { return Grid().d->FSpreadSheet; }

// ---- Behaviour ----
bool TZvGridProperties::EnableHTML() const { return Grid().d->FEnableHTML; }
void TZvGridProperties::SetEnableHTML(bool Value) { Grid().d->FEnableHTML = Value; }
bool TZvGridProperties::EnableWheel() const { return Grid().d->FEnableWheel; }
void TZvGridProperties::SetEnableWheel(bool Value) { Grid().d->FEnableWheel = Value; }
bool TZvGridProperties::EnableBlink() const { return Grid().d->FEnableBlink; }
void TZvGridProperties::SetEnableBlink(bool Value) { Grid().d->FEnableBlink = Value; }
bool TZvGridProperties::EnhTextSize() const { return Grid().d->FEnhTextSize; }
void TZvGridProperties::SetEnhTextSize(bool Value) { Grid().d->FEnhTextSize = Value; }
bool TZvGridProperties::EnhRowColMove() const { return Grid().d->FEnhRowColMove; }
void TZvGridProperties::SetEnhRowColMove(bool Value) { Grid().d->FEnhRowColMove = Value; }
bool TZvGridProperties::EditWithTags() const { return Grid().d->FEditWithTags; }
void TZvGridProperties::SetEditWithTags(bool Value) { Grid().d->FEditWithTags = Value; }
// The getter hands back a reference to the stored string, not a copy; after SetFloatFormat the
// same reference shows the new format.
const String& TZvGridProperties::FloatFormat() const { return Grid().d->FFloatFormat; }
void TZvGridProperties::SetFloatFormat(const String& Value) { Grid().d->FFloatFormat = Value; }
bool TZvGridProperties::ExcelStyleDecimalSeparator() const { return Grid().d->FExcelStyleDecimalSeparator; }
void TZvGridProperties::SetExcelStyleDecimalSeparator(bool Value) { Grid().d->FExcelStyleDecimalSeparator = Value; }
bool TZvGridProperties::HintShowCells() const { return Grid().d->FHintShowCells; }
void TZvGridProperties::SetHintShowCells(bool Value) { Grid().d->FHintShowCells = Value; }
bool TZvGridProperties::HintShowLargeText() const { return Grid().d->FHintShowLargeText; }
void TZvGridProperties::SetHintShowLargeText(bool Value) { Grid().d->FHintShowLargeText = Value; }
bool TZvGridProperties::HintShowSizing() const { return Grid().d->FHintShowSizing; }
void TZvGridProperties::SetHintShowSizing(bool Value) { Grid().d->FHintShowSizing = Value; }
bool TZvGridProperties::HTMLHint() const { return Grid().d->FHTMLHint; }
void TZvGridProperties::SetHTMLHint(bool Value) { Grid().d->FHTMLHint = Value; }
bool TZvGridProperties::AnchorHint() const { return Grid().d->FAnchorHint; }
void TZvGridProperties::SetAnchorHint(bool Value) { Grid().d->FAnchorHint = Value; }
THintShowLargeTextPos TZvGridProperties::HintShowLargeTextPos() const { return Grid().d->FHintShowLargeTextPos; }
// Stored as given; the position is read when a large-text hint is shown, not here.
void TZvGridProperties::SetHintShowLargeTextPos(THintShowLargeTextPos Value)
{
    Grid().d->FHintShowLargeTextPos = Value;
}
bool TZvGridProperties::UseInternalHintClass() const { return Grid().d->FUseInternalHintClass; }
void TZvGridProperties::SetUseInternalHintClass(bool Value) { Grid().d->FUseInternalHintClass = Value; }
TIntelliPan TZvGridProperties::IntelliPan() const { return Grid().d->FIntelliPan; }
void TZvGridProperties::SetIntelliPan(TIntelliPan Value) { Grid().d->FIntelliPan = Value; }
bool TZvGridProperties::IntelliZoom() const { return Grid().d->FIntelliZoom; }
void TZvGridProperties::SetIntelliZoom(bool Value) { Grid().d->FIntelliZoom = Value; }
// The invalid-entry title, text and icon are three separate stored fields; setting one leaves the
// others as they were.
const String& TZvGridProperties::InvalidEntryTitle() const { return Grid().d->FInvalidEntryTitle; }
void TZvGridProperties::SetInvalidEntryTitle(const String& Value) { Grid().d->FInvalidEntryTitle = Value; }
const String& TZvGridProperties::InvalidEntryText() const { return Grid().d->FInvalidEntryText; }
void TZvGridProperties::SetInvalidEntryText(const String& Value) { Grid().d->FInvalidEntryText = Value; }
TInvalidEntryIcon TZvGridProperties::InvalidEntryIcon() const { return Grid().d->FInvalidEntryIcon; }
void TZvGridProperties::SetInvalidEntryIcon(TInvalidEntryIcon Value) { Grid().d->FInvalidEntryIcon = Value; }
bool TZvGridProperties::Lookup() const { return Grid().d->FLookup; }
void TZvGridProperties::SetLookup(bool Value) { Grid().d->FLookup = Value; }
bool TZvGridProperties::LookupCaseSensitive() const { return Grid().d->FLookupCaseSensitive; }
void TZvGridProperties::SetLookupCaseSensitive(bool Value) { Grid().d->FLookupCaseSensitive = Value; }
bool TZvGridProperties::LookupHistory() const { return Grid().d->FLookupHistory; }
void TZvGridProperties::SetLookupHistory(bool Value) { Grid().d->FLookupHistory = Value; }
// Stored as any int; no range is enforced here, so zero or a negative value reaches whatever reads
// it unchanged.
int TZvGridProperties::MaxComboLength() const { return Grid().d->FMaxComboLength; }
void TZvGridProperties::SetMaxComboLength(int Value) { Grid().d->FMaxComboLength = Value; }
bool TZvGridProperties::HideFocusRect() const { return Grid().d->FHideFocusRect; }
void TZvGridProperties::SetHideFocusRect(bool Value) { Grid().d->FHideFocusRect = Value; }
// ShowDesignHelper has only its getter here; the setter is in ZvGridLook.cpp.
bool TZvGridProperties::ShowDesignHelper() const { return Grid().d->FShowDesignHelper; }
// ValidChars and ValidCharSet are kept apart; setting one does not clear or rebuild the other, so
// both can hold values at once.
const String& TZvGridProperties::ValidChars() const { return Grid().d->FValidChars; }
void TZvGridProperties::SetValidChars(const String& Value) { Grid().d->FValidChars = Value; }
const TCharSet& TZvGridProperties::ValidCharSet() const { return Grid().d->FValidCharSet; }
void TZvGridProperties::SetValidCharSet(const TCharSet& Value) { Grid().d->FValidCharSet = Value; }
// The edit mask is stored as a plain string; this setter neither checks nor parses it.
const String& TZvGridProperties::EditMask() const { return Grid().d->FEditMask; }
void TZvGridProperties::SetEditMask(const String& Value) { Grid().d->FEditMask = Value; }

// ---- Further properties, not stored with a form ----
const String& TZvGridProperties::CheckTrue() const { return Grid().d->FCheckTrue; }
void TZvGridProperties::SetCheckTrue(const String& Value) { Grid().d->FCheckTrue = Value; }
const String& TZvGridProperties::CheckFalse() const { return Grid().d->FCheckFalse; }
void TZvGridProperties::SetCheckFalse(const String& Value) { Grid().d->FCheckFalse = Value; }
// The password character is held as a QChar; these accessors store and return it unchanged.
QChar TZvGridProperties::PasswordChar() const { return Grid().d->FPasswordChar; }
void TZvGridProperties::SetPasswordChar(QChar Value) { Grid().d->FPasswordChar = Value; }
bool TZvGridProperties::ShowNullDates() const { return Grid().d->FShowNullDates; }
void TZvGridProperties::SetShowNullDates(bool Value) { Grid().d->FShowNullDates = Value; }
bool TZvGridProperties::ClearTextOnly() const { return Grid().d->FClearTextOnly; }
void TZvGridProperties::SetClearTextOnly(bool Value) { Grid().d->FClearTextOnly = Value; }
bool TZvGridProperties::SizeGrowOnly() const { return Grid().d->FSizeGrowOnly; }
void TZvGridProperties::SetSizeGrowOnly(bool Value) { Grid().d->FSizeGrowOnly = Value; }
// Minimum and maximum row heights and column widths are each stored as given; nothing here keeps a
// minimum at or below its maximum, so a minimum of 40 with a maximum of 20 is kept exactly as set.
int TZvGridProperties::MinRowHeight() const { return Grid().d->FMinRowHeight; }
void TZvGridProperties::SetMinRowHeight(int Value) { Grid().d->FMinRowHeight = Value; }
int TZvGridProperties::MaxRowHeight() const { return Grid().d->FMaxRowHeight; }
void TZvGridProperties::SetMaxRowHeight(int Value) { Grid().d->FMaxRowHeight = Value; }
int TZvGridProperties::MinColWidth() const { return Grid().d->FMinColWidth; }
void TZvGridProperties::SetMinColWidth(int Value) { Grid().d->FMinColWidth = Value; }
int TZvGridProperties::MaxColWidth() const { return Grid().d->FMaxColWidth; }
void TZvGridProperties::SetMaxColWidth(int Value) { Grid().d->FMaxColWidth = Value; }
// The zoom factor is only stored; no rows or fonts are resized by this setter.
int TZvGridProperties::ZoomFactor() const { return Grid().d->FZoomFactor; }
void TZvGridProperties::SetZoomFactor(int Value) { Grid().d->FZoomFactor = Value; }
// XYOffset is read here but set in ZvGridLook.cpp; only the top-left-only flag is a plain stored
// value.
TPoint TZvGridProperties::XYOffset() const { return Grid().d->FXYOffset; }
bool TZvGridProperties::XYOffsetTopLeftOnly() const { return Grid().d->FXYOffsetTopLeftOnly; }
void TZvGridProperties::SetXYOffsetTopLeftOnly(bool Value) { Grid().d->FXYOffsetTopLeftOnly = Value; }
TObject* TZvGridProperties::EditLink() const { return Grid().d->FEditLink; }
void TZvGridProperties::SetEditLink(TObject* Value)
{
    // Binds the private-part pointer once so that the store and the registration below act on the
    // same grid.
    const auto& d = Grid().d;
    // The link is stored as a raw TObject pointer; the grid does not take ownership, and a null
    // Value simply clears it.
    d->FEditLink = Value;
    // Only objects derived from TComponent can be registered: FreeNotification makes the library
    // tell the grid when that component is freed. A plain TObject link, or null, fails the
    // dynamic_cast and gets no notification.
    if (auto* link = dynamic_cast<TComponent*>(Value)) link->FreeNotification(&Grid());
}
// Loading, designing, the update count, the two platform flags and the style are read-only here;
// this class has no setters for them.
bool TZvGridProperties::Loading() const { return Grid().d->FLoading; }
bool TZvGridProperties::Designing() const { return Grid().d->FDesignTime; }
int TZvGridProperties::UpdateCount() const { return Grid().d->FUpdateCount; }
bool TZvGridProperties::IsWinXP() const { return Grid().d->FIsWinXP; }
bool TZvGridProperties::IsComCtl6() const { return Grid().d->FIsComCtl6; }
TZvStyle TZvGridProperties::Style() const { return Grid().d->FStyle; }
// MaxRowCount is not raised here; it only reads the stored high-water mark.
int TZvGridProperties::MaxRowCount() const { return Grid().d->FMaxRowCount; }
// Resets the mark to the grid's current row count; if the mark was 50 and a load left 10 rows,
// MaxRowCount() returns 10 afterwards.
void TZvGridProperties::RestartMaxRowCount() { Grid().d->FMaxRowCount = Grid().RowCount(); }

// ---- Option objects ----
TBalloonSettings* TZvGridProperties::Balloon() const { return Grid().d->FBalloon.get(); }
// Every option-object setter in this group follows the same pattern: the argument's content is
// copied into the grid's own object by Assign, the passed pointer is not kept, and the getter
// keeps returning the same owned object.
void TZvGridProperties::SetBalloon(TBalloonSettings* Value) { Grid().d->FBalloon->Assign(Value); }
TBands* TZvGridProperties::Bands() const { return Grid().d->FBands.get(); }
void TZvGridProperties::SetBands(TBands* Value) { Grid().d->FBands->Assign(Value); }
// BackGround has its getter here; its setter is in ZvGridFooter.cpp.
TBackGround* TZvGridProperties::BackGround() const { return Grid().d->FBackGround.get(); }
TCellNode* TZvGridProperties::CellNode() const { return Grid().d->FCellNode.get(); }
void TZvGridProperties::SetCellNode(TCellNode* Value) { Grid().d->FCellNode->Assign(Value); }
// The cell checker is held as a plain pointer, not through a smart pointer like the option
// objects; it is set in ZvGrid.cpp.
TZvStringGridCheck* TZvGridProperties::CellChecker() const { return Grid().d->FCellChecker; }
// Column and row headers and the lookup items are string lists owned by the private part; their
// setters in ZvGrid.cpp replace their content.
TStringList* TZvGridProperties::ColumnHeaders() const { return Grid().d->FColumnHeaders.get(); }
TControlLook* TZvGridProperties::ControlLook() const { return Grid().d->FControlLook.get(); }
void TZvGridProperties::SetControlLook(TControlLook* Value) { Grid().d->FControlLook->Assign(Value); }
TDragScrollOptions* TZvGridProperties::DragScrollOptions() const { return Grid().d->FDragScrollOptions.get(); }
void TZvGridProperties::SetDragScrollOptions(TDragScrollOptions* Value) { Grid().d->FDragScrollOptions->Assign(Value); }
// The fixed-cell drop-down menu, the image list and the picture container are plain pointers that
// this file only reads; their setters are in ZvGrid.cpp and ZvGridGraphics.cpp.
TPopupMenu* TZvGridProperties::FixedDropDownMenu() const { return Grid().d->FFixedDropDownMenu; }
TFloatingFooter* TZvGridProperties::FloatingFooter() const { return Grid().d->FFloatingFooter.get(); }
void TZvGridProperties::SetFloatingFooter(TFloatingFooter* Value) { Grid().d->FFloatingFooter->Assign(Value); }
TFocusHelper* TZvGridProperties::FocusHelper() const { return Grid().d->FFocusHelper.get(); }
void TZvGridProperties::SetFocusHelper(TFocusHelper* Value) { Grid().d->FFocusHelper->Assign(Value); }
TCustomImageList* TZvGridProperties::GridImages() const { return Grid().d->FGridImages; }
TGrouping* TZvGridProperties::Grouping() const { return Grid().d->FGrouping.get(); }
void TZvGridProperties::SetGrouping(TGrouping* Value) { Grid().d->FGrouping->Assign(Value); }
TStringList* TZvGridProperties::LookupItems() const { return Grid().d->FLookupItems.get(); }
TMouseActions* TZvGridProperties::MouseActions() const { return Grid().d->FMouseActions.get(); }
void TZvGridProperties::SetMouseActions(TMouseActions* Value) { Grid().d->FMouseActions->Assign(Value); }
TNavigation* TZvGridProperties::Navigation() const { return Grid().d->FNavigation.get(); }
void TZvGridProperties::SetNavigation(TNavigation* Value) { Grid().d->FNavigation->Assign(Value); }
TPictureContainer* TZvGridProperties::PictureContainer() const { return Grid().d->FPictureContainer; }
TStringList* TZvGridProperties::RowHeaders() const { return Grid().d->FRowHeaders.get(); }
TShowModified* TZvGridProperties::ShowModified() const { return Grid().d->FShowModified.get(); }
void TZvGridProperties::SetShowModified(TShowModified* Value) { Grid().d->FShowModified->Assign(Value); }
TSizeWhileTyping* TZvGridProperties::SizeWhileTyping() const { return Grid().d->FSizeWhileTyping.get(); }
void TZvGridProperties::SetSizeWhileTyping(TSizeWhileTyping* Value) { Grid().d->FSizeWhileTyping->Assign(Value); }
TSyncGrid* TZvGridProperties::SyncGrid() const { return Grid().d->FSyncGrid.get(); }
void TZvGridProperties::SetSyncGrid(TSyncGrid* Value) { Grid().d->FSyncGrid->Assign(Value); }

// ---- Owned lists, panels and windows other classes of the control library reach ----
TIntList* TZvGridProperties::MergedColumns() const { return Grid().d->FMergedColumns.get(); }
// Returns the address of the order list inside the column layout rather than a separate owned
// list, so the pointer stays tied to that layout's list and edits through it change the layout's
// order.
TIntList* TZvGridProperties::ColumnOrder() const { return &Grid().d->FColumnLayout.Order(); }
TControlList* TZvGridProperties::CellControls() const { return Grid().d->FCellControls.get(); }
// The picture cache and the cell graphic are each one owned object; every call returns the same
// pointer, so every caller shares it.
THTMLPictureCache* TZvGridProperties::PictureCache() const { return Grid().d->FPictureCache.get(); }
TCellGraphic* TZvGridProperties::SharedCellGraphic() const { return Grid().d->FSharedCellGraphic.get(); }
TGridFocusWindow* TZvGridProperties::FocusFrameWindow() const { return Grid().d->FFocusFrameWindow; }
// The direction is cast to an index into the arrow-window array, as VUDGradient does, so dir must
// name one of its slots.
TArrowWindow* TZvGridProperties::ArrowWindow(TArrowDirection dir) const { return Grid().d->FArrows[std::size_t(dir)]; }
// The transparent editors and the form-control edit and combo are plain pointers from the private
// part, handed out unchanged to the classes that drive them.
TGridTransEdit* TZvGridProperties::TransEdit() const { return Grid().d->FTransEdit; }
TGridTransCombo* TZvGridProperties::TransCombo() const { return Grid().d->FTransCombo; }
TEdit* TZvGridProperties::FormControlEdit() const { return Grid().d->FFormControlEdit; }
TComboBox* TZvGridProperties::FormControlCombo() const { return Grid().d->FFormControlCombo; }
