#pragma once
// Opening a web or store page with the system's own handler, and the platform
// the game runs on (the key of per-platform lists such as store pages).
//
//   RuntimePlatform, CurrentRuntimePlatform()
//   SystemUrl::Open(url)         through SDL_OpenURL (browser, store app)
//   SystemUrl::SetOpener(f)      replaces the system handler (tests record instead)
//
// Only web and store links open: a URL must start with "https://", "http://",
// "market://" or "itms-apps://" and hold no spaces or control characters. Any
// other text (a "file:" URL, a program's name) is refused with an error, since
// the handler would otherwise launch whatever the text names.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

/// The platform this build runs on.
RuntimePlatform CurrentRuntimePlatform();
/// "LinuxPlayer", "Android" ...
std::string_view RuntimePlatformName(RuntimePlatform platform);

class SystemUrl {
 public:
  /// Receives an accepted URL; returns whether it could be opened.
  using Opener = std::function<bool(const std::string& url)>;

  /// Opens `url`; false (with an error entry) when it is refused or the system fails.
  static bool Open(std::string_view url);
  /// Whether `url` is a link Open would pass on.
  static bool IsAllowed(std::string_view url);
  /// Replaces the system handler; an empty function restores it.
  static void SetOpener(Opener opener);
};

}  // namespace engine
