// The aircraft list's OK while another program (a forked child with its own open
// folder) changes the aircraft table: a row the user left alone gives way to the
// other program's change, a field both changed goes to the later save, and an edit
// of an aircraft the other program deleted is refused by name with the typing kept.
#include "ChildProcess.h"
#include "PilotWindowFixture.h"
#include "WindowControls.h"

#include "Aircraft.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "frmAircraft.h"

#include <QFile>
#include <QPushButton>
#include <memory>

namespace {

struct StoredAircraft {
    QString registration;
    QString type;
    int32_t engineType = orvPistonEngine;
    int32_t engines = orvSingleEngine;
};

class AircraftListTwoProgramsTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        openStore();
        const auto table = aircraft();
        // A new folder starts with one aircraft of its own: it becomes the first.
        Aircraft first = table->Item(OrvVariant::fromInteger(1));
        set(first, {"VH-AAA", "C172"});
        first.Save();
        for (const StoredAircraft& next :
             {StoredAircraft{"VH-ORB", "PA28"}, StoredAircraft{"VH-CCC", "BE20", orvTurbineEngine, orvMultiEngine}}) {
            Aircraft added = table->Add();
            set(added, next);
            added.Save();
        }
    }
    static void set(Aircraft& aircraft, const StoredAircraft& from) {
        aircraft.setRegistration(from.registration);
        aircraft.setTheType(from.type);
        aircraft.setEngineType(from.engineType);
        aircraft.setEngines(from.engines);
    }
    static std::shared_ptr<AircraftSet> aircraft() { return OrvDatabase().Aircraft(); }

    // Another program opens the folder, changes its aircraft table and ends.
    void otherProgram(const std::function<void(const AircraftSet&)>& work) const {
        const pid_t pid = faults::StartChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            work(*db.Aircraft());
        });
        ASSERT_EQ(faults::WaitChild(pid), 0);
    }
    static void otherEdits(const AircraftSet& table, const QString& registration,
                           const std::function<void(Aircraft&)>& edit) {
        Aircraft theirs = table.Item(OrvVariant::fromString(registration));
        edit(theirs);
        theirs.Save();
    }

    // "registration type engineType engines" of every stored aircraft, as a fresh open reads them.
    QStringList storedTable() const {
        faults::Pipe answer;
        const pid_t pid = faults::StartChild([&] {
            answer.closeRead();
            OrvDatabase db;
            db.OpenDatabase(folder_);
            QStringList lines;
            const auto table = db.Aircraft();
            for (int16_t i = 1; i <= table->Count(); ++i) {
                const Aircraft a = table->Item(OrvVariant::fromInteger(i));
                lines << QStringLiteral("%1 %2 %3 %4")
                             .arg(a.Registration(), a.TheType())
                             .arg(a.EngineType())
                             .arg(a.Engines());
            }
            answer.send(lines.join(u'\n').toUtf8());
        });
        answer.closeWrite();
        const QByteArray text = answer.readAll();
        EXPECT_EQ(faults::WaitChild(pid), 0);
        return QString::fromUtf8(text).split(u'\n');
    }

    std::unique_ptr<frmAircraft> openWindow() {
        auto window = std::make_unique<frmAircraft>();
        window->show();
        return window;
    }
    static Cell cell(frmAircraft& window, int16_t row, int16_t column) {
        return ControlOf<LattixWidget>(window, "grdAircraft")->grid()->Rows().Item(VariantValue(row)).Cell(column);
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
        otherProgram([&](const AircraftSet& table) {
            otherEdits(table, "VH-ORB", [&](Aircraft& a) { a.setTheType(theirType); });
        });
        // The window still shows VH-ORB as it read it; the user changes VH-AAA only.
        cell(*window, 1, 1).setText(myType);
        ok(*window);
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(storedTable(),
                  (QStringList{"VH-AAA " + myType + " 0 0", "VH-ORB " + theirType + " 0 0", "VH-CCC BE20 1 1"}));
    }
}

struct SameRowCase {
    const char* name;
    std::function<void(Aircraft&)> theirs;  // the other program's change to VH-ORB
    int16_t column;                         // the cell of VH-ORB's row the user changes
    QString typed;
    QString stored;  // VH-ORB's row afterwards
};
void PrintTo(const SameRowCase& c, std::ostream* os) { *os << c.name; }

class AircraftSameRowTest : public AircraftListTwoProgramsTest, public ::testing::WithParamInterface<SameRowCase> {};

TEST_P(AircraftSameRowTest, EachFieldIsTheLastSaversAndAFieldOnlyOneChangedKeepsThatChange) {
    const SameRowCase& c = GetParam();
    auto window = openWindow();
    otherProgram([&](const AircraftSet& table) { otherEdits(table, "VH-ORB", c.theirs); });
    cell(*window, 2, c.column).setText(c.typed);
    ok(*window);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(storedTable(), (QStringList{"VH-AAA C172 0 0", c.stored, "VH-CCC BE20 1 1"}));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AircraftSameRowTest,
    ::testing::Values(SameRowCase{"DifferentFields", [](Aircraft& a) { a.setEngineType(orvTurbineEngine); }, 1, "PA32",
                                  "VH-ORB PA32 1 0"},
                      SameRowCase{"TheRegistrationAndTheType", [](Aircraft& a) { a.setRegistration("VH-ORC"); }, 1,
                                  "PA32", "VH-ORC PA32 0 0"},
                      SameRowCase{"OneFieldTheLaterSaveWins", [](Aircraft& a) { a.setTheType("PA44"); }, 1, "PA32",
                                  "VH-ORB PA32 0 0"}),
    [](const ::testing::TestParamInfo<SameRowCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(AircraftListTwoProgramsTest, AnEditOfAnAircraftTheOtherProgramDeletedIsRefusedByNameAndTheTypingStays) {
    auto window = openWindow();
    otherProgram(
        [](const AircraftSet& table) { table.Delete(table.Item(OrvVariant::fromString(QStringLiteral("VH-ORB")))); });
    const QByteArray theirs = fileBytes(QStringLiteral("Aircraft.dat"));
    cell(*window, 1, 1).setText(QStringLiteral("C182"));
    cell(*window, 2, 1).setText(QStringLiteral("PA32"));
    ok(*window);

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              QStringLiteral("Another program deleted the aircraft VH-ORB after it was read, so it was not saved. "
                             "Open the aircraft list again to see the aircraft as they are now."));
    EXPECT_EQ(prompts_.messages[0].icon(), mbCritical);
    // Nothing of the refused OK was written; the window stays open with what was typed.
    EXPECT_EQ(fileBytes(QStringLiteral("Aircraft.dat")), theirs);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cell(*window, 1, 1).Text(), QStringLiteral("C182"));
    EXPECT_EQ(cell(*window, 2, 1).Text(), QStringLiteral("PA32"));
    ControlOf<QPushButton>(*window, "cmdCancel")->click();
    EXPECT_EQ(storedTable(), (QStringList{"VH-AAA C172 0 0", "VH-CCC BE20 1 1"}));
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
    cell(*window, 1, 2).setText(QStringLiteral("VH-ORB"));
    cell(*window, 2, 2).setText(QStringLiteral("VH-AAA"));
    cell(*window, 2, 1).setText(QStringLiteral(" PA28R "));
    window->AddAircraftRow();
    cell(*window, 4, 1).setText(QStringLiteral("C206"));
    cell(*window, 4, 2).setText(QStringLiteral("VH-DDD"));
    ok(*window);
    EXPECT_TRUE(prompts_.messages.empty());
    QByteArray expected;
    for (const auto& [id, registration, type, engines, engineType] :
         {std::tuple{1, "VH-ORB", "C172", 0, 0}, std::tuple{2, "VH-AAA", "PA28R", 0, 0},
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
