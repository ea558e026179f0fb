#pragma once
// The start of every benchmark program: a headless application (the windows are real but never
// reach a screen, as in the tests), the benchmarks registered at run time, then Google Benchmark.
//
// A program may name the floor each of its grid's benchmarks is read against. Each named floor
// then runs twice: once in a child process of its own with the heap in huge pages
// (GLIBC_TUNABLES=glibc.malloc.hugetlb=1), before anything else, and once in the run itself with
// the default heap. After the run every grid benchmark is printed beside the stricter (faster) of
// the two, as the ratio of their CPU times: a plain program may always ask for huge pages, so a
// floor that gains from them is the floor.

#include <vector>

using TRegisterBenchmarks = void (*)();

// Benchmarks whose names start with Grid + '/' are read against those starting with Floor + '/'
// whose names go on alike (the same sizes and iterations).
struct TFloorOf {
    const char* Grid;
    const char* Floor;
};

int RunBenchmarks(int argc, char** argv, TRegisterBenchmarks Register = nullptr,
                  const std::vector<TFloorOf>& Floors = {});
