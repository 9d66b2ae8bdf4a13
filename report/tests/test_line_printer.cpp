// The line printer of the printed sheets: right alignment, the page foot, and
// one document per copy on the PDF-file destination.
#include "LinePrinter.h"
#include "PdfTools.h"
#include "PrintCopies.h"
#include "PrintDialogs.h"
#include "ReportPageSink.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>

TEST(LinePrinter, RightAlignedTextEndsAtItsPosition) {
    LinePrinter printer(nullptr);
    SetSheetFont(printer);
    PrintRight(printer, QStringLiteral("123.4"), 5000);
    printer.Print();
    const DisplayItem& item = printer.Document().pages[0].items.at(0);
    // Placed at 5000 less the width rounded to a whole twip, from the printable area's left.
    EXPECT_NEAR(item.rect.left() + TextWidthTwips(*item.font, item.text), 360 + 5000, 0.5);
    EXPECT_EQ(printer.CurrentX(), 0);
    EXPECT_GT(printer.CurrentY(), 0);
}

// Widths are kept per font and text: a text keeps its own width in each font, also
// after more texts than are kept have been measured.
TEST(LinePrinter, TextWidthsFollowTheFontAfterManyTexts) {
    ReportFont plain;
    plain.size = 8;
    ReportFont bold = plain;
    bold.bold = true;
    ReportFont courier = plain;
    courier.name = QStringLiteral("Courier New");
    const auto own = [](const ReportFont& font, const QString& text) {
        return QFontMetricsF(ReportQFont(font)).horizontalAdvance(text);
    };
    for (int round = 0; round < 2; ++round) {
        for (const ReportFont& font : {plain, bold, courier})
            for (const QString& text : {QStringLiteral("12.3"), QStringLiteral("Wim"), QStringLiteral("iii")})
                EXPECT_EQ(TextWidthTwips(font, text), own(font, text)) << text.toStdString() << " round " << round;
        for (int n = 0; n < 10000; ++n) TextWidthTwips(plain, QString::number(n));
    }
    EXPECT_GT(TextWidthTwips(bold, QStringLiteral("Wim")), TextWidthTwips(plain, QStringLiteral("Wim")));
    EXPECT_NE(TextWidthTwips(courier, QStringLiteral("iii")), TextWidthTwips(plain, QStringLiteral("iii")));
    EXPECT_EQ(TextWidthTwips(plain, QStringLiteral("9999")), own(plain, QStringLiteral("9999")));
}

// Each text keeps the font it was printed in, and a copy of a document keeps its
// pictures drawable after the printer that recorded it is gone.
TEST(LinePrinter, ACopiedDocumentKeepsItsFontsAndPictures) {
    LaidOutReport copy;
    {
        LinePrinter printer(nullptr);
        SetSheetFont(printer);
        PrintUnderlinedAt(printer, QStringLiteral("Heading"), 0);
        printer.setFontBold(true);
        PrintAt(printer, QStringLiteral("Bold"), 3000);
        printer.setFontBold(false);
        printer.Print(QStringLiteral(" plain"));
        QPicture picture;
        {
            QPainter painter(&picture);
            painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
        }
        printer.PaintPicture(picture, 0, 1000, 1440, 1440);
        printer.EndDoc();
        copy = printer.Documents().front();
    }
    const std::vector<DisplayItem>& items = copy.pages.at(0).items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[0].font->underline);
    EXPECT_FALSE(items[0].font->bold);
    EXPECT_TRUE(items[1].font->bold);
    EXPECT_FALSE(items[1].font->underline);
    EXPECT_FALSE(items[2].font->bold);
    EXPECT_NE(items[0].font, items[2].font);
    EXPECT_EQ(items[3].kind, DisplayItem::Kind::Picture);

    // One pixel a twip would be large: a tenth will do.
    QImage page(QSize(1200, 1700), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        PaintLaidOutPage(painter, copy, 0, 0.1);
    }
    // The picture's square: 1440 twips from (360, 1360), a tenth of that in pixels.
    EXPECT_EQ(page.pixelColor(36 + 72, 136 + 72), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(36 + 72, 136 + 200), QColor(Qt::white));
}

TEST(LinePrinter, OutputPastTheFootGoesOnANewPage) {
    LinePrinter printer(nullptr);
    SetSheetFont(printer);
    int lines = 0;
    while (printer.Page() < 2) {
        printer.Print(QStringLiteral("line %1").arg(++lines));
        ASSERT_LT(lines, 1000);
    }
    const DisplayItem& first = printer.Document().pages[1].items.at(0);
    EXPECT_EQ(first.text, QStringLiteral("line %1").arg(lines));
    EXPECT_EQ(first.rect.top(), 360);  // the top of the printable area
    EXPECT_LE(printer.Document().pages[0].items.back().rect.bottom(), 360 + printer.Height());
}

// Pages leave the printer as they are finished: however long the run, it holds
// only the page being printed, and the sink gets every page in order, each
// document begun before its first page.
TEST(LinePrinter, HandsEachFinishedPageToItsSinkAndKeepsNone) {
    struct Recorder : ReportPageSink {
        QStringList received;  // "begin" for a document, else the page's first text
        void BeginDocument(const LaidOutReport&) override { received << QStringLiteral("begin"); }
        void SendPage(LaidOutPage&& page) override {
            received << (page.items.empty() ? QString() : page.items.front().text);
        }
    } sink;
    LinePrinter printer(sink);
    SetSheetFont(printer);
    QStringList expected{QStringLiteral("begin")};
    for (int page = 1; page <= 30; ++page) {
        if (page > 1) printer.NewPage();
        printer.Print(QStringLiteral("page %1").arg(page));
        expected << QStringLiteral("page %1").arg(page);
        EXPECT_EQ(printer.Document().pages.size(), 1u);
        EXPECT_EQ(printer.Page(), page);
        EXPECT_EQ(sink.received.size(), page == 1 ? 0 : page);
    }
    printer.EndDoc();
    printer.Print(QStringLiteral("second document"));
    EXPECT_EQ(printer.Page(), 1);
    printer.EndDoc();
    expected << QStringLiteral("begin") << QStringLiteral("second document");
    EXPECT_EQ(sink.received, expected);
    EXPECT_TRUE(printer.Documents().empty());
}

TEST(LinePrinter, EachCopyIsADocumentOfItsOwnBesideTheChosenFile) {
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("out.pdf"));
    SetNoPrintServerOverride(true);
    SetPrintDialogResponder([&](QPrinter& printer, const PrintDialogOptions&, int& copies) {
        printer.setOutputFileName(chosen);
        copies = 2;
        return true;
    });
    ASSERT_TRUE(ShowPrintDialog(nullptr, PrintDialogOptions{}));
    LinePrinter printer(&ProgramPrinter());
    printer.setPaperA4();
    SetSheetFont(printer);
    printer.Print(QStringLiteral("First page"));
    printer.NewPage();
    printer.Print(QStringLiteral("Second page"));
    printer.EndDoc();
    SetPrintDialogResponder({});
    ClearNoPrintServerOverride();

    EXPECT_EQ(ProgramPrinter().copyCount(), 1);
    EXPECT_EQ(ProgramPrinter().outputFileName(), chosen);
    for (const QString& file : {chosen, folder.filePath(QStringLiteral("out (2).pdf"))}) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_EQ(PdfPageCount(file), 2);
        EXPECT_TRUE(PdfText(file, 1).contains(QStringLiteral("First page")));
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("out (3).pdf"))));
}

TEST(PrintCopies, NamesCopiesBesideTheChosenFile) {
    EXPECT_EQ(CopyFileName(QStringLiteral("/tmp/out.pdf"), 1), QStringLiteral("/tmp/out.pdf"));
    EXPECT_EQ(CopyFileName(QStringLiteral("/tmp/out.pdf"), 2), QStringLiteral("/tmp/out (2).pdf"));
    EXPECT_EQ(CopyFileName(QStringLiteral("/tmp/my.log.pdf"), 3), QStringLiteral("/tmp/my.log (3).pdf"));
}
