/*
 * Builds layout files into hierarchies of UI objects, for play and for the check of the data. A
 * builder makes one file's templates, then its root's tree, and remembers the nodes; three later
 * passes resolve widget references, read components and bind actions, in that order, because
 * references need the whole tree and actions need the components. An include gets a nested
 * builder, which finishes its own passes while the including tree is still growing. Faults go to
 * the shared Report and the rest is built. The check takes the same path, with a set of included
 * files and the known text keys turning on extra tests.
 */
#include "content/layout_loader.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "content/layout_registry.h"
#include "content/layout_widgets.h"
#include "platform/render/ui/png_image.h"
#include "platform/render/ui/sprite_atlas.h"
#include "platform/scene/scene.h"
#include "platform/storage/storage.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "toolkit/localization/locales_loader.h"
#include "toolkit/ui/ui_input_blocker.h"

namespace tilerush::content {
namespace {

/// Includes deeper than this are a loop (or a layout nobody could read).
constexpr int kMaxIncludeDepth = 8;

using TextKeys = std::set<std::string, std::less<>>;

// A built node that the later passes come back to. `node` points into the parsed document, so the
// document must outlive those passes.
struct PendingNode {
  engine::GameObject* object;
  const Json* node;
  std::string pointer;
  engine::GameObject* scope;  ///< the template a node belongs to (its paths start there), or nullptr
};

// Serves one file and one Build: nodes, templates and the template flag are not reset. The scene,
// data folder and report are held by reference and must outlive it.
class LayoutFileBuilder {
 public:
  LayoutFileBuilder(engine::Scene& scene, const std::filesystem::path& dataDir, std::string file,
                    Report& report, int depth, std::set<std::string>* included, const TextKeys* keys)
      : scene_(scene),
        dataDir_(dataDir),
        report_(report),
        depth_(depth),
        included_(included),
        build_(scene, std::move(file), report) {
    build_.SetKnownKeys(keys);
  }

  engine::GameObject* Build(const Json& document, engine::Transform* parent);

 private:
  engine::GameObject* BuildNode(const Json& node, engine::Transform* parent, std::string pointer,
                                engine::GameObject* scope, bool isTemplate);
  void ReadMembers(const Json& node, engine::GameObject& object, const std::string& pointer);
  void Include(const Json& node, engine::GameObject& object, const std::string& pointer);
  /// In a check: the image's picture must load as the game would load it.
  void CheckSprite(const Json& node, const std::string& pointer);
  void ReadComponents(const PendingNode& pending);
  void BindWidgets(const PendingNode& pending);
  /// Runs `read`, reporting a JsonError at `pointer` + its own pointer.
  template <class F>
  bool Try(const std::string& pointer, F&& read);
  /// Like Try, for a reader that adds components to `object`: when it fails half-way
  /// the components it added go again, so that no later pass (references, bindings,
  /// the screens at play) meets one that was left half-read.
  template <class F>
  bool TryWhole(engine::GameObject& object, const std::string& pointer, F&& read);

  engine::Scene& scene_;
  const std::filesystem::path& dataDir_;
  Report& report_;
  // 0 for the file that was asked for, one more for each include on the way down.
  int depth_;
  std::set<std::string>* included_;  ///< the files reached through includes, when asked
  // Its pointer and scope must be set before a call that resolves a path or reports through it.
  LayoutBuild build_;
  // Children stand before their parents, since BuildNode appends a node after its subtree.
  std::vector<PendingNode> nodes_;
  bool isTemplate_ = true;  ///< while the templates are built
};

// A JsonError's pointer is relative to what was read: "/children/0" plus "/name" is reported as
// "/children/0/name". Other standard exceptions bring a message alone and are reported at
// `pointer`. What `read` did before it threw stays done.
template <class F>
bool LayoutFileBuilder::Try(const std::string& pointer, F&& read) {
  try {
    read();
    return true;
  } catch (const JsonError& e) {
    report_.Fault(build_.File(), pointer + e.Pointer(), e.Reason());
  } catch (const std::exception& e) {
    report_.Fault(build_.File(), pointer, e.what());
  }
  return false;
}

template <class F>
bool LayoutFileBuilder::TryWhole(engine::GameObject& object, const std::string& pointer, F&& read) {
  const size_t before = object.ComponentCount();
  if (Try(pointer, std::forward<F>(read))) return true;
  // With 3 components before and 2 added, index 4 goes first, then 3, and the older ones are left
  // alone. The loop relies on DestroyImmediate lowering the count at once.
  while (object.ComponentCount() > before)
    scene_.DestroyImmediate(object.ComponentAt(object.ComponentCount() - 1));
  return false;
}

/// A node's own members, each listed once: the unknown-member check and the reads
/// both come from this table. A widget member is read by its reader, in the order
/// listed; the others are read where the node is built (name, active, the rect's
/// layout, children, include) or later (components).
struct NodeMember {
  std::string_view name;
  void (*widget)(const Json&, engine::GameObject&) = nullptr;
};
// ReadMembers walks this table and not the JSON, so the order here holds whatever the file's order
// is: "canvasGroup" and "animator" are read before "transition", which adds what they lack. A
// member left out of the table is reported as unknown.
constexpr NodeMember kNodeMembers[] = {
    {"name"},
    {"active"},
    {"anchor"},
    {"anchorMin"},
    {"anchorMax"},
    {"pivot"},
    {"position"},
    {"size"},
    {"scale"},
    {"canvas", ReadCanvas},
    {"canvasGroup", ReadCanvasGroup},
    {"image", ReadImage},
    {"text", ReadText},
    {"animator", ReadAnimator},
    {"transition", ReadTransition},
    {"button", ReadButton},
    {"toggle", ReadToggle},
    {"inputField", ReadInputField},
    {"blocker"},
    {"components"},
    {"children"},
    {"include"},
};

const std::vector<std::string_view>& NodeMemberNames() {
  // Built once and kept; the views stay valid because they point at the table's string literals.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const NodeMember& m : kNodeMembers) all.push_back(m.name);
    return all;
  }();
  return names;
}

// Returns nullptr when the document is no object or its root node is refused, and the later passes
// then do not run. `document` must stay alive through the call.
engine::GameObject* LayoutFileBuilder::Build(const Json& document, engine::Transform* parent) {
  if (!document.is_object()) {
    report_.Fault(build_.File(), "", "a layout is an object (its root node)");
    return nullptr;
  }
  if (const auto it = document.find("templates"); it != document.end()) {
    // A broken list costs templates, and the root is still built. A template that BuildNode
    // refuses is not added, so "@name" cannot find it.
    Try("/templates", [&] {
      ForEach(*it, [&](const Json& node, size_t i) {
        if (engine::GameObject* t =
                BuildNode(node, nullptr, "/templates/" + std::to_string(i), nullptr, true))
          build_.AddTemplate(*t);
      });
    });
  }
  // From here on an empty pointer means the file's root, which ReadMembers lets hold "templates".
  isTemplate_ = false;
  engine::GameObject* root = BuildNode(document, parent, "", nullptr, false);
  if (root == nullptr) return nullptr;
  build_.SetRoot(root);
  // The tree is complete now, so a path may lead to a node that stands later in the file. Template
  // nodes are in the list too, hence the scope set for each.
  for (const PendingNode& pending : nodes_) {
    build_.SetScope(pending.scope);
    build_.SetPointer(pending.pointer);
    ReadWidgetReferences(build_, *pending.node, *pending.object);
  }
  for (const PendingNode& pending : nodes_) {
    build_.SetScope(pending.scope);
    ReadComponents(pending);
  }
  // A pass of its own, because children precede parents in nodes_: a button bound right after its
  // own components were read would climb to parents whose components are not there yet.
  for (const PendingNode& pending : nodes_) {
    build_.SetScope(pending.scope);
    BindWidgets(pending);
  }
  build_.SetScope(nullptr);
  return root;
}

// Works depth first: name, object, widgets, children, include, then the active flag. A node with a
// bad name gives nullptr and takes its subtree with it, while its siblings are still built.
// `scope` is null for a file's ordinary nodes and for a template's root, which becomes the scope
// of its descendants.
engine::GameObject* LayoutFileBuilder::BuildNode(const Json& node, engine::Transform* parent,
                                                 std::string pointer, engine::GameObject* scope,
                                                 bool isTemplate) {
  std::string name;
  // Names are path segments: LayoutBuild::Find splits at '/' and reads a leading '@' as a
  // template, and Walk skips empty segments, so such names could not be reached. The empty test
  // comes first because front() needs a character.
  if (!Try(pointer, [&] {
        toolkit::RequireObject(node);
        name = Member(node, "name", AsString);
        if (name.empty() || name.find('/') != std::string::npos || name.front() == '@')
          throw JsonError("/name", "a name is not empty and holds no '/' nor a leading '@'");
      }))
    return nullptr;
  auto rect = std::make_unique<engine::RectTransform>();
  // A template's root has no parent and comes from CreateTemplate; the nodes below it are made as
  // ordinary children. A file's root without a parent goes to the top of the scene.
  engine::GameObject& object = isTemplate && parent == nullptr ? scene_.CreateTemplate(name, std::move(rect))
                               : parent != nullptr ? scene_.CreateChild(name, *parent, std::move(rect))
                                                   : scene_.CreateGameObject(name, nullptr, std::move(rect));
  // Inactive while it is built: nothing awakes before its references are set.
  object.SetActive(false);
  // Paths inside a template start at the template's root.
  if (isTemplate && scope == nullptr) scope = &object;
  ReadMembers(node, object, pointer);
  if (const auto it = node.find("children"); it != node.end()) {
    Try(pointer + "/children", [&] {
      ForEach(*it, [&](const Json& child, size_t i) {
        BuildNode(child, &object.GetTransform(), pointer + "/children/" + std::to_string(i), scope,
                  isTemplate);
      });
    });
  }
  Include(node, object, pointer);
  // The root stays inactive for the caller; the others take their own flag.
  bool active = true;
  Try(pointer, [&] { Optional(node, "active", active, AsBool); });
  // An object without a parent, such as a template's root, keeps the inactive state set above.
  if (parent != nullptr) object.SetActive(active);
  nodes_.push_back({&object, &node, pointer, scope});
  return &object;
}

void LayoutFileBuilder::ReadMembers(const Json& node, engine::GameObject& object,
                                    const std::string& pointer) {
  // Separate Try calls, so that after an unknown member is reported the rect and the widgets are
  // still read.
  Try(pointer, [&] {
    // A file's root may hold its templates besides its own members.
    if (pointer.empty() && !isTemplate_) {
      // A copy, since the node is const. In a nested node or a template "templates" is not taken
      // out, and as the table lacks it, it counts as unknown.
      Json own = node;
      own.erase("templates");
      toolkit::RejectUnknownMembers(own, NodeMemberNames());
    } else {
      toolkit::RejectUnknownMembers(node, NodeMemberNames());
    }
  });
  // The cast holds because BuildNode creates its objects with a RectTransform.
  Try(pointer, [&] { ReadRectLayout(node, static_cast<engine::RectTransform&>(object.GetTransform())); });
  for (const NodeMember& member : kNodeMembers) {
    if (member.widget == nullptr) continue;
    const auto it = node.find(member.name);
    if (it == node.end()) continue;
    const std::string at = pointer + "/" + std::string(member.name);
    TryWhole(object, at, [&] { member.widget(*it, object); });
    // Runs whether or not the image was read whole. A set to fill marks a check; without one the
    // picture is not tried here.
    if (member.name == "image" && included_ != nullptr) CheckSprite(node, pointer);
    // contains() stands before the index because operator[] on a const Json needs the key to
    // exist. CheckTextKey does nothing when no known keys were given.
    if (member.name == "text" && it->is_object() && it->contains("key") && (*it)["key"].is_string()) {
      build_.SetPointer(at);
      build_.CheckTextKey("key", (*it)["key"].get<std::string>());
    }
  }
  bool blocker = false;
  Try(pointer, [&] { Optional(node, "blocker", blocker, AsBool); });
  if (blocker) object.AddComponent<toolkit::UIInputBlocker>();
}

void LayoutFileBuilder::CheckSprite(const Json& node, const std::string& pointer) {
  const auto image = node.find("image");
  if (image == node.end() || !image->is_object()) return;
  const auto sprite = image->find("sprite");
  // Without a sprite name there is no picture to load; an empty string counts as none.
  if (sprite == image->end() || !sprite->is_string() || sprite->get<std::string>().empty()) return;
  engine::PngImage png;
  const std::string fault =
      engine::SpriteAtlas::ReadPicture(dataDir_ / engine::SpriteAtlas::kFolder, sprite->get<std::string>(),
                                       engine::SpriteAtlas::kDefaultSize, png);
  if (!fault.empty()) report_.Fault(build_.File(), pointer + "/image/sprite", fault);
}

// Builds the named file under `object` with its own builder, so its paths and "@name" templates
// are looked up in that file and not in the including one. A bad path, too deep a chain or an
// unreadable file is reported and leaves `object` without the included child.
void LayoutFileBuilder::Include(const Json& node, engine::GameObject& object, const std::string& pointer) {
  const auto it = node.find("include");
  if (it == node.end()) return;
  std::string file;
  if (!Try(pointer + "/include", [&] { file = AsString(*it); })) return;
  // The first file has depth 0, so depths 0 to 8 are built and a file at depth 8 may include
  // nothing more. A file that includes itself once is built nine times before this fault ends the
  // chain.
  if (depth_ >= kMaxIncludeDepth) {
    report_.Fault(build_.File(), pointer + "/include", "layouts include each other too deeply (a loop?)");
    return;
  }
  // An include names a file of the layouts' folder, never one outside it.
  const auto inside = engine::Storage::PathInside(dataDir_ / kLayoutsDir, file);
  if (!inside) {
    report_.Fault(build_.File(), pointer + "/include", inside.Error());
    return;
  }
  // Must outlive the nested builder, whose nodes point into it.
  Json document;
  const std::filesystem::path& path = inside.Value();
  const std::string name = std::string(kLayoutsDir) + "/" + file;
  try {
    document = LoadJsonFile(path);
  } catch (const JsonError& e) {
    // Reported under the included file's name, as the pointer refers to that file's content.
    report_.Fault(name, e.Pointer(), e.Reason());
    return;
  }
  // Lets ValidateLayouts pass over this file later; it compares the text with plain file names
  // from the folder.
  if (included_ != nullptr) included_->insert(file);
  LayoutFileBuilder included(scene_, dataDir_, name, report_, depth_ + 1, included_, build_.KnownKeys());
  if (engine::GameObject* root = included.Build(document, &object.GetTransform())) {
    bool active = true;
    // BuildNode has already read this member of the same root and reported a bad value, so a
    // second fault is held back here.
    try {
      Optional(document, "active", active, AsBool);
    } catch (const JsonError&) {
    }
    root->SetActive(active);
  }
}

// Adds components in the order of the list. An entry with a bad or unknown type is reported and
// skipped, and the next one is still tried.
void LayoutFileBuilder::ReadComponents(const PendingNode& pending) {
  const auto it = pending.node->find("components");
  if (it == pending.node->end()) return;
  const std::string base = pending.pointer + "/components";
  if (!Try(base, [&] { toolkit::RequireArray(*it); })) return;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& fields = (*it)[i];
    const std::string at = base + "/" + std::to_string(i);
    std::string type;
    if (!Try(at, [&] { type = Member(fields, "type", AsString); })) continue;
    const LayoutComponentType* registered = FindLayoutComponent(type);
    // A type registered without a reader counts as unknown, since calling an empty std::function
    // throws.
    if (registered == nullptr || !registered->read) {
      report_.Fault(build_.File(), at + "/type", "unknown component type \"" + type + "\"");
      continue;
    }
    build_.SetPointer(at);
    // A throw takes the component off again; a fault the reader reports through build_ without
    // throwing leaves it on the object.
    TryWhole(*pending.object, at, [&] { registered->read(build_, *pending.object, fields); });
  }
}

// A member that is no object is passed over, because BindWidgetAction looks up members inside it.
void LayoutFileBuilder::BindWidgets(const PendingNode& pending) {
  for (const char* member : {"button", "toggle"}) {
    const auto it = pending.node->find(member);
    if (it == pending.node->end() || !it->is_object()) continue;
    build_.SetPointer(pending.pointer + "/" + member);
    BindWidgetAction(build_, *it, *pending.object, std::string_view(member) == "toggle");
  }
}

/// The first component on `object` or above it (up to the layout's root) whose type
/// has the operation `action`.
engine::Component* FindOperation(engine::GameObject& object, const std::string& action, bool toggle,
                                 bool climb, LayoutAction* button, LayoutToggleAction* onToggle) {
  // The nearest object wins, and on one object the first component in order. Without `climb` the
  // loop looks at `object` alone. A toggle searches toggleActions and a button searches actions,
  // so a namesake of the other kind is no match.
  for (engine::GameObject* at = &object; at != nullptr; at = climb ? at->ParentObject() : nullptr) {
    for (size_t i = 0; i < at->ComponentCount(); ++i) {
      engine::Component& c = at->ComponentAt(i);
      const LayoutComponentType* type = FindLayoutComponent(c.TypeName());
      if (type == nullptr) continue;
      if (toggle) {
        if (const auto f = type->toggleActions.find(action); f != type->toggleActions.end()) {
          *onToggle = f->second;
          return &c;
        }
      } else if (const auto f = type->actions.find(action); f != type->actions.end()) {
        *button = f->second;
        return &c;
      }
    }
  }
  return nullptr;
}

}  // namespace

// Resolves the name to a component and its operation now, not at the click, and adds a listener to
// the widget. `build` must already hold the widget's pointer and scope, for faults and for
// "target". Without an "action" nothing is bound and nothing reported.
void BindWidgetAction(LayoutBuild& build, const Json& widget, engine::GameObject& object, bool toggle) {
  const auto it = widget.find("action");
  if (it == widget.end()) return;
  // A widget whose own member had a fault was never added; that fault is reported.
  auto* toggleWidget = toggle ? object.GetComponent<engine::Toggle>() : nullptr;
  auto* button = toggle ? nullptr : object.GetComponent<engine::Button>();
  if (toggleWidget == nullptr && button == nullptr) return;
  if (!it->is_string()) {
    build.Fault("action", "expected an operation name, found " + toolkit::JsonTypeName(*it));
    return;
  }
  const std::string action = it->get<std::string>();
  engine::GameObject* from = &object;
  const bool explicitTarget = widget.contains("target");
  if (explicitTarget && (from = build.Object(widget, "target")) == nullptr) return;
  LayoutAction onClick;
  LayoutToggleAction onToggle;
  engine::Component* target = FindOperation(*from, action, toggle, !explicitTarget, &onClick, &onToggle);
  if (target == nullptr) {
    build.Fault("action", std::string("no component ") +
                              (explicitTarget ? "on the target" : "on or above it") + " has the " +
                              (toggle ? "toggle " : "") + "operation \"" + action + "\"");
    return;
  }
  // The listener runs after the build, when the target may be gone, so it asks the Ref at each
  // call and does nothing on null. The operation is captured by copy, as the locals end with this
  // function.
  const engine::Ref<engine::Component> ref(target);
  if (toggle) {
    toggleWidget->onValueChanged.Add([ref, onToggle](bool on) {
      if (engine::Component* c = ref.Get()) onToggle(*c, on);
    });
  } else {
    button->onClick.Add([ref, onClick] {
      if (engine::Component* c = ref.Get()) onClick(*c);
    });
  }
}

// Passes no set and no keys, so the sprite and text key checks stay off.
engine::GameObject* BuildLayoutDocument(engine::Scene& scene, const std::filesystem::path& dataDir,
                                        const Json& document, const std::string& file,
                                        engine::Transform* parent, Report& report) {
  LayoutFileBuilder builder(scene, dataDir, file, report, 0, nullptr, nullptr);
  return builder.Build(document, parent);
}

namespace {

// Shared by play and check. An unreadable file is a fault and gives nullptr. `document` is
// declared before the builder, so it outlives the nodes that point into it.
engine::GameObject* BuildFile(engine::Scene& scene, const std::filesystem::path& dataDir,
                              const std::string& file, engine::Transform* parent, Report& report,
                              std::set<std::string>* included, const TextKeys* keys) {
  const std::string name = std::string(kLayoutsDir) + "/" + file;
  Json document;
  try {
    document = LoadJsonFile(dataDir / kLayoutsDir / file);
  } catch (const JsonError& e) {
    report.Fault(name, e.Pointer(), e.Reason());
    return nullptr;
  }
  LayoutFileBuilder builder(scene, dataDir, name, report, 0, included, keys);
  return builder.Build(document, parent);
}

/// The keys of the default locale (the first one listed), empty when none loads: the
/// locales' own faults are the locales' check.
TextKeys DefaultLocaleKeys(const std::filesystem::path& dataDir) {
  TextKeys keys;
  const toolkit::LocalesLoad load =
      toolkit::LocalesLoader::LoadFolder(dataDir / toolkit::LocalesLoader::kFolder);
  // The list may be missing, and front() needs at least one locale.
  if (load.list && !load.list->locales.empty())
    for (const auto& [key, text] : load.list->locales.front()->keys) keys.insert(key);
  return keys;
}

}  // namespace

engine::GameObject* BuildLayout(engine::Scene& scene, const std::filesystem::path& dataDir,
                                const std::string& file, engine::Transform* parent, Report& report) {
  return BuildFile(scene, dataDir, file, parent, report, nullptr, nullptr);
}

// Compares fault counts before and after, so faults already in `report` do not count against the
// layouts.
bool ValidateLayouts(const std::filesystem::path& dataDir, Report& report) {
  const size_t before = report.FaultCount();
  const std::filesystem::path dir = dataDir / kLayoutsDir;
  std::error_code error;
  // The game builds its screens from the root layout: without it there are none.
  if (!std::filesystem::exists(dir / kUIRootLayout, error))
    report.Fault(std::string(kLayoutsDir) + "/" + kUIRootLayout, "", "is missing: the game has no screens");
  std::vector<std::string> files;
  // With the error_code overload, a folder that cannot be opened gives no entries instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes the report's order repeatable. With the step
  // below, hud.json, menu.json, ui_root.json become ui_root.json, hud.json, menu.json.
  std::sort(files.begin(), files.end());
  // The root first: the files it includes are checked there, in the place the game
  // builds them, and not a second time on their own.
  std::stable_partition(files.begin(), files.end(), [](const std::string& f) { return f == kUIRootLayout; });
  std::set<std::string> included;
  const TextKeys keys = DefaultLocaleKeys(dataDir);
  for (const std::string& file : files) {
    // Filled by the builds of earlier files: once ui_root.json has included hud.json, that file is
    // passed over here.
    if (included.count(file)) continue;
    // A scene per file, so that the objects of one layout are gone before the next is built.
    engine::Scene scene;
    // With an empty set each text key would be reported as unknown, so no keys means no check.
    BuildFile(scene, dataDir, file, nullptr, report, &included, keys.empty() ? nullptr : &keys);
  }
  return report.FaultCount() == before;
}

}  // namespace tilerush::content
