#pragma once
// The publisher, analytics and social SDKs, as the game calls them.
//
//   PublisherSdk   GameStarted(level), GameFinished(complete, score, level)
//   AnalyticsSdk   ConfigureBuild(version), ProgressionEvent(status, name, score)
//   SocialSdk      Initialize()
//   AdsSdk         AdRequested(kind, placement), AdResult(kind, placement, result):
//                  the record of ads served on the desktop (the fake ad views)
//   Sdk            where the calls go: the recording back-end (sdk_recorder.h)
//                  unless a real SDK, or a test's fake, is installed
//
// The vendors' libraries do not exist on the desktop. The game only ever talks
// to these interfaces, so a real SDK plugs in behind them with one Set... call
// at start-up and nothing else changes. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

/// "start", "complete" or "fail".
std::string_view ProgressionStatusName(ProgressionStatus status);

class PublisherSdk {
 public:
  virtual ~PublisherSdk() = default;
  /// A level began; `levelNumber` is its label ("level_1").
  virtual void GameStarted(std::string_view levelNumber) = 0;
  /// A level ended, won or lost, with the run's score.
  virtual void GameFinished(bool levelComplete, float score, std::string_view levelNumber) = 0;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  /// The build version every later event is filed under ("1.4").
  virtual void ConfigureBuild(std::string_view buildVersion) = 0;
  /// A progression event; `score` only for the end of a progression.
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression,
                                std::optional<int32_t> score) = 0;
};

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  /// Starts the SDK with its default options.
  virtual void Initialize() = 0;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  /// An ad was asked for: `kind` "interstitial" or "rewarded", `placement` the reward's name.
  virtual void AdRequested(std::string_view kind, std::string_view placement) = 0;
  /// How it ended: "Finished", "Skipped" or "Failed".
  virtual void AdResult(std::string_view kind, std::string_view placement, std::string_view result) = 0;
};

class Sdk {
 public:
  static PublisherSdk& Publisher();
  static AnalyticsSdk& Analytics();
  static SocialSdk& Social();
  static AdsSdk& Ads();

  /// Installs a back-end; null returns to the recording one.
  static void SetPublisher(std::shared_ptr<PublisherSdk> sdk);
  static void SetAnalytics(std::shared_ptr<AnalyticsSdk> sdk);
  static void SetSocial(std::shared_ptr<SocialSdk> sdk);
  static void SetAds(std::shared_ptr<AdsSdk> sdk);
};

}  // namespace engine
