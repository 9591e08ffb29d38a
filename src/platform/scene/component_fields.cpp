#include "platform/scene/component_fields.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "platform/scene/component.h"

namespace engine {
namespace {

std::string Number(const char* format, double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Where a derived class's first member may start: the end of Component's own data
// (a derived class may use Component's tail padding).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct EndOfComponent : Component {
  char first;
};
constexpr size_t kComponentDataEnd = offsetof(EndOfComponent, first);
#pragma GCC diagnostic pop

size_t AlignUp(size_t at, size_t align) {
  return (at + align - 1) / align * align;
}

}  // namespace

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Designer:
      return "designer";
    case FieldKind::Reference:
      return "reference";
    case FieldKind::RunTime:
      return "run-time";
  }
  return "?";
}

std::string FieldText(bool value) {
  return value ? "true" : "false";
}
std::string FieldText(int64_t value) {
  return std::to_string(value);
}
std::string FieldText(uint64_t value) {
  return std::to_string(value);
}
std::string FieldText(double value) {
  return Number("%g", value);
}
std::string FieldText(std::string_view value) {
  return "\"" + std::string(value) + "\"";
}
std::string FieldTextOfObject(ObjectId id) {
  if (!id) return "none";
  const Object* target = ObjectRegistry::Resolve(id);
  return target != nullptr ? std::string(target->DebugName()) : "destroyed";
}
std::string FieldTextOfList(size_t size) {
  return "[" + std::to_string(size) + "]";
}
std::string FieldTextOfVector(double x, double y, double z) {
  return "(" + Number("%g", x) + ", " + Number("%g", y) + ", " + Number("%g", z) + ")";
}

std::string FieldTextOfVector(double x, double y) {
  return "(" + Number("%g", x) + ", " + Number("%g", y) + ")";
}

std::string UndescribedBytes(const Component& component) {
  const FieldTable table = component.DescribedFields();
  std::vector<FieldPlace> places;
  for (const FieldInfo& f : table.fields) places.push_back(f.place(component));
  std::sort(places.begin(), places.end(),
            [](const FieldPlace& a, const FieldPlace& b) { return a.offset < b.offset; });
  // Members are laid out in order, each at the next offset its alignment allows: a
  // described field anywhere else leaves room for a member no one described.
  size_t cursor = kComponentDataEnd;
  auto gap = [&](size_t from, size_t to) {
    return "bytes " + std::to_string(from) + "-" + std::to_string(to) + " of " +
           std::string(component.TypeName());
  };
  for (const FieldPlace& p : places) {
    if (p.offset < cursor) {  // a field inside another one (listed twice): already covered
      cursor = std::max(cursor, p.offset + p.size);
      continue;
    }
    if (p.offset != AlignUp(cursor, p.align)) return gap(cursor, p.offset);
    cursor = p.offset + p.size;
  }
  if (AlignUp(cursor, table.align) != table.size) return gap(cursor, table.size);
  return "";
}

}  // namespace engine
