// The sounds' file, read from a content folder as the game reads it: every clip it
// names is a WAV file of the folder (one real one lies there, "clip") or a built-in
// sound; a name that would leave the folder is a fault.

#include "content/sounds_reader.h"
#include "fuzz_support.h"

namespace {

/// A quarter of a second of a 440 Hz tone, 16-bit mono at 8 kHz.
void WriteClip(const std::filesystem::path& file) {
  std::string pcm;
  for (int i = 0; i < 2000; ++i) {
    const int16_t v = static_cast<int16_t>((i % 18 < 9 ? 1 : -1) * 8000);
    pcm += static_cast<char>(v & 0xff);
    pcm += static_cast<char>((v >> 8) & 0xff);
  }
  const auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  const std::string wav = "RIFF" + u32(36 + static_cast<uint32_t>(pcm.size())) + "WAVEfmt " + u32(16) +
                          std::string("\x01\x00\x01\x00", 4) + u32(8000) + u32(16000) +
                          std::string("\x02\x00\x10\x00", 4) + "data" +
                          u32(static_cast<uint32_t>(pcm.size())) + pcm;
  tilerush::fuzz::WriteInput(file, reinterpret_cast<const uint8_t*>(wav.data()), wav.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  WriteClip(tilerush::fuzz::ScratchFolder() / "audio" / "clip.wav");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = tilerush::fuzz::ScratchFolder();
  tilerush::fuzz::WriteInput(dir / tilerush::content::kSoundsFile, data, size);
  tilerush::content::Report report;
  static const toolkit::GameSounds builtIn = toolkit::GameSounds::Make();
  (void)tilerush::content::LoadGameAudio(dir, report, builtIn);
  return 0;
}
