// The main window: its start-up layout, keys, closing, the pilot list command and
// the common commands that ask before they act.
#include "DayEntryFixture.h"
#include "MainWindowControls.h"

#include "RegistryList.h"
#include "SettingsStore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {
// Runs the main window against pilot files in a test folder and checks what the user sees, what
// reaches the day file and settings, and which prompts appear. Most tests open pilot Fay on 12
// March, act through a menu action, a handler or typed text, then read the prompts recorded by the
// fixture. Those prompts accumulate within a test, and an answer has to be queued before the
// command that asks. Where stored data matters, the tests read it back from the file or settings,
// not from the window.
const double kMar12 = Serial(2024, 3, 12);

// Lists the captions in menu order with their & mnemonics kept. A submenu counts as one entry of
// its parent, which is why Reports appears in the File list without its own items.
QStringList VisibleTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* item : menu->actions())
        if (item->isVisible() && !item->isSeparator()) texts << item->text();
    return texts;
}
}  // namespace

class MainWindowTest : public DayEntryTest {
protected:
    // Kept apart from SetUp because some tests need another configuration or a password in place
    // before the window opens.
    void open() {
        writePilot("Fay", {Day(kMar12)});
        openWindow("Fay");
    }
};

TEST_F(MainWindowTest, StartsInTheLayoutOfTheEdition) {
    writePilot("Fay", {Day(kMar12)});
    OrvDatabase().OpenDatabase(folder_);
    // The window is built directly, without openWindow, so the layout is checked with no pilot
    // loaded and before the window is shown.
    window_ = std::make_unique<frmMain>(session_);
    window_->ApplyEditionLayout();
    frmMain& f = form();

    EXPECT_EQ(f.windowTitle(), "Tallowby");
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    // The Day Hours page keeps index 0 while hidden, so the Logbook stays at index 1 and code that
    // uses the indexes still holds.
    EXPECT_FALSE(ControlOf<QTabWidget>(f, "tabMain")->isTabVisible(0));
    EXPECT_EQ(ControlOf<QTabWidget>(f, "tabMain")->currentIndex(), 1);
    EXPECT_EQ(ControlOf<QTabWidget>(f, "tabMain")->tabText(1), "Logbook");

    EXPECT_EQ(VisibleTexts(ControlOf<QMenu>(f, "mnuFile")),
              QStringList({"&New", "&Open", "&Save", "Save &As", "Change Password", "Reports", "Printer Setup",
                           "Archive / Transfer Data", "E&xit"}));
    EXPECT_EQ(VisibleTexts(ControlOf<QMenu>(f, "mnuReports")),
              QStringList({"Logbook", "Summary of Experience", "Summary of Experience (Date Range)"}));
    EXPECT_EQ(VisibleTexts(ControlOf<QMenu>(f, "mnuEdit")),
              QStringList({"&Undo", "Clear Details/Route List", "Past Experience", "Aircraft", "&Setup"}));
    EXPECT_EQ(VisibleTexts(ControlOf<QMenu>(f, "mnuView")),
              QStringList({"&Next Record", "&Previous Record", "Summary of Experience", "Pilot List", "&Last Entry",
                           "&Today's Entry", "Refresh"}));
    EXPECT_EQ(VisibleTexts(ControlOf<QMenu>(f, "mnuHelp")),
              QStringList({"Contents", "Search For Help On...", "About Tallowby"}));

    QStringList buttons;
    for (QAction* button : ControlOf<QToolBar>(f, "Toolbar")->actions())
        if (button->isVisible() && !button->isSeparator()) buttons << button->toolTip();
    EXPECT_EQ(buttons,
              QStringList({"New", "Open", "Save", "Print", "Pilot List", "Refresh", "Previous day", "Next day"}));
    // This tooltip is missing from the visible buttons above: the button is looked up by its key,
    // and its text is set although it is not offered.
    EXPECT_EQ(f.ToolbarButton("AircraftCheck")->toolTip(), "Summary of Experience");
    QStringList dropDown;
    for (QAction* entry : f.PrintDropDown()->actions()) dropDown << entry->text();
    EXPECT_EQ(dropDown, QStringList({"Logbook", "Summary of Experience", "Summary of Experience (Date Range)"}));
    // In this mode a click on the button's face acts on its own, and the arrow beside it opens the
    // list.
    EXPECT_EQ(f.PrintButton()->popupMode(), QToolButton::MenuButtonPopup);

    for (QLineEdit* box :
         {EntryBoxOf(f, 5), EntryBoxOf(f, 7), EntryBoxOf(f, 6), ControlOf<QLineEdit>(f, "mskInstrumentGround")}) {
        EXPECT_FALSE(box->isEnabled());
        // Without an explicit colour group the palette answers for the widget's current state, so
        // this reads the grey of the disabled box.
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    }
    // isVisible would be false for every child of a window not yet shown. isHidden tells whether
    // the control itself was hidden, so it works here.
    EXPECT_TRUE(ControlOf<QComboBox>(f, "cmbAircraft")->isHidden());
    EXPECT_FALSE(ControlOf<QGroupBox>(f, "fraSectors")->isHidden());
    EXPECT_EQ(ControlOf<QGroupBox>(f, "fraDuty")->title(), "Duty Times");
    EXPECT_EQ(ControlOf<QLabel>(f, IndexedName("lblName", 18))->text(), "Duty Time 1:");
    EXPECT_EQ(ControlOf<QLabel>(f, IndexedName("lblName", 19))->text(), "Duty Time 2:");
    EXPECT_EQ(ControlOf<QLineEdit>(f, "txtRemarks")->maxLength(), 80);
}

TEST_F(MainWindowTest, EnterInADayHoursBoxMovesToTheNextBox) {
    open();
    ASSERT_EQ(QApplication::focusWidget(), EntryBoxOf(form(), 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the focus can be checked on the next line
    // without waiting.
    QApplication::sendEvent(EntryBoxOf(form(), 0), &enter);
    EXPECT_EQ(QApplication::focusWidget(), EntryBoxOf(form(), 1));
}

TEST_F(MainWindowTest, ClosingWithAnInvalidEntryKeepsTheWindowOpen) {
    open();
    // 0990 has 90 in the minutes place and is no clock time, so the store that closing triggers is
    // refused and the window has to stay.
    typeDuty(1, "0800", "0990");
    form().close();
    EXPECT_TRUE(form().isVisible());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].title, "Invalid Entry");

    typeDuty(1, "0800", "0930");
    form().close();
    EXPECT_FALSE(form().isVisible());
    // Byte offset 12 of the record holds the off time as a plain number: 0930 is stored as 930.
    // This proves that the second close saved before the window went.
    EXPECT_EQ(fixture::get32(record(dayFile(), 1), 3 * 4), 930);
}

TEST_F(MainWindowTest, ThePilotListCommandStoresTheDayAndLeavesOnlyWhenItIsValid) {
    open();
    // Set beforehand so the test can tell a refused command, which leaves the log-in as it was,
    // from a completed one, which clears it.
    program_.AdministratorPasswordUsed = true;
    // 2400 is not accepted as a sign-on time; midnight is entered as 0000, as the second attempt
    // does.
    typeDuty(1, "2400", "0100");
    form().ShowPilotList();
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(session_.CurrentDays.DayFile.isOpen());
    EXPECT_TRUE(program_.AdministratorPasswordUsed);

    typeDuty(1, "0000", "0100");
    ControlOf<QAction>(form(), "mnuList")->trigger();
    // Leaving hides the window, closes the day file and ends the administrator's log-in together;
    // after the refusal above, none of the three had happened.
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(session_.CurrentDays.DayFile.isOpen());
    EXPECT_FALSE(program_.AdministratorPasswordUsed);
    EXPECT_EQ(fixture::get32(record(dayFile(), 1), 3 * 4), 100);
}

TEST_F(MainWindowTest, ClearingTheRecentListsAsksFirst) {
    open();
    // Builds a second list over the same settings, so the count comes from what is stored and not
    // from the window's own list object.
    auto stored = [] {
        RankedRegistryList list;
        list.Initialize("Orv", "Fay\\Details", 50);
        return list.Count();
    };
    form().DetailsList->RankItem("YBBN - YBCG");
    form().PilotInCommandList->RankItem("Smith");

    prompts_.answerMessage(answerNo);
    ControlOf<QAction>(form(), "mnuLogbookClearRegistryLists")->trigger();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              "Are you sure you want to clear the 'Details/Route', 'Pilot In Command' and "
              "'Other Pilot or Crew' lists?");
    EXPECT_EQ(prompts_.messages[0].title, "Tallowby");
    // The second button is No, so pressing Enter without reading the question clears nothing.
    EXPECT_EQ(prompts_.messages[0].style, mbYesNo | mbQuestion | mbDefaultButton2);
    EXPECT_EQ(form().DetailsList->Count(), 1);

    prompts_.answerMessage(answerYes);
    ControlOf<QAction>(form(), "mnuLogbookClearRegistryLists")->trigger();
    EXPECT_EQ(form().DetailsList->Count(), 0);
    EXPECT_EQ(form().PilotInCommandList->Count(), 0);
    // Releases the window's list before the stored one is counted, so that nothing it writes on
    // its way out can bring entries back unnoticed.
    form().DetailsList.reset();
    EXPECT_EQ(stored(), 0);
}

TEST_F(MainWindowTest, ReopeningThePilotKeepsWhatItsListsRankedMeanwhile) {
    open();
    form().DetailsList->RankItem("YBBN - YBCG");
    // Opens the same pilot again between the two rankings. If the first were lost here, the second
    // would count as new and store 0 instead of 1.
    ASSERT_TRUE(OpenPilot(session_, folder_ + "Fay", "Fay", true));
    form().DetailsList->RankItem("YBBN - YBCG");
    form().DetailsList.reset();

    // Ranked twice: a new text's count starts at 0.
    EXPECT_EQ(GetSetting("Lists\\Fay\\Details", "1"), RankedEntry(1, "YBBN - YBCG"));
    // One stored value shows that the second ranking raised the existing entry and did not add a
    // duplicate.
    EXPECT_EQ(GetAllSettings("Lists\\Fay\\Details").size(), 1u);
}

TEST_F(MainWindowTest, TheAircraftListNeedsTheAdministratorsLogIn) {
    open();
    program_.AdministratorPasswordUsed = false;
    form().mnuAircraft_Click();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "Please logon using the Admin password, to edit the aircraft list");
    EXPECT_EQ(prompts_.messages[0].title, "Tallowby");
    EXPECT_EQ(prompts_.messages[0].style, mbInformation);
}

TEST_F(MainWindowTest, TheSummaryOfExperienceBeforeItsReferenceDateIsShownOnlyAfterYes) {
    writePilot("Fay", {Day(kMar12)}, [](PilotConfigRecord& config) { config.setPastExperienceReferenceDate(kMar12); });
    openWindow("Fay");
    // The reference date itself passes without a question; the check asks from the day before it.
    EXPECT_TRUE(form().SummaryDateCheck(kMar12));
    EXPECT_TRUE(prompts_.messages.empty());

    prompts_.answerMessage(answerNo);
    EXPECT_FALSE(form().SummaryDateCheck(kMar12 - 1));
    prompts_.answerMessage(answerYes);
    EXPECT_TRUE(form().SummaryDateCheck(kMar12 - 1));
    // Two questions for two calls on the same date: the first answer is not remembered.
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[0].text,
              "Viewing the Summary of Experience before the completed hours reference date (in the Past Experience "
              "window) will produce incorrect results.To view the Summary of Experience for another date change the "
              "Work Date in the 'Stratavane' window and then reload the Summary Of Experience window.\r\rDo you still "
              "want to view the Summary of Experience window?");
    EXPECT_EQ(prompts_.messages[0].style, mbYesNo | mbCritical);
    EXPECT_EQ(prompts_.messages[0].title, "Tallowby");
}

TEST_F(MainWindowTest, ArchiveIsOfferedOnlyWhileTheAdministratorHasAPassword) {
    writePilot("Fay", {Day(kMar12)});
    SetPilotPassword("Admin", "Sesame");
    openWindow("Fay");
    EXPECT_TRUE(ControlOf<QAction>(form(), "mnuArchive")->isVisible());

    SetPilotPassword("Admin", "");
    // The password is removed while the window is open, and the menu is checked after the pilot
    // has been loaded again.
    form().LoadPilot("Fay", workDate());
    EXPECT_FALSE(ControlOf<QAction>(form(), "mnuArchive")->isVisible());
}

TEST_F(MainWindowTest, AFailureInsideACommandIsShownAndNeverLeavesTheHandler) {
    open();
    // A pilot the folder does not hold: the move fails inside the library, making no file.
    program_.CurrentPilotName = QStringLiteral("Nobody");
    ControlOf<QAction>(form(), "mnuNextRecord")->trigger();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              "The files of pilot Nobody were removed or renamed by another program; nothing was saved.");
    // Opening a missing file for writing could create an empty one, which would look like a real
    // pilot afterwards.
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("Nobody.60D")));
    EXPECT_EQ(prompts_.messages[0].title, "ORV");
    EXPECT_EQ(prompts_.messages[0].style, mbCritical);
    // The failed move must leave the window on the date it was showing.
    EXPECT_EQ(workDate(), kMar12);
}
