#pragma once
// An unlock pad on the raid map. Standing on it offers its reward through the HUD's unlock
// button and, one second later, asks for a rewarded video by itself; every paid video counts
// one, and at RequiredAds the reward is applied at once: another character (a swap), a melee
// tool, a gun, or the pet. The count and the unlocked flag are kept in the preference store
// under "Trigger_{TriggerID}_{type}_Progress" and "_Unlocked" (the Player keys are the ones
// character selection reads). After an unlock the pad cools down for 15 s; a Pet pad stays off.
//
// A reward paid for stays the player's: in every later run an unlocked tool or gun pad arms
// the run's character at the start and an unlocked pet follows it, and a character swapped in
// on a pad is stored as the selected one, so the next run starts with it.
//
// A pad of type None, of an unknown type or without a TriggerID (negative) is inert.
#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace rr {

class Collider;
class ParticleSystem;
class PetCompanionController;
class PlayerCharacterController;
class Text;

class RewardTriggerPoint final : public Behaviour {
 public:
  enum class TriggerType { None = 0, Player = 1, Tool = 2, Pet = 3, Gun = 4 };
  static constexpr float CoolDownSeconds = 15;
  static constexpr float AutoRequestDelay = 1;  // seconds on the pad before the video is asked for
  static constexpr float WaitingRange = 3;      // metres: a character this near waits on the pad

  int TriggerID = -1;  // the pad's number in its keys; for Tool and Gun also the weapon's index
  TriggerType triggerType = TriggerType::None;
  Ref<GameObject> Tool;                      // the model shown on the pad
  Ref<PlayerCharacterController> Player;     // the character offered; after a swap, the one left here
  Ref<PetCompanionController> Pet;
  Ref<GameObject> GunController;             // the gun model shown on the pad
  Ref<Collider> triggerCollider;
  Ref<ParticleSystem> particles;             // plays while the pad is usable
  int RequiredAds = 3;
  int WatchedAds = 0;                        // loaded from the store when the pad first runs
  Ref<Text> VideoCounter;                    // "1/3"
  Ref<GameObject> UiObj;                     // the floating panel holding the counter

  std::string UnlockKey() const;
  std::string ProgressKey() const;

  // Asks for one rewarded video for this pad; its reward counts toward the unlock.
  void ShowRewardAndUnlock(PlayerCharacterController* player);
  void Unlock(PlayerCharacterController* player);
  // A pad found unlocked when it first runs shows its models again (RestoreReward grants).
  void UnlockDirectly();
  // The reward of a pad found unlocked, to the run's character once it is current.
  Coroutine RestoreReward();
  void UpdateCounterUI();
  Coroutine AutoUnlock(Ref<PlayerCharacterController> player, float delay);
  Coroutine DisableTemporarily(float duration);

  bool IsInert() const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(Inspector& in) const override;

 private:
  void PaidVideo(PlayerCharacterController* player);
  void SwapCharacter(PlayerCharacterController* current);
  void GrantTool(PlayerCharacterController& player);
  void GrantGun(PlayerCharacterController& player);
  void FreePet(PlayerCharacterController* player);
  void CancelPendingRequest();
  void FaceCamera();
  PlayerCharacterController* Offered(const PlayerCharacterController* current) const;

  CoroutineHandle pendingRequest;
  Ref<PlayerCharacterController> lastGranted;  // the character this pad made current last
  bool warnedInert = false;
};

const char* ToString(RewardTriggerPoint::TriggerType type);

}  // namespace rr
