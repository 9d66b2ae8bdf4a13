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
// file is; empty when there is no such file or the name is the administrator's. A
// pilot whose name differs only in letter case from one before it in the pilot table
// cannot be opened: its files could not be told from that pilot's; problem says so.
QString openablePilot(const QString& folder, const QString& name, QString& problem) {
    if (!PilotDayFileExists(folder, name) || name.compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0) return {};
    QString pilot = QFileInfo(ResolvePilotFilePath(folder, name, pfkDays)).completeBaseName();
    const QString first = FirstPilotSpelling(folder, pilot);
    if (first.isEmpty() || first == pilot) return pilot;
    problem = QStringLiteral("The pilot ") + pilot +
              QStringLiteral(
                  " cannot be opened: the name differs only in letter "
                  "case from that of pilot ") +
              first + u'.';
    return {};
}

}  // namespace

QString GetProgramFolder() { return folderWithSeparator(QCoreApplication::applicationDirPath()); }

CommandLineChoice ReadCommandLine(const QStringList& arguments, const QString& programFolder,
                                  const QString& currentFolder) {
    CommandLineChoice choice;
    choice.DataFolder = folderWithSeparator(programFolder);
    const QString argument = StripQuotes(arguments.join(u' '));
    if (argument.trimmed().isEmpty()) return choice;

    const QFileInfo named(QDir(currentFolder), argument);
    if (named.isFile()) {
        choice.DataFolder = folderWithSeparator(named.absolutePath());
        choice.PilotName = openablePilot(choice.DataFolder, named.completeBaseName(), choice.InvalidArgumentMessage);
        return choice;
    }
    const QString folderOfName = folderWithSeparator(named.absolutePath());
    if (PilotDayFileExists(folderOfName, named.fileName())) {
        choice.DataFolder = folderOfName;
        choice.PilotName = openablePilot(folderOfName, named.fileName(), choice.InvalidArgumentMessage);
        return choice;
    }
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
    const CommandLineChoice choice =
        ReadCommandLine(QCoreApplication::arguments().mid(1), GetProgramFolder(), QDir::currentPath());
    if (!choice.InvalidArgumentMessage.isEmpty())
        ShowMessage(choice.InvalidArgumentMessage, mbCritical, QStringLiteral("Command Line Argument"));
    strPilotName = choice.PilotName;
    strDataFolder = choice.DataFolder;
}
