#pragma once
// AdResult and AdCallback: how every ad request ends.
//
//   Finished   the ad ran to its end (a rewarded ad's reward is earned)
//   Skipped    the player closed it early
//   Failed     no ad could be shown
//
// Every request takes one AdCallback and calls it exactly once, either before the
// request returns (every failure) or in a later frame (an ad that was shown).

#include <cstdint>
#include <functional>
#include <string_view>

namespace toolkit {

enum class AdResult : int32_t { Finished = 0, Skipped = 1, Failed = 2 };

using AdCallback = std::function<void(AdResult)>;

/// "Finished", "Skipped" or "Failed".
constexpr std::string_view AdResultName(AdResult result) {
  switch (result) {
    case AdResult::Finished:
      return "Finished";
    case AdResult::Skipped:
      return "Skipped";
    case AdResult::Failed:
      return "Failed";
  }
  return "Failed";
}

}  // namespace toolkit
