/*
 * Works out from the command line which data folder to use and which pilot, if any, to open. The
 * arguments are joined into one path, which is tried as an existing file, then as a pilot's name,
 * then as a folder. The choice starts out with the program's folder, which therefore stands when
 * nothing was given or nothing matched. The second ReadCommandLine feeds in the running process's
 * values and shows the message of a failed match.
 */
#include "CommandLine.h"

#include "AppErrors.h"
#include "PilotFiles.h"
#include "Prompts.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString folderWithSeparator(const QString& folder) { return AddTrailingBackslash(QDir::cleanPath(folder)); }

// The pilot of the folder's day file "<name>.60D" (any letter case), spelled as the
// file is; empty when there is no such file or the name is the administrator's.
QString openablePilot(const QString& folder, const QString& name) {
    if (!PilotDayFileExists(folder, name) || name.compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0) return {};
    return QFileInfo(ResolvePilotFilePath(folder, name, pfkDays)).completeBaseName();
}

}  // namespace

QString GetProgramFolder() { return folderWithSeparator(QCoreApplication::applicationDirPath()); }

CommandLineChoice ReadCommandLine(const QStringList& arguments, const QString& programFolder,
                                  const QString& currentFolder) {
    CommandLineChoice choice;
    choice.DataFolder = folderWithSeparator(programFolder);
    // Joining with blanks restores a path that was split for lack of quotes: "My" and "Logs"
    // become "My Logs".
    const QString argument = StripQuotes(arguments.join(u' '));
    if (argument.trimmed().isEmpty()) return choice;

    // A relative argument is resolved against the current folder, while an absolute one stands by
    // itself.
    const QFileInfo named(QDir(currentFolder), argument);
    if (named.isFile()) {
        choice.DataFolder = folderWithSeparator(named.absolutePath());
        // Any existing file settles the folder, but the pilot stays empty unless the file's base
        // name has a day file there.
        choice.PilotName = openablePilot(choice.DataFolder, named.completeBaseName());
        return choice;
    }
    // Here the last part of the path may be a pilot's name without extension: "Data/Smith" means
    // pilot Smith in folder Data.
    const QString folderOfName = folderWithSeparator(named.absolutePath());
    if (PilotDayFileExists(folderOfName, named.fileName())) {
        choice.DataFolder = folderOfName;
        choice.PilotName = openablePilot(folderOfName, named.fileName());
        return choice;
    }
    // Tried after the pilot's name, so a day file wins over a folder of the same name.
    if (named.isDir()) {
        choice.DataFolder = folderWithSeparator(named.absoluteFilePath());
        return choice;
    }
    QString programFolderShown = choice.DataFolder;
    programFolderShown.chop(1);
    choice.InvalidArgumentMessage = QStringLiteral("An invalid command line argument has been specified: ") + argument +
                                    u'\r' + QStringLiteral("Working directory is: ") + programFolderShown;
    return choice;
}

void ReadCommandLine(QString& strPilotName, QString& strDataFolder) {
    // The first argument is the program itself and is dropped.
    const CommandLineChoice choice =
        ReadCommandLine(QCoreApplication::arguments().mid(1), GetProgramFolder(), QDir::currentPath());
    if (!choice.InvalidArgumentMessage.isEmpty())
        ShowMessage(choice.InvalidArgumentMessage, mbCritical, QStringLiteral("Command Line Argument"));
    strPilotName = choice.PilotName;
    strDataFolder = choice.DataFolder;
}
