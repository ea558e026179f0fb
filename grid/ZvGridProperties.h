#pragma once
// The string grid's properties: its appearance, layout, behaviour and file
// settings as a form sets them, its option objects, and the lists, panels and
// editor controls it owns and hands out. A public base of TZvStringGrid, apart
// so that the grid's class declares its operations and these stay one list.
//
// Grouped by the file that defines them, each group opened by one line naming
// it: the plain stored values in ZvGridProperties.cpp, a property whose change
// acts on the grid with its feature. A getter and its setter stay together
// under the setter's file; a plain getter of such a pair is defined in
// ZvGridProperties.cpp too. Being a part of the grid, each reaches it and its
// private part through Grid().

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
    // ==== Plain stored values, option objects, owned lists and windows: ZvGridProperties.cpp =========================
    // Appearance.
    TColor HintColor() const;
    void SetHintColor(TColor Value);
    bool SelectionRTFKeep() const;
    void SetSelectionRTFKeep(bool Value);
    bool URLUnderlineOnHover() const;
    void SetURLUnderlineOnHover(bool Value);
    bool URLEdit() const;
    void SetURLEdit(bool Value);
    TColor DisabledFontColor() const;
    void SetDisabledFontColor(TColor Value);
    bool UseDisabledFont() const;
    void SetUseDisabledFont(bool Value);
    bool Ctl3D() const;
    void SetCtl3D(bool Value);
    bool Hovering() const;
    void SetHovering(bool Value);
    THoverFixedCells HoverFixedCells() const;
    void SetHoverFixedCells(THoverFixedCells Value);
    bool ScrollSynch() const;
    void SetScrollSynch(bool Value);
    TScrollHintType ScrollHints() const;
    void SetScrollHints(TScrollHintType Value);
    TGridProgressAppearance* ProgressAppearance() const;
    void SetProgressAppearance(TGridProgressAppearance* Value);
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
    bool IntegralHeight() const;
    void SetIntegralHeight(bool Value);
    bool SizeWithForm() const;
    void SetSizeWithForm(bool Value);
    bool AutoNumAlign() const;
    void SetAutoNumAlign(bool Value);
    TEditorType DefaultEditor() const;
    void SetDefaultEditor(TEditorType Value);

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
    bool HideFocusRect() const;
    void SetHideFocusRect(bool Value);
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
    QChar PasswordChar() const;
    void SetPasswordChar(QChar Value);
    bool ShowNullDates() const;
    void SetShowNullDates(bool Value);
    bool ClearTextOnly() const;
    void SetClearTextOnly(bool Value);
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
    int MaxRowCount() const;
    // A load that replaces the rows starts the high-water mark again from the rows it left.
    void RestartMaxRowCount();

    // Option objects.
    TBalloonSettings* Balloon() const;
    void SetBalloon(TBalloonSettings* Value);
    TBands* Bands() const;
    void SetBands(TBands* Value);
    TCellNode* CellNode() const;
    void SetCellNode(TCellNode* Value);
    TControlLook* ControlLook() const;
    void SetControlLook(TControlLook* Value);
    TDragScrollOptions* DragScrollOptions() const;
    void SetDragScrollOptions(TDragScrollOptions* Value);
    TFloatingFooter* FloatingFooter() const;
    void SetFloatingFooter(TFloatingFooter* Value);
    TFocusHelper* FocusHelper() const;
    void SetFocusHelper(TFocusHelper* Value);
    TGrouping* Grouping() const;
    void SetGrouping(TGrouping* Value);
    TMouseActions* MouseActions() const;
    void SetMouseActions(TMouseActions* Value);
    TNavigation* Navigation() const;
    void SetNavigation(TNavigation* Value);
    TShowModified* ShowModified() const;
    void SetShowModified(TShowModified* Value);
    TSizeWhileTyping* SizeWhileTyping() const;
    void SetSizeWhileTyping(TSizeWhileTyping* Value);
    TSyncGrid* SyncGrid() const;
    void SetSyncGrid(TSyncGrid* Value);

    // Owned lists, panels and windows other classes of the control library reach.
    TIntList* MergedColumns() const;
    TIntList* ColumnOrder() const;
    TControlList* CellControls() const;
    THTMLPictureCache* PictureCache() const;
    TCellGraphic* SharedCellGraphic() const;
    TGridFocusWindow* FocusFrameWindow() const;
    TArrowWindow* ArrowWindow(TArrowDirection dir) const;
    TGridTransEdit* TransEdit() const;
    TGridTransCombo* TransCombo() const;
    TEdit* FormControlEdit() const;
    TComboBox* FormControlCombo() const;

    // ==== Border, fixed font, cell checker, headers, look-up items, pictures: ZvGrid.cpp =============================
    TColor BorderColor() const;
    void SetBorderColor(TColor Value);
    TFont* FixedFont() const;
    void SetFixedFont(TFont* Value);
    TZvStringGridCheck* CellChecker() const;
    void SetCellChecker(TZvStringGridCheck* Value);
    TStringList* ColumnHeaders() const;
    void SetColumnHeaders(TStringList* Value);
    TPopupMenu* FixedDropDownMenu() const;
    void SetFixedDropDownMenu(TPopupMenu* Value);
    TStringList* LookupItems() const;
    void SetLookupItems(TStringList* Value);
    TPictureContainer* PictureContainer() const;
    void SetPictureContainer(TPictureContainer* Value);
    TStringList* RowHeaders() const;
    void SetRowHeaders(TStringList* Value);

    // ==== Selection look, flat, vertical alignment, automatic size, spreadsheet: ZvGridLook.cpp ======================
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
    bool ShowSelection() const;
    void SetShowSelection(bool Value);
    bool Flat() const;
    void SetFlat(bool Value);
    TVAlignment VAlignment() const;
    void SetVAlignment(TVAlignment Value);
    bool AutoSize() const;
    void SetAutoSize(bool Value);
    bool SpreadSheet() const;
    void SetSpreadSheet(bool Value);

    // ==== Active cell, highlight, links, look, theme, design helper, offset: ZvGridLook.cpp ==========================
    bool ActiveCellShow() const;
    void SetActiveCellShow(bool Value);
    TFont* ActiveCellFont() const;
    void SetActiveCellFont(TFont* Value);
    TColor ActiveCellColor() const;
    void SetActiveCellColor(TColor Value);
    TColor ActiveCellColorTo() const;
    void SetActiveCellColorTo(TColor Value);
    TColor HighlightColor() const;
    void SetHighlightColor(TColor Value);
    TColor HighlightTextColor() const;
    void SetHighlightTextColor(TColor Value);
    TColor URLColor() const;
    void SetURLColor(TColor Value);
    bool URLShow() const;
    void SetURLShow(bool Value);
    bool URLShowInText() const;
    void SetURLShowInText(bool Value);
    bool URLFull() const;
    void SetURLFull(bool Value);
    TGridLook Look() const;
    void SetLook(TGridLook Value);
    bool AutoThemeAdapt() const;
    void SetAutoThemeAdapt(bool Value);
    bool ShowDesignHelper() const;
    void SetShowDesignHelper(bool Value);
    TPoint XYOffset() const;
    void SetXYOffset(TPoint Value);

    // ==== Scroll bars, row indicator, background: ZvGridFooter.cpp ==================================================
    TScrollType ScrollType() const;
    void SetScrollType(TScrollType Value);
    TColor ScrollColor() const;
    void SetScrollColor(TColor Value);
    int ScrollWidth() const;
    void SetScrollWidth(int Value);
    bool ScrollProportional() const;
    void SetScrollProportional(bool Value);
    TScrollBarAlways ScrollBarAlways() const;
    void SetScrollBarAlways(TScrollBarAlways Value);
    TBitmap* RowIndicator() const;
    void SetRowIndicator(TBitmap* Value);
    TBackGround* BackGround() const;
    void SetBackGround(TBackGround* Value);

    // ==== Cell images: ZvGridGraphics.cpp ============================================================================
    TCustomImageList* GridImages() const;
    void SetGridImages(TCustomImageList* Value);

    // ==== Filtering and the header filter list: services/ZvGridFilter.cpp ============================================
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
    int FilterLevel() const;
    TFilter* Filter() const;
    void SetFilter(TFilter* Value);
    TFilterDropDown* FilterDropDown() const;
    void SetFilterDropDown(TFilterDropDown* Value);
    TStringList* FilterValues() const;
    // The header filter list as the last click opened it: its client rectangle,
    // the texts it shows and which of them are ticked; FilterListColumn is the
    // real column whose list is open, -1 none.
    TRect FilterListBounds() const;
    const TStringList& FilterListItems() const;
    bool FilterListTicked(int Index) const;
    int FilterListColumn() const;

    // ==== Sorting: services/ZvGridSort.cpp ===========================================================================
    TSortSettings* SortSettings() const;
    void SetSortSettings(TSortSettings* Value);
    // The column layout's sort indicator, which the sort settings show.
    TZvSortIndicator& SortIndicator();
    TSortIndexList* SortIndexes() const;
    TIntList* IgnoreColumns() const;

    // ==== Search footer: services/ZvGridSearch.cpp ===================================================================
    TSearchFooter* SearchFooter() const;
    void SetSearchFooter(TSearchFooter* Value);

    // ==== Delimited text, saving and loading: services/ZvGridTextFormats.cpp =========================================
    bool OemConvert() const;
    void SetOemConvert(bool Value);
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

    // ==== HTML and XML: services/ZvGridHTMLXML.cpp ===================================================================
    const String& XMLEncoding() const;
    void SetXMLEncoding(const String& Value);
    THTMLSettings* HTMLSettings() const;
    void SetHTMLSettings(THTMLSettings* Value);

    // ==== Clipboard: services/ZvGridClipboard.cpp ====================================================================
    bool ExcelClipboardFormat() const;
    void SetExcelClipboardFormat(bool Value);

    // ==== Printing: services/ZvGridPrint.cpp =========================================================================
    bool PrinterDriverFix() const;
    void SetPrinterDriverFix(bool Value);
    TPrintSettings* PrintSettings() const;
    void SetPrintSettings(TPrintSettings* Value);

    // ==== Saved column sizes: services/ZvGridLayout.cpp ==============================================================
    TColumnSize* ColumnSize() const;
    void SetColumnSize(TColumnSize* Value);

    // ==== Drag and drop: services/ZvGridDragDrop.cpp =================================================================
    TDragDropSettings* DragDropSettings() const;
    void SetDragDropSettings(TDragDropSettings* Value);

    // ==== Panels and their windows: services/panels/ZvGridPanels.cpp =================================================
    TFooterPanel* FooterPanel() const;
    TSearchPanel* SearchPanel() const;
    THTMLHintWindow* ScrollHintWindow() const;
    TDropList* FilterDropList() const;
    TDropCheckList* FilterDropCheckList() const;
    THeaderDragButton* HeaderDragButton() const;
    TScrollControl* VertScrollControl() const;
    TScrollControl* HorzScrollControl() const;

    // ==== Editor controls: editors/ZvBuiltInEditors.cpp, editors/ZvGridCombo.cpp, editors/ZvGridCheckBox.cpp,
    //      editors/ZvEditBtn.cpp, editors/ZvGridButton.cpp ====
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
    TGridCheckBox* CheckBoxEditor() const;
    TGridEditBtn* EditBtnEditor() const;
    TGridUnitEditBtn* UnitEditBtnEditor() const;
    TGridButton* ButtonEditor() const;

protected:
    TZvGridProperties() = default;
    ~TZvGridProperties() = default;
    TZvGridProperties(const TZvGridProperties&) = delete;
    TZvGridProperties& operator=(const TZvGridProperties&) = delete;

private:
    // ==== The grid these are a part of: ZvGrid.h ====
    TZvStringGrid& Grid();
    const TZvStringGrid& Grid() const;
};
