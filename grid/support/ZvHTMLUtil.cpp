/*
 * Reads and rewrites mini-HTML markup as plain strings, without drawing it. Escaping and
 * unescaping share one lookup, FindEntity, over a basic table and an accented one, and
 * HighlightHTMLText reuses HTMLUnescape to read an entity as one shown character. The form-control
 * routines find tags through ControlTags and TagAt, parse them with ParseControlTag and pick a
 * control by exact ID; SetControlValue rewrites a tag in place, and ClearRadioControls builds on
 * it. The highlight colours and the platform-version answer live at namespace scope, one copy for
 * the whole program, and the version answer is filled on the first HTMLEngineIsXP call.
 */
#include "grid/support/ZvHTMLUtil.h"

#include "platform/DrawText.h"
#include "platform/Themes.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>

#include <array>
#include <utility>
#include <vector>
#include <cmath>

namespace {

// One entity: the character and its full written form with ampersand and semicolon, so the name's
// length is exactly what HTMLUnescape skips.
struct TEntity {
    char16_t Char;
    const char* Name;
};

// The accented letters and signs written as entities. Escaping and
// unescaping use the first 51; the last four are kept for completeness only.
constexpr std::array<TEntity, 55> Entities = {{
    {u'\u00E9', "&eacute;"}, {u'\u00E8', "&egrave;"}, {u'\u00EB', "&euml;"},   {u'\u00EA', "&ecirc;"},
    {u'\u00F3', "&oacute;"}, {u'\u00F2', "&ograve;"}, {u'\u00F6', "&ouml;"},   {u'\u00F4', "&ocirc;"},
    {u'\u00ED', "&iacute;"}, {u'\u00EC', "&igrave;"}, {u'\u00EF', "&iuml;"},   {u'\u00EE', "&icirc;"},
    {u'\u00FA', "&uacute;"}, {u'\u00F9', "&ugrave;"}, {u'\u00FC', "&uuml;"},   {u'\u00FB', "&ucirc;"},
    {u'\u00E1', "&aacute;"}, {u'\u00E0', "&agrave;"}, {u'\u00E4', "&auml;"},   {u'\u00E2', "&acirc;"},
    {u'\u00C9', "&Eacute;"}, {u'\u00C8', "&Egrave;"}, {u'\u00CB', "&Euml;"},   {u'\u00CA', "&Ecirc;"},
    {u'\u00D3', "&Oacute;"}, {u'\u00D2', "&Ograve;"}, {u'\u00D6', "&Ouml;"},   {u'\u00D4', "&Ocirc;"},
    {u'\u00CD', "&Iacute;"}, {u'\u00CC', "&Igrave;"}, {u'\u00CF', "&Iuml;"},   {u'\u00CE', "&Icirc;"},
    {u'\u00DA', "&Uacute;"}, {u'\u00D9', "&Ugrave;"}, {u'\u00DC', "&Uuml;"},   {u'\u00DB', "&Ucirc;"},
    {u'\u00C1', "&Aacute;"}, {u'\u00C0', "&Agrave;"}, {u'\u00C4', "&Auml;"},   {u'\u00C2', "&Acirc;"},
    {u'\u00E7', "&ccedil;"}, {u'\u00C7', "&Ccedil;"}, {u'\u00F8', "&oslash;"}, {u'\u00D8', "&Oslash;"},
    {u'\u00E5', "&aring;"},  {u'\u00C5', "&Aring;"},  {u'\u00A9', "&copy;"},   {u'\u00AE', "&reg;"},
    {u'\u20AC', "&euro;"},   {u'\u00AB', "&laquo;"},  {u'\u00BB', "&raquo;"},  {u'\u00E3', "&atilde;"},
    {u'\u00C3', "&Atilde;"}, {u'\u00F5', "&otilde;"}, {u'\u00D5', "&Otilde"},
}};
constexpr int UsedEntities = 51;

// Checked in both modes and before the accented table, so these four are escaped and unescaped
// even when `extended` is false.
constexpr std::array<TEntity, 4> BasicEntities = {{
    {u'<', "&lt;"}, {u'>', "&gt;"}, {u'&', "&amp;"}, {u'"', "&quot;"},
}};

// The entity `matches` picks: the last of the basic ones that does, else (when
// `extended`) the first of the used accented ones.
template <typename Match>
const TEntity* FindEntity(bool extended, Match matches)
{
    const TEntity* hit = nullptr;
    for (const TEntity& e : BasicEntities)
        if (matches(e)) hit = &e;
    if (!hit && extended)
        for (int k = 0; k < UsedEntities && !hit; ++k)
            if (matches(Entities[k])) hit = &Entities[k];
    return hit;
}

// Program-wide state: the colours SetHTMLHighlightColors stores, and the platform answer with its
// done flag that HTMLEngineInit fills.
TColor HighlightBackground = clHighlight;
TColor HighlightText = clHighlightText;
bool EngineIsXP = false;
bool EngineInitDone = false;

// Position of `needle` in `text` from `from`, letters a-z in any case.
qsizetype IndexOfNoCase(const String& text, const String& needle, qsizetype from = 0)
{
    // QString::indexOf matches an empty needle at `from`, so an empty needle counts as not found;
    // ReplaceFirstNoCase then does nothing for an empty find.
    if (needle.isEmpty()) return -1;
    return UpperCase(text).indexOf(UpperCase(needle), from);
}

// One "<CONTROL ...>" tag of a markup: where its "<" and ">" stand.
struct TTagSpan {
    qsizetype Start = -1;   // the "<"
    qsizetype End = -1;     // the ">" (or the text's end when it is missing)
};

// The control tags of a markup in order.
std::vector<TTagSpan> ControlTags(const String& markup)
{
    std::vector<TTagSpan> tags;
    // The opener is searched in an upper-case copy so it matches in any case, while '>' is looked
    // up in the original; the trailing space in the opener means a bare "<CONTROL>" is not listed.
    const String upper = UpperCase(markup);
    static const String opener = QStringLiteral("<CONTROL ");
    qsizetype from = 0;
    while (true) {
        const qsizetype start = upper.indexOf(opener, from);
        if (start < 0) break;
        qsizetype end = markup.indexOf(u'>', start);
        if (end < 0) end = markup.size();
        tags.push_back({start, end});
        // The next search starts at this tag's '>', so tags never overlap; with no '>' the end is
        // the text's size and the next search finds nothing.
        from = end;
    }
    return tags;
}

TControlTag TagAt(const String& markup, const TTagSpan& span)
{
    // The tag text runs from '<' to '>' inclusive; for a tag without '>' the length reaches one
    // past the end and mid stops at the text's end.
    return ParseControlTag(markup.mid(span.Start, span.End - span.Start + 1));
}

// The value of attribute `name` ("TYPE=") of a tag, looked up outside quoted values.
String AttributeValue(const String& tagText, const String& upperTag, const String& name)
{
    // Quotes are toggled on the upper-case copy so a name inside a quoted value, as in
    // VALUE="ID=3", is not taken for an attribute.
    bool inQuotes = false;
    for (qsizetype i = 0; i < upperTag.size(); ++i) {
        if (upperTag[i] == u'"') {
            inQuotes = !inQuotes;
            continue;
        }
        if (inQuotes || !QStringView(upperTag).mid(i).startsWith(name)) continue;
        // Only a quoted value is read: the text from the first double quote after the name to the
        // next one, or to the tag's end without a closing quote; with no quote after the name the
        // result is empty.
        const qsizetype open = tagText.indexOf(u'"', i + name.size());
        if (open < 0) return {};
        qsizetype close = tagText.indexOf(u'"', open + 1);
        if (close < 0) close = tagText.size();
        return tagText.mid(open + 1, close - open - 1);
    }
    return {};
}

// The text of a markup with its tags left out; a "<" without its ">" keeps the
// rest as it is.
String TextBetweenTags(const String& markup)
{
    // For "a<b>c<d" the result is "ac<d": "<b>" is dropped and the unclosed "<d" is kept.
    String out;
    out.reserve(markup.size());
    qsizetype i = 0;
    while (i < markup.size()) {
        const qsizetype lt = markup.indexOf(u'<', i);
        if (lt < 0) {
            out += QStringView(markup).mid(i);
            break;
        }
        out += QStringView(markup).mid(i, lt - i);
        const qsizetype close = markup.indexOf(u'>', lt);
        if (close < 0) {
            out += QStringView(markup).mid(lt);
            break;
        }
        i = close + 1;
    }
    return out;
}

// Only digits and upper-case A-F are read; any other character, lower-case hex letters included,
// counts as 0.
int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return 0;
}

}  // namespace

// ---- Markup text ------------------------------------------------------------

String StripHTMLTags(const String& markup)
{
    // Breaks become CR LF before the tags go, so "x<BR>y" gives "x\r\ny" rather than "xy".
    String text = markup;
    text.replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<HR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    return TextBetweenTags(text);
}

// Markup is tagged in the text it shows: the characters outside its tags,
// an entity counting as the one character it stands for. Each occurrence's
// tags go around whole characters of the markup, so no tag lands inside an
// entity or a tag, and nothing of the markup is rewritten: taking the tags out
// again gives it back as it was.
String HighlightHTMLText(const String& markup, const String& search, const String& tag, bool caseSensitive)
{
    if (search.isEmpty()) return markup;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    String shown;
    std::vector<std::pair<qsizetype, qsizetype>> spans;   // where each shown character stands in the markup
    for (qsizetype i = 0; i < markup.size();) {
        // A '<' with a later '>' starts a tag that is skipped whole; a '<' without one is shown
        // text like any other character.
        if (markup[i] == u'<') {
            const qsizetype close = markup.indexOf(u'>', i);
            if (close > i) {
                i = close + 1;
                continue;
            }
        }
        qsizetype end = i + 1;
        QChar c = markup[i];
        if (c == u'&') {
            const qsizetype semi = markup.indexOf(u';', i);
            // An entity is read only when its ';' is at most ten characters on. HTMLUnescape runs
            // with `extended` false, so only the four basic entities decode to one character; an
            // accented one such as "&eacute;" stays as separate shown characters.
            if (semi > i && semi - i <= 10) {
                const String decoded = HTMLUnescape(markup.mid(i, semi - i + 1), false);
                if (decoded.size() == 1) c = decoded[0], end = semi + 1;
            }
        }
        shown += c;
        // Each shown character keeps its [start, end) range in the markup, so a hit in `shown`
        // maps back to whole markup characters.
        spans.emplace_back(i, end);
        i = end;
    }
    std::vector<std::pair<qsizetype, qsizetype>> hits;
    // Each search resumes after the previous hit, so hits never overlap. Example: "a&amp;b" with
    // search "&b" gives shown "a&b" and spans (0,1), (1,6), (6,7); the hit at 1 maps to markup
    // range 1 to 7.
    for (qsizetype p = shown.indexOf(search, 0, cs); p >= 0; p = shown.indexOf(search, p + search.size(), cs))
        hits.emplace_back(spans[std::size_t(p)].first, spans[std::size_t(p + search.size() - 1)].second);
    String out = markup;
    // From the last occurrence back, so the places before stay where they are.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        // The closing tag goes in first, at the range's end, so inserting the opening one at its
        // start cannot shift it; the example becomes "a<tag>&amp;b</tag>".
        out.insert(it->second, QStringLiteral("</") + tag + u'>');
        out.insert(it->first, u'<' + tag + u'>');
    }
    return out;
}

String UnhighlightHTMLText(const String& markup, const String& tag)
{
    String out = markup;
    // Both forms are removed wherever they stand, including tags that were in the markup before
    // any highlighting.
    out.remove(u'<' + tag + u'>', Qt::CaseInsensitive);
    out.remove(QStringLiteral("</") + tag + u'>', Qt::CaseInsensitive);
    return out;
}

String HTMLEscape(const String& text, bool extended)
{
    String out;
    out.reserve(text.size());
    // One character at a time: a character with an entity is replaced by the entity's full name,
    // every other character is copied as it is.
    for (QChar c : text) {
        const TEntity* hit = FindEntity(extended, [c](const TEntity& e) { return c == QChar(e.Char); });
        if (hit) out += QLatin1String(hit->Name);
        else out += c;
    }
    return out;
}

String HTMLUnescape(const String& text, bool extended)
{
    // Text without '&' has nothing to decode and is returned at once.
    if (!text.contains(u'&')) return text;
    String out;
    out.reserve(text.size());
    const QStringView view(text);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'&') {
            out += text[i++];
            continue;
        }
        const TEntity* hit =
            FindEntity(extended, [&](const TEntity& e) { return view.mid(i).startsWith(QLatin1String(e.Name)); });
        if (hit) {
            out += QChar(hit->Char);
            i += qsizetype(qstrlen(hit->Name));
        } else {
            // An unknown entity keeps its '&' and the rest is copied character by character, so
            // "&foo;" passes through unchanged.
            out += text[i++];
        }
    }
    return out;
}

String SpaceToNbsp(const String& text)
{
    String out = text;
    // Every space becomes "&nbsp;": "a b" turns into "a&nbsp;b".
    return out.replace(u' ', QStringLiteral("&nbsp;"));
}

void SetHTMLHighlightColors(TColor background, TColor text)
{
    HighlightBackground = background;
    HighlightText = text;
}

TColor HTMLHighlightBackground() { return HighlightBackground; }

TColor HTMLHighlightTextColor() { return HighlightText; }

TColor ColorFromHTMLName(const String& name)
{
    struct Named {
        const char* Name;
        TColor Color;
    };
    static constexpr Named table[] = {
        {"clred", RGB(255, 0, 0)},          {"clblack", RGB(0, 0, 0)},         {"clblue", RGB(0, 0, 255)},
        {"clgreen", RGB(0, 128, 0)},        {"claqua", RGB(0, 255, 255)},      {"clyellow", RGB(255, 255, 0)},
        {"clfuchsia", RGB(255, 0, 255)},    {"clwhite", RGB(255, 255, 255)},   {"cllime", RGB(0, 255, 0)},
        {"clsilver", RGB(192, 192, 192)},   {"clgray", RGB(128, 128, 128)},    {"clolive", RGB(128, 128, 0)},
        {"clnavy", RGB(0, 0, 128)},         {"clpurple", RGB(128, 0, 128)},    {"clteal", RGB(0, 128, 128)},
        {"clmaroon", RGB(128, 0, 0)},       {"clbackground", SystemColor(1)},  {"clactivecaption", SystemColor(2)},
        {"clinactivecaption", SystemColor(3)}, {"clmenu", SystemColor(4)},     {"clwindow", SystemColor(5)},
        {"clwindowframe", SystemColor(6)},  {"clmenutext", SystemColor(7)},    {"clwindowtext", SystemColor(8)},
        {"clcaptiontext", SystemColor(9)},  {"clactiveborder", SystemColor(10)}, {"clinactiveborder", SystemColor(11)},
        {"clappworkspace", SystemColor(12)}, {"clhighlight", SystemColor(13)}, {"clhighlighttext", SystemColor(14)},
        {"clbtnface", SystemColor(15)},     {"clbtnshadow", SystemColor(16)},  {"clgraytext", SystemColor(17)},
        {"clbtntext", SystemColor(18)},     {"clinactivecaptiontext", SystemColor(19)},
        {"clbtnhighlight", SystemColor(20)}, {"cl3ddkshadow", SystemColor(21)}, {"cl3dlight", SystemColor(22)},
        {"clinfotext", SystemColor(23)},    {"clinfobk", SystemColor(24)},
    };
    for (const Named& n : table)
        if (name == QLatin1String(n.Name)) return n.Color;
    return 0;
}

int HexPairValue(const String& text)
{
    if (text.size() < 2) return 0;
    // High digit first: "1F" gives 1*16 + 15 = 31.
    return HexDigit(text[0]) * 16 + HexDigit(text[1]);
}

TColor ColorFromHTMLHex(const String& text)
{
    // Position 0, the '#', is skipped: "#FF8000" gives red 255, green 128 and blue 0; a shorter
    // text leaves the missing pairs at 0.
    const int r = HexPairValue(text.mid(1, 2));
    const int g = HexPairValue(text.mid(3, 2));
    const int b = HexPairValue(text.mid(5, 2));
    return RGB(unsigned(r), unsigned(g), unsigned(b));
}

// ---- Form controls in a cell ---------------------------------------------------

TControlTag ParseControlTag(const String& tagText)
{
    const String upper = UpperCase(tagText);
    // Names are found in the upper-case copy, so they match in any case, while values are cut from
    // the original text and keep their case.
    auto attr = [&](const char* name) { return AttributeValue(tagText, upper, QLatin1String(name)); };
    TControlTag tag;
    // Only TYPE is upper-cased, so comparisons with "RADIO" and the like hold whatever case the
    // markup used.
    tag.Type = UpperCase(attr("TYPE="));
    tag.ID = attr("ID=");
    tag.Value = HTMLUnescape(attr("VALUE="), true);
    tag.Width = attr("WIDTH=");
    tag.Height = attr("HEIGHT=");
    tag.Prop = HTMLUnescape(attr("PROP="), true);
    tag.MaxLen = attr("MAXLEN=");
    return tag;
}

bool HasControlTag(const String& markup) { return UpperCase(markup).contains(QStringLiteral("<CONTROL")); }

String NextEditableControlID(const String& markup, const String& id)
{
    // With an empty `id` every control counts as after it; otherwise `passed` turns true only at
    // the control with that ID.
    bool passed = id.isEmpty();
    for (const TTagSpan& span : ControlTags(markup)) {
        const TControlTag tag = TagAt(markup, span);
        const bool editable = tag.Type != QStringLiteral("BUTTON") && tag.Type != QStringLiteral("CHECK")
            && tag.Type != QStringLiteral("RADIO");
        // The check comes before `passed` is set, so the control named by `id` is never returned
        // itself. Example: controls a (TYPE "EDIT"), b (TYPE "CHECK"), c (TYPE "EDIT") with id "a"
        // give "c". An ID no control has gives an empty result.
        if (passed && editable) return tag.ID;
        if (tag.ID == id) passed = true;
    }
    return {};
}

String ClearRadioControls(const String& markup)
{
    String out = markup;
    // Tags are listed from the unchanged markup; each rewrite goes through SetControlValue, which
    // finds the control again by ID in the text rewritten so far.
    for (const TTagSpan& span : ControlTags(markup)) {
        const TControlTag tag = TagAt(markup, span);
        if (tag.Type == QStringLiteral("RADIO")) SetControlValue(out, tag.ID, QStringLiteral("FALSE"));
    }
    return out;
}

namespace {
// The first control whose ID equals `id` exactly, case-sensitively; `where` receives its span for
// a caller that rewrites the tag.
bool FindControl(const String& markup, const String& id, TControlTag& found, TTagSpan* where = nullptr)
{
    for (const TTagSpan& span : ControlTags(markup)) {
        TControlTag tag = TagAt(markup, span);
        if (tag.ID == id) {
            found = tag;
            if (where) *where = span;
            return true;
        }
    }
    return false;
}
}  // namespace

bool FindControlTag(const String& markup, const String& id, String& value)
{
    TControlTag tag;
    if (!FindControl(markup, id, tag)) return false;
    value = tag.Value;
    return true;
}

bool FindControlTag(const String& markup, const String& id, TControlTag& tag) { return FindControl(markup, id, tag); }

String GetControlProp(const String& markup, const String& id)
{
    TControlTag tag;
    return FindControl(markup, id, tag) ? tag.Prop : String();
}

int GetControlIntAttr(const String& markup, const String& id)
{
    TControlTag tag;
    if (!FindControl(markup, id, tag)) return 0;
    int value = 0;
    // Only MAXLEN is read. Leading decimal digits are taken and the first other character ends the
    // number, so "12px" gives 12 and an empty MAXLEN 0. Stopping once the value passes 100000000
    // keeps value*10+9 within an int.
    for (QChar c : tag.MaxLen) {
        if (c < u'0' || c > u'9' || value > 100000000) break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool SetControlValue(String& markup, const String& id, const String& value)
{
    TControlTag tag;
    TTagSpan span;
    if (!FindControl(markup, id, tag, &span)) return false;
    auto quoted = [](const String& s) { return u'"' + s + u'"'; };
    // The tag is rebuilt in a fixed order: ID, VALUE, WIDTH and TYPE always, then HEIGHT, PROP and
    // MAXLEN when present; no other attribute of the old tag is carried over. VALUE and PROP are
    // escaped again, as ParseControlTag stored them unescaped.
    String rewritten = QStringLiteral("CONTROL ID=") + quoted(id) + QStringLiteral(" VALUE=")
        + quoted(HTMLEscape(value, true)) + QStringLiteral(" WIDTH=") + quoted(tag.Width) + QStringLiteral(" TYPE=")
        + quoted(tag.Type);
    // The renderer sizes a control by its HEIGHT, so the rewrite keeps it.
    if (!tag.Height.isEmpty()) rewritten += QStringLiteral(" HEIGHT=") + quoted(tag.Height);
    if (!tag.Prop.isEmpty()) rewritten += QStringLiteral(" PROP=") + quoted(HTMLEscape(tag.Prop, true));
    if (!tag.MaxLen.isEmpty()) rewritten += QStringLiteral(" MAXLEN=") + quoted(tag.MaxLen);
    rewritten += u'>';
    // The '<' is kept and everything after it up to and including '>' is replaced; for a tag
    // without '>' the rest of the markup goes.
    markup = markup.left(span.Start + 1) + rewritten + markup.mid(span.End + 1);
    return true;
}

// ---- Renderer aids -----------------------------------------------------------

bool ReplaceFirstNoCase(String& text, const String& find, const String& replacement)
{
    const qsizetype p = IndexOfNoCase(text, find);
    if (p < 0) return false;
    text.replace(p, find.size(), replacement);
    return true;
}

String UnwrapHashTags(const String& text)
{
    String out = text;
    qsizetype from = 0;
    while (true) {
        // Each "<#" loses its '<' and the first '>' after it is removed too, so "a<#x>b" gives
        // "a#xb"; the next search starts just after the kept '#'.
        const qsizetype p = out.indexOf(QStringLiteral("<#"), from);
        if (p < 0) break;
        out.remove(p, 1);
        if (const qsizetype gt = out.indexOf(u'>', p); gt >= 0) out.remove(gt, 1);
        from = p + 1;
    }
    return out;
}

String LineBreaksToBRTags(const String& text)
{
    String out = text;
    // LF characters are dropped first and each CR then becomes "<BR>", so CR LF gives one break
    // and a lone LF gives none.
    out.remove(u'\n');
    return out.replace(u'\r', QStringLiteral("<BR>"));
}

// One '*' per UTF-16 code unit of the value, so only its length shows.
String PasswordMask(const String& value) { return String(value.size(), u'*'); }

TRotatedFontState SelectRotatedFont(TCanvas& canvas, int angle)
{
    TRotatedFontState state;
    // The current orientation is saved before the new one is set; orientation is in tenths of a
    // degree, so an angle of 90 sets 900.
    state.Orientation = canvas.Font()->Orientation();
    state.Active = true;
    canvas.Font()->SetOrientation(angle * 10);
    return state;
}

void RestoreRotatedFont(TCanvas& canvas, TRotatedFontState& state)
{
    // A state not marked active, or already restored, does nothing, so a second restore with the
    // same state leaves the font alone.
    if (!state.Active) return;
    canvas.Font()->SetOrientation(state.Orientation);
    state.Active = false;
}

void DrawShellIcon(TCanvas& canvas, int x, int y, const String& name, bool large, bool draw, bool print,
                   double printScale, TSize& size)
{
    const int side = large ? 32 : 16;
    // The size is set before the draw check, so a measuring call with `draw` false still learns
    // it.
    size = {side, side};
    if (!draw) return;
    QFileIconProvider provider;
    QIcon icon;
    bool isIndex = false;
    const int index = name.toInt(&isIndex);
    if (isIndex) {
        // Numeric names pick a standard icon kind; a number outside the known range falls back to
        // the plain file icon.
        const int kind = index >= 0 && index <= int(QFileIconProvider::File) ? index : int(QFileIconProvider::File);
        icon = provider.icon(QFileIconProvider::IconType(kind));
    } else if (QFileInfo::exists(name)) {
        icon = provider.icon(QFileInfo(name));
    } else if (name.endsWith(u'/')) {
        icon = provider.icon(QFileIconProvider::Folder);
    } else {
        // The icon registered for such a name: its type by the name alone, not on disk.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (icon.isNull()) icon = provider.icon(QFileIconProvider::File);
    }
    if (icon.isNull()) return;
    const QImage image = icon.pixmap(side, side).toImage();
    if (image.isNull()) return;
    QPainter* painter = canvas.Painter();
    if (!painter) return;
    // Placed mirrored on a mirrored canvas, shown the right way round.
    const int shown = print ? int(std::lround(side * printScale)) : image.width();
    painter->drawImage(canvas.DeviceRect(Bounds(x, y, shown, print ? shown : image.height())).ToQRect(), image);
}

void StretchBitmapToRect(TCanvas& canvas, const TRect& rect, TBitmap& bitmap)
{
    if (bitmap.Empty()) return;
    // The copy mode is switched to source copy for the stretch and put back afterwards, so later
    // drawing on the canvas keeps its mode.
    const TCopyMode saved = canvas.CopyMode();
    canvas.SetCopyMode(TCopyMode::cmSrcCopy);
    canvas.CopyRect(rect, *bitmap.Canvas(), Rect(0, 0, bitmap.Width(), bitmap.Height()));
    canvas.SetCopyMode(saved);
}

unsigned BiDiDrawFlags(unsigned format, bool rightToLeft)
{
    return BiDiDrawFlags(format, rightToLeft, QLocale().textDirection() == Qt::RightToLeft);
}

unsigned BiDiDrawFlags(unsigned format, bool rightToLeft, bool rightToLeftLocale)
{
    // The flags change only when the text and the locale are both right-to-left.
    if (!rightToLeft || !rightToLeftLocale) return format;
    // DT_RIGHT is cleared so the text lands on the left, a left-aligned format gains DT_RIGHT, and
    // a centred one keeps its alignment; each changed format also gets DT_RTLREADING.
    if (format & DT_RIGHT) format &= ~DT_RIGHT;
    else if (!(format & DT_CENTER)) format |= DT_RIGHT;
    return format | DT_RTLREADING;
}

// An empty path is refused before QFileInfo is asked.
bool DirectoryExistsAt(const String& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

void HTMLEngineInit()
{
    // The answer is stored, so later HTMLEngineIsXP calls read it without checking again.
    EngineIsXP = CheckWin32Version(5, 1);
    EngineInitDone = true;
}

// Nothing calls the start-up step before the first markup is drawn, so the
// first question takes it.
bool HTMLEngineIsXP()
{
    if (!EngineInitDone) HTMLEngineInit();
    return EngineIsXP;
}
