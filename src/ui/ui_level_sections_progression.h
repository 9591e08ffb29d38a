#pragma once
// UILevelSectionsProgression: the row of pips showing the sections of the current
// level on the race screen: the start pip (this level's number, complete), one pip
// per section, the last carrying the next level's number.
//
//   Setup(app)           listens to the core controller: a completed section
//                        refreshes with the current one complete, a changed one
//                        without
//   InitSections()       rebuilds the row (at every race-screen Show)
//   RefreshSections(cc)  pip i: current = (i == c), complete = (i < c) or (i == c and cc),
//                        with c the core controller's CurrentSectionIndex

#include <vector>

#include "platform/scene/component.h"
#include "ui/ui_section.h"

namespace tilerush {

class AppController;

class UILevelSectionsProgression : public engine::Component {
  ENGINE_COMPONENT(UILevelSectionsProgression)

 public:
  engine::Ref<UISection> startSection;
  /// A template of one pip (object template or an inactive object of the layout).
  engine::Ref<UISection> sectionPrefab;
  engine::Ref<engine::Transform> sectionsCont;
  engine::Ref<AppController> appController;
  /// Horizontal distance between two pips made by InitSections (0: where the template
  /// stands); the row is centred on the container.
  float pipSpacing = 0.0f;

  UILevelSectionsProgression() = default;

  void Setup(AppController* app);
  void InitSections();
  void RefreshSections(bool currentComplete);

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<UILevelSectionsProgression>(
        engine::Reference<&UILevelSectionsProgression::startSection>("startSection"),
        engine::Reference<&UILevelSectionsProgression::sectionPrefab>("sectionPrefab"),
        engine::Reference<&UILevelSectionsProgression::sectionsCont>("sectionsCont"),
        engine::Reference<&UILevelSectionsProgression::appController>("appController"),
        engine::Designer<&UILevelSectionsProgression::pipSpacing>("pipSpacing"),
        engine::RunTime<&UILevelSectionsProgression::sections>("sections"));
  }

 public:
  std::vector<engine::Ref<UISection>> sections;

 protected:
};

}  // namespace tilerush
