// The pilot reports on data folders written by orv-sample: one pilot with 30
// years of logbook, and 200 pilots with 2 years each. The record sets, laying
// them out on pages, the summary of experience, sorting and the PDF. Each figure
// with a goal shows "goal_%" (CPU time of one run against the goal); the paging
// figures show the time per record, so that growth with the logbook shows.
#include "BandedReport.h"
#include "DateSerial.h"
#include "OrvDatabase.h"
#include "Pilot.h"
#include "Pilots.h"
#include "ReportPreview.h"
#include "rptPilotExperienceSummary.h"
#include "rptPilotLogbook.h"
#include "support/GoalReporter.h"
#include "support/SampleFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const QString kEnd = QStringLiteral("2024-06-30");
const double kEndDate = DateSerialFromParts(2024, 6, 30);
const double kYearStart = DateSerialFromParts(2023, 7, 1);
const double kLogbookStart = DateSerialFromParts(1990, 1, 1);  // before any folder's first day
constexpr int kSortedRecords = 10000;

// The pilot a report is made for: the folder opened, its first pilot.
Pilot OpenFirstPilot(const SampleFolder& folder) {
    OrvDatabase database;
    database.OpenDatabase(folder.path);
    return database.Pilots().Enumerator().front();
}

// The time of one of the count things a run makes.
benchmark::Counter TimeOfEach(int count) {
    return benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Records per run, and the time of one record (constant when the cost is linear).
void CountRecords(benchmark::State& state, int records) {
    state.counters["records"] = records;
    state.counters["per_record"] = TimeOfEach(records);
}

void LogbookRecordSet(benchmark::State& state, const SampleFolder* folder, double start, double goal) {
    const Pilot pilot = OpenFirstPilot(*folder);
    rptPilotLogbook report;
    for (auto _ : state) report.Load(pilot, start, kEndDate);
    CountRecords(state, report.Records().RecordCount());
    state.counters["goal_s"] = GoalSeconds(goal);
}

void PaginateLogbook(benchmark::State& state, const SampleFolder* folder, double start, double goal) {
    rptPilotLogbook report;
    report.Load(OpenFirstPilot(*folder), start, kEndDate);
    int pages = 0;
    for (auto _ : state) pages = report.LayOutOnA4().PageCount();
    CountRecords(state, report.Records().RecordCount());
    state.counters["pages"] = pages;
    if (goal > 0) state.counters["goal_s"] = GoalSeconds(goal);
}

void ExperienceLoad(benchmark::State& state, const SampleFolder* folder, double, double goal) {
    const Pilot pilot = OpenFirstPilot(*folder);
    rptPilotExperienceSummary report;
    for (auto _ : state) report.Load(pilot, kEndDate, 0);
    state.counters["records"] = report.Records().RecordCount();
    state.counters["goal_s"] = GoalSeconds(goal);
}

// The logbook's records over and over until there are kSortedRecords of them.
RecordSet LogbookRecords(const RecordSet& logbook) {
    RecordSet records;
    for (int f = 0; f < logbook.FieldCount(); ++f)
        records.AppendField(logbook.FieldAt(f).name, logbook.FieldAt(f).type, logbook.FieldAt(f).definedSize);
    for (int r = 0; r < kSortedRecords && logbook.RecordCount() > 0; ++r) {
        records.AddNew();
        for (int f = 0; f < logbook.FieldCount(); ++f)
            records.SetValue(logbook.FieldAt(f).name, logbook.ValueAt(r % logbook.RecordCount(), f));
        records.Update();
    }
    return records;
}

// Three keys of the logbook's fields: two texts and a number.
void SortRecords(benchmark::State& state, const SampleFolder* folder, double start, double goal) {
    rptPilotLogbook report;
    report.Load(OpenFirstPilot(*folder), start, kEndDate);
    const RecordSet unsorted = LogbookRecords(report.Records());
    for (auto _ : state) {
        state.PauseTiming();
        RecordSet records = unsorted;
        state.ResumeTiming();
        records.Sort(QStringLiteral("AircraftType, PilotInCommand DESC, Day"));
        benchmark::DoNotOptimize(records.RecordCount());
    }
    state.counters["records"] = unsorted.RecordCount();
    state.counters["goal_s"] = GoalSeconds(goal);
}

// Qt's cost, beside the goals: the time of one page.
void WriteLogbookPdf(benchmark::State& state, const SampleFolder* folder, double start, double) {
    rptPilotLogbook report;
    report.Load(OpenFirstPilot(*folder), start, kEndDate);
    const LaidOutReport laidOut = report.LayOutOnA4();
    QTemporaryDir dir;
    for (auto _ : state) WriteReportPdf(laidOut, dir.filePath(QStringLiteral("logbook.pdf")));
    state.counters["pages"] = laidOut.PageCount();
    state.counters["per_page"] = TimeOfEach(laidOut.PageCount());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::unique_ptr<QTemporaryDir> temporary;
    const QString parent = SampleFoldersParent(temporary);
    static SampleFolder career{"1 pilot x 30 years", 1, 30, {}};
    static SampleFolder fleet{"200 pilots x 2 years", 200, 2, {}};
    for (SampleFolder* folder : {&career, &fleet})
        if (!PrepareSampleFolder(*folder, parent, kEnd)) return 1;

    using Body = void (*)(benchmark::State&, const SampleFolder*, double, double);
    const struct {
        const char* name;
        Body body;
        const SampleFolder* folder;
        double start;
        double goal;  // seconds; 0 has none
    } runs[] = {
        {"LogbookRecordSet/1 year", LogbookRecordSet, &career, kYearStart, 0.010},
        {"LogbookRecordSet/1 year", LogbookRecordSet, &fleet, kYearStart, 0.010},
        {"LogbookRecordSet/30 years", LogbookRecordSet, &career, kLogbookStart, 0.150},
        {"PaginateLogbook/1 year", PaginateLogbook, &career, kYearStart, 0},
        {"PaginateLogbook/30 years", PaginateLogbook, &career, kLogbookStart, 1.0},
        {"ExperienceLoad", ExperienceLoad, &career, 0, 0.010},
        {"ExperienceLoad", ExperienceLoad, &fleet, 0, 0.010},
        {"SortRecords/3 keys", SortRecords, &career, kLogbookStart, 0.020},
        {"WriteLogbookPdf/1 year", WriteLogbookPdf, &career, kYearStart, 0},
    };
    for (const auto& run : runs)
        benchmark::RegisterBenchmark((std::string(run.name) + " / " + run.folder->label).c_str(), run.body, run.folder,
                                     run.start, run.goal)
            ->Unit(benchmark::kMillisecond);

    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
