// The record counter, the FAID roster and the comma-separated day export: their
// lines byte for byte, the files read back, and the windows' refusals, settings,
// progress and the offer to open the file.
#include "DataExport.h"
#include "ExchangeTools.h"
#include "ExportChecks.h"
#include "ExportWindowControls.h"
#include "FAIDExport.h"
#include "PilotFileFixtures.h"
#include "PilotWindowFixture.h"
#include "RecordCounter.h"
#include "SettingsStore.h"
#include "frmDataExport.h"
#include "frmFAIDExport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// Follows the counter through no records, a full run and the calls beyond its end. DonePercent is
// called only when the rounded percentage changes, so a progress bar isn't updated for each
// record.
TEST(RecordCounter, RaisesEachWholePercentageOnceAndStartsAgainPastTheEnd) {
    std::vector<int> raised;
    RecordCounter counter;
    counter.DonePercent = [&](int16_t percent) { raised.push_back(percent); };

    // With a count of zero there is nothing to divide by: calls neither move the index nor raise a
    // percentage.
    counter.setRecordCount(0);
    for (int i = 0; i < 5; ++i) counter.DoneRecord();
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(counter.CurrentIndex(), 0);

    counter.setRecordCount(200);
    counter.DoneRecord();  // 0.5 % rounds to 0: no change
    EXPECT_TRUE(raised.empty());
    // Halves round to the even number: record 3 is 1.5 % and gives 2, record 5 is 2.5 % and gives
    // 2 again. No whole percentage is skipped, so 200 records raise exactly 100 of them.
    for (int i = 2; i <= 200; ++i) counter.DoneRecord();
    ASSERT_EQ(raised.size(), 100u);
    EXPECT_EQ(raised.front(), 1);
    EXPECT_EQ(raised.back(), 100);

    // 100.5 % still rounds to 100; the call past it starts again silently, then counts against 500.
    raised.clear();
    // Call 201 goes one past the count and is still accepted, because its percentage equals the
    // last one raised.
    counter.DoneRecord();
    EXPECT_EQ(counter.CurrentIndex(), 201);
    counter.DoneRecord();
    EXPECT_EQ(counter.CurrentIndex(), 0);
    counter.DoneRecord();  // 0.2 %
    counter.DoneRecord();  // 0.4 %
    counter.DoneRecord();  // 0.6 %: 1
    EXPECT_EQ(raised, std::vector<int>{1});
}

class ExportTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        // Dates and decimals in the day export follow the default locale, so it is fixed here and
        // not taken from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        ASSERT_TRUE(outDir_.isValid());
        out_ = outDir_.path() + u'/';
        // Records the path and reports success, so no real program is started for an exported
        // file.
        SetExportFileOpener([this](const QString& path) {
            opened_ << path;
            return true;
        });
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture and must be gone before the fixture is.
        SetExportFileOpener({});
        // Two tests change the default locale; it belongs to the whole process and would reach the
        // tests after them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        PilotWindowTest::TearDown();
    }
    // Creates the pilot and then replaces the day and remarks files with just the given records,
    // in the given order, sorted or not. Without remarks the remarks file is left empty.
    void writeDays(const QString& name, const std::vector<QByteArray>& records,
                   const std::vector<QByteArray>& remarks = {}) {
        writePilot(name);
        QFile days(folder_ + name + QStringLiteral(".60D"));
        ASSERT_TRUE(days.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray& record : records) days.write(record);
        // Closing flushes the records, so a store opened afterwards reads the whole file.
        days.close();
        QFile notes(folder_ + name + QStringLiteral(".60R"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray& record : remarks) notes.write(record);
    }
    // The day number as a whole, without a time of day, in the type the day records take.
    static int32_t Day(int year, int month, int day) { return static_cast<int32_t>(fixture::serial(year, month, day)); }
    // The rows of a comma-separated file as Python's csv reads them.
    static QJsonArray CsvRows(const QString& path) {
        // Opening with newline='' leaves line ends to the csv module, and json.dumps escapes
        // characters beyond ASCII, so the printed text doesn't depend on the console's encoding.
        // If the script fails, its output isn't JSON and the result is an empty array.
        const ToolRun run =
            RunTool(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], "
                                    "newline='', encoding='cp1252')))))"),
                     path});
        return QJsonDocument::fromJson(run.output.toUtf8()).array();
    }
    // Lets a test compare the texts of all boxes shown, in order, in a single check.
    QStringList messageTexts() const {
        QStringList texts;
        for (const MessageRequest& request : prompts_.messages) texts << request.text;
        return texts;
    }

    QTemporaryDir outDir_;
    QString out_;
    QStringList opened_;
};

TEST_F(ExportTest, RosterLinesFollowEachDutyPeriod) {
    // Fields 3 and 4 begin and end the first duty, 5 and 6 the second. An end earlier than its
    // beginning falls on the next day: 1900 to 15 becomes 5 March 1900 to 6 March 0015. Two zeros
    // mean no duty, but zero with another time is midnight, and two equal times that aren't zero
    // still give a line.
    const struct {
        std::initializer_list<std::pair<int, int32_t>> fields;
        const char* lines;
    } cases[] = {
        {{{3, 2200}, {4, 600}}, "Smith,5 Mar 2006 2200,6 Mar 2006 0600\r\n"},
        {{{3, 0}, {4, 800}}, "Smith,5 Mar 2006 0000,5 Mar 2006 0800\r\n"},
        {{{3, 0}, {4, 0}}, ""},
        {{{3, 730}, {4, 730}}, "Smith,5 Mar 2006 0730,5 Mar 2006 0730\r\n"},
        {{{3, 600}, {4, 1100}, {5, 1900}, {6, 15}},
         "Smith,5 Mar 2006 0600,5 Mar 2006 1100\r\nSmith,5 Mar 2006 1900,6 Mar 2006 0015\r\n"},
    };
    for (const auto& c : cases) {
        const DayRecord day = DayRecord::fromBytes(fixture::dayRecordBytes(Day(2006, 3, 5), c.fields));
        EXPECT_EQ(FAIDRosterLines(QStringLiteral("Smith"), day), QByteArray(c.lines));
    }
}

// The beginning date is left out and the ending date included: from 1 to 3 March the roster has
// the 2nd and 3rd. Smith's days are written as 3, 1, 2, 4 and must come out in date order, with
// pilots in the order asked for.
TEST_F(ExportTest, TheRosterCoversTheDaysAfterTheBeginningUpToTheEndingPilotByPilot) {
    writeDays(QStringLiteral("Smith"), {fixture::dayRecordBytes(Day(2024, 3, 3), {{3, 800}, {4, 1600}}),
                                        fixture::dayRecordBytes(Day(2024, 3, 1), {{3, 900}, {4, 1700}}),
                                        fixture::dayRecordBytes(Day(2024, 3, 2), {{3, 1000}, {4, 1800}}),
                                        fixture::dayRecordBytes(Day(2024, 3, 4), {{3, 1100}, {4, 1900}})});
    writeDays(QStringLiteral("Jones"), {fixture::dayRecordBytes(Day(2024, 3, 2), {{3, 2300}, {4, 100}})});
    openStore();
    const QByteArray smithDays = FileBytes(folder_ + "Smith.60D");
    // An older, unrelated roster is in place, so the exact comparison below also shows that it is
    // replaced and not added to.
    ASSERT_TRUE(WriteFileBytes(out_ + "roster.avr", "old roster"));

    std::vector<int> percentages;
    FAIDExport roster;
    roster.BeginningDate = Day(2024, 3, 1);
    roster.EndingDate = Day(2024, 3, 3);
    roster.ExportFilePath = out_ + QStringLiteral("roster.avr");
    roster.PilotDirectory = folder_;
    roster.Percentage = [&](int16_t percent) { percentages.push_back(percent); };
    // A name without files doesn't fail the export; it adds no lines and the pilots after it are
    // still written.
    ASSERT_TRUE(roster.Export({QStringLiteral("Smith"), QStringLiteral("Missing"), QStringLiteral("Jones")}));
    EXPECT_EQ(FileBytes(out_ + "roster.avr"), QByteArray("Smith,2 Mar 2024 1000,2 Mar 2024 1800\r\n"
                                                         "Smith,3 Mar 2024 0800,3 Mar 2024 1600\r\n"
                                                         "Jones,2 Mar 2024 2300,3 Mar 2024 0100\r\n"));
    EXPECT_EQ(percentages.back(), 100);
    // The export only reads: the days, stored out of order, may not be sorted or rewritten on
    // disk.
    EXPECT_EQ(FileBytes(folder_ + "Smith.60D"), smithDays);
    // Looking for the pilot without files may not create them either.
    EXPECT_FALSE(QFile::exists(folder_ + "Missing.60D"));
    EXPECT_FALSE(QFile::exists(folder_ + "Missing.60R"));

    // With both dates equal no day lies after the beginning, so the export succeeds with an empty
    // file.
    roster.BeginningDate = roster.EndingDate;
    ASSERT_TRUE(roster.Export({QStringLiteral("Smith")}));
    EXPECT_EQ(FileBytes(out_ + "roster.avr"), QByteArray());

    // A roster that cannot be written leaves nothing behind and says so.
    roster.ExportFilePath = out_ + QStringLiteral("missing/roster.avr");
    EXPECT_FALSE(roster.Export({QStringLiteral("Smith")}));
    // The single file left is the empty roster of the step before; neither the missing folder nor
    // a partial file has appeared.
    EXPECT_EQ(FolderFiles(out_), QStringList{"roster.avr"});
}

// Goes through the refusals first, then a successful export, and last a second window that must
// start with the stored settings.
TEST_F(ExportTest, TheFAIDWindowRefusesBadInputAndStoresItsSettings) {
    writeDays(QStringLiteral("Smith"), {fixture::dayRecordBytes(Day(2024, 3, 10), {{3, 800}, {4, 1600}})});
    writeDays(QStringLiteral("Jones"), {fixture::dayRecordBytes(Day(2024, 3, 10), {{3, 900}, {4, 1700}})});
    openStore();
    // Settings are prepared before the window is built. SelectAll is off so that no pilot is
    // ticked, and the window's own section is removed so that its default path shows.
    SaveSetting(QStringLiteral("Options"), QStringLiteral("SelectAll"), QStringLiteral("False"));
    DeleteSetting(QStringLiteral("frmFAIDExport"));
    {
        frmFAIDExport window;
        const FAIDExportControls ui(window);
        window.show();
        EXPECT_EQ(ui.txtExportFilePath->text(), QStringLiteral("C:\\Faid\\roster.avr"));
        EXPECT_EQ(ui.dtpBeginningDate->date(), QDate(2023, 12, 16));
        EXPECT_FALSE(ui.prgExport->isVisible());
        // A null message stands for the missing folder, whose text needs the output path and is
        // built below; a null focus isn't checked. The ending date is never set: the default one
        // must lie before 16 March 2024. From 1900 the range is some 45,000 days, well beyond
        // 32767. In the last row only the ticked pilot is missing.
        const struct {
            QString path;
            QDate begin;
            const char* message;
            QWidget* focus;
        } refusals[] = {
            {out_ + "nowhere/roster.avr", QDate(2024, 3, 1), nullptr, ui.txtExportFilePath},
            {out_ + "roster", QDate(2024, 3, 1), "The export file name is not valid or does not contain an extension.",
             ui.txtExportFilePath},
            {out_ + "roster.avr", QDate(2024, 3, 16), "The beginning date can not be greater than the ending date.",
             ui.dtpBeginningDate},
            {out_ + "roster.avr", QDate(1900, 1, 1), "The date range can not be longer than 32767 days.",
             ui.dtpBeginningDate},
            {out_ + "roster.avr", QDate(2024, 3, 1), "Please select a pilot to export", nullptr},
        };
        for (const auto& refusal : refusals) {
            prompts_.messages.clear();
            // The focus is first put on the button, so finding it on the faulty field afterwards
            // shows that the window moved it there.
            ui.cmdExport->setFocus();
            ui.txtExportFilePath->setText(refusal.path);
            ui.dtpBeginningDate->setDate(refusal.begin);
            window.ExportCommand();
            ASSERT_EQ(prompts_.messages.size(), 1u) << refusal.path.toStdString();
            const QString expected =
                refusal.message ? QString::fromLatin1(refusal.message)
                                : QStringLiteral("The directory: ") + out_ + QStringLiteral("nowhere/ does not exist");
            EXPECT_EQ(prompts_.messages[0].text, expected);
            EXPECT_EQ(prompts_.messages[0].style, mbCritical);
            if (refusal.focus) {
                EXPECT_EQ(window.focusWidget(), refusal.focus) << expected.toStdString();
            }
        }
        // After five refusals nothing has been written and the path hasn't been stored.
        EXPECT_FALSE(QFile::exists(out_ + "roster.avr"));
        EXPECT_EQ(GetSetting(QStringLiteral("frmFAIDExport"), QStringLiteral("ExportFilePath")), QString());

        prompts_.messages.clear();
        // Ticking this box ticks the pilots in the list, which removes the last reason for
        // refusal.
        ui.chkSelectAll->setChecked(true);
        window.ExportCommand();
        EXPECT_EQ(messageTexts(), QStringList{"The export has been successfully completed."});
        // Here the bar stays visible at 100 after the export, whereas the day export's window
        // hides its own.
        EXPECT_TRUE(ui.prgExport->isVisible());
        EXPECT_EQ(ui.prgExport->value(), 100);
        // Smith was written first, but the window exports in the order of its list, which is by
        // name.
        EXPECT_EQ(FileBytes(out_ + "roster.avr"), QByteArray("Jones,10 Mar 2024 0900,10 Mar 2024 1700\r\n"
                                                             "Smith,10 Mar 2024 0800,10 Mar 2024 1600\r\n"));
        // The window is closed and destroyed before the settings are read, so whatever it stores
        // on closing is included.
        window.close();
    }
    EXPECT_EQ(GetSetting(QStringLiteral("frmFAIDExport"), QStringLiteral("ExportFilePath")), out_ + "roster.avr");
    EXPECT_EQ(GetSetting(QStringLiteral("Options"), QStringLiteral("SelectAll")), QStringLiteral("True"));
    // A new window must take up both settings by itself, with the two pilots ticked and the
    // exported path filled in.
    frmFAIDExport again;
    const FAIDExportControls againUi(again);
    EXPECT_EQ(againUi.lvwPilots->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(againUi.lvwPilots->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(againUi.txtExportFilePath->text(), out_ + "roster.avr");
}

// Seven pilots are ticked and three are exported. A pilot that can't be read, or whose name can't
// be told apart in the file, is left out without stopping the others.
TEST_F(ExportTest, TheRosterLeavesOutTwinsAndUnreadablePilotsInOneMessageAndQuotesACommaInAName) {
    writeDays(QStringLiteral("Smith"), {fixture::dayRecordBytes(Day(2024, 3, 10), {{3, 800}, {4, 1600}})});
    // Loaded unusable: a look-up of its name finds Smith's files.
    writeDays(QStringLiteral("smith"), {fixture::dayRecordBytes(Day(2024, 3, 10), {{3, 1000}, {4, 1200}})});
    writeDays(QStringLiteral("Jones, Bob"), {fixture::dayRecordBytes(Day(2024, 3, 10), {{3, 900}, {4, 1700}})});
    // A day dated past 31 Dec 9999: the day file cannot be read.
    writeDays(QStringLiteral("Broken"),
              {fixture::dayRecordBytes(Day(2024, 3, 10), {{3, 700}, {4, 900}}), fixture::dayRecordBytes(4000000)});
    // Names that differ only outside Windows-1252: the roster would write both as "Ann?".
    writeDays(QStringLiteral("Ann\u2603"), {fixture::dayRecordBytes(Day(2024, 3, 10), {{3, 600}, {4, 700}})});
    writeDays(QStringLiteral("Ann\u2605"), {fixture::dayRecordBytes(Day(2024, 3, 10), {{3, 1800}, {4, 1900}})});
    // Windows-1252 beyond ASCII is written.
    writeDays(QStringLiteral("Zo\u00EB"), {fixture::dayRecordBytes(Day(2024, 3, 10), {{3, 500}, {4, 600}})});
    openStore();
    frmFAIDExport window;
    const FAIDExportControls ui(window);
    window.show();
    ui.txtExportFilePath->setText(out_ + QStringLiteral("roster.avr"));
    ui.dtpBeginningDate->setDate(QDate(2024, 3, 1));
    ui.chkSelectAll->setChecked(true);
    window.ExportCommand();
    // The four left out share one box, in list order and separated by carriage returns. It comes
    // before the box for success, as information and not as an error.
    EXPECT_EQ(messageTexts(),
              (QStringList{QStringLiteral("These pilots could not be read, or their names written, and are left "
                                          "out of the export:\rAnn\u2603\rAnn\u2605\rBroken\rsmith"),
                           "The export has been successfully completed."}));
    EXPECT_EQ(prompts_.messages.front().style, mbInformation);
    // Read back by a csv parser, the name with a comma must be one cell, so each row has three
    // cells.
    EXPECT_EQ(CsvRows(out_ + QStringLiteral("roster.avr")),
              QJsonArray({QJsonArray({"Jones, Bob", "10 Mar 2024 0900", "10 Mar 2024 1700"}),
                          QJsonArray({"Smith", "10 Mar 2024 0800", "10 Mar 2024 1600"}),
                          QJsonArray({QStringLiteral("Zo\u00EB"), "10 Mar 2024 0500", "10 Mar 2024 0600"})}));
    // Only the name that contains a comma is put in quotes. The ë is the single byte EB, as in
    // Windows-1252, not the two bytes of UTF-8.
    EXPECT_EQ(FileBytes(out_ + "roster.avr"), QByteArray("\"Jones, Bob\",10 Mar 2024 0900,10 Mar 2024 1700\r\n"
                                                         "Smith,10 Mar 2024 0800,10 Mar 2024 1600\r\n"
                                                         "Zo\xEB,10 Mar 2024 0500,10 Mar 2024 0600\r\n"));
}

// Adds one pilot with three days chosen for the day export and an exporter set to that range.
// writeFigures has to run before exporter, which looks the pilot up in the opened store.
class DayExportTest : public ExportTest {
protected:
    // With 2, the second GPS unit gets a name, which gives the file one more GPS column; with 1 it
    // has none.
    void writeFigures(int gpsUnits) {
        writePilot(QStringLiteral("Smith"), [gpsUnits](PilotConfigRecord& config) {
            if (gpsUnits == 2) config.setGPSName(2, QStringLiteral("Second"));
        });
        QFile days(folder_ + QStringLiteral("Smith.60D"));
        ASSERT_TRUE(days.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Field 2 holds tenths of an hour, so 15 is exported as 1.5. Fields 8 and 13 are ticks
        // stored as -1: the first instrument approach and the second GPS unit's approach. The
        // latter has no column to appear in when there is only one unit.
        days.write(
            fixture::dayRecordBytes(Day(2024, 3, 1), {{3, 730}, {4, 1530}, {7, 80}, {2, 15}, {8, -1}, {13, -1}}));
        // Only night time and approaches: no line.
        days.write(fixture::dayRecordBytes(Day(2024, 3, 2), {{15, 12}, {9, -1}}));
        days.write(fixture::dayRecordBytes(Day(2024, 3, 3), {{3, 800}, {4, 1000}, {7, 20}}));
        days.close();
        QFile notes(folder_ + QStringLiteral("Smith.60R"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The comma and the quotation marks make this remark the test for quoting: the cell must
        // be quoted and its own marks doubled to be read back unchanged.
        notes.write(fixture::remarksRecordBytes(Day(2024, 3, 1), "Sydney, then \"Moree\""));
        notes.write(fixture::remarksRecordBytes(Day(2024, 3, 2), "rest"));
        notes.close();
        openStore();
    }
    // The beginning date is part of the range here, unlike in the roster: 1 March gets its line.
    DataExport exporter() const {
        DataExport day;
        day.Pilot = OrvDatabase().Pilots().Item(QStringLiteral("Smith"));
        day.BeginningDate = Day(2024, 3, 1);
        day.EndingDate = Day(2024, 3, 3);
        day.ExportFilePath = out_ + QStringLiteral("days.csv");
        return day;
    }
    // The titles are taken from the pilot's settings, so the expected header follows them instead
    // of repeating their words. Items are counted from 1.
    QStringList approachTitles() const {
        const auto items = OrvDatabase().Pilots().Item(QStringLiteral("Smith")).Settings().SummaryItemSetups();
        QStringList titles;
        for (int16_t i = 1; i <= 4; ++i) titles << items.ItemFromEnum(dbSummaryItemInstrumentApproach, i).Title();
        return titles;
    }
};

// Each round writes the pilot anew and compares the parsed rows, so quoting is judged by what a
// reader gets and not by the raw text.
TEST_F(DayExportTest, TheFileReadsBackCellForCellWithTheApproachTitlesAndGpsColumns) {
    for (int gpsUnits : {1, 2}) {
        SCOPED_TRACE(gpsUnits);
        writeFigures(gpsUnits);
        DataExport day = exporter();
        std::vector<int> percentages;
        day.Percentage = [&](int16_t percent) { percentages.push_back(percent); };
        ASSERT_TRUE(day.Export());
        const QJsonArray rows = CsvRows(day.ExportFilePath);
        // The header and two days: 2 March is left out although it has a remark, because its
        // figures alone don't make a line.
        ASSERT_EQ(rows.size(), 3);
        QStringList header = {"Date",
                              "Duty1On",
                              "Duty1Off",
                              "Duty2On",
                              "Duty2Off",
                              "FlightTime",
                              "InstrumentFlightTime",
                              "NightFlightTime",
                              "NightTakeOffs",
                              "NightLandings"};
        // Ten fixed columns, four approach titles, one column for each GPS unit and the remarks
        // make 16 columns with one unit and 17 with two.
        header << approachTitles();
        const auto items = OrvDatabase().Pilots().Item(QStringLiteral("Smith")).Settings().SummaryItemSetups();
        for (int i = 1; i <= gpsUnits; ++i)
            header << items.ItemFromEnum(dbSummaryItemGPSApproach, static_cast<int16_t>(i)).Title();
        header << "Remarks";
        EXPECT_EQ(rows[0].toVariant().toStringList(), header);
        // Times are plain numbers, so 730 has no leading zero as it has in the roster. A tick is
        // written as True and a missing one as an empty cell, whereas an absent figure is 0.
        QStringList first = {"1/3/24", "730", "1530", "0", "0", "1.5", "0", "0", "0", "0", "True", "", "", ""};
        first << (gpsUnits == 2 ? QStringList{"", "True"} : QStringList{""});
        first << "Sydney, then \"Moree\"";
        EXPECT_EQ(rows[1].toVariant().toStringList(), first);
        // This day has no remarks record; the last cell is empty but still present, so the row
        // keeps its full width.
        QStringList third = {"3/3/24", "800", "1000", "0", "0", "0", "0", "0", "0", "0", "", "", "", ""};
        third << (gpsUnits == 2 ? QStringList{"", ""} : QStringList{""}) << "";
        EXPECT_EQ(rows[2].toVariant().toStringList(), third);
        EXPECT_EQ(percentages.back(), 100);
        EXPECT_TRUE(FileBytes(day.ExportFilePath).endsWith("\r\n"));
    }
}

// German writes 1.5 as 1,5. Unless that cell is quoted, its comma would split it and push the
// later cells one column to the right.
TEST_F(DayExportTest, UnderACommaDecimalLocaleAnHoursCellStaysOneCell) {
    writeFigures(1);
    // Set after the files are written and before the export, which reads the default locale when
    // it formats; TearDown puts it back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DataExport day = exporter();
    ASSERT_TRUE(day.Export());
    const QJsonArray rows = CsvRows(day.ExportFilePath);
    ASSERT_EQ(rows.size(), 3);
    // An equal number of cells in header and row shows that the comma hasn't made an extra one.
    EXPECT_EQ(rows[1].toArray().size(), rows[0].toArray().size());
    EXPECT_EQ(rows[1].toArray()[5].toString(), QStringLiteral("1,5"));
}

// Under the C locale the day and month are padded and the year has four digits: 01/03/2024, where
// the Australian locale gives 1/3/24.
TEST_F(DayExportTest, UnderTheCLocaleTheDateColumnIsNumericDayMonthYear) {
    writeFigures(1);
    QLocale::setDefault(QLocale::c());
    DataExport day = exporter();
    ASSERT_TRUE(day.Export());
    const QJsonArray rows = CsvRows(day.ExportFilePath);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].toArray()[0].toString(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(rows[2].toArray()[0].toString(), QStringLiteral("03/03/2024"));
}

// Takes one window through a refusal, an export that isn't opened, one that is, and one that
// fails, watching the stored path at each step.
TEST_F(DayExportTest, TheWindowRefusesExportsAsksToOpenAndReportsAFailure) {
    writeFigures(1);
    // A path stored earlier would take the place of the default that is checked first.
    DeleteSetting(QStringLiteral("frmDataExport"));
    frmDataExport window;
    const ExportWindowControls ui(window);
    window.setPilot(OrvDatabase().Pilots().Item(QStringLiteral("Smith")));
    window.show();
    // The default path is the data folder, whose empty file name is refused.
    EXPECT_EQ(ui.txtExportFilePath->text(), folder_);
    window.ExportCommand();
    EXPECT_EQ(messageTexts(), QStringList{"The export file name is not valid or does not contain an extension."});
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Data Export"));
    EXPECT_EQ(window.focusWidget(), ui.txtExportFilePath);

    ui.dtpBeginningDate->setDate(QDate(2024, 3, 1));
    ui.dtpEndingDate->setDate(QDate(2024, 3, 3));
    ui.txtExportFilePath->setText(out_ + QStringLiteral("days.csv"));
    prompts_.messages.clear();
    // The answer has to be waiting before the command runs, because the question is asked within
    // it.
    prompts_.answerMessage(answerNo);
    window.ExportCommand();
    EXPECT_EQ(messageTexts(),
              QStringList{"The export has been successfully completed. Would you like to open the exported file?"});
    EXPECT_EQ(prompts_.messages[0].style, mbQuestion | mbYesNo);
    // Answering No must leave the opener uncalled; the export itself has still been made.
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_FALSE(ui.prgExport->isVisible());
    EXPECT_EQ(GetSetting(QStringLiteral("frmDataExport"), QStringLiteral("DataExportFilePath")), out_ + "days.csv");

    // Exporting again to the same path is allowed and replaces the file; this time the answer
    // leads to the opener.
    prompts_.answerMessage(answerYes);
    window.ExportCommand();
    EXPECT_EQ(opened_, QStringList{out_ + "days.csv"});

    // A folder where the file should go: the export fails, the path is not stored.
    ASSERT_TRUE(QDir().mkpath(out_ + QStringLiteral("taken.csv")));
    prompts_.messages.clear();
    ui.txtExportFilePath->setText(out_ + QStringLiteral("taken.csv"));
    window.ExportCommand();
    EXPECT_EQ(messageTexts(),
              QStringList{"The export could not be completed. Please check that the file is currently not "
                          "open by another program (for example a spreadsheet program) and then try again."});
    EXPECT_EQ(prompts_.messages[0].style, mbExclamation);
    // The path stored by the last successful export stays, so a failed one doesn't become the next
    // default.
    EXPECT_EQ(GetSetting(QStringLiteral("frmDataExport"), QStringLiteral("DataExportFilePath")), out_ + "days.csv");
    // The folder in the way is still a folder: the failed export hasn't removed or replaced it.
    EXPECT_TRUE(QFileInfo(out_ + "taken.csv").isDir());
}

// The path is assembled in two steps, a harmless one first and then another folder chosen by
// browsing, so the refusal has to look at the final path when the export starts.
TEST_F(DayExportTest, TheBrowseButtonMayPointIntoTheDataFolderButNoPilotFileIsWrittenOver) {
    writeFigures(1);
    const QString days = folder_ + QStringLiteral("Smith.60D");
    // The day file's bytes are kept from before the window opens, for the comparison at the end.
    const QByteArray before = FileBytes(days);
    frmDataExport window;
    const ExportWindowControls ui(window);
    window.setPilot(OrvDatabase().Pilots().Item(QStringLiteral("Smith")));
    window.show();
    // A valid range, so that the file name is the only thing left to refuse.
    ui.dtpBeginningDate->setDate(QDate(2024, 3, 1));
    ui.dtpEndingDate->setDate(QDate(2024, 3, 3));
    // The browser keeps the file name and takes the chosen folder.
    ui.txtExportFilePath->setText(out_ + QStringLiteral("Smith.60D"));
    prompts_.answerFile(folder_);
    ControlOf<QToolButton>(window, "cmdBrowse")->click();
    // Both sides are cleaned because the same path may be written with doubled or missing
    // separators. If this fails, the rest of the test wouldn't be aiming at the pilot's file.
    ASSERT_EQ(QDir::cleanPath(ui.txtExportFilePath->text()), QDir::cleanPath(days));
    prompts_.messages.clear();
    window.ExportCommand();
    // The folder exists and the name has an extension, so the ordinary path checks would let it
    // pass; this refusal is a check of its own.
    EXPECT_EQ(messageTexts(), QStringList{"The export file can not be one of the data folder's own files. "
                                          "Please choose another file name or folder."});
    EXPECT_EQ(prompts_.messages[0].style, mbCritical);
    EXPECT_EQ(window.focusWidget(), ui.txtExportFilePath);
    EXPECT_EQ(FileBytes(days), before) << "the pilot's days are untouched";
}

}  // namespace
