// The rich edit over a Qt text edit.
#include "platform/RichEdit.h"

#include "platform/RichText.h"
#include "platform/TextCodec.h"

#include <QAbstractTextDocumentLayout>
#include <QIODevice>
#include <QPalette>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

// The document is made here rather than with the widget, so a rich edit that is never shown still
// loads, lays out and saves text. FLink is the context object of every connection, so destroying
// it cuts them all at once.
TRichEdit::TRichEdit(TComponent* AOwner)
    : TWinControl(AOwner), FDocument(std::make_unique<QTextDocument>()), FLink(std::make_unique<QObject>())
{
    SetBounds(0, 0, 185, 89);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    FDocument->setDocumentMargin(0);
    // Each layout change reports the content's size rounded up to whole pixels through
    // RequestSize, and so OnResizeRequest; for example 120.2 by 17.5 becomes a 121 by 18
    // rectangle.
    QObject::connect(FDocument->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, FLink.get(),
                     [this](const QSizeF& size) {
                         RunGuarded(this, [&] {
                             RequestSize(Rect(0, 0, int(std::ceil(size.width())), int(std::ceil(size.height()))));
                         });
                     });
    QObject::connect(FDocument.get(), &QTextDocument::contentsChanged, FLink.get(),
                     [this] { RunGuarded(this, [&] { Change(); }); });
}

TRichEdit::~TRichEdit()
{
    // Destroying the link first disconnects every lambda that captures this, so no signal raised
    // while the document and widget are torn down calls back into a half-destroyed object.
    FLink.reset();
    // The widget outlives this class's members: it must not be left on a document that is gone.
    if (FEdit) FEdit->setDocument(new QTextDocument(FEdit));
}

QWidget* TRichEdit::CreateWidget(QWidget* parentWidget)
{
    // FEdit is a QPointer, so it turns null if Qt deletes the widget; every method that needs the
    // widget checks it first.
    auto* edit = new QTextEdit(parentWidget);
    FEdit = edit;
    edit->setDocument(FDocument.get());
    edit->setAcceptRichText(true);
    // Both signals lead to SelectionChange, so a caret move with nothing selected fires it as
    // well, and one move may fire it twice.
    QObject::connect(edit, &QTextEdit::selectionChanged, FLink.get(),
                     [this] { RunGuarded(this, [&] { SelectionChange(); }); });
    QObject::connect(edit, &QTextEdit::cursorPositionChanged, FLink.get(),
                     [this] { RunGuarded(this, [&] { SelectionChange(); }); });
    return edit;
}

void TRichEdit::CreateWnd()
{
    TWinControl::CreateWnd();
    // Setters called before the widget existed only stored their values; this puts them on the new
    // widget.
    ShowState();
}

void TRichEdit::ShowState()
{
    // The margin is a format of the document's frame: setting it must not count as the user's change.
    if (FDocument->documentMargin() != FMargin) {
        const bool modified = FDocument->isModified();
        FDocument->setDocumentMargin(FMargin);
        FDocument->setModified(modified);
    }
    // Without a widget only the margin, which lives in the document, takes effect; the rest waits
    // for CreateWnd.
    if (!FEdit) return;
    FEdit->setReadOnly(FReadOnly);
    FEdit->setLineWrapMode(FWordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    FEdit->setFrameShape(FBorderStyle == TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    FEdit->setAttribute(Qt::WA_TransparentForMouseEvents, FClickThrough);
    ApplyWidgetPalette();
}

void TRichEdit::ApplyWidgetPalette()
{
    TWinControl::ApplyWidgetPalette();
    if (!FEdit) return;
    QPalette pal = FEdit->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    // With HideSelection off, the inactive highlight copies the active one, so the selection stays
    // visible after focus leaves.
    if (!FHideSelection) {
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::HighlightedText));
    }
    FEdit->setPalette(pal);
}

void TRichEdit::WMGetDlgCode(TWMGetDlgCode& Message)
{
    // A multi-line edit keeps the arrows, Enter and the characters.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_HASSETSEL;
}

// ---- Content -----------------------------------------------------------------------------------
void TRichEdit::LoadFromStream(QIODevice& Stream)
{
    // In rich mode each byte becomes one character of the same code, so bytes 0x80 to 0xFF reach
    // the RTF reader as such and are decoded in the document's own code page. Bytes that are no
    // RTF load as plain text through LoadRtfIntoDocument.
    const QByteArray bytes = Stream.readAll();
    if (FPlainText) LoadDocument(DecodeText(bytes), false);
    else LoadDocument(QString::fromLatin1(bytes), true);
}

void TRichEdit::LoadFromText(const String& Text) { LoadDocument(Text, !FPlainText); }

void TRichEdit::LoadDocument(const String& Text, bool Rtf)
{
    FLoadError.clear();
    // An RTF text the reader refuses clears the document and leaves the reason in FLoadError. Text
    // that does not start like RTF loads as plain text, even in rich mode.
    if (!Rtf) FDocument->setPlainText(Text);
    else if (!LoadRtfIntoDocument(Text, *FDocument, &FLoadError)) FDocument->clear();
    // The flag is reset last, so nothing the load itself did counts as the user's change.
    FDocument->setModified(false);
}

bool TRichEdit::Modified() const { return FDocument->isModified(); }

void TRichEdit::SaveToStream(QIODevice& Stream, bool Unicode) const
{
    if (!FPlainText) {
        // DocumentToRtf escapes every character outside printable ASCII, so the Latin-1 conversion
        // loses nothing.
        Stream.write(DocumentToRtf(*FDocument).toLatin1());
        return;
    }
    const String text = PlainTextContent();
    // The UTF-16 units go out in the machine's byte order, two bytes each, with no byte-order
    // mark.
    if (Unicode) Stream.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    else Stream.write(EncodeWindows1252(text));
}

String TRichEdit::PlainTextContent() const { return FDocument->toPlainText(); }

void TRichEdit::SetTextValue(const String& value)
{
    // Skipping an equal text keeps the formats, which setPlainText would drop, and raises no
    // OnChange.
    if (value == PlainTextContent()) return;
    FDocument->setPlainText(value);
}

void TRichEdit::Clear()
{
    // Cleared content counts as unmodified, as it does after a load.
    FDocument->clear();
    FDocument->setModified(false);
}

// ---- Format keys --------------------------------------------------------------------------------
void TRichEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    TWinControl::KeyDown(Key, Shift);
    // Only Ctrl without Alt, in an editable rich-mode edit, formats text. A letter with Shift also
    // passes on, so Ctrl+Shift+B stays an ordinary key, while '=' takes Shift to choose
    // superscript.
    if (!Shift.Contains(ssCtrl) || Shift.Contains(ssAlt) || FReadOnly || FPlainText) return;
    switch (Key) {
    case 'B':
    case 'I':
    case 'U':
    case 'L':
    case 'E':
    case 'R':
    case 'J':
        if (Shift.Contains(ssShift)) return;
        break;
    case VK_OEM_PLUS: break;
    default: return;
    }
    ToggleSelFormat(Key, Shift.Contains(ssShift));
    // A zero key marks the key as handled, so the widget does not act on it too.
    Key = 0;
}

void TRichEdit::ToggleSelFormat(WORD Key, bool Shift)
{
    // Alignment and merging act through the widget, so it is created first.
    HandleNeeded();
    if (!FEdit) return;
    if (Key == 'L' || Key == 'E' || Key == 'R' || Key == 'J') {
        const Qt::Alignment a = Key == 'L' ? Qt::AlignLeft : Key == 'E' ? Qt::AlignHCenter : Key == 'R' ? Qt::AlignRight
                                                                                                       : Qt::AlignJustify;
        FEdit->setAlignment(a);
        return;
    }
    const QTextCharFormat current = SelFormat();
    QTextCharFormat f;
    switch (Key) {
    // Any weight from demi-bold up counts as bold, so a demi-bold selection goes to normal.
    case 'B': f.setFontWeight(current.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold); break;
    case 'I': f.setFontItalic(!current.fontItalic()); break;
    case 'U': f.setFontUnderline(!current.fontUnderline()); break;
    default: {
        // Ctrl+= subscript, with Shift superscript; again takes the text back to the baseline.
        const auto wanted = Shift ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript;
        const bool off = current.verticalAlignment() == wanted;
        f.setVerticalAlignment(off ? QTextCharFormat::AlignNormal : wanted);
        f.setProperty(RichTextOffsetProperty, 0);
        break;
    }
    }
    MergeSelFormat(f);
}

void TRichEdit::Change()
{
    if (OnChange) OnChange(this);
}

void TRichEdit::SelectionChange()
{
    if (OnSelectionChange) OnSelectionChange(this);
}

void TRichEdit::RequestSize(const TRect& Rect)
{
    if (OnResizeRequest) OnResizeRequest(this, Rect);
}

// ---- Selection ---------------------------------------------------------------------------------
int TRichEdit::SelStart() const
{
    return FEdit ? FEdit->textCursor().selectionStart() : 0;
}

void TRichEdit::SetSelStart(int value)
{
    HandleNeeded();
    if (!FEdit) return;
    QTextCursor c = FEdit->textCursor();
    // The document counts a final paragraph separator, so for "abc" characterCount is 4 and the
    // caret may stand at 0 to 3.
    c.setPosition(std::clamp(value, 0, FDocument->characterCount() - 1));
    FEdit->setTextCursor(c);
}

int TRichEdit::SelLength() const
{
    if (!FEdit) return 0;
    const QTextCursor c = FEdit->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TRichEdit::SetSelLength(int value)
{
    HandleNeeded();
    if (!FEdit) return;
    QTextCursor c = FEdit->textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    // The anchor moves to the old start first, so the length counts from there. A negative value
    // selects backwards, and the end is clamped as in SetSelStart.
    c.setPosition(std::clamp(start + value, 0, FDocument->characterCount() - 1), QTextCursor::KeepAnchor);
    FEdit->setTextCursor(c);
}

String TRichEdit::SelText() const
{
    // Qt joins the paragraphs of a selection with U+2029, which is turned into a line break here.
    return FEdit ? FEdit->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n') : String();
}

void TRichEdit::SelectAll()
{
    HandleNeeded();
    if (FEdit) FEdit->selectAll();
}

QTextCharFormat TRichEdit::SelFormat() const
{
    // Without a widget there is no caret, so the format at the document's start is returned.
    if (!FEdit) return QTextCursor(FDocument.get()).charFormat();
    const QTextCursor c = FEdit->textCursor();
    if (!c.hasSelection()) return c.charFormat();
    // The format of the selection's first character.
    QTextCursor first(FDocument.get());
    // A cursor's char format is that of the character before it, so one step past the start gives
    // the first selected character's format.
    first.setPosition(c.selectionStart() + 1);
    return first.charFormat();
}

void TRichEdit::MergeSelFormat(const QTextCharFormat& Format)
{
    HandleNeeded();
    if (!FEdit) return;
    QTextCursor c = FEdit->textCursor();
    c.mergeCharFormat(Format);
    // The second merge also sets the format the caret types with when nothing is selected.
    FEdit->mergeCurrentCharFormat(Format);
}

// ---- Look --------------------------------------------------------------------------------------
void TRichEdit::SetReadOnly(bool value)
{
    FReadOnly = value;
    ShowState();
}

void TRichEdit::SetWordWrap(bool value)
{
    FWordWrap = value;
    ShowState();
}

void TRichEdit::SetBorderStyle(TBorderStyle value)
{
    FBorderStyle = value;
    ShowState();
}

void TRichEdit::SetHideSelection(bool value)
{
    FHideSelection = value;
    ShowState();
}

void TRichEdit::SetFormatRect(const TRect& Rect)
{
    // Only the left edge is kept, with a negative value read as 0. ShowState sets it as the
    // document margin, which applies on all four sides.
    FMargin = std::max(0, Rect.Left);
    ShowState();
}

void TRichEdit::SetClickThrough(bool value)
{
    FClickThrough = value;
    ShowState();
}
