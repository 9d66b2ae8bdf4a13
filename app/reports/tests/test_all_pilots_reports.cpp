// Starting the reports over every pilot: the prompt each type opens and its title,
// what OK starts, the printer check, and the duty sheets of every pilot printed
// from their own records without touching the data folder or the open pilot.
#include "AllPilotsReports.h"
#include "DayEntrySession.h"
#include "PilotFiles.h"
#include "PrintCopies.h"
#include "PrintDialogs.h"
#include "Printers.h"
#include "ProgramState.h"
#include "PromptControls.h"
#include "ReportFolderFixture.h"
#include "frmMonthRange.h"
#include "frmPrint.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPrinter>
#include <QTimer>

namespace {

// What run() found open: frmPrint counts as DateRange or OneDate depending on whether its ending
// date shows, frmMonthRange as MonthRange, and None means no prompt came up.
enum class Prompt { None, DateRange, OneDate, MonthRange };

class AllPilotsReportsTest : public ReportFolderTest {
protected:
    // The files are written before open() loads them into the store. Times are in tenths of an
    // hour, so Ann's 130 is 13.0 hours of duty and Bob's 90 is 9.0. The print dialog is answered
    // by the test and sends its output to out.pdf in the test's folder.
    void SetUp() override {
        ReportFolderTest::SetUp();
        writeDays(QStringLiteral("Ann"),
                  {Day(Serial(2024, 3, 1), {{dayFieldDutyTime, 130}, {dayFieldFlightTime, 20}})});
        writeRemarks(QStringLiteral("Ann"), {{Serial(2024, 3, 1), QStringLiteral("Ferry flight")}});
        writeConfig(QStringLiteral("Ann"));
        writeDays(QStringLiteral("Bob"), {Day(Serial(2024, 3, 2), {{dayFieldDutyTime, 90}})});
        writeConfig(QStringLiteral("Bob"));
        open();
        SetDataFolder(folder_);
        SetNoPrintServerOverride(true);
        SetPrintDialogResponder([this](QPrinter& printer, const PrintDialogOptions&, int& copies) {
            ++printDialogs;
            printer.setOutputFileName(pdfFolder.filePath(QStringLiteral("out.pdf")));
            printer.setPageSize(QPageSize(QPageSize::A4));
            copies = chosenCopies;
            return printerOk;
        });
    }
    // These hooks outlive the fixture unless cleared, and the dialog responder holds a pointer to
    // this test object.
    void TearDown() override {
        SetPrintDialogResponder({});
        ClearNoPrintServerOverride();
        SetDataFolder(QString());
        ReportFolderTest::TearDown();
    }

    // Runs the type; the prompt it opens is seen, then answered OK or Cancel.
    Prompt run(int32_t type, bool ok, QString* title = nullptr) {
        Prompt seen = Prompt::None;
        // Queued before DoPrint because a modal prompt blocks there: the timer fires inside the
        // prompt's own event loop and answers it.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dates = qobject_cast<frmPrint*>(modal)) {
                seen = EndingDateShown(*dates) ? Prompt::DateRange : Prompt::OneDate;
                if (title) *title = dates->windowTitle();
                ok ? dates->ClickOK() : dates->ClickCancel();
            } else if (auto* months = qobject_cast<frmMonthRange*>(modal)) {
                seen = Prompt::MonthRange;
                if (title) *title = months->windowTitle();
                ok ? months->ClickOK() : months->ClickCancel();
            }
        });
        AllPilotsReports().DoPrint(type, Serial(2024, 3, 15), CollectionEx());
        // When no prompt opened, the timer is still waiting. It has to run here, while the locals
        // it refers to exist; it then finds no modal widget and leaves seen at None.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << type;
        return seen;
    }

    // Counts the dialogs shown; the two fields after it are the answers the responder gives, so a
    // test sets them before run().
    int printDialogs = 0;
    int chosenCopies = 1;
    bool printerOk = true;
};

}  // namespace

TEST_F(AllPilotsReportsTest, EachTypeOpensItsPromptWithItsTitleAndStartsItsReport) {
    // Without a prompt the title stays empty, hence "" in those rows. Type 10, the duty sheets,
    // has its own tests below, and 42 checks that a number with no report does nothing.
    const struct {
        int32_t type;
        Prompt prompt;
        const char* title;
        const char* previewed;  // a text of the preview; nullptr none
        const char* message = nullptr;
    } cases[] = {
        {0, Prompt::None, "", nullptr},
        {1, Prompt::None, "", "PILOT SUMMARY"},
        // No pilot of the folder has flown: the summary has nothing to print.
        {2, Prompt::None, "", nullptr, "There is no information to print"},
        {3, Prompt::DateRange, "Pilots' Experience Summary (Date Range)", nullptr, "There is no information to print"},
        {5, Prompt::DateRange, "Print Dates", nullptr},
        {6, Prompt::DateRange, "Print Dates", nullptr},
        {7, Prompt::MonthRange, "Total Stratavane", "TOTAL STRATAVANE"},
        {8, Prompt::MonthRange, "Night Shifts Not Available Due To 40 Hour Rule",
         "NIGHT SHIFTS NOT AVAILABLE DUE TO 40 HOUR RULE"},
        {9, Prompt::MonthRange, "Duty Extensions", "DUTY EXTENSIONS"},
        {11, Prompt::OneDate, "Stratavane - All Pilots", "Bob"},
        {42, Prompt::None, "", nullptr},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the counts below belong to one type alone.
        previews.clear();
        prompts.messages.clear();
        QString title;
        EXPECT_EQ(run(c.type, true, &title), c.prompt) << c.type;
        EXPECT_EQ(title, QString::fromLatin1(c.title)) << c.type;
        if (c.previewed) {
            // ASSERT rather than EXPECT, because the next line reads the first preview. The search
            // in the list matches a whole printed text, not a part of one.
            ASSERT_EQ(previews.size(), 1u) << c.type;
            EXPECT_TRUE(previews[0].PageTexts(0).contains(QString::fromLatin1(c.previewed))) << c.type;
        } else {
            EXPECT_TRUE(previews.empty()) << c.type;
        }
        ASSERT_EQ(prompts.messages.size(), c.message ? 1u : 0u) << c.type;
        if (c.message) {
            EXPECT_EQ(prompts.messages[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(prompts.messages[0].title, AllPilotsReportTitle(c.type));
        }
    }
    // Only type 0 asks for the printer: the due list prints its sheet after the printer dialog.
    EXPECT_EQ(printDialogs, 1);
    // Cancel in a prompt starts nothing.
    previews.clear();
    EXPECT_EQ(run(7, false), Prompt::MonthRange);
    EXPECT_TRUE(previews.empty());
}

TEST_F(AllPilotsReportsTest, TheMonthTallyTypesPassTheirKinds) {
    for (int32_t type : {8, 9}) {
        previews.clear();
        run(type, true);
        ASSERT_EQ(previews.size(), 1u);
        // Matching whole texts matters here: "1" is not satisfied by "13", so the two kinds cannot
        // pass for each other.
        const QStringList texts = previews[0].PageTexts(0);
        // March 2024 held 13.0 hours of duty for Ann: one long day (kind 0), 13 hours (kind 1).
        EXPECT_TRUE(texts.contains(type == 8 ? QStringLiteral("1") : QStringLiteral("13"))) << type;
        // The prompt is accepted with its own months. For a work date in March 2024 the columns
        // must include April 2023, the first of the twelve months ending that March.
        EXPECT_TRUE(texts.contains(QStringLiteral("Apr (23)")));
    }
}

TEST_F(AllPilotsReportsTest, NoPrinterStopsEveryType) {
    SetPrinterInstalledOverride(false);
    // The check comes ahead of any prompt, so run() sees None even for types that would open one.
    // Types 0 to 12 make 13 runs and so 13 messages.
    for (int32_t type = 0; type <= 12; ++type) EXPECT_EQ(run(type, true), Prompt::None) << type;
    // Reset before the ASSERT below, which would leave the test on failure; TearDown does not
    // clear this override.
    SetPrinterInstalledOverride(std::nullopt);
    ASSERT_EQ(prompts.messages.size(), 13u);
    for (const MessageRequest& message : prompts.messages)
        EXPECT_EQ(message.text, QStringLiteral("There is no printer installed."));
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(printDialogs, 0);
}

TEST_F(AllPilotsReportsTest, DutySheetsWithThePrinterDialogCancelledPrintNothing) {
    printerOk = false;
    EXPECT_EQ(run(10, true), Prompt::DateRange);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Do you want to include Remarks in the print out?"));
    // One dialog serves the whole run, not one per pilot, and the remarks question has already
    // been asked by then.
    EXPECT_EQ(printDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdfFolder.filePath(QStringLiteral("out.pdf"))));
}

TEST_F(AllPilotsReportsTest, DutySheetsPrintEveryPilotFromItsOwnFilesAndLeaveTheSessionAlone) {
    writeDays(QStringLiteral("bob"), {Day(Serial(2024, 3, 2))});  // Bob's twin: loaded unusable
    open();
    // Start-up told what the open found; the report names the pilot it leaves out.
    OrvDatabase().TakeNewLoadProblems();
    ProgramState program;
    DayEntrySession session(program);
    // Bob is made the open pilot, with his days in the session, so that the end of the test can
    // show that printing replaced neither.
    program.CurrentPilotName = QStringLiteral("Bob");
    ASSERT_TRUE(ReadPilotDaysReadOnly(folder_ + QStringLiteral("Bob"), session.CurrentDays));
    // Taken after all the setup, so any difference found later comes from the printing.
    const QMap<QString, QByteArray> before = FolderHashes();

    prompts.answerMessage(answerYes);  // remarks
    chosenCopies = 2;
    EXPECT_EQ(run(10, true), Prompt::DateRange);
    // Two pilots, two copies each: four documents, each from page 1.
    const QString chosen = pdfFolder.filePath(QStringLiteral("out.pdf"));
    QStringList files;
    // Numbering runs on across the pilots: 1 and 2 are Ann's copies, 3 and 4 are Bob's.
    for (int k = 1; k <= 4; ++k) files << CopyFileName(chosen, k);
    for (const QString& file : files) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_TRUE(PdfText(file, 1).contains(QStringLiteral("Page 1")));
    }
    // A fifth file would mean that the unusable twin had been printed too.
    EXPECT_FALSE(QFile::exists(CopyFileName(chosen, 5)));
    EXPECT_TRUE(PdfText(files[0]).contains(QStringLiteral("Pilot: Ann")));
    EXPECT_TRUE(PdfText(files[0]).contains(QStringLiteral("Ferry flight")));
    EXPECT_EQ(PdfText(files[0]), PdfText(files[1]));
    EXPECT_TRUE(PdfText(files[2]).contains(QStringLiteral("Pilot: Bob")));
    // The twin is named once, after printing.
    ASSERT_EQ(prompts.messages.size(), 2u);
    // The first message is the remarks question; the second ends with the left-out name after a
    // carriage return.
    EXPECT_TRUE(prompts.messages[1].text.endsWith(QStringLiteral("\rbob")));

    const QMap<QString, QByteArray> after = FolderHashes();
    // Both key lists are walked, so a file added and a file removed are each noticed: a missing
    // name yields an empty value, which no hash equals.
    for (const QString& name : after.keys() + before.keys())
        EXPECT_EQ(after.value(name), before.value(name)) << name.toStdString();
    EXPECT_EQ(program.CurrentPilotName, QStringLiteral("Bob"));
    EXPECT_EQ(session.CurrentDays.PilotPath, folder_ + QStringLiteral("Bob"));
    ASSERT_EQ(session.CurrentDays.DayCount(), 1);
    EXPECT_EQ(session.CurrentDays.Day(1).date(), static_cast<int32_t>(Serial(2024, 3, 2)));
    ClosePilotDays(session.CurrentDays);
}
