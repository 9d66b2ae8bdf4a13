/*
 * Builds the date prompt, fills it for one of two modes and passes the chosen dates on as serial
 * numbers. Initialize sets the mode, and ClickOK later reads it to pick the callback, so
 * Initialize has to run before the prompt is shown. OK does not close the dialog itself; the
 * callbacks that ShowDatePrompt installs do that after the work has run, while Cancel rejects
 * directly. The two pickers are tied by their change signals, which also fire when Initialize sets
 * dates.
 */
#include "frmPrint.h"

#include "CommandGuard.h"

#include "DatePromptRules.h"
#include "DateSerial.h"
#include "TextHelpers.h"
#include "TypableDateEdit.h"
#include "WindowHelpers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

frmPrint::frmPrint(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblBeginDate_(new QLabel(QStringLiteral("Beginning Date:"), this)),
      dtpBeginningDate_(new TypableDateEdit(this)),
      lblEndDate_(new QLabel(QStringLiteral("Ending Date:"), this)),
      dtpEndingDate_(new TypableDateEdit(this)),
      cmdOK_(new QPushButton(QStringLiteral("OK"), this)),
      cmdCancel_(new QPushButton(QStringLiteral("Cancel"), this)),
      grid_(new QGridLayout(this)) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Dates"));
    lblBeginDate_->setObjectName(QStringLiteral("lblBeginDate"));
    dtpBeginningDate_->setObjectName(QStringLiteral("dtpBeginningDate"));
    lblEndDate_->setObjectName(QStringLiteral("lblEndDate"));
    dtpEndingDate_->setObjectName(QStringLiteral("dtpEndingDate"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    for (QDateEdit* picker : {dtpBeginningDate_, dtpEndingDate_}) {
        picker->setDisplayFormat(GetShortDateFormat());
        picker->setCalendarPopup(true);
        picker->setMinimumWidth(140);
    }
    QGridLayout* grid = grid_;
    grid->addWidget(lblBeginDate_, 0, 0);
    grid->addWidget(dtpBeginningDate_, 0, 1);
    grid->addWidget(lblEndDate_, 1, 0);
    grid->addWidget(dtpEndingDate_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // With a fixed size the window follows the grid's size hint, so hiding the ending row shrinks
    // it and a wider column in Initialize widens it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &frmPrint::ClickOK);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmPrint::ClickCancel);
    // Moving the beginning past the ending pulls the ending along; the connection below does the
    // reverse. The two cannot loop: after a drag both dates are equal, so neither strict
    // comparison holds.
    connect(dtpBeginningDate_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (date > dtpEndingDate_->date()) dtpEndingDate_->setDate(date);
    });
    connect(dtpEndingDate_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (date < dtpBeginningDate_->date()) dtpBeginningDate_->setDate(date);
    });
}

void frmPrint::Initialize(const QString& strTitle, int16_t intMode, double dtDate) {
    setWindowTitle(strTitle);
    mode_ = intMode;
    const QDate date = DateFromSerial(dtDate);
    if (intMode == 0) {
        lblBeginDate_->setText(QStringLiteral("Date:"));
        lblEndDate_->hide();
        dtpEndingDate_->hide();
        dtpBeginningDate_->setDate(date);
    } else {
        const DateRange month = WholeMonthOf(date);
        // The ending date first, so the beginning date never passes it on the way.
        dtpEndingDate_->setMaximumDate(QDate(9999, 12, 31));
        // This may drag a later beginning date back to the month's last day; the next line then
        // puts it on the first.
        dtpEndingDate_->setDate(month.last);
        dtpBeginningDate_->setDate(month.first);
    }
    // The window as wide as its title needs: a report's name reads whole ("Summary of Experience (Date Range)").
    // Measured with the labels the prompt shows: "Date:" alone is narrower than "Beginning Date:".
    grid_->setColumnMinimumWidth(1, 0);
    const int missing = CaptionWidth(strTitle) - grid_->sizeHint().width();
    const int pickerWidth = std::max(dtpBeginningDate_->sizeHint().width(), dtpBeginningDate_->minimumWidth());
    // The shortfall goes on top of the picker's own width: a caption of 300 over a grid of 240
    // lacks 60, so a picker of 140 gets a column of 200.
    if (missing > 0) grid_->setColumnMinimumWidth(1, pickerWidth + missing);
}

QDate frmPrint::BeginningDate() const { return dtpBeginningDate_->date(); }
QDate frmPrint::EndingDate() const { return dtpEndingDate_->date(); }

// A callback that was not set is skipped, and the dialog then stays open.
void frmPrint::ClickOK() {
    const double begin = SerialFromDate(dtpBeginningDate_->date());
    if (mode_ == 1) {
        if (PrintReportWithDateRange) PrintReportWithDateRange(begin, SerialFromDate(dtpEndingDate_->date()));
    } else if (PrintReportWithDate) {
        PrintReportWithDate(begin);
    }
}

void frmPrint::ClickCancel() { reject(); }

void ShowDatePrompt(frmPrint& prompt, const std::function<void(double, double)>& onRange,
                    const std::function<void(double)>& onDate) {
    // The events arrive inside the prompt's button handler: a failure is shown there.
    prompt.PrintReportWithDateRange = [&](double start, double end) {
        RunCommand([&] { onRange(start, end); });
        prompt.accept();
    };
    prompt.PrintReportWithDate = [&](double date) {
        RunCommand([&] { onDate(date); });
        prompt.accept();
    };
    prompt.exec();
}
