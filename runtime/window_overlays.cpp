/*
 * Keeps the timers, frame history and selection behind the window's extras, and draws them through
 * one ImGui context that lives as long as the object. AfterTick runs the timers down and records
 * the frame time, Draw shows whatever is still active, and HandleEvent decides whether input stops
 * at the overlay or goes on to the game. The vibration frame and the notice appear without F1. In
 * the developer window the object tree sets the selection, which the inspector below it reads in
 * the same frame.
 */
#include "runtime/window_overlays.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/world.h"
#include "engine/platform/handheld.h"
#include "runtime/font_atlas.h"
#include "runtime/object_path.h"
#include "runtime/renderer.h"
#include "runtime/test_ad_presenter.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

// The inspector's fields as ImGui text, nested objects as tree nodes.
class ImGuiInspector final : public Inspector {
 public:
  void Bool(std::string_view n, bool v) override { Line(n, v ? "true" : "false"); }
  void Int(std::string_view n, std::int64_t v) override { Line(n, std::to_string(v)); }
  void Number(std::string_view n, double v) override {
    // Four significant digits: 0.123456 shows as 0.1235 and 1234567 as 1.235e+06.
    char b[48];
    std::snprintf(b, sizeof b, "%.4g", v);
    Line(n, b);
  }
  void String(std::string_view n, std::string_view v) override {
    // The quotes keep an empty string visible and tell the text "true" from a boolean.
    std::string quoted;
    quoted.reserve(v.size() + 2);
    quoted += '"';
    quoted += v;
    quoted += '"';
    Line(n, quoted);
  }
  void Vec2(std::string_view n, const Vector2& v) override {
    char b[64];
    std::snprintf(b, sizeof b, "(%.3g, %.3g)", v.x, v.y);
    Line(n, b);
  }
  void Vec3(std::string_view n, const Vector3& v) override {
    char b[96];
    std::snprintf(b, sizeof b, "(%.3g, %.3g, %.3g)", v.x, v.y, v.z);
    Line(n, b);
  }
  void Col(std::string_view n, const Color& c) override {
    // The swatch is drawn without going through Line, so the check for folded nodes is repeated
    // here.
    if (!Shown()) return;
    ImGui::ColorButton(std::string(n).c_str(), ImVec4(c.r, c.g, c.b, c.a), ImGuiColorEditFlags_NoTooltip, ImVec2(12, 12));
    ImGui::SameLine();
    char b[96];
    std::snprintf(b, sizeof b, "%s: (%.2f, %.2f, %.2f, %.2f)", std::string(n).c_str(), c.r, c.g, c.b, c.a);
    ImGui::TextUnformatted(b);
  }
  void Reference(std::string_view n, const Object* t) override { Line(n, t ? ObjectPath(*t) : "null"); }
  void BeginObject(std::string_view n) override { Open(n); }
  void EndObject() override { Close(); }
  void BeginArray(std::string_view n) override { Open(n); }
  void EndArray() override { Close(); }

 private:
  // hidden_ counts the enclosing nodes that are not unfolded, so a field shows only when it is 0.
  bool Shown() const { return hidden_ == 0; }
  void Line(std::string_view n, const std::string& v) {
    if (!Shown()) return;
    const std::string text = n.empty() ? v : std::string(n) + ": " + v;
    ImGui::TextUnformatted(text.c_str());
  }
  void Open(std::string_view n) {
    // TreeNode is skipped beneath a folded node, but an entry is still pushed so that each Close
    // finds its match. With A folded and B inside it, hidden_ goes to 1, then 2, and the two Close
    // calls bring it back to 0.
    if (Shown() && ImGui::TreeNode(n.empty() ? "item" : std::string(n).c_str())) {
      open_.push_back(true);
    } else {
      open_.push_back(false);
      ++hidden_;
    }
  }
  void Close() {
    if (open_.empty()) return;
    // ImGui expects TreePop only for a TreeNode that returned true, which is what the saved flag
    // records.
    if (open_.back())
      ImGui::TreePop();
    else
      --hidden_;
    open_.pop_back();
  }
  std::vector<bool> open_;
  int hidden_ = 0;
};

// The browser's WebGL2 is OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
constexpr const char* kOverlayGlsl = "#version 300 es";
#else
constexpr const char* kOverlayGlsl = "#version 330";
#endif

}  // namespace

WindowOverlays::WindowOverlays(SDL_Window* window, Renderer& renderer)
    : window_(window), renderer_(renderer), frameTimes_(240, 0.0f) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // No settings file is written, so the window's place and size are not remembered between runs.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  // The player's notices are in the game's own font; the developer overlay keeps ImGui's.
  ImGuiIO& io = ImGui::GetIO();
  // ImGui uses the first font added as its default, so this has to come before the notice font.
  io.Fonts->AddFontDefault();
  // ImGui asserts on a font file it cannot open, so the file is tried first. If it is missing,
  // noticeFont_ stays null and Draw uses the current ImGui font.
  if (std::FILE* f = std::fopen(FontAtlas::kBoldFont, "rb")) {
    std::fclose(f);
    noticeFont_ = io.Fonts->AddFontFromFileTTF(FontAtlas::kBoldFont, 40.0f);
  }
  // Needs the window's GL context to be current already. When either backend fails, Draw does
  // nothing and no events are passed to ImGui.
  imgui_ = ImGui_ImplSDL2_InitForOpenGL(window_, SDL_GL_GetCurrentContext()) && ImGui_ImplOpenGL3_Init(kOverlayGlsl);
  Handheld::SetVibrateHook([this] { vibrationFlash_ = 0.3f; });
}

WindowOverlays::~WindowOverlays() {
  // The hook captures this, so it must be gone before the object is.
  Handheld::SetVibrateHook({});
  // The backends still use the ImGui context while they shut down, so it is destroyed after them.
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
  if (ads_) SimulatedAdNetwork::Get().SetPresenter(nullptr);
}

void WindowOverlays::InstallAdPresenter() {
  ads_ = std::make_shared<TestAdPresenter>();
  SimulatedAdNetwork::Get().SetPresenter(ads_);
}

void WindowOverlays::AnswerAd(script::Ad::Answer answer) {
  if (ads_) ads_->Answer(answer);
}

bool WindowOverlays::HandleEvent(const SDL_Event& e) {
  // Holding F1 sends repeated key-down events; ignoring those makes one press toggle once.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
    visible_ = !visible_;
    return true;
  }
  if (!visible_ || !imgui_) return false;
  ImGui_ImplSDL2_ProcessEvent(&e);
  // ImGui works these capture flags out when a frame starts, so they reflect the last frame drawn
  // and not this event.
  const ImGuiIO& io = ImGui::GetIO();
  const bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                     e.type == SDL_MOUSEWHEEL;
  const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
  // A release always reaches the game too, so a press that began there can end.
  if (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_KEYUP) return false;
  return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void WindowOverlays::ShowNotice(std::string text, float seconds) {
  // A new notice replaces the one on screen and restarts the time; nothing is queued.
  notice_ = std::move(text);
  noticeSeconds_ = seconds;
}

void WindowOverlays::AfterTick(World&, float dt) {
  vibrationFlash_ = std::max(0.0f, vibrationFlash_ - dt);
  noticeSeconds_ = std::max(0.0f, noticeSeconds_ - dt);
  // A ring of 240 samples in milliseconds: a dt of 0.016 is stored as 16, and after slot 239 the
  // cursor returns to 0 and overwrites the oldest.
  frameTimes_[frameCursor_] = dt * 1000.0f;
  frameCursor_ = (frameCursor_ + 1) % frameTimes_.size();
}

void WindowOverlays::Draw(World& world, int, int, const FrameStats& update) {
  if (!imgui_ || (!visible_ && vibrationFlash_ <= 0 && noticeSeconds_ <= 0)) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  if (vibrationFlash_ > 0) {
    ImGui::GetForegroundDrawList()->AddRect(ImVec2(2, 2), ImVec2(size.x - 2, size.y - 2),
                                            IM_COL32(230, 40, 40, 220), 0, 0, 8);
  }
  if (noticeSeconds_ > 0) {
    // Large enough to read on a phone-sized window, below the HUD's top row.
    ImFont* font = noticeFont_ ? noticeFont_ : ImGui::GetFont();
    // A window 1000 pixels high gets 34-pixel text; below about 588 the minimum of 20 applies.
    const float fontSize = std::max(20.0f, size.y * 0.034f);
    // The wrap width must match the one given to AddText below, or the panel would not fit the
    // text.
    const ImVec2 text = font->CalcTextSizeA(fontSize, size.x * 0.8f, size.x * 0.8f, notice_.c_str());
    const ImVec2 at((size.x - text.x) * 0.5f, size.y * 0.3f);
    const float pad = fontSize * 0.6f;
    // Full strength until the last half second, then a linear fade: with 0.25 s left, fade is 0.5
    // and the panel's alpha 110.
    const float fade = std::min(1.0f, noticeSeconds_ / 0.5f);
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->AddRectFilled(ImVec2(at.x - pad, at.y - pad), ImVec2(at.x + text.x + pad, at.y + text.y + pad),
                        IM_COL32(20, 20, 28, static_cast<int>(220 * fade)), pad);
    draw->AddText(font, fontSize, at, IM_COL32(255, 236, 160, static_cast<int>(255 * fade)), notice_.c_str(),
                  nullptr, size.x * 0.8f);
  }
  // The ImGui frame has already begun, so it must be rendered even when the developer window is
  // hidden.
  if (!visible_) {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return;
  }
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(460, 640), ImGuiCond_FirstUseEver);
  // Begin returns false for a collapsed window, yet End still has to be called, so it stands
  // outside the block.
  if (ImGui::Begin("Developer (F1)")) {
    char title[96];
    // The newest sample sits just before the cursor; adding the size first avoids going below
    // zero, so cursor 0 reads slot 239. The plot starts at the cursor, which puts the oldest
    // sample on the left.
    std::snprintf(title, sizeof title, "frame %.2f ms  update mean %.3f ms p99 %.3f ms",
                  frameTimes_[(frameCursor_ + frameTimes_.size() - 1) % frameTimes_.size()], update.Mean(),
                  update.Percentile99());
    ImGui::TextUnformatted(title);
    ImGui::PlotLines("##frames", frameTimes_.data(), static_cast<int>(frameTimes_.size()),
                     static_cast<int>(frameCursor_), "frame ms", 0.0f, 50.0f, ImVec2(-1, 70));
    ImGui::Checkbox("Colliders", &renderer_.debug.colliders);
    ImGui::SameLine();
    ImGui::Checkbox("Navigation mesh", &renderer_.debug.navMesh);
    const auto& c = renderer_.counters();
    ImGui::Text("%d instances in %d draw calls, %zu objects", c.instances, c.drawCalls, world.objects().size());
    DrawOverlay(world);
  }
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void WindowOverlays::DrawOverlay(World& world) {
  if (ImGui::BeginChild("tree", ImVec2(0, 260), true)) {
    // A lambda cannot name itself, so it is passed in as self to recurse into the children.
    auto node = [&](auto& self, GameObject* g) -> void {
      ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
      if (g->transform()->childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
      if (g->id().index == selected_ && g->id().generation == selectedGeneration_) flags |= ImGuiTreeNodeFlags_Selected;
      // Siblings can share a name, so the slot index keeps their ImGui ids apart.
      ImGui::PushID(static_cast<int>(g->id().index));
      if (!g->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1));
      const bool open = ImGui::TreeNodeEx(g->name.empty() ? "(unnamed)" : g->name.c_str(), flags);
      // Popped before the children are drawn, so each node picks its own colour.
      if (!g->activeInHierarchy()) ImGui::PopStyleColor();
      // This asks about the last item submitted, so it must come before any child is drawn.
      if (ImGui::IsItemClicked()) {
        selected_ = g->id().index;
        selectedGeneration_ = g->id().generation;
      }
      // A leaf also reports itself open and needs its TreePop.
      if (open) {
        for (Transform* child : g->transform()->children()) self(self, child->gameObject());
        ImGui::TreePop();
      }
      ImGui::PopID();
    };
    for (GameObject* root : world.RootObjects()) node(node, root);
  }
  ImGui::EndChild();
  // The selection is kept as index and generation, not as a pointer, and is looked up again each
  // frame. The cast also turns a null result into the hint below.
  Object* o = ObjectRegistry::Resolve(ObjectId{selected_, selectedGeneration_});
  auto* g = dynamic_cast<GameObject*>(o);
  if (!g) {
    ImGui::TextUnformatted("Select an object to inspect it.");
    return;
  }
  ImGui::Text("%s  %s", ObjectPath(*g).c_str(), g->activeSelf() ? "" : "(inactive)");
  if (ImGui::BeginChild("inspector", ImVec2(0, 0), true)) {
    // Made anew each frame; which nodes are unfolded is remembered by ImGui, not here.
    ImGuiInspector inspector;
    for (const auto& c : g->components()) {
      if (ImGui::CollapsingHeader(c->TypeName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) c->Describe(inspector);
    }
  }
  ImGui::EndChild();
}

}  // namespace rr
