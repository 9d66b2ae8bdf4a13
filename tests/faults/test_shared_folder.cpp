// A folder shared by a group whose lock file another user made without group write
// permission: every save of the other users fails, and the message says whose the
// lock file is, its mode and what to change, instead of a bare "cannot be written".
#include "SaveFaults.h"

#include <grp.h>
#include <sys/stat.h>

namespace {

constexpr uid_t kLockOwner = 4242;
constexpr uid_t kOtherUser = 4444;
constexpr gid_t kSharingGroup = 4343;

class SharedFolderTest : public OperatorFolderTest {};

TEST_F(SharedFolderTest, ALockFileTheGroupCannotWriteIsNamedWithItsOwnerModeAndWhatToChange) {
    if (::getuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
    // The folder set up for the group (2775, files 664), but the lock file 644 and another user's.
    const QByteArray folder = QFile::encodeName(dir_.path());
    ASSERT_EQ(::chown(folder.constData(), 0, kSharingGroup), 0);
    ASSERT_EQ(::chmod(folder.constData(), 02775), 0);
    for (const auto& [name, bytes] : baseline_) {
        const QByteArray file = QFile::encodeName(path(name));
        ASSERT_EQ(::chown(file.constData(), 0, kSharingGroup), 0);
        ASSERT_EQ(::chmod(file.constData(), 0664), 0);
    }
    const QByteArray lock = QFile::encodeName(path(".orv-lock"));
    ASSERT_TRUE(QFileInfo::exists(path(".orv-lock")));
    ASSERT_EQ(::chown(lock.constData(), kLockOwner, kSharingGroup), 0);
    ASSERT_EQ(::chmod(lock.constData(), 0644), 0);

    const ChildReport report = RunInChild([&] {
        const gid_t groups[] = {kSharingGroup};
        if (::setgroups(1, groups) != 0 || ::setgid(kSharingGroup) != 0 || ::setuid(kOtherUser) != 0)
            return ChildReport{QStringLiteral("no user"), {}};
        OrvDatabase db;
        const QString opened = Attempt([&] { db.OpenDatabase(folder_); });
        const QString options = Attempt([&] {
            GlobalOptions changed = db.Options();
            changed.setSMTPServer(QStringLiteral("mail.after.example"));
            changed.Save();
        });
        const QString day = Attempt([&] {
            PilotHours hours = LoadPilotHours(QStringLiteral("Anna"), kFirstFlight + 50);
            hours.setSectors(4);
            hours.Save();
        });
        return ChildReport{opened + u'\n' + options + u'\n' + day, {}};
    });
    if (report.outcome == QStringLiteral("no user")) GTEST_SKIP() << "cannot run as another user here";
    const QStringList outcomes = report.outcome.split(u'\n');
    ASSERT_EQ(outcomes.size(), 3) << report.outcome.toStdString();
    EXPECT_EQ(outcomes[0], QStringLiteral("ok"));
    const QString message = QStringLiteral(
                                "error 70: The lock file %1 belongs to %2 (group %3) and has mode 0644, so this "
                                "user cannot write it and no save can lock the files. Make it writable by everyone "
                                "who uses the folder: for a folder shared by a group, chmod g+w %1.")
                                .arg(path(".orv-lock"))
                                .arg(kLockOwner)
                                .arg(kSharingGroup);
    EXPECT_EQ(outcomes[1], message);
    EXPECT_EQ(outcomes[2], message);
}

}  // namespace
