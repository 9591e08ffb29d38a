#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/audio/audio_format.h"
#include "platform/storage/storage.h"

namespace engine {

namespace {

void RequireFinite(const std::string& name, std::span<const float> samples) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (!std::isfinite(samples[i]))
      throw std::invalid_argument("audio clip '" + name + "': sample " + std::to_string(i) +
                                  " is not a finite number");
}

// SDL frees the WAV buffer and the stream through these on every path.
struct WavBuffer {
  Uint8* data = nullptr;
  ~WavBuffer() { SDL_FreeWAV(data); }
};
struct StreamHandle {
  SDL_AudioStream* stream = nullptr;
  ~StreamHandle() { SDL_FreeAudioStream(stream); }
};

/// Why the RIFF chunks of `bytes` cannot be trusted, or "" when each fits in the file.
/// SDL allocates what a chunk's header declares before it reads: 60 bytes declaring a
/// 4 GB data chunk would ask for 4 GB.
std::string RiffFault(std::string_view bytes) {
  const auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return "not a WAV file (no RIFF/WAVE header)";
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint64_t length = u32(at + 4);
    const uint64_t left = bytes.size() - (at + 8);
    if (length > left)
      return "its \"" + std::string(bytes.substr(at, 4)) + "\" chunk declares " + std::to_string(length) +
             " bytes where " + std::to_string(left) + " are left (a damaged or cut file)";
    at += 8 + static_cast<size_t>(length) + (length & 1);
  }
  return {};
}

}  // namespace

AudioClipPtr AudioClip::FromStereo(std::string name, std::vector<float> interleaved) {
  if (interleaved.size() % 2 != 0)
    throw std::invalid_argument("audio clip '" + name + "': an odd number of samples (" +
                                std::to_string(interleaved.size()) + ") is not interleaved stereo");
  RequireFinite(name, interleaved);
  return AudioClipPtr(new AudioClip(std::move(name), std::move(interleaved)));
}

AudioClipPtr AudioClip::Deferred(std::string name, int64_t frames, std::function<std::vector<float>()> make) {
  if (frames < 0 || !make)
    throw std::invalid_argument("audio clip '" + name + "': a deferred clip needs a length and a maker");
  return AudioClipPtr(new AudioClip(std::move(name), frames, std::move(make)));
}

void AudioClip::Prepare() const {
  if (ready_.load(std::memory_order_acquire)) return;
  std::call_once(made_, [this] {
    std::vector<float> samples = make_();
    if (samples.size() != static_cast<size_t>(frames_) * 2)
      throw std::invalid_argument("audio clip '" + name_ + "': made " + std::to_string(samples.size()) +
                                  " samples where " + std::to_string(frames_) +
                                  " stereo frames were declared");
    RequireFinite(name_, samples);
    samples_ = std::move(samples);
    make_ = nullptr;
    ready_.store(true, std::memory_order_release);
  });
}

AudioClipPtr AudioClip::FromMono(std::string name, std::span<const float> mono) {
  std::vector<float> stereo(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
  return FromStereo(std::move(name), std::move(stereo));
}

double AudioClip::Length() const {
  return static_cast<double>(Frames()) / kSampleRate;
}

AudioClipResult AudioClip::LoadWav(const std::string& path) {
  const std::string where = "WAV file '" + path + "'";
  // Read like every other file: a regular file of bounded size, never a FIFO.
  const auto bytes = Storage::ReadText(path, kMaxWavBytes);
  if (!bytes) return {nullptr, where + ": " + bytes.Error()};
  return DecodeWav(std::filesystem::path(path).stem().string(), bytes.Value(), where);
}

AudioClipResult AudioClip::DecodeWav(std::string name, std::string_view bytes, const std::string& where) {
  if (bytes.size() > kMaxWavBytes) return {nullptr, where + ": too large to play"};
  if (std::string fault = RiffFault(bytes); !fault.empty()) return {nullptr, where + ": " + fault};
  SDL_AudioSpec header{};
  WavBuffer wav;
  Uint32 length = 0;
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (in == nullptr || SDL_LoadWAV_RW(in, 1, &header, &wav.data, &length) == nullptr)
    return {nullptr, where + ": " + SDL_GetError()};
  if (header.channels != 1 && header.channels != 2)
    return {nullptr,
            where + ": " + std::to_string(header.channels) + " channels (only mono and stereo are played)"};
  if (length > static_cast<Uint32>(INT32_MAX / 2)) return {nullptr, where + ": too large to play"};
  // Rates outside what recorders write would make the resampler's padding or
  // output huge from a few bytes of header.
  if (header.freq < 1000 || header.freq > 384000)
    return {nullptr, where + ": invalid sample rate " + std::to_string(header.freq)};

  StreamHandle convert{
      SDL_NewAudioStream(header.format, header.channels, header.freq, AUDIO_F32SYS, kChannels, kSampleRate)};
  if (convert.stream == nullptr) return {nullptr, where + ": cannot convert its format: " + SDL_GetError()};
  // The resampler holds back the last part of its input until more arrives:
  // a tenth of a second of silence behind the sound pushes all of it through,
  // and the result is cut back to the sound's own length.
  const int frameBytes = SDL_AUDIO_BITSIZE(header.format) / 8 * header.channels;
  const int64_t inFrames = length / frameBytes;
  const int64_t outFrames = inFrames * kSampleRate / header.freq;
  if (outFrames > int64_t{kMaxClipSeconds} * kSampleRate)
    return {nullptr, where + ": longer than " + std::to_string(kMaxClipSeconds) + " seconds"};
  const std::vector<Uint8> padding(static_cast<size_t>(header.freq / 10 + 1) * frameBytes, header.silence);
  if (SDL_AudioStreamPut(convert.stream, wav.data, static_cast<int>(inFrames * frameBytes)) != 0 ||
      SDL_AudioStreamPut(convert.stream, padding.data(), static_cast<int>(padding.size())) != 0 ||
      SDL_AudioStreamFlush(convert.stream) != 0)
    return {nullptr, where + ": conversion failed: " + SDL_GetError()};

  // The stream hands out its resampled data in pieces: read until it is empty.
  std::vector<float> samples;
  std::vector<float> chunk(8192);
  for (;;) {
    const int got =
        SDL_AudioStreamGet(convert.stream, chunk.data(), static_cast<int>(chunk.size() * sizeof(float)));
    if (got < 0) return {nullptr, where + ": conversion failed: " + SDL_GetError()};
    if (got == 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + got / static_cast<int>(sizeof(float)));
  }
  samples.resize(std::min(samples.size() / 2, static_cast<size_t>(outFrames)) * 2);
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0.0f;  // a float WAV may carry NaNs; they would poison the whole mix
  return {AudioClipPtr(new AudioClip(std::move(name), std::move(samples))), {}};
}

}  // namespace engine
