/*
 * Limits the fill share and cuts the image's rect to it along one axis; radial fills keep the
 * whole rect.
 */
#include "platform/ui/image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

UIRect Image::FilledRect() const {
  const RectTransform* rect = Rect();
  UIRect r = rect != nullptr ? rect->Rect() : UIRect{};
  if (type != ImageType::Filled) return r;
  if (fillMethod == FillMethod::Horizontal) {
    const float w = r.width * fillAmount_;
    // Keeps the right edge in place: x -50 and width 100, filled to 0.25, become x 25 and width
    // 25.
    if (fillOrigin == 1) r.x += r.width - w;
    r.width = w;
  } else if (fillMethod == FillMethod::Vertical) {
    const float h = r.height * fillAmount_;
    if (fillOrigin == 1) r.y += r.height - h;
    r.height = h;
  }
  return r;
}

}  // namespace engine
