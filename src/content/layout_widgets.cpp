/*
 * Turns the JSON of a layout node's built-in widgets into components on its GameObject. Each
 * widget reader adds or finds its component and lets the members overwrite that component's
 * defaults, with range checks that throw JsonError. Order matters: an image or text has to be read
 * before the button or toggle on the same object, which picks up its graphic. References to other
 * objects wait for ReadWidgetReferences, once the hierarchy exists, and button and toggle actions
 * are bound later still.
 */
#include "content/layout_widgets.h"

#include <array>
#include <utility>

#include "platform/animation/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "toolkit/audio/button_click_sound.h"
#include "toolkit/localization/localized_text.h"
#include "toolkit/ui/text_wrapper.h"
#include "toolkit/ui/ui_input_blocker.h"
#include "toolkit/ui/ui_menu_transition.h"

namespace tilerush::content {
namespace {

// Requires exactly two entries, so [10, 20] is read as x = 10, y = 20, while [10, 20, 30] throws
// with "found 3 numbers". The array check comes first, so the size that is tested is that of a
// real array.
engine::Vector2 AsVector2(const Json& j) {
  toolkit::RequireArray(j);
  if (j.size() != 2) throw JsonError("", "expected [x, y], found " + std::to_string(j.size()) + " numbers");
  return {AsFloat(j[0]), AsFloat(j[1])};
}

// The range is tested as a negated "inside" condition, so a NaN, for which every comparison is
// false, is refused too. Both ends are allowed: [0, 1] passes and [0, 1.1] throws.
engine::Vector2 AsUnitVector2(const Json& j) {
  const engine::Vector2 v = AsVector2(j);
  if (!(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f))
    throw JsonError("", "anchors and pivots lie in 0..1");
  return v;
}

// A named pair of anchor corners. Where min and max agree on an axis the rect is pinned to a point
// there; where they differ it stretches along that axis.
struct AnchorPreset {
  const char* name;
  engine::Vector2 min, max;
};
// Coordinates are shares of the parent with y growing upwards, so "top" has y = 1. "top-stretch"
// runs from (0, 1) to (1, 1): x spans the full width while y stays pinned to the top edge. Each
// entry keeps min at or below max on both axes, as ReadRectLayout demands.
constexpr AnchorPreset kPresets[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}},
    {"top-stretch", {0, 1}, {1, 1}},
    {"bottom-stretch", {0, 0}, {1, 0}},
    {"middle-stretch", {0, 0.5f}, {1, 0.5f}},
    {"left-stretch", {0, 0}, {0, 1}},
    {"right-stretch", {1, 0}, {1, 1}},
    {"center-stretch", {0.5f, 0}, {0.5f, 1}},
};

}  // namespace

// Accepts either a point or a preset name. A point such as [0.25, 0.75] sets both corners to the
// same place, so it never stretches. On a throw, min and max are left as they were, since they are
// assigned only after the input has been accepted.
void ReadAnchorPreset(const Json& j, engine::Vector2& min, engine::Vector2& max) {
  if (j.is_array()) {
    min = max = AsUnitVector2(j);
    return;
  }
  const std::string name = AsString(j);
  // The match is exact, including case: "top-left" is found, "Top-Left" falls through to the
  // throw.
  for (const AnchorPreset& p : kPresets)
    if (name == p.name) {
      min = p.min;
      max = p.max;
      return;
    }
  throw JsonError("", "unknown anchor preset \"" + name + "\"");
}

// Applies a node's placement to its rect. All values are gathered in locals and the anchors are
// checked before anything is set, so crossed anchors throw with the rect unchanged. Anchors, pivot
// and size start from the rect's current values.
void ReadRectLayout(const Json& node, engine::RectTransform& rect) {
  engine::Vector2 min = rect.AnchorMin(), max = rect.AnchorMax(), pivot = rect.Pivot();
  // One member fills two variables: the returned corner is stored in min, and max is set from
  // inside the lambda. The preset has to be read before the single corners below so that they can
  // refine it. With "top-stretch" and an anchorMin of [0.1, 1], the result is min (0.1, 1) and max
  // (1, 1).
  Optional(node, "anchor", min, [&](const Json& j) {
    engine::Vector2 lo, hi;
    ReadAnchorPreset(j, lo, hi);
    max = hi;
    return lo;
  });
  Optional(node, "anchorMin", min, AsUnitVector2);
  Optional(node, "anchorMax", max, AsUnitVector2);
  // Checked only now because a preset and a single corner can be valid apart and crossed together:
  // "top" with an anchorMax of [0.5, 0] gives min.y = 1 above max.y = 0. Equal corners are fine.
  if (min.x > max.x || min.y > max.y)
    throw JsonError("/anchorMax", "the upper anchor lies below or left of the lower one");
  Optional(node, "pivot", pivot, AsUnitVector2);
  rect.SetAnchors(min, max);
  rect.SetPivot(pivot);
  // Unlike size, position and scale do not start from the rect: without those members the node
  // ends at position (0, 0) and scale (1, 1).
  engine::Vector2 size = rect.SizeDelta(), position{}, scale{1, 1};
  // Unsized, a stretched axis fills its parent exactly.
  if (min.x != max.x) size.x = 0.0f;
  // Runs after the anchors are final and before "size" is read, so an explicit size still wins.
  // With "bottom-stretch" and no size, x becomes 0 while y keeps the rect's current size.
  if (min.y != max.y) size.y = 0.0f;
  Optional(node, "size", size, AsVector2);
  Optional(node, "position", position, AsVector2);
  Optional(node, "scale", scale, AsVector2);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  // Layouts give only two scale factors; z stays at 1.
  rect.SetLocalScale({scale.x, scale.y, 1.0f});
}

// The members write straight into the new canvas, so those left out keep the component's own
// defaults. The JSON name "match" maps to the field matchWidthOrHeight.
void ReadCanvas(const Json& j, engine::GameObject& object) {
  auto& canvas = object.AddComponent<engine::Canvas>();
  ReadMembers(j, {
                     Optional("sortingOrder", canvas.sortingOrder, AsInt),
                     Optional("overrideSorting", canvas.overrideSorting, AsBool),
                     Optional("referenceResolution", canvas.referenceResolution, AsVector2),
                     Optional("match", canvas.matchWidthOrHeight, Ratio("match")),
                 });
}

// Adds a group without looking for an existing one, whereas ReadTransition reuses a group it
// finds. When a node has both, reading this one first lets them share a single group.
void ReadCanvasGroup(const Json& j, engine::GameObject& object) {
  auto& group = object.AddComponent<engine::CanvasGroup>();
  ReadMembers(j, {
                     Optional("alpha", group.alpha, Ratio("alpha")),
                     Optional("interactable", group.interactable, AsBool),
                     Optional("blocksRaycasts", group.blocksRaycasts, AsBool),
                     Optional("ignoreParentGroups", group.ignoreParentGroups, AsBool),
                 });
}

// Shared by a text's "size" and "minSize", so both follow the same limits: 1 and 1000 pass, 0 and
// 1001 throw.
int AsFontSize(const Json& v) {
  const int size = AsInt(v);
  if (size < 1 || size > 1000) throw JsonError("", "a font size is 1 to 1000 pixels");
  return size;
}

// The name tables are static, which lets the lambdas below use them without capturing them. A new
// image type or fill method needs an entry here and a larger array size.
void ReadImage(const Json& j, engine::GameObject& object) {
  static constexpr std::array<std::pair<const char*, engine::ImageType>, 4> kTypes{{
      {"simple", engine::ImageType::Simple},
      {"sliced", engine::ImageType::Sliced},
      {"tiled", engine::ImageType::Tiled},
      {"filled", engine::ImageType::Filled},
  }};
  static constexpr std::array<std::pair<const char*, engine::FillMethod>, 5> kFills{{
      {"horizontal", engine::FillMethod::Horizontal},
      {"vertical", engine::FillMethod::Vertical},
      {"radial90", engine::FillMethod::Radial90},
      {"radial180", engine::FillMethod::Radial180},
      {"radial360", engine::FillMethod::Radial360},
  }};
  auto& image = object.AddComponent<engine::Image>();
  ReadMembers(j,
              {
                  Optional("color", image.color, AsColor),
                  Optional("sprite", image.sprite, AsString),
                  Optional("type", image.type, [](const Json& v) { return AsNamed(v, kTypes); }),
                  Optional("fillMethod", image.fillMethod, [](const Json& v) { return AsNamed(v, kFills); }),
                  Optional("fillOrigin", image.fillOrigin,
                           [](const Json& v) {
                             // The origin is a plain index and not a name: 0 and 3 are accepted,
                             // -1 and 4 throw.
                             const int origin = AsInt(v);
                             if (origin < 0 || origin > 3) throw JsonError("", "a fill origin is 0 to 3");
                             return origin;
                           }),
                  Optional("fillClockwise", image.fillClockwise, AsBool),
                  toolkit::JsonMember::Optional("fillAmount",
                                                [&image](const Json& v) {
                                                  // The fill amount goes through a setter and not into
                                                  // a field, so it needs its own callback, and that
                                                  // callback has to handle null itself: null leaves
                                                  // the amount alone. Ratio("fillAmount") builds the
                                                  // checking reader, which is then applied to the
                                                  // value.
                                                  if (!v.is_null())
                                                    image.SetFillAmount(Ratio("fillAmount")(v));
                                                }),
                  Optional("raycast", image.raycastTarget, AsBool),
                  Optional("preserveAspect", image.preserveAspect, AsBool),
                  // The drawing's looks: rounded corners, rings, shadows, a button's bottom edge.
                  Optional("cornerRadius", image.cornerRadius, NonNegative("cornerRadius")),
                  Optional("ringThickness", image.ringThickness, NonNegative("ringThickness")),
                  Optional("shadowSize", image.shadowSize, NonNegative("shadowSize")),
                  Optional("shadowOffset", image.shadowOffset, AsVector2),
                  Optional("shadowColor", image.shadowColor, AsColor),
                  Optional("bottomEdge", image.bottomEdge, NonNegative("bottomEdge")),
              });
}

// Adds a plain or rich label and fills it. Both kinds are handled through their common base
// TextLabel, so the remaining members are read the same way for either.
void ReadText(const Json& j, engine::GameObject& object) {
  static constexpr std::array<std::pair<const char*, engine::TextAnchor>, 9> kAligns{{
      {"upperLeft", engine::TextAnchor::UpperLeft},
      {"upperCenter", engine::TextAnchor::UpperCenter},
      {"upperRight", engine::TextAnchor::UpperRight},
      {"middleLeft", engine::TextAnchor::MiddleLeft},
      {"middleCenter", engine::TextAnchor::MiddleCenter},
      {"middleRight", engine::TextAnchor::MiddleRight},
      {"lowerLeft", engine::TextAnchor::LowerLeft},
      {"lowerCenter", engine::TextAnchor::LowerCenter},
      {"lowerRight", engine::TextAnchor::LowerRight},
  }};
  static constexpr std::array<std::pair<const char*, engine::FontStyle>, 4> kStyles{{
      {"normal", engine::FontStyle::Normal},
      {"bold", engine::FontStyle::Bold},
      {"italic", engine::FontStyle::Italic},
      {"boldAndItalic", engine::FontStyle::BoldAndItalic},
  }};
  // Read first: it chooses the kind of label.
  bool rich = false;
  Optional(j, "rich", rich, AsBool);
  // The cast gives both branches of the conditional one type. Without it, RichText and Text would
  // be two unrelated operand types and the expression would not compile.
  engine::TextLabel& label = rich ? static_cast<engine::TextLabel&>(object.AddComponent<engine::RichText>())
                                  : object.AddComponent<engine::Text>();
  // These two defaults replace the component's own and must be set before the members are read, or
  // they would overwrite the layout's "raycast" and "align".
  label.raycastTarget = false;
  label.alignment = engine::TextAnchor::MiddleCenter;
  // Collected in locals because the use of "text" depends on "key": it is the label's content
  // without a key and the fallback with one. Deciding after the read makes the order of the two
  // members irrelevant.
  std::string key, text;
  ReadMembers(j, {
                     Ignored("rich"),
                     Optional("key", key, AsString),
                     Optional("text", text, AsString),
                     Optional("size", label.fontSize, AsFontSize),
                     Optional("color", label.color, AsColor),
                     Optional("align", label.alignment, [](const Json& v) { return AsNamed(v, kAligns); }),
                     Optional("style", label.fontStyle, [](const Json& v) { return AsNamed(v, kStyles); }),
                     Optional("raycast", label.raycastTarget, AsBool),
                     Optional("outline", label.outlineWidth, NonNegative("outline")),
                     Optional("outlineColor", label.outlineColor, AsColor),
                     Optional("lineSpacing", label.lineSpacing, Positive("lineSpacing")),
                     Optional("bestFit", label.resizeTextForBestFit, AsBool),
                     Optional("minSize", label.resizeTextMinSize, AsFontSize),
                     Optional("wrap", label.horizontalOverflow,
                              [](const Json& v) {
                                // The layout writes a yes or no, while the label stores a mode:
                                // true wraps lines at the rect's width, false lets them run past
                                // it.
                                return AsBool(v) ? engine::HorizontalWrapMode::Wrap
                                                 : engine::HorizontalWrapMode::Overflow;
                              }),
                 });
  // An empty key counts as no key. With neither member given, the label's text is set to the empty
  // string.
  if (!key.empty())
    BindTextKey(object, key, text);
  else
    label.text = text;
}

// Ties an object's label to a translated text. With the key "menu.play" and an empty fallback the
// label first shows "menu.play"; with the fallback "Play" it shows that. An object without a label
// is still given the wrapper and the localized text. Meant to run once per object, since each call
// adds another LocalizedText.
void BindTextKey(engine::GameObject& object, const std::string& key, const std::string& fallback) {
  // Shown until the text's first frame asks the current locale.
  if (auto* label = object.GetComponent<engine::TextLabel>()) label->text = fallback.empty() ? key : fallback;
  // An existing wrapper is reused so that other components holding a reference to it and the
  // localized text work on the same one.
  auto* wrapper = object.GetComponent<toolkit::TextWrapper>();
  if (wrapper == nullptr) wrapper = &object.AddComponent<toolkit::TextWrapper>();
  auto& localized = object.AddComponent<toolkit::LocalizedText>();
  localized.key = key;
  localized.text = wrapper;
}

// Finds or adds the animator, as ReadTransition does, so a node with both ends up with one
// animator whichever is read first.
void ReadAnimator(const Json& j, engine::GameObject& object) {
  auto* animator = object.GetComponent<engine::Animator>();
  if (animator == nullptr) animator = &object.AddComponent<engine::Animator>();
  // Builds one JSON member per parameter type. The inner lambda copies the animator pointer and
  // the type because it runs later, inside ReadMembers, when the parameters of this call are gone.
  // A member such as "bools": ["open", "locked"] declares two Bool parameters.
  const auto declare = [animator](const char* member, engine::AnimatorParameterType type) {
    return toolkit::JsonMember::Optional(member, [animator, type](const Json& v) {
      if (v.is_null()) return;
      std::vector<std::string> names;
      toolkit::ReadJson(v, names);
      for (const std::string& name : names) animator->AddParameter(name, type);
    });
  };
  ReadMembers(j, {
                     declare("triggers", engine::AnimatorParameterType::Trigger),
                     declare("bools", engine::AnimatorParameterType::Bool),
                     declare("floats", engine::AnimatorParameterType::Float),
                 });
  // Comes after ReadMembers so that the parameters declared by this JSON are already on the
  // animator.
  animator->ReserveRecord();
}

// Sets up what an animated menu needs: an animator with Show and Hide triggers, a canvas group,
// and the transition that works on that group. Menus benefit without further wiring, because their
// "animator" field defaults to the animator on their own object.
void ReadTransition(const Json& j, engine::GameObject& object) {
  auto* animator = object.GetComponent<engine::Animator>();
  if (animator == nullptr) animator = &object.AddComponent<engine::Animator>();
  animator->AddParameter("Show", engine::AnimatorParameterType::Trigger);
  animator->AddParameter("Hide", engine::AnimatorParameterType::Trigger);
  auto* group = object.GetComponent<engine::CanvasGroup>();
  // A group already on the object is kept together with the alpha and flags it was given.
  if (group == nullptr) group = &object.AddComponent<engine::CanvasGroup>();
  auto& transition = object.AddComponent<toolkit::UIMenuTransition>();
  transition.group = group;
  // A duration of 0 is allowed; a hiddenScale of 0 is refused, since Positive needs a value above
  // zero.
  ReadMembers(j, {
                     Optional("duration", transition.duration, NonNegative("duration")),
                     Optional("hiddenScale", transition.hiddenScale, Positive("hiddenScale")),
                 });
}

void ReadButton(const Json& j, engine::GameObject& object) {
  auto& button = object.AddComponent<engine::Button>();
  ReadMembers(j, {
                     Optional("interactable", button.interactable, AsBool),
                     Optional("pressOffset", button.pressOffset, NonNegative("pressOffset")),
                     Ignored("action"),  // bound once every component is read (BindWidgetAction)
                     Ignored("target"),
                 });
  // Finds whichever graphic the object has at this moment. If none has been added yet the pointer
  // is null, and nothing here sets it again later.
  button.targetGraphic = object.GetComponent<engine::Graphic>();
  // Every button clicks (when the game has its click sound).
  object.AddComponent<toolkit::ButtonClickSound>();
}

void ReadToggle(const Json& j, engine::GameObject& object) {
  auto& toggle = object.AddComponent<engine::Toggle>();
  // A toggle without an "on" member starts switched on. The state is held in a local and not bound
  // to a field, since it has to go through the setter below.
  bool on = true;
  ReadMembers(j,
              {
                  Optional("on", on, AsBool), Optional("interactable", toggle.interactable, AsBool),
                  Ignored("action"),  // bound once every component is read (BindWidgetAction)
                  Ignored("target"),
                  Ignored("graphic"),  // a reference: read once the hierarchy exists (ReadWidgetReferences)
              });
  // Sets the starting state without telling listeners, so loading a layout does not count as the
  // player flipping the toggle.
  toggle.SetIsOnWithoutNotify(on);
  toggle.targetGraphic = object.GetComponent<engine::Graphic>();
  object.AddComponent<toolkit::ButtonClickSound>();
}

// Adds the input field and reads its plain values. The content type is chosen by name, and the two
// text references are left for ReadWidgetReferences, as their objects may not exist yet.
void ReadInputField(const Json& j, engine::GameObject& object) {
  static constexpr std::array<std::pair<const char*, engine::InputContentType>, 5> kTypes{{
      {"standard", engine::InputContentType::Standard},
      {"integer", engine::InputContentType::IntegerNumber},
      {"decimal", engine::InputContentType::DecimalNumber},
      {"alphanumeric", engine::InputContentType::Alphanumeric},
      {"password", engine::InputContentType::Password},
  }};
  auto& field = object.AddComponent<engine::InputField>();
  ReadMembers(
      j, {
             Optional("contentType", field.contentType, [](const Json& v) { return AsNamed(v, kTypes); }),
             Optional("characterLimit", field.characterLimit,
                      [](const Json& v) {
                        // 0 is valid and means no limit, so only negative numbers are refused.
                        const int limit = AsInt(v);
                        if (limit < 0) throw JsonError("", "a character limit is 0 (none) or more");
                        return limit;
                      }),
             // References: read once the hierarchy exists (ReadWidgetReferences).
             Ignored("textComponent"),
             Ignored("placeholder"),
         });
}

// The second pass over a node, for references that may point to objects built after it. A member
// is skipped when the object lacks the matching component, so the readers above must have run
// first.
void ReadWidgetReferences(LayoutBuild& build, const Json& node, engine::GameObject& object) {
  if (const auto it = node.find("toggle"); it != node.end())
    if (auto* toggle = object.GetComponent<engine::Toggle>()) {
      // The pointer tells where in the document the build currently is. It is extended while the
      // reference is read, for example from "/children/2" to "/children/2/toggle", and then put
      // back. Without the restore, the input field block below would build its own location on top
      // of the toggle's.
      const std::string at = build.Pointer();
      build.SetPointer(at + "/toggle");
      build.Ref(*it, "graphic", toggle->graphic);
      build.SetPointer(at);
    }
  if (const auto it = node.find("inputField"); it != node.end())
    if (auto* field = object.GetComponent<engine::InputField>()) {
      // Same pattern as for the toggle, with two references resolved under one extended location
      // before it is restored for the caller.
      const std::string at = build.Pointer();
      build.SetPointer(at + "/inputField");
      build.Ref(*it, "textComponent", field->textComponent);
      build.Ref(*it, "placeholder", field->placeholder);
      build.SetPointer(at);
    }
}

}  // namespace tilerush::content
