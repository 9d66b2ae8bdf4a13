// orv-print's reports over every pilot of a sample operator: each written as PDF
// with the folder left as it was, and the audit's figures of each pilot against
// figures worked out here from the raw day files.
#include "PdfTools.h"
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace {

ToolRun RunPrint(const QStringList& arguments) { return RunTool(QStringLiteral(ORV_PRINT_PATH), arguments); }

// Google Test builds a new fixture for each test, so each starts from its own freshly written
// sample: three pilots, one year of days ending 2024-06-30. The seed is fixed, and so is the date
// the tool takes for today. PDFs go beside the data folder, not into it, so they never show up in
// the before and after comparison of its bytes.
class OrvPrintAllPilotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("data"));
        ASSERT_EQ(RunSample({QStringLiteral("--data"), data, QStringLiteral("--pilots"), QStringLiteral("3"),
                             QStringLiteral("--years"), QStringLiteral("1"), QStringLiteral("--end"),
                             QStringLiteral("2024-06-30"), QStringLiteral("--seed"), QStringLiteral("1")})
                      .exitCode,
                  0);
    }
    // Under the locale given, or the test pass's when none is.
    ToolRun print(const QString& report, const QStringList& more, const QString& locale = {}) {
        // The PDF is named after the report alone, so a second run of the same report replaces the
        // first one's file. A test must read the text of one run before it starts the next, as the
        // two month-tally cases do.
        const QStringList arguments = QStringList{QStringLiteral("--data"),   data,
                                                  QStringLiteral("--report"), report,
                                                  QStringLiteral("--today"),  QStringLiteral("2024-07-01"),
                                                  QStringLiteral("--out"),    out(report)} +
                                      more;
        return locale.isEmpty() ? RunPrint(arguments) : RunToolIn(locale, QStringLiteral(ORV_PRINT_PATH), arguments);
    }
    QString out(const QString& report) const { return dir.filePath(report + QStringLiteral(".pdf")); }
    QTemporaryDir dir;
    QString data;
};

// The audit values of a pilot, worked out from its raw days as the audit defines them.
struct ExpectedAudit {
    // The Tenths values are tenths of an hour, 85 for 8.5 hours. The two clock times are hhmm read
    // as a number, so 0730 is held as 730 and needs its leading zero back before it is compared.
    int earlyOn = 0, lateOff = 0, peakDayTenths = 0, daysOff = 0, instrument90Tenths = 0, nightTakeOffs = 0, ils = 0;
};

// One pass over the days fills windows of different length that all finish on end. For 2024-01-01
// to 2024-06-30 the range is 182 days, the 90-day window opens on 2 April and the 35-day one on 27
// May. The last two tests stand outside the range check because in a short range they must reach
// back before start.
ExpectedAudit WorkOut(const std::map<int, RawDay>& days, int start, int end) {
    ExpectedAudit audit;
    bool anyDuty = false;
    int dutyDays = 0;
    // Both ends count: 1 January to 30 June of a leap year gives 182, not 181.
    const int m = end - start + 1;
    int latestIls = 0;
    for (const auto& [date, day] : days) {
        if (date > end) continue;
        if (date >= start) {
            if (day.field[7] > 0) {
                ++dutyDays;
                // The first duty day sets the value outright. Starting the minimum from the
                // initial 0 would leave it at 0 whatever the days hold.
                audit.earlyOn = anyDuty ? std::min(audit.earlyOn, day.field[3]) : day.field[3];
                anyDuty = true;
            }
            // Latest time and peak are taken over every recorded day of the range, on duty or not;
            // a day holding zeros cannot raise a maximum.
            audit.lateOff = std::max({audit.lateOff, day.field[4], day.field[6]});
            audit.peakDayTenths = std::max(audit.peakDayTenths, day.field[7]);
        }
        if (date > end - 90) audit.instrument90Tenths += day.field[14];
        // Since end - m is start - 1, this window covers exactly the dates of the range.
        if (date > end - m) audit.nightTakeOffs += day.field[16];
        if (date > end - 35 && day.field[8] != 0) latestIls = std::max(latestIls, date);
    }
    // Duty days are subtracted from the length of the range, so a date with no entry in the map
    // counts as a day off too.
    audit.daysOff = m - dutyDays;
    // Days left of a 35-day validity: 35 when the latest one is on end itself, 1 when it is 34
    // days earlier, 0 when the window holds none. A latestIls of 0 means none was found.
    audit.ils = latestIls ? 35 - (end - latestIls) : 0;
    return audit;
}

}  // namespace

// The audit of the first half of 2024: each pilot's line against the figures worked out
// from the raw days, hours with the decimal point given and hhmm times as four digits.
void ExpectAuditRows(const QString& text, const QString& data, const QString& point) {
    // The ASSERT checks return from this helper only, not from the calling test, which goes on to
    // its later checks. Seven of the 17 columns are compared; the others are only counted.
    const QStringList names = RawPilotNames(data);
    ASSERT_EQ(names.size(), 3);
    // 85 tenths become "8.5", or "8,5" when the point given is a comma.
    auto hours = [&point](int tenths) { return QString::number(tenths / 10.0, 'f', 1).replace(u'.', point); };
    for (const QString& name : names) {
        const ExpectedAudit expected = WorkOut(ReadRawDays(data, name), DateSerialOf(QStringLiteral("2024-01-01")),
                                               DateSerialOf(QStringLiteral("2024-06-30")));
        // Stays empty when no line starts with the name, and the count of 17 below then fails with
        // the name in its message. The space after the name keeps a longer name with the same
        // beginning from matching, and cutting the name off first keeps spaces inside it from
        // shifting the columns.
        QString line;
        for (const QString& each : text.split(u'\n'))
            if (each.startsWith(name + u' ')) line = each.mid(name.size());
        const QStringList values = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        ASSERT_EQ(values.size(), 17) << name.toStdString() << ": " << line.toStdString();
        EXPECT_EQ(values[0], QStringLiteral("%1").arg(expected.earlyOn, 4, 10, QChar(u'0'))) << name.toStdString();
        EXPECT_EQ(values[1], QStringLiteral("%1").arg(expected.lateOff, 4, 10, QChar(u'0'))) << name.toStdString();
        EXPECT_EQ(values[2], hours(expected.peakDayTenths)) << name.toStdString();
        EXPECT_EQ(values[5], QString::number(expected.daysOff)) << name.toStdString();
        EXPECT_EQ(values[9], hours(expected.instrument90Tenths)) << name.toStdString();
        EXPECT_EQ(values[11], QString::number(expected.nightTakeOffs)) << name.toStdString();
        EXPECT_EQ(values[13], QString::number(expected.ils)) << name.toStdString();
    }
}

TEST_F(OrvPrintAllPilotsTest, TheAuditAgreesWithFiguresWorkedOutFromTheRawDays) {
    const auto before = FolderBytes(data);
    const ToolRun run = print(QStringLiteral("audit"), {QStringLiteral("--from"), QStringLiteral("2024-01-01"),
                                                        QStringLiteral("--to"), QStringLiteral("2024-06-30")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(out(QStringLiteral("audit")));
    EXPECT_TRUE(text.contains(QStringLiteral("Conducted: Monday, 1 July 2024")));
    // This run has the test pass's own locale, so the expected point goes through ToolHoursText,
    // whereas the German test can name the comma outright.
    ExpectAuditRows(text, data, ToolHoursText(QStringLiteral(".")));
    EXPECT_EQ(FolderBytes(data), before);
}

// A German desktop: hours carry its decimal comma, every other figure reads as in any
// locale, and no figure is garbled (a digit lost to a comma, two commas in one).
TEST_F(OrvPrintAllPilotsTest, TheAuditPrintedUnderAGermanDesktopReadsRight) {
    if (!LocaleInstalled(QStringLiteral("de_DE.UTF-8"))) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const ToolRun run = print(
        QStringLiteral("audit"),
        {QStringLiteral("--from"), QStringLiteral("2024-01-01"), QStringLiteral("--to"), QStringLiteral("2024-06-30")},
        QStringLiteral("de_DE.UTF-8"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(out(QStringLiteral("audit")));
    ExpectAuditRows(text, data, QStringLiteral(","));
    // Picks the tokens made of digits, commas and points that begin with a digit. Of these "8,5"
    // and "182" are clean, while "8.5", "8," and "1,234,5" fail. "30.06.24" is passed over for its
    // two points and "1." as the day of a written date.
    const QRegularExpression figure(QStringLiteral("^[0-9][0-9,.]*$"));
    const QRegularExpression clean(QStringLiteral("^[0-9]+(,[0-9]+)?$"));
    const QRegularExpression germanDay(QStringLiteral("^[0-9]{1,2}\\.$"));
    int figures = 0;
    for (const QString& token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // Dates ("30.06.24", "1. Juli 2024") are the locale's own; every other figure is
        // whole digits or one comma.
        if (!figure.match(token).hasMatch() || token.count(u'.') == 2 || germanDay.match(token).hasMatch()) continue;
        ++figures;
        EXPECT_TRUE(clean.match(token).hasMatch()) << token.toStdString();
    }
    // Three pilots with 17 values each make 51, so the loop must have met more figures than that.
    // Without this bound a page whose text held no figures would pass unnoticed.
    EXPECT_GT(figures, 17 * 3);
}

TEST_F(OrvPrintAllPilotsTest, WritesEachReportOverEveryPilotAndLeavesTheFolderAlone) {
    const auto before = FolderBytes(data);
    const QStringList range = {QStringLiteral("--from"), QStringLiteral("2024-04-01"), QStringLiteral("--to"),
                               QStringLiteral("2024-06-30")};
    // Each title is a text expected in that report's PDF. The month-tally runs differ only in
    // --kind, and their titles show that the option chose the right table.
    const struct {
        const char* report;
        QStringList options;
        const char* title;
    } cases[] = {
        {"pilot-list", {QStringLiteral("--from"), QStringLiteral("2024-06-30")}, "PILOT SUMMARY"},
        {"duty-sheets", range + QStringList{QStringLiteral("--remarks"), QStringLiteral("yes")},
         "INSTR. CHECKS - Due Days"},
        {"month-tally", range + QStringList{QStringLiteral("--kind"), QStringLiteral("1")}, "DUTY EXTENSIONS"},
        {"month-tally", range, "NIGHT SHIFTS NOT AVAILABLE DUE TO 40 HOUR RULE"},
        {"duty-flight-totals", range, "TOTAL STRATAVANE"},
        {"experience-summary-wendrel", {QStringLiteral("--from"), QStringLiteral("2024-06-30")}, "(Brought Fwd)"},
        {"experience-summary-yallorin", range, "YALLORIN"},
    };
    for (const auto& c : cases) {
        const ToolRun run = print(QString::fromLatin1(c.report), c.options);
        ASSERT_EQ(run.exitCode, 0) << c.report << ": " << run.err.toStdString();
        const QString text = PdfText(out(QString::fromLatin1(c.report)));
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title))) << c.report;
        for (const QString& name : RawPilotNames(data))
            EXPECT_TRUE(text.contains(name)) << c.report << name.toStdString();
        // Text can be extracted from a page that does not draw, so page 1 is rendered to an image
        // as well.
        EXPECT_TRUE(
            PdfPageToPng(out(QString::fromLatin1(c.report)), 1, dir.filePath(QString::fromLatin1(c.report) + ".png")));
    }
    // Each pilot's sheet of 91 days takes at least page 1 of 20 dates, then 25 a page: 4 pages.
    EXPECT_GE(PdfPageCount(out(QStringLiteral("duty-sheets"))), 3 * 4);
    EXPECT_EQ(FolderBytes(data), before);
}

TEST_F(OrvPrintAllPilotsTest, RefusesAPilotOrMoreThanTwelveMonths) {
    // January 2023 to January 2024 touches 13 calendar months, one too many. Status 2 is the
    // answer to arguments the tool will not take.
    EXPECT_EQ(print(QStringLiteral("month-tally"), {QStringLiteral("--from"), QStringLiteral("2023-01-01"),
                                                    QStringLiteral("--to"), QStringLiteral("2024-01-31")})
                  .exitCode,
              2);
    // One month is well within the limit, so the refusal can only come from naming a pilot for a
    // report that covers every one of them.
    EXPECT_EQ(print(QStringLiteral("audit"),
                    {QStringLiteral("--pilot"), RawPilotNames(data).first(), QStringLiteral("--from"),
                     QStringLiteral("2024-01-01"), QStringLiteral("--to"), QStringLiteral("2024-01-31")})
                  .exitCode,
              2);
    EXPECT_EQ(print(QStringLiteral("month-tally"),
                    {QStringLiteral("--kind"), QStringLiteral("7"), QStringLiteral("--from"),
                     QStringLiteral("2024-01-01"), QStringLiteral("--to"), QStringLiteral("2024-01-31")})
                  .exitCode,
              2);
}
