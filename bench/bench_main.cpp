// The benchmarks' program: Google Benchmark's usual run, except that a
// benchmark that reports an error (SkipWithError) makes the program end with
// exit code 1, so that `make bench` and the CI smoke run fail on it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The console reporter, counting the runs that ended in an error.
class ErrorCountingReporter : public benchmark::ConsoleReporter {
public:
    // In colour only on a terminal, as the library's own console output.
    ErrorCountingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    std::vector<std::string> failed;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failed.push_back(run.benchmark_name() + ": " + run.error_message);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorCountingReporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!reporter.failed.empty()) {
        std::fprintf(stderr, "vk-bench: %zu benchmark(s) failed:\n", reporter.failed.size());
        for (const std::string& f : reporter.failed) std::fprintf(stderr, "  %s\n", f.c_str());
        return 1;
    }
    if (ran == 0) {
        std::fprintf(stderr, "vk-bench: no benchmark matched\n");
        return 1;
    }
    return 0;
}
