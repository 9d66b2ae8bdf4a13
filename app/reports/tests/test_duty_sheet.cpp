// The duty and flight time sheet as printed: dates per page, the second duty and
// remark lines, the fixed texts of empty values, the GPS columns, right-aligned
// values ending at their place, and one document per copy.
#include "DutySheet.h"
#include "LinePrinter.h"
#include "PilotFiles.h"
#include "ReportFolderFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Each test writes Ann's files, prints her sheet through the recording printer and then examines
// the laid-out pages or a PDF made from them. GoogleTest builds a new fixture for each test, so
// the recorder starts empty.
class DutySheetTest : public ReportFolderTest {
protected:
    // The files must be on disk before open() and SetDataFolder(), since print() reads days and
    // configuration from that folder. The remark is stored with two trailing blanks on purpose,
    // and both GPS names are stored even when gpsUnits is 1.
    void writeAnn(const std::vector<DayRecord>& days, uint8_t gpsUnits = 1) {
        writeDays(QStringLiteral("Ann"), days);
        writeRemarks(QStringLiteral("Ann"),
                     {{Serial(2024, 1, 3), QStringLiteral("Check ride with the chief pilot  ")}});
        writeConfig(QStringLiteral("Ann"), [&](PilotConfigRecord& record) {
            record.setGPSUnits(gpsUnits);
            record.setGPSName(1, QStringLiteral("Garmin430"));
            record.setGPSName(2, QStringLiteral("KLN94"));
        });
        open();
        SetDataFolder(folder_);
    }
    // The sheet of Ann over the dates, printed on the recording printer.
    const std::vector<LaidOutReport>& print(double start, double end, bool remarks = false, int16_t copies = 1) {
        DayRecordSet days;
        EXPECT_TRUE(ReadPilotDaysReadOnly(folder_ + QStringLiteral("Ann"), days));
        // Gathering takes the day records and the configuration into the sheet, so the day files
        // can be closed before printing starts.
        const DutySheet sheet = GatherDutySheet(QStringLiteral("Ann"), days,
                                                ReadCachedPilotConfig(QStringLiteral("Ann")), start, end, remarks);
        ClosePilotDays(days);
        PrintDutySheet(recorder, sheet, start, end, remarks, copies);
        // This is the recorder's own list. A test that prints a second time first assigns a new
        // LinePrinter, so that index 0 is the new sheet, and any reference from the earlier print
        // must not be used after that.
        return recorder.Documents();
    }
    QString writePdf(const LaidOutReport& document, const QString& name) {
        QString path = pdfFolder.filePath(name);
        WriteReportPdf(document, path);
        return path;
    }
    LinePrinter recorder{nullptr};
};

}  // namespace

TEST_F(DutySheetTest, PageOneHoldsTwentyDatesAndLaterPagesTwentyFive) {
    writeAnn({Day(Serial(2024, 1, 1))});
    // 45 dates fill two pages exactly: the last date never opens a third.
    const double start = Serial(2024, 1, 1);
    // Both ends count: 1 January plus 44 is 14 February, the 45th date, which is 20 on the first
    // page and 25 on the second.
    const std::vector<LaidOutReport>& documents = print(start, start + 44);
    ASSERT_EQ(documents.size(), 1u);
    ASSERT_EQ(documents[0].PageCount(), 2);
    const QStringList first = documents[0].PageTexts(0);
    EXPECT_TRUE(first.contains(QStringLiteral("20-01-24")));
    EXPECT_FALSE(first.contains(QStringLiteral("21-01-24")));
    EXPECT_TRUE(documents[0].PageTexts(1).contains(QStringLiteral("14-02-24")));
    // The anchored pattern matches a text that is nothing but a short date. The header's dates are
    // written out in words, so the count is that of the day lines.
    EXPECT_EQ(documents[0].PageTexts(1).filter(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-24$"))).size(), 25);
    EXPECT_TRUE(documents[0].PageTexts(1).contains(QStringLiteral("Page 2")));

    const QString pdf = writePdf(documents[0], QStringLiteral("sheet.pdf"));
    EXPECT_EQ(PdfPageCount(pdf), 2);
    EXPECT_TRUE(IsLandscapeA4(PdfPageSize(pdf))) << PdfPageSize(pdf).toStdString();
    const QString page1 = PdfText(pdf, 1);
    for (const char* text :
         {"Tallowby", "Pilot: Ann", "Date Printed: Friday, 15 March 2024", "Date range: Monday, 1 January 2024",
          "to Wednesday, 14 February 2024", "INSTR. CHECKS - Due Days", "Page 1"})
        EXPECT_TRUE(page1.contains(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(PdfPageToPng(pdf, 1, pdfFolder.filePath(QStringLiteral("sheet.png"))));

    // One date more opens a third page.
    recorder = LinePrinter(nullptr);
    // The 46th date, 15 February, no longer fits the 20 + 25 places.
    EXPECT_EQ(print(start, start + 45)[0].PageCount(), 3);
}

// The day is written with no fields set and the configuration has one GPS unit. The counts compare
// whole texts, so a value such as 10.0 would not count as 0.0.
TEST_F(DutySheetTest, EmptyValuesPrintTheirFixedTexts) {
    writeAnn({Day(Serial(2024, 1, 1))});
    const QStringList texts = print(Serial(2024, 1, 1), Serial(2024, 1, 1))[0].PageTexts(0);
    // A lower bound is enough here because zero hours appear in the day's columns and in totals
    // alike.
    EXPECT_GE(texts.count(QStringLiteral("0.0")), 10);
    EXPECT_EQ(texts.count(QStringLiteral("0000")), 2);  // sign-on and sign-off
    EXPECT_EQ(texts.count(QStringLiteral("Now")), 5);   // four approaches and one GPS
    EXPECT_EQ(texts.count(QStringLiteral("--")), 1);    // the instrument check
    EXPECT_EQ(texts.count(QStringLiteral("|")), 4);
}

TEST_F(DutySheetTest, SecondDutyAndRemarkTakeLinesOfTheirOwn) {
    // Clock times are whole numbers in hours and minutes, so 600 prints as 0600, and durations are
    // in tenths of an hour, so 40 stands for 4.0. An approach flag of -1 marks the approach as
    // flown.
    writeAnn({Day(Serial(2024, 1, 2), {{dayFieldDuty1On, 600},
                                       {dayFieldDuty1Off, 1000},
                                       {dayFieldDutyTime, 40},
                                       {dayFieldDuty2On, 1400},
                                       {dayFieldDuty2Off, 1730},
                                       {dayFieldApproachILS, -1}}),
              Day(Serial(2024, 1, 3))});
    // The report is copied, so it stays valid when the recorder is replaced further down.
    const LaidOutReport sheet = print(Serial(2024, 1, 2), Serial(2024, 1, 3), true)[0];
    // Finds the first item on page one whose whole text matches. A miss records a failure and
    // returns an empty item, so the position checks that follow still run instead of reading past
    // the list.
    auto itemOf = [&](const QString& text) {
        for (const DisplayItem& item : sheet.pages[0].items)
            if (item.text == text) return item;
        ADD_FAILURE() << text.toStdString();
        return DisplayItem();
    };
    // The second duty stands on the line under the day line, under the first duty.
    const DisplayItem dayLine = itemOf(QStringLiteral("02-01-24"));
    const DisplayItem secondOn = itemOf(QStringLiteral("1400"));
    EXPECT_GT(secondOn.rect.top(), dayLine.rect.top());
    // Equal right edges, not left ones, show that both sign-on times share one right-aligned
    // column.
    EXPECT_NEAR(secondOn.rect.right(), itemOf(QStringLiteral("0600")).rect.right(), 0.5);
    EXPECT_TRUE(sheet.PageTexts(0).contains(QStringLiteral("35")));  // ILS flown that day
    // The lookup needs an exact match, so it also proves that the two trailing blanks of the
    // stored remark are dropped.
    const DisplayItem remark = itemOf(QStringLiteral("Check ride with the chief pilot"));
    // Positions are in twips from the paper's edge: 360 for the quarter inch before the printable
    // area, then the remark's own 1552.
    EXPECT_NEAR(remark.rect.left(), 360 + 1552, 0.5);

    recorder = LinePrinter(nullptr);
    EXPECT_FALSE(print(Serial(2024, 1, 2), Serial(2024, 1, 3), false)[0].PageTexts(0).contains(
        QStringLiteral("Check ride with the chief pilot")));
}

// With the start one day after the end there is no date to print, yet the sheet still has one page
// instead of none.
TEST_F(DutySheetTest, AStartAfterTheEndPrintsHeaderHeadingsAndFooterOnly) {
    writeAnn({Day(Serial(2024, 1, 1))});
    const LaidOutReport sheet = print(Serial(2024, 1, 5), Serial(2024, 1, 4))[0];
    ASSERT_EQ(sheet.PageCount(), 1);
    EXPECT_TRUE(sheet.PageTexts(0).contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(sheet.PageTexts(0).contains(QStringLiteral("DUTY")));
    EXPECT_TRUE(sheet.PageTexts(0).filter(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-24$"))).isEmpty());
}

// With one unit only the GPSn column appears. A second unit adds a column for each named GPS,
// headed by the first five characters: Garmin430 becomes Garmi and KLN94 fits as it is. The two
// columns push the right edge of GPSn from 14404 to 15520 twips.
TEST_F(DutySheetTest, GpsColumnsFollowTheUnitsAndRightAlignedValuesEndAtTheirPlace) {
    const struct {
        uint8_t units;
        QStringList headings;
        int gpsnRight;
    } cases[] = {{1, {QStringLiteral("GPSn")}, 14404},
                 {2, {QStringLiteral("Garmi"), QStringLiteral("KLN94"), QStringLiteral("GPSn")}, 15520}};
    for (const auto& c : cases) {
        // Each pass rewrites Ann's files and opens them again, so the second pass has to see the
        // new unit count and not the configuration of the first.
        writeAnn({Day(Serial(2024, 1, 1), {{dayFieldDuty1On, 730}, {dayFieldDutyTime, 105}})}, c.units);
        recorder = LinePrinter(nullptr);
        const QString pdf =
            writePdf(print(Serial(2024, 1, 1), Serial(2024, 1, 1))[0], QStringLiteral("gps%1.pdf").arg(c.units));
        const std::vector<PdfWord> words = PdfWords(pdf);
        // Returns the right edge of the first word with this text, in points. A missing word
        // records a failure and gives 0, which then fails the position check as well.
        auto rightOf = [&](const QString& text) {
            for (const PdfWord& word : words)
                if (word.text == text) return word.xMax;
            ADD_FAILURE() << text.toStdString();
            return 0.0;
        };
        for (const QString& heading : c.headings) EXPECT_GT(rightOf(heading), 0) << heading.toStdString();
        // Finding Garmi as a word is not enough, so this makes sure the longer name appears
        // nowhere in the PDF.
        EXPECT_FALSE(PdfText(pdf).contains(QStringLiteral("Garmin")));
        // x in points from the paper's edge: the printable area starts a quarter inch in.
        auto point = [](int twips) { return (360 + twips) / 20.0; };
        // There are 20 twips to a point, so a value ending at 1896 twips is expected at (360 +
        // 1896) / 20 = 112.8 points. The tolerance of one point allows for the glyphs' own side
        // space.
        EXPECT_NEAR(rightOf(QStringLiteral("GPSn")), point(c.gpsnRight), 1.0);
        EXPECT_NEAR(rightOf(QStringLiteral("0730")), point(1896), 1.0);
        EXPECT_NEAR(rightOf(QStringLiteral("10.5")), point(2941), 1.0);
        EXPECT_NEAR(rightOf(QStringLiteral("Chk")), point(8738), 1.0);
    }
}

// The two fields get different values, 2 and 5, so that printing one field in both columns or
// swapping them would show.
TEST_F(DutySheetTest, NightTakeOffsAndLandingsEachPrintTheirOwnField) {
    writeAnn({Day(Serial(2024, 1, 1), {{dayFieldNightTakeOffs, 2}, {dayFieldNightLandings, 5}})});
    const LaidOutReport sheet = print(Serial(2024, 1, 1), Serial(2024, 1, 1))[0];
    // The starting value of -1 cannot be a position on the page, so the assertion after the loop
    // fails if the day line was not found.
    double dayLineTop = -1;
    for (const DisplayItem& item : sheet.pages[0].items)
        if (item.text == QStringLiteral("01-01-24")) dayLineTop = item.rect.top();
    ASSERT_GE(dayLineTop, 0);
    // The day's figure ends at its column's place; its window's total follows.
    auto endingAt = [&](int twips) {
        // Looks for text on the day line whose right edge lies within 1.5 twips of the wanted
        // place. Matching by place and not by text matters because the same figure also appears in
        // the totals. An empty result means nothing ends there.
        for (const DisplayItem& item : sheet.pages[0].items)
            if (item.kind == DisplayItem::Kind::Text && item.rect.top() == dayLineTop &&
                std::abs(item.rect.right() - (360 + twips)) < 1.5)
                return item.text;
        return QString();
    };
    EXPECT_EQ(endingAt(10398), QStringLiteral("2"));
    EXPECT_EQ(endingAt(11142), QStringLiteral("5"));
}

TEST_F(DutySheetTest, EachCopyIsADocumentFromPageOne) {
    writeAnn({Day(Serial(2024, 1, 1))});
    // 1 January to 20 February is 51 dates, so each copy runs over several pages and the second
    // copy has to start its page numbers again.
    const std::vector<LaidOutReport>& documents = print(Serial(2024, 1, 1), Serial(2024, 2, 20), false, 2);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].PageCount(), documents[1].PageCount());
    EXPECT_EQ(documents[0].PageTexts(0), documents[1].PageTexts(0));
    EXPECT_TRUE(documents[1].PageTexts(0).contains(QStringLiteral("Page 1")));
}
