// Delimited text of 100,000 and 1,000,000 rows of ten columns: saving and loading through the grid beside the
// nearest plain Qt work on the same text (joining the cells into lines; reading the file into a QStringList of
// split lines and filling a QStandardItemModel; splitting it into a vector<QString>, a heap string a cell) and
// beside the load's plain floor (the file's text decoded into one buffer and every cell's place in it). The
// time of the larger file over the smaller shows whether the grid's reader and writer stay linear (within 12
// times for ten times the rows); a load of 3,000,000 rows beside the million shows the load's growth past the
// caches (n log n allows 3.2 times). A load is timed alone: the grid (the model) is made before it and torn
// down after it, outside the timing.
#include "bench/BenchMain.h"

#include "grid/ZvGrid.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Cols = 10;

String CellText(int c, int r) { return QStringLiteral("r%1c%2 text").arg(r).arg(c); }

void Fill(TZvStringGrid& grid, int rows)
{
    grid.SetColCount(Cols);
    grid.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < Cols; ++c) grid.SetGridCell(c, r, CellText(c, r));
}

QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

String FileOf(int rows) { return Dir().filePath(QStringLiteral("bench%1.csv").arg(rows)); }

// The file every load of rows rows reads, written by the grid.
void WriteFile(int rows)
{
    TZvStringGrid source(nullptr);
    Fill(source, rows);
    source.SaveToCSV(FileOf(rows));
}

void BM_GridSaveToCSV(benchmark::State& state)
{
    const int rows = int(state.range(0));
    TZvStringGrid grid(nullptr);
    Fill(grid, rows);
    for (auto _ : state) grid.SaveToCSV(FileOf(rows));
}

void BM_QtJoinAndWrite(benchmark::State& state)
{
    const int rows = int(state.range(0));
    std::vector<QStringList> cells(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < Cols; ++c) cells[std::size_t(r)].append(CellText(c, r));
    for (auto _ : state) {
        QStringList lines;
        lines.reserve(rows);
        for (const QStringList& row : cells) lines.append(row.join(u','));
        QFile file(Dir().filePath("qt.csv"));
        file.open(QIODevice::WriteOnly);
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }
}

void BM_GridLoadFromCSV(benchmark::State& state)
{
    const int rows = int(state.range(0));
    WriteFile(rows);
    // Only the load is timed: a fresh grid before it, its teardown after.
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<TZvStringGrid>(nullptr);
        state.ResumeTiming();
        grid->LoadFromCSV(FileOf(rows));
        benchmark::DoNotOptimize(grid->RowCount());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}

void BM_QtSplitIntoItemModel(benchmark::State& state)
{
    const int rows = int(state.range(0));
    WriteFile(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<QStandardItemModel>();
        state.ResumeTiming();
        QFile file(FileOf(rows));
        file.open(QIODevice::ReadOnly);
        const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        model->setRowCount(int(lines.size()));
        model->setColumnCount(Cols);
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList fields = lines[r].split(u',');
            for (int c = 0; c < fields.size() && c < Cols; ++c) model->setItem(r, c, new QStandardItem(fields[c]));
        }
        benchmark::DoNotOptimize(model->rowCount());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}

// A vector<QString> table model's load, no floor: the file split into one reserved vector<QString>, a heap
// string made for every cell. Ten million small blocks cost more in the heap's bookkeeping and in fresh pages
// than the grid's whole load (6 s at a million rows on the default heap), so it shows how such a model loads.
void BM_PlainSplitIntoVector(benchmark::State& state)
{
    const int rows = int(state.range(0));
    WriteFile(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto cells = std::make_unique<std::vector<QString>>();
        state.ResumeTiming();
        cells->reserve(std::size_t(rows) * Cols);
        QFile file(FileOf(rows));
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromLatin1(file.readAll());
        const QChar* c = text.constData();
        const qsizetype n = text.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = c[i].unicode();
            if (u != u',' && u != u'\r') continue;
            cells->emplace_back(c + start, i - start);
            if (u == u'\r') ++i;   // the line feed after it
            start = i + 1;
        }
        benchmark::DoNotOptimize(cells->data());
        state.PauseTiming();
        cells.reset();
        state.ResumeTiming();
    }
}

// A loaded table as the least plain work keeps it: the file's text decoded once into one buffer, and every
// cell's place in it. A cell is two 32-bit numbers: half a QStringView, a tenth of a heap string with its block,
// and nothing for the heap to keep track of. Texts past 4 G units do not fit; no file here comes near.
struct TPlainCells {
    QString Text;
    struct TPlace {
        quint32 Offset, Length;
    };
    std::vector<TPlace> Places;
    QStringView Cell(std::size_t i) const { return QStringView(Text).sliced(Places[i].Offset, Places[i].Length); }
};

// The load's floor: the file read a block at a time into one small buffer that stays in the cache, each block
// decoded onto the end of one string reserved for the whole text and split while it is still in the cache, into
// a vector of places reserved for every cell. Every cell's text is then at hand, as after the grid's load;
// nothing else is built. Reading beats mapping the file here: a mapped file's pages fault in one by one, which
// in this kind of virtual machine costs more than copying them.
void BM_PlainSplitIntoPlaces(benchmark::State& state)
{
    const int rows = int(state.range(0));
    WriteFile(rows);
    std::vector<char> block(std::size_t(256) << 10);
    for (auto _ : state) {
        state.PauseTiming();
        auto cells = std::make_unique<TPlainCells>();
        state.ResumeTiming();
        QFile file(FileOf(rows));
        if (!file.open(QIODevice::ReadOnly) || file.size() >= qint64(1) << 32) {
            state.SkipWithError("cannot read the file, or it is past 4 G characters");
            break;
        }
        cells->Text.reserve(qsizetype(file.size()));
        cells->Places.reserve(std::size_t(rows) * Cols);
        quint32 start = 0, i = 0;
        for (qint64 got; (got = file.read(block.data(), qint64(block.size()))) > 0;) {
            cells->Text.append(QLatin1StringView(block.data(), qsizetype(got)));
            const char16_t* c = reinterpret_cast<const char16_t*>(cells->Text.constData());
            for (const quint32 n = quint32(cells->Text.size()); i < n; ++i) {
                const char16_t u = c[i];
                if (u != u',' && u != u'\r') continue;
                cells->Places.push_back({start, i - start});
                if (u == u'\r') ++i;   // the line feed after it, perhaps the next block's first
                start = i + 1;
            }
        }
        benchmark::DoNotOptimize(cells->Places.data());
        state.PauseTiming();
        if (cells->Places.size() != std::size_t(rows) * Cols || cells->Cell(Cols + 1) != CellText(1, 1)) {
            state.SkipWithError("the cells split wrongly");
            break;
        }
        cells.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_GridSaveToCSV)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_QtJoinAndWrite)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GridLoadFromCSV)->Arg(100'000)->Arg(1'000'000)->Arg(3'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_QtSplitIntoItemModel)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainSplitIntoVector)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainSplitIntoPlaces)->Arg(100'000)->Arg(1'000'000)->Arg(3'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The grid's save and load beside their plain floors (BenchMain.h); the item model is Qt's own way, no floor.
const std::vector<TFloorOf> Floors = {
    {"BM_GridSaveToCSV", "BM_QtJoinAndWrite"},
    {"BM_GridLoadFromCSV", "BM_PlainSplitIntoPlaces"},
};

// Ten times the rows in ten times the time; past the caches, a million to three, n log n.
const std::vector<TGrowthOf> Growths = {
    {"BM_GridSaveToCSV", TGrowthLaw::Linear},
    {"BM_QtJoinAndWrite", TGrowthLaw::Linear},
    {"BM_GridLoadFromCSV", TGrowthLaw::NLogN},
    {"BM_PlainSplitIntoPlaces", TGrowthLaw::NLogN},
};

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, nullptr, Floors, Growths); }
