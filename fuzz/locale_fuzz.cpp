// A locale file of data/locales.

#include "fuzz_support.h"
#include "toolkit/localization/locales_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  return 0;
}

// The whole input is the file, with no selector byte, so an empty input also reaches the parser,
// as empty text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    (void)toolkit::LocalesLoader::ParseLocale(tilerush::fuzz::Text(data, size), "locales/fuzz.json");
  } catch (const toolkit::JsonError&) {
  }
  return 0;
}
