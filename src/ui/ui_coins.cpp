#include "ui/ui_coins.h"

#include <algorithm>
#include <memory>

#include "app/app_controller.h"
#include "core/core_controller.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/time/time.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/ui/ui_utils.h"

namespace tilerush {

void UICoins::Setup(AppController* app) {
  appController = app;
  if (app == nullptr) {
    engine::Log::Error("UICoins has no app controller: the coin total is not shown", this);
    return;
  }
  if (toolkit::UIIncrementableCounter* counter = coinsCounter.Get()) counter->Init(app->GetCurrencies());
  app->onCurrenciesChanged.Add(engine::WhileAlive<&UICoins::RefreshCoins>(this));
  if (CoreController* core = app->coreGame.Get())
    core->currenciesController.onWinCurrencies.Add(engine::WhileAlive<&UICoins::OnWinCurrency>(this));
}

void UICoins::RefreshCoins() {
  AppController* app = appController.Get();
  if (toolkit::UIIncrementableCounter* counter = coinsCounter.Get(); counter != nullptr && app != nullptr)
    counter->SetTargetValue(app->GetCurrencies());
}

// With the defaults of 0.05 and 1 second, 10 coins give 1/10 = 0.1, clamped to 0.05, while 100
// coins give 0.01; a win of 250 is first cut to 100. A count of 1 or less returns early, which
// keeps 0 out of the division.
float UICoins::CoinSpacing(int32_t count) const {
  const int32_t n = std::min(count, maxPoppingCoins);
  if (n <= 1) return minPoppinCoinDT;
  // std::clamp needs an upper bound that is not below the lower one, so a negative minPoppinCoinDT
  // is raised to 0.
  return std::clamp(maxPoppingCoinGroupDuration / static_cast<float>(n), 0.0f,
                    std::max(0.0f, minPoppinCoinDT));
}

void UICoins::OnWinCurrency(int32_t count, engine::Transform* from) {
  const int32_t n = std::min(count, maxPoppingCoins);
  const float dt = CoinSpacing(count);
  // `from` is only good during this call: its position is what the coins start from.
  const engine::Vector3 origin = from != nullptr ? from->Position() : engine::Vector3{};
  const engine::Vector3 D = maxPoppingCoinGroupDelta;
  engine::Vector3 d{};
  for (int32_t i = 0; i < n; ++i) {
    const double now = Time().GameTime();
    const float delay =
        now < nextPoppingCoinMinTime ? static_cast<float>(nextPoppingCoinMinTime - now) : 0.0f;
    ++coinsWaiting_;
    StartRoutine(PopCoin(delay, origin, d));
    d = {engine::GlobalRandom::Range(-D.x, D.x), engine::GlobalRandom::Range(-D.y, D.y), D.z};
    nextPoppingCoinMinTime = now + delay + dt;
  }
  if (collectCoinSFX) collectCoinSFX->Play(GetTransform());
}

engine::Routine UICoins::PopCoin(float delay, engine::Vector3 from, engine::Vector3 offset) {
  // Waiting until the coin flies (then it counts as an active coin), or until the
  // routine stops or fails before.
  struct Waiting {
    engine::Ref<UICoins> coins;
    ~Waiting() {
      if (UICoins* c = coins.Get(); c != nullptr && c->coinsWaiting_ > 0) --c->coinsWaiting_;
    }
  } waiting{engine::Ref<UICoins>(this)};
  if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
  const toolkit::UIMoveToTarget* prefab = poppingCurrencyPrefab.Get();
  if (prefab == nullptr) {
    engine::Log::Error("UICoins has no coin template: no coin flies", this);
    co_return;
  }
  toolkit::UIMoveToTarget* coin = toolkit::PoolsManager::InstantiatePrefab(
      *prefab, poppingCont.Get(), engine::Vector3::Zero(), engine::Quaternion::Identity(), false);
  if (coin == nullptr) co_return;
  // A little spread in the arrival: each coin lands along its own curve.
  if (const int last = coin->xCurve.Length() - 1; last >= 0) {
    std::vector<toolkit::Keyframe> keys(coin->xCurve.Keys().begin(), coin->xCurve.Keys().end());
    keys[last].inTangent = engine::GlobalRandom::Range(0.0f, 5.0f);
    coin->xCurve = toolkit::AnimationCurve(std::move(keys));
  }
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&coin->GetTransform()))
    toolkit::UIUtils::AlignToWorldPosition(from + offset, *rect);
  coin->target = currencyTargetPos;
  // One arrival sound per flight: the listener leaves the pooled coin when it fires.
  auto handle = std::make_shared<engine::ListenerHandle>();
  const engine::Ref<toolkit::UIMoveToTarget> flying(coin);
  *handle = coin->onMoveDone.Add([arrived = engine::WhileAlive<&UICoins::CoinArrived>(this), flying, handle] {
    if (toolkit::UIMoveToTarget* c = flying.Get()) c->onMoveDone.Remove(*handle);
    arrived();
  });
  coin->GetGameObject().SetActive(true);
}

int32_t UICoins::CoinsInFlight() const {
  int32_t flying = 0;
  // The coins on their way are the active ones under the container: a coin that lands
  // goes back to the pool, and one whose flight was stopped is not waited for.
  if (const engine::Transform* cont = poppingCont.Get()) {
    for (int i = 0; i < cont->ChildCount(); ++i) {
      const engine::GameObject& child = cont->GetChild(i)->GetGameObject();
      if (child.ActiveInHierarchy() && child.GetComponent<toolkit::UIMoveToTarget>() != nullptr) ++flying;
    }
  }
  return coinsWaiting_ + flying;
}

void UICoins::CoinArrived() {
  if (collectCoinDoneSFX) collectCoinDoneSFX->Play(GetTransform());
}

}  // namespace tilerush
