#pragma once
// Reading a written PDF the way a person would check it: its text laid out
// (pdftotext -layout), the words with their boxes (pdftotext -bbox), its page
// count and size (pdfinfo) and a picture of a page (pdftoppm). The tools run as
// processes with an argument list and a bounded wait; a missing tool fails the
// calling test and names it.
#include <QString>
#include <QStringList>
#include <vector>

struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points
    int page = 0;                                   // from 1
};

// The tool's standard output; an empty text (and a test failure) when it cannot run.
QString RunPdfTool(const QString& tool, const QStringList& arguments);
// The text of every page (or of one page from 1), laid out.
QString PdfText(const QString& pdfPath, int page = 0);
std::vector<PdfWord> PdfWords(const QString& pdfPath);
int PdfPageCount(const QString& pdfPath);
// "841.89 x 595.276 pts (A4)" as pdfinfo reports it.
QString PdfPageSize(const QString& pdfPath);
// Writes page (from 1) as PNG at 60 dots per inch to pngPath; true when written.
bool PdfPageToPng(const QString& pdfPath, int page, const QString& pngPath);
