// The pilot configuration file: defaults, the load's fix-ups and upgrades of
// older files, the two writers, passwords and the last-entry date.
#include "CipherKeys.h"
#include "OrvError.h"
#include "PilotConfig.h"
#include "PilotFileFixtures.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// Files are built and checked as raw bytes at fixed offsets, because a getter and a setter that
// agree on a wrong place would still pass a test that used only the two of them.
class PilotConfigTest : public ::testing::Test {
protected:
    // Jones is a pilot of the folder: a configuration is saved only while its day file is there.
    PilotConfigTest() { writeFile(data.path(QStringLiteral("Jones.60D")), QByteArray()); }

    DataFolderFixture data;
    QString configFile() const { return data.path(QStringLiteral("Jones.60C")); }

    PilotConfigRecord load() const {
        PilotConfigRecord record;
        LoadPilotConfig(QStringLiteral("Jones"), record);
        return record;
    }
    // Column c of currency row r: 20-byte cells, 50 rows per column, from 4407.
    static QByteArray currencyCell(const QByteArray& record, int r, int c) {
        // The table lies column by column: row 5 of column 2 starts at 4407 + (50 + 4) * 20 =
        // 5487. Three columns end at 7407, where CurrencyCheckCount begins.
        return record.mid(4407 + ((c - 1) * 50 + (r - 1)) * 20, 20);
    }
    static QByteArray oldCurrencyCell(const QByteArray& record, int r, int c) {
        // The same order with 25 rows to a column: row 3 of column 3 starts at 1764 + (50 + 2) *
        // 20 = 2804, and three columns end at 3264, at OldCurrencyCheckCount.
        return record.mid(1764 + ((c - 1) * 25 + (r - 1)) * 20, 20);
    }
    static QByteArray text(const char* value, int width) {
        // A text that was set is padded with spaces and one never set is zeros; the tests tell the
        // two apart. The value must fit the width, or replace() makes the result longer than the
        // field.
        QByteArray bytes(width, ' ');
        bytes.replace(0, static_cast<int>(qstrlen(value)), value);
        return bytes;
    }
    // A record written by the current version: nothing left for the load to fix.
    static QByteArray currentRecord() {
        QByteArray bytes(7528, '\0');
        put16(bytes, 1596, 2);                                                 // DefaultAircraft
        putDouble(bytes, 3456, 40000);                                         // CreationDate
        put16(bytes, 1754, 14);                                                // CurrencyAdvanceDays
        put16(bytes, 3264, 4);                                                 // OldCurrencyCheckCount
        put16(bytes, 7407, 4);                                                 // CurrencyCheckCount
        put16(bytes, 7526, -1);                                                // CurrencyChecksUpgraded
        put16(bytes, 3298, 6);                                                 // ConfigVersion
        putText(bytes, 48 + 1088, 20, "1234.5");                               // OldTexts(1), ignored once upgraded
        // These four bytes lie between OldCurrencyCheckCount and the password at 3270. They are
        // not zero, so that a load or save that dropped them shows up in the byte comparison.
        for (int i = 3266; i < 3270; ++i) bytes[i] = static_cast<char>(0xEE);  // reserved bytes survive
        return bytes;
    }
};

TEST_F(PilotConfigTest, AMissingFileGivesTheDefaultsOfANewPilotAndCreatesNothing) {
    const QByteArray bytes = load().toBytes();
    EXPECT_FALSE(QFile::exists(configFile()));

    struct Int16Field {
        int offset;
        int16_t value;
    };
    // Both row counts are 4, to match the four required checks below, and CurrencyChecksUpgraded
    // is already -1 although ConfigVersion is still 0.
    for (const Int16Field& f : {Int16Field{0, 0}, Int16Field{2, 0}, Int16Field{4, 90}, Int16Field{6, 1000},
                                Int16Field{8, 0}, Int16Field{10, 100}, Int16Field{12, 0}, Int16Field{22, 28},
                                Int16Field{1596, 1}, Int16Field{1754, 21}, Int16Field{3264, 4}, Int16Field{3298, 0},
                                Int16Field{3302, 2300}, Int16Field{3304, 0}, Int16Field{7407, 4}, Int16Field{7526, -1}})
        EXPECT_EQ(get16(bytes, f.offset), f.value) << "offset " << f.offset;
    EXPECT_EQ(bytes.mid(24, 3), QByteArray("RST"));
    EXPECT_EQ(static_cast<uint8_t>(bytes[27]), 1);
    EXPECT_EQ(bytes.mid(28, 10), text("RNAV", 10));
    EXPECT_EQ(bytes.mid(38, 10), text("", 10));
    EXPECT_DOUBLE_EQ(getDouble(bytes, 1756), 23.0 / 24.0);
    EXPECT_EQ(getDouble(bytes, 3456), DataFolderFixture::today());
    EXPECT_EQ(static_cast<uint8_t>(bytes[4406]), 1);
    EXPECT_EQ(bytes.mid(3270, 20), QByteArray(20, '\0'));  // no password

    const char* required[] = {"Command Rating", "Medical Expiry", "Dangerous Goods", "Emergency Procedures"};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(currencyCell(bytes, r, 1), text(required[r - 1], 20));
        EXPECT_EQ(currencyCell(bytes, r, 2), QByteArray(20, '\0'));  // the never-set date texts
        EXPECT_EQ(currencyCell(bytes, r, 3), text("1", 20));
    }
    EXPECT_EQ(currencyCell(bytes, 5, 1), QByteArray(20, '\0'));
}

// A length of zero has to lead to the defaults of a new pilot and not to a record of zeros, which
// would allow 0 flight hours where the default is 1000.
TEST_F(PilotConfigTest, AnEmptyFileCountsAsMissingAndStaysEmpty) {
    writeFile(configFile(), QByteArray());
    const PilotConfigRecord record = load();
    EXPECT_EQ(record.MaxFlightHours(4), 1000);
    EXPECT_EQ(record.DutyCalculationMethod(), QStringLiteral("RST"));
    EXPECT_EQ(QFileInfo(configFile()).size(), 0);
}

TEST_F(PilotConfigTest, AShortFileReadsWhatItHoldsAndZerosPastItsEnd) {
    const QByteArray whole = currentRecord();
    // The cut falls just after ConfigVersion (3298 + 2 = 3300), so the date at 3456, the currency
    // table at 4407 and the flag at 7526 all read as zeros. The fix-ups then work on those zeros:
    // the date becomes today, and the old row count of 4, which is inside the part that is there,
    // becomes the new one.
    writeFile(configFile(), whole.left(3300));
    const PilotConfigRecord record = load();
    EXPECT_EQ(record.DefaultAircraft(), 2);
    EXPECT_EQ(record.ConfigVersion(), 6);
    EXPECT_EQ(record.CreationDate(), DataFolderFixture::today());  // its bytes were missing
    EXPECT_EQ(record.CurrencyCheckCount(), 4);                     // taken over from the old rows
    EXPECT_TRUE(record.CurrencyChecksUpgraded());
    EXPECT_EQ(QFileInfo(configFile()).size(), 3300);
}

TEST_F(PilotConfigTest, ACurrentFileLoadsAndSavesByteForByte) {
    QByteArray whole = currentRecord();
    QByteArray second(7528, '\0');
    putText(second, 0, 50, "Renew at base");
    put16(second, 2500, -1);
    writeFile(configFile(), whole + second);

    PilotConfigRecord record;
    PilotConfigSecondRecord secondRecord;
    LoadPilotConfig(QStringLiteral("Jones"), record, secondRecord);
    EXPECT_EQ(record.toBytes(), whole);
    EXPECT_EQ(record.StartingTotalFlightHours(), 0.0);  // a real 0 total, not the old text
    EXPECT_EQ(secondRecord.CurrencyCheckComments(1), QStringLiteral("Renew at base"));
    EXPECT_TRUE(secondRecord.DisplayReportCertification());

    // The writer gets record one alone, so the comparison of the whole file also shows that record
    // two stayed where it was.
    SavePilotConfig(QStringLiteral("Jones"), record);
    EXPECT_EQ(readFile(configFile()), whole + second);
}

TEST_F(PilotConfigTest, AVersionFiveFileGetsItsOldTotalAndCurrencyRows) {
    QByteArray bytes(7528, '\0');
    put16(bytes, 3298, 5);
    putDouble(bytes, 48, 39000);                  // CurrencyChecksLastUpdated
    // Only the number at the front counts, so this text gives 1234.5 hours. The day 39000 above
    // becomes the date of that total.
    putText(bytes, 48 + 1088, 20, "1234.5 hrs");  // OldTexts(1)
    // Twelve dates of 20 bytes run from 696 to 936, where the names begin. Date 5 has spaces
    // around it to show that the load trims it.
    for (int i = 1; i <= 12; ++i) putText(bytes, 48 + 648 + (i - 1) * 20, 20, i == 5 ? "  01/02/2003  " : "");
    putText(bytes, 48 + 648, 20, "31/12/2002");      // OldCurrencyDates(1)
    // Rows 1 to 4 belong to the required checks, so name 1 goes with date 5: Winch check lands in
    // row 5 with 01/02/2003.
    putText(bytes, 48 + 888, 25, "  Winch check ");  // OldCurrencyNames(1)
    // A lone underscore counts as no name, which is why the row count stops at 5 and row 6 keeps
    // its zeros.
    putText(bytes, 48 + 888 + 25, 25, "_");
    for (int j = 3; j <= 8; ++j) putText(bytes, 48 + 888 + (j - 1) * 25, 25, "");
    writeFile(configFile(), bytes);

    const PilotConfigRecord record = load();
    const QByteArray& loaded = record.toBytes();
    EXPECT_DOUBLE_EQ(record.StartingTotalFlightHours(), 1234.5);
    EXPECT_EQ(record.StartingTotalDate(), 39000.0);
    EXPECT_EQ(record.OldCurrencyCheckCount(), 5);
    EXPECT_EQ(record.CurrencyCheckCount(), 5);
    EXPECT_EQ(oldCurrencyCell(loaded, 1, 2), text("31/12/2002", 20));
    EXPECT_EQ(currencyCell(loaded, 1, 1), text("Command Rating", 20));
    EXPECT_EQ(currencyCell(loaded, 1, 2), text("31/12/2002", 20));
    EXPECT_EQ(currencyCell(loaded, 5, 1), text("Winch check", 20));
    EXPECT_EQ(currencyCell(loaded, 5, 2), text("01/02/2003", 20));
    EXPECT_EQ(currencyCell(loaded, 5, 3), text("0", 20));
    EXPECT_EQ(currencyCell(loaded, 6, 1), QByteArray(20, '\0'));
    EXPECT_EQ(readFile(configFile()), bytes);  // the load writes nothing
}

TEST_F(PilotConfigTest, OldRowsFillOnlyEmptyCurrencyRowsOnce) {
    QByteArray bytes = currentRecord();
    // Zero makes the load merge the old rows. It sets the flag afterwards, so that a saved record
    // is not merged a second time.
    put16(bytes, 7526, 0);  // not merged yet
    // The count has to grow from the new table's 2 to 3, or the row taken over from the old table
    // would lie beyond it.
    put16(bytes, 3264, 3);
    put16(bytes, 7407, 2);
    putText(bytes, 1764 + (0 * 25 + 0) * 20, 20, "Old one");    // old row 1 (the new row 1 is taken)
    putText(bytes, 1764 + (0 * 25 + 2) * 20, 20, "Old three");  // old row 3
    putText(bytes, 1764 + (2 * 25 + 2) * 20, 20, "1");
    putText(bytes, 4407, 20, "New one");
    writeFile(configFile(), bytes);

    const PilotConfigRecord record = load();
    EXPECT_EQ(record.CurrencyCheck(1, 1), QStringLiteral("New one"));
    EXPECT_EQ(record.CurrencyCheck(3, 1), QStringLiteral("Old three"));
    EXPECT_EQ(record.CurrencyCheck(3, 3), QStringLiteral("1"));
    EXPECT_EQ(record.CurrencyCheckCount(), 3);
    EXPECT_TRUE(record.CurrencyChecksUpgraded());
}

TEST_F(PilotConfigTest, ACorruptRowCountRaisesASubscriptErrorAndWritesNothing) {
    QByteArray bytes = currentRecord();
    put16(bytes, 7407, 0);
    // Row 26 of column 1 would start at 1764 + 25 * 20 = 2264, which is row 1 of column 2. Without
    // a check of the index the load would take another cell's text and raise nothing.
    put16(bytes, 3264, 26);  // the old table has 25 rows
    writeFile(configFile(), bytes);
    try {
        load();
        // FAIL() returns from the test and throws nothing, so the catch below cannot hide a load
        // that went through.
        FAIL();
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_EQ(readFile(configFile()), bytes);
}

TEST_F(PilotConfigTest, SavingRecordOneLeavesRecordTwoAndSavingBothWritesBoth) {
    PilotConfigRecord record = load();
    PilotConfigSecondRecord second;
    second.setCurrencyCheckComments(2, QStringLiteral("Booked"));
    SavePilotConfigRecords(QStringLiteral("Jones"), record, second);
    QByteArray file = readFile(configFile());
    ASSERT_EQ(file.size(), 2 * 7528);
    EXPECT_EQ(file.mid(7528 + 50, 50), text("Booked", 50));
    EXPECT_EQ(file.mid(7528 + 2502), QByteArray(7528 - 2502, '\0'));

    record.setMaxDutyHours(3, 1200);
    record.setMaxFlightHours(5, 900);
    record.setInstructorTitle(4, QStringLiteral("Check Captain"));
    // This record was loaded before the file existed and knows nothing of the comment, so "Booked"
    // can only survive by being left alone in the file.
    SavePilotConfig(QStringLiteral("Jones"), record);
    file = readFile(configFile());
    EXPECT_EQ(get16(file, 4360), 1200);
    EXPECT_EQ(get16(file, 4364), 900);
    EXPECT_EQ(file.mid(7426, 50), text("Check Captain", 50));
    EXPECT_EQ(file.mid(7528 + 50, 50), text("Booked", 50));
}

TEST_F(PilotConfigTest, FieldsLieAtTheirOffsets) {
    PilotConfigRecord record;
    record.setNonConsecutiveDate(45001);
    record.setDetailText(8, QStringLiteral("Fax"));
    record.setComments(QStringLiteral("Note"));
    record.setAircraftTypeName(3, QStringLiteral("B412"));
    record.setTurbine(3, true);
    record.setStartingHoursDate(3, 44000);
    record.setPastExperienceVersion(2);
    record.setPilotCrewGroup(3);
    record.setBaseOrLocation(QStringLiteral("Cairns"));
    const QByteArray bytes = record.toBytes();
    EXPECT_EQ(getDouble(bytes, 14), 45001.0);
    // The neighbours confirm the sums: detail 8 ends at 616 + 80 = 696, where the old dates begin,
    // and the comments end at 1196 + 400 = 1596, at DefaultAircraft.
    EXPECT_EQ(bytes.mid(48 + 8 + 7 * 80, 80), text("Fax", 80));
    EXPECT_EQ(bytes.mid(48 + 1148, 400), text("Note", 400));
    // Entries of 35 bytes count from 0, so entry 3 starts at 1614 + 105 = 1719 and ends at 1754,
    // at CurrencyAdvanceDays. Inside it the name takes 15 bytes, the flag follows at 15 and the
    // date is at 27.
    EXPECT_EQ(bytes.mid(1614 + 3 * 35, 15), text("B412", 15));
    EXPECT_EQ(get16(bytes, 1614 + 3 * 35 + 15), -1);
    EXPECT_EQ(getDouble(bytes, 1614 + 3 * 35 + 27), 44000.0);
    EXPECT_EQ(get16(bytes, 4354), 2);
    EXPECT_EQ(static_cast<uint8_t>(bytes[7409]), 3);
    EXPECT_EQ(bytes.mid(3538, 80), text("Cairns", 80));
    // Each of these three indexes is one past the last that its table allows: 5, 3 and 50.
    EXPECT_THROW(record.MaxFlightHours(6), OrvError);
    EXPECT_THROW(record.AircraftTypeName(4), OrvError);
    EXPECT_THROW(record.CurrencyCheck(51, 1), OrvError);
}

TEST_F(PilotConfigTest, APasswordIsStoredTrimmedAndEncipheredWithTheFixedKey) {
    SetPilotPassword(QStringLiteral("Jones"), QStringLiteral("  secret1  "));
    const QByteArray stored = readFile(configFile()).mid(3270, 20);
    const QByteArray key(ORV_CIPHER_FIXED_KEY);
    const QByteArray clear("secret1");
    QByteArray expected(20, ' ');
    // Only the seven characters are enciphered; the padding stays plain spaces. The sum wraps at
    // 256, so 200 + 100 would be stored as 44, and the key starts over when it runs out. The casts
    // keep bytes above 127 from counting as negative.
    for (int i = 0; i < clear.size(); ++i)
        expected[i] =
            static_cast<char>((static_cast<uint8_t>(clear[i]) + static_cast<uint8_t>(key[i % key.size()])) % 256);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(GetPilotPassword(QStringLiteral("Jones")), QStringLiteral("secret1"));
    EXPECT_EQ(GetPilotPassword(QStringLiteral("Nobody")), QString());
}

TEST_F(PilotConfigTest, APasswordLongerThanTheFieldIsCut) {
    SetPilotPassword(QStringLiteral("Jones"), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(GetPilotPassword(QStringLiteral("Jones")), QStringLiteral("abcdefghijklmnopqrst"));
}

TEST_F(PilotConfigTest, LastEntryDateIsTodayUntilOneIsSet) {
    EXPECT_EQ(GetPilotLastEntryDate(QStringLiteral("Jones")), DataFolderFixture::today());
    SetPilotLastEntryDate(QStringLiteral("Jones"), 45100);
    EXPECT_EQ(GetPilotLastEntryDate(QStringLiteral("Jones")), 45100.0);
    // The date follows the 20 bytes of the password (3270 + 20) and ends at 3298, where
    // ConfigVersion begins.
    EXPECT_EQ(getDouble(readFile(configFile()), 3290), 45100.0);
}

TEST_F(PilotConfigTest, WithoutADataFolderNothingIsReadOrWritten) {
    // With no folder at all the load raises an error too, whereas a file missing from a folder
    // that exists gives the defaults.
    SetDataFolder(QString());
    PilotConfigRecord record;
    try {
        SavePilotConfig(QStringLiteral("Jones"), record);
        FAIL();
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 76);
    }
    EXPECT_THROW(LoadPilotConfig(QStringLiteral("Jones"), record), OrvError);
}

TEST_F(PilotConfigTest, APilotNameThatIsNoFileNameIsRefused) {
    PilotConfigRecord record;
    for (const char* name : {"../Jones", "a/b", ".."}) {
        try {
            SavePilotConfig(QString::fromLatin1(name), record);
            // ADD_FAILURE() lets the loop go on to the other names, where FAIL() would end the
            // test at the first.
            ADD_FAILURE() << name;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Invalid Name: ") + QString::fromLatin1(name));
        }
    }
}

}  // namespace
