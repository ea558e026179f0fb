// Painters of check boxes, radio buttons and sort glyphs.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvStyles.h"

#include "platform/FrameControls.h"
#include "platform/Themes.h"

#include <algorithm>

namespace {

// Resource pictures by look: index 0 checked/selected, 1 unchecked, 2 checked
// and disabled, 3 unchecked and disabled.
const char* const VUDChecks[] = {"ASGCHK01", "ASGCHK02", "ASGCHK03", "ASGCHK04"};
const char* const XPChecks[] = {"ASGCHK05", "ASGCHK06", "ASGCHK07", "ASGCHK08"};
// The radio tables follow the same index layout as the check tables, with index 0 meaning
// selected.
const char* const VUDRadios[] = {"ASGRAD01", "ASGRAD02", "ASGRAD03", "ASGRAD04"};
const char* const XPRadios[] = {"ASGRAD05", "ASGRAD06", "ASGRAD07", "ASGRAD08"};

// Disabled adds 2 to the index. For example, off and disabled gives 1 + 2 = 3.
int PictureIndex(bool on, bool enabled) { return (on ? 0 : 1) + (enabled ? 0 : 2); }

// Nothing is drawn for a null or empty glyph. Otherwise it is drawn at its natural size with its
// top-left corner at (x, y).
void DrawGlyphTransparent(TCanvas& canvas, TBitmap* glyph, int x, int y)
{
    if (!glyph || glyph->Empty()) return;
    DrawBitmapTransparent(canvas, *glyph, clNone, Bounds(x, y, glyph->Width(), glyph->Height()));
}

// The pen keeps the new colour after the call, so callers that need a set pen colour afterwards
// set it again.
void Line(TCanvas& canvas, TColor color, int x1, int y1, int x2, int y2)
{
    canvas.Pen()->SetColor(color);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

} // namespace

// Themed only through the grid's theme binding: without the theme library the cells draw classic.
bool TZvStringGrid::TPrivate::ThemedControls() const { return FIsWinXP && ZvXPVS::ThemeActive(); }

// During a cell paint, drawing goes to that paint's canvas. Otherwise it goes to the grid's own
// canvas.
TCanvas* TZvStringGrid::TPrivate::CellCanvas() const { return FCellPaint.Canvas ? FCellPaint.Canvas : q->Canvas(); }

void TZvStringGrid::DrawCheckBox(TRect Rect, bool Checked, TCheckBoxState State, bool ThreeState,
                                 TGridControlStyle Style, bool Grayed, bool Enabled)
{
    TCanvas& canvas = *d->CellCanvas();
    // When the look asks for it, check boxes always draw as enabled, whatever the caller passes.
    if (d->FControlLook->NoDisabledCheckRadioLook() || d->FControlLook->CheckAlwaysActive()) Enabled = true;
    // A themed box falls back to the classic look unless common controls 6 and themed controls are
    // both present.
    if (Style == TGridControlStyle::csTheme && !(d->FIsComCtl6 && d->ThemedControls()))
        Style = TGridControlStyle::csClassic;
    if (ThreeState) {
        // A three-state box takes its appearance from State alone, overriding the Checked and
        // Grayed values passed in.
        Checked = State == TCheckBoxState::cbChecked;
        Grayed = State == TCheckBoxState::cbGrayed;
    }
    const int size = d->FControlLook->CheckSize();
    // Rect stands in client coordinates in every reading order: the platform
    // grid places its cells where they show and never mirrors its canvas.
    switch (Style) {
    case TGridControlStyle::csClassic:
    case TGridControlStyle::csFlat: {
        // The box is centred in Rect. For example, with a width of 30 and a size of 13, it starts
        // 8 pixels in.
        TRect box = Bounds(Rect.Left + (Rect.Width() - size) / 2, Rect.Top + (Rect.Height() - size) / 2, size, size);
        unsigned flags = DFCS_BUTTONCHECK;
        if (Checked) flags |= DFCS_CHECKED;
        // A grayed box is drawn as a checked three-state button.
        if (Grayed) flags |= DFCS_BUTTON3STATE | DFCS_CHECKED;
        if (Style == TGridControlStyle::csFlat) flags |= DFCS_FLAT;
        if (!Enabled) flags |= DFCS_INACTIVE;
        DrawFrameControl(canvas, box, DFC_BUTTON, flags);
        break;
    }
    case TGridControlStyle::csWinXP:
        // Picture styles draw the resource across the whole of Rect and ignore Grayed.
        DrawResourceBitmap(canvas, clNone, Rect, XPChecks[PictureIndex(Checked, Enabled)]);
        break;
    case TGridControlStyle::csVUD:
        DrawResourceBitmap(canvas, clNone, Rect, VUDChecks[PictureIndex(Checked, Enabled)]);
        break;
    case TGridControlStyle::csBorland: {
        // This box sits at Rect's top-left corner, not centred. Its top and left edges are
        // highlighted and its right and bottom edges shaded. The check mark is two pixels wide,
        // built from two pairs of parallel lines.
        const TRect box = Bounds(Rect.Left, Rect.Top, size, size);
        const TColor oldBrush = canvas.Brush()->Color();
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(Enabled ? clBtnFace : clBtnShadow);
        canvas.Pen()->SetColor(clBtnFace);
        canvas.Rectangle(box);
        const int L = box.Left, T = box.Top, R = box.Right, B = box.Bottom;
        Line(canvas, clBtnHighlight, L, B - 1, L, T);
        Line(canvas, clBtnHighlight, L, T, R - 1, T);
        Line(canvas, clBtnShadow, R - 1, T, R - 1, B - 1);
        Line(canvas, clBtnShadow, R - 1, B - 1, L, B - 1);
        if (Checked) {
            const TColor mark = Enabled ? d->FControlLook->Color() : TColor(0x808080);
            const int c = size / 2;
            Line(canvas, mark, L + 2, T + c, L + 2, B - 2);
            Line(canvas, mark, L + 3, T - 1 + c, L + 3, B - 3);
            Line(canvas, mark, L + 2, B - 2, R - 2, T + 2);
            Line(canvas, mark, L + 3, B - 2, R - 1, T + 2);
        }
        // Only the brush colour is restored. The pen keeps the colour of the last line drawn.
        canvas.Brush()->SetColor(oldBrush);
        break;
    }
    case TGridControlStyle::csGlyph: {
        // The glyph look ignores Grayed and the enabled state.
        TBitmap* glyph = Checked ? d->FControlLook->CheckedGlyph() : d->FControlLook->UnCheckedGlyph();
        DrawGlyphTransparent(canvas, glyph, Rect.Left, Rect.Top);
        break;
    }
    case TGridControlStyle::csTheme: {
        int state = Checked ? (Enabled ? CBS_CHECKEDNORMAL : CBS_CHECKEDDISABLED)
                            : (Enabled ? CBS_UNCHECKEDNORMAL : CBS_UNCHECKEDDISABLED);
        // Grayed overrides the checked state in the themed look.
        if (Grayed) state = Enabled ? CBS_MIXEDNORMAL : CBS_MIXEDDISABLED;
        HTHEME theme = OpenThemeData(this, "button");
        DrawThemeBackground(theme, canvas, BP_CHECKBOX, state, Bounds(Rect.Left, Rect.Top, size, size));
        CloseThemeData(theme);
        break;
    }
    }
}

void TZvStringGrid::DrawRadioGroup(TCanvas* Canvas, TRect Rect, bool Upward, double Scale, TGridControlStyle Style,
                                   int Row, int Col, bool Selected, TStringList* Options, bool Disabled,
                                   bool Horizontal, int SelectedIndex, int Count)
{
    TCanvas& canvas = *Canvas;
    // When the look asks for it, radio buttons always draw as enabled.
    if (d->FControlLook->NoDisabledCheckRadioLook() || d->FControlLook->RadioAlwaysActive()) Disabled = false;
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    // The brush is already set to clear before this early return for an empty group.
    if (Count <= 0) return;
    // A themed group with themes unavailable draws nothing at all, with no classic fallback.
    if (Style == TGridControlStyle::csTheme && !d->ThemedControls()) return;
    const bool classic = Style == TGridControlStyle::csClassic || Style == TGridControlStyle::csFlat;
    const int radio = d->FControlLook->RadioSize();
    const int textHeight = canvas.TextHeight("gh");
    // Classic rows are one text line apart, while other looks use at least 16 pixels. The step is
    // negative when Upward is set, so the items then stack upward from Rect.Top.
    const int step = (classic ? textHeight : std::max(16, textHeight)) * (Upward ? -1 : 1);
    const bool pictureStyle = Style == TGridControlStyle::csWinXP || Style == TGridControlStyle::csVUD ||
                              Style == TGridControlStyle::csGlyph;
    const TColor oldFont = canvas.Font()->Color();
    // The selection text colour is applied only to a selected cell with the selection shown and a
    // colour set. The old font colour is restored after the loop.
    if (Selected && d->FShowSelection && d->FSelectionTextColor != clNone)
        canvas.Font()->SetColor(d->FSelectionTextColor);
    const String cellText = Options ? GetCellEx(Col, Row) : String();
    int p = 0;
    for (int i = 1; i <= Count; ++i) {
        const String caption = Options && Options->Count() >= i ? Options->Strings(i - 1) : String();
        // SelectedIndex is zero-based, so 2 marks the third item. When it is -1, the item whose
        // non-empty caption equals the cell's text is marked instead.
        const bool on = i == SelectedIndex + 1 || (SelectedIndex == -1 && !caption.isEmpty() && caption == cellText);
        int cx = 0, cy = 0, tx = 0, ty = 0;
        if (Horizontal) {
            if (classic) {
                // Each radio moves right by the width of the captions before it, held in p. In the
                // non-classic looks, item 1 starts 2 pixels in, and each further item adds 16
                // pixels plus the preceding captions' width.
                cx = Rect.Left + 2 + (i - 1) * radio + p;
                cy = Rect.Top + (Rect.Height() - radio) / 2;
                tx = cx + int(Scale * radio);
            } else {
                cx = Rect.Left + p + 16 * i - 14;
                cy = Rect.Top + (Rect.Height() - 16) / 2;
                tx = cx + 16;
            }
            ty = pictureStyle ? cy + 1 : cy - 2;
            p += canvas.TextWidth(caption);
        } else if (!caption.isEmpty()) {
            // Vertical items with a caption sit in rows one step apart. The caption's indent
            // depends on the look.
            cx = Rect.Left + 2;
            cy = Rect.Top + step * (i - 1) + 2;
            if (classic) {
                tx = cx + int(Scale * (radio + 4));
                ty = cy - 2;
            } else if (pictureStyle) {
                tx = Rect.Left + 18;
                ty = cy + 1;
            } else {
                tx = Rect.Left + 20;
                ty = cy - 2;
            }
        } else {
            // An item without a caption has its radio centred horizontally in Rect.
            const int w = classic ? int(Scale * radio) : 16;
            cx = Rect.Left + (Rect.Width() - w) / 2;
            cy = Rect.Top + step * (i - 1) + 2;
        }
        switch (Style) {
        case TGridControlStyle::csClassic:
        case TGridControlStyle::csFlat: {
            // Flatness here comes from the look's ControlStyle, not from the Style argument. A
            // flat radio is 2 pixels larger before scaling. For example, a radio size of 13 at a
            // scale of 1.5 gives int(1.5 × 15) = 22.
            const bool flat = d->FControlLook->ControlStyle() == TGridControlStyle::csFlat;
            const int s = int(Scale * (flat ? radio + 2 : radio));
            TRect box = Bounds(cx, cy, s, s);
            unsigned flags = DFCS_BUTTONRADIO;
            if (flat) flags |= DFCS_FLAT;
            if (Disabled) flags |= DFCS_INACTIVE;
            if (on) flags |= DFCS_CHECKED;
            DrawFrameControl(canvas, box, DFC_BUTTON, flags);
            break;
        }
        case TGridControlStyle::csBorland: {
            const TColor oldBrush = canvas.Brush()->Color();
            const int L = cx, T = cy;
            canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
            canvas.Brush()->SetColor(clBtnFace);
            canvas.Pen()->SetColor(clBtnFace);
            // The radio is a diamond 12 pixels across inside a 16-pixel square. When selected, the
            // light and dark edges swap and a small diamond in the look's colour fills the centre.
            canvas.Polygon({{L + 2, T + 8}, {L + 8, T + 2}, {L + 14, T + 8}, {L + 8, T + 14}});
            const TColor upper = on ? TColor(0x808080) : clWhite, lower = on ? clWhite : TColor(0x808080);
            Line(canvas, upper, L + 2, T + 8, L + 8, T + 2);
            Line(canvas, upper, L + 8, T + 2, L + 14, T + 8);
            Line(canvas, lower, L + 14, T + 8, L + 8, T + 14);
            Line(canvas, lower, L + 8, T + 14, L + 2, T + 8);
            if (on) {
                canvas.Brush()->SetColor(d->FControlLook->Color());
                canvas.Pen()->SetColor(d->FControlLook->Color());
                canvas.Polygon({{L + 6, T + 8}, {L + 8, T + 6}, {L + 10, T + 8}, {L + 8, T + 10}});
            }
            canvas.Brush()->SetColor(oldBrush);
            canvas.Brush()->SetStyle(TBrushStyle::bsClear);
            break;
        }
        case TGridControlStyle::csWinXP:
            // Picture and themed looks always use a 16-pixel square and ignore Scale.
            DrawResourceBitmap(canvas, clNone, Bounds(cx, cy, 16, 16), XPRadios[PictureIndex(on, !Disabled)]);
            break;
        case TGridControlStyle::csVUD:
            DrawResourceBitmap(canvas, clNone, Bounds(cx, cy, 16, 16), VUDRadios[PictureIndex(on, !Disabled)]);
            break;
        case TGridControlStyle::csGlyph: {
            const TControlLook& look = *d->FControlLook;
            DrawGlyphTransparent(canvas, on ? look.RadioOnGlyph() : look.RadioOffGlyph(), cx, cy);
            break;
        }
        case TGridControlStyle::csTheme: {
            const int state = on ? (Disabled ? RBS_CHECKEDDISABLED : RBS_CHECKEDNORMAL)
                                 : (Disabled ? RBS_UNCHECKEDDISABLED : RBS_UNCHECKEDNORMAL);
            HTHEME theme = OpenThemeData(this, "button");
            DrawThemeBackground(theme, canvas, BP_RADIOBUTTON, state, Bounds(cx, cy, 16, 16));
            CloseThemeData(theme);
            break;
        }
        }
        if (!caption.isEmpty()) {
            // The caption is drawn with a clear brush so the cell background shows through behind
            // the text.
            canvas.Brush()->SetStyle(TBrushStyle::bsClear);
            canvas.TextOut(tx, ty, caption);
        }
    }
    canvas.Font()->SetColor(oldFont);
}

void TZvStringGrid::DrawSortGlyph(TCanvas* Canvas, int ACol, int Y, int X)
{
    TCanvas& canvas = *Canvas;
    TSortSettings& sort = *SortSettings();
    // Image glyphs are used only when both images of a pair are present and non-empty. Otherwise
    // the glyph is drawn with lines or polygons.
    const bool indexGlyphs = sort.IndexUpGlyph() && !sort.IndexUpGlyph()->Empty() && sort.IndexDownGlyph() &&
                             !sort.IndexDownGlyph()->Empty();
    const bool plainGlyphs = sort.UpGlyph() && !sort.UpGlyph()->Empty() && sort.DownGlyph() &&
                             !sort.DownGlyph()->Empty();
    // (X, Y) stands in the canvas's own coordinates: in a grid laid out right
    // to left the canvas is mirrored and the glyph with it.
    const int x = X;
    const int y = Y;
    if (sort.IndexShow()) {
        const TSortIndexList* list = SortIndexes();
        // A missing index list or a column absent from it draws nothing. Otherwise k is the
        // column's position in the sort order, shown as k + 1.
        const int k = list ? list->FindIndex(ACol) : -1;
        if (k < 0) return;
        const bool ascending = list->SortDirections(k);
        const TColor oldBrush = canvas.Brush()->Color();
        TFont oldFont;
        oldFont.Assign(canvas.Font());
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(sort.IndexColor());
        canvas.Pen()->SetColor(clBlack);
        const String number = QString::number(k + 1);
        // The non-ascending branch draws the index up glyph or a triangle pointing down. The
        // ascending branch draws the index down glyph or a triangle pointing up.
        if (!ascending) {
            if (indexGlyphs)
                DrawGlyphTransparent(canvas, sort.IndexUpGlyph(), x - 7, y - 7);
            else
                canvas.Polygon({{x - 7, y - 5}, {x + 7, y - 5}, {x, y + 8}});
        } else {
            if (indexGlyphs)
                DrawGlyphTransparent(canvas, sort.IndexDownGlyph(), x - 7, y - 7);
            else
                canvas.Polygon({{x - 6, y + 8}, {x + 6, y + 8}, {x, y - 4}});
        }
        canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        canvas.Font()->SetColor(clBlack);
        canvas.Font()->SetSize(6);
        canvas.Font()->SetStyle({});
        // The number is drawn in 6-point black. The font is then restored from the saved copy and
        // the brush is left solid in its old colour.
        canvas.TextOut(x - 2, ascending ? y - 2 : y - 4, number);
        canvas.SetFont(&oldFont);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(oldBrush);
        return;
    }
    const bool descending = sort.Direction() == TSortDirection::sdDescending;
    // Without plain glyphs, the sort glyph is a bevelled triangle 8 pixels across. Descending
    // points down, with its apex at y + 4; ascending points up, with its apex at y − 4. The pen is
    // left black afterwards.
    if (!plainGlyphs) {
        canvas.Pen()->SetWidth(1);
        if (descending) {
            Line(canvas, clWhite, x + 4, y - 4, x, y + 4);
            Line(canvas, 0x808080, x, y + 4, x - 4, y - 4);
            Line(canvas, 0x808080, x - 4, y - 4, x + 4, y - 4);
        } else {
            Line(canvas, clWhite, x - 4, y + 4, x + 4, y + 4);
            Line(canvas, clWhite, x + 4, y + 4, x, y - 4);
            Line(canvas, 0x808080, x, y - 4, x - 4, y + 4);
        }
        canvas.Pen()->SetColor(clBlack);
    } else {
        // The glyph's top-left corner sits 4 pixels up and left of (X, Y). The brush is left in
        // the grid's fixed colour.
        DrawGlyphTransparent(canvas, descending ? sort.DownGlyph() : sort.UpGlyph(), x - 4, y - 4);
        canvas.Brush()->SetColor(FixedColor());
    }
}
