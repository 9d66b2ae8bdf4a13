// The paginator over grouped records: each group's header, its details and its
// footer in order, totals over a group and over the report, two levels deep, and
// a section bound to a relation the records do not have.
#include "ReportPagination.h"
#include "ShapedRecordset.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Tall enough to hold each report here on one page, which matters because Texts reads page 0
// alone.
const QSizeF kPage(8000, 20000);

RecordSet Flights() {
    RecordSet records;
    records.AppendField(QStringLiteral("Base"), FieldType::VarChar, 50);
    records.AppendField(QStringLiteral("Pilot"), FieldType::VarChar, 50);
    records.AppendField(QStringLiteral("Hours"), FieldType::Double);
    // The last row spells its base "coast" and stands apart from the other two, so comparing
    // letter case, or joining only neighbouring records, would give three groups instead of two.
    // Hours come to 4.0 for each base and 8.0 in all.
    const struct {
        const char* base;
        const char* pilot;
        double hours;
    } rows[] = {{"Coast", "Ann", 1.5}, {"Coast", "Bob", 2.0}, {"Inland", "Cy", 4.0}, {"coast", "Ann", 0.5}};
    for (const auto& row : rows) {
        records.AddNew();
        records.SetValue(QStringLiteral("Base"), QString::fromLatin1(row.base));
        records.SetValue(QStringLiteral("Pilot"), QString::fromLatin1(row.pilot));
        records.SetValue(QStringLiteral("Hours"), row.hours);
        records.Update();
    }
    return records;
}

// The same box serves all three totals: the footer it is added to decides whether it sums a pilot,
// a base or the whole report.
ReportControl Sum(const QString& name, int left) {
    ReportControl box = MakeTextBox(name, left, 0, 1000, 300, QStringLiteral("Hours"), TextAlign::Right);
    box.function = ControlFunction::Sum;
    box.numberFormat = QStringLiteral("0.0");
    return box;
}

// Group headers name their key, details the pilot and hours, footers the group's total.
ReportLayout GroupedLayout(int levels, const QString& detailMember) {
    // Sections are added in printing order, and each one is filled before the next Add, so no
    // section reference is held while the layout grows.
    ReportLayout layout;
    layout.reportWidth = 7000;
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = 500;
    layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 300)
        .Add(MakeLabel(QStringLiteral("lblHead"), 0, 0, 2000, 300, QStringLiteral("HEADING")));
    layout.Add(SectionKind::GroupHeader, QStringLiteral("GroupHeader1"), 300)
        .Add(MakeTextBox(QStringLiteral("txtBase"), 0, 0, 2000, 300, QStringLiteral("Base")));
    if (levels == 2) {
        ReportSection& inner = layout.Add(SectionKind::GroupHeader, QStringLiteral("GroupHeader2"), 300);
        // A relation name belongs to the children of a level, so ByBase holds the pilots within
        // one base, not the bases themselves. The outer header names no relation and reads the top
        // records.
        inner.dataMember = QStringLiteral("ByBase");
        inner.Add(MakeTextBox(QStringLiteral("txtPilotHead"), 200, 0, 2000, 300, QStringLiteral("Pilot")));
    }
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Detail"), 300);
    // This must name the relation whose children are the flat records: Details with one level,
    // ByPilot with two.
    detail.dataMember = detailMember;
    detail.Add(MakeTextBox(QStringLiteral("txtPilot"), 400, 0, 2000, 300, QStringLiteral("Pilot")));
    detail.Add(MakeTextBox(QStringLiteral("txtHours"), 2600, 0, 1000, 300, QStringLiteral("Hours"), TextAlign::Right))
        .numberFormat = QStringLiteral("0.0");
    // The inner footer goes in before the outer one, closing the groups in the reverse of the
    // order their headers opened them.
    if (levels == 2)
        layout.Add(SectionKind::GroupFooter, QStringLiteral("GroupFooter2"), 300)
            .Add(Sum(QStringLiteral("txtPilotTotal"), 3800));
    ReportSection& outerFooter = layout.Add(SectionKind::GroupFooter, QStringLiteral("GroupFooter1"), 300);
    outerFooter.Add(MakeLabel(QStringLiteral("lblTotal"), 0, 0, 1000, 300, QStringLiteral("Total")));
    outerFooter.Add(Sum(QStringLiteral("txtBaseTotal"), 5000));
    layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 300)
        .Add(Sum(QStringLiteral("txtGrand"), 6000));
    return layout;
}

QString Texts(const LaidOutReport& report) { return report.PageTexts(0).join(u'|'); }

}  // namespace

TEST(GroupedPages, EachGroupPrintsItsHeaderDetailsAndTotal) {
    RecordSet flat = Flights();
    // The shaper also gathers records that are not neighbours, so sorting settles the order of
    // groups and details, not which records belong together.
    flat.Sort(QStringLiteral("Base"));
    const ShapedRecordset shaped = OpenShapedRecordset(flat, {QStringLiteral("Details")}, {QStringLiteral("Base")});
    const LaidOutReport report = LayOutReport(GroupedLayout(1, QStringLiteral("Details")), shaped, kPage);
    // The Coast total is 1.5 + 2.0 + 0.5 = 4.0, which includes the "coast" row under the first
    // record's spelling. The closing 8.0 is the report footer's.
    EXPECT_EQ(Texts(report),
              QStringLiteral("HEADING|Coast|Ann|1.5|Bob|2.0|Ann|0.5|Total|4.0|Inland|Cy|4.0|Total|4.0|8.0"));
}

TEST(GroupedPages, TwoLevelsTotalEachInnerGroup) {
    RecordSet flat = Flights();
    // Sorting by pilot as well puts Ann's two flights ahead of Bob's within Coast.
    flat.Sort(QStringLiteral("Base, Pilot"));
    const ShapedRecordset shaped = OpenShapedRecordset(flat, {QStringLiteral("ByBase"), QStringLiteral("ByPilot")},
                                                       {QStringLiteral("Base"), QStringLiteral("Pilot")});
    const LaidOutReport report = LayOutReport(GroupedLayout(2, QStringLiteral("ByPilot")), shaped, kPage);
    // The first Ann is the inner header and the next two are details; the bare 2.0 after them is
    // the inner footer, 1.5 + 0.5. Bob's single flight prints 2.0 twice, as detail and as total,
    // before the base's own 4.0.
    EXPECT_EQ(Texts(report), QStringLiteral("HEADING|Coast|Ann|Ann|1.5|Ann|0.5|2.0|Bob|Bob|2.0|2.0|Total|4.0|"
                                            "Inland|Cy|Cy|4.0|4.0|Total|4.0|8.0"));
}

TEST(GroupedPages, ASectionBoundToAnotherRelationIsRefused) {
    const ShapedRecordset shaped =
        OpenShapedRecordset(Flights(), {QStringLiteral("Details")}, {QStringLiteral("Base")});
    // The records offer only the relation Details, so the layout has to raise the error instead of
    // printing groups without details.
    EXPECT_EQ(RaisedBy([&] { LayOutReport(GroupedLayout(1, QStringLiteral("AD")), shaped, kPage); }).number(), 3265);
}

TEST(GroupedPages, NoRecordsPrintTheHeadingsAndAZeroTotal) {
    RecordSet none;
    none.AppendField(QStringLiteral("Base"), FieldType::VarChar, 50);
    none.AppendField(QStringLiteral("Pilot"), FieldType::VarChar, 50);
    none.AppendField(QStringLiteral("Hours"), FieldType::Double);
    // With no records BuildLevel still defines the Base field and names the relation, so the
    // layout's detail section finds the relation it is bound to.
    const ShapedRecordset shaped = OpenShapedRecordset(none, {QStringLiteral("Details")}, {QStringLiteral("Base")});
    // No group means no group header or footer, so neither a base nor "Total" appears; the report
    // footer still prints, its sum over nothing being 0.0.
    EXPECT_EQ(Texts(LayOutReport(GroupedLayout(1, QStringLiteral("Details")), shaped, kPage)),
              QStringLiteral("HEADING|0.0"));
}
