// Reading an XML list of about 1 MB into the grid: one record of 65,536 fields (as elements, and as attributes)
// beside 8,192 records of eight fields, the same bytes and the same cells. The reader is linear in its fields when
// the wide rows take about as long as the narrow one; a reader that grows the grid a column at a time, or checks
// each attribute against every other, takes seconds on the wide ones. A load is timed alone: the grid is made
// before it and torn down after it, outside the timing.
#include "bench/BenchMain.h"

#include "grid/ZvGrid.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Cells = 65536;

enum class TShape { Narrow, WideElements, WideAttributes };

QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

// Every field holds a text of the same length, so that the files differ only in their shape.
String FileOf(TShape shape)
{
    const String path = Dir().filePath(QStringLiteral("shape%1.xml").arg(int(shape)));
    if (QFile::exists(path)) return path;
    QByteArray xml("<list>\n");
    xml.reserve(Cells * 24);
    if (shape == TShape::Narrow) {
        for (int r = 0; r < Cells / 8; ++r) {
            xml += "<rec>";
            for (int c = 0; c < 8; ++c) xml += "<FIELD" + QByteArray::number(c) + ">v</FIELD" + QByteArray::number(c) + ">";
            xml += "</rec>\n";
        }
    } else if (shape == TShape::WideElements) {
        xml += "<rec>";
        for (int c = 0; c < Cells; ++c) xml += "<FIELD" + QByteArray::number(c) + ">v</FIELD" + QByteArray::number(c) + ">";
        xml += "</rec>\n";
    } else {
        // An element of attributes ends with an empty cell after them: one attribute fewer keeps the record
        // within the grid's columns.
        xml += "<rec";
        for (int c = 0; c < Cells - 1; ++c) xml += " a" + QByteArray::number(c) + "=\"v\"";
        xml += "/>\n";
    }
    xml += "</list>\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    return path;
}

void BM_GridLoadFromXML(benchmark::State& state)
{
    const String file = FileOf(TShape(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<TZvStringGrid>(nullptr);
        state.ResumeTiming();
        grid->LoadFromXML(file);
        benchmark::DoNotOptimize(grid->ColCount());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// 0: 8,192 records of 8 fields; 1: one record of 65,536 field elements; 2: one record of 65,535 attributes.
BENCHMARK(BM_GridLoadFromXML)->ArgName("shape")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
