// The cell drawing engine: visual properties, alignment and cell contents.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLUtil.h"

#include "platform/DrawText.h"
#include "platform/FrameControls.h"
#include "platform/RichText.h"
#include "platform/Themes.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// True for the three cell types that carry no control or graphic of their own. CellPropertiesLook
// uses it to decide whether a property brush of clNone is skipped or copied as is.
bool IsPlainCellType(TCellType t)
{
    return t == TCellType::ctNone || t == TCellType::ctRotated || t == TCellType::ctEmpty;
}

// Only these five looks get the gradient fixed-cell background from PaintFixedCellLook. glClassic,
// glSoft and glListView are not listed, so their fixed cells keep the flat brush plus their own
// edges.
bool IsGradientLook(TGridLook look)
{
    return look == TGridLook::glVUD || look == TGridLook::glXP || look == TGridLook::glVista ||
           look == TGridLook::glWin7 || look == TGridLook::glOffice2007;
}

// Draws with whatever pen the canvas holds and leaves the pen position at (x2, y2), so callers set
// the pen colour first.
void Line(TCanvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// Lines one pixel outside a fixed cell, along the sides its fixed-line options ask for.
void OutsideLines(TCanvas& canvas, const TRect& r, TGridOptions options, TColor color)
{
    // The horizontal lines run from Left - 1 to Right + 1 so they meet the vertical lines at the
    // corners. Bottom and Right are used as they stand, which puts those lines just past the
    // cell's last pixel.
    canvas.Pen()->SetColor(color);
    if (options.Contains(goFixedHorzLine)) {
        Line(canvas, r.Left - 1, r.Top - 1, r.Right + 1, r.Top - 1);
        Line(canvas, r.Left - 1, r.Bottom, r.Right + 1, r.Bottom);
    }
    if (options.Contains(goFixedVertLine)) {
        Line(canvas, r.Left - 1, r.Top - 1, r.Left - 1, r.Bottom + 1);
        Line(canvas, r.Right, r.Top - 1, r.Right, r.Bottom + 1);
    }
}

} // namespace

// ---- Visual properties -----------------------------------------------------------------

TColor TZvStringGrid::MixColors(TColor Color1, TColor Color2, int Percent)
{
    // Percent is the weight of Color1. The order of the tests matters: Percent 100 returns Color1
    // even when it is clNone, while Percent 0 returns Color2 before clNone is looked at.
    if (Percent >= 100) return Color1;
    if (Percent < 1 || Color1 == clNone) return Color2;
    if (Color2 == clNone) return Color1;
    // ColorToRGB turns system colours into concrete RGB before the channels are split.
    const TColor a = ColorToRGB(Color1), b = ColorToRGB(Color2);
    auto mix = [Percent](unsigned c1, unsigned c2) {
        // Worked number: Percent 25, c1 = 200, c2 = 100 gives 0.25 * 200 + 0.75 * 100 = 125.
        const long v = std::lround(Percent / 100.0 * c1 + (1 - Percent / 100.0) * c2);
        return unsigned(std::min<long>(v, 255));
    };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

void TZvStringGrid::GetFontProperties(int ACol, int RCol, bool Remap, TBrush* ABrush, TFont* AFont,
                                      TGridDrawState& AState, int ARow)
{
    // With Remap the caller's RCol is discarded and recomputed from the display column. Without
    // it, RCol is taken as given.
    if (Remap) RCol = RealColIndex(ACol);
    // Fixed cells start from the fixed font, all others from the grid font. Cell properties then
    // override only what they set: a clNone colour, empty style, size 0 or empty name leaves the
    // base value.
    const bool fixed = IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < FixedRows();
    AFont->Assign(fixed ? d->FFixedFont.get() : Font());
    if (auto* props = dynamic_cast<TCellProperties*>(GetGridObject(RCol, ARow))) {
        if (props->FontColor() != clNone) AFont->SetColor(props->FontColor());
        if (!props->FontStyle().Empty()) AFont->SetStyle(props->FontStyle());
        if (props->FontSize() != 0) AFont->SetSize(props->FontSize());
        if (!props->FontName().isEmpty()) AFont->SetName(props->FontName());
    }
    // QueryCellColor runs after the properties, so its handler gets the last word on brush and
    // font.
    QueryCellColor(RCol, ARow, AState, ABrush, AFont);
}

void TZvStringGrid::GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                        bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                        TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                        bool& WW, TCellGradientDirection& GD)
{
    const int fixedCols = FixedCols(), fixedRows = FixedRows();
    const bool normal = ACol >= fixedCols && ARow >= fixedRows;
    // Print fonts apply only when printing with UseDisplayFont off. Otherwise printing uses the
    // screen fonts.
    const bool printFonts = Print && !PrintSettings()->UseDisplayFont();
    if (normal)
        AFont->Assign(printFonts ? PrintSettings()->Font() : Font());
    else
        AFont->Assign(printFonts ? PrintSettings()->FixedFont() : d->FFixedFont.get());

    const int RCol = Remap ? RealColIndex(ACol) : ACol;
    const TMouseActions& mouse = *d->FMouseActions;
    // Row-selection state is kept by real row when disjunct row selection is persistent or enabled
    // rows are in use. Otherwise the display row is the key.
    const int SelRow = (mouse.DisjunctRowSelect() && mouse.RowSelectPersistent()) || d->FUseEnabledRows
                           ? RealRowIndex(ARow)
                           : ARow;

    ABrush->SetColor(clNone);
    AColorTo = AMirrorColor = AMirrorColorTo = clNone;
    const bool ownColor = d->CellPropertiesLook(RCol, ARow, ABrush, AColorTo, AFont, WW, GD);

    // A selected cell's gradient runs vertically whatever direction its properties gave.
    if (AState.Contains(gdSelected)) GD = TCellGradientDirection::GradientVertical;

    if (ABrush->Color() == clNone) d->DefaultCellBrush(ACol, ARow, Print, ABrush);

    const bool fixedLook = IsFixed(ACol, ARow) || ACol < fixedCols || ARow < fixedRows;
    // Fixed cells without a colour of their own get the fixed colour, fixed font and gdFixed on
    // screen only. The gradient colours of looks declared after glClassic apply when printing too.
    if (fixedLook && !ownColor) {
        if (!Print) {
            ABrush->SetColor(FixedColor());
            AFont->Assign(d->FFixedFont.get());
            AState.Include(gdFixed);
        }
        if (int(d->FLook) > int(TGridLook::glClassic)) {
            ABrush->SetColor(d->FVUDGradient[std::size_t(TLookGradient::lgFrom)]);
            AColorTo = d->FVUDGradient[std::size_t(TLookGradient::lgTo)];
            AMirrorColor = d->FVUDGradient[std::size_t(TLookGradient::lgMirrorFrom)];
            AMirrorColorTo = d->FVUDGradient[std::size_t(TLookGradient::lgMirrorTo)];
        }
    }

    // Printing and screen painting each ask their own handler, after defaults and properties, so
    // either handler can override them.
    if (Print)
        FireGetCellPrintColor(RCol, ARow, AState, ABrush, AFont);
    else
        QueryCellColor(RCol, ARow, AState, ABrush, AFont);

    // The handler receives the brush colour through a local copy, which is written back into the
    // brush afterwards.
    if (OnGetCellGradient) {
        TColor color = ABrush->Color();
        OnGetCellGradient(this, ARow, RCol, color, AColorTo, AMirrorColor, AMirrorColorTo, GD);
        ABrush->SetColor(color);
    }

    // These colours are captured after the handlers but before any selection look. The
    // disjunct-cell branch restores them for the current cell.
    const TColor plainBrush = ABrush->Color();
    const TColor plainFont = AFont->Color();

    // Swaps in the selection colours and text colour. It leaves AState alone, so each caller sets
    // the state itself.
    auto selectionLook = [&] {
        ABrush->SetColor(d->FSelectionColor);
        AColorTo = d->FSelectionColorTo;
        AMirrorColor = d->FSelectionMirrorColor;
        AMirrorColorTo = d->FSelectionMirrorColorTo;
        if (d->FSelectionTextColor != clNone) AFont->SetColor(d->FSelectionTextColor);
    };

    const bool body = ACol >= fixedCols && ARow >= fixedRows;
    // The range selection comes with the platform's selected state (which
    // already leaves out the focused cell); the selected-cell list decides alone.
    auto RangeSelected = [&](const TGridDrawState& state) {
        return state.Contains(gdSelected) && !mouse.DisjunctCellSelect();
    };
    const bool selectable = Select && !Print && d->FShowSelection && !fixedLook;
    if (selectable && mouse.DisjunctRowSelect() && body) {
        bool looks;
        // With no mouse press, the stored row selection decides. During a drag, the current row
        // shows selected only when it was not stored and the platform marks it, which toggles it.
        // Other rows show selected when stored or inside the dragged range.
        if (!d->FMouseDown)
            looks = GetRowSelect(SelRow);
        else if (ARow == Row())
            looks = !GetRowSelect(SelRow) && AState.Contains(gdSelected);
        else
            looks = GetRowSelect(SelRow) || AState.Contains(gdSelected);
        if (looks) {
            // The state is replaced as a whole, so gdFocused and gdFixed are dropped for selected
            // rows.
            AState = TGridDrawState{gdSelected};
            selectionLook();
        } else {
            AState.Exclude(gdSelected);
        }
    } else if (selectable && mouse.DisjunctColSelect() && body) {
        const bool colSelected = GetColSelect(ACol);
        // A stored column selection shows except for the current column while the mouse is down.
        // During a press, an unstored column shows selected when the platform's range covers it.
        if (((!d->FMouseDown || Col() != ACol) && colSelected) ||
            (d->FMouseDown && !colSelected && AState.Contains(gdSelected))) {
            AState = TGridDrawState{gdSelected};
            selectionLook();
        }
    } else if ((selectable && (IsSelected(ACol, ARow) || RangeSelected(AState))) ||
               (AState.Contains(gdSelected) && d->FMouseDown && d->FShowSelection)) {
        TColor brush = ABrush->Color();
        if (brush == Color() || !d->FSelectionColorMixer)
            brush = d->FSelectionColor;
        else
            brush = MixColors(d->FSelectionColor, brush, d->FSelectionColorMixerFactor);
        selectionLook();
        ABrush->SetColor(brush);
        AState.Include(gdSelected);
    }

    if (mouse.DisjunctCellSelect() && d->FShowSelection) {
        // One key per cell, made from the display column. For example, row 2, column 3 gives 2 *
        // 65536 + 3 = 131075.
        const int key = ARow * 65536 + ACol;
        if (d->FSelectedCells && d->FSelectedCells->HasValue(key)) {
            selectionLook();
            AState.Include(gdSelected);
        } else if (ACol == Col() && ARow == Row()) {
            AState.Exclude(gdSelected);
            ABrush->SetColor(plainBrush);
            AFont->SetColor(plainFont);
        }
    }

    // The disabled font colour applies to disabled rows when enabled rows are used, or to every
    // cell while the grid itself is disabled.
    if (d->FUseDisabledFont && ((d->FUseEnabledRows && !GetRowEnabled(SelRow)) || !Enabled()))
        AFont->SetColor(d->FDisabledFontColor);

    // With disjunct row selection and no selection gradient, selected cells outside the current
    // row get their brush shaded by 7 percent.
    if (mouse.DisjunctRowSelect() && ARow != Row() && d->FSelectionColorTo == clNone && IsSelected(ACol, ARow))
        ABrush->SetColor(ShadeColorByPercent(ABrush->Color(), 7));

    // Word wrap and alignment come last and by real column. Neither depends on the colours worked
    // out above.
    FireGetWordWrap(RCol, ARow, WW);
    CellAlignment(RCol, ARow, HA, VA);
}

// The look a cell's own properties give it; true when it brings its own background colour.
bool TZvStringGrid::TPrivate::CellPropertiesLook(int RCol, int ARow, TBrush* ABrush, TColor& AColorTo, TFont* AFont,
                                                 bool& WW, TCellGradientDirection& GD)
{
    bool ownColor = false;
    if (auto* props = dynamic_cast<TCellProperties*>(q->GetGridObject(RCol, ARow))) {
        // For cells with a control or graphic, the property brush is copied even when clNone. It
        // does not count as an own colour, so the default brush replaces a clNone value later.
        if (IsPlainCellType(q->GetCellType(RCol, ARow))) {
            if (props->BrushColor() != clNone) {
                ABrush->SetColor(props->BrushColor());
                ownColor = true;
            }
        } else {
            ABrush->SetColor(props->BrushColor());
        }
        if (props->FontColor() != clNone) AFont->SetColor(props->FontColor());
        if (!props->FontStyle().Empty()) AFont->SetStyle(props->FontStyle());
        if (props->FontSize() != 0) AFont->SetSize(props->FontSize());
        if (!props->FontName().isEmpty()) AFont->SetName(props->FontName());
        // Unlike the font fields, word wrap, gradient end colour and direction are overwritten
        // whenever properties exist, even with their default values.
        WW = props->WordWrap();
        AColorTo = props->BrushColorTo();
        GD = props->GradientDirection();
    }
    return ownColor;
}

// A cell without a colour of its own: the grid's colour, the bands' in the body, the fixed colour in
// the fixed rows, columns and footers.
void TZvStringGrid::TPrivate::DefaultCellBrush(int ACol, int ARow, bool Print, TBrush* ABrush)
{
    const int fixedCols = q->FixedCols(), fixedRows = q->FixedRows();
    const int colCount = q->ColCount(), rowCount = q->RowCount();
    ABrush->SetColor(q->Color());
    const TBands& bands = *FBands;
    // One band cycle is the primary rows followed by the secondary rows. With primary 2 and
    // secondary 1, body rows 0 and 1 (counted from the first non-fixed row) get the primary
    // colour, row 2 the secondary, and the pattern repeats.
    const int cycle = bands.PrimaryLength() + bands.SecondaryLength();
    const bool body = ACol >= fixedCols && ACol < colCount + q->NumHiddenColumns() - FFixedRightCols &&
                      ARow >= fixedRows && ARow < rowCount - FFixedFooters;
    // Requiring cycle > 0 keeps the modulo from dividing by zero when both band lengths are 0.
    if (bands.Active() && (!Print || bands.Print()) && body && cycle > 0)
        ABrush->SetColor((ARow - fixedRows) % cycle < bands.PrimaryLength() ? bands.PrimaryColor()
                                                                            : bands.SecondaryColor());
    // This test comes last, so fixed columns, fixed rows, right fixed columns and footers get the
    // fixed colour even where bands would apply.
    if (ACol < fixedCols || ARow < fixedRows || ACol >= colCount - FFixedRightCols ||
        ARow >= rowCount - FFixedFooters)
        ABrush->SetColor(q->FixedColor());
}

void TZvStringGrid::CellAlignment(int RCol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    HAlign = d->FDefaultAlignment;
    VAlign = d->FVAlignment;
    bool formula = false;
    // Automatic numeric alignment looks at the shown value. A formula cell is tested on its
    // calculated text, not on the formula.
    if (d->FAutoNumAlign) {
        String text = GetCellEx(RCol, ARow);
        // A formula is text starting with '=', or text of more than three characters that starts
        // with "|\" and has '=' at index 3.
        if (text.startsWith('=') || (text.size() > 3 && text.startsWith("|\\") && text[3] == '=')) {
            text = CalculatedCellText(RCol, ARow);
            formula = true;
        }
        // Surrounding spaces are trimmed first, so " 12 " still counts as an integer and goes
        // right.
        const int kind = NumberTextType(text.trimmed());
        if (kind == ntInteger || kind == ntDecimal || kind == ntExponent) HAlign = TAlignment::taRightJustify;
    }
    // The cell's property alignment replaces both the default and the numeric alignment, but only
    // for non-formula cells. QueryCellAlignment then has the last word on both axes.
    if (!formula)
        if (auto* props = dynamic_cast<TCellProperties*>(GetGridObject(RCol, ARow))) HAlign = props->Alignment();
    QueryCellAlignment(RCol, ARow, HAlign, VAlign);
}

// ---- Cell contents ----------------------------------------------------------------------

void TZvStringGrid::CellDrawHook(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    // Passes straight to the base grid; nothing is added here.
    TBaseGrid::CellDrawHook(ACol, ARow, ARect, AState);
}

void TZvStringGrid::PaintCellContents(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    TCanvas& canvas = *ACanvas;
    // FCellPaint is shared per-cell state read by the helper painters and by PaintCellText. The
    // previous state is saved here and restored at the end, so it is back in place when this call
    // returns.
    const TCellPaint saved = d->FCellPaint;
    TCellPaint& cell = d->FCellPaint;
    cell = TCellPaint{};
    cell.Canvas = ACanvas;
    const TMouseActions& mouse = *d->FMouseActions;

    // State of the cell.
    d->FCtl3D = !d->FFlat;
    const int RCol = RealColIndex(ACol);
    cell.RCol = RCol;
    cell.DCol = ACol;
    cell.ARow = ARow;
    // The same row key as in GetVisualProperties, minus the enabled-rows case.
    cell.SelRow = mouse.DisjunctRowSelect() && mouse.RowSelectPersistent() ? RealRowIndex(ARow) : ARow;
    cell.FilterGlyph = ARow == FilterDropDownRow() && ColumnOffersFilter(RCol);

    // A cell scroll bar takes the right edge; its position shifts the text.
    if (GetCellType(RCol, ARow) == TCellType::ctScrollbar) {
        // PaintCellScrollBar returns the width it used. Taking it off the right edge keeps text
        // and graphic clear of the bar.
        cell.ScrollPos = GetScrollPosition(RCol, ARow);
        ARect.Right -= d->PaintCellScrollBar(canvas, RCol, ARow, ARect);
    }

    // Visual properties into the canvas.
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TCellGradientDirection gd = TCellGradientDirection::GradientVertical;
    bool ww = d->FWordWrapEx;
    // Screen output, no Select, and remapping on. The brush and font written here are the canvas's
    // own, so their result is what the later painters use.
    GetVisualProperties(ACol, ARow, AState, false, false, true, canvas.Brush(), colorTo, mirror, mirrorTo,
                        canvas.Font(), cell.HAlign, cell.VAlign, ww, gd);
    cell.WordWrap = ww;

    // Fills the graphic, its size, its alignment and whether text is drawn beside it, all into
    // FCellPaint.
    CellGraphicLayout(RCol, ARow, cell.Graphic, cell.GraphicWidth, cell.GraphicHeight, cell.GraphicHAlign,
                      cell.GraphicVAlign, cell.DrawText);
    if (RCol == 0 && cell.Graphic && cell.Graphic->CellType() == TCellType::ctNode)
        cell.GraphicWidth = GetNodeLevel(ARow) * 12 + 4;

    // When no selection colour is configured, unfocused selected cells fall back to the system
    // highlight colour.
    if (AState.Contains(gdSelected) && !AState.Contains(gdFocused) && d->FSelectionColor == clNone)
        canvas.Brush()->SetColor(clHighlight);

    // The zoom factor is added to the point size, so a factor of 2 turns a 9-point font into 11.
    if (d->FZoomFactor != 0) canvas.Font()->SetSize(canvas.Font()->Size() + d->FZoomFactor);
    // The final brush and font colour are recorded. Each sub-painter below may change the canvas,
    // and these values are put back after it.
    cell.CellBrush = canvas.Brush()->Color();
    cell.CellFont = canvas.Font()->Color();
    cell.AState = AState;

    bool fixedLook = IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < FixedRows();
    // When the hover row includes fixed cells, the hovered row's fixed cells paint like body
    // cells.
    if (HoverRow() && ARow == HoverRowIdx() && HoverRowCells().Contains(THoverRowCell::hcFixed)) fixedLook = false;

    // A toolkit style other than the platform's own paints fixed and selected cells itself.
    const bool styled = UsesVCLStyles() && (fixedLook || AState.Contains(gdSelected));

    // Background: the fixed-cell look, the row indicator, list-view headers, modified rows.
    if (fixedLook && !styled && IsGradientLook(d->FLook))
        d->PaintFixedCellLook(canvas, ACol, ARow, ARect, colorTo, mirror, mirrorTo);
    const int indicatorWidth = d->PaintRowIndicator(canvas, RCol, ARow, ARect);
    if (d->FLook == TGridLook::glListView && fixedLook && !d->FFlat && !styled)
        d->PaintListViewHeader(canvas, ACol, ARow, ARect);
    // Marks a modified row with a 4-pixel strip at the right of display column 0. The row is
    // looked up by real row index.
    if (d->FShowModified->Enabled() && ACol == 0 && GetRowModified(RealRowIndex(ARow)))
        FillRectColor(canvas, Rect(ARect.Right - 4, ARect.Top, ARect.Right, ARect.Bottom), d->FShowModified->Color());
    canvas.Brush()->SetColor(cell.CellBrush);

    if (OnCustomCellBkgDraw) OnCustomCellBkgDraw(this, ACanvas, RCol, ARow, AState, ARect, false);

    // Buttons and the indicator narrow the text room. The width is restored after the text, so
    // borders and the graphic get the full cell.
    const TRect beforeButtons = ARect;
    d->PaintAlwaysVisibleButtons(canvas, ACol, ARow, ARect);

    // Text, with an interfaced graphic that paints behind it first.
    cell.Rect = ARect;
    // An interfaced graphic is a cell bitmap that implements ICellDrawing. Its DrawsBehindText
    // decides whether it paints before the text or with the other graphics.
    const auto* interfaced = cell.Graphic && cell.Graphic->CellType() == TCellType::ctInterface
                                 ? dynamic_cast<const ICellDrawing*>(cell.Graphic->CellBitmap())
                                 : nullptr;
    const bool behindText = interfaced && interfaced->DrawsBehindText();
    if (behindText)
        d->PaintInterfacedCell(canvas, cell.Graphic, RCol, ARow,
                               Rect(ARect.Left - 1, ARect.Top - 1, ARect.Right + 1, ARect.Bottom + 1));
    const bool hasGraphic = cell.Graphic != nullptr && cell.GraphicWidth + cell.GraphicHeight > 0;
    const bool customDraw = d->FNoDefaultDraw && (OnDrawCell || OnCustomCellDraw);
    // PaintCellText reads everything from FCellPaint. It is skipped when custom drawing replaces
    // the default, or when a graphic is present and image and text are exclusive.
    if (!customDraw && !(hasGraphic && d->FNoImageAndText)) PaintCellText();
    ARect.Left = beforeButtons.Left;
    ARect.Right = beforeButtons.Right;
    canvas.Brush()->SetColor(cell.CellBrush);
    canvas.Font()->SetColor(cell.CellFont);
    // Borders, edges, graphics and handlers all work on the cell grown by one pixel on each side.
    ARect = Rect(ARect.Left - 1, ARect.Top - 1, ARect.Right + 1, ARect.Bottom + 1);

    // Edges: the cell's borders, the fixed cells' and the tree's lines.
    PaintCellBorders(RCol, ARow, ARect);
    // Past the borders the indicator's room is given back to the edges and the graphic.
    if (indicatorWidth > 0 && ACol == 0 && ARow == Row()) ARect.Left -= indicatorWidth;
    // Receives ARect after the indicator's width has been given back, so the edges cover the whole
    // cell.
    d->PaintFixedCellEdges(canvas, RCol, ARect, fixedLook);
    {
        // The tree and the graphic show mirrored in a grid laid out right to left; a cell's
        // buttons keep their place, where a press finds them.
        TCanvasOrientation orientation(canvas, d->MirrorsCells(), d->MirrorWidth());
        // Tree lines use the mirrored cell rectangle, matching the mirrored canvas orientation.
        d->PaintTreeLines(canvas, RCol, ARow, d->CellMirror(ARect));
        if (cell.Graphic && !behindText) {
            const TCellType kind = cell.Graphic->CellType();
            // Buttons and expand buttons are drawn unmirrored at their layout position, so a press
            // finds them where they appear.
            const bool button = kind == TCellType::ctButton || kind == TCellType::ctBitButton ||
                                kind == TCellType::ctExpand;
            TCanvasOrientation buttons(canvas, d->MirrorsCells() && !button, d->MirrorWidth());
            TRect r = button ? ARect : d->CellMirror(ARect);
            // Fixed cells push their graphic down by one pixel.
            if (fixedLook) r.Top += 1;
            // The text width recorded in FCellPaint lets the graphic be placed relative to the
            // text.
            PaintCellGraphic(ACanvas, RCol, ARow, r, cell.TextWidth);
        }
    }

    if (OnDrawCell) {
        // The cell-draw handler gets the rectangle inset by one pixel at left and top and by the
        // grid line width at right and bottom.
        const TRect r = Rect(ARect.Left + 1, ARect.Top + 1, ARect.Right - GridLineWidth(), ARect.Bottom - GridLineWidth());
        OnDrawCell(this, RCol, ARow, r, AState);
    }
    if (OnCustomCellDraw) OnCustomCellDraw(this, ACanvas, RCol, ARow, AState, ARect, false);

    // Drawn after every handler, so the focus rectangle sits on top.
    d->PaintCellFocusRect(canvas, RCol, ARow, ARect);
    // Column numbers belong to the form designer, which this program does not have.

    d->FCellPaint = saved;
}

// The gradient of a fixed cell: hovered or pressed (with its drop-down button), the active cell's
// header, the sorted column's header, or the look's own.
void TZvStringGrid::TPrivate::PaintFixedCellLook(TCanvas& canvas, int ACol, int ARow, TRect& ARect, TColor colorTo,
                                                 TColor mirror, TColor mirrorTo)
{
    // Relies on PaintCellContents having set FCellPaint.RCol before calling here.
    const int RCol = FCellPaint.RCol;
    const int fixedCols = q->FixedCols(), fixedRows = q->FixedRows();
    auto grad = [&](TLookGradient from, TLookGradient to, TLookGradient mFrom, TLookGradient mTo, TColor border,
                    const TRect& r) {
        DrawGradientBox(canvas, r, FVUDGradient[std::size_t(from)], FVUDGradient[std::size_t(to)],
                        FVUDGradient[std::size_t(mFrom)], FVUDGradient[std::size_t(mTo)], true, border, false,
                        true);
    };
    const TColor hoverBorder = FVUDGradient[std::size_t(TLookGradient::lgHoverBorder)];
    const TColor downBorder = FVUDGradient[std::size_t(TLookGradient::lgDownBorder)];
    auto down = [&](const TRect& r) {
        grad(TLookGradient::lgDownFrom, TLookGradient::lgDownTo, TLookGradient::lgDownMirrorFrom,
             TLookGradient::lgDownMirrorTo, downBorder, r);
    };
    auto hover = [&](const TRect& r) {
        grad(TLookGradient::lgHoverFrom, TLookGradient::lgHoverTo, TLookGradient::lgHoverMirrorFrom,
             TLookGradient::lgHoverMirrorTo, hoverBorder, r);
    };
    // Hovering applies to all fixed cells, only to fixed rows, or only to fixed columns, as
    // FHoverFixedCells chooses.
    const bool hoverAllowed = FHoverFixedCells == THoverFixedCells::hfAll ||
                              (FHoverFixedCells == THoverFixedCells::hfFixedRows && ARow < fixedRows) ||
                              (FHoverFixedCells == THoverFixedCells::hfFixedColumns && ACol < fixedCols);
    // The move index names a column only when the press was on a column header.
    const bool moving = FMoveIndex >= 0 && FMoveIndex == ACol && FMouseDownMove && ARow < fixedRows &&
                        q->MouseCoord(FPressPos.X, FPressPos.Y).Y < fixedRows;
    // While a column is being moved, plain hovering is ignored.
    const bool hovered = FHoverFixedCell.X == ACol && FHoverFixedCell.Y == ARow && FMoveIndex < 0;
    if (hoverAllowed && (hovered || moving) && !FDesignTime) {
        TRect r = ARect;
        // The hover and press gradients reach one pixel lower so they cover the line below the
        // header.
        r.Bottom += 1;
        const bool pressed = FMouseDown || moving;
        const bool dropDown = FControlLook->FixedDropDownButton() && q->FireCanShowFixedDropDown(RCol);
        if (!pressed) {
            hover(r);
        } else if (dropDown) {
            // rest is the cell minus the 16-pixel button, worked out in mirror coordinates. A
            // mirror rectangle from 0 to 100, for example, gives a rest from 0 to 84.
            const TRect button = FixedDropDownButton(r);
            const TRect m = CellMirror(r);
            const TRect rest = CellMirror(Rect(m.Left, r.Top, m.Right - 16, r.Bottom));
            // Whichever part was pressed paints down and the other part hover.
            if (FPushedFixed) {
                down(button);
                hover(rest);
            } else {
                down(rest);
                hover(button);
            }
        } else {
            down(r);
        }
        if (dropDown) {
            // Laid out in the cell's mirror, as the cell's other content: the
            // button ends the cell along the columns.
            const int end = CellMirror(r).Right;
            canvas.Pen()->SetColor(pressed ? downBorder : hoverBorder);
            Line(canvas, PointMirror(end - 16), r.Top, PointMirror(end - 16), r.Bottom);
            DrawMarkerTriangle(canvas, PointMirror(end - 8), r.Top + 8, clBlack);
            TRect text = CellMirror(ARect);
            text.Right -= 16;
            ARect = CellMirror(text);
        }
    } else if (FActiveCellShow && ((ACol == fixedCols - 1 && fixedCols > 0 && ARow == q->Row()) ||
                                   (ARow == fixedRows - 1 && fixedRows > 0 && ACol == q->Col()))) {
        DrawGradientBox(canvas, ARect, FActiveCellColor, FActiveCellColorTo, clNone, clNone, true, clNone,
                        false, true);
    } else if (q->SortSettings()->Column() != -1 && q->SortSettings()->HeaderColor() != clNone &&
               q->SortSettings()->Column() == ACol && ARow == fixedRows - 1 &&
               (ACol >= fixedCols || q->SortSettings()->FixedCols())) {
        DrawGradientBox(canvas, ARect, q->SortSettings()->HeaderColor(), q->SortSettings()->HeaderColorTo(),
                        q->SortSettings()->HeaderMirrorColor(), q->SortSettings()->HeaderMirrorColorTo(), true, clNone,
                        false, true);
    } else if (!FFlat) {
        // The default fixed gradient uses the colours from GetVisualProperties, starting from the
        // current brush.
        DrawGradientBox(canvas, ARect, canvas.Brush()->Color(), colorTo, mirror, mirrorTo, true, clNone, false, true);
        if (FLook == TGridLook::glVista) {
            canvas.Pen()->SetColor(clWhite);
            Line(canvas, ARect.Left, ARect.Top, ARect.Left, ARect.Bottom);
            Line(canvas, ARect.Right - 1, ARect.Top, ARect.Right - 1, ARect.Bottom);
        }
    }
    // Every branch can leave the brush changed, so the cell's brush is put back for the text.
    canvas.Brush()->SetColor(FCellPaint.CellBrush);
}

// The current row's indicator in the first fixed column; the text starts after it. Answers the
// indicator's width, 0 when none is drawn.
int TZvStringGrid::TPrivate::PaintRowIndicator(TCanvas& canvas, int RCol, int ARow, TRect& ARect)
{
    const int indicatorWidth = FRowIndicator && !FRowIndicator->Empty() ? FRowIndicator->Width() : 0;
    // The indicator is hidden when the grid holds only fixed rows and FFixedRowAlways is set.
    const bool showIndicator = RCol == 0 && ARow == q->Row() && q->FixedCols() > 0 && indicatorWidth > 0 &&
                               !(FFixedRowAlways && q->RowCount() == q->FixedRows());
    if (!showIndicator) return 0;
    const int h = FRowIndicator->Height();
    int y = ARect.Top;
    // The vertical place follows the grid-wide FVAlignment, not the cell's own. Cell height 20
    // with a 16-pixel bitmap, centred, gives y = Top + 2.
    if (FVAlignment == TVAlignment::vtaCenter) y = ARect.Top + (ARect.Height() - h) / 2;
    if (FVAlignment == TVAlignment::vtaBottom) y = ARect.Bottom - h;
    DrawBitmapTransparent(canvas, *FRowIndicator, clNone, Bounds(ARect.Left + 2, y, indicatorWidth, h));
    // The indicator starts 2 pixels in, and the text starts 2 pixels past its width.
    ARect.Left += indicatorWidth + 2;
    return indicatorWidth;
}

void TZvStringGrid::TPrivate::PaintListViewHeader(TCanvas& canvas, int ACol, int ARow, const TRect& ARect)
{
    // With themed controls, the header theme paints the cell one pixel taller, topped by a white
    // line. Otherwise a button-face rectangle with a white pen is drawn.
    if (ThemedControls()) {
        TRect r = ARect;
        r.Bottom += 1;
        const bool inside = FHoverFixedCell.X == ACol && FHoverFixedCell.Y == ARow;
        const int part = inside ? HP_HEADERITEM : 3;
        // A hovered cell is hot, or pressed while the mouse is down. Any other cell is normal.
        const int state = !inside ? HIS_NORMAL : FMouseDown ? HIS_PRESSED : HIS_HOT;
        HTHEME theme = OpenThemeData(q, "header");
        DrawThemeBackground(theme, canvas, part, state, r);
        // The theme handle is opened and closed on each call, so none is held between paints.
        CloseThemeData(theme);
        canvas.Pen()->SetColor(clWhite);
        Line(canvas, ARect.Left, ARect.Top, ARect.Right, ARect.Top);
    } else {
        canvas.Brush()->SetColor(clBtnFace);
        canvas.Pen()->SetColor(clWhite);
        canvas.Rectangle(ARect);
        // Rectangle used the button-face brush, so the cell's brush is put back.
        canvas.Brush()->SetColor(FCellPaint.CellBrush);
    }
}

// Editor buttons that show without the editor; the text keeps clear of them.
void TZvStringGrid::TPrivate::PaintAlwaysVisibleButtons(TCanvas& canvas, int ACol, int ARow, TRect& ARect)
{
    const TControlLook& controlLook = *FControlLook;
    // Fixed cells never get these buttons. The helper also returns early when neither kind is set
    // to show.
    if (q->IsFixed(ACol, ARow) || !(controlLook.DropDownAlwaysVisible() || controlLook.SpinButtonsAlwaysVisible()))
        return;
    const int RCol = FCellPaint.RCol;
    // Button look priority: flat if configured, else the platform theme, else classic. A flat grid
    // with a background colour tone overrides all three with the coloured look.
    TButtonLook look = controlLook.FlatButton() ? TButtonLook::blFlat
                       : ThemedControls()       ? TButtonLook::blTheme
                                                : TButtonLook::blClassic;
    if (FFlat && FHasColorTones && FColorTones.Background.BrushColor != clNone)
        look = TButtonLook::blColored;
    bool editable = true;
    // Cells default to editable. A handler that marks them read-only turns the buttons disabled.
    q->QueryCellEditable(RCol, ARow, editable);
    const TButtonState state = editable ? TButtonState::bsNormal : TButtonState::bsDisabled;
    // The buttons end the cell along the columns, where the live editor has them: at the
    // cell's left in a grid laid out right to left.
    TRect inLayout = CellMirror(ARect);
    bool drawn = false;
    {
        TCanvasOrientation orientation(canvas, MirrorsCells(), MirrorWidth());
        // A combo box takes precedence, so at most one kind of button is drawn per cell.
        if (controlLook.DropDownAlwaysVisible() && q->QueryHasComboBox(RCol, ARow)) {
            // The combo button's box is widened by 2 pixels to the left and 1 to the right and
            // top, matching the live editor's frame.
            DrawComboButton(canvas, q, Rect(inLayout.Left - 2, inLayout.Top - 1, inLayout.Right + 1, inLayout.Bottom),
                            look, state, FColorTones);
            drawn = true;
        } else if (controlLook.SpinButtonsAlwaysVisible() && q->QueryHasSpinEdit(RCol, ARow)) {
            DrawSpinButtons(canvas, q, inLayout, look, state, FColorTones);
            drawn = true;
        }
    }
    if (drawn) {
        // Only when a button was drawn does the text lose 16 pixels at the cell's end.
        inLayout.Right -= 16;
        ARect = CellMirror(inLayout);
    }
    canvas.Brush()->SetColor(FCellPaint.CellBrush);
}

// The raised or lined edges of a fixed cell by look, and the outside lines of the right fixed columns.
void TZvStringGrid::TPrivate::PaintFixedCellEdges(TCanvas& canvas, int RCol, const TRect& ARect, bool FixedLook)
{
    // Edges are drawn only for fixed-look cells in a non-flat grid. Looks other than glClassic,
    // glVUD, glXP and glSoft draw nothing here.
    if (FixedLook && !FFlat) {
        TRect r = ARect;
        const TGridOptions options = q->Options();
        switch (FLook) {
        case TGridLook::glClassic: {
            // Classic inset: raised edges on all sides, then a black line along the right and
            // bottom just inside the cell.
            r.Top += 1;
            r.Bottom -= 1;
            r.Left += 1;
            TRect inner = r;
            DrawEdge(canvas, inner, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
            DrawEdge(canvas, inner, EDGE_RAISED, BF_RIGHT | BF_BOTTOM);
            canvas.Pen()->SetColor(clBlack);
            Line(canvas, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
            Line(canvas, r.Right - 1, r.Bottom - 1, r.Left - 1, r.Bottom - 1);
            break;
        }
        case TGridLook::glVUD:
        case TGridLook::glXP:
            // VUD and XP draw a half-tone bottom line when fixed horizontal lines are on, plus a
            // white highlight along the top and left.
            r.Bottom += 1;
            if (options.Contains(goFixedHorzLine)) {
                canvas.Pen()->SetColor(HalfColor(q->FixedColor()));
                Line(canvas, r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
            }
            canvas.Pen()->SetColor(clWhite);
            canvas.Polyline({{r.Right - 2, r.Top + 1}, {r.Left + 1, r.Top + 1}, {r.Left + 1, r.Bottom - 1}});
            break;
        case TGridLook::glSoft:
            // With 3D on, soft fixed cells get a half-tone line and a white highlight for each
            // fixed-line option. Without 3D they get black outside lines instead.
            if (FCtl3D) {
                r.Right += 1;
                r.Bottom += 1;
                if (options.Contains(goFixedHorzLine)) {
                    canvas.Pen()->SetColor(HalfColor(q->FixedColor()));
                    Line(canvas, r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
                    canvas.Pen()->SetColor(clWhite);
                    canvas.Polyline({{r.Right, r.Top + 1}, {r.Left + 1, r.Top + 1}, {r.Left + 1, r.Bottom - 1}});
                }
                if (options.Contains(goFixedVertLine)) {
                    canvas.Pen()->SetColor(HalfColor(q->FixedColor()));
                    Line(canvas, r.Right - 2, r.Top, r.Right - 2, r.Bottom - 1);
                    canvas.Pen()->SetColor(clWhite);
                    Line(canvas, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
                }
            } else {
                OutsideLines(canvas, r, options, clBlack);
            }
            break;
        default: break;
        }
    }

    // Matches the last FFixedRightCols real columns. With 10 columns and 2 right fixed ones, RCol
    // 8 (10 - 8 = 2) and RCol 9 qualify, but RCol 7 does not.
    if (FFixedRightCols > 0 && FFixedRightCols >= q->AllColCount() - RCol &&
        FLook != TGridLook::glClassic && !FCtl3D) {
        OutsideLines(canvas, ARect, q->Options(), FFlat ? TColor(0x808080) : clBlack);
    }
}

void TZvStringGrid::TPrivate::PaintTreeLines(TCanvas& canvas, int RCol, int ARow, const TRect& ARect)
{
    // Tree lines belong only to the first real column of body rows, and only when nodes exist and
    // the tree is shown.
    if (FNumNodes <= 0 || RCol != 0 || ARow < q->FixedRows() || !FCellNode->ShowTree()) return;
    const int indent = FCellNode->NodeIndent();
    const int level = q->GetNodeLevel(ARow);
    // x is the centre of the node's own indent slot. RowIndent 40 with indent 12 gives 40 - 12 + 6
    // + 2 = 36.
    const int x = q->RowIndent(ARow) - indent + indent / 2 + 2;
    const int y = ARect.Top + ARect.Height() / 2;
    canvas.Pen()->SetColor(FCellNode->TreeColor());
    canvas.Pen()->SetWidth(1);
    // Nodes below the top level get a horizontal connector, either to the cell's right edge or to
    // 4 pixels past the row indent.
    if (level > 0) Line(canvas, x, y, FCellNode->ShowTreeFull() ? ARect.Right : q->RowIndent(ARow) + 4, y);
    // Span type 1 draws from the top to the middle. Span type 2 runs past the bottom by 4 pixels
    // to join the next row. Other values draw no vertical line here.
    const int span = q->GetNodeSpanType(ARow);
    if (span == 1) Line(canvas, x, ARect.Top, x, y);
    if (span == 2) Line(canvas, x, ARect.Top, x, ARect.Bottom + 4);
    const bool last = ARow >= q->RowCount() - 1;
    // The row after the last one counts as level 0, which closes every open line at the middle.
    const int nextLevel = last ? 0 : q->GetNodeLevel(ARow + 1);
    // Each ancestor level draws a vertical line one indent further left. With x = 36, indent 12
    // and level 2, the lines are at 24 and 12.
    for (int i = 1; i <= level; ++i) {
        const int lx = x - indent * i;
        // Lines continue into the next row while it still belongs to a tree. Otherwise they stop
        // at the middle, and the inner levels get horizontal closing strokes.
        Line(canvas, lx, ARect.Top, lx, (!last && nextLevel != 0) ? ARect.Bottom + 4 : y);
        if ((last || nextLevel == 0) && i < level) Line(canvas, lx, y, x + indent - indent * i, y);
    }
}

// The focus rectangle around the current cell (around a merged cell's whole area from its base cell).
void TZvStringGrid::TPrivate::PaintCellFocusRect(TCanvas& canvas, int RCol, int ARow, const TRect& ARect)
{
    // No focus rectangle is drawn while the grid lacks focus, under row selection, or when the
    // current cell is fixed.
    if (FHideFocusRect || !q->Focused() || q->Options().Contains(goRowSelect) || q->Row() < q->FixedRows() ||
        q->Col() < q->FixedCols())
        return;
    // Only the base cell of the current merged area draws the rectangle, so it is drawn once,
    // around the base cell's area.
    const TPoint base = q->BaseCell(RCol, ARow);
    if (base.X != q->RealColIndex(q->Col()) || base.Y != q->Row()) return;
    // A grid line width of 1 gives g = 0: the rectangle spans Left to Right - 1. Each extra pixel
    // of line width grows it by one on every side.
    const int g = q->GridLineWidth() - 1;
    canvas.DrawFocusRect(Rect(ARect.Left - g, ARect.Top - g, ARect.Right + g - 1, ARect.Bottom + g - 1));
}

// ---- Rich text ----------------------------------------------------------------------------

void TZvStringGrid::DrawRichTextCell(int RCol, int ARow, TRect Rect, TCanvas* Canvas)
{
    // Rich text shows with its own formats, on the cell's font and text colour.
    if (d->FDesignTime) return;
    const String text = GetCellEx(RCol, ARow);
    // The horizontal text offset applies on both sides of the cell.
    const int inset = d->FXYOffset.X;
    // On a mirrored canvas the text takes its mirrored box and starts at its right.
    const bool mirrored = Canvas->MirrorWidth().has_value();
    // The inset box is turned into device coordinates, because the painter below works unmirrored.
    const TRect r = Canvas->DeviceRect(::Rect(Rect.Left + inset, Rect.Top, Rect.Right - inset, Rect.Bottom));
    // A cell with no room after the inset paints nothing.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    QTextDocument doc;
    // A zero margin starts the text at the box's edge, as the other cell texts do.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(Canvas->Font()->ToQFont());
    LoadRtfIntoDocument(text, doc);
    // A single merged foreground colour across the whole document replaces each run's own colour.
    if (d->RichTextTakesSelectionColour()) {
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        QTextCharFormat colour;
        colour.setForeground(ToQColor(d->FSelectionTextColor));
        all.mergeCharFormat(colour);
    }
    // Right-to-left reading starts each line at the cell's right edge, as the
    // other cell texts do under a right-to-left locale; a paragraph's own left
    // and right alignment swap with it.
    const bool rightToLeft = (BiDiDrawFlags(DT_LEFT, UseRightToLeftReading()) & DT_RTLREADING) != 0;
    if (rightToLeft) {
        QTextOption option = doc.defaultTextOption();
        option.setTextDirection(Qt::RightToLeft);
        doc.setDefaultTextOption(option);
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            QTextCursor at(b);
            QTextBlockFormat f = b.blockFormat();
            // Only paragraphs left on automatic direction are turned right to left. Paragraphs
            // with an explicit direction keep it.
            if (f.layoutDirection() == Qt::LayoutDirectionAuto) f.setLayoutDirection(Qt::RightToLeft);
            at.setBlockFormat(f);
        }
    }
    if (mirrored) {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            QTextCursor at(b);
            QTextBlockFormat f = b.blockFormat();
            const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
            // On a mirrored canvas, left and right alignment swap, and the absolute flag stops the
            // text direction from swapping them again. Centred and justified paragraphs are left
            // as they are. A paragraph with no horizontal flag counts as left and becomes right.
            if (h & Qt::AlignHCenter || h & Qt::AlignJustify) continue;
            const bool right = (h & Qt::AlignRight) != 0;
            f.setAlignment((f.alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute |
                           (right ? Qt::AlignLeft : Qt::AlignRight));
            at.setBlockFormat(f);
        }
    }
    // A fixed width is needed only for wrapping or for alignments that depend on the box width.
    // Otherwise the text keeps its natural unwrapped width.
    if (WordWrap() || rightToLeft || mirrored) doc.setTextWidth(r.Width());
    QPainter* painter = Canvas->Painter();
    // Without a painter on the canvas, nothing is drawn.
    if (!painter) return;
    painter->save();
    // The layout draws from the origin, so the painter is moved to the box's top-left corner.
    painter->translate(r.Left, r.Top);
    QAbstractTextDocumentLayout::PaintContext context;
    // The cell's font colour becomes the text colour for runs that have none of their own.
    context.palette.setColor(QPalette::Text, ToQColor(Canvas->Font()->Color()));
    context.clip = QRectF(0, 0, r.Width(), r.Height());
    // The clip is intersected with any existing one, so text past the cell is cut off.
    painter->setClipRect(context.clip, Qt::IntersectClip);
    doc.documentLayout()->draw(painter, context);
    painter->restore();
}

// A selected rich-text cell shows in the selection's text colour, so it stays readable on the
// selection's brush, unless the grid keeps each run's own colour.
bool TZvStringGrid::TPrivate::RichTextTakesSelectionColour()
{
    const TCellPaint& cell = FCellPaint;
    // The selection colour is used only during a cell paint with a canvas recorded, when run
    // colours are not to be kept, and when a selection text colour is set.
    if (!cell.Canvas || FSelectionRTFKeep || FSelectionTextColor == clNone) return false;
    const TMouseActions& mouse = *FMouseActions;
    // A cell counts as selected by its paint state, its stored row selection (keyed by SelRow) or
    // its stored column selection (keyed by display column).
    return cell.AState.Contains(gdSelected) || (mouse.DisjunctRowSelect() && q->GetRowSelect(cell.SelRow)) ||
           (mouse.DisjunctColSelect() && q->GetColSelect(cell.DCol));
}

// Delegates to RtfPlainText, passing the RTF string through unchanged.
String TZvStringGrid::RichTextPlain(const String& Rtf) { return RtfPlainText(Rtf); }
