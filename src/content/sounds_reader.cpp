/*
 * Chooses the clip and volume of each game sound: built-in defaults first, then whatever the
 * sounds file overrides. LoadGameAudio fills a complete set from the built-in clips, reads the
 * file over a copy of it, and takes the copy only if the whole file was read. A JsonError becomes
 * one fault in the report and the defaults are returned, so the caller gets a full set either way.
 */
#include "content/sounds_reader.h"

#include "content/json_values.h"
#include "platform/storage/storage.h"
#include "toolkit/audio/game_sounds.h"

namespace tilerush::content {
namespace {

// A file wins over a built-in clip of the same name: "coin" tries coin.wav in the folder first. A
// file that exists but does not load is a fault and does not fall back to the built-in one.
engine::AudioClipPtr Clip(const std::string& name, const std::filesystem::path& dir,
                          const toolkit::GameSounds& builtIn) {
  // A clip's name comes from sounds.json: it stays inside the sounds' folder.
  const auto inside = engine::Storage::PathInside(dir, name + ".wav");
  if (!inside) throw JsonError("", inside.Error());
  const std::filesystem::path& file = inside.Value();
  // With an error_code, exists returns false on a failure instead of throwing filesystem_error,
  // which the JsonError handler in LoadGameAudio would not catch.
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    engine::AudioClipResult loaded = engine::AudioClip::LoadWav(file.string());
    if (!loaded) throw JsonError("", loaded.error);
    return loaded.clip;
  }
  for (const engine::AudioClipPtr& clip : builtIn.All())
    if (clip->Name() == name) return clip;
  throw JsonError("", "no sound named \"" + name + "\" (no " + file.filename().string() +
                          " and no built-in sound of that name)");
}

}  // namespace

GameAudioSounds LoadGameAudio(const std::filesystem::path& contentDir, Report& report) {
  // The temporary set lives until the inner call has returned, so passing it by reference is
  // enough.
  return LoadGameAudio(contentDir, report, toolkit::GameSounds::Make());
}

GameAudioSounds LoadGameAudio(const std::filesystem::path& contentDir, Report& report,
                              const toolkit::GameSounds& builtIn) {
  GameAudioSounds out;
  const auto fallback = [&builtIn](GameSound& s, const engine::AudioClipPtr& clip, float volume) {
    s.clip = clip;
    s.volume = volume;
  };
  fallback(out.tileTaken, builtIn.tileTaken, 0.45f);
  out.tileTaken.risingPitch = true;
  fallback(out.bridgeTile, builtIn.coinArrival, 0.35f);
  fallback(out.doorOpen, builtIn.doorOpen, 0.8f);
  fallback(out.stun, builtIn.stun, 0.8f);
  fallback(out.wave, builtIn.waveLaunch, 0.7f);
  fallback(out.victory, builtIn.victory, 0.9f);
  fallback(out.defeat, builtIn.defeat, 0.9f);
  fallback(out.click, builtIn.buttonClick, 0.7f);
  fallback(out.coinCollect, builtIn.coin, 0.6f);
  fallback(out.coinLand, builtIn.coinArrival, 0.3f);
  fallback(out.music, builtIn.musicLoop, 0.35f);
  const std::filesystem::path dir = contentDir / "audio";
  try {
    const Json j = LoadJsonFile(contentDir / kSoundsFile);
    // One sound: its clip, and the defaults above where it says nothing.
    const auto sound = [&](const char* member, GameSound& target) {
      return Optional(member, target, [&dir, &builtIn, defaults = target](const Json& e) {
        GameSound s = defaults;
        std::string clip;
        ReadMembers(e, {
                           Required("clip", clip, AsString),
                           Optional("volume", s.volume, Ratio("volume")),
                           Optional("risingPitch", s.risingPitch, AsBool),
                       });
        s.clip = Clip(clip, dir, builtIn);
        return s;
      });
    };
    // Reading into a copy keeps the result whole: a fault in "music" must not leave the sounds
    // read before it changed and the rest at their defaults.
    GameAudioSounds read_ = out;
    ReadMembers(j, {
                       Ignored("comment"),
                       sound("tileTaken", read_.tileTaken),
                       sound("bridgeTile", read_.bridgeTile),
                       sound("doorOpen", read_.doorOpen),
                       sound("stun", read_.stun),
                       sound("wave", read_.wave),
                       sound("victory", read_.victory),
                       sound("defeat", read_.defeat),
                       sound("click", read_.click),
                       sound("coinCollect", read_.coinCollect),
                       sound("coinLand", read_.coinLand),
                       sound("music", read_.music),
                       Optional("rivalVolume", read_.rivalVolume, Ratio("rivalVolume")),
                       Optional("rivalTileGap", read_.rivalTileGap, NonNegative("rivalTileGap")),
                       Optional("rivalDistance", read_.rivalDistance, Positive("rivalDistance")),
                   });
    out = read_;
  } catch (const JsonError& e) {
    report.Fault(kSoundsFile, e.Pointer(), e.Reason());
  }
  return out;
}

}  // namespace tilerush::content
