// Every report laid out over two folders, checked page by page before any device
// draws it: no text over another text, no text past its box (unless the box
// grows) and no rule through a text. The folders are the sample operator and one
// with the widest texts its fields take: 20-character names, two GPS units with
// 10-character names, hours of four digits before the point, long titles,
// remarks and check names. Each runs in the C, Australian and German locales.
#include "AllPilotsReports.h"
#include "GraphWidget.h"
#include "LinePrinter.h"
#include "PageLayoutCheck.h"
#include "PilotCurrencyCheck.h"
#include "PilotFiles.h"
#include "PilotPeakTimes.h"
#include "Pilots.h"
#include "ReportFolderFixture.h"
#include "SampleOperator.h"
#include "ShapedRecordset.h"
#include "TarrowinORVAuditReport.h"
#include "frmGraph.h"
#include "rptCurrencyChecks.h"
#include "rptNoruDutyAndFlightTotals.h"
#include "rptNoruMonthTally.h"
#include "rptPilotExperienceSummary.h"
#include "rptPilotLogbook.h"
#include "rptPilotORV.h"
#include "rptPilotSummary.h"
#include "rptRamskellHelicoptersPilotsExperienceSummary.h"
#include "rptWendrelPilotsExperienceSummary.h"
#include "rptYallorinPilotsExperienceSummary.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

// The tests' today, which SetUp() also gives to the clock. Other dates are counted back from it,
// and so are the 46 dates expected in the last test.
const double kEnd = Serial(2024, 6, 30);
const double kStart = Serial(2024, 1, 1);

// W is among the widest letters, so twenty of them test a column's width. This name has no space
// at which it could wrap, while the next one has.
const QString kWideName = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
const QString kWideWords = QStringLiteral("Wwwwwwwww Wwwwwwwwww");

// The name appears in failure messages, and the last test also uses it to pick out its reports.
struct NamedReport {
    QString name;
    LaidOutReport report;
};

// A printed sheet's documents, page after page, as one report.
LaidOutReport Joined(const std::vector<LaidOutReport>& documents) {
    // Size and orientation end up as those of the last document, so the documents should share one
    // paper. An empty list gives a report without pages, which the page count check then rejects.
    LaidOutReport all;
    for (const LaidOutReport& document : documents) {
        all.pageSize = document.pageSize;
        all.orientation = document.orientation;
        all.pages.insert(all.pages.end(), document.pages.begin(), document.pages.end());
    }
    return all;
}

// The grouped set the Ramskell summary is shown with, made from each pilot's name.
std::shared_ptr<const ShapedRecordset> RamskellSet(const QStringList& pilots) {
    // Builds one row for each pilot in a flat set, with hours of four digits throughout. The
    // flight total agrees with its parts: 1234.5 by day and 1234.5 by night make 2469.0.
    RecordSet flat;
    for (const char* field : {"PilotName", "BaseLocation", "AircraftType"})
        flat.AppendField(QString::fromLatin1(field), FieldType::VarChar, 255);
    for (const char* field :
         {"TotalFlight", "TotalDuty", "TotalDayFlight", "TotalNightFlight", "TotalDutyIncludingRest"})
        flat.AppendField(QString::fromLatin1(field), FieldType::Double);
    for (const QString& pilot : pilots) {
        // AddNew() and Update() enclose one row, and its values have to be set between the two.
        flat.AddNew();
        flat.SetValue(QStringLiteral("PilotName"), pilot);
        flat.SetValue(QStringLiteral("BaseLocation"), kWideName);
        flat.SetValue(QStringLiteral("AircraftType"), kWideName.left(10));
        flat.SetValue(QStringLiteral("TotalDayFlight"), 1234.5);
        flat.SetValue(QStringLiteral("TotalNightFlight"), 1234.5);
        flat.SetValue(QStringLiteral("TotalFlight"), 2469.0);
        flat.SetValue(QStringLiteral("TotalDuty"), 4321.5);
        flat.SetValue(QStringLiteral("TotalDutyIncludingRest"), 5432.5);
        flat.Update();
    }
    // Groups the flat rows by pilot name and base location. The result is shared and const because
    // the report takes it as its data source instead of loading its own data.
    return std::make_shared<const ShapedRecordset>(
        OpenShapedRecordset(flat, {QStringLiteral("B"), QStringLiteral("ATD")},
                            {QStringLiteral("PilotName"), QStringLiteral("BaseLocation")}));
}

class ReportLayoutsTest : public ReportFolderTest {
protected:
    void SetUp() override {
        ReportFolderTest::SetUp();
        // Holds the clock at noon on kEnd, so that anything in a report that depends on the
        // present day comes out the same on each run.
        Clock::setSource([] { return QDateTime(DateFromSerial(kEnd), QTime(12, 0)); });
    }
    // The clock source and the data folder are not members of the fixture and would carry over
    // into later tests, so they are cleared here before the base class cleans up.
    void TearDown() override {
        Clock::setSource({});
        SetDataFolder(QString());
        ReportFolderTest::TearDown();
    }

    void writeWideOperator() {
        writeAircraft({{1, "VH-WWW", "WWWWWWWWWW", 0, 0}, {2, "VH-MMM", "MMMMMMMMMM", 1, 1}});
        for (const QString& name : {kWideName, kWideWords}) {
            std::vector<DayRecord> days;
            // A year and more of long days: the rolling totals reach four digits.
            for (double date = kEnd - 400; date <= kEnd; ++date)
                days.push_back(Day(date, {{dayFieldDuty1On, 600},
                                          {dayFieldDuty1Off, 2000},
                                          {dayFieldDuty2On, 2100},
                                          {dayFieldDuty2Off, 2330},
                                          {dayFieldDutyTime, 165},
                                          {dayFieldFlightTime, 125},
                                          {dayFieldInstrumentFlightTime, 125},
                                          {dayFieldNightFlightTime, 125},
                                          {dayFieldNightTakeOffs, 99},
                                          {dayFieldNightLandings, 99},
                                          {dayFieldInstrumentFlightCheck, 1},
                                          {dayFieldApproachILS, -1},
                                          {dayFieldApproachDGA, -1}}));
            // A day holds 06:00 to 20:00 and 21:00 to 23:30, which is 16.5 hours and matches the
            // 165 tenths of the duty time. Over 365 such days the total is 6022.5 hours.
            writeDays(name, days);
            std::vector<std::pair<double, QString>> remarks;
            // A remark of 80 wide letters every third day, the first 40 days before the end. They
            // fall within the 45 days that the duty report goes back, so wrapped rows stand among
            // plain ones.
            for (double date = kEnd - 40; date <= kEnd; date += 3) remarks.emplace_back(date, QString(80, u'W'));
            writeRemarks(name, remarks);
            writeConfig(name, [](PilotConfigRecord& record) {
                record.setGPSUnits(2);
                record.setGPSName(1, QStringLiteral("WWWWWWWWWW"));
                record.setGPSName(2, QStringLiteral("MMMMMMMMMM"));
                for (int i = 1; i <= 3; ++i) record.setInstructorTitle(i, QStringLiteral("Check and training"));
                record.setBaseOrLocation(kWideName);
                record.setDetailText(1, kWideName + u' ' + kWideName);
                record.setComments(QString(200, u'W'));
                record.setAircraftTypeName(1, QStringLiteral("WWWWWWWWWW"));
                // Hours brought forward also have four digits before the point, so the totals are
                // wide from the start and not just after the entries are added.
                record.setStartingHours(1, 1234.5);
                record.setStartingHoursDate(1, kStart);
                record.setStartingTotalFlightHours(9876.5);
                record.setStartingTotalDate(kStart);
            });
            QByteArray entries;
            // Thirteen weekly entries run from 1 January to 25 March 2024, inside the range from
            // kStart to kEnd. The aircraft alternate between 1 and 2, so both the single-engine
            // and multi-engine columns get wide figures.
            for (int i = 0; i < 13; ++i) {
                EntryRow entry;
                entry.date = kStart + 7 * i;
                entry.aircraft = static_cast<int16_t>(1 + i % 2);
                // Single entries stay at 99.9, the widest figure with two digits, while thirteen
                // of them add up to 1298.7 and widen the totals.
                entry.commandDay = entry.dualNight = entry.coPilotDay = entry.icusNight = 99.9f;
                entry.instrumentFlight = entry.instrumentGround = entry.instructor1 = 99.9f;
                entry.pilotInCommand = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
                entry.otherPilotOrCrew = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
                entry.details =
                    "Wwwwwww wwwwwwwww wwwwwwww Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww wwwww";
                entries += EntryBytes(entry);
            }
            writeBytes(name + QStringLiteral(".60L"), entries);
        }
        // Currency checks are added through a Pilot, so the files written so far have to be opened
        // first.
        open();
        for (const QString& name : {kWideName, kWideWords}) {
            const Pilot pilot = db_.Pilots().Item(OrvVariant(name));
            // Seen from 30 June 2024, one check has expired, one runs out in two days and one has
            // three months left.
            for (const char* expiry : {"2024-03-10", "2024-07-02", "2024-09-30"}) {
                PilotCurrencyCheck check = pilot.CurrencyChecks()->Add(QString(40, u'W'));
                check.setExpiryDate(QString::fromLatin1(expiry));
                check.Save();
            }
        }
        // Opens the folder again, so that the reports start from the currency checks as they were
        // saved.
        open();
    }

    void writeSampleOperator() {
        SampleRequest request;
        request.folder = folder_;
        request.pilots = 3;
        request.years = 1;
        request.endDate = kEnd;
        // A fixed seed, together with the fixed end date, is meant to give the same folder on each
        // run, so that a layout fault can be reproduced.
        request.seed = 1;
        WriteSampleOperator(request);
        open();
    }

    // Every report over the open folder, laid out as it is printed.
    std::vector<NamedReport> layOutEveryReport() {
        // Several reports below are given dates but no pilot or database, such as the pilot list
        // and the duty sheets, so they need the data folder set. TearDown() clears it.
        SetDataFolder(folder_);
        std::vector<NamedReport> reports;
        auto add = [&](const QString& name, const LaidOutReport& report) { reports.push_back({name, report}); };
        QStringList names;
        ::Pilots pilots = db_.Pilots();
        for (const Pilot& pilot : pilots.Enumerator()) {
            names << pilot.Name();
            const QString of = QStringLiteral(" of ") + pilot.Name();
            rptPilotORV duty;
            // Both ends count: 45 days before 30 June is 16 May, which gives 46 printed dates. The
            // last test relies on that number.
            duty.Load(pilot, kEnd - 45, kEnd, true);
            add(QStringLiteral("duty times") + of, duty.LayOutOnA4());
            rptPilotLogbook logbook;
            logbook.Load(pilot, kStart, kEnd);
            add(QStringLiteral("logbook") + of, logbook.LayOutOnA4());
            rptPilotExperienceSummary asAt;
            // The end date goes first and 0 means no start date, so this is the form as at one
            // day. The next report passes kStart for the form with a range.
            asAt.Load(pilot, kEnd, 0);
            add(QStringLiteral("experience") + of, asAt.LayOutOnA4());
            rptPilotExperienceSummary range;
            range.Load(pilot, kEnd, kStart);
            add(QStringLiteral("experience range") + of, range.LayOutOnA4());
            rptPilotCurrencyChecks currency;
            currency.Load(pilot, kEnd);
            add(QStringLiteral("currency") + of, currency.LayOutOnA4());
            GraphWidget graph;
            DrawMonthGraph(graph, pilot, -3, 0, 6, 2024, GraphItemText(-3, 0));
            // With no device given, the printer is used for the documents it gathers, which can
            // then be checked like the other layouts.
            LinePrinter graphPrinter(nullptr);
            PrintGraphPage(graphPrinter, graph, pilot.Name());
            // The document is ended before its pages are read from Documents().
            graphPrinter.EndDoc();
            add(QStringLiteral("graph") + of, Joined(graphPrinter.Documents()));
        }
        rptPilotORV allDuty;
        allDuty.LoadForAllPilots(kEnd);
        add(QStringLiteral("duty times of all pilots"), allDuty.LayOutOnA4());
        rptPilotSummary list;
        list.Load(kEnd);
        add(QStringLiteral("pilot list"), list.LayOutOnA4());
        LinePrinter sheets(nullptr);
        sheets.setCallerPrintsCopies();
        PrintAllDutySheets(sheets, kEnd - 60, kEnd, true, 1);
        add(QStringLiteral("duty sheets"), Joined(sheets.Documents()));
        PilotPeakTimes peaks;
        // The audit prints what has been calculated here, so this has to run first and over the
        // same dates as PrintAudit().
        peaks.Calculate(GetPilotFilePaths(), kStart, kEnd);
        LinePrinter audit(nullptr);
        PrintAudit(audit, peaks, kStart, kEnd);
        add(QStringLiteral("audit"), Joined(audit.Documents()));
        for (int kind : {0, 1}) {
            rptNoruMonthTally tally;
            // 360 days before 30 June 2024 is 6 July 2023, so the tally covers twelve months, July
            // to June.
            tally.Load(kind, Month::Containing(kEnd - 360), Month::Containing(kEnd));
            add(QStringLiteral("month tally %1").arg(kind), tally.LayOutOnA4());
        }
        rptNoruDutyAndFlightTotals totals;
        totals.Load(Month::Containing(kEnd - 360), Month::Containing(kEnd));
        add(QStringLiteral("duty and flight totals"), totals.LayOutOnA4());
        rptWendrelPilotsExperienceSummary wendrel;
        wendrel.Load(kEnd, 0);
        add(QStringLiteral("Wendrel summary"), wendrel.LayOutOnA4());
        rptYallorinPilotsExperienceSummary yallorin;
        yallorin.Load(kStart, kEnd);
        add(QStringLiteral("Yallorin summary"), yallorin.LayOutOnA4());
        rptRamskellHelicoptersPilotsExperienceSummary ramskell;
        // This report is handed a ready set instead of loading one, which is why the pilots' names
        // were gathered in the loop above.
        ramskell.setDataSource(RamskellSet(names));
        add(QStringLiteral("Ramskell summary"), ramskell.LayOutOnA4());
        rptWendrelCurrencyChecks grouped;
        grouped.Load(kEnd);
        add(QStringLiteral("currency checks by base"), grouped.LayOutOnA4());
        return reports;
    }

    // The check over every report in each locale the tests use.
    void expectNoLayoutFaults() {
        // A QLocale made without arguments copies the current default, which is put back at the
        // end. The checks between are EXPECTs, so a failure does not skip that step.
        const QLocale saved;
        for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::Australia),
                                      QLocale(QLocale::German, QLocale::Germany)}) {
            // Set before the reports are loaded, because numbers and dates become text during
            // loading. German, for one, writes a decimal comma. The reports are therefore built
            // anew for each locale.
            QLocale::setDefault(locale);
            for (const NamedReport& laidOut : layOutEveryReport()) {
                // A report without pages would have no faults either, so an empty result must not
                // pass as a good one.
                EXPECT_GT(laidOut.report.PageCount(), 0) << laidOut.name.toStdString();
                const QStringList faults = ReportLayoutFaults(laidOut.report);
                // The message gives the full number of faults but lists no more than twelve, as
                // one misplaced column can repeat its fault on every row.
                EXPECT_TRUE(faults.isEmpty()) << laidOut.name.toStdString() << " in " << locale.name().toStdString()
                                              << ", " << faults.size() << " faults:\n"
                                              << faults.mid(0, 12).join(u'\n').toStdString();
            }
        }
        QLocale::setDefault(saved);
    }
};

// Words of a written PDF that overlap another word of their line, as pdftotext
// reads them, or that no text of their page holds: two texts that touch read as
// one word ("14Cons").
QStringList OverlappingWords(const LaidOutReport& report, const QString& pdf) {
    const std::vector<PdfWord> words = PdfWords(pdf);
    QStringList overlaps;
    // One set of words for each page, split at spaces as the PDF's words are. A word that belongs
    // to another page therefore does not excuse a joined one here.
    std::vector<QSet<QString>> pageWords(report.pages.size());
    for (size_t page = 0; page < report.pages.size(); ++page)
        for (const DisplayItem& item : report.pages[page].items)
            for (const QString& word : item.text.split(u' ', Qt::SkipEmptyParts)) pageWords[page].insert(word);
    // Pages in the PDF count from 1 and the vector from 0. The range is tested first, so a page
    // the layout does not have is reported and not used as an index.
    for (const PdfWord& word : words)
        if (word.page < 1 || size_t(word.page) > pageWords.size() ||
            !pageWords[size_t(word.page - 1)].contains(word.text))
            overlaps << QStringLiteral("page %1: \"%2\" is no text's word").arg(word.page).arg(word.text);
    // Starting j after i compares each pair once and no word with itself.
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[j];
            // The shared width and height of the two boxes; a negative value means a gap between
            // them.
            const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            const double lower = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
            // Up to 0.3 across is let through as rounding. Sharing more than half the lower word's
            // height counts as the same line: of two words 10 high, a shift of 4 leaves 6 and
            // counts, while a shift of 6 leaves 4 and does not.
            if (a.page == b.page && across > 0.3 && down > lower / 2)
                overlaps << QStringLiteral("page %1: \"%2\" and \"%3\"").arg(a.page).arg(a.text, b.text);
        }
    return overlaps;
}

}  // namespace

// Ordinary data shows that the layouts hold for a usual folder; the next test takes the same path
// with texts at their limits.
TEST_F(ReportLayoutsTest, NoTextOverTextOrRuleOnTheSampleOperator) {
    writeSampleOperator();
    expectNoLayoutFaults();
}

TEST_F(ReportLayoutsTest, NoTextOverTextOrRuleWithTheWidestTexts) {
    writeWideOperator();
    expectNoLayoutFaults();
}

TEST_F(ReportLayoutsTest, ThePdfsWordsStandApartAndTheShortDateIsOneWord) {
    writeWideOperator();
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // These must match the names given in layOutEveryReport() letter for letter, since nothing
    // else ties the two together.
    const QStringList checked = {
        QStringLiteral("duty times of ") + kWideName, QStringLiteral("experience of ") + kWideName,
        QStringLiteral("logbook of ") + kWideWords, QStringLiteral("audit"), QStringLiteral("duty sheets")};
    for (const NamedReport& laidOut : layOutEveryReport()) {
        if (!checked.contains(laidOut.name)) continue;
        // The name is copied first because replace() changes the string in place and the report is
        // const here.
        const QString pdf = pdfFolder.filePath(QString(laidOut.name).replace(u' ', u'_') + QStringLiteral(".pdf"));
        WriteReportPdf(laidOut.report, pdf);
        const QStringList overlaps = OverlappingWords(laidOut.report, pdf);
        EXPECT_TRUE(overlaps.isEmpty()) << laidOut.name.toStdString() << ":\n"
                                        << overlaps.mid(0, 12).join(u'\n').toStdString();
        if (laidOut.name.startsWith(QStringLiteral("duty times"))) {
            // Each date a word of its own, apart from the sign-on time after it.
            const QRegularExpression shortDate(QStringLiteral("^\\d\\d/\\d\\d/2024$"));
            int dates = 0;
            for (const PdfWord& word : PdfWords(pdf)) dates += shortDate.match(word.text).hasMatch() ? 1 : 0;
            // The range of 46 days has to give exactly 46 such words. A date that runs into the
            // time after it would not match the pattern and would lower the count.
            EXPECT_EQ(dates, 46);
        }
    }
    // The checks inside the loop are EXPECTs, so this line is reached after a failure too and
    // later tests keep their locale.
    QLocale::setDefault(saved);
}
