// A save killed at a random moment leaves every file whole: each holds its state
// from before the save or from after it, never a mix or a cut-short file, and the
// next open reads the folder and removes the temporary file a killed rewrite left.
#include "ChildProcess.h"
#include "SaveFaults.h"

#include <optional>
#include <random>
#include <set>

namespace {

using faults::SteadyClock;

// The saves that rewrite a file whole or write more than one record.
const char* const kKilledKinds[] = {"logbook entry delete", "aircraft delete", "options save", "configuration save",
                                    "pilot aircraft type delete"};
constexpr int kKillsPerKind = 15;

SaveKind KindNamed(const std::string& name) {
    for (const SaveKind& kind : AllSaveKinds())
        if (name == kind.name) return kind;
    return {};
}

// Runs the save in a child that says when its open is done; kills it after delay
// from then (never, when delay is negative). Answers the time from ready to exit.
SteadyClock::duration SaveAndKill(const SaveKind& kind, const QString& folder, SteadyClock::duration delay) {
    OrvDatabase db;
    const faults::KilledRun run =
        faults::RunAndKill([&] { db.OpenDatabase(folder); }, [&] { kind.save(db, folder); }, delay);
    EXPECT_TRUE(run.started);
    if (delay < SteadyClock::duration::zero()) {
        EXPECT_EQ(run.status, 0);
    }
    return run.took;
}

// The files that hold neither their old nor their new bytes (a missing file is a state too).
std::string FilesInNeitherState(const FolderState& left, const FolderState& before, const FolderState& after) {
    std::set<QString> names;
    for (const FolderState* state : {&left, &before, &after})
        for (const auto& [name, bytes] : *state) names.insert(name);
    const auto bytesIn = [](const FolderState& state, const QString& name) -> std::optional<QByteArray> {
        const auto found = state.find(name);
        if (found == state.end()) return std::nullopt;
        return found->second;
    };
    std::string text;
    for (const QString& name : names) {
        const auto now = bytesIn(left, name);
        if (now != bytesIn(before, name) && now != bytesIn(after, name))
            text += name.toStdString() + " (" + std::to_string(now ? now->size() : -1) + " bytes) ";
    }
    return text;
}

class KilledSaveTest : public OperatorFolderTest {};

TEST_F(KilledSaveTest, EveryFileHoldsItsOldOrNewStateWholeAndTheNextOpenReadsIt) {
    std::mt19937 random(20240315);
    const FolderState before = ReadFolderState(folder_);
    for (const char* name : kKilledKinds) {
        SCOPED_TRACE(name);
        const SaveKind kind = KindNamed(name);
        ASSERT_TRUE(kind.save);
        const FolderState completed = stateAfterSave(kind);
        ASSERT_FALSE(completed == before);
        SteadyClock::duration longest{};
        for (int n = 0; n < 3; ++n) {
            longest = std::max(longest, SaveAndKill(kind, folder_, SteadyClock::duration(-1)));
            RestoreFolderState(folder_, before);
        }
        std::uniform_int_distribution<int64_t> moment(
            0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count());
        for (int kill = 0; kill < kKillsPerKind; ++kill) {
            SaveAndKill(kind, folder_, std::chrono::microseconds(moment(random)));
            const FolderState left = WithoutTemporaryFiles(ReadFolderState(folder_));
            EXPECT_EQ(FilesInNeitherState(left, before, completed), "") << "kill " << kill;
            // The next open reads every file, clears the killed rewrite's temporary file and
            // finishes a cut-short logbook save: each file still holds its old or new state.
            EXPECT_EQ(Attempt([&] { open(); }), "ok");
            EXPECT_TRUE(db_.LoadProblems().isEmpty());
            EXPECT_EQ(FilesInNeitherState(ReadFolderState(folder_), before, completed), "") << "kill " << kill;
            RestoreFolderState(folder_, before);
        }
    }
}

TEST_F(KilledSaveTest, TheNextOpenRemovesAStaleTemporaryFileAndKeepsALiveOne) {
    fixture::writeFile(path(".Aircraft.dat.orv-rewrite-Ab12Cd"), QByteArray(100, 'x'));
    fixture::writeFile(path(".Anna.60L.orv-rewrite-Zz9900"), QByteArray(10, 'y'));
    {
        // A rewrite still running in this process keeps its temporary file.
        FileRewrite running(path("Anna.60C"));
        ASSERT_TRUE(running.ok());
        open();
        const FolderState during = ReadFolderState(folder_);
        int temporary = 0;
        for (const auto& [name, bytes] : during) temporary += IsRewriteTemporaryName(name) ? 1 : 0;
        EXPECT_EQ(temporary, 1);
        EXPECT_FALSE(during.count(".Aircraft.dat.orv-rewrite-Ab12Cd"));
    }
    EXPECT_TRUE(ReadFolderState(folder_) == WithoutTemporaryFiles(ReadFolderState(folder_)));
}

}  // namespace
