// The header filter drop-down lists.

#include "grid/services/panels/ZvFilterDropLists.h"

#include "platform/DrawText.h"
#include "platform/Messages.h"

#include <algorithm>

// SetTabStop lets the list take keyboard focus, so KeyDown and KeyPress reach it while it is open.
TDropListBase::TDropListBase(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TStringList>())
{
    SetTabStop(true);
    SetColor(clWindow);
}

TDropListBase::~TDropListBase() = default;

// The line height is the height of a sample with an ascender and a descender plus two pixels,
// never under 14: a 13-pixel font gives 15, an 11-pixel font gives 14.
int TDropListBase::ItemHeight() const { return std::max(Canvas()->TextHeight(QStringLiteral("Wg")) + 2, 14); }

void TDropListBase::SetItemIndex(int Value)
{
    // Clamping keeps the index within -1..Count-1. With an empty list that range is just -1, so
    // every value becomes -1.
    Value = std::clamp(Value, -1, FItems->Count() - 1);
    if (Value == FItemIndex) return;
    FItemIndex = Value;
    ScrollIntoView();
    Invalidate();
}

void TDropListBase::ScrollIntoView()
{
    // At least one line counts as visible, so a list shorter than one line still follows its
    // current entry.
    const int visible = std::max(1, ClientHeight() / ItemHeight());
    if (FItemIndex >= 0 && FItemIndex < FTopIndex) FTopIndex = FItemIndex;
    if (FItemIndex >= FTopIndex + visible) FTopIndex = FItemIndex - visible + 1;
    // The top is kept so the last page stays full: with 20 entries and 8 visible lines it stays
    // within 0..12.
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->Count() - visible));
}

int TDropListBase::ItemAtPos(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= ClientWidth() || Y >= ClientHeight()) return -1;
    // Lines are counted from the top entry: with top 5 and 15-pixel lines, Y 32 gives entry 7. A
    // point below the last entry gives -1.
    const int i = FTopIndex + Y / ItemHeight();
    return i < FItems->Count() ? i : -1;
}

void TDropListBase::Paint()
{
    TCanvas& c = *Canvas();
    c.Font()->Assign(Font());
    c.Brush()->SetColor(Color());
    c.FillRect(ClientRect());
    const int h = ItemHeight();
    // Only entries from the top index down to the client bottom are drawn, and the last one may be
    // cut off.
    for (int i = FTopIndex, y = 0; i < FItems->Count() && y < ClientHeight(); ++i, y += h)
        PaintItem(c, i, TRect{0, y, ClientWidth(), y + h});
    // FrameRect draws with the brush colour, so the brush is set to the shadow colour for the
    // one-pixel border.
    c.Brush()->SetColor(clBtnShadow);
    c.FrameRect(ClientRect());
}

void TDropListBase::PaintItem(TCanvas& Canvas, int Index, const TRect& R)
{
    const bool current = Index == FItemIndex;
    Canvas.Brush()->SetColor(current ? clHighlight : Color());
    Canvas.FillRect(R);
    Canvas.Font()->SetColor(current ? clHighlightText : Font()->Color());
    TRect t{R.Left + 3, R.Top, R.Right - 2, R.Bottom};
    // A clear brush keeps the text from filling over the highlight. Solid is restored afterwards
    // so later FillRect calls fill again.
    Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    DrawText(Canvas, FItems->Strings(Index), t, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
}

void TDropListBase::KeyDown(WORD& Key, TShiftState Shift)
{
    const int page = std::max(1, ClientHeight() / ItemHeight());
    switch (Key) {
    // With no current entry (-1), both Up and Down land on entry 0. Down and Page Down rely on
    // SetItemIndex to stop at the last entry.
    case VK_UP: SetItemIndex(std::max(0, FItemIndex - 1)); break;
    case VK_DOWN: SetItemIndex(FItemIndex + 1); break;
    case VK_PRIOR: SetItemIndex(std::max(0, FItemIndex - page)); break;
    case VK_NEXT: SetItemIndex(FItemIndex + page); break;
    case VK_HOME: SetItemIndex(0); break;
    case VK_END: SetItemIndex(FItems->Count() - 1); break;
    case VK_ESCAPE: Cancel(); break;
    default: TCustomControl::KeyDown(Key, Shift); return;
    }
    // Handled keys are zeroed so nothing else acts on them. Unhandled keys returned earlier and
    // keep their value.
    Key = 0;
}

void TDropListBase::KeyPress(QChar& Key)
{
    // The base handler runs first and may consume the key by nulling it.
    TCustomControl::KeyPress(Key);
    // Blanks and control characters are left to the lists' own keys (a space ticks).
    if (Key.isNull() || Key.isSpace() || Key.unicode() < 32) return;
    const int count = FItems->Count();
    for (int step = 1; step <= count; ++step) {
        // The search starts after the current entry and wraps around. With 5 entries and index 3,
        // it checks 4, 0, 1, 2, 3, so typing the same letter again cycles through the matches. An
        // empty list skips the loop.
        const int i = (std::max(FItemIndex, -1) + step) % count;
        if (FItems->Strings(i).startsWith(Key, Qt::CaseInsensitive)) {
            SetItemIndex(i);
            break;
        }
    }
    // The typed character is consumed whether or not an entry matched.
    Key = QChar();
}

// The list has no scroll bar: the wheel moves its entries, three a notch,
// and is never handed on to the grid below.
bool TDropListBase::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // A notch of 120 moves three entries. A delta of 40 moves one, and 20 computes to 0, which the
    // next line rounds up to one entry in its direction.
    int lines = WheelDelta * 3 / 120;
    if (lines == 0 && WheelDelta != 0) lines = WheelDelta > 0 ? 1 : -1;
    const int visible = std::max(1, ClientHeight() / ItemHeight());
    // A positive delta lowers the top index. The current entry itself is not changed.
    const int top = std::clamp(FTopIndex - lines, 0, std::max(0, FItems->Count() - visible));
    if (top != FTopIndex) {
        FTopIndex = top;
        Invalidate();
    }
    return true;
}

// The user turned elsewhere: a list the pointer has left closes without a choice.
void TDropListBase::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_CANCELMODE && Visible()) {
        const TPoint p = ScreenToClient(GetCursorPos());
        const TRect r = ClientRect();
        // Only a pointer outside the client area cancels. Either way, the message still goes on to
        // the base handler.
        if (p.X < r.Left || p.Y < r.Top || p.X >= r.Right || p.Y >= r.Bottom) Cancel();
    }
    TCustomControl::WndProc(Message);
}

void TDropListBase::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TCustomControl::WMGetDlgCode(Message);
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

void TDropListBase::DoExit()
{
    TCustomControl::DoExit();
    // Sending cancel-mode lets WndProc's pointer test decide, so losing focus closes the list only
    // while the pointer is outside it.
    if (Visible()) Perform(CM_CANCELMODE);
}

void TDropListBase::Cancel()
{
    // The list is hidden before OnCancel runs, so the handler sees it closed.
    SetVisible(false);
    if (OnCancel) OnCancel(this);
}

// ---- Pick list ------------------------------------------------------------------------------------------------
void TDropList::Choose()
{
    SetVisible(false);
    // ItemIndex may be -1 when no entry is current.
    if (OnSelect) OnSelect(this, ItemIndex());
}

void TDropList::KeyPress(QChar& Key)
{
    TDropListBase::KeyPress(Key);
    // Enter is still here because the base KeyPress returns early on control characters without
    // nulling them.
    if (Key == QChar(VK_RETURN)) {
        Key = QChar();
        Choose();
    }
}

void TDropList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TDropListBase::MouseUp(Button, Shift, X, Y);
    // A release outside every entry still chooses, reporting the current entry as it was.
    const int i = ItemAtPos(X, Y);
    if (i >= 0) SetItemIndex(i);
    Choose();
}

// ---- Check list -----------------------------------------------------------------------------------------------
bool TDropCheckList::Checked(int Index) const
{
    // FChecked can be shorter than the item list, and any position past its end reads as unticked.
    return Index >= 0 && Index < int(FChecked.size()) && FChecked[std::size_t(Index)];
}

void TDropCheckList::SetChecked(int Index, bool Value)
{
    if (Index < 0 || Index >= Items()->Count()) return;
    // On first need the vector grows to the full item count, and the new places are unticked.
    if (int(FChecked.size()) <= Index) FChecked.resize(std::size_t(Items()->Count()), false);
    FChecked[std::size_t(Index)] = Value;
    Invalidate();
}

void TDropCheckList::Toggle(int Index)
{
    if (Index < 0 || Index >= Items()->Count()) return;
    SetChecked(Index, !Checked(Index));
    // -1 names no single entry; the listener reads the ticks through Checked.
    if (OnSelect) OnSelect(this, -1);
}

void TDropCheckList::PaintItem(TCanvas& Canvas, int Index, const TRect& R)
{
    Canvas.Brush()->SetColor(Index == ItemIndex() ? clHighlight : Color());
    Canvas.FillRect(R);
    // The box is 13 pixels, or less for short lines: a 14-pixel line gives 12. It is centred
    // vertically.
    const int box = std::min(13, R.Height() - 2);
    const TRect b{R.Left + 2, R.Top + (R.Height() - box) / 2, R.Left + 2 + box, R.Top + (R.Height() - box) / 2 + box};
    Canvas.Brush()->SetColor(clWindow);
    Canvas.FillRect(b);
    Canvas.Brush()->SetColor(clWindowText);
    Canvas.FrameRect(b);
    if (Checked(Index)) {
        Canvas.Pen()->SetColor(clWindowText);
        Canvas.MoveTo(b.Left + 3, b.Top + box / 2);
        Canvas.LineTo(b.Left + box / 2 - 1, b.Bottom - 4);
        Canvas.LineTo(b.Right - 3, b.Top + 2);
    }
    Canvas.Font()->SetColor(Index == ItemIndex() ? clHighlightText : Font()->Color());
    TRect t{b.Right + 4, R.Top, R.Right - 2, R.Bottom};
    Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    DrawText(Canvas, Items()->Strings(Index), t, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
}

void TDropCheckList::KeyPress(QChar& Key)
{
    TDropListBase::KeyPress(Key);
    // A space arrives here because the base KeyPress returns early on blanks without consuming
    // them.
    if (Key == QLatin1Char(' ')) {
        Key = QChar();
        Toggle(ItemIndex());
    }
}

void TDropCheckList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TDropListBase::MouseUp(Button, Shift, X, Y);
    const int i = ItemAtPos(X, Y);
    // A click below the last entry does nothing, and the list stays open.
    if (i < 0) return;
    SetItemIndex(i);
    Toggle(i);
}
