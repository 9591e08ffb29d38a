/*
 * Spreads numbered runs over worker threads that take their next index from one shared counter, so
 * a thread with short runs simply takes more of them. Run blocks until the workers are joined,
 * then passes on the first failure, kept under the mutex.
 */
#include "scenes/parallel_runs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/storage/storage.h"

namespace tilerush {

int ParallelRuns::Threads(int requested, size_t count) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int wanted = requested > 0 ? requested : cores;
  // Eight threads asked for three runs become three; a count of 0 still gives one, as clamp needs
  // an upper bound no lower than 1.
  return static_cast<int>(std::clamp<size_t>(static_cast<size_t>(wanted), 1, std::max<size_t>(count, 1)));
}

void ParallelRuns::Run(size_t count, int threads, const std::function<void(size_t index)>& run) {
  if (count == 0) return;
  // Read on the caller's thread: a worker's thread starts with no folder of its own.
  const auto base = engine::Storage::ResolveDataFolder();
  std::atomic<size_t> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  const auto work = [&] {
    for (size_t i = next++; i < count; i = next++) {
      try {
        if (base) {
          const std::filesystem::path folder = base.Value() / "runs" / std::to_string(i);
          std::error_code ec;
          std::filesystem::remove_all(folder, ec);
          engine::Storage::SetDataFolder(folder);
        }
        run(i);
      } catch (...) {
        const std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
        // Runs already in play go on to their end; the join waits for them before the rethrow.
        next = count;  // no new run starts
      }
    }
  };
  std::vector<std::thread> workers;
  const int n = Threads(threads, count);
  workers.reserve(static_cast<size_t>(n));
  for (int t = 0; t < n; ++t) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tilerush
