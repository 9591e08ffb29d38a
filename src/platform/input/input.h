#pragma once
// Input: touches with phases, the screen, and keys, as the game reads them each frame.
//
//   TouchCount(), GetTouch(i)      touches of this frame, oldest first; phases:
//                                  Began (this frame), Moved, Stationary, Ended (this
//                                  frame; gone the next), Canceled (likewise)
//   ScreenWidth(), ScreenHeight()  pixels; positions count from the bottom-left corner
//   GetKey / GetKeyDown / GetKeyUp  keys held, pressed or released this frame
//
// Hosts (window, headless, the autoplay bot) feed raw events between frames with
// Touch*/Key*; BeginFrame turns them into this frame's state, so every read within
// one frame agrees. A touch that begins and ends between two frames is seen as
// Began in one frame and Ended in the next, never lost.

#include <cstdint>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/scene.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  Vector2 startPosition;  ///< where the finger came down (moves of its first frame come after it)
  TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint16_t {
  Unknown = 0,
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0 = '0',
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Escape = 256,  ///< also the phone's back key
  Space,
  Enter,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

class Input final : public SceneSystem {
 public:
  Input(int screenWidth = 1080, int screenHeight = 1920) : width_(screenWidth), height_(screenHeight) {
    // Room for a handful of fingers and their events: the first touch of a game
    // allocates nothing.
    events_.reserve(kTouchRoom * 4);
    tracked_.reserve(kTouchRoom);
    touches_.reserve(kTouchRoom);
  }

  // What the game reads.
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  /// Throws std::out_of_range outside [0, TouchCount()).
  const Touch& GetTouch(int index) const;
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  bool GetKey(Key key) const { return Bit(held_, key); }
  bool GetKeyDown(Key key) const { return Bit(pressed_, key); }
  bool GetKeyUp(Key key) const { return Bit(released_, key); }

  // What hosts feed, between frames.
  void SetScreenSize(int width, int height);
  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId, Vector2 position);
  void TouchCancel(int fingerId);
  void KeyDown(Key key);
  void KeyUp(Key key);

  void BeginFrame(Scene& scene) override;

 private:
  enum class EventKind : uint8_t { Down, Move, Up, Cancel };
  struct TouchEvent {
    EventKind kind;
    int fingerId;
    Vector2 position;
  };
  struct Tracked {
    int fingerId;
    Vector2 position;
    Vector2 lastFramePosition;
    Vector2 start;
    bool beganThisFrame = false;
    bool pendingEnd = false;
    bool pendingCancel = false;
    bool ended = false;
  };
  static constexpr size_t kTouchRoom = 10;
  static constexpr size_t kKeyWords = (static_cast<size_t>(Key::Count) + 63) / 64;
  using KeyBits = uint64_t[kKeyWords];
  static bool Bit(const KeyBits& bits, Key key) {
    const auto k = static_cast<size_t>(key);
    return k < static_cast<size_t>(Key::Count) && ((bits[k / 64] >> (k % 64)) & 1u);
  }
  static void SetBit(KeyBits& bits, Key key, bool on);
  Tracked* Find(int fingerId);

  int width_, height_;
  std::vector<TouchEvent> events_;
  std::vector<Tracked> tracked_;
  std::vector<Touch> touches_;
  KeyBits held_{}, pressed_{}, released_{}, pendingDown_{}, pendingUp_{};
};

}  // namespace engine
