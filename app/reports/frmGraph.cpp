/*
 * Shows one pilot's hours for a month as a graph, with choices for the kind of total, the month
 * and the year, and prints it. Initialize must come first: it stores the pilot, fills the lists
 * and draws once. After that each choice calls Draw, which reads the controls and hands their
 * values to DrawMonthGraph, and that function fills the graph widget. Printing takes its titles
 * and picture from the same widget, so it shows the graph last drawn.
 */
#include "frmGraph.h"

#include "CommandGuard.h"
#include "Constants.h"
#include "DateSerial.h"
#include "GraphWidget.h"
#include "LinePrinter.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "PilotDay.h"
#include "PrintDialogs.h"
#include "ReportDates.h"
#include "TextHelpers.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

namespace {

// Converts a position and size in twips to pixels; a fraction of a pixel is dropped.
QRect Twips(int left, int top, int width, int height) {
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// A summary value in hours: a number as it is, anything else 0.
double HoursOf(const OrvVariant& value) {
    if (value.isWholeNumber()) return static_cast<double>(value.toWholeNumber());
    switch (value.kind()) {
    case OrvVariant::Kind::Single:
    case OrvVariant::Kind::Double: return value.toReal();
    default: return 0;
    }
}

}  // namespace

frmGraph::frmGraph(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(QStringLiteral("Graph Options"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint);
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    resize(8550 / kTwipsPerPixel, 6945 / kTwipsPerPixel);

    gphHours = new GraphWidget(this);
    gphHours->setObjectName(QStringLiteral("gphHours"));
    gphHours->setGeometry(Twips(0, 60, 8535, 6015));
    auto* cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setGeometry(Twips(7260, 6420, 1215, 435));
    auto* fraGraph = new QGroupBox(QStringLiteral("Graph Type"), this);
    fraGraph->setObjectName(QStringLiteral("fraGraph"));
    // Child widgets inherit a group box's font, so the bold meant for the title would reach the
    // controls inside. That is why each of them is given the window's own font again.
    fraGraph->setFont(Bold(font()));
    fraGraph->setGeometry(Twips(60, 6120, 3435, 795));
    cmbGraphType = new QComboBox(fraGraph);
    cmbGraphType->setObjectName(QStringLiteral("cmbGraphType"));
    cmbGraphType->setFont(font());
    cmbGraphType->setGeometry(Twips(180, 300, 3075, 330));
    auto* fraDate = new QGroupBox(QStringLiteral("Date"), this);
    fraDate->setObjectName(QStringLiteral("fraDate"));
    fraDate->setFont(Bold(font()));
    fraDate->setGeometry(Twips(3660, 6120, 2835, 795));
    cmbMonths = new QComboBox(fraDate);
    cmbMonths->setObjectName(QStringLiteral("cmbMonths"));
    cmbMonths->setFont(font());
    cmbMonths->setGeometry(Twips(120, 300, 1575, 315));
    lblYear = new QLabel(fraDate);
    lblYear->setObjectName(QStringLiteral("lblYear"));
    lblYear->setFont(font());
    lblYear->setAlignment(Qt::AlignCenter);
    lblYear->setFrameShape(QFrame::Box);
    lblYear->setAutoFillBackground(true);
    QPalette white = lblYear->palette();
    white.setColor(QPalette::Window, Qt::white);
    lblYear->setPalette(white);
    lblYear->setGeometry(Twips(1800, 300, 615, 315));
    udYear = new QSpinBox(fraDate);
    udYear->setObjectName(QStringLiteral("udYear"));
    udYear->setRange(1980, 2200);
    udYear->setGeometry(Twips(2400, 300, 240, 315));

    anchor_.Initialize(this);
    anchor_.AddControl(gphHours, anchorStretchWidth | anchorStretchHeight | anchorRight | anchorBottom);
    anchor_.AddControl(fraGraph, anchorBottom);
    anchor_.AddControl(fraDate, anchorBottom);
    anchor_.AddControl(cmdPrint, anchorRight | anchorBottom);

    // Every handler runs as a command: a failure is shown, never thrown into Qt.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { RunCommand([this] { cmdPrint_Click(); }); });
    // activated is sent for a user's choice and not for changes made by code, so filling the lists
    // in Initialize does not draw.
    connect(cmbGraphType, &QComboBox::activated, this, [this] { RunCommand([this] { Draw(); }); });
    connect(cmbMonths, &QComboBox::activated, this, [this] { RunCommand([this] { Draw(); }); });
    connect(udYear, &QSpinBox::valueChanged, this, [this](int year) {
        // The spin box does report changes made by code, so the flag keeps Initialize from drawing
        // before everything is filled in.
        if (filling_) return;
        // Draw takes the year from this label and not from the spin box, so the label has to be
        // changed first.
        lblYear->setText(QString::number(year));
        RunCommand([this] { Draw(); });
    });
}

void frmGraph::Initialize(const Pilot& objPilot, double dtWorkDate) {
    pilot_ = objPilot;
    CentreForm(this);
    placement_.Initialize(this, QStringLiteral("Orv"), true, objPilot.Name());

    filling_ = true;
    const Constants constants = OrvDatabase().Constants();
    cmbGraphType->clear();
    for (int32_t type : {dbSummaryItemDutyCompletedTime, dbSummaryItemFlightCompletedTime}) {
        // Index 0 stands for the day's own hours and the rest for the summary items, up to and
        // including the highest index. The entry's data is "type.index", which Draw splits at the
        // dot again.
        for (int16_t index = 0; index <= constants.MaxSummaryItemIndex(type); ++index)
            cmbGraphType->addItem(GraphItemText(type, index), QStringLiteral("%1.%2").arg(type).arg(index));
    }
    cmbGraphType->setCurrentIndex(0);
    cmbMonths->clear();
    cmbMonths->addItems(MonthNames());
    const QDate date = DateFromSerial(dtWorkDate);
    // The list counts from 0 and dates from 1: June is entry 5, and Draw adds the 1 back.
    cmbMonths->setCurrentIndex(date.month() - 1);
    lblYear->setText(QString::number(date.year()));
    udYear->setValue(date.year());
    filling_ = false;
    Draw();
}

void frmGraph::Draw() {
    const QStringList tag = cmbGraphType->currentData().toString().split(u'.');
    SetHourglass(true);
    try {
        DrawMonthGraph(*gphHours, pilot_, tag.value(0).toInt(), static_cast<int16_t>(tag.value(1).toInt()),
                       cmbMonths->currentIndex() + 1, lblYear->text().toInt(), cmbGraphType->currentText());
    } catch (...) {
        // The pointer is put back before the exception goes on, so a failed draw does not leave
        // the hourglass showing.
        SetHourglass(false);
        throw;
    }
    SetHourglass(false);
    // Reached after a successful draw, so the title names the graph that is on view.
    setWindowTitle(cmbGraphType->currentText());
}

QString GraphItemText(int32_t type, int16_t index) {
    const SummaryItemSetups setups = OrvDatabase().SummaryItemSetups();
    // No summary item has the index 0, so the text is built from the type description of item 1.
    if (index == 0) return setups.Item(OrvVariant::fromLong(type), 1).TypeDescription() + QStringLiteral(" - Day");
    return setups.Item(OrvVariant::fromLong(type), index).Description();
}

void DrawMonthGraph(GraphWidget& graph, const Pilot& pilot, int32_t type, int16_t index, int month, int year,
                    const QString& itemText) {
    const int days = DaysInMonth(month, year);
    // The widget is used again for each draw, and an item with a limit leaves it with two sets, so
    // the number goes back to one here.
    graph.setNumSets(1);
    graph.setThisSet(1);
    graph.setNumPoints(days);
    const PilotDays pilotDays = pilot.Days();
    for (int i = 1; i <= days; ++i) {
        PilotDay day = pilotDays.Item(DateSerialFromParts(year, month, i));
        graph.setThisPoint(i);
        graph.setLabelText(QString::number(i));
        // The day's graph reads the hours of the day itself; the other indexes read the summary
        // value stored under the same type and index.
        if (index == 0) {
            const PilotHours hours = day.Hours();
            graph.setGraphData(type == dbSummaryItemDutyCompletedTime ? hours.DutyDay() : hours.FlightTime());
        } else {
            graph.setGraphData(HoursOf(day.Summary(type, index)));
        }
    }
    if (index >= 1) {
        // The limit is looked up under the remaining-time type that matches the completed one,
        // with the same index.
        const int32_t remaining =
            type == dbSummaryItemDutyCompletedTime ? dbSummaryItemDutyRemainingTime : dbSummaryItemFlightRemainingTime;
        const SummaryItemSetup limit =
            pilot.Settings().SummaryItemSetups().Item(OrvVariant::fromLong(remaining), index);
        if (limit.HourLimitSpecified()) {
            // The second set gives the limit a value for each day of the month, so it has as many
            // points as the hours. An item without a limit keeps a single set.
            graph.setNumSets(2);
            graph.setThisSet(2);
            for (int i = 1; i <= days; ++i) {
                graph.setThisPoint(i);
                graph.setLabelText(QString::number(i));
                // The library gives no item a calculated limit today; the branch stands for when it does.
                const double value = limit.HourLimitUsageMethod() == dbSummaryItemSetupHourLimitCalculated
                                         ? std::trunc(limit.HourLimitCalculated(DateSerialFromParts(year, month, i)))
                                         : limit.HourLimit();
                graph.setGraphData(value);
            }
        }
    }
    graph.setGraphTitle(itemText + QStringLiteral(" Totals"));
    graph.setBottomTitle(MonthNames().value(month - 1) + u' ' + QString::number(year));
    graph.DrawGraph();
}

void frmGraph::cmdPrint_Click() {
    // Cancelling the dialog ends the command before anything is sent to the printer.
    if (!ShowPrintDialog(this, PrintDialogOptions{})) return;
    LinePrinter printer(&ProgramPrinter());
    PrintGraphPage(printer, *gphHours, pilot_.Name());
}

void PrintGraphPage(LinePrinter& printer, GraphWidget& graph, const QString& pilotName) {
    graph.setDrawStyle(1);
    printer.setPaperA4();
    printer.setOrientation(PageOrientation::Portrait);
    ReportFont font;
    font.size = 10;
    printer.setFont(font);
    printer.setCurrentY(720);
    PrintUnderlinedAt(printer, QStringLiteral("Graph:"), 1440);
    printer.Print(u' ' + graph.GraphTitle() + QStringLiteral(" - ") + graph.BottomTitle());
    PrintUnderlinedAt(printer, QStringLiteral("Pilot:"), 1440);
    printer.Print(u' ' + pilotName);
    PrintUnderlinedAt(printer, QStringLiteral("Date Printed: "), 1440);
    printer.Print(u' ' + LongDate(Clock::todaySerial()));
    printer.Print();
    printer.Print();
    // Leaves a margin of 1440 twips on both sides. The height keeps the 4 to 3 shape of the 1200
    // by 900 picture, so it is not distorted: a width of 9000 gives 6750.
    const double width = printer.Width() - 2880;
    const double height = width * 3 / 4;
    printer.PaintPicture(graph.Picture(QSize(1200, 900)), 1440, printer.CurrentY(), width, height);
    printer.EndDoc();
}

void ShowGraph(const Pilot& objPilot, double dtDate) {
    frmGraph window(QApplication::activeWindow());
    // Must come before exec(), which does not return until the window is closed.
    window.Initialize(objPilot, dtDate);
    window.exec();
}
