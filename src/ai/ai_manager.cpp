/*
 * Hands floor tiles to idle AIs and steps the whole list each frame. Update makes two passes,
 * first choosing targets and then steering, so one AI's step cannot affect another's choice in the
 * same frame. Setup must precede AddAI because it drops the list, and Go then switches the updates
 * on. Choices go through DrawEligible, which draws at random and fills the shared candidates_
 * buffer only after repeated misses.
 */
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
  const AiDef& def = ai.Def();
  const engine::Vector3 from = ai.GetTransform().Position();
  const Character* chara = ai.character.Get();
  const int32_t ownId = chara != nullptr ? chara->idChara() : -1;
  Tile* chosen = DrawEligible(curZone, from, ownId, def.minDistBestTile);
  // No draw is spent on the share when it is 0: the classic opponent draws as before.
  if (chosen == nullptr || def.nearTileShare <= 0.0f || engine::GlobalRandom::Value() >= def.nearTileShare)
    return chosen;
  float best = engine::Vector3::Distance(from, chosen->GetTransform().Position());
  // Starts at 1 because the tile already drawn counts as the first sample.
  for (int i = 1; i < kNearSamples; ++i) {
    Tile* other = DrawEligible(curZone, from, ownId, def.minDistBestTile);
    // A failed draw takes the current best distance, so the strict comparison below rejects it and
    // chosen never becomes null.
    const float d =
        other != nullptr ? engine::Vector3::Distance(from, other->GetTransform().Position()) : best;
    if (d < best) {
      best = d;
      chosen = other;
    }
  }
  return chosen;
}

Tile* AIManager::DrawEligible(const Zone& curZone, const engine::Vector3& from, int32_t ownId,
                              float minDist) {
  const std::vector<engine::Ref<Tile>>& tiles = curZone.listAllTiles;
  if (tiles.empty()) return nullptr;
  const auto eligible = [&](const Tile* tile) {
    return tile != nullptr && tile->idChara() != ownId &&
           engine::Vector3::Distance(from, tile->GetTransform().Position()) >= minDist;
  };
  const int count = static_cast<int>(tiles.size());
  // Usually ends within a few draws: with a quarter of the tiles eligible, twelve misses in a row
  // happen about 3% of the time.
  for (int attempt = 0; attempt < kDrawTries; ++attempt) {
    Tile* tile = tiles[static_cast<size_t>(engine::GlobalRandom::Range(0, count))].Get();
    if (eligible(tile)) return tile;
  }
  // Most tiles are out of reach (the AI's own, or too near): draw among those left.
  candidates_.clear();
  for (const engine::Ref<Tile>& ref : tiles)
    if (Tile* tile = ref.Get(); eligible(tile)) candidates_.push_back(tile);
  if (candidates_.empty()) return nullptr;
  const int index = engine::GlobalRandom::Range(0, static_cast<int>(candidates_.size()));
  Tile* chosen = candidates_[static_cast<size_t>(index)];
  // These are raw pointers, so none may stay behind after the call; the capacity is kept.
  candidates_.clear();
  return chosen;
}

void AIManager::Update() {
  if (!isActive_) return;
  // Index loops: an AI's step may end the level, and listeners may then touch the list.
  for (size_t i = 0; i < listAI_.size(); ++i) {
    AI* ai = listAI_[i].Get();
    // An AI that is walking keeps its target; only one idle for its full reaction delay gets a new
    // tile.
    if (ai == nullptr || ai->state() != StateAi::none || !ai->Reacted()) continue;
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
