// The operator's aircraft table through AircraftSet and AircraftTypeSet, and the
// merge of another folder's table with the renumbering of a pilot's logbook.
#include "Aircraft.h"
#include "AircraftTypeSet.h"
#include "AppErrors.h"
#include "FlightFolderFixture.h"
#include "PilotLogbook.h"

using fixture::readLe16;

namespace {

class AircraftSetTest : public FlightFolderTest {
protected:
    std::shared_ptr<AircraftSet> aircraft() const { return db_.Aircraft(); }
    std::shared_ptr<AircraftTypeSet> types() const { return db_.AircraftTypes(); }
    int recordCount(const QString& fileName = QStringLiteral("Aircraft.dat")) const {
        return static_cast<int>(readBytes(fileName).size() / 46);
    }
    std::vector<int> storedIds(const QString& fileName = QStringLiteral("Aircraft.dat")) const {
        std::vector<int> ids;
        const QByteArray file = readBytes(fileName);
        for (int off = 0; off + 46 <= file.size(); off += 46) ids.push_back(readLe16(file, off));
        return ids;
    }
};

}  // namespace

TEST_F(AircraftSetTest, AFolderWithoutATableGetsTheFirstAircraftAndItsType) {
    open();
    EXPECT_EQ(readBytes("Aircraft.dat"), AircraftBytes({1, "AAA", "C000", 0, 0}));
    EXPECT_EQ(aircraft()->Count(), 1);
    EXPECT_EQ(types()->Count(), 1);
    EXPECT_EQ(types()->Item(int16_t(1)).TheType(), "C000");
    EXPECT_FALSE(aircraft()->Item(int16_t(1)).IsDeletable());
}

TEST_F(AircraftSetTest, ANewAircraftIsAppendedWithTheNextIdAsA46ByteRecord) {
    writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "C172"}, {5, "VH-CCC", "BE20", 1, 1}});
    open();
    Aircraft added = aircraft()->Add("VH-NEW");
    added.setTheType("PC12");
    added.setEngines(orvSingleEngine);
    added.setEngineType(orvTurbineEngine);
    added.Save();

    EXPECT_EQ(readBytes("Aircraft.dat").mid(qsizetype{3} * 46), AircraftBytes({6, "VH-NEW", "PC12", 0, 1}));
    const Aircraft stored = aircraft()->Item("vh-new");
    EXPECT_EQ(stored.AircraftID(), 6);
    EXPECT_EQ(stored.TheType(), "PC12");
    EXPECT_EQ(stored.EngineType(), orvTurbineEngine);
    EXPECT_EQ(types()->Item("pc12").TheType(), "PC12");
    // The saved object never learns its id, so saving it again is a second new aircraft.
    EXPECT_EQ(RaisedBy([&] { added.Save(); }).description(), "Aircraft already exists: VH-NEW");
    EXPECT_EQ(recordCount(), 4);
}

TEST_F(AircraftSetTest, ANewAircraftNeedsAFreshNonBlankRegistration) {
    writeAircraft({{1, "VH-AAA", "C172"}});
    open();
    const OrvError blank = RaisedBy([&] { aircraft()->Add("   ").Save(); });
    EXPECT_EQ(blank.number(), AppError::InvalidName);
    EXPECT_EQ(blank.description(), "Invalid Name: '' (null)");
    const OrvError taken = RaisedBy([&] { aircraft()->Add("vh-aaa").Save(); });
    EXPECT_EQ(taken.number(), AppError::AircraftExists);
    EXPECT_EQ(taken.description(), "Aircraft already exists: vh-aaa");
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(aircraft()->Count(), 1);
}

TEST_F(AircraftSetTest, AChangedAircraftIsWrittenInPlaceAndItsTypeFollows) {
    writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "C172"}});
    open();
    Aircraft first = aircraft()->Item(int16_t(1));
    first.setTheType("C182");
    first.setEngines(orvMultiEngine);
    first.Save();
    EXPECT_EQ(readBytes("Aircraft.dat").left(46), AircraftBytes({1, "VH-AAA", "C182", 1, 0}));
    EXPECT_EQ(types()->Count(), 2);
    EXPECT_EQ(types()->Item("C182").Engines(), orvMultiEngine);

    // An engine value beyond the 16-bit field is an overflow, and nothing is written.
    first.setEngineType(70000);
    EXPECT_EQ(RaisedBy([&] { first.Save(); }).number(), RuntimeError::Overflow);
    EXPECT_EQ(readBytes("Aircraft.dat").left(46), AircraftBytes({1, "VH-AAA", "C182", 1, 0}));
}

TEST_F(AircraftSetTest, ItemFindsByPositionOrRegistrationAndRefusesTheRest) {
    writeAircraft({{3, " VH-ABC ", " C172 "}, {7, "VH-XYZ", "BE20", 1, 1}});
    open();
    const Aircraft second = aircraft()->Item(int16_t(2));
    EXPECT_EQ(second.Registration(), "VH-XYZ");
    const Aircraft byRegistration = aircraft()->Item("vh-abc");
    EXPECT_EQ(byRegistration.AircraftID(), 3);
    EXPECT_EQ(byRegistration.Registration(), "VH-ABC");
    EXPECT_EQ(byRegistration.TheType(), "C172");

    EXPECT_TRUE(aircraft()->Exists("vh-abc"));
    EXPECT_FALSE(aircraft()->Exists(" VH-ABC"));

    struct Case {
        OrvVariant index;
        int32_t number;
        const char* description;
    };
    for (const Case& c :
         {Case{int16_t(0), AppError::InvalidIndex, "Invalid index: 0"},
          Case{int16_t(3), AppError::InvalidIndex, "Invalid index: 3"},
          Case{"VH-NONE", AppError::InvalidIndex, "Invalid index: VH-NONE"},
          Case{int32_t(1), AppError::InvalidDataType, "Invalid data type, expected Integer or String"}}) {
        const OrvError e = RaisedBy([&] { aircraft()->Item(c.index); });
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.description(), c.description);
    }
}

TEST_F(AircraftSetTest, TypesTakeTheEnginesOfTheirFirstAircraftAndKeepLetterCase) {
    writeAircraft({{1, "A1", "C172", 0, 0}, {2, "A2", "C172", 1, 1}, {3, "A3", "c172", 1, 0}, {4, "A4", "", 0, 0}});
    open();
    ASSERT_EQ(types()->Count(), 3);
    EXPECT_EQ(types()->Item(int16_t(1)).Engines(), orvSingleEngine);
    EXPECT_EQ(AircraftTypeNameAt(2), "c172");
    // A type is looked up by its text ignoring case, so c172 shows the first of the two.
    EXPECT_EQ(types()->Item(int16_t(2)).TheType(), "C172");
    EXPECT_EQ(types()->Item("c172").Engines(), orvSingleEngine);
    EXPECT_EQ(types()->Item(int16_t(3)).TheType(), "");

    const AircraftType unknown = types()->Item("ZZZ");
    EXPECT_EQ(unknown.TheType(), "");
    EXPECT_EQ(unknown.Engines(), 0);
    EXPECT_EQ(RaisedBy([&] { types()->Item(int16_t(4)); }).description(), "Index: 4 out of bounds");
    EXPECT_EQ(RaisedBy([&] { types()->Item(2.0); }).number(), AppError::InvalidDataType);
}

TEST_F(AircraftSetTest, AnAircraftALogbookUsesOrTheLastOneCannotBeDeleted) {
    writeAircraft({{1, "A1", "C172"}, {2, "A2", "C172"}, {3, "A3", "BE20"}});
    writePilot("Anna", {{.date = Serial(2024, 3, 1), .index = 1, .aircraft = 2, .commandDay = 1.0f}});
    open();
    Aircraft used = aircraft()->Item("A2");
    EXPECT_FALSE(used.IsDeletable());
    const OrvError refused = RaisedBy([&] { aircraft()->Delete(used); });
    EXPECT_EQ(refused.number(), AppError::General);
    EXPECT_EQ(refused.description(), "Aircraft 2 is not deletable");
    EXPECT_EQ(recordCount(), 3);

    PilotLogbook logbook(QStringLiteral("Anna"));
    ASSERT_TRUE(logbook.Delete(logbook.Item(Serial(2024, 3, 1)).Item(1)));
    EXPECT_TRUE(used.IsDeletable());
    EXPECT_TRUE(aircraft()->Delete(used));
    EXPECT_EQ(storedIds(), (std::vector<int>{1, 3}));
    EXPECT_EQ(aircraft()->Count(), 2);

    EXPECT_FALSE(aircraft()->Delete(aircraft()->Add("NEVER-SAVED")));
    EXPECT_TRUE(aircraft()->Delete(aircraft()->Item("A3")));
    const Aircraft last = aircraft()->Item(int16_t(1));
    EXPECT_FALSE(last.IsDeletable());
    EXPECT_EQ(RaisedBy([&] { aircraft()->Delete(last); }).description(), "Aircraft 1 is not deletable");
    EXPECT_EQ(storedIds(), (std::vector<int>{1}));
}

TEST_F(AircraftSetTest, ANewIdNeverOverflowsOnceTheTopIdIsTaken) {
    writeAircraft({{1, "A1", "C172"}, {32767, "TOP", "C172"}});
    open();
    aircraft()->Add("NEXT").Save();
    EXPECT_EQ(aircraft()->Item("NEXT").AircraftID(), 2);
}

TEST_F(AircraftSetTest, IntegrateMatchesByRegistrationAndMapsEveryIdThatChanges) {
    writeAircraft({{1, "AAA", "C000"}, {2, "AB1", "C172"}, {7, "OLD", "BE20"}});
    writeAircraft({{4, "ab1", "C172"}, {2, "XY2", "PA28"}, {9, "NW9", "C210"}, {7, "NW7", "C310"}},
                  QStringLiteral("received.dat"));
    open();
    aircraft()->Integrate(path("received.dat"));

    const AircraftIdMapList& map = *CurrentStore().AircraftIdMap;
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(std::make_pair(map[0].OriginalAircraftID, map[0].AircraftID), std::make_pair(int16_t(4), int16_t(2)));
    EXPECT_EQ(std::make_pair(map[1].OriginalAircraftID, map[1].AircraftID), std::make_pair(int16_t(2), int16_t(8)));
    EXPECT_EQ(std::make_pair(map[2].OriginalAircraftID, map[2].AircraftID), std::make_pair(int16_t(7), int16_t(10)));
    EXPECT_EQ(storedIds(), (std::vector<int>{1, 2, 7, 8, 9, 10}));
    EXPECT_EQ(readBytes("Aircraft.dat").mid(qsizetype{3} * 46, 46), AircraftBytes({8, "XY2", "PA28"}));
    EXPECT_EQ(aircraft()->Item("NW9").AircraftID(), 9);
    // The types of the merged aircraft show from the next reload on.
    EXPECT_EQ(types()->Item("PA28").TheType(), "");
    db_.Refresh();
    EXPECT_EQ(types()->Item("PA28").TheType(), "PA28");
}

TEST_F(AircraftSetTest, AReceivedTopIdThatIsTakenGetsAFreeOne) {
    writeAircraft({{1, "AAA", "C000"}, {32767, "TOP", "C172"}});
    writeAircraft({{32767, "OTHER", "C182"}}, QStringLiteral("received.dat"));
    open();
    aircraft()->Integrate(path("received.dat"));
    const AircraftIdMapList& map = *CurrentStore().AircraftIdMap;
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[0].AircraftID, 2);
    EXPECT_EQ(storedIds(), (std::vector<int>{1, 32767, 2}));
}

TEST_F(AircraftSetTest, PilotIntegrateRenumbersTheLogbookThroughTheLastMap) {
    writeAircraft({{1, "AAA", "C000"}, {2, "AB1", "C172"}, {7, "OLD", "BE20"}});
    writeAircraft({{4, "AB1", "C172"}, {2, "XY2", "PA28"}}, QStringLiteral("received.dat"));
    writePilot("Anna", {{.date = Serial(2024, 3, 1), .index = 1, .aircraft = 4, .commandDay = 1.0f},
                        {.date = Serial(2024, 3, 1), .index = 2, .aircraft = 2, .commandDay = 2.0f},
                        {.date = Serial(2024, 3, 2), .index = 1, .aircraft = 7, .commandDay = 3.0f}});
    open();
    aircraft()->Integrate(path("received.dat"));
    const Pilot anna = db_.Pilots().Item("Anna");
    anna.Integrate();

    const QByteArray file = readBytes("Anna.60L");
    ASSERT_EQ(file.size(), 3 * 314);
    EXPECT_EQ(readLe16(file, 10), 2);
    EXPECT_EQ(readLe16(file, 314 + 10), 8);
    EXPECT_EQ(readLe16(file, 628 + 10), 7);
    EXPECT_EQ(file.mid(628), EntryBytes({.date = Serial(2024, 3, 2), .index = 1, .aircraft = 7, .commandDay = 3.0f}));
    EXPECT_EQ(PilotLogbook("Anna").Item(Serial(2024, 3, 1)).Item(2).Aircraft().Registration(), "XY2");

    // A map naming no id of the logbook leaves the file as it was.
    writeAircraft({{5, "NONE", "C172"}}, QStringLiteral("other.dat"));
    aircraft()->Integrate(path("other.dat"));
    anna.Integrate();
    EXPECT_EQ(readBytes("Anna.60L"), file);
}

TEST_F(AircraftSetTest, AMissingOrEmptyTableIntegratesNothingAndLeavesAnEmptyMap) {
    writeAircraft({{1, "AAA", "C000"}, {2, "AB1", "C172"}});
    writePilot("Anna", {{.date = Serial(2024, 3, 1), .index = 1, .aircraft = 2, .commandDay = 1.0f}});
    writeBytes("empty.dat", QByteArray(45, 'x'));  // not even one whole record
    open();
    const QByteArray before = readBytes("Anna.60L");
    for (const QString& source : {path("missing/Aircraft.dat"), path("empty.dat")}) {
        aircraft()->Integrate(source);
        ASSERT_TRUE(CurrentStore().AircraftIdMap);
        EXPECT_TRUE(CurrentStore().AircraftIdMap->empty());
        db_.Pilots().Item("Anna").Integrate();
    }
    EXPECT_FALSE(exists("missing"));
    EXPECT_EQ(readBytes("empty.dat"), QByteArray(45, 'x'));
    EXPECT_EQ(aircraft()->Count(), 2);
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(readBytes("Anna.60L"), before);
}

TEST_F(AircraftSetTest, ADeleteThatCannotBeWrittenKeepsTheTable) {
    writeAircraft({{1, "A1", "C172"}, {2, "A2", "BE20"}});
    open();
    const QString gone = dir_.path() + QStringLiteral("-gone");
    ASSERT_TRUE(QDir().rename(dir_.path(), gone));
    EXPECT_NE(RaisedBy([&] { aircraft()->Delete(aircraft()->Item("A2")); }).number(), 0);
    ASSERT_TRUE(QDir().rename(gone, dir_.path()));
    EXPECT_EQ(aircraft()->Count(), 2);
    EXPECT_EQ(types()->Count(), 2);
    EXPECT_EQ(storedIds(), (std::vector<int>{1, 2}));
}
