// Crew groups: the one group "Pilots", its lookups and its members.
#include "CrewGroups.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "Pilot.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {
// The literal is larger than the largest int, hence the explicit cast; the result is the negative
// number -2147221504, to which the error code is added.
constexpr int kAppBase = static_cast<int>(0x80040000u);
}

TEST(CrewGroupsTest, TheLibraryDefinesOneGroupOfPilots) {
    // The groups need no open database; a default-constructed object already has its one entry.
    const CrewGroups groups;
    EXPECT_EQ(groups.Count(), 1);
    EXPECT_FALSE(groups.MultipleAreSetup());
    EXPECT_EQ(groups.Default().Name(), QStringLiteral("Pilots"));
    EXPECT_EQ(groups.Default().TheType(), dbCrewGroupPilots);
    EXPECT_EQ(groups.Default().NameSingular(), QStringLiteral("Pilot"));
    QStringList names;
    for (const CrewGroup& g : groups) names << g.Name();
    EXPECT_EQ(names, QStringList{QStringLiteral("Pilots")});
    EXPECT_EQ(groups.HasGroupOfType(dbCrewGroupPilots), 1);
    EXPECT_EQ(groups.HasGroupOfType(dbCrewGroupEngineers), 0);
}

TEST(CrewGroupsTest, ItemTakesANameOrAZeroBasedNumberOfAnyIntegerWidth) {
    const CrewGroups groups;
    EXPECT_EQ(groups.Item(OrvVariant(QStringLiteral("pilots"))).Name(), QStringLiteral("Pilots"));
    EXPECT_TRUE(groups.Exists(QStringLiteral("PILOTS")));
    EXPECT_FALSE(groups.Exists(QStringLiteral("Crew")));
    // Numbers count from 0 here, and the integer width of the key makes no difference.
    for (const OrvVariant& zero : {OrvVariant::fromByte(0), OrvVariant::fromInteger(0), OrvVariant::fromLong(0)})
        EXPECT_EQ(groups.Item(zero).Name(), QStringLiteral("Pilots"));

    // A group that is not there fails the collection lookup.
    for (const OrvVariant& missing :
         {OrvVariant::fromInteger(1), OrvVariant::fromLong(-1), OrvVariant(QStringLiteral("Crew"))}) {
        try {
            groups.Item(missing);
            // FAIL() returns from the test instead of throwing, so the catch block sees nothing
            // but what Item() raised.
            FAIL() << "no error";
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
    // Any other kind of value is the wrong type.
    for (const OrvVariant& other : {OrvVariant::fromDouble(0.0), OrvVariant::fromDate(45000.0), OrvVariant()}) {
        try {
            groups.Item(other);
            FAIL() << "no error";
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), kAppBase + 4);
        }
    }
}

TEST(CrewGroupsTest, GroupsAreEqualWhenTheirTypesAre) {
    const CrewGroup a = CrewGroups().Default();
    const CrewGroup b = CrewGroups().Default();
    EXPECT_TRUE(a.Equals(&b));
    // A null group is simply unequal and raises no error.
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_FALSE(a.Equals(CrewGroup(dbCrewGroupCrew, QStringLiteral("Crew"))));
    EXPECT_TRUE(a.Equals(CrewGroup()));  // a group created directly has type 0
}

TEST(CrewGroupsTest, SingularOfDropsAPluralEnding) {
    // An "ies" ending is tried before a single "s", otherwise "Duties" would become "Dutie". It
    // matches in either case but is replaced by a small "y", which turns "DUTIES" into "DUTy". A
    // lone "s" leaves an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"Pilots", "Pilot"},       {"Duties", "Duty"}, {"DUTIES", "DUTy"}, {"Crew", "Crew"},
        {"Engineers", "Engineer"}, {"s", ""},          {"", ""},           {"ies", "y"}};
    for (const auto& [plural, singular] : cases)
        EXPECT_EQ(SingularOf(QString::fromLatin1(plural)), QString::fromLatin1(singular)) << plural;
}

TEST(CrewGroupsTest, AMemberListCreatedDirectlyHoldsNoList) {
    // Unlike the list a group hands out through Members(), this one has nothing behind it, so
    // counting and enumerating raise an error rather than report zero members.
    const CrewGroupMembers members;
    try {
        members.Count();
        FAIL() << "no error";
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 91);
    }
    EXPECT_THROW(members.Enumerator(), OrvError);
}

TEST(CrewGroupsTest, MembersListsEveryLoadedPilotInTableOrder) {
    QTemporaryDir dir;
    // Empty files are enough for the pilots to be listed, with names taken from the file names.
    // They must exist before the database is opened.
    for (const char* name : {"Bravo", "alpha", "Charlie"})
        fixture::writeFile(dir.path() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".60D"), QByteArray());
    OrvDatabase db;
    db.OpenDatabase(dir.path());
    const CrewGroupMembers members = db.CrewGroups().Default().Members();
    ASSERT_EQ(members.Count(), db.Pilots().Count());
    QStringList names;
    for (const Pilot& p : members.Enumerator()) names << p.Name();
    // The order ignores case: by character code "alpha" would come after "Charlie".
    EXPECT_EQ(names, (QStringList{QStringLiteral("alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")}));
}
