// The options record "GlobalOptions.dat" and the GlobalOptions object built from it.
#include "DataStore.h"
#include "Encrypt.h"
#include "GlobalOptions.h"
#include "GlobalOptionsRecord.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotConfig.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace fixture;

namespace {

// A record with every field set, laid out by the file format's offsets.
QByteArray FullOptionsFixture() {
    // The fields follow one another without gaps, so changing one length moves all that come
    // after. The rows start at 259 and take 108 bytes each, four 16-bit words and a 100-byte text;
    // the next field is at 5659, and 5659 - 259 = 5400 leaves room for 50 rows. Rows not set below
    // stay zero.
    QByteArray b(5827, '\0');
    le16(b, 0, -1);
    text(b, 2, 255, "/data/PilotBackups");
    le16(b, 257, -1);
    // Row 1 shown at position 1, row 2 hidden at 2 with something in its reserved text.
    le16(b, 259 + 0, -2);
    le16(b, 259 + 2, 1);
    le16(b, 259 + 4, -1);
    le16(b, 259 + 6, 1);
    le16(b, 259 + 108 + 0, -18);
    le16(b, 259 + 108 + 2, 1);
    le16(b, 259 + 108 + 4, 0);
    le16(b, 259 + 108 + 6, 2);
    text(b, 259 + 108 + 8, 100, "kept as it was");
    text(b, 5659, 100, "mail.example.com");
    le32(b, 5759, 587);
    le16(b, 5763, 1);
    text(b, 5765, 30, "pilot");
    b[5795] = char(0x8D);  // cipher output may hold any byte
    b[5796] = 'x';
    fill(b, 5797, 28, ' ');
    le16(b, 5825, -1);
    return b;
}

// Gives each test an empty temporary folder, deleted with the fixture. No options file is there at
// first, so a test that needs given contents writes them before it reads.
class OptionsFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QStringLiteral("/"); }
    QString file() const { return dir.path() + QStringLiteral("/GlobalOptions.dat"); }
};

}  // namespace

// Fields are checked one by one after decoding; comparing the whole encoded record then covers
// what is not looked at singly, such as the reserved text of row 2 and the enciphered bytes.
TEST(GlobalOptionsRecordTest, DecodesEveryFieldAtItsOffsetAndEncodesTheSameBytes) {
    const QByteArray bytes = FullOptionsFixture();
    const GlobalOptionsRecord r = GlobalOptionsRecord::decode(bytes);
    EXPECT_EQ(r.RunAutomaticBackup, -1);
    EXPECT_EQ(r.AutomaticBackupFolder.trimmed(), QStringLiteral("/data/PilotBackups"));
    EXPECT_EQ(r.OptionsInitialised, -1);
    EXPECT_EQ(r.SummaryItems[0].TheType, -2);
    EXPECT_EQ(r.SummaryItems[0].Display, -1);
    EXPECT_EQ(r.SummaryItems[1].TheType, -18);
    EXPECT_EQ(r.SummaryItems[1].DisplayIndex, 2);
    EXPECT_EQ(r.SMTPServer.trimmed(), QStringLiteral("mail.example.com"));
    EXPECT_EQ(r.SMTPServerPort, 587);
    EXPECT_EQ(r.SMTPAuthentication, 1);
    EXPECT_EQ(r.SMTPAuthenticationUserName.trimmed(), QStringLiteral("pilot"));
    EXPECT_EQ(r.DisallowCrewToModifySetupOptions, -1);
    EXPECT_EQ(r.encode(), bytes);
}

// Zero bytes in a text field must come back as zeros and not as padding spaces, or saving one
// option would alter fields nobody touched.
TEST(GlobalOptionsRecordTest, ANeverWrittenRecordRoundTripsItsNulFilledTexts) {
    const QByteArray zeros(5827, '\0');
    EXPECT_EQ(GlobalOptionsRecord::decode(zeros).encode(), zeros);
    EXPECT_EQ(GlobalOptionsRecord().encode(), zeros);
    // A short file reads as zeros for the bytes it lacks.
    QByteArray shortFile = FullOptionsFixture().left(300);
    // The cut at 300 falls inside the reserved text of row 1, which runs from 267 to 366, so a
    // field may be present in part. The 5527 missing bytes count as zeros.
    QByteArray expected = shortFile + QByteArray(5827 - 300, '\0');
    EXPECT_EQ(GlobalOptionsRecord::decode(shortFile).encode(), expected);
}

TEST_F(OptionsFolder, ReadingCreatesAMissingFileAndWritingKeepsBytesBeyondTheRecord) {
    const GlobalOptionsRecord fresh = ReadGlobalOptionsFile(folder());
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_EQ(fresh.OptionsInitialised, 0);

    writeFile(file(), FullOptionsFixture() + QByteArray("tail bytes"));
    GlobalOptionsRecord r = ReadGlobalOptionsFile(dir.path());  // a folder without the final "/" works too
    r.SMTPServerPort = 25;
    WriteGlobalOptionsFile(folder(), r);
    const QByteArray written = readFile(file());
    ASSERT_EQ(written.size(), 5827 + 10);
    EXPECT_EQ(written.mid(5827), QByteArray("tail bytes"));
    QByteArray expected = FullOptionsFixture();
    le32(expected, 5759, 25);
    EXPECT_EQ(written.left(5827), expected);
}

TEST_F(OptionsFolder, AMissingFolderIsAPathError) {
    const QString missing = dir.path() + QStringLiteral("/nowhere/");
    try {
        ReadGlobalOptionsFile(missing);
        FAIL() << "no error";
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 76);
    }
    EXPECT_THROW(WriteGlobalOptionsFile(missing, GlobalOptionsRecord()), OrvError);
}

// A record whose initialised word is 0 is changed by the build: that word and the backup switch
// become -1, and both are in the file at once, without a separate save.
TEST_F(OptionsFolder, FirstUseTurnsTheAutomaticBackupOnAndRecordsIt) {
    GlobalOptionsRecord cached = ReadGlobalOptionsFile(folder());
    const GlobalOptions options = BuildGlobalOptions(cached, folder());
    EXPECT_TRUE(options.RunAutomaticBackup());
    EXPECT_EQ(options.AutomaticBackupFolder(), QString());
    EXPECT_EQ(options.SMTPServer(), QString());
    EXPECT_EQ(options.SMTPServerPort(), 0);
    EXPECT_EQ(options.SMTPAuthentication(), eSMTPAuthenticationNone);
    EXPECT_TRUE(options.AllowCrewToModifySetupOptions());
    // The local name hides the method file() from here on, its own initialiser included, hence
    // this->.
    const QByteArray file = readFile(this->file());
    EXPECT_EQ(readLe16(file, 257), -1);
    EXPECT_EQ(readLe16(file, 0), -1);

    // Once initialised, the switch is the user's.
    cached.RunAutomaticBackup = 0;
    // The first build set the initialised word, so this one leaves the 0 in the switch alone.
    // Without that word, a user who turned the backup off would find it on again.
    EXPECT_FALSE(BuildGlobalOptions(cached, folder()).RunAutomaticBackup());
}

// Setting the server also sets the port when the text has a colon. The host ends at the first
// colon, and the number after it stops at the next one, so ": 2525:1" gives 2525. A missing
// number, or one above the port range such as 70000, gives 0 and no error.
TEST(GlobalOptionsTest, TheServerLetSplitsAHostAndAPort) {
    struct Case {
        const char* value;
        const char* host;
        int32_t port;
    };
    const Case cases[] = {
        {"mail.example.com:587", "mail.example.com", 587},
        {"mail.example.com:70000", "mail.example.com", 0},
        {"mail.example.com:", "mail.example.com", 0},
        {"mail.example.com", "mail.example.com", 99},  // port unchanged
        {"mail.example.com: 2525:1", "mail.example.com", 2525},
        {"mail.example.com:smtp", "mail.example.com", 0},
    };
    for (const Case& c : cases) {
        GlobalOptions options;
        // Starting from 99 tells a port left alone from one set to 0.
        options.setSMTPServerPort(99);
        options.setSMTPServer(QString::fromLatin1(c.value));
        EXPECT_EQ(options.SMTPServer(), QString::fromLatin1(c.host)) << c.value;
        EXPECT_EQ(options.SMTPServerPort(), c.port) << c.value;
    }
}

// 70000 still fits 32 bits and becomes 0, but 99999999999 is above 2147483647 and throws number 6.
// The host is assigned before the port is converted, so it stays set after the throw.
TEST(GlobalOptionsTest, APortTooLargeForThirtyTwoBitsOverflowsAfterTheHostWasSet) {
    GlobalOptions options;
    try {
        options.setSMTPServer(QStringLiteral("host:99999999999"));
        FAIL() << "no error";
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(options.SMTPServer(), QStringLiteral("host"));
}

// Unlike the server text, which turns a port out of range into 0, the port setter throws and keeps
// the value it had. The values tried are the first above 65535 and the first below 0.
TEST(GlobalOptionsTest, ThePortLetRefusesValuesOutsideTheTcpRange) {
    GlobalOptions options;
    options.setSMTPServerPort(65535);
    EXPECT_EQ(options.SMTPServerPort(), 65535);
    for (int32_t bad : {65536, -1}) {
        try {
            options.setSMTPServerPort(bad);
            FAIL() << bad;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), 1);
            EXPECT_EQ(e.description(), QStringLiteral("Invalid SMTPServerPort: ") + QString::number(bad));
        }
        EXPECT_EQ(options.SMTPServerPort(), 65535);
    }
}

TEST_F(OptionsFolder, SaveStoresEveryValueAndTheNextBuildReadsThemBack) {
    GlobalOptionsRecord cached = ReadGlobalOptionsFile(folder());
    GlobalOptions options = BuildGlobalOptions(cached, folder());
    options.setRunAutomaticBackup(false);
    options.setAutomaticBackupFolder(QString(40, QLatin1Char('f')));
    options.setSMTPServer(QStringLiteral("smtp.example.org:465"));
    options.setSMTPAuthentication(eSMTPAuthenticationLogin);
    options.setSMTPAuthenticationUserName(QStringLiteral("ops"));
    options.setSMTPAuthenticationPassword(QStringLiteral("hunter2"));
    options.setAllowCrewToModifySetupOptions(false);
    StoreGlobalOptions(options, cached, folder());

    const QByteArray file = readFile(this->file());
    EXPECT_EQ(readLe16(file, 0), 0);
    // This word holds the opposite of the option, so crew not allowed is stored as -1.
    EXPECT_EQ(readLe16(file, 5825), -1);
    EXPECT_EQ(readLe16(file, 5763), 1);
    EXPECT_NE(file.mid(5795, 7), QByteArray("hunter2"));  // stored enciphered
    EXPECT_EQ(GlobalOptionsRecord::decode(file).encode(), cached.encode());

    // A second record is read so that the values compared below come from disk and not from the
    // cache.
    GlobalOptionsRecord reread = ReadGlobalOptionsFile(folder());
    const GlobalOptions back = BuildGlobalOptions(reread, folder());
    EXPECT_FALSE(back.RunAutomaticBackup());
    EXPECT_EQ(back.AutomaticBackupFolder(), QString(40, QLatin1Char('f')));
    EXPECT_EQ(back.SMTPServer(), QStringLiteral("smtp.example.org"));
    EXPECT_EQ(back.SMTPServerPort(), 465);
    EXPECT_EQ(back.SMTPAuthentication(), eSMTPAuthenticationLogin);
    EXPECT_EQ(back.SMTPAuthenticationUserName(), QStringLiteral("ops"));
    EXPECT_EQ(back.SMTPAuthenticationPassword(), QStringLiteral("hunter2"));
    EXPECT_FALSE(back.AllowCrewToModifySetupOptions());
}

// The build works from the record it is given, so 300 characters coming back as 255 shows that the
// cut text went into the cache. Were the cache to keep all 300, the option would change at the
// next read of the file.
TEST_F(OptionsFolder, SaveCutsTextsToTheirFieldsInTheCacheAsInTheFile) {
    GlobalOptionsRecord cached = ReadGlobalOptionsFile(folder());
    GlobalOptions options = BuildGlobalOptions(cached, folder());
    options.setAutomaticBackupFolder(QString(300, QLatin1Char('p')));
    StoreGlobalOptions(options, cached, folder());
    EXPECT_EQ(BuildGlobalOptions(cached, folder()).AutomaticBackupFolder(), QString(255, QLatin1Char('p')));
}

TEST_F(OptionsFolder, ARefusedSaveChangesNeitherTheCacheNorTheFile) {
    GlobalOptionsRecord cached = ReadGlobalOptionsFile(folder());
    GlobalOptions options = BuildGlobalOptions(cached, folder());
    const QByteArray before = readFile(file());
    const QByteArray cachedBefore = cached.encode();
    options.setAutomaticBackupFolder(QStringLiteral("/changed"));
    // The setter takes 70000; the error comes on saving, where the value must go into a 16-bit
    // word that ends at 32767. The folder is changed as well, to show that a value that could be
    // stored is not kept when another cannot.
    options.setSMTPAuthentication(70000);
    try {
        StoreGlobalOptions(options, cached, folder());
        FAIL() << "no error";
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(cached.encode(), cachedBefore);
    EXPECT_EQ(readFile(file()), before);

    // A write that fails leaves the cache as the file is.
    options.setSMTPAuthentication(eSMTPAuthenticationNone);
    // With the folder gone, the values are valid and the write is what fails, so the cache may
    // take them over just after the file has them.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    EXPECT_THROW(StoreGlobalOptions(options, cached, folder()), OrvError);
    EXPECT_EQ(cached.encode(), cachedBefore);
}

TEST_F(OptionsFolder, ADamagedStoredPortFailsWithThePortError) {
    QByteArray bytes = FullOptionsFixture();
    le32(bytes, 5759, 70000);
    writeFile(file(), bytes);
    // Reading does not judge the port: the 32-bit field holds 70000 as it stands, and the range is
    // enforced when the options are built.
    GlobalOptionsRecord cached = ReadGlobalOptionsFile(folder());
    try {
        BuildGlobalOptions(cached, folder());
        FAIL() << "no error";
    } catch (const OrvError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Invalid SMTPServerPort: 70000"));
    }
}

TEST(GlobalOptionsTest, TheCrewFlagIsTheComplementOfTheStoredWord) {
    // 0 allows, -1 forbids, any other stored word allows (its complement is not 0).
    for (auto [stored, allowed] : {std::pair<int16_t, bool>{0, true}, {-1, false}, {1, true}}) {
        QTemporaryDir dir;
        GlobalOptionsRecord r;
        r.OptionsInitialised = -1;
        // The complement is taken bit by bit: 0 gives -1 and -1 gives 0, but 1 gives -2, which
        // still counts as true.
        r.DisallowCrewToModifySetupOptions = stored;
        EXPECT_EQ(BuildGlobalOptions(r, dir.path()).AllowCrewToModifySetupOptions(), allowed) << stored;
    }
}

TEST(GlobalOptionsTest, TheOptionsPasswordCipherRoundTripsEveryByte) {
    const QString clear = QStringLiteral("h\u00e9llo k x 123");
    const QString stored = EncipherOptionsPassword(clear);
    EXPECT_EQ(stored.size(), clear.size());
    EXPECT_NE(stored, clear);
    EXPECT_EQ(DecipherOptionsPassword(stored), clear);
}

TEST_F(OptionsFolder, OptionsOfAnOpenedFolderSaveThroughTheStore) {
    OrvDatabase db;
    db.OpenDatabase(dir.path());
    EXPECT_TRUE(QFile::exists(file()));
    GlobalOptions options = db.Options();
    EXPECT_TRUE(options.RunAutomaticBackup());
    options.setAutomaticBackupFolder(dir.path() + QStringLiteral("/PilotBackups"));
    options.Save();
    // A second database object sees the new folder without opening anything, so both work on one
    // shared store and Save updated it. The same value after the refresh shows that the file was
    // written too.
    EXPECT_EQ(OrvDatabase().Options().AutomaticBackupFolder(), dir.path() + QStringLiteral("/PilotBackups"));
    db.Refresh();
    EXPECT_EQ(db.Options().AutomaticBackupFolder(), dir.path() + QStringLiteral("/PilotBackups"));
}

TEST_F(OptionsFolder, TheAdministratorPasswordIsTheDecipheredPasswordOfAdmin) {
    OrvDatabase db;
    db.OpenDatabase(dir.path());
    EXPECT_EQ(db.Options().AdministratorPassword(), QString());
    PilotConfigRecord admin;
    SetPilotConfigDefaults(admin);
    admin.setEncipheredPassword(EncipherPassword(QStringLiteral("letmein")));
    SavePilotConfigIn(folder(), QStringLiteral("Admin"), admin);
    // The saved configuration counts at once, with no refresh of the open store in between.
    EXPECT_EQ(db.Options().AdministratorPassword(), QStringLiteral("letmein"));
}
