// Arbitrary bytes as an Access database, read through the child that runs
// mdbtools: a table every database has (the catalogue) or a user's table, and
// the records that come back must be whole or the error clear.

#include "grid/ZvBaseGrid.h"
#include "grid/services/ZvGridOffice.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 20) return 0;
    static const char* const tables[] = {"MSysObjects", "Table1", "T"};
    static const String file = QStringLiteral("/tmp/mdb_fuzz_%1.mdb").arg(::getpid());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    out.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    out.close();
    try {
        const auto records = OpenMdbRecordSource(file, SelectAllFrom(QString::fromLatin1(tables[data[0] % 3])));
        const int fields = records->FieldCount();
        for (int i = 0; i < fields; ++i) records->FieldName(i);
        for (int n = 0; !records->Eof() && n < 100000; ++n) {
            for (int i = 0; i < fields; ++i) records->Value(i);
            records->MoveNext();
        }
    } catch (const Exception&) {
    }
    return 0;
}
