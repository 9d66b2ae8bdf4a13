/*
 * Turns a report layout and its records into pages of drawing items. Each section is first placed
 * on its own, with its texts filled in and its growth worked out, and then moved to its spot on
 * the page. LayOutReport runs down the page with a shared position, starting a new page when a
 * body section would pass the footer. Page footers and page numbers wait for a second pass,
 * because the page count is known only once the body is laid out.
 */
#include "ReportPagination.h"

#include "OrvError.h"
#include "VbFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// A rule counts as reaching the section's foot within this many twips.
constexpr int kFootTolerance = 30;

struct PlacedSection {
    double height = 0;
    std::vector<DisplayItem> items;  // relative to the section's top-left
};

// Labels, unbound controls and sections placed without a record (record -1) show the caption. A
// bound text box therefore needs its field to exist only when a record is being placed; an unknown
// name then stops the layout with an error.
QString ControlText(const ReportControl& control, const RecordSet& records, int record) {
    if (control.kind == ControlKind::Label) return control.caption;
    if (control.dataField.isEmpty() || record < 0) return control.caption;
    const int field = records.FindField(control.dataField);
    if (field < 0)
        throw OrvError(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                       control.dataField);
    return FieldValueText(records.ValueAt(record, field), records.FieldAt(field).type, control.numberFormat);
}

void AddTextLines(std::vector<DisplayItem>& items, const ReportControl& control, const QStringList& lines, double top,
                  double lineHeight) {
    for (int i = 0; i < lines.size(); ++i) {
        DisplayItem item;
        item.kind = DisplayItem::Kind::Text;
        item.rect = QRectF(control.left, top + i * lineHeight, control.width, lineHeight);
        item.text = lines[i];
        item.font = control.font;
        item.align = control.align;
        item.colour = control.foreColor;
        // Marks label text alone, so a "%p" that comes from a record's data is printed as it is.
        item.pageTokens = control.kind == ControlKind::Label;
        items.push_back(std::move(item));
    }
}

PlacedSection PlaceSection(const ReportSection& section, const RecordSet& records, int record) {
    PlacedSection placed;
    placed.height = section.height;
    // How far each growing control grows, and where it grew from.
    double growth = 0;
    double growFrom = section.height;
    // One entry per control, at the same index; it stays empty for hidden controls, rules, boxes
    // and empty texts, and the second loop then adds no text lines for them.
    std::vector<QStringList> texts(section.controls.size());
    for (size_t i = 0; i < section.controls.size(); ++i) {
        const ReportControl& control = section.controls[i];
        if (!control.visible || (control.kind != ControlKind::Label && control.kind != ControlKind::TextBox)) continue;
        const QString text = ControlText(control, records, record);
        if (text.isEmpty()) continue;
        if (!control.canGrow) {
            texts[i] = QStringList{text};
            continue;
        }
        texts[i] = WrapText(control.font, text, control.width);
        const double needed = texts[i].size() * LineHeightTwips(control.font);
        // The largest growth counts, not the sum, as boxes side by side grow into the same space.
        // A box at top 0, 240 high, that needs 720 sets growth to 480 and growFrom to 240; a
        // neighbour that grows by 240 changes nothing. On a tie the first control stays the
        // reference.
        if (needed > control.height && needed - control.height > growth) {
            growth = needed - control.height;
            growFrom = control.top + control.height;
        }
    }
    placed.height += growth;
    // What lies below the growing box moves down, and so does a rule along the section's foot.
    auto shifted = [&](const ReportControl& control) {
        // In a section 300 high, a flat line at 280 is at or below 300 - 30 = 270, so it moves
        // down with the foot even if the growing box ends lower than the line begins.
        const bool footRule = control.kind == ControlKind::Line && control.height == 0 &&
                              control.top >= section.height - kFootTolerance;
        return control.top >= growFrom || footRule ? control.top + growth : control.top;
    };

    for (size_t i = 0; i < section.controls.size(); ++i) {
        const ReportControl& control = section.controls[i];
        if (!control.visible) continue;
        const double top = shifted(control);
        double height = control.height;
        // With growth 480 from 240, a vertical line from 0 to 300 in a section 300 high becomes
        // 780 high. A control that starts at or below growFrom has already been moved down whole,
        // so it is not stretched too.
        if (control.kind == ControlKind::Line || control.kind == ControlKind::Box) {
            // A rule that reaches the section's foot stretches with it.
            if (control.height > 0 && control.top < growFrom && control.top + control.height >= section.height - kFootTolerance)
                height += growth;
            DisplayItem item;
            item.colour = control.foreColor;
            if (control.kind == ControlKind::Line) {
                item.kind = DisplayItem::Kind::Line;
                item.line = QLineF(control.left, top, control.left + control.width, top + height);
            } else {
                item.kind = DisplayItem::Kind::Box;
                item.rect = QRectF(control.left, top, control.width, height);
            }
            placed.items.push_back(std::move(item));
            continue;
        }
        // Added before the text, since items are drawn in list order and the background must lie
        // underneath.
        if (control.opaque) {
            DisplayItem fill;
            fill.kind = DisplayItem::Kind::Fill;
            fill.rect = QRectF(control.left, top, control.width, height);
            fill.colour = control.backColor;
            placed.items.push_back(std::move(fill));
        }
        // A growing control steps by the font's line height, the same measure its growth was
        // computed with. A fixed one has a single line that takes the control's full height, at
        // least 1 twip.
        const double lineHeight = control.canGrow ? LineHeightTwips(control.font) : std::max<double>(control.height, 1);
        AddTextLines(placed.items, control, texts[i], top, lineHeight);
    }
    return placed;
}

// Works on copies of the items, leaving the placed section as it was. Both the rectangle and the
// line are moved whatever the kind, so no case distinction is needed.
void PutOnPage(LaidOutPage& page, const PlacedSection& section, double left, double top) {
    for (DisplayItem item : section.items) {
        item.rect.translate(left, top);
        item.line.translate(left, top);
        page.items.push_back(std::move(item));
    }
}

// A hidden section counts as absent, so it takes up no height on the page.
const ReportSection* VisibleSection(const ReportLayout& layout, SectionKind kind) {
    const ReportSection* section = layout.FindSection(kind);
    return section && section->visible ? section : nullptr;
}

}  // namespace

// Dates and plain numbers are both held as double, so the field type decides between them; a date
// without a format gets "short date". A value that is neither text nor number gives an empty text.
QString FieldValueText(const FieldValue& value, FieldType type, const QString& numberFormat) {
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* whole = std::get_if<int32_t>(&value))
        return numberFormat.isEmpty() ? QString::number(*whole) : FormatNumber(static_cast<long long>(*whole), numberFormat);
    if (const auto* number = std::get_if<double>(&value)) {
        if (type == FieldType::Date) return FormatDate(*number, numberFormat.isEmpty() ? QStringLiteral("short date") : numberFormat);
        return numberFormat.isEmpty() ? CStrNumber(*number) : FormatNumber(*number, numberFormat);
    }
    return QString();
}

LaidOutReport LayOutReport(const ReportLayout& layout, const RecordSet& records, QSizeF pageSize) {
    // The paper width is rounded to a whole twip first: on paper 11905.5 wide, a report and
    // margins of 11906 together still fit.
    if (layout.reportWidth + layout.leftMargin + layout.rightMargin > std::floor(pageSize.width() + 0.5))
        throw OrvError(kReportTooWideError, QStringLiteral("Report width is larger than the paper width"));

    LaidOutReport report;
    report.caption = layout.caption;
    report.pageSize = pageSize;
    report.orientation = layout.orientation;

    const double left = layout.leftMargin;
    const ReportSection* reportHeader = VisibleSection(layout, SectionKind::ReportHeader);
    const ReportSection* pageHeader = VisibleSection(layout, SectionKind::PageHeader);
    const ReportSection* detail = VisibleSection(layout, SectionKind::Detail);
    const ReportSection* pageFooter = VisibleSection(layout, SectionKind::PageFooter);
    const ReportSection* reportFooter = VisibleSection(layout, SectionKind::ReportFooter);
    // The lower limit for the body and the top of the page footer: 16838 high with a bottom margin
    // of 720 and a footer of 300 gives 15818.
    const double footerTop = pageSize.height() - layout.bottomMargin - (pageFooter ? pageFooter->height : 0);

    double y = 0;
    bool pageHasBody = false;
    // The report header comes once, above the first page header. Headers leave pageHasBody false,
    // so a section too tall for the page is put below them instead of leaving a page with headers
    // alone.
    auto startPage = [&] {
        report.pages.emplace_back();
        y = layout.topMargin;
        pageHasBody = false;
        if (report.pages.size() == 1 && reportHeader) {
            const PlacedSection placed = PlaceSection(*reportHeader, records, -1);
            PutOnPage(report.pages.back(), placed, left, y);
            y += placed.height;
        }
        if (pageHeader) {
            const PlacedSection placed = PlaceSection(*pageHeader, records, -1);
            PutOnPage(report.pages.back(), placed, left, y);
            y += placed.height;
        }
    };
    // A section too tall for the rest of the page starts a new one, unless the page
    // holds nothing of the body yet (it would not fit anywhere else either).
    auto place = [&](const PlacedSection& placed) {
        // The height includes any growth. With footerTop 15818 and y at 15600, a section of 300
        // would end at 15900 and moves to a new page; one of 218 ends exactly on the limit and
        // stays.
        if (y + placed.height > footerTop && pageHasBody) startPage();
        PutOnPage(report.pages.back(), placed, left, y);
        y += placed.height;
        pageHasBody = true;
    };

    // Opened before any body section because place() writes to the last page; a report without
    // records still gets one page with its headers and footers.
    startPage();
    if (detail)
        for (int record = 0; record < records.RecordCount(); ++record) place(PlaceSection(*detail, records, record));
    // Goes through place() like a record, so it follows the last one directly and may itself open
    // a new page, which then counts in the total.
    if (reportFooter) place(PlaceSection(*reportFooter, records, -1));

    // Second pass: the footers, now that the number of pages is known.
    const QString pages = QString::number(report.PageCount());
    for (int p = 0; p < report.PageCount(); ++p) {
        LaidOutPage& page = report.pages[static_cast<size_t>(p)];
        // The footer goes in before the loop below, so that its own page tokens are filled in with
        // the rest.
        if (pageFooter) PutOnPage(page, PlaceSection(*pageFooter, records, -1), left, footerTop);
        for (DisplayItem& item : page.items) {
            if (!item.pageTokens) continue;
            // The replacement is case-sensitive, which keeps the two tokens apart: "Page %p of %P"
            // on the second of five pages becomes "Page 2 of 5".
            item.text.replace(QStringLiteral("%p"), QString::number(p + 1)).replace(QStringLiteral("%P"), pages);
        }
    }
    return report;
}
