// Floating footer, cell hit-testing, scroll-bar appearance, the Look switch with
// its names, and the display setters beside it (active cell, links, highlight,
// text offset); the style presets themselves are in ZvGridLook.cpp.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/support/ZvHTMLUtil.h"
#include "grid/support/ZvStyles.h"
#include "grid/services/panels/ZvFooterPanel.h"
#include "grid/services/panels/ZvGridPanels.h"
#include "grid/services/panels/ZvScrollControl.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

// ---- Floating footer ---------------------------------------------------------------------------------------
void TZvStringGrid::CalculateFooterValues(int ACol)
{
    if (!d->FFloatingFooter->Visible() || d->FFloatingFooter->FooterStyle() != TFooterStyle::fsFixedLastRow ||
        !d->FFloatingFooter->EnableCalculation())
        return;
    const int footer = RowCount() - 1;
    const int first = ACol == -1 ? 0 : ACol;
    const int last = ACol == -1 ? AllColCount() - 1 : ACol;
    for (int c = first; c <= last; ++c) {
        if (!HasCellObject(c, footer)) continue;
        const TCellProperties* props = PropsAt(c, footer);
        if (!props) continue;
        d->WriteFooterValue(c, props->CalcType());
    }
}

void TZvStringGrid::TPrivate::ConnectFloatingFooter()
{
    TFloatingFooter& footer = *FFloatingFooter;
    footer.OnSetFixedFooters = [this](int count) { q->SetFixedFooters(count); };
    footer.OnLastRowHidden = [this](bool hidden) {
        q->SetHideLastRow(hidden);
        q->Invalidate();
    };
    footer.OnGetColumnCalc = [this](int column) {
        const TCellProperties* props = q->PropsAt(column, q->RowCount() - 1);
        return props ? props->CalcType() : TColumnCalcType::acNONE;
    };
    footer.OnSetColumnCalc = [this](int column, TColumnCalcType type) {
        q->GetCellProperties(column, q->RowCount() - 1)->SetCalcType(type);
        q->RecalcColumnFooter(column);
    };
}

namespace {
bool IsGroupRowGraphic(const TCellProperties* props)
{
    const auto* g = props ? dynamic_cast<const TCellGraphic*>(props->GraphicObject()) : nullptr;
    return g && (g->CellType() == TCellType::ctNode || g->CellType() == TCellType::ctSummary);
}
}  // namespace

void TZvStringGrid::TPrivate::WriteFooterValue(int ACol, TColumnCalcType Kind)
{
    if (Kind == TColumnCalcType::acNONE || Kind == TColumnCalcType::acSPREAD) return;
    const int footer = q->RowCount() - 1;
    if (Kind == TColumnCalcType::acCUSTOM) {
        // The handler learns where the footer stands with the hidden rows counted in.
        const int index = footer + (FFloatingFooter->CalculateHiddenRows() ? q->NumHiddenRows() : 0);
        String text;
        if (q->OnFooterCalc) q->OnFooterCalc(q, ACol, index, text);
        else if (FFloatingFooter->OnCalcFooter) FFloatingFooter->OnCalcFooter(q, ACol, index, text);
        q->SetCellEx(ACol, footer, text);
        return;
    }

    // The rows of the calculation: the shown data rows above the footer and,
    // with CalculateHiddenRows, the hidden ones. On a grouped grid the group
    // header and summary rows hold no values and are no rows to count.
    const bool grouped = FGroupColumn != -1;
    const bool withHidden = FFloatingFooter->CalculateHiddenRows();
    std::vector<String> texts;
    int count = 0;
    for (int r = q->FixedRows(); r < footer; ++r) {
        if (grouped && IsGroupRowGraphic(q->PropsAt(0, r))) continue;
        ++count;
        if (Kind != TColumnCalcType::acCOUNT && q->IsBaseCell(ACol, r)) texts.push_back(q->GetCellEx(ACol, r));
    }
    if (withHidden)
        for (const auto& item : FRowLayout.Items()) {
            TStringList* kept = item->Items();
            if (grouped && IsGroupRowGraphic(kept->Count() > 0 ? dynamic_cast<TCellProperties*>(kept->Objects(0))
                                                                : nullptr))
                continue;
            ++count;
            if (Kind == TColumnCalcType::acCOUNT) continue;
            String value = ACol < kept->Count() ? kept->Strings(ACol) : String();
            q->FireGetDisplText(ACol, item->Idx(), value);
            texts.push_back(value);
        }
    if (Kind == TColumnCalcType::acCOUNT) {
        q->SetInts(ACol, footer, count);
        return;
    }
    q->SetFloats(ACol, footer, FooterCalculation(Kind, texts));
}

double TZvStringGrid::TPrivate::FooterCalculation(TColumnCalcType Kind, const std::vector<String>& Texts)
{
    if (Kind == TColumnCalcType::acDISTINCT) {
        std::set<String> seen;
        for (const String& t : Texts) seen.insert(t.toLower());
        return double(seen.size());
    }
    std::vector<double> values;
    for (const String& t : Texts) {
        try {
            values.push_back(CellTextToFloat(StripHTMLTags(t)));
        } catch (const EZvGridError&) {
            // A cell that holds no number takes no part in the calculation.
        }
    }
    double sum = 0;
    for (double v : values) sum += v;
    const double n = double(Texts.size());
    switch (Kind) {
    case TColumnCalcType::acSUM: return sum;
    case TColumnCalcType::acAVG: return n > 0 ? sum / n : 0;
    case TColumnCalcType::acMIN: return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    case TColumnCalcType::acMAX: return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    case TColumnCalcType::acSTDDEV: {
        if (n <= 0) return 0;
        const double avg = sum / n;
        double squares = 0;
        for (double v : values) squares += (v - avg) * (v - avg);
        // Unreadable cells count as 0, as every row of the range counts.
        squares += (n - double(values.size())) * avg * avg;
        return std::sqrt(squares / n);
    }
    default: return 0;
    }
}

void TZvStringGrid::CalcFooter(int ACol) { CalculateFooterValues(ACol); }

void TZvStringGrid::LastRowWrittenHook() { UpdateFooter(); }

void TZvStringGrid::UpdateFooter()
{
    if (FooterPanel()) FooterPanel()->Invalidate();
}

TColor TZvStringGrid::SwapSelectionTextColor(TColor Value)
{
    return std::exchange(d->FSelectionTextColor, Value);
}

// ---- Hit-testing ---------------------------------------------------------------------------------------------
void TZvStringGrid::ScreenToCell(TPoint pt, int& ACol, int& ARow)
{
    const TPoint client = ScreenToClient(pt);
    MouseToCell(client.X, client.Y, ACol, ARow);
}

bool TZvStringGrid::IsOnSizingEdge(int X, int Y)
{
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0) return false;
    const TRect rc = TCustomGrid::CellRect(c, r);
    if (Options().Contains(goColSizing) && r <= FixedRows() && (X - rc.Left < 4 || rc.Right - X < 4)) return true;
    return Options().Contains(goRowSizing) && c <= FixedCols() && (Y - rc.Top <= 3 || rc.Bottom - Y <= 3);
}

// ---- Scroll-bar appearance ---------------------------------------------------------------------------------------
// The flat scroll bars of the Windows common controls do not exist here, so the
// grid keeps its ordinary scroll bars: FIsFlat stays false and the flat-bar calls
// that need it have nothing to act on.
void TZvStringGrid::InitFlatScrollBars() { d->FIsFlat = false; }

void TZvStringGrid::DoneFlatScrollBars() { d->FIsFlat = false; }

void TZvStringGrid::FlatSetScrollProp(int, int, bool) {}   // no flat bars to set (see above)

void TZvStringGrid::FlatShowScrollBar(int, bool) {}   // no flat bars to show (see above)

void TZvStringGrid::ApplyFlatScrollStyle()
{
    const int style = d->FScrollType == TScrollType::ssFlat ? 2 : d->FScrollType == TScrollType::ssEncarta ? 1 : 0;
    if (d->FScrollType == TScrollType::ssMetro) return;
    FlatSetScrollProp(0x100, style, true);
    FlatSetScrollProp(0x200, style, true);
}

void TZvStringGrid::ApplyFlatScrollColor()
{
    if (d->FScrollColor == clNone) return;
    FlatSetScrollProp(0x40, int(d->FScrollColor), true);
    FlatSetScrollProp(0x80, int(d->FScrollColor), true);
}

void TZvStringGrid::ApplyFlatScrollWidth()
{
    FlatSetScrollProp(0x8, d->FScrollWidth, true);
    FlatSetScrollProp(0x4, d->FScrollWidth, true);
}

void TZvStringGrid::SyncFlatVertScrollInfo() {}   // no flat bars to keep in step (see above)

void TZvStringGrid::SyncFlatHorzScrollInfo() {}   // no flat bars to keep in step (see above)

void TZvStringGrid::UpdateFlatScrollBars()
{
    ApplyFlatScrollStyle();
    ApplyFlatScrollColor();
    ApplyFlatScrollWidth();
    const bool vert = VisibleRowCount() + FixedRows() < RowCount();
    FlatShowScrollBar(SB_VERT, vert);
    if (vert) SyncFlatVertScrollInfo();
    const bool horz = VisibleColCount() + FixedCols() < ColCount();
    FlatShowScrollBar(SB_HORZ, horz);
    if (horz) SyncFlatHorzScrollInfo();
}

void TZvStringGrid::CreateScrollControls()
{
    if (!VertScrollControl()) Panels().SetVertScrollControl(d->NewScrollControl(0));
    if (!HorzScrollControl()) Panels().SetHorzScrollControl(d->NewScrollControl(1));
}

TScrollControl* TZvStringGrid::TPrivate::NewScrollControl(int Direction)
{
    auto* control = new TScrollControl(q);
    control->SetDirection(Direction);
    control->SetParent(q);
    control->SetDoubleBuffered(true);
    if (Direction == 0) {
        control->SetWidth(6);
        control->SetAlign(TAlign::alRight);
    } else {
        control->SetHeight(6);
        control->SetAlign(TAlign::alBottom);
    }
    control->SetVisible(true);
    return control;
}

namespace {
struct TLookNames {
    const char* Name;
    const char* Display;
};
constexpr TLookNames LookNames[] = {
    {"glStandard", "Standard"}, {"glSoft", "Soft"},           {"glClassic", "Classic"},
    {"glVUD", "VUD"},           {"glXP", "Windows XP"},       {"glListView", "ListView"},
    {"glVista", "Windows Vista"}, {"glWin7", "Windows 7"},    {"glOffice2007", "Office2007"},
};
}   // namespace

String TZvStringGrid::LookName(TGridLook Value)
{
    const auto i = std::size_t(Value);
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

int TZvStringGrid::TotalColCount() { return AllColCount(); }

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
    if (!StoreChanged(d->FLook, Value)) return;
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
    d->FBorderStyle = TBorderStyle::bsSingle;
    d->FBorderColor = 0xB99D7F;
    Grid().Invalidate();
    if (!d->FLoading) Grid().UpdateFooter();
}

void TZvStringGrid::TPrivate::ApplyClassicLook(TGridLook Value)
{
    StyleMadeEditors(TZvStyle::tsWindowsXP);
    q->SetSelectionStyle(TGridSelectionStyle::ssDefault);
    if (FLoading) return;
    const bool plain = Value == TGridLook::glStandard || Value == TGridLook::glSoft || Value == TGridLook::glClassic;
    if (plain) {
        q->SetVUDGradient(TLookGradient::lgFrom, clBtnFace);
        q->SetVUDGradient(TLookGradient::lgTo, clNone);
        q->SetFixedColor(clBtnFace);
    } else {
        q->SetVUDGradient(TLookGradient::lgFrom, 0xFFFFFF);
        q->SetVUDGradient(TLookGradient::lgTo, Value == TGridLook::glVUD ? TColor(0xC0C0C0) : clBtnFace);
    }
    q->SetVUDGradient(TLookGradient::lgMirrorFrom, clNone);
    q->SetVUDGradient(TLookGradient::lgMirrorTo, clNone);
    q->SetGridFixedLineColor(0x808080);
    q->SetGridLineColor(0xC0C0C0);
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
    q->SearchFooter()->SetColor(q->VUDGradient(TLookGradient::lgFrom));
    q->SearchFooter()->SetColorTo(q->VUDGradient(TLookGradient::lgTo));
    const std::pair<TLookGradient, TColor> hoverAndDown[] = {
        {TLookGradient::lgHoverFrom, 0xCFD0D1},      {TLookGradient::lgHoverTo, 0xBEC6C8},
        {TLookGradient::lgHoverMirrorFrom, 0xBEC6C8}, {TLookGradient::lgHoverMirrorTo, 0xABBCBF},
        {TLookGradient::lgDownFrom, 0x868788},       {TLookGradient::lgDownTo, 0x737C7E},
        {TLookGradient::lgDownMirrorFrom, 0x737C7E},  {TLookGradient::lgDownMirrorTo, 0x627376},
    };
    for (const auto& [which, color] : hoverAndDown) q->SetVUDGradient(which, color);
}

void TZvGridProperties::SetAutoThemeAdapt(bool Value)
{
    const auto& d = Grid().d;
    if (!StoreChanged(d->FAutoThemeAdapt, Value)) return;
    SearchFooter()->SetAutoThemeAdapt(Value);
    if (Value) {
        Grid().ApplyOfficeTheme();
        Grid().Invalidate();
    }
    // Loaded lists a grid that is loading; the notifier knows windows only.
    if (d->FDesignTime || d->FLoading || !Grid().HandleAllocated()) return;
    TThemeNotifier* notifier = ThemeNotifierInstance(&Grid());
    if (Value)
        notifier->RegisterWindow(Grid().Handle());
    else
        notifier->UnRegisterWindow(Grid().Handle());
}

void TZvGridProperties::SetScrollType(TScrollType Value)
{
    const auto& d = Grid().d;
    if (StoreChanged(d->FScrollType, Value)) {
        if (Value == TScrollType::ssFlat || Value == TScrollType::ssEncarta) {
            Grid().InitFlatScrollBars();
            Grid().UpdateFlatScrollBars();
        } else {
            Grid().DoneFlatScrollBars();
        }
        if (Grid().HandleAllocated()) {
            if (Value == TScrollType::ssMetro) {
                Grid().CreateScrollControls();
                Grid().SetScrollBars(ssNone);
            } else if (VertScrollControl() || HorzScrollControl()) {
                d->FreeScrollControls();
                Grid().SetScrollBars(ssBoth);
            }
        }
    }
    Grid().ApplyFlatScrollStyle();
}

void TZvStringGrid::TPrivate::FreeScrollControls()
{
    delete q->VertScrollControl();
    q->Panels().SetVertScrollControl(nullptr);
    delete q->HorzScrollControl();
    q->Panels().SetHorzScrollControl(nullptr);
}

void TZvGridProperties::SetScrollColor(TColor Value)
{
    const auto& d = Grid().d;
    d->FScrollColor = Value;
    Grid().ApplyFlatScrollColor();
}

void TZvGridProperties::SetScrollWidth(int Value)
{
    const auto& d = Grid().d;
    d->FScrollWidth = Value;
    Grid().ApplyFlatScrollWidth();
}

void TZvGridProperties::SetScrollProportional(bool Value)
{
    const auto& d = Grid().d;
    d->FScrollProportional = Value;
    if (Value) {
        Grid().UpdateProportionalHScroll();
        Grid().UpdateProportionalVScroll();
    } else if (d->FIsFlat && d->FScrollType == TScrollType::ssNormal) {
        Grid().DoneFlatScrollBars();
    }
}

void TZvGridProperties::SetScrollBarAlways(TScrollBarAlways Value)
{
    const auto& d = Grid().d;
    d->FScrollBarAlways = Value;
    Grid().ApplyScrollBarAlways(true);
}

void TZvStringGrid::SetScrollBars(TScrollStyle Value)
{
    d->FScrollBarsEx = Value;
    TBaseGrid::SetScrollBars(Value);
}

void TZvGridProperties::SetRowIndicator(TBitmap* Value)
{
    const auto& d = Grid().d;
    d->FRowIndicator->Assign(Value);
    Grid().RepaintCell(0, Grid().Row());
}

void TZvGridProperties::SetBackGround(TBackGround* Value)
{
    const auto& d = Grid().d;
    d->FBackGround->Assign(Value);
    Grid().Invalidate();
}

// ---- Accessors ----------------------------------------------------------------------------------------------
void TZvStringGrid::UpdateXYOffset(int X, int Y) { d->FXYOffset = {X, Y}; }
