// The summary of experience window as a person sees it on a real X display: a pilot
// with six aircraft types over three years, hours brought forward overall, one type
// never flown, saved as "experience_summary.png" in the build folder
// (ORV_SCREENSHOT_DIR) for a look.
#include "ExperienceWindowFixture.h"

#include "ProgramState.h"
#include "WindowTestSupport.h"
#include "frmPilotExperienceSummary.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

// Adds nothing to the base fixture; the separate name gives this picture a suite of its own that a
// test filter can pick.
class ExperienceSummaryScreenshotTest : public ExperienceWindowTest {};

TEST_F(ExperienceSummaryScreenshotTest, SixTypesWithBroughtForwardHoursAndTotals) {
    // Skips before a file is written or a window built, since the grab below reads pixels from a
    // real screen.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";

    const double reference = Serial(2020, 12, 31);
    writePilot("Fay", {Day(kMar12)}, [&](PilotConfigRecord& config) {
        config.setPastExperienceReferenceDate(reference);
        config.setInstructorTitle(1, QStringLiteral("Check"));
        config.setInstructorTitle(2, QStringLiteral("Training"));
        config.setInstructorTitle(3, QStringLiteral("Line"));
        // Starts as zeros, so the hours not set below are brought forward as 0.
        QByteArray broughtForward(736, '\0');
        fixture::f32(broughtForward, 136, 1520.4f);  // single-engine Command Day
        fixture::f32(broughtForward, 140, 88.2f);    // single-engine Command Night
        fixture::f32(broughtForward, 128, 65.0f);    // single-engine Dual Day
        fixture::f32(broughtForward, 176, 41.3f);    // instrument flight
        config.setBroughtForward(broughtForward);
    });
    // Six aircraft give five flown types: 1 and 6 differ only in the case of "C172" and share a
    // row.
    writeAircraft({{1, "VH-ONE", "C172"},
                   {2, "VH-TWO", "BE20", 1, 1},
                   {3, "VH-SIX", "PA31", 1},
                   {4, "VH-SEV", "GA8"},
                   {5, "VH-EIG", "B350", 1, 1},
                   {6, "VH-NIN", "c172"}});
    std::vector<EntryRow> entries;
    for (int n = 0; n < 600; ++n) {
        EntryRow e;
        // Starts the day after the reference date, since hours on that date count as brought
        // forward. The last entry, n = 599, falls 1199 days after it, on 13 April 2024, so all 600
        // lie before the as-at date.
        e.date = reference + 1 + n * 2;
        e.aircraft = static_cast<int16_t>(1 + n % 6);
        // Runs from 0.5 to 2.1 hours over 17 entries, while n % 6 above gives each aircraft 100
        // flights.
        e.commandDay = 0.5f + 0.1f * static_cast<float>(n % 17);
        e.commandNight = n % 5 == 0 ? 0.8f : 0.0f;
        e.coPilotDay = n % 7 == 0 ? 1.6f : 0.0f;
        e.icusDay = n % 11 == 0 ? 1.1f : 0.0f;
        e.instrumentFlight = n % 3 == 0 ? 0.4f : 0.0f;
        e.instrumentGround = n % 13 == 0 ? 1.0f : 0.0f;
        e.instructor1 = n % 19 == 0 ? 0.9f : 0.0f;
        entries.push_back(e);
    }
    writeLogbook("Fay", entries);
    writeTypes("Fay", {TypeRecordBytes("C172", "Club aircraft, two spellings in the table"),
                       TypeRecordBytes("BE20", "King Air 200"), TypeRecordBytes("PA31", "Navajo"),
                       TypeRecordBytes("GA8", "Airvan, float conversion"), TypeRecordBytes("B350"),
                       TypeRecordBytes("DHC6", "Twin Otter, never flown here")});
    OrvDatabase().OpenDatabase(folder_);

    frmPilotExperienceSummary window(program_.Links.Reports);
    window.Load(PilotNamed("Fay"), Serial(2024, 6, 30));
    window.setGeometry(20, 20, 1180, 480);
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    // The condition never holds, so this simply lets 300 ms of events run: an exposed window may
    // not have finished painting.
    WaitUntil([] { return false; }, 300);

    // Reads the screen rather than rendering the widget, so the picture shows what the X server
    // displays.
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    // The current folder is used only when the variable is unset. The folder must exist already,
    // because saving does not create it.
    const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::currentPath());
    const QString path = QDir(folder).filePath(QStringLiteral("experience_summary.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
}
