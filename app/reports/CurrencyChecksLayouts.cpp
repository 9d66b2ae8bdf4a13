#include "CurrencyChecksLayouts.h"

namespace {

constexpr int kRow = 240;


void PortraitPage(ReportLayout& layout, const QString& caption, int width) {
    layout.caption = caption;
    layout.reportWidth = width;
    layout.orientation = PageOrientation::Portrait;
    layout.paperA4 = true;
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = 1440;
}

// "Date as at:" and "Date Printed:" with their values.
void DateRows(ReportSection& header, int top, int valueLeft) {
    header.Add(MakeLabel(QStringLiteral("lblDateAsAt"), 0, top, 1300, kRow, QStringLiteral("Date as at:"), TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDate"), valueLeft, top, 4000, kRow, QString()));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), 0, top + 300, 1300, kRow, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), valueLeft, top + 300, 4000, kRow, QString()));
}

void PageFooter(ReportLayout& layout) {
    layout.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 439)
        .Add(MakeLabel(QStringLiteral("lblPage"), 0, 100, 3000, kRow, QStringLiteral("Page: %p of %P")));
}

ReportControl Hidden(ReportControl control) {
    control.visible = false;
    return control;
}

}  // namespace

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
    int top = 1680;
    for (const auto& row : rows) {
        const bool address = QLatin1String(row.value) == QLatin1String("lblAddress");
        header.Add(MakeLabel(QStringLiteral("lblCaption") + QString::fromLatin1(row.value).mid(3), 0, top, 2300, kRow,
                             QString::fromLatin1(row.caption), TextAlign::Left, BoldReportFont()));
        ReportControl value = MakeLabel(QString::fromLatin1(row.value), 2443, top, 6287, address ? 2 * kRow : kRow, QString());
        value.canGrow = address;
        header.Add(value);
        top += address ? 2 * kRow + 60 : kRow + 60;
    }
    // The aircraft hours block, shown by the report's Load.
    const int hoursTop = top + 200;
    header.Add(Hidden(MakeLabel(QStringLiteral("lblAircraftHours"), 0, hoursTop, 2300, kRow, QStringLiteral("Aircraft Hours"),
                                TextAlign::Left, BoldReportFont())));
    const struct {
        const char* label;
        const char* value;
        const char* caption;
        int left;
        int width;
    } columns[] = {{"lblAircraft1", "txtAircraft1", "", 2438, 1300},    {"lblAircraft2", "txtAircraft2", "", 3855, 1350},
                   {"lblAircraft3", "txtAircraft3", "", 5329, 1350},    {"lblAircraftOther", "txtAircraftOther", "Other", 6803, 760},
                   {"lblAircraftTotal", "txtAircraftTotal", "Total", 7654, 1076}};
    for (const auto& c : columns) {
        header.Add(Hidden(MakeLabel(QString::fromLatin1(c.label), c.left, hoursTop, c.width, kRow,
                                    QString::fromLatin1(c.caption), TextAlign::Right, BoldReportFont())));
        header.Add(Hidden(MakeLabel(QString::fromLatin1(c.value), c.left, hoursTop + 300, c.width, kRow, QString(),
                                    TextAlign::Right, BoldReportFont())));
    }
    header.Add(Hidden(MakeLabel(QStringLiteral("lblNightVisionGoggleHours"), 0, hoursTop + 700, 2300, kRow,
                                QStringLiteral("Night Vision Goggle Hours"), TextAlign::Left, BoldReportFont())));
    header.Add(Hidden(MakeLabel(QStringLiteral("txtNightVisionGoggleHours"), 2438, hoursTop + 700, 1300, kRow, QString(),
                                TextAlign::Right, BoldReportFont())));

    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 465);
    page.Add(MakeLabel(QStringLiteral("lblCurrencyCheck"), 0, 100, 2385, kRow, QStringLiteral("Currency Check"), TextAlign::Left, BoldReportFont()));
    page.Add(MakeLabel(QStringLiteral("lblDueDate"), 2437, 100, 2269, kRow, QStringLiteral("Due Date"), TextAlign::Left, BoldReportFont()));
    page.Add(MakeLabel(QStringLiteral("lblDueDays"), 4811, 100, 888, kRow, QStringLiteral("Due Days"), TextAlign::Right, BoldReportFont()));
    page.Add(Hidden(MakeLabel(QStringLiteral("lblCompleted"), 5839, 100, 2495, kRow, QStringLiteral("Completed"),
                              TextAlign::Left, BoldReportFont())));
    page.Add(MakeLine(QStringLiteral("linPageHeader"), 0, 420, 8730, 0));

    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Detail"), 282);
    detail.Add(MakeTextBox(QStringLiteral("txtCurrencyCheck"), 0, 20, 2385, kRow, QStringLiteral("CurrencyCheck")));
    detail.Add(MakeTextBox(QStringLiteral("txtDueDateDescription"), 2437, 20, 2269, kRow, QStringLiteral("DueDateDescription")));
    detail.Add(MakeTextBox(QStringLiteral("txtDueDaysDescription"), 4754, 20, 945, kRow, QStringLiteral("DueDaysDescription"),
                           TextAlign::Right));
    detail.Add(MakeTextBox(QStringLiteral("txtDateCompleted"), 5839, 20, 2495, kRow, QStringLiteral("DateCompleted")));

    PageFooter(layout);
    ReportSection& footer = layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 737);
    footer.Add(MakeLine(QStringLiteral("linComments"), 0, 60, 8730, 0));
    footer.Add(MakeLabel(QStringLiteral("lblComments"), 0, 200, 2300, kRow, QStringLiteral("Comments"), TextAlign::Left, BoldReportFont()));
    ReportControl comments = MakeLabel(QStringLiteral("txtComments"), 2438, 200, 6240, kRow, QString());
    comments.canGrow = true;
    footer.Add(comments);
    return layout;
}

ReportLayout WendrelCurrencyChecksLayout() {
    ReportLayout layout;
    PortraitPage(layout, QStringLiteral("Wendrel Australia - Currency Report"), 8788);
    ReportSection& header = layout.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2145);
    header.Add(MakeLabel(QStringLiteral("lblTitle1"), 0, 0, 8788, 400, QStringLiteral("WENDREL AUSTRALIA"), TextAlign::Center,
                         BoldReportFont(14.25)));
    header.Add(MakeLabel(QStringLiteral("lblTitle2"), 0, 420, 8788, 400, QStringLiteral("CURRENCY REPORT"), TextAlign::Center,
                         BoldReportFont(14.25)));
    DateRows(header, 1200, 1361);

    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 921);
    page.Add(MakeLabel(QStringLiteral("lblLocation"), 0, 60, 1500, kRow, QStringLiteral("Location"), TextAlign::Left, BoldReportFont()));
    page.Add(MakeLine(QStringLiteral("linLocation"), 0, 320, 900, 0));
    const struct {
        const char* name;
        const char* caption;
        int left;
        int width;
        TextAlign align;
    } headings[] = {{"lblName", "Name", 483, 2150, TextAlign::Left},
                    {"lblCurrencyCheck", "Currency Check", 2721, 2300, TextAlign::Left},
                    {"lblDueDate", "Due Date", 5102, 1214, TextAlign::Right},
                    {"lblDueDays", "Due Days", 6633, 1100, TextAlign::Right}};
    for (const auto& h : headings)
        page.Add(MakeLabel(QString::fromLatin1(h.name), h.left, 560, h.width, kRow, QString::fromLatin1(h.caption), h.align, BoldReportFont()));
    page.Add(MakeLine(QStringLiteral("linPageHeader"), 454, 880, 8334, 0));

    layout.Add(SectionKind::GroupHeader, QStringLiteral("GroupHeader"), 594)
        .Add(MakeTextBox(QStringLiteral("txtBaseLocation"), 0, 200, 7540, kRow, QStringLiteral("BaseLocation"), TextAlign::Left,
                         BoldReportFont()));
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Detail"), 315);
    detail.dataMember = QStringLiteral("Details");
    detail.Add(MakeTextBox(QStringLiteral("txtPilotName"), 510, 30, 2150, kRow, QStringLiteral("PilotName")));
    detail.Add(MakeTextBox(QStringLiteral("txtCurrencyCheck"), 2721, 30, 2400, kRow, QStringLiteral("CurrencyCheck")));
    detail.Add(MakeTextBox(QStringLiteral("txtDueDate"), 5216, 30, 1100, kRow, QStringLiteral("DueDate"), TextAlign::Right));
    detail.Add(MakeTextBox(QStringLiteral("txtDueDaysDescription"), 6633, 30, 1100, kRow, QStringLiteral("DueDaysDescription"),
                           TextAlign::Right));
    layout.Add(SectionKind::GroupFooter, QStringLiteral("GroupFooter"), 0);
    PageFooter(layout);
    layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
    return layout;
}
