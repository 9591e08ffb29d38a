#include "platform/android/java_value.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace engine::android {

namespace {
template <class T>
std::string JoinArray(const std::vector<T>& values) {
  return fmt::format("{{{}}}", fmt::join(values, ", "));
}
}  // namespace

std::string JavaTypeName(const JavaValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "void"; }
    std::string operator()(bool) const { return "boolean"; }
    std::string operator()(int32_t) const { return "int"; }
    std::string operator()(int64_t) const { return "long"; }
    std::string operator()(float) const { return "float"; }
    std::string operator()(double) const { return "double"; }
    std::string operator()(const std::string&) const { return "String"; }
    std::string operator()(const std::vector<int64_t>&) const { return "long[]"; }
    std::string operator()(const std::vector<int32_t>&) const { return "int[]"; }
    std::string operator()(const JavaHandle& h) const { return h ? h.className : "null"; }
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
      return h ? fmt::format("{}#{}", h.className, h.id) : "null";
    }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace engine::android
