#pragma once
// The files of an unpacked package, held to the data library's check of incoming
// pilot files before anything in the data folder is replaced: a file its reader
// would not load whole and sound, a record no page of the program could make, or
// a logbook entry on an aircraft the package lacks refuses the package.
#include "PackageContents.h"

#include <QString>

// The file that does not pass and why ("'Anna.60D' is damaged: …", "'Anna.60D',
// record 12 (14-Mar-24): the night take-offs -1 are not 0 to 99."), or an empty
// text when every file of the package passes. folder holds the unpacked entries.
QString CheckUnpackedPackage(const QString& folder, const PackageContents& contents);

// With the package's files installed in the store's folder, the aircraft merged
// and the store open on it: the pilot opened as the program opens it, and every
// figure that open works out worked out (in memory only), on today and on the
// pilot's last entry date. The file and why it fails ("'Anna.60C': the summary items of 14-Mar-24
// cannot be worked out (error 6: Overflow)"), or an empty text.
QString CheckInstalledPilot(const PackageContents& contents, const QString& pilot);
