// The option records of Zip and Unzip, word by word, and the file pattern list.
#include "ByteCodec.h"
#include "OrvError.h"
#include "TestSupport.h"
#include "Unzip.h"
#include "Zip.h"

#include <gtest/gtest.h>

namespace {

// The record with the given 32-bit words set, every other byte zero.
QByteArray recordWith(int size, std::initializer_list<std::pair<int, int32_t>> words) {
    // Each pair is a byte offset and the value stored there, so {36, 1} puts a 1 in the four bytes
    // from 36 on.
    QByteArray record(size, '\0');
    for (const auto& [offset, value] : words) putInt32At(record, offset, value);
    return record;
}

}  // namespace

TEST(ZipOptions, ANewObjectLeavesFoldersOutAndReadsEveryBooleanFalse) {
    const Zip zip;
    // Words 36 and 64 are stored the other way round: 1 there means that folders are left out.
    // That is how StoreDirectories and StoreFolderNames read false while their words are not zero.
    EXPECT_EQ(zip.ZipOptionRecord(), recordWith(128, {{36, 1}, {64, 1}}));
    EXPECT_FALSE(zip.StoreDirectories());
    EXPECT_FALSE(zip.StoreFolderNames());
    EXPECT_FALSE(zip.RecurseSubDirs());
    EXPECT_FALSE(zip.Encrpyt());
    EXPECT_FALSE(zip.AllowAppend());
    EXPECT_FALSE(zip.IncludeSystemAndHiddenFiles());
    EXPECT_FALSE(zip.StoreVolumeLabel());
    EXPECT_FALSE(zip.UpdateOnlyIfNewer());
    EXPECT_FALSE(zip.FreshenFiles());
    EXPECT_FALSE(zip.ConvertCRLFToLF());
    EXPECT_FALSE(zip.ConvertLFToCRLF());
    EXPECT_EQ(zip.MessageLevel(), ezpNoMessages);
    EXPECT_TRUE(zip.IsInstalled());
}

// Comparing the whole record, and not just one word, also catches a setter that touches a
// neighbour's word.
TEST(ZipOptions, EachBooleanTrueWritesOnlyItsOwnWord) {
    struct Case {
        const char* name;
        void (Zip::*set)(bool);
        bool (Zip::*get)() const;
        int offset;
        // True is mostly stored as 1, but as 0 in the two reversed words 36 and 64, and as 2 for
        // RecurseSubDirs in word 116.
        int32_t storedForTrue;
    };
    const Case cases[] = {
        {"Encrypt", &Zip::setEncrypt, &Zip::Encrpyt, 20, 1},
        {"IncludeSystemAndHiddenFiles", &Zip::setIncludeSystemAndHiddenFiles, &Zip::IncludeSystemAndHiddenFiles, 24, 1},
        {"StoreVolumeLabel", &Zip::setStoreVolumeLabel, &Zip::StoreVolumeLabel, 28, 1},
        {"StoreDirectories", &Zip::setStoreDirectories, &Zip::StoreDirectories, 36, 0},
        {"ConvertCRLFToLF", &Zip::setConvertCRLFToLF, &Zip::ConvertCRLFToLF, 56, 1},
        {"ConvertLFToCRLF", &Zip::setConvertLFToCRLF, &Zip::ConvertLFToCRLF, 60, 1},
        {"StoreFolderNames", &Zip::setStoreFolderNames, &Zip::StoreFolderNames, 64, 0},
        {"AllowAppend", &Zip::setAllowAppend, &Zip::AllowAppend, 68, 1},
        {"UpdateOnlyIfNewer", &Zip::setUpdateOnlyIfNewer, &Zip::UpdateOnlyIfNewer, 84, 1},
        {"FreshenFiles", &Zip::setFreshenFiles, &Zip::FreshenFiles, 88, 1},
        {"RecurseSubDirs", &Zip::setRecurseSubDirs, &Zip::RecurseSubDirs, 116, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zip zip;
        // The expected record starts from a new object's record and not from zeros, so words 36
        // and 64 keep their starting 1 unless they are the ones under test.
        QByteArray expected = zip.ZipOptionRecord();
        (zip.*c.set)(true);
        putInt32At(expected, c.offset, c.storedForTrue);
        EXPECT_EQ(zip.ZipOptionRecord(), expected);
        EXPECT_TRUE((zip.*c.get)());
        (zip.*c.set)(false);
        EXPECT_FALSE((zip.*c.get)());
    }
}

// The two options have words of their own, 88 and 84, and setting the first must not read back as
// the second.
TEST(ZipOptions, FreshenFilesLeavesUpdateOnlyIfNewerFalse) {
    Zip zip;
    zip.setFreshenFiles(true);
    EXPECT_FALSE(zip.UpdateOnlyIfNewer());
}

// The level is spread over two words: all messages set word 48, partial messages set word 52, and
// none clears both. Going from one level to another must clear the word of the old one, or both
// would be set at once.
TEST(ZipOptions, MessageLevelSetsWords48And52AndIgnoresValuesOutsideTheEnumeration) {
    Zip zip;
    zip.setMessageLevel(ezpAllMessages);
    EXPECT_EQ(zip.ZipOptionRecord(), recordWith(128, {{36, 1}, {64, 1}, {48, 1}}));
    EXPECT_EQ(zip.MessageLevel(), ezpAllMessages);
    zip.setMessageLevel(ezpPartialMessages);
    EXPECT_EQ(zip.ZipOptionRecord(), recordWith(128, {{36, 1}, {64, 1}, {52, 1}}));
    EXPECT_EQ(zip.MessageLevel(), ezpPartialMessages);
    // The values 3 and -1 lie just outside the enumeration. They raise no error and leave the
    // level that was set before.
    zip.setMessageLevel(static_cast<EZPMsgLevel>(3));
    EXPECT_EQ(zip.MessageLevel(), ezpPartialMessages);
    zip.setMessageLevel(static_cast<EZPMsgLevel>(-1));
    EXPECT_EQ(zip.MessageLevel(), ezpPartialMessages);
    zip.setMessageLevel(ezpNoMessages);
    EXPECT_EQ(zip.ZipOptionRecord(), recordWith(128, {{36, 1}, {64, 1}}));
}

TEST(ZipFileSpecs, AreAOneBasedListThatNeverGrowsThroughFileSpec) {
    Zip zip;
    // The result is 0 for each pattern added, so it is not the new pattern's position.
    EXPECT_EQ(zip.AddFileSpec(QStringLiteral("Aircraft.dat")), 0);
    EXPECT_EQ(zip.AddFileSpec(QStringLiteral("*.60D")), 0);
    EXPECT_EQ(zip.AddFileSpec(QStringLiteral("*.60R")), 0);
    EXPECT_EQ(zip.FileSpecCount(), 3);
    EXPECT_EQ(zip.FileSpec(2), QStringLiteral("*.60D"));
    zip.setFileSpec(2, QStringLiteral("*.60C"));
    EXPECT_EQ(zip.FileSpec(2), QStringLiteral("*.60C"));

    // With three patterns, 0 and 4 lie just outside the range. Index 4 is the slot that the next
    // pattern would take, and writing to it must raise an error and not append, as the unchanged
    // count below confirms.
    for (int32_t index : {0, 4, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(RaisedBy([&] { zip.FileSpec(index); }).number(), RuntimeError::SubscriptOutOfRange);
        EXPECT_EQ(RaisedBy([&] { zip.setFileSpec(index, QStringLiteral("x")); }).number(),
                  RuntimeError::SubscriptOutOfRange);
    }
    EXPECT_EQ(zip.FileSpecCount(), 3);
    zip.ClearFileSpecs();
    EXPECT_EQ(zip.FileSpecCount(), 0);
}

TEST(UnzipOptions, ANewObjectHasAZeroRecordAndAllMessages) {
    const Unzip unzip;
    // All messages is the level stored as zero, so a new Unzip reports everything, whereas a new
    // Zip starts with no messages.
    EXPECT_EQ(unzip.UnzipOptionRecord(), QByteArray(68, '\0'));
    EXPECT_EQ(unzip.MessageLevel(), euzAllMessages);
    EXPECT_EQ(unzip.FileCount(), 0);
    EXPECT_TRUE(unzip.ZipFile().isEmpty());
    EXPECT_TRUE(unzip.UnzipFolder().isEmpty());
    EXPECT_TRUE(unzip.IsInstalled());
}

// No word is reversed here: true is stored as 1 for each option, and setting it back to false must
// return the record to all zeros.
TEST(UnzipOptions, EachBooleanTrueWritesOnlyItsOwnWord) {
    struct Case {
        const char* name;
        void (Unzip::*set)(bool);
        bool (Unzip::*get)() const;
        int offset;
    };
    const Case cases[] = {
        {"ExtractOnlyNewer", &Unzip::setExtractOnlyNewer, &Unzip::ExtractOnlyNewer, 0},
        {"SpaceToUnderScore", &Unzip::setSpaceToUnderScore, &Unzip::SpaceToUnderScore, 4},
        {"PromptToOverwrite", &Unzip::setPromptToOverwrite, &Unzip::PromptToOverwrite, 8},
        {"TestZip", &Unzip::setTestZip, &Unzip::TestZip, 20},
        {"UseFolderNames", &Unzip::setUseFolderNames, &Unzip::UseFolderNames, 36},
        {"OverwriteExisting", &Unzip::setOverwriteExisting, &Unzip::OverwriteExisting, 40},
        {"ConvertCRToCRLF", &Unzip::setConvertCRToCRLF, &Unzip::ConvertCRToCRLF, 44},
        {"CaseSensitiveFileNames", &Unzip::setCaseSensitiveFileNames, &Unzip::CaseSensitiveFileNames, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unzip unzip;
        (unzip.*c.set)(true);
        EXPECT_EQ(unzip.UnzipOptionRecord(), recordWith(68, {{c.offset, 1}}));
        EXPECT_TRUE((unzip.*c.get)());
        (unzip.*c.set)(false);
        EXPECT_EQ(unzip.UnzipOptionRecord(), QByteArray(68, '\0'));
    }
}

// Unlike Zip, Unzip does not check the level against its enumeration, so 7 is stored and read back
// as it is.
TEST(UnzipOptions, MessageLevelStoresAnyValueInWord12) {
    Unzip unzip;
    unzip.setMessageLevel(static_cast<EUZMsgLevel>(7));
    EXPECT_EQ(unzip.UnzipOptionRecord(), recordWith(68, {{12, 7}}));
    EXPECT_EQ(unzip.MessageLevel(), 7);
}
