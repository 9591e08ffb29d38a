#pragma once
// SdkRecorder: the SDK back-end of builds without the vendors' libraries. Every
// call becomes one JSON line, appended to "sdk_events.jsonl" in the data folder
// and written to the log as an information entry:
//
//   {"time":"2025-03-01T10:12:44.120Z","sdk":"publisher","call":"GameStarted","levelNumber":"level_1"}
//
// The file is a record for testers and tools, never read by the game. Past
// kMaxFileSize it is moved to "sdk_events.jsonl.1" (replacing an older one) and
// started anew. A file that cannot be written costs the record, not the call:
// one warning when writing starts to fail, one information entry when it works again.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/sdk/sdk_endpoints.h"

namespace engine {

class SdkRecorder final : public PublisherSdk, public AnalyticsSdk, public SocialSdk, public AdsSdk {
 public:
  static constexpr const char* kFileName = "sdk_events.jsonl";
  static constexpr uint64_t kMaxFileSize = uint64_t{1} << 20;

  void GameStarted(std::string_view levelNumber) override;
  void GameFinished(bool levelComplete, float score, std::string_view levelNumber) override;
  void ConfigureBuild(std::string_view buildVersion) override;
  void ProgressionEvent(ProgressionStatus status, std::string_view progression,
                        std::optional<int32_t> score) override;
  void Initialize() override;
  void AdRequested(std::string_view kind, std::string_view placement) override;
  void AdResult(std::string_view kind, std::string_view placement, std::string_view result) override;

  /// Appends one event: `fields` (an object) follows "time", "sdk" and "call".
  void Record(std::string_view sdk, std::string_view call, const nlohmann::ordered_json& fields);

 private:
  bool Append(const std::string& line, std::string& error);
  bool failing_ = false;
};

}  // namespace engine
