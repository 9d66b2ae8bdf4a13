// Saving many logbook entries at once: the same files, entries and day figures as
// saving them one after the other, with the ".60L" replaced only once.
#include "AppErrors.h"
#include "FlightFolderFixture.h"
#include "PilotLogbook.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <tuple>

namespace {

const double kMarch1 = Serial(2024, 3, 1);
const double kMarch2 = Serial(2024, 3, 2);
const double kMarch3 = Serial(2024, 3, 3);
// The starting logbook has no entry on this date, so a batch that uses it has to begin a new one.
const double kMarch4 = Serial(2024, 3, 4);

// The same logbook for every pilot of these tests, entries of one date apart in the file.
const std::vector<EntryRow> kStartingLogbook = {
    {.date = kMarch1, .index = 1, .commandDay = 1.0f, .details = "a"},
    {.date = kMarch1, .index = 2, .commandDay = 2.0f, .coPilotNight = 0.3f, .details = "b"},
    {.date = kMarch2, .index = 1, .commandDay = 1.5f, .details = "d"},
    {.date = kMarch1, .index = 3, .commandDay = 0.5f, .instrumentFlight = 0.2f, .details = "c"},
    {.date = kMarch3, .index = 1, .dualDay = 0.8f, .instrumentGround = 1.0f, .details = "e"},
};

// One entry of a batch: a stored entry fetched by date and index (index 0: a new
// entry added on that date), changed, and saved under saveDate.
struct Step {
    double fetchDate = 0;
    int16_t fetchIndex = 0;
    double saveDate = 0;
    // Overwrites the stored hours even when a step is only meant to move an entry, so such a step
    // repeats the old value.
    float commandDay = 0;
    const char* details = "";
    // Left at 0, this clears the stored figure. The step that moves "e" therefore passes 1.0 to
    // take its ground hour along.
    float instrumentGround = 0;
    // Counts from 0 and must name a step further up the list, as only those have an object yet.
    // The other fields of such a step are ignored.
    int again = -1;  // saves the object of that earlier step once more instead
};

struct BatchCase {
    // Becomes part of the test's name, so it has to be unique among the cases and made only of
    // letters, digits and underscores.
    const char* name;
    std::vector<Step> steps;
};
// GoogleTest finds this overload through the argument's type and prints the case by name instead
// of dumping its bytes.
void PrintTo(const BatchCase& batch, std::ostream* out) { *out << batch.name; }

QByteArray EntriesBytes(const std::vector<EntryRow>& rows) {
    QByteArray bytes;
    // Records have no separator or header, so a logbook file is simply its rows joined in file
    // order.
    for (const EntryRow& row : rows) bytes += EntryBytes(row);
    return bytes;
}

// What a handed-back entry says about itself.
using EntryIdentity = std::tuple<double, int16_t, bool, double, int16_t>;
EntryIdentity IdentityOf(const PilotLogbookEntry& entry) {
    // The stored key is the date and index the entry has in the file, while TheDate may already be
    // changed. An entry of March 1 about to move shows March 2 and a key of March 1. Without a key
    // the last two values are 0 and the flag tells the cases apart.
    const auto& key = entry.storedKey();
    return {entry.TheDate(), entry.Index(), key.has_value(), key ? key->date : 0.0, key ? key->index : int16_t(0)};
}

// Names of the folder's files changed in place, created or renamed onto, as the kernel reports them.
class FolderChanges {
public:
    // Non-blocking, so that take() ends when no event is waiting instead of hanging until the next
    // change.
    explicit FolderChanges(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.toLocal8Bit().constData(), IN_MODIFY | IN_CREATE | IN_MOVED_TO);
    }
    // Closing the descriptor also removes its watch.
    ~FolderChanges() {
        if (fd_ >= 0) close(fd_);
    }
    bool watching() const { return fd_ >= 0; }
    // The events since the last call, as (mask, name).
    std::vector<std::pair<uint32_t, QString>> take() {
        std::vector<std::pair<uint32_t, QString>> events;
        // The kernel returns only whole events and fails if the next one does not fit, so the
        // buffer is far larger than one event with the longest file name. The alignment is needed
        // for the cast below.
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Keeps only the watched bits, so that a mask can be compared directly with a
                // constant such as IN_MOVED_TO.
                events.emplace_back(event->mask & (IN_MODIFY | IN_CREATE | IN_MOVED_TO),
                                    event->len ? QString::fromLocal8Bit(event->name) : QString());
                // Events vary in length: the name follows the fixed part, and len includes its
                // padding, so this lands exactly on the next event.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    }
    std::vector<uint32_t> takeFor(const QString& name) {
        std::vector<uint32_t> masks;
        // Empties the whole queue, so events of other files are lost to later calls as well.
        for (const auto& [mask, eventName] : take())
            if (eventName == name) masks.push_back(mask);
        return masks;
    }

private:
    int fd_;
};

class LogbookBatchSaveTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}});
    }
    PilotLogbook logbook(const QString& pilot) const { return *db_.Pilots().Item(pilot).Logbook(); }
    // A pilot with the starting logbook and days whose figures agree with it.
    void writeLoggedPilot(const QString& pilot) const {
        writePilot(pilot, kStartingLogbook);
        // The figures are the sums of the starting entries in tenths. March 1 has 1.0 + 2.0 + 0.3
        // + 0.5 = 3.8 hours, stored as 38, with 0.3 by night and 0.2 on instruments. If they
        // disagreed, a recomputed day would change for reasons other than the batch.
        writeDays(
            pilot,
            {Day(Serial(2024, 1, 1)),
             Day(kMarch1, {{dayFieldFlightTime, 38}, {dayFieldNightFlightTime, 3}, {dayFieldInstrumentFlightTime, 2}}),
             Day(kMarch2, {{dayFieldFlightTime, 15}}),
             Day(kMarch3, {{dayFieldFlightTime, 8}}, {{dayExtInstrumentGround, 10}})});
    }

    // The step's entry objects, all fetched and changed before any is saved, and
    // the order to save them in.
    struct Prepared {
        std::vector<PilotLogbookEntry> objects;
        // Points into objects and may name one object twice. The pointers survive moving the
        // struct, which keeps the vector's storage, but not adding to objects.
        std::vector<PilotLogbookEntry*> order;
    };
    Prepared prepare(const QString& pilot, const std::vector<Step>& steps) const {
        Prepared prepared;
        std::vector<size_t> objectOfStep;
        for (const Step& step : steps) {
            if (step.again >= 0) {
                // Reuses the earlier step's object. For the steps new, moved, {.again = 0} the
                // list becomes 0, 1, 0: two objects, saved in three turns.
                objectOfStep.push_back(objectOfStep[static_cast<size_t>(step.again)]);
                continue;
            }
            const PilotLogbookDay day = logbook(pilot).Item(step.fetchDate);
            // Every step sees the logbook as it was before the batch, so its index is the starting
            // one, even if an earlier step will renumber that date when saved.
            PilotLogbookEntry entry = step.fetchIndex == 0 ? day.Add() : day.Item(step.fetchIndex);
            entry.setTheDate(step.saveDate);
            entry.Command().Day = step.commandDay;
            entry.setInstrumentGround(step.instrumentGround);
            entry.setDetails(QString::fromLatin1(step.details));
            prepared.objects.push_back(entry);
            objectOfStep.push_back(prepared.objects.size() - 1);
        }
        // Addresses are taken only now, after the last push_back, because a growing vector moves
        // its elements and would leave earlier pointers dangling.
        for (size_t k : objectOfStep) prepared.order.push_back(&prepared.objects[k]);
        return prepared;
    }
    // The entries of each date through the library, as (index, details, command day).
    std::vector<std::tuple<double, int16_t, QString, float>> listing(const QString& pilot) const {
        std::vector<std::tuple<double, int16_t, QString, float>> rows;
        // Covers all the dates the steps use. An entry that ended up on any other date would not
        // be listed, but would still show in the comparison of the files.
        for (double date : {kMarch1, kMarch2, kMarch3, kMarch4}) {
            const PilotLogbookDay day = logbook(pilot).Item(date);
            for (int16_t i = 1; i <= day.Count(); ++i) {
                const PilotLogbookEntry entry = day.Item(i);
                rows.emplace_back(date, i, entry.Details(), entry.Command().Day);
            }
        }
        return rows;
    }
};

class BatchMatchesRowByRow : public LogbookBatchSaveTest, public ::testing::WithParamInterface<BatchCase> {};

}  // namespace

TEST_P(BatchMatchesRowByRow, TheFilesAndEntriesEqualThoseOfSavingEachInTurn) {
    writeLoggedPilot("Anna");
    writeLoggedPilot("Bert");
    open();
    // Both pilots start with equal files and get equal steps, so any later difference comes from
    // the way of saving.
    Prepared rowByRow = prepare("Anna", GetParam().steps);
    Prepared batched = prepare("Bert", GetParam().steps);
    for (PilotLogbookEntry* entry : rowByRow.order) entry->Save();
    logbook("Bert").SaveEntries(batched.order);

    // Guards against an empty success: if neither way of saving wrote anything, the comparisons
    // below would hold as well.
    EXPECT_NE(readBytes("Anna.60L"), EntriesBytes(kStartingLogbook));
    EXPECT_EQ(readBytes("Bert.60L"), readBytes("Anna.60L"));
    EXPECT_EQ(readBytes("Bert.60D"), readBytes("Anna.60D"));
    // The objects must also know their new place, or a later save or delete with them would act on
    // another record.
    for (size_t k = 0; k < rowByRow.objects.size(); ++k)
        EXPECT_EQ(IdentityOf(batched.objects[k]), IdentityOf(rowByRow.objects[k])) << "object " << k;
    const auto listed = listing("Bert");
    EXPECT_EQ(listed, listing("Anna"));
    // The cache the batch left is what the file holds.
    open();
    // Reopening reads the files afresh, so the list from before is now checked against the disk.
    EXPECT_EQ(listing("Bert"), listed);
}

// In NewEditedMovedAndTwoNewOnOneDate, March 1 starts as a, b, c and "new a" joins as 4. When "a"
// moves to March 2, the rest become 1 to 3, and "e moved" then arrives as 4. March 1 ends as b2,
// c, new a, e moved, so the batch has to number each row after the effects of those in front of
// it.
INSTANTIATE_TEST_SUITE_P(
    LogbookBatchSave, BatchMatchesRowByRow,
    ::testing::Values(
        BatchCase{
            "EditsInPlace",
            {{kMarch1, 1, kMarch1, 3.0f, "a2"}, {kMarch2, 1, kMarch2, 0.7f, "d2"}, {kMarch1, 3, kMarch1, 1.1f, "c2"}}},
        BatchCase{"NewEntriesTwoOnOneDate",
                  {{kMarch2, 0, kMarch2, 1.0f, "new d"},
                   {kMarch4, 0, kMarch4, 2.0f, "new x"},
                   {kMarch2, 0, kMarch2, 0.4f, "new d2"}}},
        BatchCase{"NewEditedMovedAndTwoNewOnOneDate",
                  {{kMarch1, 0, kMarch1, 0.9f, "new a"},
                   {kMarch1, 2, kMarch1, 2.2f, "b2"},
                   {kMarch1, 1, kMarch2, 1.0f, "a moved"},
                   {kMarch4, 0, kMarch4, 1.2f, "new x"},
                   {kMarch4, 0, kMarch4, 0.6f, "new y"},
                   {kMarch2, 1, kMarch2, 1.7f, "d2"},
                   {kMarch3, 1, kMarch1, 0.3f, "e moved", 1.0f}}},
        BatchCase{"AMovedEntrySavedAgainUpdatesItsNewRecord",
                  {{kMarch2, 1, kMarch1, 1.5f, "d to 1"}, {kMarch1, 0, kMarch1, 0.5f, "new"}, {.again = 0}}},
        BatchCase{"AnEntryListedTwiceIsAddedOnceThenSavedOverItself",
                  {{kMarch3, 0, kMarch3, 0.7f, "twice"}, {kMarch1, 3, kMarch4, 0.5f, "c moved"}, {.again = 0}}}),
    [](const ::testing::TestParamInfo<BatchCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(LogbookBatchSaveTest, ABatchReplacesTheLogbookFileOnceWhateverItChanges) {
    writeLoggedPilot("Anna");
    writeLoggedPilot("Bert");
    open();
    // Created after open(), so that writing the test's own files is not counted.
    FolderChanges changes(folder_);
    ASSERT_TRUE(changes.watching());

    // An empty batch must not touch any file, not even to write the same content again.
    logbook("Bert").SaveEntries({});
    EXPECT_TRUE(changes.take().empty());

    // The first batch only edits records in place. The second also adds and moves entries, which
    // changes the number and order of records but must still cost a single replacement.
    const std::vector<std::vector<Step>> batches = {
        {{kMarch1, 1, kMarch1, 3.0f, "a2"}, {kMarch2, 1, kMarch2, 0.7f, "d2"}},
        {{kMarch1, 0, kMarch1, 0.9f, "new"}, {kMarch1, 2, kMarch3, 2.2f, "b moved"}, {kMarch4, 0, kMarch4, 1.0f, "x"}},
    };
    for (const std::vector<Step>& steps : batches) {
        Prepared prepared = prepare("Bert", steps);
        logbook("Bert").SaveEntries(prepared.order);
        // A single IN_MOVED_TO means that a finished file was renamed onto the logbook. Writing
        // into it directly would show up as IN_MODIFY, and a second replacement as a second event.
        EXPECT_EQ(changes.takeFor("Bert.60L"), std::vector<uint32_t>{IN_MOVED_TO});
    }
    // Saved one at a time, the same changes reach the file once per entry.
    Prepared prepared = prepare("Anna", batches[0]);
    for (PilotLogbookEntry* entry : prepared.order) entry->Save();
    EXPECT_EQ(changes.takeFor("Anna.60L").size(), 2u);
}

TEST_F(LogbookBatchSaveTest, ABatchWithOneEntryItCannotSaveWritesNothing) {
    writeLoggedPilot("Anna");
    writeLoggedPilot("Bert");
    open();
    const PilotLogbookEntry ofAnna = logbook("Anna").Item(kMarch1).Item(1);
    struct BadEntry {
        const char* what;
        int32_t error;
        // Builds the entry anew when called. An empty result stands for a null pointer in the
        // batch.
        std::function<std::optional<PilotLogbookEntry>()> make;
    };
    const std::vector<BadEntry> bad = {
        {"a date out of range", AppError::InvalidArgument,
         [&] {
             PilotLogbookEntry entry = logbook("Bert").Item(kMarch2).Add();
             entry.setTheDate(5e6);
             return std::optional(entry);
         }},
        {"another pilot's entry", AppError::InvalidArgument, [&] { return std::optional(ofAnna); }},
        {"no entry at all", AppError::ObjectIsNothing, [] { return std::optional<PilotLogbookEntry>(); }},
    };
    const QByteArray logbookBefore = readBytes("Bert.60L");
    const QByteArray daysBefore = readBytes("Bert.60D");
    const auto listedBefore = listing("Bert");
    for (const BadEntry& b : bad) {
        SCOPED_TRACE(b.what);
        // Prepared again for each bad entry, which works because the failed round before must have
        // left the logbook as it was. The steps cover adding, editing and moving.
        Prepared prepared = prepare("Bert", {{kMarch4, 0, kMarch4, 1.0f, "new"},
                                             {kMarch1, 2, kMarch1, 2.5f, "b2"},
                                             {kMarch1, 1, kMarch2, 1.0f, "a moved"}});
        // Has to stay alive until after SaveEntries, as the list below holds its address.
        std::optional<PilotLogbookEntry> badEntry = b.make();
        std::vector<PilotLogbookEntry*> order = prepared.order;
        // Goes in as the third of four, so there are good entries on both sides. Had the batch
        // saved entries as it went, the first two would already be in the file when the error
        // came.
        order.insert(order.begin() + 2, badEntry ? &*badEntry : nullptr);
        // These are the added and the moved entry, the two whose date, index or key a successful
        // save would change. The edited one keeps its identity either way.
        const std::vector<EntryIdentity> identities = {IdentityOf(prepared.objects[0]),
                                                       IdentityOf(prepared.objects[2])};

        EXPECT_EQ(RaisedBy([&] { logbook("Bert").SaveEntries(order); }).number(), b.error);
        EXPECT_EQ(readBytes("Bert.60L"), logbookBefore);
        EXPECT_EQ(readBytes("Bert.60D"), daysBefore);
        EXPECT_EQ(listing("Bert"), listedBefore);
        EXPECT_EQ(IdentityOf(prepared.objects[0]), identities[0]);
        EXPECT_EQ(IdentityOf(prepared.objects[2]), identities[1]);
    }
}

TEST_F(LogbookBatchSaveTest, ADayThatRefusesItsFiguresStopsTheDayUpdatesAfterTheFileWasWritten) {
    writeLoggedPilot("Bert");
    open();
    // March 3 already holds 1 hour of instrument ground; 24 more is refused by its day.
    Prepared prepared = prepare("Bert", {{kMarch2, 1, kMarch2, 2.0f, "d2"},
                                         {kMarch3, 0, kMarch3, 0.5f, "too much ground", 24.0f},
                                         {kMarch4, 0, kMarch4, 1.0f, "x"}});
    // The entry's 24.0 hours and the 1.0 already there make 25 on one day. Unlike the errors
    // above, this one comes only when the day is updated, after the logbook has been replaced.
    const OrvError refused = RaisedBy([&] { logbook("Bert").SaveEntries(prepared.order); });
    EXPECT_EQ(refused.number(), AppError::InvalidArgument);

    // The batch edits one record and adds two, so 5 becomes 7 in spite of the error.
    EXPECT_EQ(storedEntries("Bert").size(), kStartingLogbook.size() + 2);
    EXPECT_EQ(logbook("Bert").Item(kMarch3).Count(), 2);
    EXPECT_EQ(logbook("Bert").Item(kMarch4).Count(), 1);
    EXPECT_EQ(prepared.objects[1].Index(), 2);
    // Days are brought in line in row order, up to the one that refused.
    EXPECT_EQ(storedDay("Bert", kMarch2).field(dayFieldFlightTime), 20);
    EXPECT_EQ(storedDay("Bert", kMarch3).extension(dayExtInstrumentGround), 10);
    // The entry is in the logbook, but its day came after the refused one and was not reached.
    EXPECT_EQ(storedDay("Bert", kMarch4).field(dayFieldFlightTime), 0);

    // Corrected and saved again, the same records are updated and every day follows.
    prepared.objects[1].setInstrumentGround(2.0f);
    // The same list can be passed again because the objects were tied to their records before the
    // error. No entry is added twice, and the count stays at 7.
    logbook("Bert").SaveEntries(prepared.order);
    EXPECT_EQ(storedEntries("Bert").size(), kStartingLogbook.size() + 2);
    // The stored 1.0 and the corrected 2.0 hours make 3.0. March 4, left out the first time, gets
    // its 1.0 hour now as well.
    EXPECT_EQ(storedDay("Bert", kMarch3).extension(dayExtInstrumentGround), 30);
    EXPECT_EQ(storedDay("Bert", kMarch4).field(dayFieldFlightTime), 10);
}
