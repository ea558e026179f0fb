// The clock's twelve ready-made looks (Style) and its recolouring for the visual styles.
#include "dropdowns/clock/ZvWatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {
// Ties round to even under the default rounding mode, so 2.5 gives 2; m=45 gives 45/4.5=10.
int Nearest(double x) { return int(std::nearbyint(x)); }

// A font change applied through the appearance's setter: only what is named changes.
struct TFontChange {
    // Each empty field leaves the source font's value in place.
    std::optional<TColor> Color = std::nullopt;
    std::optional<int> Size = std::nullopt;
    // The name is held as a Latin-1 C string and converted when it is applied.
    std::optional<const char*> Name = std::nullopt;
    std::optional<bool> Bold = std::nullopt;
};

void Change(TFont& f, const TFont* from, const TFontChange& c)
{
    // The whole source font is copied first and only the named properties are then overwritten;
    // Assign is given a non-const pointer, hence the const_cast.
    f.Assign(const_cast<TFont*>(from));
    if (c.Color) f.SetColor(*c.Color);
    if (c.Size) f.SetSize(*c.Size);
    if (c.Name) f.SetName(QString::fromLatin1(*c.Name));
    // Bold true sets the style to bold alone, and false clears every style, italic and underline
    // included.
    if (c.Bold) f.SetStyle(*c.Bold ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
}

// The appearance's current AM/PM font is the base, so every property the change leaves out keeps
// its present value.
void AMPMFont(TWatchAppearance& a, const TFontChange& c)
{
    TFont f;
    Change(f, a.AMPMFont(), c);
    a.SetAMPMFont(&f);
}

// This works the same way for the hour font.
void HourFont(TWatchAppearance& a, const TFontChange& c)
{
    TFont f;
    Change(f, a.HourFont(), c);
    a.SetHourFont(&f);
}

// This name is shared by several rows of the table.
constexpr const char* SansSerif = "MS Sans Serif";

// A ready-made look: what a row names replaces the appearance's default
// (SetDefaults runs first), what it leaves out keeps it. Three sizes follow
// the clock's shorter side m; the clock's own switches change only where named.
struct TWatchPreset {
    // This must equal the row's index, which the static_asserts below check.
    TWatchStyle Style;
    // A change that names nothing leaves the font untouched, because ApplyPreset skips it.
    TFontChange AMPMFont{}, HourFont{};
    std::optional<TAMPMFrame> AMPMFrame = std::nullopt;
    std::optional<TColor> AMPMColor = std::nullopt, AMPMBorderColor = std::nullopt;
    std::optional<TWatchShape> Shape = std::nullopt;
    std::optional<TColor> BorderColor = std::nullopt;
    std::optional<int> BorderWidth = std::nullopt;
    std::optional<TColor> BackgroundColor = std::nullopt, BackgroundColorTo = std::nullopt;
    std::optional<TWatchGradient> BackgroundGradient = std::nullopt;
    std::optional<TColor> CenterPointColor = std::nullopt, CenterPointBorderColor = std::nullopt,
                          CenterPointOuterBorderColor = std::nullopt;
    std::optional<int> CenterPointSize = std::nullopt;
    std::optional<TColor> HourColor = std::nullopt;
    std::optional<int> HourMarkLength = std::nullopt, HourMarkWidth = std::nullopt;
    std::optional<THourMarkStyle> HourMarkStyle = std::nullopt;
    std::optional<TColor> MinuteColor = std::nullopt;
    std::optional<int> MinuteMarkLength = std::nullopt;
    std::optional<TTickMarks> TickMarks = std::nullopt;
    std::optional<TPointerStyle> PointerStyle = std::nullopt;
    std::optional<TColor> HourPointer = std::nullopt, HourPointerShadow = std::nullopt;
    std::optional<int> HourPointerSize = std::nullopt;
    std::optional<TColor> MinutePointer = std::nullopt, MinutePointerShadow = std::nullopt;
    std::optional<int> MinutePointerSize = std::nullopt;
    std::optional<TColor> SecondPointer = std::nullopt;
    // When set, these take the clock's shorter side m and are applied after the fixed fields, so a
    // row that sets both gets the sized value.
    int (*SizedCenterPointSize)(int m) = nullptr;
    int (*SizedHourMarkLength)(int m) = nullptr;
    int (*SizedMinuteMarkLength)(int m) = nullptr;
    // These go through the clock's own setters and not through the appearance.
    std::optional<bool> ShowAMPM = std::nullopt, ShowNumbers = std::nullopt;
    // Animation on with this divisor.
    std::optional<int> AnimationFactor = std::nullopt;
};

// By style, in the order of TWatchStyle.
constexpr TWatchPreset WatchPresets[] = {
        {.Style = TWatchStyle::wsClassic, .AMPMFont = {.Name = SansSerif, .Bold = false},
         .HourFont = {.Size = 10, .Name = "Comic Sans MS", .Bold = true}, .HourMarkLength = 8,
         .MinuteMarkLength = 4, .HourPointer = 0, .HourPointerShadow = clBtnShadow, .HourPointerSize = 5,
         .MinutePointerShadow = clBtnShadow, .ShowAMPM = true, .ShowNumbers = true, .AnimationFactor = 10},
        {.Style = TWatchStyle::wsTower, .AMPMFont = {.Name = SansSerif, .Bold = false},
         .HourFont = {.Color = clWindowText, .Name = "Century", .Bold = true}, .AMPMFrame = TAMPMFrame::apRect,
         .AMPMColor = 0xB1F0FE, .Shape = TWatchShape::wsRect, .BorderWidth = 1, .BackgroundColor = 0xB1F0FE,
         .BackgroundColorTo = 0x5BCCE8, .BackgroundGradient = TWatchGradient::wgDiagonalForward,
         .CenterPointColor = 0x002BD5, .CenterPointSize = 6, .TickMarks = TTickMarks::tmHours,
         .PointerStyle = TPointerStyle::psPointer, .HourPointer = 0, .HourPointerShadow = clBtnShadow,
         .HourPointerSize = 5, .MinutePointerShadow = clBtnShadow, .SecondPointer = 0x002BD5, .ShowNumbers = false},
        {.Style = TWatchStyle::wsFluorescent,
         .AMPMFont = {.Color = clWindowText, .Size = 10, .Name = SansSerif, .Bold = false},
         .HourFont = {.Color = clWindowText, .Size = 8, .Name = SansSerif, .Bold = false},
         .AMPMFrame = TAMPMFrame::apRoundRect, .Shape = TWatchShape::wsRoundRect, .BorderColor = 0xFF3E3E,
         .BackgroundColor = 0, .BackgroundColorTo = 0, .CenterPointColor = 0xFF3E3E, .CenterPointBorderColor = 0,
         .CenterPointOuterBorderColor = 0, .CenterPointSize = 20, .HourColor = 0xFF3E3E, .HourMarkLength = 10,
         .HourMarkWidth = 2, .HourMarkStyle = THourMarkStyle::hmsQuartDblLine, .MinuteColor = 0xFF3E3E,
         .TickMarks = TTickMarks::tmHours, .HourPointer = 0xFF3E3E, .HourPointerShadow = clBtnShadow,
         .HourPointerSize = 2, .MinutePointer = 0xFF3E3E, .MinutePointerShadow = clBtnShadow,
         .MinutePointerSize = 2, .ShowAMPM = false, .ShowNumbers = false},
        {.Style = TWatchStyle::wsEmerald, .AMPMFont = {.Color = 0xA00000, .Name = SansSerif, .Bold = false},
         .HourFont = {.Color = 0x3AE800, .Name = SansSerif, .Bold = false}, .AMPMFrame = TAMPMFrame::apRoundRect,
         .AMPMColor = clNone, .Shape = TWatchShape::wsRect, .BorderColor = 0x3AE800, .BackgroundColor = 0x3AE800,
         .BackgroundColorTo = 0, .BackgroundGradient = TWatchGradient::wgDiagonalForward,
         .CenterPointColor = 0x38E100, .CenterPointBorderColor = 0x40FF00, .CenterPointOuterBorderColor = 0,
         .CenterPointSize = 16, .HourColor = 0x3AE800, .HourMarkStyle = THourMarkStyle::hmsQuartDblLine,
         .TickMarks = TTickMarks::tmHours, .PointerStyle = TPointerStyle::psPointer, .HourPointer = 0x40FF00,
         .HourPointerShadow = clBtnShadow, .HourPointerSize = 5, .MinutePointer = 0x40FF00,
         .MinutePointerShadow = clBtnShadow, .SecondPointer = 0x00FFFF, .ShowAMPM = false, .ShowNumbers = false},
        {.Style = TWatchStyle::wsBlueStar,
         .AMPMFont = {.Color = 0xA00000, .Size = 10, .Name = SansSerif, .Bold = false},
         .HourFont = {.Color = 0xFFD5D5, .Size = 8, .Name = SansSerif, .Bold = false},
         .AMPMFrame = TAMPMFrame::apRoundRect, .AMPMColor = clNone, .AMPMBorderColor = clNone,
         .Shape = TWatchShape::wsRoundRect, .BorderColor = 0xFFD5D5, .BackgroundColor = 0xFFD5D5,
         .BackgroundColorTo = 0xA00000, .BackgroundGradient = TWatchGradient::wgRadial,
         .PointerStyle = TPointerStyle::psPointer, .HourPointer = 0xA00000, .HourPointerShadow = clBtnShadow,
         .HourPointerSize = 5, .MinutePointer = 0xA00000, .MinutePointerShadow = clBtnShadow, .ShowAMPM = true,
         .ShowNumbers = true},
        {.Style = TWatchStyle::wsFuchsia,
         .AMPMFont = {.Color = clWindowText, .Size = 10, .Name = SansSerif, .Bold = false},
         .HourFont = {.Color = clWindowText, .Size = 8, .Name = SansSerif, .Bold = false},
         .AMPMFrame = TAMPMFrame::apRoundRect, .Shape = TWatchShape::wsRect, .BorderColor = 0xFFD0FF,
         .BackgroundColor = 0, .BackgroundColorTo = 0, .CenterPointBorderColor = 0xDD68DD,
         .CenterPointOuterBorderColor = 0, .CenterPointSize = 20, .HourColor = 0xFFD0FF, .HourMarkLength = 10,
         .HourMarkWidth = 2, .HourMarkStyle = THourMarkStyle::hmsQuartDblLine, .MinuteColor = 0xFFD0FF,
         .TickMarks = TTickMarks::tmQuartHours, .HourPointer = 0xFFD0FF, .HourPointerShadow = clBtnShadow,
         .HourPointerSize = 2, .MinutePointer = 0xFFD0FF, .MinutePointerShadow = clBtnShadow,
         .MinutePointerSize = 2, .SecondPointer = 0xDD68DD, .ShowAMPM = false, .ShowNumbers = false},
        {.Style = TWatchStyle::wsBlack, .AMPMFont = {.Name = SansSerif, .Bold = false},
         .HourFont = {.Color = 0xFFFFFF, .Size = 11, .Name = "Century Gothic"}, .BorderColor = 0,
         .BackgroundColor = 0x202020, .BackgroundColorTo = clNone, .CenterPointColor = 0xFFFFFF,
         .CenterPointBorderColor = 0xFFFFFF, .CenterPointOuterBorderColor = 0xFFFFFF, .HourColor = 0x585858,
         .MinuteColor = 0x585858, .MinuteMarkLength = 4, .HourPointer = 0xFFFFFF, .HourPointerShadow = clBtnShadow,
         .HourPointerSize = 5, .MinutePointer = 0xFFFFFF, .MinutePointerShadow = clBtnShadow, .ShowAMPM = false,
         .ShowNumbers = true},
        {.Style = TWatchStyle::wsBlackWhite,
         .HourFont = {.Color = 0, .Size = 14, .Name = "Century Gothic", .Bold = true}, .BorderColor = 0,
         .BorderWidth = 8, .BackgroundColor = 0xFFFFFF, .BackgroundColorTo = clNone, .CenterPointColor = 0,
         .CenterPointBorderColor = 0, .CenterPointOuterBorderColor = 0, .CenterPointSize = 8, .HourColor = 0x585858,
         .MinuteMarkLength = 4, .TickMarks = TTickMarks::tmQuartHours, .PointerStyle = TPointerStyle::psPointer,
         .HourPointer = 0, .HourPointerShadow = clBtnShadow, .HourPointerSize = 5, .MinutePointer = 0,
         .MinutePointerShadow = clBtnShadow, .SecondPointer = 0x000080, .ShowAMPM = false, .ShowNumbers = true},
        {.Style = TWatchStyle::wsGray, .AMPMFont = {.Size = 10, .Name = SansSerif},
         .HourFont = {.Size = 8, .Name = "Comic Sans MS", .Bold = false}, .BorderColor = 0x454545,
         .BackgroundColor = 0xD1D1D1, .BackgroundColorTo = 0x6C6C6C, .BackgroundGradient = TWatchGradient::wgRadial,
         .CenterPointColor = 0, .CenterPointBorderColor = 0x454545, .CenterPointOuterBorderColor = clNone,
         .HourColor = 0, .MinuteColor = 0x808080, .HourPointer = 0x4E4E4E, .HourPointerShadow = clNone,
         .HourPointerSize = 1, .MinutePointer = 0x4E4E4E, .MinutePointerShadow = clNone, .MinutePointerSize = 1,
         .SecondPointer = 0x0000FF, .ShowAMPM = true, .ShowNumbers = true},
        {.Style = TWatchStyle::wsSuperNova, .BorderColor = clNone, .BackgroundColorTo = 0xD1D3D3,
         .CenterPointOuterBorderColor = 0, .CenterPointSize = 10, .MinuteColor = 0x808080, .HourPointer = 0,
         .HourPointerShadow = clBtnShadow, .MinutePointer = 0,
         .SizedHourMarkLength = [](int m) { return Nearest(m / 4.5) & 0xFF; },
         .SizedMinuteMarkLength = [](int m) { return (m / 3) & 0xFF; }, .ShowAMPM = false, .ShowNumbers = false},
        {.Style = TWatchStyle::wsSports, .HourFont = {.Color = 0x797979, .Size = 9, .Name = "Times New Roman"},
         .BorderColor = 0, .BorderWidth = 1, .BackgroundColor = 0, .BackgroundColorTo = clNone,
         .CenterPointColor = 0x191919, .CenterPointBorderColor = 0xFF0000, .CenterPointOuterBorderColor = 0,
         .HourColor = 0xABB0B1, .MinuteColor = 0x808080, .MinuteMarkLength = 1,
         .TickMarks = TTickMarks::tmQuartHours, .HourPointer = 0x0000FF, .HourPointerShadow = clNone,
         .HourPointerSize = 2, .MinutePointer = 0x00FFFF, .MinutePointerShadow = clNone, .MinutePointerSize = 2,
         .SecondPointer = 0x188BFE, .SizedCenterPointSize = [](int m) { return Nearest(m / 3.6) & 0xFF; },
         .ShowAMPM = false, .ShowNumbers = true},
        {.Style = TWatchStyle::wsSmooth, .HourFont = {.Color = 0x797979, .Size = 9, .Name = "Times New Roman"},
         .BorderColor = 0x585858, .BorderWidth = 1, .BackgroundColor = 0xFFFFFF, .BackgroundColorTo = 0xABB0B1,
         .CenterPointColor = 0xFFFFFF, .CenterPointBorderColor = 0, .CenterPointOuterBorderColor = 0x4A4A4A,
         .CenterPointSize = 6, .HourColor = 0xABB0B1, .MinuteColor = 0x808080, .MinuteMarkLength = 1,
         .TickMarks = TTickMarks::tmQuartHours, .HourPointer = 0x4A4A4A, .HourPointerShadow = 0xB2B2B2,
         .HourPointerSize = 2, .MinutePointer = 0x4A4A4A, .MinutePointerShadow = 0xB2B2B2, .MinutePointerSize = 2,
         .SecondPointer = 0x4A4A4A, .ShowAMPM = false, .ShowNumbers = true},
};
// The table needs one row per style, from the first value through wsSmooth.
static_assert(std::size(WatchPresets) == std::size_t(TWatchStyle::wsSmooth) + 1);

// This checks at compile time that row i holds TWatchStyle(i), so SetStyle's direct index finds
// the right row.
constexpr bool PresetsInStyleOrder()
{
    for (std::size_t i = 0; i < std::size(WatchPresets); ++i)
        if (WatchPresets[i].Style != TWatchStyle(i)) return false;
    return true;
}
static_assert(PresetsInStyleOrder());

// An empty change is skipped, so its font setter is never called.
bool NamesAny(const TFontChange& c) { return c.Color || c.Size || c.Name || c.Bold; }

// T is deduced from both the setter and the optional, so a field's optional type must match the
// setter's parameter exactly or the call does not compile.
template <class T>
void Put(TWatchAppearance& a, void (TWatchAppearance::*set)(T), const std::optional<T>& value)
{
    // An empty optional means the setter is not called at all.
    if (value) (a.*set)(*value);
}

// The fonts come first, then the fixed fields in the order listed, then the sized ones; m is used
// only by the sized functions.
void ApplyPreset(TWatchAppearance& a, const TWatchPreset& p, int m)
{
    if (NamesAny(p.AMPMFont)) AMPMFont(a, p.AMPMFont);
    if (NamesAny(p.HourFont)) HourFont(a, p.HourFont);
    using A = TWatchAppearance;
    Put(a, &A::SetAMPMFrame, p.AMPMFrame);
    Put(a, &A::SetAMPMColor, p.AMPMColor);
    Put(a, &A::SetAMPMBorderColor, p.AMPMBorderColor);
    Put(a, &A::SetShape, p.Shape);
    Put(a, &A::SetBorderColor, p.BorderColor);
    Put(a, &A::SetBorderWidth, p.BorderWidth);
    Put(a, &A::SetBackgroundColor, p.BackgroundColor);
    Put(a, &A::SetBackgroundColorTo, p.BackgroundColorTo);
    Put(a, &A::SetBackgroundGradient, p.BackgroundGradient);
    Put(a, &A::SetCenterPointColor, p.CenterPointColor);
    Put(a, &A::SetCenterPointBorderColor, p.CenterPointBorderColor);
    Put(a, &A::SetCenterPointOuterBorderColor, p.CenterPointOuterBorderColor);
    Put(a, &A::SetCenterPointSize, p.CenterPointSize);
    Put(a, &A::SetHourColor, p.HourColor);
    Put(a, &A::SetHourMarkLength, p.HourMarkLength);
    Put(a, &A::SetHourMarkWidth, p.HourMarkWidth);
    Put(a, &A::SetHourMarkStyle, p.HourMarkStyle);
    Put(a, &A::SetMinuteColor, p.MinuteColor);
    Put(a, &A::SetMinuteMarkLength, p.MinuteMarkLength);
    Put(a, &A::SetTickMarks, p.TickMarks);
    Put(a, &A::SetPointerStyle, p.PointerStyle);
    Put(a, &A::SetHourPointer, p.HourPointer);
    Put(a, &A::SetHourPointerShadow, p.HourPointerShadow);
    Put(a, &A::SetHourPointerSize, p.HourPointerSize);
    Put(a, &A::SetMinutePointer, p.MinutePointer);
    Put(a, &A::SetMinutePointerShadow, p.MinutePointerShadow);
    Put(a, &A::SetMinutePointerSize, p.MinutePointerSize);
    Put(a, &A::SetSecondPointer, p.SecondPointer);
    // With wsSports, the sized centre point is m/3.6 rounded and masked to 0–255, so m=90 gives
    // 25.
    if (p.SizedCenterPointSize) a.SetCenterPointSize(p.SizedCenterPointSize(m));
    // The 0xFF mask keeps only the low byte, so a computed length of 300 becomes 44.
    if (p.SizedHourMarkLength) a.SetHourMarkLength(p.SizedHourMarkLength(m));
    if (p.SizedMinuteMarkLength) a.SetMinuteMarkLength(p.SizedMinuteMarkLength(m));
}
} // namespace

void TZvWatch::SetStyle(TWatchStyle value)
{
    // Choosing the current style again does nothing, so edits made after a preset survive
    // re-selecting it.
    if (value == FStyle) return;
    FStyle = value;
    // Defaults are restored first, so a field a row leaves out returns to its default and does not
    // keep the previous style's value.
    FAppearance->SetDefaults();
    const TWatchPreset& preset = WatchPresets[std::size_t(value)];
    // m is the shorter side of the whole control.
    ApplyPreset(*FAppearance, preset, std::min(Width(), Height()));
    // Of the rows, only wsClassic names a divisor; this never switches animation off, so it stays
    // on after moving from wsClassic to another style.
    if (preset.AnimationFactor) {
        FAnimation = true;
        FAnimationFactor = *preset.AnimationFactor;
    }
    // A row that leaves these out keeps the clock's current setting.
    if (preset.ShowAMPM) SetShowAMPM(*preset.ShowAMPM);
    if (preset.ShowNumbers) SetShowNumbers(*preset.ShowNumbers);
}

// The recolouring works on the appearance alone.
void TZvWatch::SetComponentStyle(TZvStyle AStyle) { ApplyWatchComponentStyle(*FAppearance, AStyle); }

namespace {
struct TWatchTones {
    TZvStyle Style;
    // Marks colours the hour and minute marks and both pointers; Shadows colours both pointer
    // shadows.
    TColor AMPMBorder, AMPM, Background, BackgroundTo, Border, CenterBorder, Center, Marks, Shadows, Second;
};
// Rows are found by their Style field, so their order does not matter; a style with no row gets
// only the resets in ApplyWatchComponentStyle.
constexpr TWatchTones WatchTones[] = {
    {TZvStyle::tsOffice2003Blue, 0x962D00, 0xD68759, 0xFFD2AF, 0xFFD2AF, 0xD68759, 0xD68759, 0xD68759, 0xD68759, 0xFFFFFF, 0xFFFFFF},
    {TZvStyle::tsOffice2003Silver, 0x962D00, 0xBDA4A5, 0xE6D8D8, 0xE6D8D8, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xFFFFFF, 0xFFFFFF},
    {TZvStyle::tsOffice2003Olive, 0x962D00, 0x82C0AF, 0xB9EAE1, 0xB9EAE1, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0xFFFFFF, 0xFFFFFF},
    {TZvStyle::tsOffice2003Classic, 0x962D00, 0x808080, 0xF2F2F2, 0xF2F2F2, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
    {TZvStyle::tsOffice2007Luna, 0xF0DED0, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0x723708, 0xFFFFFF, 0x723708},
    {TZvStyle::tsOffice2007Obsidian, 0xF2F1F0, 0x5C534C, 0x5C534C, 0x5C534C, 0xF2F1F0, 0xFFEFE3, 0xFFEFE3, 0xF2F1F0, 0xFFFFFF, 0xF2F1F0},
    {TZvStyle::tsWindowsXP, 0, clBtnFace, clBtnFace, clBtnFace, 0, 0, 0, 0, 0xFFFFFF, 0},
    {TZvStyle::tsWhidbey, 0x7E9898, 0xF5F9FA, 0xF5F9FA, 0xF5F9FA, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, 0xFFFFFF, 0x7E9898},
    {TZvStyle::tsOffice2007Silver, 0xE8E0DB, 0xF8F4F1, 0xF8F4F1, 0xF8F4F1, 0xE8E0DB, 0xE8E0DB, 0x74706F, 0x74706F, 0xFFFFFF, 0x74706F},
    {TZvStyle::tsWindowsVista, 0xFEDF9A, 0xFFFDF9, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFFFFFF, 0xFEDF9A},
    {TZvStyle::tsWindows7, 0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFFFFFF, 0xFBD6B8},
    {TZvStyle::tsTerminal, 0x808080, clBtnFace, clBtnFace, clBtnFace, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
    {TZvStyle::tsOffice2010Blue, 0xC7B29F, 0xF0DAC7, 0xFDF6EF, 0xFDF6EF, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xFFFFFF, 0xC7B29F},
    {TZvStyle::tsOffice2010Silver, 0xD2CDC8, 0xEDE5E0, 0xFFFFFF, 0xFFFFFF, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xC0C0C0, 0xD2CDC8},
    {TZvStyle::tsOffice2010Black, 0x6D6D6D, 0x919191, 0xBFBFBF, 0xBFBFBF, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0xFFFFFF, 0x6D6D6D},
};
} // namespace

void ApplyWatchComponentStyle(TWatchAppearance& a, TZvStyle AStyle)
{
    // These three resets run for every style, including one with no row.
    a.SetCenterPointOuterBorderColor(0);
    HourFont(a, {.Color = 0});
    AMPMFont(a, {.Color = 0});
    // The search stops at the first matching row, so a later row for the same style would be
    // ignored.
    for (const TWatchTones& t : WatchTones) {
        if (t.Style != AStyle) continue;
        const bool obsidian = AStyle == TZvStyle::tsOffice2007Obsidian;
        // The AM/PM border and fill colours are stored together through this one call instead of
        // the separate setters.
        a.StoreAMPMColorsQuietly(t.AMPMBorder, t.AMPM);
        // Obsidian is the only style that overrides the 0 font colour set above, and it gives the
        // AM/PM and hour fonts the same value.
        if (obsidian) AMPMFont(a, {.Color = 0xF2F1F0});
        a.SetBackgroundColor(t.Background);
        a.SetBackgroundColorTo(t.BackgroundTo);
        a.SetBorderColor(t.Border);
        a.SetCenterPointBorderColor(t.CenterBorder);
        a.SetCenterPointColor(t.Center);
        a.SetHourColor(t.Marks);
        a.SetMinuteColor(t.Marks);
        a.SetHourPointer(t.Marks);
        a.SetMinutePointer(t.Marks);
        a.SetHourPointerShadow(t.Shadows);
        a.SetMinutePointerShadow(t.Shadows);
        a.SetSecondPointer(t.Second);
        // For Obsidian, the hour font colour is changed after all the other colours.
        if (obsidian) HourFont(a, {.Color = 0xF2F1F0});
        return;
    }
}
