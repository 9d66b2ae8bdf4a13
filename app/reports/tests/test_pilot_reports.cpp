// A pilot's reports from the Reports command to the PDF: the prompt, the logbook
// and the summary of experience as printed, the printer check, the one printing
// message, and a data folder that no report changes.
#include "DateSerial.h"
#include "PilotReports.h"
#include "PrintDialogs.h"
#include "Printers.h"
#include "ReportFolderFixture.h"
#include "frmPrint.h"
#include "rptPilotExperienceSummary.h"
#include "rptPilotLogbook.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPrinter>
#include <QTimer>

namespace {

// Thirty-six characters, more than the pilot-in-command column can show, so the logbook has to cut
// the name and end it with "...".
const char* const kLongName = "Bartholomew Featherstonehaugh-Smythe";

// Puts one pilot, Ann Smith, into the folder fixture. A test writes her files, opens the database,
// runs a report and then compares what the inherited pdfs, previews and prompts have collected.
class PilotReportsTest : public ReportFolderTest {
protected:
    // The rows are chosen for their edge cases. The second value of a row is its place within the
    // day: the two entries of 2 January are written as 2 and then 1, so the file's order is not
    // the order to print. The third is the aircraft number: 2 is the one expected under
    // multi-engine, and 9 is missing from the table of 1 to 3. The hours 1.5, 2.0, 1.2, 0.8 and
    // 3.0 differ so that a test can find an entry by its number.
    void writeSamplePilot(bool certification, int16_t totalling = 0) {
        writeAircraft({{1, "VH-ABC", "C206", 0, 0}, {2, "VH-TWN", "B200", 1, 1}, {3, "VH-OLD", "PA31", 1, 0}});
        writePilot(
            QStringLiteral("Ann Smith"),
            {{Serial(2023, 12, 30), 1, 2, 0, 0, 0, 0, 1.5f, 0.5f, 0, 0, 0.7f, 0, 0, kLongName, "Crew", "Coastal run"},
             {Serial(2024, 1, 2), 2, 1, 0, 0, 0, 0, 2.0f, 0, 0, 0, 0, 0, 1.0f, "Self", "", "Second of the day"},
             {Serial(2024, 1, 2), 1, 1, 0, 0, 0, 0, 1.2f, 0, 0, 0, 0, 0, 0, "Self", "",
              "First of the day with details long enough to need several lines in their column of the page"},
             {Serial(2024, 1, 9), 3, 9, 0, 0, 0, 0, 0.8f, 0, 0, 0, 0, 0, 0, "Self", "", "Aircraft since removed"},
             {Serial(2024, 2, 20), 1, 3, 0, 0, 0, 0, 3.0f, 0, 0, 0, 0, 0, 0, "Self", "", "Outside the range"}});
        // The reference date lies before the first entry. The summary prints it as the "From:"
        // date when it brings past hours forward, which the totalling value helps to decide.
        writeConfig(QStringLiteral("Ann Smith"), [&](PilotConfigRecord& record) {
            record.setInstructorTitle(1, QStringLiteral("Check"));
            record.setPastExperienceHoursTotalling(totalling);
            record.setPastExperienceReferenceDate(Serial(2023, 6, 30));
        });
        // The files have to be on disk before this, since ann() finds the pilot in db_. The
        // certification flag is saved through the pilot's own settings, so it has to come after.
        open();
        PilotSettings settings = ann().Settings();
        settings.setDisplayReportCertification(certification);
        settings.Save();
    }
    // Looks the name up anew on each call instead of keeping a Pilot, so a test that writes and
    // opens the folder again does not go on with a pilot from the earlier load.
    Pilot ann() const { return db_.Pilots().Item(OrvVariant(QStringLiteral("Ann Smith"))); }
};

}  // namespace

// Of the five entries, the four from 30 December to 9 January fall in the range and the one of 20
// February does not. The range crosses a year end, so an order by day and month without the year
// would put the December entry last.
TEST_F(PilotReportsTest, TheLogbookPrintsEachEntryInDateAndEntryOrderAcrossAYearEnd) {
    writeSamplePilot(true);
    ShowLogbookReport(ann(), Serial(2023, 12, 1), Serial(2024, 1, 31));
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("YR 2023")));
    EXPECT_TRUE(text.contains(QStringLiteral("LOGBOOK")));
    EXPECT_TRUE(text.contains(QStringLiteral("Friday, 1 December 2023 - Wednesday, 31 January 2024")));
    EXPECT_FALSE(text.contains(QStringLiteral("Outside the range")));
    // This searches the whole text for a substring, so sample hours that print as 10.0 would match
    // as well; keep that in mind when changing the hours in writeSamplePilot().
    EXPECT_FALSE(text.contains(QStringLiteral("0.0")));  // zeros print blank
    const qsizetype first = text.indexOf(QStringLiteral("First of the day"));
    const qsizetype second = text.indexOf(QStringLiteral("Second of the day"));
    EXPECT_LT(text.indexOf(QStringLiteral("Coastal run")), first);
    EXPECT_LT(first, second);
    EXPECT_TRUE(text.contains(QStringLiteral("I, Ann Smith, certify that the above entries has been checked")));
    // The page total is counted from the written file, so the footer is held to the real number of
    // pages and not to a fixed one that a font could change.
    const int pages = PdfPageCount(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 1 of %1").arg(pages)));
    EXPECT_TRUE(PdfPageSize(pdfs[0]).contains(QStringLiteral("A4")));
    EXPECT_TRUE(PdfPageToPng(pdfs[0], 1, pdfFolder.filePath(QStringLiteral("logbook.png"))));

    // The multi-engine entry's hours lie under the multi-engine command column (rules 12,331 .. 12,784),
    // the single-engine ones under single-engine command (8,713 .. 9,167); x in points from the paper's edge.
    const std::vector<PdfWord> words = PdfWords(pdfs[0]);
    // Turns a position in the report's design into one on paper: 700 twips of left margin are
    // added, and 20 twips make a point. The column from 12,331 to 12,784 thus runs from 651.55 to
    // 674.2 points.
    auto column = [](double twips) { return (700 + twips) / 20.0; };
    // The position checks sit inside conditions and would pass without a word if nothing matched.
    // These flags, tested after the loop, make sure that all three cases were met.
    bool sawMultiEngine = false, sawLongName = false, sawRemovedAircraft = false;
    for (const PdfWord& word : words) {
        // Each word reading 1.5 has to lie in this column, a printed total included. That holds
        // because the sample has a single multi-engine entry within the range.
        if (word.text == QStringLiteral("1.5")) {
            sawMultiEngine = true;
            EXPECT_GT(word.xMin, column(12331));
            EXPECT_LT(word.xMax, column(12784));
        }
        if (word.text == QStringLiteral("0.8")) {  // its aircraft left the table: single-engine, blank type
            sawRemovedAircraft = true;
            EXPECT_GT(word.xMin, column(8713));
            EXPECT_LT(word.xMax, column(9167));
        }
        if (word.text.endsWith(QStringLiteral("..."))) {
            sawLongName = true;
            EXPECT_LT(word.xMax, column(2976));  // inside the pilot-in-command column
        }
    }
    EXPECT_TRUE(sawMultiEngine && sawLongName && sawRemovedAircraft);
    // Stops the test here if no preview was recorded, since the next check indexes the first one.
    ASSERT_EQ(previews.size(), 1u);
    // The long details wrapped onto further lines of the same entry.
    EXPECT_TRUE(previews[0].PageTexts(0).contains(QStringLiteral("First of the day with details long")) ||
                previews[0].PageTexts(0).filter(QStringLiteral("First of the day")).value(0).size() < 60);
}

TEST_F(PilotReportsTest, WithoutCertificationTheFooterIsEmpty) {
    writeSamplePilot(false);
    ShowLogbookReport(ann(), Serial(2024, 1, 1), Serial(2024, 1, 31));
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_FALSE(PdfText(pdfs[0]).contains(QStringLiteral("certify")));
    // The year heading shows that text was read from the PDF at all; without it, the missing
    // certificate above could also mean an unreadable page.
    EXPECT_TRUE(PdfText(pdfs[0]).contains(QStringLiteral("YR 2024")));
}

TEST_F(PilotReportsTest, TheSummaryOfExperienceTotalsWhatItPrints) {
    // Past hours are brought forward in one of the four combinations: totalling 0 without a date
    // range. Totalling 1 or a start date is enough to leave the line out.
    const struct {
        int16_t totalling;
        bool range;
        bool broughtForward;
    } cases[] = {{0, false, true}, {1, false, false}, {0, true, false}, {1, true, false}};
    for (const auto& c : cases) {
        // Writes and opens the same pilot again with this case's totalling. The two lists are then
        // emptied, so that the count of one PDF holds for this case alone.
        writeSamplePilot(false, c.totalling);
        previews.clear();
        pdfs.clear();
        // The end date comes before the start date here, the reverse of ShowLogbookReport(). A
        // start of 0 stands for no range and gives the "Date as at:" form.
        ShowExperienceSummaryReport(ann(), Serial(2024, 1, 31), c.range ? Serial(2024, 1, 1) : 0);
        ASSERT_EQ(pdfs.size(), 1);
        const QString text = PdfText(pdfs.last());
        EXPECT_EQ(text.contains(QStringLiteral("(Brought")), c.broughtForward) << c.totalling << c.range;
        EXPECT_TRUE(text.contains(c.range ? QStringLiteral("Date Range:") : QStringLiteral("Date as at:")));
        if (c.broughtForward) {
            EXPECT_TRUE(text.contains(QStringLiteral("From: 30/6/23")));
        }
        EXPECT_TRUE(text.contains(QStringLiteral("SUMMARY OF EXPERIENCE")));

        // The grand total equals the sum of the printed lines' totals.
        rptPilotExperienceSummary report;
        // Loads the report a second time with the same arguments, because showing it gives no
        // access to its records or layout. The figures found here are then looked up in the PDF's
        // text.
        report.Load(ann(), Serial(2024, 1, 31), c.range ? Serial(2024, 1, 1) : 0);
        const RecordSet& records = report.Records();
        double sum = 0;
        for (int r = 0; r < records.RecordCount(); ++r)
            sum += std::get<QString>(records.ValueAt(r, records.FindField(QStringLiteral("TotalTime")))).toDouble();
        const QString grand = report.Layout()
                                  .Section(QStringLiteral("Section5"))
                                  .Control(QStringLiteral("txtGrandTotalFlyingHours"))
                                  .caption;
        // Half a tenth allows for binary fractions in the sum, while a grand total that is off by
        // a whole tenth still fails.
        EXPECT_NEAR(grand.toDouble(), sum, 0.05) << c.totalling << c.range;
        EXPECT_TRUE(text.contains(grand));
    }
}

TEST_F(PilotReportsTest, TheSummaryOfExperiencesRulesAcrossEndAtTheTablesOuterRules) {
    writeSamplePilot(false);
    rptPilotExperienceSummary report;
    report.Load(ann(), Serial(2024, 1, 31), 0);
    const LaidOutReport laidOut = report.LayOutOnA4();
    ASSERT_FALSE(laidOut.pages.empty());
    // The starting values lie outside any page, so the first upright rule replaces both. Should no
    // upright rule be found, they stay, and the comparisons below fail instead of passing by
    // default.
    double outerLeft = 1e9, outerRight = -1e9;
    std::vector<QLineF> across;
    for (const DisplayItem& item : laidOut.pages[0].items) {
        if (item.kind != DisplayItem::Kind::Line) continue;
        const QLineF line = item.Line();
        // An exact comparison with 0 picks the upright rules, which give the table's outer edges.
        // Those with dy of 0 are collected for the check, and a slanting line would count as
        // neither.
        if (line.dx() == 0) {
            outerLeft = std::min(outerLeft, line.x1());
            outerRight = std::max(outerRight, line.x1());
        } else if (line.dy() == 0) {
            across.push_back(line);
        }
    }
    ASSERT_FALSE(across.empty());
    // A rule across that starts or ends outside the table reads as a second rule beside its edge.
    for (const QLineF& line : across) {
        // The smaller and larger x are taken because a line may be drawn from right to left. The
        // height goes into the message to tell which rule is at fault.
        EXPECT_GE(std::min(line.x1(), line.x2()), outerLeft) << line.y1();
        EXPECT_LE(std::max(line.x1(), line.x2()), outerRight) << line.y1();
    }
}

TEST_F(PilotReportsTest, NoPrinterShowsOnlyItsMessageForEveryReport) {
    writeSamplePilot(false);
    SetPrinterInstalledOverride(false);
    // No timer is queued here to answer frmPrint, so DoPrint() has to give its message and return
    // before it opens the prompt. Report numbers 0 to 4 make the five messages expected below.
    for (int32_t report = 0; report <= 4; ++report) PilotReports().DoPrint(ann(), report, Serial(2024, 1, 15));
    // The override is lifted before the first ASSERT, which would leave the test on failure and
    // let later tests run as if without a printer.
    SetPrinterInstalledOverride(std::nullopt);
    ASSERT_EQ(prompts.messages.size(), 5u);
    for (const MessageRequest& message : prompts.messages) {
        EXPECT_EQ(message.text, QStringLiteral("There is no printer installed."));
        EXPECT_EQ(message.title, QStringLiteral("Printing"));
    }
    EXPECT_TRUE(previews.empty());
}

TEST_F(PilotReportsTest, ThePromptStartsTheReportOnOkAndNothingOnCancel) {
    writeSamplePilot(false);
    const struct {
        int32_t report;
        bool ok;
        const char* title;
        bool previews;
    } cases[] = {{1, true, "Logbook", true},
                 {1, false, "Logbook", false},
                 {2, true, "Summary of Experience", true},
                 {3, true, "Summary of Experience (Date Range)", true},
                 {0, true, "Stratavane", true},
                 {4, true, "Pilot Details & Currency", true}};
    for (const auto& c : cases) {
        previews.clear();
        QString title;
        // DoPrint() blocks in the modal prompt, so the answer has to be queued beforehand. The
        // timer fires once the prompt runs its event loop, while the captured locals are still
        // alive.
        QTimer::singleShot(0, [&] {
            auto* prompt = qobject_cast<frmPrint*>(QApplication::activeModalWidget());
            // A failed ASSERT inside the lambda leaves the lambda and not the test. The title is
            // read before the click because the click ends the prompt.
            ASSERT_NE(prompt, nullptr);
            title = prompt->windowTitle();
            if (c.ok)
                prompt->ClickOK();
            else
                prompt->ClickCancel();
        });
        PilotReports().DoPrint(ann(), c.report, Serial(2024, 1, 15));
        EXPECT_EQ(title, QString::fromLatin1(c.title));
        // The prompt's title alone does not show that the right button took effect; the number of
        // previews does, with one after OK and none after Cancel.
        EXPECT_EQ(previews.size(), c.previews ? 1u : 0u) << c.report;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(PilotReportsTest, AFailedExportClosesThePreviewWithTheOnePrintingMessage) {
    writeSamplePilot(false);
    // The handler acts as the user inside the preview. The folder in the path does not exist, so
    // the export fails and closes the session, and printing from the closed session is then
    // refused without a second message.
    onPreview = [](ReportPreviewSession& session) {
        EXPECT_FALSE(session.ExportPdf(QStringLiteral("/nonexistent-folder/out.pdf")));
        EXPECT_TRUE(session.Closed());
        EXPECT_FALSE(session.Print());
    };
    ShowLogbookReport(ann(), Serial(2024, 1, 1), Serial(2024, 1, 31));
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The text after the colon gives the cause, which may differ between systems, so the
    // comparison ends there.
    EXPECT_TRUE(prompts.messages[0].text.startsWith(
        QStringLiteral("An error occured while attempting to print, please check your printer settings: ")));
}

TEST_F(PilotReportsTest, CopiesGoBesideTheChosenFileAndLetterPaperIsRefused) {
    writeSamplePilot(false);
    const QString chosen = pdfFolder.filePath(QStringLiteral("out.pdf"));
    bool letter = false;
    SetNoPrintServerOverride(true);
    // Stands in for the print dialog: it sets the output file and asks for two copies, and
    // returning true accepts. The flag letter is captured by reference, so changing it later
    // switches the paper without a new responder.
    SetPrintDialogResponder([&](QPrinter& printer, const PrintDialogOptions&, int& copies) {
        printer.setOutputFileName(chosen);
        if (letter) printer.setPageSize(QPageSize(QPageSize::Letter));
        copies = 2;
        return true;
    });
    onPreview = [](ReportPreviewSession& session) { session.Print(); };
    ShowLogbookReport(ann(), Serial(2023, 12, 1), Serial(2024, 1, 31));
    // The first copy takes the chosen name and the second gets " (2)" before the extension. Both
    // must have as many pages as the PDF the fixture exported from the same preview.
    for (const QString& file : {chosen, pdfFolder.filePath(QStringLiteral("out (2).pdf"))}) {
        EXPECT_EQ(PdfPageCount(file), PdfPageCount(pdfs.last())) << file.toStdString();
        EXPECT_TRUE(PdfText(file, 1).contains(QStringLiteral("Page: 1 of")));
    }
    // The copies are files of their own, so the printer's own count has to stay at 1.
    EXPECT_EQ(ProgramPrinter().copyCount(), 1);
    EXPECT_TRUE(prompts.messages.empty());

    letter = true;
    // The first run left this file behind. It is removed so that finding it later could only mean
    // that the refused run wrote it.
    QFile::remove(chosen);
    ShowLogbookReport(ann(), Serial(2023, 12, 1), Serial(2024, 1, 31));
    // The responder, the override and the Letter size would outlast this test, so they are put
    // back before the ASSERT below can leave it. Letter is 11 inches on its long side and A4 about
    // 11.7, which is why the logbook no longer fits across.
    SetPrintDialogResponder({});
    ClearNoPrintServerOverride();
    ProgramPrinter().setPageSize(QPageSize(QPageSize::A4));
    EXPECT_FALSE(QFile::exists(chosen));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.endsWith(QStringLiteral("Report width is larger than the paper width.")));
}

TEST_F(PilotReportsTest, NoReportChangesAFileOfTheDataFolder) {
    writeSamplePilot(false);
    // What the opening paths of old wrote to: an empty day file, an old configuration,
    // a flown type without a record, a pilot copied in after the load.
    writeBytes(QStringLiteral("Empty.60D"), QByteArray());
    writeDays(QStringLiteral("Old"), {Day(Serial(2024, 1, 1))});
    writeConfig(QStringLiteral("Old"), [](PilotConfigRecord& record) { record.setConfigVersion(5); });
    open();
    writePilot(QStringLiteral("Late Arrival"));
    // Taken after the last write and after open(), so that a difference at the end can come from
    // nothing but the reports run in between.
    const QMap<QString, QByteArray> before = FolderHashes();
    ShowLogbookReport(ann(), Serial(2023, 1, 1), Serial(2024, 12, 31));
    ShowExperienceSummaryReport(ann(), Serial(2024, 12, 31), 0);
    ShowExperienceSummaryReport(ann(), Serial(2024, 12, 31), Serial(2023, 1, 1));
    for (const QString& name : {QStringLiteral("Old"), QStringLiteral("Empty")}) {
        const Pilot pilot = db_.Pilots().Item(OrvVariant(name));
        ShowLogbookReport(pilot, Serial(2023, 1, 1), Serial(2024, 12, 31));
        ShowExperienceSummaryReport(pilot, Serial(2024, 12, 31), 0);
    }
    EXPECT_EQ(FolderHashes(), before);
    // Three reports for Ann Smith and two each for Old and Empty make seven. The count shows that
    // the reports really ran, even for the pilot whose day file is empty.
    EXPECT_EQ(previews.size(), 7u);
}
