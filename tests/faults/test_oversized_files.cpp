// Files far larger than their records need (2 GiB, mostly a hole) are read only as
// far as their records reach, or not at all: the open never holds such a file in
// memory. The child that opens them has less address space than the file is long.
#include "SaveFaults.h"

#include <sys/resource.h>

namespace {

constexpr int64_t kTwoGiB = int64_t(2) << 30;

// The address space in use now plus room to work, far less than kTwoGiB.
void LimitMemory() {
    const QByteArray statm = fixture::readFile(QStringLiteral("/proc/self/statm"));
    const int64_t pages = statm.split(' ').value(0).toLongLong();
    const rlim_t bytes = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + (int64_t(512) << 20));
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
}

void Oversize(const QString& path) { ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), kTwoGiB), 0); }

class OversizedFileTest : public OperatorFolderTest {};

TEST_F(OversizedFileTest, TheOpenReadsOnlyAsFarAsTheRecordsReach) {
    struct Case {
        const char* file;
        QString outcome;  // of the open, then of the first pilot's use
    };
    const Case cases[] = {
        {"GlobalOptions.dat", QStringLiteral("ok|mail.before.example|usable")},
        // More than 32,767 records: error 6, the rest loads.
        {"Anna.60R", QStringLiteral("ok|mail.before.example|unusable")},
        // The table every pilot needs fails the open, naming the file and what to do.
        {"Aircraft.dat",
         QStringLiteral("error 75: The file %1 cannot be read: the file is far larger than a file of its kind can be "
                        "(%2 bytes); the program reads and writes only regular files of the data folder, of a size "
                        "their kind can have: move it out of the folder, or put a sound copy from a backup in its "
                        "place.")
             .arg(path(QStringLiteral("Aircraft.dat")))
             .arg(kTwoGiB)},
    };
    const FolderState before = ReadFolderState(folder_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RestoreFolderState(folder_, before);
        Oversize(path(c.file));
        const ChildReport report = RunInChild([&] {
            LimitMemory();
            OrvDatabase db;
            const QString opened = Attempt([&] { db.OpenDatabase(folder_); });
            if (opened != QStringLiteral("ok")) return ChildReport{opened, {}};
            const bool usable = db.Pilots().Item(QStringLiteral("Anna")).IsUsable();
            return ChildReport{opened + u'|' + db.Options().SMTPServer() + u'|' +
                                   (usable ? QStringLiteral("usable") : QStringLiteral("unusable")),
                               {}};
        });
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(QFileInfo(path(c.file)).size(), kTwoGiB);
    }
    RestoreFolderState(folder_, before);
}

}  // namespace
