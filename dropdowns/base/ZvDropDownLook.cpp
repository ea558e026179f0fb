// The drop-down edit's layout (text beside the button, minimum height), its
// border looks, the focused look of a non-editable edit, and its label.
#include "dropdowns/base/ZvCustomDropDown.h"

#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvDropDownDraw.h"
#include "platform/DrawText.h"
#include "platform/Forms.h"
#include "platform/FrameControls.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>

// ---- Layout ------------------------------------------------------------------------------
void TZvCustomDropDown::CreateWnd()
{
    TEdit::CreateWnd();
    // The frame is set first: the edit rect and the button bounds both depend on FBorderStyle.
    ApplyFrame();
    UpdateEditRect();
    UpdateButtonBounds();
}

void TZvCustomDropDown::SetBorderStyle(TBorderStyle value)
{
    // Setting the same style again does nothing.
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    ApplyFrame();
    if (HandleAllocated()) UpdateButtonBounds();
}

void TZvCustomDropDown::ApplyFrame()
{
    if (!HandleAllocated()) return;
    // The frame is set only when the widget is a QLineEdit; bsNone turns it off.
    if (auto* edit = qobject_cast<QLineEdit*>(Handle())) edit->setFrame(FBorderStyle != TBorderStyle::bsNone);
}

void TZvCustomDropDown::UpdateEditRect()
{
    // Take left to right, framed, a 17-wide button, client 100 by 20: FEditRect is (1,1,80,21) and
    // the margins are (0,0,19,0). Without a frame the rect is (2,3,80,21) and the margins are
    // (2,0,19,0).
    const int bw = FButton ? FButton->Width() : 0;
    const bool framed = FBorderStyle != TBorderStyle::bsNone;
    const int edge = framed ? 0 : 2;
    // The text keeps clear of the arrow button; without a frame it keeps the
    // frame's room on the far side instead of touching the edge. Mirrored,
    // the button ends the edit at its left, as the spin and button edits do.
    if (UseRightToLeftAlignment()) {
        FEditRect = Rect(bw + 3, framed ? 1 : 3, ClientWidth() - (framed ? 1 : 2), ClientHeight() + 1);
        SetTextMargins(Rect(bw + 2, 0, edge, 0));
    } else {
        FEditRect = Rect(framed ? 1 : 2, framed ? 1 : 3, ClientWidth() - bw - 3, ClientHeight() + 1);
        SetTextMargins(Rect(edge, 0, bw + 2, 0));
    }
}

int TZvCustomDropDown::MinimumEditHeight() const
{
    const int h = QFontMetrics(Font()->ToQFont()).height();
    const int s = QFontMetrics(QGuiApplication::font()).height();
    // Take a font 16 high and an application font 13 high: 16 + 13/4 gives 19.
    return h + std::min(h, s) / 4;
}

void TZvCustomDropDown::UpdateButtonBounds()
{
    const int m = MinimumEditHeight();
    // A too-short edit only gets its height here; the button and edit rect are not placed in this
    // call.
    if (Height() < m) {
        SetHeight(m);
    } else if (FButton) {
        const bool mirrored = UseRightToLeftAlignment();
        const int bw = FButton->FixedWidth();
        if (FBorderStyle != TBorderStyle::bsNone) {
            // Framed, the button is inset by 3 in the flat look and by 4 otherwise. At width 120
            // with a 17-wide non-flat button, it sits at x 99, y 0, with height Height()-4.
            // Mirrored, x is just the inset.
            const int a = FFlatLook ? 3 : 4;
            FButton->SetBounds(mirrored ? a : Width() - bw - a, FFlatLook ? 2 : 0, bw, Height() - a);
        } else {
            // Without a frame the button sits flush at the edge, 1 down, 2 shorter than the edit.
            FButton->SetBounds(mirrored ? 0 : Width() - bw, 1, bw, Height() - 2);
        }
        UpdateEditRect();
    }
    Invalidate();
}

void TZvCustomDropDown::WMSize(TWMSize& Message)
{
    TEdit::WMSize(Message);
    UpdateButtonBounds();
}

void TZvCustomDropDown::CMBiDiModeChanged(TMessage& Message)
{
    TEdit::CMBiDiModeChanged(Message);
    if (HandleAllocated()) UpdateButtonBounds();
}

void TZvCustomDropDown::CMFontChanged(TMessage& Message)
{
    TEdit::CMFontChanged(Message);
    if (HandleAllocated()) UpdateEditRect();
}

void TZvCustomDropDown::CMEnabledChanged(TMessage& Message)
{
    TEdit::CMEnabledChanged(Message);
    if (FButton) FButton->SetEnabled(Enabled());
}

void TZvCustomDropDown::CMVisibleChanged(TMessage& Message)
{
    TEdit::CMVisibleChanged(Message);
    // The label follows the edit's visibility only when it has a caption.
    if (FLabel && !LabelCaption().isEmpty()) FLabel->SetVisible(Visible());
}

// ---- Look ---------------------------------------------------------------------------------
bool TZvCustomDropDown::IsHot() const
{
    // The edit is hot while the pointer is over it or while it is the screen's active control.
    return FMouseInControl || Screen->ActiveControl() == this;
}

TColor TZvCustomDropDown::BorderFrameColor() const
{
    // Take a border colour red and a focus colour blue: the frame is red when unfocused and blue
    // when focused. With only the focus colour blue, an unfocused edit gets clNone.
    if (!Enabled() && FThemed && FDisabledBorder) return clSilver;
    if (FBorderColor != clNone && (!Focused() || FFocusBorderColor == clNone)) return FBorderColor;
    if (FFocusBorderColor != clNone) return Focused() ? FFocusBorderColor : clNone;
    return clNone;
}

void TZvCustomDropDown::RepaintBorder()
{
    // An enabled edit with no flat look and no border colours draws no border of its own, so
    // nothing is repainted.
    if (Enabled() && !FFlatLook && FBorderColor == clNone && FFocusBorderColor == clNone) return;
    Invalidate();
    // The button takes the focused look while the edit is hot.
    if (FButton) FButton->Button()->SetFocused(IsHot());
}

void PaintOverWidget(QWidget* widget, const std::function<void(TCanvas&)>& paint)
{
    if (!widget) return;
    // A QPainter on a widget belongs in that widget's paint event; the callers check InPaintEvent
    // before calling this.
    QPainter painter(widget);
    TCanvas canvas;
    canvas.BeginPaint(&painter);
    paint(canvas);
    canvas.EndPaint();
}

bool TZvCustomDropDown::InPaintEvent() const
{
    const QEvent* event = CurrentQtEvent();
    // True only while the event being handled is a paint event and the handle exists.
    return HandleAllocated() && event && event->type() == QEvent::Paint;
}

void TZvCustomDropDown::DrawBorder()
{
    if (!HandleAllocated()) return;
    // Outside a paint event, the border is only invalidated; WMPaint then calls this again while
    // painting.
    if (!InPaintEvent()) {
        Invalidate();
        return;
    }
    PaintOverWidget(Handle(), [this](TCanvas& canvas) {
        const TRect r = Rect(0, 0, Width(), Height());
        const TColor frame = BorderFrameColor();
        if (frame != clNone) {
            canvas.Brush()->SetColor(frame);
            canvas.FrameRect(r);
            return;
        }
        // Custom colours whose result is clNone, such as only a focus colour while unfocused, draw
        // nothing and leave the line edit's own border.
        if (FBorderColor != clNone || FFocusBorderColor != clNone) return;
        // The flat look: a sunken edge while hot, the surface's own colour otherwise, and
        // inside it one more frame that hides the line edit's own border.
        TRect e = r;
        const bool hot = IsHot();
        canvas.Brush()->SetColor(hot ? clBtnFace : (Parent() ? Parent()->Color() : clBtnFace));
        if (hot) {
            // BF_ADJUST shrinks `e` past the sunken edge, so the frame below lands just inside it.
            DrawEdge(canvas, e, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        } else {
            canvas.FrameRect(e);
            e = Rect(e.Left + 1, e.Top + 1, e.Right - 1, e.Bottom - 1);
        }
        canvas.FrameRect(e);
    });
}

void TZvCustomDropDown::WMPaint(TWMPaint& Message)
{
    TEdit::WMPaint(Message);
    DrawFocusedText();
    // Every paint draws the border again: it stands over the line edit's own painting.
    if (FBorderColor != clNone || FFocusBorderColor != clNone || (!Enabled() && FDisabledBorder) || FFlatLook)
        DrawBorder();
}

void TZvCustomDropDown::DrawFocusedText()
{
    // The highlight is drawn only for a focused, non-editable edit with FFocusHighlight set.
    if (FEditorEnabled || !Focused() || !FFocusHighlight || !HandleAllocated()) return;
    if (!InPaintEvent()) {
        Invalidate();
        return;
    }
    PaintOverWidget(Handle(), [this](TCanvas& canvas) {
        const int bw = FButton ? FButton->Width() : 0;
        // The box keeps clear of the button. At width 120, height 22 and a 17-wide button, left to
        // right gives (2,2,102,20).
        TRect r = UseRightToLeftAlignment() ? Rect(bw + 1, 2, Width() - 2, Height() - 2)
                                            : Rect(2, 2, Width() - bw - 1, Height() - 2);
        canvas.Brush()->SetColor(clHighlight);
        canvas.Pen()->SetColor(clBlack);
        canvas.Rectangle(r);
        // The text is inset 2 from the left and 3 from the right of the box.
        r.Left += 2;
        r.Right -= 3;
        canvas.SetFont(Font());
        canvas.Font()->SetColor(clHighlightText);
        canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        DrawText(canvas, Text(), r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    });
}

void TZvCustomDropDown::DrawSelectionBackground(TCanvas& Canvas, const TRect& R, int Segment)
{
    // The custom style fills plainly with FSelectionColor; FSelectionColorTo is not used there.
    if (FSelectionColorStyle == TSelectionColorStyle::scCustom) {
        Canvas.Brush()->SetColor(FSelectionColor);
        Canvas.Pen()->SetColor(FSelectionColor);
        Canvas.FillRect(R);
        return;
    }
    // The style's edge, border, bottom and top lines and its mirror gradient, as the item
    // selector draws its boxes: each reaches the box by its meaning.
    struct TStyleLines {
        TColor Edge, Border, Bottom, Top, MirrorTo, Mirror;
    };
    TStyleLines s{0xC3D9DF, 0x8DD7D3, 0xCAF8FF, 0xF4FEFF, 0xB3F1FC, 0x58D4FC};
    // The first set of lines serves every style except custom, Vista and 7. Vista and 7 leave out
    // the mirror gradient by giving clNone.
    if (FSelectionColorStyle == TSelectionColorStyle::scWindowsVista)
        s = {0xFCEDCB, 0xFDDE99, 0xFDF5E7, 0xFDFBF6, clNone, clNone};
    else if (FSelectionColorStyle == TSelectionColorStyle::scWindows7)
        s = {0xE0C5AE, 0xCEA27D, 0xFDEADB, 0xFDF4EB, clNone, clNone};
    DrawSelectionBox(Canvas, FSelectionColor, FSelectionColorTo, s.Mirror, s.MirrorTo, s.Top, s.Bottom, s.Border,
                     s.Edge, clNone, R, TSelectionSegment(Segment));
}

void TZvCustomDropDown::DrawGradient(TCanvas& Canvas, TColor Color, bool Vertical, const TRect& R, int Steps,
                                     TColor ColorTo)
{
    // The shared routine's flag means horizontal, so `Vertical` is inverted.
    DrawDropDownGradient(Canvas, Color, ColorTo, !Vertical, R, Steps);
}

// ---- Label ---------------------------------------------------------------------------------
String TZvCustomDropDown::LabelCaption() const { return FLabel ? FLabel->Caption() : String(); }

void TZvCustomDropDown::CreateLabel()
{
    // The edit owns the label, but its parent is the edit's parent, so it can stand outside the
    // edit.
    FLabel = new TLabel(this);
    FLabel->SetParent(Parent());
    FLabel->SetFocusControl(this);
    FLabel->SetFont(FLabelFont.get());
    FLabel->SetParentFont(ParentFont());
    FLabel->OnClick = [this](TObject*) { FireLabelClick(); };
    FLabel->OnDblClick = [this](TObject*) { FireLabelDblClick(); };
}

void TZvCustomDropDown::SetLabelCaption(const String& value)
{
    if (!FLabel) CreateLabel();
    // The edit's parent may have changed since the label was made, so each new caption re-parents
    // it first.
    if (FLabel->Parent() != Parent()) FLabel->SetParent(Parent());
    FLabel->SetCaption(value);
    PositionLabel();
}

void TZvCustomDropDown::SetLabelPosition(TLabelPosition value)
{
    FLabelPosition = value;
    if (FLabel) PositionLabel();
}

void TZvCustomDropDown::SetLabelMargin(int value)
{
    FLabelMargin = value;
    if (FLabel) PositionLabel();
}

void TZvCustomDropDown::SetLabelTransparent(bool value)
{
    FLabelTransparent = value;
    if (FLabel) PositionLabel();
}

void TZvCustomDropDown::SetLabelFont(TFont* value)
{
    // While the edit takes its parent's font, the given font is ignored and LabelFont stays as it
    // was.
    if (!ParentFont()) FLabelFont->Assign(value);
    if (FLabel) PositionLabel();
}

void TZvCustomDropDown::LabelFontChanged()
{
    if (FLabel) PositionLabel();
}

void TZvCustomDropDown::CMParentFontChanged(TMessage& Message)
{
    TEdit::CMParentFontChanged(Message);
    // The label follows the parent's new font and stands again beside the edit.
    if (FLabel && ParentFont()) PositionLabel();
}

void TZvCustomDropDown::FireLabelClick()
{
    if (OnLabelClick) OnLabelClick(this);
}

void TZvCustomDropDown::FireLabelDblClick()
{
    if (OnLabelDblClick) OnLabelDblClick(this);
}

void TZvCustomDropDown::PositionLabel()
{
    if (!FLabel) return;
    FLabel->SetTransparent(FLabelTransparent);
    // An edit that takes its parent's font gives the label that font too, not LabelFont.
    FLabel->SetFont(ParentFont() ? Font() : FLabelFont.get());
    // Positions to the left use the text's width `w`; right-aligned and centred ones use the
    // label's width `lw`.
    const int w = FLabel->TextSize().cx;
    const int l = Left(), t = Top(), ew = Width(), eh = Height();
    const int lw = FLabel->Width(), lh = FLabel->Height(), m = FLabelMargin;
    // Take an edit at top 50, 24 high, with a 16-high label: the label goes to 54. A 30-high label
    // goes to 47.
    const int vCenter = lh < eh ? t + (eh - lh) / 2 : t - (lh - eh) / 2;
    const int hCenter = lw < ew ? l + (ew - lw) / 2 : l - (lw - ew) / 2;
    int top = t, left = l;
    switch (FLabelPosition) {
    case TLabelPosition::lpLeftTop: top = t; left = l - w - m; break;
    case TLabelPosition::lpLeftCenter: top = vCenter; left = l - w - m; break;
    case TLabelPosition::lpLeftBottom: top = t + eh - lh; left = l - w - m; break;
    case TLabelPosition::lpTopLeft: top = t - lh - m; left = l; break;
    case TLabelPosition::lpBottomLeft: top = t + eh + m; left = l; break;
    // These three positions ignore the text width: the label's left edge stands `m` to the left of
    // the edit's.
    case TLabelPosition::lpLeftTopLeft: top = t; left = l - m; break;
    case TLabelPosition::lpLeftCenterLeft: top = vCenter; left = l - m; break;
    case TLabelPosition::lpLeftBottomLeft: top = t + eh - lh; left = l - m; break;
    case TLabelPosition::lpTopCenter: top = t - lh - m; left = hCenter; break;
    case TLabelPosition::lpBottomCenter: top = t + eh + m; left = hCenter; break;
    case TLabelPosition::lpRightTop: top = t; left = l + ew + m; break;
    case TLabelPosition::lpRightCenter: top = vCenter; left = l + ew + m; break;
    case TLabelPosition::lpRighBottom: top = t + eh - lh; left = l + ew + m; break;
    case TLabelPosition::lpTopRight: top = t - lh - m; left = l + ew - lw; break;
    case TLabelPosition::lpBottomRight: top = t + eh + m; left = l + ew - lw; break;
    }
    // Only the position changes; the label keeps its size. It is shown whenever the edit is,
    // whatever its caption.
    FLabel->SetBounds(left, top, FLabel->Width(), FLabel->Height());
    FLabel->SetVisible(Visible());
}
