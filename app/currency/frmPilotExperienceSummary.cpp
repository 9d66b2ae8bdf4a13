/*
 * Shows one pilot's flying experience as at a date: a grid with a row for each aircraft type and a
 * totals row, and two overall figures beneath. ShowExperienceSummary builds the window, has Load
 * fill it and then runs it modally. Load adds the columns first, then the rows, whose figures come
 * from a single Summary of the pilot's experience. The grid reports back through its event sink:
 * an edited remark is saved at once, and a finished header resize goes to headersRestore_.
 * Printing hands the same pilot and date to a report link.
 */
#include "frmPilotExperienceSummary.h"

#include "CommandGuard.h"
#include "Constants.h"
#include "ExperienceColumns.h"
#include "GridHelpers.h"
#include "HoursText.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OptionLists.h"
#include "PilotAircraftType.h"
#include "PilotExperience.h"
#include "PilotSettings.h"
#include "ReportLinks.h"
#include "ToolWindows.h"
#include "VbFormat.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

// Columns count from 1, and these numbers must match the order in which AddExperienceColumns adds
// the headers. Hours value i, counted from 0, belongs in column 5 + i.
constexpr int16_t kTypeColumn = 1;
constexpr int16_t kTotalTimeColumn = 2;
constexpr int16_t kLastFlownColumn = 3;
constexpr int16_t kRemarksColumn = 4;
constexpr int16_t kFirstHoursColumn = 5;

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, const QRect& at) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(ToolWindowFont(QStringLiteral("Tahoma"), true));
    label->setGeometry(at);
    return label;
}

// The trailing space keeps the right-aligned figure off the label's edge; FillExperienceRows adds
// the same space when it sets the real figures.
QLabel* NewFigureLabel(QWidget* parent, const char* name, const QRect& at) {
    QLabel* label = NewLabel(parent, name, QStringLiteral("0.0 "), at);
    StyleAsValueLabel(label, Qt::AlignRight);
    return label;
}

// The hourglass while a window fills, taken off however the fill ends.
class HourglassWhileFilling {
public:
    HourglassWhileFilling() { SetHourglass(true); }
    ~HourglassWhileFilling() { SetHourglass(false); }
    // A copy would take the hourglass off when it was destroyed, while the original was still
    // filling, so copying is ruled out.
    HourglassWhileFilling(const HourglassWhileFilling&) = delete;
    HourglassWhileFilling& operator=(const HourglassWhileFilling&) = delete;
};

}  // namespace

// Builds the controls only. Load must follow before the window is used, as printing, remark edits
// and header resizes rely on what it sets.
frmPilotExperienceSummary::frmPilotExperienceSummary(const ReportLinks& reports, QWidget* owner)
    : QDialog(owner), reports_(reports) {
    setObjectName(QStringLiteral("frmPilotExperienceSummary"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    const QFont tahoma = ToolWindowFont();
    setFont(tahoma);
    resize(9330 / kTwipsPerPixel, 6615 / kTwipsPerPixel);

    grdTotals = new LattixWidget(this);
    grdTotals->setObjectName(QStringLiteral("grdTotals"));
    grdTotals->setGeometry(TwipsRect(60, 120, 9195, 5535));
    LoadGridDesign(*grdTotals, GridDesign{tahoma, lxHighlightRow});
    grdTotals->grid()->setEventSink(this);

    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setGeometry(TwipsRect(60, 6120, 1335, 375));
    // Otherwise the dialog could make Print its default button, and Enter could start a print.
    cmdPrint->setAutoDefault(false);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { RunCommand([this] { PrintSummary(); }); });

    lblTotalAeronauticalExperienceLabel = NewLabel(this, "lblTotalAeronauticalExperienceLabel",
                                                   QStringLiteral("Total Aeronautical Experience (50% Co-Pilot Time):"),
                                                   TwipsRect(1560, 5820, 5580, 255));
    lblTotalAeronauticalExperience =
        NewFigureLabel(this, "lblTotalAeronauticalExperience", TwipsRect(7260, 5760, 1275, 315));
    // Element 1 stands beside the upper figure and element 0 beside the lower one.
    lblHours[1] = NewLabel(this, "lblHours(1)", QStringLiteral("Hours"), TwipsRect(8640, 5820, 600, 255));
    lblGrandTotalFlyingHoursLabel =
        NewLabel(this, "lblGrandTotalFlyingHoursLabel", QStringLiteral("Grand Total Flying Hours (Bold Totals):"),
                 TwipsRect(1560, 6240, 5580, 255));
    lblGrandTotalFlyingHours = NewFigureLabel(this, "lblGrandTotalFlyingHours", TwipsRect(7260, 6180, 1275, 315));
    lblHours[0] = NewLabel(this, "lblHours(0)", QStringLiteral("Hours"), TwipsRect(8640, 6240, 600, 255));
    for (QLabel* label : {lblTotalAeronauticalExperienceLabel, lblGrandTotalFlyingHoursLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The grid is a child widget, destroyed by the base class after this class's own members are gone.
// Clearing the sink stops it from calling back into a window that is partly destroyed.
frmPilotExperienceSummary::~frmPilotExperienceSummary() {
    if (grdTotals) grdTotals->grid()->setEventSink(nullptr);
}

// Call it once for each window: a second call would add the columns and rows again and create a
// second set of helpers.
void frmPilotExperienceSummary::Load(const Pilot& objPilot, double dtDate) {
    pilot_ = objPilot;
    date_ = dtDate;

    anchor_ = new ControlAnchor;
    anchor_->setParent(this);
    anchor_->Initialize(this);
    anchor_->AddControl(grdTotals, 15);
    for (QWidget* label : {static_cast<QWidget*>(lblGrandTotalFlyingHours),
                           static_cast<QWidget*>(lblGrandTotalFlyingHoursLabel), static_cast<QWidget*>(lblHours[0]),
                           static_cast<QWidget*>(lblHours[1]), static_cast<QWidget*>(lblTotalAeronauticalExperience),
                           static_cast<QWidget*>(lblTotalAeronauticalExperienceLabel)})
        anchor_->AddControl(label, 12);
    anchor_->AddControl(cmdPrint, 8);

    const PilotSettings settings = objPilot.Settings();
    // The columns have to exist before headersRestore_ is attached to the grid and before a row
    // addresses its cells by column number.
    AddExperienceColumns(settings);

    restore_ = new FormRestore;
    restore_->setParent(this);
    restore_->Initialize(this, QStringLiteral("Orv"), true, objPilot.Name(), true);
    headersRestore_ = std::make_unique<HeadersRestore>();
    headersRestore_->Initialize(grdTotals, QStringLiteral("Orv"), objPilot.Name());

    FillExperienceRows(settings.PastExperienceHoursTotalling());
    grdTotals->grid()->Refresh();

    setWindowTitle(QStringLiteral("Summary of Experience - ") + objPilot.Name() + QStringLiteral(" as at ") +
                   FormatDate(dtDate, QStringLiteral("medium date")));
}

// Adds the rows in a fixed order: brought-forward hours if the pilot's totalling setting asks for
// them, then the types, then the totals after the sort.
void frmPilotExperienceSummary::FillExperienceRows(int32_t totalling) {
    Lattix& grid = *grdTotals->grid();
    // Painted once, by the caller, when every row is in.
    grid.setReDraw(false);
    // Set before the first row is added, since AddExperienceRow reuses this text for its zero
    // cells.
    zeroText_ = HoursText(0.0f);
    if (totalling == dbPastExperienceTotalsBroughtForward)
        AddExperienceRow(QStringLiteral("(Brought Fwd)"), 0, QString(), pilot_->AircraftTypes()->BroughtForward(),
                         RowKind::BroughtForward);
    // Every type's row and the totals from one pass over the logbook.
    const ExperienceSummary summary = pilot_->Experience(date_)->Summary();
    for (const AircraftTypeExperience& type : summary.Types)
        AddExperienceRow(type.TheType, type.LastFlown, type.Remarks, type.Experience, RowKind::AircraftType);
    // Sorted before the totals row is added; otherwise its "Totals:" text would be sorted in among
    // the type names instead of staying at the bottom.
    grid.Sort(grid.Headers().Item(VariantValue(kTypeColumn)), lxAscending, lxSortText);
    AddExperienceRow(QString(), 0, QString(), summary.GrandTotals, RowKind::Totals);
    grid.setReDraw(true);

    // Both figures come from the same summary as the rows, so the window needs no second reading
    // of the logbook.
    lblGrandTotalFlyingHours->setText(HoursText(summary.GrandTotalFlyingHours) + u' ');
    lblTotalAeronauticalExperience->setText(HoursText(summary.TotalAeronauticalExperience) + u' ');
}

void frmPilotExperienceSummary::AddExperienceColumns(const PilotSettings& settings) {
    Headers headers = grdTotals->grid()->Headers();
    headers.Add(0, QString(), QStringLiteral("Aircraft Type"), 100, lxAlignCenter);
    headers.Add(0, QString(), QStringLiteral("Total Time On Type"), 75, lxAlignCenter);
    headers.Add(0, QString(), QStringLiteral("Date Last Flown"), 100, lxAlignCenter);
    headers.Add(0, QString(), QStringLiteral("Remarks"), 200, lxAlignCenter);
    // These headers follow the four fixed ones, so the first of them is column 5, where
    // AddExperienceRow starts writing hours.
    AddHoursColumnHeaders(headers, settings);
}

// The kind decides what is used. A totals row ignores the name, last flown date and remarks and
// leaves the total time blank; the hours columns are filled for every kind.
void frmPilotExperienceSummary::AddExperienceRow(const QString& name, double lastFlown, const QString& remarks,
                                                 const PilotFlightHours& hours, RowKind kind) {
    Row row = grdTotals->grid()->Rows().Add();
    if (kind == RowKind::Totals) {
        Cell first = row.Cell(kTypeColumn);
        first.setText(QStringLiteral("Totals:"));
        first.setBold(true);
        first.setBackColor(kTotalsBackColour);
        // Only the engine columns are made bold and coloured; they are the "Bold Totals" named in
        // the caption of the grand total. The other hours columns get plain figures from the loop
        // below.
        for (int i = kFirstEngineValue; i <= kLastEngineValue; ++i) {
            Cell cell = row.Cell(static_cast<int16_t>(kFirstHoursColumn + i));
            cell.setBackColor(kTotalsBackColour);
            cell.setBold(true);
        }
    } else {
        row.Cell(kTypeColumn).setText(name);
        Cell total = row.Cell(kTotalTimeColumn);
        total.setAlignment(lxAlignRight);
        total.setText(HoursText(hours.TotalFlightHours()));
        Cell last = row.Cell(kLastFlownColumn);
        last.setAlignment(lxAlignRight);
        // A date of 0 means none is known, as for the brought-forward row, and the cell stays
        // blank instead of showing the calendar's day zero.
        if (lastFlown != 0) last.setText(FormatDate(lastFlown, QStringLiteral("medium date")));
        Cell remark = row.Cell(kRemarksColumn);
        remark.setText(remarks);
        // Only a type's row can be edited, because a remark is saved under its aircraft type and
        // the brought-forward row has none.
        if (kind == RowKind::AircraftType) {
            remark.setEditType(lxEdit);
            remark.setMaxLength(::Constants().AircraftTypeRemarkLength());
        }
    }
    const HoursInColumns values = HoursInColumnOrder(hours);
    // If MaxInstructor() were 4, values 0 to 3 would go to columns 5 to 8 with the formats of
    // numbers 1 to 4, and value 4 onwards would use 0.0.
    for (int i = 0; i < kHoursColumnCount; ++i) {
        Cell cell = row.Cell(static_cast<int16_t>(kFirstHoursColumn + i));
        // The instructor columns take the format of their number.
        const QString format =
            i < ::Constants().MaxInstructor() ? HoursColumnFormat(static_cast<int16_t>(i + 1)) : QStringLiteral("0.0");
        // The shared zero text serves the 0.0 format alone; a zero in an instructor column with
        // another format is still formatted for itself.
        const float value = values[static_cast<size_t>(i)];
        // Most cells are empty roles: their text is made once.
        cell.setText(value == 0.0f && format == QStringLiteral("0.0") ? zeroText_ : HoursText(value, format));
        cell.setAlignment(lxAlignRight);
    }
}

// Called by the grid when an edit ends; columns other than the remarks are ignored. The type is
// read from the edited row itself, so the right record is found wherever sorting has put the row.
void frmPilotExperienceSummary::AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) {
    if (cell.ColumnOf() != kRemarksColumn) return;
    const QString type = cell.ParentRow().Cell(kTypeColumn).Text();
    const QString remark = NewString;
    // A remark that could not be stored leaves the cell with the stored text.
    if (!RunCommand([&] { StoreRemark(type, remark); })) Cancel = true;
}

// Finds the record by type name, changes its remark and saves it. Failure is not handled here:
// RunCommand reports it to AfterEdit, which cancels the edit.
void frmPilotExperienceSummary::StoreRemark(const QString& type, const QString& remark) {
    PilotAircraftType record = pilot_->AircraftTypes()->Item(OrvVariant::fromString(type));
    record.setRemarks(remark);
    record.Save();
}

void frmPilotExperienceSummary::HeaderResizeFinished(const Header& header) {
    RunCommand([&] { headersRestore_->HeaderResizeFinished(header); });
}

// The link is optional; when none is set, Print does nothing.
void frmPilotExperienceSummary::PrintSummary() {
    // A start date of 0 asks for the report as at the window's date.
    if (const auto& report = reports_.ShowExperienceSummaryReport) report(*pilot_, date_, 0);
}

void ShowExperienceSummary(const ReportLinks& reports, QWidget* owner, const Pilot& pilot, double workDate) {
    frmPilotExperienceSummary window(reports, owner);
    {
        // The inner block ends before exec, so the hourglass goes once the window is filled and
        // does not stay on while the user works in it.
        const HourglassWhileFilling hourglass;
        window.Load(pilot, workDate);
    }
    window.exec();
}
