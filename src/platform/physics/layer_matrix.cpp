/*
 * Keeps the collision table as one 32-bit row per layer, with each pair written to both rows so
 * lookups from either side agree.
 */
#include "platform/physics/layer_matrix.h"

namespace engine {

namespace {
bool ValidLayer(int layer) {
  return layer >= 0 && layer < kLayerCount;
}
}  // namespace

LayerMatrix::LayerMatrix() {
  Reset();
}

void LayerMatrix::Reset() {
  for (uint32_t& row : rows_) row = 0xFFFFFFFFu;
}

void LayerMatrix::SetCollides(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  // Needs the range check first: shifting by a negative count or by 32 is undefined.
  const uint32_t bitA = uint32_t{1} << a;
  const uint32_t bitB = uint32_t{1} << b;
  if (collide) {
    rows_[a] |= bitB;
    rows_[b] |= bitA;
  } else {
    // Layers 3 and 5: clears bit 5 of row 3, then bit 3 of row 5.
    rows_[a] &= ~bitB;
    rows_[b] &= ~bitA;
  }
}

LayerMask LayerMatrix::MaskFor(int layer) const {
  return ValidLayer(layer) ? LayerMask(rows_[layer]) : LayerMask();
}

}  // namespace engine
