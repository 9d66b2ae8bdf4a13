#pragma once
// The files of an unpacked package, each read through the data library's own
// reader before anything in the data folder is replaced: a file that reader would
// not load whole and sound refuses the package.
#include "PackageContents.h"

#include <QString>

// The file that does not load and why ("'Anna.60D' is damaged: …"), or an empty
// text when every file of the package loads. folder holds the unpacked entries.
QString CheckUnpackedPackage(const QString& folder, const PackageContents& contents);
