/*
 * Checks a URL against a short list of schemes and hands it to the installed opener, or to SDL
 * when there is none. The check comes first in both cases, so a replacement opener receives only
 * accepted URLs. The platform functions are independent of this and are settled at compile time.
 */
#include "platform/sdk/system_url.h"

#include <SDL.h>

#include <array>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "platform/log/log.h"

namespace engine {

namespace {

bool OpenWithSdl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Error("The system could not open \"" + url + "\": " + SDL_GetError());
  return false;
}

SystemUrl::Opener& CurrentOpener() {
  // Starts empty, which Open takes to mean the SDL handler.
  static SystemUrl::Opener opener;
  return opener;
}

}  // namespace

RuntimePlatform CurrentRuntimePlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return RuntimePlatform::IPhonePlayer;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

std::string_view RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
  }
  return "Unknown";
}

bool SystemUrl::IsAllowed(std::string_view url) {
  static constexpr std::array<std::string_view, 4> kSchemes = {"https://", "http://", "market://",
                                                               "itms-apps://"};
  bool schemeOk = false;
  for (const std::string_view scheme : kSchemes) {
    schemeOk = schemeOk || (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme);
  }
  if (!schemeOk) return false;
  for (const char c : url) {
    // As a signed char, a UTF-8 byte above 0x7f would be negative and fail the test below as a
    // control character.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool SystemUrl::Open(std::string_view url) {
  // A view need not end in a NUL, which SDL's C interface requires.
  const std::string text(url);
  if (!IsAllowed(url)) {
    Log::Error("Refused to open \"" + text + "\": only http, https and store links are opened");
    return false;
  }
  const Opener& opener = CurrentOpener();
  return opener ? opener(text) : OpenWithSdl(text);
}

void SystemUrl::SetOpener(Opener opener) {
  CurrentOpener() = std::move(opener);
}

}  // namespace engine
