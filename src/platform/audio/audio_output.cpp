/*
 * Opens the SDL device and feeds its queue with mixed blocks. Open sets a process-wide flag that
 * the destructor clears, so one output exists at a time. Queue measures what is still unplayed,
 * then pads with silence or trims the block to stay within the two limits.
 */
#include "platform/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/audio_format.h"
#include "platform/log/log.h"

namespace engine {

namespace {
bool outputOpen = false;
bool failureReported = false;
constexpr int64_t kFrameBytes = kChannels * static_cast<int64_t>(sizeof(float));

std::unique_ptr<AudioOutput> Fail(const std::string& reason) {
  if (!failureReported) {
    failureReported = true;
    Log::Warning("Audio: no output device (" + reason + "); the game runs silent");
  }
  return nullptr;
}
}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open() {
  if (outputOpen) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(SDL_GetError());
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 512;
  want.callback = nullptr;  // queue mode: SDL drains what Queue hands over
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants behind the queue.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    // Copied before the subsystem is closed, since later SDL calls may replace the error text.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Fail(reason);
  }
  outputOpen = true;
  // SDL opens devices paused; playback starts here.
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<AudioOutput>(new AudioOutput(device));
}

AudioOutput::~AudioOutput() {
  // Cleared ahead of the early return, so a later Open can succeed even if SDL was shut down
  // first.
  outputOpen = false;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;  // the host shut SDL down first
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int64_t AudioOutput::QueuedFrames() const {
  return SDL_GetQueuedAudioSize(device_) / kFrameBytes;
}

void AudioOutput::Queue(std::span<const float> samples) {
  int64_t queued = QueuedFrames();
  // With 600 frames queued, 1000 frames of silence go in ahead of the block, bringing the queue to
  // 1600.
  if (queued < kCushionFrames) {
    const std::vector<float> silence(static_cast<size_t>((kCushionFrames - queued) * kChannels), 0.0f);
    SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
    queued = kCushionFrames;
  }
  const int64_t frames = static_cast<int64_t>(samples.size()) / kChannels;
  const int64_t room = std::max<int64_t>(0, kMaxQueuedFrames - queued);
  const int64_t keep = std::min(frames, room);
  if (keep == 0) return;
  // Skips the oldest frames: with 7000 queued there is room for 200, so a block of 800 starts at
  // its frame 600.
  const float* start = samples.data() + (frames - keep) * kChannels;
  SDL_QueueAudio(device_, start, static_cast<Uint32>(keep * kFrameBytes));
}

}  // namespace engine
