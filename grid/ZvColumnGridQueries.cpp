// The column grid's per-cell answers: each query receives a real column
// and reads that column's item; beyond the last item the string grid answers.

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/support/ZvGridUtil.h"

// Answers the grid's per-cell questions from the column item at the given index: editor,
// editability, check values, colors, borders, alignment, formats, masking, filters and width
// limits. When no item exists, the string grid answers. Most queries set a value from the item and
// then pass it to the string grid's version, so the base and its events see that value and can
// change it. Type and graphic queries return early when the base already answered. The fixed-cell
// test and the width limits map shown indexes to stored ones before looking up the item. A normal
// cell lies right of the fixed columns, left of the right-hand fixed columns (hidden columns
// counted), below the fixed rows and above the footers.
bool TZvColumnGrid::IsNormalCell(int ACol, int ARow)
{
    return ACol >= FixedCols() && ACol < ColCount() + NumHiddenColumns() - FixedRightCols() && ARow >= FixedRows() &&
           ARow < RowCount() - FixedFooters();
}

void TZvColumnGrid::QueryEditorType(int ACol, int ARow, TEditorType& AEditor)
{
    if (TGridColumnItem* item = ItemOf(ACol)) {
        // A column's number format becomes the grid's, for every cell of it.
        if (!item->FloatFormat().isEmpty()) SetFloatFormat(item->FloatFormat());
        if (ACol >= FixedCols() && ARow >= FixedRows()) {
            // The item's editor type is only a starting value: the string grid's version runs last
            // with it.
            AEditor = item->Editor();
            // An open edit keeps what its editors were set up with: the
            // entry picked in the one combo, the spin's limits, the link.
            if (d->EditorsFree()) {
                // The column's combo entries and drop-down count go to the grid's combo only while
                // no editor is in use.
                LoadComboList(item->ComboItems(), item->DropDownCount());
                // The column's spin limits, on the grid's one spin editor (made here when missing).
                SetSpinEditorLimits(item->SpinMin(), item->SpinMax(), item->SpinStep());
                SetEditLink(item->EditLink());
                if (ControlLook()) ControlLook()->SetDropDownCount(item->DropDownCount());
            }
        }
    }
    TZvStringGrid::QueryEditorType(ACol, ARow, AEditor);
}

void TZvColumnGrid::QueryCellEditable(int ACol, int ARow, bool& CanEdit)
{
    // Starts false, so cells without an item, cells in fixed areas and cells asked about while
    // loading stay read-only unless the event says otherwise.
    CanEdit = false;
    TGridColumnItem* item = ItemOf(ACol);
    if (item && ACol >= FixedCols() && ARow >= FixedRows() && !Loading()) {
        // A column marked Fixed is never editable, even when it is not read-only.
        CanEdit = !item->ReadOnly() && !item->Fixed();
        // A writable column still has read-only cells of its own.
        if (CanEdit)
            if (const TCellProperties* p = PropsAt(ACol, ARow); p && p->ReadOnly()) CanEdit = false;
    }
    if (OnCanEditCell) {
        // The event gets the cell's base cell, with the row passed before the column.
        const TPoint base = BaseCell(ACol, ARow);
        OnCanEditCell(this, base.Y, base.X, CanEdit);
    }
}

bool TZvColumnGrid::QueryHasComboBox(int ACol, int ARow)
{
    bool result = false;
    // Only edComboEdit and edComboList count as combos, and only outside the fixed rows and
    // columns. The event can still change the answer.
    if (TGridColumnItem* item = ItemOf(ACol); item && ACol >= FixedCols() && ARow >= FixedRows())
        result = item->Editor() == TEditorType::edComboEdit || item->Editor() == TEditorType::edComboList;
    if (OnHasComboBox) OnHasComboBox(this, ACol, ARow, result);
    return result;
}

void TZvColumnGrid::QueryCheckTrue(int ACol, int ARow, String& Value)
{
    // The string grid's value comes first and is replaced only in normal cells of a column with an
    // item, so header and footer cells keep the base's text.
    TZvStringGrid::QueryCheckTrue(ACol, ARow, Value);
    if (TGridColumnItem* item = ItemOf(ACol); item && IsNormalCell(ACol, ARow)) Value = item->CheckTrue();
}

void TZvColumnGrid::QueryCheckFalse(int ACol, int ARow, String& Value)
{
    TZvStringGrid::QueryCheckFalse(ACol, ARow, Value);
    if (TGridColumnItem* item = ItemOf(ACol); item && IsNormalCell(ACol, ARow)) Value = item->CheckFalse();
}

TCellType TZvColumnGrid::GetCellType(int ACol, int ARow)
{
    const TCellType t = TZvStringGrid::GetCellType(ACol, ARow);
    // A type already set for the cell wins. Only an empty type in a normal cell of a data-checkbox
    // column becomes ctDataCheckBox. Nothing is read from items while the grid is being destroyed.
    if (d->FDestroying || t != TCellType::ctEmpty) return t;
    TGridColumnItem* item = ItemOf(ACol);
    if (item && item->Editor() == TEditorType::edDataCheckBox && IsNormalCell(ACol, ARow))
        return TCellType::ctDataCheckBox;
    return t;
}

TCellGraphic* TZvColumnGrid::GetCellGraphic(int ACol, int ARow)
{
    TCellGraphic* own = TZvStringGrid::GetCellGraphic(ACol, ARow);
    if (own || d->FDestroying) return own;
    TGridColumnItem* item = ItemOf(ACol);
    if (!item || item->Editor() != TEditorType::edDataCheckBox || !IsNormalCell(ACol, ARow)) return own;
    // One graphic object is reused for every such cell, so what it holds is whatever the latest
    // call set.
    FCellGraphic->SetCellType(TCellType::ctVirtCheckBox);
    // The box is transparent only when a control look exists and uses the flat style.
    FCellGraphic->SetCellTransparent(ControlLook() && ControlLook()->ControlStyle() == TGridControlStyle::csFlat);
    return FCellGraphic.get();
}

void TZvColumnGrid::QueryFixedCell(int ACol, int ARow, bool& IsFixed)
{
    // Asked by displayed column.
    const int real = RealColIndex(ACol);
    // The item's Fixed flag applies only below the fixed rows and right of the fixed columns. The
    // test uses the shown index, while the lookup uses the stored one.
    if (TGridColumnItem* item = ItemOf(real); item && ACol >= FixedCols() && ARow >= FixedRows())
        IsFixed = item->Fixed();
    TZvStringGrid::QueryFixedCell(ACol, ARow, IsFixed);
}

void TZvColumnGrid::QueryCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    if (TGridColumnItem* item = ItemOf(ACol)) {
        HAlign = ARow < FixedRows() ? item->HeaderAlignment() : item->Alignment();
        // Alignment from the cell's own properties overrides the item's, in header rows as well.
        if (const TCellProperties* p = PropsAt(ACol, ARow)) HAlign = p->Alignment();
    }
    TZvStringGrid::QueryCellAlignment(ACol, ARow, HAlign, VAlign);
}

void TZvColumnGrid::QueryCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    TGridColumnItem* item = ItemOf(ACol);
    if (item && ACol >= FixedCols() && ACol < ColCount() + NumHiddenColumns() - FixedRightCols() &&
        ARow < RowCount() - FixedFooters()) {
        // In an active banded column, the band's coloring is left alone and the item color is not
        // applied.
        const bool banded = item->ShowBands() && Bands() && Bands()->Active();
        // A Fixed item paints in the grid's fixed color, even in header rows.
        if (item->Fixed())
            ABrush->SetColor(FixedColor());
        else if (ARow >= FixedRows() && !banded)
            ABrush->SetColor(item->Color());
        // Header rows take the item's header font, and all other rows take its cell font. Cell
        // properties then replace brush and font colors that are not clNone.
        AFont->Assign(ARow < FixedRows() ? item->HeaderFont() : item->Font());
        if (const TCellProperties* p = PropsAt(ACol, ARow)) {
            if (p->BrushColor() != clNone) ABrush->SetColor(p->BrushColor());
            if (p->FontColor() != clNone) AFont->SetColor(p->FontColor());
        }
    }
    TZvStringGrid::QueryCellColor(ACol, ARow, AState, ABrush, AFont);
}

void TZvColumnGrid::FireGetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    if (TGridColumnItem* item = ItemOf(ACol)) {
        const bool fixedArea = ACol < FixedCols() || ARow < FixedRows() ||
                               ACol >= ColCount() + NumHiddenColumns() - FixedRightCols() ||
                               ARow >= RowCount() - FixedFooters();
        // Fixed areas change only the font, to the print settings' fixed font; the brush is kept.
        if (fixedArea) {
            if (PrintSettings()) AFont->Assign(PrintSettings()->FixedFont());
        } else {
            const TCellProperties* p = PropsAt(ACol, ARow);
            const bool banded = item->ShowBands() && Bands() && Bands()->Active() && Bands()->Print();
            // Unlike the screen colors, a cell's own brush color is used only when bands print.
            // Otherwise the item's print color is used.
            if (item->Fixed())
                ABrush->SetColor(FixedColor());
            else if (!banded)
                ABrush->SetColor(item->PrintColor());
            else if (p && p->BrushColor() != clNone)
                ABrush->SetColor(p->BrushColor());
            // Cell properties refine the print font only when the item has a custom print font. A
            // clNone color, an empty style, a zero size or an empty name each mean keep what the
            // font has.
            if (item->PrintFontCustom()) {
                AFont->Assign(item->PrintFont());
                if (p) {
                    if (p->FontColor() != clNone) AFont->SetColor(p->FontColor());
                    if (!p->FontStyle().Empty()) AFont->SetStyle(p->FontStyle());
                    if (p->FontSize() != 0) AFont->SetSize(p->FontSize());
                    if (!p->FontName().isEmpty()) AFont->SetName(p->FontName());
                }
            } else if (PrintSettings()) {
                AFont->Assign(PrintSettings()->Font());
            }
        }
    }
    TZvStringGrid::FireGetCellPrintColor(ACol, ARow, AState, ABrush, AFont);
}

void TZvColumnGrid::QueryCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    if (TGridColumnItem* item = ItemOf(ACol); item && ACol >= FixedCols() && ARow >= FixedRows()) {
        Borders = item->Borders();
        APen->Assign(item->BorderPen());
    }
    TZvStringGrid::QueryCellBorder(ACol, ARow, APen, Borders);
}

void TZvColumnGrid::FireGetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    if (TGridColumnItem* item = ItemOf(ACol);
        item && item->PrintBorderCustom() && ACol >= FixedCols() && ARow >= FixedRows()) {
        Borders = item->PrintBorders();
        APen->Assign(item->PrintBorderPen());
    }
    TZvStringGrid::FireGetCellPrintBorder(ACol, ARow, APen, Borders);
}

void TZvColumnGrid::FireGetFormat(int ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix)
{
    if (TGridColumnItem* item = ItemOf(ACol)) {
        // The item supplies the sort style, prefix and suffix, and the base call may still change
        // them.
        AStyle = item->SortStyle();
        APrefix = item->SortPrefix();
        ASuffix = item->SortSuffix();
    }
    TZvStringGrid::FireGetFormat(ACol, AStyle, APrefix, ASuffix);
}

String TZvColumnGrid::CellFloatFormat(int ACol, int ARow)
{
    if (TGridColumnItem* item = ItemOf(ACol); item && !item->FloatFormat().isEmpty()) return item->FloatFormat();
    // A column with an item never falls back to the base. When the item's format is empty, the
    // grid-wide FloatFormat is used.
    if (ItemOf(ACol)) return FloatFormat();
    return TZvStringGrid::CellFloatFormat(ACol, ARow);
}

void TZvColumnGrid::FireIsPasswordCell(int ACol, int ARow, bool& IsPassword)
{
    // The header names the column: only the column's cells are masked.
    if (TGridColumnItem* item = ItemOf(ACol); item && IsNormalCell(ACol, ARow)) IsPassword = item->Password();
    TZvStringGrid::FireIsPasswordCell(ACol, ARow, IsPassword);
}

String TZvColumnGrid::GetFormattedCell(int ACol, int ARow)
{
    TGridColumnItem* item = ItemOf(ACol);
    if (!item) return TZvStringGrid::GetFormattedCell(ACol, ARow);
    String format = item->FloatFormat();
    const String text = GetCellEx(ACol, ARow);
    const int kind = NumberTextType(text);
    // Only integer or decimal text counts as a number. The event can change both that flag and the
    // format.
    bool isFloat = !text.isEmpty() && (kind == ntInteger || kind == ntDecimal);
    if (OnGetFloatFormat) OnGetFloatFormat(this, ACol, ARow, isFloat, format);
    // Text is shown unchanged when there is no format or it is not a number.
    if (format.isEmpty() || !isFloat) return text;
    try {
        return Format(format, {GetFloats(ACol, ARow)});
    } catch (const EConvertError&) {
        return text;
    }
}

void TZvColumnGrid::InitialCellProperties(int ACol, int ARow, TCellGradientDirection& GD, bool& WW, TVAlignment& VA,
                                          TAlignment& HA, TColor& MirrorColor, TColor& MirrorColorTo,
                                          TColor& ColorTo, TBrush* ABrush, TFont* AFont)
{
    TGridColumnItem* item = ItemOf(ACol);
    if (!item) {
        TZvStringGrid::InitialCellProperties(ACol, ARow, GD, WW, VA, HA, MirrorColor, MirrorColorTo, ColorTo, ABrush,
                                             AFont);
        return;
    }
    AFont->Assign(item->Font());
    ABrush->SetColor(item->Color());
    ColorTo = clNone;
    // No gradient end color is set, and the direction starts as vertical.
    GD = TCellGradientDirection::GradientVertical;
    HA = ARow < FixedRows() ? item->HeaderAlignment() : item->Alignment();
    VA = VAlignment();
    WW = WordWrap();
    // The fixed-cell test is asked by shown column; a hidden one answers from its item.
    const bool fixed = IsHiddenColumn(ACol)
                           ? ACol < FixedCols() || ARow < FixedRows() || item->Fixed()
                           : IsFixed(DisplColIndex(ACol), ARow);
    // Fixed cells and banded columns get no brush color of their own.
    if (fixed || (Bands() && Bands()->Active() && item->ShowBands())) {
        ABrush->SetColor(clNone);
        ColorTo = clNone;
    }
}

bool TZvColumnGrid::QueryColumnFilter(int Column)
{
    TStringList* list = FilterValues();
    // The list is left unsorted before the base fills it, so the item's entries stay in the order
    // they have in the item.
    if (list) list->SetSorted(false);
    TZvStringGrid::QueryColumnFilter(Column);
    TGridColumnItem* item = ItemOf(Column);
    // Without item filter entries, the base's list stands and false is returned.
    if (!item || item->Filter()->Count() == 0 || !list) return false;
    list->Clear();
    for (int i = 0; i < item->Filter()->Count(); ++i) {
        const String line = item->Filter()->Strings(i);
        const int eq = line.indexOf(QLatin1Char('='));
        // For an entry of the form name=condition, only the part before the first '=' is listed.
        // For example, Large=>100 lists as Large.
        list->Add(eq >= 0 ? line.left(eq) : line);
    }
    return true;
}

bool TZvColumnGrid::ColumnOffersFilter(int Column)
{
    const TGridColumnItem* item = ItemOf(Column);
    return item && item->Filter()->Count() > 0;
}

void TZvColumnGrid::SelectFilterValue(int Column, int ItemIndex)
{
    Q_UNUSED(Column);
    // The column argument is ignored; the column is the one whose filter drop-down was opened. It
    // is forgotten at the end whether or not an entry matched.
    const int c = d->OpenFilterColumn();
    TGridColumnItem* item = ItemOf(c);
    if (item && ItemIndex >= 0 && ItemIndex < item->Filter()->Count()) {
        const String line = item->Filter()->Strings(ItemIndex);
        const int eq = line.indexOf(QLatin1Char('='));
        const String display = eq >= 0 ? line.left(eq) : line;
        // Without '=', the whole line is both the shown text and the condition.
        String condition = eq >= 0 ? line.mid(eq + 1) : line;
        if (FAutoFilterDisplay) item->SetHeader(display);
        // With automatic update, filtering is switched off before the condition changes and back
        // on afterwards.
        if (AutoFilterUpdate()) SetFilterActive(false);
        if (OnFilterSelect) OnFilterSelect(this, c, ItemIndex, display, condition);
        if (Filter()) {
            TFilterData* data = Filter()->GetColFilter(c);
            data->SetCondition(condition);
            data->SetCaseSensitive(item->FilterCaseSensitive());
        }
        if (AutoFilterUpdate()) {
            SetFilterActive(true);
            // The row moves to the first non-fixed row only when there are rows below the fixed
            // ones and no fixed row is being kept alone.
            if (RowCount() != FixedRows() && !(RowCount() == 1 && FixedRowAlways())) SetRow(FixedRows());
            FireFilterDone();
        }
    }
    d->ForgetOpenFilterColumn();
}

void TZvColumnGrid::ConstrainColumnSize(int ACol, int& AWidth)
{
    if (TGridColumnItem* item = ItemOf(RealColIndex(ACol))) {
        // A limit of zero or less is off. The minimum is applied before the maximum, so the
        // maximum wins when they cross: min 80 and max 50 turn a width of 60 into 80 and then 50.
        if (item->MinSize() > 0 && AWidth < item->MinSize()) AWidth = item->MinSize();
        if (item->MaxSize() > 0 && AWidth > item->MaxSize()) AWidth = item->MaxSize();
    }
    TZvStringGrid::ConstrainColumnSize(ACol, AWidth);
}

void TZvColumnGrid::ConstrainAutoColumnSize(int ACol, int& AWidth)
{
    if (TGridColumnItem* item = ItemOf(RealColIndex(ACol))) {
        // The same rule applies to automatic sizing, using the item's separate auto limits.
        if (item->AutoMinSize() > 0 && AWidth < item->AutoMinSize()) AWidth = item->AutoMinSize();
        if (item->AutoMaxSize() > 0 && AWidth > item->AutoMaxSize()) AWidth = item->AutoMaxSize();
    }
    TZvStringGrid::ConstrainAutoColumnSize(ACol, AWidth);
}
