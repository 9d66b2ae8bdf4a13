#pragma once
// What the main program's command line names: a pilot's file, a pilot's name whose
// day file exists, or a data folder.
#include <QString>
#include <QStringList>

struct CommandLineChoice {
    // The pilot to open; empty when none is named.
    QString PilotName;
    // Absolute, ending in "/".
    QString DataFolder;
    // The message for an argument that names nothing, or a pilot whose name differs
    // only in letter case from an earlier pilot's (which is not opened); empty otherwise.
    QString InvalidArgumentMessage;
};

// The folder of the running program, ending in "/".
QString GetProgramFolder();

// arguments: those after the program's name, joined by blanks into one argument
// (one leading and one trailing double quote removed). A relative path is taken
// from currentFolder. A pilot is named only by an existing "<name>.60D" whose name
// may be a pilot's (not "Admin"); any other existing file only names its folder.
CommandLineChoice ReadCommandLine(const QStringList& arguments, const QString& programFolder,
                                  const QString& currentFolder);

// The same for this process's command line; an invalid argument is reported
// ("Command Line Argument") and the program folder used.
void ReadCommandLine(QString& strPilotName, QString& strDataFolder);
