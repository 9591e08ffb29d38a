/*
 * Runs a zone's exit from hand-over to reuse. Setup ties the door to a zone and SetupChara
 * subscribes it to its owner's tile count; each change then grows or shrinks the bridge and moves
 * the blocker. Opening and passing are separate: CharaHaveEnoughTile moves the barrier between
 * physics layers, while the trigger contact checks the rule again and marks the door used. Recycle
 * undoes all of this and needs a door that has been through Setup.
 */
#include "arena/door.h"

#include "arena/blink_color.h"
#include "arena/reset_collider_layer.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "characters/character_layers.h"
#include "platform/core/while_alive.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {

Character* Door::character() const {
  return character_.Get();
}

void Door::DisableForNav(bool disable) {
  for (const auto& o : disableForNav)
    if (engine::GameObject* go = o.Get()) go->SetActive(!disable);
  for (const auto& o : stayDisable)
    if (engine::GameObject* go = o.Get()) go->SetActive(disable);
}

void Door::Setup(Zone& zone) {
  curZone = &zone;
  CanBeUse = true;
  nbrNeed = zone.nbrTileNeed;
  if (ResetColliderLayer* reset = resetColliderLayer.Get()) reset->door = this;
  if (engine::Animator* a = anim.Get()) a->ReserveRecord();  // opening it in play allocates nothing
}

void Door::SetupChara(Character& chara, Zone& zone) {
  chara.targetDoor = this;
  for (const auto& part : doors)
    if (engine::MeshRenderer* r = part.Get()) r->SetMaterialColor(chara.material().color);
  character_ = &chara;
  // A door disabled before it had an owner makes its new owner lose at the moment of hand-over.
  if (!CanBeUse) chara.LoseLevel();
  // The handle is needed to unsubscribe. A second hand-over would overwrite it, so
  // DisableCharaZone or Recycle has to come first.
  countListener_ = chara.changeNbrTile.Add(engine::WhileAlive<&Door::CharacterChangeNbrTile>(this));
}

void Door::SetColliderLayer(size_t index, int layer) {
  if (index >= colliderChara.size() || layer < 0) return;
  if (engine::BoxCollider* c = colliderChara[index].Get()) c->GetGameObject().SetLayer(layer);
}

void Door::CharaHaveEnoughTile(DoorSignal signal, BridgeBlink blinkBridge) {
  const bool active = signal == DoorSignal::Open;
  // blink doubles as the open state, so a repeated signal neither sets the animator trigger again
  // nor restarts the bridge's blink.
  if (active == blink) return;
  Character* owner = character_.Get();
  if (active) {
    if (engine::Animator* a = anim.Get()) a->SetTrigger("OpenDoor");
    if (owner != nullptr) SetColliderLayer(0, CharacterLayer(owner->idChara()));
  } else {
    if (engine::Animator* a = anim.Get()) a->SetTrigger("CloseDoor");
    SetColliderLayer(0, kBlockEveryoneLayer);
  }
  blink = !blink;
  // Every bridge tile gets the same phase, 0 and rising, so they blink in step.
  if (blinkBridge == BridgeBlink::Follow && owner != nullptr && CoreDef().playerDef.blink)
    for (const auto& ref : listTileAnim)
      if (Tile* t = ref.Get())
        if (BlinkColor* b = t->blinkColor.Get())
          b->ActiveBlink(active, owner->material().color, owner->colorChara().hightLight, 0.0f, true);
}

void Door::DisableCharaZone(Character& chara, Zone& zone) {
  if (countListener_) chara.changeNbrTile.Remove(countListener_);
  // With the handle cleared, a second call does nothing.
  countListener_ = {};
}

void Door::DisableDoor() {
  CanBeUse = false;
  if (Character* owner = character_.Get()) owner->LoseLevel();
}

bool Door::Recyclable() const {
  const Character* owner = character_.Get();
  if (isUse_) {  // once its owner is past the bridge and the way is closed again
    const ResetColliderLayer* reset = resetColliderLayer.Get();
    return reset == nullptr || reset->isReset();
  }
  return !CanBeUse && (owner == nullptr || !owner->isAlive());
}

void Door::ColliderLayerReset() {
  if (Zone* zone = curZone.Get()) zone->OfferDoorToLateArrival();
}

void Door::Recycle() {
  // Runs while blink still tells that the door is open; on a closed door it would be ignored
  // anyway.
  if (blink) CharaHaveEnoughTile(DoorSignal::Close, BridgeBlink::Leave);
  // Unsubscribes before the bridge is emptied, so the old owner's count can no longer colour
  // tiles. The owner reference is needed here and is therefore dropped last.
  if (Character* owner = character_.Get()) DisableCharaZone(*owner, *curZone);
  for (int32_t i = nbrTileReverse - 1; i >= 0; --i)
    if (Tile* t = listTileAnim[static_cast<size_t>(i)].Get()) t->CharaSetTile(nullptr, false);
  nbrTileReverse = 0;
  nbrMaxTile = 0;
  for (size_t i = 0; i < colliderChara.size(); ++i) SetColliderLayer(i, kBlockEveryoneLayer);
  MoveBlockerTo(0);
  if (ResetColliderLayer* reset = resetColliderLayer.Get()) reset->Rearm();
  isUse_ = false;
  bridgeFilled_ = false;
  CanBeUse = true;
  character_.Reset();
}

void Door::MoveBlockerTo(int32_t bridgeIndex) {
  if (colliderChara.size() < 2 || bridgeIndex < 0 || bridgeIndex >= static_cast<int32_t>(listTileAnim.size()))
    return;
  engine::BoxCollider* blocker = colliderChara[1].Get();
  Tile* tile = listTileAnim[static_cast<size_t>(bridgeIndex)].Get();
  if (blocker != nullptr && tile != nullptr)
    blocker->GetTransform().SetPosition(tile->GetTransform().Position());
}

// nbrTileReverse is the number of coloured tiles, always a run from the bridge's start, and
// nbrMaxTile is the count last followed, which also goes down. An unchanged count does nothing.
void Door::CharacterChangeNbrTile(int32_t nbrTile) {
  const int32_t n = nbrTile < 0 ? 0 : (nbrTile > nbrNeed ? nbrNeed : nbrTile);
  const int32_t c = static_cast<int32_t>(listTileAnim.size());
  if (c == 0) return;
  // Index of the last tile to colour. With 5 bridge tiles and a need of 10, a count of 5 gives 4 *
  // 5 / 10 = 2, so tiles 0 to 2 are coloured. Rounding down keeps the last tile for the full need;
  // the 64-bit product cannot overflow, and a need of 0 is not divided by.
  const int32_t k = nbrNeed == 0 ? 0 : static_cast<int32_t>((static_cast<int64_t>(c - 1) * n) / nbrNeed);
  Character* owner = character_.Get();
  if (n > nbrMaxTile) {
    nbrMaxTile = n;
    const int32_t first = nbrTileReverse;
    for (int32_t i = nbrTileReverse; i <= k && i < c; ++i) {
      // The delay counts from the first tile of this change: at a step of 0.1, new tiles 3, 4 and
      // 5 wait 0, 0.1 and 0.2 seconds.
      if (Tile* t = listTileAnim[static_cast<size_t>(i)].Get())
        t->CharaSetTile(owner, false, bridgeFillStep * static_cast<float>(i - first));
      ++nbrTileReverse;
    }
    MoveBlockerTo(nbrTileReverse - 1);
    if (nbrTileReverse == c && !bridgeFilled_) {
      bridgeFilled_ = true;
      onBridgeFilled.Invoke(*this);
    }
  } else if (n < nbrMaxTile) {
    // Continuing the example, a drop from 5 to 2 gives k = 0, so tiles 2 and 1 are cleared and one
    // stays coloured.
    for (int32_t j = nbrTileReverse - 1; j >= k + 1; --j) {
      if (Tile* t = listTileAnim[static_cast<size_t>(j)].Get()) t->CharaSetTile(nullptr, false);
      --nbrTileReverse;
    }
    nbrMaxTile = n;
    // After shrinking, the blocker stands on the first uncoloured tile; after growing, on the last
    // coloured one.
    MoveBlockerTo(nbrTileReverse);
  }
}

bool Door::CanGoThrough(const Character& chara) const {
  // A door without an owner lets nobody through, since the address of chara never equals null.
  if (&chara != character_.Get() || !chara.isAlive() || chara.curZone.Get() != curZone.Get()) return false;
  return DoorRule(nbrNeed, CoreDef().charaDef).MayGoThrough(chara.nbrTile(), chara.haveEnough);
}

void Door::OnTriggerEnter(engine::Collider& other) {
  if (isUse_) return;
  Character* chara = engine::OwnerOf<Character>(other);
  if (chara != nullptr && CanGoThrough(*chara)) ActiveDoor(*chara);
}

void Door::ActiveDoor(Character& chara) {
  if (chara.isPlayer()) toolkit::VibrationManager::Vibrate(toolkit::VibrationManager::VibrationType::MEDIUM);
  // Set before the zone and the listeners are told, so a contact raised by them finds the door
  // already used.
  isUse_ = true;
  if (ResetColliderLayer* reset = resetColliderLayer.Get()) reset->SetChara(chara);
  // Moves the bridge blocker as well as the barrier; opening the door had moved only the barrier.
  for (size_t i = 0; i < colliderChara.size(); ++i) SetColliderLayer(i, CharacterLayer(chara.idChara()));
  if (Zone* zone = curZone.Get()) {
    zone->DoorIsPass(*this);
    // The zone has just counted this passage, so subtracting 1 gives a zero-based rank: 0 for the
    // first door used.
    chara.onDoorPassed.Invoke(zone->DoorsUsed() - 1);
  }
  // Leaving the old zone closes this door again: "CloseDoor", barrier back on layer 0.
  chara.SetNextZone();
}

}  // namespace tilerush
