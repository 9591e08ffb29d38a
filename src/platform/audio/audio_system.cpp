/*
 * Turns the playing sources into mixed stereo blocks and passes them to the tap and the output
 * device. LateFrame converts elapsed real time into a frame count; Mix then builds voices from the
 * sources, advances and renders them, limits the sum and writes the positions back. Sources own
 * their play position between mixes, while voices are rebuilt for each one and paired with sources
 * by index. Time moves on in the same way without a device or an enabled listener.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_format.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/math/vector.h"
#include "platform/scene/transform.h"

namespace engine {

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(Options options) {
  // The output stays null when Open gives none; LateFrame then still mixes but queues nothing.
  if (options.openDevice) output_ = AudioOutput::Open();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::OpenDevice() {
  if (!output_) output_ = AudioOutput::Open();
}

void AudioSystem::AddSource(AudioSource& source) {
  // A source listed twice would get two voices and sound twice as loud, so a repeated call adds
  // nothing.
  for (const auto& s : sources_)
    if (s == &source) return;
  sources_.emplace_back(&source);
}

void AudioSystem::AddListener(AudioListener& listener) {
  for (const auto& l : listeners_)
    if (l == &listener) return;
  listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
  // Also sweeps out references whose listener is gone.
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return l == &listener || !l; });
}

const AudioListener* AudioSystem::FirstListener() const {
  for (const auto& l : listeners_)
    if (const AudioListener* listener = l.Get(); listener != nullptr && listener->IsActiveAndEnabled())
      return listener;
  return nullptr;
}

bool AudioSystem::Audible() const {
  return FirstListener() != nullptr;
}

size_t AudioSystem::PlayingCount() const {
  size_t n = 0;
  for (const auto& s : sources_)
    if (const AudioSource* source = s.Get(); source != nullptr && source->IsPlaying()) ++n;
  return n;
}

void AudioSystem::SpatialGains(const AudioSource& source, float& left, float& right) const {
  const float blend = Mathf::Clamp01(source.spatialBlend);
  const AudioListener* listener = FirstListener();
  // Leaves both gains untouched here, so the caller must set them to 1 first.
  if (blend <= 0.0f || listener == nullptr) return;
  const Vector3 offset = source.GetTransform().Position() - listener->GetTransform().Position();
  const float nearest = std::isfinite(source.minDistance)
                            ? std::clamp(source.minDistance, kMinDistance, kMaxDistance)
                            : kMinDistance;
  // Distance never drops below the near limit, so the roll-off peaks at 1: a minimum of 2 heard
  // from 8 away gives 0.25.
  const float distance = std::clamp(offset.Magnitude(), nearest, kMaxDistance);
  const float rollOff = nearest / distance;
  // Equal-power placement; straight ahead keeps both sides at 1.
  const float side =
      distance > 1e-4f
          ? Mathf::Clamp(Vector3::Dot(offset.Normalized(), listener->GetTransform().Right()), -1.0f, 1.0f)
          : 0.0f;
  // Maps side -1..1 to an angle of 0..90 degrees. Side 0 gives 45 degrees, where cosine times the
  // root of 2 is 1; fully right gives 0 on the left and about 1.41 on the right.
  const float angle = (side + 1.0f) * Mathf::PI / 4.0f;
  const float spatialLeft = rollOff * std::cos(angle) * std::sqrt(2.0f);
  const float spatialRight = rollOff * std::sin(angle) * std::sqrt(2.0f);
  left = Mathf::LerpUnclamped(1.0f, spatialLeft, blend);
  right = Mathf::LerpUnclamped(1.0f, spatialRight, blend);
}

void AudioSystem::BuildVoices() {
  // Must come before the voices are built: the loop below dereferences every entry, and WriteBack
  // relies on voice i belonging to source i.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s || !s->IsPlaying(); });
  // No enabled listener zeroes the gains but keeps the voices, so positions still advance.
  const float master = Audible() ? 1.0f : 0.0f;
  voices_.clear();
  for (const auto& ref : sources_) {
    const AudioSource& source = *ref;
    MixVoice v;
    v.position = source.playback_.position;
    // Pitch -1 becomes 0, 20 becomes 16, and a non-finite value plays at 1.
    v.step = std::isfinite(source.pitch) ? std::clamp(static_cast<double>(source.pitch), 0.0, 16.0) : 1.0;
    v.loop = source.loop;
    const float volume = std::isfinite(source.volume) ? Mathf::Clamp01(source.volume) : 0.0f;
    const float group = source.outputAudioMixerGroup ? source.outputAudioMixerGroup->EffectiveGain() : 1.0f;
    float left = 1.0f, right = 1.0f;
    SpatialGains(source, left, right);
    v.gainLeft = volume * group * master * left;
    v.gainRight = volume * group * master * right;
    // A clip not made yet is not made for a voice nobody hears (the music under a
    // muted game): it plays on silently until it is made or heard.
    if (source.clip) {
      if (v.gainLeft == 0.0f && v.gainRight == 0.0f && !source.clip->Ready())
        v.silentFrames = source.clip->Frames();
      else
        v.samples = source.clip->Samples();
    }
    // A source without a clip yields a voice of zero frames, which the mix ends at once and
    // WriteBack then stops.
    voices_.push_back(v);
  }
}

void AudioSystem::WriteBack() {
  for (size_t i = 0; i < voices_.size(); ++i) {
    AudioSource* source = sources_[i].Get();
    if (source == nullptr) continue;
    if (voices_[i].ended) {
      source->playback_.playing = false;
      // Rewinds as well, so a finished source does not keep a position at the clip's end.
      source->playback_.position = 0.0;
    } else {
      source->playback_.position = voices_[i].position;
    }
  }
}

std::span<const float> AudioSystem::Mix(int64_t frames) {
  frames = std::max<int64_t>(frames, 0);
  BuildVoices();
  const int64_t skipped = frames > kMaxMixFrames ? frames - kMaxMixFrames : 0;
  // The excess is skipped before rendering, so the block holds the newest part of a long stall and
  // the positions still cover all of it.
  if (skipped > 0)
    for (MixVoice& v : voices_) AdvanceVoice(v, skipped);
  block_.assign(static_cast<size_t>((frames - skipped) * kChannels), 0.0f);
  MixVoices(voices_, block_);
  limiter_.Process(block_);
  WriteBack();
  // This is a view of block_, which the next Mix overwrites.
  return block_;
}

void AudioSystem::LateFrame(Scene& scene) {
  if (!listenersFound_) {
    // Listeners enabled before the system was added never told it.
    listenersFound_ = true;
    std::vector<AudioListener*> found;
    scene.FindObjectsOfType(found);
    for (AudioListener* l : found)
      if (l->IsActiveAndEnabled()) AddListener(*l);
  }
  // Carries the fraction of a frame over: 0.0101 s is 484.8 frames, so 484 are mixed now and 0.8
  // is added to the next call. Dropping it would let playback lag behind real time.
  frameDebt_ += static_cast<double>(scene.Time().UnscaledDeltaTime()) * kSampleRate;
  const int64_t frames = static_cast<int64_t>(frameDebt_);
  frameDebt_ -= static_cast<double>(frames);
  // With sources listed, even zero frames go through Mix, which drops the stopped ones.
  if (frames == 0 && sources_.empty()) return;
  const std::span<const float> block = Mix(frames);
  if (tap_) tap_(block);
  if (output_ && !block.empty()) output_->Queue(block);
}

}  // namespace engine
