#pragma once
// Image: a sprite (or a plain colour) drawn in its rect.
//
//   sprite                 the sprite's name; empty draws a plain rect in `color`
//   type                   Simple, Sliced, Tiled, or Filled (only part of it is drawn)
//   fillMethod, fillOrigin, fillClockwise   how a filled image grows
//   FillAmount()           0..1, the share drawn by a filled image
//   FilledRect()           for horizontal and vertical fills, the drawn part of the rect
//   cornerRadius           rounded corners, design units (half the short side or more:
//                          a pill or a circle); sprites ignore it
//   ringThickness          above 0, only a band this thick inside the edge is drawn (a
//                          round countdown gauge is a filled circle ring)
//   shadowSize, shadowOffset, shadowColor   a soft shadow under the image (0: none)
//   bottomEdge             a darker band of this height under the image, as the thick
//                          bottom of a button (0: none); a pressed button's face covers it
//
// A sprite is the picture data/sprites/<sprite>.png; a sprite whose picture is missing
// or damaged is reported once, naming the file, and draws nothing.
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
  float cornerRadius = 0.0f;
  float ringThickness = 0.0f;
  float shadowSize = 0.0f;
  Vector2 shadowOffset{0.0f, -10.0f};
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.22f};
  float bottomEdge = 0.0f;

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
