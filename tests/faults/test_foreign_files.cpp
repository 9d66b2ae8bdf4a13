// What the folder did not make is never adopted, followed or brought back: files of
// a name without its ".60D" are reported and refused to a new pilot of that name; a
// pilot deleted while the folder is read stays gone; a link, a pipe, a device or a
// file far larger than its kind is reported without blocking, never written through
// and never copied; the read-only open reads files it may not write.
#include "DataStore.h"
#include "PilotReadAhead.h"
#include "SaveFaults.h"

#include <sys/stat.h>
#include <QDir>

namespace {

// A damaged open that hangs dies here and reports nothing, which fails the test.
constexpr unsigned kDeadlineSeconds = 30;

// The folder's regular files (not links): reading a pipe, a device or a huge file would hang the test.
FolderState RegularFilesOf(const QString& folder) {
    FolderState state;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(folder + name).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size < (int64_t(1) << 30))
            state[name] = fixture::readFile(folder + name);
    }
    return state;
}

QString UsableText(bool usable) { return usable ? QStringLiteral("usable") : QStringLiteral("unusable"); }

class ForeignFilesTest : public OperatorFolderTest {
protected:
    void SetUp() override {
        OperatorFolderTest::SetUp();
        SetFolderOpenThreads(1);
    }
    void TearDown() override {
        SetFolderOpenThreads(0);
        OperatorFolderTest::TearDown();
    }
    // A second pilot, Bea, with Anna's files.
    void addBea() {
        for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"})
            fixture::writeFile(path(QStringLiteral("Bea") + QLatin1String(extension)),
                               baseline_.at(QStringLiteral("Anna") + QLatin1String(extension)));
    }
    QString outside(const char* name) const { return dir_.path() + QStringLiteral("/") + QLatin1String(name); }
};

TEST_F(ForeignFilesTest, FilesWithoutTheirDayFileAreReportedAndNeverTakenOverByANewPilot) {
    // A delete cut short after the day file, and the administrator's configuration, which belongs to no pilot.
    ASSERT_TRUE(QFile::remove(path("Anna.60D")));
    fixture::writeFile(path("Admin.60C"), baseline_.at(QStringLiteral("Anna.60C")));
    const FolderState before = ReadFolderState(folder_);
    const QString message = QStringLiteral(
        "Anna.60A, Anna.60C, Anna.60L, Anna.60R: files of pilot Anna without its day file Anna.60D; the program "
        "does not use them: move or remove them outside the program");
    OrvDatabase db;
    db.OpenDatabase(folder_);
    EXPECT_EQ(db.LoadProblems(), QStringList{message});
    EXPECT_EQ(db.Pilots().Count(), 0);

    const OrvError added = RaisedBy([&] { db.Pilots().Add(QStringLiteral("Anna")); });
    EXPECT_EQ(added.description(), message);
    // In other letters too: the files would be found ignoring case.
    EXPECT_TRUE(RaisedBy([&] { db.Pilots().Add(QStringLiteral("ANNA")); }).description().contains(u"Anna.60L"));
    // Files that turn up between the pilot's creation and its first save.
    Pilot zed = db.Pilots().Add(QStringLiteral("Zed"));
    fixture::writeFile(path("Zed.60L"), baseline_.at(QStringLiteral("Anna.60L")));
    EXPECT_TRUE(RaisedBy([&] { zed.Save(); }).description().startsWith(u"Zed.60L: files of pilot Zed without"));
    QFile::remove(path("Zed.60L"));
    const FolderState after = ReadFolderState(folder_);
    EXPECT_TRUE(after == before) << StateDifference(after, before);
}

TEST_F(ForeignFilesTest, APilotDeletedWhileTheFolderIsReadIsPassedOverAndNotBroughtBack) {
    addBea();
    struct Case {
        const char* name;
        QStringList deleted;  // of Bea's files, just after the open listed her
    };
    const Case cases[] = {
        {"the whole delete", {".60D", ".60R", ".60C", ".60L", ".60A"}},
        {"a delete cut short after the day file", {".60D"}},
        {"the day file and the logbook", {".60D", ".60L"}},
    };
    const FolderState whole = ReadFolderState(folder_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreFolderState(folder_, whole);
        FolderState expected = whole;
        for (const QString& extension : c.deleted) expected.erase(QStringLiteral("Bea") + extension);
        for (const bool refresh : {false, true}) {
            SCOPED_TRACE(refresh ? "refresh" : "open");
            RestoreFolderState(folder_, whole);
            OrvDatabase db;
            if (refresh) db.OpenDatabase(folder_);
            // The other program's delete runs the moment the open has listed Bea.
            bool deleted = false;
            SetPilotFileAccessCheck([&](const QString& file, QString&) {
                if (!deleted && QFileInfo(file).fileName().startsWith(u"Bea")) {
                    for (const QString& extension : c.deleted) QFile::remove(path(QStringLiteral("Bea") + extension));
                    deleted = true;
                }
                return true;
            });
            db.OpenDatabase(folder_);
            SetPilotFileAccessCheck({});
            EXPECT_TRUE(deleted);
            EXPECT_EQ(db.Pilots().Count(), 1);
            EXPECT_FALSE(db.Pilots().Exists(QStringLiteral("Bea")));
            EXPECT_TRUE(db.LoadProblems().contains(
                QStringLiteral("Pilot Bea: Bea.60D went while the folder was read; the pilot is passed over")))
                << db.LoadProblems().join(u'\n').toStdString();
            const FolderState after = ReadFolderState(folder_);
            EXPECT_TRUE(after == expected) << StateDifference(after, expected);
        }
    }
}

TEST_F(ForeignFilesTest, MissingFilesOfAPilotWhoseDayFileIsThereAreStillCreated) {
    for (const char* extension : {".60R", ".60L", ".60A"}) QFile::remove(path(QStringLiteral("Anna") + extension));
    OrvDatabase db;
    db.OpenDatabase(folder_);
    EXPECT_TRUE(db.Pilots().Item(QStringLiteral("Anna")).IsUsable());
    for (const char* extension : {".60R", ".60L", ".60A"})
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("Anna") + extension)).isFile()) << extension;
}

// How a test puts a damaged file in place of one of the folder's.
enum class Damage { LinkOutside, LinkToZeroDevice, Pipe, Sparse20GB };

TEST_F(ForeignFilesTest, LinksPipesDevicesAndHugeFilesAreReportedWithoutBlockingAndNeverWrittenOrCopied) {
    constexpr int64_t k20GB = int64_t(20) << 30;
    struct Case {
        const char* file;
        Damage damage;
        const char* outcome;  // the open, then Anna, for the read-write and the read-only open
    };
    const Case cases[] = {
        {"Anna.60A", Damage::LinkOutside, "ok|unusable|ok|unusable"},
        {"Anna.60C", Damage::LinkToZeroDevice, "ok|unusable|ok|unusable"},
        {"Anna.60C", Damage::Pipe, "ok|unusable|ok|unusable"},
        {"Anna.60C", Damage::Sparse20GB, "ok|unusable|ok|unusable"},
        {"Anna.60D", Damage::Pipe, "ok|unusable|ok|unusable"},
        {"Anna.60L", Damage::Pipe, "ok|unusable|ok|unusable"},
        {"Anna.60L", Damage::LinkToZeroDevice, "ok|unusable|ok|unusable"},
        {"Anna.60R", Damage::Pipe, "ok|unusable|ok|unusable"},
        {"Anna.60R", Damage::LinkToZeroDevice, "ok|unusable|ok|unusable"},
        {"GlobalOptions.dat", Damage::LinkToZeroDevice, "failed|-|failed|-"},
        {"GlobalOptions.dat", Damage::Pipe, "failed|-|failed|-"},
        {"GlobalOptions.dat", Damage::LinkOutside, "failed|-|failed|-"},
        {"GlobalOptions.dat", Damage::Sparse20GB, "ok|usable|ok|usable"},
        {"Aircraft.dat", Damage::LinkOutside, "failed|-|failed|-"},
    };
    const QString outsideFile = outside("outside.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.damage)));
        RestoreFolderState(folder_, baseline_);
        const QString damaged = path(QLatin1String(c.file));
        const QByteArray outsideBytes = baseline_.at(QLatin1String(c.file));
        fixture::writeFile(outsideFile, outsideBytes);
        QFile::remove(damaged);
        const QByteArray native = QFile::encodeName(damaged);
        switch (c.damage) {
        case Damage::LinkOutside: ASSERT_EQ(::symlink(QFile::encodeName(outsideFile), native), 0); break;
        case Damage::LinkToZeroDevice: ASSERT_EQ(::symlink("/dev/zero", native), 0); break;
        case Damage::Pipe: ASSERT_EQ(::mkfifo(native, 0644), 0); break;
        case Damage::Sparse20GB:
            fixture::writeFile(damaged, outsideBytes);
            ASSERT_EQ(::truncate(native, k20GB), 0);
            break;
        }
        struct stat before {};
        ASSERT_EQ(::lstat(native, &before), 0);

        const ChildReport report = RunInChild([&] {
            ::alarm(kDeadlineSeconds);
            QStringList parts;
            QString problems;
            for (const bool readOnly : {false, true}) {
                OrvDatabase db;
                const QString opened = Attempt([&] {
                    if (readOnly)
                        OpenDataStoreReadOnly(folder_);
                    else
                        db.OpenDatabase(folder_);
                });
                if (opened != QStringLiteral("ok")) {
                    parts << QStringLiteral("failed") << QStringLiteral("-");
                    problems += opened + u'\n';
                    continue;
                }
                parts << opened << UsableText(CurrentStore().PilotTable.front().Usable);
                problems += CurrentStore().LoadProblems.join(u'\n') + u'\n';
                if (!readOnly) {
                    // A save of the options must not copy a huge options file, nor write through a link.
                    problems += Attempt([&] {
                                    GlobalOptions options = db.Options();
                                    options.setSMTPServer(QStringLiteral("mail.after.example"));
                                    options.Save();
                                }) +
                                u'\n';
                }
            }
            return ChildReport{parts.join(u'|') + u'\n' + problems, {}};
        });
        const QString outcome = report.outcome.section(u'\n', 0, 0);
        const QString problems = report.outcome.section(u'\n', 1);
        EXPECT_EQ(outcome, QLatin1String(c.outcome)) << problems.toStdString();
        // The damaged file is named with what it is.
        EXPECT_TRUE(problems.contains(QLatin1String(c.file))) << problems.toStdString();
        // Nothing written outside the folder, the damaged file left as it was, nothing copied.
        EXPECT_EQ(fixture::readFile(outsideFile), outsideBytes);
        struct stat after {};
        ASSERT_EQ(::lstat(native, &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mode, before.st_mode);
        const FolderState regularAfter = RegularFilesOf(folder_);
        for (const auto& [name, bytes] : regularAfter) {
            if (name == QLatin1String(c.file)) continue;
            EXPECT_FALSE(IsRewriteTemporaryName(name)) << name.toStdString();
            EXPECT_LE(bytes.size(), int64_t(1) << 20) << name.toStdString();
        }
        if (c.damage == Damage::Sparse20GB && QLatin1String(c.file) == QLatin1String("GlobalOptions.dat")) {
            EXPECT_TRUE(problems.contains(u"the file is far larger than a file of its kind can be"))
                << problems.toStdString();
            EXPECT_TRUE(problems.contains(u"is left as it is")) << problems.toStdString();
        }
        QFile::remove(damaged);
    }
    RestoreFolderState(folder_, baseline_);
}

}  // namespace
