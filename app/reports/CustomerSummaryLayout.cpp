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
    header.Add(MakeLabel(QStringLiteral("lblCustomer"), 0, 120, width, 380, customer, TextAlign::Center, BoldReportFont(14.25)));
    header.Add(MakeLabel(QStringLiteral("lblTitle"), 0, 520, width, 380, QStringLiteral("PILOTS' EXPERIENCE SUMMARY"),
                         TextAlign::Center, BoldReportFont(14.25)));
}

void AddCustomerDates(ReportSection& header, int left, int top, const QString& dateCaption) {
    header.Add(MakeLabel(QStringLiteral("lblDate"), left, top, 1300, 240, dateCaption, TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDate"), left + 1380, top, 7000, 240, QString()));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), left, top + 340, 1300, 240, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), left + 1380, top + 340, 7000, 240, QString()));
}

ReportControl HoursBox(const QString& name, int left, int width, int top, const QString& field, bool sum) {
    ReportControl box = MakeTextBox(name, left, top, width, 210, field, TextAlign::Right, sum ? BoldReportFont() : ReportFont{});
    box.numberFormat = QStringLiteral("0.0");
    if (sum) box.function = ControlFunction::Sum;
    return box;
}

ReportControl GreyBand(const QString& name, int left, int top, int width, int height) {
    ReportControl band = MakeLabel(name, left, top, width, height, QString());
    band.backColor = QColor(0xE0, 0xE0, 0xE0);
    band.opaque = true;
    return band;
}
