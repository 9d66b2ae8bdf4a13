#pragma once
// The import program's one run: the package path from the command line, the
// checks, the question, the import and its outcome, all through message boxes
// titled "ORV Package Import".
#include <QString>
#include <QStringList>

extern const QString kPackageImportTitle;

// arguments: the command line after the program's name (a path with blanks may
// arrive split, and is joined again). dataFolder: the folder of the program file.
// Returns 0 when imported or declined, 1 when refused or failed.
int RunPackageImport(const QStringList& arguments, const QString& dataFolder);
