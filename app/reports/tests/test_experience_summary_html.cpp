// The HTML template of the summary of experience, read back by Python's own HTML
// parser: every row fills the 25 columns once spans are counted; the date caption
// for a date or a range; user texts escaped; a second call leaves one format.
#include "PilotExperience.h"
#include "ReportFolderFixture.h"
#include "rptPilotExperienceSummary.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace {

// Each table row's width in columns, counting the columns that cells above span into.
const char* const kColumnCounter = R"(
import sys
from html.parser import HTMLParser
class Rows(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows = []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'tr':
            self.rows.append([])
        if tag == 'td':
            self.rows[-1].append((int(a.get('colspan') or 1), int(a.get('rowspan') or 1)))
parser = Rows()
parser.feed(sys.stdin.read())
pending = {}
widths = []
for row in parser.rows:
    occupied = {c for c, n in pending.items() if n > 0}
    following = {c: n - 1 for c, n in pending.items() if n > 1}
    column = 0
    for span, down in row:
        while column in occupied:
            column += 1
        for k in range(span):
            if down > 1:
                following[column + k] = down - 1
        column += span
    widths.append(sum(span for span, _ in row) + len(occupied))
    pending = following
print(' '.join(str(w) for w in widths))
)";

// Feeds the HTML to the script and returns one width for each table row. A width is the sum of the
// row's own colspans plus the columns still covered by rowspans from above: 24 columns of cells
// under one cell with a rowspan of 2 count as 25. A timeout records a failure and gives an empty
// list.
QList<int> RowWidths(const QString& html) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kColumnCounter)});
    python.write(html.toUtf8());
    // The script reads its input to the end before it parses, so without closing the channel it
    // would wait until the timeout.
    python.closeWriteChannel();
    if (!python.waitForFinished(30000)) {
        python.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it is
        // still running.
        python.waitForFinished(5000);
        ADD_FAILURE() << "python3 did not finish";
        return {};
    }
    // A script error shows up here with Python's own message; otherwise it would look like a wrong
    // row count.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<int> widths;
    for (const QString& width : QString::fromUtf8(python.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts))
        widths << width.toInt();
    return widths;
}

// Ann has one flight on each of two aircraft, both in January 2024, so the date range and the
// open-ended report cover the same flights.
class ExperienceSummaryHtmlTest : public ReportFolderTest {
protected:
    void SetUp() override {
        ReportFolderTest::SetUp();
        writeAircraft({{1, "VH-ABC", "C206", 0, 0}, {2, "VH-TWN", "B200", 1, 1}});
        writePilot(QStringLiteral("Ann Smith"),
                   {{Serial(2024, 1, 2), 1, 1, 0, 0, 0, 0, 1.2f, 0, 0, 0, 0, 0, 0, "Self", "", "One"},
                    {Serial(2024, 1, 9), 1, 2, 0, 0, 0, 0, 2.0f, 0.5f, 0, 0, 0, 0, 0, "Self", "", "Two"}});
        // The title contains an ampersand and angle brackets, the characters that would break the
        // table if they reached the HTML unescaped.
        writeConfig(QStringLiteral("Ann Smith"),
                    [](PilotConfigRecord& record) { record.setInstructorTitle(1, QStringLiteral("Check & <Train>")); });
        open();
    }
    Pilot ann() const { return db_.Pilots().Item(OrvVariant(QStringLiteral("Ann Smith"))); }
    // A start of 0 means no start date: the experience is then everything up to 31 January,
    // otherwise that between the two dates. Load must come first, because the export takes the
    // records it leaves in the report.
    QString exportTemplate(rptPilotExperienceSummary& report, double start) {
        report.Load(ann(), Serial(2024, 1, 31), start);
        const std::shared_ptr<PilotExperience> experience =
            start != 0 ? ann().ExperienceBetweenDates(start, Serial(2024, 1, 31))
                       : ann().Experience(Serial(2024, 1, 31));
        report.ExportHtmlTemplate(ann(), Serial(2024, 1, 31), start, report.Records(), *experience);
        // Takes the last format in the list, or an empty text when the export added none, so a
        // failed export shows as a failed check and not as a crash.
        return report.ExportFormats().empty() ? QString() : report.ExportFormats().back().templateText;
    }
};

}  // namespace

TEST_F(ExperienceSummaryHtmlTest, EveryRowHoldsTwentyFiveColumns) {
    // Runs both forms, because the caption and the source of the totals depend on whether there is
    // a start date.
    for (double start : {0.0, Serial(2024, 1, 1)}) {
        rptPilotExperienceSummary report;
        const QString html = exportTemplate(report, start);
        const QList<int> widths = RowWidths(html);
        // Title, three captions, three headings, the types, totals and two summary rows.
        ASSERT_EQ(widths.size(), 7 + report.Records().RecordCount() + 3);
        for (int width : widths) EXPECT_EQ(width, 25) << html.toStdString();
        EXPECT_TRUE(html.contains(start != 0 ? QStringLiteral("Date Range:") : QStringLiteral("Date as at:")));
        EXPECT_TRUE(html.contains(QStringLiteral("Ann Smith")));
        EXPECT_TRUE(html.contains(QStringLiteral("Check &amp; &lt;Train&gt;")));
        // The escaped title being present does not rule out a raw copy elsewhere in the table, so
        // its absence is checked separately.
        EXPECT_FALSE(html.contains(QStringLiteral("<Train>")));
        EXPECT_TRUE(html.contains(QStringLiteral("SPECIALIST<BR>INSTRUCTOR")));
        // The text must end with the hidden input that carries the title and body placeholders,
        // with nothing after it.
        EXPECT_TRUE(html.endsWith(QStringLiteral(
            "</table>\r\n<input type=hidden value=\"<!--MSDBRPT_Template_Title--><!--MSDBRPT_Template_Body-->\">")));
    }
}

// Both calls use the same report object, so an export that merely appended its format would leave
// two entries under the HTML key.
TEST_F(ExperienceSummaryHtmlTest, ASecondCallLeavesOneFormat) {
    rptPilotExperienceSummary report;
    exportTemplate(report, 0);
    exportTemplate(report, 0);
    ASSERT_EQ(report.ExportFormats().size(), 1u);
    const ExportFormat& format = report.ExportFormats()[0];
    EXPECT_EQ(format.key, QStringLiteral("HTML"));
    EXPECT_EQ(format.formatType, 1);
    EXPECT_EQ(format.fileFormatText, QStringLiteral("HTML Export (*.htm)"));
    EXPECT_EQ(format.fileFilter, QStringLiteral("*.htm"));
}
