#pragma once
// Writing clips as WAV files (16-bit PCM, stereo, 48 kHz): the format every
// player and editor reads, for listening to what the game synthesizes.
// Reading goes through AudioClip::LoadWav.

#include <filesystem>
#include <string>

#include "platform/audio/audio_clip.h"

namespace engine {

/// Writes `clip` to `path`, replacing the file. Samples beyond [-1, 1] are
/// clipped. Returns an empty string on success, otherwise a message naming the
/// file and the reason.
std::string WriteWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace engine
