/*
 * Builds the complete file in memory, a 44-byte header followed by the samples, then writes it in
 * one call. The Put helpers emit the low byte first whatever the host's byte order, and failures
 * to create or write the file come back as text.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/audio/audio_format.h"

namespace engine {

namespace {

void Put16(std::vector<char>& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<char>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::string WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
  const auto samples = clip.Samples();
  const uint64_t dataBytes = samples.size() * sizeof(int16_t);
  // The RIFF size field is 32 bits and counts the data plus the 36 header bytes that follow it.
  if (dataBytes > 0xffffffffull - 36) return "WAV file '" + path.string() + "': clip too long for the format";

  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  Put32(out, static_cast<uint32_t>(36 + dataBytes));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, kChannels);
  Put32(out, kSampleRate);
  Put32(out, kSampleRate * kChannels * 2);
  Put16(out, kChannels * 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, static_cast<uint32_t>(dataBytes));
  for (const float s : samples) {
    // Clamping must precede the conversion, because a larger value would not fit in 16 bits. Full
    // scale maps to 32767 and -32767.
    const float clipped = std::clamp(s, -1.0f, 1.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0f))));
  }

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return "WAV file '" + path.string() + "': cannot create it: " + std::strerror(errno);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Closing flushes buffered bytes, so the check below also catches errors that only appear then.
  file.close();
  if (!file) return "WAV file '" + path.string() + "': write failed: " + std::strerror(errno);
  return {};
}

}  // namespace engine
