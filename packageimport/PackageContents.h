#pragma once
// What an ORV package must hold before anything of it is written: "Aircraft.dat"
// and the five files of one pilot, bare names, each once ignoring letter case,
// none encrypted, each whole records of its kind and at most 32,767 of them (the
// configuration file at most its two records).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// One entry as the archive's directory lists it.
struct PackageEntryFacts {
    QString Folder;  // empty for a bare name
    QString Name;
    uint64_t Size = 0;
    bool Encrypted = false;
};

struct PackageContents {
    QString PilotName;         // the stem of the pilot's day-file entry
    QString AircraftEntry;     // the entry name of the aircraft table, as stored
    QStringList PilotEntries;  // entry names of pilot file kinds 1 to 5, in that order
};

// The reason the entries are refused, or an empty text when contents now
// describes an importable package.
QString CheckPackageEntries(const std::vector<PackageEntryFacts>& entries, PackageContents& contents);

// The record size of an entry's kind by its name; 0 for no kind of the package.
uint64_t PackageEntryRecordSize(const QString& entryName);
// The largest size an entry of this name may have (32,767 records of its kind; the
// configuration file's two).
uint64_t LargestPackageEntry(const QString& entryName);
// Whole records of its kind (the configuration file excepted), at most the largest.
bool PlausiblePackageEntrySize(const QString& entryName, uint64_t size);
