// The floating footer: its painting by style, and the column its hints and clicks name.

#include "grid/services/panels/ZvFooterPanel.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"

#include "platform/Forms.h"
#include "platform/Messages.h"
#include "platform/ScopeGuard.h"

#include <QPainter>
#include <QRegularExpression>

namespace {
// The grid keeps its last row out of its own cells while this footer shows
// it: the row is let through while the footer draws it, and kept out again.
auto ShowLastRow(TZvStringGrid& Grid)
{
    const bool hidden = Grid.HideLastRow();
    Grid.SetHideLastRow(false);
    return TScopeExit([&Grid, hidden] { Grid.SetHideLastRow(hidden); });
}
}  // namespace

TFooterPanel::TFooterPanel(TComponent* AOwner, TZvStringGrid* AGrid)
    : TCustomControl(AOwner), FGrid(AGrid) {}   // everything it shows is read from the grid at each paint

template <class TVisit>
void TFooterPanel::ForEachColumn(TVisit Visit) const
{
    // Under the grid's columns: from the right edge in a grid laid out right to left.
    const bool mirrored = FGrid->UseRightToLeftAlignment();
    const int width = FGrid->ClientWidth();
    int x = 0;
    const auto visit = [&](int c) {
        const int w = FGrid->ColWidths(c);
        Visit(c, mirrored ? width - x - w : x, w);
        x += w;
    };
    for (int c = 0; c < FGrid->FixedCols() && c < FGrid->ColCount(); ++c) visit(c);
    for (int c = std::max(FGrid->LeftCol(), FGrid->FixedCols()); c < FGrid->ColCount(); ++c) visit(c);
}

int TFooterPanel::ColumnsWidth() const
{
    int w = 0;
    ForEachColumn([&](int, int, int Width) { w += Width; });
    return w;
}

int TFooterPanel::ColumnAt(int X) const
{
    int found = -1;
    ForEachColumn([&](int c, int Left, int Width) {
        if (found < 0 && X >= Left && X < Left + Width) found = c;
    });
    return found;
}

String TFooterPanel::FillTemplate(TZvStringGrid& Grid, const String& Template, int ARow)
{
    static const QRegularExpression placeholder(QStringLiteral("<#([^>]*)>"));
    String out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(Template); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += Template.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        bool ok = false;
        const int col = m.captured(1).trimmed().toInt(&ok);
        if (ok && col >= 0 && col < Grid.ColCount() && ARow >= 0 && ARow < Grid.RowCount())
            out += Grid.GetCellEx(Grid.RealColIndex(col), ARow);
    }
    return out + Template.mid(from);
}

void TFooterPanel::CreateWnd()
{
    TCustomControl::CreateWnd();
    const TFloatingFooter& footer = *FGrid->FloatingFooter();
    SetHeight(footer.Visible() ? footer.Height() : 0);
    if (FGrid->OnCreatedFloatingFooter) FGrid->OnCreatedFloatingFooter(FGrid);
}

void TFooterPanel::DrawGridCell(TCanvas& Canvas, int ACol, int ARow, const TRect& R)
{
    TZvStringGrid& g = *FGrid;
    QPainter* painter = Canvas.Painter();
    if (!painter) return;   // painted only while the panel paints
    // The grid paints a displayed column in its own coordinates, where a
    // normal cell above or left of the fixed cells is clipped away and a
    // merged cell takes its whole area: the painter is moved so that the
    // cell lands on R. The merged area is reckoned from the column widths
    // and row heights, so it holds for a row far out of the grid's view.
    // (Clear of the fixed columns: at their left in a grid laid out right to left.)
    const int dx = g.UseRightToLeftAlignment() ? -g.FixedColsWidth() : g.FixedColsWidth(), dy = g.FixedRowsHeight();
    TRect at{R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
    if (g.IsMergedCell(g.RealColIndex(ACol), ARow)) at = g.CellRect(ACol, ARow);
    painter->save();
    painter->translate(R.Left - at.Left, R.Top - at.Top);
    const TScopeExit restore([painter] { painter->restore(); });
    g.PaintCell(&Canvas, ACol, ARow, at, TGridDrawState{gdFixed});
}

void TFooterPanel::PaintPreviewBox(TCanvas& Canvas, int W)
{
    const TRect box{0, 0, W, ClientHeight()};
    Canvas.Brush()->SetColor(FGrid->FloatingFooter()->Color());
    Canvas.FillRect(box);
    Canvas.Pen()->SetColor(clWhite);
    Canvas.MoveTo(box.Left, box.Bottom - 1);
    Canvas.LineTo(box.Left, box.Top);
    Canvas.LineTo(box.Right - 1, box.Top);
    Canvas.Pen()->SetColor(0x808080);
    Canvas.LineTo(box.Right - 1, box.Bottom - 1);
    Canvas.LineTo(box.Left, box.Bottom - 1);
    Canvas.Brush()->SetColor(FGrid->Color());
    Canvas.FillRect(TRect{W, 0, ClientWidth(), ClientHeight()});
}

void TFooterPanel::PaintLastRow(TCanvas& Canvas, int W)
{
    TZvStringGrid& g = *FGrid;
    const int row = g.RowCount() - 1;
    Canvas.Brush()->SetColor(g.FloatingFooter()->Color());
    Canvas.FillRect(TRect{0, 0, W, ClientHeight()});
    Canvas.Brush()->SetColor(g.Color());
    Canvas.FillRect(TRect{W, 0, ClientWidth(), ClientHeight()});
    if (row < 0) return;
    const bool vert = g.Options().Contains(goFixedVertLine), horz = g.Options().Contains(goFixedHorzLine);
    const TGridLook look = g.Look();
    const bool whiteEdge = vert && !g.Flat() &&
                           (look == TGridLook::glSoft || look == TGridLook::glVUD || look == TGridLook::glXP ||
                            look == TGridLook::glVista);
    // The separators first: a merged cell drawn after them covers the lines inside it.
    ForEachColumn([&](int c, int Left, int Width) {
        const TRect r{Left, 0, Left + Width, ClientHeight()};
        if (whiteEdge) {
            Canvas.Pen()->SetColor(clWhite);
            Canvas.MoveTo(r.Left, r.Top);
            Canvas.LineTo(r.Left, r.Bottom);
        }
        if (horz) {
            Canvas.Pen()->SetColor(g.GridLineColor());
            Canvas.MoveTo(r.Left, r.Top);
            Canvas.LineTo(r.Right, r.Top);
        }
        if (vert) {
            const bool scrollable = c >= g.FixedCols();
            Canvas.Pen()->SetColor(scrollable && look != TGridLook::glVista ? TColor(0x808080) : g.GridLineColor());
            Canvas.MoveTo(r.Right - 1, r.Top);
            Canvas.LineTo(r.Right - 1, r.Bottom);
        }
    });
    // The grid keeps its last row out of its own cells while this footer shows it; here it is drawn.
    const auto rehide = ShowLastRow(g);
    ForEachColumn([&](int c, int Left, int Width) {
        const int real = c < g.FixedCols() ? c : g.RealColIndex(c);
        if (!g.IsBaseCell(real, row)) return;
        TRect r{Left, 0, Left + Width, ClientHeight()};
        // A merged cell takes the width of every shown column it spans.
        if (g.IsMergedCell(real, row)) r.Right = r.Left + g.CellRect(c, row).Width();
        TBrush brush;
        TFont font;
        brush.SetColor(clNone);
        if (g.OnGetCellColor) g.OnGetCellColor(&g, row, real, TGridDrawState{gdFixed}, &brush, &font);
        if (brush.Color() != clNone) {
            Canvas.Brush()->SetColor(brush.Color());
            Canvas.FillRect(r);
        }
        const TColor own = g.GetColors(real, row);
        if (own != clNone) {
            Canvas.Brush()->SetColor(own);
            Canvas.FillRect(r);
        }
        if (g.OnFooterPaint) g.OnFooterPaint(this, real, &Canvas, r);
        else DrawGridCell(Canvas, c, row, r);
    });
}

void TFooterPanel::Paint()
{
    TZvStringGrid& g = *FGrid;
    TCanvas& canvas = *Canvas();
    const TFloatingFooter& footer = *g.FloatingFooter();
    const int W = ColumnsWidth();
    const TRect client = ClientRect();
    switch (footer.FooterStyle()) {
    case TFooterStyle::fsFixedLastRow: PaintLastRow(canvas, W); break;
    case TFooterStyle::fsColumnPreview: {
        PaintPreviewBox(canvas, W);
        const int col = footer.Column();
        if (col >= 0 && col < g.ColCount() && g.Row() >= 0 && g.Row() < g.RowCount()) {
            const TRect box{0, 0, W, client.Bottom};
            // The preview shows the cell's own text colour, not the selection's.
            const TColor selectionText = g.SwapSelectionTextColor(clNone);
            const TScopeExit restore([&g, selectionText] { g.SwapSelectionTextColor(selectionText); });
            if (g.OnFooterPaint) {
                g.OnFooterPaint(this, col, &canvas, box);
            } else {
                const auto rehide = ShowLastRow(g);
                DrawGridCell(canvas, col, g.Row(), box);
            }
        }
        break;
    }
    case TFooterStyle::fsCustomPreview: {
        PaintPreviewBox(canvas, W);
        const TRect box{2, 2, W - 2, client.Bottom};
        canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        if (g.Designing()) canvas.TextOut(box.Left, box.Top, footer.CustomTemplate());
        else g.DrawMarkupText(canvas, FillTemplate(g, footer.CustomTemplate(), g.Row()), box, false, false);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        break;
    }
    case TFooterStyle::fsCustomPaint:
        if (g.OnFooterPaint) g.OnFooterPaint(this, footer.Column(), &canvas, client);
        break;
    }
    if (footer.BorderColor() != clNone) {
        canvas.Pen()->SetColor(footer.BorderColor());
        canvas.MoveTo(0, 0);
        canvas.LineTo(W, 0);
    }
}

void TFooterPanel::CMHintShow(TMessage& Message)
{
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    const bool show = FGrid->FloatingFooter()->ShowHint();
    const int col = info ? ColumnAt(info->CursorPos.X) : -1;
    if (col >= 0 && info && FGrid->OnGridHint) {
        String text = info->HintStr;
        FGrid->OnGridHint(FGrid, FGrid->RowCount() - 1, col, text);
        info->HintStr = text;
    }
    FLastHintCol = show ? col : -1;
    Message.Result = show && col >= 0 ? 0 : 1;
}

void TFooterPanel::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const int col = ColumnAt(X);
    if (FGrid->FloatingFooter()->ShowHint() && FLastHintCol >= 0 && col != FLastHintCol) {
        // A new column under the pointer asks for its own hint.
        if (Application) Application->CancelHint();
        FLastHintCol = col;
    }
}

void TFooterPanel::MouseLeave()
{
    TCustomControl::MouseLeave();
    FLastHintCol = -1;
}

void TFooterPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    const int col = ColumnAt(X);
    if (FGrid->OnClick) FGrid->OnClick(FGrid);
    if (FGrid->OnClickCell) FGrid->OnClickCell(FGrid, FGrid->RowCount() - 1, col);
}
