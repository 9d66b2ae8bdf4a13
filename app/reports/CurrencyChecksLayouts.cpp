/*
 * Builds the two currency report designs in code, section by section from report header to report
 * footer, with positions in twips. Each design takes its headings and detail boxes from one static
 * column table, so a column moved there moves in both places. Labels with empty text and hidden
 * controls are placeholders reached by name once the layout is handed over, which makes the names
 * part of the contract with the report that fills them. Each section is filled before the next one
 * is added, so no section reference is used after a later Add.
 */
#include "CurrencyChecksLayouts.h"

namespace {

// The height of one text row: 240 twips, or 12 points.
constexpr int kRow = 240;

// Both designs must fit between the margins: portrait A4 is about 11900 wide, less two margins of
// 1440 leaves 9020, and the widths passed are 8787 and 8788.
void PortraitPage(ReportLayout& layout, const QString& caption, int width) {
    layout.caption = caption;
    layout.reportWidth = width;
    layout.orientation = PageOrientation::Portrait;
    layout.paperA4 = true;
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = 1440;
}

// "Date as at:" and "Date Printed:" with their values.
void DateRows(ReportSection& header, int top, int valueLeft) {
    // The captions end at 1300 and both callers put the values at 1361, so the two do not touch.
    // The second row sits 300 lower, which leaves 60 between rows.
    header.Add(MakeLabel(QStringLiteral("lblDateAsAt"), 0, top, 1300, kRow, QStringLiteral("Date as at:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDate"), valueLeft, top, 4000, kRow, QString()));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), 0, top + 300, 1300, kRow, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), valueLeft, top + 300, 4000, kRow, QString()));
}

void PageFooter(ReportLayout& layout) {
    layout.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 439)
        .Add(MakeLabel(QStringLiteral("lblPage"), 0, 100, 3000, kRow, QStringLiteral("Page: %p of %P")));
}

// Works on its own copy and returns it, so a control can be wrapped in place inside Add. The
// control stays in the layout under its name and can be made visible later.
ReportControl Hidden(ReportControl control) {
    control.visible = false;
    return control;
}

// A column heading in the page header, one row high.
ReportControl Heading(const ReportColumns& columns, const char* field, const char* name, const char* caption, int top,
                      std::optional<int> left = std::nullopt) {
    // The column is looked up by field name, so the text passed must match an entry of the table
    // exactly. An unset left leaves the heading on the column's own position.
    return ColumnHeading(columns.Column(QString::fromLatin1(field)), QString::fromLatin1(name),
                         QString::fromLatin1(caption), top, kRow, left);
}

}  // namespace

const ReportColumns& PilotCurrencyChecksColumns() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // boxes must not overlap: CurrencyCheck ends at 0 + 2385 = 2385 before 2437,
    // DueDateDescription at 4706 before 4754, DueDaysDescription at 5699 before 5839, and
    // DateCompleted ends at 8334, inside the width of 8787.
    static const ReportColumns columns(
        {TextColumn("CurrencyCheck", 0, 2385, TextAlign::Left, 255),
         TextColumn("DueDateDescription", 2437, 2269, TextAlign::Left, 255), FieldColumn("DueDate", FieldType::Date),
         FieldColumn("DueDays", FieldType::SmallInt),
         TextColumn("DueDaysDescription", 4754, 945, TextAlign::Right, 255),
         TextColumn("DateCompleted", 5839, 2495, TextAlign::Left, 255)},
        std::nullopt);
    return columns;
}

const ReportColumns& WendrelCurrencyChecksColumns() {
    // A lambda builds the table because DueDate needs its type changed before the columns are put
    // together. BaseLocation is a field without a box here, since the group header prints it once
    // for each base.
    static const ReportColumns columns = [] {
        // The due date is shown as the date it is.
        ReportColumn dueDate = TextColumn("DueDate", 5216, 1100, TextAlign::Right, 0);
        // TextColumn gives the box and its alignment; setting the type afterwards keeps the record
        // field a date instead of text.
        dueDate.type = FieldType::Date;
        return ReportColumns({FieldColumn("BaseLocation", FieldType::VarChar, 255),
                              TextColumn("PilotName", 510, 2150, TextAlign::Left, 255),
                              TextColumn("CurrencyCheck", 2721, 2400, TextAlign::Left, 255), dueDate,
                              FieldColumn("DueDays", FieldType::SmallInt),
                              TextColumn("DueDaysDescription", 6633, 1100, TextAlign::Right, 255)},
                             std::nullopt);
    }();
    return columns;
}

ReportLayout PilotCurrencyChecksLayout() {
    ReportLayout layout;
    PortraitPage(layout, QStringLiteral("Pilot Details & Currency"), 8787);
    ReportSection& header = layout.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 6405);
    header.Add(MakeLabel(QStringLiteral("lblTitle"), 0, 0, 8730, 400, QStringLiteral("PILOT DETAILS & CURRENCY"),
                         TextAlign::Center, BoldReportFont(14.25)));
    DateRows(header, 600, 1361);
    header.Add(MakeLabel(QStringLiteral("lblPilotDetails"), 0, 1300, 3000, kRow, QStringLiteral("Pilot Details"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLine(QStringLiteral("linPilotDetails"), 0, 1560, 8730, 0));
    const struct {
        const char* caption;
        const char* value;
    } rows[] = {{"Name", "lblName"},
                {"Seniority", "lblSeniority"},
                {"Licence No.", "lblLicenceNumber"},
                {"Comm. Employment", "lblCommencedEmployment"},
                {"Base / Location", "lblBaseOrLocation"},
                {"Address", "lblAddress"},
                {"Parent / Guardian", "lblParentGuardian"},
                {"Phone", "lblPhone"},
                {"Fax", "lblFax"}};
    // Rows step by 300, the address by 540. From 1680 the address lands at 3180, the row after it
    // at 3720, and top ends at 4620 after Fax. A row added here pushes the hours block down by the
    // same step.
    int top = 1680;
    for (const auto& row : rows) {
        const bool address = QLatin1String(row.value) == QLatin1String("lblAddress");
        // mid(3) drops the three-letter prefix, so lblName gets the caption label lblCaptionName.
        // A value name without such a prefix would lose real letters.
        header.Add(MakeLabel(QStringLiteral("lblCaption") + QString::fromLatin1(row.value).mid(3), 0, top, 2300, kRow,
                             QString::fromLatin1(row.caption), TextAlign::Left, BoldReportFont()));
        ReportControl value =
            MakeLabel(QString::fromLatin1(row.value), 2443, top, 6287, address ? 2 * kRow : kRow, QString());
        // An address may need more than its two rows, so its box can grow; the other values keep
        // one row.
        value.canGrow = address;
        header.Add(value);
        top += address ? 2 * kRow + 60 : kRow + 60;
    }
    // The aircraft hours block, shown by the report's Load.
    const int hoursTop = top + 200;
    header.Add(Hidden(MakeLabel(QStringLiteral("lblAircraftHours"), 0, hoursTop, 2300, kRow,
                                QStringLiteral("Aircraft Hours"), TextAlign::Left, BoldReportFont())));
    const struct {
        const char* label;
        const char* value;
        const char* caption;
        int left;
        int width;
    } columns[] = {{"lblAircraft1", "txtAircraft1", "", 2438, 1300},
                   {"lblAircraft2", "txtAircraft2", "", 3855, 1350},
                   {"lblAircraft3", "txtAircraft3", "", 5329, 1350},
                   {"lblAircraftOther", "txtAircraftOther", "Other", 6803, 760},
                   {"lblAircraftTotal", "txtAircraftTotal", "Total", 7654, 1076}};
    for (const auto& c : columns) {
        header.Add(Hidden(MakeLabel(QString::fromLatin1(c.label), c.left, hoursTop, c.width, kRow,
                                    QString::fromLatin1(c.caption), TextAlign::Right, BoldReportFont())));
        header.Add(Hidden(MakeLabel(QString::fromLatin1(c.value), c.left, hoursTop + 300, c.width, kRow, QString(),
                                    TextAlign::Right, BoldReportFont())));
    }
    header.Add(Hidden(MakeLabel(QStringLiteral("lblNightVisionGoggleHours"), 0, hoursTop + 700, 2300, kRow,
                                QStringLiteral("Night Vision Goggle Hours"), TextAlign::Left, BoldReportFont())));
    header.Add(Hidden(MakeLabel(QStringLiteral("txtNightVisionGoggleHours"), 2438, hoursTop + 700, 1300, kRow,
                                QString(), TextAlign::Right, BoldReportFont())));

    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 465);
    const ReportColumns& checks = PilotCurrencyChecksColumns();
    page.Add(Heading(checks, "CurrencyCheck", "lblCurrencyCheck", "Currency Check", 100));
    page.Add(Heading(checks, "DueDateDescription", "lblDueDate", "Due Date", 100));
    page.Add(Heading(checks, "DueDaysDescription", "lblDueDays", "Due Days", 100));
    // Starts hidden like the hours block, so a report that wants the heading has to turn it on.
    page.Add(Hidden(Heading(checks, "DateCompleted", "lblCompleted", "Completed", 100)));
    page.Add(MakeLine(QStringLiteral("linPageHeader"), 0, 420, 8730, 0));

    // Boxes at 20 with a height of 240 end at 260, inside the 282 of the section. The same table
    // supplies the headings above, which keeps both aligned.
    checks.AddTextBoxes(layout.Add(SectionKind::Detail, QStringLiteral("Detail"), 282), 20, kRow);

    PageFooter(layout);
    ReportSection& footer = layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 737);
    footer.Add(MakeLine(QStringLiteral("linComments"), 0, 60, 8730, 0));
    footer.Add(MakeLabel(QStringLiteral("lblComments"), 0, 200, 2300, kRow, QStringLiteral("Comments"), TextAlign::Left,
                         BoldReportFont()));
    ReportControl comments = MakeLabel(QStringLiteral("txtComments"), 2438, 200, 6240, kRow, QString());
    // Comments have no fixed length; the box starts at one row and grows with its text.
    comments.canGrow = true;
    footer.Add(comments);
    return layout;
}

ReportLayout WendrelCurrencyChecksLayout() {
    ReportLayout layout;
    PortraitPage(layout, QStringLiteral("Wendrel Australia - Currency Report"), 8788);
    ReportSection& header = layout.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2145);
    header.Add(MakeLabel(QStringLiteral("lblTitle1"), 0, 0, 8788, 400, QStringLiteral("WENDREL AUSTRALIA"),
                         TextAlign::Center, BoldReportFont(14.25)));
    header.Add(MakeLabel(QStringLiteral("lblTitle2"), 0, 420, 8788, 400, QStringLiteral("CURRENCY REPORT"),
                         TextAlign::Center, BoldReportFont(14.25)));
    DateRows(header, 1200, 1361);

    // Two levels share this header: Location with its short rule at 320, then the column headings
    // at 560 over the long rule at 880. The height of 921 has to hold both.
    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 921);
    page.Add(MakeLabel(QStringLiteral("lblLocation"), 0, 60, 1500, kRow, QStringLiteral("Location"), TextAlign::Left,
                       BoldReportFont()));
    page.Add(MakeLine(QStringLiteral("linLocation"), 0, 320, 900, 0));
    const ReportColumns& columns = WendrelCurrencyChecksColumns();
    // The name heading starts a little left of the names, over the page header's rule.
    page.Add(Heading(columns, "PilotName", "lblName", "Name", 560, 483));
    page.Add(Heading(columns, "CurrencyCheck", "lblCurrencyCheck", "Currency Check", 560));
    page.Add(Heading(columns, "DueDate", "lblDueDate", "Due Date", 560));
    page.Add(Heading(columns, "DueDaysDescription", "lblDueDays", "Due Days", 560));
    // Starts at 454, left of the Name heading at 483 and the names at 510, and runs to 454 + 8334
    // = 8788, the report's full width.
    page.Add(MakeLine(QStringLiteral("linPageHeader"), 454, 880, 8334, 0));

    layout.Add(SectionKind::GroupHeader, QStringLiteral("GroupHeader"), 594)
        .Add(MakeTextBox(QStringLiteral("txtBaseLocation"), 0, 200, 7540, kRow, QStringLiteral("BaseLocation"),
                         TextAlign::Left, BoldReportFont()));
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Detail"), 315);
    // The detail rows come from the member called Details within each base's group, so the grouped
    // records must use this exact name.
    detail.dataMember = QStringLiteral("Details");
    columns.AddTextBoxes(detail, 30, kRow);
    // Zero height adds no space after a base; the gap between bases comes from the group header.
    layout.Add(SectionKind::GroupFooter, QStringLiteral("GroupFooter"), 0);
    PageFooter(layout);
    layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
    return layout;
}
