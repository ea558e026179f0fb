/*
 * TEditMask parses a mask string once into one position per character of the edit text, each a
 * literal or a slot with a kind, a required flag and a case rule, plus the two fields after ';'.
 * Its edit steps change nothing: each takes the edit text, selection and input, normalises the
 * text and returns new text, a caret and whether the input was accepted. TCustomMaskEdit sends
 * typed characters, Backspace, plain Delete, cut and paste through those steps and applies only
 * accepted results; Apply lays a value out in the mask, and Value takes it back out as Text.
 */
#include "platform/MaskEdit.h"

#include "platform/Messages.h"
#include "platform/Regional.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

TEditMask::TEditMask(const String& mask) : TEditMask(mask, FormatSettings()) {}

TEditMask::TEditMask(const String& mask, const TFormatSettings& settings) : FSource(mask)
{
    // A case rule holds for every later position until the next '>', '<' or "<>"; '!', '>' and '<'
    // take no position, so ">LL" has length 2.
    TCase currentCase = TCase::Keep;
    int i = 0;
    const int n = int(mask.size());
    for (; i < n; ++i) {
        const QChar c = mask[i];
        if (c == u';') break;
        TPosition p;
        p.Case = currentCase;
        switch (c.unicode()) {
        case u'!': FLeadingBlanks = true; continue;
        case u'>':
            currentCase = TCase::Upper;
            continue;
        case u'<':
            // "<>" ends any case rule.
            if (i + 1 < n && mask[i + 1] == u'>') {
                currentCase = TCase::Keep;
                ++i;
            } else {
                currentCase = TCase::Lower;
            }
            continue;
        case u'\\':
            // A trailing backslash escapes nothing and stands for itself.
            p.Literal = i + 1 < n ? mask[++i] : c;
            break;
        case u'0': p.Kind = TKind::Digit; p.Required = true; break;
        case u'9': p.Kind = TKind::Digit; break;
        case u'#': p.Kind = TKind::DigitOrSign; break;
        case u'L': p.Kind = TKind::Letter; p.Required = true; break;
        case u'l': p.Kind = TKind::Letter; break;
        case u'A': p.Kind = TKind::AlphaNum; p.Required = true; break;
        case u'a': p.Kind = TKind::AlphaNum; break;
        case u'C': p.Kind = TKind::AnyChar; p.Required = true; break;
        case u'c': p.Kind = TKind::AnyChar; break;
        // The regional separators stand in for ':' and '/', so "99/99" shows the date separator of
        // the settings given.
        case u':': p.Literal = settings.TimeSeparator; break;
        case u'/': p.Literal = settings.DateSeparator; break;
        case u'_': p.Literal = u' '; break;
        default: p.Literal = c; break;
        }
        FPositions.push_back(p);
    }
    // The two trailing fields: keep literals, then the blank character.
    if (i < n && mask[i] == u';') {
        ++i;
        if (i < n && mask[i] != u';') FSaveLiterals = mask[i] != u'0';
        const int next = int(mask.indexOf(u';', i));
        if (next >= 0 && next + 1 < n) FBlank = mask[next + 1];
    }
}

bool TEditMask::IsLiteral(int pos) const
{
    return pos >= 0 && pos < Length() && FPositions[size_t(pos)].Kind == TKind::Literal;
}

QChar TEditMask::Accept(int pos, QChar c) const
{
    if (pos < 0 || pos >= Length()) return {};
    const TPosition& p = FPositions[size_t(pos)];
    const bool digit = c >= u'0' && c <= u'9';
    bool ok = false;
    switch (p.Kind) {
    case TKind::Literal: ok = c == p.Literal; break;
    case TKind::Digit: ok = digit; break;
    case TKind::DigitOrSign: ok = digit || c == u'+' || c == u'-'; break;
    case TKind::Letter: ok = c.isLetter(); break;
    case TKind::AlphaNum: ok = c.isLetterOrNumber(); break;
    // Any character from space up, control characters excepted.
    case TKind::AnyChar: ok = c.unicode() >= 32; break;
    }
    // A null QChar means rejected; every caller tests isNull.
    if (!ok) return {};
    if (p.Case == TCase::Upper) return c.toUpper();
    if (p.Case == TCase::Lower) return c.toLower();
    return c;
}

String TEditMask::EmptyText() const
{
    String s;
    s.reserve(Length());
    for (const TPosition& p : FPositions) s += p.Kind == TKind::Literal ? p.Literal : FBlank;
    return s;
}

int TEditMask::NextEditable(int pos) const
{
    pos = std::max(pos, 0);
    while (pos < Length() && IsLiteral(pos)) ++pos;
    // Gives Length() when no slot remains at or after pos.
    return std::min(pos, Length());
}

int TEditMask::PreviousEditable(int pos) const
{
    // Gives -1 when no slot lies before pos.
    pos = std::min(pos, Length()) - 1;
    while (pos >= 0 && IsLiteral(pos)) --pos;
    return pos;
}

// A text of the wrong length (from outside the engine) is cut or padded, and
// each literal put back, so every edit starts from a well-formed text.
String TEditMask::Normalised(const String& editText) const
{
    String s = EmptyText();
    for (int i = 0; i < Length() && i < editText.size(); ++i)
        if (!IsLiteral(i)) s[i] = Accept(i, editText[i]).isNull() ? FBlank : Accept(i, editText[i]);
    return s;
}

String TEditMask::BlankRange(String text, int from, int to) const
{
    for (int i = std::max(from, 0); i < std::min(to, Length()); ++i)
        if (!IsLiteral(i)) text[i] = FBlank;
    return text;
}

String TEditMask::Apply(const String& value) const
{
    if (Empty()) return value;
    String s = EmptyText();
    // A value that shows every literal in place is the edit text itself.
    bool laidOut = value.size() == Length();
    for (int i = 0; laidOut && i < Length(); ++i)
        if (IsLiteral(i) && value[i] != FPositions[size_t(i)].Literal) laidOut = false;
    if (laidOut) return Normalised(value);
    std::vector<int> editable;
    for (int i = 0; i < Length(); ++i)
        if (!IsLiteral(i)) editable.push_back(i);
    // The value's own characters, without the mask's literals it carries.
    String literals;
    for (const TPosition& p : FPositions)
        if (p.Kind == TKind::Literal) literals += p.Literal;
    String chars;
    for (QChar c : value)
        if (!literals.contains(c)) chars += c;
    const int count = std::min(int(chars.size()), int(editable.size()));
    // With '!' the characters fill the last slots: five slots and a value of "12" fill slots 4 and
    // 5; without it, slots 1 and 2.
    const int first = FLeadingBlanks ? int(editable.size()) - count : 0;
    for (int k = 0; k < count; ++k) {
        const int at = editable[size_t(first + k)];
        // A character rejected by its slot leaves it blank but still uses it up.
        const QChar c = Accept(at, chars[k]);
        if (!c.isNull()) s[at] = c;
    }
    return s;
}

String TEditMask::Value(const String& editText) const
{
    // Unless literals are saved, Text is the slot characters alone, blanks included: "12/__" under
    // "99/99" gives "12__".
    if (Empty() || FSaveLiterals) return editText;
    String v;
    for (int i = 0; i < editText.size(); ++i)
        if (!IsLiteral(i)) v += editText[i];
    return v;
}

bool TEditMask::Complete(const String& editText) const
{
    const String s = Normalised(editText);
    for (int i = 0; i < Length(); ++i)
        if (FPositions[size_t(i)].Required && s[i] == FBlank) return false;
    return true;
}

TEditMask::TEditResult TEditMask::Type(const String& editText, int selStart, int selLength, QChar c) const
{
    TEditResult r;
    r.Text = Normalised(editText);
    selStart = std::clamp(selStart, 0, Length());
    r.Caret = selStart;
    // A selection is blanked first; the character then goes to the first slot at or after its
    // start.
    if (selLength > 0) r.Text = BlankRange(r.Text, selStart, selStart + selLength);
    // A literal typed where it stands steps over it.
    if (IsLiteral(selStart) && c == FPositions[size_t(selStart)].Literal) {
        r.Accepted = true;
        r.Caret = NextEditable(selStart + 1);
        return r;
    }
    const int at = NextEditable(selStart);
    const QChar accepted = Accept(at, c);
    if (at >= Length() || accepted.isNull()) {
        // A rejected character gives back the normalised text, so a selection blanked above is not
        // lost, and Accepted stays false, so ApplyTyped leaves the edit as it was.
        r.Text = Normalised(editText);
        return r;
    }
    r.Text[at] = accepted;
    r.Accepted = true;
    r.Caret = NextEditable(at + 1);
    return r;
}

TEditMask::TEditResult TEditMask::Backspace(const String& editText, int selStart, int selLength) const
{
    TEditResult r;
    r.Text = Normalised(editText);
    selStart = std::clamp(selStart, 0, Length());
    r.Accepted = true;
    if (selLength > 0) {
        r.Text = BlankRange(r.Text, selStart, selStart + selLength);
        r.Caret = selStart;
        return r;
    }
    // Blanks the nearest slot before the caret, stepping back over literals; at the start nothing
    // is blanked and the key is not accepted.
    const int at = PreviousEditable(selStart);
    if (at < 0) {
        r.Caret = selStart;
        r.Accepted = false;
        return r;
    }
    r.Text[at] = FBlank;
    r.Caret = at;
    return r;
}

TEditMask::TEditResult TEditMask::Delete(const String& editText, int selStart, int selLength) const
{
    TEditResult r;
    r.Text = Normalised(editText);
    selStart = std::clamp(selStart, 0, Length());
    r.Caret = selStart;
    r.Accepted = true;
    if (selLength > 0) {
        r.Text = BlankRange(r.Text, selStart, selStart + selLength);
        return r;
    }
    // Blanks the next slot at or after the caret, which stays where it was.
    const int at = NextEditable(selStart);
    if (at >= Length()) {
        r.Accepted = false;
        return r;
    }
    r.Text[at] = FBlank;
    return r;
}

TEditMask::TEditResult TEditMask::Key(const String& editText, int selStart, int selLength, QChar key) const
{
    // Character 8 is Backspace; every other character is typed.
    return key.unicode() == 8 ? Backspace(editText, selStart, selLength) : Type(editText, selStart, selLength, key);
}

TEditMask::TEditResult TEditMask::Paste(const String& editText, int selStart, int selLength,
                                        const String& pasted) const
{
    // Each pasted character is typed at the caret and rejected ones are skipped; only the first
    // accepted one blanks the selection. With none accepted the result is unaccepted and the text
    // unchanged.
    TEditResult r{false, editText, selStart};
    for (QChar c : pasted) {
        const TEditResult typed = Type(r.Text, r.Caret, selLength, c);
        if (!typed.Accepted) continue;
        r = typed;
        selLength = 0;
    }
    return r;
}

// ---- TCustomMaskEdit ------------------------------------------------------------------
void TCustomMaskEdit::SetEditMask(const String& value)
{
    if (value == FMaskSource) return;
    // Text is read under the old mask and laid out again under the new one.
    const String kept = Text();
    FMaskSource = value;
    FMask = TEditMask(value);
    SetTextValue(kept);
}

void TCustomMaskEdit::SetEditText(const String& value)
{
    TEdit::SetTextValue(IsMasked() ? FMask.Apply(value) : value);
}

String TCustomMaskEdit::GetText() const
{
    return IsMasked() ? FMask.Value(EditText()) : TEdit::GetText();
}

void TCustomMaskEdit::SetTextValue(const String& value)
{
    TEdit::SetTextValue(IsMasked() ? FMask.Apply(value) : value);
}

void TCustomMaskEdit::ApplyTyped(const TEditMask::TEditResult& r)
{
    if (!r.Accepted) return;
    // Modified is set only when the text changed, but the caret still moves, as when a literal is
    // typed over.
    if (r.Text != EditText()) {
        TEdit::SetTextValue(r.Text);
        SetModified(true);
    }
    SetSelStart(r.Caret);
}

// Printable characters and Backspace fill or blank the mask's positions in
// place; control characters (Enter, Tab, Escape, the clipboard keys) and
// Ctrl combinations take the edit's own way.
void TCustomMaskEdit::WMChar(TWMKey& Message)
{
    const char16_t c = char16_t(Message.CharCode);
    // Unmasked or read-only edits, control characters other than Backspace, and keys pressed with
    // Ctrl held take the edit's own way.
    if (!IsMasked() || ReadOnly() || (c < 32 && c != 8) || GetKeyState(VK_CONTROL) < 0) {
        TEdit::WMChar(Message);
        return;
    }
    // When DoKeyPress returns true the character goes no further.
    if (DoKeyPress(Message)) return;
    ApplyTyped(FMask.Key(EditText(), SelStart(), SelLength(), QChar(char16_t(Message.CharCode))));
}

void TCustomMaskEdit::WMKeyDown(TWMKey& Message)
{
    // Only Delete without Shift or Ctrl is taken here.
    const bool plainDelete = Message.CharCode == VK_DELETE && GetKeyState(VK_SHIFT) >= 0 &&
                             GetKeyState(VK_CONTROL) >= 0;
    if (!IsMasked() || ReadOnly() || !plainDelete) {
        TEdit::WMKeyDown(Message);
        return;
    }
    if (DoKeyDown(Message)) return;
    ApplyTyped(FMask.Delete(EditText(), SelStart(), SelLength()));
    // Setting the key to 0 marks it taken, as a key hook does.
    Message.CharCode = 0;
}

// Under a mask a cut blanks the positions it takes, and a paste goes in as
// typing does: each character fills the next position that takes it.
void TCustomMaskEdit::Dispatch(TMessage& Message)
{
    if (IsMasked() && !ReadOnly() && Message.Msg == WM_PASTE) {
        ApplyTyped(FMask.Paste(EditText(), SelStart(), SelLength(), QGuiApplication::clipboard()->text()));
        return;
    }
    if (IsMasked() && !ReadOnly() && Message.Msg == WM_CUT) {
        // The cut copies the selection as shown, literals included, then blanks its slots; without
        // a selection nothing is copied, but Delete still blanks the next slot.
        if (SelLength() > 0) QGuiApplication::clipboard()->setText(EditText().mid(SelStart(), SelLength()));
        ApplyTyped(FMask.Delete(EditText(), SelStart(), SelLength()));
        return;
    }
    TEdit::Dispatch(Message);
}
