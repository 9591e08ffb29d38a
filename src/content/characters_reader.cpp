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
  toolkit::RejectUnknownMembers(j, {"radius", "height", "contactRadius", "color"});
  BodyDesc b;
  Optional(j, "radius", b.radius, Positive("radius"));
  Optional(j, "height", b.height, Positive("height"));
  Optional(j, "contactRadius", b.contactRadius, Positive("contactRadius"));
  Optional(j, "color", b.color, AsColor);
  if (b.height < 2.0f * b.radius)
    throw JsonError("/height", "a capsule must be at least twice as tall as its radius");
  if (b.height < 2.0f * b.contactRadius)
    throw JsonError("/contactRadius", "the contact capsule must fit in the body's height");
  if (b.contactRadius < b.radius)
    throw JsonError("/contactRadius", "the contact trigger must not be inside the body");
  return b;
}

OverheadDesc AsOverhead(const Json& j) {
  toolkit::RejectUnknownMembers(
      j, {"height", "scale", "good", "notEnough", "counterFormat", "counterIncDuration", "fontSize"});
  OverheadDesc o;
  Optional(j, "height", o.height, NonNegative("height"));
  Optional(j, "scale", o.scale, Positive("scale"));
  Optional(j, "good", o.good, AsString);
  Optional(j, "notEnough", o.notEnough, AsString);
  Optional(j, "counterFormat", o.counterFormat, AsString);
  Optional(j, "counterIncDuration", o.counterIncDuration, NonNegative("counterIncDuration"));
  Optional(j, "fontSize", o.fontSize, [](const Json& v) {
    const int32_t size = AsInt(v);
    if (size < 1 || size > 1000) throw JsonError("", "fontSize must lie in [1, 1000]");
    return size;
  });
  return o;
}

JoystickDesc AsJoystick(const Json& j) {
  toolkit::RejectUnknownMembers(j, {"maxScreenRatio", "deadZoneRatio", "outsideDeadZoneRatio"});
  JoystickDesc s;
  Optional(j, "maxScreenRatio", s.maxScreenRatio, Ratio("maxScreenRatio"));
  Optional(j, "deadZoneRatio", s.deadZoneRatio, Ratio("deadZoneRatio"));
  Optional(j, "outsideDeadZoneRatio", s.outsideDeadZoneRatio, Ratio("outsideDeadZoneRatio"));
  if (!(s.maxScreenRatio > s.deadZoneRatio))
    throw JsonError("/maxScreenRatio", "maxScreenRatio must be above deadZoneRatio");
  return s;
}

ArrowDesc AsArrow(const Json& j) {
  toolkit::RejectUnknownMembers(j, {"distance", "size"});
  ArrowDesc a;
  Optional(j, "distance", a.distance, NonNegative("distance"));
  Optional(j, "size", a.size, AsVector3);
  if (!(a.size.x > 0.0f && a.size.y > 0.0f && a.size.z > 0.0f))
    throw JsonError("/size", "sizes must be positive");
  return a;
}

PowerParticleDesc AsPowerParticle(const Json& j) {
  toolkit::RejectUnknownMembers(j, {"size", "rateOverTime", "lifetime"});
  PowerParticleDesc p;
  Optional(j, "size", p.size, Positive("size"));
  Optional(j, "rateOverTime", p.rateOverTime, NonNegative("rateOverTime"));
  Optional(j, "lifetime", p.lifetime, Positive("lifetime"));
  return p;
}

ParticlesDesc AsParticles(const Json& j) {
  toolkit::RejectUnknownMembers(j, {"size", "count", "lifetime", "speed"});
  ParticlesDesc p;
  Optional(j, "size", p.size, Positive("size"));
  Optional(j, "count", p.count, [](const Json& v) {
    const int32_t n = AsInt(v);
    if (n < 0 || n > 1000) throw JsonError("", "count must lie in [0, 1000]");
    return n;
  });
  Optional(j, "lifetime", p.lifetime, Positive("lifetime"));
  Optional(j, "speed", p.speed, NonNegative("speed"));
  return p;
}

EffectDesc AsEffect(const Json& j, const EffectDesc& defaults) {
  toolkit::RejectUnknownMembers(j, {"lifetime", "offset", "particles"});
  EffectDesc e = defaults;
  Optional(j, "lifetime", e.lifetime, Positive("lifetime"));
  Optional(j, "offset", e.offset, AsVector3);
  Optional(j, "particles", e.particles, AsParticles);
  return e;
}

}  // namespace

void ReadCharacter(const Json& j, const LayerTable& layers, CharacterDesc& out) {
  if (out.isPlayer)
    toolkit::RejectUnknownMembers(
        j, {"name", "body", "walker", "specialAttack", "overhead", "powerParticle", "joystick", "arrow"});
  else
    toolkit::RejectUnknownMembers(
        j, {"name", "body", "walker", "specialAttack", "overhead", "powerParticle", "forwardRayLayers"});
  Optional(j, "name", out.name, AsString);
  Optional(j, "body", out.body, AsBody);
  Optional(j, "walker", out.rotationSpeed, [](const Json& w) {
    toolkit::RejectUnknownMembers(w, {"rotationSpeed"});
    return Member(w, "rotationSpeed", NonNegative("rotationSpeed"));
  });
  if (const auto it = j.find("specialAttack"); it != j.end()) {
    try {
      toolkit::RejectUnknownMembers(*it, {"tileLayers", "characterLayers", "waveHeight"});
      const auto mask = [&](const Json& v) { return AsMask(v, layers); };
      Optional(*it, "tileLayers", out.tileMask, mask);
      Optional(*it, "characterLayers", out.charaMask, mask);
      Optional(*it, "waveHeight", out.waveHeight, NonNegative("waveHeight"));
    } catch (const JsonError& e) {
      throw e.Within("specialAttack");
    }
  }
  Optional(j, "overhead", out.overhead, AsOverhead);
  Optional(j, "powerParticle", out.powerParticle, AsPowerParticle);
  if (out.isPlayer) {
    Optional(j, "joystick", out.joystick, AsJoystick);
    Optional(j, "arrow", out.arrow, AsArrow);
  } else {
    Optional(j, "forwardRayLayers", out.forwardRayMask, [&](const Json& v) { return AsMask(v, layers); });
  }
}

void ReadCharacterEffects(const Json& j, CharactersDesc& out) {
  toolkit::RejectUnknownMembers(j, {"aimCircle", "attack", "stun"});
  Optional(j, "aimCircle", out.aimCircle, [](const Json& a) {
    toolkit::RejectUnknownMembers(a, {"sprite", "particles"});
    AimCircleDesc s;
    Optional(a, "sprite", s.sprite, AsString);
    Optional(a, "particles", s.particles, AsParticles);
    return s;
  });
  const EffectDesc attackDefaults = out.attack;
  const EffectDesc stunDefaults = out.stun;
  Optional(j, "attack", out.attack, [&](const Json& v) { return AsEffect(v, attackDefaults); });
  Optional(j, "stun", out.stun, [&](const Json& v) { return AsEffect(v, stunDefaults); });
}

}  // namespace tilerush::content
