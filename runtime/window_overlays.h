#pragma once
// What the window adds over the game: the full-screen test ad, a red frame around the screen
// when the game vibrates the phone, a short notice from the runtime to the player (saved
// progress that could not be read), and the F1 developer overlay (frame time graph, object
// tree with the selected object's inspector state, debug view toggles), drawn with Dear ImGui.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

struct ImFont;

#include "runtime/frame_stats.h"
#include "runtime/script.h"

namespace rr {

class Renderer;
class TestAdPresenter;
class World;

class WindowOverlays {
 public:
  WindowOverlays(SDL_Window* window, Renderer& renderer);
  ~WindowOverlays();
  WindowOverlays(const WindowOverlays&) = delete;
  WindowOverlays& operator=(const WindowOverlays&) = delete;

  // Shows full-screen ads of the current world's ad network in the window.
  void InstallAdPresenter();
  void AnswerAd(script::Ad::Answer answer);

  // Shows text in a strip at the top of the window for the given seconds.
  void ShowNotice(std::string text, float seconds);

  // True when the overlay took the event (F1, or input while the pointer is over it).
  bool HandleEvent(const SDL_Event& e);
  void AfterTick(World& world, float dt);
  void Draw(World& world, int width, int height, const FrameStats& update);
  bool overlayVisible() const { return visible_; }

 private:
  void DrawOverlay(World& world);
  SDL_Window* window_;
  Renderer& renderer_;
  std::shared_ptr<TestAdPresenter> ads_;
  bool imgui_ = false, visible_ = false;
  std::vector<float> frameTimes_;
  std::size_t frameCursor_ = 0;
  float vibrationFlash_ = 0;    // seconds left of the frame that marks a vibration
  std::string notice_;
  ::ImFont* noticeFont_ = nullptr;
  float noticeSeconds_ = 0;
  std::uint32_t selected_ = 0;  // object slot index
  std::uint32_t selectedGeneration_ = 0;
};

}  // namespace rr
