#include "runtime/desktop_runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include <SDL.h>

#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/input_system.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "runtime/frame_stats.h"
#include "runtime/game_session.h"
#include "runtime/gl.h"
#include "runtime/headless_runner.h"
#include "runtime/input_mapper.h"
#include "runtime/png.h"
#include "runtime/render_target.h"
#include "runtime/renderer.h"
#include "runtime/runner_host.h"
#include "runtime/script_player.h"
#include "runtime/sdl_audio_output.h"
#include "runtime/state_dump.h"
#include "runtime/window_overlays.h"

namespace rr {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~SdlWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

}  // namespace

int DesktopRuntime::Run(const RunOptions& options, int firstSceneIndex) {
  const auto startTime = Clock::now();
  auto fail = [](const std::string& m) {
    std::fprintf(stderr, "rotraid: %s\n", m.c_str());
    return static_cast<int>(kExitBadInput);
  };
  std::string error;
  std::optional<Script> script;
  if (!PrepareRunFiles(options, &script, &error)) return fail(error);

  // SDL would otherwise turn touches into mouse events and back; the mapper drops any copies
  // that still come through.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SdlWindow w;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("no display: ") + SDL_GetError() + " (use --headless to run without one)");
  // Without a display SDL may fall back to drawing nowhere; a window nobody sees is no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const std::string_view d = driver ? driver : "";
  if ((d == "offscreen" || d == "dummy" || d == "evdev") && !(asked && d == asked))
    return fail("no display (SDL found only its '" + std::string(d) + "' video driver; use --headless to run without one)");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  w.window = SDL_CreateWindow("Rot Raid", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, RunOptions::kDefaultWidth,
                              RunOptions::kDefaultHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  const bool vsync = SDL_GL_SetSwapInterval(1) == 0;

  Renderer renderer;
  if (!renderer.Init(GlFlavour::DesktopCore, &error)) return fail(error);

  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w.window, &ww, &wh);
  SDL_GL_GetDrawableSize(w.window, &dw, &dh);

  // Declared before the session so the world lets go of it first.
  std::unique_ptr<SdlAudioOutput> audio = SdlAudioOutput::Open(&error);
  if (!audio) {
    Debug::LogWarning(error + "; playing without sound");
    error.clear();
  }
  GameSession session;
  if (!session.Start(options, firstSceneIndex, dw, dh, &error)) return fail(error);
  if (audio) session.world().System<AudioSystem>().SetOutput(audio.get());
  Application::SetPlatformHooks({[] { SDL_Event q{}; q.type = SDL_QUIT; SDL_PushEvent(&q); },
                                 [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }});

  InputMapper input(InputSystem::Current());
  input.SetWindowGeometry(ww, wh, dw, dh);
  WindowOverlays overlays(w.window, renderer);
  overlays.InstallAdPresenter();
  if (PlayerPrefs::IsUnread())
    overlays.ShowNotice("Your saved progress could not be read right now. Nothing is lost:\n"
                        "the game keeps trying and keeps what you earn meanwhile.",
                        8.0f);
  RunnerHost host(session, input);
  host.answerAd = [&](script::Ad::Answer a) { overlays.AnswerAd(a); };
  bool captureNext = false;
  std::string captureFile;
  host.screenshot = [&](const std::string& file) {
    // Taken from the next drawn frame, so it shows what the player sees.
    captureNext = true;
    captureFile = file;
    return CommandResult::Ok();
  };
  std::optional<ScriptPlayer> player;
  if (script) player.emplace(std::move(*script), host);

  const std::optional<float> fixedDt = options.dt;
  // --frames counts frames; --seconds counts the frames' time, which varies in a window.
  const std::optional<std::int64_t> limit = options.frames;
  const std::optional<double> secondsLimit = options.seconds;

  FrameStats update, render;
  std::int64_t frames = 0;
  double simulated = 0;
  int status = kExitOk;
  bool fullscreen = false, running = true, firstFrame = true;
  // Without vsync the loop sleeps to deadlines on a fixed grid, so rounding never adds up.
  // The game's frame-rate wish, else 60 frames a second.
  auto period = [] {
    const int fps = Application::targetFrameRate();
    return 1.0 / (fps > 0 ? std::min(fps, 240) : 60);
  };
  auto nextDeadline = Clock::now();
  auto last = Clock::now();
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (overlays.HandleEvent(e)) continue;
      if (e.type == SDL_QUIT) {
        running = false;
      } else if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          SDL_GetWindowSize(w.window, &ww, &wh);
          SDL_GL_GetDrawableSize(w.window, &dw, &dh);
          input.SetWindowGeometry(ww, wh, dw, dh);
          Screen::SetSize(dw, dh);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.ReleaseAll();
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          Application::NotifyPause(true);
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
          Application::NotifyPause(false);
        }
      } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        fullscreen = !fullscreen;
        SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      } else {
        input.Handle(e);
      }
    }
    if (!running || session.quitRequested()) break;

    const auto now = Clock::now();
    const float realDt = static_cast<float>(std::chrono::duration<double>(now - last).count());
    last = now;
    const float dt = fixedDt.value_or(firstFrame ? static_cast<float>(period()) : realDt);
    if (player) {
      const ScriptPlayer::Status s = player->Advance(dt);
      if (s == ScriptPlayer::Status::Failed || s == ScriptPlayer::Status::Error) {
        std::fprintf(stderr, "rotraid: %s\n", player->message().c_str());
        status = s == ScriptPlayer::Status::Failed ? kExitFailed : kExitBadInput;
        break;
      }
      if (s == ScriptPlayer::Status::Finished && !limit && !secondsLimit) break;
    }
    if (limit && frames >= *limit) break;
    if (secondsLimit && simulated >= *secondsLimit - 1e-6) break;

    input.BeginFrame();
    auto t0 = Clock::now();
    session.Tick(dt);
    overlays.AfterTick(session.world(), dt);
    auto t1 = Clock::now();
    update.Add(Ms(t0, t1));
    renderer.Render(session.world(), {0, dw, dh});
    overlays.Draw(session.world(), dw, dh, update);
    if (captureNext) {
      captureNext = false;
      glFinish();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glReadBuffer(GL_BACK);
      if (!WritePng(captureFile, dw, dh, ReadPixelsTopDown(dw, dh), &error)) return fail(error);
    }
    SDL_GL_SwapWindow(w.window);
    render.Add(Ms(t1, Clock::now()));
    if (firstFrame) {
      firstFrame = false;
      std::fprintf(stderr, "rotraid: first frame drawn %.0f ms after start (%s)\n", Ms(startTime, Clock::now()),
                   vsync ? "vsync" : "no vsync: paced by the clock");
    }
    ++frames;
    simulated += dt;
    if (!vsync) {
      nextDeadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period()));
      const auto after = Clock::now();
      if (nextDeadline > after)
        std::this_thread::sleep_until(nextDeadline);
      else if (after - nextDeadline > std::chrono::milliseconds(100))
        nextDeadline = after;  // far behind (a stall): start the grid again rather than rush
    }
  }

  if (!options.screenshotFile.empty()) {
    renderer.Render(session.world(), {0, dw, dh});
    glFinish();
    glReadBuffer(GL_BACK);
    if (!WritePng(options.screenshotFile, dw, dh, ReadPixelsTopDown(dw, dh), &error)) return fail(error);
  }
  if (!options.dumpFile.empty() && !WriteStateDump(session.world(), options.dumpFile, &error)) return fail(error);
  session.End();
  if (audio) session.world().System<AudioSystem>().SetOutput(nullptr);
  std::printf("%s\n", SummaryLine(static_cast<std::size_t>(frames), simulated, update, &render).c_str());
  std::fflush(stdout);
  return status;
}

}  // namespace rr
