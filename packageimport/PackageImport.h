#pragma once
// Imports a received ORV package into a data folder: the pilot's five files
// replace the folder's copies and the package's aircraft table is merged into
// the folder's, or, refused or failed, the folder is left as it was.
#include "PackageContents.h"

#include <QString>
#include <QStringList>

// Lists the package and checks its entries; a package that cannot be read or
// is refused raises error 1 with the reason in words.
PackageContents ReadPackageContents(const QString& packagePath);

class PackageImport {
public:
    // True once imported. Raises error 1 "vbuzip10.dll not installed." when the
    // unzip engine is missing, error 70 with the pilot lock's message when another
    // program keeps writing the pilot, and error 1 with the reason when the package
    // is refused or the import fails (after putting the folder back as it was).
    bool Import(const QString& dataFolder, const QString& packagePath);
    // After an import: the folder's aircraft types held in two engine settings,
    // which the aircraft window asks to be made one.
    const QStringList& TypesInTwoEngineSettings() const { return typesInTwoSettings_; }

private:
    void UnpackAndIntegrate(const QString& dataFolder, const QString& packagePath, const PackageContents& contents,
                            const QString& pilot);

    QStringList typesInTwoSettings_;
};
