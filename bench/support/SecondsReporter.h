// For benchmark programs that print ratios after the usual table: runs the
// benchmarks the command line names and keeps each one's time per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// The usual console table, keeping each benchmark's seconds per iteration by name.
class SecondsReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// Runs the benchmarks the command line names; their seconds per iteration by name.
inline std::map<std::string, double> run_benchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SecondsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.seconds;
}

} // namespace benchsupport
