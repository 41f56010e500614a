#pragma once
// The banners of the mobile ads SDK stand-in, drawn where a phone would show them: a labelled
// test banner in its place and size for every banner view that holds an ad and is shown, on a
// canvas above the game and below full-screen ads, that survives scene loads and takes no
// pointer hits. Both runners have one, so screenshots show banners too. It follows the SDK at
// the end of every frame, after the game has moved, shown or hidden its banners.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world_system.h"

namespace rr {

class GameObject;
class World;
struct BannerInfo;

class TestBannerOverlay final : public WorldSystem {
 public:
  static constexpr int kSortingOrder = 31000;  // the full-screen test ad draws at 32000

  explicit TestBannerOverlay(World& world) : world_(world) {}
  void OnEndFrame() override { Sync(); }
  // The widgets match the SDK's banners now.
  void Sync();

 private:
  struct Shown {
    std::uint64_t serial;  // of the banner view
    Ref<GameObject> root;
  };
  GameObject* Canvas();
  GameObject* Build(const BannerInfo& banner);
  static void Place(GameObject& root, const BannerInfo& banner);

  World& world_;
  Ref<GameObject> canvas_;
  std::vector<Shown> shown_;
};

}  // namespace rr
