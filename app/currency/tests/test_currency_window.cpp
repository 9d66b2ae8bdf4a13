// The pilot currency window: alert colours painted for the working date, adding,
// deleting and moving checks, saving them (byte for byte in the ".60C", and beside
// another program's changes), copying the names to every pilot, the hidden totals
// page and what it keeps per pilot.
#include "CurrencyFixture.h"

#include "ChildProcess.h"
#include "CurrencyWindowLinks.h"
#include "GridHelpers.h"
#include "GridPixels.h"
#include "LattixHandles.h"
#include "ReportLinks.h"
#include "SettingsStore.h"
#include "WindowTestSupport.h"
#include "frmCurrency.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace currency_fixture;

namespace {

const QColor kRed(255, 0, 0);
const QColor kOrange(255, 153, 51);
// The third value marks the check as required, which decides whether its name can be edited and
// its row deleted.
const CheckRow kCommand{"Command Rating", "", true};
const CheckRow kMedical{"Medical Expiry", "", true};
const CheckRow kGoods{"Dangerous Goods", "", true};
const CheckRow kEmergency{"Emergency Procedures", "", true};

LattixWidget& GridWidgetOf(frmCurrency* window) { return *ControlOf<LattixWidget>(*window, "grdCurrency"); }
// Cells are read and set through this grid object, while focus, key presses and pictures go
// through the widget that shows it.
Lattix& GridOf(frmCurrency* window) { return *GridWidgetOf(window).grid(); }
// Rows and columns count from 1: column 1 is the name, 2 the expiry and 3 the comments.
QString CellText(frmCurrency* window, int16_t row, int16_t column) {
    return GridOf(window).Rows().Item(VariantValue(row)).Cell(column).Text();
}
void SelectRow(frmCurrency* window, int16_t row) { SelectGridCell(GridOf(window), row, 1); }

}  // namespace

class CurrencyWindowTest : public CurrencyTest {
protected:
    // Opens the window for the open pilot as the main window's command does and runs
    // the action while it is shown; the action closes it.
    void withWindow(const std::function<void(frmCurrency*)>& action) {
        // A failed ASSERT inside the action leaves only the action, so the window may still be
        // open afterwards. Rejecting it here lets the modal call below return; an action that
        // saved or cancelled has already closed it.
        WhenModalShown<frmCurrency>([action](frmCurrency* window) {
            action(window);
            if (window->isVisible()) window->reject();
        });
        ShowPilotCurrency(session_, form(), form().Pilot(), workDate());
    }
    std::vector<CurrencyCheckRow> storedRows(const QString& name = QStringLiteral("Fay")) {
        std::vector<CurrencyCheckRow> rows;
        // Read through a database object of its own, so the result is what was stored and not what
        // the window shows. The pointer is kept in a variable because a temporary one would be
        // gone before the loop over its checks began.
        const std::shared_ptr<PilotCurrencyChecks> checks = OrvDatabase().Pilots().Item(name).CurrencyChecks();
        for (const PilotCurrencyCheck& check : *checks)
            rows.push_back(CurrencyCheckRow{check.Index(), check.Name(), check.ExpiryDate(), check.Comments()});
        return rows;
    }
    QStringList storedNames(const QString& name = QStringLiteral("Fay")) {
        QStringList names;
        for (const CurrencyCheckRow& row : storedRows(name)) names << row.Name;
        return names;
    }
};

// Stores one expiry on each side of every alert boundary, opens the window and compares the
// painted pixels. Then it edits a red expiry and reopens the window to see when the colour is
// worked out again.
TEST_F(CurrencyWindowTest, ExpiryCellsArePaintedByTheirAlertLevelOnTheWorkDate) {
    writePilotWithChecks("Fay", {kCommand, kMedical, kGoods, kEmergency});
    openWindow("Fay");
    const double w = workDate();
    struct Case {
        QString expiry;
        std::optional<QColor> colour;  // none: the cell keeps the grid's own colour
    };
    // The boundaries counted from the work date: one day past is red, day 0 to day 21 is orange
    // and day 22 has no alert. Far ahead, 31999 days is still plain but 32000 is red. "N/A" is not
    // a date and gets no colour.
    const std::vector<Case> cases = {
        {DateText(w - 1), kRed},          {DateText(w), kOrange}, {DateText(w + 21), kOrange},
        {DateText(w + 22), std::nullopt}, {"N/A", std::nullopt},  {DateText(w + 31999), std::nullopt},
        {DateText(w + 32000), kRed},
    };
    const std::shared_ptr<PilotCurrencyChecks> checks = form().Pilot().CurrencyChecks();
    for (size_t i = 0; i < cases.size(); ++i) {
        // The first four cases reuse the four checks already written, as items 1 to 4; the other
        // three are added as "Extra 4" to "Extra 6". Case i therefore ends up in grid row i + 1,
        // which the loop below relies on.
        PilotCurrencyCheck check =
            i < 4 ? checks->Item(static_cast<int16_t>(i + 1)) : checks->Add(QStringLiteral("Extra %1").arg(i));
        check.setExpiryDate(cases[i].expiry);
        check.Save();
    }
    withWindow([&](frmCurrency* window) {
        ASSERT_EQ(GridOf(window).Rows().Count(), static_cast<int16_t>(cases.size()));
        GridWidgetOf(window).setFocus();
        QApplication::processEvents();
        const QImage plain = GridWidgetOf(window).grab().toImage();
        // Row 1 holds the overdue expiry, so its comments cell shows that the alert colour stays
        // in the expiry column and does not spread over the row.
        const QColor uncoloured = CommonColour(plain, CellRectOnPicture(GridWidgetOf(window), 1, 3, plain));
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].expiry.toStdString());
            const auto row = static_cast<int16_t>(i + 1);
            const QRect cell = CellRectOnPicture(GridWidgetOf(window), row, 2, plain);
            const QColor painted = CommonColour(plain, cell);
            // An alert cell needs more than its background: some text must be drawn on it, in bold
            // and in white (0xFFFFFF), so that the date stays readable on red or orange.
            if (cases[i].colour) {
                EXPECT_EQ(painted, *cases[i].colour);
                EXPECT_GT(InkIn(plain, cell), 0);
                EXPECT_TRUE(GridOf(window).Rows().Item(VariantValue(row)).Cell(2).Bold());
                EXPECT_EQ(GridOf(window).Rows().Item(VariantValue(row)).Cell(2).ForeColor(), 0xFFFFFF);
            } else {
                // The plain cells are tested only against the two alert colours, so the test does
                // not depend on which background the grid uses.
                EXPECT_NE(painted, kRed);
                EXPECT_NE(painted, kOrange);
            }
        }
        EXPECT_NE(uncoloured, kRed);
        // An edited expiry keeps its colour until the window opens again.
        GridOf(window).Rows().Item(VariantValue(int16_t(1))).Cell(2).setText("N/A");
        QApplication::processEvents();
        const QImage edited = GridWidgetOf(window).grab().toImage();
        EXPECT_EQ(CommonColour(edited, CellRectOnPicture(GridWidgetOf(window), 1, 2, edited)), kRed);
        // Saves while the window is still open; withWindow then rejects it. The "N/A" has to be
        // stored by now, because the second opening reads row 1 from the stored checks.
        ASSERT_TRUE(window->SaveEverything());
    });
    withWindow([&](frmCurrency* window) {
        QApplication::processEvents();
        const QImage reopened = GridWidgetOf(window).grab().toImage();
        EXPECT_NE(CommonColour(reopened, CellRectOnPicture(GridWidgetOf(window), 1, 2, reopened)), kRed);
    });
}

// Opens the window twice, first without and then with the administrator password, with a save in
// between. The save is what puts the "Last Updated" date into the second caption.
TEST_F(CurrencyWindowTest, TheWindowLoadsItsCaptionInfoPagesAndAdministratorBox) {
    writePilotWithChecks("Fay", {kCommand, kMedical, kGoods, kEmergency});
    openWindow("Fay");
    withWindow([&](frmCurrency* window) {
        EXPECT_EQ(window->windowTitle(), "Pilot/Crew Currency");
        EXPECT_EQ(ControlOf<QLabel>(*window, "lblCalculationInfo")->text(),
                  "Calculations are based on the work date: " + FormatDate(workDate(), "short date"));
        EXPECT_EQ(ControlOf<QTabWidget>(*window, "tabCurrency")->currentIndex(), 0);
        // The totals page is hidden but keeps its place, so the comments page is still index 2.
        EXPECT_FALSE(ControlOf<QTabWidget>(*window, "tabCurrency")->isTabVisible(1));
        EXPECT_EQ(ControlOf<QTabWidget>(*window, "tabCurrency")->tabText(1), "Total Hours ");
        EXPECT_EQ(ControlOf<QTabWidget>(*window, "tabCurrency")->tabText(2), "Comments ");
        EXPECT_FALSE(ControlOf<QCheckBox>(*window, "chkCopyChecksToAllPilots")->isVisible());
        // A required check's name is a label; any other is edited.
        EXPECT_EQ(GridOf(window).Rows().Item(VariantValue(int16_t(1))).Cell(1).EditType(), lxLabel);
        // Stamps the pilot's checks with today's date, which the caption shows from the next
        // opening on.
        ASSERT_TRUE(window->SaveEverything());
    });
    // Set before the window is opened again, since the copy box is shown or hidden for the opening
    // as a whole.
    program_.AdministratorPasswordUsed = true;
    withWindow([&](frmCurrency* window) {
        EXPECT_EQ(window->windowTitle(), "Pilot/Crew Currency - Last Updated " + FormatDate(kToday, "short date"));
        EXPECT_TRUE(ControlOf<QCheckBox>(*window, "chkCopyChecksToAllPilots")->isVisible());
        EXPECT_FALSE(ControlOf<QCheckBox>(*window, "chkCopyChecksToAllPilots")->isChecked());
    });
}

TEST_F(CurrencyWindowTest, AddStopsAtFiftyRowsWithItsMessage) {
    std::vector<CheckRow> rows{kCommand, kMedical, kGoods, kEmergency};
    // Numbers 5 to 49 add 45 checks to the four required ones, which makes 49: one short of the
    // limit, so that the first click on Add succeeds and the second is refused.
    for (int i = 5; i <= 49; ++i) rows.push_back(CheckRow{QStringLiteral("Check %1").arg(i), ""});
    writePilotWithChecks("Fay", rows);
    openWindow("Fay");
    withWindow([&](frmCurrency* window) {
        ControlOf<QPushButton>(*window, "cmdAddCheck")->click();
        EXPECT_EQ(GridOf(window).Rows().Count(), 50);
        EXPECT_EQ(CellText(window, 50, 1), "New Currency Check");
        EXPECT_TRUE(prompts_.messages.empty());
        ControlOf<QPushButton>(*window, "cmdAddCheck")->click();
        EXPECT_EQ(GridOf(window).Rows().Count(), 50);
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(
            prompts_.messages[0].text,
            "The maximum limit of 50 currency checks has been reached.\rPlease delete a currency check and try again.");
        EXPECT_EQ(prompts_.messages[0].title, "Currency Checks");
        // The mask keeps just the style bits that tell the message icons apart, so other bits in
        // the style cannot upset the comparison.
        EXPECT_EQ(prompts_.messages[0].style & 0x70, mbCritical);
    });
    // The added row 50 was not saved before the window closed, so the stored checks are still the
    // 49 written at the start.
    EXPECT_EQ(storedNames().size(), 49);
}

// Follows one window through refused deletes, the delete of an unsaved row and deletes after a
// move. A row has to remember which stored check it belongs to, because its position in the grid
// and the check's slot drift apart.
TEST_F(CurrencyWindowTest, DeleteActsOnTheRowsOwnCheckAndIsStoredAtOnce) {
    writePilotWithChecks("Fay",
                         {kCommand, kMedical, kGoods, kEmergency, {"Night", ""}, {"Instrument", ""}, {"Float", ""}});
    openWindow("Fay");
    withWindow([&](frmCurrency* window) {
        // Nothing is selected yet when the window opens, so this click can only ask for a
        // selection.
        ControlOf<QPushButton>(*window, "cmdDeleteCheck")->click();
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, "Please select a currency check to delete.");
        EXPECT_EQ(prompts_.messages[0].style & 0x70, mbInformation);

        SelectRow(window, 2);
        ControlOf<QPushButton>(*window, "cmdDeleteCheck")->click();
        ASSERT_EQ(prompts_.messages.size(), 2u);
        EXPECT_EQ(prompts_.messages[1].text, "'Medical Expiry' is a required currency check and cannot be deleted.");
        EXPECT_EQ(prompts_.messages[1].title, "Currency Checks");

        // A row added since the last save is only removed.
        ControlOf<QPushButton>(*window, "cmdAddCheck")->click();
        // Seven checks were stored, so the new row is row 8; deleting it brings the grid back to
        // seven without touching the stored checks.
        SelectRow(window, 8);
        ControlOf<QPushButton>(*window, "cmdDeleteCheck")->click();
        EXPECT_EQ(GridOf(window).Rows().Count(), 7);

        // Moved to the top, "Instrument" is still the check its row deletes.
        SelectRow(window, 6);
        // Five steps take row 6 to row 1. The selection travels with the row, otherwise the second
        // click would move a different check.
        for (int i = 0; i < 5; ++i) ControlOf<QPushButton>(*window, "cmdCurrencyMoveUp")->click();
        EXPECT_EQ(CellText(window, 1, 1), "Instrument");
        SelectRow(window, 1);
        ControlOf<QPushButton>(*window, "cmdDeleteCheck")->click();
        // "Command Rating" is still first in the stored checks: the moves changed the grid alone,
        // and the delete took out "Instrument" from its own slot 6 without storing the new order.
        EXPECT_EQ(storedNames(), (QStringList{"Command Rating", "Medical Expiry", "Dangerous Goods",
                                              "Emergency Procedures", "Night", "Float"}));
        // "Float" moved up a slot; its row deletes it there.
        EXPECT_EQ(CellText(window, 6, 1), "Float");
        // The delete closed the gap in the stored checks, so "Float" went from slot 7 to slot 6. A
        // row still holding the old slot number would miss it.
        SelectRow(window, 6);
        ControlOf<QPushButton>(*window, "cmdDeleteCheck")->click();
        EXPECT_EQ(storedNames().size(), 5);
        // The count is still two, so neither of the last two deletes asked or reported anything.
        EXPECT_EQ(prompts_.messages.size(), 2u);
        // Cancel leaves the deletes stored.
        ControlOf<QPushButton>(*window, "cmdCancel")->click();
    });
    EXPECT_EQ(storedNames(),
              (QStringList{"Command Rating", "Medical Expiry", "Dangerous Goods", "Emergency Procedures", "Night"}));
    // The configuration held in memory must follow the deletes as well; if slot 6 still named a
    // check there, a later save of that whole record would bring it back.
    EXPECT_EQ(program_.CurrentPilotConfig.CurrencyCheck(6, currencyColumnName).trimmed(), "");
}

// Swaps a required check with the user's own, saves, and compares the pilot's file byte for byte.
// The required mark belongs to the slot, so whichever check lands in slot 4 becomes required and
// the one leaving it stops being so.
TEST_F(CurrencyWindowTest, AMovedCheckGoesIntoTheSlotOfItsNewRowAndTakesThatSlotsRequiredMark) {
    writePilotWithChecks("Fay", {kCommand, kMedical, kGoods, kEmergency, {"Night", "1/7/2024"}});
    openWindow("Fay");
    const QByteArray before = configFile();
    withWindow([&](frmCurrency* window) {
        ControlOf<QPushButton>(*window, "cmdCurrencyMoveUp")->click();
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, "Please select a row to move and then try again");
        EXPECT_EQ(prompts_.messages[0].title, "ORV");
        EXPECT_EQ(prompts_.messages[0].style & 0x70, mbExclamation);
        // The fourth (required) check below the user's check.
        SelectRow(window, 4);
        ControlOf<QPushButton>(*window, "cmdCurrencyMoveDown")->click();
        ControlOf<QPushButton>(*window, "cmdCurrencyMoveDown")->click();  // already last: nothing moves
        SelectRow(window, 1);
        ControlOf<QPushButton>(*window, "cmdCurrencyMoveUp")->click();  // already first
        // Row 4 is now "Night", so the comment belongs to that check and has to be stored with it
        // in slot 4.
        GridOf(window).Rows().Item(VariantValue(int16_t(4))).Cell(3).setText("renewed");
        ControlOf<QPlainTextEdit>(*window, "txtComments")->setPlainText("Base: Alice Springs");
        ControlOf<QPushButton>(*window, "cmdSave")->click();
        EXPECT_FALSE(window->isVisible());
    });
    const QByteArray after = configFile();
    EXPECT_EQ(CellBytes(after, 4, 1), Padded("Night", 20));
    EXPECT_EQ(CellBytes(after, 4, 2), Padded("1/7/2024", 20));
    // Slot 4 stays required with the user's check in it; slot 5 does not.
    EXPECT_EQ(CellBytes(after, 4, 3), Padded("1", 20));
    EXPECT_EQ(CellBytes(after, 5, 1), Padded("Emergency Procedures", 20));
    EXPECT_EQ(CellBytes(after, 5, 3), Padded("0", 20));
    // A check's comment takes 50 bytes, so slot 4 starts 3 * 50 = 150 bytes into the comments.
    EXPECT_EQ(QString::fromLatin1(after.mid(kCheckComments + 3 * 50, 50)), Padded("renewed", 50));
    EXPECT_EQ(QString::fromLatin1(after.mid(kPilotComments, 19)), "Base: Alice Springs");
    double lastUpdated = 0;
    // The date is stored as the 8 bytes of a double; copying them avoids reading a double from an
    // address that may not be aligned for it.
    std::memcpy(&lastUpdated, after.constData() + kLastUpdated, 8);
    EXPECT_EQ(lastUpdated, kToday);
    // Nothing else changed; the second record, new here, holds only the five rows' comments.
    ASSERT_EQ(before.size(), kSecondRecord);
    ASSERT_EQ(after.size(), 2 * kSecondRecord);
    // Starts from the old bytes and takes over from the new file just the ranges the save may
    // change: the cells of slots 4 and 5, the update date and the pilot's comments. A difference
    // anywhere else in the first record then fails the comparison.
    QByteArray expected = before;
    for (int row : {4, 5})
        for (int column = 1; column <= 3; ++column)
            expected.replace(CellOffset(row, column), 20, after.mid(CellOffset(row, column), 20));
    expected.replace(kLastUpdated, 8, after.mid(kLastUpdated, 8));
    expected.replace(kPilotComments, 400, after.mid(kPilotComments, 400));
    EXPECT_EQ(after.left(kSecondRecord), expected);
    // The second record opens with five comments of 50 bytes: 150 spaces for slots 1 to 3,
    // "renewed" padded to 50, and 50 spaces for slot 5.
    EXPECT_EQ(after.mid(kCheckComments, qsizetype{5} * 50), QString(qsizetype{3} * 50, QLatin1Char(' ')).toLatin1() +
                                                                Padded("renewed", 50).toLatin1() + QByteArray(50, ' '));
    // What follows those 250 bytes stays zero, so slots without a check are not filled with
    // spaces.
    EXPECT_EQ(after.mid(kCheckComments + 5 * 50), QByteArray(kSecondRecord - 5 * 50, '\0'));
    // The user's check in slot 4 can no longer be deleted or renamed; the moved one can be deleted.
    withWindow([&](frmCurrency* window) {
        EXPECT_EQ(GridOf(window).Rows().Item(VariantValue(int16_t(4))).Cell(1).EditType(), lxLabel);
        EXPECT_EQ(GridOf(window).Rows().Item(VariantValue(int16_t(5))).Cell(1).EditType(), lxEdit);
        // The first delete is refused because slot 4 is required; the second removes "Emergency
        // Procedures", which lost that protection when it moved to slot 5.
        SelectRow(window, 4);
        ControlOf<QPushButton>(*window, "cmdDeleteCheck")->click();
        SelectRow(window, 5);
        ControlOf<QPushButton>(*window, "cmdDeleteCheck")->click();
    });
    EXPECT_EQ(storedNames(), (QStringList{"Command Rating", "Medical Expiry", "Dangerous Goods", "Night"}));
    // The first message came from the move without a selection in the earlier window, so just one
    // was added here.
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1].text, "'Night' is a required currency check and cannot be deleted.");
}

// Lets a second process change the same pilot's checks while the window is open. The save must
// compare the rows with what is stored now, refuse the whole save when an edited check is gone,
// and otherwise merge both sides.
TEST_F(CurrencyWindowTest, ASaveKeepsAnotherProgramsChangesAndRefusesByNameAChangedCheckItDeleted) {
    writePilotWithChecks("Fay", {kCommand, kMedical, kGoods, kEmergency, {"Night", ""}, {"Float", ""}});
    openWindow("Fay");
    // Another program, while the window is open: deletes "Night", adds "Base Check".
    const auto otherProgram = [&] {
        // A separate process shares no memory with this one, so the window can learn of the change
        // only from the files. The parent waits for it to end, so the change is complete before
        // the window goes on.
        const pid_t pid = faults::StartChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            const auto checks = db.Pilots().Item("Fay").CurrencyChecks();
            checks->Delete(checks->Item(5));
            PilotCurrencyCheck base = checks->Add("Base Check");
            base.setComments("theirs");
            base.Save();
        });
        ASSERT_EQ(faults::WaitChild(pid), 0);
    };
    withWindow([&](frmCurrency* window) {
        otherProgram();
        // Taken after the other program's change, so the comparison below shows that the refused
        // save wrote nothing, not even the added "Winch".
        const QByteArray before = configFile();
        // The user's typing on the deleted check, and a check added.
        GridOf(window).Rows().Item(VariantValue(int16_t(5))).Cell(3).setText("renewed");
        ControlOf<QPushButton>(*window, "cmdAddCheck")->click();
        GridOf(window).Rows().Item(VariantValue(int16_t(7))).Cell(1).setText("Winch");
        ControlOf<QPushButton>(*window, "cmdSave")->click();
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text,
                  "Another program changed or deleted the currency check \"Night\" of pilot Fay after it was read, "
                  "so it was not saved. Open the currency checks again to see them as they are now.");
        EXPECT_EQ(configFile(), before);
        // The refusal must leave the typed text in the grid, so the user can correct the row and
        // save again.
        for (int16_t column = 1; column <= 3; ++column)
            EXPECT_EQ(CellText(window, 5, column), (QStringList{"Night", "", "renewed"}[column - 1]));
        EXPECT_EQ(CellText(window, 7, 1), "Winch");

        // Without the edit of the deleted check the save goes through: the add takes a
        // free slot, the other program's check stays, the deleted one stays deleted.
        GridOf(window).Rows().Item(VariantValue(int16_t(5))).Cell(3).setText("");
        ControlOf<QPushButton>(*window, "cmdSave")->click();
        EXPECT_FALSE(window->isVisible());
    });
    const std::vector<CurrencyCheckRow> rows = storedRows();
    QStringList stored;
    // Name and comment are joined, so one comparison covers the order of the checks and also that
    // "theirs" came through the save.
    for (const CurrencyCheckRow& row : rows) stored << row.Name + u'|' + row.Comments;
    EXPECT_EQ(stored, (QStringList{"Command Rating|", "Medical Expiry|", "Dangerous Goods|", "Emergency Procedures|",
                                   "Float|", "Base Check|theirs", "Winch|"}));
}

// Print stores the new row first, so the later save has to treat it as an existing check and
// update it. If the row still counted as new, "Night" would be stored twice.
TEST_F(CurrencyWindowTest, PrintSavesAndALaterSaveStoresAnAddedCheckOnce) {
    writePilotWithChecks("Fay", {kCommand, kMedical, kGoods, kEmergency});
    openWindow("Fay");
    withWindow([&](frmCurrency* window) {
        ControlOf<QPushButton>(*window, "cmdAddCheck")->click();
        GridOf(window).Rows().Item(VariantValue(int16_t(5))).Cell(1).setText("Night");
        ControlOf<QPushButton>(*window, "cmdPrint")->click();
        EXPECT_TRUE(window->isVisible());
        GridOf(window).Rows().Item(VariantValue(int16_t(5))).Cell(2).setText("1/7/2025");
        ControlOf<QPushButton>(*window, "cmdSave")->click();
    });
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(storedNames(),
              (QStringList{"Command Rating", "Medical Expiry", "Dangerous Goods", "Emergency Procedures", "Night"}));
    // Index 4 is the fifth check; its date was typed after the print, which shows that the second
    // save wrote the row again.
    EXPECT_EQ(storedRows()[4].ExpiryDate, "1/7/2025");
}

TEST_F(CurrencyWindowTest, ABlankNameIsRefusedBeforeAnythingIsStored) {
    writePilotWithChecks("Fay", {kCommand, kMedical, kGoods, kEmergency, {"Night", ""}});
    openWindow("Fay");
    const QByteArray before = configFile();
    withWindow([&](frmCurrency* window) {
        // A valid change in row 1, ahead of the blank name. It would reach the file if the rows
        // were stored one by one and the name looked at only when its turn came.
        GridOf(window).Rows().Item(VariantValue(int16_t(1))).Cell(2).setText("1/7/2024");
        ControlOf<QPushButton>(*window, "cmdAddCheck")->click();
        // Spaces alone count as blank. This is the existing "Night" in row 5; the check just added
        // is in row 6.
        GridOf(window).Rows().Item(VariantValue(int16_t(5))).Cell(1).setText("  ");
        ControlOf<QPushButton>(*window, "cmdSave")->click();
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, "Please enter a name for each currency check.");
        EXPECT_EQ(prompts_.messages[0].title, "Currency Checks");
        EXPECT_EQ(prompts_.messages[0].style & 0x70, mbInformation);
        // The refused save also selects the name cell at fault, so the user is taken to the row
        // that needs a name.
        const std::optional<Cell> selected = GridOf(window).SelectedCell();
        ASSERT_TRUE(selected.has_value());
        EXPECT_EQ(selected->ParentRow().Index(), 5);
        EXPECT_EQ(selected->ColumnOf(), 1);
    });
    EXPECT_EQ(configFile(), before);
}

// Leaves an unsaved row in the grid and presses Esc there, which has to close the window like
// Cancel and leave the file as it was.
TEST_F(CurrencyWindowTest, EscInTheGridCancelsTheWindowWithoutStoring) {
    writePilotWithChecks("Fay", {kCommand, kMedical, kGoods, kEmergency});
    openWindow("Fay");
    const QByteArray before = configFile();
    withWindow([&](frmCurrency* window) {
        ControlOf<QPushButton>(*window, "cmdAddCheck")->click();
        GridOf(window).Rows().Item(VariantValue(int16_t(5))).Cell(1).setText("Night");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes to the grid and not to the window, so the grid must pass it on. sendEvent()
        // handles it before returning, which is why the result can be tested at once and the event
        // can live on the stack.
        QApplication::sendEvent(&GridWidgetOf(window), &esc);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);
    });
    EXPECT_EQ(configFile(), before);
}

// The program keeps the pilot's configuration in memory and other windows write it back whole. If
// saving checks did not refresh that copy, the next such write would erase the new check.
TEST_F(CurrencyWindowTest, AfterSaveTheProgramsCopyHoldsTheNewChecksSoASchemeChangeKeepsThem) {
    writePilotWithChecks("Fay", {kCommand, kMedical, kGoods, kEmergency});
    openWindow("Fay");
    withWindow([&](frmCurrency* window) {
        ControlOf<QPushButton>(*window, "cmdAddCheck")->click();
        GridOf(window).Rows().Item(VariantValue(int16_t(5))).Cell(1).setText("Night");
        ControlOf<QPushButton>(*window, "cmdSave")->click();
    });
    // What the earliest sign-on window does when its scheme changes: the copy goes back whole.
    PilotConfigRecord changed = program_.CurrentPilotConfig;
    changed.setCAOSetup(3);
    // Writes the complete record and not just the changed setting, so slot 5 keeps "Night" only if
    // the copy already held it.
    SavePilotConfig(program_.CurrentPilotName, changed);
    EXPECT_EQ(CellBytes(configFile(), 5, 1), Padded("Night", 20));
}

// Gives four pilots different starting points: one to copy from, one with room and a name in
// common, one already full, and one whose file cannot be accessed.
TEST_F(CurrencyWindowTest, CopyToAllPilotsAddsMissingNamesOnlyWhereThereIsRoom) {
    writePilotWithChecks("Fay", {kCommand, kMedical, {"Night", "1/7/2024"}, {"Float Rating", "2/7/2024"}});
    // "NIGHT " differs from "Night" in case and by a trailing space, yet counts as the same check
    // and must not be added again.
    writePilotWithChecks("Gus", {kCommand, {"NIGHT ", "5/5/2025"}});
    std::vector<CheckRow> full;
    // Fifty names, none of them Fay's: the full list is the one reason why nothing is copied to
    // Hal.
    for (int i = 1; i <= 50; ++i) full.push_back(CheckRow{QStringLiteral("Check %1").arg(i), ""});
    writePilotWithChecks("Hal", full);
    writePilotWithChecks("Ivy", {kCommand});
    // Refuses one pilot's file and accepts the others, so the copy has to go on past a failure and
    // report that pilot at the end.
    SetPilotFileAccessCheck([](const QString& path, QString& reason) {
        if (!path.endsWith("Ivy.60C")) return true;
        reason = "Permission denied";
        return false;
    });
    const QByteArray hal = configFile("Hal");
    openWindow("Fay");
    program_.AdministratorPasswordUsed = true;
    withWindow([&](frmCurrency* window) {
        ControlOf<QCheckBox>(*window, "chkCopyChecksToAllPilots")->setChecked(true);
        ControlOf<QPushButton>(*window, "cmdSave")->click();
    });
    EXPECT_EQ(storedNames("Gus"), (QStringList{"Command Rating", "NIGHT", "Medical Expiry", "Float Rating"}));
    const std::vector<CurrencyCheckRow> gus = storedRows("Gus");
    // Just the names are copied: "Float Rating" arrives without Fay's date 2/7/2024, and item 3,
    // "Medical Expiry", is required for Fay but not for Gus.
    EXPECT_EQ(gus[3].ExpiryDate, "");
    EXPECT_FALSE(OrvDatabase().Pilots().Item("Gus").CurrencyChecks()->Item(3).IsRequired());
    EXPECT_EQ(configFile("Hal"), hal);
    // One message for the whole copy, naming Ivy alone; a pilot without room is passed over
    // silently.
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "The currency checks could not be copied to these pilots:\rIvy");
    EXPECT_EQ(prompts_.messages[0].style & 0x70, mbInformation);
}

// The list of Gus's checks that this program read earlier is out of date by the time of the copy.
// Judged by it, "Night" would look missing and the free slots would seem to start where the other
// program has just stored its checks.
TEST_F(CurrencyWindowTest, CopyToAllPilotsJudgesEachPilotByItsChecksAsAnotherProgramLeftThem) {
    writePilotWithChecks("Fay", {kCommand, {"Night", "1/7/2024"}, {"Float Rating", ""}});
    writePilotWithChecks("Gus", {kCommand});
    openWindow("Fay");
    program_.AdministratorPasswordUsed = true;
    withWindow([&](frmCurrency* window) {
        // Another program gives Gus "NIGHT" and "Winch" after this one read the folder.
        const pid_t pid = faults::StartChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            const auto checks = db.Pilots().Item("Gus").CurrencyChecks();
            for (const char* name : {"NIGHT", "Winch"}) {
                PilotCurrencyCheck check = checks->Add(name);
                check.Save();
            }
        });
        ASSERT_EQ(faults::WaitChild(pid), 0);
        ControlOf<QCheckBox>(*window, "chkCopyChecksToAllPilots")->setChecked(true);
        ControlOf<QPushButton>(*window, "cmdSave")->click();
    });
    EXPECT_TRUE(prompts_.messages.empty());
    // Both of the other program's checks are kept, "NIGHT" is recognised, and "Float Rating" takes
    // the next slot after "Winch".
    EXPECT_EQ(storedNames("Gus"), (QStringList{"Command Rating", "NIGHT", "Winch", "Float Rating"}));
}

// A total is the starting figure plus the hours of the days after its starting date; the starting
// day itself is not counted. The second number of each pair is in tenths of an hour, so {18, 12}
// adds 1.2.
TEST_F(CurrencyWindowTest, TheHiddenTotalsPageAddsTheDaysAfterEachStartingDate) {
    const double start = Serial(2024, 3, 1);
    writePilotWithChecks("Fay", {kCommand},
                         {Day(start, {{18, 50}, {21, 7}, {2, 50}}),
                          Day(start + 1, {{18, 12}, {19, 30}, {21, 3}, {2, 42}}), Day(start + 2, {{20, 5}, {2, 5}})},
                         [&](PilotConfigRecord& config) {
                             config.setAircraftTypeName(1, "C208");
                             config.setStartingHours(1, 100.5);
                             config.setStartingHoursDate(1, start);
                             config.setAircraftTypeName(2, "");
                             // With a starting date of 0, every day written here is later, so the
                             // second aircraft gets the full 30 tenths: 3 hours.
                             config.setStartingHours(2, 0);
                             config.setStartingHoursDate(2, 0);
                             config.setAircraftTypeName(3, "");
                             config.setStartingHours(3, 2);
                             // The hours entered under 20 fall on this very date and are left out,
                             // so the third total stays at its starting 2.
                             config.setStartingHoursDate(3, start + 2);
                             config.setStartingTotalFlightHours(1000);
                             config.setStartingTotalDate(start);
                         });
    openWindow("Fay");
    withWindow([&](frmCurrency* window) {
        // The figures are filled in although their page is hidden, so they are read from the
        // window and not from a visible page.
        const CurrencyTotalHours shown = window->ShownTotalHours();
        EXPECT_EQ(shown.AircraftCaptions[0], "C208");
        EXPECT_EQ(shown.AircraftCaptions[1], "Aircraft 2:");
        // 100.5 plus the 12 tenths of the second day is 101.7; the 50 tenths on the starting date
        // are left out.
        EXPECT_EQ(shown.Hours[0], "101.7    ");
        EXPECT_EQ(shown.Hours[1], "3    ");
        EXPECT_EQ(shown.Hours[2], "2    ");
        // No starting date was set for this one, so both entries count: 7 and 3 tenths make 1
        // hour.
        EXPECT_EQ(shown.Hours[3], "1");
        // 1000 plus 42 and 5 tenths is 1004.7; the 50 tenths of the starting day are left out
        // again.
        EXPECT_EQ(shown.Hours[4], "1004.7");
    });
}

// Neither opening saves the checks, so the layout must be kept even when the window is cancelled.
TEST_F(CurrencyWindowTest, SizeAndColumnWidthsAreKeptPerPilot) {
    writePilotWithChecks("Fay", {kCommand});
    openWindow("Fay");
    withWindow([&](frmCurrency* window) {
        window->resize(520, 600);
        Header name = GridOf(window).Headers().Item(VariantValue(int16_t(1)));
        name.setWidth(140);
        // What the grid tells its window when the user lets go of a column's edge.
        GridOf(window).eventSink()->HeaderResizeFinished(name);
    });
    // The setting is filed under the grid's name, then the pilot's, with the column number as its
    // key, so pilots do not share widths.
    EXPECT_EQ(GetSetting("HeaderWidths\\grdCurrency\\Fay", "1"), "140");
    EXPECT_FALSE(GetAllSettings("FormSizePositions\\frmCurrency\\Fay").empty());
    withWindow([&](frmCurrency* window) {
        EXPECT_EQ(window->width(), 520);
        EXPECT_EQ(GridOf(window).Headers().Item(VariantValue(int16_t(1))).Width(), 140);
    });
}

// Goes through the main window's command, not the direct call the other tests use, so it fails if
// the routine behind the command is not installed.
TEST_F(CurrencyWindowTest, TheMainWindowsCommandAndPrintReachTheInstalledRoutines) {
    writePilotWithChecks("Fay", {kCommand});
    openWindow("Fay");
    InstallCurrencyWindowLinks(session_);
    std::vector<double> reports;
    // Records the date of each report in a local list held by reference, so this routine must be
    // unlinked before the test ends.
    program_.Links.Reports.ShowCurrencyChecksReport = [&](const Pilot& pilot, double date) {
        EXPECT_EQ(pilot.Name(), "Fay");
        reports.push_back(date);
    };
    WhenModalShown<frmCurrency>([](frmCurrency* window) {
        ControlOf<QPushButton>(*window, "cmdAddCheck")->click();
        ControlOf<QPushButton>(*window, "cmdPrint")->click();
        EXPECT_TRUE(window->isVisible());
        window->reject();
    });
    form().ShowPilotCurrency();
    // One entry, equal to the work date: the report was asked for once and for the right day.
    EXPECT_EQ(reports, std::vector<double>{workDate()});
    // The window was rejected, so the second check can only have been stored by Print.
    EXPECT_EQ(storedRows().size(), 2u);
    // Unset, Print saves and shows nothing.
    program_.Links.Reports.ShowCurrencyChecksReport = {};
    // The callback is registered again because each one serves a single opening of the window. The
    // Print button stays enabled without a report routine.
    WhenModalShown<frmCurrency>([](frmCurrency* window) {
        EXPECT_TRUE(ControlOf<QPushButton>(*window, "cmdPrint")->isEnabled());
        ControlOf<QPushButton>(*window, "cmdPrint")->click();
        window->reject();
    });
    form().ShowPilotCurrency();
    // Unlinks the routines installed above so that they do not outlast the test.
    session_.Program.Links.Features = {};
}
