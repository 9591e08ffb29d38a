#include "ai/ai_manager.h"

#include "ai/ai.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "platform/random/random.h"
#include "platform/scene/transform.h"

namespace tilerush {

void AIManager::Setup() {
  SetActive(false);
  listAI_ = {};
  hasList_ = true;
}

void AIManager::ReserveTileChoices(size_t tileCount) {
  candidates_.reserve(tileCount);
}

void AIManager::Clear() {
  if (hasList_) listAI_.clear();
}

void AIManager::AddAI(AI& ai) {
  listAI_.emplace_back(ai);
  hasList_ = true;
}

void AIManager::Go() {
  SetActive(true);
  for (const engine::Ref<AI>& ai : listAI_)
    if (AI* a = ai.Get()) a->Go();
}

Tile* AIManager::GetBestTile(const Zone& curZone, const AI& ai) {
  const float minDist = CoreDef().ai.minDistBestTile;
  const engine::Vector3 from = ai.GetTransform().Position();
  const Character* chara = ai.character.Get();
  const int32_t ownId = chara != nullptr ? chara->idChara() : -1;
  candidates_.clear();
  for (const engine::Ref<Tile>& ref : curZone.listAllTiles) {
    Tile* tile = ref.Get();
    if (tile == nullptr || tile->idChara() == ownId) continue;
    if (engine::Vector3::Distance(from, tile->GetTransform().Position()) >= minDist)
      candidates_.push_back(tile);
  }
  if (candidates_.empty()) return nullptr;
  const int index = engine::GlobalRandom::Range(0, static_cast<int>(candidates_.size()));
  Tile* chosen = candidates_[static_cast<size_t>(index)];
  candidates_.clear();
  return chosen;
}

void AIManager::Update() {
  if (!isActive_) return;
  // Index loops: an AI's step may end the level, and listeners may then touch the list.
  for (size_t i = 0; i < listAI_.size(); ++i) {
    AI* ai = listAI_[i].Get();
    if (ai == nullptr || ai->state() != StateAi::none) continue;
    Zone* zone = ai->curZone.Get();
    ai->SetBestTile(zone != nullptr ? GetBestTile(*zone, *ai) : nullptr);
  }
  for (size_t i = 0; i < listAI_.size(); ++i)
    if (AI* ai = listAI_[i].Get()) ai->ManageUpdate();
}

void AIManager::SetActive(bool active) {
  isActive_ = active;
  // Idle until the race starts: out of the per-frame list.
  SetProcess(engine::Process::Update, active);
}

}  // namespace tilerush
