#pragma once
// Files of a pilot name without its ".60D" (a delete or a new pilot's save cut
// short, or files copied in by hand). The program never takes them over: a new
// pilot of that name would inherit another pilot's logbook, setup and checks. They
// are reported, and left for someone to move or remove outside the program.
#include <QString>
#include <QStringList>
#include <vector>

struct LeftPilotFiles {
    QString Name;       // as the first of its files spells it
    QStringList Files;  // file names, in pilot-table order
};

// Every name of the folder that has pilot files but no ".60D" in any letter case,
// in pilot-table order. The administrator's configuration ("Admin.60C") belongs to
// no pilot and is not listed; names that cannot be pilot names are not either.
std::vector<LeftPilotFiles> ListLeftPilotFiles(const QString& folder);
// The files of the name (ignoring letter case) when it has no ".60D"; empty otherwise.
QStringList LeftPilotFilesOf(const QString& folder, const QString& name);
// "Bob.60C, Bob.60L: files of pilot Bob without its day file Bob.60D; the program
// does not use them: move or remove them outside the program"
QString LeftPilotFilesMessage(const QString& name, const QStringList& files);
