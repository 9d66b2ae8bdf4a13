// A pilot's currency checks: the rows of the configuration record they live in,
// adding, saving and deleting them, and the days due and alert levels of their
// expiry dates.
#include "AppErrors.h"
#include "FlightFolderFixture.h"
#include "PilotCurrencyCheck.h"

#include <cstring>

namespace {

constexpr int kCurrencyTable = 4407;  // 50 rows x 3 columns of 20 characters, column by column

// Rows and columns both count from 1, and a whole column is stored before the next one starts. Row
// 5, column 2 is at 4407 + (50 + 4) * 20 = 5487.
int CellOffset(int row, int column) { return kCurrencyTable + ((column - 1) * 50 + (row - 1)) * 20; }

// Returns the cell with its padding, so the expected text has to be padded too.
QString Cell(const QByteArray& config, int row, int column) {
    return QString::fromLatin1(config.mid(CellOffset(row, column), 20));
}

// The last argument makes leftJustified() cut longer text as well, so the result is exactly the
// given width.
QString Padded(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

// Writes the pilot but leaves open() to the tests, so that a test can put its own configuration in
// place first.
class CurrencyTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writePilot("Anna");
    }
    std::shared_ptr<PilotCurrencyChecks> checks() const { return db_.Pilots().Item("Anna").CurrencyChecks(); }
    // Adds and saves in one step; a check that must stay unsaved has to come from checks()->Add()
    // directly.
    PilotCurrencyCheck add(const QString& name, const QString& expiry = QString()) const {
        PilotCurrencyCheck check = checks()->Add(name);
        check.setExpiryDate(expiry);
        check.Save();
        return check;
    }
    QStringList names() {
        QStringList list;
        // Keeps the shared pointer alive for the whole loop. With checks() called inside the range
        // expression, the temporary pointer could be released before the first pass.
        const auto all = checks();
        for (const PilotCurrencyCheck& check : *all) list << check.Name();
        return list;
    }
};

}  // namespace

TEST_F(CurrencyTest, ANewPilotHasTheFourRequiredChecks) {
    open();
    EXPECT_EQ(names(), (QStringList{"Command Rating", "Medical Expiry", "Dangerous Goods", "Emergency Procedures"}));
    EXPECT_TRUE(checks()->Item(2).IsRequired());
    // Blanks around the name and its case are ignored, but the whole name must match, so "Command"
    // is not found.
    EXPECT_TRUE(checks()->Exists(" command rating "));
    EXPECT_FALSE(checks()->Exists("Command"));
    EXPECT_EQ(checks()->DaysWarning(), 21);
}

TEST_F(CurrencyTest, ASavedCheckFillsItsRowAndCommentAtTheirOffsets) {
    open();
    // Each text set here is longer than its field, except the expiry date, so the cut on saving is
    // seen too.
    PilotCurrencyCheck check = checks()->Add(QString(25, QLatin1Char('n')));
    check.setExpiryDate("1/7/2024");
    check.setCompletedDate("30/6/2023 and more text");
    check.setComments(QString(60, QLatin1Char('c')));
    check.Save();
    // The first row after the four required checks.
    EXPECT_EQ(check.Index(), 5);

    const QByteArray config = readBytes("Anna.60C");
    EXPECT_EQ(Cell(config, 5, 1), QString(20, QLatin1Char('n')));
    EXPECT_EQ(Cell(config, 5, 2), Padded("1/7/2024", 20));
    // Column 3 starts with the required mark, "0" for an added check, which leaves 19 characters
    // for the date. "30/6/2023 and more text" is therefore cut after "more ".
    EXPECT_EQ(Cell(config, 5, 3), Padded("030/6/2023 and more", 20));
    // Comments have a table of their own with 50 characters a row; row 5 starts at 7528 + 200 =
    // 7728.
    EXPECT_EQ(QString::fromLatin1(config.mid(7528 + 4 * 50, 50)), QString(50, QLatin1Char('c')));

    const PilotCurrencyCheck read = checks()->Item(5);
    EXPECT_EQ(read.Name(), QString(20, QLatin1Char('n')));
    // Reading takes off the mark and the padding again, so the caller sees neither.
    EXPECT_EQ(read.CompletedDate(), "30/6/2023 and more");
    EXPECT_FALSE(read.IsRequired());
    EXPECT_EQ(read.Comments(), QString(50, QLatin1Char('c')));
}

TEST_F(CurrencyTest, ItemAddressesRowsOneToCount) {
    open();
    add("Night Rating");
    add("Type Rating");
    EXPECT_EQ(checks()->Count(), 6);
    // Four required and two added checks make rows 1 to 6 valid; 0 and 7 are the nearest values
    // outside.
    for (int16_t bad : {int16_t(0), int16_t(7)}) {
        const OrvError e = RaisedBy([&] { checks()->Item(bad); });
        EXPECT_EQ(e.number(), AppError::InvalidIndex);
        EXPECT_EQ(e.description(), QStringLiteral("Invalid index: Currency Check: %1").arg(bad));
    }
}

TEST_F(CurrencyTest, DeletingMovesTheLaterRowsUpAndBlanksOnlyTheLastName) {
    open();
    add("Night Rating", "1/1/2025");
    add("Type Rating", "2/2/2025");
    // Row 6 moves up into row 5 together with its expiry date.
    checks()->Delete(checks()->Item(5));
    EXPECT_EQ(checks()->Count(), 5);
    EXPECT_EQ(checks()->Item(5).Name(), "Type Rating");
    EXPECT_EQ(checks()->Item(5).ExpiryDate(), "2/2/2025");
    const QByteArray config = readBytes("Anna.60C");
    // A blank name is what marks a row as free. The rest of row 6 keeps its old content, so the
    // expiry date now stands in the file twice, in rows 5 and 6.
    EXPECT_EQ(Cell(config, 6, 1), QString(20, QLatin1Char(' ')));
    EXPECT_EQ(Cell(config, 6, 2), Padded("2/2/2025", 20));

    const QByteArray before = readBytes("Anna.60C");
    // Row 2 is a required check, which cannot be deleted.
    const OrvError required = RaisedBy([&] { checks()->Delete(checks()->Item(2)); });
    EXPECT_EQ(required.number(), AppError::General);
    EXPECT_EQ(required.description(), "Currency Check: Medical Expiry cannot be deleted.");
    // A check that was never saved has no row to remove, so this does nothing and raises no error.
    // The comparison after it covers the refused deletion too.
    checks()->Delete(checks()->Add("never saved"));
    EXPECT_EQ(readBytes("Anna.60C"), before);
}

TEST_F(CurrencyTest, FiftyNamedRowsAreTheLimit) {
    open();
    // 45 added checks and the four required ones fill 49 rows, one short of the limit.
    for (int i = 5; i <= 49; ++i) add(QStringLiteral("Check %1").arg(i));
    EXPECT_TRUE(checks()->CanAdd());
    PilotCurrencyCheck last = checks()->Add("Check 50");
    EXPECT_EQ(last.Index(), 50);
    // CanAdd() turns false only now, since the row becomes taken by saving and not by Add().
    last.Save();
    EXPECT_FALSE(checks()->CanAdd());
    const OrvError full = RaisedBy([&] { checks()->Add("one more"); });
    EXPECT_EQ(full.number(), AppError::General);
    EXPECT_EQ(full.description(), "Cannot add an additional PilotCurrencyCheck the limit of 50 has been reached.");
}

TEST_F(CurrencyTest, ChecksAddedTogetherTakeTheirRowsWhenSavedAndNeedAName) {
    open();
    PilotCurrencyCheck first = checks()->Add("First");
    PilotCurrencyCheck second = checks()->Add("Second");
    // Neither is stored yet, so both are offered the same free row.
    EXPECT_EQ(first.Index(), second.Index());
    // Takes row 5 although it was added later. The other check must then go to row 6 instead of
    // overwriting it with the index it was first given.
    second.Save();
    first.Save();
    EXPECT_EQ(names().mid(4), (QStringList{"Second", "First"}));

    // Add() accepts a blank name and Save() refuses it. A stored blank name would mark the row as
    // free, and the check would be lost from the list.
    PilotCurrencyCheck blank = checks()->Add("  ");
    EXPECT_EQ(RaisedBy([&] { blank.Save(); }).number(), AppError::InvalidName);
    EXPECT_EQ(checks()->Count(), 6);
}

TEST_F(CurrencyTest, ANewCheckFillsAGapAnOlderFileLeftInsteadOfOverwritingTheRowAfterIt) {
    // Rows 1 to 4 hold the required checks, row 5 is blank and row 6 is named.
    writeConfig("Anna", [](PilotConfigRecord& config) {
        config.setCurrencyCheck(6, currencyColumnName, QStringLiteral("Night Rating"));
        config.setCurrencyCheck(6, currencyColumnExpiry, QStringLiteral("1/1/2025"));
    });
    open();
    // The count is 5 although the last named row is 6. Taking the row after the count would
    // overwrite "Night Rating", so a new check has to look for the first blank name, which is in
    // row 5.
    ASSERT_EQ(checks()->Count(), 5);
    add("Type Rating", "2/2/2025");

    const QByteArray config = readBytes("Anna.60C");
    EXPECT_EQ(Cell(config, 5, 1), Padded("Type Rating", 20));
    EXPECT_EQ(Cell(config, 6, 1), Padded("Night Rating", 20));
    EXPECT_EQ(Cell(config, 6, 2), Padded("1/1/2025", 20));
    EXPECT_EQ(names().mid(4), (QStringList{"Type Rating", "Night Rating"}));
}

TEST_F(CurrencyTest, DaysDueAndAlertLevelFollowTheExpiryDate) {
    open();
    const double work = Serial(2024, 7, 1);
    struct Case {
        const char* expiry;
        double workDate;
        int16_t daysDue;
        PilotCurrencyCheckAlertLevelEnum level;
    };
    // Dates are read day first, so "1/7/2024" is the work date itself, 1 July. With the 21 days of
    // warning, 0 to 21 days give Low and 22 gives None. A past date gives -1 and High whether it
    // is a day or years ago; -2 means the distance cannot be counted.
    const Case cases[] = {
        {"1/7/2024", work, 0, dbPilotCurrencyCheckAlertLow},
        {"2/07/24", work, 1, dbPilotCurrencyCheckAlertLow},
        {"30/6/2024", work, -1, dbPilotCurrencyCheckAlertHigh},
        {"1/1/2020", work, -1, dbPilotCurrencyCheckAlertHigh},
        {"22/7/2024", work, 21, dbPilotCurrencyCheckAlertLow},
        {"23-Jul-2024", work, 22, dbPilotCurrencyCheckAlertNone},
        {"Monday, 22 July 2024", work, 21, dbPilotCurrencyCheckAlertLow},
        {"23 July 2024", work, 22, dbPilotCurrencyCheckAlertNone},
        {"2024-07-23", work, 22, dbPilotCurrencyCheckAlertNone},
        // A time of day on the work date is kept: 8.5 days round to 8, 7.5 to 8.
        {"10/7/2024", work + 0.5, 8, dbPilotCurrencyCheckAlertLow},
        {"10/7/2024", work + 1.5, 8, dbPilotCurrencyCheckAlertLow},
        // 32,000 days or more away either way is beyond the count and drawn as High,
        // so a mistyped year shows (31,999 days ahead is still an ordinary count).
        {"10/2/2112", work, 31999, dbPilotCurrencyCheckAlertNone},
        {"11/2/2112", work, -2, dbPilotCurrencyCheckAlertHigh},
        {"1/1/2200", work, -2, dbPilotCurrencyCheckAlertHigh},
        {"21/11/1936", work, -1, dbPilotCurrencyCheckAlertHigh},
        {"20/11/1936", work, -2, dbPilotCurrencyCheckAlertHigh},
        {"1/1/1900", work, -2, dbPilotCurrencyCheckAlertHigh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiry);
        PilotCurrencyCheck check = checks()->Item(1);
        check.setExpiryDate(c.expiry);
        // Has to come before the questions below, because the days due are counted from the stored
        // text.
        check.Save();
        EXPECT_EQ(check.DaysDue(c.workDate), c.daysDue);
        EXPECT_EQ(check.AlertLevel(c.workDate), c.level);
        // The due list's one-pass answer is the same.
        const std::vector<PilotCurrencyCheckDue> due = checks()->DueChecks(c.workDate);
        // A check without an alert is left out of the due list, so the list may be empty or start
        // with another row; both are ruled out before front() is trusted to be row 1.
        const bool listed = !due.empty() && due.front().Check.Index() == 1;
        EXPECT_EQ(listed, c.level != dbPilotCurrencyCheckAlertNone);
        if (listed) {
            EXPECT_EQ(due.front().DaysDue, c.daysDue);
            EXPECT_EQ(due.front().AlertLevel, c.level);
            EXPECT_EQ(due.front().Check.Name(), "Command Rating");
        }
    }
}

TEST_F(CurrencyTest, AnExpiryThatIsNoDateLocksDaysDueAndRaisesNoAlert) {
    open();
    const double work = Serial(2024, 7, 1);
    // Beside plain text and a blank: a day that does not exist, a long date without a year, and a
    // date followed by a time.
    for (const char* text : {"N/A", "", "31/2/2024", "Monday, 1 July", "1/7/2024 10:00"}) {
        SCOPED_TRACE(text);
        PilotCurrencyCheck check = checks()->Item(1);
        check.setExpiryDate(text);
        check.Save();
        // The two questions answer differently for such a text: DaysDue() raises an error, while
        // AlertLevel() returns None. A caller that needs the number must be ready for the error.
        const OrvError locked = RaisedBy([&] { check.DaysDue(work); });
        EXPECT_EQ(locked.number(), AppError::Locked);
        EXPECT_EQ(locked.description(), "The Method/Property is locked");
        EXPECT_EQ(check.AlertLevel(work), dbPilotCurrencyCheckAlertNone);
    }
    // Only the stored text is counted: an unsaved date has none stored yet.
    PilotCurrencyCheck check = checks()->Item(1);
    check.setExpiryDate("5/7/2024");
    // Neither the 4 days to the new date nor the Locked error of the old text comes back. -2 is
    // also the answer for a date too far away, so the number alone does not tell the two apart.
    EXPECT_EQ(check.DaysDue(work), -2);
    EXPECT_EQ(check.AlertLevel(work), dbPilotCurrencyCheckAlertHigh);
    PilotCurrencyCheck fresh = checks()->Add("New");
    fresh.setExpiryDate("5/7/2024");
    EXPECT_EQ(fresh.DaysDue(work), -2);
}

TEST_F(CurrencyTest, LastUpdatedIsStoredInTheConfiguration) {
    open();
    // The setter stores the date by itself; no Save() follows, and the value is still there after
    // Refresh().
    checks()->setLastUpdated(Serial(2024, 3, 15));
    EXPECT_EQ(checks()->LastUpdated(), Serial(2024, 3, 15));
    db_.Refresh();
    EXPECT_EQ(checks()->LastUpdated(), Serial(2024, 3, 15));
}

TEST_F(CurrencyTest, SaveAllPutsMovedChecksIntoTheRowsOfTheirNewPlacesWithThoseRowsMarksInOneRewrite) {
    open();
    // Lands in row 5 and gets a completed date, so that the test can see whether the date travels
    // with the check or stays with the row.
    PilotCurrencyCheck night = checks()->Add("Night Rating");
    night.setCompletedDate("1/1/2024");
    night.Save();
    const QByteArray before = readBytes("Anna.60C");
    // Rows 1 and 5 change places, row 1 edited; a new check goes last.
    std::vector<PilotCurrencyCheckListRow> rows;
    // The place in this list is the row a check will be saved to: the check from row 5 goes to row
    // 1 and the one from row 1 to row 5. Those two are flagged as moved.
    for (int16_t slot : {int16_t(5), int16_t(2), int16_t(3), int16_t(4), int16_t(1)})
        rows.push_back(PilotCurrencyCheckListRow{checks()->Item(slot), slot == 1 || slot == 5});
    // Edits "Night Rating", now first in the list; the new date and comment must arrive in row 1
    // with it.
    rows[0].Check.setExpiryDate("1/7/2024");
    rows[0].Check.setComments("moved up");
    rows.push_back(PilotCurrencyCheckListRow{checks()->Add("IFR Renewal"), false});
    // Takes the list, the last-updated date and the pilot's remarks together, and no check is
    // saved on its own.
    checks()->SaveAll(rows, Serial(2024, 3, 15), "Pilot remarks");

    const QByteArray after = readBytes("Anna.60C");
    ASSERT_EQ(after.size(), before.size());
    // Each row keeps its required mark and completed date, whatever check moves into it.
    EXPECT_EQ(Cell(after, 1, 1), Padded("Night Rating", 20));
    EXPECT_EQ(Cell(after, 1, 2), Padded("1/7/2024", 20));
    // The mark "1" and the blank completed date belong to row 1 and stay there. Likewise "Command
    // Rating" in row 5 finds the mark "0" and the date "Night Rating" had.
    EXPECT_EQ(Cell(after, 1, 3), Padded("1", 20));
    EXPECT_EQ(Cell(after, 5, 1), Padded("Command Rating", 20));
    EXPECT_EQ(Cell(after, 5, 3), Padded("01/1/2024", 20));
    EXPECT_EQ(Cell(after, 6, 1), Padded("IFR Renewal", 20));
    EXPECT_EQ(Cell(after, 6, 3), Padded("0", 20));
    EXPECT_EQ(QString::fromLatin1(after.mid(7528, 50)), Padded("moved up", 50));
    double lastUpdated = 0;
    // Copies the eight bytes into a double, since reading them through a cast pointer would break
    // the aliasing rules.
    std::memcpy(&lastUpdated, after.constData() + 48, 8);
    EXPECT_EQ(lastUpdated, Serial(2024, 3, 15));
    EXPECT_EQ(QString::fromLatin1(after.mid(1196, 13)), "Pilot remarks");
    // Nothing else of either record moved.
    QByteArray expected = before;
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 3; ++column)
            expected.replace(CellOffset(row, column), 20, after.mid(CellOffset(row, column), 20));
    expected.replace(7528, qsizetype{6} * 50, after.mid(7528, qsizetype{6} * 50));
    expected.replace(48, 8, after.mid(48, 8));
    expected.replace(1196, 400, after.mid(1196, 400));
    EXPECT_EQ(after, expected);
    // The mark stays with the row, so "Night Rating" has become a required check and "Command
    // Rating" no longer is one.
    EXPECT_TRUE(checks()->Item(1).IsRequired());
    EXPECT_FALSE(checks()->Item(5).IsRequired());
    // The list now holds the checks as stored, in their rows.
    QStringList stored;
    // SaveAll() brings the caller's own list up to date: the index follows the new row and the
    // moved flag is cleared, so the same list can be edited and saved again.
    for (const PilotCurrencyCheckListRow& row : rows)
        stored << QStringLiteral("%1 %2 %3").arg(row.Check.Index()).arg(row.Check.Name()).arg(row.Moved);
    EXPECT_EQ(stored, (QStringList{"1 Night Rating 0", "2 Medical Expiry 0", "3 Dangerous Goods 0",
                                   "4 Emergency Procedures 0", "5 Command Rating 0", "6 IFR Renewal 0"}));
}

TEST_F(CurrencyTest, SaveAllRefusesABlankNameBeforeWritingAnything) {
    open();
    const QByteArray before = readBytes("Anna.60C");
    std::vector<PilotCurrencyCheckListRow> rows{{checks()->Item(1), false}, {checks()->Item(2), false}};
    // A valid change in the row ahead of the blank name. If names were looked at while writing,
    // this date would already be in the file when the error is raised.
    rows[0].Check.setExpiryDate("1/7/2024");
    rows[1].Check.setName("   ");
    const OrvError e = RaisedBy([&] { checks()->SaveAll(rows, Serial(2024, 3, 15), "x"); });
    EXPECT_EQ(e.number(), AppError::InvalidName);
    EXPECT_EQ(readBytes("Anna.60C"), before);
    EXPECT_EQ(checks()->Item(1).ExpiryDate().trimmed(), "");
}

TEST_F(CurrencyTest, ASnapshotIsSavedOverWhatAnotherObjectOfThisProgramWroteSince) {
    struct Case {
        const char* what;
        // What another object of this program does to "Night Rating" after mine was read.
        std::function<void(PilotCurrencyCheck&)> other;
        // My change; the row 5 that should result ("name|expiry|comments"), or empty when refused.
        std::function<void(PilotCurrencyCheck&)> mine;
        QString expected;
    };
    // Saving writes the fields changed in this object and leaves the others as they are stored
    // now. In the first case the other object's expiry date survives next to my comment; when both
    // rename the check, the later save wins. An older snapshot must also find its row after the
    // name in it has changed, even twice.
    const Case cases[] = {
        {"changed the expiry", [](PilotCurrencyCheck& c) { c.setExpiryDate("2/2/2025"); },
         [](PilotCurrencyCheck& c) { c.setComments("mine"); }, "Night Rating|2/2/2025|mine"},
        {"renamed it", [](PilotCurrencyCheck& c) { c.setName("Night VFR"); },
         [](PilotCurrencyCheck& c) { c.setComments("mine"); }, "Night VFR|1/1/2025|mine"},
        {"renamed it twice",
         [](PilotCurrencyCheck& c) {
             c.setName("Night VFR");
             // Stores the first new name, so the row goes through two renames before the older
             // snapshot is saved.
             c.Save();
             c.setName("Night IFR");
         },
         [](PilotCurrencyCheck& c) { c.setExpiryDate("3/3/2026"); }, "Night IFR|3/3/2026|"},
        {"renamed it, mine renames it too", [](PilotCurrencyCheck& c) { c.setName("Night VFR"); },
         [](PilotCurrencyCheck& c) { c.setName("Night Rating 2"); }, "Night Rating 2|1/1/2025|"},
    };
    open();
    add("Night Rating", "1/1/2025");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both objects are read before either one is saved, which leaves this one out of date once
        // the other is stored.
        PilotCurrencyCheck mine = checks()->Item(5);
        PilotCurrencyCheck other = checks()->Item(5);
        c.other(other);
        other.Save();
        c.mine(mine);
        // A number of 0 means that nothing was raised.
        EXPECT_EQ(RaisedBy([&] { mine.Save(); }).number(), 0);
        const PilotCurrencyCheck row = checks()->Item(5);
        EXPECT_EQ(row.Name() + u'|' + row.ExpiryDate() + u'|' + row.Comments(), c.expected);
        EXPECT_EQ(checks()->Count(), 5);
        // Back as it was for the next case.
        PilotCurrencyCheck reset = checks()->Item(5);
        reset.setName("Night Rating");
        reset.setExpiryDate("1/1/2025");
        reset.setComments("");
        reset.Save();
    }
    // A check this program deleted through another object is not written into the row after it.
    add("Type Rating", "2/2/2025");
    PilotCurrencyCheck mine = checks()->Item(5);
    // "Type Rating" moves up into row 5, the row the older object still points to. Saving by index
    // alone would put the comment on the wrong check.
    checks()->Delete(checks()->Item(5));
    const QByteArray before = readBytes("Anna.60C");
    mine.setComments("mine");
    // The name in row 5 differs from the one read, as after a rename, but here the check is gone.
    // Save() has to tell the two apart: it refuses, names the check it was looking for and leaves
    // the file unchanged.
    const OrvError gone = RaisedBy([&] { mine.Save(); });
    EXPECT_EQ(gone.number(), AppError::ObjectDoesNotExist);
    EXPECT_EQ(gone.description(), "Object does not exist Currency Check: Night Rating");
    EXPECT_EQ(readBytes("Anna.60C"), before);
}
