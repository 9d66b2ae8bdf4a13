// A save whose last sync fails after its data reached the file: the save fails, as
// only a synced save is done, and the program's copy follows the file, so the
// user's retry adds the currency check or the aircraft once, not twice.
#include "FileSystem.h"
#include "PilotCurrencyCheck.h"
#include "SaveFaults.h"

namespace {

// A door whose sync number failAt (1-based; 0: none) fails as a disk error would,
// after the data it was to make last already reached the file; it counts every sync.
class FailingSyncs : public FileSystemWrapper {
public:
    explicit FailingSyncs(int failAt) : FileSystemWrapper(Files()), failAt_(failAt) {}
    int syncs() const { return syncs_; }
    bool SyncData(int fd, const QByteArray& path) override {
        return FileSystemWrapper::SyncData(fd, path) && !failNow();
    }
    bool SyncFolder(const QByteArray& folder) override { return FileSystemWrapper::SyncFolder(folder) && !failNow(); }

private:
    bool failNow() {
        if (++syncs_ != failAt_) return false;
        errno = EIO;
        return true;
    }
    int failAt_;
    int syncs_ = 0;
};

// A save of something new, kept as the user's window keeps it to save again.
struct NewThing {
    const char* name;
    std::function<std::function<void()>(OrvDatabase&)> make;  // answers the save to make (and retry)
    std::function<int(OrvDatabase&)> count;                   // how many the folder holds
};

std::vector<NewThing> NewThings() {
    return {
        {"currency check",
         [](OrvDatabase& db) {
             auto check = std::make_shared<PilotCurrencyCheck>(
                 db.Pilots().Item(QStringLiteral("Anna")).CurrencyChecks()->Add(QStringLiteral("Line Check")));
             check->setExpiryDate(QStringLiteral("2025-06-30"));
             return std::function<void()>([check] { check->Save(); });
         },
         [](OrvDatabase& db) {
             int found = 0;
             const auto checks = db.Pilots().Item(QStringLiteral("Anna")).CurrencyChecks();
             for (const PilotCurrencyCheck& check : checks->Enumerator())
                 found += check.Name().trimmed() == QStringLiteral("Line Check") ? 1 : 0;
             return found;
         }},
        {"aircraft",
         [](OrvDatabase& db) {
             auto aircraft = std::make_shared<Aircraft>(db.Aircraft()->Add(QStringLiteral("VH-NEW")));
             aircraft->setTheType(QStringLiteral("C172"));
             return std::function<void()>([aircraft] { aircraft->Save(); });
         },
         [](OrvDatabase& db) {
             int found = 0;
             for (int16_t i = 1; i <= db.Aircraft()->Count(); ++i)
                 found += db.Aircraft()->Item(OrvVariant::fromInteger(i)).Registration().trimmed() ==
                                  QStringLiteral("VH-NEW")
                              ? 1
                              : 0;
             return found;
         }},
    };
}

class FailedLastSyncTest : public OperatorFolderTest {};

TEST_F(FailedLastSyncTest, TheSaveFailsAndItsRetryAddsTheNewThingOnce) {
    for (const NewThing& thing : NewThings()) {
        SCOPED_TRACE(thing.name);
        RestoreFolderState(folder_, baseline_);
        // The number of syncs a whole save makes, from a save that is not failed.
        const ChildReport counted = RunInChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            const std::function<void()> save = thing.make(db);
            FailingSyncs counting(0);
            QString outcome;
            {
                const FileSystemScope scope(counting);
                outcome = Attempt(save);
            }
            return ChildReport{outcome + u'|' + QString::number(counting.syncs()), {}};
        });
        RestoreFolderState(folder_, baseline_);
        ASSERT_TRUE(counted.outcome.startsWith(u"ok|")) << counted.outcome.toStdString();
        const int syncs = counted.outcome.section(u'|', 1).toInt();
        ASSERT_GT(syncs, 0);

        const ChildReport report = RunInChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            const std::function<void()> save = thing.make(db);
            FailingSyncs failing(syncs);
            QString failed;
            {
                const FileSystemScope scope(failing);
                failed = Attempt(save);
            }
            const QString retried = Attempt(save);
            OrvDatabase reopened;
            reopened.OpenDatabase(folder_);
            QString counts;
            const QString countedNow = Attempt(
                [&] { counts = QString::number(thing.count(db)) + u'|' + QString::number(thing.count(reopened)); });
            return ChildReport{
                failed + u'|' + retried + u'|' + (countedNow == QStringLiteral("ok") ? counts : countedNow), {}};
        });
        const QStringList parts = report.outcome.split(u'|');
        ASSERT_EQ(parts.size(), 4) << report.outcome.toStdString();
        EXPECT_TRUE(parts[0].startsWith(u"error 75")) << parts[0].toStdString();
        EXPECT_EQ(parts[1], QStringLiteral("ok"));
        EXPECT_EQ(parts[2], QStringLiteral("1")) << "in the program: " << report.outcome.toStdString();
        EXPECT_EQ(parts[3], QStringLiteral("1")) << "in the folder: " << report.outcome.toStdString();
    }
}

}  // namespace
