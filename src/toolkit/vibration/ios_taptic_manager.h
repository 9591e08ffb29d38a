#pragma once
// IosTapticManager: the bridge to iOS's taptic engine. This build targets
// Android and the desktop, where there is no taptic plugin: every operation does
// nothing and IsSupport() answers false. Nothing in the game calls it.

namespace toolkit {

enum class NotificationFeedback { Success = 0, Warning = 1, Error = 2 };
enum class ImpactFeedback { Light = 0, Medium = 1, Heavy = 2 };

class IosTapticManager {
 public:
  static void Notification(NotificationFeedback feedback) {}
  static void Impact(ImpactFeedback feedback) {}
  static void Selection() {}
  static bool IsSupport() { return false; }
};

}  // namespace toolkit
