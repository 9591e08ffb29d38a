#include "platform/storage/player_prefs.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/core/scene_state.h"
#include "platform/log/log.h"
#include "platform/storage/json_parse.h"
#include "platform/storage/storage.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The current scene's copy of the file (see Storage's folder): a new scene starts with
// the one it was made from.
struct PrefsState {
  static constexpr bool kInherited = true;
  bool loaded = false;
  bool unsaved = false;  ///< the last write failed: memory is ahead of the file
  Json values = Json::object();
};

PrefsState& S() {
  return SceneState::Current().Service<PrefsState>();
}

std::string Quoted(const std::filesystem::path& p) {
  return "\"" + p.string() + "\"";
}

/// A preferences file is a few hundred bytes; anything this large was not written by the game.
constexpr size_t kMaxFileSize = size_t{1} << 20;

/// Why `text` is not a preferences file, or empty when it is one (then `out` holds it).
/// A key given twice is a fault: JSON readers disagree on which value wins, so such a
/// file is as doubtful as a broken one.
std::string ParsePrefs(const std::string& text, Json& out) {
  try {
    Json parsed = ParseJsonChecked<Json>(text);
    if (!parsed.is_object()) return std::string("expected a JSON object, found ") + parsed.type_name();
    out = std::move(parsed);
    return {};
  } catch (const JsonParseFault& e) {
    if (e.duplicate) return "key \"" + *e.duplicate + "\" is given twice";
    return e.reason;
  }
}

/// Why the file at `path` cannot be read as preferences, or empty (then `out` holds them).
/// A missing file is no fault: `missing` says so.
std::string ReadPrefs(const std::filesystem::path& path, Json& out, bool& missing) {
  auto text = Storage::ReadText(path, kMaxFileSize);
  missing = text.Status() == StorageStatus::Missing;
  if (missing) return {};
  return text ? ParsePrefs(text.Value(), out) : text.Error();
}

void SetAsideDamaged(const std::filesystem::path& path, const std::string& reason) {
  auto aside = Storage::KeepAside(path);
  const std::string fate =
      aside ? "kept aside as " + Quoted(aside.Value()) : "could not be kept aside (" + aside.Error() + ")";
  Log::Error("player preferences " + Quoted(path) + " are damaged: " + reason + "; the file " + fate +
             "; starting with empty preferences");
}

void Load(PrefsState& s) {
  s.loaded = true;
  s.unsaved = false;
  s.values = Json::object();
  std::filesystem::path file;
  if (auto path = Storage::PathFor(PlayerPrefs::kFileName)) {
    file = std::move(path).Value();
  } else {
    Log::Error("player preferences are kept in memory only: " + path.Error());
    // A folder that cannot be written to may still hold them: read them, so that
    // they count and a later write does not replace them with less.
    auto folder = Storage::ResolveDataFolder();
    if (path.Status() != StorageStatus::Unwritable || !folder) return;
    file = std::move(folder).Value() / PlayerPrefs::kFileName;
  }
  bool missing = false;
  const std::string reason = ReadPrefs(file, s.values, missing);
  if (!reason.empty()) SetAsideDamaged(file, reason);
}

PrefsState& Loaded() {
  PrefsState& s = S();
  if (!s.loaded) Load(s);
  return s;
}

void Write(PrefsState& s) {
  s.unsaved = true;
  auto path = Storage::PathFor(PlayerPrefs::kFileName);
  if (!path) {
    Log::Error("cannot save player preferences: " + path.Error());
    return;
  }
  // Every string was checked on the way in; "replace" only guards against a
  // throw should one ever slip through.
  const std::string text = s.values.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (auto written = Storage::WriteTextAtomic(path.Value(), text); !written) {
    Log::Error("cannot save player preferences: " + written.Error());
    return;
  }
  s.unsaved = false;
}

/// Stores `value` under `key`; writes only when something changed or an
/// earlier write is still owed.
void Put(std::string_view key, Json value) {
  PrefsState& s = Loaded();
  const std::string k(key);
  auto it = s.values.find(k);
  if (it != s.values.end() && *it == value && it->type() == value.type() && !s.unsaved) return;
  s.values[k] = std::move(value);
  Write(s);
}

bool IsJsonText(std::string_view text) {
  try {
    (void)Json(std::string(text)).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

/// How a refused key is named in the log: itself when printable as JSON text.
std::string KeyLabel(std::string_view key) {
  return IsJsonText(key) ? "key \"" + std::string(key) + "\"" : "a key that is not UTF-8";
}

bool CheckText(std::string_view key, std::string_view value) {
  if (IsJsonText(key) && IsJsonText(value)) return true;
  Log::Error("player preferences accept only UTF-8 text; the value for " + KeyLabel(key) + " was refused");
  return false;
}

const Json* Find(std::string_view key) {
  const PrefsState& s = Loaded();
  auto it = s.values.find(std::string(key));
  return it != s.values.end() ? &*it : nullptr;
}

}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Json* v = Find(key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (CheckText(key, value)) Put(key, Json(std::string(value)));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const Json* v = Find(key);
  if (v == nullptr || !v->is_number_integer()) return defaultValue;
  constexpr auto kMax = std::numeric_limits<int32_t>::max();
  constexpr auto kMin = std::numeric_limits<int32_t>::min();
  if (v->is_number_unsigned()) {
    const auto u = v->get<uint64_t>();
    return u <= static_cast<uint64_t>(kMax) ? static_cast<int>(u) : defaultValue;
  }
  const auto i = v->get<int64_t>();
  return i >= kMin && i <= kMax ? static_cast<int>(i) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (CheckText(key, {})) Put(key, Json(value));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const Json* v = Find(key);
  if (v == nullptr || !v->is_number_float()) return defaultValue;
  // A hand-edited 1e300 would not fit: converting it would be undefined.
  const double d = v->get<double>();
  return std::isfinite(d) && std::fabs(d) <= FLT_MAX ? static_cast<float>(d) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("player preferences cannot store a NaN or infinite float; the value for " + KeyLabel(key) +
               " was refused");
    return;
  }
  if (CheckText(key, {})) Put(key, Json(static_cast<double>(value)));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  PrefsState& s = Loaded();
  if (s.values.erase(std::string(key)) == 0 && !s.unsaved) return;
  Write(s);
}

void PlayerPrefs::DeleteAll() {
  PrefsState& s = Loaded();
  if (s.values.empty() && !s.unsaved) return;
  s.values = Json::object();
  Write(s);
}

void PlayerPrefs::Save() {
  PrefsState& s = Loaded();
  if (s.unsaved) Write(s);
}

void PlayerPrefs::Reload() {
  S() = PrefsState{};
}

}  // namespace engine
