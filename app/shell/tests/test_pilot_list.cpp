// The pilot list window driven offscreen on a data folder written by the test.
#include "PilotWindowFixture.h"

#include "GridHelpers.h"
#include "LattixEditors.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "SettingsStore.h"
#include "SummaryItemSetups.h"
#include "WindowControls.h"
#include "frmNewPilot.h"
#include "frmPilotSum.h"
#include "frmSecurity.h"

#include <QAction>
#include <QPushButton>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace {

// Common ground for the pilot list tests. A test writes its pilots and opens the store, then loads
// the window, because the list is filled from the store at load. Rows and columns of the grid
// count from 1.
class PilotListTest : public PilotWindowTest {
protected:
    void writePilots(const QStringList& names) {
        // The store is opened once, after the last pilot is written, so that one load sees them
        // all.
        for (const QString& name : names) writePilot(name);
        openStore();
    }
    std::unique_ptr<frmPilotSum> loadWindow() {
        auto window = std::make_unique<frmPilotSum>(program_);
        // Exit would otherwise end the test program itself. The test of Exit puts a counter here
        // instead.
        window->ExitProcess = [] {};
        window->show();
        return window;
    }
    static Lattix& grid(frmPilotSum& window) { return *ControlOf<LattixWidget>(window, "grdPilotSum")->grid(); }
    static QStringList names(frmPilotSum& window) {
        QStringList shown;
        Lattix& g = grid(window);
        // The names are read from the grid's cells, so the result is the order on the screen and
        // not the order in the store.
        for (int16_t i = 1; i <= g.Rows().Count(); ++i) shown << g.Rows().Item(VariantValue(i)).Cell(1).Text();
        return shown;
    }
    static void select(frmPilotSum& window, int16_t row) { SelectGridCell(grid(window), row, 1); }
    // Renames the selected pilot as a user does: F2, type the name, Enter.
    static void renameSelectedTo(frmPilotSum& window, const QString& newName) {
        // The rename applies to the selected row. Loading selects row 1, so a test calls select
        // first only when it means another row.
        window.StartRename();
        auto* editor = qobject_cast<QLineEdit*>(ControlOf<LattixWidget>(window, "grdPilotSum")->editors().TextEditor());
        // A failed ASSERT leaves this helper only; the calling test goes on with its own checks.
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(ControlOf<LattixWidget>(window, "grdPilotSum")->EditorOpen());
        editor->setText(newName);
        // Ending the edit runs the name checks and the file moves before it returns, so callers
        // can look at messages and files straight away.
        grid(window).EndEdit();
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const MessageRequest& request : prompts_.messages) texts << request.text;
        return texts;
    }
};

TEST_F(PilotListTest, TheNameColumnIsWideEnoughForTheLongestNameInBold) {
    const QString longest = QStringLiteral("Wolfeschlegelsteinhs");  // the 20 characters a name may have
    writePilots({QStringLiteral("Al"), longest});
    auto window = loadWindow();
    QFont bold = grid(*window).Font();
    // The names are shown in bold, which runs wider than the plain font, so a measurement in the
    // plain font could pass a column that cuts the name off.
    bold.setBold(true);
    // The icon and its gap come before the text.
    EXPECT_GE(grid(*window).GetColumnWidths().front(), QFontMetrics(bold).horizontalAdvance(longest) + 20);
    EXPECT_GE(grid(*window).GetColumnWidths().front(), 120);
}

TEST_F(PilotListTest, LoadListsThePilotsOfTheGroupInTheStoreOrderWithTheGroupCaption) {
    writePilots({QStringLiteral("charlie"), QStringLiteral("Alpha"), QStringLiteral("Bravo")});
    auto window = loadWindow();
    Lattix& g = grid(*window);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pilot List"));
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "Bravo", "charlie"}));
    EXPECT_EQ(g.Headers().Item(VariantValue(int16_t(1))).Text(), QStringLiteral("Pilot"));
    EXPECT_EQ(ControlOf<QLabel>(*window, "stbMainPanel1")->text(), QStringLiteral("Double click to open a pilot."));
    EXPECT_EQ(window->WorkDate(), Serial(2024, 3, 15));
    // Loading selects the first row, so commands that need a pilot work at once. Several tests
    // below rely on this and never select a row.
    ASSERT_TRUE(g.SelectedRow());
    EXPECT_EQ(g.SelectedRow()->Index(), 1);

    Row first = g.Rows().Item(VariantValue(int16_t(1)));
    // The key is the name behind an underscore. It is set when the list is loaded and does not
    // follow a rename.
    EXPECT_EQ(first.Key(), QStringLiteral("_Alpha"));
    Cell cell = first.Cell(1);
    EXPECT_TRUE(cell.Bold());
    // The cell is locked so that a name changes only through StartRename. The rename tests check
    // that it is locked again afterwards, whether the new name was taken or refused.
    EXPECT_TRUE(cell.Locked());
    EXPECT_EQ(cell.EditType(), lxEdit);
    EXPECT_EQ(cell.MaxLength(), 20);

    // A long name fits its column; the "Working Date:" panel goes with its hidden picker.
    EXPECT_TRUE(ControlOf<QLabel>(*window, "stbMainPanel2")->isHidden());

    // Menus hidden or waiting for their windows in this edition.
    EXPECT_FALSE(ControlOf<QAction>(*window, "mnuReports")->isVisible());
    EXPECT_FALSE(ControlOf<QAction>(*window, "mnuChangeAdminPassword")->isVisible());
    EXPECT_FALSE(ControlOf<QAction>(*window, "mnuCrewGroupSeperator")->isVisible());
    EXPECT_FALSE(ControlOf<QDateEdit>(*window, "dtpNewDate")->isVisible());
    EXPECT_EQ(ControlOf<QAction>(*window, "mnuOrv_Lst")->text(), QStringLiteral("About Tallowby"));

    // One column caption at start, after a reload (as when the main window hands back) and after a group is chosen.
    window->RefreshList();
    EXPECT_EQ(g.Headers().Item(VariantValue(int16_t(1))).Text(), QStringLiteral("Pilot"));
    EXPECT_EQ(ControlOf<QLabel>(*window, "stbMainPanel1")->text(), QStringLiteral("Double click to open a pilot."));
    window->ChooseCrewGroup(1);
    EXPECT_EQ(g.Headers().Item(VariantValue(int16_t(1))).Text(), QStringLiteral("Pilot"));
    EXPECT_TRUE(ControlOf<QAction>(*window, "mnuCrewGroup", 1)->isChecked());
}

// Jones with all his files, and a day file of "jones": the store holds that one, unusable, after him.
class NamesInOtherLetterCaseTest : public PilotListTest {
protected:
    void SetUp() override {
        PilotListTest::SetUp();
        writePilots({QStringLiteral("Alpha"), QStringLiteral("Jones"), QStringLiteral("Zulu")});
        // This needs a file system that tells letter case apart; on another one, opening this file
        // for writing would empty Jones.60D.
        QFile days(folder_ + QStringLiteral("jones.60D"));
        ASSERT_TRUE(days.open(QIODevice::WriteOnly));
        // The twin gets a valid day file, so its name is the only thing the store can hold against
        // it.
        days.write(fileBytes(QStringLiteral("Jones.60D")));
        days.close();
        // The store opened by writePilots was read before the twin existed, so it is opened again.
        openStore();
    }
    const QStringList jonesFiles{"Jones.60D", "Jones.60R", "Jones.60C", "Jones.60L", "Jones.60A"};
};

TEST_F(NamesInOtherLetterCaseTest, BothSpellingsAreListedWithTheOthers) {
    auto window = loadWindow();

    EXPECT_TRUE(prompts_.messages.empty());
    // The twin comes directly after the spelling it repeats, so in the tests below row 2 is Jones
    // and row 3 is jones.
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "Jones", "jones", "Zulu"}));
    EXPECT_EQ(grid(*window).Rows().Item(VariantValue(int16_t(4))).Key(), QStringLiteral("_Zulu"));
}

TEST_F(NamesInOtherLetterCaseTest, DeletingOneSpellingLeavesTheOtherPilotsFiles) {
    QList<QByteArray> before;
    for (const QString& file : jonesFiles) before << fileBytes(file);
    // Two empty readings would compare as equal and prove nothing, so the configuration file, at
    // index 2, is first shown to hold data.
    ASSERT_FALSE(before[2].isEmpty());
    auto window = loadWindow();
    select(*window, 3);
    // The answer is set in advance because the question is asked inside DeleteCommand.
    prompts_.answerMessage(answerYes);

    window->DeleteCommand();

    ASSERT_EQ(messageTexts(), QStringList{QStringLiteral("Are you sure you want to delete: jones?")});
    EXPECT_FALSE(exists(QStringLiteral("jones.60D")));
    // Comparing bytes, and not mere existence, also catches a file of Jones that was emptied or
    // rewritten while the twin was deleted.
    for (qsizetype i = 0; i < jonesFiles.size(); ++i)
        EXPECT_EQ(fileBytes(jonesFiles[i]), before[i]) << jonesFiles[i].toStdString();
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "Jones", "Zulu"}));
}

TEST_F(NamesInOtherLetterCaseTest, TheTwinIsNotOpenedAndSaysWhyWhileTheFirstOpens) {
    auto window = loadWindow();
    QStringList opened;
    program_.Links.Pilots.OpenPilot = [&](const QString&, const QString& name, bool) {
        opened << name;
        // A false return means the pilot was not opened, so the list stays on screen and the
        // second pilot can be tried in the same window.
        return false;
    };
    select(*window, 3);
    window->OpenSelectedPilot();
    // The twin is turned away before the OpenPilot link is called, so the rest of the program
    // never hears of him.
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              QStringLiteral("The pilot jones cannot be opened.\r"
                             "jones.60D: the name differs only in letter case from that of pilot Jones"));
    EXPECT_EQ(prompts_.messages[0].icon(), mbCritical);

    select(*window, 2);
    window->OpenSelectedPilot();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Jones")});
}

TEST_F(NamesInOtherLetterCaseTest, NeitherSpellingCanBeRenamedWhileBothExist) {
    auto window = loadWindow();
    // Both rows are tried because the refusal has to work from either side: the usable pilot is
    // held back by the twin as much as the twin by him.
    for (int16_t row : std::initializer_list<int16_t>{2, 3}) {
        prompts_.messages.clear();
        select(*window, row);
        renameSelectedTo(*window, QStringLiteral("Brown"));
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Rename"));
        EXPECT_FALSE(exists(QStringLiteral("Brown.60D")));
        EXPECT_FALSE(exists(QStringLiteral("Brown.60C")));
    }
    for (const QString& file : jonesFiles) EXPECT_TRUE(exists(file)) << file.toStdString();
    EXPECT_TRUE(exists(QStringLiteral("jones.60D")));
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "Jones", "jones", "Zulu"}));
}

TEST_F(PilotListTest, HeaderClicksSortAlternatelyAndAReloadKeepsTheLastOrderInMind) {
    writePilots({QStringLiteral("bravo"), QStringLiteral("Alpha"), QStringLiteral("Charlie")});
    auto window = loadWindow();
    // The header is looked up again for every click, so none fetched before the reload is used
    // after it.
    auto header = [&] { return grid(*window).Headers().Item(VariantValue(int16_t(1))); };

    window->SortByHeader(header());
    // Sorting ignores letter case: by character code the lower-case "bravo" would come after
    // "Charlie".
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "bravo", "Charlie"}));
    window->SortByHeader(header());
    EXPECT_EQ(names(*window), (QStringList{"Charlie", "bravo", "Alpha"}));
    // The third click turns the order back to ascending, which is the direction the reload has to
    // remember.
    window->SortByHeader(header());
    window->RefreshList();
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "bravo", "Charlie"}));
    // The last sort was ascending, so the first click after the reload sorts descending.
    window->SortByHeader(header());
    EXPECT_EQ(names(*window), (QStringList{"Charlie", "bravo", "Alpha"}));
}

TEST_F(PilotListTest, InvalidNewNamesAreRefusedWithTheirMessageAndTouchNoFile) {
    writePilots({QStringLiteral("Smith"), QStringLiteral("Jones")});
    // The name rules supply the first part of the message and the rename adds this line to it, so
    // the table holds only the part that differs.
    const QString again = QStringLiteral("\rPlease try again.");
    const struct {
        QString newName;
        QString message;
    } cases[] = {
        {QStringLiteral("admin"), QStringLiteral("Admin is a reserved pilot name.")},
        {QStringLiteral("smith"), QStringLiteral("The pilot already exists")},
        {QStringLiteral("   "), QStringLiteral("This pilot name is invalid")},
        {QStringLiteral("A/B"),
         QStringLiteral("Please ensure the file does not contain any of the following special characters:\r"
                        "\\ / : * ? \" | < > ")},
        {QStringLiteral(".Smith"), QStringLiteral("A pilot name cannot start with \".\"")},
        {QStringLiteral("Jo\u2603"),
         QStringLiteral("A pilot name can only hold characters of the Western European (Windows-1252) character set")},
    };
    auto window = loadWindow();
    // One window serves all the cases, so a refusal must leave row 1 as it was or the next case
    // would start from the wrong name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newName.toStdString());
        prompts_.messages.clear();
        select(*window, 1);  // Jones
        renameSelectedTo(*window, c.newName);
        // Exactly one message is shown for a refused name.
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, c.message + again);
        EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Rename"));
        EXPECT_EQ(prompts_.messages[0].icon(), mbCritical);
        Cell cell = grid(*window).Rows().Item(VariantValue(int16_t(1))).Cell(1);
        EXPECT_EQ(cell.Text(), QStringLiteral("Jones"));
        EXPECT_TRUE(cell.Locked());
    }
    EXPECT_TRUE(exists(QStringLiteral("Jones.60D")));
    EXPECT_TRUE(exists(QStringLiteral("Jones.60C")));
    // The folder itself is listed as well, so a file written under one of the refused names would
    // be noticed.
    EXPECT_EQ(ListPilotNames(folder_), (QStringList{"Jones", "Smith"}));
}

TEST_F(PilotListTest, ARenameMovesEveryFileAndTheRowOpensUnderTheNewName) {
    writePilots({QStringLiteral("Jones")});
    // The settings are read before the rename, to show that the record reaches the new name
    // unchanged.
    const QByteArray config = configRecord(QStringLiteral("Jones"));
    auto window = loadWindow();
    QStringList opened;
    program_.Links.Pilots.OpenPilot = [&](const QString& path, const QString& name, bool loggedIn) {
        EXPECT_FALSE(loggedIn);
        opened << path << name;
        return false;
    };

    renameSelectedTo(*window, QStringLiteral("Brown"));

    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_FALSE(exists(QStringLiteral("Jones.60D")));
    EXPECT_FALSE(exists(QStringLiteral("Jones.60C")));
    EXPECT_TRUE(exists(QStringLiteral("Brown.60D")));
    EXPECT_EQ(configRecord(QStringLiteral("Brown")), config);
    // The test does not open the store again, so the rename itself must have told the store of the
    // new name.
    EXPECT_TRUE(OrvDatabase().Pilots().Exists(QStringLiteral("Brown")));
    Row row = grid(*window).Rows().Item(VariantValue(int16_t(1)));
    EXPECT_EQ(row.Cell(1).Text(), QStringLiteral("Brown"));
    EXPECT_TRUE(row.Cell(1).Locked());
    EXPECT_EQ(row.Key(), QStringLiteral("_Jones"));  // kept until the next load

    // The row still has the key "_Jones", so this shows that opening goes by the text of the cell:
    // both the path and the name say Brown.
    window->OpenSelectedPilot();
    EXPECT_EQ(opened, (QStringList{folder_ + QStringLiteral("Brown"), QStringLiteral("Brown")}));
    EXPECT_TRUE(window->isVisible());  // the open was refused
}

TEST_F(PilotListTest, AChangeOfLetterCaseAloneRenamesNothingAndKeepsTheOldText) {
    writePilots({QStringLiteral("Jones")});
    auto window = loadWindow();
    renameSelectedTo(*window, QStringLiteral("JONES"));
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(QFileInfo::exists(folder_ + QStringLiteral("Jones.60D")));
    // The listing gives the spelling found in the folder, so a file renamed to JONES would fail
    // here.
    EXPECT_EQ(ListPilotNames(folder_), QStringList{QStringLiteral("Jones")});
    EXPECT_EQ(grid(*window).Rows().Item(VariantValue(int16_t(1))).Cell(1).Text(), QStringLiteral("Jones"));
}

TEST_F(PilotListTest, ARenameThatFailsPartWayPutsTheMovedFilesBack) {
    writePilots({QStringLiteral("Jones")});
    // A stray configuration file of the new name stops the rename after the day files moved.
    QFile stray(folder_ + QStringLiteral("Brown.60C"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("stray");
    stray.close();
    // Kept to show that the day file comes back with its contents, not just with its name.
    const QByteArray days = fileBytes(QStringLiteral("Jones.60D"));
    auto window = loadWindow();

    renameSelectedTo(*window, QStringLiteral("Brown"));

    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("An unexpected error occurred while copying the file")});
    EXPECT_EQ(prompts_.messages.at(0).title, QStringLiteral("Tallowby"));
    EXPECT_EQ(fileBytes(QStringLiteral("Jones.60D")), days);
    EXPECT_TRUE(exists(QStringLiteral("Jones.60C")));
    // The day file had already reached the new name when the rename stopped, so it must have been
    // moved back and not left in both places.
    EXPECT_FALSE(exists(QStringLiteral("Brown.60D")));
    // The file in the way belongs to something else and is neither overwritten nor removed by the
    // failed rename.
    EXPECT_EQ(fileBytes(QStringLiteral("Brown.60C")), QByteArray("stray"));
    EXPECT_EQ(grid(*window).Rows().Item(VariantValue(int16_t(1))).Cell(1).Text(), QStringLiteral("Jones"));
}

TEST_F(PilotListTest, DeletingThePilotInRowThreeRemovesExactlyThatRowAndItsFiles) {
    // Row 3 is the middle of five, so a count that is off by one would remove Bravo or Delta and
    // show in the list.
    writePilots({"Alpha", "Bravo", "Charlie", "Delta", "Echo"});
    // Kinds the pilot does not have are skipped, not counted as failures.
    QFile::remove(folder_ + QStringLiteral("Charlie.60L"));
    QFile::remove(folder_ + QStringLiteral("Charlie.60A"));
    auto window = loadWindow();
    select(*window, 3);
    prompts_.answerMessage(answerYes);

    window->DeleteCommand();

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, QStringLiteral("Are you sure you want to delete: Charlie?"));
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Delete Pilot"));
    // The second button, No, is the default, so pressing Enter by habit deletes nothing.
    EXPECT_EQ(prompts_.messages[0].style, mbYesNo | mbQuestion | mbDefaultButton2);
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "Bravo", "Delta", "Echo"}));
    for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"}) {
        EXPECT_FALSE(exists(QStringLiteral("Charlie") + QLatin1String(extension))) << extension;
    }
    EXPECT_FALSE(OrvDatabase().Pilots().Exists(QStringLiteral("Charlie")));
    EXPECT_TRUE(exists(QStringLiteral("Bravo.60D")));
}

TEST_F(PilotListTest, ADeleteAnsweredNoOrWithoutASelectionChangesNothing) {
    writePilots({"Alpha", "Bravo"});
    auto window = loadWindow();
    window->DeleteCommand();  // the default answer is No
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(exists(QStringLiteral("Alpha.60D")));

    prompts_.messages.clear();
    // Loading selects row 1, so the selection has to be cleared by hand to reach the messages for
    // a missing pilot.
    grid(*window).setSelectedCell(std::nullopt);
    window->DeleteCommand();
    window->OpenSelectedPilot();
    window->ChangeSelectedPilotPassword();
    window->StartRename();
    const QString noPilot = QStringLiteral(
        "There is no pilot selected. To select a pilot click once on the pilot name, and then try again.");
    // The four texts stand in the order of the calls above: delete, open, change password, rename.
    // The first two share one message.
    EXPECT_EQ(messageTexts(),
              (QStringList{noPilot, noPilot, QStringLiteral("Please select a pilot to change the password for."),
                           QStringLiteral("Please select a pilot to rename, and then try again.")}));
    EXPECT_EQ(prompts_.messages.at(0).title, QStringLiteral("Pilot Selection"));
    EXPECT_EQ(prompts_.messages.at(2).title, QStringLiteral("Crew Summary"));
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "Bravo"}));
}

TEST_F(PilotListTest, ADeleteThatCannotCompleteIsReportedAsCancelledAndKeepsTheRow) {
    writePilots({"Alpha", "Bravo"});
    auto window = loadWindow();
    select(*window, 2);
    // Options that cannot be read make the store's reload after the delete fail.
    ASSERT_TRUE(QFile::remove(folder_ + QStringLiteral("GlobalOptions.dat")));
    // Removing the file would not be enough, because missing options are written anew with their
    // defaults. A directory of that name cannot be read as a file.
    ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("GlobalOptions.dat")));
    prompts_.answerMessage(answerYes);

    window->DeleteCommand();

    // The messages are the question, the error and the notice that the operation was cancelled, in
    // that order.
    ASSERT_EQ(prompts_.messages.size(), 3u);
    EXPECT_EQ(prompts_.messages[1].text, QStringLiteral("Error Deleting: Bravo"));
    EXPECT_EQ(prompts_.messages[1].title, QStringLiteral("Error"));
    EXPECT_EQ(prompts_.messages[1].icon(), mbCritical);
    EXPECT_EQ(prompts_.messages[2].text, QStringLiteral("Operation: Delete Pilot was cancelled."));
    EXPECT_EQ(prompts_.messages[2].title, QStringLiteral("Procedure cancelled"));
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "Bravo"}));
}

TEST_F(PilotListTest, AnEmptyStoreOffersTheNewPilotWindowAndTheDeleteKeyAsksNothing) {
    // With an administrator password set, no log-in comes before the new pilot window.
    SetPilotPasswordIn(folder_, QStringLiteral("Admin"), QStringLiteral("Boss"));
    openStore();
    bool offeredAtLoad = false;
    // The offer is made while the window loads, so the handler must be in place before loadWindow
    // is called.
    WhenModalShown<frmNewPilot>([&](frmNewPilot* window) {
        offeredAtLoad = true;
        ControlOf<QPushButton>(*window, "cmdCancel")->click();
    });
    auto window = loadWindow();
    EXPECT_TRUE(offeredAtLoad);

    // 46 is the key code of Delete. With no pilot in the list the key passes silently, where
    // DeleteCommand without a selection shows a message.
    int16_t key = 46;
    int16_t shift = 0;
    grid(*window).KeyUp(key, shift);
    EXPECT_TRUE(prompts_.messages.empty());

    // Open on the empty list offers it again.
    bool offeredOnOpen = false;
    WhenModalShown<frmNewPilot>([&](frmNewPilot* newPilot) {
        offeredOnOpen = true;
        ControlOf<QPushButton>(*newPilot, "cmdCancel")->click();
    });
    // The menu's Open command leads to the new pilot window here, not to the message about a
    // missing selection.
    ControlOf<QAction>(*window, "mnuOpen_Lst")->trigger();
    EXPECT_TRUE(offeredOnOpen);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(grid(*window).Rows().Count(), 0);
}

TEST_F(PilotListTest, WithAnAdministratorPasswordTheDeleteKeyAndRenameAskForItFirst) {
    writePilots({"Alpha", "Bravo"});
    SetPilotPasswordIn(folder_, QStringLiteral("Admin"), QStringLiteral("Boss"));
    auto window = loadWindow();
    int16_t deleteKey = 46;
    int16_t shift = 0;

    // The log-in is modal, so its handler is registered before the key that brings it up. The same
    // holds for the two further log-ins below.
    WhenModalShown<frmSecurity>([](frmSecurity* login) { ControlOf<QPushButton>(*login, "cmdCancel")->click(); });
    grid(*window).KeyUp(deleteKey, shift);
    EXPECT_TRUE(prompts_.messages.empty());  // no question after a refused log-in

    WhenModalShown<frmSecurity>([](frmSecurity* login) { ControlOf<QPushButton>(*login, "cmdCancel")->click(); });
    window->StartRename();
    // A cancelled log-in stops the rename before the name can be edited.
    EXPECT_FALSE(ControlOf<LattixWidget>(*window, "grdPilotSum")->EditorOpen());

    WhenModalShown<frmSecurity>([](frmSecurity* login) {
        // The password set is "Boss"; typing "boss" passes because log-in ignores letter case.
        ControlOf<QLineEdit>(*login, "txt", 1)->setText(QStringLiteral("boss"));
        ControlOf<QPushButton>(*login, "cmdOK")->click();
    });
    prompts_.answerMessage(answerYes);
    grid(*window).KeyUp(deleteKey, shift);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    // No row was selected by the test, so the delete falls on Alpha, the row selected at load.
    EXPECT_EQ(prompts_.messages[0].text, QStringLiteral("Are you sure you want to delete: Alpha?"));
    EXPECT_EQ(names(*window), QStringList{QStringLiteral("Bravo")});
    EXPECT_FALSE(exists(QStringLiteral("Alpha.60D")));
}

TEST_F(PilotListTest, EnterOpensTheSelectedPilotAndHandsOverToTheMainWindow) {
    writePilots({"Alpha", "Bravo"});
    auto window = loadWindow();
    QString openedName;
    bool mainShown = false;
    program_.Links.Pilots.OpenPilot = [&](const QString&, const QString& name, bool) {
        openedName = name;
        // A true return means the pilot is open, and only then does the list hide itself and show
        // the main window. Tests whose link returns false find the list still on screen.
        return true;
    };
    program_.Links.Pilots.ShowMainWindowModeless = [&] { mainShown = true; };
    select(*window, 2);
    // 13 is the character code of Enter.
    int16_t enter = 13;
    grid(*window).KeyPress(enter);
    EXPECT_EQ(openedName, QStringLiteral("Bravo"));
    EXPECT_TRUE(mainShown);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PilotListTest, DamagedPilotsAreListedWithTheOthersAndOneLoadedUnusableSaysWhyWhenOpened) {
    writePilot(QStringLiteral("Alpha"));
    // Settings whose duty method is no number a setting can hold, and a currency table that runs past its end.
    writePilot(QStringLiteral("Bravo"), [](PilotConfigRecord& record) { record.setDutyCalculationMethod("1e9"); });
    writePilot(QStringLiteral("Charlie"), [](PilotConfigRecord& record) {
        // These two counts make the store report the currency table as damaged, which is the
        // reason given in the message below.
        record.setCurrencyCheckCount(0);
        record.setOldCurrencyCheckCount(30);
    });
    writePilot(QStringLiteral("Delta"));
    openStore();
    auto window = loadWindow();
    // Damage does not keep a pilot out of the list; a user can see that he exists and learn the
    // reason on opening him.
    EXPECT_EQ(names(*window), (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));

    bool opened = false;
    // The assignment serves as the return value too, so a call would both be noted and count as a
    // successful open.
    program_.Links.Pilots.OpenPilot = [&](const QString&, const QString&, bool) { return opened = true; };
    select(*window, 3);
    window->OpenSelectedPilot();
    EXPECT_FALSE(opened);
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("The pilot Charlie cannot be opened.\r"
                                         "Charlie.60C: the currency table is damaged (Subscript out of range)")});
}

TEST_F(PilotListTest, TheOlderLastEntrySettingIsTakenOnceIntoTheSummaryItems) {
    writePilots({"Alpha"});
    // The setting is saved before the window is loaded, because loading is when it is taken over.
    SaveSetting(QStringLiteral("Options"), QStringLiteral("PilotSummaryShowLastEntry"), QStringLiteral("1"));
    auto window = loadWindow();
    EXPECT_TRUE(ControlOf<QAction>(*window, "mnuShowLastEntry")->isChecked());
    // The old setting is gone after it was taken. If it stayed, the next load would bring it back
    // over a choice the user made since.
    EXPECT_EQ(GetSetting(QStringLiteral("Options"), QStringLiteral("PilotSummaryShowLastEntry")), QString());
    EXPECT_TRUE(OrvDatabase().SummaryItemSetups().Item(OrvVariant::fromLong(-18), 1).Display());

    // The change reaches the store at once, without the window being closed first.
    window->SetShowLastEntry(false);
    EXPECT_FALSE(OrvDatabase().SummaryItemSetups().Item(OrvVariant::fromLong(-18), 1).Display());
}

TEST_F(PilotListTest, ExitEndsAtOnceWhileClosingTheWindowRunsTheShutdown) {
    writePilots({"Alpha"});
    auto window = loadWindow();
    int closedDays = 0;
    int exits = 0;
    int shutdowns = 0;
    program_.Links.Pilots.ClosePilotDays = [&] { ++closedDays; };
    // This replaces the empty function from loadWindow. As the counter returns, the window
    // outlives Exit and can be closed further down in the same test.
    window->ExitProcess = [&] { ++exits; };
    window->EndProgram = [&] { ++shutdowns; };

    ControlOf<QAction>(*window, "mnuExit_Lst")->trigger();
    EXPECT_EQ(closedDays, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(shutdowns, 0);
    // Exit does not go through the shutdown, so the window's place has to be saved on this path as
    // well.
    EXPECT_FALSE(GetAllSettings(QStringLiteral("FormSizePositions\\frmPilotSum")).empty());

    window->close();
    // The count runs on from Exit: closing the window closes the pilot's days a second time, and
    // the shutdown follows once.
    EXPECT_EQ(closedDays, 2);
    EXPECT_EQ(shutdowns, 1);
}

TEST_F(PilotListTest, TheColumnWidthIsKeptAcrossLoads) {
    writePilots({"Alpha"});
    {
        // The first window is destroyed at the end of this block, so the second one can know the
        // width only from what was saved.
        auto window = loadWindow();
        Header header = grid(*window).Headers().Item(VariantValue(int16_t(1)));
        EXPECT_EQ(header.Width(), 120);
        header.setWidth(210);
        // The width was set from code, so the event that ends a user's drag is sent by hand.
        grid(*window).eventSink()->HeaderResizeFinished(header);
    }
    auto window = loadWindow();
    EXPECT_EQ(grid(*window).Headers().Item(VariantValue(int16_t(1))).Width(), 210);
}

TEST(PilotListNouns, ToSingularNounDropsThePluralEnding) {
    EXPECT_EQ(frmPilotSum::ToSingularNoun(QStringLiteral("Pilots")), QStringLiteral("Pilot"));
    // The ending is recognised in capitals too, but its replacement is a lower-case "y": "FERRIES"
    // loses "IES" and becomes "FERRy". A word without a plural ending, such as "Crew", comes back
    // unchanged.
    EXPECT_EQ(frmPilotSum::ToSingularNoun(QStringLiteral("FERRIES")), QStringLiteral("FERRy"));
    EXPECT_EQ(frmPilotSum::ToSingularNoun(QStringLiteral("Crew")), QStringLiteral("Crew"));
}

}  // namespace
