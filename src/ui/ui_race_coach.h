#pragma once
// UIRaceCoach: what the race screen tells the player beyond the numbers.
//
// - An elimination is announced: "RED IS OUT!" in the eliminated character's colour
//   (or "YOU ARE OUT!"), popping in, held `announceSeconds`, fading out. Losses
//   because a rival won are no eliminations and are not announced.
// - The first level teaches: an animated hand drags across the screen and lifts
//   above the line "Drag to paint, lift to blast", until the player has run
//   `tutorialDistance` metres and launched a wave once (then it fades out and stays
//   away: the player preference "TutorialDone").
//
//   core                     the race (set by the app scene)
//   announce                 the announcement's text; its object fades (CanvasGroup)
//   tutorial, tutorialHand   the tutorial's panel (fades) and the hand it moves

#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/ui/text_wrapper.h"

namespace tilerush {

class Character;
class CoreController;

class UIRaceCoach : public engine::Component {
  ENGINE_COMPONENT(UIRaceCoach)

 public:
  static constexpr const char* kTutorialDoneKey = "TutorialDone";

  engine::Ref<CoreController> core;
  engine::Ref<toolkit::TextWrapper> announce;
  engine::Ref<engine::GameObject> tutorial;
  engine::Ref<engine::RectTransform> tutorialHand;
  float announceSeconds = 1.6f;
  float tutorialDistance = 3.0f;

  UIRaceCoach() = default;
  UIRaceCoach(const UIRaceCoach& other) = default;

  void Start() override;
  void Update() override;

  /// Shows `text` in `color` as the announcement now.
  void Announce(const std::string& text, const engine::Color& color);
  bool TutorialShowing() const { return tutorialShown_; }

 private:
  void WatchEliminations(const CoreController& race);
  static bool SomeoneWon(const std::vector<engine::Ref<Character>>& all);
  void UpdateTutorial(const CoreController& race, float dt);
  void UpdateAnnouncement(float dt);

  struct Seen {
    engine::Ref<Character> chara;
    bool alive = true;
    const Character* now = nullptr;  ///< this frame's look-up of `chara`
  };
  std::vector<Seen> seen_;
  float announceAge_ = -1.0f;
  bool tutorialShown_ = false;
  float tutorialAlpha_ = 0.0f;
  float handTime_ = 0.0f;
  float runDistance_ = 0.0f;
  bool launched_ = false;
  engine::Vector3 lastPosition_;
  bool hasLastPosition_ = false;
};

}  // namespace tilerush
