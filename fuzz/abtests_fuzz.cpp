// The A/B files: the first byte picks the cohorts (even) or the features (odd) reader.

#include "fuzz_support.h"
#include "toolkit/abtests/ab_tests_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text = tilerush::fuzz::Text(data + 1, size - 1);
  try {
    if (data[0] % 2 == 0) {
      (void)toolkit::ABTestsLoader::ParseCohorts(text, "cohorts.json");
    } else {
      (void)toolkit::ABTestsLoader::ParseFeatures(text, "features.json");
    }
  } catch (const toolkit::ABTestsDataError&) {
  }
  return 0;
}
