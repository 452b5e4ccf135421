// Sounds: reading every recipe, synthesising them all and one by one, turning
// samples into device chunks, and opening the device (the dummy driver).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/sdl/sdl_mixer_backend.hpp"
#include "platform/audio/sound_bank.hpp"
#include "platform/audio/spatial.hpp"
#include "platform/core/log.hpp"

using namespace engine;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(SH_SOURCE_DIR) / "assets" / "sounds";

SoundBank& shipped() {
  static SoundBank* bank = [] {
    auto* b = new SoundBank;
    b->load_folder(kSounds);
    return b;
  }();
  return *bank;
}

void BM_ReadAllRecipes(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank bank;
    bank.load_folder(kSounds);
    benchmark::DoNotOptimize(bank.names());
  }
}
BENCHMARK(BM_ReadAllRecipes)->Unit(benchmark::kMillisecond);

void BM_SynthesiseAll(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    seconds = 0;
    for (const std::string& name : shipped().names()) {
      const Pcm pcm = synthesise(*shipped().recipe(name));
      seconds += pcm.length();
      benchmark::DoNotOptimize(pcm.samples.data());
    }
  }
  state.counters["clips"] = double(shipped().names().size());
  state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesiseAll)->Unit(benchmark::kMillisecond);

void BM_Synthesise(benchmark::State& state, std::string name) {
  const SoundRecipe& r = *shipped().recipe(name);
  for (auto _ : state) benchmark::DoNotOptimize(synthesise(r).samples.data());
  state.counters["audio_s"] = r.length;
}
BENCHMARK_CAPTURE(BM_Synthesise, Intro, std::string("Intro"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, DayAmbience, std::string("Day Ambience"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, SniperShot, std::string("SniperShot"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, ButtonPress, std::string("ButtonPress"))
    ->Unit(benchmark::kMicrosecond);

// The first play of a clip at a pitch pays this on the main thread.
void BM_DeviceChunkOfTheMusic(benchmark::State& state) {
  const Pcm pcm = synthesise(*shipped().recipe("Intro"));
  for (auto _ : state) benchmark::DoNotOptimize(resample_for_device(pcm, 1, 44100, 2).data());
}
BENCHMARK(BM_DeviceChunkOfTheMusic)->Unit(benchmark::kMillisecond);

// Opening only: closing waits for the device's last buffer and is left out.
void open_device(benchmark::State& state, const char* driver) {
  if (driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  for (auto _ : state) {
    auto backend = std::make_unique<sdl::SdlMixerBackend>(nullptr);
    state.PauseTiming();
    backend.reset();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(open_device, Dummy, "dummy")->Unit(benchmark::kMillisecond)->Iterations(5);
// Without a sound card this is the time to find there is none.
BENCHMARK_CAPTURE(open_device, Default, nullptr)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  Log::instance().set_echo(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
