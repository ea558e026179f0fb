#pragma once
// The string grid's properties: its appearance, layout, behaviour and file
// settings as a form sets them, its option objects, and the lists, panels and
// editor controls it owns and hands out. A public base of TZvStringGrid, apart
// so that the grid's class declares its operations and these stay one list.
//
// The plain stored values are defined in ZvGridProperties.cpp; a property
// whose change acts on the grid is defined with its feature (ZvGrid.cpp,
// ZvGridFooter.cpp, ZvGridLook.cpp, ZvGridGraphics.cpp, services/, editors/).
// Being a part of the grid, each reaches it and its private part through Grid().

#include "grid/ZvGridEvents.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridSettings.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "grid/support/ZvGridTypes.h"
#include "grid/support/ZvStyles.h"

class TZvStringGrid;
class TCustomImageList;
class TPopupMenu;
class TPictureContainer;
class THTMLPictureCache;
class TGridFocusWindow;
class TZvStringGridCheck;
class TGridCombo;
class TGridSpin;
class TGridDatePicker;
class TGridDateTimePicker;
class TGridCheckBox;
class TGridEditBtn;
class TGridUnitEditBtn;
class TGridTransEdit;
class TGridTransCombo;
class TGridButton;
class TFooterPanel;
class TSearchPanel;
class TDropList;
class TDropCheckList;
class THeaderDragButton;
class TScrollControl;
class THTMLHintWindow;

class TZvGridProperties {
public:
    // Appearance.
    bool ActiveCellShow() const;
    void SetActiveCellShow(bool Value);
    TFont* ActiveCellFont() const;
    void SetActiveCellFont(TFont* Value);
    TColor ActiveCellColor() const;
    void SetActiveCellColor(TColor Value);
    TColor ActiveCellColorTo() const;
    void SetActiveCellColorTo(TColor Value);
    TColor BorderColor() const;
    void SetBorderColor(TColor Value);
    TFont* FixedFont() const;
    void SetFixedFont(TFont* Value);
    TColor HintColor() const;
    void SetHintColor(TColor Value);
    TColor HighlightColor() const;
    void SetHighlightColor(TColor Value);
    TColor HighlightTextColor() const;
    void SetHighlightTextColor(TColor Value);
    TColor SelectionColor() const;
    void SetSelectionColor(TColor Value);
    TColor SelectionColorTo() const;
    void SetSelectionColorTo(TColor Value);
    TColor SelectionMirrorColor() const;
    void SetSelectionMirrorColor(TColor Value);
    TColor SelectionMirrorColorTo() const;
    void SetSelectionMirrorColorTo(TColor Value);
    bool SelectionColorMixer() const;
    void SetSelectionColorMixer(bool Value);
    int SelectionColorMixerFactor() const;
    void SetSelectionColorMixerFactor(int Value);
    TColor SelectionTextColor() const;
    void SetSelectionTextColor(TColor Value);
    bool SelectionRectangle() const;
    void SetSelectionRectangle(bool Value);
    bool SelectionResizer() const;
    void SetSelectionResizer(bool Value);
    TColor SelectionRectangleColor() const;
    void SetSelectionRectangleColor(TColor Value);
    bool SelectionRTFKeep() const;
    void SetSelectionRTFKeep(bool Value);
    bool ShowSelection() const;
    void SetShowSelection(bool Value);
    TColor URLColor() const;
    void SetURLColor(TColor Value);
    bool URLShow() const;
    void SetURLShow(bool Value);
    bool URLShowInText() const;
    void SetURLShowInText(bool Value);
    bool URLUnderlineOnHover() const;
    void SetURLUnderlineOnHover(bool Value);
    bool URLFull() const;
    void SetURLFull(bool Value);
    bool URLEdit() const;
    void SetURLEdit(bool Value);
    TColor DisabledFontColor() const;
    void SetDisabledFontColor(TColor Value);
    bool UseDisabledFont() const;
    void SetUseDisabledFont(bool Value);
    TGridLook Look() const;
    void SetLook(TGridLook Value);
    bool Flat() const;
    void SetFlat(bool Value);
    bool Ctl3D() const;
    void SetCtl3D(bool Value);
    bool Hovering() const;
    void SetHovering(bool Value);
    THoverFixedCells HoverFixedCells() const;
    void SetHoverFixedCells(THoverFixedCells Value);
    bool AutoThemeAdapt() const;
    void SetAutoThemeAdapt(bool Value);
    TScrollType ScrollType() const;
    void SetScrollType(TScrollType Value);
    TColor ScrollColor() const;
    void SetScrollColor(TColor Value);
    int ScrollWidth() const;
    void SetScrollWidth(int Value);
    bool ScrollProportional() const;
    void SetScrollProportional(bool Value);
    bool ScrollSynch() const;
    void SetScrollSynch(bool Value);
    TScrollHintType ScrollHints() const;
    void SetScrollHints(TScrollHintType Value);
    TScrollBarAlways ScrollBarAlways() const;
    void SetScrollBarAlways(TScrollBarAlways Value);
    TGridProgressAppearance* ProgressAppearance() const;
    void SetProgressAppearance(TGridProgressAppearance* Value);
    TBitmap* RowIndicator() const;
    void SetRowIndicator(TBitmap* Value);
    bool NoDefaultDraw() const;
    void SetNoDefaultDraw(bool Value);
    bool NoImageAndText() const;
    void SetNoImageAndText(bool Value);
    bool FitCellsInGrid() const;
    void SetFitCellsInGrid(bool Value);
    TBorderStyle BorderStyle() const;
    void SetBorderStyle(TBorderStyle Value);
    TColor VUDGradientFrom() const;
    TColor VUDGradientTo() const { return VUDGradient(TLookGradient::lgTo); }
    TColor VUDGradientMirrorFrom() const { return VUDGradient(TLookGradient::lgMirrorFrom); }
    TColor VUDGradientMirrorTo() const { return VUDGradient(TLookGradient::lgMirrorTo); }
    void SetVUDGradientFrom(TColor Value) { SetVUDGradient(TLookGradient::lgFrom, Value); }
    void SetVUDGradientTo(TColor Value) { SetVUDGradient(TLookGradient::lgTo, Value); }
    void SetVUDGradientMirrorFrom(TColor Value) { SetVUDGradient(TLookGradient::lgMirrorFrom, Value); }
    void SetVUDGradientMirrorTo(TColor Value) { SetVUDGradient(TLookGradient::lgMirrorTo, Value); }
    TColor VUDGradient(TLookGradient which) const;
    void SetVUDGradient(TLookGradient which, TColor Value);
    TZvStyle ComponentStyle() const;
    const TColorTones& ColorTones() const;
    // Whether SetColorTones gave the grid tones (the editors it makes then take them).
    bool HasColorTones() const;

    // Layout.
    bool FixedAsButtons() const;
    void SetFixedAsButtons(bool Value);
    bool Multilinecells() const;
    void SetMultilinecells(bool Value);
    TVAlignment VAlignment() const;
    void SetVAlignment(TVAlignment Value);
    bool IntegralHeight() const;
    void SetIntegralHeight(bool Value);
    bool SizeWithForm() const;
    void SetSizeWithForm(bool Value);
    bool AutoSize() const;
    void SetAutoSize(bool Value);
    bool AutoNumAlign() const;
    void SetAutoNumAlign(bool Value);
    TEditorType DefaultEditor() const;
    void SetDefaultEditor(TEditorType Value);
    bool SpreadSheet() const;
    void SetSpreadSheet(bool Value);

    // Behaviour.
    bool EnableHTML() const;
    void SetEnableHTML(bool Value);
    bool EnableWheel() const;
    void SetEnableWheel(bool Value);
    bool EnableBlink() const;
    void SetEnableBlink(bool Value);
    bool EnhTextSize() const;
    void SetEnhTextSize(bool Value);
    bool EnhRowColMove() const;
    void SetEnhRowColMove(bool Value);
    bool EditWithTags() const;
    void SetEditWithTags(bool Value);
    const String& FloatFormat() const;
    void SetFloatFormat(const String& Value);
    bool ExcelStyleDecimalSeparator() const;
    void SetExcelStyleDecimalSeparator(bool Value);
    bool FilterDropDownAuto() const;
    void SetFilterDropDownAuto(bool Value);
    const String& FilterDropDownClear() const;
    void SetFilterDropDownClear(const String& Value);
    bool FilterDropDownCheck() const;
    void SetFilterDropDownCheck(bool Value);
    TFilterDropDownColumns FilterDropDownColumns() const;
    void SetFilterDropDownColumns(TFilterDropDownColumns Value);
    int FilterDropDownRow() const;
    void SetFilterDropDownRow(int Value);
    bool FilterNormalCellsOnly() const;
    void SetFilterNormalCellsOnly(bool Value);
    bool AutoFilterUpdate() const;
    void SetAutoFilterUpdate(bool Value);
    bool FilterIncremental() const;
    void SetFilterIncremental(bool Value);
    bool HintShowCells() const;
    void SetHintShowCells(bool Value);
    bool HintShowLargeText() const;
    void SetHintShowLargeText(bool Value);
    bool HintShowSizing() const;
    void SetHintShowSizing(bool Value);
    bool HTMLHint() const;
    void SetHTMLHint(bool Value);
    bool AnchorHint() const;
    void SetAnchorHint(bool Value);
    THintShowLargeTextPos HintShowLargeTextPos() const;
    void SetHintShowLargeTextPos(THintShowLargeTextPos Value);
    bool UseInternalHintClass() const;
    void SetUseInternalHintClass(bool Value);
    TIntelliPan IntelliPan() const;
    void SetIntelliPan(TIntelliPan Value);
    bool IntelliZoom() const;
    void SetIntelliZoom(bool Value);
    const String& InvalidEntryTitle() const;
    void SetInvalidEntryTitle(const String& Value);
    const String& InvalidEntryText() const;
    void SetInvalidEntryText(const String& Value);
    TInvalidEntryIcon InvalidEntryIcon() const;
    void SetInvalidEntryIcon(TInvalidEntryIcon Value);
    bool Lookup() const;
    void SetLookup(bool Value);
    bool LookupCaseSensitive() const;
    void SetLookupCaseSensitive(bool Value);
    bool LookupHistory() const;
    void SetLookupHistory(bool Value);
    int MaxComboLength() const;
    void SetMaxComboLength(int Value);
    bool OemConvert() const;
    void SetOemConvert(bool Value);
    bool HideFocusRect() const;
    void SetHideFocusRect(bool Value);
    bool ShowDesignHelper() const;
    void SetShowDesignHelper(bool Value);
    const String& ValidChars() const;
    void SetValidChars(const String& Value);
    // The characters (codes 0 to 255) the valid-characters editor takes while ValidChars is empty.
    const TCharSet& ValidCharSet() const;
    void SetValidCharSet(const TCharSet& Value);
    const String& EditMask() const;
    void SetEditMask(const String& Value);

    // Further properties, not stored with a form.
    const String& CheckTrue() const;
    void SetCheckTrue(const String& Value);
    const String& CheckFalse() const;
    void SetCheckFalse(const String& Value);
    const String& XMLEncoding() const;
    void SetXMLEncoding(const String& Value);
    QChar PasswordChar() const;
    void SetPasswordChar(QChar Value);
    QChar Delimiter() const;
    void SetDelimiter(QChar Value);
    bool QuoteEmptyCells() const;
    void SetQuoteEmptyCells(bool Value);
    bool AlwaysQuotes() const;
    void SetAlwaysQuotes(bool Value);
    bool JavaCSV() const;
    void SetJavaCSV(bool Value);
    bool SaveFixedCells() const;
    void SetSaveFixedCells(bool Value);
    bool SaveFixedRows() const;
    void SetSaveFixedRows(bool Value);
    bool SaveFixedCols() const;
    void SetSaveFixedCols(bool Value);
    bool SaveHiddenCells() const;
    void SetSaveHiddenCells(bool Value);
    bool SaveVirtCells() const;
    void SetSaveVirtCells(bool Value);
    bool SaveWithHTML() const;
    void SetSaveWithHTML(bool Value);
    bool SaveWithRTF() const;
    void SetSaveWithRTF(bool Value);
    bool LoadFirstRow() const;
    void SetLoadFirstRow(bool Value);
    bool ShowNullDates() const;
    void SetShowNullDates(bool Value);
    bool ClearTextOnly() const;
    void SetClearTextOnly(bool Value);
    bool ExcelClipboardFormat() const;
    void SetExcelClipboardFormat(bool Value);
    bool PrinterDriverFix() const;
    void SetPrinterDriverFix(bool Value);
    bool SizeGrowOnly() const;
    void SetSizeGrowOnly(bool Value);
    int MinRowHeight() const;
    void SetMinRowHeight(int Value);
    int MaxRowHeight() const;
    void SetMaxRowHeight(int Value);
    int MinColWidth() const;
    void SetMinColWidth(int Value);
    int MaxColWidth() const;
    void SetMaxColWidth(int Value);
    int ZoomFactor() const;
    void SetZoomFactor(int Value);
    TPoint XYOffset() const;
    void SetXYOffset(TPoint Value);
    bool XYOffsetTopLeftOnly() const;
    void SetXYOffsetTopLeftOnly(bool Value);
    TObject* EditLink() const;
    void SetEditLink(TObject* Value);
    bool Loading() const;
    bool Designing() const;
    int UpdateCount() const;
    bool IsWinXP() const;
    bool IsComCtl6() const;
    TZvStyle Style() const;
    int FilterLevel() const;
    int MaxRowCount() const;
    // A load that replaces the rows starts the high-water mark again from the rows it left.
    void RestartMaxRowCount();

    // Option objects.
    TBalloonSettings* Balloon() const;
    void SetBalloon(TBalloonSettings* Value);
    TBands* Bands() const;
    void SetBands(TBands* Value);
    TBackGround* BackGround() const;
    void SetBackGround(TBackGround* Value);
    TCellNode* CellNode() const;
    void SetCellNode(TCellNode* Value);
    TZvStringGridCheck* CellChecker() const;
    void SetCellChecker(TZvStringGridCheck* Value);
    TStringList* ColumnHeaders() const;
    void SetColumnHeaders(TStringList* Value);
    TColumnSize* ColumnSize() const;
    void SetColumnSize(TColumnSize* Value);
    TControlLook* ControlLook() const;
    void SetControlLook(TControlLook* Value);
    TDragDropSettings* DragDropSettings() const;
    void SetDragDropSettings(TDragDropSettings* Value);
    TDragScrollOptions* DragScrollOptions() const;
    void SetDragScrollOptions(TDragScrollOptions* Value);
    TFilter* Filter() const;
    void SetFilter(TFilter* Value);
    TFilterDropDown* FilterDropDown() const;
    void SetFilterDropDown(TFilterDropDown* Value);
    TPopupMenu* FixedDropDownMenu() const;
    void SetFixedDropDownMenu(TPopupMenu* Value);
    TFloatingFooter* FloatingFooter() const;
    void SetFloatingFooter(TFloatingFooter* Value);
    TFocusHelper* FocusHelper() const;
    void SetFocusHelper(TFocusHelper* Value);
    TCustomImageList* GridImages() const;
    void SetGridImages(TCustomImageList* Value);
    TGrouping* Grouping() const;
    void SetGrouping(TGrouping* Value);
    THTMLSettings* HTMLSettings() const;
    void SetHTMLSettings(THTMLSettings* Value);
    TStringList* LookupItems() const;
    void SetLookupItems(TStringList* Value);
    TMouseActions* MouseActions() const;
    void SetMouseActions(TMouseActions* Value);
    TNavigation* Navigation() const;
    void SetNavigation(TNavigation* Value);
    TPictureContainer* PictureContainer() const;
    void SetPictureContainer(TPictureContainer* Value);
    TPrintSettings* PrintSettings() const;
    void SetPrintSettings(TPrintSettings* Value);
    TStringList* RowHeaders() const;
    void SetRowHeaders(TStringList* Value);
    TSearchFooter* SearchFooter() const;
    void SetSearchFooter(TSearchFooter* Value);
    TShowModified* ShowModified() const;
    void SetShowModified(TShowModified* Value);
    TSizeWhileTyping* SizeWhileTyping() const;
    void SetSizeWhileTyping(TSizeWhileTyping* Value);
    TSortSettings* SortSettings() const;
    void SetSortSettings(TSortSettings* Value);
    // The column layout's sort indicator, which the sort settings show.
    TZvSortIndicator& SortIndicator();
    TSyncGrid* SyncGrid() const;
    void SetSyncGrid(TSyncGrid* Value);

    // Owned lists, panels and windows other classes of the control library reach.
    TSortIndexList* SortIndexes() const;
    TStringList* FilterValues() const;
    TIntList* IgnoreColumns() const;
    TIntList* MergedColumns() const;
    TIntList* ColumnOrder() const;
    TControlList* CellControls() const;
    THTMLPictureCache* PictureCache() const;
    TCellGraphic* SharedCellGraphic() const;
    TFooterPanel* FooterPanel() const;
    TSearchPanel* SearchPanel() const;
    THTMLHintWindow* ScrollHintWindow() const;
    TDropList* FilterDropList() const;
    TDropCheckList* FilterDropCheckList() const;
    // The header filter list as the last click opened it: its client rectangle,
    // the texts it shows and which of them are ticked; FilterListColumn is the
    // real column whose list is open, -1 none.
    TRect FilterListBounds() const;
    const TStringList& FilterListItems() const;
    bool FilterListTicked(int Index) const;
    int FilterListColumn() const;
    TGridFocusWindow* FocusFrameWindow() const;
    TArrowWindow* ArrowWindow(TArrowDirection dir) const;
    TGridCombo* ComboEditor() const;
    // The editor controls by the names the forms know them by; the spin edit and
    // the two pickers are made the first time they are asked for (ZvGridEditing.cpp).
    TGridCombo* Combobox() const;
    TGridCombo* UniCombo() const;
    TGridEditBtn* BtnEdit() const;
    TGridUnitEditBtn* BtnUnitEdit() const;
    TGridButton* Btn() const;
    TGridSpin* SpinEdit();
    TGridDatePicker* DateTimePicker();
    TGridDateTimePicker* DateAndTimePicker();
    TGridTransEdit* TransEdit() const;
    TGridTransCombo* TransCombo() const;
    TGridCheckBox* CheckBoxEditor() const;
    TGridEditBtn* EditBtnEditor() const;
    TGridUnitEditBtn* UnitEditBtnEditor() const;
    TGridButton* ButtonEditor() const;
    THeaderDragButton* HeaderDragButton() const;
    TEdit* FormControlEdit() const;
    TComboBox* FormControlCombo() const;
    TScrollControl* VertScrollControl() const;
    TScrollControl* HorzScrollControl() const;

protected:
    TZvGridProperties() = default;
    ~TZvGridProperties() = default;
    TZvGridProperties(const TZvGridProperties&) = delete;
    TZvGridProperties& operator=(const TZvGridProperties&) = delete;

private:
    TZvStringGrid& Grid();
    const TZvStringGrid& Grid() const;
};
