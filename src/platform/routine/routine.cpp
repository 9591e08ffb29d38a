#include "platform/routine/routine.h"

#include <thread>

#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/time/time.h"

namespace engine {

coro::Transfer Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.entry != nullptr) p.entry->current = p.parent;
    return coro::TransferTo(p.parent);
  }
  return coro::ReturnToResumer();
}

coro::Transfer Routine::Awaiter::await_suspend(Handle parent) noexcept {
  RoutineEntry* entry = parent.promise().entry;
  child.promise().entry = entry;
  child.promise().parent = parent;
  if (entry != nullptr) entry->current = child;
  return coro::TransferTo(child);
}

// Rethrows the child's exception inside the parent, which can catch it at its co_await.
void Routine::Awaiter::await_resume() {
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

namespace {
// Unchecked: the waits below work only in a routine started by a scheduler or awaited from one, as
// that is what sets the entry.
RoutineEntry& EntryOf(Routine::Handle h) {
  return *h.promise().entry;
}
}  // namespace

// Stores an absolute time: at game time 10, a wait of 2.5 is over in the first RunDue at 12.5 or
// later.
void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineEntry& e = EntryOf(h);
  e.wait = RoutineWait::GameSeconds;
  e.until = e.time->GameTime() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  RoutineEntry& e = EntryOf(h);
  e.wait = RoutineWait::RealSeconds;
  e.until = e.time->RealTime() + seconds;
}

// RunDue asks for a higher frame count, so a routine suspended in frame 7 resumes in frame 8 at
// the earliest, even if RunDue runs again in frame 7.
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineEntry& e = EntryOf(h);
  e.wait = RoutineWait::NextFrame;
  e.frame = e.time->FrameCount();
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  EntryOf(h).wait = RoutineWait::EndOfFrame;
}

// The predicate moves into the entry and is tested by RunDue, not here. Resume clears it.
void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineEntry& e = EntryOf(h);
  e.wait = RoutineWait::Until;
  e.predicate = std::move(predicate);
}

namespace {
constexpr size_t kMaxSpareEntries = 64;
constexpr size_t kEntryRoom = 256;
/// The process's store of routine frames (further down).
class FrameStore;
FrameStore& Frames();
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
  // Room and entries made up front: starting a routine during play allocates nothing
  // until more than kMaxSpareEntries run at once.
  entries_.reserve(kEntryRoom);
  spare_.reserve(kMaxSpareEntries);
  for (size_t i = 0; i < kMaxSpareEntries; ++i) spare_.push_back(std::make_unique<RoutineEntry>());
  Frames();  // made with the first scheduler, not by the first routine of a game
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

// The entry is filled in, linked and stored before the first step, because that step may already
// wait, stop itself or start others. The handle is copied beforehand, as the routine may finish in
// that step and its entry be recycled. An invalid routine gives an empty handle.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  std::unique_ptr<RoutineEntry> entry = NewEntry();
  entry->id = ++lastId_;
  entry->owner = Ref<Component>(owner);
  entry->root = routine.Release();
  entry->current = entry->root;
  entry->time = &time_;
  entry->root.promise().entry = entry.get();
  RoutineEntry& e = *entry;
  LinkToOwner(e, owner);
  entries_.push_back(std::move(entry));
  const RoutineHandle handle{e.id};
  Resume(e);
  return handle;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
  // Cleared before resuming, since the next wait the routine reaches writes these again.
  e.wait = RoutineWait::None;
  e.predicate = nullptr;
  e.running = true;
  // Keeps a Finish called from within the routine from compacting entries_ while this entry is in
  // use.
  ++walking_;
  e.current.resume();
  --walking_;
  e.running = false;
  if (e.root.done() || e.stopped) Finish(e);
}

// Does nothing on an entry already finished. The exception lives in the root's frame, so it is
// logged before that frame is destroyed.
void RoutineScheduler::Finish(RoutineEntry& e) {
  if (!e.root) return;
  if (e.root.done() && e.root.promise().exception) {
    try {
      std::rethrow_exception(e.root.promise().exception);
    } catch (const std::exception& ex) {
      Log::Exception(ex, e.owner.Get());
    } catch (...) {
      Log::Error("A timed routine ended with an unknown exception", e.owner.Get());
    }
  }
  // Unlinked before the frame goes, so a StopAll called by a destructor in it no longer meets this
  // entry.
  UnlinkFromOwner(e);
  e.root.destroy();
  e.root = {};
  e.current = {};
  e.stopped = true;
  dirty_ = true;
  if (walking_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_) {
    if (e->id != handle.id || !e->root) continue;
    e->stopped = true;
    // A routine stopping itself is finished once it suspends.
    if (!e->running) Finish(*e);
    // Leaves the loop at once, since Finish may have compacted the vector being walked.
    return;
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  if (owner.routines_ == nullptr) return;
  ++walking_;
  // Finishing one routine runs the destructors in its frame, which may stop
  // others of this owner: the walk starts again from the head after each.
  for (RoutineEntry* e = owner.routines_; e != nullptr;) {
    // Stopped entries that are still running stay linked until they suspend. Without this skip,
    // the restart from the head would meet them again.
    if (e->stopped) {
      e = e->nextOfOwner;
      continue;
    }
    e->stopped = true;
    if (e->running) {
      e = e->nextOfOwner;  // a routine stopping its own owner ends when it suspends
      continue;
    }
    Finish(*e);
    e = owner.routines_;
  }
  --walking_;
  if (walking_ == 0 && dirty_) Compact();
}

void RoutineScheduler::RunDue() {
  ++walking_;
  // The count is taken once: routines started during this pass have already run their first step
  // and wait for the next pass. Indexing is needed because such a start may reallocate entries_.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *entries_[i];
    if (!e.root || e.stopped || e.running) continue;
    // The owner is gone, so the routine is destroyed without being resumed.
    if (!e.owner) {
      Finish(e);
      continue;
    }
    bool due = false;
    switch (e.wait) {
      case RoutineWait::GameSeconds:
        due = time_.GameTime() >= e.until;
        break;
      case RoutineWait::RealSeconds:
        due = time_.RealTime() >= e.until;
        break;
      case RoutineWait::NextFrame:
        due = time_.FrameCount() > e.frame;
        break;
      case RoutineWait::Until:
        due = !e.predicate || e.predicate();
        break;
      // End-of-frame waits belong to RunEndOfFrame, and a routine with no recorded wait stays
      // suspended.
      case RoutineWait::EndOfFrame:
      case RoutineWait::None:
        break;
    }
    if (due) Resume(e);
  }
  --walking_;
  if (walking_ == 0 && dirty_) Compact();
}

// Each entry is visited once, so a loop that waits for the end of the frame again advances one
// turn per call.
void RoutineScheduler::RunEndOfFrame() {
  ++walking_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *entries_[i];
    if (!e.root || e.stopped || e.running || e.wait != RoutineWait::EndOfFrame) continue;
    if (!e.owner) {
      Finish(e);
      continue;
    }
    Resume(e);
  }
  --walking_;
  if (walking_ == 0 && dirty_) Compact();
}

// Adds at the head of a list threaded through the entries, which needs no allocation. StopAll
// therefore meets the newest routine first.
void RoutineScheduler::LinkToOwner(RoutineEntry& e, Component& owner) {
  e.linkedOwner = &owner;
  e.prevOfOwner = nullptr;
  e.nextOfOwner = owner.routines_;
  if (owner.routines_ != nullptr) owner.routines_->prevOfOwner = &e;
  owner.routines_ = &e;
}

// A null linkedOwner means the entry is in no list. An entry without a predecessor is the head, so
// the owner's pointer moves instead.
void RoutineScheduler::UnlinkFromOwner(RoutineEntry& e) {
  if (e.linkedOwner == nullptr) return;
  if (e.prevOfOwner != nullptr)
    e.prevOfOwner->nextOfOwner = e.nextOfOwner;
  else
    e.linkedOwner->routines_ = e.nextOfOwner;
  if (e.nextOfOwner != nullptr) e.nextOfOwner->prevOfOwner = e.prevOfOwner;
  e.linkedOwner = nullptr;
  e.prevOfOwner = e.nextOfOwner = nullptr;
}

// Only cuts the links; the frames stay until the next pass finds the owner gone. With linkedOwner
// null, the later UnlinkFromOwner does not touch the deleted component.
void RoutineScheduler::OwnerDeleted(Component& owner) {
  for (RoutineEntry* e = owner.routines_; e != nullptr;) {
    RoutineEntry* next = e->nextOfOwner;
    e->linkedOwner = nullptr;
    e->prevOfOwner = e->nextOfOwner = nullptr;
    e = next;
  }
  owner.routines_ = nullptr;
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (const auto& e : entries_) n += e->root && !e->stopped;
  return n;
}

std::unique_ptr<RoutineEntry> RoutineScheduler::NewEntry() {
  if (spare_.empty()) return std::make_unique<RoutineEntry>();
  std::unique_ptr<RoutineEntry> entry = std::move(spare_.back());
  spare_.pop_back();
  return entry;
}

// Call only when walking_ is zero, as it moves entries that walks index. Living entries keep their
// order: A, finished B, C becomes A, C. Finished ones go to spare_ until it is full; the rest are
// freed when overwritten or cut off by the resize.
void RoutineScheduler::Compact() {
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->root) {
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
    } else if (spare_.size() < kMaxSpareEntries) {
      *entries_[i] = RoutineEntry{};  // nothing of the finished routine stays
      spare_.push_back(std::move(entries_[i]));
    }
  }
  entries_.resize(kept);
  dirty_ = false;
}

// ---- Routine frames ----------------------------------------------------------------

namespace {

/// Freed routine frames by size class (multiples of 64 bytes up to 2 KiB), kept for
/// the next routine of that class. One per thread: a routine runs and ends on its
/// scene's thread.
/// The small classes, where most game routines fall, start with some frames made,
/// so that the first few routines that overlap during play allocate nothing.
class FrameStore {
 public:
  static constexpr size_t kGranule = 64;
  static constexpr size_t kClasses = 32;
  static constexpr size_t kKeptPerClass = 32;
  static constexpr size_t kPrefilledClasses = 4;  ///< frames up to 256 bytes
  static constexpr size_t kPrefilledPerClass = 16;

  FrameStore() {
    for (size_t c = 0; c < kClasses; ++c) free_[c].reserve(kKeptPerClass);
    for (size_t c = 0; c < kPrefilledClasses; ++c)
      for (size_t i = 0; i < kPrefilledPerClass; ++i) free_[c].push_back(::operator new((c + 1) * kGranule));
  }

  ~FrameStore() {
    for (std::vector<void*>& frames : free_)
      for (void* frame : frames) ::operator delete(frame);
  }
  FrameStore(const FrameStore&) = delete;
  FrameStore& operator=(const FrameStore&) = delete;

  // A request for 200 bytes falls in class 3 and gets a 256-byte block. New blocks are made at the
  // full class size, so a kept block fits any later request of its class.
  void* Allocate(size_t size) {
    const size_t c = ClassOf(size);
    if (c < kClasses && !free_[c].empty()) {
      void* frame = free_[c].back();
      free_[c].pop_back();
      return frame;
    }
    return ::operator new(c < kClasses ? (c + 1) * kGranule : size);
  }
  // The size must be the one given to Allocate, or the block would land in the wrong class.
  void Release(void* frame, size_t size) noexcept {
    const size_t c = ClassOf(size);
    if (c < kClasses && free_[c].size() < kKeptPerClass) {
      free_[c].push_back(frame);  // within the room reserved up front
      return;
    }
    ::operator delete(frame);
  }

 private:
  // Sizes 1 to 64 give class 0 and 65 gives 1. Size 2049 gives 32, past the last class, so such
  // frames go straight to the heap.
  static size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
  std::vector<void*> free_[kClasses];
};

// Set while the program starts, on its main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

FrameStore& Frames() {
  // The main thread's store is never destroyed: a routine may still be freed by a
  // scene that outlives main(). Another thread's goes with the thread (a balance run's
  // worker), whose scenes are gone by then.
  struct Owner {
    FrameStore* store = new FrameStore;
    ~Owner() {
      if (std::this_thread::get_id() != kMainThread) delete store;
    }
  };
  static thread_local Owner owner;
  return *owner.store;
}

}  // namespace

// The coroutine machinery calls this pair for the frame of each Routine and passes the same size
// to both.
void* Routine::promise_type::operator new(std::size_t size) {
  return Frames().Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  Frames().Release(frame, size);
}

}  // namespace engine
