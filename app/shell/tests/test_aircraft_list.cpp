// The aircraft list window over a data folder written through OrvDB: filling,
// the five checks on closing, saving, deleting and the quick entry from the logbook.
#include "AircraftListFixture.h"

#include "GridPixels.h"
#include "PilotLogbook.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

namespace {

// Sends a full right click at a point in the widget's own coordinates. The held buttons match a
// real click, the right one during the press and none at the release. Both events are delivered
// before the function returns, so a test can look at the menu straight away.
void RightClick(QWidget* widget, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

}  // namespace

TEST_F(AircraftListTest, OpeningShowsEveryAircraftInTableOrderWithRowOneTypeSelected) {
    auto window = openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Aircraft"));
    ASSERT_EQ(grid(*window).Rows().Count(), 3);
    EXPECT_EQ(rowTexts(*window, 1), (QStringList{"C172", "VH-AAA", "Piston Engine", "Single Engine"}));
    EXPECT_EQ(rowTexts(*window, 3), (QStringList{"BE20", "VH-CCC", "Turbine Engine", "Multi Engine"}));
    // The tag carries the registration of the stored aircraft.
    EXPECT_EQ(row(*window, 2).Tag(), QStringLiteral("VH-BBB"));
    EXPECT_EQ(cell(*window, 1, 1).MaxLength(), 20);
    EXPECT_EQ(cell(*window, 1, 3).EditType(), lxListBox);
    const CellList engineChoices = cell(*window, 1, 3).List();
    ASSERT_EQ(engineChoices.Count(), 2);
    EXPECT_EQ(engineChoices.Item(1), QStringLiteral("Piston Engine"));
    EXPECT_EQ(cell(*window, 1, 4).List().Item(2), QStringLiteral("Multi Engine"));
    EXPECT_EQ(selected(*window), std::make_pair(int16_t(1), int16_t(1)));
    // The button is visible in the ordinary window; quick entry, tested further down, hides it.
    EXPECT_FALSE(ControlOf<QPushButton>(*window, "cmdAdd")->isHidden());
    // Leaves without saving. close() would not do here, because it runs the same checks and save
    // as OK.
    window->reject();
}

// Works on a picture of the grid, so it proves that the texts were really drawn and not merely
// held by the cells.
TEST_F(AircraftListTest, EveryRowIsPaintedAndTheSelectedRowIsFilledWithTheHighlight) {
    auto window = openWindow();
    const QImage painted = aircraftGrid(*window)->grab().toImage();
    for (int16_t r = 1; r <= 3; ++r)
        for (int16_t c = 1; c <= 4; ++c)
            EXPECT_GT(InkInCell(*aircraftGrid(*window), r, c, painted), 0) << r << "," << c;
    const QColor highlight = OleColorToQColor(OleSystemColor(SystemColor::Highlight));
    // Column 3 is used because the selected cell is in column 1: the highlight must fill the rest
    // of the selected row too. The same column in row 2 stays white, so the colour belongs to the
    // row and not to the column.
    EXPECT_EQ(CommonColour(painted, CellRectOnPicture(*aircraftGrid(*window), 1, 3, painted)), highlight);
    EXPECT_EQ(CommonColour(painted, CellRectOnPicture(*aircraftGrid(*window), 2, 3, painted)), QColor(Qt::white));
    window->reject();
}

TEST_F(AircraftListTest, AnEngineTypeTheListLacksShowsAsTurbineAndIsStoredSoByTheNextSave) {
    // A turbojet is a valid stored value but not one of the two choices in the grid, so the window
    // has to show it as one of them.
    Aircraft jet = aircraft()->Item(OrvVariant::fromString(QStringLiteral("VH-BBB")));
    jet.setEngineType(orvTurboJetEngine);
    jet.Save();
    auto window = openWindow();
    EXPECT_EQ(cell(*window, 2, 3).Text(), QStringLiteral("Turbine Engine"));
    // The type C172 now has two engine settings; make them agree so the close passes.
    cell(*window, 1, 3).setText(QStringLiteral("Turbine Engine"));
    ControlOf<QPushButton>(*window, "cmdOK")->click();
    EXPECT_TRUE(prompts.messages.empty());
    // The list counts from 0, so [1] is the second aircraft. Its engine type is now 1, turbine,
    // and no longer the turbojet value written above, although the test never edited that row.
    EXPECT_EQ(storedTable()[1], QStringLiteral("VH-BBB C172 1 0"));
}

// One way to make the close fail: edit spoils the grid, message is the text expected, and row and
// column, counted from 1, name the cell that must be selected afterwards.
struct CheckCase {
    const char* name;
    std::function<void(frmAircraft&)> edit;
    QString message;
    int16_t row;
    int16_t column;
};
// GoogleTest finds this by argument lookup and prints the case's name on a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture to the parameter, so every case starts from the same three stored aircraft.
class AircraftListCheckTest : public AircraftListTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(AircraftListCheckTest, ARefusedCloseNamesTheFirstFailingCellAndKeepsTheWindowOpen) {
    auto window = openWindow();
    GetParam().edit(*window);
    // Taken after the edit, which lives only in the grid, and compared again after the refused
    // close, so a save of just some of the rows would show.
    const QStringList before = storedTable();
    ControlOf<QPushButton>(*window, "cmdOK")->click();
    // Exactly one message means that the close stopped at the first failing check. It is an
    // assertion because the next lines read messages[0].
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, GetParam().message);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Aircraft"));
    EXPECT_EQ(prompts.messages[0].icon(), mbInformation);
    EXPECT_EQ(selected(*window), std::make_pair(GetParam().row, GetParam().column));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(storedTable(), before);
    window->reject();
}

// The cases follow the five checks: type present, registration present, registration not taken by
// a stored aircraft, no duplicate within the grid, and one engine configuration for each type.
// Where two rows clash with each other, the earlier row is the one selected, whichever of them was
// edited.
INSTANTIATE_TEST_SUITE_P(
    Checks, AircraftListCheckTest,
    ::testing::Values(
        CheckCase{"AnAddedRowLeftEmpty", [](frmAircraft& w) { w.AddAircraftRow(); },
                  "The aircraft type is invalid, please try again.", 4, 1},
        CheckCase{"ABlankRegistration",
                  [](frmAircraft& w) {
                      // Spaces alone count as blank.
                      aircraftGrid(w)->grid()->Rows().Item(VariantValue(int16_t(2))).Cell(2).setText("   ");
                  },
                  "The aircraft registration number is invalid, please try again.", 2, 2},
        CheckCase{"ANewRowTakingARenamedStoredRegistrationInAnotherCase",
                  [](frmAircraft& w) {
                      // Row 2 was stored as VH-BBB. Once it is renamed no other grid row shows
                      // that registration, but the table still holds it, so the new row 4 is
                      // refused. The spaces and small letters show that neither tells two
                      // registrations apart.
                      aircraftGrid(w)->grid()->Rows().Item(VariantValue(int16_t(2))).Cell(2).setText("VH-XYZ");
                      w.AddAircraftRow();
                      auto r = aircraftGrid(w)->grid()->Rows().Item(VariantValue(int16_t(4)));
                      r.Cell(1).setText("PA28");
                      r.Cell(2).setText(" vh-bbb ");
                  },
                  "The aircraft with the entered registration number already exists, please try again", 4, 2},
        CheckCase{"TwoNewRowsWithOneRegistration",
                  [](frmAircraft& w) {
                      // The three stored aircraft fill rows 1 to 3, so the added rows are 4 and 5.
                      // They differ only in case, and the message points at row 4.
                      for (int16_t i = 4; i <= 5; ++i) {
                          w.AddAircraftRow();
                          auto r = aircraftGrid(w)->grid()->Rows().Item(VariantValue(i));
                          r.Cell(1).setText("PA28");
                          r.Cell(2).setText(i == 4 ? "VH-NEW" : "vh-new");
                      }
                  },
                  "Duplicate registration number entered, please try again.", 4, 2},
        CheckCase{"ARenamedStoredRowMeetingAnother",
                  [](frmAircraft& w) {
                      // Row 3 is edited, yet row 1, which holds VH-AAA by right, is the one
                      // selected.
                      aircraftGrid(w)->grid()->Rows().Item(VariantValue(int16_t(3))).Cell(2).setText("VH-AAA");
                  },
                  "Duplicate registration number entered, please try again.", 1, 2},
        CheckCase{"OneTypeWithSingleAndMultiEngine",
                  [](frmAircraft& w) {
                      // Rows 1 and 2 are both C172, so making one of them a multi breaks the
                      // agreement.
                      aircraftGrid(w)->grid()->Rows().Item(VariantValue(int16_t(2))).Cell(4).setText("Multi Engine");
                  },
                  "Aircraft type 'C172' has different engine configuration, please try again.", 1, 4},
        CheckCase{"OneTypeInTwoCasesWithDifferentEngineTypes",
                  [](frmAircraft& w) {
                      // Row 3 starts as a turbine multi. Setting it to a single leaves only the
                      // engine type in conflict with the C172 in row 1, and the selection still
                      // goes to column 4. The small letters show that types are matched without
                      // regard to case.
                      auto r = aircraftGrid(w)->grid()->Rows().Item(VariantValue(int16_t(3)));
                      r.Cell(1).setText("c172");
                      r.Cell(4).setText("Single Engine");
                  },
                  "Aircraft type 'C172' has different engine configuration, please try again.", 1, 4}),
    [](const ::testing::TestParamInfo<CheckCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(AircraftListTest, OkSavesEveryRowAndRegistrationsSwappedBetweenRowsStayWithTheirAircraft) {
    auto window = openWindow();
    // VH-AAA and VH-BBB change places; each stored aircraft must take the other's name.
    cell(*window, 1, 2).setText(QStringLiteral("VH-BBB"));
    // A save that looked its aircraft up by the new registration would write each row to the wrong
    // one, as both names are in the table already.
    cell(*window, 2, 2).setText(QStringLiteral("VH-AAA"));
    // Differs from C172 in row 1 only by case. The engines agree, so the check passes, and the
    // type is stored as typed.
    cell(*window, 2, 1).setText(QStringLiteral("c172"));
    window->AddAircraftRow();
    EXPECT_EQ(selected(*window), std::make_pair(int16_t(4), int16_t(1)));
    // The spaces around the type and the registration must be gone from the stored line.
    fillRow(*window, 4, QStringLiteral("  PA28 "), QStringLiteral(" VH-DDD"), QStringLiteral("Piston Engine"),
            QStringLiteral("Single Engine"));
    ControlOf<QPushButton>(*window, "cmdOK")->click();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(storedTable(), (QStringList{"VH-BBB C172 0 0", "VH-AAA c172 0 0", "VH-CCC BE20 1 1", "VH-DDD PA28 0 0"}));
    // The first aircraft, once VH-AAA, keeps its ID 1 under its new name, so the record was
    // renamed and not replaced.
    EXPECT_EQ(aircraft()->Item(OrvVariant::fromString(QStringLiteral("VH-BBB"))).AircraftID(), 1);
}

// Each window lives in its own block, so it is destroyed before the table is read again.
TEST_F(AircraftListTest, TheCloseBoxSavesLikeOkAndCancelSavesNothing) {
    {
        auto window = openWindow();
        cell(*window, 3, 1).setText(QStringLiteral("B200"));
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(storedTable()[2], QStringLiteral("VH-CCC B200 1 1"));
    {
        auto window = openWindow();
        // An empty type would be refused by OK, so the absence of a message below shows that
        // Cancel skips the checks as well as the save.
        cell(*window, 3, 1).setText(QStringLiteral(""));
        ControlOf<QPushButton>(*window, "cmdCancel")->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(storedTable()[2], QStringLiteral("VH-CCC B200 1 1"));
}

TEST_F(AircraftListTest, EscOnTheGridCancelsButEscInAnOpenCellOnlyDropsTheEdit) {
    auto window = openWindow();
    // An edit left pending on purpose: the stored type still being BE20 at the end proves that Esc
    // on the grid cancelled and did not save.
    cell(*window, 3, 1).setText(QStringLiteral("B200"));
    ASSERT_TRUE(grid(*window).StartEdit(cell(*window, 1, 1)));
    QWidget* box = aircraftGrid(*window)->editors().TextEditor();
    ASSERT_NE(box, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Esc in the open text box belongs to the editor, so the window must stay. The list editor of
    // column 3 is tried next, as it is a different widget.
    QCoreApplication::sendEvent(box, &escape);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(grid(*window).StartEdit(cell(*window, 1, 3)));
    QComboBox* list = aircraftGrid(*window)->editors().ComboEditor();
    ASSERT_NE(list, nullptr);
    // The key goes to the part of the combo box that holds the focus if there is one, as a real
    // key press would.
    QCoreApplication::sendEvent(list->focusWidget() ? list->focusWidget() : list, &escape);
    EXPECT_TRUE(window->isVisible());

    // Now the grid itself gets the key, and it acts as Cancel.
    QCoreApplication::sendEvent(aircraftGrid(*window), &escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(storedTable()[2], QStringLiteral("VH-CCC BE20 1 1"));
}

TEST_F(AircraftListTest, AnAfterEditMovesTheSelectionOneColumnRight) {
    auto window = openWindow();
    // The change goes through a real edit, started and ended on the grid, because the move of the
    // selection belongs to the end of an edit. From row 2, column 1 it lands on row 2, column 2.
    ASSERT_TRUE(grid(*window).StartEdit(cell(*window, 2, 1)));
    auto* box = qobject_cast<QLineEdit*>(aircraftGrid(*window)->editors().TextEditor());
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("C182"));
    grid(*window).EndEdit();
    EXPECT_EQ(cell(*window, 2, 1).Text(), QStringLiteral("C182"));
    EXPECT_EQ(selected(*window), std::make_pair(int16_t(2), int16_t(2)));
    window->reject();
}

TEST_F(AircraftListTest, DeletingWithoutASelectionOrARowJustAddedAsksNothing) {
    auto window = openWindow();
    // Opening the window selects a cell, so the selection has to be cleared to reach this message.
    grid(*window).setSelectedCell(std::nullopt);
    ControlOf<QPushButton>(*window, "cmdDelete")->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Please select an aircraft to delete"));

    // The added row becomes the selected one, so Delete acts on it. It was never stored, so it
    // goes without a question: the message count stays at 1 and three rows remain.
    window->AddAircraftRow();
    ControlOf<QPushButton>(*window, "cmdDelete")->click();
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(grid(*window).Rows().Count(), 3);
    window->reject();
}

TEST_F(AircraftListTest, AnAircraftInALogbookOrTheOnlyOneIsRefused) {
    writePilot(QStringLiteral("Anna"));
    openStore();
    PilotLogbookEntry entry = PilotLogbook(QStringLiteral("Anna")).Item(Serial(2024, 3, 1)).Add();
    // This entry is what makes VH-BBB undeletable in the first half of the test.
    entry.setAircraft(aircraft()->Item(OrvVariant::fromString(QStringLiteral("VH-BBB"))));
    entry.Command().Day = 1.0f;
    entry.Save();
    {
        auto window = openWindow();
        grid(*window).setSelectedCell(cell(*window, 2, 3));
        ControlOf<QPushButton>(*window, "cmdDelete")->click();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(
            prompts.messages[0].text,
            QStringLiteral(
                "The selected aircraft 'VH-BBB' can not be deleted because it has been referenced in the logbook."));
        EXPECT_EQ(prompts.messages[0].icon(), mbCritical);
        window->reject();
    }
    // Left as the only aircraft, the used one meets the rule of the last aircraft first.
    ASSERT_TRUE(aircraft()->Delete(aircraft()->Item(OrvVariant::fromString(QStringLiteral("VH-AAA")))));
    // These deletes go straight to the table, past the window and its questions, and leave VH-BBB
    // alone in it.
    ASSERT_TRUE(aircraft()->Delete(aircraft()->Item(OrvVariant::fromString(QStringLiteral("VH-CCC")))));
    prompts.messages.clear();
    auto window = openWindow();
    // No cell needs choosing, as opening selects row 1. VH-BBB is now both used and the last
    // aircraft, so the message shows which rule is tried first.
    ControlOf<QPushButton>(*window, "cmdDelete")->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("There must be at least 1 aircraft available in the aircraft list"));
    EXPECT_EQ(grid(*window).Rows().Count(), 1);
    window->reject();
}

TEST_F(AircraftListTest, DeletingAStoredAircraftAsksFirstWritesAtOnceAndSurvivesCancel) {
    auto window = openWindow();
    // This edit and the row added next are never saved; they are there to show what a delete does
    // to pending changes.
    cell(*window, 1, 1).setText(QStringLiteral("EDITED"));
    window->AddAircraftRow();
    grid(*window).setSelectedCell(cell(*window, 2, 2));

    // The answer must be in place before the click, because the question is asked while the click
    // is being handled.
    prompts.answerMessage(answerNo);
    ControlOf<QPushButton>(*window, "cmdDelete")->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Are you sure you want to delete the aircraft 'VH-BBB'"));
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    EXPECT_EQ(prompts.messages[0].style, mbYesNo | mbQuestion | mbDefaultButton2);
    EXPECT_EQ(grid(*window).Rows().Count(), 4);

    // The refusal left VH-BBB selected, so the same click asks about it again.
    prompts.answerMessage(answerYes);
    ControlOf<QPushButton>(*window, "cmdDelete")->click();
    // The grid is filled again from the table: the edit and the added row are gone.
    ASSERT_EQ(grid(*window).Rows().Count(), 2);
    EXPECT_EQ(rowTexts(*window, 1)[0], QStringLiteral("C172"));
    EXPECT_EQ(rowTexts(*window, 2)[1], QStringLiteral("VH-CCC"));
    ControlOf<QPushButton>(*window, "cmdCancel")->click();
    // Cancel does not bring VH-BBB back, since the delete was written at once, and "EDITED" never
    // reached the table.
    EXPECT_EQ(storedTable(), (QStringList{"VH-AAA C172 0 0", "VH-CCC BE20 1 1"}));
}

TEST_F(AircraftListTest, ARightClickOffersDeleteInThePopupMenuOnlyOverACell) {
    auto window = openWindow();
    // The cell's rectangle is measured from below the header, so the header's height is added to
    // reach the middle of the cell in widget coordinates.
    const IntRect first = grid(*window).CellRect(1, 1, grid(*window).GetColumnWidths());
    const QPoint overCell((first.left + first.right) / 2,
                          grid(*window).HeaderControl().Height() + (first.top + first.bottom) / 2);
    RightClick(aircraftGrid(*window), overCell);
    EXPECT_TRUE(ControlOf<QMenu>(*window, "mnuPopup")->isVisible());
    EXPECT_TRUE(ControlOf<QAction>(*window, "mnuDeleteAircraft")->isEnabled());
    // The menu is hidden before the next click, so that the later look at it proves a new opening.
    ControlOf<QMenu>(*window, "mnuPopup")->hide();
    // A point near the lower right corner, beyond the three rows, where there is no aircraft to
    // delete.
    const QPoint belowRows(aircraftGrid(*window)->width() - 30, aircraftGrid(*window)->height() - 30);
    RightClick(aircraftGrid(*window), belowRows);
    EXPECT_TRUE(ControlOf<QMenu>(*window, "mnuPopup")->isVisible());
    EXPECT_FALSE(ControlOf<QAction>(*window, "mnuDeleteAircraft")->isEnabled());
    ControlOf<QMenu>(*window, "mnuPopup")->hide();
    ControlOf<QAction>(*window, "mnuAddAircraft")->trigger();
    ASSERT_EQ(grid(*window).Rows().Count(), 4);
    // A new row starts with an empty type and registration and with the first choice of both
    // lists.
    EXPECT_EQ(rowTexts(*window, 4), (QStringList{"", "", "Piston Engine", "Single Engine"}));
    EXPECT_EQ(selected(*window), std::make_pair(int16_t(4), int16_t(1)));
    window->reject();
}

TEST_F(AircraftListTest, QuickEntryLeavesOnlyTheNewRowEditableAndHandsBackTheSavedAircraft) {
    auto window = std::make_unique<frmAircraft>();
    // Collects each announcement of a new aircraft, so the test can count them as well as read
    // them.
    std::vector<std::optional<Aircraft>> received;
    QObject::connect(window.get(), &frmAircraft::NewAircraft,
                     [&received](const std::optional<Aircraft>& a) { received.push_back(a); });
    window->AddNewAircraft(QStringLiteral(" VH-QQQ"));
    window->show();
    EXPECT_TRUE(ControlOf<QPushButton>(*window, "cmdAdd")->isHidden());
    EXPECT_TRUE(ControlOf<QPushButton>(*window, "cmdDelete")->isHidden());
    ASSERT_EQ(grid(*window).Rows().Count(), 4);
    // The stored aircraft stay in view but locked; row 4, the new one, is the only row that can be
    // edited.
    for (int16_t i = 1; i <= 4; ++i) EXPECT_EQ(row(*window, i).Enabled(), i == 4) << i;
    // The space is still there in the cell; it is dropped on saving, as the registration handed
    // back shows.
    EXPECT_EQ(cell(*window, 4, 2).Text(), QStringLiteral(" VH-QQQ"));
    EXPECT_EQ(selected(*window), std::make_pair(int16_t(4), int16_t(1)));
    const QImage painted = aircraftGrid(*window)->grab().toImage();
    EXPECT_GT(InkInCell(*aircraftGrid(*window), 4, 2, painted), 0) << "the new registration is painted";
    EXPECT_GT(InkInCell(*aircraftGrid(*window), 1, 2, painted), 0) << "the stored aircraft are painted";
    // Just below the header, over the first row, where the ordinary window would open its menu.
    RightClick(aircraftGrid(*window), QPoint(20, grid(*window).HeaderControl().Height() + 5));
    EXPECT_FALSE(ControlOf<QMenu>(*window, "mnuPopup")->isVisible());

    // The type is still empty, so the close is refused, and a refused close must not announce an
    // aircraft.
    ControlOf<QPushButton>(*window, "cmdOK")->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("The aircraft type is invalid, please try again."));
    EXPECT_TRUE(received.empty());

    cell(*window, 4, 1).setText(QStringLiteral("PA28"));
    ControlOf<QPushButton>(*window, "cmdOK")->click();
    ASSERT_EQ(received.size(), 1u);
    ASSERT_TRUE(received[0].has_value());
    EXPECT_EQ(received[0]->Registration(), QStringLiteral("VH-QQQ"));
    EXPECT_EQ(received[0]->TheType(), QStringLiteral("PA28"));
    // The three aircraft from SetUp come first, so the new one gets ID 4.
    EXPECT_EQ(received[0]->AircraftID(), 4);
    EXPECT_EQ(storedTable().last(), QStringLiteral("VH-QQQ PA28 0 0"));
}

TEST_F(AircraftListTest, QuickEntryHandsBackTheRegistrationAsTheTableStoresIt) {
    // Cut to the field's 20 characters; a letter outside the file's character set.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("VH-ABCDEFGHIJKLMNOPQRS"), QStringLiteral("VH-ABCDEFGHIJKLMNOPQ")},
        {QStringLiteral("SP-\u0141AB"), QStringLiteral("SP-?AB")}};
    // Stands for both the number of aircraft and the latest ID. The cases share one table, so the
    // first saves aircraft 4 and the second aircraft 5.
    int16_t expectedCount = 3;
    for (const auto& [typed, stored] : cases) {
        // Set up before the call to QuickEntryAircraft, which does not return until its window
        // closes; the steps have to run while it waits.
        WhenModalShown<frmAircraft>([](frmAircraft* window) {
            ::Rows rows = aircraftGrid(*window)->grid()->Rows();
            // The new row is the last, and its number grows with each case, so it is taken from
            // the row count.
            rows.Item(VariantValue(rows.Count())).Cell(1).setText(QStringLiteral("PA28"));
            ControlOf<QPushButton>(*window, "cmdOK")->click();
            // A refused close must not leave the test waiting on the window.
            if (window->isVisible()) window->reject();
        });
        const std::optional<Aircraft> saved = QuickEntryAircraft(nullptr, typed);
        // The text after << is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().text.toStdString();
        ASSERT_TRUE(saved.has_value()) << typed.toStdString();
        EXPECT_EQ(saved->Registration(), stored);
        // Raises the count before comparing, so the size check on the next line depends on this
        // one having run.
        EXPECT_EQ(saved->AircraftID(), ++expectedCount);
        EXPECT_EQ(storedTable().size(), expectedCount);
    }
}

TEST_F(AircraftListTest, QuickEntryCancelledHandsBackNothingAndSavesNothing) {
    const QStringList before = storedTable();
    WhenModalShown<frmAircraft>([](frmAircraft* window) {
        // With the type filled in, OK would have saved this row, so Cancel alone accounts for the
        // missing aircraft.
        aircraftGrid(*window)->grid()->Rows().Item(VariantValue(int16_t(4))).Cell(1).setText(QStringLiteral("PA28"));
        ControlOf<QPushButton>(*window, "cmdCancel")->click();
    });
    EXPECT_FALSE(QuickEntryAircraft(nullptr, QStringLiteral("VH-QQQ")).has_value());
    EXPECT_EQ(storedTable(), before);

    WhenModalShown<frmAircraft>([](frmAircraft* window) {
        aircraftGrid(*window)->grid()->Rows().Item(VariantValue(int16_t(4))).Cell(1).setText(QStringLiteral("PA28"));
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    // The same registration is accepted now, so the cancelled attempt left nothing behind for it
    // to clash with.
    const std::optional<Aircraft> saved = QuickEntryAircraft(nullptr, QStringLiteral("VH-QQQ"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Registration(), QStringLiteral("VH-QQQ"));
}

TEST_F(AircraftListTest, ColumnWidthsComeFromTheSettingsStoreAndResizesAndPlacementAreKept) {
    // Written before the window opens, as the widths are taken up then. Column 1 has no setting
    // and keeps its own width of 85.
    SaveSetting(QStringLiteral("HeaderWidths\\grdAircraft"), QStringLiteral("2"), QStringLiteral("140"));
    auto window = openWindow();
    Headers columns = *grid(*window).Headers().Columns();
    EXPECT_EQ(columns.Item(VariantValue(int16_t(1))).Width(), 85);
    EXPECT_EQ(columns.Item(VariantValue(int16_t(2))).Width(), 140);
    Header engines = columns.Item(VariantValue(int16_t(4)));
    engines.setWidth(60);
    // Tells the window directly that the user has finished resizing, in place of a mouse drag; the
    // new width is then expected in the store under the column's number.
    grid(*window).eventSink()->HeaderResizeFinished(engines);
    EXPECT_EQ(GetSetting(QStringLiteral("HeaderWidths\\grdAircraft"), QStringLiteral("4")), QStringLiteral("60"));
    window->reject();
    // Read after the window has closed, and closed by reject, so the placement is kept even when
    // the edits are not.
    EXPECT_FALSE(GetSetting(QStringLiteral("FormSizePositions\\frmAircraft"), QStringLiteral("Width")).isEmpty());
}
