#pragma once
// The three collider shapes. Sizes are in the object's local units; the object's
// scale applies (a capsule's radius takes the larger of the x and z scales, a
// sphere's the largest of all three).
//
//   BoxCollider       Size() / SetSize(v)              full extents
//   CapsuleCollider   Radius(), Height() and setters   upright; height includes the caps
//   SphereCollider    Radius() / SetRadius(r)

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)

 public:
  BoxCollider() = default;
  static constexpr auto Fields() {
    return FieldsOf<BoxCollider>(Collider::Fields(), Designer<&BoxCollider::size_>("size"));
  }
  const Vector3& Size() const { return size_; }
  void SetSize(const Vector3& size);

 protected:
  ColliderShape LocalShape(const Vector3& scale) const override;

 private:
  Vector3 size_{1, 1, 1};
};

class CapsuleCollider final : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)

 public:
  CapsuleCollider() = default;
  static constexpr auto Fields() {
    return FieldsOf<CapsuleCollider>(Collider::Fields(), Designer<&CapsuleCollider::radius_>("radius"),
                                     Designer<&CapsuleCollider::height_>("height"));
  }
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  void SetRadius(float radius);
  void SetHeight(float height);

 protected:
  ColliderShape LocalShape(const Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)

 public:
  SphereCollider() = default;
  static constexpr auto Fields() {
    return FieldsOf<SphereCollider>(Collider::Fields(), Designer<&SphereCollider::radius_>("radius"));
  }
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  ColliderShape LocalShape(const Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
