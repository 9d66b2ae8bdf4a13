// The pilot reports on data folders written by orv-sample: one pilot with 30
// years of logbook, and 200 pilots with 2 years each. The record sets, laying
// them out on pages, the summary of experience, sorting and the PDF; the duty
// times report, the currency checks reports, grouping, the HTML table, the
// flight hours text and the graph's month; and the reports over every pilot: the audit's calculation, the month tallies
// and totals, the pilot list and the duty sheets. Each figure with a goal shows "goal_%" (CPU time of one run against
// the goal); the paging figures show the time per record, so that growth with the logbook shows.
#include "AllPilotsReports.h"
#include "BandedReport.h"
#include "DataStore.h"
#include "DateSerial.h"
#include "DayRecordSet.h"
#include "DutySheet.h"
#include "FlightHoursSummary.h"
#include "GraphWidget.h"
#include "HtmlElements.h"
#include "LinePrinter.h"
#include "OrvDatabase.h"
#include "Pilot.h"
#include "PilotFiles.h"
#include "PilotPeakTimes.h"
#include "Pilots.h"
#include "ReportPageSink.h"
#include "ReportPreview.h"
#include "ShapedRecordset.h"
#include "SummaryItemTable.h"
#include "frmGraph.h"
#include "rptCurrencyChecks.h"
#include "rptNoruDutyAndFlightTotals.h"
#include "rptNoruMonthTally.h"
#include "rptPilotExperienceSummary.h"
#include "rptPilotLogbook.h"
#include "rptPilotORV.h"
#include "rptPilotSummary.h"
#include "rptWendrelPilotsExperienceSummary.h"
#include "support/GoalReporter.h"
#include "support/SampleFolder.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

const QString kEnd = QStringLiteral("2024-06-30");
const double kEndDate = DateSerialFromParts(2024, 6, 30);
// With kEndDate this spans exactly one year, 1 July 2023 to 30 June 2024, the same twelve months
// that the month reports below ask for.
const double kYearStart = DateSerialFromParts(2023, 7, 1);
const double kLogbookStart = DateSerialFromParts(1990, 1, 1);  // before any folder's first day
constexpr int kSortedRecords = 10000;

// The pilot a report is made for: the folder opened, its first pilot.
Pilot OpenFirstPilot(const SampleFolder& folder) {
    // The folder must hold at least one pilot, because front() has nothing to return from an empty
    // list.
    OrvDatabase database;
    database.OpenDatabase(folder.path);
    return database.Pilots().Enumerator().front();
}

// The time of one of the count things a run makes.
benchmark::Counter TimeOfEach(int count) {
    // The library multiplies the count by the iterations and divides by the time, and kInvert
    // turns that over. With 10000 records, 100 iterations and 1 second in total, the result is 1 /
    // 1000000 s, or one microsecond a record.
    return benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Records per run, and the time of one record (constant when the cost is linear).
void CountRecords(benchmark::State& state, int records) {
    state.counters["records"] = records;
    state.counters["per_record"] = TimeOfEach(records);
}

// The pilot is opened before the loop and one report object is loaded again on each pass, so the
// figure is that of Load alone. The record count is taken after the loop, from the last load.
void LogbookRecordSet(benchmark::State& state, const SampleFolder* folder, double start, double goal) {
    const Pilot pilot = OpenFirstPilot(*folder);
    rptPilotLogbook report;
    for (auto _ : state) report.Load(pilot, start, kEndDate);
    CountRecords(state, report.Records().RecordCount());
    state.counters["goal_s"] = GoalSeconds(goal);
}

// Loading happens once, ahead of the loop, so the time is that of the layout and not of reading
// the logbook.
void PaginateLogbook(benchmark::State& state, const SampleFolder* folder, double start, double goal) {
    rptPilotLogbook report;
    report.Load(OpenFirstPilot(*folder), start, kEndDate);
    int pages = 0;
    for (auto _ : state) pages = report.LayOutOnA4().PageCount();
    CountRecords(state, report.Records().RecordCount());
    state.counters["pages"] = pages;
    // A goal of 0 in the run table means there is none, and the counter is then left out.
    if (goal > 0) state.counters["goal_s"] = GoalSeconds(goal);
}

// The start date has no name because Load works from the end date alone; the parameter stays so
// that the function fits the Body type in main.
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
    // The fields are defined before any record is added, with the logbook's own names, types and
    // sizes, so values can be copied across by field name.
    for (int f = 0; f < logbook.FieldCount(); ++f)
        records.AppendField(logbook.FieldAt(f).name, logbook.FieldAt(f).type, logbook.FieldAt(f).definedSize);
    // The remainder starts the logbook again when it runs out: with 4000 records, record 9000 is a
    // copy of record 1000. The test on the count keeps an empty logbook from causing a division by
    // zero and gives back an empty set.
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
        // A set that is already sorted would be a different case to measure, so each pass sorts a
        // fresh copy. Making the copy is kept off the clock.
        state.PauseTiming();
        RecordSet records = unsorted;
        state.ResumeTiming();
        records.Sort(QStringLiteral("AircraftType, PilotInCommand DESC, Day"));
        // Using a value of the sorted set keeps the compiler from dropping work whose result is
        // not otherwise read.
        benchmark::DoNotOptimize(records.RecordCount());
    }
    state.counters["records"] = unsorted.RecordCount();
    state.counters["goal_s"] = GoalSeconds(goal);
}

// Qt's cost, beside the goals: the time of one page.
void WriteLogbookPdf(benchmark::State& state, const SampleFolder* folder, double start, double) {
    rptPilotLogbook report;
    report.Load(OpenFirstPilot(*folder), start, kEndDate);
    // Laid out once in advance, so the loop measures the writing of the PDF only. Each pass writes
    // over the same file, which goes away with the temporary folder.
    const LaidOutReport laidOut = report.LayOutOnA4();
    QTemporaryDir dir;
    for (auto _ : state) WriteReportPdf(laidOut, dir.filePath(QStringLiteral("logbook.pdf")));
    state.counters["pages"] = laidOut.PageCount();
    state.counters["per_page"] = TimeOfEach(laidOut.PageCount());
}

// The store opened on the folder, for the reports over every pilot.
void OpenFolder(const SampleFolder& folder) {
    OrvDatabase database;
    database.OpenDatabase(folder.path);
    // GetPilotFilePaths, PilotCount and the month reports are not told which folder to use, so
    // they depend on what was opened here. A run that uses them has to call this function before
    // its loop.
    SetDataFolder(folder.path);
}

void AuditCalculate(benchmark::State& state, const SampleFolder* folder, double start, double goal) {
    OpenFolder(*folder);
    // The list of paths is made once outside the loop, so finding the files is not part of the
    // audit's time.
    const QStringList paths = GetPilotFilePaths();
    PilotPeakTimes peaks;
    for (auto _ : state) peaks.Calculate(paths, start, kEndDate);
    state.counters["pilots"] = peaks.RecordCount();
    state.counters["goal_s"] = GoalSeconds(goal);
}

// The index is the month's number counted from 1, so MonthOf(2023, 7) to MonthOf(2024, 6) covers
// July to June, twelve months.
Month MonthOf(int year, int index) {
    Month month;
    month.setIndex(static_cast<int16_t>(index));
    month.setYear(static_cast<int16_t>(year));
    return month;
}

// kind 0 and 1 the month tally's, 2 the duty and flight totals.
template <int Kind>
void MonthReport(benchmark::State& state, const SampleFolder* folder, double, double goal) {
    // The kind is a template argument because the run table holds plain function pointers of one
    // signature, which leaves no room for a further parameter. Each of the three instances is a
    // Body of its own.
    OpenFolder(*folder);
    for (auto _ : state) {
        if constexpr (Kind == 2) {
            // The report is built inside the loop, so its construction and destruction count
            // towards the time as well as Load.
            rptNoruDutyAndFlightTotals report;
            report.Load(MonthOf(2023, 7), MonthOf(2024, 6));
            benchmark::DoNotOptimize(report.Records().RecordCount());
        } else {
            rptNoruMonthTally report;
            // Kind goes straight to Load here, so this branch serves the values 0 and 1.
            report.Load(Kind, MonthOf(2023, 7), MonthOf(2024, 6));
            benchmark::DoNotOptimize(report.Records().RecordCount());
        }
    }
    state.counters["goal_s"] = GoalSeconds(goal);
}

void PilotListLoad(benchmark::State& state, const SampleFolder* folder, double, double goal) {
    OpenFolder(*folder);
    for (auto _ : state) {
        rptPilotSummary report;
        report.Load(kEndDate);
        benchmark::DoNotOptimize(report.Records().RecordCount());
    }
    state.counters["goal_s"] = GoalSeconds(goal);
}

void WendrelLoad(benchmark::State& state, const SampleFolder* folder, double, double goal) {
    OpenFolder(*folder);
    // Declared outside the loop because the report is gone at the end of each pass, while the
    // count is needed for the counter afterwards.
    int records = 0;
    for (auto _ : state) {
        rptWendrelPilotsExperienceSummary report;
        report.Load(kEndDate, 0);
        records = report.Records().RecordCount();
    }
    state.counters["records"] = records;
    state.counters["goal_s"] = GoalSeconds(goal);
}

// Every pilot's sheet: its records read without writing and its lines worked out.
std::vector<DutySheet> GatherSheets(double start) {
    // Held in a variable so that it lasts until the function returns and covers each read in the
    // loop.
    const ReadOnlySummaryItems readOnly;
    std::vector<DutySheet> sheets;
    // Pilots are numbered from 1, so the last one is PilotCount() itself.
    for (int n = 1; n <= PilotCount(); ++n) {
        const QString name = PilotNameAt(n);
        DayRecordSet days;
        // A pilot whose days cannot be read gets no sheet. The "pilots" counter is the number of
        // sheets gathered and can therefore be lower than PilotCount().
        if (!ReadPilotDaysReadOnly(GetDataDirectory() + name, days)) continue;
        // The sheet is worked out while the days are still open, and they are closed straight
        // after, before the next pilot is read.
        sheets.push_back(GatherDutySheet(name, days, ReadCachedPilotConfig(name), start, kEndDate, true));
        ClosePilotDays(days);
    }
    return sheets;
}

void DutySheetLines(benchmark::State& state, const SampleFolder* folder, double start, double goal) {
    OpenFolder(*folder);
    size_t sheets = 0;
    // The reading of the files is part of this figure, since GatherSheets reads the pilots' days
    // and works out the lines in one go.
    for (auto _ : state) sheets = GatherSheets(start).size();
    state.counters["pilots"] = static_cast<double>(sheets);
    state.counters["goal_s"] = GoalSeconds(goal);
}

// Two copies of every sheet on the recording printer, from lines worked out once.
void DutySheetPrint(benchmark::State& state, const SampleFolder* folder, double start, double goal) {
    OpenFolder(*folder);
    const std::vector<DutySheet> sheets = GatherSheets(start);
    int pages = 0;
    for (auto _ : state) {
        // A new printer for each pass keeps the documents of earlier passes out of Documents(), so
        // the page count is that of one pass.
        LinePrinter printer(nullptr);
        printer.setCallerPrintsCopies();
        // The 2 asks PrintDutySheet for both copies, and the printer has been told that its caller
        // sees to them, so the page total covers the two.
        for (const DutySheet& sheet : sheets) PrintDutySheet(printer, sheet, start, kEndDate, true, 2);
        // Set back to zero because the loop below adds up; without it the total would grow with
        // the number of passes.
        pages = 0;
        for (const LaidOutReport& document : printer.Documents()) pages += document.PageCount();
    }
    state.counters["pages"] = pages;
    state.counters["goal_s"] = GoalSeconds(goal);
}

// Qt's cost beside the goals: one pilot's sheet for the year written as PDF, per page.
void WriteDutySheetPdf(benchmark::State& state, const SampleFolder* folder, double start, double) {
    OpenFolder(*folder);
    const std::vector<DutySheet> sheets = GatherSheets(start);
    LinePrinter printer(nullptr);
    // Takes the first sheet gathered, so at least one pilot's days must have been readable.
    PrintDutySheet(printer, sheets.front(), start, kEndDate, true, 1);
    // The document comes from the printer's recording, so the printer has to outlive the loop that
    // writes it.
    const LaidOutReport& sheet = printer.Documents().front();
    QTemporaryDir dir;
    for (auto _ : state) WriteReportPdf(sheet, dir.filePath(QStringLiteral("sheet.pdf")));
    state.counters["pages"] = sheet.PageCount();
    state.counters["per_page"] = TimeOfEach(sheet.PageCount());
}

void DutyTimesLoad(benchmark::State& state, const SampleFolder* folder, double start, double goal) {
    const Pilot pilot = OpenFirstPilot(*folder);
    rptPilotORV report;
    // The same report object is loaded again on each pass, for a single pilot; DutyTimesAllPilots
    // below measures the load over the whole folder.
    for (auto _ : state) report.Load(pilot, start, kEndDate, true);
    CountRecords(state, report.Records().RecordCount());
    state.counters["goal_s"] = GoalSeconds(goal);
}

void DutyTimesAllPilots(benchmark::State& state, const SampleFolder* folder, double, double goal) {
    // The database is opened before the loop and stays in scope through it, so opening the folder
    // is not counted.
    OrvDatabase database;
    database.OpenDatabase(folder->path);
    for (auto _ : state) {
        rptPilotORV report;
        report.LoadForAllPilots(kEndDate);
        benchmark::DoNotOptimize(report.Records().RecordCount());
    }
    state.counters["goal_s"] = GoalSeconds(goal);
}

void CurrencyGrouped(benchmark::State& state, const SampleFolder* folder, double, double goal) {
    OrvDatabase database;
    database.OpenDatabase(folder->path);
    int records = 0;
    for (auto _ : state) {
        rptWendrelCurrencyChecks report;
        report.Load(kEndDate);
        records = report.Records().RecordCount();
    }
    state.counters["records"] = records;
    state.counters["goal_s"] = GoalSeconds(goal);
}

// The logbook's records grouped by type and then month; range(0) records.
void GroupRecords(benchmark::State& state) {
    RecordSet records;
    records.AppendField(QStringLiteral("AircraftType"), FieldType::VarChar, 20);
    records.AppendField(QStringLiteral("Month"), FieldType::VarChar, 3);
    records.AppendField(QStringLiteral("Hours"), FieldType::Double);
    const int count = static_cast<int>(state.range(0));
    // The records are made up, with 40 types and 12 months. The pair repeats after 120 records,
    // the least common multiple, so each type meets three months: 10000 records fall into 120
    // groups of 83 or 84.
    for (int r = 0; r < count; ++r) {
        records.AddNew();
        records.SetValue(QStringLiteral("AircraftType"), QStringLiteral("Type %1").arg(r % 40));
        records.SetValue(QStringLiteral("Month"), QStringLiteral("M%1").arg(r % 12));
        records.SetValue(QStringLiteral("Hours"), 1.5);
        records.Update();
    }
    // Sorted by the two grouping fields, outer one first, before the loop, so the sort is not
    // counted as grouping.
    records.Sort(QStringLiteral("AircraftType, Month"));
    for (auto _ : state) {
        const ShapedRecordset shaped = OpenShapedRecordset(records, {QStringLiteral("AC"), QStringLiteral("AD")},
                                                           {QStringLiteral("AircraftType"), QStringLiteral("Month")});
        benchmark::DoNotOptimize(shaped.Records.RecordCount());
    }
    CountRecords(state, count);
    // The goal is set for 10000 records; the run with 2500 is there to compare the time per
    // record.
    if (count == 10000) state.counters["goal_s"] = GoalSeconds(0.020);
}

// A 25-column table of range(0) rows written out.
void HtmlTableText(benchmark::State& state) {
    HTMLTable table;
    table.setColumns(25);
    const int rows = static_cast<int>(state.range(0));
    table.setRows(static_cast<int16_t>(rows));
    // Rows and columns count from 1. The row counter is an int16_t, so range(0) has to stay below
    // 32767; the runs use 50 and 200.
    for (int16_t r = 1; r <= rows; ++r)
        for (int16_t c = 1; c <= 25; ++c) table.Cell(r, c)->Body->Text = QStringLiteral("12.5");
    // The table is filled once and written out on each pass, so building its cells is not timed.
    // With 200 rows, one pass writes 5000 cells.
    for (auto _ : state) benchmark::DoNotOptimize(table.toString().size());
    CountRecords(state, rows);
    if (rows == 200) state.counters["goal_s"] = GoalSeconds(0.005);
}

void FlightHoursText(benchmark::State& state, const SampleFolder* folder, double, double goal) {
    const Pilot pilot = OpenFirstPilot(*folder);
    // FlightHoursSummaryText is given a pilot's name and a date but no folder, so the data folder
    // is set before the loop.
    SetDataFolder(folder->path);
    for (auto _ : state) benchmark::DoNotOptimize(FlightHoursSummaryText(pilot.Name(), kEndDate).size());
    SetDataFolder(QString());
    state.counters["goal_s"] = GoalSeconds(goal);
}

void GraphMonth(benchmark::State& state, const SampleFolder* folder, double, double goal) {
    const Pilot pilot = OpenFirstPilot(*folder);
    frmGraph window;
    // Initialize fills the lists and draws once itself, so the loop times redrawing. The chosen
    // graph is the first in the list, the duty hours by day, which has no limit line.
    window.Initialize(pilot, kEndDate);
    for (auto _ : state) window.Draw();
    state.counters["goal_s"] = GoalSeconds(goal);
}

// ---- Long prints, and orv-print's reports over every pilot

// Where the sample folders lie, for the runs that write theirs only when chosen.
QString& FoldersParent() {
    // Returned by reference so that main can assign the path before the runs start, and LongFolder
    // can read it later.
    static QString parent;
    return parent;
}

// The folder of the run, written with orv-sample on first use; null when it cannot be.
const SampleFolder* LongFolder(SampleFolder& folder) {
    // An empty path marks a folder that has not been prepared yet. Once it is filled in, later
    // calls skip the writing, which matters because the library may call a benchmark function more
    // than once.
    if (folder.path.isEmpty() && !PrepareSampleFolder(folder, FoldersParent(), kEnd)) return nullptr;
    return &folder;
}

// The tool is looked for beside the benchmark program itself, so orv-print has to be in the same
// directory.
QString ToolPath(const char* tool) { return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(tool); }

// What a plain Qt program does to write the same pages: each text drawn in its
// font at its place, each page a new page of one QPdfWriter, nothing else.
class PlainPdf {
public:
    explicit PlainPdf(const QString& path) : writer_(path) {}
    void Write(const LaidOutReport& document) {
        // The painter is started by the first document, because the page size is known only then.
        // The layout must be set before begin(), which opens the first page; later documents keep
        // that size.
        if (!painter_.isActive()) {
            // Sizes are in twips, 20 to a point: a width of 11906 becomes 595.3 points. The exact
            // match keeps Qt from swapping in a standard size that is close.
            writer_.setPageLayout(
                QPageLayout(QPageSize(document.pageSize / 20.0, QPageSize::Point, QString(), QPageSize::ExactMatch),
                            QPageLayout::Portrait, QMarginsF()));
            painter_.begin(&writer_);
            // There are 1440 twips to an inch, so after this scaling one painter unit is one twip
            // and the items' rectangles can be used as they are. At 1200 dots an inch the factor
            // is 0.833.
            painter_.scale(writer_.resolution() / 1440.0, writer_.resolution() / 1440.0);
        }
        for (const LaidOutPage& page : document.pages) {
            // begin() has already opened the first page, so a new one is asked for from the second
            // page on. The count runs on across documents, which gives a later document's first
            // page a sheet of its own.
            if (pages_++ > 0) writer_.newPage();
            for (const DisplayItem& item : page.items) {
                if (item.kind != DisplayItem::Kind::Text) continue;
                QFont& font = fonts_[item.font];
                if (font.family().isEmpty()) font = ReportQFont(*item.font);
                painter_.setFont(font);
                // drawText takes the baseline at the given point, not the top of the text, so the
                // point is put 0.8 of the way down the box: a top of 1000 and a height of 200 give
                // 1160.
                painter_.drawText(QPointF(item.rect.left(), item.rect.top() + item.rect.height() * 0.8), item.text);
            }
        }
    }
    bool End() { return painter_.end(); }
    int Pages() const { return pages_; }

private:
    QPdfWriter writer_;
    // Declared after the writer so that it is destroyed before it; a painter must not outlive the
    // device it paints on.
    QPainter painter_;
    std::map<const ReportFont*, QFont> fonts_;
    int pages_ = 0;
};

// The duty sheets of every pilot over the folder's 15 years, as orv-print writes
// them (each page into the PDF as it is laid out), beside a plain Qt program
// writing the same texts on as many pages (the texts laid out beforehand, untimed),
// and orv-print itself as a process: its time and its peak memory.
void LongDutySheetsPdf(benchmark::State& state, const SampleFolder* chosen, double start, double) {
    // The description passed in is const and has no path yet, so a copy is kept for LongFolder to
    // fill in. Being static, it holds the path if the function is called again.
    static SampleFolder folder = *chosen;
    const SampleFolder* sheets = LongFolder(folder);
    if (!sheets) {
        state.SkipWithError("the sample folder cannot be written");
        return;
    }
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("sheets.pdf"));
    // These options ask orv-print for the same dates and remarks as the PrintAllDutySheets call
    // below, so the two timings cover the same report; a change to one has to be made to the
    // other.
    const QStringList arguments = {QStringLiteral("--data"),
                                   sheets->path,
                                   QStringLiteral("--report"),
                                   QStringLiteral("duty-sheets"),
                                   QStringLiteral("--remarks"),
                                   QStringLiteral("--from"),
                                   DateFromSerial(start).toString(QStringLiteral("yyyy-MM-dd")),
                                   QStringLiteral("--to"),
                                   kEnd,
                                   QStringLiteral("--out"),
                                   pdf};
    const ReadOnlySummaryItems readOnly;
    // The store is opened read-only, while the guard above is in force, and before anything asks
    // for the pilots.
    OpenDataStoreReadOnly(sheets->path);
    SetDataFolder(sheets->path);
    SideBySide timings;
    int pages = 0;
    for (auto _ : state) {
        bool ok = true;
        timings.time("print", [&] {
            // The printer passes its pages to this writer, and Finish() is called inside the timed
            // part, so completing the file is counted too.
            PdfPageWriter writer(pdf);
            LinePrinter printer(writer);
            PrintAllDutySheets(printer, start, kEndDate, true, 1);
            writer.Finish();
        });
        // The floor: the same texts, one pilot's sheet laid out untimed at a time.
        double plainMs = 0;
        {
            PlainPdf plain(out.filePath(QStringLiteral("plain.pdf")));
            for (int n = 1; n <= PilotCount(); ++n) {
                // A new recorder for each pilot means front() below is that pilot's sheet, and one
                // laid-out sheet at a time is held in memory.
                LinePrinter recorder(nullptr);
                DayRecordSet days;
                if (!ReadPilotDaysReadOnly(GetDataDirectory() + PilotNameAt(n), days)) continue;
                const DutySheet sheet =
                    GatherDutySheet(PilotNameAt(n), days, ReadCachedPilotConfig(PilotNameAt(n)), start, kEndDate, true);
                ClosePilotDays(days);
                PrintDutySheet(recorder, sheet, start, kEndDate, true, 1);
                // The clock starts after the sheet has been read and laid out, so the plain figure
                // is made up of the Write calls and the closing End().
                const auto begin = std::chrono::steady_clock::now();
                plain.Write(recorder.Documents().front());
                plainMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            }
            // Ending the painter is what completes the PDF, so it is timed like Finish() in the
            // run it is compared with.
            const auto begin = std::chrono::steady_clock::now();
            ok &= plain.End();
            plainMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            pages = plain.Pages();
        }
        // Added as a ready sum because it was gathered in pieces, which a single timed call could
        // not do without counting the layout.
        timings.add("plain_qt", plainMs);
        // Writes to the same path as the "print" run, replacing that file.
        timings.time("orv_print", [&] { ok &= RunProcess(ToolPath("orv-print"), arguments); });
        if (!ok) state.SkipWithError("a PDF could not be written");
    }
    timings.setMedians(state);
    timings.setRatio(state, "print_per_plain", "print", "plain_qt");
    timings.setRatio(state, "orv_print_per_plain", "orv_print", "plain_qt");
    state.counters["pages"] = pages;
    // Measured after the loop, so it does not affect the timings.
    state.counters["orv_print_peak_MB"] = PeakMemoryMB(ToolPath("orv-print"), arguments);
}

// Each report over every pilot written by orv-print, which reads the folder in
// place, beside the read loop and `cat` of the folder's files; the slowest report's
// time and its ratio to each.
void AllPilotsReportsBesideCat(benchmark::State& state, const SampleFolder* chosen, double, double) {
    static SampleFolder folder = *chosen;
    const SampleFolder* fleet = LongFolder(folder);
    if (!fleet) {
        state.SkipWithError("the sample folder cannot be written");
        return;
    }
    QTemporaryDir out;
    // The three sets of options match what the reports cover: a year, the last month, or a single
    // date, which is given through --from alone.
    const QStringList year = {QStringLiteral("--from"), QStringLiteral("2023-07-01"), QStringLiteral("--to"), kEnd};
    const QStringList month = {QStringLiteral("--from"), QStringLiteral("2024-06-01"), QStringLiteral("--to"), kEnd};
    const QStringList onDate = {QStringLiteral("--from"), kEnd};
    // The first part of each pair is the key its timings are stored under, so the names must
    // differ from one another and from "read" and "cat".
    const std::vector<std::pair<std::string, QStringList>> reports = {
        {"pilot_list", QStringList{QStringLiteral("--report"), QStringLiteral("pilot-list")} + onDate},
        {"duty_sheets_month", QStringList{QStringLiteral("--report"), QStringLiteral("duty-sheets")} + month},
        {"audit_year", QStringList{QStringLiteral("--report"), QStringLiteral("audit")} + year},
        {"month_tally", QStringList{QStringLiteral("--report"), QStringLiteral("month-tally")} + year},
        {"duty_flight_totals", QStringList{QStringLiteral("--report"), QStringLiteral("duty-flight-totals")} + year},
        {"wendrel", QStringList{QStringLiteral("--report"), QStringLiteral("experience-summary-wendrel")} + onDate},
        {"yallorin", QStringList{QStringLiteral("--report"), QStringLiteral("experience-summary-yallorin")} + year},
        {"currency_grouped", QStringList{QStringLiteral("--report"), QStringLiteral("currency-grouped")} + onDate},
        {"duty_times_all",
         QStringList{QStringLiteral("--report"), QStringLiteral("duty-times"), QStringLiteral("--all")} + onDate},
    };
    const QStringList cat = CatEveryFileCommand(fleet->path);
    SideBySide timings;
    for (auto _ : state) {
        // This first pass over the files is left out of the timings; the "cat" entry below comes
        // from a second run of the same command.
        bool ok = RunProcess(QStringLiteral("/bin/sh"), cat);  // a warm page cache for all
        int64_t bytes = 0;
        timings.time("read", [&] { ok &= ReadEveryByte(fleet->path, bytes); });
        timings.time("cat", [&] { ok &= RunProcess(QStringLiteral("/bin/sh"), cat); });
        for (const auto& [name, options] : reports) {
            // The reports share one output file, each replacing the one before, so the folder does
            // not fill up with PDFs.
            const QStringList arguments = QStringList{QStringLiteral("--data"), fleet->path, QStringLiteral("--out"),
                                                      out.filePath(QStringLiteral("report.pdf"))} +
                                          options;
            timings.time(name, [&] { ok &= RunProcess(ToolPath("orv-print"), arguments); });
        }
        if (!ok) state.SkipWithError("cat or orv-print failed");
    }
    timings.setMedians(state);
    // The medians decide, not single runs, and a tie keeps the earlier report: with medians of 40,
    // 90 and 90 ms the second one is chosen.
    std::string slowest = reports.front().first;
    for (const auto& [name, options] : reports)
        if (timings.median(name) > timings.median(slowest)) slowest = name;
    state.counters["slowest_ms"] = timings.median(slowest);
    timings.setRatio(state, "slowest_per_read", slowest, "read");
    timings.setRatio(state, "slowest_per_cat", slowest, "cat");
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the QApplication, which picks its platform plugin when it is built.
    // With it the program needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the library's own options out of the arguments before any benchmark is registered or
    // run.
    benchmark::Initialize(&argc, argv);

    // Stays in scope until main returns, so a temporary folder put into it is still there while
    // the benchmarks read from it.
    std::unique_ptr<QTemporaryDir> temporary;
    const QString parent = SampleFoldersParent(temporary);
    // The runs are handed the addresses of these two objects and use them later, inside
    // RunSpecifiedBenchmarks. The empty path is filled in by PrepareSampleFolder just below,
    // before anything is registered.
    static SampleFolder career{"1 pilot x 30 years", 1, 30, {}};
    static SampleFolder fleet{"200 pilots x 2 years", 200, 2, {}};
    for (SampleFolder* folder : {&career, &fleet})
        if (!PrepareSampleFolder(*folder, parent, kEnd)) return 1;
    // Written on first use only (minutes even in memory: keep them with ORV_BENCH_DATA
    // on a tmpfs such as /dev/shm).
    FoldersParent() = parent;
    // These two can be const because the long runs prepare copies of their own; here they carry
    // just the label and the sizes to write.
    static const SampleFolder longSheets{"50 pilots x 15 years", 50, 15, {}};
    static const SampleFolder largeFleet{"200 pilots x 15 years", 200, 15, {}};

    using Body = void (*)(benchmark::State&, const SampleFolder*, double, double);
    const struct {
        const char* name;
        Body body;
        const SampleFolder* folder;
        // Given as 0 for the runs whose function ignores it.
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
        {"DutyTimesLoad/1 year", DutyTimesLoad, &career, kYearStart, 0.020},
        {"DutyTimesLoad/1 year", DutyTimesLoad, &fleet, kYearStart, 0.020},
        {"DutyTimesAllPilots", DutyTimesAllPilots, &fleet, 0, 0.020},
        {"CurrencyGrouped", CurrencyGrouped, &fleet, 0, 0.020},
        {"FlightHoursText", FlightHoursText, &career, 0, 0.005},
        {"GraphMonth", GraphMonth, &career, 0, 0.005},
        {"AuditCalculate/1 year", AuditCalculate, &fleet, kYearStart, 0.100},
        {"MonthTally/12 months kind 0", MonthReport<0>, &fleet, 0, 0.030},
        {"MonthTally/12 months kind 1", MonthReport<1>, &fleet, 0, 0.030},
        {"DutyAndFlightTotals/12 months", MonthReport<2>, &fleet, 0, 0.030},
        {"PilotListLoad", PilotListLoad, &fleet, 0, 0.030},
        {"WendrelSummaryLoad", WendrelLoad, &fleet, 0, 0.100},
        {"DutySheetLines/1 year", DutySheetLines, &fleet, kYearStart, 2.0},
        {"DutySheetPrint/1 year x 2 copies", DutySheetPrint, &fleet, kYearStart, 3.0},
        {"WriteDutySheetPdf/1 year", WriteDutySheetPdf, &fleet, kYearStart, 0},
    };
    // The folder's label becomes part of the name, which tells apart entries that share one, such
    // as "LogbookRecordSet/1 year / 1 pilot x 30 years" and its counterpart for the fleet.
    for (const auto& run : runs)
        benchmark::RegisterBenchmark((std::string(run.name) + " / " + run.folder->label).c_str(), run.body, run.folder,
                                     run.start, run.goal)
            ->Unit(benchmark::kMillisecond);

    // A single pass, as one alone writes the sheets three times over. Real time is used because
    // orv-print runs as a separate process, whose CPU time is not counted in this one.
    benchmark::RegisterBenchmark("LongDutySheetsPdf/15 years / 50 pilots x 15 years", LongDutySheetsPdf, &longSheets,
                                 DateSerialFromParts(2009, 7, 1), 0.0)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    // Three passes give the medians something to choose from, and real time is needed here for the
    // same reason as above.
    benchmark::RegisterBenchmark("AllPilotsReportsBesideCat / 200 pilots x 15 years", AllPilotsReportsBesideCat,
                                 &largeFleet, 0.0, 0.0)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    // Each Arg registers one size, which the function reads as range(0); comparing per_record
    // between the two shows whether the cost is linear.
    benchmark::RegisterBenchmark("GroupRecords", GroupRecords)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("HtmlTableText", HtmlTableText)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
