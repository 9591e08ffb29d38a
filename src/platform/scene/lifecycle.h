#pragma once
// The lifecycle of components, in one place.
//
// Calls a component receives, in order:
//
//   Awake         once, when its object is first active in the hierarchy of a live
//                 scene (at creation, at AddComponent, or at the first activation);
//                 never for templates
//   OnEnable      each time it becomes enabled on an object active in the hierarchy
//                 (right after Awake the first time)
//   Start         once, before its first FixedUpdate or Update, if still enabled
//   FixedUpdate   every physics step, only while it asked (Process::FixedUpdate)
//   Update        every frame, only while it asked (Process::Update)
//   LateUpdate    every frame after Update and routines, only while it asked
//   OnTriggerEnter / OnTriggerExit   after the physics step that found the contact
//   OnApplicationFocus / OnApplicationQuit   from the host
//   OnDisable     each time it stops being enabled and active (before OnDestroy)
//   OnDestroy     once, when it is really destroyed (at the end of the frame)
//
// Order across objects: on creation and activation, objects are visited depth
// first, parents before children, and on each object its components in the order
// they were added (Awake then OnEnable per component). Destruction visits children
// before parents. Within one process list, components are called grouped by
// `ExecutionOrder()` (lower first) and otherwise in the order they joined it;
// a component that leaves during the walk is skipped, one that joins is first
// called in the next walk.
//
// The frame (Scene::RunFrame):
//   1. clocks advance (game clock sampled once for the whole frame)
//   2. systems' BeginFrame (input dispatch)
//   3. pending Start calls
//   4. fixed steps: FixedUpdate list, then systems' FixedStep (physics step,
//      then trigger callbacks), as many times as the game clock owes
//   5. pending Start calls (for objects created in fixed steps), Update list
//   6. timed routines due on either clock, or waiting one frame
//   7. LateUpdate list, then systems' LateFrame (rendering)
//   8. end of frame: routines waiting for it, then deferred destruction

#include <cstdint>

namespace engine {

enum class Process : uint8_t { Update = 0, FixedUpdate = 1, LateUpdate = 2 };
inline constexpr int kProcessKinds = 3;

}  // namespace engine
