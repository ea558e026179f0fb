#include "bench/BenchMain.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <unistd.h>

namespace {

// Set in the floor pass's child: the filter naming the floors it runs.
constexpr const char* FloorPassVar = "QUILLMER_BENCH_FLOOR_PASS";
constexpr const char* HugeHeap = "glibc.malloc.hugetlb=1";

// A run's full name and its CPU time per iteration in milliseconds.
using TTimes = std::map<std::string, double>;
using TRun = benchmark::BenchmarkReporter::Run;

void Record(TTimes& Times, const std::vector<TRun>& Runs)
{
    for (const TRun& run : Runs)
        if (!run.error_occurred && run.run_type == TRun::RT_Iteration)
            Times[run.benchmark_name()] = run.GetAdjustedCPUTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

class TRecordingConsole : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal, as the library's own console.
    TRecordingConsole() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    TTimes Times;
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        Record(Times, Runs);
        ConsoleReporter::ReportRuns(Runs);
    }
};

// The child's: it prints nothing but its times, for the parent to read.
class TRecordingQuiet : public benchmark::BenchmarkReporter {
public:
    TTimes Times;
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& Runs) override { Record(Times, Runs); }
};

bool Flag(const std::string& Arg, const char* Name) { return Arg.rfind(Name, 0) == 0; }

// The floors the run reaches, as a filter of their own: those whose floor's or grid's name (without its sizes)
// the user's filter finds.
std::string FloorPattern(int argc, char** argv, const std::vector<TFloorOf>& Floors)
{
    std::string filter;
    for (int i = 1; i < argc; ++i)
        if (const std::string arg = argv[i]; Flag(arg, "--benchmark_filter=")) filter = arg.substr(19);
    const std::regex wanted(filter.empty() || filter == "all" ? std::string(".") : filter, std::regex::extended);
    std::set<std::string> names;
    for (const TFloorOf& f : Floors)
        if (std::regex_search(f.Floor, wanted) || std::regex_search(f.Grid, wanted)) names.insert(f.Floor);
    if (names.empty()) return {};
    std::string pattern;
    for (const std::string& name : names) pattern += (pattern.empty() ? "^(" : "|") + name;
    return pattern + ")/";
}

// The floors run in a child whose heap lies in huge pages; their times, or none when it could not run.
TTimes HugeHeapFloors(int argc, char** argv, const std::string& Pattern)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        if (const std::string arg = argv[i]; !Flag(arg, "--benchmark_filter") && !Flag(arg, "--benchmark_out"))
            args << QString::fromLocal8Bit(argv[i]);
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

void PrintRatios(const TTimes& Plain, const TTimes& Huge, const std::vector<TFloorOf>& Floors)
{
    std::printf("\n%-56s %-40s %11s %11s %11s %7s\n", "grid (CPU ms)", "floor", "default", "huge pages", "grid",
                "ratio");
    for (const auto& [name, grid] : Plain)
        for (const TFloorOf& f : Floors) {
            const std::string prefix = std::string(f.Grid) + '/';
            if (name.rfind(prefix, 0) != 0) continue;
            const std::string floor = f.Floor + name.substr(prefix.size() - 1);
            const auto plain = Plain.find(floor);
            const auto huge = Huge.find(floor);
            if (plain == Plain.end() && huge == Huge.end()) continue;
            const double a = plain == Plain.end() ? NAN : plain->second;
            const double b = huge == Huge.end() ? NAN : huge->second;
            const double stricter = std::fmin(a, b);
            std::printf("%-56s %-40s %11.3f %11.3f %11.3f %6.2fx\n", name.c_str(), f.Floor, a, b, grid, grid / stricter);
        }
}

}   // namespace

int RunBenchmarks(int argc, char** argv, TRegisterBenchmarks Register, const std::vector<TFloorOf>& Floors)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* floorPass = std::getenv(FloorPassVar);
    const std::string pattern = floorPass ? std::string(floorPass) : FloorPattern(argc, argv, Floors);
    // First, before this process builds any table: the child's tables and these are never held at once.
    const TTimes huge = floorPass || pattern.empty() ? TTimes() : HugeHeapFloors(argc, argv, pattern);
    if (Register) Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (floorPass) {
        TRecordingQuiet quiet;
        benchmark::RunSpecifiedBenchmarks(&quiet, pattern);
        for (const auto& [name, ms] : quiet.Times) std::printf("%s\t%.6f\n", name.c_str(), ms);
    } else if (!Floors.empty()) {
        TRecordingConsole console;
        benchmark::RunSpecifiedBenchmarks(&console);
        for (const auto& [name, ms] : huge) std::printf("%-56s %11.3f ms CPU, heap in huge pages\n", name.c_str(), ms);
        PrintRatios(console.Times, huge, Floors);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
