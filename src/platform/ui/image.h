#pragma once
// Image: a sprite (or a plain colour) drawn in its rect.
//
//   sprite                 the sprite's name; empty draws a plain rect in `color`
//   type                   Simple, Sliced, Tiled, or Filled (only part of it is drawn)
//   fillMethod, fillOrigin, fillClockwise   how a filled image grows
//   FillAmount()           0..1, the share drawn by a filled image
//   FilledRect()           for horizontal and vertical fills, the drawn part of the rect
//
// Fill origins, by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 and
// Radial360 0 bottom, 1 left, 2 top, 3 right.

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  ENGINE_COMPONENT(Image)

 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  Image() = default;
  Image(const Image& other) = default;

  float FillAmount() const { return fillAmount_; }
  /// Limited to 0..1; a value that is not a number counts as 0.
  void SetFillAmount(float amount);
  /// The part of the rect (own local space) a horizontal or vertical fill draws; the
  /// whole rect for other types and methods.
  UIRect FilledRect() const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
