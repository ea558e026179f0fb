// Cell properties by the hundred thousand: 200,000 cells given a look each, every cell its own brush colour
// beside every cell one colour. Grouping and painting make properties for cells that look alike; this holds
// the other end, where no two looks match and none can be shared. Besides the time, the resident bytes each
// cell's properties add (VmRSS after less before, over the cells), taken on a fresh grid in the first
// iteration only, since later ones reuse pages the heap kept.
//   build-bench/bench/cell_look_bench
#include "bench/BenchMain.h"

#include "grid/ZvGrid.h"

#include "platform/Forms.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int Cols = 10;
constexpr int Rows = 20000;
constexpr double Cells = double(Cols) * Rows;

long long ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return 0;
}

// distinct: every cell a colour of its own; otherwise every cell the same one.
void RunLooks(benchmark::State& state, bool distinct)
{
    double bytesPerCell = 0;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm>(nullptr);
        auto* grid = new TZvStringGrid(form.get());
        grid->SetColCount(Cols);
        grid->SetRowCount(Rows + 1);
        const long long before = ResidentBytes();
        state.ResumeTiming();
        for (int r = 1; r <= Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                TCellProperties* p = grid->GetCellProperties(c, r);
                p->SetBrushColor(distinct ? TColor((r * Cols + c) & 0xFFFFFF) : TColor(0x80C0FF));
            }
        state.PauseTiming();
        if (first) bytesPerCell = double(ResidentBytes() - before) / Cells;
        first = false;
        form.reset();
        state.ResumeTiming();
    }
    state.counters["rss_per_cell"] = bytesPerCell;
    state.SetItemsProcessed(state.iterations() * (long long)Cells);
}

void BM_CellLooksDistinct(benchmark::State& state) { RunLooks(state, true); }
void BM_CellLooksAlike(benchmark::State& state) { RunLooks(state, false); }

}  // namespace

BENCHMARK(BM_CellLooksDistinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellLooksAlike)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
