/*
 * Turns parsed character and effects JSON into descs. Two entry points, one for a character and
 * one for the effects, hand ReadMembers a list of members, each tying a JSON name to a reader that
 * checks the value. Nested objects go through small readers that fill a desc, check how its values
 * relate and return it; some members write straight into the caller's desc instead. Nothing is
 * rolled back when a reader throws JsonError, so a desc that met a fault may be half filled.
 */
#include "content/characters_reader.h"

#include "characters/character_layers.h"

namespace tilerush::content {
namespace {

constexpr const char* kAllCharacters = "characters";

/// A list of layer names or numbers; "characters" stands for every character layer.
engine::LayerMask AsMask(const Json& j, const LayerTable& layers) {
  // Starts empty and only gains layers, so naming a layer twice changes nothing.
  engine::LayerMask mask;
  ForEach(j, [&](const Json& l, size_t) {
    // The shorthand is tested before the table lookup, so the word never reaches layers.Read. It
    // can stand beside other entries: ["characters", 3] gives the character layers plus layer 3.
    if (l.is_string() && l.get<std::string>() == kAllCharacters)
      mask = mask | AllCharacterLayers();
    else
      mask = mask | engine::LayerMask::Of(layers.Read(l));
  });
  // An empty list gets here without adding a layer. The empty pointer means that the list itself
  // is at fault, not one entry.
  if (mask == engine::LayerMask::None()) throw JsonError("", "names no layer");
  return mask;
}

// Starts from BodyDesc's own defaults, not from the body the character already holds, so a "body"
// object replaces the old body whole. The checks run after all members are read and see file
// values and defaults mixed: a file that raises only the radius is still measured against the
// default height.
BodyDesc AsBody(const Json& j) {
  BodyDesc b;
  ReadMembers(j, {
                     Optional("radius", b.radius, Positive()),
                     Optional("height", b.height, Positive()),
                     Optional("contactRadius", b.contactRadius, Positive()),
                     Optional("color", b.color, AsColor),
                     Optional("figure", b.figure, AsString),
                 });
  // Together the three checks keep radius <= contactRadius <= height / 2. With radius 0.4,
  // contactRadius 0.5 and height 1.0 all of them pass, as equality is allowed; a contactRadius of
  // 0.6 would need a height of at least 1.2.
  if (b.height < 2.0f * b.radius)
    throw JsonError("/height", "a capsule must be at least twice as tall as its radius");
  if (b.height < 2.0f * b.contactRadius)
    throw JsonError("/contactRadius", "the contact capsule must fit in the body's height");
  if (b.contactRadius < b.radius)
    throw JsonError("/contactRadius", "the contact trigger must not be inside the body");
  return b;
}

OverheadDesc AsOverhead(const Json& j) {
  OverheadDesc o;
  ReadMembers(j, {
                     Optional("height", o.height, NonNegative()),
                     Optional("scale", o.scale, Positive()),
                     Optional("good", o.good, AsString),
                     Optional("notEnough", o.notEnough, AsString),
                     Optional("counterFormat", o.counterFormat, AsString),
                     Optional("counterIncDuration", o.counterIncDuration, NonNegative()),
                     Optional("fontSize", o.fontSize, IntInRange(1, 1000)),
                     Optional("outlineWidth", o.outlineWidth, NonNegative()),
                 });
  return o;
}

JoystickDesc AsJoystick(const Json& j) {
  JoystickDesc s;
  ReadMembers(j, {
                     Optional("maxScreenRatio", s.maxScreenRatio, Ratio()),
                     Optional("deadZoneRatio", s.deadZoneRatio, Ratio()),
                     Optional("outsideDeadZoneRatio", s.outsideDeadZoneRatio, Ratio()),
                 });
  // Equal ratios are refused too: 0.2 against 0.2 leaves no span between the two. The test sees
  // the merged result, so a file that sets one ratio can clash with the default of the other.
  if (!(s.maxScreenRatio > s.deadZoneRatio))
    throw JsonError("/maxScreenRatio", "maxScreenRatio must be above deadZoneRatio");
  return s;
}

ArrowDesc AsArrow(const Json& j) {
  ArrowDesc a;
  ReadMembers(j, {
                     Optional("distance", a.distance, NonNegative()),
                     Optional("size", a.size, AsVector3),
                 });
  // One axis at zero is enough to refuse the size, [1, 0, 1] for example.
  if (!(a.size.x > 0.0f && a.size.y > 0.0f && a.size.z > 0.0f))
    throw JsonError("/size", "sizes must be positive");
  return a;
}

PowerParticleDesc AsPowerParticle(const Json& j) {
  PowerParticleDesc p;
  ReadMembers(j, {
                     Optional("size", p.size, Positive()),
                     // Particles a second: it sizes the system's buffer.
                     Optional("rateOverTime", p.rateOverTime,
                              [](const Json& v) { return InRange(AsFloat(v), 0.0f, 1000.0f); }),
                     Optional("lifetime", p.lifetime, Positive()),
                 });
  return p;
}

// Members the file leaves out keep their value from defaults. The work is done on a copy, so
// defaults may be the very desc the result is then stored in, as PooledParticles does.
ParticlesDesc AsParticlesOver(const Json& j, const ParticlesDesc& defaults) {
  ParticlesDesc p = defaults;
  ReadMembers(
      j,
      {
          Optional("size", p.size, Positive()),
          Optional("count", p.count, IntInRange(0, 1000)),
          Optional("lifetime", p.lifetime, Positive()),
          Optional("speed", p.speed, NonNegative()),
          Optional("gravity", p.gravity, [](const Json& v) { return InRange(AsFloat(v), -100.0f, 100.0f); }),
          Optional("drag", p.drag, [](const Json& v) { return InRange(AsFloat(v), 0.0f, 100.0f); }),
          Optional("cone", p.cone, [](const Json& v) { return InRange(AsFloat(v), 0.0f, 180.0f); }),
          Optional("spread", p.spread, Ratio()),
          Optional("sizeSpread", p.sizeSpread, Ratio()),
      });
  return p;
}

// For a "particles" object that stands alone: what it omits falls back to the type's defaults, not
// to what the target held before.
ParticlesDesc AsParticles(const Json& j) {
  return AsParticlesOver(j, ParticlesDesc{});
}

// Reads over a copy of defaults, as AsParticlesOver does. Turns may be negative, down to -10,
// while bounce and punch share a range of 0 to 2.
MotionDesc AsMotion(const Json& j, const MotionDesc& defaults) {
  MotionDesc m = defaults;
  const auto turns = [](const Json& v) { return InRange(AsFloat(v), -10.0f, 10.0f); };
  const auto share = [](const Json& v) { return InRange(AsFloat(v), 0.0f, 2.0f); };
  ReadMembers(
      j, {
             // A motion plays within the tile's one second of animation.
             Optional("duration", m.duration, [](const Json& v) { return InRange(AsFloat(v), 0.01f, 1.0f); }),
             Optional("turns", m.turns, turns),
             Optional("lift", m.lift, [](const Json& v) { return InRange(AsFloat(v), 0.0f, 5.0f); }),
             Optional("bounce", m.bounce, share),
             Optional("punch", m.punch, share),
             Optional("flash", m.flash, Ratio()),
         });
  return m;
}

/// The members of an effect played from a pool of emitters: its particles (read over
/// `particles`), how many emitters, how high it plays.
toolkit::JsonMember PooledParticles(ParticlesDesc& particles) {
  // The lambda holds a reference: particles is both the base of the read and the target of its
  // result. It must outlive the ReadMembers call that uses this member.
  return Optional("particles", particles,
                  [&particles](const Json& v) { return AsParticlesOver(v, particles); });
}
toolkit::JsonMember Pool(int& pool) {
  // Emitters live all race long: a ceiling on what they hold.
  return Optional("pool", pool, IntInRange(0, 256));
}
toolkit::JsonMember Height(float& height) {
  return Optional("height", height, [](const Json& v) { return InRange(AsFloat(v), -10.0f, 10.0f); });
}

/// A motion member read over what `out` holds.
toolkit::JsonMember Motion(std::string_view name, MotionDesc& out) {
  // Base and target are the same desc, so a file that gives only "turns" keeps the duration that
  // out had.
  return Optional(name, out, [&out](const Json& v) { return AsMotion(v, out); });
}

// Lifetime and offset fall back to defaults, but "particles" goes through AsParticles: when given,
// it replaces the default particles whole, and what it omits takes ParticlesDesc's values. An
// effect without "particles" keeps those of defaults.
EffectDesc AsEffect(const Json& j, const EffectDesc& defaults) {
  EffectDesc e = defaults;
  ReadMembers(j, {
                     Optional("lifetime", e.lifetime, Positive()),
                     Optional("offset", e.offset, AsVector3),
                     Optional("particles", e.particles, AsParticles),
                 });
  return e;
}

// Inside "walker" the speed is required, so the starting 0 never stands in for a missing one: a
// walker without it throws, and a character without "walker" keeps the speed it had.
float AsWalker(const Json& w) {
  float rotationSpeed = 0.0f;
  ReadMembers(w, {Required("rotationSpeed", rotationSpeed, NonNegative())});
  return rotationSpeed;
}

/// The special attack's members go straight into the character's desc.
toolkit::JsonMember SpecialAttack(const LayerTable& layers, CharacterDesc& out) {
  // Uses the callback form because one JSON object feeds three fields of out rather than a single
  // target. Both layers and out are captured by reference, so the member has to be used while they
  // live; ReadCharacter hands it directly to ReadMembers.
  return toolkit::JsonMember::Optional("specialAttack", [&layers, &out](const Json& a) {
    const auto mask = [&](const Json& v) { return AsMask(v, layers); };
    ReadMembers(a, {
                       Optional("tileLayers", out.tileMask, mask),
                       Optional("characterLayers", out.charaMask, mask),
                       Optional("waveHeight", out.waveHeight, NonNegative()),
                   });
  });
}

AimCircleDesc AsAimCircle(const Json& a) {
  AimCircleDesc s;
  ReadMembers(a, {
                     Optional("sprite", s.sprite, AsString),
                     Optional("particles", s.particles, AsParticles),
                 });
  return s;
}

}  // namespace

// The caller sets out.isPlayer before the call, as it decides which members apply: "joystick" and
// "arrow" for a player, "forwardRayLayers" for the others. Members absent from the file leave out
// as it was. A nested object such as "overhead" is read afresh and replaces its field whole, while
// "specialAttack" changes only the fields it names.
void ReadCharacter(const Json& j, const LayerTable& layers, CharacterDesc& out) {
  const bool player = out.isPlayer;
  const auto mask = [&](const Json& v) { return AsMask(v, layers); };
  ReadMembers(j, {
                     Optional("name", out.name, AsString),
                     Optional("body", out.body, AsBody),
                     Optional("walker", out.rotationSpeed, AsWalker),
                     SpecialAttack(layers, out),
                     Optional("overhead", out.overhead, AsOverhead),
                     Optional("powerParticle", out.powerParticle, AsPowerParticle),
                     Optional("joystick", out.joystick, AsJoystick).When(player),
                     Optional("arrow", out.arrow, AsArrow).When(player),
                     Optional("forwardRayLayers", out.forwardRayMask, mask).When(!player),
                 });
}

// Attack and stun share one reader and differ only in the defaults passed to it. "aimCircle" is
// not merged: when given, it starts from AimCircleDesc's own defaults.
void ReadCharacterEffects(const Json& j, CharactersDesc& out) {
  // Copies taken before the read, so both bases stay at their entry values while out.attack and
  // out.stun are replaced.
  const EffectDesc attackDefaults = out.attack;
  const EffectDesc stunDefaults = out.stun;
  RaceEffectsDesc& race = out.race;
  // The race members use callbacks, as one JSON object can fill several fields of race: "doorOpen"
  // sets the burst, the pool, the height, the motion and the hop step. These are read over what
  // race holds, so a short object changes only what it names.
  ReadMembers(
      j, {
             Optional("aimCircle", out.aimCircle, AsAimCircle),
             Optional("attack", out.attack, [&](const Json& v) { return AsEffect(v, attackDefaults); }),
             Optional("stun", out.stun, [&](const Json& v) { return AsEffect(v, stunDefaults); }),
             toolkit::JsonMember::Optional("capturePop",
                                           [&](const Json& c) {
                                             ReadMembers(
                                                 c, {PooledParticles(race.capturePop), Pool(race.capturePool),
                                                     Height(race.captureHeight)});
                                           }),
             toolkit::JsonMember::Optional(
                 "doorOpen",
                 [&](const Json& d) {
                   ReadMembers(d, {PooledParticles(race.doorBurst), Pool(race.doorPool),
                                   Height(race.doorHeight), Motion("motion", race.doorOpen),
                                   Optional("bridgeHopStep", race.bridgeHopStep,
                                            [](const Json& v) { return InRange(AsFloat(v), 0.0f, 1.0f); })});
                 }),
             toolkit::JsonMember::Optional(
                 "confetti", [&](const Json& c) { ReadMembers(c, {PooledParticles(race.confetti)}); }),
             toolkit::JsonMember::Optional("tileMotions",
                                           [&](const Json& m) {
                                             ReadMembers(m, {Motion("flip", race.tileFlip),
                                                             Motion("wave", race.tileFlipWave),
                                                             Motion("unflip", race.tileUnflip)});
                                           }),
         });
}

}  // namespace tilerush::content
