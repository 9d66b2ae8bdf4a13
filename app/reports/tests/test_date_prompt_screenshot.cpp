// The report date prompts as a person sees them on a desktop (openbox under Xvfb):
// the window with its frame, saved as a PNG in the build folder
// (ORV_SCREENSHOT_DIR); the title bar holds the report's whole name.
#include "DateSerial.h"
#include "WindowHelpers.h"
#include "frmPrint.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

TEST(DatePromptScreenshot, TheTitleBarHoldsTheWholeReportName) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run with a window manager";
    struct Case {
        const char* title;
        int16_t mode;
        const char* file;
    };
    const Case cases[] = {{"Summary of Experience", 0, "date_prompt_summary.png"},
                          {"Summary of Experience (Date Range)", 1, "date_prompt_summary_range.png"}};
    for (const Case& c : cases) {
        frmPrint prompt;
        prompt.Initialize(QString::fromLatin1(c.title), c.mode, DateSerialFromParts(2024, 3, 15));
        prompt.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&prompt));
        QTest::qWait(400);
        // The window with room around it for the window manager's frame and title bar.
        const QRect frame = prompt.geometry().adjusted(-12, -40, 12, 12);
        const QImage shot =
            prompt.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::currentPath());
        EXPECT_TRUE(shot.save(QDir(folder).filePath(QString::fromLatin1(c.file))));
        // The title bar's room: the window manager cuts a title wider than it.
        EXPECT_GE(prompt.width(), CaptionWidth(QString::fromLatin1(c.title))) << c.title;
        prompt.reject();
    }
}
