// Version-5 pilots converted through a stand-in converter run as a real process:
// the year of days the tables give, remarks and configuration, re-conversion,
// failures that leave the files as they were, tables too large to be read, and
// File > Open of a ".50d".
#include "CommonDialogs.h"
#include "ConvertVersion5Pilot.h"
#include "DayRecordSet.h"
#include "PeakMemory.h"
#include "PilotWindowFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Row r, column c of a day table: a value of its own for every cell (r * 20 + c), made
// an hhmm time of day in the duty times' columns 3 to 6 and a count of 0 to 99 in the
// night take-offs' and landings' columns 13 and 14.
int cellValue(int r, int c) {
    // Row 1, column 3 has n = 23 and gives 23 * 100 + 23 = 2323; row 366, column 13 has n = 7333
    // and gives 33. The remainders keep hours below 24 and minutes below 60, so the plain table
    // passes the range checks that the refusal test trips on purpose.
    const int n = r * 20 + c;
    if (c >= 3 && c <= 6) return (n % 24) * 100 + n % 60;
    return c == 13 || c == 14 ? n % 100 : n % 32000;
}

// A day table of cellValue, but for row 370: the last recorded slot and year.
QString dayTable(int lastSlot, int lastYear) {
    // Row 370 carries the slot in column 1, the year in column 2 and zeros behind them. Each row
    // ends in a newline, the last one included.
    QString text;
    for (int r = 1; r <= kVersion5Rows; ++r) {
        QStringList numbers;
        for (int c = 1; c <= kVersion5Columns; ++c)
            numbers << QString::number(r == kVersion5Rows ? (c == 1   ? lastSlot
                                                             : c == 2 ? lastYear
                                                                      : 0)
                                                          : cellValue(r, c));
        text += numbers.join(u',') + u'\n';
    }
    return text;
}

// The table with one cell of row r (1 to 369), column c set to value.
QString withCell(const QString& table, int r, int c, int value) {
    // Rows and columns count from 1, the split lists from 0. As the table ends in a newline, the
    // split leaves an empty last part, and the join puts the closing newline back.
    QStringList rows = table.split(u'\n');
    QStringList cells = rows[r - 1].split(u',');
    cells[c - 1] = QString::number(value);
    rows[r - 1] = cells.join(u',');
    return rows.join(u'\n');
}

QString remarksText(const std::function<QString(int)>& line = {}) {
    QString text;
    // One CR LF line per slot, blank where no line function is given, so line k belongs to slot k.
    for (int k = 1; k <= kVersion5Slots; ++k) text += (line ? line(k) : QString()) + QStringLiteral("\r\n");
    return text;
}

void put32(QByteArray& bytes, int offset, int32_t value) {
    // Lowest byte first: 2323 is 0x0913 and becomes 13 09 00 00. Shifting the value as unsigned
    // keeps negative numbers well defined, so -1 becomes four bytes of FF.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = char((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

class Version5ConversionTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        // The second argument limits how long the converter may run, in milliseconds; a later test
        // cuts it to 1000 to see it run out.
        SetVersion5Converter(QCoreApplication::applicationDirPath() + QStringLiteral("/orv-test-version5-converter"),
                             20000);
    }
    void TearDown() override {
        // The converter is set outside the fixture object, so without this reset it would carry
        // over into the next test.
        SetVersion5Converter({});
        PilotWindowTest::TearDown();
    }
    // The ".50d" the stand-in converter takes its orders from.
    void writeOrders(const QString& folder, const QString& pilot, const QJsonObject& orders) {
        QFile file(folder + pilot + QStringLiteral(".50d"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(orders).toJson());
    }
    QJsonObject orders(int lastSlot, int lastYear, const QString& remarks = remarksText()) const {
        return {{QStringLiteral("days"), dayTable(lastSlot, lastYear)}, {QStringLiteral("remarks"), remarks}};
    }
    // The converted day records, in file order.
    std::vector<DayRecord> days(const QString& pilot) const {
        DayRecordSet set;
        // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and so does not
        // compile in a function that gives a result.
        EXPECT_TRUE(ReadPilotDaysReadOnly(folder_ + pilot, set));
        return {set.Days().begin(), set.Days().end()};
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const MessageRequest& m : prompts_.messages) texts << m.text;
        return texts;
    }
};

}  // namespace

TEST_F(Version5ConversionTest, TheTablesGiveTheYearEndingOnTheLastRecordedDay) {
    const struct {
        // Slots number the days of a 366-day year: slot 65 is 31 + 29 + 5, so 5 March, and slot 40
        // is 9 February. With slot 65 of 2023 recorded last, the slots behind it belong to the
        // year before, which gives 6 March 2022 to 5 March 2023.
        int slot, year;
        QDate first, last;
        int count;
        bool february29;
    } cases[] = {
        {65, 2023, QDate(2022, 3, 6), QDate(2023, 3, 5), 365, false},
        {65, 2024, QDate(2023, 3, 6), QDate(2024, 3, 5), 366, true},
        {366, 2022, QDate(2022, 1, 1), QDate(2022, 12, 31), 365, false},
        // Last recorded before March: the leap year that counts is that of the
        // February the days pass through, not the last recorded day's.
        {40, 2024, QDate(2023, 2, 10), QDate(2024, 2, 9), 365, false},
        {40, 2021, QDate(2020, 2, 10), QDate(2021, 2, 9), 366, true},
        // Slot 60 of a year without 29 February: the year starts at slot 61.
        {59, 2024, QDate(2023, 3, 1), QDate(2024, 2, 29), 366, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year * 1000 + c.slot);
        // Each case has a pilot of its own, so none meets the files of an earlier one and is asked
        // whether to convert again.
        const QString pilot = QStringLiteral("P%1x%2").arg(c.slot).arg(c.year);
        writeOrders(folder_, pilot, orders(c.slot, c.year));
        ASSERT_TRUE(ConvertVersion5Pilot(folder_ + pilot)) << messageTexts().join(u'|').toStdString();
        std::vector<DayRecord> converted;
        // Days outside the expected range are left aside; the count and the two ends are checked
        // on those within it.
        for (const DayRecord& d : days(pilot))
            if (d.date() >= SerialFromDate(c.first) && d.date() <= SerialFromDate(c.last)) converted.push_back(d);
        ASSERT_EQ(static_cast<int>(converted.size()), c.count);
        EXPECT_EQ(DateFromSerial(converted.front().date()), c.first);
        EXPECT_EQ(DateFromSerial(converted.back().date()), c.last);
        for (const DayRecord& d : converted) {
            const QDate date = DateFromSerial(d.date());
            // Slots count a 366-day year: 1 March is always slot 61.
            const int slot = QDate(2000, date.month(), date.day()).dayOfYear();
            // It starts as zeros, so a field that no column feeds, such as field 13, must be zero
            // in the record too.
            QByteArray expected(kDayRecordSize, '\0');
            put32(expected, 0, static_cast<int32_t>(d.date()));
            // For each column, the number of the record field it goes to; field f lies at byte (f
            // - 1) * 4. Column 1 goes to field 2 at byte 4, column 15 to field 12 at byte 44 and
            // column 16 to field 11 at byte 40. Column 2 has 0 and is not carried over. Field 1,
            // bytes 0 to 3, is the date.
            const int fieldOfColumn[] = {2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 12, 11};
            for (int column = 1; column <= 16; ++column)
                if (fieldOfColumn[column - 1] != 0)
                    put32(expected, (fieldOfColumn[column - 1] - 1) * 4, cellValue(slot, column));
            ASSERT_EQ(d.toBytes(), expected) << date.toString(Qt::ISODate).toStdString();
        }
        EXPECT_EQ(std::count_if(converted.begin(), converted.end(),
                                [](const DayRecord& d) {
                                    return DateFromSerial(d.date()).month() == 2 &&
                                           DateFromSerial(d.date()).day() == 29;
                                }),
                  c.february29 ? 1 : 0);
        // The converter leaves its tables as .99D and .99R for the program to read; a conversion
        // that succeeds clears them away.
        EXPECT_FALSE(exists(pilot + QStringLiteral(".99D")));
        EXPECT_FALSE(exists(pilot + QStringLiteral(".99R")));
    }
    // The file tells of the latest run, the one for P59x2024: the converter got the bare pilot
    // name as its one argument and ran in the data folder.
    const QJsonObject started = QJsonDocument::fromJson(fileBytes(QStringLiteral("converter-started.json"))).object();
    EXPECT_EQ(started.value(QStringLiteral("arguments")).toVariant().toStringList(),
              QStringList{QStringLiteral("P59x2024")});
    EXPECT_EQ(QDir(started.value(QStringLiteral("folder")).toString()), QDir(folder_));
    EXPECT_NE(QDir::currentPath(), QDir(folder_).absolutePath()) << "the program's own folder stays as it was";
}

TEST_F(Version5ConversionTest, RemarksAndTheSharedConfigurationAreTakenOver) {
    const QString long100 = QString(100, u'r');
    writeOrders(folder_, QStringLiteral("Old"), orders(366, 2022, remarksText([&](int k) {
                                                           return k == 1   ? QStringLiteral("   ")
                                                                  : k == 2 ? long100
                                                                  : k == 3 ? QStringLiteral("Check ride")
                                                                           : QString();
                                                       })));
    QFile config(folder_ + QStringLiteral("Orv5.cfg"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The values 30, 100 and 900 go to flight limits 1, 3 and 4; limit 2 has no line here and
    // stays 0. 11 and 14 are the duty limits, ABCD is cut to three letters, and the date has its
    // day first, so 12/05/1999 is 12 May.
    config.write("a,30\nb,100\nc,900\nd,11\ne,14\nf,28\ng,ABCD\nh,12/05/1999\n");
    config.close();
    ASSERT_TRUE(ConvertVersion5Pilot(folder_ + QStringLiteral("Old")));
    DayRecordSet set;
    ASSERT_TRUE(ReadPilotDaysReadOnly(folder_ + QStringLiteral("Old"), set));
    EXPECT_EQ(GetDayRemarks(set, Serial(2022, 1, 1)), QString());
    EXPECT_EQ(GetDayRemarks(set, Serial(2022, 1, 2)), QString(80, u'r'));
    EXPECT_EQ(GetDayRemarks(set, Serial(2022, 1, 3)), QStringLiteral("Check ride"));
    EXPECT_EQ(fileBytes(QStringLiteral("Old.60R")).size(), 2 * 168) << "a blank line writes no record";

    const PilotConfigRecord record = PilotConfigRecord::fromBytes(configRecord(QStringLiteral("Old")));
    EXPECT_EQ(record.MaxFlightHours(1), 30);
    EXPECT_EQ(record.MaxFlightHours(2), 0);
    EXPECT_EQ(record.MaxFlightHours(3), 100);
    EXPECT_EQ(record.MaxFlightHours(4), 900);
    EXPECT_EQ(record.MaxDutyHours(1), 11);
    EXPECT_EQ(record.MaxDutyHours(2), 14);
    EXPECT_EQ(record.FlightTimeDays(), 28);
    EXPECT_EQ(record.DutyCalculationMethod(), QStringLiteral("ABC"));
    EXPECT_TRUE(record.UsesNonConsecutive());
    EXPECT_EQ(DateFromSerial(record.NonConsecutiveDate()), QDate(1999, 5, 12));
    // No line of the shared file gives the GPS values, so the conversion fills them in itself.
    EXPECT_EQ(record.GPSUnits(), 1);
    EXPECT_EQ(record.GPSName(1), QStringLiteral("RNAV"));
}

TEST_F(Version5ConversionTest, AReconversionAnsweredNoOrFailingLeavesTheFilesAsTheyWere) {
    writeOrders(folder_, QStringLiteral("Old"), orders(366, 2022));
    ASSERT_TRUE(ConvertVersion5Pilot(folder_ + QStringLiteral("Old")));
    // The bytes of the first, good conversion; the refused try and each failure below must leave
    // exactly these in place.
    const QByteArray day = fileBytes(QStringLiteral("Old.60D")), remarks = fileBytes(QStringLiteral("Old.60R")),
                     config = fileBytes(QStringLiteral("Old.60C"));
    prompts_.answerMessage(answerNo);
    EXPECT_FALSE(ConvertVersion5Pilot(folder_ + QStringLiteral("Old")));
    EXPECT_EQ(prompts_.messages.back().text,
              QStringLiteral("This file has already been converted.\rAre you sure you want to convert it again?"));
    // The second button, No, is the default, so pressing Enter does not convert again.
    EXPECT_EQ(prompts_.messages.back().style, mbYesNo | mbQuestion | mbDefaultButton2);

    QString shortTable = dayTable(366, 2023);
    // This takes numbers off the end of row 370 but leaves its slot and year, so it is the count
    // of numbers that is wrong.
    shortTable.chop(20);
    // Slots end at 366, so 367 names no day.
    const QString outOfRange = dayTable(367, 2023);
    QString tooLarge = dayTable(366, 2023);
    // The first cell is 1 * 20 + 1 = 21, two digits long; the 40000 put in its place is above
    // 32767, the largest signed 16-bit value.
    tooLarge.replace(0, 2, QStringLiteral("40000,"));
    const struct {
        const char* what;
        QJsonObject orders;
    } failures[] = {
        {"too few numbers", {{QStringLiteral("days"), shortTable}, {QStringLiteral("remarks"), remarksText()}}},
        {"row 370 out of range", {{QStringLiteral("days"), outOfRange}, {QStringLiteral("remarks"), remarksText()}}},
        {"beyond 16 bits", {{QStringLiteral("days"), tooLarge}, {QStringLiteral("remarks"), remarksText()}}},
        {"short remarks",
         {{QStringLiteral("days"), dayTable(366, 2023)}, {QStringLiteral("remarks"), QStringLiteral("x\r\n")}}},
        {"no day table", {{QStringLiteral("remarks"), remarksText()}}},
        {"a failing converter", {{QStringLiteral("days"), dayTable(366, 2023)}, {QStringLiteral("exit"), 1}}},
        {"a converter still running", {{QStringLiteral("days"), dayTable(366, 2023)}, {QStringLiteral("wait"), 3000}}},
    };
    // The last case makes the converter wait 3000 milliseconds against this limit of 1000, so it
    // is given up while still running.
    SetVersion5Converter(QCoreApplication::applicationDirPath() + QStringLiteral("/orv-test-version5-converter"), 1000);
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        writeOrders(folder_, QStringLiteral("Old"), f.orders);
        // The files of the first conversion are there, so each try asks whether to convert again
        // and needs a Yes to reach its failure.
        prompts_.answerMessage(answerYes);
        EXPECT_FALSE(ConvertVersion5Pilot(folder_ + QStringLiteral("Old")));
        EXPECT_TRUE(prompts_.messages.back().text.startsWith(QStringLiteral("Error Converting File: ") + folder_ +
                                                             QStringLiteral("Old.99D")))
            << prompts_.messages.back().text.toStdString();
        EXPECT_EQ(fileBytes(QStringLiteral("Old.60D")), day);
        EXPECT_EQ(fileBytes(QStringLiteral("Old.60R")), remarks);
        EXPECT_EQ(fileBytes(QStringLiteral("Old.60C")), config);
        // A failed conversion may not leave behind a hidden file with orv-import in its name.
        EXPECT_EQ(QDir(folder_).entryList({QStringLiteral(".*orv-import*")}, QDir::Hidden | QDir::Files),
                  QStringList());
        // A failed conversion can leave its tables in the folder. They are removed here so that
        // the next case, such as the one without a day table, does not find an old one.
        QFile::remove(folder_ + QStringLiteral("Old.99D"));
        QFile::remove(folder_ + QStringLiteral("Old.99R"));
    }
}

TEST_F(Version5ConversionTest, ADayNoDayMayHoldOrAConfigurationNumberTooLargeIsRefusedNamedAndNothingChanges) {
    writeOrders(folder_, QStringLiteral("Old"), orders(366, 2022));
    ASSERT_TRUE(ConvertVersion5Pilot(folder_ + QStringLiteral("Old")));
    const QByteArray day = fileBytes(QStringLiteral("Old.60D")), remarks = fileBytes(QStringLiteral("Old.60R")),
                     config = fileBytes(QStringLiteral("Old.60C"));
    // The table is for 2023 while the converted files hold 2022, so a conversion that went through
    // in spite of the bad value would change Old.60D.
    const QString table = dayTable(366, 2023);
    const QString dayTableFile = folder_ + QStringLiteral("Old.99D");
    const struct {
        const char* what;
        QString days;
        QByteArray sharedConfig;  // "Orv5.cfg", none when empty
        // The whole text behind the common start. The items of the configuration are counted
        // across commas and line ends alike: a, 30, b, 100, c, 99999 makes 99999 item 6, and it
        // overflows because it is above 32767.
        QString message;
    } refusals[] = {
        {"a duty time of -32768",
         withCell(table, 12, 7, -32768),
         {},
         dayTableFile + QStringLiteral("\rRow 12: the duty time -32768 is negative.")},
        {"a negative flight time",
         withCell(table, 5, 1, -1),
         {},
         dayTableFile + QStringLiteral("\rRow 5: the flight time -1 is negative.")},
        {"a sign-on of -32768",
         withCell(table, 7, 3, -32768),
         {},
         dayTableFile + QStringLiteral("\rRow 7: the duty 1 on time -32768 is not a time of day (hhmm).")},
        {"a sign-off at minute 60",
         withCell(table, 40, 6, 1260),
         {},
         dayTableFile + QStringLiteral("\rRow 40: the duty 2 off time 1260 is not a time of day (hhmm).")},
        {"-32768 night take-offs",
         withCell(table, 90, 13, -32768),
         {},
         dayTableFile + QStringLiteral("\rRow 90: the night take-offs -32768 are not 0 to 99.")},
        {"-1 night landings",
         withCell(table, 91, 14, -1),
         {},
         dayTableFile + QStringLiteral("\rRow 91: the night landings -1 are not 0 to 99.")},
        {"100 night landings",
         withCell(table, 92, 14, 100),
         {},
         dayTableFile + QStringLiteral("\rRow 92: the night landings 100 are not 0 to 99.")},
        {"a configuration number beyond 16 bits", table, "a,30\nb,100\nc,99999\nd,11\ne,14\nf,28\ng,ABC\nh,x\n",
         folder_ + QStringLiteral("Orv5.cfg\ritem 6 (\"99999\"): Overflow")},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        writeOrders(folder_, QStringLiteral("Old"),
                    {{QStringLiteral("days"), r.days}, {QStringLiteral("remarks"), remarksText()}});
        // A case without a shared configuration must not pick up one written by an earlier case.
        QFile::remove(folder_ + QStringLiteral("Orv5.cfg"));
        if (!r.sharedConfig.isEmpty()) {
            QFile shared(folder_ + QStringLiteral("Orv5.cfg"));
            ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
            shared.write(r.sharedConfig);
        }
        prompts_.answerMessage(answerYes);
        EXPECT_FALSE(ConvertVersion5Pilot(folder_ + QStringLiteral("Old")));
        EXPECT_EQ(prompts_.messages.back().text, QStringLiteral("Error Converting File: ") + r.message);
        EXPECT_EQ(fileBytes(QStringLiteral("Old.60D")), day);
        EXPECT_EQ(fileBytes(QStringLiteral("Old.60R")), remarks);
        EXPECT_EQ(fileBytes(QStringLiteral("Old.60C")), config);
        EXPECT_EQ(QDir(folder_).entryList({QStringLiteral(".*orv-import*")}, QDir::Hidden | QDir::Files),
                  QStringList());
    }
}

TEST_F(Version5ConversionTest, ApproachFlagsOfAnyValueConvertAndAPilotKeepsANameLongerThanANewOnes) {
    // The approach columns ILS, NDB, VOR, GPS 1 and GPS arrival, ticked as -1 everywhere and as 5 once.
    QString table = dayTable(366, 2022);
    // Slot 2 gets 5 and the other slots -1. The year starts at slot 1, so the 5 must turn up on 2
    // January 2022 and nowhere else.
    for (int r = 1; r <= kVersion5Slots; ++r)
        for (const int c : {8, 9, 10, 15, 16}) table = withCell(table, r, c, r == 2 ? 5 : -1);
    const QString pilot = QStringLiteral("Alexandra Montgomery J");
    ASSERT_EQ(pilot.size(), 22);
    writeOrders(folder_, pilot, {{QStringLiteral("days"), table}, {QStringLiteral("remarks"), remarksText()}});
    ASSERT_TRUE(ConvertVersion5Pilot(folder_ + pilot)) << messageTexts().join(u'|').toStdString();
    int ticked = 0;
    for (const DayRecord& d : days(pilot)) {
        if (DateFromSerial(d.date()).year() != 2022) continue;
        const int32_t expected = DateFromSerial(d.date()) == QDate(2022, 1, 2) ? 5 : -1;
        for (const int field :
             {dayFieldApproachILS, dayFieldApproachNDB, dayFieldApproachVOR, dayFieldGPSApproach1, dayFieldApproachDGA})
            EXPECT_EQ(d.field(field), expected);
        ++ticked;
    }
    // Without this count the comparisons above would also pass if the conversion had given no days
    // of 2022 at all.
    EXPECT_EQ(ticked, 365);

    // A name no pilot may carry is refused with the reason.
    for (const auto& [name, reason] :
         {std::pair{QStringLiteral(".x"), QStringLiteral("A pilot name cannot start with \".\"")},
          std::pair{QStringLiteral("Admin"), QStringLiteral("Admin is a reserved pilot name.")}}) {
        // The orders themselves are sound, so the refusal can come from the name alone.
        writeOrders(folder_, name, orders(366, 2022));
        EXPECT_FALSE(ConvertVersion5Pilot(folder_ + name));
        EXPECT_EQ(prompts_.messages.back().text, QStringLiteral("Not a valid filename: ") + name + u'\r' + reason);
        EXPECT_FALSE(exists(name + QStringLiteral(".60D")));
    }
}

TEST_F(Version5ConversionTest, WithoutRemarksTheQuestionDecidesWhetherTheDaysAreConverted) {
    for (const int answer : {answerNo, answerYes}) {
        SCOPED_TRACE(answer);
        const QString pilot = answer == answerYes ? QStringLiteral("Yes") : QStringLiteral("No");
        writeOrders(folder_, pilot, {{QStringLiteral("days"), dayTable(366, 2022)}});
        prompts_.messages.clear();
        prompts_.answerMessage(answer);
        EXPECT_EQ(ConvertVersion5Pilot(folder_ + pilot), answer == answerYes);
        ASSERT_EQ(prompts_.messages.size(), 1u) << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(prompts_.messages[0].text,
                  QStringLiteral("Could not find or convert Remarks file.\rContinue anyway?"));
        // Unlike the question about converting again, this one names no default button.
        EXPECT_EQ(prompts_.messages[0].style, mbYesNo | mbQuestion);
        EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Conversion"));
        if (answer == answerYes) {
            const std::vector<DayRecord> converted = days(pilot);
            EXPECT_EQ(std::count_if(converted.begin(), converted.end(),
                                    [](const DayRecord& d) { return DateFromSerial(d.date()).year() == 2022; }),
                      365);
            EXPECT_EQ(fileBytes(pilot + QStringLiteral(".60R")), QByteArray()) << "no remarks, no remarks records";
            EXPECT_FALSE(exists(pilot + QStringLiteral(".99D")));
        } else {
            EXPECT_FALSE(exists(pilot + QStringLiteral(".60D")));
            EXPECT_FALSE(exists(pilot + QStringLiteral(".60R")));
        }
    }
}

TEST_F(Version5ConversionTest, NoConverterOrAReservedNameRunsNothing) {
    SetVersion5Converter(folder_ + QStringLiteral("missing-converter"));
    writeOrders(folder_, QStringLiteral("Old"), orders(366, 2022));
    EXPECT_FALSE(ConvertVersion5Pilot(folder_ + QStringLiteral("Old")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Conversion program not found.")});
    EXPECT_EQ(prompts_.messages.back().title, QStringLiteral("Conversion"));
    EXPECT_FALSE(exists(QStringLiteral("Old.60D")));
    EXPECT_FALSE(ConvertVersion5Pilot(folder_ + QStringLiteral("Admin")));
    EXPECT_FALSE(exists(QStringLiteral("converter-started.json")));
}

TEST_F(Version5ConversionTest, FileOpenConvertsAVersion5PilotAndOpensIt) {
    QStringList opened;
    program_.Links.Pilots.OpenPilot = [&](const QString&, const QString& name, bool) {
        opened << name;
        return true;
    };
    openStore();
    // From the data folder: the ".50d" stays.
    writeOrders(folder_, QStringLiteral("Here"), orders(366, 2022));
    prompts_.answerFile(folder_ + QStringLiteral("Here.50d"));
    OpenPilotFile(program_, nullptr);
    EXPECT_TRUE(exists(QStringLiteral("Here.60D")));
    EXPECT_TRUE(exists(QStringLiteral("Here.50d")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("Here")});

    // From another folder: copied in, converted, the copies removed, the pilot opened.
    QTemporaryDir other;
    const QString source = other.path() + u'/';
    writeOrders(source, QStringLiteral("There"), orders(65, 2024));
    // An empty remarks table lies beside the other folder's .50d; the data folder must not be left
    // with a copy of it.
    QFile remarks(source + QStringLiteral("There.99R"));
    ASSERT_TRUE(remarks.open(QIODevice::WriteOnly));
    remarks.close();
    prompts_.answerFile(source + QStringLiteral("There.50d"));
    OpenPilotFile(program_, nullptr);
    EXPECT_TRUE(exists(QStringLiteral("There.60D")));
    EXPECT_FALSE(exists(QStringLiteral("There.50d")));
    EXPECT_FALSE(exists(QStringLiteral("There.99R")));
    // The pilot was copied and not moved: the other folder keeps its .50d.
    EXPECT_TRUE(QFile::exists(source + QStringLiteral("There.50d")));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Here"), QStringLiteral("There")}));
    EXPECT_TRUE(OrvDatabase().Pilots().Exists(QStringLiteral("There")));
}

// A day table the converter leaves far larger than a table can be (mostly a hole),
// or a pipe in its place, is refused at once, naming the file, in little memory.
TEST_F(Version5ConversionTest, ATableFarLargerThanATableOrAPipeIsRefusedNamedInLittleMemory) {
    const QString table = folder_ + QStringLiteral("Old.99D");
    // 20 << 30 is 21474836480, too large for a 32-bit int, so the shift is done in 64 bits.
    const qint64 huge = qint64{20} << 30;
    QJsonObject stretched = orders(366, 2023);
    // JSON numbers are doubles, which hold a whole number of this size exactly.
    stretched[QStringLiteral("daysLength")] = static_cast<double>(huge);
    const struct {
        const char* what;
        QJsonObject orders;
        // For the pipe the path is the whole message, with no reason on a line behind it.
        QString message;
    } cases[] = {
        {"20 GB, mostly a hole", stretched,
         table + QStringLiteral("\rthe file is far larger than a file of its kind can be (%1 bytes)").arg(huge)},
        {"a pipe", {{QStringLiteral("daysPipe"), true}, {QStringLiteral("remarks"), remarksText()}}, table},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A table left by the case before would stand where this case makes its own.
        QFile::remove(table);
        writeOrders(folder_, QStringLiteral("Old"), c.orders);
        const PeakMemoryReport report = MeasurePeakMemoryInChild([&] {
            const bool converted = ConvertVersion5Pilot(folder_ + QStringLiteral("Old"));
            // The text comes back as report.outcome. "converted" stands for a conversion or for a
            // failure without a message; it matches neither expected text, so both make the
            // comparison fail.
            return converted || prompts_.messages.empty() ? QStringLiteral("converted") : prompts_.messages.back().text;
        });
        EXPECT_EQ(report.outcome, QStringLiteral("Error Converting File: ") + c.message);
        // 100 * 1024 kilobytes are 100 MB; reading the 20 GB table whole would go far beyond that.
        EXPECT_LT(report.growthKilobytes, 100 * 1024);
        // The time is recorded but not judged, so a slow machine does not fail the test.
        RecordProperty(std::string("milliseconds refusing ") + c.what, static_cast<int>(report.milliseconds));
        for (const char* extension : {".60D", ".60R", ".60C"})
            EXPECT_FALSE(exists(QStringLiteral("Old") + QLatin1String(extension))) << extension;
    }
}
