// WAV decoding: any bytes are a clip of the mix format or a refusal naming the
// reason; a clip holds whole stereo frames of finite samples.

#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/audio/audio_clip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::AudioClipResult result =
      engine::AudioClip::DecodeWav("fuzz", tilerush::fuzz::Text(data, size), "WAV file 'fuzz'");
  if (!result) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  for (const float s : result.clip->Samples())
    if (!std::isfinite(s)) std::abort();
  return 0;
}
