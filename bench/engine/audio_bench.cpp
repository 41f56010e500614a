// Cost of the software mix per frame (1/60 s of 44.1 kHz stereo) with many voices sounding.
// Run: engine_bench --benchmark_filter=BM_AudioMix
#include <benchmark/benchmark.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synthesizer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace rr {
namespace {

void BM_AudioMix(benchmark::State& state) {
  World world;
  NullAudioOutput sink;
  world.System<AudioSystem>().SetOutput(&sink);
  GameObject::Create("Main Camera")->AddComponent<AudioListener>();
  auto mixer = AudioMixer::Create();
  auto sfx = mixer->AddGroup("SFX");
  // Built once, before the timed loop, and shared by the voices, so synthesis is not part of the
  // measured cost.
  AudioClipPtr loop = AudioSynthesizer::Build(ClipRecipe::Loop("Spin", 12, {880, 990}, 2));
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->transform()->SetPosition({static_cast<float>(i), 0, 3});
    // Odd voices are fully spatial and even ones flat: with 8 voices the mix has four of each.
    s->spatialBlend = i % 2 ? 1.0f : 0.0f;
    // Gives each voice its own rate through the shared clip, from 1 for the first to 1.31 for the
    // 32nd.
    s->pitch = 1 + 0.01f * static_cast<float>(i);
    s->outputAudioMixerGroup = sfx;
    s->clip = loop;
    // Looping keeps the voices sounding however many frames the timer asks for.
    s->loop = true;
    s->Play();
  }
  for (auto _ : state) world.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel("frames; items = voice frames");
}
BENCHMARK(BM_AudioMix)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
}  // namespace rr
