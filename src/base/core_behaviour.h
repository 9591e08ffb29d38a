#pragma once
// Definitions access for gameplay components.
//
//   CoreDefProvider   holds the game's CoreDef; placed on a parent of every gameplay object
//   CoreBehaviour     base of every gameplay component: CoreDef() finds the nearest
//                     provider on its object or its parents the first time and keeps it
//
// A gameplay component with no provider above it throws ConfigurationError the first
// time it asks ("Object <name> is a CoreBehaviour but not a child of a CoreDefProvider
// and cannot get a CoreDef reference"). Clones look their provider up again, since they
// may be placed under another one than their template.

#include <memory>

#include "base/core_def.h"
#include "platform/scene/component.h"

namespace tilerush {

class CoreDefProvider : public engine::Component {
  ENGINE_COMPONENT(CoreDefProvider)

 public:
  CoreDefProvider() = default;
  explicit CoreDefProvider(std::shared_ptr<tilerush::CoreDef> def) : coreDef(std::move(def)) {}
  CoreDefProvider(const CoreDefProvider& other) = default;

  /// The definitions asset, shared by every provider that holds it.
  std::shared_ptr<tilerush::CoreDef> coreDef;
};

/// The provider's definitions, found on first use: a clone looks its provider up again.
class CoreBehaviourState : public engine::Component {
 protected:
  CoreBehaviourState() = default;
  /// Copies the base only: a copy starts with the initial state.
  CoreBehaviourState(const CoreBehaviourState& other) : engine::Component(other) {}
  mutable std::shared_ptr<tilerush::CoreDef> coreDefCache_;
};

class CoreBehaviour : public CoreBehaviourState {
 public:
  CoreBehaviour(const CoreBehaviour& other) = default;

 protected:
  CoreBehaviour() = default;

  /// The game's definitions, through the nearest CoreDefProvider (cached).
  const tilerush::CoreDef& CoreDef() const;
  /// The shared asset itself (for handing on to records such as a section's Setup).
  const std::shared_ptr<tilerush::CoreDef>& CoreDefAsset() const;
};

}  // namespace tilerush
