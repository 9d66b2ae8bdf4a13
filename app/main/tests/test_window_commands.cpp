// The commands of the pilot list and the main window reach their windows: new
// pilots from either window, the aircraft list, the setup, options and summary
// columns, the common dialogs and the help file, each behind its log-in or store.
#include "MainWindowControls.h"
#include "StartupFixture.h"

#include "Aircraft.h"
#include "CommonDialogs.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "PrintDialogs.h"
#include "WindowControls.h"
#include "frmAircraft.h"
#include "frmNewPilot.h"
#include "frmPrint.h"
#include "frmSecurity.h"
#include "frmSetup.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <map>

namespace {

// The same constant is stored under "Admin" by the tests and typed into the log-in window by
// ModalsOpenedBy, so the log-in succeeds only while both sides use it.
const QString kAdministratorPassword = QStringLiteral("Boss");

// One modal window as it opened: its class and its owner.
struct ModalSeen {
    QString window;
    // Taken from parentWidget(), so it stays null for a window that was opened without a parent;
    // the tests compare it with the pilot list or the main window.
    QWidget* owner = nullptr;
};

// Runs the trigger and records every modal window it opens, in order. A password
// window gets the administrator's password (or is cancelled); any other window is cancelled.
std::vector<ModalSeen> ModalsOpenedBy(const std::function<void()>& trigger, bool passLogIn = true) {
    std::vector<ModalSeen> seen;
    // A window stays the active modal over many ticks, and this pointer keeps it from being
    // recorded twice. A QPointer turns null when its window is destroyed, so a later window
    // created at the same address still counts as a new one.
    QPointer<QWidget> last;
    QTimer watch;
    // The trigger blocks inside the modal's own event loop, and the timer ticks there. A window
    // has to stay open until the next tick, up to about 10 ms, to be recorded.
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last) return;
        last = modal;
        seen.push_back({QString::fromLatin1(modal->metaObject()->className()), modal->parentWidget()});
        // Answered from the modal's own loop, so the watch goes on seeing the windows it opens.
        QTimer::singleShot(0, modal, [modal, passLogIn] {
            // With passLogIn false the log-in window falls through to the second branch and is
            // rejected like any other dialog, which plays a refused log-in.
            if (auto* login = qobject_cast<frmSecurity*>(modal); login && passLogIn) {
                ControlOf<QLineEdit>(*login, "txt", 1)->setText(kAdministratorPassword);
                ControlOf<QPushButton>(*login, "cmdOK")->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        });
    });
    // Started before the trigger, because the trigger returns only once the modal windows it
    // opened are closed; by then there would be nothing left to see.
    watch.start();
    trigger();
    watch.stop();
    return seen;
}

// Reduces the record to class names, so one comparison checks which windows opened, how many and
// in what order, for example frmSecurity before frmNewPilot.
QStringList WindowsOf(const std::vector<ModalSeen>& seen) {
    QStringList names;
    for (const ModalSeen& modal : seen) names << modal.window;
    return names;
}

// Types a name into the new pilot window and presses OK; the setup window that may
// follow is cancelled and its tab recorded.
void CreatePilotInNewPilotWindow(const QString& name, QString* setupTab = nullptr) {
    // This only arms the answer; the caller must call it before the command that opens the window,
    // since that command blocks until the window closes. A setupTab passed in must still exist
    // when the command runs.
    WhenModalShown<frmNewPilot>([name, setupTab](frmNewPilot* window) {
        // The setup window is answered only when the caller gives a place for its tab, so a
        // command that goes on to the setup needs the pointer. It is armed before OK is pressed,
        // because the setup may open from within that click.
        if (setupTab) {
            WhenModalShown<frmSetup>([setupTab](frmSetup* setup) {
                const QTabWidget* tabs = ControlOf<QTabWidget>(*setup, "SSTabSetup");
                *setupTab = tabs->tabText(tabs->currentIndex());
                ControlOf<QPushButton>(*setup, "cmdCancel")->click();
            });
        }
        ControlOf<QLineEdit>(*window, "txtNewPilot")->setText(name);
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
}

// Types a name into the new pilot window and presses OK; a window the name was
// refused in is then cancelled.
void RefusedInNewPilotWindow(const QString& name) {
    WhenModalShown<frmNewPilot>([name](frmNewPilot* window) {
        ControlOf<QLineEdit>(*window, "txtNewPilot")->setText(name);
        ControlOf<QPushButton>(*window, "cmdOK")->click();
        // After an accepted name the window is already hidden and nothing more is pressed. After a
        // refusal it is still open, and without this Cancel the command that opened it would not
        // return.
        if (window->isVisible()) ControlOf<QPushButton>(*window, "cmdCancel")->click();
    });
}

}  // namespace

class WindowCommandsTest : public StartupTest {
protected:
    void TearDown() override {
        // The help opener and the print responder are lambdas that hold the fixture or a test's
        // local variables. They are set through free functions, so they are emptied here, before
        // those objects go and the next test starts.
        SetHelpOpener({});
        SetHelpFolderOverride({});
        SetPrintDialogResponder({});
        StartupTest::TearDown();
    }

    // Starts the program with the pilot open in the main window, on the Day Hours page.
    void startWithPilotOpen(const QString& name = QStringLiteral("Fay")) {
        // The pilot's files are written first because Main gets the path of the .60D file as its
        // argument and opens that pilot directly instead of showing the list.
        writePilot(name, {});
        ASSERT_TRUE(Main({folder_ + name + QStringLiteral(".60D")}, session_));
        ASSERT_TRUE(mainWindow()->isVisible());
        form().mnuDayHours_Click();
        // Messages from the start are dropped, so a later check for no messages, or for the last
        // one, speaks only of what the test itself did.
        prompts_.messages.clear();
    }
    frmMain& form() { return *mainWindow(); }
    frmPilotSum& list() { return *pilotList(); }
    // Rows and cells count from 1 and the name is in cell 1. An empty grid gives an empty list,
    // since the loop starts at 1 and the count is 0.
    QStringList listedNames() {
        QStringList names;
        Lattix& grid = *ControlOf<LattixWidget>(list(), "grdPilotSum")->grid();
        for (int16_t i = 1; i <= grid.Rows().Count(); ++i) names << grid.Rows().Item(VariantValue(i)).Cell(1).Text();
        return names;
    }
    // The first duty's times, typed into the main window Main loaded.
    void enterDuty(const QString& on, const QString& off) {
        // Box 0 takes the time on and box 1 the time off, each as four digits of hours and
        // minutes: "0800" and "0930" are 08:00 to 09:30.
        EntryBoxOf(form(), 0)->setText(on);
        EntryBoxOf(form(), 1)->setText(off);
    }
    // A sign-off at minute 90: the shown day cannot be stored.
    void enterAnInvalidDay() { enterDuty(QStringLiteral("0800"), QStringLiteral("0990")); }
    bool invalidEntryShown() const {
        // The empty check comes first because back() may not be called on an empty vector. Only
        // the latest message counts, so earlier ones do not disturb the answer.
        return !prompts_.messages.empty() && prompts_.messages.back().title == QStringLiteral("Invalid Entry");
    }
    // The command stores the shown day first: with an invalid day it shows the
    // validation message and opens nothing. The day is made valid afterwards.
    void expectStoppedByAnInvalidDay(QAction* command) {
        enterAnInvalidDay();
        EXPECT_TRUE(ModalsOpenedBy([command] { command->trigger(); }).empty());
        EXPECT_TRUE(invalidEntryShown());
        // Leaves 0800 to 0930 in the boxes, so the next trigger of the same command gets past the
        // storing step and the caller can go on to the window it opens.
        enterDuty(QStringLiteral("0800"), QStringLiteral("0930"));
    }
    // A help file in a folder of its own; the opener records what it was asked to open.
    void provideHelpFile() {
        // QDir::mkdir answers false when the folder already exists, so this helper can be called
        // once in a test. Paths are joined to folder_ without a separator, which relies on folder_
        // ending in one.
        ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("program")));
        helpFile_ = folder_ + QStringLiteral("program/logbook.chm");
        QFile file(helpFile_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        SetHelpFolderOverride(folder_ + QStringLiteral("program"));
        // Replaces the real opening of the file, so no help viewer starts and the file can stay
        // empty. Returning true reports the opening as successful.
        SetHelpOpener([this](const QString& path) {
            helpOpened_ << path;
            return true;
        });
    }

    // Files of "Bob Left" without its ".60D", as a delete cut short or a copy by hand
    // leaves them; answers their names and bytes.
    std::map<QString, QByteArray> writeLeftFiles() const {
        fixture::writeFile(folder_ + QStringLiteral("Bob Left.60L"), QByteArray(314, 'L'));
        // The bytes are copied from Fay's file, so Fay has to be written before this is called;
        // both tests that use it do so.
        fixture::writeFile(folder_ + QStringLiteral("Bob Left.60C"), fixture::readFile(folder_ + "Fay.60C"));
        return leftFiles();
    }
    std::map<QString, QByteArray> leftFiles() const {
        std::map<QString, QByteArray> files;
        // The pattern takes any extension, so a "Bob Left.60D" created by mistake would also
        // appear in the map and make the comparison with the earlier state fail.
        for (const QString& name : QDir(folder_).entryList({QStringLiteral("Bob Left.*")}, QDir::Files))
            files[name] = fixture::readFile(folder_ + name);
        return files;
    }
    // New with that name is refused with the message that names the files, which stay as they were.
    void expectNewRefused(QAction* command, const std::map<QString, QByteArray>& left) {
        // Cleared so that the message found below can only come from this attempt; the window's
        // answer is then armed before the command is triggered.
        prompts_.messages.clear();
        RefusedInNewPilotWindow(QStringLiteral("Bob Left"));
        command->trigger();
        ASSERT_FALSE(prompts_.messages.empty());
        EXPECT_EQ(prompts_.messages.back().text,
                  QStringLiteral("Bob Left.60C, Bob Left.60L: files of pilot Bob Left without its day file Bob "
                                 "Left.60D; the program does not use them: move or remove them outside the program"));
        EXPECT_EQ(prompts_.messages.back().title, QStringLiteral("Error"));
        EXPECT_TRUE(leftFiles() == left);
    }

    // Full path of the file made by provideHelpFile, and the one path each help command is
    // expected to hand to the opener.
    QString helpFile_;
    // Paths the opener was asked for, in order; a test clears it before each command so that a
    // second opening would show as an extra entry.
    QStringList helpOpened_;
};

TEST_F(WindowCommandsTest, OnAFolderWithoutPilotsTheFirstPilotIsAskedForAndOpensInTheMainWindow) {
    QString setupTab;
    // The blanks around the name are deliberate: the checks below expect the pilot, its file and
    // the name panel to carry plain "Gus". Armed before Main, which asks for the first pilot while
    // it starts.
    CreatePilotInNewPilotWindow(QStringLiteral("  Gus "), &setupTab);

    ASSERT_TRUE(Main({folder_}, session_));

    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_FALSE(pilotList()->isVisible());
    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Gus"));
    EXPECT_TRUE(QFile::exists(folder_ + QStringLiteral("Gus.60D")));
    EXPECT_EQ(ControlOf<QLabel>(form(), "pnlPilotName")->text(), QStringLiteral("Pilot:  Gus"));
    EXPECT_EQ(setupTab, QStringLiteral("Logbook"));
    // No administrator log-in was asked for, although a password is not needed to see that.
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(WindowCommandsTest, AFirstPilotDeclinedLeavesAnEmptyListWhoseOpenOffersTheNewPilotAgain) {
    SetPilotPasswordIn(folder_, QStringLiteral("Admin"), kAdministratorPassword);
    // A password is stored, yet frmNewPilot is the only window expected: the first pilot is asked
    // for without a log-in. ModalsOpenedBy cancels it, which leaves the list empty.
    EXPECT_EQ(WindowsOf(ModalsOpenedBy([&] { ASSERT_TRUE(Main({folder_}, session_)); })), QStringList{"frmNewPilot"});
    ASSERT_TRUE(list().isVisible());
    EXPECT_TRUE(listedNames().isEmpty());

    // Enter on the empty list: the new pilot window without a log-in, and the pilot joins the list.
    CreatePilotInNewPilotWindow(QStringLiteral("Gus"));
    // 13 is the carriage return code, the key code of Enter, given straight to the grid's key
    // handler.
    int16_t enter = 13;
    ControlOf<LattixWidget>(list(), "grdPilotSum")->grid()->KeyPress(enter);

    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Gus")});
    EXPECT_TRUE(list().isVisible());
    // A pilot added from the list does not become the open pilot: the list stays up and the
    // current name stays empty, unlike New from the main window.
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_TRUE(program_.CurrentPilotName.isEmpty());
}

TEST_F(WindowCommandsTest, FileNewOfThePilotListAsksTheAdministratorAndAddsThePilotToTheList) {
    writePilot(QStringLiteral("Fay"), {});
    ASSERT_TRUE(Main({folder_}, session_));
    ASSERT_TRUE(ControlOf<QAction>(list(), "mnuNew_Lst")->isEnabled());

    // No password is stored yet, so the new pilot window is expected directly and the helper needs
    // no log-in answer.
    CreatePilotInNewPilotWindow(QStringLiteral("Gus"));
    ControlOf<QAction>(list(), "mnuNew_Lst")->trigger();
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("Fay"), QStringLiteral("Gus")}));
    EXPECT_FALSE(mainWindow()->isVisible());

    // Stored while the program is already running: the same command must now ask for the log-in
    // first, so a password read only at the start would fail here.
    SetPilotPasswordIn(folder_, QStringLiteral("Admin"), kAdministratorPassword);
    EXPECT_EQ(WindowsOf(ModalsOpenedBy([&] { ControlOf<QAction>(list(), "mnuNew_Lst")->trigger(); })),
              (QStringList{"frmSecurity", "frmNewPilot"}));
}

TEST_F(WindowCommandsTest, NewFromTheMainWindowStoresTheDayThenOpensTheNewPilotAndItsSetup) {
    startWithPilotOpen();

    expectStoppedByAnInvalidDay(ControlOf<QAction>(form(), "mnuNew"));

    QString setupTab;
    CreatePilotInNewPilotWindow(QStringLiteral("Gus"), &setupTab);
    ControlOf<QAction>(form(), "mnuNew")->trigger();
    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Gus"));
    EXPECT_EQ(setupTab, QStringLiteral("Logbook"));
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(list().isVisible());
    // Reads the 32-bit value at byte 12 of the day's record, that is 3 * 4. The "0930" left by
    // expectStoppedByAnInvalidDay is held there as the number 930, which shows the day was stored
    // before the new pilot opened.
    EXPECT_EQ(fixture::get32(record(dayFile(), 1), 3 * 4), 930);

    // The toolbar's New does the same.
    CreatePilotInNewPilotWindow(QStringLiteral("Hal"), &setupTab);
    form().ToolbarButton(QStringLiteral("New"))->trigger();
    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Hal"));
    EXPECT_FALSE(list().isVisible());
}

TEST_F(WindowCommandsTest, FileNewOfThePilotListRefusesANameWhoseLeftFilesLieInTheFolder) {
    writePilot(QStringLiteral("Fay"), {});
    // Written before Main, so the program starts with these files in the folder; the list is still
    // expected to show Fay alone at the end.
    const std::map<QString, QByteArray> left = writeLeftFiles();
    ASSERT_TRUE(Main({folder_}, session_));
    ASSERT_TRUE(list().isVisible());
    expectNewRefused(ControlOf<QAction>(list(), "mnuNew_Lst"), left);
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Fay")});
}

TEST_F(WindowCommandsTest, FileNewOfTheMainWindowRefusesANameWhoseLeftFilesLieInTheFolder) {
    startWithPilotOpen();
    const std::map<QString, QByteArray> left = writeLeftFiles();
    expectNewRefused(ControlOf<QAction>(form(), "mnuNew"), left);
    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Fay"));
    EXPECT_TRUE(form().isVisible());
}

TEST_F(WindowCommandsTest, ThePilotListsAdministrativeWindowsOpenOnlyAfterTheAdministratorsLogIn) {
    writePilot(QStringLiteral("Fay"), {});
    SetPilotPasswordIn(folder_, QStringLiteral("Admin"), kAdministratorPassword);
    ASSERT_TRUE(Main({folder_}, session_));
    // The actions are looked up in the list's window, so the table can be filled only after Main
    // has loaded it.
    struct Case {
        QAction* command;
        QString window;
        bool ownedByTheList;
    };
    const std::vector<Case> cases = {
        {ControlOf<QAction>(list(), "mnuEditAircraft"), QStringLiteral("frmAircraft"), false},
        {ControlOf<QAction>(list(), "mnuEditSummaryColumns"), QStringLiteral("frmSummaryItemSetup"), true},
        {ControlOf<QAction>(list(), "mnuEditOptions"), QStringLiteral("frmGlobalOptions"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.toStdString());
        // Summary Columns is hidden in this edition; its command still runs.
        EXPECT_TRUE(c.command->isEnabled() || !c.command->isVisible());
        const std::vector<ModalSeen> seen = ModalsOpenedBy([&] { c.command->trigger(); });
        // An ASSERT, because the next line reads seen[1]: entry 0 is the log-in and entry 1 the
        // window behind it.
        ASSERT_EQ(WindowsOf(seen), (QStringList{QStringLiteral("frmSecurity"), c.window}));
        EXPECT_EQ(seen[1].owner, c.ownedByTheList ? static_cast<QWidget*>(&list()) : nullptr);
    }

    // A refused log-in opens nothing.
    for (const Case& c : cases)
        EXPECT_EQ(WindowsOf(ModalsOpenedBy([&] { c.command->trigger(); }, false)), QStringList{"frmSecurity"});
}

TEST_F(WindowCommandsTest, TheAircraftListOfThePilotListSavesIntoTheStore) {
    writePilot(QStringLiteral("Fay"), {});
    ASSERT_TRUE(Main({folder_}, session_));
    // The count is compared with this starting value, so the test does not depend on how many
    // aircraft the store begins with.
    const int16_t before = OrvDatabase().Aircraft()->Count();

    WhenModalShown<frmAircraft>([](frmAircraft* window) {
        window->AddAircraftRow();
        Lattix& grid = *ControlOf<LattixWidget>(*window, "grdAircraft")->grid();
        // The row just added is the last one, and since rows count from 1 its index equals the row
        // count.
        Row row = grid.Rows().Item(VariantValue(grid.Rows().Count()));
        row.Cell(1).setText(QStringLiteral("B206"));
        row.Cell(2).setText(QStringLiteral("VH-NEW"));
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    ControlOf<QAction>(list(), "mnuEditAircraft")->trigger();

    EXPECT_EQ(OrvDatabase().Aircraft()->Count(), before + 1);
    EXPECT_TRUE(OrvDatabase().Aircraft()->Exists(QStringLiteral("VH-NEW")));
}

TEST_F(WindowCommandsTest, TheMainWindowsAircraftListNeedsTheAdministratorAndAStoredDay) {
    startWithPilotOpen();
    // Marks the log-in as already given in this session, so the command is expected to open
    // frmAircraft alone, with no frmSecurity before it.
    program_.AdministratorPasswordUsed = true;

    expectStoppedByAnInvalidDay(ControlOf<QAction>(form(), "mnuAircraft"));
    const std::vector<ModalSeen> seen = ModalsOpenedBy([&] { ControlOf<QAction>(form(), "mnuAircraft")->trigger(); });
    ASSERT_EQ(WindowsOf(seen), QStringList{QStringLiteral("frmAircraft")});
    EXPECT_EQ(seen[0].owner, mainWindow());
    // The window is back on the pilot after the list closed.
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Fay"));
}

TEST_F(WindowCommandsTest, ThePilotListsColumnReadsTheSameBeforeAPilotIsOpenedAndAfterReturningFromIt) {
    startWithPilotOpen();
    // A lambda, so the heading is read from the grid afresh at each call: once while the pilot is
    // open and once after the return to the list.
    auto caption = [this] {
        return ControlOf<LattixWidget>(list(), "grdPilotSum")->grid()->Headers().Item(VariantValue(int16_t(1))).Text();
    };
    EXPECT_EQ(caption(), QStringLiteral("Pilot"));
    form().ShowPilotList();  // View > Pilot Summary
    ASSERT_TRUE(list().isVisible());
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(caption(), QStringLiteral("Pilot"));
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Fay")});
}

TEST_F(WindowCommandsTest, OpenFromTheMenuTheToolbarAndTheNamePanelAsksForAPilotFileAndOpensIt) {
    writePilot(QStringLiteral("Gus"), {});
    writePilot(QStringLiteral("Hal"), {});
    startWithPilotOpen();
    struct Case {
        QString how;
        std::function<void()> run;
        QString pilot;
    };
    // The order matters: starting from Fay, the cases open Gus, Hal and Fay again, so each one
    // changes the current pilot and a command that did nothing would be noticed.
    const std::vector<Case> cases = {
        {QStringLiteral("menu"), [this] { ControlOf<QAction>(form(), "mnuOpen")->trigger(); }, QStringLiteral("Gus")},
        {QStringLiteral("toolbar"), [this] { form().ToolbarButton(QStringLiteral("Open"))->trigger(); },
         QStringLiteral("Hal")},
        {QStringLiteral("name panel"),
         [this] {
             // A double-click is built by hand and sent to the label, so the panel's own mouse
             // handling is what starts the command.
             QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(ControlOf<QLabel>(form(), "pnlPilotName"), &click);
         },
         QStringLiteral("Fay")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how.toStdString());
        // Each round begins on the Day Hours page with empty records, since the round before it
        // opened another pilot and left its prompts behind.
        form().mnuDayHours_Click();
        prompts_.files.clear();
        prompts_.messages.clear();
        // The shown day is stored first: an invalid one stops the command before the file dialog.
        enterAnInvalidDay();
        c.run();
        EXPECT_TRUE(prompts_.files.empty());
        EXPECT_TRUE(invalidEntryShown());
        enterDuty(QStringLiteral("0800"), QStringLiteral("0930"));

        // The answer is given only after the stopped attempt, so it is there for the second run,
        // which must ask for exactly one file.
        prompts_.answerFile(folder_ + c.pilot + QStringLiteral(".60D"));
        c.run();
        ASSERT_EQ(prompts_.files.size(), 1u);
        EXPECT_EQ(prompts_.files[0].title, QStringLiteral("Open"));
        EXPECT_EQ(program_.CurrentPilotName, c.pilot);
        EXPECT_EQ(ControlOf<QLabel>(form(), "pnlPilotName")->text(), QStringLiteral("Pilot:  ") + c.pilot);
    }
}

TEST_F(WindowCommandsTest, SaveAsCopiesTheOpenPilotAndOpensTheCopy) {
    startWithPilotOpen();
    enterDuty(QStringLiteral("0800"), QStringLiteral("0930"));

    // The name is prepared before the trigger, because the command asks for it while it runs.
    prompts_.answerInput(QStringLiteral("Fay Copy"));
    ControlOf<QAction>(form(), "mnuSave_As")->trigger();

    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Fay Copy"));
    EXPECT_TRUE(QFile::exists(folder_ + QStringLiteral("Fay Copy.60D")));
    // The copy carries the day stored before it was made.
    EXPECT_EQ(fixture::get32(record(dayFile(QStringLiteral("Fay Copy")), 1), 3 * 4), 930);
}

TEST_F(WindowCommandsTest, PrinterSetupOpensThePrintDialogWithoutStoringTheDay) {
    startWithPilotOpen();
    int dialogs = 0;
    // Stands in for the real print dialog: it counts the call and answers false, so nothing is
    // shown on the screen.
    SetPrintDialogResponder([&](QPrinter&, const PrintDialogOptions&, int&) {
        ++dialogs;
        return false;
    });
    // The invalid day stays in the boxes on purpose. A command that stored the day first would
    // show a validation message and open no dialog, and both checks below would fail.
    enterAnInvalidDay();

    ControlOf<QAction>(form(), "mnuFilePrinterSetup")->trigger();

    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(WindowCommandsTest, SetupOpensThePilotsSetupAfterTheDayIsStored) {
    startWithPilotOpen();
    expectStoppedByAnInvalidDay(ControlOf<QAction>(form(), "mnuSetup"));
    QString tab;
    // Armed after the check with the invalid day, when the boxes hold a valid one again; the tab
    // is read before Cancel closes the window.
    WhenModalShown<frmSetup>([&tab](frmSetup* setup) {
        const QTabWidget* tabs = ControlOf<QTabWidget>(*setup, "SSTabSetup");
        tab = tabs->tabText(tabs->currentIndex());
        ControlOf<QPushButton>(*setup, "cmdCancel")->click();
    });
    ControlOf<QAction>(form(), "mnuSetup")->trigger();
    EXPECT_EQ(tab, QStringLiteral("Logbook"));
}

TEST_F(WindowCommandsTest, HelpAndSearchForHelpOfBothWindowsOpenTheProgramsHelpFile) {
    startWithPilotOpen();
    provideHelpFile();
    EXPECT_EQ(ControlOf<QAction>(form(), "mnuContents")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(ControlOf<QAction>(list(), "mnuContents_Lst")->shortcut(), QKeySequence(Qt::Key_F1));

    for (QAction* command :
         {ControlOf<QAction>(form(), "mnuContents"), ControlOf<QAction>(form(), "mnuSearchforHelp"),
          ControlOf<QAction>(list(), "mnuContents_Lst"), ControlOf<QAction>(list(), "mnuSearchfor_Lst")}) {
        SCOPED_TRACE(command->text().toStdString());
        // Emptied for each command, so the comparison shows that this command opened the help
        // file, and did so once.
        helpOpened_.clear();
        command->trigger();
        EXPECT_EQ(helpOpened_, QStringList{helpFile_});
    }
}

TEST_F(WindowCommandsTest, EveryShownCommandIsUsable) {
    startWithPilotOpen();
    for (QAction* report : form().ReportMenuItems()) EXPECT_TRUE(report->isEnabled());
    // Summary Columns of the pilot list is not among these, as it is hidden; the test of the
    // administrative windows covers its command.
    for (QAction* command :
         {ControlOf<QAction>(form(), "mnuPastExperience"), ControlOf<QAction>(form(), "mnuSummaryOfExperience"),
          ControlOf<QAction>(form(), "mnuLogbookPopupPrint"), form().ToolbarButton(QStringLiteral("Print")),
          ControlOf<QAction>(form(), "mnuNew"), ControlOf<QAction>(form(), "mnuOpen"),
          ControlOf<QAction>(form(), "mnuSave_As"), ControlOf<QAction>(form(), "mnuFilePrinterSetup"),
          ControlOf<QAction>(form(), "mnuSetup"), ControlOf<QAction>(form(), "mnuAircraft"),
          ControlOf<QAction>(form(), "mnuContents"), ControlOf<QAction>(form(), "mnuSearchforHelp"),
          ControlOf<QAction>(list(), "mnuArchive"), ControlOf<QAction>(list(), "mnuNew_Lst"),
          ControlOf<QAction>(list(), "mnuEditAircraft"), ControlOf<QAction>(list(), "mnuEditOptions"),
          ControlOf<QAction>(list(), "mnuContents_Lst"), ControlOf<QAction>(list(), "mnuSearchfor_Lst")}) {
        SCOPED_TRACE(command->text().toStdString());
        EXPECT_TRUE(command->isEnabled());
    }
}

static void PressCtrlP(QWidget& window) {
    // The event goes directly to the window without passing through Qt's shortcut handling, so the
    // window's own key handling has to recognise Ctrl+P.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
    QApplication::sendEvent(&window, &press);
}

// The title of each print prompt a command opened; each prompt is cancelled.
static QStringList PrintPromptsOpenedBy(const std::function<void()>& command) {
    QStringList titles;
    // Armed before the command runs, since the prompt blocks it. If no prompt opens, the list
    // returned is empty and the caller's comparison fails.
    WhenModalShown<frmPrint>([&titles](frmPrint* prompt) {
        titles << prompt->windowTitle();
        prompt->ClickCancel();
    });
    command();
    return titles;
}

TEST_F(WindowCommandsTest, TheReportsMenuTheDropDownCtrlPAndThePopUpPrintStartTheirReports) {
    startWithPilotOpen();
    // One text serves three purposes: its position is the index in the Reports menu, and the text
    // is both the title expected on the prompt and the object name of the drop-down entry.
    const QStringList reports{QStringLiteral("Logbook"), QStringLiteral("Summary of Experience"),
                              QStringLiteral("Summary of Experience (Date Range)")};
    // The sizes must agree before the loop, which uses the same index for both lists.
    ASSERT_EQ(form().ReportMenuItems().size(), reports.size());
    for (qsizetype i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i].toStdString());
        EXPECT_EQ(PrintPromptsOpenedBy([&] { form().ReportMenuItems()[i]->trigger(); }), QStringList{reports[i]});
        QAction* dropDownEntry = form().PrintDropDown()->findChild<QAction*>(reports[i]);
        ASSERT_NE(dropDownEntry, nullptr);
        EXPECT_EQ(PrintPromptsOpenedBy([&] { dropDownEntry->trigger(); }), QStringList{reports[i]});
    }
    // Ctrl+P, the Print button and the pop-up Print print the report of the page shown.
    form().mnuLogbook_Click();
    EXPECT_EQ(PrintPromptsOpenedBy([&] { PressCtrlP(form()); }), QStringList{QStringLiteral("Logbook")});
    EXPECT_EQ(PrintPromptsOpenedBy([&] { ControlOf<QAction>(form(), "mnuLogbookPopupPrint")->trigger(); }),
              QStringList{QStringLiteral("Logbook")});
    EXPECT_EQ(PrintPromptsOpenedBy([&] { form().ToolbarButton(QStringLiteral("Print"))->trigger(); }),
              QStringList{QStringLiteral("Logbook")});
    // With another page shown, the same keys must open another prompt, which proves that the
    // report follows the page and is not fixed.
    form().mnuDayHours_Click();
    EXPECT_EQ(PrintPromptsOpenedBy([&] { PressCtrlP(form()); }), QStringList{QStringLiteral("Stratavane")});
}

TEST_F(WindowCommandsTest, AnInstructorTitleSetInFileNewsSetupHeadsTheLogbookAtOnce) {
    startWithPilotOpen();
    WhenModalShown<frmNewPilot>([](frmNewPilot* window) {
        // Armed inside the new pilot window's answer and before its OK, because the setup opens
        // later in the same command. Here it is closed with OK instead of Cancel, so the title is
        // kept.
        WhenModalShown<frmSetup>([](frmSetup* setup) {
            Lattix& titles = *ControlOf<LattixWidget>(*setup, "grdInstructorTitles")->grid();
            titles.Rows().Item(VariantValue(int16_t(1))).Cell(2).setText(QStringLiteral("Check"));
            ControlOf<QPushButton>(*setup, "cmdOK")->click();
        });
        ControlOf<QLineEdit>(*window, "txtNewPilot")->setText(QStringLiteral("Gus"));
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    ControlOf<QAction>(form(), "mnuNew")->trigger();
    ASSERT_EQ(program_.CurrentPilotName, QStringLiteral("Gus"));
    // The stored title is checked before the heading, so a failure tells whether the setup did not
    // save it or the grid did not take it over.
    ASSERT_EQ(OrvDatabase().Pilots().Item(QStringLiteral("Gus")).Settings().InstructorTitle(1),
              QStringLiteral("Check"));

    // The first instructor column's heading, as the grid paints it.
    const ::Headers columns = *ControlOf<LattixWidget>(form(), "grdLogbook")->grid()->Headers().Columns();
    // Column 7 is read with no page change or reopening in between, so the heading must already
    // have been renewed when New returned.
    EXPECT_EQ(columns.Item(VariantValue(int16_t(7))).Text(), QStringLiteral("Check"));
}
