#pragma once
// A data folder with one pilot's logbook across a year end, loaded into the store,
// and the preview answered by the test: each report previewed is laid out, written
// as PDF into the test's folder and kept for the checks.
#include "FlightFolderFixture.h"
#include "OrvDatabase.h"
#include "PdfTools.h"
#include "ReportPreview.h"
#include "ScriptedPrompts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <vector>

// pdfinfo's page size of an A4 page lying landscape, e.g. "842 x 595 pts (A4)".
inline bool IsLandscapeA4(const QString& pageSize) {
    const QStringList parts = pageSize.split(u' ');
    return pageSize.endsWith(QStringLiteral("(A4)")) && parts.size() > 2 && parts[0].toDouble() > parts[2].toDouble();
}

class ReportFolderTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        SetReportPreviewResponder([this](ReportPreviewSession& session) {
            previews.push_back(session.Report());
            const QString pdf = pdfFolder.filePath(QStringLiteral("preview%1.pdf").arg(previews.size()));
            if (session.ExportPdf(pdf)) pdfs << pdf;
            if (onPreview) onPreview(session);
        });
    }
    void TearDown() override {
        SetReportPreviewResponder({});
        FlightFolderTest::TearDown();
    }

    // Every file of the folder with the hash of its bytes.
    QMap<QString, QByteArray> FolderHashes() const {
        QMap<QString, QByteArray> hashes;
        QDirIterator files(folder_, QDir::Files | QDir::Hidden);
        while (files.hasNext()) {
            const QString file = files.next();
            QFile in(file);
            if (in.open(QIODevice::ReadOnly))
                hashes.insert(QFileInfo(file).fileName(),
                              QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256));
        }
        return hashes;
    }

    // A pilot whose configuration file cannot be opened: the store loads it as unusable.
    void writeLockedPilot(const QString& name, double date) const {
        writeDays(name, {Day(date)});
        writeConfig(name);
        const QString lockedFile = name + QStringLiteral(".60C");
        SetPilotFileAccessCheck([lockedFile](const QString& file, QString& reason) {
            if (!file.endsWith(lockedFile)) return true;
            reason = QStringLiteral("Permission denied");
            return false;
        });
    }

    // The files added, changed or gone since the hashes were taken.
    QStringList ChangedFiles(const QMap<QString, QByteArray>& before) const {
        const QMap<QString, QByteArray> after = FolderHashes();
        QStringList changed;
        for (auto it = after.begin(); it != after.end(); ++it)
            if (before.value(it.key()) != it.value()) changed << it.key();
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!after.contains(it.key())) changed << it.key();
        return changed;
    }

    ScriptedPrompts prompts;
    QTemporaryDir pdfFolder;
    std::vector<LaidOutReport> previews;
    QStringList pdfs;
    std::function<void(ReportPreviewSession&)> onPreview;
};
