// The all-pilots currency due list: which checks it lists and how it groups them,
// the settings it keeps, when it is loaded, shown, hidden and unloaded, and the
// sheet it prints (recorded, and once as a PDF read back).
#include "CurrencyFixture.h"

#include "CurrencyChecksDue.h"
#include "CurrencyWindowLinks.h"
#include "LinePrinter.h"
#include "PdfTools.h"
#include "Pilot.h"
#include "PilotWindowLinks.h"
#include "PrintDialogs.h"
#include "Printers.h"
#include "ReportPage.h"
#include "SettingsStore.h"
#include "WindowControls.h"
#include "WindowTestSupport.h"
#include "frmCurrencyChk.h"
#include "frmSecurity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

using namespace currency_fixture;

namespace {

// The working date of these tests: Saturday 25 January 2025.
const double kWork = Serial(2025, 1, 25);

// What the tree shows: each group's text, then its entries indented by two blanks.
QStringList TreeLines(const QTreeWidget* tree) {
    // Reads the two levels in display order, so comparing the lines checks grouping, sorting and
    // wording at once.
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree->topLevelItem(i);
        lines << group->text(0);
        for (int j = 0; j < group->childCount(); ++j) lines << "  " + group->child(j)->text(0);
    }
    return lines;
}

// The due list window when one is loaded, shown or not.
frmCurrencyChk* LoadedDueList() {
    // Qt lists hidden top-level windows too, which is how a loaded but unshown list is found.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<frmCurrencyChk*>(widget)) return window;
    return nullptr;
}

}  // namespace

class DueListTest : public CurrencyTest {
protected:
    void SetUp() override {
        CurrencyTest::SetUp();
        // The grouping and the expanded state outlive a window in the settings store, so each test
        // starts and ends without them.
        DeleteSetting("Options");
    }
    void TearDown() override {
        // Hiding the list leaves it loaded, so it has to be unloaded here or the next test would
        // meet it. The print responder goes as well, because the tests' responders hold references
        // to their own local variables.
        UnloadCurrencyChecksDue();
        SetPrintDialogResponder({});
        SetPrinterInstalledOverride(std::nullopt);
        DeleteSetting("Options");
        CurrencyTest::TearDown();
    }
    // The dates lie around 25 January 2025: a day past, the day itself, one day and seven days
    // ahead are listed, while "Far" (64 days ahead), "N/A" and Cal's July date are not. Year 3025
    // is listed as "Now". Names differ in letter case between Amy and bob to show that grouping
    // and sorting ignore it.
    void writeFolder() {
        writePilotWithChecks("Amy", {{"Medical Expiry", "24/1/2025"},
                                     {"Night", "N/A"},
                                     {"Command Rating", "25/1/2025"},
                                     {"Float", "1/2/2025"}});
        writePilotWithChecks("bob", {{"medical expiry", "26/1/2025"},
                                     {"Dangerous Goods", "01/02/2025"},
                                     {"Far", "30/3/2025"},
                                     {"Typo", "1/1/3025"}});
        writePilotWithChecks("Cal", {{"Command Rating", "1/7/2025"}});
        // Opened after the files are written, so that the store finds all three pilots.
        OrvDatabase().OpenDatabase(folder_);
    }
    // Shows the list for the date and runs the action while it is shown.
    void whileShown(const std::function<void(frmCurrencyChk*)>& action, double date = kWork) {
        // The action is set up before the call that shows the list, because that call returns only
        // when the list is hidden. If the action leaves it visible it is hidden afterwards;
        // otherwise the test would hang.
        WhenModalShown<frmCurrencyChk>([action](frmCurrencyChk* window) {
            action(window);
            if (window->isVisible()) HideCurrencyChecksDue();
        });
        ShowCurrencyChecksDue(true, date);
    }
};

TEST_F(DueListTest, EachGroupingShowsItsTexts) {
    writeFolder();
    struct Case {
        int grouping;
        QStringList lines;
    };
    // The wording follows the days from the working date: 24/1 is past and gives "Now", 25/1
    // "Today", 26/1 "Tomorrow" and 1/2 "7 days". By check, the two spellings of the medical share
    // one group under Amy's. By date, the last group reads "1/1/25" but is the year 3025, so it
    // sorts after 1/2/25.
    const Case cases[] = {
        {groupByPilot,
         {"Amy", "  Command Rating - Today", "  Float - 7 days", "  Medical Expiry - Now", "bob",
          "  Dangerous Goods - 7 days", "  medical expiry - Tomorrow", "  Typo - Now"}},
        {groupByCheck,
         {"Command Rating", "  Amy - Today", "Dangerous Goods", "  bob - 7 days", "Float", "  Amy - 7 days",
          "Medical Expiry", "  Amy - Now", "  bob - Tomorrow", "Typo", "  bob - Now"}},
        // 1/2/2025 and 01/02/2025 are one day and one group, in the short date form; dates in date order.
        {groupByDueDate,
         {"24/1/25", "  Amy - Medical Expiry", "25/1/25", "  Amy - Command Rating", "26/1/25", "  bob - medical expiry",
          "1/2/25", "  Amy - Float", "  bob - Dangerous Goods", "1/1/25", "  bob - Typo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grouping);
        StoreCurrencyGrouping(c.grouping);
        // A list that is still loaded could keep its earlier grouping; unloading makes the next
        // show start from the stored one.
        UnloadCurrencyChecksDue();
        whileShown([&](frmCurrencyChk* window) {
            EXPECT_EQ(ControlOf<QComboBox>(*window, "cmbSortType")->currentIndex(), c.grouping);
            EXPECT_EQ(TreeLines(ControlOf<QTreeWidget>(*window, "tvwChecks")), c.lines);
            EXPECT_EQ(ControlOf<QLabel>(*window, "lblNote")->text(),
                      "Note: Calculations are based on: Saturday, 25 January 2025");
        });
    }
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(DueListTest, GroupingAndExpandedStateAreStoredAndBadValuesReadAsDefaults) {
    writeFolder();
    whileShown([&](frmCurrencyChk* window) {
        EXPECT_EQ(ControlOf<QComboBox>(*window, "cmbSortType")->currentIndex(), 0);
        EXPECT_FALSE(ControlOf<QCheckBox>(*window, "chkDisplayExpanded")->isChecked());
        EXPECT_FALSE(ControlOf<QTreeWidget>(*window, "tvwChecks")->topLevelItem(0)->isExpanded());
        // The choice is stored and the tree regrouped at once, without waiting for the window to
        // close.
        ControlOf<QComboBox>(*window, "cmbSortType")->setCurrentIndex(1);
        EXPECT_EQ(GetSetting("Options", "CurrencyCheckSortIndex"), "1");
        EXPECT_EQ(ControlOf<QTreeWidget>(*window, "tvwChecks")->topLevelItem(0)->text(0), "Command Rating");
        ControlOf<QCheckBox>(*window, "chkDisplayExpanded")->click();
        EXPECT_EQ(GetSetting("Options", "DisplayExpandedList"), "True");
        const QTreeWidget* tree = ControlOf<QTreeWidget>(*window, "tvwChecks");
        // Ticking the box opens the groups already on show, not just those of the next fill.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) EXPECT_TRUE(tree->topLevelItem(i)->isExpanded());
    });
    whileShown([&](frmCurrencyChk* window) {
        EXPECT_EQ(ControlOf<QComboBox>(*window, "cmbSortType")->currentIndex(), 1);
        EXPECT_TRUE(ControlOf<QCheckBox>(*window, "chkDisplayExpanded")->isChecked());
        EXPECT_TRUE(ControlOf<QTreeWidget>(*window, "tvwChecks")->topLevelItem(0)->isExpanded());
    });
    UnloadCurrencyChecksDue();
    // There are three groupings, 0 to 2: 7 and -1 fall outside and "x" is no number, so each reads
    // as 0.
    for (const char* bad : {"7", "-1", "x"}) {
        SaveSetting("Options", "CurrencyCheckSortIndex", bad);
        EXPECT_EQ(StoredCurrencyGrouping(), 0) << bad;
    }
    // The trailing blank is enough to make the value count as not expanded; the stored form is
    // "True".
    SaveSetting("Options", "DisplayExpandedList", "true ");
    EXPECT_FALSE(StoredDisplayExpanded());
    // The window was unloaded above, so this show loads a new one, which has to cope with both bad
    // values.
    SaveSetting("Options", "CurrencyCheckSortIndex", "9");
    whileShown([&](frmCurrencyChk* window) {
        EXPECT_EQ(ControlOf<QComboBox>(*window, "cmbSortType")->currentIndex(), 0);
        EXPECT_FALSE(ControlOf<QCheckBox>(*window, "chkDisplayExpanded")->isChecked());
    });
}

TEST_F(DueListTest, NothingDueGivesOnlyTheMessage) {
    // 1 July is 157 days after the working date and "N/A" is no date, so neither is due.
    writePilotWithChecks("Amy", {{"Medical Expiry", "N/A"}, {"Night", "1/7/2025"}});
    OrvDatabase().OpenDatabase(folder_);
    // With false as the first argument an empty list passes in silence; with true, or through the
    // pilot list's command below, the user is told.
    ShowCurrencyChecksDue(false, kWork);
    EXPECT_TRUE(prompts_.messages.empty());
    // Through the pilot list's command, installed at start-up.
    ProgramState program;
    DayEntrySession session(program);
    InstallCurrencyWindowLinks(session);
    // No action is set up for a modal window here: if the list did open, this call would not come
    // back.
    program.Links.Pilots.ShowCurrencyChecksDue(kWork);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "All pilots are up to date.");
    EXPECT_EQ(prompts_.messages[0].title, "Currency");
    EXPECT_EQ(prompts_.messages[0].style & 0x70, mbInformation);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DueListTest, LoadedHiddenThenShownHiddenByOkAndEscAndUnloadedFromItsTitleBar) {
    writeFolder();
    ProgramState program;
    DayEntrySession session(program);
    InstallCurrencyWindowLinks(session);
    LoadCurrencyChecksWindow(program.Links.Features);
    frmCurrencyChk* loaded = LoadedDueList();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->isVisible());
    // Turns null when the window is deleted, which tells a list that is merely hidden from one
    // that is unloaded.
    QPointer<frmCurrencyChk> first(loaded);

    // The show reuses the window loaded beforehand instead of making a second one.
    whileShown([&](frmCurrencyChk* window) {
        EXPECT_EQ(window, first.data());
        ControlOf<QPushButton>(*window, "cmdOK")->click();
        EXPECT_FALSE(window->isVisible());
    });
    whileShown([&](frmCurrencyChk* window) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(ControlOf<QPushButton>(*window, "cmdOK"), &esc);
        EXPECT_FALSE(window->isVisible());
    });
    EXPECT_FALSE(first.isNull());
    // Closing from the title bar, unlike OK and Esc, gets rid of the window.
    whileShown([&](frmCurrencyChk* window) { window->close(); });
    // The deletion is deferred, so it is carried out here before the pointer is looked at.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // After that the next show has to load and fill a new window by itself.
    whileShown([&](frmCurrencyChk* window) {
        EXPECT_NE(window, nullptr);
        EXPECT_FALSE(TreeLines(ControlOf<QTreeWidget>(*window, "tvwChecks")).isEmpty());
    });
    UnloadCurrencyChecksWindow(program.Links.Features);
    EXPECT_EQ(LoadedDueList(), nullptr);
}

TEST_F(DueListTest, APilotThatCannotBeReadIsLeftOutAndNamed) {
    writeFolder();
    // Set before the folder is opened again, so that bob's ".60C" is refused on that read; the
    // other pilots' files pass.
    SetPilotFileAccessCheck([](const QString& path, QString& reason) {
        if (!path.endsWith("bob.60C")) return true;
        reason = "Permission denied";
        return false;
    });
    OrvDatabase().OpenDatabase(folder_);
    // Start-up told what the open found; the due list names the pilot it leaves out.
    OrvDatabase().TakeNewLoadProblems();
    // Collecting directly reports bob in the result and gives no message; the single message
    // counted below comes from showing the list. Cal has nothing due, so the entries left are all
    // Amy's.
    const DueCurrencyChecks due = CollectDueCurrencyChecks(kWork);
    EXPECT_EQ(due.LeftOut, QStringList{"bob"});
    for (const DueCurrencyEntry& entry : due.Entries) EXPECT_EQ(entry.PilotName, "Amy");
    whileShown([&](frmCurrencyChk* window) {
        // The default grouping is by pilot, so one group means one pilot.
        EXPECT_EQ(ControlOf<QTreeWidget>(*window, "tvwChecks")->topLevelItemCount(), 1);
    });
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "These pilots could not be read and are left out:\rbob");
}

TEST_F(DueListTest, TheSheetPrintsGroupsAtColumnTenAndEntriesAtColumnTwenty) {
    writeFolder();
    // Without a printer the pages are recorded as laid-out items, whose texts, fonts and positions
    // can be read back.
    LinePrinter recorder(nullptr);
    const std::vector<DueCurrencyGroup> groups =
        GroupDueCurrencyChecks(CollectDueCurrencyChecks(kWork).Entries, groupByPilot);
    PrintCurrencyChecksSheet(recorder, groups, kWork);
    ASSERT_EQ(recorder.Documents().size(), 1u);
    const LaidOutReport& sheet = recorder.Documents()[0];
    // "Date Printed" comes from the pinned clock and "Date as at" from the date passed in. Each
    // label and its value are separate items, because only the label is underlined; the value
    // starts with a blank, which the loop below uses to tell them apart.
    EXPECT_EQ(sheet.PageTexts(0),
              (QStringList{"Pilot Currency Checks", "Date Printed:", " Friday, 15 March 2024",
                           "Date as at:", " Saturday, 25 January 2025", "Amy", "Command Rating - Today",
                           "Float - 7 days", "Medical Expiry - Now", "bob", "Dangerous Goods - 7 days",
                           "medical expiry - Tomorrow", "Typo - Now"}));
    ReportFont courier;
    courier.name = "Courier";
    courier.size = 10;
    // A print column is as wide as "0" in the current font, so the Courier body and the bold Arial
    // heading have columns of different width and each needs its own measure.
    const double column = TextWidthTwips(courier, "0");
    ReportFont arial;
    arial.size = 10;
    arial.bold = true;
    const double headerColumn = TextWidthTwips(arial, "0");
    // Column 1 is the left margin: the title starts nine header columns in.
    const double margin = sheet.pages[0].items[0].rect.left() - 9 * headerColumn;
    for (const DisplayItem& item : sheet.pages[0].items) {
        if (item.kind != DisplayItem::Kind::Text) continue;
        SCOPED_TRACE(item.text.toStdString());
        if (item.text.startsWith("Pilot Currency") || item.text.endsWith(':')) {
            EXPECT_TRUE(item.font->underline);
            EXPECT_EQ(item.font->name, "Arial");
            EXPECT_NEAR(item.rect.left(), margin + 9 * headerColumn, 1);
        } else if (item.text.startsWith(' ')) {
            EXPECT_FALSE(item.font->underline);
        } else {
            EXPECT_EQ(item.font->name, "Courier");
            const bool group = item.text == "Amy" || item.text == "bob";
            // Column n starts n - 1 widths from the margin: 9 for the groups at column 10 and 19
            // for the entries at column 20, to within one twip.
            EXPECT_NEAR(item.rect.left(), margin + (group ? 9 : 19) * column, 1);
        }
    }
    EXPECT_TRUE(sheet.pages[0].items[0].font->bold);
}

// Printing passes the log-in, then the printer check, then the print dialog. The dialog counter
// shows how far each attempt came, and after each refusal that is checked the list is still on
// show.
TEST_F(DueListTest, PrintIsRefusedByTheLogInWithoutAPrinterOrWhenCancelled) {
    writeFolder();
    SetPilotPasswordIn(folder_, "Admin", "Boss");
    int dialogs = 0;
    SetPrintDialogResponder([&](QPrinter&, const PrintDialogOptions&, int&) {
        ++dialogs;
        return false;
    });
    whileShown([&](frmCurrencyChk* window) {
        // Set up inside the list's own action, because the log-in opens on top of the list while
        // the click below is still running.
        WhenModalShown<frmSecurity>([](frmSecurity* login) { ControlOf<QPushButton>(*login, "cmdCancel")->click(); });
        ControlOf<QPushButton>(*window, "cmdPrint")->click();
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(window->isVisible());
    });
    SetPilotPasswordIn(folder_, "Admin", "");
    // No log-in comes up this time, so the missing printer is what stops the print before the
    // dialog.
    SetPrinterInstalledOverride(false);
    whileShown([&](frmCurrencyChk* window) {
        ControlOf<QPushButton>(*window, "cmdPrint")->click();
        EXPECT_EQ(dialogs, 0);
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, "There is no printer installed.");
    });
    SetPrinterInstalledOverride(true);
    whileShown([&](frmCurrencyChk* window) {
        ControlOf<QPushButton>(*window, "cmdPrint")->click();
        // The responder answers false, which is a cancelled dialog: it was asked once and nothing
        // is printed.
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(window->isVisible());
    });
}

TEST_F(DueListTest, PrintedToAPdfFileEachCopyHoldsTheSheetAndTheListHides) {
    writeFolder();
    QTemporaryDir out;
    const QString pdf = out.path() + "/due.pdf";
    // Plays the user in the print dialog: sends the output to a PDF file, asks for two copies and
    // accepts by returning true.
    SetPrintDialogResponder([&](QPrinter& printer, const PrintDialogOptions&, int& copies) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        copies = 2;
        return true;
    });
    whileShown([&](frmCurrencyChk* window) {
        ControlOf<QPushButton>(*window, "cmdPrint")->click();
        // A finished print hides the list, unlike the refusals, which leave it open.
        EXPECT_FALSE(window->isVisible());
    });
    // A PDF file is written per copy, the second with " (2)" put before the extension.
    for (const QString& path : {pdf, out.path() + "/due (2).pdf"}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFileInfo::exists(path));
        const QString text = PdfText(path);
        for (const char* expected :
             {"Pilot Currency Checks", "Date Printed: Friday, 15 March 2024", "Date as at: Saturday, 25 January 2025",
              "Amy", "Command Rating - Today", "medical expiry - Tomorrow"})
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
        // Amy's "Night" has no date and Cal's only check is months away, so neither may reach the
        // paper.
        EXPECT_FALSE(text.contains("Night"));
        EXPECT_FALSE(text.contains("Cal"));
    }
}
