// A pilot's rename, its delete and a new pilot's first save each change several
// files as one step. Cut by a power loss at every point (names kept in order, or
// lost until their folder is synced) or killed at random moments, the next open
// finds the pilot whole under one name (or, for the delete, gone), no file of a
// name without its ".60D", and no hidden file of the step left behind.
#include "ChildProcess.h"
#include "FolderLockFile.h"
#include "PilotFiles.h"
#include "PowerCutReplay.h"
#include "SaveFaults.h"

#include <QTemporaryDir>
#include <random>

namespace {

using faults::SteadyClock;

struct PilotStep {
    const char* name;
    std::function<void(OrvDatabase&, const QString& folder)> run;
};

std::vector<PilotStep> Steps() {
    return {
        {"rename",
         [](OrvDatabase&, const QString& folder) {
             if (!RenamePilotFiles(folder, QStringLiteral("Anna"), QStringLiteral("Bert")))
                 throw OrvError(1, QStringLiteral("the rename failed"));
         }},
        {"delete",
         [](OrvDatabase& db, const QString&) {
             if (!db.Pilots().Delete(db.Pilots().Item(QStringLiteral("Anna"))))
                 throw OrvError(1, QStringLiteral("the delete failed"));
         }},
        {"new pilot's first save",
         [](OrvDatabase& db, const QString&) { db.Pilots().Add(QStringLiteral("Nora")).Save(); }},
    };
}

// The folder as a program sees it once the next open is done; "" in problems, or
// what the open reported that a settle never says.
FolderState Opened(const QString& folder, QString* problem = nullptr) {
    OrvDatabase db;
    const QString opened = Attempt([&] { db.OpenDatabase(folder); });
    if (problem) *problem = opened == QStringLiteral("ok") ? QString() : opened;
    FolderState state = ReadFolderState(folder);
    state.erase(FolderLockFileName());
    return state;
}

// What is wrong with a folder after the next open, given the two states allowed.
std::string Fault(const FolderState& opened, const QString& problem, const FolderState& before,
                  const FolderState& after) {
    if (!problem.isEmpty()) return "the open failed: " + problem.toStdString();
    QStringList extra;
    for (const auto& [name, bytes] : opened) {
        if (name.startsWith(u'.')) extra << name;
        const QString stem = RemoveExtension(name);
        if (!name.startsWith(u'.') && name.contains(u'.') && name.section(u'.', -1).startsWith(u'6') &&
            !opened.count(stem + QStringLiteral(".60D")))
            extra << name + QStringLiteral(" without its .60D");
    }
    if (!extra.isEmpty()) return "left: " + extra.join(u' ').toStdString();
    if (opened == before || opened == after) return {};
    return "neither state: from before" + StateDifference(opened, before) + "; from after" +
           StateDifference(opened, after);
}

class PilotFileStepTest : public OperatorFolderTest {
protected:
    // The folder before and after the step ran whole, each as the next open leaves it.
    void statesOf(const PilotStep& step, FolderState& before, FolderState& after) {
        RestoreFolderState(folder_, baseline_);
        before = Opened(folder_);
        open();
        step.run(db_, folder_);
        after = Opened(folder_);
        RestoreFolderState(folder_, baseline_);
    }
};

TEST_F(PilotFileStepTest, EveryStateAPowerCutLeavesOpensAsTheOldPilotOrTheNewInBothModels) {
    QTemporaryDir replay;
    const QString folder = replay.path() + u'/';
    for (const PilotStep& step : Steps()) {
        SCOPED_TRACE(step.name);
        FolderState before, after;
        statesOf(step, before, after);
        ASSERT_NE(before, after);
        open();
        const powercut::Recording recording = powercut::Record(folder_, [&] { step.run(db_, folder_); });
        ASSERT_FALSE(recording.events.empty());
        for (const powercut::Model model : {powercut::Model::OrderedNames, powercut::Model::NamesSyncedOnly}) {
            const std::vector<powercut::CrashState> states = powercut::CrashStates(recording, 64, model);
            int bad = 0;
            for (const powercut::CrashState& state : states) {
                powercut::RestoreCrashState(folder, state);
                QString problem;
                const FolderState opened = Opened(folder, &problem);
                std::string fault = Fault(opened, problem, before, after);
                if (fault.empty() && state.saveReturned && opened != after) fault = "the step had returned";
                if (fault.empty()) continue;
                ++bad;
                ADD_FAILURE() << state.cut.toStdString() << ": " << fault;
            }
            EXPECT_EQ(bad, 0) << "of " << states.size() << " states";
            std::cout << step.name
                      << (model == powercut::Model::OrderedNames ? ", names in order: " : ", names lost until synced: ")
                      << states.size() << " crash states, " << bad << " bad\n";
        }
        RestoreFolderState(folder_, baseline_);
    }
}

TEST_F(PilotFileStepTest, AHundredKillsOfEachLeaveThePilotWholeUnderOneNameOrGone) {
    std::mt19937 random(20240418);
    for (const PilotStep& step : Steps()) {
        SCOPED_TRACE(step.name);
        FolderState before, after;
        statesOf(step, before, after);
        // How long the step takes, timed unkilled: the kills fall within it.
        const auto timedStep = [&] {
            SteadyClock::duration longest{};
            for (int n = 0; n < 3; ++n) {
                OrvDatabase db;
                const faults::KilledRun run = faults::RunAndKill(
                    [&] { db.OpenDatabase(folder_); }, [&] { step.run(db, folder_); }, SteadyClock::duration(-1));
                EXPECT_EQ(run.status, 0);
                longest = std::max(longest, run.took);
                RestoreFolderState(folder_, baseline_);
            }
            return std::chrono::duration_cast<std::chrono::microseconds>(longest).count();
        };
        int cutShort = 0;  // kills that left the step part-way, for the next open to settle
        int bad = 0;
        int kills = 0;
        // A busy machine can time the step far from what it takes under the kills: while
        // none landed inside it, it is timed again and killed another hundred times.
        for (int round = 0; round < 5 && (round == 0 || cutShort == 0); ++round) {
            std::uniform_int_distribution<int64_t> moment(0, timedStep());
            for (int kill = 0; kill < 100; ++kill, ++kills) {
                OrvDatabase db;
                faults::RunAndKill([&] { db.OpenDatabase(folder_); }, [&] { step.run(db, folder_); },
                                   std::chrono::microseconds(moment(random)));
                FolderState left = ReadFolderState(folder_);
                left.erase(FolderLockFileName());
                if (left != before && left != after) ++cutShort;
                QString problem;
                const FolderState opened = Opened(folder_, &problem);
                const std::string fault = Fault(opened, problem, before, after);
                if (!fault.empty()) {
                    ++bad;
                    ADD_FAILURE() << "kill " << kills << ": " << fault;
                }
                RestoreFolderState(folder_, baseline_);
            }
        }
        EXPECT_EQ(bad, 0);
        EXPECT_GT(cutShort, 0) << "some kills land inside the step";
        std::cout << step.name << ": " << kills << " kills, " << cutShort << " cut short, " << bad << " bad\n";
    }
}

}  // namespace
