/*
 * Turns a scene's enabled canvases into a draw list, rebuilt from nothing on each Build. Build
 * walks the object tree under each root canvas, collecting graphics as items that carry the
 * sorting order, alpha and offsets inherited on the way down. It then sorts the items across
 * canvases and emits them in that order as shapes, sprites and glyphs. The walk must finish before
 * anything is emitted, because it also finds the focused text that decides where the caret goes.
 * Text layouts are the one costly result kept between frames, in texts_, and are rebuilt when a
 * label's settings change.
 */
#include "platform/render/ui/ui_draw_list_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/interpolated_pose.h"
#include "platform/render/ui/font_set.h"
#include "platform/render/ui/sprite_atlas.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

// Lengths at a glyph's laid-out size become distance-field pixels through length * kBase / size.
constexpr float kBase = static_cast<float>(FontSet::kBaseSize);
// Every glyph is drawn a little bolder than the font: chunky letters read at a glance.
constexpr float kEmbolden = 0.6f;
constexpr float kBoldExtra = 1.0f;
constexpr float kMaxReach = 7.5f;  // what the distance field holds outside an outline
constexpr float kItalicSlant = 0.2f;
constexpr float kEdgeDarkening = 0.68f;
// Serves both as the interval between sweeps and as the age limit, so an unused layout goes
// between 601 and 1200 frames after its last use.
constexpr uint64_t kTextKeepFrames = 600;
constexpr double kCaretBlink = 0.5;  // seconds shown, then as long hidden
constexpr float kCaretWidth = 6.0f;

// The threshold, in 0..1, that lies reachPixels outside the glyph's outline. A longer reach gives
// a lower threshold and so a bolder glyph. The cap keeps the threshold within the distances the
// field holds: a reach of 10 counts as 7.5.
float FieldEdge(float reachPixels) {
  return (GlyphAtlas::kEdgeValue - GlyphAtlas::kStepsPerPixel * std::min(reachPixels, kMaxReach)) / 255.0f;
}

// The colour's own alpha is clamped before the inherited one multiplies it: 1.5 under a group
// alpha of 0.5 gives 0.5, not 0.75.
Color WithAlpha(Color c, float alpha) {
  c.a = Mathf::Clamp01(c.a) * alpha;
  return c;
}

}  // namespace

// What an object hands down to its children. Walk takes it by value, so a change made at one
// object reaches its descendants but not its siblings.
struct UiDrawListBuilder::WalkState {
  int sortingOrder = 0;
  float alpha = 1.0f;
  Vector3 offset;  ///< world offset of pressed buttons above
  bool world = false;
  float depth = 0.0f;
};

// One graphic to draw, with the inherited state frozen at the moment the walk reached it, so that
// sorting can reorder items freely.
struct UiDrawListBuilder::Item {
  const Graphic* graphic;
  int sortingOrder;
  int drawIndex;
  float alpha;
  Vector3 offset;
  Vector3 edgeOffset;  ///< where a pressed button's own bottom edge stays
  bool world;
  float depth;
};

/// Where world positions of one canvas land: the viewport (screen space) or the camera.
struct UiDrawListBuilder::Space {
  bool world = false;
  Matrix4x4 viewProjection;
  Vector2 screen{1, 1};
  UiViewport viewport;

  // On a 1920 x 1080 screen the point (960, 540) lands at (0, 0) and (1920, 1080) at (1, 1). World
  // points keep the w of the projection, which the GPU divides by, so perspective stays right
  // across a quad.
  UiClipPoint Clip(const Vector3& p) const {
    if (!world) return {p.x / screen.x * 2.0f - 1.0f, p.y / screen.y * 2.0f - 1.0f, 0.0f, 1.0f};
    const auto c = viewProjection.Multiply(p.x, p.y, p.z, 1.0f);
    return {c[0], c[1], c[2], c[3]};
  }
  // Window pixels of a screen-space point. It ignores viewProjection, so it holds no meaning for
  // world canvases; EmitText calls it only when world is false.
  Vector2 Window(const Vector3& p) const {
    return {viewport.x + p.x / screen.x * viewport.width, viewport.y + p.y / screen.y * viewport.height};
  }
};

/// An element's local plane in the world: origin and axes (scale included).
struct UiDrawListBuilder::Frame {
  Vector3 origin, axisX, axisY;
  // The axes are differences of transformed points, which keeps rotation and scale but drops the
  // translation. The offset is added last: added earlier, it would be subtracted from both axes
  // and distort them.
  Frame(const RectTransform& rect, const Vector3& offset) {
    origin = rect.TransformPoint({0, 0, 0});
    axisX = rect.TransformPoint({1, 0, 0}) - origin;
    axisY = rect.TransformPoint({0, 1, 0}) - origin;
    origin += offset;
  }
  Vector3 At(float x, float y) const { return origin + axisX * x + axisY * y; }
  // Corners go lower-left, upper-left, upper-right, lower-right. AddShape's local positions and
  // the texture coordinates of AddGlyph and AddSprite are listed in this same order, so the two
  // must change together.
  void Quad(const Space& space, float x0, float y0, float x1, float y1, UiClipPoint (&out)[4]) const {
    out[0] = space.Clip(At(x0, y0));
    out[1] = space.Clip(At(x0, y1));
    out[2] = space.Clip(At(x1, y1));
    out[3] = space.Clip(At(x1, y0));
  }
};

// A label's last layout, together with copies of the settings it was built from. Entries are held
// by unique_ptr, so a layout's address stays put while texts_ grows.
struct UiDrawListBuilder::CachedText {
  Ref<TextLabel> label;
  std::string text;
  int fontSize = 0;
  Vector2 size;
  TextAnchor alignment{};
  FontStyle style{};
  HorizontalWrapMode overflow{};
  bool bestFit = false;
  int minSize = 0;
  float lineSpacing = 0;
  Color color;
  bool rich = false;
  std::vector<RichTextRun> richRuns;
  std::vector<TextStyleRun> runs;
  TextLayout layout;
  uint64_t lastFrame = 0;

  // Colour counts only for rich text, whose runs carry their colours into the layout. Outline
  // settings are left out because EmitText applies them while drawing. A new label setting that
  // affects layout must be stored and compared here, or labels would keep showing the stale
  // layout.
  bool Matches(const TextLabel& l, Vector2 s, bool isRich) const {
    return text == l.text && fontSize == l.fontSize && size == s && alignment == l.alignment &&
           style == l.fontStyle && overflow == l.horizontalOverflow && bestFit == l.resizeTextForBestFit &&
           minSize == l.resizeTextMinSize && lineSpacing == l.lineSpacing && rich == isRich &&
           (!rich || color == l.color);
  }
};

// Null pointers are tolerated: without fonts or glyphs no text is drawn, and without sprites an
// image that names one loses its face but keeps its shadow and bottom edge.
UiDrawListBuilder::UiDrawListBuilder(const FontSet* fonts, GlyphAtlas* glyphs, SpriteAtlas* sprites)
    : fonts_(fonts), glyphs_(glyphs), sprites_(sprites) {
  canvases_.reserve(32);
  items_.reserve(512);
  // A radial fill needs at most seven points: the pivot, the two ends of the sweep and four
  // corners.
  fanPoints_.reserve(8);
  fanLocal_.reserve(8);
}

// Defined here, where CachedText is a complete type, because destroying the unique_ptrs to it
// needs the full definition.
UiDrawListBuilder::~UiDrawListBuilder() = default;

// Goes over the components twice: the first pass settles the state, the second records the
// graphics. A CanvasGroup or pressed Button therefore affects a graphic on the same object even if
// it comes later in the component list. Children follow their parent, so they get higher draw
// indices and, within one sorting order, lie on top. An inactive object ends the walk for its
// whole subtree.
void UiDrawListBuilder::Walk(const GameObject& go, WalkState state, bool isRoot) {
  if (!go.ActiveInHierarchy()) return;
  // Taken before this object's own button adds its press, but with the presses of its ancestors.
  // Image shadows and bottom edges use it, so they stay in place while the face sinks.
  Vector3 ownOffset = state.offset;
  for (size_t i = 0; i < go.ComponentCount(); ++i) {
    const Component& c = go.ComponentAt(i);
    if (!c.Enabled()) continue;
    if (const auto* canvas = dynamic_cast<const Canvas*>(&c); canvas != nullptr && !isRoot) {
      if (canvas->overrideSorting) state.sortingOrder = canvas->sortingOrder;
    } else if (const auto* group = dynamic_cast<const CanvasGroup*>(&c)) {
      const float a = Mathf::Clamp01(group->alpha);
      // Nested groups multiply: 0.5 inside 0.5 gives 0.25, or 0.5 if the inner group ignores its
      // parents.
      state.alpha = group->ignoreParentGroups ? a : state.alpha * a;
    } else if (const auto* field = dynamic_cast<const InputField*>(&c);
               field != nullptr && field->IsFocused()) {
      focusedText_ = field->textComponent.Get();
    } else if (const auto* button = dynamic_cast<const Button*>(&c);
               button != nullptr && button->IsPressed()) {
      const Transform& t = go.GetTransform();
      // Subtracting the transformed origin turns the local press into a world direction with
      // rotation and scale: a pressOffset of 10 at scale 2 moves the face by 20. Presses of nested
      // buttons add up.
      state.offset += t.TransformPoint({0, -button->pressOffset, 0}) - t.TransformPoint({0, 0, 0});
    }
  }
  for (size_t i = 0; i < go.ComponentCount(); ++i) {
    const auto* g = dynamic_cast<const Graphic*>(&go.ComponentAt(i));
    if (g == nullptr) continue;
    // The number is taken before the test below, so hidden graphics use one up too. That leaves
    // gaps, which are harmless because only the relative order counts.
    const int index = drawIndex_++;
    if (!g->Enabled() || !g->Draws()) continue;
    items_.push_back(
        {g, state.sortingOrder, index, state.alpha, state.offset, ownOffset, state.world, state.depth});
  }
  const Transform& t = go.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) Walk(t.GetChild(i)->GetGameObject(), state, false);
}

void UiDrawListBuilder::Build(const Scene& scene, const Camera* camera, const UiViewport& viewport,
                              UiDrawList& out) {
  ++frame_;
  layouts_ = 0;
  drawIndex_ = 0;
  camera_ = camera;
  focusedText_ = nullptr;
  // A cycle lasts one second: at 12.3 s the remainder 0.3 shows the caret, at 12.7 s the remainder
  // 0.7 hides it.
  caretShown_ = std::fmod(scene.Time().RealTime(), kCaretBlink * 2.0) < kCaretBlink;
  out.Clear();
  canvases_.clear();
  items_.clear();
  Canvas::EnabledCanvases(scene, canvases_);
  for (const Canvas* canvas : canvases_) {
    // Nested canvases are reached by the walk from their root; starting from them as well would
    // draw their graphics twice.
    if (!canvas->IsRootCanvas()) continue;
    WalkState state;
    state.world = canvas->renderMode == CanvasRenderMode::WorldSpace;
    if (state.world && camera == nullptr) continue;
    state.sortingOrder = canvas->sortingOrder;
    const GameObject& go = canvas->GetGameObject();
    // The walk begins at the canvas object, so groups above it would be missed; their combined
    // alpha is brought in here.
    if (const GameObject* parent = go.ParentObject()) state.alpha = CanvasGroup::GroupAlpha(*parent);
    if (state.world) {
      // A canvas riding on something drawn between physics steps is drawn with it.
      const Transform& t = canvas->GetTransform();
      const Vector3 at = t.Position();
      if (const InterpolatedPose* pose = InterpolatedPose::Find(t))
        state.offset = pose->Offset().Apply(at) - at;
      // Measured between the positions as drawn, on both sides, and once per canvas, so the items
      // under one world canvas share a depth.
      state.depth =
          Vector3::Distance(InterpolatedPose::RenderPositionOf(camera->GetTransform()), at + state.offset);
    }
    Walk(go, state, true);
  }
  // World items come first and so lie beneath the screen ones. Among them farther canvases precede
  // nearer ones: depth 10 is drawn before depth 4, whatever their sorting orders, which decide
  // only at equal depth. The draw index is unique, so no two items tie and the unstable std::sort
  // still gives the same order each frame.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.world != b.world) return a.world;
    if (a.world && a.depth != b.depth) return a.depth > b.depth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.drawIndex < b.drawIndex;
  });
  Space screen;
  screen.screen = Canvas::ScreenSize();
  screen.viewport = viewport;
  Space world = screen;
  world.world = true;
  if (camera != nullptr) {
    // A viewport with no height would divide by zero and one with no width would give aspect 0;
    // both fall back to 1.
    const float aspect = viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 1.0f;
    world.viewProjection =
        camera->ProjectionMatrix(aspect > 0.0f ? aspect : 1.0f) * camera->RenderWorldToCameraMatrix();
  }
  for (const Item& item : items_) Emit(item, item.world ? world : screen, out);
  // Runs after the items are emitted, so layouts used in this frame already carry its number and
  // survive.
  if (frame_ % kTextKeepFrames == 0) ForgetOldTexts();
}

void UiDrawListBuilder::Emit(const Item& item, const Space& space, UiDrawList& out) {
  if (item.alpha <= 0.0f) return;
  if (const auto* image = dynamic_cast<const Image*>(item.graphic))
    EmitImage(*image, item, space, out);
  else if (const auto* label = dynamic_cast<const TextLabel*>(item.graphic))
    EmitText(*label, item, space, out);
}

// Draws from back to front: shadow, bottom edge, face. The first two use edgeOffset and the face
// uses offset, which differ only while a button on this object is pressed.
void UiDrawListBuilder::EmitImage(const Image& image, const Item& item, const Space& space, UiDrawList& out) {
  const RectTransform* rect = image.Rect();
  if (rect == nullptr) return;
  const UIRect r = rect->Rect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const Color color = WithAlpha(image.color, item.alpha);
  const Vector2 centre = r.Center();
  UiShape shape;
  shape.halfWidth = r.width * 0.5f;
  shape.halfHeight = r.height * 0.5f;
  // No corner can be rounder than half the shorter side: a 200 x 40 image with radius 50 gets 20.
  shape.radius = std::clamp(image.cornerRadius, 0.0f, std::min(shape.halfWidth, shape.halfHeight));
  shape.ring = std::max(image.ringThickness, 0.0f);
  const UiClipRect noClip;
  UiClipPoint quad[4];
  if (image.shadowSize > 0.0f && image.shadowColor.a > 0.0f) {
    const Frame frame(*rect, item.edgeOffset);
    const float s = image.shadowSize;
    const Vector2 o = image.shadowOffset;
    UiShape soft = shape;
    soft.softness = s;
    soft.ring = 0.0f;
    // The quad grows by s on each side to leave room for the soft falloff, and the local range
    // grows with it, so the shape keeps its size. A width of 100 with s = 10 gives a quad 120 wide
    // and local x from -60 to 60, while halfWidth stays 50. The shadow offset moves the quad
    // alone.
    frame.Quad(space, r.x - s + o.x, r.y - s + o.y, r.x + r.width + s + o.x, r.y + r.height + s + o.y, quad);
    out.AddShape(quad, {-shape.halfWidth - s, -shape.halfHeight - s},
                 {shape.halfWidth + s, shape.halfHeight + s}, soft, WithAlpha(image.shadowColor, item.alpha),
                 noClip);
  }
  if (image.bottomEdge > 0.0f) {
    const Frame frame(*rect, item.edgeOffset);
    const float e = image.bottomEdge;
    Color dark = color;
    dark.r *= kEdgeDarkening;
    dark.g *= kEdgeDarkening;
    dark.b *= kEdgeDarkening;
    // A darkened copy of the whole shape, moved down by e. The face drawn later covers the rest of
    // it, leaving a strip e high along the bottom.
    frame.Quad(space, r.x, r.y - e, r.x + r.width, r.y + r.height - e, quad);
    out.AddShape(quad, {-shape.halfWidth, -shape.halfHeight}, {shape.halfWidth, shape.halfHeight}, shape,
                 dark, noClip);
  }
  // Tested this late because the shadow has a colour of its own and can show under a fully
  // transparent face.
  if (color.a <= 0.0f) return;
  const Frame frame(*rect, item.offset);
  if (!image.sprite.empty()) {
    const AtlasSprite* sprite = sprites_ != nullptr ? sprites_->Find(image.sprite) : nullptr;
    if (sprite == nullptr) return;
    UIRect drawn = r;
    if (image.preserveAspect && sprite->width > 0 && sprite->height > 0) {
      // The smaller ratio makes the picture fit both ways: a 200 x 100 sprite in a 100 x 100 rect
      // gets k = 0.5 and is drawn 100 x 50, centred.
      const float k = std::min(r.width / sprite->width, r.height / sprite->height);
      drawn = {centre.x - sprite->width * k * 0.5f, centre.y - sprite->height * k * 0.5f, sprite->width * k,
               sprite->height * k};
    }
    float u0 = sprite->u0, u1 = sprite->u1, v0 = sprite->v0, v1 = sprite->v1;
    // Quad and texture range are cut by the same share, so the picture is cropped and not
    // squeezed. With f = 0.25 and origin 1 the right quarter stays: x moves by 0.75 of the width
    // and u0 ends a quarter of the range before u1. The x shift must use the width before it is
    // scaled.
    if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Horizontal) {
      const float f = image.FillAmount();
      if (image.fillOrigin == 1) {
        drawn.x += drawn.width * (1.0f - f);
        u0 = u1 - (u1 - u0) * f;
      } else {
        u1 = u0 + (u1 - u0) * f;
      }
      drawn.width *= f;
    } else if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Vertical) {
      const float f = image.FillAmount();
      if (image.fillOrigin == 1) {
        drawn.y += drawn.height * (1.0f - f);
        v1 = v0 + (v1 - v0) * f;  // rows run down: the top part of the picture stays
      } else {
        // Keeps the bottom part: v1 belongs to the bottom edge, so v0 moves towards it. For f =
        // 0.25 and v from 0 to 1, v0 becomes 0.75.
        v0 = v1 - (v1 - v0) * f;
      }
      drawn.height *= f;
    }
    if (drawn.width <= 0.0f || drawn.height <= 0.0f) return;
    frame.Quad(space, drawn.x, drawn.y, drawn.x + drawn.width, drawn.y + drawn.height, quad);
    out.AddSprite(quad, u0, v0, u1, v1, color, noClip);
    return;
  }
  const bool radial = image.type == ImageType::Filled && image.fillMethod != FillMethod::Horizontal &&
                      image.fillMethod != FillMethod::Vertical;
  if (radial) {
    EmitFill(image, frame, shape, centre, color, space, out);
    return;
  }
  const UIRect f = image.FilledRect();
  if (f.width <= 0.0f || f.height <= 0.0f) return;
  frame.Quad(space, f.x, f.y, f.x + f.width, f.y + f.height, quad);
  // The local range covers just the filled part while the shape keeps the full half sizes. A
  // partly filled bar thus stays rounded at the rect's own corners and is cut straight where the
  // fill ends.
  out.AddShape(quad, f.Min() - centre, f.Max() - centre, shape, color, noClip);
}

// Builds the filled part as a polygon: the pivot, the rect's edge at the start angle, the corners
// passed on the way, and the edge at the end angle. Angles are degrees counter-clockwise from the
// x axis, and sign is -1 for a clockwise sweep.
void UiDrawListBuilder::EmitFill(const Image& image, const Frame& frame, const UiShape& shape, Vector2 centre,
                                 const Color& color, const Space& space, UiDrawList& out) {
  const float amount = image.FillAmount();
  if (amount <= 0.0f) return;
  const float hw = shape.halfWidth, hh = shape.halfHeight;
  // The fan's centre (in shape units), the direction its sweep starts at and the sweep.
  Vector2 pivot;
  float start = 0.0f, sweep = 0.0f;
  const float sign = image.fillClockwise ? -1.0f : 1.0f;
  const int origin = std::clamp(image.fillOrigin, 0, 3);
  if (image.fillMethod == FillMethod::Radial360) {
    static constexpr float kStarts[4] = {270.0f, 180.0f, 90.0f, 0.0f};  // bottom, left, top, right
    start = kStarts[origin];
    sweep = 360.0f;
  } else if (image.fillMethod == FillMethod::Radial180) {
    static constexpr float kInward[4] = {90.0f, 0.0f, 270.0f, 180.0f};
    static constexpr Vector2 kPivots[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    pivot = {kPivots[origin].x * hw, kPivots[origin].y * hh};
    // Half the sweep lies on either side of the inward direction. From the bottom (90) a
    // counter-clockwise fill runs from 0 to 180, a clockwise one from 180 to 0.
    start = kInward[origin] - sign * 90.0f;
    sweep = 180.0f;
  } else {
    static constexpr float kInward[4] = {45.0f, -45.0f, 225.0f, 135.0f};  // from each corner
    static constexpr Vector2 kPivots[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    pivot = {kPivots[origin].x * hw, kPivots[origin].y * hh};
    // The lower-left corner faces inward at 45, so a clockwise fill starts at 90, along the left
    // side, and ends at 0, along the bottom.
    start = kInward[origin] - sign * 45.0f;
    sweep = 90.0f;
  }
  sweep *= amount * sign;
  fanPoints_.clear();
  fanLocal_.clear();
  const auto add = [&](Vector2 p) {
    fanLocal_.push_back(p);
    fanPoints_.push_back(space.Clip(frame.At(p.x + centre.x, p.y + centre.y)));
  };
  const auto edgePoint = [&](float degrees) {
    // Out from the pivot to the rect's edge.
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    // Finds the nearest side ahead along the ray; components close to zero are skipped, since they
    // would divide by almost nothing. With half sizes 50 and 20, a pivot at (0, 0) and 45 degrees,
    // the sides lie at about 70.7 and 28.3, so the point is (20, 20).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (hw - pivot.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (-hw - pivot.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (hh - pivot.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (-hh - pivot.y) / d.y);
    return pivot + d * (t > 1e8f ? 0.0f : std::max(t, 0.0f));
  };
  // The rect's edges are straight between its corners: the fan needs only the two ends
  // of the sweep and the corners within it to cover the filled part exactly.
  std::pair<float, Vector2> corners[4];
  int cornerCount = 0;
  for (const Vector2 c : {Vector2{-hw, -hh}, Vector2{-hw, hh}, Vector2{hw, hh}, Vector2{hw, -hh}}) {
    const Vector2 d = c - pivot;
    // A Radial90 pivot is itself a corner; it has no direction from itself and is already in the
    // fan.
    if (d.SqrMagnitude() < 1e-6f) continue;
    // The angle from the start to this corner, measured in the direction of the sweep. Adding 720
    // keeps the fmod argument positive, so the result falls in 0..360. Starting at 90 clockwise, a
    // corner at 45 gives 45 + 720, which becomes 45.
    float along = std::fmod((std::atan2(d.y, d.x) * Mathf::Rad2Deg - start) * sign + 720.0f, 360.0f);
    // Strict on both sides: a corner exactly at an end of the sweep is already supplied by
    // edgePoint.
    if (along > 0.0f && along < std::fabs(sweep)) corners[cornerCount++] = {along, c};
  }
  // At most four: an insertion sort (std::sort's unrolled insertion pass also trips
  // GCC 12's array-bounds warning on a four-element array).
  for (int i = 1; i < cornerCount; ++i) {
    for (int j = i; j > 0 && corners[j].first < corners[j - 1].first; --j)
      std::swap(corners[j], corners[j - 1]);
  }
  // The pivot has to be first, because AddShapeFan joins the triangles at the first point; the
  // rest must follow in sweep order or they would overlap.
  add(pivot);
  add(edgePoint(start));
  for (int i = 0; i < cornerCount; ++i) add(corners[i].second);
  add(edgePoint(start + sweep));
  out.AddShapeFan(fanPoints_, fanLocal_, shape, color, UiClipRect{});
}

// Returns the cached layout if the label still matches it, and otherwise rebuilds it in place. The
// layout belongs to texts_ and must not be kept past ForgetOldTexts. Needs fonts_ and glyphs_ to
// be set, which EmitText checks before calling it or EmitCaret. For a focused label the caret asks
// first, and the text then reuses the result.
const TextLayout* UiDrawListBuilder::Layout(const TextLabel& label, Vector2 size) {
  const bool rich = dynamic_cast<const RichText*>(&label) != nullptr;
  auto it = texts_.find(&label);
  if (it == texts_.end()) it = texts_.emplace(&label, std::make_unique<CachedText>()).first;
  CachedText& c = *it->second;
  c.lastFrame = frame_;
  // The map key is a bare address, so the stored reference must also still resolve to this label
  // before its settings are compared.
  if (c.label.Get() == &label && c.Matches(label, size, rich)) return &c.layout;
  ++layouts_;
  c.label = Ref<TextLabel>(const_cast<TextLabel*>(&label));
  c.text = label.text;
  c.fontSize = label.fontSize;
  c.size = size;
  c.alignment = label.alignment;
  c.style = label.fontStyle;
  c.overflow = label.horizontalOverflow;
  c.bestFit = label.resizeTextForBestFit;
  c.minSize = label.resizeTextMinSize;
  c.lineSpacing = label.lineSpacing;
  c.color = label.color;
  c.rich = rich;
  c.runs.clear();
  const bool bold = label.fontStyle == FontStyle::Bold || label.fontStyle == FontStyle::BoldAndItalic;
  const bool italic = label.fontStyle == FontStyle::Italic || label.fontStyle == FontStyle::BoldAndItalic;
  if (rich) {
    c.richRuns = static_cast<const RichText&>(label).Runs();
    for (const RichTextRun& r : c.richRuns)
      c.runs.push_back({r.text, r.style.color, r.style.size, r.style.bold, r.style.italic});
  } else {
    // Plain labels lay out in white: their colour is applied when drawn, so a colour
    // change costs no layout.
    c.runs.push_back({c.text, Color::White(), static_cast<float>(label.fontSize), bold, italic});
  }
  TextSettings settings;
  settings.size = size;
  settings.alignment = label.alignment;
  settings.wrap = label.horizontalOverflow == HorizontalWrapMode::Wrap;
  settings.bestFit = label.resizeTextForBestFit;
  // Unusable settings are replaced before layout: a minimum size below 1 becomes 1, and a line
  // spacing of zero or less becomes 1.
  settings.minSize = static_cast<float>(std::max(label.resizeTextMinSize, 1));
  settings.lineSpacing = label.lineSpacing > 0.0f ? label.lineSpacing : 1.0f;
  c.layout.Build(c.runs, settings, *fonts_, *glyphs_);
  return &c.layout;
}

void UiDrawListBuilder::EmitText(const TextLabel& label, const Item& item, const Space& space,
                                 UiDrawList& out) {
  if (fonts_ == nullptr || glyphs_ == nullptr) return;
  const RectTransform* rect = label.Rect();
  if (rect == nullptr) return;
  const UIRect r = rect->Rect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  // Comes before the test for empty text, so a focused field with nothing typed still shows its
  // caret.
  if (&label == focusedText_ && caretShown_) EmitCaret(label, item, space, out);
  if (label.text.empty()) return;
  const TextLayout* layout = Layout(label, r.Size());
  const bool rich = dynamic_cast<const RichText*>(&label) != nullptr;
  const Frame frame(*rect, item.offset);
  UiClipRect clip;
  if (!space.world) {
    // The rect's box on screen: a label never draws outside it.
    const Vector2 corners[4] = {space.Window(frame.At(r.x, r.y)), space.Window(frame.At(r.x, r.y + r.height)),
                                space.Window(frame.At(r.x + r.width, r.y)),
                                space.Window(frame.At(r.x + r.width, r.y + r.height))};
    // Starts from one corner and widens to the bounding box of the four, since a turned rect's
    // lowest x and y may come from different corners.
    clip = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vector2& p : corners) {
      clip.x0 = std::min(clip.x0, p.x);
      clip.y0 = std::min(clip.y0, p.y);
      clip.x1 = std::max(clip.x1, p.x);
      clip.y1 = std::max(clip.y1, p.y);
    }
  }
  // Rich glyphs already carry their run's colour, so the label adds only its alpha; plain glyphs
  // were laid out in white and take the full label colour here.
  const Color tint = rich ? Color(1, 1, 1, label.color.a) : label.color;
  const Color outline = WithAlpha(label.outlineColor, item.alpha);
  UiClipPoint quad[4];
  for (const LaidGlyph& g : layout->Glyphs()) {
    UiGlyphLook look;
    look.color = WithAlpha({g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * tint.a},
                           item.alpha);
    if (look.color.a <= 0.0f) continue;
    const float bold = kEmbolden + (g.bold ? kBoldExtra : 0.0f);
    look.fillEdge = FieldEdge(bold);
    look.outlineEdge = look.fillEdge;
    if (label.outlineWidth > 0.0f && g.size > 0.0f) {
      // The width is converted to field pixels, so the outline keeps its thickness at different
      // text sizes. For a glyph laid out at half of kBase, a width of 2 becomes 4 and the reach of
      // a non-bold glyph 0.6 + 4 = 4.6.
      look.outlineEdge = FieldEdge(bold + label.outlineWidth * kBase / g.size);
      look.outlineColor = outline;
    }
    // Cut in the label's own plane, so that text never leaves its rect, whatever the
    // canvas (world-space ones have no clip rect on screen) and however turned.
    float x0 = r.x + g.x0, x1 = r.x + g.x1, y0 = r.y + g.y0, y1 = r.y + g.y1;
    float u0 = g.u0, u1 = g.u1, v0 = g.v0, v1 = g.v1;
    const float cx0 = std::max(x0, r.x), cx1 = std::min(x1, r.x + r.width);
    const float cy0 = std::max(y0, r.y), cy1 = std::min(y1, r.y + r.height);
    // Drops glyphs wholly outside the rect as well as those without area, so the divisions below
    // have positive divisors.
    if (cx0 >= cx1 || cy0 >= cy1) continue;
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);  // v runs down the quad
    // Moves the texture edges by the same share as the quad's. A glyph from x = 10 to 20 with u
    // from 0.2 to 0.4, cut at 15, ends at u = 0.3. This uses the uncut x and y, so it must precede
    // their replacement below.
    u0 += (cx0 - x0) * du;
    u1 -= (x1 - cx1) * du;
    v1 -= (cy0 - y0) * dv;
    v0 += (y1 - cy1) * dv;
    x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
    // Leans the glyph by moving its top corners sideways: a quad 20 high shifts them by 4.
    const float slant = g.italic ? (y1 - y0) * kItalicSlant : 0.0f;
    quad[0] = space.Clip(frame.At(x0, y0));
    quad[1] = space.Clip(frame.At(x0 + slant, y1));
    quad[2] = space.Clip(frame.At(x1 + slant, y1));
    quad[3] = space.Clip(frame.At(x1, y0));
    out.AddGlyph(quad, u0, v0, u1, v1, look, clip);
  }
}

void UiDrawListBuilder::EmitCaret(const TextLabel& label, const Item& item, const Space& space,
                                  UiDrawList& out) {
  // A bar after the last character of the field being typed in, as tall as its line.
  const UIRect r = label.Rect()->Rect();
  const TextLayout* layout = label.text.empty() ? nullptr : Layout(label, r.Size());
  // The anchor value splits into a row (a / 3: top, middle, bottom) and a column (a % 3: left,
  // centre, right). Value 4 is the middle row and centre column: text 24 high in a rect 100 high
  // has its top at (100 + 24) / 2 = 62.
  const int a = static_cast<int>(label.alignment);
  const float height = layout != nullptr ? layout->Extent().y : label.fontSize * 1.2f;
  // The bar is one line tall even if the text has several, and rises from the bottom of the text.
  // At font size 20, text 72 high gets a caret on its lowest 24 units.
  const float line = std::min(height, label.fontSize * 1.2f);
  const float top = a / 3 == 0 ? r.height : a / 3 == 1 ? (r.height + height) * 0.5f : height;
  float x = a % 3 == 0 ? 0.0f : a % 3 == 1 ? r.width * 0.5f : r.width;
  if (layout != nullptr && !layout->Glyphs().empty()) {
    const LaidGlyph& last = layout->Glyphs().back();
    x = last.x1 - 8.0f * last.size / kBase + kCaretWidth * 1.5f;
  }
  x = std::clamp(x, kCaretWidth * 0.5f, r.width - kCaretWidth * 0.5f);
  const float y0 = std::max(top - height, 0.0f), y1 = std::min(top - height + line, r.height);
  if (y1 <= y0) return;
  const Frame frame(*label.Rect(), item.offset);
  UiClipPoint quad[4];
  frame.Quad(space, r.x + x - kCaretWidth * 0.5f, r.y + y0, r.x + x + kCaretWidth * 0.5f, r.y + y1, quad);
  // Radius, softness and ring stay 0, which makes a plain filled rectangle.
  UiShape bar;
  bar.halfWidth = kCaretWidth * 0.5f;
  bar.halfHeight = (y1 - y0) * 0.5f;
  out.AddShape(quad, {-bar.halfWidth, -bar.halfHeight}, {bar.halfWidth, bar.halfHeight}, bar,
               WithAlpha(label.color, item.alpha), UiClipRect{});
}

// Drops layouts whose label reference has become empty or that have gone unused for more than
// kTextKeepFrames. lastFrame is never ahead of frame_, so the unsigned subtraction cannot wrap.
void UiDrawListBuilder::ForgetOldTexts() {
  std::erase_if(texts_, [&](const auto& entry) {
    return !entry.second->label || frame_ - entry.second->lastFrame > kTextKeepFrames;
  });
}

}  // namespace engine
