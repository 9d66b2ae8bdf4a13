// A data folder that cannot be written: the open and every save say so and name
// the folder, rather than a bare "Permission denied".
#include "SaveFaults.h"

#include <QDir>

namespace {

// Checks what the library reports when a folder's file system turns read-only after it was opened.
// A child process mounts a tmpfs, copies the fixture's files into it, opens them, remounts it
// read-only, then tries a save and a second open. The three outcomes come back joined by bars,
// together with the files the child found at the end.
class ReadOnlyFolderTest : public OperatorFolderTest {};

TEST_F(ReadOnlyFolderTest, TheOpenAndASaveNameTheFolderThatCannotBeWritten) {
    const QString mountPoint = dir_.path() + QStringLiteral("/tmpfs");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QString data = mountPoint + QStringLiteral("/data/");
    const FolderState before = ReadFolderState(folder_);
    const ChildReport report = RunInChild([&] {
        if (!MountPrivateTmpfs(mountPoint)) return ChildReport{QStringLiteral("no mount"), {}};
        QDir().mkpath(data);
        RestoreFolderState(data, before);
        OrvDatabase db;
        const QString opened = Attempt([&] { db.OpenDatabase(data); });
        // The remount follows the first open, which must therefore give ok, while the save and the
        // reopening must both give the folder message.
        const QByteArray point = QFile::encodeName(mountPoint);
        ::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
        const QString saved = Attempt([&] {
            GlobalOptions options = db.Options();
            options.setSMTPServer(QStringLiteral("mail.after.example"));
            options.Save();
        });
        const QString reopened = Attempt([&] { db.OpenDatabase(data); });
        return ChildReport{opened + u'|' + saved + u'|' + reopened, ReadFolderState(data)};
    });
    if (report.outcome == QStringLiteral("no mount")) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const QString message =
        QStringLiteral("error 70: The folder ") + mountPoint + QStringLiteral("/data cannot be written.");
    EXPECT_EQ(report.outcome, QStringLiteral("ok|") + message + u'|' + message);
    // Being refused is not enough: the files must also be unchanged.
    EXPECT_TRUE(report.state == before) << StateDifference(report.state, before);
}

}  // namespace
