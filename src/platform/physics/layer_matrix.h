#pragma once
// Physics layers and which of them meet.
//
//   LayerMask        one bit per layer (bit n = layer n); queries and nav bakes take one
//   LayerMatrix      the symmetric 32-by-32 table of layer pairs that collide and trigger
//
// A fresh matrix lets every layer meet every other layer and itself. A layer that
// does not meet itself is how a door lets only its owner through: each character's
// body sits on a layer of its own, and a barrier moved onto that layer stops every
// character but the one sharing it.

#include <cstdint>

namespace engine {

inline constexpr int kLayerCount = 32;

/// A set of physics layers.
struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}
  /// The mask holding just `layer`; empty for a layer outside 0-31.
  static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask(uint32_t{1} << layer) : LayerMask();
  }
  static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask None() { return LayerMask(0u); }
  constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr bool operator==(const LayerMask&) const = default;
};

/// Which layer pairs interact. Symmetric by construction.
class LayerMatrix {
 public:
  /// Every layer meets every layer, itself included.
  LayerMatrix();

  /// True when colliders on layers `a` and `b` collide (and trigger). False for layers outside 0-31.
  bool Collides(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (rows_[a] >> b & 1u) != 0;
  }
  /// Sets whether layers `a` and `b` meet; both directions at once. Layers outside 0-31 are ignored.
  void SetCollides(int a, int b, bool collide);
  /// The layers that `layer` meets.
  LayerMask MaskFor(int layer) const;
  /// Back to "every layer meets every layer".
  void Reset();

 private:
  uint32_t rows_[kLayerCount];
};

}  // namespace engine
