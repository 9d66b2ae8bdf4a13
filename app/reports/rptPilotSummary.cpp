/*
 * Builds a table of summary items for one date with a row per pilot. The constructor lays out the
 * page with numbered heading, title and field controls, and Load finds them again by number.
 * DisplayedItems picks the items, and its order decides both the headings and the values, so
 * column n of a row belongs to heading n. Neighbouring items with the same type description share
 * one shaded heading that Load stretches over them. Load widens the controls the constructor made,
 * so it counts on a newly constructed report.
 */
#include "rptPilotSummary.h"

#include "DateSerial.h"
#include "OrvDatabase.h"
#include "PilotDay.h"
#include "Prompts.h"
#include "ReportDates.h"
#include "ReportPrintError.h"
#include "SummaryItemSetups.h"
#include "SummaryItemTable.h"

#include <array>
#include <vector>

namespace {

// Left edges of the columns. They lie at least 1004 apart, so a width of 907 leaves a gap, and the
// last column ends at 14230 + 907 = 15137, inside the report width of 15150. A higher
// kPilotSummaryColumns needs more entries here, since missing ones would be 0.
constexpr std::array<int, kPilotSummaryColumns> kColumnLeft = {1984, 3005,  4025,  5046,  6066,  7087, 8107,
                                                               9128, 10148, 11169, 12189, 13226, 14230};
constexpr int kColumnWidth = 907;
constexpr QRgb kGroupShade = 0xE0E0E0;

// The displayed items in display order, the first 13; `more` tells whether the walk
// stopped at the limit.
std::vector<SummaryItemSetup> DisplayedItems(bool& limitReached) {
    const SummaryItemSetups setups = OrvDatabase().SummaryItemSetups();
    std::vector<SummaryItemSetup> items;
    limitReached = false;
    const int16_t count = setups.Count();
    for (int16_t position = 1; position <= count; ++position) {
        const SummaryItemSetup item = setups.Item(OrvVariant(position));
        // Items not marked for display use up no column: they are passed over before the limit is
        // checked.
        if (!item.Display()) continue;
        items.push_back(item);
        if (items.size() == kPilotSummaryColumns) {
            limitReached = true;
            break;
        }
    }
    return items;
}

}  // namespace

rptPilotSummary::rptPilotSummary() {
    layout_.caption = QStringLiteral("Pilot List");
    layout_.reportWidth = 15150;
    layout_.orientation = PageOrientation::Landscape;
    layout_.topMargin = 600;
    layout_.bottomMargin = 700;
    layout_.leftMargin = 700;
    layout_.rightMargin = 750;

    ReportSection& header = layout_.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1740);
    header.Add(MakeLabel(QStringLiteral("lblTitle"), 0, 120, 15150, 420, QStringLiteral("PILOT SUMMARY"),
                         TextAlign::Center, BoldReportFont(15.75)));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), 113, 900, 1300, 240, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), 1450, 900, 4000, 240, QString()));
    header.Add(MakeLabel(QStringLiteral("lblDateAsAt"), 113, 1240, 1300, 240, QStringLiteral("Date as at:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDateAsAt"), 1450, 1240, 4000, 240, QString()));

    ReportSection& page = layout_.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 679);
    ReportControl pilotName = MakeLabel(QStringLiteral("lblPilotName"), 113, 340, 1815, 240,
                                        QStringLiteral("Pilot Name"), TextAlign::Left, BoldReportFont());
    page.Add(pilotName);
    ReportSection& detail = layout_.Add(SectionKind::Detail, QStringLiteral("Detail"), 285);
    ReportControl nameBox =
        MakeTextBox(QStringLiteral("txtPilotName"), 113, 30, 1815, 240, QStringLiteral("PilotName"));
    nameBox.canGrow = true;
    detail.Add(nameBox);
    // The three controls of a column share its left edge and number: the group heading, the title
    // under it, and the detail box bound to the record field of that number.
    for (int n = 1; n <= kPilotSummaryColumns; ++n) {
        const int left = kColumnLeft[static_cast<size_t>(n - 1)];
        ReportControl group = MakeLabel(QStringLiteral("lblHeader%1").arg(n), left, 40, kColumnWidth, 240, QString(),
                                        TextAlign::Center, BoldReportFont());
        group.canGrow = true;
        ReportControl title = MakeLabel(QStringLiteral("lblSubHeader%1").arg(n), left, 340, kColumnWidth, 240,
                                        QString(), TextAlign::Right, BoldReportFont());
        title.canGrow = true;
        page.Add(group);
        page.Add(title);
        ReportControl field = MakeTextBox(QStringLiteral("txtField%1").arg(n), left, 30, kColumnWidth, 240,
                                          QStringLiteral("Field%1").arg(n), TextAlign::Right);
        field.canGrow = true;
        detail.Add(field);
    }
    layout_.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 467)
        .Add(MakeLabel(QStringLiteral("lblPage"), 113, 120, 3000, 240, QStringLiteral("Page: %p of %P")));
    layout_.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
}

void rptPilotSummary::Load(double dtWorkDate) {
    // A named local, so it lives until Load returns and spans both the walk over the setups and
    // the Summary calls of the pilots.
    const ReadOnlySummaryItems readOnly;
    ReportSection& header = layout_.Section(QStringLiteral("ReportHeader"));
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());
    header.Control(QStringLiteral("txtDateAsAt")).caption = LongDate(dtWorkDate);

    bool limitReached = false;
    const std::vector<SummaryItemSetup> items = DisplayedItems(limitReached);
    ReportSection& page = layout_.Section(QStringLiteral("PageHeader"));
    QString previousGroup;
    int groupStart = 0;
    for (int n = 1; n <= static_cast<int>(items.size()); ++n) {
        const SummaryItemSetup& item = items[static_cast<size_t>(n - 1)];
        ReportControl& group = page.Control(QStringLiteral("lblHeader%1").arg(n));
        ReportControl& title = page.Control(QStringLiteral("lblSubHeader%1").arg(n));
        // Only neighbours are compared, so items described A, A, B, A get three headings, the last
        // A starting a new one.
        if (item.TypeDescription() != previousGroup) {
            // For an untitled item the height set below is 340 + 240 - 40 = 540, from the
            // heading's top to the title's bottom.
            group.caption = item.TypeDescription();
            group.backColor = QColor(kGroupShade);
            group.opaque = true;
            // Without a title the shaded heading reaches down over the title's row.
            if (item.Title().isEmpty()) group.height = title.top + title.height - group.top;
            groupStart = n;
        } else {
            // The group's first heading grows by this column's width and the gap before it. For
            // columns 1 and 2 that is 907 + 3005 - (1984 + 907) = 1021, so its width becomes 1928
            // and its right edge 3912, where column 2 ends. The preceding heading still has its
            // plain width when read: only the group's first one is widened, and that is the
            // preceding one just for the second column.
            ReportControl& first = page.Control(QStringLiteral("lblHeader%1").arg(groupStart));
            const ReportControl& before = page.Control(QStringLiteral("lblHeader%1").arg(n - 1));
            first.width += group.width + group.left - (before.left + before.width);
        }
        title.caption = item.Title();
        previousGroup = item.TypeDescription();
    }
    if (limitReached)
        ShowMessage(QStringLiteral("The report can only display the first ") + QString::number(kPilotSummaryColumns) +
                        QStringLiteral(" fields, any additional fields will not be printed."),
                    mbInformation, QStringLiteral("Tallowby"));

    records_ = RecordSet();
    records_.AppendField(QStringLiteral("PilotName"), FieldType::Char, 255);
    // The numbered fields are all created even when fewer items are displayed, because the detail
    // boxes are bound to them; those without an item stay unset.
    for (int n = 1; n <= kPilotSummaryColumns; ++n)
        records_.AppendField(QStringLiteral("Field%1").arg(n), FieldType::Char, 255);
    const ReportPilots pilots = PilotsForReport();
    leftOut_ = pilots.LeftOut;
    for (const Pilot& pilot : pilots.Usable) {
        PilotDay day = pilot.Days().Item(dtWorkDate);
        records_.AddNew();
        records_.SetValue(QStringLiteral("PilotName"), pilot.Name());
        for (int n = 1; n <= static_cast<int>(items.size()); ++n) {
            const SummaryItemSetup& item = items[static_cast<size_t>(n - 1)];
            records_.SetValue(QStringLiteral("Field%1").arg(n),
                              FormatReportValue(day.Summary(item.TheType(), item.TypeIndex())));
        }
        records_.Update();
    }
}
