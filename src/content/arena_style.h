#pragma once
// What the core definitions file says about building the arena: the tile
// template, the named physics layers and the default look of floors, walls and
// doors. Section files fall back on these when they do not say otherwise.

#include <string>

#include "content/layer_table.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "toolkit/animation/animation_curve.h"

namespace tilerush::content {

/// The floor tile from which grids are spawned (and bridges are made).
struct TileDesc {
  engine::Vector3 size{0.92f, 0.2f, 0.92f};
  engine::Color color = engine::Color(0.9f, 0.91f, 0.93f);  ///< the neutral colour
  float timeAnimColor = 0.5f;
  toolkit::AnimationCurve colorAnim = toolkit::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float blinkTime = 0.5f;
  toolkit::AnimationCurve blinkAnim = toolkit::AnimationCurve::EaseInOut(0, 0, 1, 1);
  int layer = 0;
  float bridgeFillStep = 0.0f;  ///< seconds between a door's bridge tiles filled at once
};

struct ArenaStyle {
  engine::Color floorColor = engine::Color(0.35f, 0.4f, 0.47f);
  engine::Color wallColor = engine::Color(0.22f, 0.26f, 0.32f);
  engine::Color decorColor = engine::Color(0.5f, 0.55f, 0.6f);
  engine::Color doorColor = engine::Color(0.85f, 0.85f, 0.85f);
  int floorLayer = 0;
  int wallLayer = 0;
  int triggerLayer = 0;
};

struct ArenaContext {
  LayerTable layers;
  TileDesc tile;
  ArenaStyle style;
};

}  // namespace tilerush::content
