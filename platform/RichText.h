#pragma once
// The rich text the grid's cells hold: a small RTF reader and writer for what
// the grid uses of it (text, paragraphs with their alignment and indents, line
// breaks and tabs, bold, italic, underline, strike-through, fonts, font size,
// the colour table with text colour and highlight, super- and subscript,
// raised and lowered text). Every other control word is skipped, so a document
// written elsewhere shows its text.
//
// The 8-bit text of a document is read in its code page: the document's
// \ansicpg, or the \fcharset (or \cpg) of the font in use; Windows-1252 when
// it names none. A character above the 8-bit range (a cell holding Unicode
// text) is read as itself.
//
// Reading refuses a document past its bounds (RtfMaxInputChars, groups nested
// deeper than RtfMaxGroupDepth, a \bin claiming more bytes than follow) with
// an error naming the bound, and reads nothing of it. Within the bounds it
// never fails: broken input (unbalanced braces, unknown words, a cut end) gives
// the text read up to where it breaks. Nothing after the document's closing
// brace is read. Writing produces 7-bit RTF: characters of the Windows-1252
// page as \'hh, all others as \uN? (a signed 16-bit unit each).

#include "platform/SysUtils.h"

#include <QColor>
#include <QTextFormat>

#include <map>
#include <vector>

class QTextDocument;

// The text's shift from the baseline in twips (an RTF \up or \dn), kept on
// the characters of a QTextDocument under this property.
constexpr int RichTextOffsetProperty = QTextFormat::UserProperty + 0x52;
// A paragraph's indents in twips, kept on the blocks of a QTextDocument beside
// their margins in pixels, so that an indent reads back as it was written.
constexpr int RichTextLeftIndentProperty = QTextFormat::UserProperty + 0x53;
constexpr int RichTextRightIndentProperty = QTextFormat::UserProperty + 0x54;
constexpr int RichTextFirstIndentProperty = QTextFormat::UserProperty + 0x55;

// The reader's bounds: a cell's document is far below them, a hostile one is refused whole.
constexpr qsizetype RtfMaxInputChars = qsizetype(16) * 1024 * 1024;
constexpr int RtfMaxGroupDepth = 256;

struct TRichCharFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int HalfPoints = 0;     // font size in half points; 0 keeps the document's size
    int ColorIndex = 0;     // entry of the colour table; 0 is the automatic colour
    int OffsetTwips = 0;    // > 0 raised, < 0 lowered
    int Script = 0;         // 1 superscript, -1 subscript (\super, \sub)
    bool Strike = false;
    int HighlightIndex = 0; // entry of the colour table behind the text; 0 is none
    int Font = -1;          // entry of the font table; -1 is the document's font
    bool operator==(const TRichCharFormat&) const = default;
};

enum class TRichAlign { Left, Center, Right, Justify };

struct TRichParagraphFormat {
    TRichAlign Align = TRichAlign::Left;
    int LeftTwips = 0;
    int RightTwips = 0;
    int FirstTwips = 0;     // the first line's indent from LeftTwips; negative hangs
    bool operator==(const TRichParagraphFormat&) const = default;
};

struct TRichFont {
    String Name;
    int CodePage = 0;       // 0: the document's code page
};

struct TRichRun {
    String Text;
    TRichCharFormat Format;
};

struct TRichParagraph {
    std::vector<TRichRun> Runs;
    TRichParagraphFormat Format;
    String Text() const;
};

struct TRichTextDocument {
    std::vector<TRichParagraph> Paragraphs{TRichParagraph{}};
    // Index 0 and empty entries are the automatic colour (an invalid QColor).
    std::vector<QColor> Colors;
    // The font table by font number; the default font (\deff) shows in the document's own font.
    std::map<int, TRichFont> Fonts;
    int DefaultFont = 0;
    // The paragraphs joined with line breaks, trailing empty paragraphs dropped.
    String PlainText() const;
    QColor ColorOf(int Index) const;
    // The family a run's font number names; empty for the document's own font.
    String FamilyOf(int Font) const;
};

// A text counts as RTF when it opens a group with a control word.
bool LooksLikeRtf(const String& Text);
// Reads an RTF document; each character of Text up to 255 is one byte of it,
// read in the document's code page (see above). A document past the bounds
// gives an empty document and, when Error is given, the reason.
TRichTextDocument ParseRtf(const String& Text, String* Error = nullptr);
// The plain text a reader sees: RTF read as above (empty when refused), any other text as it is.
String RtfPlainText(const String& Text);

// Fills Document with the parsed text and its formats (clearing it first).
void RichTextToDocument(const TRichTextDocument& Rich, QTextDocument& Document);
// Loads RTF, or any other text as plain text, into Document. A refused
// document leaves Document as it was, answers false and says why in Error.
bool LoadRtfIntoDocument(const String& Text, QTextDocument& Document, String* Error = nullptr);
// The document as a 7-bit RTF document; an empty document gives a document too.
String DocumentToRtf(const QTextDocument& Document);
