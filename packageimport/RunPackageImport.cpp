#include "RunPackageImport.h"

#include "AircraftListRules.h"
#include "InstanceLock.h"
#include "LongPathForm.h"
#include "OrvError.h"
#include "PackageImport.h"
#include "PilotFiles.h"
#include "Prompts.h"
#include "TextHelpers.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>

const QString kPackageImportTitle = QStringLiteral("ORV Package Import");

namespace {

int say(const QString& text, int style) { return ShowMessage(text, style, kPackageImportTitle); }

// A file: neither a folder, a FIFO nor a device (which an open would block on or
// misread). Only the path is looked at.
bool isFile(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// The path as typed, made absolute, for a message about a path that leads nowhere.
QString absoluteForm(const QString& typed) { return QDir::cleanPath(QDir::current().absoluteFilePath(typed)); }

QString doesNotExist(const QString& path) { return QStringLiteral("ORV Package: '%1' does not exist.").arg(path); }

QString question(const QString& packageName, const QString& pilot) {
    if (packageName == pilot)
        return QStringLiteral("Are you sure you want to import the ORV package for '%1'?").arg(packageName);
    return QStringLiteral("Are you sure you want to import the ORV package '%1' for the pilot '%2'?")
        .arg(packageName, pilot);
}

}  // namespace

int RunPackageImport(const QStringList& arguments, const QString& dataFolder) {
    try {
        const QString typed = StripQuotes(arguments.join(u' ').trimmed());
        if (typed.trimmed().isEmpty()) {
            say(QStringLiteral("The ORV package (.orvp) file path was not specified."), mbExclamation);
            return 1;
        }
        // A path whose folders cannot be found has no long form: it names no file either.
        const QString packagePath = LongPathForm(typed);
        if (packagePath.isEmpty() || !isFile(packagePath)) {
            say(doesNotExist(packagePath.isEmpty() ? absoluteForm(typed) : packagePath), mbExclamation);
            return 1;
        }
        if (GetFileNameFromPath(packagePath).startsWith(u'.')) {
            say(QStringLiteral("ORV Package: '%1' is a hidden file, which is not imported. Rename it without the "
                               "leading \".\" and open it again.")
                    .arg(packagePath),
                mbExclamation);
            return 1;
        }
        // The running program would later write its own copies over the imported files.
        if (InstanceLockHeld(QStringLiteral("Orv8"))) {
            say(QStringLiteral("Please close ORV before importing an ORV package."), mbExclamation);
            return 1;
        }
        const PackageContents contents = ReadPackageContents(packagePath);
        const QString packageName = RemoveExtension(GetFileNameFromPath(packagePath));
        if (say(question(packageName, contents.PilotName), mbYesNo | mbQuestion) != answerYes) return 0;
        PackageImport import;
        import.Import(dataFolder, packagePath);
        say(QStringLiteral("'%1' was successfully imported to '%2'").arg(packageName, dataFolder) +
                TypesInTwoEngineSettingsNote(import.TypesInTwoEngineSettings()),
            mbInformation);
        return 0;
    } catch (const OrvError& error) {
        say(error.description(), mbCritical);
        return 1;
    }
}
