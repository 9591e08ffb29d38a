#pragma once
// UiDrawListBuilder: turns a scene's user interface into a UiDrawList.
//
//   Build(scene, camera, viewport, out)   every enabled canvas of the scene, drawn in
//                                         the order the hit test (ui_raycaster.h) sees
//                                         it: world-space canvases first, farthest
//                                         first; then screen-space canvases by sorting
//                                         order, then hierarchy order (parents under
//                                         children, earlier siblings under later ones)
//
// Screen-space canvases are laid over the viewport: their world units are screen
// pixels of Canvas::ScreenSize() (what touches use), stretched onto the viewport, so
// what is drawn is what is hit. World-space canvases go through the camera (skipped
// without one). Alpha is the graphic's colour times the canvas groups above it.
//
// Images: plain or rounded rects (cornerRadius), rings, soft shadows, a button's
// darker bottom edge, sprites from the sprite atlas, horizontal, vertical and radial
// fills. A pressed Button moves its face and everything under it down by its
// pressOffset. Labels: laid out once per change of text or rect (TextLayout) and cut
// at their rect; the label of a focused input field shows a blinking caret (real
// time) after its last character. A steady frame allocates nothing.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/ui/text_layout.h"
#include "platform/render/ui/ui_draw_list.h"
#include "platform/ui/rich_text_markup.h"

namespace engine {

class Camera;
class Canvas;
class FontSet;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Scene;
class SpriteAtlas;
class TextLabel;

struct UiViewport {
  int x = 0, y = 0, width = 1, height = 1;
};

class UiDrawListBuilder {
 public:
  /// `fonts` may be null (labels are then not drawn); `sprites` likewise.
  UiDrawListBuilder(const FontSet* fonts, GlyphAtlas* glyphs, SpriteAtlas* sprites);
  ~UiDrawListBuilder();

  void Build(const Scene& scene, const Camera* camera, const UiViewport& viewport, UiDrawList& out);
  /// How many labels were laid out anew by the last Build.
  int LayoutsLastBuild() const { return layouts_; }

 private:
  struct Item;
  struct WalkState;
  struct Space;
  struct Frame;
  struct CachedText;

  void Walk(const GameObject& go, WalkState state, bool isRoot);
  void Emit(const Item& item, const Space& space, UiDrawList& out);
  void EmitImage(const Image& image, const Item& item, const Space& space, UiDrawList& out);
  void EmitFill(const Image& image, const Frame& frame, const UiShape& shape, Vector2 centre,
                const Color& color, const Space& space, UiDrawList& out);
  void EmitText(const TextLabel& label, const Item& item, const Space& space, UiDrawList& out);
  void EmitCaret(const TextLabel& label, const Item& item, const Space& space, UiDrawList& out);
  const TextLayout* Layout(const TextLabel& label, Vector2 size);
  void ForgetOldTexts();

  const FontSet* fonts_;
  GlyphAtlas* glyphs_;
  SpriteAtlas* sprites_;
  std::vector<Canvas*> canvases_;
  std::vector<Item> items_;
  std::vector<UiClipPoint> fanPoints_;
  std::vector<Vector2> fanLocal_;
  std::unordered_map<const TextLabel*, std::unique_ptr<CachedText>> texts_;
  uint64_t frame_ = 0;
  int drawIndex_ = 0;
  int layouts_ = 0;
  const Camera* camera_ = nullptr;
  const TextLabel* focusedText_ = nullptr;  ///< the label of the input field being typed in
  bool caretShown_ = false;
};

}  // namespace engine
