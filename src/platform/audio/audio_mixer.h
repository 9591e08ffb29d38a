#pragma once
// AudioMixer: a tree of named groups whose volumes (in dB) multiply down the
// tree, and volume parameters exposed by name.
//
//   AudioMixer::CreateDefault()       Master with Music and SFX under it; exposed
//                                     "MasterVolume", "MusicVolume", "SFXVolume"
//   AddGroup(name, parent)            a new group (under Master by default)
//   FindGroup(name), Master()         groups by name
//   ExposeVolume(param, group)        makes a group's volume reachable by name
//   SetFloat(param, dB), GetFloat     the exposed parameters; false for unknown names
//
// A group's volume is stored as set (so -100 reads back as -100); it is heard
// through DbToGain, where -80 dB and below is silence. Sources name their output
// group (`AudioSource::outputAudioMixerGroup`); no group means straight to Master.
// Main thread only: the mix reads the gains there, never on the audio thread.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup;
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, AudioMixerGroupPtr parent)
      : name_(std::move(name)), parent_(std::move(parent)) {}

  const std::string& Name() const { return name_; }
  const AudioMixerGroupPtr& Parent() const { return parent_; }
  float VolumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db) { volumeDb_ = db; }
  /// The linear gain heard through this group: its volume and every parent's.
  float EffectiveGain() const;

 private:
  std::string name_;
  AudioMixerGroupPtr parent_;
  float volumeDb_ = 0.0f;
};

class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "Mixer");
  /// The game's mixer: Master, with Music and SFX under it, each volume exposed
  /// as "<group>Volume".
  static std::shared_ptr<AudioMixer> CreateDefault();

  const std::string& Name() const { return name_; }
  const AudioMixerGroupPtr& Master() const { return groups_.front(); }
  /// A new group under `parent` (Master when empty). Names need not be unique,
  /// but FindGroup returns the first.
  AudioMixerGroupPtr AddGroup(std::string name, AudioMixerGroupPtr parent = nullptr);
  /// The first group of that name, or nullptr.
  AudioMixerGroupPtr FindGroup(std::string_view name) const;
  const std::vector<AudioMixerGroupPtr>& Groups() const { return groups_; }

  /// Exposes `group`'s volume as `param`. False (and nothing changes) when the
  /// name is empty or taken, or the group is missing.
  bool ExposeVolume(std::string param, AudioMixerGroupPtr group);
  /// Sets an exposed parameter in dB. False for an unknown name or a NaN value,
  /// which changes nothing.
  bool SetFloat(std::string_view param, float value);
  /// Reads an exposed parameter into `value`; false (value untouched) for an unknown name.
  bool GetFloat(std::string_view param, float& value) const;

 private:
  std::string name_;
  std::vector<AudioMixerGroupPtr> groups_;  ///< Master first
  std::map<std::string, AudioMixerGroupPtr, std::less<>> exposed_;
};

}  // namespace engine
