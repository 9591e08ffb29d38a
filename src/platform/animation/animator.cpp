/*
 * Keeps an object's named animation parameters, each stored as a float, and a short history of how
 * they were set. Setters go through Find, which creates a missing parameter or refuses a kind
 * clash, then raise the parameter's count and pass it to Remember. Getters go through FindConst,
 * which creates and logs nothing, so a missing name or a clash reads as false or 0. parameters_
 * and pending_ run in parallel: a trigger's flag sits at its parameter's index, so the two must
 * grow together.
 */
#include "platform/animation/animator.h"

#include <string>

#include "platform/log/log.h"
#include "platform/render/render_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace engine {
namespace {

const char* KindName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      return "trigger";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "integer";
  }
  return "?";
}

}  // namespace

// Members left out of the initializer list take their in-class defaults, so the clone starts with
// no last trigger. pending_ is sized to the copied parameters to keep the indexes aligned.
Animator::Animator(const Animator& other)
    : Component(other), parameters_(other.parameters_), pending_(other.parameters_.size(), 0) {
  for (auto& p : parameters_) {
    p.setCount = 0;
    if (p.type == AnimatorParameterType::Trigger) p.value = 0.0f;
  }
}

int Animator::ParameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  const int i = ParameterIndex(name);
  return i >= 0 && parameters_[static_cast<size_t>(i)].type == type;
}

// The returned pointer goes stale once another parameter is added, because push_back may move the
// vector. A clash is logged even when create is false.
AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type, bool create) {
  const int i = ParameterIndex(name);
  if (i >= 0) {
    AnimatorParameter& p = parameters_[static_cast<size_t>(i)];
    if (p.type == type) return &p;
    Log::Error("Animator parameter '" + std::string(name) + "' is a " + KindName(p.type) + ", not a " +
                   KindName(type),
               this);
    return nullptr;
  }
  if (!create) return nullptr;
  parameters_.push_back(AnimatorParameter{std::string(name), type, 0.0f, 0});
  pending_.push_back(0);
  return &parameters_.back();
}

const AnimatorParameter* Animator::FindConst(std::string_view name, AnimatorParameterType type) const {
  const int i = ParameterIndex(name);
  if (i < 0) return nullptr;
  const AnimatorParameter& p = parameters_[static_cast<size_t>(i)];
  return p.type == type ? &p : nullptr;
}

void Animator::AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue) {
  if (HasParameter(name)) return;
  AnimatorParameter* p = Find(name, type, true);
  // Find cannot clash here, since the name was just found to be free. A trigger ignores
  // defaultValue, so its value agrees with its clear pending flag.
  if (p != nullptr && type != AnimatorParameterType::Trigger) p->value = defaultValue;
}

// recordNext_ stays 0 until the record is full. The 17th entry then overwrites slot 0 and moves
// recordNext_ to 1, the oldest one left.
void Animator::Remember(const AnimatorParameter& p) {
  AnimatorRecordEntry entry{p.name, p.type, p.value, Scene().Time().FrameCount(), Enabled()};
  if (record_.size() < kRecordCapacity) {
    if (record_.capacity() < kRecordCapacity) ReserveRecord();  // grows once, not step by step
    record_.push_back(std::move(entry));
    return;
  }
  record_[recordNext_] = std::move(entry);
  recordNext_ = (recordNext_ + 1) % kRecordCapacity;
}

void Animator::Set(std::string_view name, AnimatorParameterType type, float value) {
  AnimatorParameter* p = Find(name, type, true);
  if (p == nullptr) return;
  p->value = value;
  // Setting an unchanged value still counts and is recorded.
  ++p->setCount;
  Remember(*p);
}

void Animator::SetTrigger(std::string_view name, float showDelay) {
  AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger, true);
  if (p == nullptr) return;
  p->value = 1.0f;
  ++p->setCount;
  // Pending is a flag, not a count: two fires before a ConsumeTrigger are taken as one, while
  // setCount rises by 2.
  pending_[static_cast<size_t>(p - parameters_.data())] = 1;
  lastTrigger_ = p->name;
  // A negative delay counts as none: at game time 10, a delay of 0.25 gives 10.25 and -1 gives 10.
  lastTriggerTime_ = Scene().Time().GameTime() + (showDelay > 0.0f ? showDelay : 0.0f);
  Remember(*p);
  // A drawer that keeps what it drew replays the renderers of this object.
  if (RenderRegistry::AnyTracking())
    if (RenderRegistry* registry = RenderRegistry::Find(Scene())) registry->MarkChanged(GetTransform());
}

void Animator::ResetTrigger(std::string_view name) {
  AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger, false);
  if (p == nullptr) return;
  p->value = 0.0f;
  pending_[static_cast<size_t>(p - parameters_.data())] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const AnimatorParameter* p = FindConst(name, AnimatorParameterType::Trigger);
  return p != nullptr && pending_[static_cast<size_t>(p - parameters_.data())] != 0;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  if (!IsTriggerSet(name)) return false;
  ResetTrigger(name);
  return true;
}

int Animator::TriggerCount(std::string_view name) const {
  const AnimatorParameter* p = FindConst(name, AnimatorParameterType::Trigger);
  return p != nullptr ? p->setCount : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = FindConst(name, AnimatorParameterType::Bool);
  return p != nullptr && p->value != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  Set(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
  const AnimatorParameter* p = FindConst(name, AnimatorParameterType::Float);
  return p != nullptr ? p->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  // A float holds whole numbers exactly only up to 2^24, so 16777217 is stored as 16777216.
  Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
  const AnimatorParameter* p = FindConst(name, AnimatorParameterType::Int);
  return p != nullptr ? static_cast<int>(p->value) : 0;
}

std::vector<AnimatorRecordEntry> Animator::Record() const {
  std::vector<AnimatorRecordEntry> out;
  out.reserve(record_.size());
  // After 17 sets recordNext_ is 1, so slots are read 1 to 15, then 0. An empty record never
  // reaches the modulo.
  for (size_t i = 0; i < record_.size(); ++i) out.push_back(record_[(recordNext_ + i) % record_.size()]);
  return out;
}

// Sets of other kinds share the ring and can push triggers out, so TriggerCount may exceed what is
// listed here.
std::vector<std::string> Animator::RecordedTriggers() const {
  std::vector<std::string> out;
  for (const auto& e : Record())
    if (e.type == AnimatorParameterType::Trigger) out.push_back(e.name);
  return out;
}

void Animator::ClearRecord() {
  record_.clear();
  // Refilling starts at slot 0, so a leftover index would make Record start in the wrong place.
  recordNext_ = 0;
  lastTrigger_.clear();
  for (auto& p : parameters_) p.setCount = 0;
}

}  // namespace engine
