// The currency checks reports from the pilot's files to the PDF: the order of
// falling due with the fill values of checks without a date, the days-due texts,
// the aircraft hours block summed by hand, a pilot without checks, and the
// all-pilots checks in alert grouped by base.
#include "DateSerial.h"
#include "DaysDueText.h"
#include "PilotCurrencyCheck.h"
#include "PilotReports.h"
#include "ReportFolderFixture.h"
#include "ReportLinks.h"
#include "VbFormat.h"
#include "rptCurrencyChecks.h"

#include <gtest/gtest.h>

namespace {

// Serves as today in these tests. Days due are counted from it, so the expected texts don't depend
// on the day the tests are run.
const double kWorkDate = Serial(2024, 3, 15);

// Builds pilots in two steps: the files are written straight to the folder, then the database is
// opened and details and checks are saved through it. The reports therefore read data stored the
// way the program stores it.
class CurrencyChecksReportTest : public ReportFolderTest {
protected:
    // A pilot's files, then its checks (name, expiry text) and details through the library.
    void addPilot(const QString& name, const QString& base,
                  const std::vector<std::pair<const char*, const char*>>& checks) {
        // Times are in tenths of an hour. 5 January has 1.2 on aircraft 1, 20 January has 3.0
        // split into 2.0 on aircraft 1 and 1.0 on other aircraft, and 2 April, after the work
        // date, has 0.7 on aircraft 3. The aircraft block test adds these up by hand.
        writeDays(name, {Day(Serial(2024, 1, 5), {{dayFieldFlightTime, 12}, {dayFieldAircraft1Time, 12}}),
                         Day(Serial(2024, 1, 20),
                             {{dayFieldFlightTime, 30}, {dayFieldAircraft1Time, 20}, {dayFieldOtherAircraftTime, 10}}),
                         Day(Serial(2024, 4, 2), {{dayFieldFlightTime, 7}, {dayFieldAircraft3Time, 7}})});
        writeConfig(name, [](PilotConfigRecord& record) {
            // No checks of its own: the new pilot's required rows cleared, nothing left to upgrade.
            for (int row = 1; row <= 50; ++row)
                for (int column = 1; column <= 3; ++column) {
                    record.setCurrencyCheck(row, column, QString());
                    // The old checks have fewer rows than the current ones, so only the first 25
                    // are cleared.
                    if (row <= 25) record.setOldCurrencyCheck(row, column, QString());
                }
            record.setOldCurrencyCheckCount(1);
            record.setCurrencyChecksUpgraded(true);
            record.setAircraftTypeName(1, QStringLiteral("C206"));
            record.setStartingHours(1, 1234.5);
            // The same date as the first record, whose 1.2 hours are taken as already part of the
            // 1234.5. The overall total starts on 1 January instead and so does count that record.
            record.setStartingHoursDate(1, Serial(2024, 1, 5));
            record.setAircraftTypeName(2, QString());
            record.setAircraftTypeName(3, QStringLiteral("B200"));
            record.setStartingTotalFlightHours(2000);
            record.setStartingTotalDate(Serial(2024, 1, 1));
        });
        // The files must be complete before this, because the pilot is looked up in the database
        // opened here. Each call opens it again, so pilots can be added one after another.
        open();
        const Pilot pilot = db_.Pilots().Item(OrvVariant(name));
        PilotDetails details = pilot.Details();
        details.setFullName(name + QStringLiteral(" Fullname"));
        details.setBaseOrLocation(base);
        details.setComments(QStringLiteral("Comments of ") + name);
        details.Save();
        for (const auto& [check, expiry] : checks) {
            PilotCurrencyCheck row = pilot.CurrencyChecks()->Add(QString::fromLatin1(check));
            // The expiry is stored as text, not as a date. That is what lets a test store "soon"
            // or an empty expiry.
            row.setExpiryDate(QString::fromLatin1(expiry));
            row.Save();
        }
    }
    Pilot pilot(const QString& name) const { return db_.Pilots().Item(OrvVariant(name)); }
    // Turns a field into text so that one comparison serves all types. Null and empty text both
    // come out empty, and a double loses its decimals, so a date reads as its whole serial number.
    // A type other than these makes std::get throw.
    static QString Cell(const RecordSet& records, int row, const char* field) {
        const FieldValue& value = records.ValueAt(row, records.RequireField(QString::fromLatin1(field)));
        if (IsNull(value)) return QString();
        if (const auto* text = std::get_if<QString>(&value)) return *text;
        if (const auto* whole = std::get_if<int32_t>(&value)) return QString::number(*whole);
        return QString::number(std::get<double>(value), 'f', 0);
    }
};

}  // namespace

// The checks are added in mixed order, so the expected order can only come from the report's own
// sorting: by days due first, then by expiry date, then by name.
TEST_F(CurrencyChecksReportTest, ChecksFallDueInOrderWithTheirTexts) {
    addPilot(QStringLiteral("Ann"), QStringLiteral("Inland"),
             {{"Zulu overdue", "2024-03-10"},
              {"Text expiry", "soon"},
              {"Later", "2024-03-25"},
              {"Blank expiry", ""},
              {"Alpha overdue", "2024-03-01"},
              {"Tomorrow", "2024-03-16"},
              {"Mistyped year", "2204-03-01"},
              {"Today", "2024-03-15"}});
    rptPilotCurrencyChecks report;
    report.Load(pilot(QStringLiteral("Ann")), kWorkDate);
    const RecordSet& rows = report.Records();
    // Every overdue check gets -1, however late it is. The year 2204 gets -2 and "Now", which
    // lifts a mistyped date to the top of the list. A check without a usable date gets 32767 and
    // sorts last, with no days text. "Later" is 25 less 15 March, so 10 days.
    const struct {
        const char* check;
        const char* days;
        const char* text;
        const char* dueDate;
    } expected[] = {{"Mistyped year", "-2", "Now", "2204-03-01"},
                    {"Alpha overdue", "-1", "Now", "2024-03-01"},
                    {"Zulu overdue", "-1", "Now", "2024-03-10"},
                    {"Today", "0", "Today", "2024-03-15"},
                    {"Tomorrow", "1", "Tomorrow", "2024-03-16"},
                    {"Later", "10", "10 days", "2024-03-25"},
                    {"Blank expiry", "32767", "", ""},
                    {"Text expiry", "32767", "", "soon"}};
    // Stops here on a wrong count, since the loop below reads eight rows by number.
    ASSERT_EQ(rows.RecordCount(), 8);
    for (int r = 0; r < 8; ++r) {
        const auto& e = expected[r];
        EXPECT_EQ(Cell(rows, r, "CurrencyCheck"), QString::fromLatin1(e.check)) << r;
        EXPECT_EQ(Cell(rows, r, "DueDays"), QString::fromLatin1(e.days)) << r;
        EXPECT_EQ(Cell(rows, r, "DueDaysDescription"), QString::fromLatin1(e.text)) << r;
        EXPECT_EQ(Cell(rows, r, "DueDateDescription"), QString::fromLatin1(e.dueDate)) << r;
        EXPECT_EQ(Cell(rows, r, "DateCompleted"), QString()) << r;
    }
    // The check whose expiry reads "soon" gets a fill value as its date, while its description
    // keeps the text as typed.
    EXPECT_EQ(Cell(rows, 7, "DueDate"), QStringLiteral("2958465"));

    // Printed: the stored texts under Due Date, portrait A4.
    ShowCurrencyChecksReport(pilot(QStringLiteral("Ann")), kWorkDate);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("PILOT DETAILS & CURRENCY")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ann Fullname")));
    EXPECT_TRUE(text.contains(QStringLiteral("2204-03-01")));
    EXPECT_TRUE(text.contains(QStringLiteral("soon")));
    EXPECT_TRUE(text.contains(QStringLiteral("10 days")));
    EXPECT_LT(text.indexOf(QStringLiteral("Mistyped year")), text.indexOf(QStringLiteral("Alpha overdue")));
    EXPECT_TRUE(text.contains(QStringLiteral("Comments of Ann")));
    // The width comes first in the page size. A4 is 595 points wide in portrait and 842 in
    // landscape.
    EXPECT_TRUE(PdfPageSize(pdfs[0]).startsWith(QStringLiteral("595")));
    EXPECT_TRUE(PdfPageToPng(pdfs[0], 1, pdfFolder.filePath(QStringLiteral("currency.png"))));
}

// Days due is -1 for all four, so it can't decide the order. Delta is added before Charlie with
// the same date, so neither the order of adding nor the date alone would give the expected list.
TEST_F(CurrencyChecksReportTest, OverdueChecksComeByExpiryDateThenByName) {
    // Names in the reverse order of their expiry dates, and two alike in date added out of name order.
    addPilot(QStringLiteral("Ann"), QStringLiteral("Inland"),
             {{"Alpha late", "2024-03-10"},
              {"Delta same day", "2024-03-05"},
              {"Bravo early", "2024-03-01"},
              {"Charlie same day", "2024-03-05"}});
    rptPilotCurrencyChecks report;
    report.Load(pilot(QStringLiteral("Ann")), kWorkDate);
    const QStringList expected = {QStringLiteral("Bravo early"), QStringLiteral("Charlie same day"),
                                  QStringLiteral("Delta same day"), QStringLiteral("Alpha late")};
    const RecordSet& rows = report.Records();
    ASSERT_EQ(rows.RecordCount(), expected.size());
    for (int r = 0; r < rows.RecordCount(); ++r) {
        EXPECT_EQ(Cell(rows, r, "DueDays"), QStringLiteral("-1")) << r;
        EXPECT_EQ(Cell(rows, r, "CurrencyCheck"), expected[r]) << r;
    }
    ShowCurrencyChecksReport(pilot(QStringLiteral("Ann")), kWorkDate);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    // Compares each name with the one before it, so the printed order has to follow the order of
    // the records.
    for (qsizetype i = 1; i < expected.size(); ++i)
        EXPECT_LT(text.indexOf(expected[i - 1]), text.indexOf(expected[i])) << expected[i].toStdString();
}

TEST_F(CurrencyChecksReportTest, TheAircraftBlockIsThePilotsOwnHandSums) {
    addPilot(QStringLiteral("Bob"), QString(), {});
    const QMap<QString, QByteArray> before = FolderHashes();
    rptPilotCurrencyChecks report;
    report.Load(pilot(QStringLiteral("Bob")), kWorkDate);
    // A reference into the report's own layout, so the report has to outlive it and the caption
    // lambda built on it.
    const ReportSection& header = report.Layout().Section(QStringLiteral("ReportHeader"));
    auto caption = [&header](const char* name) { return header.Control(QString::fromLatin1(name)).caption; };
    const QString f = QStringLiteral("#,##0.0");
    EXPECT_EQ(caption("lblAircraft1"), QStringLiteral("C206           "));
    // Aircraft 2 was given an empty name, and the label falls back to a numbered one. A named
    // aircraft shows its name padded with blanks.
    EXPECT_EQ(caption("lblAircraft2"), QStringLiteral("Aircraft 2"));
    // After each starting date, the record after the work date included.
    EXPECT_EQ(caption("txtAircraft1"), FormatNumber(1234.5 + 2.0, f));
    EXPECT_EQ(caption("txtAircraft2"), FormatNumber(0.0, f));
    EXPECT_EQ(caption("txtAircraft3"), FormatNumber(0.7, f));
    EXPECT_EQ(caption("txtAircraftOther"), FormatNumber(1.0, f));
    // 2004.9 in all. The 1.2 hours of 5 January count here but not in aircraft 1's 1236.5, because
    // each figure adds only the records after its own starting date.
    EXPECT_EQ(caption("txtAircraftTotal"), FormatNumber(2000 + 1.2 + 3.0 + 0.7, f));
    EXPECT_TRUE(header.Control(QStringLiteral("txtAircraftTotal")).visible);
    EXPECT_FALSE(header.Control(QStringLiteral("txtNightVisionGoggleHours")).visible);
    EXPECT_EQ(report.Records().RecordCount(), 0);

    // No checks: the header, the block and the comments, through the link the currency window calls.
    ReportLinks links;
    InstallReportLinks(links);
    links.ShowCurrencyChecksReport(pilot(QStringLiteral("Bob")), kWorkDate);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Aircraft Hours")));
    EXPECT_TRUE(text.contains(FormatNumber(1236.5, f)));
    EXPECT_TRUE(text.contains(QStringLiteral("Comments of Bob")));
    // The column heading is printed even though there are no rows below it.
    EXPECT_TRUE(text.contains(QStringLiteral("Currency Check")));
    EXPECT_EQ(FolderHashes(), before);
}

TEST_F(CurrencyChecksReportTest, AllPilotsInAlertGroupedByBase) {
    // Ann's second check is a year away and so not in alert. Her base and Cy's differ only in case
    // and must end up in one group, while Bob has no base at all.
    addPilot(QStringLiteral("Ann"), QStringLiteral("Inland"), {{"Medical", "2024-03-20"}, {"Far off", "2025-03-20"}});
    addPilot(QStringLiteral("Bob"), QString(), {{"Base check", "2024-03-01"}});
    addPilot(QStringLiteral("Cy"), QStringLiteral("inland"), {{"Line check", "2024-03-16"}});
    const QMap<QString, QByteArray> before = FolderHashes();

    rptWendrelCurrencyChecks report;
    EXPECT_TRUE(report.Load(kWorkDate));
    ASSERT_NE(report.Shaped(), nullptr);
    const ShapedRecordset& bases = *report.Shaped();
    ASSERT_EQ(bases.Records.RecordCount(), 2);
    // An empty base gets this name, and its bracket sorts it ahead of the bases that begin with a
    // letter.
    EXPECT_EQ(Cell(bases.Records, 0, "BaseLocation"), QStringLiteral("(Unknown Location)"));
    // The base as its first record in the sorted set spells it: Cy's check falls due first.
    EXPECT_EQ(Cell(bases.Records, 1, "BaseLocation"), QStringLiteral("inland"));
    // Children run parallel to the records of the level above, so index 1 holds the checks of the
    // base in row 1.
    const RecordSet& inland = bases.Children[1].Records;
    ASSERT_EQ(inland.RecordCount(), 2);
    // Cy's check is due in 1 day and Ann's in 5, so Cy leads although his name comes later.
    EXPECT_EQ(Cell(inland, 0, "PilotName"), QStringLiteral("Cy"));  // by days due within the base
    EXPECT_EQ(Cell(inland, 1, "PilotName"), QStringLiteral("Ann"));
    EXPECT_EQ(Cell(inland, 1, "DueDaysDescription"), QStringLiteral("5 days"));

    ShowWendrelCurrencyChecksReport(kWorkDate);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("WENDREL AUSTRALIA")));
    EXPECT_TRUE(text.contains(QStringLiteral("CURRENCY REPORT")));
    EXPECT_LT(text.indexOf(QStringLiteral("(Unknown Location)")), text.indexOf(QStringLiteral("Base check")));
    EXPECT_LT(text.indexOf(QStringLiteral("Base check")), text.indexOf(QStringLiteral("inland")));
    // The grouped report formats the expiry as a date, unlike the single pilot's report, which
    // prints the stored text.
    EXPECT_TRUE(text.contains(FormatDate(Serial(2024, 3, 20), QStringLiteral("short date"))));
    EXPECT_FALSE(text.contains(QStringLiteral("Far off")));
    EXPECT_TRUE(PdfPageSize(pdfs[0]).startsWith(QStringLiteral("595")));
    EXPECT_TRUE(PdfPageToPng(pdfs[0], 1, pdfFolder.filePath(QStringLiteral("currency_grouped.png"))));

    rptWendrelCurrencyChecks nothingDue;
    // On this date the nearest expiry, 1 March 2024, is still 425 days off. Load returns false
    // when no check is in alert.
    EXPECT_FALSE(nothingDue.Load(Serial(2023, 1, 1)));
    EXPECT_EQ(FolderHashes(), before);
}

TEST_F(CurrencyChecksReportTest, AnUnreadablePilotIsNamedAndLeftOut) {
    addPilot(QStringLiteral("Ann"), QStringLiteral("Inland"), {{"Medical", "2024-03-20"}});
    writeLockedPilot(QStringLiteral("Locked"), kWorkDate);
    // The database was opened while Ann was being added, before the locked pilot's files existed,
    // so it is opened again to take them in.
    open();
    ShowWendrelCurrencyChecksReport(kWorkDate);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("Locked")));
    // The message names the pilot left out but does not stop the report: Ann's check is still
    // printed.
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(PdfText(pdfs[0]).contains(QStringLiteral("Medical")));
}
