// The past experience editor over a pilot written byte for byte: both totalling
// modes, the totals row, typed hours, adding and deleting types, the checks before
// a save, and what reaches ".60A" and ".60C" record 1 (reference date at 3530,
// brought-forward hours at 3618, totalling at 4356) on OK, Cancel, Esc and the close box.
#include "PastExperienceFixture.h"

#include "HoursText.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// One long run in type mode, where each step builds on the rows the previous one left: show the
// stored hours, type, add a type, delete one, then try the deletes that must have no effect.
TEST_F(PastExperienceWindowTest, TypeModeShowsTheStoredHoursAndTotalsThemInSinglePrecision) {
    writeFay(dbPastExperienceAircraftTypeTotalsBroughtForward);
    openStore();
    auto w = openEditor();
    EXPECT_EQ(w->windowTitle(), "Past Experience - Fay");
    EXPECT_TRUE(ControlOf<QRadioButton>(*w, "optAircraftTypeTotalHours")->isChecked());
    EXPECT_TRUE(ControlOf<QPushButton>(*w, "cmdAddAircraftType")->isEnabled());
    EXPECT_TRUE(ControlOf<QPushButton>(*w, "cmdDeleteAircraftType")->isEnabled());
    // Row order is not file order: BE20 is shown first although C172's record comes first in
    // ".60A".
    EXPECT_EQ(column(*w, 1), QStringList({"BE20", "C172", "Totals:"}));
    EXPECT_EQ(cell(*w, 2, 9).Text(), "100.1");
    EXPECT_EQ(cell(*w, 2, 9).MaxLength(), 7);
    EXPECT_EQ(cell(*w, 2, 8).MaxLength(), 6);
    // The expected total is worked out by the same float additions in row order. Sums such as 0.1
    // + 100.05 lie about halfway between two tenths, so the last bit of the float decides which
    // text shows, and a sum in double could differ.
    EXPECT_EQ(cell(*w, 3, 9).Text(), HoursText(0.0f + 100.05f));
    grid(*w).StartEdit(cell(*w, 1, 1));  // a stored type's name opens no editor
    EXPECT_FALSE(ControlOf<LattixWidget>(*w, "grdStartingHours")->EditorOpen());

    typeInto(*w, 1, 9, "0.1");
    typeInto(*w, 1, 17, "12");
    EXPECT_EQ(cell(*w, 1, 17).Text(), "12.0");
    EXPECT_EQ(cell(*w, 3, 9).Text(), HoursText(0.1f + 100.05f));
    EXPECT_EQ(cell(*w, 3, 17).Text(), "12.0");
    // The totals row has its own background in column 1 and columns 5 to 20, but not in 2 to 4, 21
    // and 22. It is bold throughout, and its cells are labels, so no hours can be typed into a
    // sum.
    for (int16_t c = 1; c <= 22; ++c) {
        SCOPED_TRACE(c);
        const bool coloured = c == 1 || (c >= 5 && c <= 20);
        EXPECT_EQ(cell(*w, 3, c).BackColor() == 0xFFF8DF, coloured);
        EXPECT_TRUE(cell(*w, 3, c).Bold());
        EXPECT_EQ(cell(*w, 3, c).EditType(), lxLabel);
        if (c > 1) {
            EXPECT_FALSE(cell(*w, 1, c).Bold());
        }
    }

    // The new row goes in above the totals row and its empty name cell is selected, ready for
    // typing.
    w->AddAircraftTypeRow();
    EXPECT_EQ(column(*w, 1), QStringList({"BE20", "C172", "", "Totals:"}));
    EXPECT_EQ(selected(*w), std::make_pair(int16_t(3), int16_t(1)));
    typeInto(*w, 3, 1, "PA28");
    typeInto(*w, 3, 9, "3.3");
    EXPECT_EQ(cell(*w, 4, 9).Text(), HoursText(0.1f + 100.05f + 3.3f));
    // Delete acts on the selected row, here BE20.
    SelectGridCell(grid(*w), 1, 1);
    // The answer is set before the call, because the prompt comes up and is answered inside
    // DeleteAircraftTypeRow(). No leaves the four rows as they are.
    prompts_.answerMessage(answerNo);
    w->DeleteAircraftTypeRow();
    EXPECT_EQ(rowCount(*w), 4);
    prompts_.answerMessage(answerYes);
    w->DeleteAircraftTypeRow();
    EXPECT_EQ(column(*w, 1), QStringList({"C172", "PA28", "Totals:"}));
    EXPECT_EQ(prompts_.messages[0].text, "Are you sure you want to delete 'BE20'");
    EXPECT_EQ(prompts_.messages[0].title, "Past Experience");
    // The rows have moved up, so the totals are in row 3, summed again without BE20's 0.1.
    EXPECT_EQ(cell(*w, 3, 9).Text(), HoursText(100.05f + 3.3f));
    // The 12.0 in this column was BE20's alone, so its sum falls back to zero.
    EXPECT_EQ(cell(*w, 3, 17).Text(), "0.0");

    // Delete without a selected row says so; on the totals row it does nothing.
    grid(*w).setSelectedCell(std::nullopt);
    w->DeleteAircraftTypeRow();
    EXPECT_EQ(prompts_.messages.back().text, "Please select an aircraft type to delete");
    // Counted first, so that a further prompt would be noticed. Row 3 is the totals row by now,
    // after C172 and PA28.
    const size_t shown = prompts_.messages.size();
    SelectGridCell(grid(*w), 3, 1);
    w->DeleteAircraftTypeRow();
    EXPECT_EQ(prompts_.messages.size(), shown);
    EXPECT_EQ(rowCount(*w), 3);
}

// A pilot without any type records still gets the totals row, with zeros written out as 0.0 and
// not left blank. Type mode is set explicitly because the other mode would show the
// brought-forward row instead.
TEST_F(PastExperienceWindowTest, WithoutRecordsOnlyTheTotalsRowShows) {
    writePilot("Fay", {Day(kMar12)}, [](PilotConfigRecord& config) {
        config.setPastExperienceHoursTotalling(dbPastExperienceAircraftTypeTotalsBroughtForward);
    });
    writeAircraft({{1, "VH-AAA", "C172"}});
    openStore();
    auto w = openEditor();
    ASSERT_EQ(rowCount(*w), 1);
    EXPECT_EQ(cell(*w, 1, 1).Text(), "Totals:");
    for (int16_t c = 2; c <= 22; ++c) EXPECT_EQ(cell(*w, 1, c).Text(), "0.0");
}

TEST_F(PastExperienceWindowTest, TotalsModeHasOneBroughtForwardRowAndNoTypeCommands) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    openStore();
    auto w = openEditor();
    EXPECT_TRUE(ControlOf<QRadioButton>(*w, "optTotalHours")->isChecked());
    EXPECT_EQ(column(*w, 1), QStringList({"(Brought Fwd)"}));
    // The stored value is 1234.56; the grid rounds it to one decimal for display only.
    EXPECT_EQ(cell(*w, 1, 9).Text(), "1234.6");
    EXPECT_EQ(cell(*w, 1, 22).Text(), "2.5");
    EXPECT_FALSE(grid(*w).StartEdit(cell(*w, 1, 1)));
    EXPECT_FALSE(ControlOf<QPushButton>(*w, "cmdAddAircraftType")->isEnabled());
    EXPECT_FALSE(ControlOf<QPushButton>(*w, "cmdDeleteAircraftType")->isEnabled());
    // With no type commands in this mode, asking for the menu shows nothing.
    w->ShowGridPopup(20, 30);
    EXPECT_FALSE(ControlOf<QMenu>(*w, "mnuPopup")->isVisible());

    // The other mode shows its own stored hours; the menu's Delete is off on the totals row only.
    ControlOf<QRadioButton>(*w, "optAircraftTypeTotalHours")->click();
    EXPECT_EQ(column(*w, 1), QStringList({"BE20", "C172", "Totals:"}));
    EXPECT_TRUE(ControlOf<QPushButton>(*w, "cmdAddAircraftType")->isEnabled());
    Lattix& g = grid(*w);
    const IntRect totals = g.CellRect(3, 1, g.GetColumnWidths());
    const IntRect first = g.CellRect(1, 1, g.GetColumnWidths());
    // ShowGridPopup is given points measured from the top of the grid, header included, while the
    // cell rectangles leave the header out. Its height is therefore added, plus a few pixels to
    // land inside the cell.
    const int top = g.HeaderControl().Height();
    w->ShowGridPopup(totals.left + 5, totals.top + top + 3);
    EXPECT_TRUE(ControlOf<QMenu>(*w, "mnuPopup")->isVisible());
    EXPECT_FALSE(ControlOf<QAction>(*w, "mnuDeleteAircraftType")->isEnabled());
    ControlOf<QMenu>(*w, "mnuPopup")->hide();
    w->ShowGridPopup(first.left + 5, first.top + top + 3);
    EXPECT_TRUE(ControlOf<QAction>(*w, "mnuDeleteAircraftType")->isEnabled());
    ControlOf<QMenu>(*w, "mnuPopup")->hide();
}

TEST_F(PastExperienceWindowTest, TheLabelFollowsThePickerAndAMissingDateShowsTheWorkingDate) {
    // The second argument is the stored reference date; 0 means none, and the picker then falls
    // back to the working date, 15 March 2024.
    writeFay(dbPastExperienceTotalsBroughtForward, 0);
    openStore();
    auto w = openEditor();
    EXPECT_EQ(ControlOf<QDateEdit>(*w, "dtpReferenceDate")->date(), QDate(2024, 3, 15));
    EXPECT_EQ(ControlOf<QLabel>(*w, "lblStartingHours")->text(),
              "Starting Hours: (The hours completed at the end of 15-Mar-24)");
    // Set from code, without a user's typing: the label follows any change of the picker's date.
    ControlOf<QDateEdit>(*w, "dtpReferenceDate")->setDate(QDate(2020, 6, 30));
    EXPECT_EQ(ControlOf<QLabel>(*w, "lblStartingHours")->text(),
              "Starting Hours: (The hours completed at the end of 30-Jun-20)");
    EXPECT_EQ(ControlOf<QTabWidget>(*w, "tabMain")->tabText(1), "Previous Version Import Details");
    EXPECT_TRUE(ControlOf<QPlainTextEdit>(*w, "txtImportDetails")->isReadOnly());
}

// A date typed into the picker, in the order and with the separators the locale
// writes, is taken when the picker is left, shows in the label and is stored on OK.
TEST_F(PastExperienceWindowTest, ADateTypedIntoThePickerIsTakenInTheLocalesOrder) {
    const struct {
        QLocale locale;
        const char* typed;
        const char* label;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::Australia), "30/06/2020", "30-Jun-20"},
        {QLocale(QLocale::German, QLocale::Germany), "30.06.2020", "30-Jun-20"},
    };
    // A default-constructed QLocale takes the default in force at this moment, which is what each
    // round puts back at its end.
    const QLocale pinned;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before the editor is opened, since a widget takes its locale when it is created and
        // the picker's date format follows from it.
        QLocale::setDefault(c.locale);
        writeFay(dbPastExperienceTotalsBroughtForward);
        openStore();
        auto w = openEditor();
        // Keyboard focus needs an active window, and the picker takes the typed date when it loses
        // focus.
        w->show();
        w->activateWindow();
        QDateEdit* picker = ControlOf<QDateEdit>(*w, "dtpReferenceDate");
        // Clicked into its day, as a user starts typing a date.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(5, picker->height() / 2));
        QApplication::processEvents();
        // Without focus the Tab below would not count as leaving the picker, and the date check
        // would fail for the wrong reason.
        ASSERT_TRUE(picker->hasFocus());
        QTest::keyClicks(picker, QString::fromLatin1(c.typed));
        // Leaving the picker is what makes it take the typed text as its date.
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->date(), QDate(2020, 6, 30)) << picker->text().toStdString();
        EXPECT_EQ(ControlOf<QLabel>(*w, "lblStartingHours")->text(),
                  QStringLiteral("Starting Hours: (The hours completed at the end of ") + c.label + u')');
        ControlOf<QPushButton>(*w, "cmdOK")->click();
        // The same serial date is expected for both locales, as the file holds a number and no
        // date text.
        EXPECT_EQ(StoredReferenceDate(ConfigRecord(fileBytes("Fay.60C"))), Serial(2020, 6, 30));
        QLocale::setDefault(pinned);
    }
}

TEST_F(PastExperienceWindowTest, TypedHoursShowInOneDecimalAndTheSelectionMovesRightButFromGround) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    openStore();
    auto w = openEditor();
    struct Case {
        int16_t column;
        const char* typed;
        const char* shown;
        int16_t selectedAfter;
    };
    // Text that is no number counts as 0 and is not refused. Leading spaces are skipped, and 7.25,
    // exactly halfway, is shown as 7.3. After an entry the selection goes one column right, except
    // from 22, the last, where it stays.
    for (const Case& c : {Case{5, "12", "12.0", 6}, Case{6, "abc", "0.0", 7}, Case{21, "  7.25", "7.3", 22},
                          Case{22, "4", "4.0", 22}}) {
        SCOPED_TRACE(c.typed);
        typeInto(*w, 1, c.column, QString::fromLatin1(c.typed));
        EXPECT_EQ(cell(*w, 1, c.column).Text(), c.shown);
        EXPECT_EQ(selected(*w).second, c.selectedAfter);
    }
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(PastExperienceWindowTest, HoursThatAreNegativeOrBeyondAFloatAreRefusedAndTheCellKeepsItsText) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    openStore();
    auto w = openEditor();
    // 1e39 is above the largest float, about 3.4e38, yet fits a double; 1e999 is too large even
    // for a double. The two cover both ways a number can be out of range.
    for (const char* typed : {"-1", "1e39", "1e999"}) {
        SCOPED_TRACE(typed);
        // Emptied in each round so that exactly one message per entry can be counted.
        prompts_.messages.clear();
        typeInto(*w, 1, 9, QString::fromLatin1(typed));
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, "The hours entered are invalid, please try again.");
        EXPECT_EQ(prompts_.messages[0].title, "Past Experience");
        EXPECT_EQ(prompts_.messages[0].style, mbInformation);
        // The text from before the entry, not the refused one and not zero.
        EXPECT_EQ(cell(*w, 1, 9).Text(), "1234.6");
    }
}

// The name checks run before anything is written, so a failing one leaves both files as they were
// and the window open at the row concerned.
TEST_F(PastExperienceWindowTest, ASaveThatFailsItsCheckShowsWhyAtTheRowAndStoresNothing) {
    writeFay(dbPastExperienceAircraftTypeTotalsBroughtForward);
    openStore();
    const QByteArray types = fileBytes("Fay.60A");
    const QByteArray config = fileBytes("Fay.60C");
    struct Case {
        const char* name;
        const char* message;
        int16_t row;  // of the type cell selected
    };
    // Names are compared without regard to case or outer spaces, so " c172 " equals C172, and the
    // totals label counts as taken. Of two equal rows the upper one is selected: row 2 for C172
    // against the new row 3, but row 3 for "totals:" against the totals in row 4.
    for (const Case& c : {Case{"", "The aircraft type is invalid, please try again.", 3},
                          Case{" c172 ", "Duplicate aircraft type entered, please try again.", 2},
                          Case{"totals:", "Duplicate aircraft type entered, please try again.", 3}}) {
        SCOPED_TRACE(c.name);
        auto w = openEditor();
        w->AddAircraftTypeRow();
        typeInto(*w, 3, 1, QString::fromLatin1(c.name));
        // Drops whatever the typing itself may have prompted, so that only the message from OK is
        // counted.
        prompts_.messages.clear();
        ControlOf<QPushButton>(*w, "cmdOK")->click();
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, c.message);
        EXPECT_EQ(prompts_.messages[0].style, mbInformation);
        EXPECT_EQ(prompts_.messages[0].title, "Past Experience");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(selected(*w), std::make_pair(c.row, int16_t(1)));
        expectFilesUnchanged(types, config);
        // Discards the bad row without a save, so the next case opens on the two stored types
        // again.
        ControlOf<QPushButton>(*w, "cmdCancel")->click();
    }
}

TEST_F(PastExperienceWindowTest, OkWithNothingChangedWritesNothingEvenWithoutAReferenceDate) {
    for (int16_t totalling : {dbPastExperienceTotalsBroughtForward, dbPastExperienceAircraftTypeTotalsBroughtForward}) {
        SCOPED_TRACE(totalling);
        // With no stored date the picker shows the working date. That shown date is no change by
        // the user, so OK must not store it.
        writeFay(totalling, 0);
        openStore();
        const QByteArray types = fileBytes("Fay.60A");
        const QByteArray config = fileBytes("Fay.60C");
        auto w = openEditor();
        ControlOf<QPushButton>(*w, "cmdOK")->click();
        EXPECT_FALSE(w->isVisible());
        expectFilesUnchanged(types, config);
        // Choosing the other mode and back leaves nothing to store either.
        auto again = openEditor();
        // The mode not in use is clicked first, as clicking a button already chosen changes
        // nothing. Overall totals is the mode with the value 0, which decides the order below.
        QRadioButton* overall = ControlOf<QRadioButton>(*again, "optTotalHours");
        QRadioButton* byType = ControlOf<QRadioButton>(*again, "optAircraftTypeTotalHours");
        (totalling == 0 ? byType : overall)->click();
        (totalling == 0 ? overall : byType)->click();
        // The close box saves as OK does, so this also checks that a save finds nothing to write
        // after the round trip.
        again->close();
        expectFilesUnchanged(types, config);
    }
}

// Two saves in a row, first in overall mode, then in type mode. Each may touch only its own hours,
// and the second is compared with what the first one stored.
TEST_F(PastExperienceWindowTest, SavingOneModeStoresOnlyWhatChangedAndKeepsTheOtherModesHours) {
    writeFay(dbPastExperienceAircraftTypeTotalsBroughtForward);
    openStore();
    const QByteArray typesBefore = fileBytes("Fay.60A");
    const QByteArray configBefore = ConfigRecord(fileBytes("Fay.60C"));
    // Puts the program's copy in the old mode, so that the check after OK can show that saving
    // brought it up to date.
    program_.CurrentPilotConfig.setPastExperienceHoursTotalling(dbPastExperienceAircraftTypeTotalsBroughtForward);

    auto w = openEditor();
    ControlOf<QRadioButton>(*w, "optTotalHours")->click();
    typeInto(*w, 1, 19, "12,5");  // multi-engine Co-Pilot Day; a comma is no decimal point here
    // Reading stops at the comma, leaving 12; the entry after it replaces this value.
    EXPECT_EQ(cell(*w, 1, 19).Text(), "12.0");
    typeInto(*w, 1, 19, "12.5");
    ControlOf<QDateEdit>(*w, "dtpReferenceDate")->setDate(QDate(2022, 6, 30));
    ControlOf<QPushButton>(*w, "cmdOK")->click();
    EXPECT_FALSE(w->isVisible());

    const QByteArray config = ConfigRecord(fileBytes("Fay.60C"));
    EXPECT_EQ(StoredReferenceDate(config), Serial(2022, 6, 30));
    EXPECT_EQ(fixture::readLe16(config, kTotallingAt), dbPastExperienceTotalsBroughtForward);
    // The cell left alone keeps 1234.56, not its "1234.6" text.
    EXPECT_EQ(HoursAt(config, kBroughtForwardAt, kCommandDay), 1234.56f);
    EXPECT_EQ(HoursAt(config, kBroughtForwardAt, kMultiCoPilotDay), 12.5f);
    EXPECT_EQ(HoursAt(config, kBroughtForwardAt, kInstrumentGround), 2.5f);
    // Of the brought-forward block only the edited cell changed.
    QByteArray expected = configBefore.mid(kBroughtForwardAt, 736);
    // Starts from the old block and takes over only the four bytes of the edited float, so the
    // comparison covers the other 732 bytes as well.
    expected.replace(kMultiCoPilotDay, 4, config.mid(kBroughtForwardAt + kMultiCoPilotDay, 4));
    EXPECT_EQ(config.mid(kBroughtForwardAt, 736), expected);
    // The window was opened in type mode, but saving overall hours must not rewrite the type
    // records.
    EXPECT_EQ(fileBytes("Fay.60A"), typesBefore);
    // The program's copy follows the file.
    EXPECT_EQ(program_.CurrentPilotConfig.PastExperienceHoursTotalling(), dbPastExperienceTotalsBroughtForward);
    EXPECT_EQ(program_.CurrentPilotConfig.PastExperienceReferenceDate(), Serial(2022, 6, 30));

    // Back in type mode: a new type and an edited one reach ".60A"; the overall hours stay.
    auto types = openEditor();
    // The first save stored overall mode, so the new window opens in it and type mode has to be
    // chosen again.
    ControlOf<QRadioButton>(*types, "optAircraftTypeTotalHours")->click();
    EXPECT_EQ(cell(*types, 2, 9).Text(), "100.1");
    typeInto(*types, 1, 22, "0.4");
    types->AddAircraftTypeRow();
    typeInto(*types, 3, 1, " PA28 ");
    typeInto(*types, 3, 9, "9.9");
    types->close();  // the close box saves as OK does
    const QByteArray stored = fileBytes("Fay.60A");
    // Must hold before the offsets up to the third record are read.
    ASSERT_EQ(stored.size(), 3 * 736);
    // Records keep their places in the file: C172 first, BE20 second, though the grid lists them
    // the other way round, and the new type is added at the end.
    EXPECT_EQ(HoursAt(stored, 0, kCommandDay), 100.05f);  // C172 left alone
    EXPECT_EQ(stored.mid(20, 13), QByteArray("Club aircraft"));
    EXPECT_EQ(HoursAt(stored, 736, kInstrumentGround), 0.4f);  // BE20
    // The outer spaces typed around the name are dropped, then the name is padded with spaces to
    // its 20 bytes.
    EXPECT_EQ(stored.mid(qsizetype{2} * 736, 20), QByteArray("PA28").leftJustified(20, ' '));
    EXPECT_EQ(HoursAt(stored, 2 * 736, kCommandDay), 9.9f);
    const QByteArray after = ConfigRecord(fileBytes("Fay.60C"));
    EXPECT_EQ(after.mid(kBroughtForwardAt, 736), config.mid(kBroughtForwardAt, 736));
    EXPECT_EQ(fixture::readLe16(after, kTotallingAt), dbPastExperienceAircraftTypeTotalsBroughtForward);
}

// Cell edits and added rows live in the window until a save, while deleting a stored type writes
// to the file as soon as it is confirmed, so neither Cancel nor Esc brings it back.
TEST_F(PastExperienceWindowTest, CancelAndEscDiscardEditsButAStoredDeleteStays) {
    writeFay(dbPastExperienceAircraftTypeTotalsBroughtForward);
    openStore();
    const QByteArray config = fileBytes("Fay.60C");
    {
        auto w = openEditor();
        typeInto(*w, 2, 9, "55");
        w->AddAircraftTypeRow();
        typeInto(*w, 3, 1, "PA28");
        ControlOf<QPushButton>(*w, "cmdCancel")->click();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(HoursAt(fileBytes("Fay.60A"), 0, kCommandDay), 100.05f);
    // Still two records: the PA28 row was never stored.
    EXPECT_EQ(fileBytes("Fay.60A").size(), 2 * 736);
    {
        auto w = openEditor();
        SelectGridCell(grid(*w), 1, 1);  // BE20, stored
        prompts_.answerMessage(answerYes);
        w->DeleteAircraftTypeRow();
        // With BE20 gone, C172 has moved up to row 1, so this edit is in C172 and has to be lost
        // on Esc.
        typeInto(*w, 1, 9, "77");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes to the grid, not to the window, so Esc has to work from inside the grid
        // too.
        QApplication::sendEvent(ControlOf<LattixWidget>(*w, "grdStartingHours"), &esc);
        EXPECT_FALSE(w->isVisible());
    }
    const QByteArray types = fileBytes("Fay.60A");
    ASSERT_EQ(types.size(), 736);
    EXPECT_EQ(types.left(4), QByteArray("C172"));
    EXPECT_EQ(HoursAt(types, 0, kCommandDay), 100.05f);
    EXPECT_EQ(fileBytes("Fay.60C"), config);
}

TEST_F(PastExperienceWindowTest, UnderACommaDecimalLocaleTypedHoursKeepTheirTenths) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    openStore();
    const QLocale kept;
    // Set before opening, because both the shown text and the reading of typed hours depend on it.
    // The same "12,5" gives 12.0 under the test's usual locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        auto w = openEditor();
        EXPECT_EQ(cell(*w, 1, 9).Text(), "1234,6");
        typeInto(*w, 1, 19, "12,5");
        EXPECT_EQ(cell(*w, 1, 19).Text(), "12,5");
        ControlOf<QPushButton>(*w, "cmdOK")->click();
    }
    // Put back after the inner block, when the window is gone.
    QLocale::setDefault(kept);
    const QByteArray config = ConfigRecord(fileBytes("Fay.60C"));
    EXPECT_EQ(HoursAt(config, kBroughtForwardAt, kMultiCoPilotDay), 12.5f);
    // Left alone, so neither the comma text "1234,6" nor its rounding has reached the stored
    // float.
    EXPECT_EQ(HoursAt(config, kBroughtForwardAt, kCommandDay), 1234.56f);
}

TEST_F(PastExperienceWindowTest, TheMainWindowsCommandOpensTheEditorForTheOpenPilot) {
    writeFay(dbPastExperienceTotalsBroughtForward);
    openWindow("Fay");
    QString title;
    // Registered before the command is triggered, since trigger() does not return while the modal
    // window is open. The handler has to close it, and by the time trigger() returns the title has
    // been filled in.
    WhenModalShown<frmPilotPastExperience>([&](frmPilotPastExperience* w) {
        title = w->windowTitle();
        ControlOf<QPushButton>(*w, "cmdCancel")->click();
    });
    QAction* command = ControlOf<QAction>(form(), "mnuPastExperience");
    // Triggering a disabled action does nothing, so the editor would not open and the title check
    // would say little about the cause.
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_EQ(title, "Past Experience - Fay");
}
