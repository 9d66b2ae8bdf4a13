#include "MonthColumnsLayout.h"

#include "DateSerial.h"
#include "VbFormat.h"

#include <algorithm>
#include <functional>

const std::array<int, 12> kMonthLabelLeft = {2070, 3119, 4167, 5244, 6293, 7342, 8391, 9468, 10545, 11622, 12700, 13776};
const std::array<int, 12> kMonthTextLeft = {2098, 3146, 4195, 5272, 6321, 7370, 8418, 9496, 10545, 11650, 12728, 13776};
const std::array<int, 12> kMonthMajorLine = {3090, 4167, 5216, 6265, 7314, 8391, 9440, 10517, 11594, 12671, 13748, 14826};


ReportLayout MonthReportLayout(const QString& title) {
    ReportLayout layout;
    layout.caption = QStringLiteral("Total Stratavane");
    layout.reportWidth = 14910;
    layout.orientation = PageOrientation::Landscape;
    layout.topMargin = 700;
    layout.bottomMargin = 700;
    layout.leftMargin = 600;
    layout.rightMargin = 750;
    ReportSection& header = layout.Add(SectionKind::ReportHeader, QStringLiteral("reportheader"), 1530);
    header.Add(MakeLabel(QStringLiteral("txtTitle"), 113, 170, 14741, 420, title, TextAlign::Center, BoldReportFont(15.75)));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), 142, 821, 1200, 240, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), 1389, 821, 2920, 240, QString()));
    header.Add(MakeLabel(QStringLiteral("lblMonthRange"), 142, 1161, 1200, 240, QStringLiteral("Month Range:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtMonthRange"), 1389, 1161, 4450, 240, QString()));
    return layout;
}

ReportSection& AddMonthPageHeader(ReportLayout& layout, int height, int pilotLeft, int pilotWidth, int verticalHeight) {
    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("pageheader"), height);
    page.Add(MakeLabel(QStringLiteral("lblPilot"), pilotLeft, 227, pilotWidth, 240, QStringLiteral("Pilot"),
                       TextAlign::Center, BoldReportFont()));
    for (int i = 0; i < 12; ++i) {
        page.Add(MakeLabel(QStringLiteral("lblMonth%1").arg(i + 1), kMonthLabelLeft[i], 227, 1020, 240, QString(),
                           TextAlign::Center, BoldReportFont()));
        page.Add(MakeLine(QStringLiteral("lnMajor%1").arg(i + 1), kMonthMajorLine[i], 198, 0, verticalHeight));
    }
    page.Add(MakeLine(QStringLiteral("lnHeader1"), 113, 198, 14712, 0));
    page.Add(MakeLine(QStringLiteral("lnLeft"), 113, 198, 0, verticalHeight));
    page.Add(MakeLine(QStringLiteral("lnPilot"), 2041, 198, 0, verticalHeight));
    return page;
}

ReportSection& AddMonthDetail(ReportLayout& layout) {
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("detail"), 255);
    detail.Add(MakeTextBox(QStringLiteral("txtPilotName"), 170, 28, 1845, 227, QStringLiteral("PilotName")));
    detail.Add(MakeLine(QStringLiteral("lnDetail1"), 142, 255, 14683, 0));
    detail.Add(MakeLine(QStringLiteral("lnDetailLeft"), 113, 0, 0, 255));
    detail.Add(MakeLine(QStringLiteral("lnDetailPilot"), 2041, 0, 0, 255));
    for (int i = 0; i < 12; ++i)
        detail.Add(MakeLine(QStringLiteral("lnDetailMajor%1").arg(i + 1), kMonthMajorLine[i], 0, 0, 255));
    return detail;
}

void AddMonthFooters(ReportLayout& layout, int footerHeight, int labelTop) {
    layout.Add(SectionKind::PageFooter, QStringLiteral("pagefooter"), footerHeight)
        .Add(MakeLabel(QStringLiteral("lblPage"), 113, labelTop, 3000, 240, QStringLiteral("Page: %p of %P")));
    layout.Add(SectionKind::ReportFooter, QStringLiteral("reportfooter"), 360);
}

QString MonthHeading(int column, const Month& month) {
    QString text = month.NameAbbreviated();
    if (column == 1 || month.Index() == 1) text += u' ' + FormatNumber(month.Year() % 100, QStringLiteral("(00)"));
    return text;
}

int FillMonthColumns(ReportLayout& layout, const Month& start, const Month& end,
                     const std::function<void(int column, bool visible)>& showColumn) {
    const int count = end.Difference(start) + 1;
    ReportSection& header = layout.Section(QStringLiteral("reportheader"));
    header.Control(QStringLiteral("txtDatePrinted")).caption = FormatDate(Clock::todaySerial(), QStringLiteral("short date"));
    header.Control(QStringLiteral("txtMonthRange")).caption = start.toString() + QStringLiteral(" to ") + end.toString();
    ReportSection& page = layout.Section(QStringLiteral("pageheader"));
    ReportSection& detail = layout.Section(QStringLiteral("detail"));
    Month month = start;
    for (int i = 1; i <= 12; ++i) {
        const bool visible = i <= count;
        ReportControl& label = page.Control(QStringLiteral("lblMonth%1").arg(i));
        label.caption = MonthHeading(i, month);
        label.visible = visible;
        page.Control(QStringLiteral("lnMajor%1").arg(i)).visible = visible;
        detail.Control(QStringLiteral("lnDetailMajor%1").arg(i)).visible = visible;
        showColumn(i, visible);
        month = month.NextMonth();
    }
    ReportControl& top = page.Control(QStringLiteral("lnHeader1"));
    top.width = MonthColumnsRight(count) - top.left;
    detail.Control(QStringLiteral("lnDetail1")).width = top.width;
    return count;
}

int MonthColumnsRight(int count) { return kMonthMajorLine[static_cast<size_t>(std::clamp(count, 1, 12) - 1)]; }
