/*
 * Keeps a scene's renderers, cameras, particle systems and poses in lists of plain pointers, so an
 * entry must be removed before it is destroyed. Renderers and picture work store their own list
 * index, which makes removal a swap with the last entry instead of a search. While tracking is on,
 * changed renderers wait in a queue, at most once each, until TakeChanged hands them over.
 * version_ rises when renderers or cameras are added or removed, but not for the other lists.
 */
#include "platform/render/render_registry.h"

#include <algorithm>

#include "platform/effects/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/interpolated_pose.h"
#include "platform/render/renderer.h"
#include "platform/scene/transform.h"

namespace engine {

RenderRegistry& RenderRegistry::Of(Scene& scene) {
  if (auto* existing = scene.GetSystem<RenderRegistry>()) return *existing;
  return scene.AddSystem<RenderRegistry>();
}

namespace {
// Swap-and-pop removal with the moved entry's slot kept up to date.
template <class T>
void AddTo(std::vector<T*>& list, T& item, RegistrySlot& slot) {
  // An index of 0 or more means the item is already listed, so adding it twice leaves one entry.
  if (slot.index >= 0) return;
  slot.index = static_cast<int32_t>(list.size());
  list.push_back(&item);
}
}  // namespace

void RenderRegistry::Add(Renderer& renderer) {
  AddTo(renderers_, renderer, renderer.slot_);
  // SetTrackChanges watches only the renderers listed at the time of the switch; later arrivals
  // are caught here.
  if (tracking_) Watch(renderer, true);
  ++version_;
}

void RenderRegistry::Remove(Renderer& renderer) {
  const int32_t i = renderer.slot_.index;
  // The index counts only if this very renderer sits there, so removing one that is not listed
  // does nothing.
  if (i < 0 || static_cast<size_t>(i) >= renderers_.size() || renderers_[static_cast<size_t>(i)] != &renderer)
    return;
  Renderer* last = renderers_.back();
  renderers_[static_cast<size_t>(i)] = last;
  // Must come before the reset to -1: when the renderer is itself the last entry, both writes hit
  // the same slot and -1 has to win. Removing A from [A, B, C] gives [C, B], with C's index now 0.
  last->slot_.index = i;
  renderers_.pop_back();
  renderer.slot_.index = -1;
  Watch(renderer, false);
  // Without this the queue would still hand out a renderer that has left.
  Unqueue(renderer);
  ++version_;
}

void RenderRegistry::Add(ParticleSystem& system) {
  for (const ParticleSystem* p : particles_)
    if (p == &system) return;
  particles_.push_back(&system);
}

void RenderRegistry::Remove(ParticleSystem& system) {
  for (size_t i = 0; i < particles_.size(); ++i) {
    if (particles_[i] != &system) continue;
    // Particle systems carry no index here, hence the search; the last one fills the gap, so their
    // order can change.
    particles_[i] = particles_.back();
    particles_.pop_back();
    return;
  }
}

void RenderRegistry::Watch(Renderer& renderer, bool watch) {
  // The flag keeps the WatchTransform calls paired: one on, then one off, however often this is
  // asked.
  if (renderer.slot_.watching == watch) return;
  renderer.slot_.watching = watch;
  renderer.GetGameObject().WatchTransform(watch);
}

void RenderRegistry::SetTrackChanges(bool track) {
  if (tracking_ == track) return;
  tracking_ = track;
  trackingCount_ += track ? 1 : -1;
  for (Renderer* r : renderers_) Watch(*r, track);
  // Emptied through Unqueue so that each changedIndex returns to -1; a leftover index would block
  // queueing once tracking is on again.
  if (!track)
    while (!changed_.empty()) Unqueue(*changed_.back());
}

void RenderRegistry::MarkChanged(Renderer& renderer) {
  // Ignores renderers that are not listed and those already queued, so repeated changes cost one
  // entry.
  if (!tracking_ || renderer.slot_.index < 0 || renderer.slot_.changedIndex >= 0) return;
  renderer.slot_.changedIndex = static_cast<int32_t>(changed_.size());
  changed_.push_back(&renderer);
}

// An object may hold several renderers or none; each one found goes through the overload above,
// which drops repeats.
void RenderRegistry::MarkChanged(const Transform& transform) {
  if (!tracking_) return;
  const auto markObject = [this](const GameObject& go) {
    for (size_t i = 0; i < go.ComponentCount(); ++i)
      if (auto* r = dynamic_cast<Renderer*>(&go.ComponentAt(i))) MarkChanged(*r);
  };
  markObject(transform.GetGameObject());
  for (int i = 0; i < transform.ChildCount(); ++i) markObject(transform.GetChild(i)->GetGameObject());
}

void RenderRegistry::Unqueue(Renderer& renderer) {
  const int32_t i = renderer.slot_.changedIndex;
  if (i < 0 || static_cast<size_t>(i) >= changed_.size() || changed_[static_cast<size_t>(i)] != &renderer)
    return;
  Renderer* last = changed_.back();
  changed_[static_cast<size_t>(i)] = last;
  last->slot_.changedIndex = i;
  changed_.pop_back();
  renderer.slot_.changedIndex = -1;
}

void RenderRegistry::TakeChanged(std::vector<Renderer*>& out) {
  // Cleared before the swap because the caller's vector becomes the new queue; its capacity is
  // reused.
  out.clear();
  out.swap(changed_);
  // From here on a renderer can be queued again by its next change.
  for (Renderer* r : out) r->slot_.changedIndex = -1;
}

void RenderRegistry::Add(InterpolatedPose& pose) {
  if (std::find(poses_.begin(), poses_.end(), &pose) == poses_.end()) poses_.push_back(&pose);
}

void RenderRegistry::SetDrawn(bool drawn) {
  if (drawn_ == drawn) return;
  drawn_ = drawn;
  for (PictureWork* work : pictureWork_) work->FollowPicture(drawn);  // none joins or leaves meanwhile
}

// Joining does not report the current drawn state; the caller reads it itself, as
// InterpolatedPose::OnEnable does.
void RenderRegistry::Join(PictureWork& work) {
  if (work.pictureIndex_ >= 0) return;
  work.pictureIndex_ = static_cast<int32_t>(pictureWork_.size());
  pictureWork_.push_back(&work);
}

void RenderRegistry::Leave(PictureWork& work) {
  const int32_t i = work.pictureIndex_;
  if (i < 0 || static_cast<size_t>(i) >= pictureWork_.size() || pictureWork_[static_cast<size_t>(i)] != &work)
    return;
  PictureWork* last = pictureWork_.back();
  pictureWork_[static_cast<size_t>(i)] = last;
  last->pictureIndex_ = i;
  pictureWork_.pop_back();
  work.pictureIndex_ = -1;
}

void RenderRegistry::Remove(InterpolatedPose& pose) {
  const auto it = std::find(poses_.begin(), poses_.end(), &pose);
  // Erasing keeps the others in order, so of two poses on one object InterpolatedPose::Find still
  // returns the one added first.
  if (it != poses_.end()) poses_.erase(it);
}

void RenderRegistry::Add(Camera& camera) {
  AddTo(cameras_, camera, camera.slot_);
  ++version_;
}

void RenderRegistry::Remove(Camera& camera) {
  // Cameras keep their order (the first enabled one is the main camera); there are few.
  for (size_t i = 0; i < cameras_.size(); ++i) {
    if (cameras_[i] != &camera) continue;
    cameras_.erase(cameras_.begin() + static_cast<std::ptrdiff_t>(i));
    // Everything behind the gap moved down one: removing A from [A, B, C] leaves B at 0 and C at
    // 1.
    for (size_t j = i; j < cameras_.size(); ++j) cameras_[j]->slot_.index = static_cast<int32_t>(j);
    camera.slot_.index = -1;
    ++version_;
    return;
  }
}

}  // namespace engine
