/*
 * Sends the game's SDK calls to the back-ends held by the current scene. Getters and setters look
 * the Endpoints service up afresh each time, so an installed back-end serves the calls that follow
 * in that scene. The four interfaces start out on one shared recorder.
 */
#include "platform/sdk/sdk_endpoints.h"

#include "platform/core/scene_state.h"
#include "platform/sdk/sdk_recorder.h"

namespace engine {

namespace {

// The current scene's; a new scene keeps the endpoints of the one it was made from (a
// test's fake), and a thread without a scene has its own recorder.
struct Endpoints {
  static constexpr bool kInherited = true;
  // Must stay the first of these pointers: members initialise in declaration order, and the four
  // below copy it.
  std::shared_ptr<SdkRecorder> recorder = std::make_shared<SdkRecorder>();
  std::shared_ptr<PublisherSdk> publisher = recorder;
  std::shared_ptr<AnalyticsSdk> analytics = recorder;
  std::shared_ptr<SocialSdk> social = recorder;
  std::shared_ptr<AdsSdk> ads = recorder;
};

Endpoints& Current() {
  return SceneState::Current().Service<Endpoints>();
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "unknown";
}

PublisherSdk& Sdk::Publisher() {
  return *Current().publisher;
}
AnalyticsSdk& Sdk::Analytics() {
  return *Current().analytics;
}
SocialSdk& Sdk::Social() {
  return *Current().social;
}

AdsSdk& Sdk::Ads() {
  return *Current().ads;
}

void Sdk::SetPublisher(std::shared_ptr<PublisherSdk> sdk) {
  // Null goes back to the recorder created with these endpoints, not a new one, so its failure
  // state carries over.
  Current().publisher = sdk ? std::move(sdk) : std::shared_ptr<PublisherSdk>(Current().recorder);
}
void Sdk::SetAnalytics(std::shared_ptr<AnalyticsSdk> sdk) {
  Current().analytics = sdk ? std::move(sdk) : std::shared_ptr<AnalyticsSdk>(Current().recorder);
}
void Sdk::SetSocial(std::shared_ptr<SocialSdk> sdk) {
  Current().social = sdk ? std::move(sdk) : std::shared_ptr<SocialSdk>(Current().recorder);
}

void Sdk::SetAds(std::shared_ptr<AdsSdk> sdk) {
  Current().ads = sdk ? std::move(sdk) : std::shared_ptr<AdsSdk>(Current().recorder);
}

}  // namespace engine
