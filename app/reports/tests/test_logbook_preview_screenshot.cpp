// The logbook preview as a person sees it, on a real X display: the window opens
// maximised over the program with the first page drawn; its picture is kept.
#include "FlightFolderFixture.h"
#include "OrvDatabase.h"
#include "PilotReports.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class LogbookPreviewScreenshot : public FlightFolderTest {};

TEST_F(LogbookPreviewScreenshot, ThePreviewOpensMaximisedWithTheFirstPage) {
    writeAircraft({{1, "VH-ABC", "C206", 0, 0}, {2, "VH-TWN", "B200", 1, 1}});
    std::vector<EntryRow> entries;
    // One entry a day, with hours rising from 1.1 to 3.8. The third value alternates between 1 and
    // 2, the leading numbers of the two aircraft above.
    for (int day = 1; day <= 28; ++day)
        entries.push_back({Serial(2024, 2, day), 1, static_cast<int16_t>(1 + day % 2), 0, 0, 0, 0,
                           1.0f + static_cast<float>(day) / 10.0f, 0, 0, 0, 0.3f, 0, 0, "Self", "Crew", "Charter"});
    writePilot(QStringLiteral("Ann Smith"), entries);
    open();
    ScriptedPrompts prompts;
    QString shot;
    bool maximised = false;
    // The timer must be set before the report is shown: that call does not return until the modal
    // preview closes, and the timer fires inside its event loop.
    QTimer::singleShot(2500, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        // A failed assertion leaves just this lambda; the picture's path then stays empty, which
        // stops the test further down.
        ASSERT_NE(preview, nullptr);
        maximised = preview->isMaximized();
        const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::tempPath());
        shot = folder + QStringLiteral("/logbook_preview.png");
        preview->grab().save(shot);
        // Closing the preview ends its modal loop and lets the call below return.
        preview->close();
    });
    ShowLogbookReport(db_.Pilots().Item(OrvVariant(QStringLiteral("Ann Smith"))), Serial(2024, 2, 1),
                      Serial(2024, 2, 29));
    EXPECT_TRUE(maximised);
    ASSERT_FALSE(shot.isEmpty());
    // Read back from the disk, so the check also proves that the file was written.
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 600);
    EXPECT_TRUE(prompts.messages.empty());
}
