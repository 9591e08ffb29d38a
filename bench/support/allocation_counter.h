#pragma once
// Counting heap allocations in a benchmark binary. Linking this (every benchmark of
// bench/ does) replaces the global operator new with one that counts each call.
//
//   const long long before = bench::Allocations();
//   ... the code under test ...
//   bench::Allocations() - before   // allocations it made
//
// AllocationScope reports the count per iteration as the "allocs" counter.

#include <benchmark/benchmark.h>

namespace bench {

/// Heap allocations made by this process so far (all threads).
long long Allocations();

class AllocationScope {
 public:
  AllocationScope() : start_(Allocations()) {}
  /// Sets state.counters["allocs"] to the allocations per iteration since construction.
  void Report(benchmark::State& state) const {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(Allocations() - start_), benchmark::Counter::kAvgIterations);
  }

 private:
  long long start_;
};

}  // namespace bench
