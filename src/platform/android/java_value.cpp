/*
 * Keeps one shared copy of each interned name and turns boxed Java values into text. JavaTypeName
 * gives the type alone and Describe adds the value; both dispatch on the alternative the variant
 * holds, so an int 25 and a long 25 read differently. For objects both go through ClassName, which
 * follows the name pointer the handle carries. The name table is the only state that changes here,
 * and a mutex guards it.
 */
#include "platform/android/java_value.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <functional>
#include <mutex>
#include <set>

namespace engine::android {

namespace {
template <class T>
std::string JoinArray(const std::vector<T>& values) {
  // Doubled braces print as literal ones around the placeholder: 0 and 25 give {0, 25}.
  return fmt::format("{{{}}}", fmt::join(values, ", "));
}
}  // namespace

const std::string& InternName(std::string_view name) {
  // Never destroyed: handles held by statics may outlive any destruction order.
  static auto* const names = new std::set<std::string, std::less<>>();
  static std::mutex guard;
  // Held across lookup and insertion, so two threads asking for the same new name get one entry.
  // The returned reference stays valid after unlocking, since set nodes do not move when others
  // are added and none is erased.
  const std::scoped_lock lock(guard);
  auto it = names->find(name);
  if (it == names->end()) it = names->emplace(name).first;
  return *it;
}

const std::string& JavaHandle::ClassName() const {
  // Gives the returned reference something lasting to point at when the handle has no name.
  static const std::string none;
  return name != nullptr ? *name : none;
}

std::string_view JavaTypeName(const JavaValue& value) {
  struct Visitor {
    std::string_view operator()(std::monostate) const { return "void"; }
    std::string_view operator()(bool) const { return "boolean"; }
    std::string_view operator()(int32_t) const { return "int"; }
    std::string_view operator()(int64_t) const { return "long"; }
    std::string_view operator()(float) const { return "float"; }
    std::string_view operator()(double) const { return "double"; }
    std::string_view operator()(const std::string&) const { return "String"; }
    std::string_view operator()(const std::vector<int64_t>&) const { return "long[]"; }
    std::string_view operator()(const std::vector<int32_t>&) const { return "int[]"; }
    std::string_view operator()(const JavaHandle& h) const {
      // The view points at the string behind the handle's name pointer, not into the handle.
      return h ? std::string_view(h.ClassName()) : "null";
    }
  };
  return std::visit(Visitor{}, value);
}

std::string Describe(const JavaValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "void"; }
    std::string operator()(bool b) const { return b ? "boolean true" : "boolean false"; }
    std::string operator()(int32_t v) const { return fmt::format("int {}", v); }
    std::string operator()(int64_t v) const { return fmt::format("long {}", v); }
    std::string operator()(float v) const { return fmt::format("float {}", v); }
    std::string operator()(double v) const { return fmt::format("double {}", v); }
    std::string operator()(const std::string& s) const { return fmt::format("String \"{}\"", s); }
    std::string operator()(const std::vector<int64_t>& v) const { return "long[] " + JoinArray(v); }
    std::string operator()(const std::vector<int32_t>& v) const { return "int[] " + JoinArray(v); }
    std::string operator()(const JavaHandle& h) const {
      return h ? fmt::format("{}#{}", h.ClassName(), h.id) : "null";
    }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace engine::android
