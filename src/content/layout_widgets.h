#pragma once
// The widget members of a layout node (see layout_loader.h): each reads its JSON
// into the engine's UI widgets on the node's object. They throw JsonError for a bad
// value; the loader reports it at the node's place.

#include <string>

#include "content/json_values.h"
#include "content/layout_registry.h"
#include "platform/math/vector.h"
#include "platform/scene/game_object.h"

namespace engine {
class RectTransform;
}

namespace tilerush::content {

/// Anchors, pivot, position, size and scale.
void ReadRectLayout(const Json& node, engine::RectTransform& rect);
/// A preset name or [x, y]; throws JsonError for an unknown preset or values out of 0..1.
void ReadAnchorPreset(const Json& j, engine::Vector2& min, engine::Vector2& max);

void ReadCanvas(const Json& j, engine::GameObject& object);
void ReadCanvasGroup(const Json& j, engine::GameObject& object);
void ReadImage(const Json& j, engine::GameObject& object);
void ReadText(const Json& j, engine::GameObject& object);
void ReadAnimator(const Json& j, engine::GameObject& object);
void ReadTransition(const Json& j, engine::GameObject& object);
/// The widget itself; its references and binding are read once the hierarchy exists.
void ReadButton(const Json& j, engine::GameObject& object);
void ReadToggle(const Json& j, engine::GameObject& object);
void ReadInputField(const Json& j, engine::GameObject& object);
/// The references of toggles and input fields (graphics, labels).
void ReadWidgetReferences(LayoutBuild& build, const Json& node, engine::GameObject& object);

/// Binds a button's or toggle's "action" to the named operation of a registered
/// component on the object, above it, or on "target". Faults name what is missing.
void BindWidgetAction(LayoutBuild& build, const Json& widget, engine::GameObject& object, bool toggle);

/// The label's text for a localisation key: the key is kept with the label, and the
/// English default (`fallback`, else the key) shows until a locale says otherwise.
void BindTextKey(engine::GameObject& object, const std::string& key, const std::string& fallback);

}  // namespace tilerush::content
