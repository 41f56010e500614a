/*
 * Runs a prize wheel from button press to payout. Start reads the saved free-spin flag and wires
 * the button either to Spin or to VideoSpin, which reaches Spin through the ad's reward callback.
 * Spin draws a random angle and starts separate coroutines for the turn and the sound. When the
 * turn ends, RotateWheel hands the final angle to OnWheelStopped, which reads the segment from it,
 * pays and saves. isSpinning_ bars a second spin until then, while the buttons stay off until
 * OnComplete.
 */
#include "game/frontend/wheel_spin_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/pref_manager.h"

namespace rr {
namespace {

// A whole decimal number of coins above 0, or nothing.
std::optional<int> Prize(const std::string& text) {
  int coins = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), coins);
  // from_chars stops at the first character it cannot use, so the end check turns away text such
  // as "100x"; a number too large for int sets the error code.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || coins <= 0) return std::nullopt;
  return coins;
}

float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so a negative angle needs one more turn: -337.5 becomes
  // 22.5.
  float z = std::fmod(degrees, 360.0f);
  return z < 0 ? z + 360.0f : z;
}

}  // namespace

float WheelSpinManager::EaseOutCubic(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }

int WheelSpinManager::SegmentAt(float z, int n) {
  // With 8 segments of 45 degrees and z = 22.5, a is 337.5, b wraps from 382.5 to 22.5 and i is 0,
  // which gives segment 0. At z = 0, b is 45, i is 1 and the result is 7. The last modulo turns n
  // back into 0.
  if (n <= 0) return 0;
  const float s = 360.0f / static_cast<float>(n);
  float a = std::fmod(360.0f - Wrap360(z), 360.0f);
  if (a < 0) a += 360.0f;
  const float b = std::fmod(a + PointerAngle, 360.0f);
  const int i = std::clamp(static_cast<int>(std::floor(b / s)), 0, n - 1);
  return (n - i) % n;
}

void WheelSpinManager::Start() {
  numberOfSegments = static_cast<int>(rewards.size());
  LoadState();
  UpdateButtonState();
}

void WheelSpinManager::LoadState() {
  hasFreeSpin_ = PlayerPrefs::GetInt(PrefKeys::HasFreeSpin, 1) == 1;
  UpdateButtonState();
}

void WheelSpinManager::SaveState() {
  PlayerPrefs::SetInt(PrefKeys::HasFreeSpin, hasFreeSpin_ ? 1 : 0);
  PlayerPrefs::Save();
}

void WheelSpinManager::UpdateButtonState() {
  Button* button = spinButton.get();
  // Cleared first, since this runs twice during Start and again after a spin; otherwise one press
  // would call several listeners.
  if (button) button->onClick.RemoveAllListeners();
  if (hasFreeSpin_) {
    if (button) button->onClick.AddListener(this, [this] { Spin(); });
    if (GameObject* icon = AdIcon.get()) icon->SetActive(false);
    return;
  }
  if (!AdmobAdsManager::Instance) return;
  if (button) button->onClick.AddListener(this, [this] { VideoSpin(); });
  if (GameObject* icon = AdIcon.get()) icon->SetActive(true);
}

void WheelSpinManager::VideoSpin() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  if (!ads || isSpinning_) return;
  // One watched video, one spin: the callback empties the slot as it starts the spin.
  AdmobAdsManager::NotifyReward = [self = Ref<WheelSpinManager>(this)] {
    AdmobAdsManager::NotifyReward = nullptr;
    if (WheelSpinManager* wheel = self.get()) wheel->Spin();
  };
  ads->ShowRewardedAd();
}

void WheelSpinManager::SetButtonsInteractable(bool on) {
  if (Button* b = spinButton.get()) b->interactable = on;
  if (Button* b = backButton.get()) b->interactable = on;
}

void WheelSpinManager::Spin() {
  if (isSpinning_) return;
  // Guards the division below and the prize lookup later, before the free spin is spent.
  if (numberOfSegments <= 0) {
    Debug::LogWarning("[WheelSpin] The wheel has no segments.", this);
    return;
  }
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->PlayRandomSound();
  isSpinning_ = true;
  SetButtonsInteractable(false);
  // Used up as the wheel starts, so quitting mid-spin does not keep the free spin.
  hasFreeSpin_ = false;
  SaveState();

  const float s = 360.0f / static_cast<float>(numberOfSegments);
  const float turns = Random::Range(5.0f, 7.0f);
  const int k = Random::Range(0, numberOfSegments);
  // With 8 segments, turns = 5.5 and k = 3, the total is 1980 + 135 + 22.5 = 2137.5 degrees. Turns
  // need not be whole, so k alone does not name the winner: from 0 the wheel ends at -2137.5,
  // which wraps to 22.5, segment 0.
  const float total = turns * 360.0f + static_cast<float>(k) * s + s * 0.5f;
  StartCoroutine(RotateWheel(total, SpinSeconds, nullptr));
  StartCoroutine(HandleSpinSound(true));
  StartCoroutine(FadeOutBeforeEnd(FadeOutAt));
}

Coroutine WheelSpinManager::RotateWheel(float totalAngle, float duration, std::function<void()> onComplete) {
  Transform* wheel = wheelTransform.get();
  const float a0 = wheel ? Wrap360(wheel->localEulerAngles().z) : 0.0f;
  const float a1 = a0 - totalAngle;
  totalTurn_ = totalAngle;
  turned_ = 0;
  float elapsed = 0;
  while (elapsed < duration) {
    // Halfway through the time the ease gives 1 - 0.125 = 0.875, so seven eighths of the turn is
    // already done.
    const float t = std::clamp(EaseOutCubic(elapsed / duration), 0.0f, 1.0f);
    turned_ = t * totalAngle;
    if (Transform* w = wheelTransform.get()) w->SetLocalEulerAngles({0, 0, a0 - turned_});
    elapsed += Time::deltaTime();
    co_await NextFrame();
  }
  turned_ = totalAngle;
  // The last frame of the loop falls short of the full turn, so the exact end angle is set here,
  // the same one that OnWheelStopped judges.
  if (Transform* w = wheelTransform.get()) w->SetLocalEulerAngles({0, 0, a1});
  if (onComplete) onComplete();
  OnWheelStopped(a1);
}

Coroutine WheelSpinManager::HandleSpinSound(bool fadeIn) {
  AudioSource* source = SpinAudioSource.get();
  if (!source) co_return;
  const float from = fadeIn ? 0.0f : source->volume;
  const float to = fadeIn ? 1.0f : 0.0f;
  if (fadeIn) {
    source->loop = true;
    source->volume = 0;
    source->Play();
  }
  float elapsed = 0;
  // A fadeDuration of 0 or less skips the loop, and the volume jumps straight to its end value.
  while (elapsed < fadeDuration) {
    elapsed += Time::deltaTime();
    if (AudioSource* s = SpinAudioSource.get()) s->volume = from + (to - from) * std::clamp(elapsed / fadeDuration, 0.0f, 1.0f);
    co_await NextFrame();
  }
  if (AudioSource* s = SpinAudioSource.get()) {
    s->volume = to;
    if (!fadeIn) s->Stop();
  }
}

Coroutine WheelSpinManager::FadeOutBeforeEnd(float waitTime) {
  co_await WaitForSeconds(waitTime);
  co_await HandleSpinSound(false);
}

void WheelSpinManager::OnWheelStopped(float finalZ) {
  segmentUnderPointer = SegmentAt(finalZ, numberOfSegments);
  // Relies on rewards keeping the size it had in Start, as the index is bounded by
  // numberOfSegments alone.
  const std::optional<int> prize = Prize(rewards[segmentUnderPointer]);
  isSpinning_ = false;
  hasFreeSpin_ = false;
  SaveState();
  UpdateButtonState();
  if (!prize) {
    Debug::LogWarning("[WheelSpin] Prize '" + rewards[segmentUnderPointer] + "' is not a number of coins.", this);
    OnComplete();
    return;
  }
  // Credited and saved now; the coins only show it.
  PrefManager::AddCoins(*prize, CoinCause::WheelPrize);
  PrefManager::Save();
  CashCoinSpawner* spawner = CashCoinSpawner::Instance();
  if (!spawner) {
    OnComplete();
    return;
  }
  Vector3 from(0.0f);
  if (Transform* w = wheelTransform.get()) from = Vector3(w->localPosition().x, w->localPosition().y, 0);
  // The buttons come back when the spawner calls this; the panel may be gone by then, hence the
  // check.
  spawner->StartSpawning(from, *prize, [self = Ref<WheelSpinManager>(this)] {
    if (WheelSpinManager* wheel = self.get()) wheel->OnComplete();
  });
}

void WheelSpinManager::OnComplete() { SetButtonsInteractable(true); }

void WheelSpinManager::Describe(Inspector& in) const {
  in.Field("wheelTransform", wheelTransform);
  in.Field("spinButton", spinButton);
  in.Field("backButton", backButton);
  in.Field("numberOfSegments", numberOfSegments);
  in.Field("segmentUnderPointer", segmentUnderPointer);
  in.Field("radius", radius);
  in.BeginArray("rewards");
  for (const auto& r : rewards) in.Field("", r);
  in.EndArray();
  in.Field("textPrefab", textPrefab);
  in.Field("textDistanceFactor", textDistanceFactor);
  in.Field("SpinAudioSource", SpinAudioSource);
  in.Field("AdIcon", AdIcon);
  in.Field("isSpinning", isSpinning_);
  in.Field("hasFreeSpin", hasFreeSpin_);
  in.Field("fadeDuration", fadeDuration);
  in.Field("turned", turned_);
  in.Field("totalTurn", totalTurn_);
}

}  // namespace rr
