#pragma once
// Material: what a renderer paints with. A value: each renderer holds its own
// copy (its "material instance"), so changing one renderer's colour touches that
// renderer only; shared palette entries hand out copies.

#include <string>

#include "platform/math/color.h"

namespace engine {

struct Material {
  std::string name;
  Color color = Color::White();

  bool operator==(const Material&) const = default;
};

}  // namespace engine
