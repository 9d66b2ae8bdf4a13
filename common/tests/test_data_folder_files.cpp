// The one check every file written at the user's choice passes (exports, PDF files,
// print to file): no file the data folder keeps, whatever path leads to it.
#include "OrvError.h"
#include "PilotFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

}  // namespace

TEST(DataFolderFiles, NoFileTheDataFolderKeepsMayBeWrittenByAnyPath) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = root.path() + QStringLiteral("/data/");
    const QString out = root.path() + QStringLiteral("/out/");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("sub")));
    ASSERT_TRUE(QDir().mkpath(out));
    WriteFile(data + QStringLiteral("Ben Hughes.60D"), "days");
    ASSERT_TRUE(QFile::link(data + QStringLiteral("Ben Hughes.60D"), out + QStringLiteral("days.csv")));
    ASSERT_TRUE(QFile::link(data, root.path() + QStringLiteral("/data-link")));
    // Links to files not there yet: writing through them would make a pilot file.
    ASSERT_TRUE(QFile::link(data + QStringLiteral("Nobody.60D"), out + QStringLiteral("new.pdf")));
    ASSERT_TRUE(QFile::link(out + QStringLiteral("new.pdf"), out + QStringLiteral("chain.pdf")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../data/Nobody.60L"), out + QStringLiteral("relative.pdf")));
    // Another name of the same file.
    ASSERT_EQ(::link(QFile::encodeName(data + QStringLiteral("Ben Hughes.60D")).constData(),
                     QFile::encodeName(out + QStringLiteral("hard.pdf")).constData()),
              0);
    WriteFile(out + QStringLiteral("report.pdf"), "pdf");
    const struct {
        QString path;
        bool refused;
    } cases[] = {
        {data + QStringLiteral("Ben Hughes.60D"), true},
        {data + QStringLiteral("ben hughes.60d"), true},
        // Every kind, whether or not that pilot exists.
        {data + QStringLiteral("Nobody.60r"), true},
        {data + QStringLiteral("Nobody.60C"), true},
        {data + QStringLiteral("Nobody.60L"), true},
        {data + QStringLiteral("Nobody.60a"), true},
        {data + QStringLiteral("aircraft.DAT"), true},
        {data + QStringLiteral("GlobalOptions.dat"), true},
        {data + QStringLiteral(".orv-lock"), true},
        {data + QStringLiteral("sub/../Nobody.60D"), true},
        {root.path() + QStringLiteral("/data-link/Nobody.60D"), true},
        {root.path() + QStringLiteral("/data-link/BEN HUGHES.60D"), true},
        // A link elsewhere that leads to a pilot file is that pilot file, there or not yet.
        {out + QStringLiteral("days.csv"), true},
        {out + QStringLiteral("new.pdf"), true},
        {out + QStringLiteral("chain.pdf"), true},
        {out + QStringLiteral("relative.pdf"), true},
        {out + QStringLiteral("hard.pdf"), true},
        {data + QStringLiteral("days.csv"), false},
        {data + QStringLiteral("sub/Nobody.60D"), false},
        {out + QStringLiteral("Ben Hughes.60D"), false},
        {out + QStringLiteral("report.pdf"), false},
        {out + QStringLiteral("nowhere/report.pdf"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDataFolderFile(c.path, data), c.refused) << c.path.toStdString();
}

// The writers' form: words naming the file, error 75, and nothing without a data folder set.
TEST(DataFolderFiles, ARefusalNamesTheFile) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = root.path() + u'/';
    const QString pilot = data + QStringLiteral("Chloe O'Neill.60L");
    SetDataFolder(QString());
    EXPECT_TRUE(UserFileRefusal(pilot).isEmpty());
    SetDataFolder(data);
    EXPECT_EQ(UserFileRefusal(pilot),
              pilot + QStringLiteral(" is one of the data folder's own files, which is never written over. Please "
                                     "choose another file name or folder."));
    EXPECT_TRUE(UserFileRefusal(data + QStringLiteral("logbook.pdf")).isEmpty());
    try {
        RefuseDataFolderFile(pilot);
        ADD_FAILURE() << "not refused";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), 75);
        EXPECT_EQ(error.description(), UserFileRefusal(pilot));
        EXPECT_EQ(error.source(), pilot);
    }
    EXPECT_NO_THROW(RefuseDataFolderFile(data + QStringLiteral("logbook.pdf")));
    SetDataFolder(QString());
}
