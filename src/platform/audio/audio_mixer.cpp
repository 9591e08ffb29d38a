/*
 * Keeps a tree of volume groups and a name table through which some of their volumes are set and
 * read. A group stores its own decibels, and EffectiveGain combines them with its parents' on each
 * call, so a change to a parent needs no update below it.
 */
#include "platform/audio/audio_mixer.h"

#include <cmath>

#include "platform/audio/audio_format.h"

namespace engine {

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  // Parents are shared pointers set at construction, so the chain cannot loop.
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_.get()) gain *= DbToGain(g->volumeDb_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // Master must be the first entry: Master() returns the front, and AddGroup falls back on it.
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault() {
  auto mixer = std::make_shared<AudioMixer>("GameMixer");
  mixer->ExposeVolume("MasterVolume", mixer->Master());
  mixer->ExposeVolume("MusicVolume", mixer->AddGroup("Music"));
  mixer->ExposeVolume("SFXVolume", mixer->AddGroup("SFX"));
  return mixer;
}

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name, AudioMixerGroupPtr parent) {
  auto group = std::make_shared<AudioMixerGroup>(std::move(name), parent ? std::move(parent) : Master());
  groups_.push_back(group);
  return group;
}

AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->Name() == name) return g;
  return nullptr;
}

bool AudioMixer::ExposeVolume(std::string param, AudioMixerGroupPtr group) {
  if (param.empty() || !group || exposed_.contains(param)) return false;
  exposed_.emplace(std::move(param), std::move(group));
  return true;
}

bool AudioMixer::SetFloat(std::string_view param, float value) {
  const auto it = exposed_.find(param);
  if (it == exposed_.end() || std::isnan(value)) return false;
  it->second->SetVolumeDb(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view param, float& value) const {
  const auto it = exposed_.find(param);
  if (it == exposed_.end()) return false;
  value = it->second->VolumeDb();
  return true;
}

}  // namespace engine
