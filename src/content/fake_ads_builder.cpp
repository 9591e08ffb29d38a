#include "content/fake_ads_builder.h"

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/ads/fake_ads_provider.h"
#include "toolkit/ui/ui_input_blocker.h"

namespace tilerush::content {

namespace {

/// Above every screen and popup.
constexpr int kAdsSortingOrder = 1000;

engine::Color Hex(const char* hex) {
  engine::Color c;
  engine::Color::FromHex(hex, c);
  return c;
}

engine::RectTransform& Element(engine::Scene& scene, engine::Transform& parent, std::string name,
                               engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 position,
                               engine::Vector2 size) {
  engine::GameObject& go =
      scene.CreateGameObject(std::move(name), &parent, std::make_unique<engine::RectTransform>());
  auto& rect = static_cast<engine::RectTransform&>(go.GetTransform());
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::RectTransform& Centered(engine::Scene& scene, engine::Transform& parent, std::string name,
                                engine::Vector2 position, engine::Vector2 size) {
  return Element(scene, parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

engine::Text& Label(engine::Scene& scene, engine::Transform& parent, const char* text, int size,
                    engine::Color color) {
  engine::RectTransform& rect = Element(scene, parent, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& label = rect.GetGameObject().AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.fontStyle = engine::FontStyle::Bold;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.color = color;
  label.raycastTarget = false;
  return label;
}

engine::Button& ButtonAt(engine::Scene& scene, engine::Transform& parent, std::string name, const char* text,
                         engine::Vector2 position, engine::Vector2 size, engine::Color fill, int fontSize) {
  engine::RectTransform& rect = Centered(scene, parent, std::move(name), position, size);
  auto& image = rect.GetGameObject().AddComponent<engine::Image>();
  image.color = fill;
  auto& button = rect.GetGameObject().AddComponent<engine::Button>();
  Label(scene, rect, text, fontSize, engine::Color::White());
  return button;
}

toolkit::UIFakeVideoAd& View(engine::Scene& scene, engine::Transform& canvas, const char* name,
                             const char* title, const char* finishText, const FakeAdViewDesc& desc) {
  engine::RectTransform& root = Element(scene, canvas, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  engine::GameObject& go = root.GetGameObject();
  go.SetActive(false);
  auto& backdrop = go.AddComponent<engine::Image>();  // hit everywhere: the screens below wait
  backdrop.color = Hex("#101820F0");
  go.AddComponent<toolkit::UIInputBlocker>();  // and so does the race's touch input
  auto& view = go.AddComponent<toolkit::UIFakeVideoAd>();
  view.duration = desc.duration;
  view.canSkip = desc.canSkip;

  Label(scene, Centered(scene, root, "Title", {0, 420}, {900, 140}), title, 84, engine::Color::White());
  Label(scene, Centered(scene, root, "Note", {0, 300}, {900, 80}), "a stand-in for the ad network", 44,
        Hex("#AAB4C0"));
  engine::RectTransform& track = Centered(scene, root, "Progress", {0, 80}, {760, 44});
  auto& trackImage = track.GetGameObject().AddComponent<engine::Image>();
  trackImage.color = Hex("#2C3A4A");
  engine::RectTransform& fill = Element(scene, track, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& gauge = fill.GetGameObject().AddComponent<engine::Image>();
  gauge.type = engine::ImageType::Filled;
  gauge.fillMethod = engine::FillMethod::Horizontal;
  gauge.color = Hex("#FFC83D");
  gauge.raycastTarget = false;
  view.gaugeImage = &gauge;

  const engine::Ref<toolkit::UIFakeVideoAd> self(view);
  engine::Button& finish =
      ButtonAt(scene, root, "Finish", finishText, {0, -260}, {640, 170}, Hex("#2DB563"), 72);
  finish.onClick.Add([self] {
    if (toolkit::UIFakeVideoAd* v = self.Get()) v->Finish();
  });
  view.finishButton = &finish.GetGameObject();
  if (desc.canSkip) {
    engine::Button& skip = ButtonAt(scene, root, "Skip", "Skip", {0, 0}, {220, 110}, Hex("#4A5A6C"), 48);
    auto& rect = static_cast<engine::RectTransform&>(skip.GetTransform());
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetAnchoredPosition({-150, -120});
    skip.onClick.Add([self] {
      if (toolkit::UIFakeVideoAd* v = self.Get()) v->Skip();
    });
  }
  return view;
}

}  // namespace

FakeAds BuildFakeAds(engine::Scene& scene, engine::Transform& parent, const AdsSettings& settings) {
  FakeAds out;
  engine::GameObject& service = scene.CreateGameObject("Ads", &parent);
  out.ads = &service.AddComponent<toolkit::AdsController>();
  auto& provider = service.AddComponent<toolkit::FakeAdsProvider>();
  out.ads->provider = &provider;

  engine::GameObject& canvasObject =
      scene.CreateGameObject("AdsCanvas", nullptr, std::make_unique<engine::RectTransform>());
  canvasObject.SetActive(false);  // fields first, then the canvas lays itself out
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.sortingOrder = kAdsSortingOrder;
  out.interstitial = &View(scene, canvasObject.GetTransform(), "FakeInterstitial", "ADVERTISEMENT", "CLOSE",
                           settings.interstitial);
  out.rewarded = &View(scene, canvasObject.GetTransform(), "FakeRewardedVideo", "REWARDED VIDEO",
                       "CLAIM REWARD", settings.rewarded);
  canvasObject.SetActive(true);
  provider.fakeVideoAdObj = out.interstitial;
  provider.fakeRewardedVideoAdObj = out.rewarded;
  return out;
}

}  // namespace tilerush::content
