// The editor program's start to its first painted window: each run spawns the program (as
// quillane-first-paint, which ends after that paint) and times it from just before the spawn.
// Run it under xvfb-run for the X11 figure; without a display it says so and stops.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The probe's printed time of its first paint, or -1 when it failed.
long long runProbe()
{
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = QUILLANE_FIRST_PAINT_PROBE;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || text.empty()) {
        return -1;
    }
    return std::atoll(text.c_str());
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run, or set QT_QPA_PLATFORM=offscreen");
        return;
    }
    for (auto _ : state) {
        const long long start = monotonicNanoseconds();
        const long long painted = runProbe();
        if (painted < start) {
            state.SkipWithError("quillane-first-paint did not paint");
            return;
        }
        state.SetIterationTime(static_cast<double>(painted - start) / 1e9);
    }
}
BENCHMARK(BM_StartToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
