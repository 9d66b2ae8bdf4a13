// The window's logbook save while another program (a forked child with its own
// open folder) saves the same pilot: a row the user left alone gives way to the
// other program's change, a row the user edited is refused with what was typed
// named, and either way the day's figures are its logbook's on disk.
#include "ChildProcess.h"
#include "LogbookFixture.h"
#include "MainWindowControls.h"

#include "PilotDay.h"
#include "PilotDays.h"
#include "PilotHours.h"
#include "PilotLogbook.h"

#include <QAction>
#include <QRegularExpression>

namespace {

const EntryRow kFirst{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 2.0f, .pilotInCommand = "Capt Reid"};
const EntryRow kSecond{.date = kMar12, .index = 2, .aircraft = 1, .commandDay = 1.0f, .pilotInCommand = "Capt Reid"};

class LogbookSaveTwoProgramsTest : public LogbookTest {
protected:
    // Another program opens the folder, does its work on Fay's logbook and ends.
    void otherProgram(const std::function<void(const PilotLogbook&)>& work) const {
        const pid_t pid = faults::StartChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            work(*db.Pilots().Item(QStringLiteral("Fay")).Logbook());
        });
        ASSERT_EQ(faults::WaitChild(pid), 0);
    }
    static void otherSetsCommandDay(const PilotLogbook& logbook, int16_t index, float hours) {
        PilotLogbookEntry entry = logbook.Item(kMar12).Item(index);
        entry.Command().Day = hours;
        entry.Save();
    }
    // The date's day figures and its logbook's sums, in tenths, as a third program
    // reads them through the library: "flight night / flight night".
    QString dayAndLogbook(double date) const {
        faults::Pipe answer;
        const pid_t pid = faults::StartChild([&] {
            answer.closeRead();
            OrvDatabase db;
            db.OpenDatabase(folder_);
            const Pilot pilot = db.Pilots().Item(QStringLiteral("Fay"));
            const PilotHours hours = pilot.Days().Item(date).Hours();
            const PilotLogbookDay day = pilot.Logbook()->Item(date);
            float flight = 0, night = 0;
            for (int16_t i = 1; i <= day.Count(); ++i) {
                PilotLogbookEntry entry = day.Item(i);
                for (const HoursDayNight* group : {&entry.ICUS(), &entry.Dual(), &entry.Command(), &entry.CoPilot()}) {
                    flight += group->Day + group->Night;
                    night += group->Night;
                }
            }
            answer.send(QStringLiteral("%1 %2 / %3 %4")
                            .arg(HoursToTenths(hours.FlightTime()))
                            .arg(HoursToTenths(hours.NightFlightTime()))
                            .arg(HoursToTenths(flight))
                            .arg(HoursToTenths(night))
                            .toUtf8());
        });
        answer.closeWrite();
        const QByteArray text = answer.readAll();
        EXPECT_EQ(faults::WaitChild(pid), 0);
        return QString::fromUtf8(text);
    }
    void save() { ControlOf<QAction>(form(), "mnuSave")->trigger(); }
};

}  // namespace

// Another program edits (false) or deletes (true) entry 1; this one edits entry 2.
class EntryTwoAfterTheOtherProgramTest : public LogbookSaveTwoProgramsTest,
                                         public ::testing::WithParamInterface<bool> {};

TEST_P(EntryTwoAfterTheOtherProgramTest, BothChangesAreKeptAndTheDayEqualsTheLogbook) {
    const bool otherDeletes = GetParam();
    openLogbook({kFirst, kSecond});
    otherProgram([&](const PilotLogbook& logbook) {
        if (otherDeletes)
            logbook.Delete(logbook.Item(kMar12).Item(1));
        else
            otherSetsCommandDay(logbook, 1, 3.0f);
    });
    enter(2, 14, "1.5");
    save();

    EntryRow theirs = kFirst;
    theirs.commandDay = 3.0f;
    EntryRow mine = kSecond;
    mine.commandDay = 1.5f;
    EXPECT_TRUE(prompts_.messages.empty());
    if (otherDeletes) {
        mine.index = 1;
        EXPECT_EQ(logbookFile(), EntryBytes(mine));
        EXPECT_EQ(dayAndLogbook(kMar12), QStringLiteral("15 0 / 15 0"));
    } else {
        EXPECT_EQ(logbookFile(), EntryBytes(theirs) + EntryBytes(mine));
        EXPECT_EQ(dayAndLogbook(kMar12), QStringLiteral("45 0 / 45 0"));
    }
    // The grid shows the logbook as it now is.
    EXPECT_EQ(text(1, 14), otherDeletes ? QStringLiteral("1.5") : QStringLiteral("3.0"));
    EXPECT_EQ(rowCount(), otherDeletes ? 1 : 2);
    EXPECT_FALSE(form().GridEdited());
}

INSTANTIATE_TEST_SUITE_P(EditedOrDeleted, EntryTwoAfterTheOtherProgramTest, ::testing::Bool());

TEST_F(LogbookSaveTwoProgramsTest, AnEditOfTheEntryTheOtherProgramChangedIsRefusedNamedAndLeavesAWayOut) {
    openLogbook({kFirst, kSecond});
    otherProgram([](const PilotLogbook& logbook) { otherSetsCommandDay(logbook, 1, 3.0f); });
    const QByteArray theirs = logbookFile();
    enter(1, 15, "0.3");
    save();

    ASSERT_EQ(prompts_.messages.size(), 1u);
    const QString message = prompts_.messages[0].text;
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Another program changed or deleted this logbook entry of pilot Fay after it was read, so it "
                       "was not saved. Open the entry again to see it as it is now.")))
        << qPrintable(message);
    // What was typed is named with its date and entry, to be typed again.
    EXPECT_TRUE(message.contains(
        QRegularExpression(QRegularExpression::escape(text(1, 1)) + QStringLiteral(", entry 1: .*Night 0\\.3"))))
        << qPrintable(message);
    EXPECT_EQ(prompts_.messages[0].icon(), mbCritical);
    EXPECT_EQ(logbookFile(), theirs);
    EXPECT_EQ(dayAndLogbook(kMar12), QStringLiteral("40 0 / 40 0"));
    // The grid shows the entry as it is on disk and is no longer marked edited.
    EXPECT_EQ(text(1, 14), QStringLiteral("3.0"));
    EXPECT_EQ(text(1, 15), QStringLiteral("0.0"));
    EXPECT_FALSE(form().GridEdited());
    EXPECT_EQ(workDate(), kMar12);

    // Moving on and leaving store nothing refused and nothing typed.
    form().mnuNextRecord_Click();
    EXPECT_EQ(workDate(), kMar13);
    form().close();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(logbookFile(), theirs);
    EXPECT_EQ(dayAndLogbook(kMar12), QStringLiteral("40 0 / 40 0"));
}

TEST_F(LogbookSaveTwoProgramsTest, StoringTheDayOverAGridTheOtherProgramOutdatedKeepsTheLogbooksFigures) {
    openLogbook({kFirst, kSecond});
    otherProgram([](const PilotLogbook& logbook) { otherSetsCommandDay(logbook, 1, 3.0f); });
    const QByteArray theirs = logbookFile();
    // The Day Hours boxes still hold the grid's 3.0 hours; the store writes the day from them.
    save();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(logbookFile(), theirs);
    EXPECT_EQ(dayAndLogbook(kMar12), QStringLiteral("40 0 / 40 0"));
}

TEST_F(LogbookSaveTwoProgramsTest, ARefusalOnAClickIntoAnotherDatesRowLeavesTheWindowOnItsDate) {
    const EntryRow march3{.date = kMar03, .index = 1, .aircraft = 1, .commandDay = 1.2f, .pilotInCommand = "Capt Reid"};
    openLogbook({march3, kFirst, kSecond});
    otherProgram([](const PilotLogbook& logbook) { otherSetsCommandDay(logbook, 1, 3.0f); });
    const QByteArray theirs = logbookFile();
    enter(2, 15, "0.3");
    click(1, 5);  // the 3rd's row: the move stores the 12th first

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(logbookFile(), theirs);
    EXPECT_EQ(workDate(), kMar12);
    EXPECT_EQ(text(2, 14), QStringLiteral("3.0"));
    EXPECT_FALSE(form().GridEdited());
    click(1, 5);
    EXPECT_EQ(workDate(), kMar03);
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(dayAndLogbook(kMar12), QStringLiteral("40 0 / 40 0"));
}

// Two entries of the 12th read with the same bytes; the other program changes the
// one given, and this one edits the same row: refused, never written into the twin.
class TwinRowsTest : public LogbookSaveTwoProgramsTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(TwinRowsTest, AnEditOfTheTwinTheOtherProgramChangedIsRefusedAndTheOtherTwinKept) {
    const int16_t changed = GetParam();
    EntryRow twin = kFirst;
    twin.index = 2;
    openLogbook({kFirst, twin});
    otherProgram([&](const PilotLogbook& logbook) { otherSetsCommandDay(logbook, changed, 3.0f); });
    const QByteArray theirs = logbookFile();
    enter(changed, 15, "0.3");
    save();

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].text.startsWith(
        QStringLiteral("Another program changed or deleted this logbook entry of pilot Fay")))
        << qPrintable(prompts_.messages[0].text);
    EXPECT_EQ(logbookFile(), theirs);
    EXPECT_EQ(dayAndLogbook(kMar12), QStringLiteral("50 0 / 50 0"));
    EXPECT_EQ(text(changed, 14), QStringLiteral("3.0"));
    EXPECT_FALSE(form().GridEdited());
}

INSTANTIATE_TEST_SUITE_P(FirstOrSecond, TwinRowsTest, ::testing::Values(int16_t{1}, int16_t{2}));

// An editor opened on entry 1 and left without a change: the row stays as shown, so
// the other program's change of entry 1 stays and this one's edit of entry 2 lands.
enum class LeftAs { Escaped, SameValue, Rejected };

class EditorLeftTest : public LogbookSaveTwoProgramsTest, public ::testing::WithParamInterface<LeftAs> {};

TEST_P(EditorLeftTest, AnEditorLeftWithoutAChangeDoesNotMakeTheRowTheUsersChange) {
    openLogbook({kFirst, kSecond});
    otherProgram([](const PilotLogbook& logbook) { otherSetsCommandDay(logbook, 1, 3.0f); });
    switch (GetParam()) {
    case LeftAs::Escaped:
        selectByClick(1, 14);
        key(Qt::Key_Return);
        typeText("2.5");
        key(Qt::Key_Escape);
        break;
    case LeftAs::SameValue: enter(1, 14, "2.0"); break;
    case LeftAs::Rejected:
        enter(1, 14, "25");
        ASSERT_EQ(prompts_.messages.size(), 1u);
        prompts_.messages.clear();
        break;
    }
    ASSERT_EQ(text(1, 14), QStringLiteral("2.0"));
    enter(2, 14, "1.5");
    save();

    EXPECT_TRUE(prompts_.messages.empty()) << qPrintable(prompts_.messages.front().text);
    EntryRow theirs = kFirst;
    theirs.commandDay = 3.0f;
    EntryRow mine = kSecond;
    mine.commandDay = 1.5f;
    EXPECT_EQ(logbookFile(), EntryBytes(theirs) + EntryBytes(mine));
    EXPECT_EQ(dayAndLogbook(kMar12), QStringLiteral("45 0 / 45 0"));
}

INSTANTIATE_TEST_SUITE_P(EscapedSameOrRejected, EditorLeftTest,
                         ::testing::Values(LeftAs::Escaped, LeftAs::SameValue, LeftAs::Rejected));

// The other program's entry takes the 12th's instrument ground past 24 hours with
// this one's new row: the logbook keeps the save, the day refuses its figures. The
// message asks nothing to be typed again (that would save the entry twice).
TEST_F(LogbookSaveTwoProgramsTest, ADayRefusingItsFiguresAfterTheLogbookKeptTheSaveAsksNothingTypedAgain) {
    openLogbook({kFirst, kSecond});
    otherProgram([](const PilotLogbook& logbook) {
        PilotLogbookEntry entry = logbook.Item(kMar12).Add();
        entry.setInstrumentGround(5.0f);
        entry.Save();
    });
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    enter(3, 27, "20");
    save();

    ASSERT_EQ(prompts_.messages.size(), 1u);
    const QString message = prompts_.messages[0].text;
    EXPECT_TRUE(message.contains(QStringLiteral("Instrument Ground 25"))) << qPrintable(message);
    EXPECT_FALSE(message.contains(QStringLiteral("type again"))) << qPrintable(message);
    // The grid shows the logbook as saved, the new row among its entries.
    ASSERT_EQ(logbookFile().size(), 4 * 314);
    EXPECT_EQ(rowCount(), 4);
    EXPECT_FALSE(form().GridEdited());
}
