/*
 * Drives the new pilot window through its own controls, on a data folder that already holds the
 * pilot Smith, and checks what it hands to the rest of the program. ShowNewPilot opens the window
 * modally, so a test first sets the program's links, then registers with WhenModalShown what the
 * user will do, and only then makes the call. The OK button reaches the CreatePilot link, which
 * writes real files and notes its arguments in lists the test reads once the window has closed. A
 * typed name that is refused leaves those lists empty.
 */
#include "PilotWindowFixture.h"
#include "WindowControls.h"
#include "frmNewPilot.h"
#include "frmSetup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Stands in for the day entry's pilot creation: trims the name, refuses it with the
// name rules' message, else writes the pilot's files with the date as its last entry.
bool CreatePilotInFolder(QString& name, double startDate, QStringList& created) {
    // The name is trimmed in place through the reference, so the caller, the file name and the
    // created list share one spelling: "  Jones " becomes "Jones".
    name = name.trimmed();
    // The reserved name is compared in any letter case and ahead of the name rules, so "admin"
    // gets this message whatever ValidateNewPilotName would answer.
    const QString refusal = name.compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Admin is a reserved pilot name.")
                                : ValidateNewPilotName(DataFolder(), name);
    // A refusal shows one message and returns before a file is opened. The refused-name test
    // counts on both.
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, mbExclamation, QStringLiteral("Error"));
        return false;
    }
    QFile days(DataFolder() + name + QStringLiteral(".60D"));
    if (!days.open(QIODevice::WriteOnly)) return false;
    days.write(DayRecord::blank(startDate).toBytes());
    // Closing flushes the day record to disk before the last entry date is set for the same pilot.
    days.close();
    SetPilotLastEntryDate(name, startDate);
    created << name;
    return true;
}

class NewPilotWindowTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        writePilot(QStringLiteral("Smith"));
        openStore();
        // A test may replace this link after SetUp, as the main window test does; crewGroups and
        // fromPilotList then stay empty.
        program_.Links.Pilots.CreatePilot = [this](QString& name, const QString& group, double date, bool fromList) {
            crewGroups << group;
            fromPilotList << fromList;
            return CreatePilotInFolder(name, date, created);
        };
    }
    QStringList created;
    QStringList crewGroups;
    QList<bool> fromPilotList;
};

TEST_F(NewPilotWindowTest, FromThePilotListTheNewPilotJoinsTheListAndNothingElseOpens) {
    bool listRefreshed = false;
    bool mainShown = false;
    program_.Links.Pilots.PilotListVisible = [] { return true; };
    program_.Links.Pilots.RefreshPilotList = [&] {
        // Looking the pilot up at the moment of the refresh checks the order too: a refresh that
        // ran before the store knew Jones would leave the flag false.
        listRefreshed = OrvDatabase().Pilots().Exists(QStringLiteral("Jones"));
    };
    program_.Links.Pilots.ShowMainWindowModeless = [&] { mainShown = true; };
    WhenModalShown<frmNewPilot>([](frmNewPilot* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("New Pilot/Crew Member"));
        EXPECT_EQ(ControlOf<QDateEdit>(*window, "dtpBeginDate")->date(), QDate(2024, 3, 15));
        EXPECT_EQ(ControlOf<QLineEdit>(*window, "txtNewPilot")->maxLength(), 20);
        // The store has one crew group: its box and label are not shown.
        EXPECT_FALSE(ControlOf<QComboBox>(*window, "cmbCrewGroup")->isVisible());
        EXPECT_FALSE(ControlOf<QLabel>(*window, "lblCrewGroup")->isVisible());
        ControlOf<QLineEdit>(*window, "txtNewPilot")->setText(QStringLiteral("  Jones "));
        // A day other than the 15 March 2024 the window starts with, so the stored date can only
        // have come from the entry.
        ControlOf<QDateEdit>(*window, "dtpBeginDate")->setDate(QDate(2024, 1, 2));
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    ShowNewPilot(program_);
    EXPECT_EQ(created, QStringList{QStringLiteral("Jones")});
    EXPECT_EQ(crewGroups, QStringList{QString()});
    EXPECT_EQ(fromPilotList, QList<bool>{true});
    EXPECT_TRUE(listRefreshed);
    EXPECT_FALSE(mainShown);
    EXPECT_EQ(GetPilotLastEntryDate(QStringLiteral("Jones")), Serial(2024, 1, 2));
}

TEST_F(NewPilotWindowTest, FromTheMainWindowTheNewPilotOpensAndItsSetupFollows) {
    QStringList steps;
    program_.Links.Pilots.PilotListVisible = [] { return false; };
    program_.Links.Pilots.CreatePilot = [&](QString& name, const QString&, double date, bool) {
        if (!CreatePilotInFolder(name, date, created)) return false;
        // The store is refreshed after the files are written, so that it knows the pilot before
        // his configuration is loaded and his setup window opens.
        OrvDatabase().Refresh();
        program_.CurrentPilotName = name;
        LoadPilotConfig(name, program_.CurrentPilotConfig);
        return true;
    };
    program_.Links.Pilots.ShowMainWindowModeless = [&] { steps << QStringLiteral("main window"); };
    program_.Links.Pilots.OpenPilot = [&](const QString& path, const QString& name, bool loggedIn) {
        steps << QStringLiteral("open ") + name;
        EXPECT_EQ(path, folder_ + name);
        EXPECT_FALSE(loggedIn);
        return true;
    };
    WhenModalShown<frmNewPilot>([&](frmNewPilot* window) {
        // Setup opens within the same ShowNewPilot call, so its handler has to be registered
        // before OK is clicked.
        WhenModalShown<frmSetup>([&](frmSetup* setup) {
            const QTabWidget* tabs = ControlOf<QTabWidget>(*setup, "SSTabSetup");
            steps << QStringLiteral("setup on ") + tabs->tabText(tabs->currentIndex());
            EXPECT_EQ(setup->Pilot().Name(), QStringLiteral("Brown"));
            // Setup is modal as well; it must be closed here for ShowNewPilot to return.
            setup->reject();
        });
        ControlOf<QLineEdit>(*window, "txtNewPilot")->setText(QStringLiteral("Brown"));
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    ShowNewPilot(program_);
    EXPECT_EQ(steps, (QStringList{"main window", "open Brown", "setup on Logbook"}));
}

TEST_F(NewPilotWindowTest, ARefusedNameLeavesTheWindowOpenWithAnEmptyFocusedNameBox) {
    // Four grounds for refusal: nothing left after trimming, the reserved name, a character a file
    // name cannot hold, and a pilot that exists.
    const QStringList refused{QStringLiteral("   "), QStringLiteral("admin"), QStringLiteral("a/b"),
                              QStringLiteral("Smith")};
    program_.Links.Pilots.PilotListVisible = [] { return true; };
    for (const QString& name : refused) {
        prompts_.messages.clear();
        WhenModalShown<frmNewPilot>([&](frmNewPilot* window) {
            // The date differs from the starting one, so finding it unchanged after the refusal
            // shows that only the name box was cleared.
            ControlOf<QDateEdit>(*window, "dtpBeginDate")->setDate(QDate(2023, 5, 6));
            ControlOf<QLineEdit>(*window, "txtNewPilot")->setText(name);
            ControlOf<QPushButton>(*window, "cmdOK")->click();
            EXPECT_TRUE(window->isVisible()) << name.toStdString();
            EXPECT_TRUE(ControlOf<QLineEdit>(*window, "txtNewPilot")->text().isEmpty());
            EXPECT_EQ(window->focusWidget(), ControlOf<QLineEdit>(*window, "txtNewPilot"));
            EXPECT_EQ(ControlOf<QDateEdit>(*window, "dtpBeginDate")->date(), QDate(2023, 5, 6));
            // The refused name kept the window open, so Cancel is needed to end the modal call.
            ControlOf<QPushButton>(*window, "cmdCancel")->click();
        });
        ShowNewPilot(program_);
        EXPECT_EQ(prompts_.messages.size(), 1u) << name.toStdString();
    }
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(NewPilotWindowTest, CancelAndEscCreateNothing) {
    for (bool useEsc : {false, true}) {
        WhenModalShown<frmNewPilot>([useEsc](frmNewPilot* window) {
            // A name that would be accepted is typed first, so a pilot created by mistake would
            // show up in the list and in the folder.
            ControlOf<QLineEdit>(*window, "txtNewPilot")->setText(QStringLiteral("Jones"));
            if (useEsc) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &escape);
            } else {
                ControlOf<QPushButton>(*window, "cmdCancel")->click();
            }
        });
        ShowNewPilot(program_);
    }
    EXPECT_TRUE(created.isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("Jones.60D")));
}

}  // namespace
