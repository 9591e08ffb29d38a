#pragma once
// Animator: the named parameters that drive an object's animations.
//
//   SetTrigger / ResetTrigger / IsTriggerSet   one-shot signals ("Flip", "OpenDoor", "Die" ...)
//   ConsumeTrigger(name)                       the visual side takes a pending trigger
//   SetBool / GetBool, SetFloat / GetFloat, SetInteger / GetInteger
//   HasParameter(name), ParameterIndex(name), ParameterCount(), ParameterAt(i)
//   Enabled(), SetEnabled()                    the component's own switch (a stopped animator)
//
// Parameters come into being the first time they are set (or declared with
// AddParameter); reading one that does not exist gives false / 0. Setting a
// parameter under a name already used by another kind is refused with an error.
//
// What was set is observable: every set of a trigger, bool, float or integer is
// recorded with the frame count, whether the animator was enabled at that moment
// and the value. The record keeps the last kRecordCapacity entries and grows only
// when something is set (an idle tile's animator holds none), and per-parameter
// counters keep the totals.
// The animator does no per-frame work of its own: the drawing reads its state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace engine {

enum class AnimatorParameterType : uint8_t { Trigger, Bool, Float, Int };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float value = 0.0f;  ///< bools and triggers as 0 / 1, integers exactly (up to 2^24)
  int setCount = 0;    ///< how many times it was set (triggers: fired)
};

struct AnimatorRecordEntry {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float value = 0.0f;
  int64_t frame = 0;  ///< the scene's frame count when it was set
  bool whileEnabled = true;
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator)

 public:
  static constexpr size_t kRecordCapacity = 16;

  Animator() = default;
  /// A clone has the same parameters and values, with no pending trigger and an empty record.
  Animator(const Animator& other);

  // ---- Triggers ------------------------------------------------------------------
  /// Fires the trigger: it stays pending until consumed or reset. With a `showDelay`
  /// (seconds of game time), drawing plays its motion that much later (a ripple).
  void SetTrigger(std::string_view name, float showDelay = 0.0f);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  /// True (and clears it) when the trigger was pending.
  bool ConsumeTrigger(std::string_view name);
  /// How many times the trigger was fired since creation or the last ClearRecord.
  int TriggerCount(std::string_view name) const;

  // ---- Values --------------------------------------------------------------------
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // ---- Parameters ----------------------------------------------------------------
  /// Declares a parameter with its default value; an existing one of that name is kept.
  void AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0.0f);
  bool HasParameter(std::string_view name) const { return ParameterIndex(name) >= 0; }
  bool HasParameter(std::string_view name, AnimatorParameterType type) const;
  /// Index into the parameter list, or -1.
  int ParameterIndex(std::string_view name) const;
  int ParameterCount() const { return static_cast<int>(parameters_.size()); }
  /// Throws std::out_of_range outside [0, ParameterCount()).
  const AnimatorParameter& ParameterAt(int index) const { return parameters_.at(static_cast<size_t>(index)); }

  // ---- Record --------------------------------------------------------------------
  /// The recorded sets, oldest first (at most kRecordCapacity).
  std::vector<AnimatorRecordEntry> Record() const;
  /// Names of the recorded triggers, oldest first.
  std::vector<std::string> RecordedTriggers() const;
  /// The name of the last trigger fired, empty if none.
  const std::string& LastTrigger() const { return lastTrigger_; }
  /// The game time when the last trigger was fired, plus its show delay (negative:
  /// never). Drawing plays a trigger's motion from then.
  double LastTriggerTime() const { return lastTriggerTime_; }
  /// Forgets the record and the counters; parameters and values stay.
  void ClearRecord();
  /// Makes room for a full record now, so that later sets allocate nothing (for
  /// objects that animate during play; the record itself still starts empty).
  void ReserveRecord() { record_.reserve(kRecordCapacity); }

 private:
  /// The parameter of `name` and `type`, created when missing; nullptr on a kind clash.
  AnimatorParameter* Find(std::string_view name, AnimatorParameterType type, bool create);
  const AnimatorParameter* FindConst(std::string_view name, AnimatorParameterType type) const;
  void Set(std::string_view name, AnimatorParameterType type, float value);
  void Remember(const AnimatorParameter& p);

  std::vector<AnimatorParameter> parameters_;
  std::vector<uint8_t> pending_;             ///< one flag per parameter (triggers only)
  std::vector<AnimatorRecordEntry> record_;  ///< a ring once it holds kRecordCapacity entries
  size_t recordNext_ = 0;                    ///< the oldest entry once the ring is full
  std::string lastTrigger_;
  double lastTriggerTime_ = -1.0e9;
};

}  // namespace engine
