// The aircraft list's OK while another program (a forked child with its own open
// folder) changes the aircraft table: a row the user left alone gives way to the
// other program's change, a field both changed goes to the later save, and an edit
// of an aircraft the other program deleted is refused by name with the typing kept.
#include "AircraftListFixture.h"
#include "OtherProgram.h"

#include <QPushButton>
#include <tuple>

namespace {

class AircraftListTwoProgramsTest : public AircraftListTest {
protected:
    // Another program changes one aircraft of the table.
    void otherEdits(const QString& registration, const std::function<void(Aircraft&)>& edit) const {
        faults::RunOtherProgram(folder_, [&](OrvDatabase& db) {
            Aircraft theirs = db.Aircraft()->Item(OrvVariant::fromString(registration));
            edit(theirs);
            theirs.Save();
        });
    }
    static void ok(frmAircraft& window) { ControlOf<QPushButton>(window, "cmdOK")->click(); }
};

}  // namespace

TEST_F(AircraftListTwoProgramsTest, OkKeepsTheOtherProgramsChangeToARowTheUserLeftAlone) {
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        const QString theirType = QStringLiteral("T%1").arg(round);
        const QString myType = QStringLiteral("M%1").arg(round);
        auto window = openWindow();
        otherEdits("VH-BBB", [&](Aircraft& a) { a.setTheType(theirType); });
        // The window still shows VH-BBB as it read it; the user changes VH-AAA only.
        cell(*window, 1, 1).setText(myType);
        ok(*window);
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(storedTable(),
                  (QStringList{"VH-AAA " + myType + " 0 0", "VH-BBB " + theirType + " 0 0", "VH-CCC BE20 1 1"}));
    }
}

struct SameRowCase {
    const char* name;
    std::function<void(Aircraft&)> theirs;  // the other program's change to VH-BBB
    QString typed;                          // the type the user gives VH-BBB
    QString stored;                         // VH-BBB's row afterwards
};
void PrintTo(const SameRowCase& c, std::ostream* os) { *os << c.name; }

class AircraftSameRowTest : public AircraftListTwoProgramsTest, public ::testing::WithParamInterface<SameRowCase> {};

TEST_P(AircraftSameRowTest, EachFieldIsTheLastSaversAndAFieldOnlyOneChangedKeepsThatChange) {
    const SameRowCase& c = GetParam();
    auto window = openWindow();
    otherEdits("VH-BBB", c.theirs);
    cell(*window, 2, 1).setText(c.typed);
    ok(*window);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(storedTable(), (QStringList{"VH-AAA C172 0 0", c.stored, "VH-CCC BE20 1 1"}));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AircraftSameRowTest,
    ::testing::Values(SameRowCase{"DifferentFields", [](Aircraft& a) { a.setEngineType(orvTurbineEngine); }, "PA32",
                                  "VH-BBB PA32 1 0"},
                      SameRowCase{"TheRegistrationAndTheType", [](Aircraft& a) { a.setRegistration("VH-BBC"); }, "PA32",
                                  "VH-BBC PA32 0 0"},
                      SameRowCase{"OneFieldTheLaterSaveWins", [](Aircraft& a) { a.setTheType("PA44"); }, "PA32",
                                  "VH-BBB PA32 0 0"}),
    [](const ::testing::TestParamInfo<SameRowCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(AircraftListTwoProgramsTest, AnEditOfAnAircraftTheOtherProgramDeletedIsRefusedByNameAndTheTypingStays) {
    auto window = openWindow();
    faults::RunOtherProgram(folder_, [](OrvDatabase& db) {
        db.Aircraft()->Delete(db.Aircraft()->Item(OrvVariant::fromString(QStringLiteral("VH-BBB"))));
    });
    const QByteArray theirs = fileBytes(QStringLiteral("Aircraft.dat"));
    cell(*window, 1, 1).setText(QStringLiteral("C182"));
    cell(*window, 2, 1).setText(QStringLiteral("PA32"));
    ok(*window);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Another program deleted the aircraft VH-BBB after it was read, so it was not saved. "
                             "Open the aircraft list again to see the aircraft as they are now."));
    EXPECT_EQ(prompts.messages[0].icon(), mbCritical);
    // Nothing of the refused OK was written; the window stays open with what was typed.
    EXPECT_EQ(fileBytes(QStringLiteral("Aircraft.dat")), theirs);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cell(*window, 1, 1).Text(), QStringLiteral("C182"));
    EXPECT_EQ(cell(*window, 2, 1).Text(), QStringLiteral("PA32"));
    ControlOf<QPushButton>(*window, "cmdCancel")->click();
    EXPECT_EQ(storedTable(), (QStringList{"VH-AAA C172 0 0", "VH-CCC BE20 1 1"}));
}

TEST_F(AircraftListTwoProgramsTest, AnAircraftTheOtherProgramDeletedStaysDeletedWhenTheUserLeftItsRowAlone) {
    auto window = openWindow();
    faults::RunOtherProgram(folder_, [](OrvDatabase& db) {
        db.Aircraft()->Delete(db.Aircraft()->Item(OrvVariant::fromString(QStringLiteral("VH-BBB"))));
    });
    cell(*window, 1, 1).setText(QStringLiteral("C182"));
    ok(*window);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(storedTable(), (QStringList{"VH-AAA C182 0 0", "VH-CCC BE20 1 1"}));
}

TEST_F(AircraftListTwoProgramsTest, WithOneProgramOkWritesEveryRowAsShownAndNothingWhenNothingChanged) {
    const QByteArray before = fileBytes(QStringLiteral("Aircraft.dat"));
    ok(*openWindow());
    EXPECT_EQ(fileBytes(QStringLiteral("Aircraft.dat")), before);

    // Registrations swapped, a type retyped, an engine type the list lacks shown as
    // turbine, and a new row: each record as the row shows it, texts blank-padded.
    Aircraft jet = aircraft()->Item(OrvVariant::fromString(QStringLiteral("VH-CCC")));
    jet.setEngineType(orvTurboJetEngine);
    jet.Save();
    auto window = openWindow();
    cell(*window, 1, 2).setText(QStringLiteral("VH-BBB"));
    cell(*window, 2, 2).setText(QStringLiteral("VH-AAA"));
    cell(*window, 2, 1).setText(QStringLiteral(" c172 "));
    window->AddAircraftRow();
    fillRow(*window, 4, QStringLiteral("C206"), QStringLiteral("VH-DDD"));
    ok(*window);
    EXPECT_TRUE(prompts.messages.empty());
    QByteArray expected;
    for (const auto& [id, registration, type, engines, engineType] :
         {std::tuple{1, "VH-BBB", "C172", 0, 0}, std::tuple{2, "VH-AAA", "c172", 0, 0},
          std::tuple{3, "VH-CCC", "BE20", 1, 1}, std::tuple{4, "VH-DDD", "C206", 0, 0}}) {
        AircraftRecord record;
        record.AircraftID = static_cast<int16_t>(id);
        record.Registration = QString::fromLatin1(registration).leftJustified(20, u' ');
        record.TheType = QString::fromLatin1(type).leftJustified(20, u' ');
        record.Engines = static_cast<int16_t>(engines);
        record.EngineType = static_cast<int16_t>(engineType);
        expected += record.encode();
    }
    EXPECT_EQ(fileBytes(QStringLiteral("Aircraft.dat")), expected);
}
