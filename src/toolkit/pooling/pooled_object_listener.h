#pragma once
// PooledObjectListener: told when its object goes back to its pool (OnRelease)
// and when it is taken out again (OnReset). Implemented by components on a
// pooled object's root or its descendants; see PooledObject::Use and Release
// for which of them hear it.

namespace toolkit {

class PooledObjectListener {
 public:
  virtual ~PooledObjectListener() = default;

  /// The object has just gone back to its pool (it is already inactive).
  virtual void OnRelease() = 0;
  /// The object has just been taken from its pool, before its caller uses it.
  virtual void OnReset() = 0;

 protected:
  PooledObjectListener() = default;
  PooledObjectListener(const PooledObjectListener&) = default;
  PooledObjectListener& operator=(const PooledObjectListener&) = default;
};

}  // namespace toolkit
