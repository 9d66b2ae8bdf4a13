/*
 * Supplies the building blocks from which an operator's experience summary is put together: page
 * setup, titles, dates, hours columns and totals. The caller makes its columns with HoursColumn
 * first, then passes the same table to AddHoursHeadings and AddHoursSums, so headings, boxes and
 * totals line up. The number format doubles as the mark by which an hours column is recognised.
 */
#include "CustomerSummaryLayout.h"

ReportLayout CustomerSummaryLayout(const QString& caption, int width, PageOrientation orientation) {
    ReportLayout layout;
    layout.caption = caption;
    layout.reportWidth = width;
    layout.orientation = orientation;
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = 1440;
    return layout;
}

void AddCustomerTitles(ReportSection& header, int width, const QString& customer) {
    header.Add(MakeLabel(QStringLiteral("lblCustomer"), 0, 120, width, 380, customer, TextAlign::Center,
                         BoldReportFont(14.25)));
    header.Add(MakeLabel(QStringLiteral("lblTitle"), 0, 520, width, 380, QStringLiteral("PILOTS' EXPERIENCE SUMMARY"),
                         TextAlign::Center, BoldReportFont(14.25)));
}

void AddCustomerDates(ReportSection& header, int left, int top, const QString& dateCaption) {
    header.Add(
        MakeLabel(QStringLiteral("lblDate"), left, top, 1300, 240, dateCaption, TextAlign::Left, BoldReportFont()));
    // Values start 1380 right of the captions, which are 1300 wide, leaving a gap of 80.
    header.Add(MakeLabel(QStringLiteral("txtDate"), left + 1380, top, 7000, 240, QString()));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), left, top + 340, 1300, 240, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), left + 1380, top + 340, 7000, 240, QString()));
}

namespace {

const QString kHoursFormat = QStringLiteral("0.0");

}  // namespace

ReportColumn HoursColumn(const char* field, int left, int width) {
    // Built as a text column for its box, then turned into a double so that the field can be
    // summed and formatted.
    ReportColumn column = TextColumn(field, left, width, TextAlign::Right, 0);
    column.type = FieldType::Double;
    column.numberFormat = kHoursFormat;
    return column;
}

void AddHoursHeadings(ReportSection& page, const ReportColumns& columns, std::span<const HoursHeading> headings,
                      int top) {
    for (const HoursHeading& h : headings) {
        const QString field = QString::fromLatin1(h.field);
        // The right edge comes from the column, but h.left may lie further left to give a long
        // caption room.
        ReportControl heading = ColumnHeading(columns.Column(field), QStringLiteral("lbl") + field,
                                              QString::fromLatin1(h.caption), top, 440, h.left);
        heading.canGrow = true;
        page.Add(heading);
    }
}

void AddHoursSums(ReportSection& footer, const ReportColumns& columns, int top) {
    for (const ReportColumn& column : columns.Columns()) {
        // A column with another format gets no total, even if it holds numbers.
        if (column.numberFormat != kHoursFormat) continue;
        ReportControl sum =
            MakeTextBox(QStringLiteral("sum") + column.field + footer.name, column.left, top,
                        column.right - column.left, 210, column.field, TextAlign::Right, BoldReportFont());
        sum.numberFormat = kHoursFormat;
        sum.function = ControlFunction::Sum;
        footer.Add(sum);
    }
}

ReportControl GreyBand(const QString& name, int left, int top, int width, int height) {
    // A label without text, so just its opaque background shows.
    ReportControl band = MakeLabel(name, left, top, width, height, QString());
    band.backColor = QColor(0xE0, 0xE0, 0xE0);
    band.opaque = true;
    return band;
}
