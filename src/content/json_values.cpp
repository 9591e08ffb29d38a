/*
 * Turns parsed JSON values into checked numbers, vectors, colours, curves and layers, throwing
 * JsonError at the first fault. Errors thrown here carry an empty pointer; ForEach adds the index,
 * and Member and Optional the member name, as the error passes up through them. The readers of
 * fixed-size arrays test the length before ForEach fills a local buffer, and that order must stay.
 */
#include "content/json_values.h"

#include <cmath>
#include <sstream>

#include "platform/storage/storage.h"

namespace tilerush::content {

Json LoadJsonFile(const std::filesystem::path& path) {
  // Regular files of bounded size only: a FIFO or /dev/zero in the content is a fault, not a hang.
  auto text = engine::Storage::ReadText(path);
  if (!text) throw JsonError("", "cannot be read: " + text.Error());
  return toolkit::ParseJsonStrict(text.Value());
}

float AsFloat(const Json& j) {
  float v = 0.0f;
  toolkit::ReadJson(j, v);
  return v;
}

int32_t AsInt(const Json& j) {
  int32_t v = 0;
  toolkit::ReadJson(j, v);
  return v;
}

bool AsBool(const Json& j) {
  bool v = false;
  toolkit::ReadJson(j, v);
  return v;
}

std::string AsString(const Json& j) {
  std::string v;
  toolkit::ReadJson(j, v);
  return v;
}

engine::Vector3 AsVector3(const Json& j) {
  if (!j.is_array() || j.size() != 3)
    throw JsonError("", "expected [x, y, z], found " + toolkit::JsonTypeName(j));
  float v[3];
  // ForEach tags a fault with its index, so [1, "x", 3] is reported at element 1.
  ForEach(j, [&](const Json& e, size_t i) { v[i] = AsFloat(e); });
  return {v[0], v[1], v[2]};
}

engine::Color AsColor(const Json& j) {
  if (j.is_string()) {
    const std::string text = j.get<std::string>();
    engine::Color c;
    if (!engine::Color::FromHex(text.c_str(), c))
      throw JsonError("", "\"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
    return c;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw JsonError("", "expected a colour (\"#RRGGBB\" or [r, g, b, a]), found " + toolkit::JsonTypeName(j));
  // Alpha starts at 1, so [1, 0, 0] gives opaque red; a fourth element replaces it.
  float v[4] = {0, 0, 0, 1};
  // Components are fractions: [255, 0, 0] is refused at element 0, not scaled down.
  ForEach(j, [&](const Json& e, size_t i) { v[i] = InRange(AsFloat(e), 0.0f, 1.0f, "a colour component"); });
  return {v[0], v[1], v[2], v[3]};
}

toolkit::AnimationCurve AsCurve(const Json& j) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (name == "linear") return toolkit::AnimationCurve::Linear(0, 0, 1, 1);
    if (name == "easeInOut") return toolkit::AnimationCurve::EaseInOut(0, 0, 1, 1);
    if (name == "one") return toolkit::AnimationCurve::Constant(0, 1, 1);
    throw JsonError("", "unknown curve \"" + name + "\" (linear, easeInOut, one, or a list of keys)");
  }
  if (!j.is_array() || j.empty()) throw JsonError("", "expected a curve preset or a list of keys");
  std::vector<toolkit::Keyframe> keys;
  ForEach(j, [&](const Json& k, size_t) {
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      throw JsonError("", "expected a key [time, value] or [time, value, inTangent, outTangent]");
    // Tangents start at 0, so the key [0.5, 1] becomes (0.5, 1, 0, 0). A key of three numbers was
    // refused above, since one tangent without the other is ambiguous.
    float v[4] = {0, 0, 0, 0};
    ForEach(k, [&](const Json& e, size_t i) { v[i] = AsFloat(e); });
    keys.emplace_back(v[0], v[1], v[2], v[3]);
  });
  return toolkit::AnimationCurve(std::move(keys));
}

float InRange(float v, float lo, float hi, std::string_view what) {
  // Written as a negated test so that NaN fails too: both comparisons are false for it, whereas "v
  // < lo || v > hi" would let it pass. Both bounds are allowed values.
  if (!(v >= lo && v <= hi)) {
    std::ostringstream m;
    if (!what.empty()) m << what << " ";
    m << "must lie in [" << lo << ", " << hi << "], found " << v;
    throw JsonError("", m.str());
  }
  return v;
}

LayerTable::LayerTable() {
  names_["Default"] = 0;
}

bool LayerTable::Set(const std::string& name, int layer) {
  // Refusing negatives here keeps -1 free for Of to mean "unknown"; a refused layer leaves the
  // table as it was.
  if (layer < 0 || layer > 31) return false;
  names_[name] = layer;
  return true;
}

int LayerTable::Of(const std::string& name) const {
  const auto it = names_.find(name);
  return it != names_.end() ? it->second : -1;
}

int LayerTable::Read(const Json& j) const {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    const int layer = Of(name);
    if (layer < 0) throw JsonError("", "unknown layer \"" + name + "\"");
    return layer;
  }
  // A number needs no entry in the table: 12 is accepted even when no name maps to it.
  const int32_t layer = AsInt(j);
  if (layer < 0 || layer > 31) throw JsonError("", "layer " + std::to_string(layer) + " is outside 0-31");
  return layer;
}

}  // namespace tilerush::content
