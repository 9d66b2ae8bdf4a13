// The graph window as a person sees it, on a real X display: the month's line in
// blue and the limit line in red over the white plot, the window captioned with
// the item; its picture is kept.
#include "DateSerial.h"
#include "FlightFolderFixture.h"
#include "GraphWidget.h"
#include "GraphWindowControls.h"
#include "OrvDatabase.h"
#include "frmGraph.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTimer>

class GraphWindowScreenshot : public FlightFolderTest {};

TEST_F(GraphWindowScreenshot, TheMonthAndItsLimitAreDrawn) {
    std::vector<DayRecord> days;
    for (int day = 1; day <= 29; ++day)
        days.push_back(Day(Serial(2008, 2, day), {{dayFieldDutyTime, 40 + 5 * (day % 7)}, {dayFieldFlightTime, 20}}));
    writeDays(QStringLiteral("Ann"), days);
    writeConfig(QStringLiteral("Ann"), [](PilotConfigRecord& record) { record.setMaxDutyHours(1, 60); });
    open();
    frmGraph window;
    window.Initialize(db_.Pilots().Item(OrvVariant(QStringLiteral("Ann"))), Serial(2008, 2, 10));
    cmbGraphTypeOf(window)->setCurrentIndex(1);
    window.Draw();
    window.show();
    QImage shot;
    QTimer::singleShot(1000, [&] {
        shot = window.grab().toImage();
        const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::tempPath());
        shot.save(folder + QStringLiteral("/graph_window.png"));
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(window.windowTitle(), cmbGraphTypeOf(window)->itemText(1));
    const QRect graph = gphHoursOf(window)->geometry();
    int blue = 0, red = 0;
    for (int y = graph.top(); y < graph.bottom(); ++y)
        for (int x = graph.left(); x < graph.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 80 && c.green() < 80) ++blue;
            if (c.red() > 150 && c.blue() < 80 && c.green() < 80) ++red;
        }
    EXPECT_GT(blue, 100);  // the week's duty line
    EXPECT_GT(red, 100);   // the 60-hour limit
}
