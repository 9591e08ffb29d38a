/*
 * Turns the character descriptions into scene templates: a player, an AI, an aim circle and two
 * pooled effects. LoadCharacters fills one CharactersDesc from three optional files, builds the
 * templates while the scene is not playing, and installs them in the core definitions. The player
 * and the AI share one construction path and then add their own controls. The aim circle and the
 * launch effect must be built before them, because each character's special attack keeps
 * references to both.
 */
#include "content/characters_builder.h"

#include <memory>
#include <system_error>

#include "characters/character.h"
#include "characters/character_layers.h"
#include "characters/joystick_controller.h"
#include "characters/special_attack.h"
#include "characters/walker.h"
#include "characters/wave_fx.h"
#include "characters/wave_ring.h"
#include "content/characters_reader.h"
#include "platform/animation/animator.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/interpolated_pose.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/pooling/delayed_destroy.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/ui/text_wrapper.h"
#include "toolkit/ui/ui_facing_camera.h"
#include "toolkit/ui/ui_incrementable_counter.h"

namespace tilerush::content {
namespace fs = std::filesystem;

namespace {

engine::GameObject& Child(engine::Scene& scene, engine::Transform& parent, const char* name,
                          const engine::Vector3& localPosition = {}) {
  engine::GameObject& go = scene.CreateChild(name, parent);
  go.GetTransform().SetLocalPosition(localPosition);
  return go;
}

// The transform is created as a RectTransform from the start; without that the static_cast below
// would be invalid.
engine::GameObject& UIChild(engine::Scene& scene, engine::Transform& parent, const char* name,
                            engine::Vector2 anchoredPosition, engine::Vector2 size) {
  engine::GameObject& go = scene.CreateChild(name, parent, std::make_unique<engine::RectTransform>());
  auto& rect = static_cast<engine::RectTransform&>(go.GetTransform());
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(anchoredPosition);
  return go;
}

// Copies only what a ParticlesDesc describes. Looping, emission rate, duration and the particle
// limit stay as they were, so callers set those themselves. It serves both emitter components and
// bare settings.
void SetParticles(engine::ParticleSettings& p, const ParticlesDesc& desc) {
  p.startSize = desc.size;
  p.burstCount = desc.count;
  p.startLifetime = desc.lifetime;
  p.startSpeed = desc.speed;
  p.gravity = desc.gravity;
  p.drag = desc.drag;
  p.coneAngle = desc.cone;
  p.speedSpread = desc.spread;
  p.sizeSpread = desc.sizeSpread;
}

/// An overhead label wrapped for the game code: white bold digits with a dark rim.
toolkit::TextWrapper& Label(engine::Scene& scene, engine::Transform& canvas, const char* name,
                            engine::Vector2 position, float scale, const OverheadDesc& desc) {
  // The box grows with the scale as the font does: at the default font size of 64 and scale 1 it
  // is 150 by 83.2 canvas units.
  const engine::Vector2 size{150.0f * scale, desc.fontSize * 1.3f * scale};
  engine::GameObject& go = UIChild(scene, canvas, name, position, size);
  auto& text = go.AddComponent<engine::Text>();
  // Adding 0.5 before the cast rounds to the nearest whole size: 64 * 0.78 = 49.92 gives 50, where
  // plain truncation would give 49.
  text.fontSize = static_cast<int>(desc.fontSize * scale + 0.5f);
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.fontStyle = engine::FontStyle::Bold;
  text.outlineWidth = desc.outlineWidth;
  text.raycastTarget = false;
  auto& wrapper = go.AddComponent<toolkit::TextWrapper>();
  wrapper.autoFind = false;
  wrapper.uiTexts = {engine::Ref<engine::Text>(text)};
  return wrapper;
}

// The counter lives on the label's own object and points back to the label, so the two share one
// lifetime.
toolkit::UIIncrementableCounter& Counter(toolkit::TextWrapper& label, const OverheadDesc& desc) {
  auto& counter = label.GetGameObject().AddComponent<toolkit::UIIncrementableCounter>();
  counter.text = &label;
  counter.incDuration = desc.counterIncDuration;
  counter.strFormat = desc.counterFormat;
  return counter;
}

void BuildOverhead(engine::Scene& scene, engine::GameObject& root, const CharacterDesc& desc,
                   Character& chara) {
  const OverheadDesc& o = desc.overhead;
  engine::GameObject& ui =
      scene.CreateChild("UI", root.GetTransform(), std::make_unique<engine::RectTransform>());
  ui.GetTransform().SetLocalPosition({0.0f, o.height, 0.0f});
  ui.GetTransform().SetLocalScale({o.scale, o.scale, o.scale});
  // In canvas units: with the default scale of 0.01 the canvas covers 3.6 by 2 world units.
  static_cast<engine::RectTransform&>(ui.GetTransform()).SetSizeDelta({360.0f, 200.0f});
  ui.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
  // Read straight from the camera whichever way the character turns.
  ui.AddComponent<toolkit::FacingCamera>();
  engine::Transform& canvas = ui.GetTransform();

  // The player reads one gauge: "23/52" on a dark pill, a bar filling in its colour
  // beneath, the icon at its end. Rivals show their count alone, smaller.
  const bool player = desc.isPlayer;
  // Stays null for rivals and is passed on like that as the character's gaugeFill, so code that
  // uses the gauge must allow for its absence.
  engine::Image* fill = nullptr;
  if (player) {
    engine::GameObject& pill = UIChild(scene, canvas, "Pill", {30.0f, -6.0f}, {350.0f, 112.0f});
    auto& back = pill.AddComponent<engine::Image>();
    back.color = engine::Color(0.07f, 0.08f, 0.14f, 0.62f);
    back.cornerRadius = 52.0f;
    back.raycastTarget = false;
    engine::GameObject& track = UIChild(scene, canvas, "Track", {30.0f, -48.0f}, {280.0f, 14.0f});
    auto& trackImage = track.AddComponent<engine::Image>();
    trackImage.color = engine::Color(1.0f, 1.0f, 1.0f, 0.28f);
    trackImage.cornerRadius = 7.0f;
    trackImage.raycastTarget = false;
    // Same position and size as the track, so a full bar covers it exactly. Move or resize the two
    // together.
    engine::GameObject& bar = UIChild(scene, canvas, "Fill", {30.0f, -48.0f}, {280.0f, 14.0f});
    fill = &bar.AddComponent<engine::Image>();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->cornerRadius = 7.0f;
    fill->raycastTarget = false;
    fill->SetFillAmount(0.0f);
  }
  toolkit::TextWrapper& tiles =
      Label(scene, canvas, "CounterTile",
            player ? engine::Vector2{-60.0f, 6.0f} : engine::Vector2{0.0f, 0.0f}, player ? 1.0f : 0.85f, o);
  toolkit::TextWrapper& need = Label(scene, canvas, "CounterMaxTile", {76.0f, 2.0f}, 0.78f, o);
  engine::GameObject& icon = UIChild(scene, canvas, "Icon", {166.0f, 4.0f}, {48.0f, 48.0f});
  auto& image = icon.AddComponent<engine::Image>();
  image.sprite = o.notEnough;
  image.preserveAspect = true;
  image.raycastTarget = false;
  // The title sits 1.25 font sizes up, 80 units by default. The player's x of 30 keeps it centred
  // over the pill.
  toolkit::TextWrapper& title =
      Label(scene, canvas, "Title", {player ? 30.0f : 0.0f, o.fontSize * 1.25f}, 0.7f, o);
  if (player) {
    // The two numbers are aligned towards each other, so they meet at the slash however many
    // digits they have. With centred pivots the count's box ends at -60 + 75 = 15 and the need's
    // box starts at 76 - 58.5 = 17.5.
    tiles.GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleRight;
    need.GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
  } else {
    // Every character of a zone has the same need: the player's gauge shows it once.
    need.GetComponent<engine::Text>()->SetEnabled(false);
    image.SetEnabled(false);
  }
  // The labels give way to each other and to the interface (UIOverheadLayout): they fade.
  ui.AddComponent<engine::CanvasGroup>();

  chara.parentUI = &ui;
  chara.counterTile = &Counter(tiles, o);
  chara.counterMaxTile = &Counter(need, o);
  // Must follow the Counter call, which sets the format from the description. The player's need
  // thus ignores counterFormat and shows 52 as "/52".
  if (player) chara.counterMaxTile->strFormat = "/{0}";
  chara.gaugeFill = fill;
  chara.icon = &image;
  chara.good = o.good;
  chara.notEnough = o.notEnough;
  chara.title = &title;
}

// Declares the parameters by name only. Code that sets one must use the same spelling, and a new
// trigger belongs in kCharacterTriggers.
engine::Animator& BuildAnimator(engine::GameObject& root) {
  auto& anim = root.AddComponent<engine::Animator>();
  anim.AddParameter("MoveSpeed", engine::AnimatorParameterType::Float);
  for (const char* trigger : kCharacterTriggers)
    anim.AddParameter(trigger, engine::AnimatorParameterType::Trigger);
  return anim;
}

// An empty mask means "not given", so a description cannot ask for a mask that matches nothing: it
// gets the fallback instead.
engine::LayerMask OrDefault(engine::LayerMask mask, engine::LayerMask fallback) {
  return mask == engine::LayerMask::None() ? fallback : mask;
}

/// Everything a character has, player or AI.
Character& BuildCharacter(engine::Scene& scene, engine::GameObject& root, const CharacterDesc& desc,
                          const CharacterTemplates& effects, int tileLayer) {
  const BodyDesc& b = desc.body;
  // Half the height up, so that the capsule stands on the root's origin: at 1.6 its centre is at
  // 0.8 and it spans 0 to 1.6.
  const engine::Vector3 middle{0.0f, b.height * 0.5f, 0.0f};
  auto& body = root.AddComponent<engine::RigidBody>();
  body.SetFreezeRotation(true);
  // Kinematic until the race starts: characters standing at their spawn points do not push each other.
  body.SetKinematic(true);
  // Physics moves it in steps; the window draws it between them.
  root.AddComponent<engine::InterpolatedPose>();
  auto& capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule.SetCenter(middle);
  capsule.SetRadius(b.radius);
  capsule.SetHeight(b.height);
  // A second capsule on the same root. As a trigger it detects contacts without blocking, and its
  // default radius of 0.45 reaches 0.1 beyond the solid one. Code that looks up a CapsuleCollider
  // by type has to tell the two apart; colliderChara below names the solid one.
  auto& contact = root.AddComponent<engine::CapsuleCollider>();
  contact.SetCenter(middle);
  contact.SetRadius(b.contactRadius);
  contact.SetHeight(b.height);
  contact.SetTrigger(true);

  engine::Animator& anim = BuildAnimator(root);
  auto& walker = root.AddComponent<Walker>();
  walker.anim = &anim;
  walker.body = &body;
  walker.rotationSpeed = desc.rotationSpeed;

  engine::GameObject& waveContainer =
      Child(scene, root.GetTransform(), "WaveContainer", {0.0f, desc.waveHeight, 0.0f});
  waveContainer.SetActive(false);
  auto& attack = root.AddComponent<SpecialAttack>();
  // Both references are copied now, so the templates behind them must already exist when a
  // character is built.
  attack.waveFx = effects.aimCircle;
  attack.makeAttackFx = effects.attackFx;
  attack.waveContainer = &waveContainer.GetTransform();
  attack.TileMask = OrDefault(desc.tileMask, engine::LayerMask::Of(tileLayer));
  attack.CharaMask = OrDefault(desc.charaMask, AllCharacterLayers());

  auto& chara = root.AddComponent<Character>();
  engine::GameObject& bodyMesh = Child(scene, root.GetTransform(), "Body", middle);
  // Width and depth take the diameter, 2 * 0.35 = 0.7 by default, so the figure follows the solid
  // capsule when the body's size changes.
  bodyMesh.GetTransform().SetLocalScale({2.0f * b.radius, b.height, 2.0f * b.radius});
  auto& mesh = bodyMesh.AddComponent<engine::SkinnedMeshRenderer>();
  mesh.SetMaterial(engine::Material{"Character", b.color});
  mesh.figure = b.figure;
  engine::GameObject& power = Child(scene, root.GetTransform(), "PowerParticle", middle);
  auto& particles = power.AddComponent<engine::ParticleSystem>();
  particles.startSize = desc.powerParticle.size;
  particles.startLifetime = desc.powerParticle.lifetime;
  particles.rateOverTime = desc.powerParticle.rateOverTime;
  // No bursts, just a steady stream: 8 particles a second living 0.6 seconds keep about 5 in the
  // air.
  particles.burstCount = 0;
  particles.looping = true;
  particles.playOnAwake = true;

  chara.mesh = &mesh;
  chara.colliderChara = &capsule;
  chara.specialAttack = &attack;
  chara.powerParticle = &particles;
  chara.walker = &walker;
  // Comes after the character is added, because it fills in the character's interface references.
  BuildOverhead(scene, root, desc, chara);
  // The wave as the player sees it: a ring in the owner's colour at its reach.
  engine::GameObject& ringObject =
      Child(scene, root.GetTransform(), "WaveRing", {0.0f, desc.waveHeight + 0.01f, 0.0f});
  // The ring's object lies 0.01 above the aim circle's height, 0.04 by default, so that the two
  // flat pictures do not share a plane.
  auto& ringSprite = ringObject.AddComponent<engine::SpriteRenderer>();
  ringSprite.sprite = "wave_ring";
  ringSprite.color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
  // The component sits on the root and reaches the sprite on the child object through its
  // reference.
  auto& ring = root.AddComponent<WaveRing>();
  ring.attack = &attack;
  ring.character = &chara;
  ring.ring = &ringSprite;
  return chara;
}

Player& BuildPlayer(engine::Scene& scene, const CharacterDesc& desc, const CharacterTemplates& effects,
                    int tileLayer) {
  engine::GameObject& root = scene.CreateTemplate(desc.name);
  Character& chara = BuildCharacter(scene, root, desc, effects, tileLayer);
  auto& joystick = root.AddComponent<JoystickController>();
  joystick.maxScreenRatio = desc.joystick.maxScreenRatio;
  joystick.deadZoneRatio = desc.joystick.deadZoneRatio;
  joystick.outsideDeadZoneRatio = desc.joystick.outsideDeadZoneRatio;

  // The arrow turns about the character's centre; its mesh stands in front.
  engine::GameObject& arrow = Child(scene, root.GetTransform(), "Arrow", {0.0f, 0.02f, 0.0f});
  engine::GameObject& arrowMesh =
      Child(scene, arrow.GetTransform(), "Mesh", {0.0f, 0.0f, desc.arrow.distance});
  arrowMesh.GetTransform().SetLocalScale(desc.arrow.size);
  arrowMesh.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box)
      .SetMaterial(engine::Material{"Arrow", engine::Color::White()});
  arrow.SetActive(false);

  auto& player = root.AddComponent<Player>();
  player.character = &chara;
  // BuildCharacter has already set the walker, so the player and the character steer the same one.
  player.walker = chara.walker;
  player.joystick = &joystick;
  player.arrow = &arrow;
  return player;
}

AI& BuildAi(engine::Scene& scene, const CharacterDesc& desc, const CharacterTemplates& effects,
            int tileLayer) {
  engine::GameObject& root = scene.CreateTemplate(desc.name);
  Character& chara = BuildCharacter(scene, root, desc, effects, tileLayer);
  auto& ai = root.AddComponent<AI>();
  ai.character = &chara;
  ai.walker = chara.walker;
  // The AI's forward ray has its own mask, separate from the special attack's charaMask. Left
  // empty, it covers every character layer.
  ai.layerCharacter = OrDefault(desc.forwardRayMask, AllCharacterLayers());
  return ai;
}

engine::GameObject& BuildAimCircle(engine::Scene& scene, const AimCircleDesc& desc) {
  engine::GameObject& root = scene.CreateTemplate("AimCircle");
  auto& wave = root.AddComponent<WaveFX>();
  // A ring of radius 1 at scale 1: the special attack scales it by its reach.
  engine::GameObject& dotted = Child(scene, root.GetTransform(), "Dotted");
  // Doubling a sprite of radius 0.5 gives the radius of 1. The y scale stays 1 because the ring
  // lies flat.
  dotted.GetTransform().SetLocalScale({2.0f, 1.0f, 2.0f});
  auto& sprite = dotted.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = desc.sprite;
  engine::GameObject& glow = Child(scene, root.GetTransform(), "Particles");
  auto& particles = glow.AddComponent<engine::ParticleSystem>();
  SetParticles(particles, desc.particles);
  particles.looping = true;
  particles.playOnAwake = true;
  wave.dotted = &sprite;
  wave.paticle = &particles;
  return root;
}

// An FX can hold its emitter in a list or in a single field, and asList picks which one is filled.
// The other stays at its default, so code that reads the effect must look in the matching one.
toolkit::FX& BuildEffect(engine::Scene& scene, const char* name, const EffectDesc& desc, bool asList) {
  engine::GameObject& root = scene.CreateTemplate(name);
  root.AddComponent<toolkit::PooledObject>();
  root.GetTransform().SetLocalPosition(desc.offset);
  auto& fx = root.AddComponent<toolkit::FX>();
  auto& particles = root.AddComponent<engine::ParticleSystem>();
  SetParticles(particles, desc.particles);
  if (asList)
    fx.particlesArray = {engine::Ref<engine::ParticleSystem>(particles)};
  else
    fx.particles = &particles;
  // This delay should outlast the particles, or they are cut short. The defaults leave room: 1.2
  // seconds against 0.8 for the launch effect, 1.0 against 0.8 for the stun.
  root.AddComponent<toolkit::DelayedDestroy>().delay = desc.lifetime;
  return fx;
}

// Gives the short name used in reports, with forward slashes: "data/characters/ai.json" under
// "data" becomes "characters/ai.json". When no relative path can be formed, the full path is used.
std::string Relative(const fs::path& file, const fs::path& base) {
  std::error_code ec;
  const fs::path rel = fs::relative(file, base, ec);
  return (ec || rel.empty() ? file : rel).generic_string();
}

/// Reads one optional file through `read`; faults go to the report.
template <class Read>
bool ReadFile(const fs::path& dataDir, const char* name, Report& report, Read read) {
  const fs::path file = dataDir / name;
  std::error_code ec;
  // A missing file counts as success: read is not called and the defaults stand.
  if (!fs::exists(file, ec)) return true;
  try {
    // Parsing and interpreting both run inside the try, so a JsonError from either becomes a fault
    // in the report. Other exceptions pass through to the caller.
    read(LoadJsonFile(file));
    return true;
  } catch (const JsonError& e) {
    report.Fault(Relative(file, dataDir), e.Pointer(), e.Reason() + " (the built-in character data is used)");
    return false;
  }
}

}  // namespace

CharacterTemplates BuildCharacterTemplates(engine::Scene& scene, const CharactersDesc& desc, int tileLayer) {
  CharacterTemplates t;
  t.aimCircle = &BuildAimCircle(scene, desc.aimCircle);
  // The launch effect's sizes are those of the largest wave (the attack scales them down).
  t.attackFx = &BuildEffect(scene, "WaveAttackFx", desc.attack, true);
  t.stunFx = &BuildEffect(scene, "StunFx", desc.stun, false);
  // The half-filled t is passed on purpose: its aim circle and launch effect are set by now. Built
  // any earlier, the characters would receive empty references.
  t.player = &BuildPlayer(scene, desc.player, t, tileLayer);
  t.ai = &BuildAi(scene, desc.ai, t, tileLayer);
  return t;
}

engine::ParticleSettings BurstSettings(const ParticlesDesc& desc) {
  engine::ParticleSettings s;
  SetParticles(s, desc);
  // The limit equals the burst, and with a rate of 0 nothing is added to it: a description with a
  // count of 4 gives 4 particles.
  s.maxParticles = desc.count;
  s.rateOverTime = 0.0f;
  s.duration = 0.05f;
  return s;
}

// The aim circle and the launch effect are not handed over here, as each character's special
// attack already refers to them.
void InstallCharacterTemplates(const CharacterTemplates& templates, CoreDef& def) {
  def.playerDef.prefabPlayer = templates.player;
  def.ai.prefabAI = templates.ai;
  def.charaDef.prefabStunFX = templates.stunFx;
}

bool LoadCharacters(engine::Scene& scene, const fs::path& dataDir, const ArenaContext& arena, CoreDef& def,
                    Report& report, CharacterTemplates* built, RaceEffectsDesc* raceEffects) {
  CharactersDesc desc;
  bool ok = true;
  // The &= operator does not short-circuit, so all three files are read and their faults reported
  // even when an earlier one fails.
  ok &= ReadFile(dataDir, kPlayerFile, report, [&](const Json& j) {
    // Reading into a copy keeps a fault halfway through from leaving a mixture of file values and
    // defaults in desc.
    CharacterDesc read = desc.player;
    ReadCharacter(j, arena.layers, read);
    desc.player = read;
  });
  ok &= ReadFile(dataDir, kAiFile, report, [&](const Json& j) {
    CharacterDesc read = desc.ai;
    ReadCharacter(j, arena.layers, read);
    desc.ai = read;
  });
  ok &= ReadFile(dataDir, kCharacterEffectsFile, report, [&](const Json& j) {
    // The effects reader takes the whole description, so the copy carries along the player and AI
    // read above. This file has to be read after them only in so far as it builds on their values.
    CharactersDesc read = desc;
    ReadCharacterEffects(j, read);
    desc = read;
  });
  const bool wasPlaying = scene.IsPlaying();
  // The builders add components first and set their fields afterwards, so the scene is kept from
  // playing until everything is wired. The previous state is restored rather than assumed.
  scene.SetPlaying(false);
  const CharacterTemplates templates = BuildCharacterTemplates(scene, desc, arena.tile.layer);
  scene.SetPlaying(wasPlaying);
  // Reached even when a file was faulty: the definitions always get a full set of templates, and a
  // false result only says that some defaults replaced a bad file.
  InstallCharacterTemplates(templates, def);
  if (built != nullptr) *built = templates;
  if (raceEffects != nullptr) *raceEffects = desc.race;
  return ok;
}

}  // namespace tilerush::content
