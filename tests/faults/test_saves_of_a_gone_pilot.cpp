// The saves a window makes of a pilot that another program removed or renamed since
// this program read it: each is refused in words and makes no file under the old
// name, so the pilot never comes back. Files another program put in place under the
// pilot's name (a package import of the pilot) are the pilot's: the saves go into them.
#include "ChildProcess.h"
#include "PackageFixtures.h"
#include "PackageImport.h"
#include "PilotCurrencyCheck.h"
#include "PilotFiles.h"
#include "SaveFaults.h"

#include <QTemporaryDir>

namespace {

const QString kAnna = QStringLiteral("Anna");
const double kNewEntryDate = kFirstFlight + 40;
const double kSectorsDate = kFirstFlight + 50;

// One save of Anna through the routine its window calls, and whether a program that
// opens the folder afterwards finds it.
struct PilotSave {
    const char* name;
    std::function<void(OrvDatabase&)> save;
    std::function<bool(OrvDatabase&)> isThere;
};

std::vector<PilotSave> PilotSaves() {
    return {
        {"setup",
         [](OrvDatabase&) {
             // As the setup window: the fields changed from the record it showed.
             const PilotConfigRecord shown = ReadCachedPilotConfig(kAnna);
             PilotConfigRecord typed = shown;
             typed.setMaxFlightHours(1, 33);
             SavePilotConfigChanges(kAnna, shown, typed);
         },
         [](OrvDatabase&) { return ReadCachedPilotConfig(kAnna).MaxFlightHours(1) == 33; }},
        {"currency check",
         [](OrvDatabase& db) { db.Pilots().Item(kAnna).CurrencyChecks()->Add(QStringLiteral("Line check")).Save(); },
         [](OrvDatabase& db) {
             for (const PilotCurrencyCheck& check : db.Pilots().Item(kAnna).CurrencyChecks()->Enumerator())
                 if (check.Name() == QStringLiteral("Line check")) return true;
             return false;
         }},
        {"past experience",
         [](OrvDatabase& db) {
             PilotAircraftType type =
                 db.Pilots().Item(kAnna).AircraftTypes()->Item(OrvVariant::fromString(QStringLiteral("PC12")));
             type.PastExperience().InstrumentFlight = 12.5f;
             type.Save();
         },
         [](OrvDatabase& db) {
             return db.Pilots()
                        .Item(kAnna)
                        .AircraftTypes()
                        ->Item(OrvVariant::fromString(QStringLiteral("PC12")))
                        .PastExperience()
                        .InstrumentFlight == 12.5f;
         }},
        {"logbook entry",
         [](OrvDatabase& db) {
             PilotLogbookEntry entry = db.Pilots().Item(kAnna).Logbook()->Item(kNewEntryDate).Add();
             entry.Command().Day = 1.5f;
             entry.Save();
         },
         [](OrvDatabase& db) { return db.Pilots().Item(kAnna).Logbook()->Item(kNewEntryDate).Count() == 1; }},
        {"day",
         [](OrvDatabase&) {
             PilotHours hours = LoadPilotHours(kAnna, kSectorsDate);
             hours.setSectors(4);
             hours.Save();
         },
         [](OrvDatabase&) { return LoadPilotHours(kAnna, kSectorsDate).Sectors() == 4; }},
    };
}

const QString kExtensions[] = {QStringLiteral(".60D"), QStringLiteral(".60R"), QStringLiteral(".60C"),
                               QStringLiteral(".60L"), QStringLiteral(".60A")};

class SavesOfAGonePilotTest : public OperatorFolderTest {
protected:
    // The program's data folder, which the setup window's save names the pilot in.
    void SetUp() override {
        OperatorFolderTest::SetUp();
        SetDataFolder(folder_);
    }
    void TearDown() override {
        SetDataFolder(QString());
        OperatorFolderTest::TearDown();
    }
    // Another program does its work on the folder and ends.
    static void otherProgram(const std::function<void()>& work) {
        const pid_t pid = faults::StartChild(work);
        ASSERT_EQ(faults::WaitChild(pid), 0);
    }
};

}  // namespace

TEST_F(SavesOfAGonePilotTest, EverySaveOfAPilotAnotherProgramRemovedOrRenamedIsRefusedInWordsAndMakesNoFile) {
    struct Change {
        const char* name;
        std::function<void(const QString& folder)> make;
    };
    const Change changes[] = {
        {"renamed",
         [](const QString& folder) {
             if (!RenamePilotFiles(folder, kAnna, QStringLiteral("Bea"))) throw OrvError(1, QStringLiteral("rename"));
         }},
        {"deleted",
         [](const QString& folder) {
             QStringList paths;
             for (const QString& extension : kExtensions) paths << folder + kAnna + extension;
             const QString refusal = DeletePilotFiles(paths);
             if (!refusal.isEmpty()) throw OrvError(1, refusal);
         }},
    };
    const QString refused = QStringLiteral(
        "error 53: The files of pilot Anna were removed or renamed by another program; nothing was saved.");
    for (const Change& change : changes) {
        for (const PilotSave& save : PilotSaves()) {
            SCOPED_TRACE(std::string(change.name) + ", then a " + save.name + " save");
            RestoreFolderState(folder_, baseline_);
            OrvDatabase db;
            db.OpenDatabase(folder_);
            otherProgram([&] { change.make(folder_); });
            const FolderState before = ReadFolderState(folder_);
            EXPECT_EQ(Attempt([&] { save.save(db); }), refused);
            const FolderState after = ReadFolderState(folder_);
            EXPECT_TRUE(after == before) << StateDifference(after, before);
        }
    }
}

TEST_F(SavesOfAGonePilotTest, EverySaveAfterAPackageImportOfItsPilotGoesIntoTheImportedFiles) {
    // The package: Anna's files with a logbook of one entry, and the folder's aircraft.
    QTemporaryDir sender;
    ASSERT_TRUE(sender.isValid());
    const QString source = sender.path() + u'/';
    for (const QString& extension : kExtensions)
        fixture::writeFile(source + kAnna + extension, baseline_.at(kAnna + extension));
    fixture::writeFile(source + kAnna + ".60L", baseline_.at(kAnna + ".60L").left(314));
    fixture::writeFile(source + "Aircraft.dat", baseline_.at(QStringLiteral("Aircraft.dat")));
    const QString package = source + QStringLiteral("Anna.orvp");
    fixture::writeFile(package, packagefixture::RawZip(packagefixture::PackageEntries(source, kAnna)));
    for (const PilotSave& save : PilotSaves()) {
        SCOPED_TRACE(save.name);
        RestoreFolderState(folder_, baseline_);
        OrvDatabase db;
        db.OpenDatabase(folder_);
        otherProgram([&] { PackageImport().Import(folder_, package); });
        EXPECT_EQ(Attempt([&] { save.save(db); }), QStringLiteral("ok"));
        OrvDatabase after;
        after.OpenDatabase(folder_);
        EXPECT_TRUE(save.isThere(after));
        // The imported logbook's one entry, not this program's forty.
        const auto logbook = after.Pilots().Item(kAnna).Logbook();
        EXPECT_EQ(logbook->Item(kFirstFlight).Count(), 1);
        EXPECT_EQ(logbook->Item(kFirstFlight + 1).Count(), 0);
    }
}
