#pragma once
// Lays a report's design out over its record set in two passes: the first places
// the sections on pages (report header first, page header at the top of every
// page, one detail a record, report footer after the last detail, page footer at
// the foot) only to count them; the second places them again and sends each page
// as it fills, with "%p" (the page) and "%P" (the pages) filled in. A text
// box that can grow wraps and stretches its section: the rules that reach the
// section's foot grow with it and what lies below moves down.
#include "RecordSet.h"
#include "ReportLayout.h"
#include "ReportPage.h"
#include "ReportPageSink.h"
#include "ShapedRecordset.h"

// Error raised when the report is wider than the paper leaves between the margins.
constexpr int32_t kReportTooWideError = 8575;

// pageSize in twips, as the paper lies in the report's orientation. A report wider
// than the page raises kReportTooWideError rather than being cut off.
LaidOutReport LayOutReport(const ReportLayout& layout, const RecordSet& records, QSizeF pageSize);
// The same pages sent one at a time to the sink as they are laid out; none is kept.
void SendReport(const ReportLayout& layout, const RecordSet& records, QSizeF pageSize, ReportPageSink& sink);
// A grouped report: the group headers in layout order take the shaped levels from
// the outermost in, the group footers the same levels from the innermost out; each
// group prints its header, its children, then its footer; the details are the last
// level's records. A section naming a relation the shape does not have at its
// level raises error 3265.
LaidOutReport LayOutReport(const ReportLayout& layout, const ShapedRecordset& shaped, QSizeF pageSize);
void SendReport(const ReportLayout& layout, const ShapedRecordset& shaped, QSizeF pageSize, ReportPageSink& sink);

// A field's value as a text box shows it: texts as they are, numbers through the
// box's number format (or plainly), dates in the short date form, null as "".
QString FieldValueText(const FieldValue& value, FieldType type, const QString& numberFormat);
