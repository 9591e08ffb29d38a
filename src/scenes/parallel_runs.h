#pragma once
// ParallelRuns: independent runs of the whole game (a balance run's skills and seeds)
// played on several threads, one scene per run, with the same results as on one.
//
//   ParallelRuns::Run(count, threads, run)   calls run(i) for every i below `count`, on
//                                            `threads` worker threads (0: one per core),
//                                            and returns when all are done; the first
//                                            exception a run throws is thrown again here
//   ParallelRuns::Threads(requested, count)  how many threads that means
//
// Each run makes its own scene (and with it its own objects, random source and
// services: see SceneState) and plays in a data folder of its own, "runs/<i>" below
// the caller's, emptied first: its save, preferences, log-free events and bot files
// never meet another run's, and one thread or fifteen give the same results. The
// caller's own folder and scene are untouched; `run` must store its result by `i`.

#include <cstddef>
#include <functional>

namespace tilerush {

class ParallelRuns {
 public:
  static int Threads(int requested, size_t count);
  static void Run(size_t count, int threads, const std::function<void(size_t index)>& run);
};

}  // namespace tilerush
