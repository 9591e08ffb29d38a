#pragma once
// The fields of a layout component type, each declared once (layout_registry.h).
//
// A type lists its fields with the member each one sets and its kind: a value the
// designers set, or a reference to another object of the layout. The one list is
// both the allow-list (any other member is reported as unknown, with file and
// place) and the reads, so the two cannot drift when a field is added:
//
//   RegisterLayoutComponent("UISection", LayoutType<UISection>({
//       RefField("anim", &UISection::anim, LayoutRefDefault::Own),  // absent: the object's own
//       RefField("levelTxt", &UISection::levelTxt),                 // an object path (+ component)
//   }));
//   ValueField("pipSpacing", &UILevelSectionsProgression::pipSpacing, AsFloat)  // a json_values.h reader
//
// Fields are read in the order listed. A value's fault (JsonError) stops the read
// and the loader takes the half-read component off again; a reference's fault is
// reported and the read goes on, the reference left empty (or set by its default).
// A field of a base class is listed with the base's member (&UIMenuBase::animator).

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "content/layout_registry.h"

namespace tilerush::content {

/// What a reference falls back to when the layout gives none (or a broken one).
enum class LayoutRefDefault {
  None,        ///< stays empty
  Own,         ///< the object's own component of the reference's type, if any
  OwnOrAdded,  ///< the object's own component, added when missing
};

/// One field of component type T (or of a base of T).
template <class T>
struct LayoutField {
  using Read = std::function<void(LayoutBuild&, const Json&, T&)>;

  LayoutFieldInfo info;
  Read read;

  LayoutField(LayoutFieldInfo i, Read r) : info(std::move(i)), read(std::move(r)) {}
  /// A field of a base class serves every type derived from it.
  template <class Base>
  requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>) LayoutField(
      LayoutField<Base> base)  // NOLINT(google-explicit-constructor): a derived type lists its base's
      : info(std::move(base.info)),
        read([r = std::move(base.read)](LayoutBuild& b, const Json& j, T& t) { r(b, j, t); }) {}
};

/// A designer-set value: member `name` read by `read` (a reader of json_values.h) into `member`.
template <class C, class V, class ReadValue>
LayoutField<C> ValueField(std::string_view name, V C::*member, ReadValue read) {
  return {{std::string(name), LayoutFieldKind::Value},
          [name = std::string(name), member, read](LayoutBuild&, const Json& j, C& c) {
            Optional(j, name, c.*member, read);
          }};
}

/// A reference to another object of the layout (or to a component on it), by path.
template <class C, class U>
LayoutField<C> RefField(std::string_view name, engine::Ref<U> C::*member,
                        LayoutRefDefault fallback = LayoutRefDefault::None) {
  return {{std::string(name), LayoutFieldKind::Reference},
          [name = std::string(name), member, fallback](LayoutBuild& b, const Json& j, C& c) {
            if (b.Ref(j, name, c.*member) || fallback == LayoutRefDefault::None) return;
            if constexpr (std::is_base_of_v<engine::Component, U>) {
              U* own = c.template GetComponent<U>();
              if constexpr (!std::is_abstract_v<U>)
                if (own == nullptr && fallback == LayoutRefDefault::OwnOrAdded)
                  own = &c.GetGameObject().template AddComponent<U>();
              c.*member = own;
            }
          }};
}

/// The component type T described by `fields`: its reader refuses every other member,
/// adds a T and reads the fields in order; `after` (optional) checks what they set
/// together. Actions are added by the caller.
template <class T>
LayoutComponentType LayoutType(std::vector<LayoutField<T>> fields,
                               std::function<void(LayoutBuild&, T&)> after = nullptr) {
  LayoutComponentType type;
  for (const LayoutField<T>& f : fields) type.fields.push_back(f.info);
  type.read = [known = type.fields, fields = std::move(fields), after = std::move(after)](
                  LayoutBuild& build, engine::GameObject& object, const Json& j) -> engine::Component& {
    build.Fields(j, known);
    T& component = object.AddComponent<T>();
    for (const LayoutField<T>& f : fields) f.read(build, j, component);
    if (after) after(build, component);
    return component;
  };
  return type;
}

template <class T>
LayoutComponentType LayoutType(std::initializer_list<LayoutField<T>> fields,
                               std::function<void(LayoutBuild&, T&)> after = nullptr) {
  return LayoutType<T>(std::vector<LayoutField<T>>(fields), std::move(after));
}

}  // namespace tilerush::content
