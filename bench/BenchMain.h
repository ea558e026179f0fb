#pragma once
// The start of every benchmark program: a headless application (the windows are real but never
// reach a screen, as in the tests), the benchmarks registered at run time, then Google Benchmark.
//
// A program may name the floor each of its grid's benchmarks is read against. The floors of the
// benchmarks a run selects (its --benchmark_filter, sizes and all) then run twice: once in a child
// process of its own with the heap in huge pages (GLIBC_TUNABLES=glibc.malloc.hugetlb=1), before
// anything else, and once in the run itself with the default heap, whether or not the filter names
// them. After the run every grid benchmark is printed beside the stricter (faster) of the two, as
// the ratio of their CPU times: a plain program may always ask for huge pages, so a floor that
// gains from them is the floor.
//
// A program may also name the benchmarks whose growth with their size is to be read: each one run
// at two sizes or more is printed with the time at the larger size over the time at the next
// smaller, beside what its law allows for that step.

#include <vector>

using TRegisterBenchmarks = void (*)();

// Benchmarks named Grid, or starting with Grid + '/', are read against the one named Floor followed
// by the same rest (the same sizes and iterations).
struct TFloorOf {
    const char* Grid;
    const char* Floor;
};

// How fast a benchmark may grow with its first argument n: not at all (a screen's work whatever
// the rows), as n, or as n log n.
enum class TGrowthLaw { Flat, Linear, NLogN };

// Benchmarks named Name + '/' + n + rest, read n against n for each rest.
struct TGrowthOf {
    const char* Name;
    TGrowthLaw Law;
};

int RunBenchmarks(int argc, char** argv, TRegisterBenchmarks Register = nullptr,
                  const std::vector<TFloorOf>& Floors = {}, const std::vector<TGrowthOf>& Growths = {});
