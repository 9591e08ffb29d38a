#pragma once
// The namespace-qualified name of a type, as the compiler spells it ("toolkit::PoolsManager").

#include <string_view>

// At global scope on purpose: GCC shortens type names of the function's own namespace.
template <class T>
constexpr std::string_view TilerushPrettyTypeName() {
  // GCC and Clang: "... [with T = ns::Type; ...]" / "... [T = ns::Type]"
  std::string_view f = __PRETTY_FUNCTION__;
  const size_t start = f.find("T = ") + 4;
  const size_t end = f.find_first_of(";]", start);
  return f.substr(start, end - start);
}

namespace toolkit {

template <class T>
constexpr std::string_view QualifiedTypeName() {
  return TilerushPrettyTypeName<T>();
}

}  // namespace toolkit
