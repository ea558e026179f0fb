// The RTF reader and writer of rich-text cells.
#include "platform/RichText.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Where the text of a group goes.
enum class TDest { Text, Skip, Colors, Fonts };

struct TGroupState {
    TRichCharFormat Format;
    TRichParagraphFormat Para;
    int SkipCount = 1;   // \ucN: fallback characters after a \uN
    TDest Dest = TDest::Text;
};

// Destinations whose content is never shown.
bool IsHiddenDestination(const String& word)
{
    // A word matches only as a whole. Once matched, the current group's destination becomes Skip,
    // and its text and bytes are dropped until its closing brace.
    static const char* const names[] = {"stylesheet", "info",   "pict",    "header",  "footer",
                                        "headerl", "headerr",    "headerf", "footerl", "footerr", "footerf",
                                        "footnote", "object",    "listtable", "listoverridetable", "rsidtbl",
                                        "generator", "themedata", "datastore", "latentstyles", "xmlnstbl",
                                        "panose", "falt", "fontemb", "fontfile"};
    for (const char* n : names)
        if (word == QLatin1String(n)) return true;
    return false;
}

// The code page of a font's character set (\fcharset); 0 for the document's own.
int CodePageOfCharset(int charset)
{
    // Charsets not listed here, 0 among them, return 0. That gives the font no page of its own, so
    // CodePage falls back to the \ansicpg page.
    switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 850;
    default: return 0;
    }
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    // -1 marks a character that is no hex digit.
    return -1;
}

// Reads one RTF text in a single pass. Step takes one brace, control word or character at a time
// and routes it by the innermost group's destination. Bytes 0x80 to 0xFF gather in FBytes and are
// decoded whenever anything else comes. Colour and font table entries build up in FColor and
// FFontName and are finished at their semicolon or at the end of their group.
class TRtfReader {
public:
    explicit TRtfReader(const String& text) : FText(text) {}

    bool Read(TRichTextDocument& doc, String& error)
    {
        // The length is checked before any parsing, so an oversized text costs no work.
        if (FText.size() > RtfMaxInputChars) {
            error = QStringLiteral("The rich text is %1 characters long; at most %2 are read.")
                        .arg(FText.size())
                        .arg(RtfMaxInputChars);
            return false;
        }
        // The first level lies outside every brace. Text read at that level is dropped, and the
        // document's own group is the second level.
        FStack.push_back({});
        while (FPos < FText.size() && !FEnded && FError.isEmpty()) Step();
        // Bytes at the end of the text, with no brace after them, are decoded here.
        FlushBytes();
        if (!FError.isEmpty()) {
            error = FError;
            return false;
        }
        // On failure the caller's document is left as it was.
        doc = std::move(FDoc);
        return true;
    }

private:
    TGroupState& State() { return FStack.back(); }

    void Step()
    {
        const QChar c = FText[FPos];
        if (c == u'{') {
            ++FPos;
            // Pending bytes are decoded before the new level copies the font, so they use the code
            // page they were written in.
            FlushBytes();
            // The outer level counts in the stack size, so a limit of N allows N nested groups in
            // the text; the brace that opens one more is an error and stops reading.
            if (int(FStack.size()) > RtfMaxGroupDepth) {
                FError = QStringLiteral("The rich text nests its groups deeper than %1.").arg(RtfMaxGroupDepth);
                return;
            }
            FStarted = true;
            FStack.push_back(State());
            return;
        }
        if (c == u'}') {
            ++FPos;
            FlushBytes();
            // A table entry still open when its group closes is finished while the level holding
            // its destination is still on the stack.
            FinishColor();
            FinishFont();
            // The outer level is never popped, so a stray '}' cannot empty the stack.
            if (FStack.size() > 1) FStack.pop_back();
            // Nothing of a document is read after its last brace.
            if (FStack.size() == 1 && FStarted) FEnded = true;
            return;
        }
        if (c == u'\\') {
            ControlWord();
            return;
        }
        ++FPos;
        // Raw line breaks only lay out the RTF source; paragraphs come from \par.
        if (c == u'\r' || c == u'\n') return;
        // Text outside the document's group is not part of it.
        if (FStack.size() < 2) return;
        if (State().Dest == TDest::Colors) {
            if (c == u';') FinishColor(true);
            return;
        }
        if (State().Dest == TDest::Fonts) {
            FontNameChar(c);
            return;
        }
        if (FPendingSkip > 0) {
            --FPendingSkip;
            return;
        }
        // A control character written as such is no text of the document; one escaped as \'hh is.
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F) return;
        // The reader receives bytes as characters of the same code, so 0x80 to 0xFF are gathered
        // for the code page. Characters above 0xFF are taken as they are.
        if (c.unicode() >= 0x80 && c.unicode() < 0x100) Byte(char(c.unicode()));
        else Emit(c.unicode());
    }

    // The 8-bit text gathers until something else comes, then is read in the
    // code page then in force: a character of a double-byte page takes two.
    void Byte(char b)
    {
        // Bytes count only as document text, inside the document's group.
        if (State().Dest == TDest::Text && FStack.size() >= 2) FBytes += b;
    }

    int CodePage()
    {
        // The current font's page is used, else the default font's page, else the \ansicpg page,
        // which is 1252 when the text names none.
        const int font = State().Format.Font >= 0 ? State().Format.Font : FDoc.DefaultFont;
        auto it = FDoc.Fonts.find(font);
        if (it != FDoc.Fonts.end() && it->second.CodePage > 0) return it->second.CodePage;
        return FCodePage;
    }

    String Decode(const QByteArray& bytes, int codePage)
    {
        // Pages 1252 and 850 have their own tables. Any other page gets one QStringDecoder, kept
        // for the reader's life. A name Qt does not know yields an invalid decoder, and the bytes
        // are then read as Windows-1252.
        if (codePage == 1252 || codePage <= 0) return DecodeWindows1252(bytes);
        if (codePage == 850) return DecodeOem850(bytes);
        auto it = FDecoders.find(codePage);
        if (it == FDecoders.end()) {
            const QByteArray name = codePage == 932 ? QByteArray("Shift_JIS") : "windows-" + QByteArray::number(codePage);
            it = FDecoders.emplace(codePage, std::make_unique<QStringDecoder>(name.constData())).first;
        }
        QStringDecoder& decoder = *it->second;
        if (!decoder.isValid()) return DecodeWindows1252(bytes);
        // Each flush is decoded afresh, so half a double-byte character left from an earlier flush
        // does not join these bytes.
        decoder.resetState();
        return decoder.decode(bytes);
    }

    void FlushBytes()
    {
        if (FBytes.isEmpty()) return;
        // FBytes is emptied before decoding because Emit calls FlushBytes again; with the bytes
        // still there, it would decode them without end.
        const QByteArray bytes = std::move(FBytes);
        FBytes.clear();
        for (QChar ch : Decode(bytes, CodePage())) Emit(ch.unicode());
    }

    void Emit(char16_t ch)
    {
        if (State().Dest != TDest::Text) return;
        FlushBytes();
        TRichParagraph& p = FDoc.Paragraphs.back();
        // The paragraph takes the format in force at each character, so the last format set before
        // its \par wins.
        p.Format = State().Para;
        // A new run starts only when the format differs from the last run's, so "a\b b" gives two
        // runs and "ab" gives one.
        if (p.Runs.empty() || !(p.Runs.back().Format == State().Format)) p.Runs.push_back({String(), State().Format});
        p.Runs.back().Text += QChar(ch);
    }

    void NewParagraph()
    {
        if (State().Dest != TDest::Text) return;
        FlushBytes();
        // The closing paragraph takes the format in force at its \par, so a paragraph without text
        // keeps its format too.
        FDoc.Paragraphs.back().Format = State().Para;
        FDoc.Paragraphs.emplace_back();
    }

    void ControlWord()
    {
        ++FPos;   // the backslash
        if (FPos >= FText.size()) return;
        const QChar s = FText[FPos];
        // A backslash before anything but an ASCII letter starts a control symbol of one
        // character.
        if (!s.isLetter() || s.unicode() > 0x7F) {
            ++FPos;
            Symbol(s);
            return;
        }
        // Letters are ASCII only. Cutting the word at 33 letters keeps any longer word from
        // matching a known word of 32 letters or fewer.
        const qsizetype start = FPos;
        while (FPos < FText.size() && FText[FPos].unicode() < 0x80 && FText[FPos].isLetter()) ++FPos;
        // No word is longer than 32 letters; a longer one is no word this reader knows.
        const String word = FText.mid(start, std::min<qsizetype>(FPos - start, 33));
        bool hasParam = false;
        bool negative = false;
        std::int64_t param = 0;
        if (FPos < FText.size() && FText[FPos] == u'-') {
            negative = true;
            ++FPos;
        }
        int digits = 0;
        while (FPos < FText.size() && FText[FPos].unicode() >= '0' && FText[FPos].unicode() <= '9') {
            // Only the first 12 digits count, so the value stays within 64 bits; Word then clamps
            // it to ±100000 for most uses.
            if (digits < 12) param = param * 10 + (FText[FPos].unicode() - '0');
            ++digits;
            ++FPos;
        }
        hasParam = digits > 0;
        if (negative) param = -param;
        // One space after the word is its delimiter, not text.
        if (FPos < FText.size() && FText[FPos] == u' ') ++FPos;
        // Pending bytes are decoded before the word, since the word may change the font and so the
        // code page.
        FlushBytes();
        Word(word, hasParam, param);
    }

    void Symbol(QChar s)
    {
        switch (s.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            SkipOrEmit(s.unicode());
            return;
        // \~ and \_ stand for the no-break space and the non-breaking hyphen; the optional hyphen
        // \- is dropped.
        case u'~': SkipOrEmit(0x00A0); return;
        case u'_': SkipOrEmit(0x2011); return;
        case u'-': return;
        case u'\r':
        case u'\n': NewParagraph(); return;
        case u'*':
            // An optional destination this reader does not know: passed over whole.
            FlushBytes();
            // Skip is set on the group in force, so its text up to the closing brace is dropped,
            // while formats set inside it still end with it.
            State().Dest = TDest::Skip;
            return;
        case u'\'': {
            int value = 0;
            // ok needs two characters left. The loop consumes up to two characters even when one
            // is no hex digit, and in that case nothing is emitted.
            bool ok = FPos + 1 < FText.size();
            for (int k = 0; k < 2 && FPos < FText.size(); ++k, ++FPos) {
                const int h = HexDigit(FText[FPos]);
                if (h < 0) ok = false;
                else value = value * 16 + h;
            }
            if (!ok) return;
            if (FPendingSkip > 0) {
                --FPendingSkip;
                return;
            }
            // In a font table the byte is read as Windows-1252, whatever the font's page. In text,
            // a value below 0x80, such as \'41, emits its character at once, and a higher value
            // joins the byte run for the code page.
            if (State().Dest == TDest::Fonts) FontNameChar(DecodeWindows1252(QByteArray(1, char(value)))[0]);
            else if (value < 0x80) SkipOrEmit(char16_t(value));
            else Byte(char(value));
            return;
        }
        default: return;
        }
    }

    void SkipOrEmit(char16_t ch)
    {
        if (FPendingSkip > 0) {
            --FPendingSkip;
            return;
        }
        // Only text of the document's group reaches Emit; table and skipped destinations drop it.
        if (State().Dest == TDest::Text && FStack.size() >= 2) Emit(ch);
    }

    void Word(const String& word, bool hasParam, std::int64_t param)
    {
        TRichCharFormat& f = State().Format;
        TRichParagraphFormat& para = State().Para;
        // "\b" and "\b1" set a flag, and "\b0" clears it.
        const bool on = !hasParam || param != 0;
        const int p = int(std::clamp<std::int64_t>(param, -100000, 100000));
        FPendingSkip = 0;
        if (word == u"bin") {
            // Binary data of the claimed length follows; a claim past the end is a broken or hostile document.
            const std::int64_t left = FText.size() - FPos;
            // A missing parameter reads as 0 and skips nothing. A length past the remaining text
            // stops reading with an error.
            if (param < 0 || param > left) {
                FError = QStringLiteral("The rich text claims %1 bytes of binary data where %2 remain.")
                             .arg(hasParam ? param : 0)
                             .arg(left);
                return;
            }
            FPos += qsizetype(param);
        } else if (IsHiddenDestination(word)) {
            State().Dest = TDest::Skip;
        } else if (word == u"fonttbl") {
            // Only a text group becomes a font table, so one inside a skipped destination stays
            // skipped.
            if (State().Dest == TDest::Text) State().Dest = TDest::Fonts;
        } else if (State().Dest == TDest::Fonts) {
            if (word == u"f") {
                // \fN inside the table finishes the previous entry's name and creates the entry
                // for N, even if it never gets a name.
                FinishFont();
                FFont = p;
                FFontName.clear();
                FDoc.Fonts[FFont];
            } else if (word == u"fcharset" && FFont >= 0) {
                if (const int cp = CodePageOfCharset(p)) FDoc.Fonts[FFont].CodePage = cp;
            } else if (word == u"cpg" && FFont >= 0 && p > 0) {
                // \cpg gives the page directly and overrides a page taken from an earlier
                // \fcharset.
                FDoc.Fonts[FFont].CodePage = p;
            }
        } else if (word == u"colortbl") {
            if (State().Dest == TDest::Text) {
                State().Dest = TDest::Colors;
                // A second colour table replaces the first.
                FDoc.Colors.clear();
                FColor = QColor();
                FColorParts = 0;
            }
        } else if (State().Dest == TDest::Colors) {
            if (word == u"red" || word == u"green" || word == u"blue") {
                // Components not given stay 0, so "\red255;" gives pure red.
                if (!FColor.isValid()) FColor = QColor(0, 0, 0);
                const int v = std::clamp(p, 0, 255);
                if (word == u"red") FColor.setRed(v);
                else if (word == u"green") FColor.setGreen(v);
                else FColor.setBlue(v);
                ++FColorParts;
            }
        } else if (word == u"ansicpg") {
            if (p > 0) FCodePage = p;
        } else if (word == u"deff") {
            FDoc.DefaultFont = p;
        } else if (word == u"par") {
            NewParagraph();
        } else if (word == u"pard") {
            // \pard resets alignment and indents together.
            para = TRichParagraphFormat{};
        } else if (word == u"ql") {
            para.Align = TRichAlign::Left;
        } else if (word == u"qc") {
            para.Align = TRichAlign::Center;
        } else if (word == u"qr") {
            para.Align = TRichAlign::Right;
        } else if (word == u"qj") {
            para.Align = TRichAlign::Justify;
        } else if (word == u"li") {
            para.LeftTwips = p;
        } else if (word == u"ri") {
            para.RightTwips = p;
        } else if (word == u"fi") {
            para.FirstTwips = p;
        } else if (word == u"line") {
            SkipOrEmit(0x2028);
        } else if (word == u"tab") {
            SkipOrEmit(u'\t');
        } else if (word == u"emdash") {
            SkipOrEmit(0x2014);
        } else if (word == u"endash") {
            SkipOrEmit(0x2013);
        } else if (word == u"bullet") {
            SkipOrEmit(0x2022);
        } else if (word == u"lquote") {
            SkipOrEmit(0x2018);
        } else if (word == u"rquote") {
            SkipOrEmit(0x2019);
        } else if (word == u"ldblquote") {
            SkipOrEmit(0x201C);
        } else if (word == u"rdblquote") {
            SkipOrEmit(0x201D);
        } else if (word == u"b") {
            f.Bold = on;
        } else if (word == u"i") {
            f.Italic = on;
        } else if (word == u"ul") {
            f.Underline = on;
        } else if (word == u"ulnone") {
            f.Underline = false;
        } else if (word == u"strike") {
            f.Strike = on;
        } else if (word == u"highlight" || word == u"cb") {
            f.HighlightIndex = std::max(0, p);
        } else if (word == u"f") {
            // \f without a number returns to the default font, -1.
            f.Font = hasParam ? p : -1;
        } else if (word == u"fs") {
            // A size outside 1 to 3276 half-points reads as 0, the document's own size.
            f.HalfPoints = hasParam && p > 0 && p <= 3276 ? p : 0;
        } else if (word == u"cf") {
            f.ColorIndex = std::max(0, p);
        } else if (word == u"up") {
            f.OffsetTwips = hasParam ? p * 10 : 60;
        } else if (word == u"dn") {
            f.OffsetTwips = -(hasParam ? p * 10 : 60);
        } else if (word == u"super") {
            f.Script = 1;
        } else if (word == u"sub") {
            f.Script = -1;
        } else if (word == u"nosupersub") {
            f.Script = 0;
        } else if (word == u"plain") {
            f = TRichCharFormat{};
        } else if (word == u"uc") {
            // Fallback counts are kept between 0 and 10.
            State().SkipCount = std::clamp(p, 0, 10);
        } else if (word == u"u") {
            // Out of the 16-bit range it is no character: the word is passed over whole.
            if (!hasParam || param < -32768 || param > 65535) return;
            SkipOrEmit(char16_t(param < 0 ? param + 65536 : param));
            FPendingSkip = State().SkipCount;
        }
        // Every other word is passed over.
    }

    // A colour entry ends at its semicolon; one without components is the automatic colour.
    void FinishColor(bool atSemicolon = false)
    {
        if (State().Dest != TDest::Colors) return;
        // At a closing brace an entry is added only if it has components; at a semicolon it is
        // always added, an empty one as the invalid automatic colour. For example, "{\colortbl
        // ;\red255\green0\blue0;}" gives the entries automatic and (255,0,0).
        if (!atSemicolon && FColorParts == 0) return;
        FDoc.Colors.push_back(FColorParts > 0 ? FColor : QColor());
        FColor = QColor();
        FColorParts = 0;
    }

    // A font's name runs up to its semicolon (or the end of its group).
    void FontNameChar(QChar c)
    {
        if (FFont < 0) return;
        if (c == u';') {
            FinishFont();
            return;
        }
        // Names stop growing at 256 characters.
        if (FFontName.size() < 256) FFontName += c;
    }

    void FinishFont()
    {
        if (FFont < 0 || FFontName.isEmpty()) return;
        TRichFont& font = FDoc.Fonts[FFont];
        // The first name read for an index is kept; a later entry with the same number does not
        // rename it.
        if (font.Name.isEmpty()) font.Name = FFontName.trimmed();
        FFontName.clear();
    }

    const String& FText;
    qsizetype FPos = 0;
    std::vector<TGroupState> FStack;
    TRichTextDocument FDoc;
    bool FStarted = false;
    bool FEnded = false;
    int FPendingSkip = 0;
    QColor FColor;
    int FColorParts = 0;
    int FCodePage = 1252;
    QByteArray FBytes;
    std::map<int, std::unique_ptr<QStringDecoder>> FDecoders;
    int FFont = -1;
    String FFontName;
    String FError;
};

// ---- Writing ----------------------------------------------------------------------------------
String Escaped(const String& text)
{
    String out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // RTF's three special characters are escaped with a backslash.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += ch;
        } else if (u == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u == 0x2028) {
            out += QStringLiteral("\\line ");
        } else if (u == 0x00A0) {
            out += QStringLiteral("\\~");
        } else if (u >= 0x20 && u < 0x7F) {
            out += ch;
        } else if (u < 0x20 || u == 0x7F) {
            // Control characters are written as \'hh, which the reader keeps, whereas it drops
            // them when raw.
            out += QStringLiteral("\\'%1").arg(unsigned(u), 2, 16, QChar(u'0'));
        } else {
            const QByteArray b = EncodeWindows1252(String(ch));
            // A character that Windows-1252 holds in one byte is written as \'hh. A '?' from the
            // encoder means no such byte exists, since a real '?' was already written as ASCII.
            if (b.size() == 1 && b[0] != '?') {
                out += QStringLiteral("\\'%1").arg(unsigned(static_cast<unsigned char>(b[0])), 2, 16, QChar(u'0'));
            } else {
                out += QStringLiteral("\\u%1?").arg(int(std::int16_t(u)));
            }
        }
    }
    return out;
}

QColor ForegroundOf(const QTextCharFormat& f)
{
    // A format without a foreground gives an invalid colour, which leaves the run on index 0, the
    // automatic colour.
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
}

// The entry of a table for a value, added when new; entry 0 stands for "none" and is never matched.
template <class T>
int TableIndex(std::vector<T>& table, const T& value)
{
    // The search starts past entry 0, so "none" is never returned for a real value. A new value is
    // appended and its index returned.
    auto it = std::find(table.begin() + 1, table.end(), value);
    if (it == table.end()) it = table.insert(table.end(), value);
    return int(it - table.begin());
}

TRichCharFormat RichFormatOf(const QTextCharFormat& f, double defaultPoints, std::vector<QColor>& colors,
                             std::vector<String>& fonts)
{
    TRichCharFormat r;
    r.Bold = f.fontWeight() >= QFont::DemiBold;
    r.Italic = f.fontItalic();
    r.Underline = f.fontUnderline();
    const double pt = f.fontPointSize();
    // A size within 0.01 points of the default is left unset; for example, 10.5 points becomes 21
    // half-points.
    if (pt > 0 && std::abs(pt - defaultPoints) > 0.01) r.HalfPoints = int(pt * 2 + 0.5);
    const QColor c = ForegroundOf(f);
    if (c.isValid()) r.ColorIndex = TableIndex(colors, c);
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        r.HighlightIndex = TableIndex(colors, f.background().color());
    r.Strike = f.fontStrikeOut();
    const QStringList families = f.fontFamilies().toStringList();
    // The first family is recorded only when it differs from fonts[0], the document's default
    // family, so default-font text needs no \f word.
    if (!families.isEmpty() && !families.front().isEmpty() && families.front() != fonts.front())
        r.Font = TableIndex(fonts, families.front());
    // An offset read from RTF is kept exactly; the vertical alignment counts only when there is no
    // offset.
    r.OffsetTwips = f.intProperty(RichTextOffsetProperty);
    if (r.OffsetTwips == 0) {
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) r.Script = 1;
        if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) r.Script = -1;
    }
    return r;
}

// The control words that take the state from `from` to `to`.
String FormatChange(const TRichCharFormat& from, const TRichCharFormat& to, int baseHalfPoints)
{
    String w;
    if (from.Bold != to.Bold) w += to.Bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
    if (from.Italic != to.Italic) w += to.Italic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
    if (from.Underline != to.Underline) w += to.Underline ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone");
    if (from.HalfPoints != to.HalfPoints) {
        // Back to the document's own size, which the header set.
        const int size = to.HalfPoints > 0 ? to.HalfPoints : baseHalfPoints;
        if (size > 0) w += QStringLiteral("\\fs%1").arg(size);
    }
    if (from.ColorIndex != to.ColorIndex) w += QStringLiteral("\\cf%1").arg(to.ColorIndex);
    if (from.OffsetTwips != to.OffsetTwips) {
        if (to.OffsetTwips > 0) w += QStringLiteral("\\up%1").arg(to.OffsetTwips / 10);
        else if (to.OffsetTwips < 0) w += QStringLiteral("\\dn%1").arg(-to.OffsetTwips / 10);
        else w += from.OffsetTwips > 0 ? QStringLiteral("\\up0") : QStringLiteral("\\dn0");
    }
    if (from.Script != to.Script)
        w += to.Script > 0 ? QStringLiteral("\\super") : to.Script < 0 ? QStringLiteral("\\sub") : QStringLiteral("\\nosupersub");
    if (from.Strike != to.Strike) w += to.Strike ? QStringLiteral("\\strike") : QStringLiteral("\\strike0");
    if (from.HighlightIndex != to.HighlightIndex) w += QStringLiteral("\\highlight%1").arg(to.HighlightIndex);
    // The default font, -1, is written as \f0, which the header's \deff0 makes the default.
    if (from.Font != to.Font) w += QStringLiteral("\\f%1").arg(std::max(0, to.Font));
    // The space ends the last word, so the text after it is not read as its parameter.
    if (!w.isEmpty()) w += u' ';
    return w;
}

TRichParagraphFormat ParagraphFormatOf(const QTextBlockFormat& f)
{
    TRichParagraphFormat r;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // Centre is checked first, then right (trailing counts as right), then justify; any other
    // alignment leaves the field's default.
    if (a & Qt::AlignHCenter) r.Align = TRichAlign::Center;
    else if (a & (Qt::AlignRight | Qt::AlignTrailing)) r.Align = TRichAlign::Right;
    else if (a & Qt::AlignJustify) r.Align = TRichAlign::Justify;
    // The indents as they were read; one set in the edit has only its pixels (15 twips each).
    auto twips = [&](int property, double pixels) {
        // Stored twips are kept while they agree with the margin's pixels within one pixel.
        // \li720, read as 48 px, writes back as 720, while a margin set in the edit to 60 px
        // writes 900.
        return f.hasProperty(property) && std::abs(f.intProperty(property) / 15.0 - pixels) < 1.0
                   ? f.intProperty(property)
                   : int(std::lround(pixels * 15));
    };
    r.LeftTwips = twips(RichTextLeftIndentProperty, f.leftMargin());
    r.RightTwips = twips(RichTextRightIndentProperty, f.rightMargin());
    r.FirstTwips = twips(RichTextFirstIndentProperty, f.textIndent());
    return r;
}

String ParagraphWords(const TRichParagraphFormat& f)
{
    // Starting with \pard resets everything, so only fields away from zero need words, and left
    // alignment writes none.
    String w = QStringLiteral("\\pard");
    switch (f.Align) {
    case TRichAlign::Left: break;
    case TRichAlign::Center: w += QStringLiteral("\\qc"); break;
    case TRichAlign::Right: w += QStringLiteral("\\qr"); break;
    case TRichAlign::Justify: w += QStringLiteral("\\qj"); break;
    }
    if (f.LeftTwips) w += QStringLiteral("\\li%1").arg(f.LeftTwips);
    if (f.RightTwips) w += QStringLiteral("\\ri%1").arg(f.RightTwips);
    if (f.FirstTwips) w += QStringLiteral("\\fi%1").arg(f.FirstTwips);
    return w + u' ';
}

} // namespace

String TRichParagraph::Text() const
{
    String t;
    for (const TRichRun& r : Runs) t += r.Text;
    return t;
}

QColor TRichTextDocument::ColorOf(int Index) const
{
    // Index 0 and any index outside the table give an invalid colour, the automatic one.
    return Index > 0 && Index < int(Colors.size()) ? Colors[std::size_t(Index)] : QColor();
}

String TRichTextDocument::PlainText() const
{
    String out;
    for (std::size_t i = 0; i < Paragraphs.size(); ++i) {
        if (i) out += u'\n';
        out += Paragraphs[i].Text();
    }
    // Paragraphs join with "\n", \line separators become "\n" too, and trailing line breaks are
    // dropped, so paragraphs "a" and "" give "a".
    out.replace(QChar(0x2028), QChar(u'\n'));
    while (out.endsWith(u'\n')) out.chop(1);
    return out;
}

// Only a text starting exactly with "{\" counts as RTF; one with leading blanks is read as plain
// text.
bool LooksLikeRtf(const String& Text) { return Text.startsWith(QStringLiteral("{\\")); }

String TRichTextDocument::FamilyOf(int Font) const
{
    // The default font and a negative index give an empty family, so the run takes the document's
    // own font.
    if (Font < 0 || Font == DefaultFont) return String();
    auto it = Fonts.find(Font);
    return it == Fonts.end() ? String() : it->second.Name;
}

TRichTextDocument ParseRtf(const String& Text, String* Error)
{
    TRichTextDocument doc;
    String error;
    // A refused text gives an empty document. Error, when given, is written each time and is empty
    // on success.
    if (!TRtfReader(Text).Read(doc, error)) doc = TRichTextDocument{};
    if (Error) *Error = error;
    return doc;
}

String RtfPlainText(const String& Text) { return LooksLikeRtf(Text) ? ParseRtf(Text).PlainText() : Text; }

void RichTextToDocument(const TRichTextDocument& Rich, QTextDocument& Document)
{
    Document.clear();
    QTextCursor cursor(&Document);
    for (std::size_t i = 0; i < Rich.Paragraphs.size(); ++i) {
        const TRichParagraphFormat& pf = Rich.Paragraphs[i].Format;
        // The first paragraph uses the block the cleared document already holds; each later
        // paragraph starts a new block.
        if (i) cursor.insertBlock();
        // Every block takes its own format: a new block would inherit the one before it.
        QTextBlockFormat bf;
        // A paragraph at the default format keeps an empty block format. Any other gets its
        // alignment and indents at 15 twips per pixel, so \li720 becomes 48 px, with the twips
        // stored alongside for ParagraphFormatOf.
        if (!(pf == TRichParagraphFormat{})) {
            switch (pf.Align) {
            case TRichAlign::Left: bf.setAlignment(Qt::AlignLeft); break;
            case TRichAlign::Center: bf.setAlignment(Qt::AlignHCenter); break;
            case TRichAlign::Right: bf.setAlignment(Qt::AlignRight); break;
            case TRichAlign::Justify: bf.setAlignment(Qt::AlignJustify); break;
            }
            bf.setLeftMargin(pf.LeftTwips / 15.0);
            bf.setRightMargin(pf.RightTwips / 15.0);
            bf.setTextIndent(pf.FirstTwips / 15.0);
            bf.setProperty(RichTextLeftIndentProperty, pf.LeftTwips);
            bf.setProperty(RichTextRightIndentProperty, pf.RightTwips);
            bf.setProperty(RichTextFirstIndentProperty, pf.FirstTwips);
        }
        cursor.setBlockFormat(bf);
        for (const TRichRun& run : Rich.Paragraphs[i].Runs) {
            QTextCharFormat f;
            f.setFontStrikeOut(run.Format.Strike);
            if (const QColor h = Rich.ColorOf(run.Format.HighlightIndex); h.isValid()) f.setBackground(h);
            if (const String family = Rich.FamilyOf(run.Format.Font); !family.isEmpty())
                f.setFontFamilies(QStringList{family});
            // Weight, italic and underline are always set, so a run never takes them from the text
            // before it.
            f.setFontWeight(run.Format.Bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(run.Format.Italic);
            f.setFontUnderline(run.Format.Underline);
            if (run.Format.HalfPoints > 0) f.setFontPointSize(run.Format.HalfPoints / 2.0);
            const QColor c = Rich.ColorOf(run.Format.ColorIndex);
            if (c.isValid()) f.setForeground(c);
            if (run.Format.OffsetTwips != 0) {
                // The exact offset is stored next to the alignment, so DocumentToRtf writes it
                // back unchanged.
                f.setProperty(RichTextOffsetProperty, run.Format.OffsetTwips);
                f.setVerticalAlignment(run.Format.OffsetTwips > 0 ? QTextCharFormat::AlignSuperScript
                                                                  : QTextCharFormat::AlignSubScript);
            } else if (run.Format.Script != 0) {
                f.setVerticalAlignment(run.Format.Script > 0 ? QTextCharFormat::AlignSuperScript
                                                             : QTextCharFormat::AlignSubScript);
            }
            cursor.insertText(run.Text, f);
        }
    }
}

bool LoadRtfIntoDocument(const String& Text, QTextDocument& Document, String* Error)
{
    // Error is cleared first, so it holds text only after a refused load.
    if (Error) Error->clear();
    if (!LooksLikeRtf(Text)) {
        Document.setPlainText(Text);
        return true;
    }
    TRichTextDocument doc;
    String error;
    // On failure the document is left as it was; TRichEdit clears it.
    if (!TRtfReader(Text).Read(doc, error)) {
        if (Error) *Error = error;
        return false;
    }
    RichTextToDocument(doc, Document);
    return true;
}

String DocumentToRtf(const QTextDocument& Document)
{
    const QFont base = Document.defaultFont();
    // A font sized in pixels has no point size, and then no \fs word is written.
    const double basePoints = base.pointSizeF();
    // Entry 0 of each table is fixed: the automatic colour, and the default family that \deff0
    // names.
    std::vector<QColor> colors{QColor()};
    std::vector<String> fonts{base.family()};
    String body;
    TRichCharFormat state;
    TRichParagraphFormat paragraph;
    bool firstBlock = true;
    // The body is written before the header because walking the fragments fills the tables the
    // header needs.
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        if (!firstBlock) body += QStringLiteral("\\par\r\n");
        firstBlock = false;
        // Paragraph words are written only when the format changes. The first block at the default
        // format needs none, since the header already has \pard.
        if (const TRichParagraphFormat pf = ParagraphFormatOf(block.blockFormat()); !(pf == paragraph)) {
            body += ParagraphWords(pf);
            paragraph = pf;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            const TRichCharFormat f = RichFormatOf(frag.charFormat(), basePoints, colors, fonts);
            body += FormatChange(state, f, basePoints > 0 ? int(basePoints * 2 + 0.5) : 0);
            state = f;
            body += Escaped(frag.text());
        }
    }
    String rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    // Every font is written as \fnil with no charset, so the reader decodes \'hh in the
    // \ansicpg1252 page.
    for (std::size_t i = 0; i < fonts.size(); ++i) rtf += QStringLiteral("{\\f%1\\fnil %2;}").arg(int(i)).arg(Escaped(fonts[i]));
    rtf += u'}';
    if (colors.size() > 1) {
        // The leading ";" is the empty entry 0, the automatic colour.
        rtf += QStringLiteral("{\\colortbl ;");
        for (std::size_t i = 1; i < colors.size(); ++i)
            rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(colors[i].red()).arg(colors[i].green()).arg(colors[i].blue());
        rtf += u'}';
    }
    rtf += QStringLiteral("\r\n\\viewkind4\\uc1\\pard\\f0");
    // The size is written in half-points, so 10 points becomes \fs20.
    if (basePoints > 0) rtf += QStringLiteral("\\fs%1").arg(int(basePoints * 2 + 0.5));
    rtf += u' ';
    rtf += body;
    rtf += QStringLiteral("\r\n}\r\n");
    return rtf;
}
