#pragma once
// A folder's own spelling of file names, ignoring letter case, listed once for a
// run of files instead of once for each: copying a thousand files into a folder of
// a thousand, the listings cost more than the copying.
#include <QHash>
#include <QString>

class FolderSpellings {
public:
    explicit FolderSpellings(QString folder);

    // The name itself when the folder holds it exactly; else the folder's first
    // entry, in name order, equal to it ignoring case; else the name itself.
    QString of(const QString& name) const;
    // The run wrote a file into the folder under this name.
    void written(const QString& name);

private:
    QString folder_;
    QHash<QString, QString> byFoldedName_;
};
