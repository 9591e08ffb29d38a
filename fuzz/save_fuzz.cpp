// The save reader: parse, read (leniently, as the game reads a player's file), write,
// read again: the two records write the same text.

#include <cstdlib>

#include "app/saved_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tilerush::SavedData;
  tilerush::fuzz::ReadParsed(tilerush::fuzz::Text(data, size), [](const toolkit::OrderedJson& j) {
    SavedData first;
    {
      toolkit::JsonRepairs repairs;
      ReadJson(j, first);
    }
    toolkit::OrderedJson written;
    to_json(written, first);
    const std::string text = written.dump();
    SavedData second;
    ReadJson(toolkit::ParseJsonStrict(text), second);  // strictly: what the game writes needs no repair
    toolkit::OrderedJson again;
    to_json(again, second);
    if (again.dump() != text) std::abort();
  });
  return 0;
}
