// Every file the report layer writes at the user's choice (the preview's "Export
// PDF...", the print dialog's PDF file and the copies beside it, a PDF or HTML
// export, a printed page) is refused in words when it is a file of the data folder,
// by its own name, in other letters or through a link; the file stays as it was.
// The preview runs as its window, pressed and answered as a user does.
#include "OrvError.h"
#include "PilotFiles.h"
#include "PrintCopies.h"
#include "PrintDialogs.h"
#include "ReportPreview.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <map>
#include <vector>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ReportPreview OneLineReport() {
    ReportLayout layout;
    layout.caption = QStringLiteral("Logbook");
    layout.reportWidth = 9000;
    layout.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 600)
        .controls.push_back(MakeLabel(QStringLiteral("lblTitle"), 0, 0, 4000, 300, QStringLiteral("Logbook")));
    return ReportPreview(layout, RecordSet());
}

// A data folder holding a pilot's files, set as the program's, and a folder for outputs
// holding links into it.
class OutputsBesideDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        data_ = root_.path() + QStringLiteral("/data/");
        out_ = root_.path() + QStringLiteral("/out/");
        ASSERT_TRUE(QDir().mkpath(data_));
        ASSERT_TRUE(QDir().mkpath(out_));
        for (const char* name : {"Ben Hughes.60D", "Chloe O'Neill.60L"}) {
            QFile file(data_ + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("records of ") + name);
        }
        ASSERT_TRUE(QFile::link(data_ + QStringLiteral("Ben Hughes.60D"), out_ + QStringLiteral("link.pdf")));
        SetDataFolder(data_);
        before_ = folderBytes();
    }
    void TearDown() override {
        SetDataFolder(QString());
        SetPrintDialogResponder({});
        ClearNoPrintServerOverride();
    }

    // The paths to a pilot's file the user may choose: its name, in other letters, through a link.
    QStringList refusedPaths() const {
        return {data_ + QStringLiteral("Ben Hughes.60D"), data_ + QStringLiteral("ben hughes.60d"),
                out_ + QStringLiteral("link.pdf"), data_ + QStringLiteral("Chloe O'Neill.60L")};
    }
    std::map<QString, QByteArray> folderBytes() const {
        std::map<QString, QByteArray> bytes;
        for (const QString& name : QDir(data_).entryList(QDir::Files | QDir::Hidden))
            bytes[name] = ReadAll(data_ + name);
        return bytes;
    }
    QString refusal(const QString& path) const {
        return path + QStringLiteral(
                          " is one of the data folder's own files, which is never written over. Please choose another "
                          "file name or folder.");
    }

    // Shows the preview's window and, once it is up, runs the step with it, then closes it.
    static void WithPreviewWindow(ReportPreview& preview, const std::function<void(QPrintPreviewDialog&)>& step) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            step(*dialog);
            dialog->reject();
        });
        preview.Show(nullptr);
        EXPECT_TRUE(ran);
    }
    static QAction* ToolbarAction(QPrintPreviewDialog& dialog, const QString& text) {
        for (QAction* action : dialog.findChild<QToolBar*>()->actions())
            if (action->text().remove(u'&') == text) return action;
        return nullptr;
    }

    QTemporaryDir root_;
    QString data_, out_;
    std::map<QString, QByteArray> before_;
};

}  // namespace

TEST_F(OutputsBesideDataTest, ThePreviewsExportPdfRefusesAFileOfTheDataFolder) {
    ReportPreview preview = OneLineReport();
    std::vector<OrvError> errors;
    preview.Error = [&](const OrvError& error) { errors.push_back(error); };
    ScriptedPrompts prompts;
    const QString sound = out_ + QStringLiteral("logbook.pdf");
    const QStringList refused = refusedPaths();
    const auto count = static_cast<size_t>(refused.size());
    for (const QString& path : refused) prompts.answerFile(path);
    prompts.answerFile(sound);
    WithPreviewWindow(preview, [&](QPrintPreviewDialog& dialog) {
        QAction* exportPdf = ToolbarAction(dialog, QStringLiteral("Export PDF..."));
        ASSERT_NE(exportPdf, nullptr);
        // Each refusal keeps the window open for another choice.
        for (size_t i = 0; i <= count; ++i) {
            exportPdf->trigger();
            EXPECT_TRUE(dialog.isVisible());
        }
    });
    ASSERT_EQ(prompts.files.size(), count + 1);
    ASSERT_EQ(prompts.messages.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(prompts.messages[i].text, refusal(refused[static_cast<qsizetype>(i)]));
        EXPECT_EQ(prompts.messages[i].style, mbCritical);
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(folderBytes(), before_);
    EXPECT_TRUE(ReadAll(sound).startsWith("%PDF"));
}

TEST_F(OutputsBesideDataTest, ThePrintDialogsPdfFileAndItsCopiesRefuseAFileOfTheDataFolder) {
    // The chosen file and, for two copies, the second copy's name beside it.
    ASSERT_TRUE(QFile::link(data_ + QStringLiteral("Ben Hughes.60D"), out_ + QStringLiteral("sheet (2).pdf")));
    const struct {
        QString chosen;
        int copies;
        QString refused;
    } cases[] = {
        {refusedPaths()[0], 1, refusedPaths()[0]},
        {refusedPaths()[1], 1, refusedPaths()[1]},
        {refusedPaths()[2], 1, refusedPaths()[2]},
        {out_ + QStringLiteral("sheet.pdf"), 2, out_ + QStringLiteral("sheet (2).pdf")},
    };
    SetNoPrintServerOverride(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        SetPrintDialogResponder([&](QPrinter& printer, const PrintDialogOptions&, int& copies) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(c.chosen);
            copies = c.copies;
            return true;
        });
        ReportPreview preview = OneLineReport();
        ScriptedPrompts prompts;
        WithPreviewWindow(preview, [&](QPrintPreviewDialog& dialog) {
            QAction* print = ToolbarAction(dialog, QStringLiteral("Print"));
            ASSERT_NE(print, nullptr);
            print->trigger();
        });
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, refusal(c.refused));
        // Not even the first copy.
        EXPECT_FALSE(QFile::exists(out_ + QStringLiteral("sheet.pdf")));
        EXPECT_EQ(folderBytes(), before_);
    }
}

// What the writers of the floor do when reached all the same: error 75 in the same
// words, nothing written.
TEST_F(OutputsBesideDataTest, TheWritersThemselvesRefuseAFileOfTheDataFolder) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> writers = {
        {"pdf", [](const QString& path) { OneLineReport().ExportPdf(path); }},
        {"html", [](const QString& path) { WriteReportHtml(ExportFormat{}, QStringLiteral("Logbook"), path); }},
        {"printed page",
         [&printer](const QString& path) {
             printer.setOutputFileName(path);
             PrintCopy(printer, 1, [](QPainter& painter) { painter.drawText(100, 100, QStringLiteral("page")); });
         }},
    };
    for (const auto& [name, write] : writers) {
        for (const QString& path : refusedPaths()) {
            SCOPED_TRACE(std::string(name) + " " + path.toStdString());
            try {
                write(path);
                ADD_FAILURE() << "written";
            } catch (const OrvError& error) {
                EXPECT_EQ(error.number(), 75);
                EXPECT_EQ(error.description(), refusal(path));
            }
        }
    }
    EXPECT_EQ(folderBytes(), before_);
}
