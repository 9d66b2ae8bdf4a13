// Two programs on one pilot's currency checks: adds never share a row, and an edit
// or delete finds its check by the name it was read with, wherever the other
// program's add or delete moved it, or is refused; it never touches another check.
// The currency window's save of its whole list follows the same rules.
#include "ChildProcess.h"
#include "FlightFolderFixture.h"
#include "Pilot.h"
#include "PilotCurrencyCheck.h"
#include "TestSupport.h"

#include <QStringList>
#include <functional>

namespace {

// The check of that name among the pilot's rows.
PilotCurrencyCheck CheckNamed(OrvDatabase& db, const QString& pilot, const QString& name) {
    const auto checks = db.Pilots().Item(pilot).CurrencyChecks();
    for (const PilotCurrencyCheck& check : checks->Enumerator())
        if (check.Name() == name) return check;
    ADD_FAILURE() << "no check " << qPrintable(name);
    return {};
}

// The currency window's list as a program reads it: every check in its place.
std::vector<PilotCurrencyCheckListRow> ListAsRead(OrvDatabase& db, const QString& pilot) {
    std::vector<PilotCurrencyCheckListRow> list;
    const auto checks = db.Pilots().Item(pilot).CurrencyChecks();
    for (const PilotCurrencyCheck& check : checks->Enumerator())
        list.push_back(PilotCurrencyCheckListRow{check, false});
    return list;
}

PilotCurrencyCheckListRow NewRow(const QString& pilot, const QString& name, const QString& comments) {
    PilotCurrencyCheck check;
    check.setPilotName(pilot);
    check.setIsNew(true);
    check.setName(name);
    check.setComments(comments);
    return PilotCurrencyCheckListRow{check, false};
}

void AddCheck(OrvDatabase& db, const QString& pilot, const QString& name, const QString& comments = {}) {
    PilotCurrencyCheck check = db.Pilots().Item(pilot).CurrencyChecks()->Add(name);
    check.setComments(comments);
    check.Save();
}

class TwoProgramsCurrencyChecksTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}});
    }
    // Another program that opens the folder, does its work and ends.
    void otherProgram(const std::function<void(OrvDatabase&)>& work) const {
        const pid_t pid = faults::StartChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            work(db);
        });
        ASSERT_EQ(faults::WaitChild(pid), 0);
    }
    // Every row 1..Count of the pilot as a fresh program reads it: "name|expiry|comments".
    QStringList storedRows(const QString& pilot) const {
        OrvDatabase fresh;
        fresh.OpenDatabase(folder_);
        QStringList rows;
        const auto checks = fresh.Pilots().Item(pilot).CurrencyChecks();
        for (const PilotCurrencyCheck& check : checks->Enumerator())
            rows << check.Name() + u'|' + check.ExpiryDate() + u'|' + check.Comments();
        return rows;
    }
};

}  // namespace

TEST_F(TwoProgramsCurrencyChecksTest, TwoProgramsAdding20ChecksEachOnAFreshPilotKeepAll40InEveryRound) {
    constexpr int kRounds = 5;
    constexpr int kEach = 20;
    for (int round = 1; round <= kRounds; ++round) {
        const QString pilot = QStringLiteral("Round%1").arg(round);
        SCOPED_TRACE(qPrintable(pilot));
        writePilot(pilot);
        const qsizetype before = storedRows(pilot).size();
        faults::Pipe go;
        auto writer = [&](const QString& program) {
            return faults::StartChild([&, program] {
                go.closeWrite();
                OrvDatabase db;
                db.OpenDatabase(folder_);
                go.waitByte();  // both start at once
                for (int i = 1; i <= kEach; ++i) AddCheck(db, pilot, QStringLiteral("%1 check %2").arg(program).arg(i));
            });
        };
        const pid_t first = writer(QStringLiteral("A"));
        const pid_t second = writer(QStringLiteral("B"));
        go.closeWrite();
        EXPECT_EQ(faults::WaitChild(first), 0);
        EXPECT_EQ(faults::WaitChild(second), 0);

        const QStringList rows = storedRows(pilot);
        EXPECT_EQ(rows.size(), before + qsizetype{2} * kEach);
        for (const char* program : {"A", "B"})
            for (int i = 1; i <= kEach; ++i)
                EXPECT_TRUE(rows.contains(QStringLiteral("%1 check %2||").arg(program).arg(i)))
                    << program << " check " << i;
    }
}

TEST_F(TwoProgramsCurrencyChecksTest, AStaleEditOrDeleteFindsItsCheckByNameOrIsRefusedAndNeverTouchesAnother) {
    struct Case {
        const char* pilot;
        // What the other program does between this one's read of "Line Check" and its save.
        std::function<void(OrvDatabase&, const QString&)> other;
        // My change to the check as I read it, saved; none: I delete it.
        std::function<void(PilotCurrencyCheck&)> myEdit;
        bool refused;
        // The rows as they should end, from the rows after the other program's work.
        std::function<void(QStringList&)> expected;
    };
    const auto deleteNamed = [](const char* name) {
        return [name](OrvDatabase& db, const QString& pilot) {
            db.Pilots().Item(pilot).CurrencyChecks()->Delete(CheckNamed(db, pilot, name));
        };
    };
    const auto replaceRow = [](const QString& from, const QString& to) {
        return [from, to](QStringList& rows) { rows[rows.indexOf(from)] = to; };
    };
    const auto addBaseCheck = [](OrvDatabase& db, const QString& pilot) {
        AddCheck(db, pilot, "Base Check", "theirs");
    };
    const auto removeMine = [](QStringList& rows) { rows.removeAll("Line Check||mine as read"); };
    const auto comment = [](PilotCurrencyCheck& check) { check.setComments("my comment"); };
    const auto commentAndExpiry = [](PilotCurrencyCheck& check) {
        check.setComments("my comment");
        check.setExpiryDate("31/12/2025");
    };
    const Case cases[] = {
        // The other program deleted my check: refused, nothing written.
        {"Ben", deleteNamed("Line Check"), commentAndExpiry, true, {}},
        {"Cleo", deleteNamed("Line Check"), {}, true, {}},
        // The other program's delete of an earlier check moved mine up a row.
        {"Dan", deleteNamed("Medical"), commentAndExpiry, false,
         replaceRow("Line Check||mine as read", "Line Check|31/12/2025|my comment")},
        {"Eve", deleteNamed("Medical"), {}, false, removeMine},
        // The other program's add after my check leaves it where it was.
        {"Finn", addBaseCheck, {}, false, removeMine},
        // The other program changed the expiry of my check: its field stays, mine goes over the comment.
        {"Gus",
         [](OrvDatabase& db, const QString& pilot) {
             PilotCurrencyCheck theirs = CheckNamed(db, pilot, "Line Check");
             theirs.setExpiryDate("30/06/2025");
             theirs.Save();
         },
         comment, false, replaceRow("Line Check|30/06/2025|mine as read", "Line Check|30/06/2025|my comment")},
        // The other program renamed my check: refused, though this program follows its own renames.
        {"Hal",
         [](OrvDatabase& db, const QString& pilot) {
             PilotCurrencyCheck theirs = CheckNamed(db, pilot, "Line Check");
             theirs.setName("Line Check 2");
             theirs.Save();
         },
         comment,
         true,
         {}},
    };
    for (const Case& c : cases) writePilot(c.pilot);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pilot);
        const QString pilot = c.pilot;
        AddCheck(db_, pilot, "Medical", "theirs as read");
        AddCheck(db_, pilot, "Line Check", "mine as read");
        AddCheck(db_, pilot, "Instrument Rating", "other as read");
        PilotCurrencyCheck mine = CheckNamed(db_, pilot, "Line Check");
        otherProgram([&](OrvDatabase& db) { c.other(db, pilot); });
        const QStringList afterOther = storedRows(pilot);
        const QByteArray config = readBytes(pilot + ".60C");

        const OrvError error = RaisedBy([&] {
            if (c.myEdit) {
                c.myEdit(mine);
                mine.Save();
            } else {
                db_.Pilots().Item(pilot).CurrencyChecks()->Delete(mine);
            }
        });
        if (c.refused) {
            EXPECT_EQ(error.number(), 70);
            EXPECT_EQ(error.description(),
                      QStringLiteral("Another program changed or deleted this currency check of pilot %1 after it "
                                     "was read, so it was not %2. Open the currency checks again to see them as "
                                     "they are now.")
                          .arg(pilot, c.myEdit ? "saved" : "deleted"));
            EXPECT_EQ(readBytes(pilot + ".60C"), config);
            continue;
        }
        EXPECT_EQ(error.number(), 0) << qPrintable(error.description());
        QStringList expected = afterOther;
        c.expected(expected);
        EXPECT_EQ(storedRows(pilot), expected);
    }
}

TEST_F(TwoProgramsCurrencyChecksTest, TwoWindowSavesEachAddingACheckKeepBothInEveryRound) {
    constexpr int kRounds = 10;
    for (int round = 1; round <= kRounds; ++round) {
        const QString pilot = QStringLiteral("Window%1").arg(round);
        SCOPED_TRACE(qPrintable(pilot));
        writePilot(pilot);
        const QStringList before = storedRows(pilot);
        faults::Pipe ready;
        faults::Pipe go;
        auto window = [&](const QString& program) {
            return faults::StartChild([&, program] {
                ready.closeRead();
                go.closeWrite();
                OrvDatabase db;
                db.OpenDatabase(folder_);
                std::vector<PilotCurrencyCheckListRow> list = ListAsRead(db, pilot);
                ready.send("x");
                go.waitByte();  // both have read before either saves
                list.push_back(NewRow(pilot, program + " Check", "from " + program));
                db.Pilots().Item(pilot).CurrencyChecks()->SaveAll(list, Serial(2024, 3, 15), std::nullopt);
            });
        };
        const pid_t first = window(QStringLiteral("A"));
        const pid_t second = window(QStringLiteral("B"));
        ready.closeWrite();
        ASSERT_TRUE(ready.waitByte());
        ASSERT_TRUE(ready.waitByte());
        go.closeWrite();
        EXPECT_EQ(faults::WaitChild(first), 0);
        EXPECT_EQ(faults::WaitChild(second), 0);

        const QStringList rows = storedRows(pilot);
        EXPECT_EQ(rows.mid(0, before.size()), before);
        EXPECT_EQ(rows.size(), before.size() + 2);
        EXPECT_TRUE(rows.contains("A Check||from A"));
        EXPECT_TRUE(rows.contains("B Check||from B"));
    }
}

TEST_F(TwoProgramsCurrencyChecksTest,
       AWindowSaveTakesTheOtherProgramsChangesAndRefusesByNameACheckItChangedThatIsGone) {
    struct Case {
        const char* pilot;
        // What the other program does after this one read the list.
        std::function<void(OrvDatabase&, const QString&)> other;
        // This window's change to its list (checks 5 "Line Check" and 6 "Night" as read).
        std::function<void(std::vector<PilotCurrencyCheckListRow>&)> mine;
        // The rows 5 on as they should end; empty when refused, naming "Line Check".
        QStringList expected;
    };
    const auto deleteLineCheck = [](OrvDatabase& db, const QString& pilot) {
        db.Pilots().Item(pilot).CurrencyChecks()->Delete(CheckNamed(db, pilot, "Line Check"));
    };
    const auto theyEdit = [](const char* name, const std::function<void(PilotCurrencyCheck&)>& edit) {
        return [name, edit](OrvDatabase& db, const QString& pilot) {
            PilotCurrencyCheck theirs = CheckNamed(db, pilot, name);
            edit(theirs);
            theirs.Save();
        };
    };
    const auto swapLineCheckAndNight = [](std::vector<PilotCurrencyCheckListRow>& list) {
        std::swap(list[4], list[5]);
        list[4].Moved = list[5].Moved = true;
    };
    const Case cases[] = {
        // A check deleted elsewhere that this window left alone is gone; the add takes the free row.
        {"Ben",
         deleteLineCheck,
         [](std::vector<PilotCurrencyCheckListRow>& list) { list.push_back(NewRow("Ben", "Winch", "added")); },
         {"Night||night", "Winch||added"}},
        // Edited or moved here but deleted elsewhere: refused by name.
        {"Cleo",
         deleteLineCheck,
         [](std::vector<PilotCurrencyCheckListRow>& list) { list[4].Check.setComments("my comment"); },
         {}},
        {"Dan", deleteLineCheck, swapLineCheckAndNight, {}},
        // Renamed elsewhere: the new name stays, this window's edit of another check lands on it.
        {"Eve",
         theyEdit("Line Check", [](PilotCurrencyCheck& c) { c.setName("Line Check 2"); }),
         [](std::vector<PilotCurrencyCheckListRow>& list) { list[5].Check.setExpiryDate("1/1/2026"); },
         {"Line Check 2||line", "Night|1/1/2026|night"}},
        // Both changed one check: each field changed keeps its change.
        {"Finn",
         theyEdit("Night", [](PilotCurrencyCheck& c) { c.setExpiryDate("30/06/2025"); }),
         [](std::vector<PilotCurrencyCheckListRow>& list) { list[5].Check.setComments("my comment"); },
         {"Line Check||line", "Night|30/06/2025|my comment"}},
        // A move here beside an add elsewhere: the moved checks change rows, the added one stays.
        {"Gus",
         [](OrvDatabase& db, const QString& pilot) { AddCheck(db, pilot, "Base Check", "theirs"); },
         swapLineCheckAndNight,
         {"Night||night", "Line Check||line", "Base Check||theirs"}},
    };
    for (const Case& c : cases) writePilot(c.pilot);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pilot);
        const QString pilot = c.pilot;
        AddCheck(db_, pilot, "Line Check", "line");
        AddCheck(db_, pilot, "Night", "night");
        std::vector<PilotCurrencyCheckListRow> list = ListAsRead(db_, pilot);
        ASSERT_EQ(list.size(), 6u);
        otherProgram([&](OrvDatabase& db) { c.other(db, pilot); });
        const QByteArray config = readBytes(pilot + ".60C");

        c.mine(list);
        const OrvError error = RaisedBy(
            [&] { db_.Pilots().Item(pilot).CurrencyChecks()->SaveAll(list, Serial(2024, 3, 15), std::nullopt); });
        if (c.expected.isEmpty()) {
            EXPECT_EQ(error.number(), 70);
            EXPECT_EQ(error.description(),
                      QStringLiteral("Another program changed or deleted the currency check \"Line Check\" of pilot "
                                     "%1 after it was read, so it was not saved. Open the currency checks again to "
                                     "see them as they are now.")
                          .arg(pilot));
            EXPECT_EQ(readBytes(pilot + ".60C"), config);
            continue;
        }
        EXPECT_EQ(error.number(), 0) << qPrintable(error.description());
        EXPECT_EQ(storedRows(pilot).mid(4), c.expected);
    }
}
