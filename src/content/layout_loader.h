#pragma once
// Layout files: the game's screens, popups and HUD as designers' data
// (data/layouts/*.json), built into a hierarchy of UI objects.
//
// A file is one node, the layout's root. A node:
//
//   "name"          the object's name (required; paths use it)
//   "active"        default true
//   "anchor"        a preset: "center", "top", "bottom", "left", "right", "top-left",
//                   "top-right", "bottom-left", "bottom-right", "stretch",
//                   "top-stretch", "bottom-stretch", "middle-stretch", "left-stretch",
//                   "right-stretch", "center-stretch"; or [x, y] (min = max)
//   "anchorMin", "anchorMax", "pivot"   [x, y] in 0..1, min <= max on each axis
//   "position"      anchored position [x, y] (pixels of the 1080 x 1920 design canvas)
//   "size"          size delta [w, h]; unsized, a stretched axis fills its parent (0)
//   "scale"         [x, y]
//   "canvas"        { "sortingOrder", "overrideSorting", "referenceResolution": [w, h], "match" }
//   "canvasGroup"   { "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups" }
//   "image"         { "color", "sprite", "type": simple|sliced|tiled|filled,
//                     "fillMethod": horizontal|vertical|radial90|radial180|radial360,
//                     "fillOrigin", "fillClockwise", "fillAmount", "raycast", "preserveAspect",
//                     "cornerRadius", "ringThickness", "shadowSize", "shadowOffset",
//                     "shadowColor", "bottomEdge" (see platform/ui/image.h) }
//   "text"          { "key" (a localisation key), "text" (its English default), "size",
//                     "color", "align": upperLeft ... lowerRight, "style": normal|bold|
//                     italic|boldAndItalic, "rich", "raycast" (default false), "outline"
//                     (width), "outlineColor", "bestFit" (default true), "lineSpacing"
//                     (see platform/ui/text.h) }
//   "button"        { "action", "target", "interactable", "pressOffset" }
//   "toggle"        { "action", "target", "on", "graphic" (path), "interactable" }
//   "inputField"    { "contentType": standard|integer|decimal|alphanumeric|password,
//                     "characterLimit", "textComponent" (path), "placeholder" (path) }
//   "animator"      { "triggers": [names], "bools": [names], "floats": [names] }
//   "transition"    { "duration", "hiddenScale" }: the show/hide animation of a menu
//                   (adds the animator's "Show"/"Hide" and a canvas group when missing)
//   "blocker"       true: touches over its graphic belong to the UI (UIInputBlocker)
//   "components"    [ { "type": name, fields... } ] of the registered types
//                   (layout_registry.h)
//   "children"      [ nodes ]
//   "include"       "file.json": that layout is built as this node's only child
//
// At file level, next to the root's members, "templates": [nodes] builds object
// templates (never live; cloned by the screens), referred to as "@name".
//
// A button's "action" names an operation of a component on the button's object or
// above it (or on "target"); a toggle's action gets the new state. References are
// object paths from the file's root (layout_registry.h).
//
// Everything wrong is reported by file, JSON pointer and reason, and the rest is
// built: an unknown component or action costs that component or binding only, a
// file that cannot be read costs that file only. The root is built inactive and
// left so: the caller activates it once it has wired what lies outside the layout,
// so that every component awakes with its references set.

#include <filesystem>
#include <string>

#include "content/json_document.h"
#include "content/report.h"
#include "platform/scene/game_object.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace tilerush::content {

inline constexpr const char* kLayoutsDir = "layouts";
/// The file of the UI root, which includes every screen.
inline constexpr const char* kUIRootLayout = "ui_root.json";

/// Builds `<dataDir>/layouts/<file>` under `parent` (nullptr: at the scene's root).
/// Returns the layout's root, inactive, or nullptr when the file cannot be read.
engine::GameObject* BuildLayout(engine::Scene& scene, const std::filesystem::path& dataDir,
                                const std::string& file, engine::Transform* parent, Report& report);

/// Builds a parsed layout document named `file` (for reports; includes are looked
/// up in `dataDir`/layouts).
engine::GameObject* BuildLayoutDocument(engine::Scene& scene, const std::filesystem::path& dataDir,
                                        const Json& document, const std::string& file,
                                        engine::Transform* parent, Report& report);

/// Builds every layout file under `<dataDir>/layouts` in a scene of its own and
/// reports what is wrong. Returns whether nothing was (also when there is no such folder).
bool ValidateLayouts(const std::filesystem::path& dataDir, Report& report);

}  // namespace tilerush::content
