#pragma once
// What the fault tests share: a small operator folder (ten aircraft, a pilot with
// forty logbook entries, a saved mail setting), every kind of save and rewrite the
// library makes on it, the folder's state as a map of file name to bytes, and a
// child process to run a save in, so a limit or a kill reaches the child alone.
#include "Aircraft.h"
#include "FileRewrite.h"
#include "FlightFolderFixture.h"
#include "FolderLockFile.h"
#include "GlobalOptions.h"
#include "PilotAircraftType.h"
#include "PilotHours.h"
#include "PilotLogbook.h"
#include "PilotSettings.h"
#include "Pilots.h"
#include "PipeBytes.h"
#include "RecordFile.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDataStream>
#include <QDirIterator>
#include <cerrno>
#include <functional>
#include <map>

using FolderState = std::map<QString, QByteArray>;

// Every regular file of the folder, hidden ones (a rewrite's temporary files)
// included. The lock file counts by its name alone: its change counts move with
// every save, one that fails too, and hold no data.
inline FolderState ReadFolderState(const QString& folder) {
    FolderState state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        state[it.fileName()] = it.fileName() == FolderLockFileName() ? QByteArray() : fixture::readFile(it.filePath());
    }
    return state;
}

// A lock file already there stays as it is: its counts only ever go up.
inline void RestoreFolderState(const QString& folder, const FolderState& state) {
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != FolderLockFileName()) QFile::remove(folder + name);
    for (const auto& [name, bytes] : state)
        if (name != FolderLockFileName() || !QFile::exists(folder + name)) fixture::writeFile(folder + name, bytes);
}

// Leaves out what a save in progress keeps beside the files: a rewrite's temporary
// file and the marker of a logbook save whose day figures are not yet written.
inline FolderState WithoutTemporaryFiles(FolderState state) {
    std::erase_if(state, [](const auto& file) {
        return IsRewriteTemporaryName(file.first) || file.first.endsWith(QStringLiteral(".60L-saving"));
    });
    return state;
}

// Names the files where two states differ, for failure messages.
inline std::string StateDifference(const FolderState& got, const FolderState& want) {
    std::string text;
    for (const auto& [name, bytes] : got) {
        const auto other = want.find(name);
        if (other == want.end())
            text += " extra " + name.toStdString() + " (" + std::to_string(bytes.size()) + " bytes);";
        else if (other->second != bytes)
            text += " changed " + name.toStdString() + " (" + std::to_string(other->second.size()) + " -> " +
                    std::to_string(bytes.size()) + " bytes);";
    }
    for (const auto& [name, bytes] : want)
        if (!got.count(name)) text += " missing " + name.toStdString() + ";";
    return text;
}

// "ok", or the error the call raised as "error N: text".
inline QString Attempt(const std::function<void()>& call) {
    try {
        call();
        return QStringLiteral("ok");
    } catch (const OrvError& e) {
        return QStringLiteral("error %1: %2").arg(e.number()).arg(e.description());
    }
}

// One kind of save, made on a folder already opened (unless it is the open itself).
struct SaveKind {
    const char* name;
    std::function<void(OrvDatabase&, const QString& folder)> save;
    bool isTheOpen = false;
    // Run on the folder before its state is taken, to give the save something to do.
    std::function<void(const QString& folder)> prepare = {};
};

inline const double kFirstFlight = DateSerialFromParts(2024, 2, 1);

inline std::vector<SaveKind> AllSaveKinds() {
    return {
        {"open of a folder whose options need completing",
         [](OrvDatabase& db, const QString& folder) { db.OpenDatabase(folder); }, true,
         [](const QString& folder) {
             // Summary rows gone, the mail setting kept: the open must write the rows back.
             QByteArray options = fixture::readFile(folder + "GlobalOptions.dat");
             options.replace(258, qsizetype{50} * 108, QByteArray(qsizetype{50} * 108, '\0'));
             fixture::writeFile(folder + "GlobalOptions.dat", options);
         }},
        {"options save",
         [](OrvDatabase& db, const QString&) {
             GlobalOptions options = db.Options();
             options.setSMTPServer(QStringLiteral("mail.after.example"));
             options.Save();
         }},
        {"aircraft delete",
         [](OrvDatabase& db, const QString&) { db.Aircraft()->Delete(db.Aircraft()->Item(QStringLiteral("VH-JJJ"))); }},
        {"aircraft add",
         [](OrvDatabase& db, const QString&) {
             Aircraft added = db.Aircraft()->Add(QStringLiteral("VH-NEW"));
             added.setTheType(QStringLiteral("C172"));
             added.Save();
         }},
        {"logbook entry delete",
         [](OrvDatabase& db, const QString&) {
             const PilotLogbook logbook = *db.Pilots().Item(QStringLiteral("Anna")).Logbook();
             logbook.Delete(logbook.Item(kFirstFlight + 3).Item(1));
         }},
        {"logbook entry add",
         [](OrvDatabase& db, const QString&) {
             PilotLogbookEntry entry =
                 db.Pilots().Item(QStringLiteral("Anna")).Logbook()->Item(kFirstFlight + 40).Add();
             entry.Command().Day = 1.5f;
             entry.Save();
         }},
        {"pilot aircraft type delete",
         [](OrvDatabase& db, const QString&) {
             const auto types = db.Pilots().Item(QStringLiteral("Anna")).AircraftTypes();
             types->Delete(types->Item(OrvVariant::fromString(QStringLiteral("PC12"))));
         }},
        {"configuration save",
         [](OrvDatabase&, const QString&) {
             PilotConfigRecord record = ReadCachedPilotConfig(QStringLiteral("Anna"));
             PilotConfigSecondRecord second = ReadCachedPilotConfigSecond(QStringLiteral("Anna"));
             record.setMaxFlightHours(1, 33);
             second.setCurrencyCheckComments(1, QStringLiteral("checked after"));
             WriteCachedPilotConfigs(QStringLiteral("Anna"), record, second);
         }},
        {"day save",
         [](OrvDatabase&, const QString&) {
             PilotHours hours = LoadPilotHours(QStringLiteral("Anna"), kFirstFlight + 50);
             hours.setSectors(4);
             hours.Save();
         }},
        {"file copy",
         [](OrvDatabase&, const QString& folder) {
             if (!CopyFileAtomically(folder + "Anna.60L", folder + "Anna.bak")) RaiseFileError(errno);
         }},
        {"new pilot", [](OrvDatabase& db, const QString&) { db.Pilots().Add(QStringLiteral("Zed")).Save(); }},
    };
}

// What a child process reports back: the save's outcome and the folder after it.
struct ChildReport {
    QString outcome;
    FolderState state;
};

// Runs body in a child process and returns what it reported; the child's exit
// without a report (killed) gives an empty outcome.
inline ChildReport RunInChild(const std::function<ChildReport()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return {QStringLiteral("pipe failed"), {}};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            const ChildReport report = body();
            out << report.outcome << static_cast<quint32>(report.state.size());
            for (const auto& [name, contents] : report.state) out << name << contents;
        }
        WriteAllBytes(channel[1], bytes);
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildReport report;
    QDataStream in(bytes);
    quint32 files = 0;
    in >> report.outcome >> files;
    for (quint32 i = 0; i < files && in.status() == QDataStream::Ok; ++i) {
        QString name;
        QByteArray contents;
        in >> name >> contents;
        report.state[name] = contents;
    }
    return report;
}

// Mounts a small tmpfs over mountPoint in a mount namespace of the child's own
// (a user namespace too where plain root is not given); false where not allowed.
inline bool MountPrivateTmpfs(const QString& mountPoint) {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        fixture::writeFile(QStringLiteral("/proc/self/setgroups"), "deny");
        fixture::writeFile(QStringLiteral("/proc/self/uid_map"), QByteArray("0 ") + QByteArray::number(uid) + " 1");
        fixture::writeFile(QStringLiteral("/proc/self/gid_map"), QByteArray("0 ") + QByteArray::number(gid) + " 1");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("orv-full", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=512k") == 0;
}

// Opens the folder (unless the save is the open itself) and makes the save.
inline QString MakeSave(const SaveKind& kind, const QString& folder) {
    OrvDatabase db;
    if (!kind.isTheOpen) {
        const QString opened = Attempt([&] { db.OpenDatabase(folder); });
        if (opened != QStringLiteral("ok")) return QStringLiteral("open failed: ") + opened;
    }
    return Attempt([&] { kind.save(db, folder); });
}

// The operator folder, opened once so every file exists and is up to date.
class OperatorFolderTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        std::vector<AircraftRow> aircraft = {{1, "VH-AAA", "C172"}, {2, "VH-BBB", "BE20", 1, 1}, {3, "VH-CCC", "PC12"}};
        const char* more[] = {"VH-DDD", "VH-EEE", "VH-FFF", "VH-GGG", "VH-HHH", "VH-III", "VH-JJJ"};
        int16_t id = 4;
        for (const char* registration : more) aircraft.push_back({id++, registration, "C172"});
        writeAircraft(aircraft);
        std::vector<EntryRow> entries;
        entries.reserve(40);
        for (int n = 0; n < 40; ++n) {
            const int day = n / 2;  // two entries a day
            entries.push_back({.date = kFirstFlight + day,
                               .index = static_cast<int16_t>(n % 2 + 1),
                               .aircraft = static_cast<int16_t>(n % 2 + 1),
                               .commandDay = 1.0f + static_cast<float>(n % 3)});
        }
        writePilot("Anna", entries);
        open();
        GlobalOptions options = db_.Options();
        options.setSMTPServer(QStringLiteral("mail.before.example"));
        options.Save();
        // A pilot aircraft type of its own, beside the two flown ones.
        const auto types = db_.Pilots().Item(QStringLiteral("Anna")).AircraftTypes();
        PilotAircraftType own = types->Add();
        own.setTheType(QStringLiteral("PC12"));
        own.Save();
        EXPECT_EQ(types->Count(), 3);
        open();
        baseline_ = ReadFolderState(folder_);
    }

    // The folder as set up, made ready for the save; answers its state.
    FolderState preparedFor(const SaveKind& kind) {
        RestoreFolderState(folder_, baseline_);
        if (kind.prepare) kind.prepare(folder_);
        return ReadFolderState(folder_);
    }

    // The folder's state after the save ran whole in a child, without any fault.
    FolderState stateAfterSave(const SaveKind& kind) {
        const FolderState before = ReadFolderState(folder_);
        const ChildReport report = RunInChild([&] { return ChildReport{MakeSave(kind, folder_), {}}; });
        EXPECT_EQ(report.outcome, "ok") << kind.name;
        FolderState after = ReadFolderState(folder_);
        RestoreFolderState(folder_, before);
        return after;
    }

    FolderState baseline_;
};
