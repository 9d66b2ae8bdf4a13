// The pilot setup's OK while another program (a forked child with its own open
// folder) changes the same pilot's details, settings and setup: a field the user
// left alone keeps the other program's change, a field both changed the later save.
#include "OtherProgram.h"
#include "PilotWindowFixture.h"
#include "WindowControls.h"

#include "Pilot.h"
#include "PilotDetails.h"
#include "PilotSettings.h"
#include "frmSetup.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

namespace {

class SetupTwoProgramsTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        writePilot(QStringLiteral("Smith"));
    }
    // The window over the open pilot "Smith", as ShowPilotSetup prepares it.
    std::unique_ptr<frmSetup> openSetup() {
        openStore(QStringLiteral("Smith"));
        auto window = std::make_unique<frmSetup>(program_);
        window->setPilot(OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith"))));
        return window;
    }
    // Another program changes Smith.
    void otherProgram(const std::function<void(const Pilot&)>& work) const {
        faults::RunOtherProgram(folder_, [&](OrvDatabase& db) { work(db.Pilots().Item(QStringLiteral("Smith"))); });
    }
};

}  // namespace

TEST_F(SetupTwoProgramsTest, OkKeepsTheOtherProgramsChangesToFieldsTheUserLeftAlone) {
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        const QString theirPhone = QStringLiteral("0400 000 %1").arg(round, 3, 10, QLatin1Char('0'));
        const QString theirGps = QStringLiteral("GNS %1").arg(round);
        const QString myName = QStringLiteral("J. Smith %1").arg(round);
        const QString myFax = QStringLiteral("02 %1").arg(round);
        auto window = openSetup();
        otherProgram([&](const Pilot& smith) {
            PilotDetails details = smith.Details();
            details.setPhone(theirPhone);
            details.setFax(QStringLiteral("their fax"));
            details.Save();
            PilotSettings settings = smith.Settings();
            settings.setDutyCalculationMethod(round % 2 ? dbDutyCalculationIFR : dbDutyCalculationVFR);
            settings.setDisplayReportCertification(round % 2 != 0);
            settings.setGPSName(1, theirGps);
            settings.Save();
        });
        // The user changes the full name and the fax; the other fields stay as the window showed them.
        ControlOf<QLineEdit>(*window, "txtDetails", 1)->setText(myName);
        ControlOf<QLineEdit>(*window, "txtDetails", 8)->setText(myFax);
        ASSERT_TRUE(window->SavePilotSetup());
        EXPECT_TRUE(prompts_.messages.empty());

        PilotConfigRecord stored;
        PilotConfigSecondRecord second;
        LoadPilotConfig(QStringLiteral("Smith"), stored, second);
        EXPECT_EQ(stored.DetailText(1).trimmed(), myName);
        EXPECT_EQ(stored.DetailText(7).trimmed(), theirPhone);
        EXPECT_EQ(stored.DetailText(8).trimmed(), myFax);  // both changed it: the later save wins
        EXPECT_EQ(stored.DutyCalculationMethod(), round % 2 ? QStringLiteral("IFR") : QStringLiteral("VFR"));
        EXPECT_EQ(second.DisplayReportCertification(), round % 2 != 0);
        EXPECT_EQ(stored.GPSName(1).trimmed(), theirGps);
        EXPECT_EQ(program_.CurrentPilotConfig, stored);
    }
}

TEST_F(SetupTwoProgramsTest, AMethodBothChangedIsTheLaterSavesAndTheOtherProgramsCertificationStays) {
    auto window = openSetup();
    otherProgram([](const Pilot& smith) {
        PilotSettings settings = smith.Settings();
        settings.setDutyCalculationMethod(dbDutyCalculationDutiesPlusRestPeriod);
        settings.setDisplayReportCertification(true);
        settings.Save();
    });
    ControlOf<QComboBox>(*window, "cmbDutyCalculationMethod")->setCurrentIndex(1);  // IFR
    ASSERT_TRUE(window->SavePilotSetup());
    PilotConfigRecord stored;
    PilotConfigSecondRecord second;
    LoadPilotConfig(QStringLiteral("Smith"), stored, second);
    EXPECT_EQ(stored.DutyCalculationMethod(), QStringLiteral("IFR"));
    EXPECT_TRUE(second.DisplayReportCertification());
}
