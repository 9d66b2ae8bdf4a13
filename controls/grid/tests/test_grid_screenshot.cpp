// A grid as a person sees it on a real X display: a three-level header, icons,
// check boxes and a highlighted selection, saved as "lattix_grid.png" in the build
// folder (ORV_SCREENSHOT_DIR) for a look.
#include "GridWindowFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
QPixmap Dot(const QColor& color) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared to transparent for the cell's fill to
    // show round the dot.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker());
    p.drawEllipse(QRect(1, 1, 13, 13));
    return pixmap;
}
}  // namespace

TEST(GridScreenshot, AGridWithAThreeLevelHeaderIconsCheckBoxesAndASelectionOnScreen) {
    // The test grabs real screen pixels, so it is skipped on platforms other than X.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";

    QWidget form;
    form.setWindowTitle(QStringLiteral("Lattix"));
    form.resize(600, 260);
    // The form owns the widget as its child, so it is not deleted here.
    auto* window = new LattixWidget(&form);
    window->setGeometry(8, 8, 584, 244);
    const std::shared_ptr<Lattix>& grid = window->grid();
    // Sets the defaults of a new control, so it must come before the settings below or it would
    // overwrite them.
    window->InitProperties();
    // Off while headers and rows are filled, so that the many changes do not each cause a repaint.
    grid->setReDraw(false);
    grid->setHighlightMode(lxHighlightRow);
    grid->setHighlightStyle(lxHighlightFill);
    grid->setIcons(VariantValue(std::make_shared<ImageList>(
        QSize(16, 16), QList<QPixmap>{Dot(Qt::darkGreen), Dot(QColor(200, 120, 0)), Dot(Qt::darkRed)})));

    Headers headers = grid->Headers();
    headers.Add(0, "Name", "Pilot", 130);
    headers.Add(0, "Current", "Current", 60, lxAlignCenter);
    // Headers with children get width 0 here; the widths are given on the lowest level. Those six
    // headers, from Name to the second Command, are the columns 1 to 6 used below.
    Header hours = headers.Add(0, "Hours", "Flight hours", 0, lxAlignCenter);
    Header day = hours.Children().Add(0, "Day", "Day", 0, lxAlignCenter);
    day.Children().Add(0, "DayDual", "Dual", 70, lxAlignRight);
    day.Children().Add(0, "DayP1", "Command", 80, lxAlignRight);
    Header night = hours.Children().Add(0, "Night", "Night", 0, lxAlignCenter);
    night.Children().Add(0, "NightDual", "Dual", 70, lxAlignRight);
    night.Children().Add(0, "NightP1", "Command", 80, lxAlignRight);

    const QStringList names{"Avery, J", "Blake, M", "Chen, L", "Dunn, R", "Ellis, K", "Frost, P"};
    for (int i = 0; i < names.size(); ++i) {
        Row row = grid->Rows().Add();
        // Icon numbers start at 1, so the six rows take 1, 2, 3, 1, 2, 3.
        row.Cell(1).setIcon(i % 3 + 1);
        row.Cell(1).setText(names[i]);
        row.Cell(2).setEditType(lxCheckBox);
        row.Cell(2).setChecked(i % 2 == 0);
        for (int16_t c = 3; c <= 6; ++c) {
            row.Cell(c).setAlignment(lxAlignRight);
            // For example, the first row shows 1 * 12.5 + 3 = 15.5 in column 3.
            row.Cell(c).setText(QString::number((i + 1) * 12.5 + c, 'f', 1));
        }
    }
    grid->Rows().Item(int32_t(5)).setEnabled(false);
    grid->setReDraw(true);

    form.show();
    // Grabbing before the window is on screen would give an empty or stale picture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    window->setFocus();
    grid->setSelectedCell(grid->Rows().Item(int32_t(3)).Cell(1));
    grid->Refresh();
    // Gives the event loop and the display time to show the last paint before the grab.
    QTest::qWait(200);

    const QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::currentPath());
    const QString path = QDir(folder).filePath(QStringLiteral("lattix_grid.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();

    // Three header bands, then the third row filled with the highlight colour.
    EXPECT_EQ(grid->HeaderControl().Height(), 72);
    // The middle of row 3: 72 for the header, 40 for two rows and 10 more. Grabbed pixels are
    // device pixels, so the point is scaled by the screen's ratio.
    const QPoint inSelectedRow = window->mapTo(&form, QPoint(400, 72 + 2 * 20 + 10)) * shot.devicePixelRatio();
    EXPECT_EQ(QColor(shot.pixel(inSelectedRow)), QColor(10, 36, 106));
    // A ticked check box in the first row: its frame is black.
    const IntRect box = grid->CellRect(1, 2, grid->GetColumnWidths());
    // Centres the 13-pixel glyph the way the grid does: for a cell from 0 to 99 this gives (99 -
    // 12) / 2 = 43.
    const int glyphLeft = box.left + ((box.right - box.left) - 12) / 2;
    // The glyph starts 3 pixels below the top of its row, so 4 is the second line of its two-pixel
    // frame.
    const QPoint frame = window->mapTo(&form, QPoint(glyphLeft, 72 + 4)) * shot.devicePixelRatio();
    EXPECT_EQ(QColor(shot.pixel(frame)), QColor(Qt::black));
}
