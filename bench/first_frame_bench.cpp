// The game's start in a window, one frame presented and quit, as a whole process
// beside the plain window program (window_floor) in the same run, turn about:
// wall time and peak memory of each, medians, and the ratios. Needs a display
// (run under xvfb-run for software GL; SDL_AUDIODRIVER=dummy there makes the
// sounds as a machine with a sound device would); without one it is skipped.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

struct Run {
  bool ok = false;
  int status = 0;
  double ms = 0;
  double mib = 0;  // peak resident set
};

Run run(std::vector<const char*> argv) {
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execv(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  Run r;
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  r.mib = double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
  r.ok = WIFEXITED(status);
  r.status = r.ok ? WEXITSTATUS(status) : -1;
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const std::vector<const char*> kGame = {
    SH_GAME_BINARY, "--frames", "1",          "--quiet",
    "--seed",       "1",        "--data-dir", "/tmp/sh-first-frame-bench"};
const std::vector<const char*> kFloor = {SH_FLOOR_BINARY};

void BM_FirstFrameBesideSdlFloor(benchmark::State& state) {
  // A first run writes the navigation cache and warms the file cache for both.
  const Run probe = run(kFloor);
  if (!probe.ok || probe.status != 0) return state.SkipWithError("no display for a window");
  if (const Run g = run(kGame); !g.ok || g.status != 0)
    return state.SkipWithError("the game did not start in a window");
  std::vector<double> game_ms, floor_ms, game_mib, floor_mib, time_ratio, memory_ratio;
  for (auto _ : state) {
    const Run g = run(kGame);
    const Run f = run(kFloor);
    if (!g.ok || !f.ok || g.status != 0 || f.status != 0)
      return state.SkipWithError("a run failed");
    game_ms.push_back(g.ms);
    floor_ms.push_back(f.ms);
    game_mib.push_back(g.mib);
    floor_mib.push_back(f.mib);
    time_ratio.push_back(g.ms / f.ms);
    memory_ratio.push_back(g.mib / f.mib);
  }
  state.counters["game_ms"] = median(game_ms);
  state.counters["floor_ms"] = median(floor_ms);
  state.counters["time_ratio"] = median(time_ratio);
  state.counters["game_MiB"] = median(game_mib);
  state.counters["floor_MiB"] = median(floor_mib);
  state.counters["memory_ratio"] = median(memory_ratio);
}
BENCHMARK(BM_FirstFrameBesideSdlFloor)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
