#include "content/characters_reader.h"

#include "characters/character_layers.h"

namespace tilerush::content {
namespace {

constexpr const char* kAllCharacters = "characters";

/// A list of layer names or numbers; "characters" stands for every character layer.
engine::LayerMask AsMask(const Json& j, const LayerTable& layers) {
  engine::LayerMask mask;
  ForEach(j, [&](const Json& l, size_t) {
    if (l.is_string() && l.get<std::string>() == kAllCharacters)
      mask = mask | AllCharacterLayers();
    else
      mask = mask | engine::LayerMask::Of(layers.Read(l));
  });
  if (mask == engine::LayerMask::None()) throw JsonError("", "names no layer");
  return mask;
}

BodyDesc AsBody(const Json& j) {
  BodyDesc b;
  ReadMembers(j, {
                     Optional("radius", b.radius, Positive()),
                     Optional("height", b.height, Positive()),
                     Optional("contactRadius", b.contactRadius, Positive()),
                     Optional("color", b.color, AsColor),
                     Optional("figure", b.figure, AsString),
                 });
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

ParticlesDesc AsParticles(const Json& j) {
  ParticlesDesc p;
  ReadMembers(j, {
                     Optional("size", p.size, Positive()),
                     Optional("count", p.count, IntInRange(0, 1000)),
                     Optional("lifetime", p.lifetime, Positive()),
                     Optional("speed", p.speed, NonNegative()),
                 });
  return p;
}

EffectDesc AsEffect(const Json& j, const EffectDesc& defaults) {
  EffectDesc e = defaults;
  ReadMembers(j, {
                     Optional("lifetime", e.lifetime, Positive()),
                     Optional("offset", e.offset, AsVector3),
                     Optional("particles", e.particles, AsParticles),
                 });
  return e;
}

float AsWalker(const Json& w) {
  float rotationSpeed = 0.0f;
  ReadMembers(w, {Required("rotationSpeed", rotationSpeed, NonNegative())});
  return rotationSpeed;
}

/// The special attack's members go straight into the character's desc.
toolkit::JsonMember SpecialAttack(const LayerTable& layers, CharacterDesc& out) {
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

void ReadCharacterEffects(const Json& j, CharactersDesc& out) {
  const EffectDesc attackDefaults = out.attack;
  const EffectDesc stunDefaults = out.stun;
  ReadMembers(j,
              {
                  Optional("aimCircle", out.aimCircle, AsAimCircle),
                  Optional("attack", out.attack, [&](const Json& v) { return AsEffect(v, attackDefaults); }),
                  Optional("stun", out.stun, [&](const Json& v) { return AsEffect(v, stunDefaults); }),
              });
}

}  // namespace tilerush::content
