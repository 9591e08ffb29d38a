#pragma once
// ScreenTapper: taps the user interface of a scene as a finger would: a press and a
// release at the centre of a button's rect, through the UI event system, so that
// the tap reaches whatever is really on top there (a covered or hidden button is not
// pressed).
//
//   Find(root, path)   the object at an object path under `root` ("Revive/Button"), or
//                      nullptr
//   Tap(object)        press and release over the object's rect; answers whether the
//                      finger reached the object (not something covering it)
//   CanTap(object)     active in the hierarchy, with an interactable button or toggle

#include <string_view>

#include "platform/ui/ui_event_system.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace tilerush {

class ScreenTapper {
 public:
  /// The finger id of the taps: apart from the touches that steer the player.
  static constexpr int kPointerId = 7;

  explicit ScreenTapper(engine::Scene& scene) : scene_(scene), events_(scene) {}

  static engine::GameObject* Find(engine::GameObject& root, std::string_view path);
  static bool CanTap(const engine::GameObject* object);
  bool Tap(const engine::GameObject& object);

 private:
  engine::Scene& scene_;
  engine::UIEventSystem events_;
};

}  // namespace tilerush
