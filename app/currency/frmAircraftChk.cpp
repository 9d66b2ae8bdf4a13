/*
 * Builds the small modal window with one line per set-up aircraft and its 35 and 70 day flight
 * times. The constructor lays out the labels with placeholder captions and empty figures, and
 * FillAircraftCheck then writes ready-made texts into them, so no hours are worked out in the
 * window class. ShowAircraftCheckWindow runs the steps in order: build, centre, work out the
 * figures from the session, fill and show.
 */
#include "frmAircraftChk.h"

#include "AircraftCheckFigures.h"
#include "DayEntrySession.h"
#include "ProgramState.h"
#include "ToolWindows.h"
#include "WindowHelpers.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// Tops in twips from the window's corner, indexed by row. A figure starts 60 twips above its
// caption, as 600 against 660 in the first row.
constexpr int kRowTops[] = {660, 1020, 1380};
constexpr int kFigureTops[] = {600, 960, 1320};

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& at) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(at);
    return label;
}

QLabel* NewColumnCaption(QWidget* parent, const QString& name, const QString& caption, const QRect& at) {
    QLabel* label = NewLabel(parent, name, caption, at);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0xFF));
    label->setPalette(palette);
    return label;
}

// Takes left and top already measured from the parent's corner, so callers subtract the frame's
// 120 themselves.
QLabel* NewFigure(QWidget* parent, const QString& name, int left, int top) {
    QLabel* label = NewLabel(parent, name, QString(), TwipsRect(left, top, 675, 255));
    StyleAsValueLabel(label, Qt::AlignRight);
    label->setFixedSize(675 / kTwipsPerPixel, 255 / kTwipsPerPixel);
    return label;
}

}  // namespace

frmAircraftChk::frmAircraftChk(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAircraftChk"));
    // No control box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Aircraft Currency"));
    const QFont tahoma = ToolWindowFont();
    setFont(tahoma);
    setFixedSize(4290 / kTwipsPerPixel, 2910 / kTwipsPerPixel);

    auto* fraSignOn = new QGroupBox(QStringLiteral("Flight Time Totals"), this);
    fraSignOn->setObjectName(QStringLiteral("fraSignOn"));
    fraSignOn->setFont(ToolWindowFont(QStringLiteral("Tahoma"), true));
    fraSignOn->setGeometry(TwipsRect(120, 120, 4035, 2235));
    // The frame's children are placed in the window's twips, less the frame's corner.
    auto inFrame = [](int left, int top, int width, int height) {
        // The frame's corner is at 120, 120, so the caption at 2160, 300 in the window goes to
        // 2040, 180 in the frame.
        return TwipsRect(left - 120, top - 120, width, height);
    };
    NewColumnCaption(fraSignOn, QStringLiteral("lblAircraft(0)"), QStringLiteral("35 Day"),
                     inFrame(2160, 300, 735, 255));
    NewColumnCaption(fraSignOn, QStringLiteral("lblAircraft(7)"), QStringLiteral("70 Day"),
                     inFrame(3120, 300, 735, 255));
    // i counts from 0 for the arrays and the tops, while names and captions count from 1.
    for (int i = 0; i < 3; ++i) {
        lblAircraft[static_cast<size_t>(i)] =
            NewLabel(fraSignOn, QStringLiteral("lblAircraft(%1)").arg(i + 1), QStringLiteral("Aircraft %1:").arg(i + 1),
                     inFrame(240, kRowTops[i], 1875, 255));
        txt35Day[static_cast<size_t>(i)] =
            NewFigure(fraSignOn, QStringLiteral("txt35Day(%1)").arg(i + 1), 2220 - 120, kFigureTops[i] - 120);
        txt70Day[static_cast<size_t>(i)] =
            NewFigure(fraSignOn, QStringLiteral("txt70Day(%1)").arg(i + 1), 3180 - 120, kFigureTops[i] - 120);
    }
    // The labels would otherwise inherit the frame's own font. lblCalcDate is made after this loop
    // and so has its font set separately.
    for (QLabel* label : fraSignOn->findChildren<QLabel*>()) label->setFont(tahoma);
    lblCalcDate = NewLabel(fraSignOn, QStringLiteral("lblCalcDate"), QStringLiteral("Calculation is based on:"),
                           inFrame(240, 1800, 3735, 255));
    lblCalcDate->setFont(tahoma);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(3060, 2460, 1095, 375));
    cmdOK->setDefault(true);
    // Esc reaches the dialog's reject, which closes the window as OK does.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAircraftChk::FillAircraftCheck(const AircraftCheckFigures& figures) {
    for (size_t i = 0; i < 3; ++i) {
        lblAircraft[i]->setText(figures.Captions[i]);
        txt35Day[i]->setText(figures.Days35[i]);
        txt70Day[i]->setText(figures.Days70[i]);
    }
    lblCalcDate->setText(figures.DateLine);
}

// exec holds the caller until the window closes, so the figures are worked out once, on opening.
void ShowAircraftCheckWindow(DayEntrySession& session, QWidget* owner) {
    frmAircraftChk window(owner);
    CentreForm(&window);
    window.FillAircraftCheck(
        WorkOutAircraftCheck(session.CurrentDays, session.Program.CurrentPilotConfig, session.CurrentWorkDate));
    window.exec();
}
