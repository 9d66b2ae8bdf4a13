// The monthly graph: a point a day with its labels, the flat limit line only for
// an item with a fixed limit, the titles and caption, the printed A4 page (heading
// lines, the picture at 1,440 twips and three quarters as high as wide), a document
// per copy, Cancel, and each pilot's own window placement.
#include "DateSerial.h"
#include "GraphWidget.h"
#include "GraphWindowControls.h"
#include "PrintDialogs.h"
#include "Printers.h"
#include "ReportFolderFixture.h"
#include "SettingsStore.h"
#include "frmGraph.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QSpinBox>

namespace {

// Ann and Bob have the same two duty days in February 2008 and differ only in the limit of duty
// item 1: 30 hours for Ann, 0 for Bob. Differences between their graphs therefore come from the
// limit.
class GraphWindowTest : public ReportFolderTest {
protected:
    void SetUp() override {
        ReportFolderTest::SetUp();
        for (const char* name : {"Ann", "Bob"}) {
            writeDays(QString::fromLatin1(name),
                      {Day(Serial(2008, 2, 1), {{dayFieldDutyTime, 80}, {dayFieldFlightTime, 35}}),
                       Day(Serial(2008, 2, 29), {{dayFieldDutyTime, 60}, {dayFieldFlightTime, 20}})});
            writeConfig(QString::fromLatin1(name), [name](PilotConfigRecord& record) {
                record.setMaxDutyHours(1, QLatin1String(name) == QLatin1String("Ann") ? 30 : 0);
            });
        }
        open();
        // Placements are kept in the settings and outlive a test, so both pilots' saved places are
        // removed to let their windows open at the default size.
        for (const char* name : {"Ann", "Bob"})
            DeleteSetting(QStringLiteral("FormSizePositions\\frmGraph\\") + QString::fromLatin1(name));
    }
    // The print dialog responder and the print server override are shared by the whole process, so
    // they are reset here to keep them from reaching the next test.
    void TearDown() override {
        SetPrintDialogResponder({});
        ClearNoPrintServerOverride();
        ReportFolderTest::TearDown();
    }
    Pilot pilot(const char* name) const { return db_.Pilots().Item(OrvVariant(QString::fromLatin1(name))); }
    // Calls Draw itself, so the graph shows the chosen item even when the index was already set to
    // it and no change was signalled.
    static void choose(frmGraph& window, int item) {
        cmbGraphTypeOf(window)->setCurrentIndex(item);
        window.Draw();
    }
};

// The longest run of dark pixels along a row (or a column) of the image.
int LongestDarkRun(const QImage& image, bool horizontal, int* start = nullptr) {
    // Each line is scanned on its own and a lighter pixel ends the run. The frame of the picture
    // is longer than any stroke of text or graph, so its edge is the longest run. An image without
    // dark pixels gives 0 and leaves start unset.
    int best = 0;
    const int lines = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    for (int line = 0; line < lines; ++line) {
        int run = 0;
        for (int i = 0; i < length; ++i) {
            const QRgb pixel = horizontal ? image.pixel(i, line) : image.pixel(line, i);
            run = qGray(pixel) < 100 ? run + 1 : 0;
            // A strict comparison keeps the first of several equally long runs, such as the top
            // edge of a frame before its bottom edge. While a run grows, start keeps naming its
            // first pixel: a run of 5 ending at 14 began at 10.
            if (run > best) {
                best = run;
                if (start) *start = i - run + 1;
            }
        }
    }
    return best;
}

}  // namespace

TEST_F(GraphWindowTest, APointADayAndTheLimitLineOnlyWithAFixedLimit) {
    frmGraph window;
    // The date lies inside the month, but the graph covers all of February 2008, which has 29
    // days.
    window.Initialize(pilot("Ann"), Serial(2008, 2, 10));
    // Duty day, duty items 1 and 2, flight day, flight items 1 to 4.
    ASSERT_EQ(cmbGraphTypeOf(window)->count(), 8);
    EXPECT_TRUE(cmbGraphTypeOf(window)->itemText(0).endsWith(QStringLiteral(" - Day")));
    const GraphWidget& graph = *gphHoursOf(window);
    ASSERT_EQ(graph.NumSets(), 1);
    ASSERT_EQ(graph.NumPoints(), 29);
    EXPECT_EQ(graph.Sets()[0][0].label, QStringLiteral("1"));
    EXPECT_EQ(graph.Sets()[0][28].label, QStringLiteral("29"));
    // Stored hours are in tenths, so the 80 of 1 February is plotted as 8.0.
    EXPECT_DOUBLE_EQ(graph.Sets()[0][0].value, 8.0);
    EXPECT_EQ(graph.GraphTitle(), cmbGraphTypeOf(window)->itemText(0) + QStringLiteral(" Totals"));
    EXPECT_EQ(graph.BottomTitle(), QStringLiteral("February 2008"));
    EXPECT_EQ(window.windowTitle(), cmbGraphTypeOf(window)->itemText(0));

    choose(window, 1);  // the 7-day duty item against Ann's 30 hours
    ASSERT_EQ(graph.NumSets(), 2);
    // Point 6 is 7 February. Its seven days reach back to the 1st, so that day's 8.0 hours are
    // still in the total.
    EXPECT_NEAR(graph.Sets()[0][6].value, 8.0, 1e-6);
    // The second set is the limit line, flat at 30 hours over all the days of the month.
    for (const GraphPoint& point : graph.Sets()[1]) EXPECT_EQ(point.value, 30.0);

    // Changing the year alone has to redraw the graph, as Draw is not called here.
    udYearOf(window)->setValue(2007);  // February of a common year
    EXPECT_EQ(lblYearOf(window)->text(), QStringLiteral("2007"));
    EXPECT_EQ(graph.NumPoints(), 28);
    EXPECT_EQ(graph.BottomTitle(), QStringLiteral("February 2007"));

    frmGraph bob;
    bob.Initialize(pilot("Bob"), Serial(2008, 2, 10));
    // Bob's limit of 0 means that there is no limit, so no line is drawn at zero.
    choose(bob, 1);  // no limit: one line
    EXPECT_EQ(gphHoursOf(bob)->NumSets(), 1);
    choose(bob, 4);  // flight item 1
    EXPECT_EQ(bob.windowTitle(), cmbGraphTypeOf(bob)->itemText(4));
    // The last point, 29 February, holds only that day's 20 tenths. The 3.5 hours of 1 February
    // have already left the item's period.
    EXPECT_NEAR(gphHoursOf(bob)->Sets()[0][28].value, 2.0, 1e-6);
}

TEST_F(GraphWindowTest, PrintedOnA4WithItsHeadingAndOneDocumentPerCopy) {
    const QString chosen = pdfFolder.filePath(QStringLiteral("graph.pdf"));
    int copies = 2;
    bool cancel = false;
    SetNoPrintServerOverride(true);
    // Answers in place of the print dialog: it sends the output to a PDF, sets the number of
    // copies and returns false for Cancel. The variables are captured by reference, so changing
    // cancel later alters the answer of this same responder.
    SetPrintDialogResponder([&](QPrinter& printer, const PrintDialogOptions&, int& chosenCopies) {
        printer.setOutputFileName(chosen);
        chosenCopies = copies;
        return !cancel;
    });
    frmGraph window;
    window.Initialize(pilot("Ann"), Serial(2008, 2, 10));
    window.cmdPrint_Click();
    // The first copy keeps the chosen name and the second gets a number before the extension, so
    // the copies do not overwrite each other.
    const QString second = pdfFolder.filePath(QStringLiteral("graph (2).pdf"));
    ASSERT_TRUE(QFile::exists(chosen));
    ASSERT_TRUE(QFile::exists(second));
    EXPECT_EQ(gphHoursOf(window)->DrawStyle(), 1);
    const QString text = PdfText(chosen);
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].trimmed().startsWith(QStringLiteral("Graph: ") + gphHoursOf(window)->GraphTitle() +
                                              QStringLiteral(" - February 2008")));
    EXPECT_TRUE(lines[1].trimmed().startsWith(QStringLiteral("Pilot: Ann")));
    EXPECT_TRUE(lines[2].trimmed().startsWith(QStringLiteral("Date Printed:")));
    // A4 upright is about 595 points wide.
    EXPECT_TRUE(PdfPageSize(chosen).startsWith(QStringLiteral("595")));
    EXPECT_EQ(PdfPageCount(chosen), 1);

    // The picture's frame: from 1,440 twips of the printable area, as wide as the page less
    // two inches and three quarters as high; the heading's words start at the same place.
    const QString png = pdfFolder.filePath(QStringLiteral("graph.png"));
    ASSERT_TRUE(PdfPageToPng(chosen, 1, png));
    const QImage image(png);
    int left = 0;
    const int width = LongestDarkRun(image, true, &left);
    const int height = LongestDarkRun(image, false);
    // The expected sizes are in twips and the image is measured at 60 dots to the inch. A4 is
    // 11906 twips wide, so less two inches of 1440 the frame is 9026 twips, or about 376 pixels,
    // and about 282 high.
    const double dotsPerTwip = 60.0 / 1440;
    EXPECT_NEAR(width, (11906 - 2880) * dotsPerTwip, 4);
    EXPECT_NEAR(static_cast<double>(height) / width, 0.75, 0.02);
    double graphWordLeft = 0;
    // Word positions in the PDF are in points, 72 to the inch, and become pixels of the 60-dot
    // image before they are compared with the frame's left edge.
    for (const PdfWord& word : PdfWords(chosen))
        if (word.text == QStringLiteral("Graph:")) graphWordLeft = word.xMin * 60 / 72;
    EXPECT_NEAR(left, graphWordLeft, 2);

    // Cancel prints nothing.
    QFile::remove(chosen);
    // Both files of the first print must go, or their presence would hide whether the cancelled
    // print wrote anything.
    QFile::remove(second);
    cancel = true;
    window.cmdPrint_Click();
    EXPECT_FALSE(QFile::exists(chosen));
    // Cancel is an ordinary choice, so it must not bring up a message either.
    EXPECT_TRUE(prompts.messages.empty());
}

// The windows open one after another and each is closed before the next, so the only way a size
// can pass between them is through the saved settings.
TEST_F(GraphWindowTest, EachPilotHasItsOwnPlacement) {
    const QRect annPlace(120, 90, 640, 520);
    {
        frmGraph window;
        window.Initialize(pilot("Ann"), Serial(2008, 2, 10));
        window.show();
        window.setGeometry(annPlace);
        // Lets the new geometry reach the window before it closes and saves its placement.
        QCoreApplication::processEvents();
        window.close();
    }
    {
        frmGraph window;
        window.Initialize(pilot("Bob"), Serial(2008, 2, 10));
        EXPECT_NE(window.size(), annPlace.size());
        window.show();
        // Bob's size differs from Ann's, so if both shared one saved place, Ann's window would
        // come back at 700 by 560 below.
        window.resize(700, 560);
        QCoreApplication::processEvents();
        window.close();
    }
    frmGraph window;
    window.Initialize(pilot("Ann"), Serial(2008, 2, 10));
    // Only the size is compared, because a window manager may shift the position to make room for
    // the frame.
    EXPECT_EQ(window.size(), annPlace.size());
    EXPECT_FALSE(GetAllSettings(QStringLiteral("FormSizePositions\\frmGraph\\Bob")).empty());
}
