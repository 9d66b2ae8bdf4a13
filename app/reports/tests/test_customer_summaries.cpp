// The operators' experience summaries: Wendrel's pilot and configuration groups
// with their sums, its brought-forward line only as at a date for a pilot who
// keeps overall totals, a type missing from the aircraft table; and the layout of
// Ramskell Helicopters' summary from a grouped set made here.
#include "AllPilotsReports.h"
#include "PilotAircraftType.h"
#include "ReportFolderFixture.h"
#include "ReportPagination.h"
#include "ShapedRecordset.h"
#include "rptRamskellHelicoptersPilotsExperienceSummary.h"
#include "rptWendrelPilotsExperienceSummary.h"

#include <gtest/gtest.h>
#include <QTimer>

namespace {

// Sets up a small fleet with pilots who differ in one respect each, and reads a group level back
// as a list of texts so that its order can be compared in one go.
class CustomerSummariesTest : public ReportFolderTest {
protected:
    void writeFleet() {
        // The last two numbers are the flags for multi-engine and turbine. The C206 is single
        // piston, the B200 multi turbine and the PA31 multi piston, so each type falls into a
        // configuration of its own.
        writeAircraft({{1, "VH-ABC", "C206", 0, 0}, {2, "VH-TWN", "B200", 1, 1}, {3, "VH-PAC", "PA31", 1, 0}});
        // date, index, aircraft, ICUS, dual, command, co-pilot (day, night) ...
        writePilot(QStringLiteral("Ann"), {{Serial(2024, 1, 5), 1, 1, 0, 0, 0, 0, 1.5f},
                                           {Serial(2024, 1, 6), 1, 2, 0, 0, 0, 0, 2.0f, 0, 1.0f},
                                           {Serial(2024, 2, 7), 1, 3, 0, 0, 0.5f}});
        writePilot(QStringLiteral("Bob"));  // no logbook: no record at all
        writePilot(QStringLiteral("Cy"), {{Serial(2024, 1, 8), 1, 1, 0, 0, 0, 0, 0.7f}});
        // With this setting Cy's past hours are kept per aircraft type, which is why the summary
        // has no brought-forward line for him. Ann keeps the default.
        writeConfig(QStringLiteral("Cy"), [](PilotConfigRecord& record) { record.setPastExperienceHoursTotalling(1); });
        open();
        // A type the aircraft table does not hold.
        PilotAircraftType ghost = db_.Pilots().Item(OrvVariant(QStringLiteral("Ann"))).AircraftTypes()->Add();
        ghost.setTheType(QStringLiteral("Ghost"));
        ghost.Save();
        // Opened again after the save, so that the reports work from what was stored in the files
        // and not from objects still in memory.
        open();
    }
    // The texts of a level's records for a field.
    static QStringList Texts(const RecordSet& records, const QString& field) {
        // Rows come in the order of the record set, so a comparison also checks the sorting. The
        // field must hold text; anything else makes std::get throw.
        QStringList texts;
        for (int r = 0; r < records.RecordCount(); ++r)
            texts << std::get<QString>(records.ValueAt(r, records.FindField(field)));
        return texts;
    }
};

}  // namespace

TEST_F(CustomerSummariesTest, WendrelGroupsPilotsAndConfigurationsWithTheirSums) {
    writeFleet();
    const QMap<QString, QByteArray> before = FolderHashes();
    rptWendrelPilotsExperienceSummary report;
    // An end date of 0 asks for the summary as at the first date, not over a range. Only in this
    // form can a brought-forward line appear.
    ASSERT_TRUE(report.Load(Serial(2024, 3, 15), 0));
    const ShapedRecordset* shaped = report.Shaped();
    ASSERT_NE(shaped, nullptr);
    EXPECT_EQ(Texts(shaped->Records, QStringLiteral("PilotName")),
              (QStringList{QStringLiteral("Ann"), QStringLiteral("Cy")}));
    // Children[0] is Ann, the first pilot. Her configurations are in alphabetical order, and the
    // bracket puts the brought-forward line ahead of the rest.
    EXPECT_EQ(Texts(shaped->Children[0].Records, QStringLiteral("AircraftConfiguration")),
              (QStringList{QStringLiteral("(Brought Fwd)"), QStringLiteral("Multi Engine / Piston Engine"),
                           QStringLiteral("Multi Engine / Turbine Engine"),
                           QStringLiteral("Single Engine / Piston Engine")}));
    // The type missing from the table is an empty type: single engine, piston engine.
    EXPECT_EQ(Texts(shaped->Children[0].Children[3].Records, QStringLiteral("AircraftType")),
              (QStringList{QStringLiteral("C206"), QStringLiteral("Ghost")}));
    // Cy keeps totals per type: no brought-forward line.
    EXPECT_EQ(Texts(shaped->Children[1].Records, QStringLiteral("AircraftConfiguration")),
              (QStringList{QStringLiteral("Single Engine / Piston Engine")}));
    // Checked on the flat records as well: Bob has no aircraft type record, so he is missing
    // before any grouping takes place.
    EXPECT_FALSE(Texts(report.Records(), QStringLiteral("PilotName")).contains(QStringLiteral("Bob")));

    report.Show(nullptr);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]);
    for (const char* expected :
         {"WENDREL AUSTRALIA", "PILOTS' EXPERIENCE SUMMARY", "Date as at:", "Friday, 15 March 2024", "(Brought Fwd)",
          "Multi Engine / Turbine Engine", "Ghost", "Grand Total Hours:", "Page: 1 of"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_TRUE(IsLandscapeA4(PdfPageSize(pdfs[0])));
    EXPECT_TRUE(PdfPageToPng(pdfs[0], 1, pdfFolder.filePath(QStringLiteral("wendrel.png"))));
    // Ann's grand total: 1.5 + 3.0 + 0.5 hours; co-pilot hours are the multi-engine ones only.
    const QStringList page = previews[0].PageTexts(0);
    EXPECT_TRUE(page.contains(QStringLiteral("5.0")));
    EXPECT_TRUE(page.contains(QStringLiteral("3.0")));
    EXPECT_GE(page.count(QStringLiteral("1.0")), 3);  // the B200 line, its configuration and Ann's total
    EXPECT_EQ(FolderHashes(), before);
}

TEST_F(CustomerSummariesTest, OverADateRangeThereIsNoBroughtForwardLine) {
    writeFleet();
    rptWendrelPilotsExperienceSummary report;
    // Two real dates make it a range. Ann, who has a brought-forward line in the summary as at a
    // date, gets none here, and the header's label and date text change along with it.
    ASSERT_TRUE(report.Load(Serial(2024, 1, 1), Serial(2024, 1, 31)));
    EXPECT_FALSE(
        Texts(report.Records(), QStringLiteral("AircraftConfiguration")).contains(QStringLiteral("(Brought Fwd)")));
    EXPECT_EQ(report.Layout().Section(QStringLiteral("ReportHeader")).Control(QStringLiteral("lblDate")).caption,
              QStringLiteral("Date range:"));
    EXPECT_EQ(report.Layout().Section(QStringLiteral("ReportHeader")).Control(QStringLiteral("txtDate")).caption,
              QStringLiteral("Monday, 1 January 2024 - Wednesday, 31 January 2024"));
}

TEST_F(CustomerSummariesTest, WithoutAircraftTypeRecordsThereIsNothingToPrint) {
    // A day record and a configuration are not enough: the summary is built from aircraft type
    // records, and Bob has none.
    writeDays(QStringLiteral("Bob"), {Day(Serial(2024, 1, 1))});
    writeConfig(QStringLiteral("Bob"));
    open();
    rptWendrelPilotsExperienceSummary report;
    EXPECT_FALSE(report.Load(Serial(2024, 3, 15), 0));

    // Goes through the common entry point for all pilots' reports. The message title shows that 2
    // selects this summary, and no preview may open when there is nothing to print.
    AllPilotsReports().DoPrint(2, Serial(2024, 3, 15), CollectionEx());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("There is no information to print"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Pilots' Experience Summary"));
    EXPECT_TRUE(previews.empty());
}

// Needs no data folder: the records are made by hand, grouped and given to the report directly, so
// that the layout is checked apart from the reading of pilots' files.
TEST(RamskellSummary, LaysOutAHandMadeGroupedSetLandscapeWithItsSums) {
    RecordSet flat;
    for (const char* field : {"PilotName", "BaseLocation", "AircraftType"})
        flat.AppendField(QString::fromLatin1(field), FieldType::VarChar, 255);
    for (const char* field :
         {"TotalFlight", "TotalDuty", "TotalDayFlight", "TotalNightFlight", "TotalDutyIncludingRest"})
        flat.AppendField(QString::fromLatin1(field), FieldType::Double);
    const struct {
        const char *pilot, *base, *type;
        double day, night, duty;
    } rows[] = {{"Ann", "Cairns", "AS350", 2.0, 0.5, 8.25},
                {"Ann", "Cairns", "BK117", 1.0, 0, 4.0},
                {"Ann", "Darwin", "AS350", 0.25, 0.25, 2.0},
                {"Bob", "Darwin", "BK117", 3.0, 1.0, 9.0}};
    for (const auto& row : rows) {
        // Each record is begun with AddNew and finished with Update, and the values set in between
        // belong to it. All fields have to be appended before the first record.
        flat.AddNew();
        flat.SetValue(QStringLiteral("PilotName"), QString::fromLatin1(row.pilot));
        flat.SetValue(QStringLiteral("BaseLocation"), QString::fromLatin1(row.base));
        flat.SetValue(QStringLiteral("AircraftType"), QString::fromLatin1(row.type));
        flat.SetValue(QStringLiteral("TotalDayFlight"), row.day);
        flat.SetValue(QStringLiteral("TotalNightFlight"), row.night);
        flat.SetValue(QStringLiteral("TotalFlight"), row.day + row.night);
        flat.SetValue(QStringLiteral("TotalDuty"), row.duty);
        // One hour more than the duty time, so the two columns can't be mistaken for each other in
        // the sums.
        flat.SetValue(QStringLiteral("TotalDutyIncludingRest"), row.duty + 1);
        flat.Update();
    }
    rptRamskellHelicoptersPilotsExperienceSummary report;
    // The report is given shared ownership of a constant set. The records are grouped by pilot
    // first and by base within the pilot, which gives Ann two groups and Bob one.
    report.setDataSource(std::make_shared<const ShapedRecordset>(
        OpenShapedRecordset(flat, {QStringLiteral("B"), QStringLiteral("ATD")},
                            {QStringLiteral("PilotName"), QStringLiteral("BaseLocation")})));
    EXPECT_EQ(report.Layout().orientation, PageOrientation::Landscape);
    const LaidOutReport laidOut = report.LayOutOnA4();
    ASSERT_EQ(laidOut.PageCount(), 1);
    const QStringList texts = laidOut.PageTexts(0);
    // Figures are rounded to one decimal with halves going up: 12.25 prints as 12.3 and 14.25 as
    // 14.3. Ann's total flight is 2.5 + 1.0 + 0.5, which happens to equal Bob's 3.0 + 1.0.
    for (const char* expected :
         {"RAMSKELL HELICOPTERS", "Non FRMS", "Cairns", "Darwin", "Total Hours:", "Sum Total Hours:",
          "3.5",   // Ann at Cairns: 2.0 + 0.5 + 1.0
          "12.3",  // Ann's duty at Cairns, only in the sums: 8.25 + 4.0
          "14.3",  // Ann's duty: 8.25 + 4.0 + 2.0
          "4.0"})  // Ann's total flight and Bob's
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    // 8.25 would print as 8.3 if the duty of a single row were shown. It still has to be in the
    // data, because the sums above include it.
    EXPECT_FALSE(texts.contains(QStringLiteral("8.3")));  // a hidden duty box of the detail
    // Removed with its contents when the test ends, so the PDF has to be read back before then.
    QTemporaryDir folder;
    WriteReportPdf(laidOut, folder.filePath(QStringLiteral("ramskell.pdf")));
    EXPECT_TRUE(IsLandscapeA4(PdfPageSize(folder.filePath(QStringLiteral("ramskell.pdf")))));
    EXPECT_TRUE(PdfText(folder.filePath(QStringLiteral("ramskell.pdf"))).contains(QStringLiteral("Sum Total Hours:")));
}
