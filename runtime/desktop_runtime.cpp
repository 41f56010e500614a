/*
 * Runs one game session in an SDL window with an OpenGL context. Start builds the pieces in order
 * of need: SDL, window, context, renderer, sound, session, then input, overlays and script host.
 * Frame drains the events, advances the script, ticks the world, draws and swaps, while Pace
 * sleeps when vsync does not hold the loop back. End writes the closing files and the summary.
 * They share State, whose started, aborted and status fields tell End how much is left to do.
 */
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
  // The context goes before its window and SDL_Quit comes last. SDL_Quit may be called even if
  // SDL_Init failed or was never reached.
  ~SdlWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

}  // namespace

// Members are destroyed in reverse order, so this order is part of the teardown: the player goes
// before the host it was built from, the overlays before the renderer, and the renderer while the
// context in w still exists.
struct DesktopRuntime::State {
  RunOptions options;
  SdlWindow w;
  std::optional<Renderer> renderer;
  std::unique_ptr<SdlAudioOutput> audio;  // before the session, so the world lets go of it first
  std::optional<GameSession> session;
  std::optional<InputMapper> input;
  std::optional<WindowOverlays> overlays;
  std::optional<RunnerHost> host;
  std::optional<ScriptPlayer> player;
  // last is when the previous Frame took its time step; nextDeadline is the grid point Pace sleeps
  // to.
  Clock::time_point startTime, nextDeadline, last;
  // Window size in screen units (ww, wh) and drawable size in pixels (dw, dh). They differ on a
  // high-DPI display: at a scale of 2, a 1480 x 720 window has a 2960 x 1440 drawable.
  int ww = 0, wh = 0, dw = 0, dh = 0;
  FrameStats update, render, frame;
  std::int64_t frames = 0;
  double simulated = 0;
  int status = kExitOk;
  bool started = false, aborted = false, vsync = false, fullscreen = false, firstFrame = true, captureNext = false;
  std::string captureFile, error;

  // The result is false in every case, so Start and Frame can report and leave in one statement.
  bool Fail(const std::string& m, int exitStatus = kExitBadInput) {
    std::fprintf(stderr, "rotraid: %s\n", m.c_str());
    status = exitStatus;
    aborted = true;  // nothing more is written or printed
    return false;
  }
  // The game's frame-rate wish, else 60 frames a second.
  static double Period() {
    const int fps = Application::targetFrameRate();
    // A wish of 30 gives 1/30 s, 1000 is capped to 1/240 s, and zero or a negative wish gives 1/60
    // s.
    return 1.0 / (fps > 0 ? std::min(fps, 240) : 60);
  }
};

DesktopRuntime::DesktopRuntime() : s_(std::make_unique<State>()) {}
DesktopRuntime::~DesktopRuntime() = default;

World* DesktopRuntime::world() { return s_->session ? &s_->session->world() : nullptr; }

int DesktopRuntime::Run(const RunOptions& options, int firstSceneIndex) {
  DesktopRuntime runtime;
  // End runs even when Start failed, because it is what hands back the exit status.
  if (runtime.Start(options, firstSceneIndex)) {
    while (runtime.Frame()) runtime.Pace();
  }
  return runtime.End();
}

bool DesktopRuntime::Start(const RunOptions& options, int firstSceneIndex, GlFlavour flavour) {
  State& s = *s_;
  s.options = options;
  s.startTime = Clock::now();
  std::string& error = s.error;
  std::optional<Script> script;
  // Comes before SDL is touched, so a failure here opens no window.
  if (!PrepareRunFiles(options, &script, &error)) return s.Fail(error);

  // SDL would otherwise turn touches into mouse events and back; the mapper drops any copies
  // that still come through.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return s.Fail(std::string("no display: ") + SDL_GetError() + " (use --headless to run without one)");
  // Without a display SDL may fall back to drawing nowhere; a window nobody sees is no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const std::string_view d = driver ? driver : "";
  // Such a driver is accepted when SDL_VIDEODRIVER names exactly it: "dummy" chosen by SDL as a
  // fallback fails the run, "dummy" asked for by the environment goes on.
  if ((d == "offscreen" || d == "dummy" || d == "evdev") && !(asked && d == asked))
    return s.Fail("no display (SDL found only its '" + std::string(d) + "' video driver; use --headless to run without one)");
  const bool es = flavour == GlFlavour::Es3;
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  s.w.window = SDL_CreateWindow("Rot Raid", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, RunOptions::kDefaultWidth,
                                RunOptions::kDefaultHeight,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.w.window) return s.Fail(std::string("cannot open a window: ") + SDL_GetError());
  s.w.context = SDL_GL_CreateContext(s.w.window);
  if (!s.w.context)
    return s.Fail(std::string(es ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError());
  // Needs a current context, which SDL_GL_CreateContext has just provided. If the driver refuses,
  // vsync stays false and Pace does the waiting.
  s.vsync = SDL_GL_SetSwapInterval(1) == 0;

  s.renderer.emplace();
  if (!s.renderer->Init(flavour, &error)) return s.Fail(error);

  SDL_GetWindowSize(s.w.window, &s.ww, &s.wh);
  SDL_GL_GetDrawableSize(s.w.window, &s.dw, &s.dh);

  s.audio = SdlAudioOutput::Open(&error);
  if (!s.audio) {
    // A missing sound device does not end the run. The message is cleared because the later steps
    // reuse the same string.
    Debug::LogWarning(error + "; playing without sound");
    error.clear();
  }
  s.session.emplace();
  GameSession& session = *s.session;
  if (!session.Start(options, firstSceneIndex, s.dw, s.dh, &error)) return s.Fail(error);
  // Set once the session is up. After an earlier failure it stays false, so Frame stops at once
  // and End leaves the session alone.
  s.started = true;
  if (s.audio) session.world().System<AudioSystem>().SetOutput(s.audio.get());
  // Takes the place of the hooks GameSession::Start installed. A quit asked for by the game
  // becomes an SDL_QUIT event, so it ends the run on the same path as closing the window, at the
  // next Frame.
  Application::SetPlatformHooks({[] { SDL_Event q{}; q.type = SDL_QUIT; SDL_PushEvent(&q); },
                                 [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }});

  s.input.emplace(InputSystem::Current());
  s.input->SetWindowGeometry(s.ww, s.wh, s.dw, s.dh);
  s.overlays.emplace(s.w.window, *s.renderer);
  s.overlays->InstallAdPresenter();
  // Asked after the session start, which is where PlayerPrefs is opened.
  if (PlayerPrefs::IsUnread())
    s.overlays->ShowNotice("Your saved progress could not be read right now. Nothing is lost:\n"
                           "the game keeps trying and keeps what you earn meanwhile.",
                           8.0f);
  s.host.emplace(session, *s.input);
  // Capturing s by reference holds because State lives on the heap behind s_ and the host is
  // destroyed before the overlays.
  s.host->answerAd = [&s](script::Ad::Answer a) { s.overlays->AnswerAd(a); };
  // Ok means the request was taken, not that the file exists. A failed write shows up later in
  // Frame and ends the run there.
  s.host->screenshot = [&s](const std::string& file) {
    // Taken from the next drawn frame, so it shows what the player sees.
    s.captureNext = true;
    s.captureFile = file;
    return CommandResult::Ok();
  };
  if (script) s.player.emplace(std::move(*script), *s.host);
  // Both clocks start here, so loading time counts neither as a frame step nor as lateness in
  // Pace.
  s.nextDeadline = s.last = Clock::now();
  return true;
}

bool DesktopRuntime::Frame() {
  State& s = *s_;
  if (!s.started) return false;
  GameSession& session = *s.session;
  InputMapper& input = *s.input;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The overlays see each event first; one they consume reaches neither the window handling nor
    // the game.
    if (s.overlays->HandleEvent(e)) continue;
    if (e.type == SDL_QUIT) {
      return false;
    } else if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        // Both sizes are queried again, since the event carries the window size but not the
        // drawable size.
        SDL_GetWindowSize(s.w.window, &s.ww, &s.wh);
        SDL_GL_GetDrawableSize(s.w.window, &s.dw, &s.dh);
        input.SetWindowGeometry(s.ww, s.wh, s.dw, s.dh);
        Screen::SetSize(s.dw, s.dh);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases that happen while another window has the focus may not arrive here, which would
        // leave input held down.
        input.ReleaseAll();
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        Application::NotifyPause(true);
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
        Application::NotifyPause(false);
      }
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
      s.fullscreen = !s.fullscreen;
      SDL_SetWindowFullscreen(s.w.window, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    } else {
      input.Handle(e);
    }
  }
  // Catches a quit requested while the session was starting, before the SDL_QUIT hook was in
  // place.
  if (session.quitRequested()) return false;

  const auto now = Clock::now();
  const float realDt = static_cast<float>(std::chrono::duration<double>(now - s.last).count());
  s.last = now;
  // --frames counts frames; --seconds counts the frames' time, which varies in a window.
  const RunOptions& o = s.options;
  // A fixed --dt wins. Otherwise the first frame, having no predecessor to measure from, takes the
  // nominal period, and later ones the measured gap.
  const float dt = o.dt.value_or(s.firstFrame ? static_cast<float>(State::Period()) : realDt);
  if (s.player) {
    // Advanced before the tick, so what the script does can count in this same frame.
    const ScriptPlayer::Status st = s.player->Advance(dt);
    if (st == ScriptPlayer::Status::Failed || st == ScriptPlayer::Status::Error) {
      std::fprintf(stderr, "rotraid: %s\n", s.player->message().c_str());
      // Unlike Fail, this leaves aborted false: End still writes the screenshot, dump and summary,
      // and returns this status.
      s.status = st == ScriptPlayer::Status::Failed ? kExitFailed : kExitBadInput;
      return false;
    }
    // With a run length given, a finished script does not end the run; the limits below do.
    if (st == ScriptPlayer::Status::Finished && !o.frames && !o.seconds) return false;
  }
  if (o.frames && s.frames >= *o.frames) return false;
  // The tolerance absorbs float rounding. With --dt 0.01 and --seconds 1, a hundred steps add up
  // to about 0.99999998, and without it one more frame would run.
  if (o.seconds && s.simulated >= *o.seconds - 1e-6) return false;

  input.BeginFrame();
  auto t0 = Clock::now();
  session.Tick(dt);
  s.overlays->AfterTick(session.world(), dt);
  // Time up to here counts as update. Render covers drawing, any capture and the swap, so it can
  // include waiting for vsync.
  auto t1 = Clock::now();
  s.update.Add(Ms(t0, t1));
  s.renderer->Render(session.world(), {0, s.dw, s.dh});
  s.overlays->Draw(session.world(), s.dw, s.dh, s.update);
  // Read before the swap, because the back buffer's content is undefined after it. The overlays
  // are already drawn, so they are in the picture.
  if (s.captureNext) {
    s.captureNext = false;
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    if (!WritePng(s.captureFile, s.dw, s.dh, ReadPixelsTopDown(s.dw, s.dh), &s.error)) return s.Fail(s.error);
  }
  SDL_GL_SwapWindow(s.w.window);
  const auto t2 = Clock::now();
  s.render.Add(Ms(t1, t2));
  s.frame.Add(Ms(t0, t2));
  if (s.firstFrame) {
    s.firstFrame = false;
    std::fprintf(stderr, "rotraid: first frame drawn %.0f ms after start (%s)\n", Ms(s.startTime, Clock::now()),
                 s.vsync ? "vsync" : "no vsync: paced by the clock");
  }
  ++s.frames;
  s.simulated += dt;
  return true;
}

void DesktopRuntime::Pace() {
  // Without vsync the loop sleeps to deadlines on a fixed grid, so rounding never adds up.
  State& s = *s_;
  if (s.vsync) return;
  // Deadlines advance by the period, not from the moment of waking, so a sleep that ends 0.3 ms
  // late does not push back the next one.
  s.nextDeadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(State::Period()));
  const auto after = Clock::now();
  if (s.nextDeadline > after)
    std::this_thread::sleep_until(s.nextDeadline);
  else if (after - s.nextDeadline > std::chrono::milliseconds(100))
    s.nextDeadline = after;  // far behind (a stall): start the grid again rather than rush
}

int DesktopRuntime::End() {
  State& s = *s_;
  if (!s.started || s.aborted) return s.status;
  // A second call then returns the status without writing or printing again.
  s.started = false;
  GameSession& session = *s.session;
  const RunOptions& o = s.options;
  if (!o.screenshotFile.empty()) {
    // Drawn afresh, since the last swap left the back buffer undefined. There is no tick in
    // between, and the overlays are not drawn.
    s.renderer->Render(session.world(), {0, s.dw, s.dh});
    glFinish();
    glReadBuffer(GL_BACK);
    if (!WritePng(o.screenshotFile, s.dw, s.dh, ReadPixelsTopDown(s.dw, s.dh), &s.error)) {
      s.Fail(s.error);
      return s.status;
    }
  }
  // Written before session.End, whose quit message could still change the world. On failure the
  // session's destructor does the ending.
  if (!o.dumpFile.empty() && !WriteStateDump(session.world(), o.dumpFile, &s.error)) {
    s.Fail(s.error);
    return s.status;
  }
  session.End();
  if (s.audio) session.world().System<AudioSystem>().SetOutput(nullptr);
  // The summary goes to stdout and the other messages to stderr, so a caller can read it on its
  // own.
  std::printf("%s\n", SummaryLine(static_cast<std::size_t>(s.frames), s.simulated, s.update, &s.render, &s.frame).c_str());
  std::fflush(stdout);
  return s.status;
}

}  // namespace rr
