// Setup under a desktop whose decimal point is a comma: its hours boxes show
// "1234,6" and read back what they show, so OK with nothing touched stores every
// value as it was (the starting hours once lost their tenths there).
#include "PilotWindowFixture.h"
#include "WindowControls.h"
#include "frmSetup.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>

namespace {

class SetupCommaLocaleTest : public PilotWindowTest {
protected:
    void TearDown() override {
        QLocale::setDefault(kept_);
        PilotWindowTest::TearDown();
    }

    PilotConfigRecord storedRecord() const {
        PilotConfigRecord record;
        LoadPilotConfig(QStringLiteral("Smith"), record);
        return record;
    }

    // Setup opened as Edit > Setup opens it, the boxes checked, then OK with nothing touched.
    void okUntouched(const QString& totalText, const QString& startHoursText) {
        WhenModalShown<frmSetup>([&](frmSetup* window) {
            // The starting hours sit on tabs this edition hides; their boxes are there all the same.
            EXPECT_EQ(ControlOf<QLineEdit>(*window, "txtTotalFlightHrs")->text(), totalText);
            EXPECT_EQ(ControlOf<QLineEdit>(*window, "txtStartHours")->text(), startHoursText);
            ControlOf<QPushButton>(*window, "cmdOK")->click();
        });
        ShowPilotSetup(program_, OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith"))));
    }

    const QLocale kept_;
};

}  // namespace

TEST_F(SetupCommaLocaleTest, OkUntouchedStoresEveryValueAsItWas) {
    writePilot(QStringLiteral("Smith"), [](PilotConfigRecord& r) {
        r.setStartingTotalFlightHours(1234.6);
        r.setStartingTotalDate(Serial(2020, 1, 31));
        r.setDefaultAircraft(1);
        r.setAircraftTypeName(1, QStringLiteral("C172"));
        r.setStartingHours(1, 12.3);
        r.setStartingHours(2, 0.25);
        r.setStartingHours(3, 7.5);
        for (int j = 1; j <= 3; ++j) r.setStartingHoursDate(j, Serial(2019, 7, j));
        r.setMaxFlightHours(1, 8);
        r.setMaxDutyHours(1, 11);
    });
    openStore(QStringLiteral("Smith"));
    // The record once through Setup in the suite's own locale: the form every save writes.
    okUntouched(QStringLiteral("1234.6"), QStringLiteral("00012.3"));
    const QByteArray written = configRecord(QStringLiteral("Smith"));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    okUntouched(QStringLiteral("1234,6"), QStringLiteral("00012,3"));
    EXPECT_EQ(configRecord(QStringLiteral("Smith")), written);
    const PilotConfigRecord stored = storedRecord();
    EXPECT_EQ(stored.StartingTotalFlightHours(), 1234.6);
    EXPECT_EQ(stored.StartingHours(1), 12.3);
    // The aircraft not shown keep theirs.
    EXPECT_EQ(stored.StartingHours(2), 0.25);
    EXPECT_EQ(stored.StartingHours(3), 7.5);
    EXPECT_EQ(stored.StartingTotalDate(), Serial(2020, 1, 31));
    EXPECT_EQ(stored.MaxFlightHours(1), 8);
    EXPECT_EQ(stored.MaxDutyHours(1), 11);
}

// A box the user typed into is read with either decimal point.
TEST_F(SetupCommaLocaleTest, TypedHoursTakeTheCommaOrAPoint) {
    writePilot(QStringLiteral("Smith"));
    openStore(QStringLiteral("Smith"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WhenModalShown<frmSetup>([](frmSetup* window) {
        ControlOf<QLineEdit>(*window, "txtTotalFlightHrs")->setText(QStringLiteral("4567,8"));
        ControlOf<QLineEdit>(*window, "txtStartHours")->setText(QStringLiteral("123.4"));
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    ShowPilotSetup(program_, OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith"))));
    const PilotConfigRecord stored = storedRecord();
    EXPECT_EQ(stored.StartingTotalFlightHours(), 4567.8);
    EXPECT_EQ(stored.StartingHours(stored.DefaultAircraft()), 123.4);
}
