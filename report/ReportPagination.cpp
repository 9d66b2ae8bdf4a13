#include "ReportPagination.h"

#include "BoxTextFitting.h"
#include "OrvError.h"
#include "VbFormat.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// A rule counts as reaching the section's foot within this many twips.
constexpr int kFootTolerance = 30;

struct PlacedSection {
    double height = 0;
    std::vector<DisplayItem> items;  // relative to the section's top-left
};

// The total of a field over the records a section covers.
using FieldTotal = std::function<double(const QString& field)>;

// A value as a number to total: a text by its leading number, null as 0.
double NumberOf(const FieldValue& value) {
    if (const auto* whole = std::get_if<int32_t>(&value)) return *whole;
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* text = std::get_if<QString>(&value)) return Val(*text);
    return 0;
}

double SumRecords(const RecordSet& records, const QString& name) {
    const int field = records.RequireField(name);
    double total = 0;
    for (int record = 0; record < records.RecordCount(); ++record) total += NumberOf(records.ValueAt(record, field));
    return total;
}

double SumLeaves(const ShapedRecordset& node, const QString& name) {
    if (node.IsLeaf()) return SumRecords(node.Records, name);
    double total = 0;
    for (const ShapedRecordset& child : node.Children) total += SumLeaves(child, name);
    return total;
}

QString ControlText(const ReportControl& control, const RecordSet& records, int record, const FieldTotal& total) {
    if (control.kind == ControlKind::Label) return control.caption;
    if (control.dataField.isEmpty()) return control.caption;
    if (control.function == ControlFunction::Sum && total)
        return FieldValueText(total(control.dataField), FieldType::Double, control.numberFormat);
    if (record < 0) return control.caption;
    const int field = records.RequireField(control.dataField);
    return FieldValueText(records.ValueAt(record, field), records.FieldAt(field).type, control.numberFormat);
}

// The lines of a text control in its box (as fitted, for a box that does not grow).
void AddTextLines(std::vector<DisplayItem>& items, const ReportControl& control, const BoxText& box,
                  const QStringList& lines, double top, double lineHeight) {
    for (int i = 0; i < lines.size(); ++i) {
        DisplayItem item;
        item.kind = DisplayItem::Kind::Text;
        item.rect = QRectF(box.left, top + i * lineHeight, box.width, lineHeight);
        item.text = lines[i];
        item.font = SharedReportFont(box.font);
        item.align = control.align;
        item.colour = control.foreColor.rgba();
        item.pageTokens = control.kind == ControlKind::Label;
        item.grows = control.canGrow;
        items.push_back(std::move(item));
    }
}

// The text without its trailing blanks: a stored name is padded to its field's
// size, and the blanks would push a right-aligned or centred name off its place.
QString WithoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    return text.left(end);
}

// A one-line text whose box reaches across the vertical rule, on the rule's rows.
bool TextSpansRule(const std::vector<BoxText>& boxes, const ReportControl& rule) {
    for (const BoxText& box : boxes) {
        if (box.text.isEmpty() || box.left >= rule.left || box.left + box.width <= rule.left) continue;
        const double textBottom = box.top + TextHeightTwips(box.font);
        if (box.top < rule.top + rule.height && rule.top < textBottom) return true;
    }
    return false;
}

std::vector<VerticalRule> VerticalRulesOf(const ReportSection& section) {
    std::vector<VerticalRule> rules;
    for (const ReportControl& control : section.controls) {
        if (!control.visible) continue;
        if (control.kind == ControlKind::Line && control.width == 0)
            rules.push_back({double(control.left), double(control.top), double(control.top + control.height)});
        if (control.kind == ControlKind::Box)
            for (int x : {control.left, control.left + control.width})
                rules.push_back({double(x), double(control.top), double(control.top + control.height)});
    }
    return rules;
}

PlacedSection PlaceSection(const ReportSection& section, const RecordSet& records, int record,
                           const FieldTotal& total = {}) {
    PlacedSection placed;
    placed.height = section.height;
    // How far each growing control grows, and where it grew from.
    double growth = 0;
    double growFrom = section.height;
    std::vector<QStringList> texts(section.controls.size());
    // The one-line texts in their boxes, fitted together as a row; the boxes of the others stay as laid out.
    std::vector<BoxText> boxes(section.controls.size());
    double sectionRight = 0;
    for (size_t i = 0; i < section.controls.size(); ++i) {
        const ReportControl& control = section.controls[i];
        boxes[i] = BoxText{
            QString(),           control.font,          control.align, double(control.left), double(control.width),
            double(control.top), double(control.height)};
        if (!control.visible) continue;
        sectionRight = std::max<double>(sectionRight, control.left + control.width);
        if (control.kind != ControlKind::Label && control.kind != ControlKind::TextBox) continue;
        const QString text = WithoutTrailingBlanks(ControlText(control, records, record, total));
        if (text.isEmpty()) continue;
        if (!control.canGrow) {
            boxes[i].text = text;
            boxes[i].heading = section.kind == SectionKind::PageHeader && control.kind == ControlKind::Label;
            continue;
        }
        texts[i] = WrapText(control.font, text, control.width);
        const double needed = static_cast<double>(texts[i].size()) * LineHeightTwips(control.font);
        if (needed > control.height && needed - control.height > growth) {
            growth = needed - control.height;
            growFrom = control.top + control.height;
        }
    }
    FitBoxTexts(boxes, VerticalRulesOf(section), sectionRight);
    for (size_t i = 0; i < boxes.size(); ++i)
        if (!boxes[i].text.isEmpty()) texts[i] = QStringList{boxes[i].text};
    placed.height += growth;
    // What lies below the growing box moves down, and so does a rule along the section's foot.
    auto shifted = [&](const ReportControl& control) {
        const bool footRule =
            control.kind == ControlKind::Line && control.height == 0 && control.top >= section.height - kFootTolerance;
        return control.top >= growFrom || footRule ? control.top + growth : control.top;
    };

    for (size_t i = 0; i < section.controls.size(); ++i) {
        const ReportControl& control = section.controls[i];
        if (!control.visible) continue;
        const double top = shifted(control);
        double height = control.height;
        if (control.kind == ControlKind::Line || control.kind == ControlKind::Box) {
            // A column rule gives way to a text laid out across its column on purpose (a remark across a row).
            if (control.kind == ControlKind::Line && control.width == 0 && TextSpansRule(boxes, control)) continue;
            // A rule that reaches the section's foot stretches with it.
            if (control.height > 0 && control.top < growFrom &&
                control.top + control.height >= section.height - kFootTolerance)
                height += growth;
            DisplayItem item;
            item.colour = control.foreColor.rgba();
            if (control.kind == ControlKind::Line) {
                item.kind = DisplayItem::Kind::Line;
                item.setLine(QLineF(control.left, top, control.left + control.width, top + height));
            } else {
                item.kind = DisplayItem::Kind::Box;
                item.rect = QRectF(control.left, top, control.width, height);
            }
            placed.items.push_back(std::move(item));
            continue;
        }
        if (control.opaque) {
            DisplayItem fill;
            fill.kind = DisplayItem::Kind::Fill;
            fill.rect = QRectF(control.left, top, control.width, height);
            fill.colour = control.backColor.rgba();
            placed.items.push_back(std::move(fill));
        }
        const double lineHeight = control.canGrow ? LineHeightTwips(control.font) : std::max<double>(control.height, 1);
        AddTextLines(placed.items, control, boxes[i], texts[i], top, lineHeight);
    }
    return placed;
}

void PutOnPage(LaidOutPage& page, const PlacedSection& section, double left, double top) {
    for (DisplayItem item : section.items) {
        item.rect.translate(left, top);
        page.items.push_back(std::move(item));
    }
}

const ReportSection* VisibleSection(const ReportLayout& layout, SectionKind kind) {
    const ReportSection* section = layout.FindSection(kind);
    return section && section->visible ? section : nullptr;
}

}  // namespace

QString FieldValueText(const FieldValue& value, FieldType type, const QString& numberFormat) {
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* whole = std::get_if<int32_t>(&value))
        return numberFormat.isEmpty() ? QString::number(*whole)
                                      : FormatNumber(static_cast<long long>(*whole), numberFormat);
    if (const auto* number = std::get_if<double>(&value)) {
        if (type == FieldType::Date)
            return FormatDate(*number, numberFormat.isEmpty() ? QStringLiteral("short date") : numberFormat);
        return numberFormat.isEmpty() ? CStrNumber(*number) : FormatNumber(*number, numberFormat);
    }
    return QString();
}

namespace {

// The sections of a grouped layout: headers outermost first, footers outermost first.
struct GroupSections {
    std::vector<const ReportSection*> headers;
    std::vector<const ReportSection*> footers;
};

GroupSections GroupSectionsOf(const ReportLayout& layout) {
    GroupSections groups;
    for (const ReportSection& section : layout.sections) {
        if (section.kind == SectionKind::GroupHeader) groups.headers.push_back(&section);
        if (section.kind == SectionKind::GroupFooter) groups.footers.insert(groups.footers.begin(), &section);
    }
    return groups;
}

void CheckDataMember(const ReportSection* section, const QString& relation) {
    if (section && !section->dataMember.isEmpty() && section->dataMember.compare(relation, Qt::CaseInsensitive) != 0)
        RaiseItemNotFound(section->dataMember);
}

using Place = std::function<void(const PlacedSection&)>;
using PlaceBody = std::function<void(const Place&)>;

// Where the page footer starts (the foot of the body).
double FooterTop(const ReportLayout& layout, QSizeF pageSize) {
    const ReportSection* pageFooter = VisibleSection(layout, SectionKind::PageFooter);
    return pageSize.height() - layout.bottomMargin - (pageFooter ? pageFooter->height : 0);
}

// One run over the report: the report header, the body (through placeBody) and the
// report footer placed on pages. Each page, when full, goes to finish with its
// 0-based number; with keepItems false nothing is put on the pages (the run only
// counts them). Returns the number of pages.
int PlacePages(const ReportLayout& layout, const RecordSet& headerRecords, const FieldTotal& reportTotal,
               QSizeF pageSize, const PlaceBody& placeBody, bool keepItems,
               const std::function<void(LaidOutPage&&, int)>& finish) {
    const double left = layout.leftMargin;
    const ReportSection* reportHeader = VisibleSection(layout, SectionKind::ReportHeader);
    const ReportSection* pageHeader = VisibleSection(layout, SectionKind::PageHeader);
    const double footerTop = FooterTop(layout, pageSize);

    LaidOutPage page;
    int pages = 0;
    double y = 0;
    bool pageHasBody = false;
    auto put = [&](const PlacedSection& placed) {
        if (keepItems) PutOnPage(page, placed, left, y);
        y += placed.height;
    };
    auto startPage = [&] {
        if (pages > 0) finish(std::exchange(page, LaidOutPage()), pages - 1);
        ++pages;
        y = layout.topMargin;
        pageHasBody = false;
        if (pages == 1 && reportHeader) put(PlaceSection(*reportHeader, headerRecords, -1, reportTotal));
        if (pageHeader) put(PlaceSection(*pageHeader, headerRecords, -1));
    };
    // A section too tall for the rest of the page starts a new one, unless the page
    // holds nothing of the body yet (it would not fit anywhere else either).
    auto place = [&](const PlacedSection& placed) {
        if (y + placed.height > footerTop && pageHasBody) startPage();
        put(placed);
        pageHasBody = true;
    };

    startPage();
    placeBody(place);
    if (const ReportSection* reportFooter = VisibleSection(layout, SectionKind::ReportFooter))
        place(PlaceSection(*reportFooter, headerRecords, -1, reportTotal));
    finish(std::move(page), pages - 1);
    return pages;
}

// Lays the report out in two runs and sends it page by page: the first run counts
// the pages, the second sends each page as it fills, with its page footer and its
// "%p" and "%P" filled in, so no page is kept.
void SendPages(const ReportLayout& layout, const RecordSet& headerRecords, const FieldTotal& reportTotal,
               QSizeF pageSize, const PlaceBody& placeBody, ReportPageSink& sink) {
    if (layout.reportWidth + layout.leftMargin + layout.rightMargin > std::floor(pageSize.width() + 0.5))
        throw OrvError(kReportTooWideError, QStringLiteral("Report width is larger than the paper width"));

    const int pageCount =
        PlacePages(layout, headerRecords, reportTotal, pageSize, placeBody, false, [](LaidOutPage&&, int) {});
    LaidOutReport document;
    document.caption = layout.caption;
    document.pageSize = pageSize;
    document.orientation = layout.orientation;
    sink.BeginDocument(document);

    const ReportSection* pageFooter = VisibleSection(layout, SectionKind::PageFooter);
    const double footerTop = FooterTop(layout, pageSize);
    const QString pages = QString::number(pageCount);
    PlacePages(layout, headerRecords, reportTotal, pageSize, placeBody, true, [&](LaidOutPage&& page, int p) {
        if (pageFooter) PutOnPage(page, PlaceSection(*pageFooter, headerRecords, -1), layout.leftMargin, footerTop);
        for (DisplayItem& item : page.items) {
            if (!item.pageTokens) continue;
            item.text.replace(QStringLiteral("%p"), QString::number(p + 1)).replace(QStringLiteral("%P"), pages);
        }
        sink.SendPage(std::move(page));
    });
}

void PlaceDetails(const ReportSection* detail, const RecordSet& records, const Place& place) {
    if (!detail) return;
    for (int record = 0; record < records.RecordCount(); ++record) {
        // A detail's total is its own value.
        const FieldTotal own = [&records, record](const QString& name) {
            return NumberOf(records.ValueAt(record, records.RequireField(name)));
        };
        place(PlaceSection(*detail, records, record, own));
    }
}

// relation: the name the node was reached through (empty for the outermost level).
void PlaceGroups(const GroupSections& groups, const ReportSection* detail, const ShapedRecordset& node, size_t level,
                 const QString& relation, const Place& place) {
    if (node.IsLeaf()) {
        if (!relation.isEmpty()) CheckDataMember(detail, relation);
        PlaceDetails(detail, node.Records, place);
        return;
    }
    const ReportSection* header = level < groups.headers.size() ? groups.headers[level] : nullptr;
    const ReportSection* footer = level < groups.footers.size() ? groups.footers[level] : nullptr;
    if (!relation.isEmpty()) {
        CheckDataMember(header, relation);
        CheckDataMember(footer, relation);
    }
    for (int record = 0; record < node.Records.RecordCount(); ++record) {
        const ShapedRecordset& children = node.Children[static_cast<size_t>(record)];
        const FieldTotal total = [&children](const QString& name) { return SumLeaves(children, name); };
        if (header && header->visible) place(PlaceSection(*header, node.Records, record, total));
        PlaceGroups(groups, detail, children, level + 1, node.ChildName, place);
        if (footer && footer->visible) place(PlaceSection(*footer, node.Records, record, total));
    }
}

}  // namespace

void SendReport(const ReportLayout& layout, const RecordSet& records, QSizeF pageSize, ReportPageSink& sink) {
    const FieldTotal all = [&records](const QString& name) { return SumRecords(records, name); };
    const ReportSection* detail = VisibleSection(layout, SectionKind::Detail);
    SendPages(
        layout, records, all, pageSize, [&](const Place& place) { PlaceDetails(detail, records, place); }, sink);
}

void SendReport(const ReportLayout& layout, const ShapedRecordset& shaped, QSizeF pageSize, ReportPageSink& sink) {
    const GroupSections groups = GroupSectionsOf(layout);
    const ReportSection* detail = VisibleSection(layout, SectionKind::Detail);
    const FieldTotal all = [&shaped](const QString& name) { return SumLeaves(shaped, name); };
    // The report's header and footer read no record of their own: they see no fields.
    static const RecordSet none;
    SendPages(
        layout, none, all, pageSize,
        [&](const Place& place) { PlaceGroups(groups, detail, shaped, 0, QString(), place); }, sink);
}

LaidOutReport LayOutReport(const ReportLayout& layout, const RecordSet& records, QSizeF pageSize) {
    ReportCollector collector;
    SendReport(layout, records, pageSize, collector);
    return collector.Take();
}

LaidOutReport LayOutReport(const ReportLayout& layout, const ShapedRecordset& shaped, QSizeF pageSize) {
    ReportCollector collector;
    SendReport(layout, shaped, pageSize, collector);
    return collector.Take();
}
