// Appearance properties: the display setters (active cell, links, highlight,
// text offset), the Look switch with its names, style presets and colour tones.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

#include "grid/editors/ZvCellEditor.h"
#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvHTMLUtil.h"
#include "grid/support/ZvStyles.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

using LG = TLookGradient;
using TOptColor = std::optional<TColor>;

// Five colours of a fixed-cell gradient; an empty one is left as it is.
struct TPresetGradient {
    // Each colour is optional, and an empty slot keeps whatever the grid or control look already
    // holds. SetNamedGradient writes the fields in the order From, To, MirrorFrom, MirrorTo,
    // Border, into the five slots it is given.
    TOptColor From, To, MirrorFrom, MirrorTo, Border;
};

// One style's colours. Each is set only when named; SetStyle applies them in
// the order of the fields. That order matters where the control look's
// setters copy their colours into the grid's own look gradient: they come
// after the grid's gradient, so they land on it.
struct TGridStylePreset {
    std::optional<TGridLook> Look;           // first: the look setter applies its own preset
    TOptColor From, To, MirrorFrom, MirrorTo; // the grid's look gradient
    TPresetGradient GridHover;               // the grid's hover colours, set directly
    TOptColor FixedMirrorFrom, FixedMirrorTo; // the control look's, copied into the grid's
    TPresetGradient FixedHover, FixedDown;   // the control look's, copied into the grid's
    // The sort-header colours go through the sort settings. SetStyle has already cleared all four
    // to clNone, so any colour a preset leaves empty ends as clNone.
    TOptColor SortHeader, SortHeaderTo, SortHeaderMirror, SortHeaderMirrorTo;
    // Both are set through the active-cell setters, so each one named causes a repaint of its own.
    TOptColor ActiveCell, ActiveCellTo;
    TOptColor FixedFrom, FixedTo;            // the control look's; clNone leaves the grid's in place
    // SetStyle first resets these to clHighlight, clNone and clHighlightText. A preset that leaves
    // one empty gets that reset value, unless the look step changed it in between.
    TOptColor Selection, SelectionTo, SelectionText;
    TOptColor Footer, FooterTo;
    bool FooterToIsMirrorTo = false;         // the footer ends in the look's mirror-to colour
    // This is applied after the look step, so a style named here wins over the one the look setter
    // chose.
    std::optional<TGridSelectionStyle> SelectionStyle;
    TOptColor GridLine, FixedLine;
};

constexpr TColor Black = 0;

// A preset names only the colours its style sets; the fields it leaves out stay empty on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

TGridStylePreset Office2003(TColor from, TColor to)
{
    // The fixed cells and the grid gradient share the same from and to colours here. The grid's
    // mirror colours are cleared to clNone, and the footer fades from `from` into nothing.
    return {.Look = TGridLook::glXP, .From = from, .To = to, .MirrorFrom = clNone, .MirrorTo = clNone,
            .ActiveCell = 0x94E6FB, .ActiveCellTo = 0x1595EE, .FixedFrom = from, .FixedTo = to,
            .Selection = 0x94E6FB, .SelectionTo = 0x1595EE, .SelectionText = Black, .Footer = from,
            .FooterTo = clNone, .GridLine = 0xC0C0C0, .FixedLine = 0x808080};
}

// One base colour fills every gradient slot, both the grid's and the control look's mirrors, and
// the footer. For example, gsOffice2010Black passes 0x6A6A6A, so From, To, both mirrors, Footer
// and FooterTo all become 0x6A6A6A, and all four sort-header colours become 0xBABABA.
TGridStylePreset Office2010(TColor base, TColor header, TColor fixedLine)
{
    // Because Look is glOffice2007, SetLook runs the gsOffice2007Luna preset first when the look
    // changes. The colours below then overwrite Luna's.
    return {.Look = TGridLook::glOffice2007, .From = base, .To = base, .MirrorFrom = base, .MirrorTo = base,
            .FixedMirrorFrom = base, .FixedMirrorTo = base,
            .FixedHover = {0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF, 0x3ABFE8},
            .FixedDown = {0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2}, .SortHeader = header,
            .SortHeaderTo = header, .SortHeaderMirror = header, .SortHeaderMirrorTo = header,
            .ActiveCell = 0x5BD5FF, .ActiveCellTo = 0x71EFFF, .FixedFrom = clNone, .FixedTo = clNone,
            .Selection = 0xFFDBB7, .SelectionText = Black, .Footer = base, .FooterTo = base,
            .SelectionStyle = TGridSelectionStyle::ssDefault, .GridLine = 0xC0C0C0, .FixedLine = fixedLine};
}

// By style, in the order of TZvGridStyle.
const TGridStylePreset& StylePreset(TZvGridStyle style)
{
    // The table is built once, on the first call, and is indexed by the style's ordinal, so the
    // rows must follow TZvGridStyle's order. The gsCustom row names nothing, so SetStyle does only
    // its common reset for it. The gsTerminal row only switches the look.
    static const TGridStylePreset presets[] = {
        // gsOffice2003Blue, gsOffice2003Silver, gsOffice2003Olive
        Office2003(0xFCE1CB, 0xE0A57D),
        Office2003(0xECE2E1, 0xB39698),
        Office2003(0xCFF0EA, 0x8CC0B1),
        // gsOffice2003Classic
        {.Look = TGridLook::glXP, .From = clWhite, .To = 0xCCD4D8, .MirrorFrom = clNone, .MirrorTo = clNone,
         .ActiveCell = 0xD8D5D4, .ActiveCellTo = 0xD8D5D4, .FixedFrom = clNone, .FixedTo = clNone,
         .Footer = clWhite, .FooterTo = clNone, .GridLine = 0xC0C0C0, .FixedLine = 0x808080},
        // gsOffice2007Luna
        {.Look = TGridLook::glOffice2007, .From = 0xFBF9F6, .To = 0xE8DBD2, .MirrorFrom = clNone,
         .MirrorTo = clNone, .FixedHover = {0xE4E2DF, 0xDBD3CD, 0xDBD3CD, 0xD2C5BC, 0xB79F87},
         .FixedDown = {0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D}, .ActiveCell = 0x9DD8F9,
         .ActiveCellTo = 0x5EC1F1, .FixedFrom = 0xFBF9F6, .FixedTo = 0xE8DBD2, .Selection = 0x5EC1F1,
         .SelectionText = Black, .Footer = 0xFBF9F6, .FooterTo = clNone,
         .SelectionStyle = TGridSelectionStyle::ssOffice2007, .GridLine = 0xF1EDEB, .FixedLine = 0xD1BBA4},
        // gsOffice2007Obsidian
        {.Look = TGridLook::glOffice2007, .From = 0xF7F7F7, .To = 0xDEDEDE, .MirrorFrom = clNone,
         .MirrorTo = clNone, .ActiveCell = 0x9DD8F9, .ActiveCellTo = 0x5EC1F1, .FixedFrom = 0xF7F7F7,
         .FixedTo = 0xDEDEDE, .Selection = 0x5EC1F1, .SelectionText = Black, .Footer = 0xF7F7F7,
         .FooterTo = clNone, .GridLine = 0xE5D7D0, .FixedLine = 0x808080},
        // gsWindowsXP
        {.Look = TGridLook::glXP, .From = clBtnFace, .To = clBtnFace, .MirrorFrom = clNone, .MirrorTo = clNone,
         .ActiveCell = clBtnFace, .ActiveCellTo = clBtnFace, .FixedFrom = clNone, .FixedTo = clNone,
         .Footer = clBtnFace, .FooterTo = clNone, .GridLine = 0xC0C0C0, .FixedLine = 0x808080},
        // gsWhidbey: the look stays
        {.From = clWhite, .To = clBtnFace, .MirrorFrom = clNone, .MirrorTo = clNone, .ActiveCell = 0x94E6FB,
         .ActiveCellTo = 0x1595EE, .FixedFrom = clNone, .FixedTo = clNone, .Footer = clWhite, .FooterTo = clNone,
         .GridLine = 0xC0C0C0, .FixedLine = 0x808080},
        // gsCustom: nothing beyond the common reset
        {},
        // gsOffice2007Silver: the mirror colours stay as the look left them
        {.Look = TGridLook::glOffice2007, .From = 0xF3F3F1, .To = 0xCAC9C8, .ActiveCell = 0x99CCFF,
         .ActiveCellTo = 0x699CFF, .FixedFrom = 0xF3F3F1, .FixedTo = 0xCAC9C8, .Selection = 0x95C7F5,
         .SelectionText = Black, .Footer = 0xF3F3F1, .FooterToIsMirrorTo = true, .GridLine = 0xE5D7D0,
         .FixedLine = 0x808080},
        // gsWindowsVista
        {.Look = TGridLook::glVista, .From = clWhite, .To = clWhite, .MirrorFrom = 0xFAF8F7, .MirrorTo = 0xF4F2F1,
         .GridHover = {0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, 0xE3C993}, .FixedMirrorFrom = 0xFAF8F7,
         .FixedMirrorTo = 0xF4F2F1, .FixedHover = {0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, std::nullopt},
         .FixedDown = {0xF9E4BC, 0xF9E4BC, 0xF7D68D, 0xF5D18A, 0xAE904F}, .SortHeader = 0xFCF9F2,
         .SortHeaderTo = 0xFCF9F2, .SortHeaderMirror = 0xF9F1E1, .SortHeaderMirrorTo = 0xF6ECD8,
         .ActiveCell = 0xFDF8F1, .ActiveCellTo = 0xFCEFD5, .FixedFrom = clNone, .FixedTo = clNone,
         .Selection = 0xEACAB6, .SelectionText = Black, .Footer = clWhite, .FooterTo = 0xF4F2F1,
         .SelectionStyle = TGridSelectionStyle::ssVista, .GridLine = 0xECECF0, .FixedLine = 0xD4D2D1},
        // gsWindows7
        {.Look = TGridLook::glWin7, .From = 0xFDFCFA, .To = 0xFAF0E6, .MirrorFrom = 0xF4E6DC, .MirrorTo = 0xF7E9DD,
         .GridHover = {.Border = 0xEEE8E3}, .FixedMirrorFrom = 0xF4E6DC, .FixedMirrorTo = 0xF7E9DD,
         .FixedHover = {0xFEFBF8, 0xFAF2ED, 0xF4E4D7, 0xE8D2C1, std::nullopt},
         .FixedDown = {0xF1E8DD, 0xF1E4D8, 0xECDBCF, 0xEDDCCF, 0xD5BCAA}, .SortHeader = 0xFCF9F2,
         .SortHeaderTo = 0xFCF9F2, .SortHeaderMirror = 0xF9F1E1, .SortHeaderMirrorTo = 0xF6ECD8,
         .ActiveCell = 0xFCEBDC, .ActiveCellTo = 0xFCDBC1, .FixedFrom = clNone, .FixedTo = clNone,
         .Selection = 0xEACAB6, .SelectionText = Black, .Footer = 0xFDFCFA, .FooterTo = 0xF7E9DD,
         .SelectionStyle = TGridSelectionStyle::ssWin7, .GridLine = 0xECECF0, .FixedLine = 0xD4D2D1},
        // gsTerminal
        {.Look = TGridLook::glStandard},
        // gsOffice2010Blue, gsOffice2010Silver, gsOffice2010Black
        Office2010(0xF5E7DA, 0xD6CEC7, 0xC7B0A0),
        Office2010(0xE8E3DF, 0xAAAAAA, 0xBAB5B1),
        Office2010(0x6A6A6A, 0xBABABA, 0x444444),
    };
    // Adding a style to the enum without adding a row here fails to compile, as long as
    // gsOffice2010Black stays the last style.
    static_assert(std::size(presets) == std::size_t(TZvGridStyle::gsOffice2010Black) + 1);
    // There is no range check here beyond the static_assert, so a style cast from an out-of-range
    // integer would read past the table.
    return presets[std::size_t(style)];
}
#pragma GCC diagnostic pop

// Sets what is named, through the setter given.
template <typename Setter>
void SetNamed(const TOptColor& value, Setter set)
{
    // An empty optional calls nothing, which is how a preset leaves a slot untouched.
    if (value) set(*value);
}

// The five colours named, each through the setter made for its slot.
template <typename SetterFor>
void SetNamedGradient(const TPresetGradient& g, const LG (&which)[5], SetterFor setterFor)
{
    // setterFor turns a slot into a one-colour setter. SetStyle passes either `grid`, which writes
    // straight into the grid's gradient, or `look`, which goes through the control look.
    SetNamed(g.From, setterFor(which[0]));
    SetNamed(g.To, setterFor(which[1]));
    SetNamed(g.MirrorFrom, setterFor(which[2]));
    SetNamed(g.MirrorTo, setterFor(which[3]));
    SetNamed(g.Border, setterFor(which[4]));
}

} // namespace

// It writes the four base slots directly, with no repaint and no change to the control look. The
// caller must repaint.
void TZvStringGrid::SetLookGradient(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo)
{
    d->FVUDGradient[std::size_t(LG::lgFrom)] = From;
    d->FVUDGradient[std::size_t(LG::lgTo)] = To;
    d->FVUDGradient[std::size_t(LG::lgMirrorFrom)] = MirrorFrom;
    d->FVUDGradient[std::size_t(LG::lgMirrorTo)] = MirrorTo;
}

// The method resets the selection, sort-header and control-look state, then applies the preset in
// field order, and ends with a single repaint. A style that names a Look can enter this method a
// second time through SetLook.
void TZvStringGrid::SetStyle(TZvGridStyle AStyle)
{
    // Written directly rather than through the property setters, so that the reset alone does not
    // trigger a repaint. The Invalidate at the end covers it.
    d->FSelectionColor = clHighlight;
    d->FSelectionColorTo = clNone;
    d->FSelectionTextColor = clHighlightText;
    SetSelectionStyle(TGridSelectionStyle::ssDefault);
    TSortSettings& sort = *SortSettings();
    sort.SetHeaderColor(clNone);
    sort.SetHeaderColorTo(clNone);
    sort.SetHeaderMirrorColor(clNone);
    sort.SetHeaderMirrorColorTo(clNone);
    // This runs before any preset colour, so the preset's control-look colours land on a freshly
    // initialised look rather than on the previous style's.
    d->FControlLook->Init();

    const TGridStylePreset& p = StylePreset(AStyle);
    TControlLook& cl = *d->FControlLook;
    // Both helpers return a setter bound to one slot. `grid` writes into FVUDGradient with no
    // repaint, and `look` calls the control look's SetGradient.
    auto grid = [this](LG which) { return [this, which](TColor v) { d->FVUDGradient[std::size_t(which)] = v; }; };
    auto look = [&cl](LG which) { return [&cl, which](TColor v) { cl.SetGradient(which, v); }; };

    // SetLook for glVista, glWin7 or glOffice2007 calls SetStyle again. The StoreChanged check in
    // SetLook ends that loop. For example, SetStyle(gsWindowsVista) on a glXP grid stores glVista
    // and runs the whole Vista preset inside the nested call, whose own SetLook sees no change.
    // The outer call then applies the preset again. When the look is already the named one,
    // nothing runs here.
    if (p.Look) SetLook(*p.Look);
    SetNamed(p.From, grid(LG::lgFrom));
    SetNamed(p.To, grid(LG::lgTo));
    SetNamed(p.MirrorFrom, grid(LG::lgMirrorFrom));
    SetNamed(p.MirrorTo, grid(LG::lgMirrorTo));
    constexpr LG hover[] = {LG::lgHoverFrom, LG::lgHoverTo, LG::lgHoverMirrorFrom, LG::lgHoverMirrorTo,
                            LG::lgHoverBorder};
    constexpr LG down[] = {LG::lgDownFrom, LG::lgDownTo, LG::lgDownMirrorFrom, LG::lgDownMirrorTo, LG::lgDownBorder};
    // The grid's hover slots are written directly. Vista and Windows 7 name a hover border in
    // GridHover, but their FixedHover leaves Border empty.
    SetNamedGradient(p.GridHover, hover, grid);
    SetNamed(p.FixedMirrorFrom, look(LG::lgMirrorFrom));
    SetNamed(p.FixedMirrorTo, look(LG::lgMirrorTo));
    SetNamedGradient(p.FixedHover, hover, look);
    SetNamedGradient(p.FixedDown, down, look);
    SetNamed(p.SortHeader, [&sort](TColor v) { sort.SetHeaderColor(v); });
    SetNamed(p.SortHeaderTo, [&sort](TColor v) { sort.SetHeaderColorTo(v); });
    SetNamed(p.SortHeaderMirror, [&sort](TColor v) { sort.SetHeaderMirrorColor(v); });
    SetNamed(p.SortHeaderMirrorTo, [&sort](TColor v) { sort.SetHeaderMirrorColorTo(v); });
    // The active-cell setters repaint on every call, so each named colour adds a repaint on top of
    // the final one.
    SetNamed(p.ActiveCell, [this](TColor v) { SetActiveCellColor(v); });
    SetNamed(p.ActiveCellTo, [this](TColor v) { SetActiveCellColorTo(v); });
    SetNamed(p.FixedFrom, look(LG::lgFrom));
    SetNamed(p.FixedTo, look(LG::lgTo));
    // Stored without their setters: the invalidation below covers them.
    SetNamed(p.Selection, [this](TColor v) { d->FSelectionColor = v; });
    SetNamed(p.SelectionTo, [this](TColor v) { d->FSelectionColorTo = v; });
    SetNamed(p.SelectionText, [this](TColor v) { d->FSelectionTextColor = v; });
    SetNamed(p.Footer, [this](TColor v) { SearchFooter()->SetColor(v); });
    const TOptColor footerTo =
        p.FooterToIsMirrorTo ? TOptColor(d->FVUDGradient[std::size_t(LG::lgMirrorTo)]) : p.FooterTo;
    SetNamed(footerTo, [this](TColor v) { SearchFooter()->SetColorTo(v); });
    // When a preset names no selection style, the one set by the reset or by SetLook stays.
    if (p.SelectionStyle) SetSelectionStyle(*p.SelectionStyle);
    SetNamed(p.GridLine, [this](TColor v) { SetGridLineColor(v); });
    SetNamed(p.FixedLine, [this](TColor v) { SetGridFixedLineColor(v); });
    // This single repaint covers the colours that were written directly above.
    Invalidate();
}

// The scheme's colours are stored without a repaint. The active-cell colours go straight into the
// private fields, and the fixed gradient is set through the control look.
void TZvStringGrid::SetTheme(TXPColorScheme Scheme)
{
    TControlLook& cl = *d->FControlLook;
    auto set = [&](TColor f, TColor t, TColor mf, TColor mt, TColor footerTo) {
        SetLookGradient(f, t, mf, mt);
        d->FActiveCellColor = 0x94E6FB;
        d->FActiveCellColorTo = 0x1595EE;
        cl.SetFixedGradientFrom(f);
        cl.SetFixedGradientTo(t);
        // The footer's start colour avoids plain white. vistaAero passes clWhite, so the footer
        // gets 0xECE2E1, while xpBlue's 0xFCE1CB is used as it is.
        SearchFooter()->SetColor(f == clWhite ? TColor(0xECE2E1) : f);
        SearchFooter()->SetColorTo(footerTo);
    };
    switch (Scheme) {
    case TXPColorScheme::xpBlue: set(0xFCE1CB, 0xE0A57D, clNone, clNone, 0xE0A57D); break;
    case TXPColorScheme::xpGreen: set(0xCFF0EA, 0x8CC0B1, clNone, clNone, 0x8CC0B1); break;
    case TXPColorScheme::xpGray: set(0xECE2E1, 0xB39698, clNone, clNone, 0xB39698); break;
    case TXPColorScheme::vistaAero: set(clWhite, clWhite, 0xFAF8F7, 0xF4F2F1, 0xB39698); break;
    // xpNone clears the fixed gradient to clNone and gives the footer and the active cell the same
    // ending colour, 0xFFD9B3.
    case TXPColorScheme::xpNone:
        d->FActiveCellColor = clWhite;
        d->FActiveCellColorTo = 0xFFD9B3;
        SetLookGradient(clWhite, clBtnFace, clNone, clNone);
        cl.SetFixedGradientFrom(clNone);
        cl.SetFixedGradientTo(clNone);
        SearchFooter()->SetColor(clWhite);
        SearchFooter()->SetColorTo(0xFFD9B3);
        break;
    }
}

void TZvStringGrid::ApplyOfficeTheme()
{
    // At design time the detected theme is never applied or recorded.
    if (d->FDesignTime) return;
    const TOfficeTheme theme = DetectOfficeStyle();
    // The style is applied only when the detected theme differs from the one seen last, so
    // repeated calls under an unchanged theme do nothing.
    if (theme == d->FLastOfficeTheme) return;
    // otUnknown changes no style, but it is still recorded below, so a later known theme is
    // applied on its next check.
    if (theme != TOfficeTheme::otUnknown) SetComponentStyle(ZvStyleOfOfficeTheme(theme));
    d->FLastOfficeTheme = theme;
}

void TZvGridProperties::SetSelectionRectangleColor(TColor Value)
{
    const auto& d = Grid().d;
    // Like the other selection setters, this one repaints only when StoreChanged reports a change.
    if (!StoreChanged(d->FSelectionRectangleColor, Value)) return;
    Grid().Invalidate();
}
void TZvGridProperties::SetSelectionColor(TColor Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FSelectionColor, Value)) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetSelectionColorTo(TColor Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FSelectionColorTo, Value)) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetSelectionMirrorColor(TColor Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FSelectionMirrorColor, Value)) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetSelectionMirrorColorTo(TColor Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FSelectionMirrorColorTo, Value)) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetSelectionColorMixer(bool Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FSelectionColorMixer, Value)) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetSelectionTextColor(TColor Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FSelectionTextColor, Value)) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetSelectionRectangle(bool Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FSelectionRectangle, Value)) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetSelectionResizer(bool Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FSelectionResizer, Value)) return;
    Grid().Invalidate();
}

// The component style is turned into a grid style by its ordinal, so TZvStyle and TZvGridStyle
// must list their shared styles in the same order.
void TZvStringGrid::SetComponentStyle(TZvStyle AStyle)
{
    d->FComponentStyle = AStyle;
    SetStyle(TZvGridStyle(int(AStyle)));
    d->StyleMadeEditors(AStyle);
    // A metro scroll type is kept only for tsCustom. Every other style switches it back to normal.
    if (AStyle != TZvStyle::tsCustom && d->FScrollType == TScrollType::ssMetro) SetScrollType(TScrollType::ssNormal);
}

void TZvStringGrid::TPrivate::StyleMadeEditors(TZvStyle AStyle)
{
    // At design time the cell editors' controls are left with their own style.
    if (FDesignTime) return;
    // Only the drop-down controls take a style; the grid knows them by the style interface alone.
    for (const auto& [name, editor] : FCellEditors)
        if (auto* styled = dynamic_cast<IZvStyle*>(editor->EditorControl())) styled->SetComponentStyle(AStyle);
}

// The tones are stored and flagged, presumably so that editors made later can be given them as
// well. The method then restyles the grid, the fonts, the lines, the glyphs, the footers and the
// node type, and repaints once.
void TZvStringGrid::SetColorTones(const TColorTones& ATones)
{
    d->FColorTones = ATones;
    d->FHasColorTones = true;
    // SetLook switches the scroll type back to normal and sets a single border. The metro scroll
    // type and bsNone border below therefore have to come after this call.
    SetLook(TGridLook::glClassic);
    SetFlat(true);
    SetScrollType(TScrollType::ssMetro);

    SetFixedColor(ATones.Foreground.BrushColor);
    d->FFixedFont->SetColor(ATones.Foreground.TextColor);
    d->FFixedFont->SetName(DefaultUIFontName());
    Font()->SetName(DefaultUIFontName());
    SetColor(ATones.Background.BrushColor);
    Font()->SetColor(ATones.Background.TextColor);

    // These are stored directly; the Invalidate at the end repaints them.
    d->FSelectionColor = ATones.Selected.BrushColor;
    d->FSelectionTextColor = ATones.Selected.TextColor;
    d->FSelectionColorTo = clNone;

    SetGridLineColor(0xE6E6E6);
    // The fixed lines are the foreground brush colour shaded by -20 percent, so they follow the
    // tones.
    SetGridFixedLineColor(ShadeColorByPercent(ATones.Foreground.BrushColor, -20));
    SetBorderStyle(TBorderStyle::bsNone);

    // The bitmaps are registered before they are loaded by resource name below.
    RegisterGridBitmaps();
    d->FControlLook->SetControlStyle(TGridControlStyle::csGlyph);
    // Each bitmap is a local object that is destroyed when the lambda returns, so the pointer
    // handed to the setter is valid only during that call.
    auto glyph = [](const char* name, auto setter) {
        TBitmap bmp;
        bmp.LoadFromResourceName(name);
        setter(&bmp);
    };
    glyph("metrocheckon", [this](TBitmap* b) { d->FControlLook->SetCheckedGlyph(b); });
    glyph("metrocheckoff", [this](TBitmap* b) { d->FControlLook->SetUnCheckedGlyph(b); });
    glyph("metroradioon", [this](TBitmap* b) { d->FControlLook->SetRadioOnGlyph(b); });
    glyph("metroradiooff", [this](TBitmap* b) { d->FControlLook->SetRadioOffGlyph(b); });

    // The editors made so far take the tones now; those made later take them when they are made.
    if (!d->FDesignTime)
        for (const auto& [name, editor] : d->FCellEditors) GiveEditorColorTones(editor);
    d->FControlLook->SetFlatButton(true);
    d->FFloatingFooter->SetColor(ATones.Foreground.BrushColor);
    SearchFooter()->SetColor(ATones.Foreground.BrushColor);
    SearchFooter()->SetColorTo(ATones.Foreground.BrushColor);
    d->FCellNode->SetNodeType(TNodeType::cnFlat);
    Invalidate();
}

void TZvGridProperties::SetSelectionColorMixerFactor(int Value)
{
    const auto& d = Grid().d;
    // The value is clamped before the comparison. For example, 150 becomes 100 and -5 becomes 0,
    // and setting 150 on a grid already at 100 causes no repaint.
    if (!StoreChanged(d->FSelectionColorMixerFactor, std::clamp(Value, 0, 100))) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetShowSelection(bool Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FShowSelection, Value)) return;
    // The grid's own FShowSel is kept equal to the stored flag.
    Grid().FShowSel = Value;
    Grid().Invalidate();
}

// Flat and VAlignment repaint on every call, equal value included, held back
// only by a load or a batch: setting one again after either is how the cells
// catch up with it.
void TZvGridProperties::SetFlat(bool Value)
{
    const auto& d = Grid().d;
    d->FFlat = Value;
    // This checks only FLoading. A batch update does not hold it back here.
    if (!d->FLoading) Grid().Invalidate();
}

void TZvGridProperties::SetVAlignment(TVAlignment Value)
{
    const auto& d = Grid().d;
    d->FVAlignment = Value;
    // Here only an update batch holds the repaint back; loading does not.
    if (d->FUpdateCount == 0) Grid().Invalidate();
}

void TZvGridProperties::SetAutoSize(bool Value)
{
    const auto& d = Grid().d;
    d->FAutoSize = Value;
    // Columns are auto-sized only when the value is turned on outside a load. Turning it off only
    // stores the flag.
    if (Value && !d->FLoading) Grid().AutoSizeColumns(false, 10);
}

void TZvGridProperties::SetSpreadSheet(bool Value)
{
    const auto& d = Grid().d;
    d->FSpreadSheet = Value;
    // Turning spreadsheet mode off changes only the flag. The rectangle, resizer, clipboard and
    // options set by an earlier on stay as they are.
    if (!Value) return;
    // These two are written directly, without the setters, so they cause no repaint of their own.
    d->FSelectionRectangle = true;
    d->FSelectionResizer = true;
    d->FNavigation->SetAllowSmartClipboard(true);
    // goRangeSelect and goEditing are added to the current options, and every other option is
    // kept.
    Grid().SetOptions(Grid().Options() + TGridOptions{goRangeSelect, goEditing});
    d->FMouseActions->SetRangeSelectAndEdit(true);
}

// ---- Display setters and the Look switch ----------------------------------------------------------

namespace {
// Each entry holds a look's identifier as text and the label shown for it.
struct TLookNames {
    const char* Name;
    const char* Display;
};
// The table is indexed by TGridLook's ordinal, so its entries must follow that enum's order.
constexpr TLookNames LookNames[] = {
    {"glStandard", "Standard"}, {"glSoft", "Soft"},           {"glClassic", "Classic"},
    {"glVUD", "VUD"},           {"glXP", "Windows XP"},       {"glListView", "ListView"},
    {"glVista", "Windows Vista"}, {"glWin7", "Windows 7"},    {"glOffice2007", "Office2007"},
};
}   // namespace

String TZvStringGrid::LookName(TGridLook Value)
{
    const auto i = std::size_t(Value);
    // A look whose ordinal is past the table's nine entries gets an empty string.
    return i < std::size(LookNames) ? QString::fromLatin1(LookNames[i].Name) : String();
}

String TZvStringGrid::LookDisplayName(TGridLook Value)
{
    const auto i = std::size_t(Value);
    return i < std::size(LookNames) ? QString::fromLatin1(LookNames[i].Display) : String();
}

// The active cell's switch and colours repaint on every call, equal value
// included: Assign and the look presets store them without a repaint, and
// setting one again is how the cell shows it.
void TZvGridProperties::SetActiveCellShow(bool Value)
{
    Grid().d->FActiveCellShow = Value;
    Grid().Invalidate();
}

void TZvGridProperties::SetActiveCellColor(TColor Value)
{
    Grid().d->FActiveCellColor = Value;
    Grid().Invalidate();
}

void TZvGridProperties::SetActiveCellColorTo(TColor Value)
{
    Grid().d->FActiveCellColorTo = Value;
    Grid().Invalidate();
}

void TZvGridProperties::SetURLShow(bool Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FURLShow, Value)) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetURLShowInText(bool Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FURLShowInText, Value)) return;
    Grid().Invalidate();
}

void TZvGridProperties::SetShowDesignHelper(bool Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FShowDesignHelper, Value)) return;
    Grid().Invalidate();
}

// Repaints on every call: UpdateXYOffset stores the offset without a repaint,
// and setting it again is how the cells catch up with it.
void TZvGridProperties::SetXYOffset(TPoint Value)
{
    const auto& d = Grid().d;
    d->FXYOffset = Value;
    Grid().Invalidate();
}

// The grid keeps its own font object and takes Value's settings through Assign, then always
// repaints.
void TZvGridProperties::SetActiveCellFont(TFont* Value)
{
    const auto& d = Grid().d;
    d->FActiveCellFont->Assign(Value);
    Grid().Invalidate();
}

void TZvGridProperties::SetHighlightColor(TColor Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FHighlightColor, Value)) return;
    // The HTML helper is given both highlight colours together, so it always holds the current
    // pair, whichever one changed.
    SetHTMLHighlightColors(d->FHighlightColor, d->FHighLightTextColor);
    Grid().Invalidate();
}

void TZvGridProperties::SetHighlightTextColor(TColor Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FHighLightTextColor, Value)) return;
    SetHTMLHighlightColors(d->FHighlightColor, d->FHighLightTextColor);
    Grid().Invalidate();
}

void TZvGridProperties::SetURLColor(TColor Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FURLColor, Value)) return;
    // A new link colour is stored even while links are hidden, but the repaint happens only when
    // they are shown.
    if (d->FURLShow) Grid().Invalidate();
}

void TZvGridProperties::SetURLFull(bool Value)
{
    const auto& d = Grid().d;
    // Repaints on every call while links show, equal value included.
    d->FURLFull = Value;
    if (d->FURLShow) Grid().Invalidate();
}

void TZvGridProperties::SetLook(TGridLook Value)
{
    const auto& d = Grid().d;
    // Storing an unchanged look returns here. This is also what stops SetStyle and SetLook from
    // calling each other without end.
    if (!StoreChanged(d->FLook, Value)) return;
    // Every look except glCustom starts from cleared fixed and grid gradients and a cleared sort
    // header. glCustom keeps its colours.
    if (Value != TGridLook::glCustom) {
        d->FControlLook->SetFixedGradientMirrorFrom(clNone);
        d->FControlLook->SetFixedGradientMirrorTo(clNone);
        d->FControlLook->SetFixedGradientFrom(clNone);
        d->FControlLook->SetFixedGradientTo(clNone);
        for (TLookGradient g : {TLookGradient::lgFrom, TLookGradient::lgTo, TLookGradient::lgMirrorFrom,
                                TLookGradient::lgMirrorTo})
            SetVUDGradient(g, clNone);
        SortSettings()->SetHeaderColor(clNone);
    }
    // Vista, Windows 7 and Office 2007 get their colours from the matching style preset. Every
    // other look apart from glCustom goes through ApplyClassicLook.
    switch (Value) {
    case TGridLook::glVista:
        Grid().SetStyle(TZvGridStyle::gsWindowsVista);
        Grid().SetSelectionStyle(TGridSelectionStyle::ssVista);
        break;
    case TGridLook::glWin7:
        Grid().SetStyle(TZvGridStyle::gsWindows7);
        Grid().SetSelectionStyle(TGridSelectionStyle::ssWin7);
        break;
    case TGridLook::glOffice2007:
        Grid().SetStyle(TZvGridStyle::gsOffice2007Luna);
        Grid().SetSelectionStyle(TGridSelectionStyle::ssOffice2007);
        break;
    case TGridLook::glCustom: break;
    default: d->ApplyClassicLook(Value); break;
    }
    // Through the setter: thin scroll controls of a metro type go with it.
    SetScrollType(TScrollType::ssNormal);
    // The border is written directly, without a repaint of its own; the Invalidate below covers
    // it.
    d->FBorderStyle = TBorderStyle::bsSingle;
    d->FBorderColor = 0xB99D7F;
    Grid().Invalidate();
    // During a load, the footer is not updated here.
    if (!d->FLoading) Grid().UpdateFooter();
}

// This handles the looks that have no style preset. It sets the gradient, the lines, the active
// cell, the selection, the footer and, for glVUD and glXP, the hover and down colours.
void TZvStringGrid::TPrivate::ApplyClassicLook(TGridLook Value)
{
    // Editors made so far are restyled even during a load. Only the colour changes below are
    // skipped.
    StyleMadeEditors(TZvStyle::tsWindowsXP);
    q->SetSelectionStyle(TGridSelectionStyle::ssDefault);
    // A look applied while loading keeps the colours that were loaded with it.
    if (FLoading) return;
    // glStandard, glSoft and glClassic use the button-face colour for the fixed cells and have no
    // gradient end.
    const bool plain = Value == TGridLook::glStandard || Value == TGridLook::glSoft || Value == TGridLook::glClassic;
    if (plain) {
        q->SetVUDGradient(TLookGradient::lgFrom, clBtnFace);
        q->SetVUDGradient(TLookGradient::lgTo, clNone);
        q->SetFixedColor(clBtnFace);
    } else {
        q->SetVUDGradient(TLookGradient::lgFrom, 0xFFFFFF);
        // glVUD fades into 0xC0C0C0. glXP and glListView fade into clBtnFace.
        q->SetVUDGradient(TLookGradient::lgTo, Value == TGridLook::glVUD ? TColor(0xC0C0C0) : clBtnFace);
    }
    q->SetVUDGradient(TLookGradient::lgMirrorFrom, clNone);
    q->SetVUDGradient(TLookGradient::lgMirrorTo, clNone);
    q->SetGridFixedLineColor(0x808080);
    q->SetGridLineColor(0xC0C0C0);
    // The plain looks and glListView stop here, with the system highlight colours and a
    // button-face footer. Their hover and down colours are left as they were.
    if (plain || Value == TGridLook::glListView) {
        FActiveCellColor = 0x808080;
        FActiveCellColorTo = clNone;
        FSelectionColor = clHighlight;
        FSelectionTextColor = clHighlightText;
        q->SearchFooter()->SetColor(clBtnFace);
        q->SearchFooter()->SetColorTo(clBtnFace);
        return;
    }
    FActiveCellColor = 0xEACAB6;
    FActiveCellColorTo = clNone;
    FSelectionColor = 0xEACAB6;
    FSelectionColorTo = clNone;
    FSelectionTextColor = 0;
    // The footer reads back the gradient just set. For glVUD that gives a start of 0xFFFFFF and an
    // end of 0xC0C0C0.
    q->SearchFooter()->SetColor(q->VUDGradient(TLookGradient::lgFrom));
    q->SearchFooter()->SetColorTo(q->VUDGradient(TLookGradient::lgTo));
    const std::pair<TLookGradient, TColor> hoverAndDown[] = {
        {TLookGradient::lgHoverFrom, 0xCFD0D1},      {TLookGradient::lgHoverTo, 0xBEC6C8},
        {TLookGradient::lgHoverMirrorFrom, 0xBEC6C8}, {TLookGradient::lgHoverMirrorTo, 0xABBCBF},
        {TLookGradient::lgDownFrom, 0x868788},       {TLookGradient::lgDownTo, 0x737C7E},
        {TLookGradient::lgDownMirrorFrom, 0x737C7E},  {TLookGradient::lgDownMirrorTo, 0x627376},
    };
    // Only glVUD and glXP reach this point, so only they get these hover and down colours.
    for (const auto& [which, color] : hoverAndDown) q->SetVUDGradient(which, color);
}

void TZvGridProperties::SetAutoThemeAdapt(bool Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FAutoThemeAdapt, Value)) return;
    // The search footer follows the same switch.
    SearchFooter()->SetAutoThemeAdapt(Value);
    if (Value) {
        // Turning adaptation on applies the detected theme at once; turning it off leaves the
        // current style in place.
        Grid().ApplyOfficeTheme();
        Grid().Invalidate();
    }
    // Loaded lists a grid that is loading; the notifier knows windows only.
    if (d->FDesignTime || d->FLoading || !Grid().HandleAllocated()) return;
    TThemeNotifier* notifier = ThemeNotifierInstance(&Grid());
    // The grid's window is registered with the theme notifier when adaptation is turned on and
    // unregistered when it is turned off.
    if (Value)
        notifier->RegisterWindow(Grid().Handle());
    else
        notifier->UnRegisterWindow(Grid().Handle());
}
