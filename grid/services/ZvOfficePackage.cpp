// The zip package that .xlsx and .docx files are (libzip), and the reading
// and writing of its XML parts (pugixml) that every office format shares.

#include "grid/services/ZvOfficePrivate.h"

#include "platform/ScopeGuard.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace OfficePrivate {

// ---- XML parts ----

namespace {
// Returns the text after the last colon, or the whole name when there is none: "x:row" gives
// "row", "row" stays "row".
const char* LocalName(const char* Name)
{
    const char* colon = std::strrchr(Name, ':');
    return colon ? colon + 1 : Name;
}
} // namespace

// Only element nodes can match, so text, comment and declaration nodes never count even when their
// name would.
bool IsNamed(const pugi::xml_node& Node, const char* Local)
{
    return Node.type() == pugi::node_element && std::strcmp(LocalName(Node.name()), Local) == 0;
}

// Returns the first matching element in document order. It returns a null node when there is none
// or when Node itself is null, so lookups such as Child(Child(root, "a"), "b") can be chained
// without checks.
pugi::xml_node Child(const pugi::xml_node& Node, const char* Local)
{
    for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling())
        if (IsNamed(c, Local)) return c;
    return {};
}

// Collects every direct child element with that local name, in document order. Deeper descendants
// are not searched.
std::vector<pugi::xml_node> Children(const pugi::xml_node& Node, const char* Local)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling())
        if (IsNamed(c, Local)) out.push_back(c);
    return out;
}

// Attributes are scanned in their stored order and the first match wins. With Prefixed, an
// attribute without a colon is skipped before its name is compared, so a plain "id" can never
// shadow the prefixed one.
pugi::xml_attribute Attr(const pugi::xml_node& Node, const char* Local, bool Prefixed)
{
    for (pugi::xml_attribute a = Node.first_attribute(); a; a = a.next_attribute()) {
        if (Prefixed && !std::strchr(a.name(), ':')) continue;
        if (std::strcmp(LocalName(a.name()), Local) == 0) return a;
    }
    return {};
}

// With parse_ws_pcdata_single, a whitespace-only text that is its element's only child is kept, so
// a text element holding just " " still reads back as a space. The encoding is detected from the
// bytes. Returns false on any parse error.
bool LoadXml(pugi::xml_document& Doc, const QByteArray& Bytes)
{
    return Doc.load_buffer(Bytes.constData(), size_t(Bytes.size()),
                           pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
}

// The document is written raw, with no indentation, so saving adds no whitespace text to elements
// whose spaces matter. The output is UTF-8, gathered through a writer that appends each chunk
// pugixml hands over.
QByteArray SaveXml(const pugi::xml_document& Doc)
{
    struct Writer : pugi::xml_writer {
        QByteArray Out;
        void write(const void* data, size_t size) override { Out.append(static_cast<const char*>(data), qsizetype(size)); }
    } writer;
    Doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.Out;
}

// ---- Relationships ----

std::vector<TRelationship> ReadRelationships(const TOfficePackage& Package, const String& RelsPart)
{
    std::vector<TRelationship> out;
    pugi::xml_document doc;
    // A part that is missing or does not parse gives an empty list, the same as a package that has
    // no relationships. Missing attributes come through as empty strings.
    if (!LoadXml(doc, Package.Part(RelsPart))) return out;
    for (const pugi::xml_node& r : Children(doc.document_element(), "Relationship"))
        out.push_back({Utf8(Attr(r, "Id").value()), Utf8(Attr(r, "Type").value()), Utf8(Attr(r, "Target").value())});
    return out;
}

String RelsPartOf(const String& Part)
{
    // The rels part sits in a "_rels" folder beside the part, named after it. For example,
    // "xl/workbook.xml" has slash 2 and gives "xl/_rels/workbook.xml.rels". A name with no slash
    // has slash -1, so "a.xml" gives "_rels/a.xml.rels".
    const int slash = int(Part.lastIndexOf(u'/'));
    return Part.left(slash + 1) + QStringLiteral("_rels/") + Part.mid(slash + 1) + QStringLiteral(".rels");
}

String MainPart(const TOfficePackage& Package)
{
    // The root relationships are resolved against an empty source part, so a target such as
    // "/xl/workbook.xml" or "xl/workbook.xml" becomes "xl/workbook.xml". The first officeDocument
    // relationship wins. An empty result tells callers there is no main part.
    for (const TRelationship& r : ReadRelationships(Package, QStringLiteral("_rels/.rels")))
        if (r.Type == QLatin1String(OfficeDocRel)) return ResolvePartName(QString(), r.Target);
    return {};
}

QByteArray RootRelationships(const char* Target)
{
    // The single relationship always takes the id "rId1" and the officeDocument type, with Target
    // inserted as it is given.
    return Xml(QLatin1String(XmlHead) + QStringLiteral("<Relationships xmlns=\"%1\">"
                                                       "<Relationship Id=\"rId1\" Type=\"%2\" Target=\"%3\"/>"
                                                       "</Relationships>")
                                            .arg(QLatin1String(PackageRelNs), QLatin1String(OfficeDocRel),
                                                 QLatin1String(Target)));
}

// ---- Writing parts ----

String XmlEscaped(const String& Text)
{
    // The result can be used as element text and inside double-quoted attribute values, because
    // both angle brackets, the ampersand and the double quote are replaced by entities. Characters
    // that are dropped leave no trace.
    String out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            // Control characters other than tab, LF and CR cannot stand in XML 1.0; they are dropped
            // rather than making the whole file unreadable.
            if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') continue;
            if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) continue;
            if (c == u'\r') {
                out += QStringLiteral("&#13;"); // a bare CR would read back as LF
                continue;
            }
            out += c;
        }
    }
    return out;
}

// Shifting right by 20 bits counts whole mebibytes and drops the rest. For example, 268435456
// gives "256 MB", and 1.5 MB gives "1 MB".
QString MegaBytes(quint64 Bytes) { return QStringLiteral("%1 MB").arg(Bytes >> 20); }

} // namespace OfficePrivate

using namespace OfficePrivate;

// ---- The zip package ----

namespace {

// The archive over the package's bytes, closed without writing when it goes.
struct TZipReading {
    // Opened in the constructor, so every live object holds a valid archive. The constructor
    // throws instead of leaving it null.
    zip_t* Archive = nullptr;
    explicit TZipReading(const QByteArray& Bytes, int Flags)
    {
        zip_error_t error;
        zip_error_init(&error);
        const TScopeExit finiError([&] { zip_error_fini(&error); });
        // With freep 0 the source only borrows Bytes, so the byte array has to outlive this
        // object.
        zip_source_t* source = zip_source_buffer_create(Bytes.constData(), zip_uint64_t(Bytes.size()), 0, &error);
        if (!source) throw Exception(Utf8(zip_error_strerror(&error)));
        Archive = zip_open_from_source(source, Flags, &error);
        if (!Archive) {
            // A source that fails to open is still owned here and must be freed. Once the archive
            // opens, the archive owns it.
            zip_source_free(source);
            throw Exception(QStringLiteral("Not a zip package: ") + Utf8(zip_error_strerror(&error)));
        }
    }
    // Discarding closes the archive without writing anything back into the buffer it reads.
    ~TZipReading() { zip_discard(Archive); }
    TZipReading(const TZipReading&) = delete;
    TZipReading& operator=(const TZipReading&) = delete;
};

} // namespace

TOfficePackage TOfficePackage::FromBytes(const QByteArray& Bytes)
{
    // The raw size is checked before libzip sees any byte.
    if (quint64(Bytes.size()) > MaxPackageBytes)
        throw Exception(QStringLiteral("The package is larger than %1").arg(MegaBytes(MaxPackageBytes)));
    TOfficePackage package;
    package.FZip = Bytes;
    // The archive reads the package's own copy (FZip), which the returned object keeps.
    // ZIP_CHECKCONS makes libzip check the central directory against the local headers when it
    // opens the archive.
    const TZipReading zip(package.FZip, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(zip.Archive, 0);
    // The part count is bounded before any entry is looked at.
    if (count > MaxParts) throw Exception(QStringLiteral("The package holds more than %1 parts").arg(MaxParts));
    quint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // An entry whose name cannot be read is skipped and never becomes a part.
        if (zip_stat_index(zip.Archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        const String name = Utf8(st.name);
        if (name.endsWith(u'/')) continue; // a folder entry holds nothing
        // A size or stored size the entry does not declare counts as 0.
        const quint64 size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        const quint64 stored = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        // What the entries declare is checked before anything is inflated; reading a part then
        // stops where its entry said it would end.
        if (PackedPastRatio(size, stored))
            throw Exception(QStringLiteral("Part %1 would inflate more than %2 times its stored size").arg(name).arg(MaxRatio));
        // The declared sizes are added one entry at a time, so the error fires at the first entry
        // that pushes the sum past the bound.
        total += size;
        if (total > MaxInflatedBytes)
            throw Exception(QStringLiteral("The package's parts together would inflate past %1").arg(MegaBytes(MaxInflatedBytes)));
        package.FEntries.push_back({name, i, size, false, {}});
    }
    return package;
}

// A linear search by exact name that returns the first match. The pointer stays valid only until
// FEntries next changes.
const TOfficePackage::TEntry* TOfficePackage::Find(const String& Name) const
{
    for (const TEntry& e : FEntries)
        if (e.Name == Name) return &e;
    return nullptr;
}

bool TOfficePackage::Has(const String& Name) const { return Find(Name) != nullptr; }

QByteArray TOfficePackage::Part(const String& Name) const
{
    const TEntry* e = Find(Name);
    if (!e) return {};
    // Parts set or added through SetPart are served from memory. Only parts that come unchanged
    // from the archive are inflated.
    if (e->Changed || e->Index < 0) return e->Bytes;
    // Each read opens the archive again over FZip, so nothing stays open between calls.
    const TZipReading zip(FZip, ZIP_RDONLY);
    zip_file_t* file = zip_fopen_index(zip.Archive, zip_uint64_t(e->Index), 0);
    if (!file) throw Exception(QStringLiteral("Part %1 cannot be read: %2").arg(Name, Utf8(zip_strerror(zip.Archive))));
    const TScopeExit closeFile([&] { zip_fclose(file); });
    QByteArray data;
    // Reserving is capped at 64 MiB, so a large declared size does not claim that memory before
    // any byte is read.
    data.reserve(qsizetype(std::min<quint64>(e->Size, 64ull * 1024 * 1024)));
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        // The check runs before appending, so the data never holds more than the entry declared.
        // This is what keeps reading bounded by the sizes FromBytes checked.
        if (quint64(data.size()) + quint64(got) > e->Size)
            throw Exception(QStringLiteral("Part %1 inflates past the size its entry declares").arg(Name));
        data.append(buffer, qsizetype(got));
    }
    // A negative read result means a decompression or CRC failure inside libzip, not the end of
    // the part.
    if (got < 0) throw Exception(QStringLiteral("Part %1 is damaged: %2").arg(Name, Utf8(zip_file_strerror(file))));
    return data;
}

std::vector<String> TOfficePackage::Names() const
{
    std::vector<String> out;
    for (const TEntry& e : FEntries) out.push_back(e.Name);
    return out;
}

// Replacing a part keeps its archive index, so Assemble replaces that entry in place. Otherwise
// the part is appended with index -1 and added as a new entry.
void TOfficePackage::SetPart(const String& Name, const QByteArray& Bytes)
{
    for (TEntry& e : FEntries)
        if (e.Name == Name) {
            e.Bytes = Bytes;
            e.Changed = true;
            return;
        }
    FEntries.push_back({Name, -1, quint64(Bytes.size()), true, Bytes});
}

void TOfficePackage::RemovePart(const String& Name)
{
    // Only parts that exist in the archive (index 0 or more) need deleting when the package is
    // assembled. A part added through SetPart simply disappears from the list.
    for (const TEntry& e : FEntries)
        if (e.Name == Name && e.Index >= 0) FRemoved.push_back(e.Index);
    std::erase_if(FEntries, [&](const TEntry& e) { return e.Name == Name; });
}

namespace {
// The parts a package's own reader would refuse as packed past MaxRatio.
std::vector<String> PartsPackedPastRatio(const QByteArray& Bytes)
{
    std::vector<String> names;
    // Folder entries are checked here as well, and the names come from the assembled bytes, not
    // from FEntries.
    const TZipReading zip(Bytes, ZIP_RDONLY);
    const zip_int64_t count = zip_get_num_entries(zip.Archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.Archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        const quint64 size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        const quint64 stored = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        if (TOfficePackage::PackedPastRatio(size, stored)) names.push_back(Utf8(st.name));
    }
    return names;
}
} // namespace

// A package this program writes is one it reads: a part that deflates past the reader's bound on the packing
// ratio (long repeating texts do) is stored uncompressed instead, and a package the reader would still refuse
// (its parts together past the bound) is refused here, before anything is written.
QByteArray TOfficePackage::ToBytes() const
{
    // The first pass compresses every changed part. Only if some part comes out past the ratio is
    // the package assembled a second time, with those parts stored.
    QByteArray out = Assemble({});
    const std::vector<String> packed = PartsPackedPastRatio(out);
    // The second pass starts again from FZip and the entries, not from the first pass's output.
    if (!packed.empty()) out = Assemble(packed);
    try {
        // Reading the result back with FromBytes applies every bound the reader has, including the
        // total inflated size, to the package about to be returned. The result of that read is
        // discarded.
        FromBytes(out);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("The package would not read back: %1").arg(e.Message()));
    }
    return out;
}

QByteArray TOfficePackage::Assemble(const std::vector<String>& Stored) const
{
    // The package is rewritten from the bytes it was read from: the parts nobody changed are copied as
    // they are stored, never inflated, and only the changed ones are compressed anew.
    zip_error_t error;
    zip_error_init(&error);
    const TScopeExit finiError([&] { zip_error_fini(&error); });
    // The library owns the bytes it rewrites: it shares their pieces between the old and the new archive.
    void* own = nullptr;
    // An empty FZip passes a null pointer with length 0, and a new archive is created below.
    if (!FZip.isEmpty()) {
        own = std::malloc(size_t(FZip.size()));
        if (!own) throw std::bad_alloc();
        std::memcpy(own, FZip.constData(), size_t(FZip.size()));
    }
    // With freep 1, libzip frees the malloc'ed copy when the source goes, which is why FZip's own
    // bytes cannot be handed over.
    zip_source_t* target = zip_source_buffer_create(own, zip_uint64_t(FZip.size()), 1, &error);
    if (!target) {
        std::free(own);
        throw Exception(Utf8(zip_error_strerror(&error)));
    }
    // The scope exit drops this function's own reference on every path, including the exception
    // paths below.
    const TScopeExit freeTarget([&] { zip_source_free(target); });
    zip_source_keep(target); // the archive releases it on close; the bytes are read from it after
    // An empty package has no archive to open, so a new one is created. Otherwise the existing
    // archive is opened for changes.
    zip_t* archive = zip_open_from_source(target, FZip.isEmpty() ? ZIP_CREATE | ZIP_TRUNCATE : 0, &error);
    if (!archive) {
        zip_source_free(target);
        throw Exception(Utf8(zip_error_strerror(&error)));
    }
    // The message is read before zip_discard frees the archive it belongs to.
    const auto fail = [&] {
        const String reason = Utf8(zip_strerror(archive));
        zip_discard(archive);
        throw Exception(reason);
    };
    // Deletions use the indices from the original archive, and they are made before any part is
    // replaced or added.
    for (const qint64 index : FRemoved)
        if (zip_delete(archive, zip_uint64_t(index)) != 0) fail();
    for (const TEntry& e : FEntries) {
        if (!e.Changed) continue;
        // The buffer source borrows e.Bytes without copying. The entries must not change until
        // zip_close below has written them.
        zip_source_t* part = zip_source_buffer(archive, e.Bytes.constData(), zip_uint64_t(e.Bytes.size()), 0);
        if (!part) fail();
        const std::string n = Utf8(e.Name);
        // A replaced entry keeps its index. An added entry gets the index zip_file_add returns,
        // and ZIP_FL_OVERWRITE lets it take the name of an entry that is already there.
        const zip_int64_t at = e.Index >= 0
                                   ? (zip_file_replace(archive, zip_uint64_t(e.Index), part, ZIP_FL_ENC_UTF_8) < 0 ? -1 : e.Index)
                                   : zip_file_add(archive, n.c_str(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (at < 0) {
            zip_source_free(part);
            fail();
        }
        // The store method is set per entry, after the entry's source is in place and before
        // zip_close compresses anything.
        if (std::find(Stored.begin(), Stored.end(), e.Name) != Stored.end() &&
            zip_set_file_compression(archive, zip_uint64_t(at), ZIP_CM_STORE, 0) != 0)
            fail();
    }
    // zip_close writes the new archive into target. Because of zip_source_keep, target is still
    // alive afterwards to be read.
    if (zip_close(archive) != 0) fail();
    QByteArray out;
    // The new archive is read back from target in 64 KiB chunks.
    if (zip_source_open(target) != 0) throw Exception(QStringLiteral("The package cannot be assembled"));
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_source_read(target, buffer, sizeof buffer)) > 0) out.append(buffer, qsizetype(got));
    zip_source_close(target);
    return out;
}

// A leading "/" makes Target relative to the package root. Otherwise it is relative to
// SourcePart's folder. Empty and "." pieces are dropped, and ".." removes the previous piece. For
// example, source "xl/worksheets/sheet1.xml" with target "../media/a.png" gives "xl/media/a.png".
String ResolvePartName(const String& SourcePart, const String& Target)
{
    String path;
    if (Target.startsWith(u'/')) {
        path = Target.mid(1);
    } else {
        const int slash = int(SourcePart.lastIndexOf(u'/'));
        path = SourcePart.left(slash + 1) + Target;
    }
    QStringList out;
    for (const String& piece : path.split(u'/')) {
        if (piece.isEmpty() || piece == u".") continue;
        // A ".." at the root has nothing to remove and is dropped, so the result never climbs out
        // of the package.
        if (piece == u"..") {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out << piece;
    }
    return out.join(u'/');
}
