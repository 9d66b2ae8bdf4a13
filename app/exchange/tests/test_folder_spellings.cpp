// The spelling a copy writes a file under, from one listing of the target folder
// for a whole run, answers as a listing made for each file would.
#include "FolderSpellings.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// What a listing made for the one file answers: the exact name, else the first
// entry equal to it ignoring case, else the name.
QString ListedNow(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + name)) return name;
    for (const QString& entry :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return name;
}

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

TEST(FolderSpellings, AnswersAsAListingForEachFileWould) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    for (const char* name : {"smith.60r", "JONES.60D", "Jones.60D", "Aircraft.dat"}) Touch(folder + name);

    FolderSpellings spellings(folder);
    const char* const asked[] = {"Smith.60R", "smith.60r", "jones.60d", "Jones.60D", "AIRCRAFT.DAT", "Brown.60D"};
    for (const char* name : asked) EXPECT_EQ(spellings.of(name), ListedNow(folder, name)) << name;
    EXPECT_EQ(spellings.of("Smith.60R"), "smith.60r");
    EXPECT_EQ(spellings.of("Brown.60D"), "Brown.60D");

    // A file the run wrote is found by the next name of its kind, in any case.
    Touch(folder + "Brown.60D");
    spellings.written("Brown.60D");
    EXPECT_EQ(spellings.of("BROWN.60D"), "Brown.60D");
    EXPECT_EQ(spellings.of("BROWN.60D"), ListedNow(folder, "BROWN.60D"));
}
