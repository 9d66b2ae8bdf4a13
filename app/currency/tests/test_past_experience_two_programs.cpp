// The past experience editor's OK while another program (a forked child with its own
// open folder) changes Fay's aircraft types or settings: a row, a cell, the reference
// date or the mode the user left alone keeps the other program's change, and an edit
// of a type the other program deleted is refused by name with the typing kept.
#include "OtherProgram.h"
#include "PastExperienceFixture.h"

#include "PilotAircraftType.h"
#include "PilotSettings.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Offset of the instrument flight hours from the start of a type's 736-byte record, as HoursAt
// takes it; grid column 21 fills it.
constexpr int kInstrumentFlight = 176;

// The other program's change to one of Fay's types or to her settings.
void OtherEditsType(const Pilot& fay, const QString& type, const std::function<void(PilotFlightHours&)>& edit) {
    // The type is looked up by name through the Pilot the other program hands in, so the edit
    // starts from that program's own reading of the data and not from what this program's window
    // holds. PastExperience() gives a reference, so what edit assigns lands in theirs, the object
    // that Save() then writes.
    PilotAircraftType theirs = fay.AircraftTypes()->Item(OrvVariant::fromString(type));
    edit(theirs.PastExperience());
    theirs.Save();
}
void OtherEditsSettings(const Pilot& fay, const std::function<void(PilotSettings&)>& edit) {
    // Held in a named object because edit takes a non-const reference and Save() has to run on the
    // very object that was changed.
    PilotSettings theirs = fay.Settings();
    edit(theirs);
    theirs.Save();
}

class PastExperienceTwoProgramsTest : public PastExperienceWindowTest {
protected:
    // The base SetUp runs first, as its preparation comes before Fay is written. Type mode is only
    // the starting state: a test that needs another mode writes Fay and opens the store again.
    void SetUp() override {
        PastExperienceWindowTest::SetUp();
        writeFay(dbPastExperienceAircraftTypeTotalsBroughtForward);
        openStore();
    }
    // Another program changes Fay.
    void otherProgram(const std::function<void(const Pilot&)>& work) const {
        // work runs inside the forked child. It can read captured values, such as the hours to
        // store, but whatever it assigned to a captured variable would stay in the child and not
        // reach the test. The tests call this after openEditor(), so that the window already holds
        // the older data when the change is made.
        faults::RunOtherProgram(folder_, [&](OrvDatabase& db) { work(db.Pilots().Item(QStringLiteral("Fay"))); });
    }
    // The type's record in ".60A" (each 736 bytes), found by its name.
    QByteArray storedType(const QByteArray& name) const {
        // Reads the file afresh on each call, then steps through whole records; a shorter
        // remainder at the end is not looked at. The name is the first 20 bytes, padded with
        // spaces, hence trimmed(). The comparison is case-sensitive, the first match wins, and an
        // empty result means that no record has the name.
        const QByteArray types = fileBytes("Fay.60A");
        for (qsizetype at = 0; at + 736 <= types.size(); at += 736)
            if (types.mid(at, 20).trimmed() == name) return types.mid(at, 736);
        return {};
    }
    // Read from disk at the moment of the call, so it has to come after the save it is meant to
    // check.
    QByteArray storedConfig() const { return ConfigRecord(fileBytes("Fay.60C")); }
    // click() runs the connected slots before it returns, so the stored bytes, a prompt and the
    // window's closing can be checked on the next line.
    static void ok(frmPilotPastExperience& w) { ControlOf<QPushButton>(w, "cmdOK")->click(); }
};

}  // namespace

// Merging by row: the two programs change different types, and neither change may undo the other.
TEST_F(PastExperienceTwoProgramsTest, OkKeepsTheOtherProgramsChangeToATypeTheUserLeftAlone) {
    // Fay is not written again between rounds, so each round starts from the previous one's
    // result. The hours differ each time (round 3 stores 13 and 23), so a value left over from an
    // earlier round cannot pass the checks.
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        const float theirs = 10.0f + static_cast<float>(round);
        const float mine = 20.0f + static_cast<float>(round);
        auto w = openEditor();
        // Comes after openEditor(), so the C172 row on screen is now older than the record on
        // disk. A save that wrote all rows back would put the old instrument ground hours in place
        // of theirs.
        otherProgram([&](const Pilot& fay) {
            OtherEditsType(fay, "C172", [&](PilotFlightHours& hours) { hours.InstrumentGround = theirs; });
        });
        // BE20 is row 1, C172 row 2; the user changes BE20's Command Day only.
        typeInto(*w, 1, 9, QString::number(mine));
        ok(*w);
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(HoursAt(storedType("C172"), 0, kInstrumentGround), theirs);
        // The exact stored 100.05, which the grid shows as 100.1; a save that rewrote the row from
        // its texts would show up here.
        EXPECT_EQ(HoursAt(storedType("C172"), 0, kCommandDay), 100.05f);
        // The remarks start at byte 20, after the name, and have no cell typed into here; they
        // have to survive both saves.
        EXPECT_EQ(storedType("C172").mid(20, 13), QByteArray("Club aircraft"));
        EXPECT_EQ(HoursAt(storedType("BE20"), 0, kCommandDay), mine);
        EXPECT_EQ(HoursAt(storedType("BE20"), 0, kInstrumentGround), 0.0f);
    }
}

// Merging by cell within one record: a cell changed by one side keeps that side's value, and a
// cell changed by both takes the value of whoever saves last.
TEST_F(PastExperienceTwoProgramsTest, OfOneTypeEachCellIsTheLastSaversAndACellOnlyOneChangedKeepsThatChange) {
    auto w = openEditor();
    otherProgram([](const Pilot& fay) {
        OtherEditsType(fay, "C172", [](PilotFlightHours& hours) {
            hours.InstrumentGround = 7.5f;
            hours.SingleEngineCommand().Day = 150.0f;
        });
    });
    typeInto(*w, 2, 21, "3.0");  // instrument flight: only this desk
    typeInto(*w, 2, 9, "120");   // Command Day: both, this desk saves later
    ok(*w);
    EXPECT_TRUE(prompts_.messages.empty());
    const QByteArray c172 = storedType("C172");
    EXPECT_EQ(HoursAt(c172, 0, kInstrumentFlight), 3.0f);
    // The other program had stored 150 here; this desk's 120 came later and replaces it.
    EXPECT_EQ(HoursAt(c172, 0, kCommandDay), 120.0f);
    // Not typed into on this desk, so their 7.5 stays although the same record was saved again.
    EXPECT_EQ(HoursAt(c172, 0, kInstrumentGround), 7.5f);
}

// Both sides add PA28. The window was opened before the other program's record existed, so its row
// is new to the user while the name is already stored by the time of OK.
TEST_F(PastExperienceTwoProgramsTest, ANewTypeTheOtherProgramAddedTooTakesOnlyWhatTheUserTyped) {
    auto w = openEditor();
    otherProgram([](const Pilot& fay) {
        PilotAircraftType pa28 = fay.AircraftTypes()->Add();
        pa28.setTheType("PA28");
        pa28.setRemarks("theirs");
        pa28.PastExperience().InstrumentGround = 4.0f;
        pa28.Save();
    });
    // The window still knows just two types, so the new row is row 3, with the totals row below
    // it.
    w->AddAircraftTypeRow();
    typeInto(*w, 3, 1, "PA28");
    typeInto(*w, 3, 9, "9.5");
    ok(*w);
    EXPECT_TRUE(prompts_.messages.empty());
    // Three records: BE20, C172 and one PA28. A second PA28 would make four, or 2944 bytes.
    EXPECT_EQ(fileBytes("Fay.60A").size(), 3 * 736);
    const QByteArray pa28 = storedType("PA28");
    EXPECT_EQ(pa28.mid(20, 6), QByteArray("theirs"));
    // The user's new row has nothing typed for instrument ground; that must not overwrite their
    // 4.0 with a zero.
    EXPECT_EQ(HoursAt(pa28, 0, kInstrumentGround), 4.0f);
    EXPECT_EQ(HoursAt(pa28, 0, kCommandDay), 9.5f);
}

// A typed cell cannot be merged into a record that is gone. The save is refused instead of
// bringing the type back, and the window stays open so that the user loses no typing.
TEST_F(PastExperienceTwoProgramsTest, AnEditOfATypeTheOtherProgramDeletedIsRefusedByNameAndTheTypingStays) {
    auto w = openEditor();
    otherProgram([](const Pilot& fay) {
        fay.AircraftTypes()->Delete(fay.AircraftTypes()->Item(OrvVariant::fromString(QStringLiteral("BE20"))));
    });
    typeInto(*w, 1, 9, "5.5");
    ok(*w);
    // ASSERT, not EXPECT, because messages[0] is read next and must exist.
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              QStringLiteral("Another program deleted the aircraft type BE20 of pilot Fay after it was read, so it "
                             "was not saved. Open the pilot's aircraft types again to see them as they are now."));
    EXPECT_EQ(prompts_.messages[0].icon(), mbCritical);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(cell(*w, 1, 9).Text(), QStringLiteral("5.5"));
    // One record is left, C172; the refused save has not added BE20 again.
    EXPECT_EQ(fileBytes("Fay.60A").size(), 736);
    EXPECT_TRUE(storedType("BE20").isEmpty());
    // The window is still open after the refusal. Cancel ends it without another save, whereas the
    // close box saves as OK does.
    ControlOf<QPushButton>(*w, "cmdCancel")->click();
}

// The counterpart of the refusal: with no edit in the deleted type's row there is nothing to lose,
// so OK goes through without a prompt and the delete stands.
TEST_F(PastExperienceTwoProgramsTest, ATypeTheOtherProgramDeletedStaysDeletedWhenTheUserLeftItsRowAlone) {
    auto w = openEditor();
    otherProgram([](const Pilot& fay) {
        fay.AircraftTypes()->Delete(fay.AircraftTypes()->Item(OrvVariant::fromString(QStringLiteral("C172"))));
    });
    typeInto(*w, 1, 9, "5.5");  // BE20
    ok(*w);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_FALSE(w->isVisible());
    // Only BE20 remains. Writing back the C172 row that the window still shows would make this
    // 1472 bytes.
    EXPECT_EQ(fileBytes("Fay.60A").size(), 736);
    EXPECT_EQ(HoursAt(storedType("BE20"), 0, kCommandDay), 5.5f);
}

// The other program changes one setting or the brought-forward hours; this desk another.
struct SettingsCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters
    // and digits.
    const char* name;
    int16_t totalling;  // as the window opens
    // Runs in the forked child, unlike expect, which runs in the test's own process after OK.
    std::function<void(const Pilot&)> theirs;
    // This desk: a cell typed into (column 0: none), a date picked, or the overall mode chosen.
    int16_t row = 0;
    int16_t column = 0;
    QString typed = {};
    // A default QDate is invalid, which stands for no date picked.
    QDate date = {};
    bool chooseOverall = false;
    std::function<void(const QByteArray&)> expect;  // the ".60C" record 1 afterwards
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SettingsCase.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class PastExperienceSettingsTest : public PastExperienceTwoProgramsTest,
                                   public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(PastExperienceSettingsTest, OkWritesOnlyTheSettingOrCellTheUserChanged) {
    const SettingsCase& c = GetParam();
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        // Fay is written and the store opened anew in each round, in place of what SetUp made, so
        // that no round sees the date, mode or hours saved by the one before.
        writeFay(c.totalling);
        openStore();
        auto w = openEditor();
        otherProgram(c.theirs);
        // Every other round this program reads Fay's setup again meanwhile, as a save
        // of its own does: what the window shows is then older than what it holds.
        if (round % 2 == 0) PilotNamed("Fay").Settings().Refresh();
        // The cases each use one of these three actions, so whatever else differs in the record
        // afterwards has to come from the other program.
        if (c.column > 0) typeInto(*w, c.row, c.column, c.typed);
        if (c.date.isValid()) ControlOf<QDateEdit>(*w, "dtpReferenceDate")->setDate(c.date);
        if (c.chooseOverall) ControlOf<QRadioButton>(*w, "optTotalHours")->click();
        ok(*w);
        EXPECT_TRUE(prompts_.messages.empty());
        c.expect(storedConfig());
    }
}

// Each case pairs a change by the other program with a different one on this desk, and expect
// checks both sides in the same stored record.
INSTANTIATE_TEST_SUITE_P(
    Settings, PastExperienceSettingsTest,
    ::testing::Values(SettingsCase{.name = "TheirDateMyRow",
                                   .totalling = dbPastExperienceAircraftTypeTotalsBroughtForward,
                                   .theirs =
                                       [](const Pilot& fay) {
                                           OtherEditsSettings(fay, [](PilotSettings& s) {
                                               s.setPastExperienceReferenceDate(Serial(2022, 1, 31));
                                           });
                                       },
                                   .row = 1,
                                   .column = 9,
                                   .typed = "1.5",
                                   .expect =
                                       [](const QByteArray& config) {
                                           EXPECT_EQ(StoredReferenceDate(config), Serial(2022, 1, 31));
                                           // The mode was changed by neither side and keeps the
                                           // value the window opened with.
                                           EXPECT_EQ(fixture::readLe16(config, kTotallingAt),
                                                     dbPastExperienceAircraftTypeTotalsBroughtForward);
                                       }},
                      SettingsCase{.name = "TheirModeMyDate",
                                   .totalling = dbPastExperienceAircraftTypeTotalsBroughtForward,
                                   .theirs =
                                       [](const Pilot& fay) {
                                           // The window opened in type mode and its radio button
                                           // still says so. Storing the button's state along with
                                           // the picked date would undo their switch to overall
                                           // totals.
                                           OtherEditsSettings(fay, [](PilotSettings& s) {
                                               s.setPastExperienceHoursTotalling(dbPastExperienceTotalsBroughtForward);
                                           });
                                       },
                                   .date = QDate(2022, 6, 30),
                                   .expect =
                                       [](const QByteArray& config) {
                                           EXPECT_EQ(StoredReferenceDate(config), Serial(2022, 6, 30));
                                           EXPECT_EQ(fixture::readLe16(config, kTotallingAt),
                                                     dbPastExperienceTotalsBroughtForward);
                                       }},
                      SettingsCase{.name = "TheirDateMyMode",
                                   .totalling = dbPastExperienceAircraftTypeTotalsBroughtForward,
                                   .theirs =
                                       [](const Pilot& fay) {
                                           OtherEditsSettings(fay, [](PilotSettings& s) {
                                               s.setPastExperienceReferenceDate(Serial(2022, 1, 31));
                                           });
                                       },
                                   .chooseOverall = true,
                                   .expect =
                                       [](const QByteArray& config) {
                                           // The picker still shows the date read at opening, but
                                           // only the mode was chosen here, so their 31 January
                                           // has to stay.
                                           EXPECT_EQ(StoredReferenceDate(config), Serial(2022, 1, 31));
                                           EXPECT_EQ(fixture::readLe16(config, kTotallingAt),
                                                     dbPastExperienceTotalsBroughtForward);
                                       }},
                      SettingsCase{.name = "TheirBroughtForwardCellMyOther",
                                   .totalling = dbPastExperienceTotalsBroughtForward,
                                   .theirs =
                                       [](const Pilot& fay) {
                                           // The collection is kept in a variable so that Save()
                                           // runs on the one whose hours were set.
                                           const auto types = fay.AircraftTypes();
                                           types->BroughtForward().InstrumentGround = 6.5f;
                                           types->Save();
                                       },
                                   .row = 1,
                                   .column = 19,
                                   .typed = "12.5",
                                   .expect =
                                       [](const QByteArray& config) {
                                           EXPECT_EQ(HoursAt(config, kBroughtForwardAt, kInstrumentGround), 6.5f);
                                           EXPECT_EQ(HoursAt(config, kBroughtForwardAt, kMultiCoPilotDay), 12.5f);
                                           // Changed by neither side: still the exact 1234.56 and
                                           // not its one-decimal text.
                                           EXPECT_EQ(HoursAt(config, kBroughtForwardAt, kCommandDay), 1234.56f);
                                           EXPECT_EQ(StoredReferenceDate(config), kReference);
                                       }}),
    [](const ::testing::TestParamInfo<SettingsCase>& testCase) { return std::string(testCase.param.name); });
