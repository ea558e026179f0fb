// Sorting, filtering and searching a string grid of 100,000 and 1,000,000
// rows by ten columns, beside a QSortFilterProxyModel over a
// QAbstractTableModel holding the same strings, and std::stable_sort of a row
// permutation as the floor. The larger table over the smaller shows whether
// the cost grows as n log n (sort) or linearly (filter, find); the grid over
// the proxy gives the ratio. Beside them the floors that do the grid's work
// without the grid: a filter's scan that sets the failing rows aside, and a
// sort of keys that repeat, broken through every column. Beside those the
// stricter floors a plain program reaches, read in the same run: a loop of
// QString::contains collecting the passing rows (over the row-of-rows table,
// one flat vector<QString> and the one column), the same loop for a find,
// std::stable_sort of (key, row) pairs, and for ties one struct of a row's
// keys sorted as pairs. A filter's first pass on a fresh grid is read against
// the flat scans too.
#include "bench/BenchMain.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/support/ZvGridUtil.h"

#include "platform/Forms.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include <unistd.h>

namespace {

constexpr int Cols = 10;
constexpr int NumberCol = 1;
constexpr int TextCol = 2;

using TTable = std::vector<std::vector<QString>>;

// Column 1 a number, column 2 a word-like text, the rest mixed; rows in a scrambled order.
// The keys are a permutation of 0 .. 1,000,002 (the product is taken in 64 bits: wrapped in
// 32 it made most of a million rows equal in every column, so the larger sort measured the
// tie-break through ten columns instead of the growth). Words are made of the key's last six
// digits, so both sizes hold about as many repeats per word.
const TTable& Table(int rows)
{
    static std::map<int, TTable> tables;
    TTable& t = tables[rows];
    if (!t.empty()) return t;
    t.assign(std::size_t(rows), std::vector<QString>(Cols));
    static const char* syllables[] = {"ka", "lo", "mi", "nu", "pe", "ra", "si", "to", "ve", "zu"};
    for (int r = 0; r < rows; ++r) {
        const unsigned key = unsigned(quint64(r) * 2654435761u % 1000003u);
        auto& row = t[std::size_t(r)];
        row[0] = QString::number(r);
        row[NumberCol] = QString::number(key);
        QString word;
        for (unsigned k = key; word.size() < 12; k /= 10) word += QLatin1String(syllables[k % 10]);
        row[TextCol] = word;
        for (int c = 3; c < Cols; ++c) row[std::size_t(c)] = QString::number((key + unsigned(c) * 7919u) % 100000u);
    }
    return t;
}

class TableModel : public QAbstractTableModel {
public:
    explicit TableModel(const TTable& t) : FTable(t) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(FTable.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : Cols; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        return FTable[std::size_t(i.row())][std::size_t(i.column())];
    }

private:
    const TTable& FTable;
};

// A grid holding the table below one fixed row, made once per size.
struct TGridHolder {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TZvStringGrid* Grid = nullptr;
};

void FillGrid(TGridHolder& h, int rows)
{
    h.Grid = new TZvStringGrid(h.Form.get());
    const TTable& t = Table(rows);
    h.Grid->SetColCount(Cols);
    h.Grid->SetRowCount(rows + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < Cols; ++c) h.Grid->SetCellEx(c, r + 1, t[std::size_t(r)][std::size_t(c)]);
}

TZvStringGrid& GridOf(int rows)
{
    // Kept to the end of the process on purpose: torn down as statics, the
    // grids would outlive the application object their windows need.
    static auto& grids = *new std::map<int, TGridHolder>;
    TGridHolder& h = grids[rows];
    if (!h.Grid) FillGrid(h, rows);
    return *h.Grid;
}

// A table whose keys repeat: each row holds one of Keys keys, and every
// column from 1 on is made from that key alone, so rows sharing a key tie in
// every column and a sort breaks their tie through all of them. Column 0
// holds the row's number, left of the sort column, where it never decides.
// Two shapes: a key for every five rows (a million short runs of ties at five
// million rows, as the distinct table above gives past a million rows), and
// a thousand keys (runs of a thousand rows). Each cell has its own text, made
// row by row as a load makes them; the grid shares them.
constexpr int TieTextCol = 3;

unsigned TieKey(int r, int keys) { return unsigned(quint64(r) * 2654435761u % 1000003u) % unsigned(keys); }

const TTable& TieTable(int rows, int keys)
{
    static std::map<std::pair<int, int>, TTable> tables;
    TTable& t = tables[{rows, keys}];
    if (!t.empty()) return t;
    static const char* syllables[] = {"ka", "lo", "mi", "nu", "pe", "ra", "si", "to", "ve", "zu"};
    t.assign(std::size_t(rows), std::vector<QString>(Cols));
    for (int r = 0; r < rows; ++r) {
        auto& row = t[std::size_t(r)];
        const unsigned k = TieKey(r, keys);
        row[0] = QString::number(r);
        for (int c = 1; c < Cols; ++c) {
            if (c == TieTextCol) {
                // A word whose first eight units repeat across keys: ties in the head go on to the tail.
                QString word = QStringLiteral("mikalope");
                for (unsigned d = k; word.size() < 20; d /= 10) word += QLatin1String(syllables[d % 10]);
                row[std::size_t(c)] = word;
            } else {
                row[std::size_t(c)] = QString::number((quint64(k) * 7919u + unsigned(c) * 104729u) % 10000019u);
            }
        }
    }
    return t;
}

TSortStyle TieStyle(int col) { return col == TieTextCol ? TSortStyle::ssAlphabetic : TSortStyle::ssNumeric; }

// ---- Sort -------------------------------------------------------------------------------------------------------
void ZvSort(benchmark::State& state, int col, TSortStyle style)
{
    const int rows = int(state.range(0));
    TZvStringGrid& grid = GridOf(rows);
    grid.OnGetFormat = [style](TObject*, int, TSortStyle& s, String&, String&) { s = style; };
    grid.SortSettings()->SetColumn(col);
    for (auto _ : state) {
        grid.QSort();
        state.PauseTiming();
        grid.QUnSort();
        state.ResumeTiming();
    }
    grid.OnGetFormat = nullptr;
    state.SetItemsProcessed(state.iterations() * rows);
}

// The unsort of a sort on the text column, on a grid of rows rows.
void UnSortOn(benchmark::State& state, TZvStringGrid& grid, int rows)
{
    grid.SortSettings()->SetColumn(TextCol);
    for (auto _ : state) {
        state.PauseTiming();
        grid.QSort();
        state.ResumeTiming();
        grid.QUnSort();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// What a plain program does to undo a sort of rows rows: each row's first
// place read from a list, the places turned into the order they are taken
// in, and rows of two words (the size of the store's rows) gathered into
// that order. The permutation is a random one, as a sort of hashed words
// leaves; its growth from a table inside the cache to one far past it is
// the machine's, and the unsort's is read against it.
// A plain program's table of rows of two words, the size of the store's rows: each row points at itself.
struct TPlainRow {
    void* Cells;
    std::size_t Count;
};

std::vector<TPlainRow> PlainRows(std::size_t rows)
{
    std::vector<TPlainRow> table(rows);
    for (std::size_t r = 0; r < rows; ++r) table[r] = {&table[r], r};
    return table;
}

void UnSortFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    std::vector<int> first(static_cast<std::size_t>(rows)), order(static_cast<std::size_t>(rows));
    std::iota(first.begin(), first.end(), 0);
    std::shuffle(first.begin(), first.end(), std::mt19937(7));
    std::vector<TPlainRow> table = PlainRows(std::size_t(rows)), spare(static_cast<std::size_t>(rows));
    for (auto _ : state) {
        for (int i = 0; i < rows; ++i) order[std::size_t(first[std::size_t(i)])] = i;
        for (int i = 0; i < rows; ++i) spare[std::size_t(i)] = table[std::size_t(order[std::size_t(i)])];
        table.swap(spare);
        benchmark::DoNotOptimize(table.data());
        state.PauseTiming();
        // The next pass undoes the same permutation again.
        std::iota(first.begin(), first.end(), 0);
        std::shuffle(first.begin(), first.end(), std::mt19937(7));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void ProxySort(benchmark::State& state, int col, bool numeric)
{
    const int rows = int(state.range(0));
    TableModel model(Table(rows));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Numbers by value: the proxy compares the role's variants, so give it numbers.
    struct NumberProxy : QSortFilterProxyModel {
        bool lessThan(const QModelIndex& a, const QModelIndex& b) const override
        {
            return a.data().toString().toLongLong() < b.data().toString().toLongLong();
        }
    } numberProxy;
    numberProxy.setSourceModel(&model);
    QSortFilterProxyModel& p = numeric ? numberProxy : proxy;
    for (auto _ : state) {
        p.sort(col);
        benchmark::DoNotOptimize(p.index(0, 0));
        state.PauseTiming();
        p.sort(-1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The floor reads each row's key once, as the grid does, then orders the row
// numbers by the keys: converting a cell on every comparison would measure the
// conversions, not the sort.
void StableSortFloor(benchmark::State& state, int col, bool numeric)
{
    const int rows = int(state.range(0));
    const TTable& t = Table(rows);
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::vector<long long> numbers;
    std::vector<QString> texts;
    for (auto _ : state) {
        numbers.clear();
        texts.clear();
        for (int r = 0; r < rows; ++r) {
            const QString& cell = t[std::size_t(r)][std::size_t(col)];
            if (numeric) numbers.push_back(cell.toLongLong());
            else texts.push_back(cell);
        }
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return numeric ? numbers[std::size_t(a)] < numbers[std::size_t(b)]
                           : texts[std::size_t(a)] < texts[std::size_t(b)];
        });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The stricter floor: each row's key read once beside its row, and the
// (key, row) pairs ordered by std::stable_sort, which reads nothing but the
// pairs themselves.
void PairSortFloor(benchmark::State& state, int col, bool numeric)
{
    const int rows = int(state.range(0));
    const TTable& t = Table(rows);
    std::vector<std::pair<long long, int>> numbers;
    std::vector<std::pair<QString, int>> texts;
    numbers.reserve(std::size_t(rows));
    texts.reserve(std::size_t(rows));
    for (auto _ : state) {
        numbers.clear();
        texts.clear();
        for (int r = 0; r < rows; ++r) {
            const QString& cell = t[std::size_t(r)][std::size_t(col)];
            if (numeric) numbers.emplace_back(cell.toLongLong(), r);
            else texts.emplace_back(cell, r);
        }
        if (numeric) {
            std::stable_sort(numbers.begin(), numbers.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            benchmark::DoNotOptimize(numbers.data());
        } else {
            std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            benchmark::DoNotOptimize(texts.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The grid sorted on column 1 of the repeated keys: every tie goes through
// the columns to its right. The grid is made for the run and goes with it:
// five million rows are too many to keep for the rest of the program.
void ZvSortTies(benchmark::State& state)
{
    const int rows = int(state.range(0)), keys = int(state.range(1));
    const TTable& t = TieTable(rows, keys);
    TForm form(nullptr);
    TZvStringGrid& grid = *new TZvStringGrid(&form);
    grid.SetColCount(Cols);
    grid.SetRowCount(rows + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < Cols; ++c) grid.SetCellEx(c, r + 1, t[std::size_t(r)][std::size_t(c)]);
    grid.OnGetFormat = [](TObject*, int ACol, TSortStyle& s, String&, String&) { s = TieStyle(ACol); };
    grid.SortSettings()->SetColumn(1);
    grid.SortSettings()->SetFull(true);
    for (auto _ : state) {
        grid.QSort();
        state.PauseTiming();
        grid.QUnSort();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// Its floor: every tie column's key read once into a compact list (numbers
// converted, texts shared), then std::stable_sort of the sort column's keys,
// each beside its row, that reads the next column's keys only where the
// columns before tie: the grid's order, with nothing of the grid.
void StableSortTiesFloor(benchmark::State& state)
{
    const int rows = int(state.range(0)), keys = int(state.range(1));
    const TTable& t = TieTable(rows, keys);
    struct TRecord {
        long long Key;
        int Row;
    };
    std::vector<TRecord> records;
    std::array<std::vector<long long>, Cols> numbers;
    std::vector<QString> words;
    for (auto _ : state) {
        records.clear();
        words.clear();
        for (auto& values : numbers) values.clear();
        // Row by row: each row's cells are read together, once.
        for (int r = 0; r < rows; ++r) {
            const auto& row = t[std::size_t(r)];
            for (int c = 1; c < Cols; ++c) {
                if (c == TieTextCol) words.push_back(row[std::size_t(c)]);
                else numbers[std::size_t(c)].push_back(row[std::size_t(c)].toLongLong());
            }
            records.push_back({numbers[1].back(), r});
        }
        std::stable_sort(records.begin(), records.end(), [&](const TRecord& a, const TRecord& b) {
            if (a.Key != b.Key) return a.Key < b.Key;
            for (int c = 2; c < Cols; ++c) {
                if (c == TieTextCol) {
                    const int res = QString::compare(words[std::size_t(a.Row)], words[std::size_t(b.Row)]);
                    if (res != 0) return res < 0;
                } else {
                    const long long x = numbers[std::size_t(c)][std::size_t(a.Row)];
                    const long long y = numbers[std::size_t(c)][std::size_t(b.Row)];
                    if (x != y) return x < y;
                }
            }
            return false;
        });
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// A row's tie keys as a plain program keeps them: its numbers converted, its word shared.
struct TTieKeys {
    std::array<long long, Cols> Numbers;
    QString Word;
};

TTieKeys TieKeysOf(const std::vector<QString>& row)
{
    TTieKeys k{};
    for (int c = 1; c < Cols; ++c) {
        if (c == TieTextCol) k.Word = row[std::size_t(c)];
        else k.Numbers[std::size_t(c)] = row[std::size_t(c)].toLongLong();
    }
    return k;
}

// The order of two rows' keys from column From on.
bool TieKeysLess(const TTieKeys& a, const TTieKeys& b, int From)
{
    for (int c = From; c < Cols; ++c) {
        if (c == TieTextCol) {
            const int res = QString::compare(a.Word, b.Word);
            if (res != 0) return res < 0;
        } else if (a.Numbers[std::size_t(c)] != b.Numbers[std::size_t(c)]) {
            return a.Numbers[std::size_t(c)] < b.Numbers[std::size_t(c)];
        }
    }
    return false;
}

// The stricter tie floor: one struct of a row's keys beside its row, and
// std::stable_sort of those structs as (key, row) pairs: a tied pair reads
// two structs, nothing scattered.
void StructSortTiesFloor(benchmark::State& state)
{
    const int rows = int(state.range(0)), keys = int(state.range(1));
    const TTable& t = TieTable(rows, keys);
    std::vector<std::pair<TTieKeys, int>> records;
    records.reserve(std::size_t(rows));
    for (auto _ : state) {
        records.clear();
        for (int r = 0; r < rows; ++r) records.emplace_back(TieKeysOf(t[std::size_t(r)]), r);
        std::stable_sort(records.begin(), records.end(),
                         [](const auto& a, const auto& b) { return TieKeysLess(a.first, b.first, 1); });
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The index tie floor: the structs made once a pass and kept in row order,
// and std::stable_sort of (first key, row) pairs that reads a row's struct
// only where the first keys tie; a distinct first key reads nothing but the
// pairs.
void IndexSortTiesFloor(benchmark::State& state)
{
    const int rows = int(state.range(0)), keys = int(state.range(1));
    const TTable& t = TieTable(rows, keys);
    std::vector<TTieKeys> records;
    std::vector<std::pair<long long, int>> index;
    records.reserve(std::size_t(rows));
    index.reserve(std::size_t(rows));
    for (auto _ : state) {
        records.clear();
        index.clear();
        for (int r = 0; r < rows; ++r) {
            records.push_back(TieKeysOf(t[std::size_t(r)]));
            index.emplace_back(records.back().Numbers[1], r);
        }
        std::stable_sort(index.begin(), index.end(), [&records](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return TieKeysLess(records[std::size_t(a.second)], records[std::size_t(b.second)], 2);
        });
        benchmark::DoNotOptimize(index.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// ---- Filter and find ----------------------------------------------------------------------------------------------
// The process's resident size in megabytes.
double ResidentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20);
}

// "*7*" on the number column; with TwoConditions, "*ka*" on the text column beside it.
void SetConditions(TZvStringGrid& grid, bool twoConditions)
{
    grid.Filter()->Clear();
    TFilterData* f = grid.Filter()->Add();
    f->SetColumn(NumberCol);
    f->SetCondition("*7*");
    if (twoConditions) {
        TFilterData* g = grid.Filter()->Add();
        g->SetColumn(TextCol);
        g->SetCondition("*ka*");
    }
}

// With Sorted, the grid is sorted on its text column first: the rows the
// filter walks then lie in an order unlike the one they were filled in.
void FilterOn(benchmark::State& state, TZvStringGrid& grid, int rows, bool twoConditions, bool sorted)
{
    if (sorted) {
        grid.SortSettings()->SetColumn(TextCol);
        grid.QSort();
    }
    SetConditions(grid, twoConditions);
    // The memory the first pass takes afresh: the pages a first filter waits
    // on, which later passes find kept.
    double fresh = -1;
    for (auto _ : state) {
        const double before = fresh < 0 ? ResidentMB() : 0;
        grid.SetFilterActive(true);
        benchmark::DoNotOptimize(grid.RowCount());
        state.PauseTiming();
        if (fresh < 0) fresh = ResidentMB() - before;
        grid.SetFilterActive(false);
        state.ResumeTiming();
    }
    state.counters["FirstPassFreshMB"] = fresh;
    grid.Filter()->Clear();
    if (sorted) grid.QUnSort();
    state.SetItemsProcessed(state.iterations() * rows);
}

void ZvFilter(benchmark::State& state, bool twoConditions, bool sorted = false)
{
    const int rows = int(state.range(0));
    FilterOn(state, GridOf(rows), rows, twoConditions, sorted);
}

// A grid's first filter pass: every pass on a grid made for it outside the
// timing, so that each builds afresh whatever a filter keeps for later
// passes, as a process's first filter does.
void ZvFilterFirstPass(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TGridHolder h;
        FillGrid(h, rows);
        SetConditions(*h.Grid, false);
        state.ResumeTiming();
        h.Grid->SetFilterActive(true);
        benchmark::DoNotOptimize(h.Grid->RowCount());
        state.PauseTiming();
        h.Form.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The filter's floor: the same work without the grid. The column is scanned
// with the same matcher, and the failing rows are set aside whole (their
// cells moved out, the kept rows closing up), as hiding them does; the rows
// go back between passes, outside the timing.
void FilterFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    TTable table = Table(rows);
    TTable kept, aside;
    kept.reserve(table.size());
    aside.reserve(table.size());
    std::vector<int> failing;
    const TFilterExpression matcher(QStringLiteral("*7*"), true);
    for (auto _ : state) {
        failing.clear();
        for (int r = 0; r < rows; ++r)
            if (!matcher.Matches(table[std::size_t(r)][std::size_t(NumberCol)])) failing.push_back(r);
        kept.clear();
        aside.clear();
        std::size_t next = 0;
        for (int r = 0; r < rows; ++r) {
            auto& row = table[std::size_t(r)];
            if (next < failing.size() && failing[next] == r) {
                aside.push_back(std::move(row));
                ++next;
            } else {
                kept.push_back(std::move(row));
            }
        }
        benchmark::DoNotOptimize(kept.data());
        state.PauseTiming();
        table.clear();
        std::size_t a = 0, k = 0;
        for (int r = 0; r < rows; ++r)
            table.push_back(std::move(a < failing.size() && failing[a] == r ? aside[a++] : kept[k++]));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The stricter filter floor: a loop of QString::contains over the column
// that collects the passing rows, nothing moved.
void ScanForSeven(benchmark::State& state, const TTable& table)
{
    const int rows = int(table.size());
    std::vector<int> passing;
    passing.reserve(std::size_t(rows));
    for (auto _ : state) {
        passing.clear();
        for (int r = 0; r < rows; ++r)
            if (table[std::size_t(r)][std::size_t(NumberCol)].contains(u'7')) passing.push_back(r);
        benchmark::DoNotOptimize(passing.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void ContainsFloor(benchmark::State& state) { ScanForSeven(state, Table(int(state.range(0)))); }

// The plain scan over texts in one vector, a row's text to scan every Stride
// texts from the At-th, collecting the rows whose text Matches.
template <class TMatch>
void ScanFlat(benchmark::State& state, const std::vector<QString>& texts, std::size_t Stride, std::size_t At,
              TMatch Matches)
{
    const std::size_t rows = texts.size() / Stride;
    std::vector<int> passing;
    passing.reserve(rows);
    for (auto _ : state) {
        passing.clear();
        for (std::size_t r = 0; r < rows; ++r)
            if (Matches(texts[r * Stride + At])) passing.push_back(int(r));
        benchmark::DoNotOptimize(passing.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows));
}

void ScanFlatForSeven(benchmark::State& state, const std::vector<QString>& texts, std::size_t Stride, std::size_t At)
{
    ScanFlat(state, texts, Stride, At, [](const QString& text) { return text.contains(u'7'); });
}

// Find's: a text found nowhere, whatever its case, so that every row is read. (QString::contains beats a
// QStringMatcher made once on texts this short.)
void ScanFlatForMissing(benchmark::State& state, const std::vector<QString>& texts, std::size_t Stride,
                        std::size_t At)
{
    const QString missing = QStringLiteral("x7x");
    ScanFlat(state, texts, Stride, At,
             [&missing](const QString& text) { return text.contains(missing, Qt::CaseInsensitive); });
}

// The table laid out as one flat vector<QString>, a row's cells one after
// the other: no list per row to step through.
const std::vector<QString>& FlatTable(int rows)
{
    static std::map<int, std::vector<QString>> flats;
    std::vector<QString>& flat = flats[rows];
    if (flat.empty()) {
        flat.reserve(std::size_t(rows) * Cols);
        for (const auto& row : Table(rows)) flat.insert(flat.end(), row.begin(), row.end());
    }
    return flat;
}

// The number column alone, its texts side by side.
const std::vector<QString>& NumberColumn(int rows)
{
    static std::map<int, std::vector<QString>> columns;
    std::vector<QString>& column = columns[rows];
    if (column.empty()) {
        column.reserve(std::size_t(rows));
        for (const auto& row : Table(rows)) column.push_back(row[std::size_t(NumberCol)]);
    }
    return column;
}

void FlatContainsFloor(benchmark::State& state) { ScanFlatForSeven(state, FlatTable(int(state.range(0))), Cols, NumberCol); }

void ColumnContainsFloor(benchmark::State& state) { ScanFlatForSeven(state, NumberColumn(int(state.range(0))), 1, 0); }

void FlatFindFloor(benchmark::State& state) { ScanFlatForMissing(state, FlatTable(int(state.range(0))), Cols, NumberCol); }

void ColumnFindFloor(benchmark::State& state) { ScanFlatForMissing(state, NumberColumn(int(state.range(0))), 1, 0); }

// The same plain scan after the plain program has sorted its rows on the
// text column, as the grid's sorted filter runs after its sort: the rows
// move, each row's strings stay where they were made, and the scan reads
// them out of the order they lie in memory.
void SortedContainsFloor(benchmark::State& state)
{
    static std::map<int, TTable> tables;
    const int rows = int(state.range(0));
    TTable& table = tables[rows];
    if (table.empty()) {
        table = Table(rows);
        std::stable_sort(table.begin(), table.end(), [](const std::vector<QString>& a, const std::vector<QString>& b) {
            return QString::compare(a[std::size_t(TextCol)], b[std::size_t(TextCol)], Qt::CaseInsensitive) < 0;
        });
    }
    ScanForSeven(state, table);
}

// Switched on and off through the proxy's filter-change path, as setFilterWildcard
// switches the single condition: both counterparts do the same work.
struct TwoColumnProxy : QSortFilterProxyModel {
    bool Active = false;
    void SetActive(bool on)
    {
        Active = on;
        invalidateFilter();
    }
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (!Active) return true;
        const auto text = [&](int c) { return sourceModel()->index(row, c, parent).data().toString(); };
        static const QRegularExpression seven = QRegularExpression::fromWildcard(u"*7*");
        static const QRegularExpression ka = QRegularExpression::fromWildcard(u"*ka*");
        return seven.match(text(NumberCol)).hasMatch() && ka.match(text(TextCol)).hasMatch();
    }
};

void ProxyFilter(benchmark::State& state, bool twoConditions, const char* pattern)
{
    const int rows = int(state.range(0));
    TableModel model(Table(rows));
    QSortFilterProxyModel single;
    TwoColumnProxy two;
    QSortFilterProxyModel& p = twoConditions ? two : single;
    p.setSourceModel(&model);
    single.setFilterKeyColumn(NumberCol);
    benchmark::DoNotOptimize(p.rowCount());
    for (auto _ : state) {
        if (twoConditions) two.SetActive(true);
        else single.setFilterWildcard(QString::fromLatin1(pattern));
        benchmark::DoNotOptimize(p.rowCount());
        state.PauseTiming();
        if (twoConditions) two.SetActive(false);
        else single.setFilterWildcard(QString());
        benchmark::DoNotOptimize(p.rowCount());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// Find walks one column to its end (the text occurs nowhere), as the proxy's filter reads every row.
void FindOn(benchmark::State& state, TZvStringGrid& grid, int rows)
{
    grid.SetFindCol(NumberCol);
    for (auto _ : state) {
        const TPoint found = grid.Find({-1, -1}, "x7x", TFindParameters{TFindParameter::fnFindInPresetCol});
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// ---- Growth past a million rows ---------------------------------------------------------------------------------
// Find, unsort and the two-condition filter at 100,000, 1,000,000 and 5,000,000 rows of a narrow grid
// (the row's number, a number, a word) filled straight from the key: the wide
// table above would take gigabytes at five million rows. Each tenfold or
// fivefold step of the time beside the rows' shows the growth.
TZvStringGrid& NarrowGridOf(int rows)
{
    static auto& grids = *new std::map<int, TGridHolder>;
    TGridHolder& h = grids[rows];
    if (h.Grid) return *h.Grid;
    h.Grid = new TZvStringGrid(h.Form.get());
    static const char* syllables[] = {"ka", "lo", "mi", "nu", "pe", "ra", "si", "to", "ve", "zu"};
    h.Grid->SetColCount(3);
    h.Grid->SetRowCount(rows + 1);
    for (int r = 0; r < rows; ++r) {
        const unsigned key = unsigned(quint64(r) * 2654435761u % 10000019u);
        QString word;
        for (unsigned k = key; word.size() < 12; k /= 10) word += QLatin1String(syllables[k % 10]);
        h.Grid->SetCellEx(0, r + 1, QString::number(r));
        h.Grid->SetCellEx(NumberCol, r + 1, QString::number(key));
        h.Grid->SetCellEx(TextCol, r + 1, word);
    }
    return *h.Grid;
}

// The plain scan beside the filter's growth: the narrow grid's number
// column as a vector of its texts, searched for "7" row by row.
void NarrowContainsFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    static std::map<int, std::vector<QString>> columns;
    std::vector<QString>& column = columns[rows];
    if (column.empty()) {
        column.reserve(std::size_t(rows));
        for (int r = 0; r < rows; ++r) column.push_back(QString::number(unsigned(quint64(r) * 2654435761u % 10000019u)));
    }
    ScanFlatForSeven(state, column, 1, 0);
}

// Every other row of the narrow grid hidden as one filter level and shown
// again, as a filter switched on and off does. Once untimed: the first pass
// makes the items and lists the later ones keep.
void HideEveryOtherOn(benchmark::State& state, TZvStringGrid& grid, int rows)
{
    TIntList list;
    for (int r = 2; r <= rows; r += 2) list.Add(r);
    grid.HideRowList(&list);
    grid.RemoveLastFilter();
    for (auto _ : state) {
        grid.HideRowList(&list);
        grid.RemoveLastFilter();
    }
    if (grid.RowCount() != rows + 1 || grid.NumHiddenRows() != 0) state.SkipWithError("the rows did not come back");
    state.SetItemsProcessed(state.iterations() * rows);
}

// Its floor: a plain table of rows with every other row moved into a list kept aside, the rest closing
// up, then merged back; both lists kept between passes.
void HideEveryOtherFloor(benchmark::State& state)
{
    const int rows = int(state.range(0));
    std::vector<TPlainRow> table = PlainRows(std::size_t(rows) + 1), aside, merged;
    aside.reserve(table.size());
    merged.reserve(table.size());
    for (auto _ : state) {
        aside.clear();
        std::size_t kept = 0;
        for (std::size_t r = 0; r < table.size(); ++r) {
            if (r >= 2 && r % 2 == 0) aside.push_back(table[r]);
            else table[kept++] = table[r];
        }
        table.resize(kept);
        benchmark::DoNotOptimize(table.data());
        merged.clear();
        for (std::size_t r = 0, a = 0, k = 0; k < kept || a < aside.size(); ++r)
            merged.push_back(r >= 2 && r % 2 == 0 && a < aside.size() ? aside[a++] : table[k++]);
        table.swap(merged);
        benchmark::DoNotOptimize(table.data());
    }
    if (table.size() != std::size_t(rows) + 1 || table[2].Count != 2) state.SkipWithError("the rows did not come back");
    state.SetItemsProcessed(state.iterations() * rows);
}

constexpr auto Ms = benchmark::kMillisecond;

void Register()
{
    // The proxy's filters take most of a minute over a million rows: one pass each keeps the whole run short.
    const auto sizes = [](benchmark::internal::Benchmark* b, int passes = 3) {
        b->Arg(100'000)->Arg(1'000'000)->Unit(Ms)->Iterations(passes);
    };
    sizes(benchmark::RegisterBenchmark("Sort/Number/ZvGrid", [](benchmark::State& s) { ZvSort(s, NumberCol, TSortStyle::ssNumeric); }));
    sizes(benchmark::RegisterBenchmark("Sort/Number/QtProxy", [](benchmark::State& s) { ProxySort(s, NumberCol, true); }));
    sizes(benchmark::RegisterBenchmark("Sort/Number/StableSortFloor", [](benchmark::State& s) { StableSortFloor(s, NumberCol, true); }));
    sizes(benchmark::RegisterBenchmark("Sort/Number/PairSortFloor", [](benchmark::State& s) { PairSortFloor(s, NumberCol, true); }));
    sizes(benchmark::RegisterBenchmark("Sort/Text/ZvGrid", [](benchmark::State& s) { ZvSort(s, TextCol, TSortStyle::ssAlphabetic); }));
    sizes(benchmark::RegisterBenchmark("Sort/Text/QtProxy", [](benchmark::State& s) { ProxySort(s, TextCol, false); }));
    sizes(benchmark::RegisterBenchmark("Sort/Text/StableSortFloor", [](benchmark::State& s) { StableSortFloor(s, TextCol, false); }));
    sizes(benchmark::RegisterBenchmark("Sort/Text/PairSortFloor", [](benchmark::State& s) { PairSortFloor(s, TextCol, false); }));
    sizes(benchmark::RegisterBenchmark("UnSort/Text/ZvGrid", [](benchmark::State& s) {
        UnSortOn(s, GridOf(int(s.range(0))), int(s.range(0)));
    }));
    // Repeated keys at a million and five million rows (rows, keys): the tie-break through every column.
    const auto tieSizes = [](benchmark::internal::Benchmark* b) {
        b->Args({1'000'000, 200'000})->Args({5'000'000, 1'000'000})->Args({1'000'000, 1'000});
        b->Unit(Ms)->Iterations(3);
    };
    tieSizes(benchmark::RegisterBenchmark("Sort/Ties/ZvGrid", ZvSortTies));
    tieSizes(benchmark::RegisterBenchmark("Sort/Ties/StableSortFloor", StableSortTiesFloor));
    tieSizes(benchmark::RegisterBenchmark("Sort/Ties/StructSortFloor", StructSortTiesFloor));
    tieSizes(benchmark::RegisterBenchmark("Sort/Ties/IndexSortFloor", IndexSortTiesFloor));
    sizes(benchmark::RegisterBenchmark("Filter/Star7Star/ZvGrid", [](benchmark::State& s) { ZvFilter(s, false); }));
    sizes(benchmark::RegisterBenchmark("Filter/Star7Star/ZvGridSorted", [](benchmark::State& s) { ZvFilter(s, false, true); }));
    sizes(benchmark::RegisterBenchmark("Filter/Star7Star/ZvGridFirstPass", ZvFilterFirstPass));
    sizes(benchmark::RegisterBenchmark("Filter/Star7Star/Floor", FilterFloor));
    sizes(benchmark::RegisterBenchmark("Filter/Star7Star/ContainsFloor", ContainsFloor));
    sizes(benchmark::RegisterBenchmark("Filter/Star7Star/FlatContainsFloor", FlatContainsFloor));
    sizes(benchmark::RegisterBenchmark("Filter/Star7Star/ColumnContainsFloor", ColumnContainsFloor));
    sizes(benchmark::RegisterBenchmark("Filter/Star7Star/SortedContainsFloor", SortedContainsFloor));
    sizes(benchmark::RegisterBenchmark("Filter/Star7Star/QtProxy", [](benchmark::State& s) { ProxyFilter(s, false, "*7*"); }), 1);
    sizes(benchmark::RegisterBenchmark("Filter/TwoConditions/ZvGrid", [](benchmark::State& s) { ZvFilter(s, true); }));
    sizes(benchmark::RegisterBenchmark("Filter/TwoConditions/QtProxy", [](benchmark::State& s) { ProxyFilter(s, true, ""); }), 1);
    sizes(benchmark::RegisterBenchmark("Find/OneColumn/ZvGrid", [](benchmark::State& s) {
        FindOn(s, GridOf(int(s.range(0))), int(s.range(0)));
    }));
    sizes(benchmark::RegisterBenchmark("Find/OneColumn/QtProxyWildcard", [](benchmark::State& s) { ProxyFilter(s, false, "*x7x*"); }));
    sizes(benchmark::RegisterBenchmark("Find/OneColumn/FlatScanFloor", FlatFindFloor));
    sizes(benchmark::RegisterBenchmark("Find/OneColumn/ColumnScanFloor", ColumnFindFloor));
    const auto growth = [](benchmark::internal::Benchmark* b) {
        b->Arg(100'000)->Arg(1'000'000)->Arg(5'000'000)->Unit(Ms)->Iterations(3);
    };
    growth(benchmark::RegisterBenchmark("Growth/Find/ZvGrid", [](benchmark::State& s) {
        FindOn(s, NarrowGridOf(int(s.range(0))), int(s.range(0)));
    }));
    growth(benchmark::RegisterBenchmark("Growth/UnSort/ZvGrid", [](benchmark::State& s) {
        UnSortOn(s, NarrowGridOf(int(s.range(0))), int(s.range(0)));
    }));
    growth(benchmark::RegisterBenchmark("Growth/UnSort/PlainFloor", UnSortFloor));
    growth(benchmark::RegisterBenchmark("Growth/Filter/TwoConditions/ZvGrid", [](benchmark::State& s) {
        FilterOn(s, NarrowGridOf(int(s.range(0))), int(s.range(0)), true, false);
    }));
    growth(benchmark::RegisterBenchmark("Growth/Filter/Star7Star/ContainsFloor", [](benchmark::State& s) {
        NarrowContainsFloor(s);
    }));
    growth(benchmark::RegisterBenchmark("Growth/HideEveryOther/ZvGrid", [](benchmark::State& s) {
        HideEveryOtherOn(s, NarrowGridOf(int(s.range(0))), int(s.range(0)));
    }));
    growth(benchmark::RegisterBenchmark("Growth/HideEveryOther/PlainFloor", HideEveryOtherFloor));
}

// Each grid benchmark beside the floors it is read against (BenchMain.h).
const std::vector<TFloorOf> Floors = {
    {"Sort/Number/ZvGrid", "Sort/Number/PairSortFloor"},
    {"Sort/Text/ZvGrid", "Sort/Text/PairSortFloor"},
    {"Sort/Ties/ZvGrid", "Sort/Ties/StructSortFloor"},
    {"Sort/Ties/ZvGrid", "Sort/Ties/IndexSortFloor"},
    {"Filter/Star7Star/ZvGrid", "Filter/Star7Star/ContainsFloor"},
    {"Filter/Star7Star/ZvGrid", "Filter/Star7Star/FlatContainsFloor"},
    {"Filter/Star7Star/ZvGrid", "Filter/Star7Star/ColumnContainsFloor"},
    {"Filter/Star7Star/ZvGridSorted", "Filter/Star7Star/SortedContainsFloor"},
    {"Filter/Star7Star/ZvGridFirstPass", "Filter/Star7Star/FlatContainsFloor"},
    {"Filter/Star7Star/ZvGridFirstPass", "Filter/Star7Star/ColumnContainsFloor"},
    {"Find/OneColumn/ZvGrid", "Find/OneColumn/FlatScanFloor"},
    {"Find/OneColumn/ZvGrid", "Find/OneColumn/ColumnScanFloor"},
    {"Growth/UnSort/ZvGrid", "Growth/UnSort/PlainFloor"},
    {"Growth/Filter/TwoConditions/ZvGrid", "Growth/Filter/Star7Star/ContainsFloor"},
    {"Growth/HideEveryOther/ZvGrid", "Growth/HideEveryOther/PlainFloor"},
};

// A sort grows as n log n, the rest as the rows; each grid beside its floor's growth, the machine's.
const std::vector<TGrowthOf> Growths = {
    {"Sort/Number/ZvGrid", TGrowthLaw::NLogN},
    {"Sort/Number/PairSortFloor", TGrowthLaw::NLogN},
    {"Sort/Text/ZvGrid", TGrowthLaw::NLogN},
    {"Sort/Text/PairSortFloor", TGrowthLaw::NLogN},
    {"Filter/Star7Star/ZvGrid", TGrowthLaw::Linear},
    {"Filter/Star7Star/ZvGridFirstPass", TGrowthLaw::Linear},
    {"Filter/Star7Star/FlatContainsFloor", TGrowthLaw::Linear},
    {"Find/OneColumn/ZvGrid", TGrowthLaw::Linear},
    {"Find/OneColumn/FlatScanFloor", TGrowthLaw::Linear},
    {"Growth/Find/ZvGrid", TGrowthLaw::Linear},
    {"Growth/UnSort/ZvGrid", TGrowthLaw::Linear},
    {"Growth/UnSort/PlainFloor", TGrowthLaw::Linear},
    {"Growth/Filter/TwoConditions/ZvGrid", TGrowthLaw::Linear},
    {"Growth/Filter/Star7Star/ContainsFloor", TGrowthLaw::Linear},
    {"Growth/HideEveryOther/ZvGrid", TGrowthLaw::Linear},
    {"Growth/HideEveryOther/PlainFloor", TGrowthLaw::Linear},
};

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Register, Floors, Growths); }
