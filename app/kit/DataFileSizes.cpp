/*
 * Bounds a data file's size from its name alone, ignoring letter case: the two shared files match
 * by whole name, a pilot's files by their ending.
 */
#include "DataFileSizes.h"

#include "AircraftRecord.h"
#include "AppErrors.h"
#include "FolderFileShape.h"
#include "GlobalOptionsRecord.h"
#include "IncomingPilotCheck.h"
#include "PilotFiles.h"

int64_t LargestDataFileSize(const QString& fileName) {
    const QString name = GetFileNameFromPath(fileName);
    if (name.compare(QStringLiteral("Aircraft.dat"), Qt::CaseInsensitive) == 0)
        return LargestRecordFileSize(kAircraftRecordSize);
    if (name.compare(QStringLiteral("GlobalOptions.dat"), Qt::CaseInsensitive) == 0) return kGlobalOptionsRecordSize;
    // A kind numbered outside this range would fall through to -1.
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind)
        if (name.endsWith(GetPilotFileExtension(kind), Qt::CaseInsensitive)) return LargestPilotFileSize(kind);
    return -1;
}
