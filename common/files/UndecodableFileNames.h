#pragma once
// Files whose names are not valid UTF-8 cannot be named by the program at all, so
// the folder listing leaves them out without a word; these find them so they can
// be reported instead.
#include <QString>
#include <QStringList>

// The raw file names of the folder that end in the extension (any letter case) and
// are not valid UTF-8, each shown with its undecodable bytes as "\xNN", sorted.
// A folder that cannot be listed gives an empty list.
QStringList UndecodableFileNames(const QString& folder, const QString& extension);
