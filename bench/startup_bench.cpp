// Start-up of both programs against a bare Qt main window with a menu bar
// (bare_window, built beside this): the time from launching the program to
// its first frame reaching the X server, and the resident memory then. Each
// launch runs with first_frame_probe preloaded, which ends the program at
// its first frame and reports. Needs an X server (QT_QPA_PLATFORM=xcb and
// DISPLAY; bench/run_window_bench.sh starts Xvfb). Every iteration launches
// the bare window and the program one after the other, so both are measured
// in the same conditions; the counters give their ratios.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Launch {
  double seconds = 0;
  double residentMiB = 0;
  int audioLibraries = 0;
  bool ok = false;
};

int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

fs::path BenchDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Starts program in folder with the probe and waits for its report.
Launch Run(const fs::path& program, const fs::path& folder) {
  const fs::path out = folder / "first-frame.txt";
  fs::remove(out);
  const std::string probe = (BenchDir() / "libfirst_frame_probe.so").string();
  const int64_t start = MonotonicNs();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("LD_PRELOAD", probe.c_str(), 1);
    setenv("VARNELLE_FIRST_FRAME_OUT", out.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Launch l;
  std::ifstream in(out);
  long long frameNs = 0;
  long rssKiB = 0;
  if (in >> frameNs >> rssKiB >> l.audioLibraries) {
    l.seconds = static_cast<double>(frameNs - start) * 1e-9;
    l.residentMiB = static_cast<double>(rssKiB) / 1024;
    l.ok = true;
  }
  return l;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The program's picture in bytes at 50 x 50 and scale 3.
constexpr double kLargePictureMiB = 3.0 * (10 * 50 + 32) * 3.0 * (11 * 50 + 55) * 4 / (1 << 20);

void Startup(benchmark::State& state, const char* program, const char* settings) {
  if (!getenv("DISPLAY") || std::string(getenv("QT_QPA_PLATFORM") ?: "xcb") != "xcb") {
    state.SkipWithError("needs an X server: QT_QPA_PLATFORM=xcb and DISPLAY");
    return;
  }
  // Each program in a private folder of its own, which holds its settings.
  char pattern[] = "/tmp/varnelle-startup-XXXXXX";
  if (!mkdtemp(pattern)) return state.SkipWithError("no temporary folder");
  const fs::path root = pattern;
  const fs::path bareDir = root / "bare", gameDir = root / "game";
  fs::create_directories(bareDir);
  fs::create_directories(gameDir);
  const fs::path built = BenchDir().parent_path() / "bin" / program;
  fs::copy_file(built, gameDir / program);
  if (settings) std::ofstream(gameDir / "Ostrel.INI", std::ios::binary) << settings;

  std::vector<double> bareTimes, times, bareRss, rss;
  int audio = 0;
  for (auto _ : state) {
    const Launch bare = Run(BenchDir() / "bare_window", bareDir);
    const Launch game = Run(gameDir / program, gameDir);
    if (!bare.ok || !game.ok) {
      state.SkipWithError("a program did not report its first frame");
      break;
    }
    state.SetIterationTime(game.seconds);
    bareTimes.push_back(bare.seconds);
    times.push_back(game.seconds);
    bareRss.push_back(bare.residentMiB);
    rss.push_back(game.residentMiB);
    audio = std::max(audio, game.audioLibraries);
  }
  fs::remove_all(root);
  if (times.empty()) return;
  state.counters["bare_ms"] = Median(bareTimes) * 1e3;
  state.counters["vs_bare"] = Median(times) / Median(bareTimes);
  state.counters["rss_MiB"] = Median(rss);
  state.counters["bare_rss_MiB"] = Median(bareRss);
  state.counters["rss_vs_bare"] = Median(rss) / Median(bareRss);
  state.counters["rss_vs_bare_2pics"] = Median(rss) / (Median(bareRss) + 2 * kLargePictureMiB);
  state.counters["audio_libs"] = audio;
}

constexpr const char* kLargeBoard =
    "[Ostrel]\r\nWidth=50\r\nHeight=50\r\nMines=250\r\nDifficulty=4\r\nNX=3\r\nXpos=0\r\nYpos="
    "0\r\n";

void Register() {
  auto setup = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);
  };
  setup(benchmark::RegisterBenchmark("Startup/A/beginner", Startup, "ostrel32f", nullptr));
  setup(benchmark::RegisterBenchmark("Startup/B/beginner", Startup, "ostrel32", nullptr));
  setup(benchmark::RegisterBenchmark("Startup/A/50x50x3", Startup, "ostrel32f", kLargeBoard));
  setup(benchmark::RegisterBenchmark("Startup/B/50x50x3", Startup, "ostrel32", kLargeBoard));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
