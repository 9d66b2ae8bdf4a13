// The aircraft hours check over the open pilot's day records: the 35- and 70-day
// windows on the three set-up aircraft, its captions, Esc on OK, and no file touched.
#include "ExperienceWindowFixture.h"

#include "WindowTestSupport.h"
#include "frmAircraftChk.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

struct Shown {
    QString title;
    QStringList captions, days35, days70;
    QString dateLine;
    bool closeBox = true;
};

class AircraftCheckWindowTest : public ExperienceWindowTest {
protected:
    void SetUp() override {
        ExperienceWindowTest::SetUp();
        // Flight time in tenths on aircraft 1 to 3 (fields 18 to 20).
        writePilot("Fay",
                   {Day(kMar12 - 70, {{20, 100}}), Day(kMar12 - 69, {{20, 7}}), Day(kMar12 - 35, {{18, 10}}),
                    Day(kMar12 - 34, {{18, 3}}), Day(kMar12, {{18, 1}, {19, 25}}), Day(kMar12 + 1, {{18, 50}})},
                   [](PilotConfigRecord& config) {
                       config.setAircraftTypeName(1, QStringLiteral("C172"));
                       config.setAircraftTypeName(3, QStringLiteral("BE20"));
                   });
        openWindow("Fay");
    }
    // Opens the window through the main window's link as at the date and reads it, then presses Esc on OK.
    Shown showAsAt(double date) {
        session_.CurrentWorkDate = date;
        Shown shown;
        WhenModalShown<frmAircraftChk>([&](frmAircraftChk* w) {
            shown.title = w->windowTitle();
            shown.closeBox = w->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            for (int i = 0; i < 3; ++i) {
                shown.captions << ControlOf<QLabel>(*w, "lblAircraft", i + 1)->text();
                shown.days35 << ControlOf<QLabel>(*w, "txt35Day", i + 1)->text();
                shown.days70 << ControlOf<QLabel>(*w, "txt70Day", i + 1)->text();
            }
            shown.dateLine = ControlOf<QLabel>(*w, "lblCalcDate")->text();
            ControlOf<QPushButton>(*w, "cmdOK")->setFocus();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(ControlOf<QPushButton>(*w, "cmdOK"), &esc);
        });
        ShowAircraftCheck(session_.Program.Links.Features, form());
        return shown;
    }
};

}  // namespace

TEST_F(AircraftCheckWindowTest, SumsTheLast35And70DaysUpToTheWorkingDate) {
    const QByteArray days = fileBytes("Fay.60D");
    const QByteArray config = fileBytes("Fay.60C");
    const Shown shown = showAsAt(kMar12);
    EXPECT_EQ(shown.title, "Aircraft Currency");
    EXPECT_FALSE(shown.closeBox);
    EXPECT_EQ(shown.captions, QStringList({"C172 :", "Aircraft 2:", "BE20 :"}));
    // A day 35 days back counts for 70 only; the working date for both; the next day for none.
    EXPECT_EQ(shown.days35, QStringList({"0.4    ", "2.5    ", "0.0    "}));
    EXPECT_EQ(shown.days70, QStringList({"1.4    ", "2.5    ", "0.7    "}));
    EXPECT_EQ(shown.dateLine, "Calculations are based on: 12-Mar-24");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // Esc on OK closed it
    EXPECT_EQ(fileBytes("Fay.60D"), days);
    EXPECT_EQ(fileBytes("Fay.60C"), config);
}

TEST_F(AircraftCheckWindowTest, WithoutRecordsInTheWindowAllSixFiguresAreZero) {
    const Shown shown = showAsAt(kMar12 + 200);
    EXPECT_EQ(shown.days35, QStringList(3, "0.0    "));
    EXPECT_EQ(shown.days70, QStringList(3, "0.0    "));
}
