#pragma once
// InputController: reads the touch screen once per frame and hands the first touch
// to whoever listens in the current game state.
//
// Only the first touch counts. A touch that begins over the user interface (a
// button or an input blocker, see UIUtils::IsInputBlocked) is ignored for its whole
// life. Otherwise its beginning is InputDown, every frame it is held (moved or
// resting) is InputMove, and its end is InputUp. A touch cancelled by the system
// ends with InputCancel (the walker stops, nothing is launched). The listener is
// asked anew for every call, from `core` (the core controller), which answers with
// the player in the started state and with nobody otherwise.

#include "platform/scene/component.h"
#include "toolkit/fsm/inputs_listener.h"

namespace tilerush {

/// Who names the current listener of touch input: the core controller.
class IInputsListenerSource {
 public:
  virtual ~IInputsListenerSource() = default;
  /// The listener of the current game state, or nullptr when touches go nowhere.
  virtual toolkit::IInputsListener* GetCurrentInputsListener() const = 0;

 protected:
  IInputsListenerSource() = default;
  IInputsListenerSource(const IInputsListenerSource&) = default;
  IInputsListenerSource& operator=(const IInputsListenerSource&) = default;
};

class InputController : public engine::Component {
  ENGINE_COMPONENT(InputController)

 public:
  InputController() = default;

  /// Editor-set: the component that supplies the listener (it implements IInputsListenerSource).
  engine::Ref<engine::Component> core;

  bool downValid() const { return downValid_; }

  void Awake() override;
  void Update() override;

 private:
  toolkit::IInputsListener* Listener() const;

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<InputController>(engine::Reference<&InputController::core>("core"),
                                             engine::RunTime<&InputController::downValid_>("downValid"),
                                             engine::RunTime<&InputController::sourceOf_>("sourceOf"),
                                             engine::RunTime<&InputController::source_>("source"));
  }

 protected:
  bool downValid_ = false;
  /// `core` seen as a listener source, found once per component it names (a
  /// cross-cast, which would otherwise run on every frame a finger is down).
  mutable engine::ObjectId sourceOf_;
  mutable const IInputsListenerSource* source_ = nullptr;
};

}  // namespace tilerush
