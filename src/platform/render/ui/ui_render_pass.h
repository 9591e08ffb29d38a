#pragma once
// UiRenderPass: draws a scene's user interface with OpenGL 3.3 core, over whatever
// the 3D pass drew.
//
//   SetContentFolder(folder)   the game's content (data/ by default): sprites come
//                     from its sprites/ folder, the main menu's glyphs made ahead from
//                     kMenuGlyphsFile (glyph_cache.h); call before Init
//   Init(error)       needs a current OpenGL 3.3 core context: compiles the shader,
//                     loads the fonts (UiFonts) and makes the atlases' textures; false,
//                     with `error` saying what is missing (the GL version, a font file
//                     named), when it cannot draw
//   Draw(scene, camera, x, y, w, h)   the viewport in drawable pixels, GL convention
//                     (origin at the lower-left corner): screen-space canvases fill it,
//                     world-space canvases go through `camera` (skipped when null)
//   DrawCalls()       draw calls made by the last Draw
//   LastDrawList()    what the last Draw submitted
//
// The frame is built on the CPU (UiDrawListBuilder) and submitted as one vertex
// stream in one draw call: every image, shadow and glyph shares one shader and two
// textures. Draw turns depth testing and face culling off and blending on, and puts
// them and the blend function back as it found them; the viewport stays the one it
// drew in, and no vertex array is left bound. Once running, a frame allocates nothing.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/ui/ui_draw_list.h"

namespace engine {

class Camera;
class Scene;

class UiRenderPass {
 public:
  /// The glyph cache in the content folder (tools/menu_glyphs.cpp writes it).
  static constexpr const char* kMenuGlyphsFile = "fonts/menu_glyphs.cache";

  UiRenderPass();
  ~UiRenderPass();
  UiRenderPass(const UiRenderPass&) = delete;
  UiRenderPass& operator=(const UiRenderPass&) = delete;

  void SetContentFolder(std::filesystem::path folder) { contentFolder_ = std::move(folder); }
  bool Init(std::string& error);
  void Draw(const Scene& scene, const engine::Camera* camera, int viewportX, int viewportY, int viewportW,
            int viewportH);
  int DrawCalls() const { return drawCalls_; }
  const UiDrawList& LastDrawList() const { return list_; }

 private:
  struct Gl;
  void Upload();

  std::unique_ptr<Gl> gl_;
  UiDrawList list_;
  std::filesystem::path contentFolder_{TILERUSH_SOURCE_DATA_DIR};
  int drawCalls_ = 0;
};

}  // namespace engine
