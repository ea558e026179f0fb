#include "bench/BenchMain.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

// Set in the floor pass's child: the filter naming the floors it runs.
constexpr const char* FloorPassVar = "QUILLMER_BENCH_FLOOR_PASS";
constexpr const char* HugeHeap = "glibc.malloc.hugetlb=1";

// A run's full name and its CPU time per iteration in milliseconds.
using TTimes = std::map<std::string, double>;
using TRun = benchmark::BenchmarkReporter::Run;

// Each run's time; with repetitions, their median, which one slow repetition does not move.
class TRecorder {
public:
    TTimes Times;
    void Record(const std::vector<TRun>& Runs)
    {
        for (const TRun& run : Runs) {
            if (run.error_occurred) continue;
            const double ms = run.GetAdjustedCPUTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == TRun::RT_Aggregate && run.aggregate_name == "median") {
                Times[run.run_name.str()] = ms;
                FMedians.insert(run.run_name.str());
            } else if (run.run_type == TRun::RT_Iteration && !FMedians.count(run.benchmark_name())) {
                Times[run.benchmark_name()] = ms;
            }
        }
    }

private:
    std::set<std::string> FMedians;
};

class TRecordingConsole : public benchmark::ConsoleReporter, public TRecorder {
public:
    // Coloured only on a terminal, as the library's own console.
    TRecordingConsole() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        Record(Runs);
        ConsoleReporter::ReportRuns(Runs);
    }
};

// The child's: it prints nothing but its times, for the parent to read.
class TRecordingQuiet : public benchmark::BenchmarkReporter, public TRecorder {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& Runs) override { Record(Runs); }
};

// What follows Prefix in Name when Name is Prefix itself or Prefix + '/' + more.
std::optional<std::string> RestAfter(const std::string& Name, const char* Prefix)
{
    const std::size_t n = std::strlen(Prefix);
    if (Name.compare(0, n, Prefix) != 0 || (Name.size() > n && Name[n] != '/')) return std::nullopt;
    return Name.substr(n);
}

// The library's own flags set again, as from the command line.
void SetFlag(char* Argv0, const std::string& Setting)
{
    std::string flag = Setting;
    char* argv[] = {Argv0, flag.data(), nullptr};
    int argc = 2;
    benchmark::Initialize(&argc, argv);
}

// The full names of the benchmarks Filter selects, sizes and all, as --benchmark_list_tests gives them.
std::set<std::string> Selected(char* Argv0, const std::string& Filter)
{
    std::ostringstream names, errors;
    benchmark::ConsoleReporter lister;
    lister.SetOutputStream(&names);
    lister.SetErrorStream(&errors);
    SetFlag(Argv0, "--benchmark_list_tests=true");
    benchmark::RunSpecifiedBenchmarks(&lister, Filter);
    SetFlag(Argv0, "--benchmark_list_tests=false");
    std::set<std::string> selected;
    std::istringstream lines(names.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) selected.insert(line);
    return selected;
}

// A filter selecting exactly Names.
std::string ExactPattern(const std::set<std::string>& Names)
{
    std::string pattern;
    for (const std::string& name : Names) {
        pattern += pattern.empty() ? "^(" : "|";
        for (const char ch : name) {
            if (std::strchr(".[]{}()\\*+?|^$", ch)) pattern += '\\';
            pattern += ch;
        }
    }
    return pattern + ")$";
}

// The floors of the Chosen benchmarks, the chosen floors among them, that the program has.
std::set<std::string> FloorsOf(const std::set<std::string>& Chosen, const std::set<std::string>& All,
                               const std::vector<TFloorOf>& Floors)
{
    std::set<std::string> floors;
    for (const std::string& name : Chosen)
        for (const TFloorOf& f : Floors) {
            if (const auto rest = RestAfter(name, f.Grid); rest && All.count(f.Floor + *rest)) floors.insert(f.Floor + *rest);
            if (RestAfter(name, f.Floor)) floors.insert(name);
        }
    return floors;
}

// The floors run in a child whose heap lies in huge pages; their times, or none when it could not run.
TTimes HugeHeapFloors(const QStringList& Args, const std::string& Pattern)
{
    QStringList args;
    for (const QString& arg : Args)
        if (!arg.startsWith(u"--benchmark_filter") && !arg.startsWith(u"--benchmark_out")) args << arg;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString tunables = env.value(QStringLiteral("GLIBC_TUNABLES"));
    env.insert(QStringLiteral("GLIBC_TUNABLES"),
               tunables.isEmpty() ? QString::fromLatin1(HugeHeap) : tunables + u':' + QString::fromLatin1(HugeHeap));
    env.insert(QString::fromLatin1(FloorPassVar), QString::fromStdString(Pattern));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    std::fprintf(stderr, "The floors with the heap in huge pages (%s), in a child process...\n", HugeHeap);
    child.start(QCoreApplication::applicationFilePath(), args);
    TTimes times;
    if (!child.waitForStarted(-1) || !child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "The huge-page floor pass failed; the ratios read the default heap's floors only.\n");
        return times;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const auto tab = line.lastIndexOf('\t');
        if (tab > 0) times[line.left(tab).toStdString()] = line.mid(tab + 1).toDouble();
    }
    return times;
}

// A floor's time: the stricter of its two heaps' (a grid runs on the default heap alone).
double Stricter(const TTimes& Plain, const TTimes& Huge, const std::string& Name)
{
    const auto plain = Plain.find(Name);
    const auto huge = Huge.find(Name);
    return std::fmin(plain == Plain.end() ? NAN : plain->second, huge == Huge.end() ? NAN : huge->second);
}

void PrintRatios(const TTimes& Plain, const TTimes& Huge, const std::vector<TFloorOf>& Floors)
{
    bool header = false;
    for (const auto& [name, grid] : Plain)
        for (const TFloorOf& f : Floors) {
            const auto rest = RestAfter(name, f.Grid);
            if (!rest) continue;
            const std::string floor = f.Floor + *rest;
            const auto plain = Plain.find(floor);
            const auto huge = Huge.find(floor);
            if (plain == Plain.end() && huge == Huge.end()) continue;
            if (!std::exchange(header, true))
                std::printf("\n%-56s %-40s %11s %11s %11s %7s\n", "grid (CPU ms)", "floor", "default", "huge pages",
                            "grid", "ratio");
            std::printf("%-56s %-40s %11.3f %11.3f %11.3f %6.2fx\n", name.c_str(), f.Floor,
                        plain == Plain.end() ? NAN : plain->second, huge == Huge.end() ? NAN : huge->second, grid,
                        grid / Stricter(Plain, Huge, floor));
        }
}

// What Law allows a benchmark to grow from n = From to n = To.
double Allowed(TGrowthLaw Law, double From, double To)
{
    switch (Law) {
    case TGrowthLaw::Flat: return 1;
    case TGrowthLaw::Linear: return To / From;
    case TGrowthLaw::NLogN: return To * std::log(To) / (From * std::log(From));
    }
    return NAN;
}

const char* LawName(TGrowthLaw Law)
{
    switch (Law) {
    case TGrowthLaw::Flat: return "flat";
    case TGrowthLaw::Linear: return "linear";
    case TGrowthLaw::NLogN: return "n log n";
    }
    return "";
}

void PrintGrowths(const TTimes& Plain, const TTimes& Huge, const std::vector<TGrowthOf>& Growths)
{
    bool header = false;
    for (const TGrowthOf& g : Growths) {
        // The times by the rest after n, then by n.
        std::map<std::string, std::map<long long, double>> runs;
        for (const auto& [name, ms] : Plain) {
            const auto rest = RestAfter(name, g.Name);
            if (!rest || rest->empty()) continue;
            char* after = nullptr;
            const long long n = std::strtoll(rest->c_str() + 1, &after, 10);
            if (after != rest->c_str() + 1 && n > 1) runs[after][n] = Stricter(Plain, Huge, name);
        }
        for (const auto& [more, sizes] : runs)
            for (auto from = sizes.begin(), to = std::next(from); to != sizes.end(); from = to++) {
                if (!std::exchange(header, true))
                    std::printf("\n%-56s %-21s %11s %11s %8s %9s\n", "growth (CPU ms)", "n", "smaller", "larger",
                                "growth", "allowed");
                const std::string label = std::string(g.Name) + "/*" + more;
                const std::string steps = std::to_string(from->first) + " -> " + std::to_string(to->first);
                std::printf("%-56s %-21s %11.3f %11.3f %7.2fx %8.2fx %s\n", label.c_str(), steps.c_str(), from->second,
                            to->second, to->second / from->second,
                            Allowed(g.Law, double(from->first), double(to->first)), LawName(g.Law));
            }
    }
}

bool ListsOnly(const QStringList& Args)
{
    for (const QString& arg : Args)
        if (arg.startsWith(u"--benchmark_list_tests") && !arg.endsWith(u"=false") && !arg.endsWith(u"=0")) return true;
    return false;
}

// The benchmarks the filter selects and their floors, the floors first in the child, then all of them here;
// then the tables.
void RunAndRead(char* Argv0, const QStringList& Args, const std::vector<TFloorOf>& Floors,
                const std::vector<TGrowthOf>& Growths)
{
    const std::set<std::string> chosen = Selected(Argv0, benchmark::GetBenchmarkFilter());
    const std::set<std::string> floors = FloorsOf(chosen, Selected(Argv0, "."), Floors);
    // First, before this process builds any table: the child's tables and these are never held at once.
    const TTimes huge = floors.empty() ? TTimes() : HugeHeapFloors(Args, ExactPattern(floors));
    std::set<std::string> all = chosen;
    all.insert(floors.begin(), floors.end());
    TRecordingConsole console;
    benchmark::RunSpecifiedBenchmarks(&console, all.empty() ? benchmark::GetBenchmarkFilter() : ExactPattern(all));
    for (const auto& [name, ms] : huge) std::printf("%-56s %11.3f ms CPU, heap in huge pages\n", name.c_str(), ms);
    PrintRatios(console.Times, huge, Floors);
    PrintGrowths(console.Times, huge, Growths);
}

}   // namespace

int RunBenchmarks(int argc, char** argv, TRegisterBenchmarks Register, const std::vector<TFloorOf>& Floors,
                  const std::vector<TGrowthOf>& Growths)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (Register) Register();
    // As given, before the library takes its flags out of them.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (const char* floorPass = std::getenv(FloorPassVar)) {
        TRecordingQuiet quiet;
        benchmark::RunSpecifiedBenchmarks(&quiet, floorPass);
        for (const auto& [name, ms] : quiet.Times) std::printf("%s\t%.6f\n", name.c_str(), ms);
    } else if ((Floors.empty() && Growths.empty()) || ListsOnly(args)) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        RunAndRead(argv[0], args, Floors, Growths);
    }
    benchmark::Shutdown();
    return 0;
}
