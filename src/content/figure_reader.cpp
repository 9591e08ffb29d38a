/*
 * Reads the figures that characters are drawn with: named channels, plus a body and parts whose
 * motions refer to them. ReadFigureFile walks the "figures" object and gives each entry to
 * ReadFigure, which reads the channels before anything that names them. Those names become indices
 * into the figure's channel list, so the list must keep its order afterwards. A JsonError inside
 * one figure drops that figure alone, while one in the file's outer shape gives no figures at all;
 * both go to the report.
 */
#include "content/figure_reader.h"

#include <array>
#include <cmath>
#include <utility>

#include "content/characters_desc.h"
#include "content/json_values.h"

namespace tilerush::content {
namespace {

using engine::FigureFollow;
using engine::FigureMotionKind;
using engine::FigureShape;
using engine::FigureSource;
using engine::FigureWave;

// Pairs the names a file may use with engine values, for AsNamed to match. The array sizes are
// written out, so a new name needs its count raised too, and a count above the number of entries
// would leave a null name at the end. The tables below follow the same rule.
constexpr std::array<std::pair<const char*, FigureSource>, 4> kSources{{
    {"speed", FigureSource::Speed},
    {"still", FigureSource::Still},
    {"turn", FigureSource::Turn},
    {"trigger", FigureSource::Trigger},
}};
constexpr std::array<std::pair<const char*, FigureShape>, 4> kShapes{{
    {"sphere", FigureShape::Sphere},
    {"hemisphere", FigureShape::Hemisphere},
    {"tube", FigureShape::Tube},
    {"capsule", FigureShape::Capsule},
}};
constexpr std::array<std::pair<const char*, FigureWave>, 10> kWaves{{
    {"level", FigureWave::Level},
    {"stride", FigureWave::Stride},
    {"lift", FigureWave::Lift},
    {"bob", FigureWave::Bob},
    {"sine", FigureWave::Sine},
    {"hop", FigureWave::Hop},
    {"blink", FigureWave::Blink},
    {"orbit", FigureWave::Orbit},
    {"once", FigureWave::Once},
    {"rise", FigureWave::Rise},
}};
constexpr std::array<std::pair<const char*, FigureFollow>, 3> kFollows{{
    {"body", FigureFollow::Body},
    {"place", FigureFollow::Place},
    {"ground", FigureFollow::Ground},
}};

/// Lengths in box heights: a figure several boxes across is a slip of the pen.
constexpr float kMaxLength = 10.0f;

// Serves the fault message of ChannelNamed: "walk, hit" for two channels, "none" for a figure
// without any.
std::string Listed(const std::vector<engine::FigureChannel>& channels) {
  std::string names;
  for (const engine::FigureChannel& c : channels) names += (names.empty() ? "" : ", ") + c.name;
  return names.empty() ? "none" : names;
}

/// A channel of the figure by name.
auto ChannelNamed(const std::vector<engine::FigureChannel>& channels) {
  // The reader keeps a reference to the caller's list, so it must run while that list lives and
  // after it is complete. The result is a position: with channels walk and hit, in that order,
  // "hit" gives 1.
  return [&channels](const Json& j) {
    const std::string name = AsString(j);
    for (size_t i = 0; i < channels.size(); ++i)
      if (channels[i].name == name) return static_cast<int>(i);
    throw JsonError("", "no channel \"" + name + "\" in this figure (channels: " + Listed(channels) + ")");
  };
}

std::string AsTrigger(const Json& j) {
  const std::string name = AsString(j);
  std::string known;
  // The list of known names grows during the search, so it is complete only when nothing matched,
  // which is the one case where the message needs it.
  for (const char* t : kCharacterTriggers) {
    if (name == t) return name;
    known += (known.empty() ? "" : ", ") + std::string(t);
  }
  throw JsonError("", "\"" + name + "\" is not a trigger of a character's animator (" + known + ")");
}

engine::Vector3 AsLength3(const Json& j) {
  const engine::Vector3 v = AsVector3(j);
  // Limits the distance from 0 in both directions: 10 and -10 pass, 10.5 does not. The negated
  // test also refuses a NaN, which fails every comparison.
  for (const float c : {v.x, v.y, v.z})
    if (!(std::fabs(c) <= kMaxLength))
      throw JsonError("", "lies beyond " + std::to_string(static_cast<int>(kMaxLength)) + " box heights");
  return v;
}

/// A size: one number (round) or [x, y, z]; every axis above 0.
engine::Vector3 AsSize(const Json& j) {
  // One number stands for the same length on all three axes: 0.5 gives {0.5, 0.5, 0.5}. It has to
  // be at least 0.001, while an axis of the [x, y, z] form only has to be above 0.
  if (j.is_number()) {
    const float d = InRange(AsFloat(j), 1e-3f, kMaxLength);
    return {d, d, d};
  }
  const engine::Vector3 v = AsLength3(j);
  // AsLength3 lets zero and negative lengths through, as positions and pivots may have them, so a
  // size adds its own test.
  if (!(v.x > 0.0f && v.y > 0.0f && v.z > 0.0f)) throw JsonError("", "every axis of a size must be above 0");
  return v;
}

engine::FigureChannel AsChannel(const Json& j, const std::string& name) {
  engine::FigureChannel c;
  c.name = name;
  // Read ahead of the rest because the source decides which other members apply. It is listed as
  // ignored below, since its value has already been taken.
  c.source = Member(j, "source", [](const Json& v) { return AsNamed(v, kSources); });
  const bool trigger = c.source == FigureSource::Trigger;
  // A trigger channel must name its trigger and may add "until", "attack", "hold" and "release",
  // while "full" goes with a turn channel. The conditions rest on c.source, so it has to be set
  // before this list is built.
  ReadMembers(j, {
                     Ignored("comment"),
                     Ignored("source"),
                     Required("trigger", c.trigger, AsTrigger).When(trigger),
                     Optional("until", c.until, AsTrigger).When(trigger),
                     Optional("attack", c.attack, NonNegative()).When(trigger),
                     Optional("hold", c.hold, [](const Json& v) { return InRange(AsFloat(v), -1.0f, 1e6f); })
                         .When(trigger),
                     Optional("release", c.release, NonNegative()).When(trigger),
                     Optional("full", c.full, Positive()).When(c.source == FigureSource::Turn),
                 });
  // The empty test matters: a channel with neither name set would otherwise compare two empty
  // strings as equal and be refused.
  if (!c.until.empty() && c.until == c.trigger)
    throw JsonError("/until", "a channel cannot end on its own trigger");
  return c;
}

engine::FigureMotion AsMotion(const Json& j, const std::vector<engine::FigureChannel>& channels) {
  engine::FigureMotion m;
  // Counts how many of "move", "scale" and "turn" the file gives; the readers made below raise it.
  int kinds = 0;
  // Makes the reader for one kind. Three JSON members share m.amount, so the reader also records
  // the kind and counts itself. The kind is captured by value, since the parameter is gone when
  // the reader runs; m and kinds are captured by reference so that all three readers act on the
  // same motion.
  const auto amount = [&](FigureMotionKind kind) {
    return [&m, &kinds, kind](const Json& v) {
      ++kinds;
      m.kind = kind;
      // A turn is in degrees; moves and scales in box heights and shares.
      const engine::Vector3 a = AsVector3(v);
      // The limit follows the kind: a turn of 720 passes, a move of 11 does not.
      const float limit = kind == FigureMotionKind::Turn ? 3600.0f : kMaxLength;
      for (const float c : {a.x, a.y, a.z})
        if (!(std::fabs(c) <= limit))
          throw JsonError("", "an amount must lie within +-" + std::to_string(limit));
      return a;
    };
  };
  ReadMembers(
      j, {
             Ignored("comment"),
             Optional("channel", m.channel, ChannelNamed(channels)),
             Optional("move", m.amount, amount(FigureMotionKind::Move)),
             Optional("scale", m.amount, amount(FigureMotionKind::Scale)),
             Optional("turn", m.amount, amount(FigureMotionKind::Turn)),
             Optional("wave", m.wave, [](const Json& v) { return AsNamed(v, kWaves); }),
             Optional("rate", m.rate, [](const Json& v) { return InRange(AsFloat(v), 0.0f, 100.0f); }),
             Optional("offset", m.offset, [](const Json& v) { return InRange(AsFloat(v), -1.0f, 1.0f); }),
             Optional("width", m.width, Ratio()),
         });
  // With none there is no amount to apply. With both "move" and "turn", the one read later would
  // have overwritten the amount and the kind of the other, so a count of 2 is refused rather than
  // letting one win.
  if (kinds != 1) throw JsonError("", "a motion has exactly one of \"move\", \"scale\" or \"turn\"");
  return m;
}

std::vector<engine::FigureMotion> AsMotions(const Json& j,
                                            const std::vector<engine::FigureChannel>& channels) {
  auto motions = AsList(j, [&](const Json& e) { return AsMotion(e, channels); });
  // Counted after the list is read, so a fault inside a motion is reported before one about their
  // number.
  if (motions.size() > static_cast<size_t>(engine::kMaxFigureMotions))
    throw JsonError("", "at most " + std::to_string(engine::kMaxFigureMotions) + " motions");
  return motions;
}

engine::FigurePart AsPart(const Json& j, size_t index, const std::vector<engine::FigureChannel>& channels) {
  engine::FigurePart p;
  // A fallback from the part's place in the list, counted from 0. It is set before the read so
  // that a "name" in the file replaces it.
  p.name = "part " + std::to_string(index);
  const auto colour = [&p](const Json& v) {
    if (v.is_string() && v.get<std::string>() == "owner") {
      p.ownerColor = true;
      // The reader has to return some colour, and handing back the present one leaves p.color
      // unchanged when the result is stored. The flag alone carries the choice of "owner".
      return p.color;
    }
    // A colour of the part's own clears the flag, whatever it held before.
    p.ownerColor = false;
    return AsColor(v);
  };
  ReadMembers(j,
              {
                  Ignored("comment"),
                  Optional("name", p.name, AsString),
                  Required("shape", p.shape, [](const Json& v) { return AsNamed(v, kShapes); }),
                  Optional("position", p.position, AsLength3),
                  Optional("size", p.size, AsSize),
                  Optional("turn", p.turn, AsVector3),
                  Optional("pivot", p.pivot, AsLength3),
                  Optional("follow", p.follow, [](const Json& v) { return AsNamed(v, kFollows); }),
                  Optional("color", p.color, colour),
                  Optional("shade", p.shade, [](const Json& v) { return InRange(AsFloat(v), 0.0f, 2.0f); }),
                  Optional("rim", p.rim, Ratio()),
                  Optional("showWith", p.showWith, ChannelNamed(channels)),
                  Optional("motions", p.motions, [&](const Json& v) { return AsMotions(v, channels); }),
              });
  return p;
}

/// One figure; a JsonError where it is wrong.
engine::FigureDesc ReadFigure(const Json& j, const std::string& name) {
  engine::FigureDesc d;
  d.name = name;
  // Channels first: the motions and parts name them.
  Optional(j, "channels", d.channels, [](const Json& v) {
    toolkit::RequireObject(v);
    // Checked before the channels are read, unlike the motions and parts, whose number is checked
    // afterwards.
    if (v.size() > static_cast<size_t>(engine::kMaxFigureChannels))
      throw JsonError("", "at most " + std::to_string(engine::kMaxFigureChannels) + " channels");
    std::vector<engine::FigureChannel> channels;
    for (auto it = v.begin(); it != v.end(); ++it) {
      // The object is walked by hand, as its keys are free names, so the channel's name has to be
      // added to the fault here.
      try {
        channels.push_back(AsChannel(it.value(), it.key()));
      } catch (const JsonError& e) {
        throw e.Within(it.key());
      }
    }
    return channels;
  });
  // The channel list is final from here on: the readers below pass d.channels on by reference, and
  // the indices they store stay valid only while its order holds.
  ReadMembers(
      j,
      {
          Ignored("comment"),
          Ignored("channels"),
          Optional("stride", d.stride, [](const Json& v) { return InRange(AsFloat(v), 0.01f, kMaxLength); }),
          Optional("body", d.body,
                   [&d](const Json& v) {
                     // This object fills two fields: the pivot goes straight into d, while the
                     // motions are returned and stored as d.body. A body without "motions" gives
                     // an empty list.
                     std::vector<engine::FigureMotion> motions;
                     ReadMembers(v, {
                                        Ignored("comment"),
                                        Optional("pivot", d.bodyPivot, AsLength3),
                                        Optional("motions", motions,
                                                 [&d](const Json& m) { return AsMotions(m, d.channels); }),
                                    });
                     return motions;
                   }),
          Required("parts", d.parts,
                   [&d](const Json& v) {
                     std::vector<engine::FigurePart> parts;
                     ForEach(v, [&](const Json& e, size_t i) { parts.push_back(AsPart(e, i, d.channels)); });
                     // Required asks only that "parts" is there, so an empty list needs its own
                     // check.
                     if (parts.empty()) throw JsonError("", "a figure needs a part");
                     if (parts.size() > static_cast<size_t>(engine::kMaxFigureParts))
                       throw JsonError("", "at most " + std::to_string(engine::kMaxFigureParts) + " parts");
                     return parts;
                   }),
      });
  return d;
}

}  // namespace

// The point where a JsonError stops: it becomes an entry in the report, and the caller gets the
// figures that could be read, perhaps none.
std::vector<engine::FigureDesc> ReadFigureFile(const std::filesystem::path& dataDir, Report& report) {
  std::vector<engine::FigureDesc> figures;
  // The pointer all refers into j, so j is declared outside the try block and must stay unchanged
  // until the last figure is read.
  Json j;
  const Json* all = nullptr;
  try {
    // A file without "figures" throws here, because the member is required. Past this block all is
    // therefore set, and the loop below uses it without a null test.
    j = LoadJsonFile(dataDir / kFiguresFile);
    ReadMembers(j, {Ignored("comment"), toolkit::JsonMember::Required("figures", [&all](const Json& v) {
                      toolkit::RequireObject(v);
                      all = &v;
                    })});
  } catch (const JsonError& e) {
    report.Fault(kFiguresFile, e.Pointer(), e.Reason() + " (characters are drawn as plain capsules)");
    return figures;
  }
  // Each figure on its own: a bad one leaves the others drawn.
  for (auto it = all->begin(); it != all->end(); ++it) {
    try {
      figures.push_back(ReadFigure(it.value(), it.key()));
    } catch (const JsonError& e) {
      // The two Within calls rebuild the path from the file's root, inner name first: a fault at
      // /stride in a figure called "robot" is reported at /figures/robot/stride.
      report.Fault(kFiguresFile, e.Within(it.key()).Within("figures").Pointer(),
                   e.Reason() + " (a character drawn as \"" + it.key() + "\" is a plain capsule)");
    }
  }
  return figures;
}

}  // namespace tilerush::content
