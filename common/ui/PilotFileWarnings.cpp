#include "PilotFileWarnings.h"

#include "PilotFiles.h"
#include "Prompts.h"

#include <QFile>
#include <QSaveFile>

namespace {
bool copyThroughTemporaryFile(const QString& source, const QString& target) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) return false;
    QSaveFile output(target);
    output.setDirectWriteFallback(false);
    if (!output.open(QIODevice::WriteOnly)) return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(kChunk);
        if (input.error() != QFileDevice::NoError || output.write(chunk) != chunk.size()) {
            output.cancelWriting();
            return false;
        }
    }
    return output.commit();
}
}  // namespace

bool DirectoryExistsOrWarn(const QString& path) {
    if (DirectoryExists(path)) return true;
    ShowMessage(QStringLiteral("The directory: ") + path + QStringLiteral(" does not exist"), mbCritical,
                QStringLiteral("Files"));
    return false;
}

bool CopyFileWithWarning(const QString& source, const QString& target) {
    if (copyThroughTemporaryFile(source, target)) return true;
    ShowMessage(QStringLiteral("Error copying file: ") + source + QStringLiteral(" to destination: ") + target +
                    QStringLiteral("."),
                mbExclamation, QStringLiteral("Copying Error"));
    return false;
}

bool CopyFileIfExists(const QString& source, const QString& target) {
    if (!FileExists(source, faNormal)) return false;
    return CopyFileWithWarning(source, target);
}

bool WarnIfPilotExists(const QString& name) {
    if (!PilotDayFileExists(DataFolder(), name)) return false;
    ShowMessage(QStringLiteral("Pilot already exists."), mbExclamation, QStringLiteral("Error"));
    return true;
}
