/*
 * Carries the grid's drag and drop over Qt's mime data in the shape of the OLE interfaces.
 * Clipboard format ids are handed out by name and mapped to mime types, so callers work in ids
 * while the bytes travel as mime entries. On receipt, TASGDropTarget reads an offer through
 * TEnumFormats in DragEnter, keeps whether it is acceptable for DragOver, and in Drop reads it
 * again and passes it to overridable handlers in a fixed order. On sending, TSourceDataObject and
 * TSourceEnumFormatEtc list and encode text, rich text, column and cell payloads, and RunDrag
 * passes them to DoDragDrop while TASGDropSource judges keys and feedback.
 */
#include "grid/services/ZvGridOleDragDrop.h"

#include "grid/ZvGridStartUp.h"
#include "grid/services/ZvHTMLHintWindow.h"
#include "platform/Clipbrd.h"

#include <QUrl>
#include <QtEndian>

#include <map>

// Zero until RegisterDragFormats runs; every reader of these ids calls it first so that the
// comparisons below see the registered values.
UINT CF_RTF = 0, CF_GRIDCOLUMN = 0, CF_GRIDCELLS = 0, CF_URL = 0;

namespace {

// Process-wide switch for rich text: when off, RTF is neither offered by TSourceDataObject nor
// accepted or dropped by TASGDropTarget.
bool& RTFSwitch()
{
    static bool on = false;
    return on;
}

// Foreign programs may end a text with its closing zero.
String WithoutClosingZeros(String text)
{
    while (text.endsWith(QChar(0))) text.chop(1);
    // For example "abc" followed by two zero characters comes back as "abc"; zeros inside the text
    // are kept.
    return text;
}

} // namespace

UINT RegisterClipboardFormat(const String& Name)
{
    // Ids are handed out in order of first registration, starting at 0xC000, so the first name
    // gets 0xC000 and the next new name 0xC001; asking again for a known name returns its earlier
    // id, which keeps repeated RegisterDragFormats calls stable.
    static std::map<String, UINT> registered;
    const auto it = registered.find(Name);
    if (it != registered.end()) return it->second;
    const UINT id = UINT(0xC000 + registered.size());
    registered.emplace(Name, id);
    return id;
}

UINT RegisterGridClipboardFormat(const String& Name) { return RegisterClipboardFormat(Name); }

void RegisterDragFormats()
{
    CF_RTF = RegisterClipboardFormat(QStringLiteral("Rich Text Format"));
    CF_GRIDCOLUMN = RegisterClipboardFormat(QStringLiteral("Grid Column"));
    CF_GRIDCELLS = RegisterClipboardFormat(QStringLiteral("TZvStringGrid Cells"));
    CF_URL = RegisterClipboardFormat(QStringLiteral("UniformResourceLocator"));
}

String MimeOfFormat(UINT Format)
{
    RegisterDragFormats();
    // Both a file list and a link map to the URI list type, so the two cannot be told apart by
    // mime alone; an unknown id gives an empty string.
    if (Format == CF_TEXT) return String::fromLatin1(MIME_TEXT);
    if (Format == CF_UNICODETEXT) return String::fromLatin1(MIME_UNICODE_TEXT);
    if (Format == CF_RTF) return String::fromLatin1(MIME_RTF);
    if (Format == CF_GRIDCOLUMN) return String::fromLatin1(MIME_GRID_COLUMN);
    if (Format == CF_GRIDCELLS) return String::fromLatin1(MIME_GRID_CELLS);
    if (Format == CF_HDROP || Format == CF_URL) return String::fromLatin1(MIME_URI_LIST);
    return String();
}

namespace {
int& UnitUses()
{
    static int uses = 0;
    return uses;
}

// The unit's initialization; the program's end needs no undoing, as nothing is held outside the process.
[[maybe_unused]] const bool UnitStarted = (GridOleInitialize(), true);
}   // namespace

void GridOleInitialize() { ++UnitUses(); }

void ZvGridFinalization()
{
    // A count already at zero returns at once; otherwise the count drops, and teardown runs only
    // on the call that brings it to zero, e.g. 2 leaves 1 and returns, the next call reaches 0 and
    // removes the hook and the hint font.
    if (UnitUses() <= 0 || --UnitUses() > 0) return;
    // Nothing outside the process holds drag and drop for the grid: its end is the count alone.
    RemoveGridWindowHook();
    SetHTMLHintFontName(String());
}

int GridUnitUseCount() { return UnitUses(); }

void SetDragDropFlag(bool Value) { RTFSwitch() = Value; }
bool DragDropFlag() { return RTFSwitch(); }

namespace {
int& DDStartUps()
{
    static int uses = 0;
    return uses;
}
}   // namespace

void AsgDDStartUp()
{
    // Only the first call since start or since ResetAsgDDStartUpForTest does the work; later calls
    // only count. The ids cleared here come back on the next RegisterDragFormats call.
    if (DDStartUps()++ > 0) return;
    CF_RTF = CF_GRIDCOLUMN = CF_GRIDCELLS = 0;
    SetDragDropFlag(false);
}

void ResetAsgDDStartUpForTest() { DDStartUps() = 0; }

// ---- TEnumFormats ---------------------------------------------------------------------------------------------------

TEnumFormats::TEnumFormats(const QMimeData* DataObject) : FDataObject(DataObject)
{
    // The offer's formats and local file paths are copied here, so later queries on the entry list
    // read this snapshot, while HasFormat and the payload readers still ask the data object
    // itself.
    if (!DataObject) throw Exception(QStringLiteral("Cannot get the format enumerator"));
    RegisterDragFormats();
    FEntries = DataObject->formats();
    FCount = int(FEntries.size());
    for (const QUrl& url : DataObject->urls())
        if (url.isLocalFile()) FFileList.push_back(url.toLocalFile());
    // Positions before the first entry; Next must be called before Format or Handle return
    // anything.
    Reset();
}

void TEnumFormats::Reset()
{
    FPos = -1;
    FValid = false;
}

bool TEnumFormats::Next()
{
    if (FPos + 1 >= FCount) {
        FValid = false;
        return false;
    }
    ++FPos;
    FValid = true;
    return true;
}

UINT TEnumFormats::Format() const
{
    // Maps the current mime entry back to an id by trying each known format; a URI list comes back
    // as CF_HDROP, and an entry with no known id gives 0.
    if (!FValid) return 0;
    const String& mime = FEntries[FPos];
    for (UINT f : {CF_TEXT, CF_UNICODETEXT, CF_RTF, CF_GRIDCOLUMN, CF_GRIDCELLS, CF_HDROP})
        if (MimeOfFormat(f) == mime) return f;
    return 0;
}

bool TEnumFormats::HasFormat(UINT Format) const
{
    // Text counts as present when Qt sees plain text or when the UTF-8 type is offered directly.
    if (Format == CF_TEXT || Format == CF_UNICODETEXT)
        return FDataObject->hasText() || FDataObject->hasFormat(String::fromLatin1(MIME_UNICODE_TEXT));
    if (Format == CF_HDROP) return !FFileList.empty();
    if (Format == CF_URL) {
        // A link is present for the browser's own link type or for any valid address that is not a
        // local file; local files count as CF_HDROP instead.
        if (FDataObject->hasFormat(String::fromLatin1(MIME_MOZ_URL))) return true;
        for (const QUrl& url : FDataObject->urls())
            if (url.isValid() && !url.isLocalFile()) return true;
        return false;
    }
    const String mime = MimeOfFormat(Format);
    return !mime.isEmpty() && FDataObject->hasFormat(mime);
}

QByteArray TEnumFormats::Handle(DWORD Medium) const
{
    // Raw bytes of the current entry, only while positioned and only for the global-memory medium;
    // anything else gives an empty array.
    if (!FValid || Medium != TYMED_HGLOBAL) return QByteArray();
    return FDataObject->data(FEntries[FPos]);
}

String TEnumFormats::Text() const
{
    const String utf8 = String::fromLatin1(MIME_UNICODE_TEXT);
    // The UTF-8 entry is preferred over Qt's text; either way closing zero characters are removed.
    if (FDataObject->hasFormat(utf8)) return WithoutClosingZeros(String::fromUtf8(FDataObject->data(utf8)));
    if (FDataObject->hasText()) return WithoutClosingZeros(FDataObject->text());
    // A link offered without text drops as the link itself.
    for (const QUrl& url : FDataObject->urls())
        if (!url.isLocalFile()) return url.toString();
    return String();
}

String TEnumFormats::RTF() const
{
    QByteArray bytes = FDataObject->data(String::fromLatin1(MIME_RTF));
    // Rich text ends at its first zero byte, and the bytes are read as Latin-1.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return String::fromLatin1(bytes);
}

int TEnumFormats::Col() const
{
    const QByteArray bytes = FDataObject->data(String::fromLatin1(MIME_GRID_COLUMN));
    // The column travels as exactly 4 little-endian bytes, as GetData writes it; e.g. 03 00 00 00
    // gives 3. Any other size or a negative value gives -1.
    if (bytes.size() != 4) return -1;
    const qint32 col = qFromLittleEndian<qint32>(bytes.constData());
    return col < 0 ? -1 : int(col);
}

std::unique_ptr<QBuffer> TEnumFormats::Stream() const
{
    QByteArray cells;
    // A payload that cannot be unwrapped or holds no cells gives no stream, so Drop falls through
    // to the next kind of data.
    if (!UnwrapGridCells(FDataObject->data(String::fromLatin1(MIME_GRID_CELLS)), cells) || cells.isEmpty())
        return nullptr;
    auto stream = std::make_unique<QBuffer>();
    stream->setData(cells);
    stream->open(QIODevice::ReadOnly);
    return stream;
}

// ---- TASGDropTarget -------------------------------------------------------------------------------------------------

DWORD TASGDropTarget::ChooseEffect(DWORD KeyState, DWORD Allowed)
{
    // Ctrl forces a copy; otherwise a move when the source allows one, else a copy.
    if (KeyState & MK_CONTROL) return DROPEFFECT_COPY;
    return (Allowed & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

HRESULT TASGDropTarget::DragEnter(const QMimeData* Data, DWORD KeyState, TPoint, DWORD& Effect)
{
    // The state from an earlier drag is cleared first so that a failed read below leaves the offer
    // refused.
    FAcceptable = false;
    FDropFormats = {};
    try {
        const TEnumFormats formats(Data);
        // Each kind is accepted only when its Accept flag allows it, except grid cells, which are
        // always accepted; rich text also needs the process-wide flag, and a column needs
        // AcceptText.
        FAcceptable = (formats.HasText() && AcceptText) || (formats.HasFile() && AcceptFiles) ||
                      (formats.HasRTF() && DragDropFlag() && AcceptText) || (formats.HasURL() && AcceptURLs) ||
                      formats.HasGridCells() || (formats.HasCol() && AcceptText);
        // Every kind offered is recorded, accepted or not, so DragMouseMove can judge the offer by
        // its contents.
        if (formats.HasText()) FDropFormats.Include(TDropFormat::dfText);
        if (formats.HasFile()) FDropFormats.Include(TDropFormat::dfFile);
        if (formats.HasCol()) FDropFormats.Include(TDropFormat::dfCol);
        if (formats.HasRTF()) FDropFormats.Include(TDropFormat::dfRTF);
        if (formats.HasURL()) FDropFormats.Include(TDropFormat::dfURL);
        if (formats.HasGridCells()) FDropFormats.Include(TDropFormat::dfGridCells);
    } catch (const Exception&) {
        FAcceptable = false;   // a drop that cannot be read is refused, not fatal
    }
    // On entry Effect holds what the source allows; on return it holds the chosen effect or none.
    Effect = FAcceptable ? ChooseEffect(KeyState, Effect) : DROPEFFECT_NONE;
    DragMouseEnter();
    return S_OK;
}

HRESULT TASGDropTarget::DragOver(DWORD KeyState, TPoint Pt, DWORD& Effect)
{
    Effect = FAcceptable ? ChooseEffect(KeyState, Effect) : DROPEFFECT_NONE;
    // DragMouseMove may clear allow to refuse the current point, which turns the effect to none.
    bool allow = Effect != DROPEFFECT_NONE;
    DragMouseMove(Pt, allow, FDropFormats);
    if (!allow) Effect = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT TASGDropTarget::DragLeave()
{
    DragMouseLeave();
    return S_OK;
}

HRESULT TASGDropTarget::Drop(const QMimeData* Data, DWORD KeyState, TPoint Pt, DWORD& Effect)
{
    // Cleared before the handlers run; a handler that leaves a reason here makes the effect none
    // at the end.
    FRefusal.clear();
    if (FAcceptable) {
        std::unique_ptr<TEnumFormats> formats;
        try {
            // The offer is read again from the dropped data rather than reused from DragEnter.
            formats = std::make_unique<TEnumFormats>(Data);
        } catch (const Exception&) {
            FAcceptable = false;
        }
        if (formats) {
            const int col = formats->HasCol() ? formats->Col() : -1;
            std::unique_ptr<QBuffer> cells = formats->HasGridCells() ? formats->Stream() : nullptr;
            // The flag is held by a copy of the shared pointer, so it can still be read after a
            // handler; once it reads false no further handler runs and no other member is touched.
            const std::shared_ptr<bool> alive = FAlive;
            // Only one of column, cells, rich text and text is dropped, in that order of
            // preference; files and links follow independently.
            if (col >= 0) DropCol(Pt, col);
            else if (cells) DropStream(Pt, cells.get());
            else if (formats->HasRTF() && DragDropFlag()) DropRTF(Pt, formats->RTF());
            // A link's offer carries its text as well: the text goes where text
            // goes, and the link to its own handler below. The text of a file
            // offer is the files' addresses: the files alone are the drop.
            else if (formats->HasText() && !formats->HasFile()) DropText(Pt, formats->Text());
            if (*alive && formats->HasFile()) DropFiles(Pt, formats->FileList());
            // The link handler gets Text(), which is the offered text when there is any, else the
            // first address that is not a local file.
            if (*alive && formats->HasURL()) DropURL(Pt, formats->Text());
            if (!*alive) {
                Effect = DROPEFFECT_NONE;
                return S_OK;
            }
        }
    }
    // The drop succeeds only if the offer was readable on both reads and no handler recorded a
    // refusal.
    Effect = FAcceptable && FRefusal.isEmpty() ? ChooseEffect(KeyState, Effect) : DROPEFFECT_NONE;
    return S_OK;
}

void TASGDropTarget::DropText(TPoint, const String&) {}          // a window that takes text says what it does
void TASGDropTarget::DropStream(TPoint, QBuffer*) {}             // likewise for cells
void TASGDropTarget::DropCol(TPoint, int) {}                     // likewise for a column
void TASGDropTarget::DropRTF(TPoint, const String&) {}           // likewise for rich text
void TASGDropTarget::DropFiles(TPoint, const std::vector<String>&) {}   // likewise for files
void TASGDropTarget::DropURL(TPoint, const String&) {}           // likewise for a link
void TASGDropTarget::DragMouseMove(TPoint, bool&, TDropFormats) {}   // no markers without a window that draws them
void TASGDropTarget::DragMouseEnter() {}                         // nothing to prepare without a window
void TASGDropTarget::DragMouseLeave() {}                         // nothing to take down without a window

// ---- TASGDropSource -------------------------------------------------------------------------------------------------

HRESULT TASGDropSource::QueryContinueDrag(bool EscapePressed, DWORD KeyState)
{
    HRESULT answer = S_OK;
    // Escape cancels and a released left button drops; otherwise the drag goes on. QueryDrag runs
    // on every call, after DragStopped when the drag ends.
    if (EscapePressed) {
        DragStopped();
        answer = DRAGDROP_S_CANCEL;
    } else if (!(KeyState & MK_LBUTTON)) {
        DragStopped();
        answer = DRAGDROP_S_DROP;
    }
    QueryDrag();
    return answer;
}

HRESULT TASGDropSource::GiveFeedback(DWORD Effect)
{
    // Only the last feedback counts; RunDrag reads it after DoDragDrop returns to turn a drop onto
    // a refusing target into a cancel.
    FTargetRefused = Effect == DROPEFFECT_NONE;
    CurrentEffect(Effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

void TASGDropSource::DragStopped() {}           // a window that shows a drag picture takes it down here
void TASGDropSource::CurrentEffect(DWORD) {}    // a window that cares about the effect keeps it here
void TASGDropSource::QueryDrag() {}             // a window that shows a drag picture moves it here

// ---- TSourceDataObject ----------------------------------------------------------------------------------------------

TSourceDataObject::TSourceDataObject(const String& Text, QBuffer* Stream, int ColIndex, const String& RTF)
    : FText(Text), FStream(Stream), FColIndex(ColIndex), FRTF(RTF)
{
    // The stream pointer is read again by GetData, so the caller's buffer must stay valid while
    // this object is used.
    RegisterDragFormats();
}

HRESULT TSourceDataObject::QueryGetData(const TFormatEtc& Format) const
{
    // Only the content aspect over global memory is served.
    if (Format.dwAspect != DVASPECT_CONTENT || Format.tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
    const UINT f = Format.cfFormat;
    if ((f == CF_TEXT || f == CF_UNICODETEXT) && !FText.isEmpty()) return S_OK;
    // Rich text is offered only while there is text and the rich text flag is on.
    if (f == CF_RTF && !FText.isEmpty() && DragDropFlag()) return S_OK;
    if (f == CF_GRIDCELLS && FStream) return S_OK;
    if (f == CF_GRIDCOLUMN && FColIndex != -1) return S_OK;
    return DV_E_FORMATETC;
}

HRESULT TSourceDataObject::GetData(const TFormatEtc& Format, QByteArray& Medium) const
{
    Medium.clear();
    if (QueryGetData(Format) != S_OK) return DV_E_FORMATETC;
    const UINT f = Format.cfFormat;
    // Both text ids get UTF-8 bytes, which Text() on the receiving side decodes as UTF-8.
    if (f == CF_TEXT || f == CF_UNICODETEXT) Medium = FText.toUtf8();
    else if (f == CF_RTF) Medium = FRTF.toLatin1();
    else if (f == CF_GRIDCELLS) Medium = WrapGridCells(FStream->data());
    else if (f == CF_GRIDCOLUMN) {
        Medium = QByteArray(4, '\0');
        // E.g. column 3 is written as 03 00 00 00, the form Col() reads back.
        qToLittleEndian<qint32>(qint32(FColIndex), Medium.data());
    }
    return S_OK;
}

HRESULT TSourceDataObject::GetDataHere(const TFormatEtc&, QByteArray&) const { return DV_E_FORMATETC; }
HRESULT TSourceDataObject::SetData(const TFormatEtc&, const QByteArray&) { return DV_E_FORMATETC; }

HRESULT TSourceDataObject::GetCanonicalFormatEtc(const TFormatEtc&, TFormatEtc& Out) const
{
    Out.ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT TSourceDataObject::EnumFormatEtc(DWORD Direction, std::unique_ptr<TSourceEnumFormatEtc>& Enum) const
{
    Enum.reset();
    // Only the get direction is listed; the enumerator starts at its first entry.
    if (Direction != DATADIR_GET) return E_NOTIMPL;
    Enum = std::make_unique<TSourceEnumFormatEtc>(FColIndex != -1, FStream != nullptr);
    return S_OK;
}

HRESULT TSourceDataObject::DAdvise() const { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TSourceDataObject::DUnadvise() const { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TSourceDataObject::EnumDAdvise() const { return OLE_E_ADVISENOTSUPPORTED; }

std::unique_ptr<QMimeData> TSourceDataObject::MimeData() const
{
    auto data = std::make_unique<QMimeData>();
    std::unique_ptr<TSourceEnumFormatEtc> list;
    EnumFormatEtc(DATADIR_GET, list);
    TFormatEtc entry;
    int fetched = 0;
    // Each listed format is encoded in turn; formats GetData refuses, such as text when the text
    // is empty, are left out. Both text ids map to one mime type, so that entry is written twice
    // with the same bytes.
    while (list->Next(1, &entry, &fetched) == S_OK) {
        QByteArray bytes;
        if (GetData(entry, bytes) == S_OK) data->setData(MimeOfFormat(entry.cfFormat), bytes);
    }
    return data;
}

// ---- TSourceEnumFormatEtc -------------------------------------------------------------------------------------------

TSourceEnumFormatEtc::TSourceEnumFormatEtc(bool HasCol, bool HasCells) : FHasCol(HasCol), FHasCells(HasCells)
{
    RegisterDragFormats();
    // The three text formats are always listed, whether or not they can be served; the column and
    // cells follow only when present.
    std::vector<UINT> formats{CF_TEXT, CF_UNICODETEXT, CF_RTF};
    if (HasCol) formats.push_back(CF_GRIDCOLUMN);
    if (HasCells) formats.push_back(CF_GRIDCELLS);
    for (UINT f : formats) FList.push_back(TFormatEtc{f, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
}

HRESULT TSourceEnumFormatEtc::Next(int Count, TFormatEtc* Out, int* Fetched)
{
    int n = 0;
    while (n < Count && FPos < int(FList.size())) Out[n++] = FList[std::size_t(FPos++)];
    if (Fetched) *Fetched = n;
    // S_OK only when all requested entries were copied; e.g. five entries, position 4 and a count
    // of 2 copy one and give S_FALSE.
    return n == Count ? S_OK : S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Skip(int Count)
{
    // A negative count moves nothing, and the position stops at the end of the list.
    FPos = std::min(FPos + std::max(Count, 0), int(FList.size()));
    return S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Reset()
{
    FPos = 0;
    return S_OK;
}

std::unique_ptr<TSourceEnumFormatEtc> TSourceEnumFormatEtc::Clone() const
{
    // The copy lists the same formats and continues from the same position.
    auto copy = std::make_unique<TSourceEnumFormatEtc>(FHasCol, FHasCells);
    copy->FPos = FPos;
    return copy;
}

// ---- The drag routines ----------------------------------------------------------------------------------------------

namespace {

HRESULT RunDrag(TASGDropSource* Source, const TSourceDataObject& Data, DWORD AllowedEffects, DWORD& Effect)
{
    const HRESULT answer = DoDragDrop(Data.MimeData(), Source, AllowedEffects, Effect);
    // A target that answered none at the last feedback turns the result into a cancel with no
    // effect, whatever DoDragDrop reported.
    if (Source->TargetRefused()) {
        Effect = DROPEFFECT_NONE;
        return DRAGDROP_S_CANCEL;
    }
    return answer;
}

} // namespace

HRESULT BeginTextDragOperation(TASGDropSource* Source, const String& Text, const String& RTF, DWORD& Effect,
                               DWORD AllowedEffects, QBuffer* Stream)
{
    // A column of -1 means none, so only the text, rich text and cells are offered.
    const TSourceDataObject data(Text, Stream, -1, RTF);
    return RunDrag(Source, data, AllowedEffects, Effect);
}

HRESULT BeginColumnDragOperation(TASGDropSource* Source, int Column, DWORD AllowedEffects, DWORD& Effect)
{
    // With empty text no text format is served, so the column is the only payload; note that the
    // effect arguments come in the opposite order from BeginTextDragOperation.
    const TSourceDataObject data(String(), nullptr, Column, String());
    return RunDrag(Source, data, AllowedEffects, Effect);
}
