/*
 * Queues raw touch and key events as hosts send them and turns them into one consistent snapshot
 * per frame. The feeding methods only append to a queue or set pending bits; BeginFrame drains
 * these into the tracked touches, then rebuilds the touch list and key masks that the getters
 * read. Until the next BeginFrame, newly fed input therefore stays invisible to the game.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount())
    throw std::out_of_range("Touch index " + std::to_string(index) + " is out of range; there are " +
                            std::to_string(TouchCount()) + " touches");
  return touches_[static_cast<size_t>(index)];
}

// A zero or negative size is stored as 1.
void Input::SetScreenSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void Input::TouchDown(int fingerId, Vector2 position) {
  events_.push_back({EventKind::Down, fingerId, position});
}
void Input::TouchMove(int fingerId, Vector2 position) {
  events_.push_back({EventKind::Move, fingerId, position});
}
void Input::TouchUp(int fingerId, Vector2 position) {
  events_.push_back({EventKind::Up, fingerId, position});
}
void Input::TouchCancel(int fingerId) {
  events_.push_back({EventKind::Cancel, fingerId, {}});
}

// Keys are packed 64 to a word: 'a' (97) is bit 33 of word 1. Values from Key::Count up are
// ignored, as they could index past the array.
void Input::SetBit(KeyBits& bits, Key key, bool on) {
  const auto k = static_cast<size_t>(key);
  if (k >= static_cast<size_t>(Key::Count)) return;
  if (on)
    bits[k / 64] |= uint64_t{1} << (k % 64);
  else
    bits[k / 64] &= ~(uint64_t{1} << (k % 64));
}

void Input::KeyDown(Key key) {
  SetBit(pendingDown_, key, true);
}
void Input::KeyUp(Key key) {
  SetBit(pendingUp_, key, true);
}

Input::Tracked* Input::Find(int fingerId) {
  for (auto& t : tracked_)
    if (t.fingerId == fingerId && !t.ended) return &t;
  return nullptr;
}

void Input::BeginFrame(Scene&) {
  // Touches that ended or were cancelled last frame are gone now.
  std::erase_if(tracked_, [](const Tracked& t) { return t.ended; });
  // Taken before the events are applied, so that deltaPosition spans all of this frame's moves
  // together.
  for (auto& t : tracked_) {
    t.beganThisFrame = false;
    t.lastFramePosition = t.position;
  }
  bool deferRest = false;
  size_t consumed = 0;
  for (; consumed < events_.size() && !deferRest; ++consumed) {
    const TouchEvent& e = events_[consumed];
    Tracked* t = Find(e.fingerId);
    switch (e.kind) {
      case EventKind::Down:
        if (t != nullptr) {
          // A finger cannot go down twice: the old touch ends first, the new one next frame.
          t->pendingEnd = true;
          deferRest = true;
          // Cancels the loop's increment, so this Down stays queued with everything after it. For
          // Down, Up, Down in one batch, the frames show Began, then Ended, then the second Began.
          --consumed;
          break;
        }
        tracked_.push_back({e.fingerId, e.position, e.position, e.position, true});
        break;
      case EventKind::Move:
        if (t != nullptr) t->position = e.position;
        break;
      case EventKind::Up:
        if (t != nullptr) {
          t->position = e.position;
          t->pendingEnd = true;
        }
        break;
      case EventKind::Cancel:
        if (t != nullptr) t->pendingCancel = true;
        break;
    }
  }
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(consumed));

  touches_.clear();
  for (auto& t : tracked_) {
    Touch touch{t.fingerId, t.position, t.position - t.lastFramePosition, t.start, TouchPhase::Stationary};
    if (t.beganThisFrame) {
      touch.phase = TouchPhase::Began;  // an end in the same frame shows next frame
    } else if (t.pendingCancel) {
      // A cancel wins over an end when both are pending.
      touch.phase = TouchPhase::Canceled;
      t.ended = true;
    } else if (t.pendingEnd) {
      touch.phase = TouchPhase::Ended;
      t.ended = true;
    } else if (touch.deltaPosition.SqrMagnitude() > 0.0f) {
      touch.phase = TouchPhase::Moved;
    }
    touches_.push_back(touch);
  }

  for (size_t w = 0; w < kKeyWords; ++w) {
    // A key already held gives no new press, so repeated KeyDown calls are harmless. A tap between
    // two frames sets both pressed_ and released_ but leaves held_ clear.
    pressed_[w] = pendingDown_[w] & ~held_[w];
    released_[w] = pendingUp_[w] & (held_[w] | pendingDown_[w]);
    held_[w] = (held_[w] | pendingDown_[w]) & ~pendingUp_[w];
    pendingDown_[w] = 0;
    pendingUp_[w] = 0;
  }
}

}  // namespace engine
