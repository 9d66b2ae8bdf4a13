/*
 * Runs the poppler command-line tools and turns their output into values a test can compare. Each
 * tool call goes through RunPdfTool, which records a test failure and returns an empty text when
 * the tool cannot do its work. The readers need no error path of their own: from an empty text
 * they yield no words, zero pages or an empty size. Page images come back as files instead.
 */
#include "PdfTools.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

QString RunPdfTool(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is not installed (scripts/install-deps.sh installs poppler-utils)";
        return QString();
    }
    QProcess process;
    process.start(program, arguments);
    // The wait returns false for a tool that never started as well as for one still running after
    // 60 seconds; kill() ends the latter. ADD_FAILURE does not leave the function, so the empty
    // return has to follow it.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& pdfPath, int page) {
    QStringList arguments{QStringLiteral("-layout")};
    // The same number as first and last page limits the output to that page; zero or less leaves
    // both options out and gives the whole document.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdfPath << QStringLiteral("-");
    return RunPdfTool(QStringLiteral("pdftotext"), arguments);
}

std::vector<PdfWord> PdfWords(const QString& pdfPath) {
    const QString html =
        RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    std::vector<PdfWord> words;
    int page = 0;
    static const QRegularExpression pageTag(QStringLiteral("<page "));
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*?)</word>"));
    for (const QString& line : html.split(u'\n')) {
        // A word's own line carries no page number, so pages are counted from the opening tags
        // passed so far: after the second tag, words get page 2.
        if (line.contains(pageTag)) ++page;
        const QRegularExpressionMatch match = wordTag.match(line);
        if (!match.hasMatch()) continue;
        QString text = match.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.push_back(PdfWord{text, match.captured(1).toDouble(), match.captured(2).toDouble(),
                                match.captured(3).toDouble(), match.captured(4).toDouble(), page});
    }
    return words;
}

namespace {
QString InfoField(const QString& pdfPath, const QString& field) {
    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {pdfPath});
    // The colon stops a field from matching a longer name that begins the same way. For Pages, the
    // line "Pages:   3" is cut after 6 characters and trimmed to "3".
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(field + u':')) return line.mid(field.size() + 1).trimmed();
    return QString();
}
}  // namespace

int PdfPageCount(const QString& pdfPath) { return InfoField(pdfPath, QStringLiteral("Pages")).toInt(); }

QString PdfPageSize(const QString& pdfPath) { return InfoField(pdfPath, QStringLiteral("Page size")); }

namespace {
// A page image also lands beside the screenshots in the build folder, so a person
// can look at what the test saw; written whole under a passing name first, as
// tests run side by side.
void KeepInBuildFolder(const QString& png) {
    const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    const QString target = QDir(folder).filePath(QFileInfo(png).fileName());
    const QString passing = target + QStringLiteral(".part") + QString::number(QCoreApplication::applicationPid());
    // QFile::copy and QFile::rename both refuse an existing destination, so each destination is
    // cleared first.
    QFile::remove(passing);
    if (!QFile::copy(png, passing)) return;
    QFile::remove(target);
    if (!QFile::rename(passing, target)) QFile::remove(passing);
}
}  // namespace

bool PdfPageToPng(const QString& pdfPath, int page, const QString& pngPath) {
    QString stem = pngPath;
    // pdftoppm adds .png itself, and -singlefile keeps a page number out of the name: out/a.png is
    // passed as out/a and written as out/a.png.
    if (stem.endsWith(QStringLiteral(".png"))) stem.chop(4);
    RunPdfTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                            QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                            QString::number(page), QStringLiteral("-singlefile"), pdfPath, stem});
    const QString png = stem + QStringLiteral(".png");
    if (!QFileInfo::exists(png)) return false;
    KeepInBuildFolder(png);
    return true;
}
