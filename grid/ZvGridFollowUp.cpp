// What follows a scroll (background, editors, cell controls, a linked grid),
// the controls placed in cells, the balloon tool window, the simulated cell
// click and the small handlers the grid gives its editors.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

#include "grid/ZvGridBalloon.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/DrawText.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/ScopeGuard.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int BalloonErrorIcon = 3;
constexpr int BalloonTitleLimit = 255;
constexpr int BalloonWidthLimit = 320;

} // namespace

// ---- The balloon tool window ---------------------------------------------------------------------------
TGridBalloonWindow::TGridBalloonWindow(TComponent* AOwner) : THintWindow(AOwner)
{
    SetColor(clInfoBk);
    FHideTimer = std::make_unique<TTimer>(nullptr);
    FHideTimer->SetEnabled(false);
    FHideTimer->OnTimer = [this](TObject*) { Hide(); };
}

TGridBalloonWindow::~TGridBalloonWindow() = default;

void TGridBalloonWindow::AddTool(const TRect& ToolArea, int Icon, const String& Title)
{
    FHasTool = true;
    FToolArea = ToolArea;
    FIcon = Icon < 0 || Icon > 3 ? 0 : Icon;
    FTitle = Title.left(BalloonTitleLimit);
}

void TGridBalloonWindow::SetDelays(int Initial, int Reshow, int AutoHide)
{
    if (Initial != -1) FInitialDelay = Initial;
    if (Reshow != -1) FReshowDelay = Reshow;
    if (AutoHide != -1) FAutoHideDelay = AutoHide;
}

void TGridBalloonWindow::SetAlpha(int Alpha)
{
    FAlpha = std::clamp(Alpha, 0, 255);
    if (HandleAllocated()) Handle()->setWindowOpacity(FAlpha / 255.0);
}

void TGridBalloonWindow::Popup(TPoint ScreenPos, const String& Title, const String& Text, int Icon)
{
    FTitle = Title.left(BalloonTitleLimit);
    FText = Text;
    FIcon = Icon < 0 || Icon > 3 ? 0 : Icon;
    Canvas()->Font()->SetStyle(TFontStyle::fsBold);
    const int titleWidth = Canvas()->TextWidth(FTitle) + (FIcon ? 20 : 0);
    Canvas()->Font()->SetStyle(TFontStyles());
    TRect body = CalcHintRect(BalloonWidthLimit, FText, nullptr);
    const int width = std::max(titleWidth, body.Width()) + 16;
    const int height = body.Height() + Canvas()->TextHeight(QStringLiteral("Ag")) + 16;
    SetCaption(FText);
    SetBoundsRect(Rect(ScreenPos.X, ScreenPos.Y + 16, ScreenPos.X + width, ScreenPos.Y + 16 + height));
    ShowAtBounds();
    FShown = true;
    if (HandleAllocated()) Handle()->setWindowOpacity(FAlpha / 255.0);
    FHideTimer->SetEnabled(false);
    FHideTimer->SetInterval(unsigned(AutoHideDelay()));
    FHideTimer->SetEnabled(true);
}

void TGridBalloonWindow::Hide()
{
    FHideTimer->SetEnabled(false);
    FShown = false;
    ReleaseHandle();
}

void TGridBalloonWindow::Paint()
{
    TCanvas& c = *Canvas();
    const TRect r = ClientRect();
    c.Brush()->SetStyle(TBrushStyle::bsSolid);
    c.Brush()->SetColor(Color());
    c.Pen()->SetColor(clBlack);
    c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 8, 8);
    int x = r.Left + 6;
    const int y = r.Top + 4;
    if (FIcon != 0) {
        const TColor marks[] = {clNone, clBlue, clYellow, clRed};
        c.Brush()->SetColor(marks[FIcon]);
        c.Ellipse(x, y + 1, x + 14, y + 15);
        x += 20;
    }
    c.Brush()->SetStyle(TBrushStyle::bsClear);
    c.Font()->SetColor(clInfoText);
    c.Font()->SetStyle(TFontStyle::fsBold);
    c.TextOut(x, y, FTitle);
    c.Font()->SetStyle(TFontStyles());
    TRect body = Rect(r.Left + 6, y + c.TextHeight(QStringLiteral("Ag")) + 4, r.Right - 6, r.Bottom - 4);
    DrawText(c, FText, body, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// ---- Balloons of the grid --------------------------------------------------------------------------------
void TZvStringGrid::BalloonInit()
{
    if (d->FBalloonInitialised) return;
    d->FBalloonInitialised = true;
    d->CreateBalloonWindow();
    // The text is asked from the grid whenever the balloon shows.
    d->AddBalloonTool(BalloonErrorIcon, String(), QStringLiteral("ToolTipText"));
    d->FBalloonWindow->SetDelays(d->FBalloon->InitialDelay(), d->FBalloon->ReshowDelay(), d->FBalloon->AutoHideDelay());
    if (d->FBalloon->Transparency() != 0)
        SetWindowTransparency(d->FBalloonWindow, clNone, 255 - d->FBalloon->Transparency(), TRect{});
    d->FBalloonTimer = std::make_unique<TTimer>(nullptr);
    d->FBalloonTimer->SetEnabled(false);
    d->FBalloonTimer->OnTimer = [this](TObject*) { d->BalloonTimerTick(); };
}

void TZvStringGrid::TPrivate::AddBalloonTool(int Icon, const String&, const String& Title)
{
    if (!FBalloonWindow) return;
    FBalloonWindow->AddTool(q->ClientRect(), Icon, Title);
}

void TZvStringGrid::TPrivate::CreateBalloonWindow()
{
    if (!FBalloonWindow) FBalloonWindow = new TGridBalloonWindow(q);
}

void TZvStringGrid::TPrivate::DestroyBalloonWindow()
{
    if (!FBalloonWindow) return;
    FBalloonWindow->Hide();
    delete FBalloonWindow;
    FBalloonWindow = nullptr;
}

void TZvStringGrid::BalloonDone()
{
    d->FBalloonTimer.reset();
    d->DestroyBalloonWindow();
    d->FBalloonInitialised = false;
    d->FBalloonPointerCell = {-1, -1};
}

void SetWindowTransparency(TWinControl* Window, TColor, int Alpha, const TRect&)
{
    if (auto* balloon = dynamic_cast<TGridBalloonWindow*>(Window)) {
        balloon->SetAlpha(Alpha);
        return;
    }
    if (Window && Window->HandleAllocated()) Window->Handle()->setWindowOpacity(std::clamp(Alpha, 0, 255) / 255.0);
}

// The pointer resting on a cell shows its balloon after the initial delay;
// reaching another cell hides it.
void TZvStringGrid::TPrivate::BalloonPointerMoved(int X, int Y)
{
    if (!FBalloonWindow || !FBalloonTimer) return;
    // A merged area is one cell: moving within it keeps its balloon.
    TGridCoord cell = q->MouseCoord(X, Y);
    if (cell.X >= 0 && cell.Y >= 0) {
        const TPoint base = q->BaseCell(q->RealColIndex(cell.X), cell.Y);
        cell = {q->DisplColIndex(base.X), base.Y};
    }
    if (cell.X == FBalloonPointerCell.X && cell.Y == FBalloonPointerCell.Y) return;
    const bool wasShowing = FBalloonWindow->Showing();
    FBalloonWindow->Hide();
    FBalloonPointerCell = cell;
    FBalloonTimer->SetEnabled(false);
    if (cell.X < 0 || cell.Y < 0) return;
    const TGridBalloonWindow* balloon = FBalloonWindow;
    FBalloonTimer->SetInterval(unsigned(wasShowing ? balloon->ReshowDelay() : balloon->InitialDelay()));
    FBalloonTimer->SetEnabled(true);
}

void TZvStringGrid::TPrivate::BalloonTimerTick()
{
    FBalloonTimer->SetEnabled(false);
    const TGridCoord cell = FBalloonPointerCell;
    if (!FBalloonWindow || cell.X < 0 || cell.Y < 0 || cell.X >= q->ColCount() || cell.Y >= q->RowCount()) return;
    String title, text;
    int icon = BalloonErrorIcon;
    if (!q->CellBalloonText(cell.X, cell.Y, title, text, icon) || text.isEmpty()) return;
    const TRect r = q->CellRect(cell.X, cell.Y);
    FBalloonWindow->Popup(q->ClientToScreen(TPoint{r.Left + 4, r.Bottom - 12}), title, text, icon);
}

// ---- After a scroll ------------------------------------------------------------------------------------
// The cells the fixed background picture lies over now, by displayed index.
TRect TZvStringGrid::TPrivate::BackgroundCellRange()
{
    const TBitmap* picture = FBackGround->Bitmap();
    const int left = FBackGround->Left(), top = FBackGround->Top();
    const TGridCoord from = q->MouseCoord(left, top);
    const TGridCoord to = q->MouseCoord(left + picture->Width(), top + picture->Height());
    auto clampCol = [this](int c) { return c < 0 ? q->ColCount() - 1 : c; };
    auto clampRow = [this](int r) { return r < 0 ? q->RowCount() - 1 : r; };
    return Rect(std::max(0, from.X), std::max(0, from.Y), clampCol(to.X), clampRow(to.Y));
}

void TZvStringGrid::TopLeftChangeHook()
{
    // The slim bars and the footer's columns follow the scroll position.
    for (int direction : {0, 1})
        if (TCustomControl* bar = d->ScrollControl(direction)) bar->Invalidate();
    UpdateFooter();
    const TBitmap* picture = d->FBackGround->Bitmap();
    const bool hasPicture = picture && !picture->Empty();
    const bool fixedPicture = hasPicture && d->FBackGround->Display() == TBackGroundDisplay::bdFixed;
    TRect was;
    if (fixedPicture) {
        // The cells that showed the picture before the scroll have moved by the scroll's amount.
        const TRect now = d->BackgroundCellRange();
        const int dx = d->FPrevLeftCol - LeftCol(), dy = d->FPrevTopRow - TopRow();
        was = Rect(now.Left + dx, now.Top + dy, now.Right + dx, now.Bottom + dy);
    }

    TBaseGrid::TopLeftChangeHook();

    const TGridRect sel = Selection();
    if (d->FSelectionRectangle && sel.Bottom > sel.Top) Invalidate();
    if (fixedPicture) {
        const TRect now = d->BackgroundCellRange();
        RepaintRect(TGridRect{std::max(0, was.Left), std::max(0, was.Top), was.Right, was.Bottom});
        RepaintRect(TGridRect{now.Left, now.Top, now.Right, now.Bottom});
    }
    const bool gradient = d->FBackGround->Display() == TBackGroundDisplay::bdGradientHorz ||
                          d->FBackGround->Display() == TBackGroundDisplay::bdGradientVert;
    if ((hasPicture && d->FBackGround->Display() == TBackGroundDisplay::bdTile) ||
        (gradient && d->FBackGround->ColorTo() != clNone))
        Invalidate();

    // Only the text editor scrolls with its cell; every other editor's edit
    // ends as any change under it does: checked first, an accepted value into
    // its own cell, a refused one dropped. A refusal scrolling its own cell
    // back into view leaves the editor to the check that refused.
    if (d->FInEditMode && d->FCurrentEditor != TEditorType::edNormal && !d->FValidating) d->EndOpenEdit();

    if (d->FScrollType != TScrollType::ssNormal) {
        SyncFlatVertScrollInfo();
        SyncFlatHorzScrollInfo();
    }
    UpdateFooter();
    CellControlsUpdate(false);

    d->FPrevLeftCol = LeftCol();
    d->FPrevTopRow = TopRow();
    if (d->FDesignTime) Invalidate();

    if (TZvStringGrid* linked = d->FSyncGrid->Grid()) {
        if (d->FSyncGrid->ScrollVertical() && linked->RowCount() > TopRow() && linked->TopRow() != TopRow())
            linked->SetTopRow(std::max(linked->FixedRows(), TopRow()));
        if (d->FSyncGrid->ScrollHorizontal() && linked->ColCount() > LeftCol() && linked->LeftCol() != LeftCol())
            linked->SetLeftCol(std::max(linked->FixedCols(), LeftCol()));
    }
    for (int direction : {0, 1})
        if (TCustomControl* bar = d->ScrollControl(direction)) bar->Invalidate();
}

// ---- Controls placed in cells ------------------------------------------------------------------------------
void TZvStringGrid::CellControlsUpdate(bool Rebuild)
{
    if (!HandleAllocated() || !d->FCellControls) return;
    d->FollowCellScrollBar();
    if (Rebuild) {
        d->FCellControls->Clear();
        for (int r = 0; r < RowCount(); ++r)
            for (int c = 0; c < AllColCount(); ++c)
                if (const TCellProperties* p = PropsAt(c, r); p && p->Control())
                    d->FCellControls->AddControl(c, RealRowIndex(r), p->Control());
    }
    if (d->FCellControls->Count() == 0) return;

    // The list keeps real columns and real rows; the view needs displayed ones.
    std::vector<TControl*> shown;
    const int lastCol = LeftCol() + VisibleColCount();
    const int lastRow = TopRow() + VisibleRowCount();
    for (int i = 0; i < d->FCellControls->Count(); ++i) {
        TControlItem* item = d->FCellControls->GetControl(i);
        TControl* control = item ? item->FObject : nullptr;
        if (!control) continue;
        const bool hidden = IsHiddenColumn(item->FX) || IsHiddenRow(item->FY);
        const int col = hidden ? -1 : DisplColIndex(item->FX);
        const int row = hidden ? -1 : DisplRowIndex(item->FY);
        const bool normal = col >= FixedCols() && row >= FixedRows();
        if (hidden || (normal && (col < LeftCol() || col > lastCol || row < TopRow() || row > lastRow))) {
            control->SetVisible(false);
            continue;
        }
        if (!normal) continue;
        const TRect r = MergedAreaRect(item->FX, row);
        if (r.Width() <= 0 || r.Height() <= 0) {
            control->SetVisible(false);
            continue;
        }
        control->SetBounds(r.Left - 1, r.Top - 1, r.Width() + 1, r.Height() + 1);
        control->SetVisible(true);
        shown.push_back(control);
    }
    // Resizing by one pixel and back makes a control repaint over the cell.
    for (TControl* control : shown) {
        control->Invalidate();
        control->SetWidth(control->Width() + 1);
        control->SetWidth(control->Width() - 1);
    }
}

// ---- The simulated click -------------------------------------------------------------------------------------
void TZvStringGrid::SimulateCellClick(int ACol, int ARow)
{
    const TRect r = CellRect(ACol, ARow);
    d->FForceSelect = true;
    TMouseEvent down = std::move(OnMouseDown);
    TMouseEvent up = std::move(OnMouseUp);
    OnMouseDown = nullptr;
    OnMouseUp = nullptr;
    const TScopeExit restore([&] {
        OnMouseDown = std::move(down);
        OnMouseUp = std::move(up);
        d->FForceSelect = false;
    });
    MouseDown(TMouseButton::mbLeft, TShiftState(), r.Left + 2, r.Top + 2);
    // The press may scroll a partly shown cell into view: release over where it is now.
    const TRect after = CellRect(ACol, ARow);
    MouseUp(TMouseButton::mbLeft, TShiftState(), after.Left + 2, after.Top + 2);
}

// ---- Small handlers -------------------------------------------------------------------------------------------
void TZvStringGrid::Select() { CellSelectHook(Col(), Row()); }

TZvCellEditor* TZvStringGrid::GetDateTimePicker() { return CellEditor(TEditorType::edDateEdit); }

void TZvStringGrid::BandsChanged(TObject*) { Invalidate(); }

// The marks of modified cells are painted in the first column.
void TZvStringGrid::ShowModifiedChanged(TObject*) { RepaintCol(0); }

// A grid being loaded makes its balloon window once it is shown, not for each stored setting.
void TZvStringGrid::BalloonEnableChanged(TObject*)
{
    if (d->FLoading) return;
    if (d->FBalloon->Enable())
        BalloonInit();
    else
        BalloonDone();
}

void TZvStringGrid::UnitEditChanged(TObject*, const String& NewUnit)
{
    if (OnUnitChanged) OnUnitChanged(this, Col(), Row(), NewUnit);
}

// ---- Accessors ----------------------------------------------------------------------------------------------
TGridBalloonWindow* TZvStringGrid::BalloonWindow() const { return d->FBalloonWindow; }
TGridBalloonWindow* TZvStringGrid::RejectionBalloon() const { return d->FRejectionBalloon; }

// ---- The snapshot a cell drag carries -----------------------------------------------------------------------------
TForm* TZvStringGrid::SelectionToForm(TGridRect ARect)
{
    const QImage whole = PaintToImage();
    // The area is cut along the columns, from their start edge: mirrored in a
    // grid laid out right to left, where the cells' lines run on their left.
    const TRect a = d->CellMirror(CellRect(ARect.Left, ARect.Top));
    const TRect b = d->CellMirror(CellRect(ARect.Right, ARect.Bottom));
    const int left = std::min(a.Left, b.Left) + 1, top = std::min(a.Top, b.Top) + 1;
    const int right = std::max(a.Right, b.Right) + 2, bottom = std::max(a.Bottom, b.Bottom) + 2;
    const TRect area = d->CellMirror({left, top, right + 1, bottom + 1});
    QImage part = whole.copy(area.ToQRect());
    {
        // Cut from the fixed column or row, the snapshot keeps the fixed cells' edge.
        QPainter painter(&part);
        const TColor line = ColorToRGB(GridFixedLineColor());
        painter.setPen(QColor(GetRValue(line), GetGValue(line), GetBValue(line)));
        const int start = d->MirrorsCells() ? part.width() - 1 : 0;
        if (ARect.Left == 0 && FixedCols() > 0 && Options().Contains(goFixedHorzLine))
            painter.drawLine(start, 0, start, part.height() - 1);
        if (ARect.Top == 0 && FixedRows() > 0 && Options().Contains(goFixedVertLine))
            painter.drawLine(0, 0, part.width() - 1, 0);
    }
    TForm* form = d->NewDragPictureForm();
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, part.width(), part.height());
    auto* picture = new TImage(form);
    picture->SetParent(form);
    picture->SetAlign(TAlign::alClient);
    picture->Picture()->SetImage(part);
    // See-through, as the drag's shadow of the cells.
    form->Handle()->setWindowOpacity(192.0 / 255.0);
    return form;
}
