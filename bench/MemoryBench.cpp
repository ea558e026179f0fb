// Memory per cell: the grid's cells after LoadFromCSV of 100,000 and 1,000,000 rows of ten columns of
// 15-character texts, beside a QAbstractTableModel over a std::vector<QString> and a QStandardItemModel filled
// from the same file. Bytes per cell, resident after the load and at the load's peak, each from the process's
// own counts (VmRSS, VmHWM), less what the process held before it began.
//
// Each measurement runs in a fresh process (this program started again with --child), so that one load's
// freed memory, kept by the heap, does not count in another's resident size. The peak is reset just before the
// load (clear_refs), so that it is the load's own and not the process's start.
//
// The goals: the grid resident at or below the vector model; its peak within 1.2 times its resident size.
// Then, for 8-, 40- and 200-character texts, a grid loaded and freed: resident within 64 MB of the figure
// before its load once it is gone (the emptied cell slabs are kept a moment for a table built at once, and
// the figure is read after that moment; the one read at once is printed beside it).
// Then 200-character texts: the grid at or below the vector model there too.
//   build-bench/bench/memory_bench [--rows=100000,1000000] [--long-rows=100000] [--free-rows=1000000]
#include "grid/ZvGrid.h"
#include "platform/GridCellSlabs.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int Cols = 10;
// Long texts: some hundred characters, where a heap string's header and rounding weigh more than a short
// text's do.
constexpr int LongChars = 200;

// The resident size and its peak, in bytes.
struct TResident {
    long long Now = 0, Peak = 0;
};

TResident ReadResident()
{
    TResident r;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) r.Now = std::stoll(line.substr(6)) * 1024;
        if (line.rfind("VmHWM:", 0) == 0) r.Peak = std::stoll(line.substr(6)) * 1024;
    }
    return r;
}

void ResetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
}

// 15 characters, every cell its own text.
QString CellText(long long r, int c) { return QStringLiteral("text %1").arg(r * Cols + c, 10, 10, QChar(u'0')); }

// `chars` characters (at least 8), every cell its own text: its number, then letters.
QByteArray SizedCellText(long long r, int c, int chars)
{
    QByteArray text = QByteArray::number(r * Cols + c).rightJustified(8, '0');
    for (int i = int(text.size()); i < chars; ++i) text += char('a' + (i + r) % 26);
    return text;
}

void WriteFile(const QString& name, int rows, int chars = 0)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
    QByteArray line;
    for (int r = 0; r < rows; ++r) {
        line.clear();
        for (int c = 0; c < Cols; ++c) {
            if (c) line += ',';
            line += chars > 0 ? SizedCellText(r, c, chars) : CellText(r, c).toLatin1();
        }
        line += "\r\n";
        file.write(line);
    }
}

// The model the grid's cells are weighed against: one QString per cell in one vector, as a table model over
// plain data keeps them.
class TVectorModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return FRows; }
    int columnCount(const QModelIndex& = {}) const override { return Cols; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        return FCells[std::size_t(i.row()) * Cols + std::size_t(i.column())];
    }
    void Load(const QString& name)
    {
        beginResetModel();
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (line.isEmpty()) continue;
            for (const QString& field : line.split(u',')) FCells.push_back(field);
            ++FRows;
        }
        endResetModel();
    }

private:
    std::vector<QString> FCells;
    int FRows = 0;
};

void LoadItemModel(QStandardItemModel& model, const QString& name)
{
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    int r = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty()) continue;
        const QStringList fields = line.split(u',');
        for (int c = 0; c < fields.size() && c < Cols; ++c) model.setItem(r, c, new QStandardItem(fields[c]));
        ++r;
    }
}

// One load in this process; prints "resident peak" in bytes beyond what the process held before.
int Child(const QString& kind, const QString& name)
{
    TZvStringGrid grid(nullptr);
    TVectorModel vectorModel;
    QStandardItemModel itemModel(0, Cols);
    const TResident before = ReadResident();
    ResetPeak();
    if (kind == u"grid") grid.LoadFromCSV(name);
    else if (kind == u"vector") vectorModel.Load(name);
    else LoadItemModel(itemModel, name);
    const TResident after = ReadResident();
    std::printf("%lld %lld\n", after.Now - before.Now, after.Peak - before.Now);
    return 0;
}

// One grid loaded and freed in this process; prints the resident size before the load, after it, at once
// after the grid is gone and once the emptied slabs have stayed unused as long as they are kept, in bytes.
int FreeChild(const QString& name)
{
    const TResident before = ReadResident();
    auto* grid = new TZvStringGrid(nullptr);
    grid->LoadFromCSV(name);
    const TResident loaded = ReadResident();
    delete grid;
    const TResident freed = ReadResident();
    std::this_thread::sleep_for(GridCellSlabs::KeepEmptiedFor + std::chrono::milliseconds(500));
    const TResident settled = ReadResident();
    std::printf("%lld %lld %lld %lld\n", before.Now, loaded.Now, freed.Now, settled.Now);
    return 0;
}

// Memory back when a table goes: for short, middling and long texts, the resident size before a grid's load,
// after it and after the grid is freed. The goal: back within 64 MB of the figure before the load.
void FreeRuns(const QTemporaryDir& dir, const std::vector<std::pair<int, int>>& runs)
{
    constexpr double MB = 1 << 20;
    std::printf("\n%-28s %10s %14s %16s %16s %16s %12s\n", "memory back when freed", "rows", "RssBeforeMB",
                "RssAfterLoadMB", "RssAtFreeMB", "RssSettledMB", "kept MB");
    for (const auto& [chars, rows] : runs) {
        const QString name = dir.filePath(QStringLiteral("free%1.csv").arg(chars));
        WriteFile(name, rows, chars);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--free-child"), name});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) qFatal("the free child failed");
        long long before = 0, loaded = 0, freed = 0, settled = 0;
        std::sscanf(child.readAllStandardOutput().constData(), "%lld %lld %lld %lld", &before, &loaded, &freed,
                    &settled);
        const QByteArray label = QByteArray::number(chars) + "-character texts";
        std::printf("%-28s %10d %14.1f %16.1f %16.1f %16.1f %12.1f\n", label.constData(), rows, before / MB,
                    loaded / MB, freed / MB, settled / MB, (settled - before) / MB);
        QFile::remove(name);
    }
}

// Each kind loaded in a child of its own, `chars`-character texts (0: the 15-character ones); prints bytes per
// cell resident and at the load's peak, and the grid over the vector model.
void Weigh(const QTemporaryDir& dir, int rows, int chars, std::initializer_list<const char*> kinds)
{
    const QString name = dir.filePath(QStringLiteral("memory%1x%2.csv").arg(rows).arg(chars));
    WriteFile(name, rows, chars);
    const double cells = double(rows) * Cols;
    double gridResident = 0, vectorResident = 0;
    for (const char* kind : kinds) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(kind), name});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) qFatal("the %s child failed", kind);
        long long resident = 0, peak = 0;
        std::sscanf(child.readAllStandardOutput().constData(), "%lld %lld", &resident, &peak);
        const char* label = std::strcmp(kind, "grid") == 0     ? "TZvStringGrid LoadFromCSV"
                            : std::strcmp(kind, "vector") == 0 ? "vector<QString> model"
                                                               : "QStandardItemModel";
        std::printf("%-28s %10d %14.1f %14.1f %12.2f\n", label, rows, resident / cells, peak / cells,
                    double(peak) / double(resident));
        if (std::strcmp(kind, "grid") == 0) gridResident = resident / cells;
        if (std::strcmp(kind, "vector") == 0) vectorResident = resident / cells;
    }
    std::printf("%-28s %10d %14.2f\n", "grid / vector model", rows, gridResident / vectorResident);
    QFile::remove(name);
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--child") return Child(args[2], args[3]);
    if (args.size() == 3 && args[1] == u"--free-child") return FreeChild(args[2]);

    std::vector<int> rowCounts{100'000, 1'000'000};
    // Long texts at a quarter of the rows: a million rows of them would be 4 GB.
    int freeRows = 1'000'000;
    int longRows = 100'000;
    for (const QString& a : args) {
        if (a.startsWith(u"--rows=")) {
            rowCounts.clear();
            for (const QString& n : a.mid(7).split(u',')) rowCounts.push_back(n.toInt());
        }
        if (a.startsWith(u"--free-rows=")) freeRows = a.mid(12).toInt();
        if (a.startsWith(u"--long-rows=")) longRows = a.mid(12).toInt();
    }
    QTemporaryDir dir;
    std::printf("%-28s %10s %14s %14s %12s\n", "bytes per cell", "rows", "resident", "load's peak", "peak/res.");
    for (const int rows : rowCounts) Weigh(dir, rows, 0, {"grid", "vector", "item"});
    // Long texts: each cell holds no more than the vector model's.
    if (longRows > 0) {
        std::printf("\n%d-character texts\n", LongChars);
        Weigh(dir, longRows, LongChars, {"grid", "vector"});
    }
    if (freeRows > 0) FreeRuns(dir, {{8, freeRows}, {40, freeRows}, {200, freeRows / 4}});
    return 0;
}
