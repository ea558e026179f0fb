// Arbitrary bytes as a legacy workbook: either the whole file, or the workbook
// stream of a sound compound file, which reaches the library's record reader
// far more often than mutated headers do. The checks before the library and
// the child that runs it must turn everything into cells or a clear error.

#include "grid/services/ZvOfficeFiles.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

QByteArray Le(quint32 V, int Bytes)
{
    QByteArray out;
    for (int i = 0; i < Bytes; ++i) out.append(char((V >> (8 * i)) & 0xFF));
    return out;
}

// A compound file of one FAT sector, one directory sector and the stream.
QByteArray CompoundFile(QByteArray Stream)
{
    Stream.append(QByteArray(std::max<qsizetype>(0, 4096 - Stream.size()), '\0'));
    Stream.append(QByteArray((512 - Stream.size() % 512) % 512, '\0'));
    const int sectors = int(Stream.size() / 512);
    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0');
    header += Le(0x3E, 2) + Le(3, 2) + Le(0xFFFE, 2) + Le(9, 2) + Le(6, 2) + QByteArray(6, '\0');
    header += Le(0, 4) + Le(1, 4) + Le(1, 4) + Le(0, 4) + Le(4096, 4);
    header += Le(0xFFFFFFFE, 4) + Le(0, 4) + Le(0xFFFFFFFE, 4) + Le(0, 4) + Le(0, 4);
    while (header.size() < 512) header += Le(0xFFFFFFFF, 4);
    QByteArray fat = Le(0xFFFFFFFD, 4) + Le(0xFFFFFFFE, 4);
    for (int i = 0; i < sectors; ++i) fat += Le(i + 1 < sectors ? quint32(3 + i) : 0xFFFFFFFEu, 4);
    fat = fat.left(512);
    while (fat.size() < 512) fat += Le(0xFFFFFFFF, 4);
    const auto entry = [](const char* Name, int Type, quint32 Child, quint32 Start, quint32 Size) {
        QByteArray e;
        for (const char* c = Name; *c; ++c) e += Le(quint8(*c), 2);
        const int length = int(e.size()) + 2;
        e.append(64 - e.size(), '\0');
        e += Le(*Name ? length : 0, 2) + QByteArray(1, char(Type)) + QByteArray(1, char(1));
        e += Le(0xFFFFFFFF, 4) + Le(0xFFFFFFFF, 4) + Le(Child, 4) + QByteArray(36, '\0');
        return e + Le(Start, 4) + Le(Size, 4) + Le(0, 4);
    };
    const QByteArray dir = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry("Workbook", 2, 0xFFFFFFFF, 2, quint32(Stream.size())) +
                           entry("", 0, 0xFFFFFFFF, 0, 0) + entry("", 0, 0xFFFFFFFF, 0, 0);
    return header + fat + dir + Stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 20) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray bytes = data[0] & 1 ? CompoundFile(input) : input;
    static const String file = QStringLiteral("/tmp/xls_fuzz_%1.xls").arg(::getpid());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    out.write(bytes);
    out.close();
    try {
        const auto book = OpenWorkbookFile(file);
        const auto names = book->SheetNames();
        for (int i = 0; i < int(names.size()) && i < 2; ++i) {
            try {
                const TSheetData sheet = book->ReadSheet(i);
                if (sheet.FirstRow < 1 || sheet.FirstCol < 1 || sheet.LastRow > 1048576 || sheet.LastCol > 16384)
                    __builtin_trap();
            } catch (const Exception&) {
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}
