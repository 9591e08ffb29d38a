#include "arena/reset_collider_layer.h"

#include "arena/door.h"
#include "characters/character.h"
#include "characters/character_layers.h"

namespace tilerush {

void ResetColliderLayer::SetChara(const Character& chara) {
  idCharaWait_ = chara.idChara();
}

void ResetColliderLayer::OnTriggerEnter(engine::Collider& other) {
  if (isReset_) return;
  // Until a door has been gone through nobody is awaited (-1 is no character's id).
  const Character* chara = engine::OwnerOf<Character>(other);
  if (chara == nullptr || idCharaWait_ < 0 || chara->idChara() != idCharaWait_) return;
  isReset_ = true;
  for (const auto& ref : colliderChara)
    if (engine::BoxCollider* c = ref.Get()) c->GetGameObject().SetLayer(kBlockEveryoneLayer);
  if (Door* d = door.Get()) d->ColliderLayerReset();
}

}  // namespace tilerush
