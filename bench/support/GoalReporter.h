#pragma once
// Prints each benchmark's time against its goal: a run that sets the counter
// "goal_s" to its goal in seconds shows "goal_%" instead, the CPU time of one
// iteration as a percentage of the goal (100 or less meets it). Plain text, so
// that a figure copied or kept in a file reads the same.
#include <benchmark/benchmark.h>

#include <vector>

inline benchmark::Counter GoalSeconds(double seconds) { return benchmark::Counter(seconds); }

class GoalReporter : public benchmark::ConsoleReporter {
public:
    GoalReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& reports) override {
        std::vector<Run> shown = reports;
        for (Run& run : shown) {
            const auto goal = run.counters.find("goal_s");
            if (goal == run.counters.end()) continue;
            const double seconds = goal->second.value;
            run.counters.erase(goal);
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || seconds <= 0) continue;
            const double perIteration = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            run.counters["goal_%"] = benchmark::Counter(100.0 * perIteration / seconds);
        }
        benchmark::ConsoleReporter::ReportRuns(shown);
    }
};
