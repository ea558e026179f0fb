// Cell text measuring, formatted and saved text, and small grid hooks.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLUtil.h"

#include "platform/DrawText.h"
#include "platform/RichText.h"
#include "platform/SysUtils.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>


// ---- Formatted and saved text ---------------------------------------------------------------

String TZvStringGrid::GetFormattedCell(int ACol, int ARow)
{
    // Without an OnGetFloatFormat handler, the stored text is returned as is.
    String text = GetCellEx(ACol, ARow);
    if (!OnGetFloatFormat) return text;
    const int numberKind = NumberTextType(text);
    // Only text classified as integer, decimal or exponent is offered for formatting.
    if (numberKind != ntInteger && numberKind != ntDecimal && numberKind != ntExponent) return text;
    bool isFloat = true;
    String format = d->FFloatFormat;
    OnGetFloatFormat(this, ACol, ARow, isFloat, format);
    // The handler can keep the stored text by clearing isFloat or by returning an empty format.
    if (!isFloat || format.isEmpty()) return text;
    try {
        // A 'd' anywhere in the format string selects the cell's integer value; any other format
        // gets its float value.
        if (format.contains('d'))
            return Format(format, {GetInts(ACol, ARow)});
        return Format(format, {GetFloats(ACol, ARow)});
    } catch (const std::exception&) {
        // A format that does not suit the value shows the text as stored.
        return text;
    }
}

// A formula's calculated text here is the cell's text as GetCellEx gives it.
String TZvStringGrid::CalculatedCellText(int ACol, int ARow) { return GetCellEx(ACol, ARow); }

String TZvStringGrid::CellTextToSave(int ACol, int ARow)
{
    // SaveVirtCells chooses the displayed, formatted text over the stored text.
    String text = SaveVirtCells() ? GetFormattedCell(ACol, ARow) : GetGridCell(ACol, ARow);
    if (text.isEmpty()) {
        const TCellType kind = GetCellType(ACol, ARow);
        // An empty check box cell is saved as whatever text QueryCheckTrue or QueryCheckFalse
        // supplies.
        if (kind == TCellType::ctCheckBox || kind == TCellType::ctTriStateCheckBox) {
            bool checked = false;
            if (kind == TCellType::ctCheckBox) {
                // A plain check box reads its state by the real row index.
                GetCheckBoxState(ACol, RealRowIndex(ARow), checked);
            } else if (const TCellGraphic* g = GetCellGraphic(ACol, ARow)) {
                // A tri-state box counts as checked only when its state is cbChecked; any other
                // state is saved as unchecked.
                checked = g->CellCheckBoxState() == TCheckBoxState::cbChecked;
            }
            if (checked)
                QueryCheckTrue(ACol, ARow, text);
            else
                QueryCheckFalse(ACol, ARow, text);
        }
    }
    const int kind = CellTextKind(text, d->FEnableHTML);
    // HTML loses its tags unless SaveWithHTML is set.
    if (kind == ctHTML && !SaveWithHTML()) text = StripHTMLTags(text);
    if (kind == ctRichText) {
        // Kept rich text has its line breaks removed, so it stays on one line of the file;
        // otherwise it is converted to plain text.
        if (SaveWithRTF()) {
            text.remove('\r');
            text.remove('\n');
        } else {
            text = RichTextPlain(text);
        }
    }
    // OnSaveCell sees the converted text last and may change it.
    if (OnSaveCell) OnSaveCell(this, ACol, ARow, text);
    return text;
}

void TZvStringGrid::StoreLoadedCell(int ACol, int ARow, const String& Value)
{
    String value = Value;
    // OnLoadCell may change the value before it is stored.
    if (OnLoadCell) OnLoadCell(this, ACol, ARow, value);
    SetGridCell(ACol, ARow, value);
}

// The file writers and readers report their progress here; the grid itself has nothing to do.
void TZvStringGrid::ExportNotification(TGridExportState, int) {}   // a hook for grids that show progress
void TZvStringGrid::ImportNotification(TGridImportState, int) {}   // a hook for grids that show progress

// The text editor reports each change here, for grids that follow the typing.
void TZvStringGrid::InplaceEditChangeHook(const String&, int) {}   // a hook for grids that follow the typing

// ---- Hooks -------------------------------------------------------------------------------------

void TZvStringGrid::FireSelectionChanged(int ALeft, int ATop, int ARight, int ABottom)
{
    // Only these three looks repaint the selected range here; the changed flag is set for every
    // look.
    if (d->FLook == TGridLook::glVista || d->FLook == TGridLook::glWin7 || d->FLook == TGridLook::glOffice2007)
        RepaintRect(TGridRect{ALeft, ATop, ARight, ABottom});
    d->FSelectionChanged = true;
    if (OnSelectionChanged) OnSelectionChanged(this, ALeft, ATop, ARight, ABottom);
}

// Both take the stored row; the row operations without nodes count displayed
// rows, so rows hidden above would otherwise shift the one that is touched.
void TZvStringGrid::AutoInsertRow(int ARow)
{
    // Without nodes, the row is inserted at its displayed index. With nodes, a row with no parent
    // gets a normal row, and any other row gets a child row.
    if (d->FNumNodes == 0) {
        InsertRows(DisplRowIndex(ARow), 1);
    } else if (GetParentRow(DisplRowIndex(ARow)) < 0) {
        InsertNormalRow(ARow);
    } else {
        InsertChildRow(ARow, false);
    }
}

void TZvStringGrid::AutoDeleteRow(int ARow)
{
    // The displayed index is taken before anything is removed.
    const int shown = DisplRowIndex(ARow);
    if (d->FNumNodes > 0) {
        if (GetParentRow(shown) < 0)
            RemoveNormalRow(shown);
        else
            RemoveChildRow(ARow);
    } else if (RowCount() - FixedRows() - d->FFixedFooters != 1 || d->FFixedRowAlways) {
        RemoveRows(shown, 1);
    } else {
        // The only normal row stays, emptied, so the grid keeps a row to type in.
        ClearRows(shown, 1);
    }
    // The handler gets the stored index.
    if (OnAutoDeleteRow) OnAutoDeleteRow(this, ARow);
}

void TZvStringGrid::FireFilterDone()
{
    if (OnFilterDone) OnFilterDone(this);
}

void TZvStringGrid::FireFixedEdit(int ACol, int ARow, TStringList* Values, TGridFixedCellEditor& AEditor)
{
    if (OnFixedEdit) OnFixedEdit(this, ACol, ARow, AEditor, Values);
}

// ---- Measuring ----------------------------------------------------------------------------------

TPoint TZvStringGrid::GetCellTextSize(int ACol, int ARow, bool ReserveButton, bool Wrap)
{
    // The displayed column drives fonts and the rectangle; the real column drives the text.
    const int c = DisplColIndex(ACol);
    String text = GetFormattedCell(ACol, ARow);
    int kind = CellTextKind(text, d->FEnableHTML);
    TCanvas& canvas = *Canvas();
    TBrush brush;
    TGridDrawState state;
    GetFontProperties(c, ACol, false, &brush, canvas.Font(), state, ARow);
    // Fixed cells are measured bold when the active-cell font is bold and active cells are shown.
    if ((ACol < FixedCols() || ARow < FixedRows()) && d->FActiveCellShow &&
        d->FActiveCellFont->Style().Contains(TFontStyle::fsBold))
        canvas.Font()->SetStyle(canvas.Font()->Style() + TFontStyles{TFontStyle::fsBold});
    // The zoom factor is added to the font's size.
    if (d->FZoomFactor != 0) canvas.Font()->SetSize(canvas.Font()->Size() + d->FZoomFactor);
    if (kind == ctFormula) {
        // A formula is measured by its calculated text, reclassified by kind.
        text = CalculatedCellText(ACol, ARow);
        kind = CellTextKind(text, d->FEnableHTML);
    }

    TRect r = CellRect(c, ARow);
    r.Left += d->FXYOffset.X;
    r.Top += d->FXYOffset.Y;
    // The offset is taken off the right and bottom as well, unless it applies to the top-left
    // only.
    if (!d->FXYOffsetTopLeftOnly) {
        r.Right -= d->FXYOffset.X;
        r.Bottom -= d->FXYOffset.Y;
    }
    // A reserved button takes 17 pixels from the right.
    if (ReserveButton) r.Right -= 17;

    TPoint size{};
    if (kind == ctHTML) {
        // Unwrapped markup gets a width of 65535 so no line breaks; the height is always left
        // open. The result adds 2 to each side.
        if (!Wrap) r.Right = 65535;
        r.Bottom = 65535;
        const TSize s = DrawMarkupText(canvas, text, r, true, true);
        size = {s.cx + 2, s.cy + 2};
    } else if (kind == ctRichText) {
        // Measured as it is painted: with its own formats, on the cell's font.
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(canvas.Font()->ToQFont());
        LoadRtfIntoDocument(text, doc);
        // A width is set only when wrapping, and never below 1.
        if (Wrap) doc.setTextWidth(std::max(1, r.Width()));
        // Four pixels under the last line keep its descenders clear of the cell's bottom edge.
        size = {int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())) + 4};
    } else {
        int angle = 0;
        const bool rotated = IsRotated(ACol, ARow, angle);
        if (Wrap) {
            r = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
            // While this cell is being edited, a trailing line break gets a "w" after it, so the
            // empty last line the editor shows is measured too.
            if (d->FInEditMode && ACol == RealColIndex(Col()) && ARow == Row() && text.endsWith('\n')) text += "w";
            unsigned flags = DT_CALCRECT | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
            // Rotated text is measured on one line; other text is word-wrapped.
            flags |= rotated ? DT_SINGLELINE : DT_WORDBREAK;
            TRect m = r;
            const int h = DrawTextEx(canvas, text, m, flags);
            size = {m.Width(), h};
        } else {
            // A URL shown without its scheme is measured without it.
            if (d->FURLShow && !d->FURLFull && kind == ctPlain && IsURLText(text)) StripURLScheme(text);
            QStringList lines;
            if (d->FMultilinecells)
                lines = text.split(QRegularExpression("\r\n|\n|\r"));
            else
                lines = {text};
            int widest = 0;
            for (const String& line : lines) widest = std::max(widest, canvas.TextWidth(line));
            // The width is the widest line's width; the height is the height of "gh" times the
            // line count. For example, 3 lines at 16 pixels give 48.
            size = {widest, canvas.TextHeight("gh") * int(lines.size())};
        }
        if (rotated) {
            const double a = angle * M_PI / 180.0;
            const int s1 = int(size.Y * std::sin(a)), k1 = int(size.X * std::cos(a));
            const int k2 = int(size.Y * std::cos(a)), s2 = int(size.X * std::sin(a));
            // At 45° with size (100,20): s1=14, k1=70, k2=14 and s2=70, which gives (68,68). At
            // 90° the result is (Y+12, X+12).
            size = {std::abs(std::abs(s1) - std::abs(k1)) + 12, std::abs(std::abs(k2) - std::abs(s2)) + 12};
        }
    }
    return size;
}

// ---- Balloons ----------------------------------------------------------------------------------

bool TZvStringGrid::CellBalloonText(int ACol, int ARow, String& Title, String& Text, int& Icon)
{
    // With balloons disabled, no text is given and false is returned.
    if (!d->FBalloon->Enable()) return false;
    // A merged cell's balloon comes from its base cell, which every later call uses.
    const TPoint base = BaseCell(RealColIndex(ACol), ARow);
    const int rc = base.X, rr = base.Y;
    String text = GetCellEx(rc, rr);
    switch (CellTextKind(text, d->FEnableHTML)) {
    case ctHTML: text = StripHTMLTags(text); break;
    case ctRichText: text = RichTextPlain(text); break;
    case ctUnicode: text = DecodeUnicodeCellText(text); break;
    default: break;
    }
    // Leading line breaks and tabs are dropped, and the remaining tabs become spaces.
    int first = 0;
    while (first < text.size() && (text[first] == '\r' || text[first] == '\n' || text[first] == '\t')) ++first;
    text = text.mid(first);
    text.replace('\t', ' ');
    // Longer text is cut to 2045 characters plus "...", which is 2048 in all.
    if (text.size() > 2048) text = text.left(2045) + "...";
    Title.clear();
    Icon = 1;
    String bt, bx;
    int bi = 1;
    // A balloon set on the cell replaces the text and supplies the title and icon; the icon is 1
    // otherwise.
    if (IsBalloon(rc, rr, bt, bx, bi)) {
        Title = bt;
        text = bx;
        Icon = bi;
    }
    if (OnCellBalloon) OnCellBalloon(this, rc, rr, Title, text, Icon);
    // An empty title becomes a single space, and a title over 100 characters is cut to 97 plus
    // "...".
    if (Title.isEmpty()) Title = " ";
    if (Title.size() > 100) Title = Title.left(97) + "...";
    Text = text;
    return true;
}

void TZvStringGrid::RotatedTextRect(TRect& Rect, int Angle, const String& Text, TAlignment HAlign,
                                    TVAlignment VAlign)
{
    // One "w" more gives the turned box the slack the upright text has at its end.
    const TSize extent = Canvas()->TextExtent(Text + u'w');
    // The text area is inset by 2 pixels on each side.
    Rect = TRect{Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2};
    const double a = Angle * std::numbers::pi / 180.0;
    const auto projected = [](double v) { return std::abs(int(v)); };
    // These are the text extent's projections on the turned axes. At 90°, CW and CH come to 0, SW
    // is the width and SH is the height.
    const int CW = projected(std::cos(a) * extent.cx), SH = projected(std::sin(a) * extent.cy);
    const int SW = projected(std::sin(a) * extent.cx), CH = projected(std::cos(a) * extent.cy);
    RotatedTextOrigin(Rect, int(HAlign), int(VAlign), Angle, CH, SW, SH, CW);
}

int TZvStringGrid::RowLineCount(int ARow)
{
    // Without columns, or without multiline cells, a row counts as one line.
    if (ColCount() <= 0 || !Multilinecells()) return 1;
    int lines = 1;
    // The row's count is the largest line count over all its columns, and at least 1.
    for (int i = 0; i < ColCount(); ++i) lines = std::max(lines, LineCountOf(GetCellEx(RealColIndex(i), ARow), true));
    return lines;
}

void TZvStringGrid::InvalidateCellRange(TGridRect R)
{
    // Without a window handle there is nothing to invalidate.
    if (!HandleAllocated()) return;
    const TRect a = CellRect(R.Left, R.Top), b = CellRect(R.Right, R.Bottom);
    // The corners are combined with min and max, so the range is covered whichever corner lies
    // left. For example, corner cells at 100..150 and 0..50 give 0..150.
    InvalidateRect(TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                         std::max(a.Bottom, b.Bottom)});
}

// The room a cell's text offset takes across and down: the offset on both sides, or only on the top-left one.
int TZvStringGrid::TotalXOffset() const { return d->FXYOffsetTopLeftOnly ? d->FXYOffset.X : 2 * d->FXYOffset.X; }

// For example, a Y offset of 3 takes 3 pixels with the top-left-only setting and 6 without it.
int TZvStringGrid::TotalYOffset() const { return d->FXYOffsetTopLeftOnly ? d->FXYOffset.Y : 2 * d->FXYOffset.Y; }
