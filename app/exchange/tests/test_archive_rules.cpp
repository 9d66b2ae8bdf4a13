// The archive window's rules without the window: the paths it accepts, where a
// run goes, and which pilot a restore brought files back for.
#include "ArchiveRules.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

TEST(ArchiveRules, ARunGoesToAnExistingFolderOrElseTheRemovableDrive) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.path() + u'/';
    const struct {
        QString typed;
        bool valid;
        QString target;
    } cases[] = {
        {existing, true, existing},
        {QStringLiteral("A:"), true, QStringLiteral("A:")},
        // Any letter case is the drive; the run still names it "A:".
        {QStringLiteral("a:"), true, QStringLiteral("A:")},
        {existing + QStringLiteral("missing"), false, QStringLiteral("A:")},
        {QStringLiteral("  "), false, QStringLiteral("A:")},
        {QString(), false, QStringLiteral("A:")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArchivePathIsValid(c.typed), c.valid) << c.typed.toStdString();
        EXPECT_EQ(ArchivePathOf(c.typed), c.target) << c.typed.toStdString();
    }
}

TEST(ArchiveRules, ARestoredFileIsAPilotsWhenItsNameWithoutExtensionIsThePilotsExactly) {
    const struct {
        QStringList installed;
        QString pilot;
        bool restored;
    } cases[] = {
        {{QStringLiteral("aircraft.da0"), QStringLiteral("Smith.60D")}, QStringLiteral("Smith"), true},
        {{QStringLiteral("Jones.60L"), QStringLiteral("Smith.60A")}, QStringLiteral("Jones"), true},
        {{QStringLiteral("St. John.60R")}, QStringLiteral("St. John"), true},
        // Another letter case is another pilot's file.
        {{QStringLiteral("smith.60D")}, QStringLiteral("Smith"), false},
        {{QStringLiteral("Smithers.60D")}, QStringLiteral("Smith"), false},
        {{QStringLiteral("aircraft.da0")}, QStringLiteral("Smith"), false},
        {{}, QStringLiteral("Smith"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestoredFileOfPilot(c.installed, c.pilot), c.restored)
            << c.pilot.toStdString() << " in " << c.installed.join(u',').toStdString();
}
