// The content readers of the designers' small files. The first byte picks the reader,
// the rest is the file: 0 core definitions, 1 progression, 2 player, 3 AI,
// 4 character effects, 5 ads settings. Section files and layouts have targets of
// their own (they build scene objects).

#include "content/ads_settings.h"
#include "content/characters_reader.h"
#include "content/core_def_reader.h"
#include "content/json_values.h"
#include "content/progression_reader.h"
#include "core/section.h"
#include "fuzz_support.h"
#include "platform/scene/scene.h"

namespace {

using tilerush::content::Json;

tilerush::content::LayerTable& Layers() {
  static tilerush::content::LayerTable layers =
      tilerush::content::ReadCoreDef(
          tilerush::content::LoadJsonFile(tilerush::fuzz::StarterData() / "core/core_def.json"))
          .arena.layers;
  return layers;
}

/// One template stands for every section a progression names.
engine::Ref<tilerush::Section> AnySection() {
  static engine::Scene scene;
  static engine::Ref<tilerush::Section> section(
      scene.CreateGameObject("Section").AddComponent<tilerush::Section>());
  return section;
}

void Read(uint8_t reader, const Json& j) {
  namespace content = tilerush::content;
  switch (reader % 6) {
    case 0:
      (void)content::ReadCoreDef(j);
      break;
    case 1: {
      // Every name resolves but "missing"; each pool folder lists two names.
      const content::SectionResolver resolve = [](const std::string& name) {
        return name == "missing" ? engine::Ref<tilerush::Section>() : AnySection();
      };
      const content::SectionDirLister list = [](const std::string&) {
        return std::vector<std::string>{"meadow", "missing"};
      };
      (void)content::ReadProgression(j, resolve, list);
      break;
    }
    case 2:
    case 3: {
      content::CharacterDesc desc;
      desc.isPlayer = reader % 6 == 2;
      content::ReadCharacter(j, Layers(), desc);
      break;
    }
    case 4: {
      content::CharactersDesc desc;
      content::ReadCharacterEffects(j, desc);
      break;
    }
    default:
      (void)content::ReadAdsSettings(j);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  (void)Layers();
  (void)AnySection();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tilerush::fuzz::ReadParsed(tilerush::fuzz::Text(data + 1, size - 1),
                             [reader = data[0]](const Json& j) { Read(reader, j); });
  return 0;
}
