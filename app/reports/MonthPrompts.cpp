// The two month prompts: they share the month lists, the year box and the check
// that a year can hold dates before OK hands it on.
#include "DatePromptRules.h"
#include "DateSerial.h"
#include "Prompts.h"
#include "YearBox.h"
#include "frmMonthRange.h"
#include "frmMonthYear.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A title bar with a close button and, on Windows, a border that cannot be dragged; the layout
// constraint in AddButtons holds the size as well.
constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The months go in by number, so an entry's index is the month less one. Both dialogs rely on this
// when they set a month (- 1) and read it back (+ 1); another entry or a sorted list would shift
// the months.
QComboBox* MonthList(QWidget* parent, const QString& name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (int16_t m = 1; m <= 12; ++m) {
        Month month;
        month.setIndex(m);
        list->addItem(month.Name());
    }
    return list;
}

QGroupBox* BoldFrame(const QString& caption, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    // Works on a copy of the frame's own font, so family and size stay as they are and just the
    // weight changes.
    QFont font = frame->font();
    font.setBold(true);
    frame->setFont(font);
    return frame;
}

// OK and Cancel under the frame; OK is the default, Cancel answers Escape.
void AddButtons(QDialog* dialog, QGridLayout* grid, int row, const std::function<void()>& ok,
                const std::function<void()>& cancel) {
    auto* okButton = new QPushButton(QStringLiteral("OK"), dialog);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    okButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    grid->addLayout(buttons, row, 0, 1, 4);
    // Keeps the dialog at the size its contents ask for, so the user cannot stretch it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // The dialog is the context object, so Qt drops the connection with it and the captured
    // pointer is not used afterwards.
    QObject::connect(okButton, &QPushButton::clicked, dialog, ok);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, cancel);
}

}  // namespace

frmMonthRange::frmMonthRange(QWidget* parent)
    : QDialog(parent, kFixedDialog),
      cmbStartMonth_(MonthList(this, QStringLiteral("cmbStartMonth"))),
      txtStartYear_(
          new YearBox(QStringLiteral("The year you have entered is not valid, please try again."), QString(), this)),
      cmbEndMonth_(MonthList(this, QStringLiteral("cmbEndMonth"))),
      txtEndYear_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("frmMonthRange"));
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    txtStartYear_->setObjectName(QStringLiteral("txtStartYear"));
    txtEndYear_->setObjectName(QStringLiteral("txtEndYear"));
    // The end year is worked out from the start year and the two months, so it is shown but not
    // typed.
    txtEndYear_->setReadOnly(true);
    txtEndYear_->setAlignment(Qt::AlignRight);
    auto* outer = new QGridLayout(this);
    QGroupBox* frame = BoldFrame(QStringLiteral("Month Range"), this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("&From:"), frame), 0, 0);
    grid->addWidget(cmbStartMonth_, 0, 1);
    grid->addWidget(txtStartYear_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("&To:"), frame), 1, 0);
    grid->addWidget(cmbEndMonth_, 1, 1);
    grid->addWidget(txtEndYear_, 1, 2);
    outer->addWidget(frame, 0, 0, 1, 4);
    AddButtons(
        this, outer, 1, [this] { ClickOK(); }, [this] { ClickCancel(); });
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so Initialize has
    // to call Recalculate itself.
    connect(cmbStartMonth_, &QComboBox::activated, this, [this] { Recalculate(); });
    connect(cmbEndMonth_, &QComboBox::activated, this, [this] { Recalculate(); });
    connect(txtStartYear_, &YearBox::yearChanged, this, [this] { Recalculate(); });
}

void frmMonthRange::Initialize(const QString& strReportTitle, double) {
    // Holds off Recalculate while the boxes are half filled: setting the year could otherwise work
    // out a range from the new year and the old months.
    filling_ = true;
    const QDate today = DateFromSerial(Clock::todaySerial());
    // Eleven months back makes twelve with the current one: in March 2026 the range starts at
    // April 2025. A day the earlier month lacks is cut to its last day, so the month is still the
    // right one.
    const QDate first = today.addMonths(-11);
    txtStartYear_->setText(QString::number(first.year()));
    cmbStartMonth_->setCurrentIndex(first.month() - 1);
    cmbEndMonth_->setCurrentIndex(today.month() - 1);
    setWindowTitle(strReportTitle);
    filling_ = false;
    // Must follow the reset of filling_, or it would return at once and leave the range and the
    // end year unset.
    Recalculate();
}

void frmMonthRange::Recalculate() {
    if (filling_) return;
    const std::optional<MonthRange> range =
        MonthRangeOf(cmbStartMonth_->currentIndex() + 1, txtStartYear_->text(), cmbEndMonth_->currentIndex() + 1);
    // With no range to be had, start_, end_ and the end year shown stay as they last were.
    if (!range) return;
    start_ = range->start;
    end_ = range->end;
    txtEndYear_->setText(QString::number(end_.Year()));
}

void frmMonthRange::ClickOK() {
    // Reads the boxes again, so OK does not depend on a change signal having come first.
    Recalculate();
    // Months no date can hold would fail in every report that reads them.
    if (!YearHoldsDates(start_.Year()) || !YearHoldsDates(end_.Year())) {
        ShowMessage(QStringLiteral("The year you have entered is not valid, please try again."), mbInformation);
        // The dialog stays open and OK is not called, so the user can correct the year.
        return;
    }
    // The dialog does not close itself here; whoever sets OK receives the range and decides what
    // follows. With no handler set, nothing happens.
    if (OK) OK(start_, end_);
}

void frmMonthRange::ClickCancel() {
    if (Cancel) Cancel();
}

frmMonthYear::frmMonthYear(QWidget* parent)
    : QDialog(parent, kFixedDialog),
      cmbMonth_(MonthList(this, QStringLiteral("cmbMonth"))),
      txtYear_(new YearBox(QStringLiteral("Invalid year entered"), QStringLiteral("Tallowby"), this)) {
    setObjectName(QStringLiteral("frmMonthYear"));
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    txtYear_->setObjectName(QStringLiteral("txtYear"));
    auto* outer = new QGridLayout(this);
    // The doubled ampersand shows as one; a single one would be taken as a shortcut mark.
    QGroupBox* frame = BoldFrame(QStringLiteral("Select Month && Year"), this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Month:"), frame), 0, 0);
    grid->addWidget(cmbMonth_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Year:"), frame), 1, 0);
    grid->addWidget(txtYear_, 1, 1);
    outer->addWidget(frame, 0, 0, 1, 4);
    AddButtons(
        this, outer, 1, [this] { ClickOK(); }, [this] { ClickCancel(); });
    // Starts at the current month here in the constructor, so this prompt needs no Initialize
    // call.
    const QDate today = DateFromSerial(Clock::todaySerial());
    txtYear_->setText(QString::number(today.year()));
    cmbMonth_->setCurrentIndex(today.month() - 1);
}

void frmMonthYear::ClickOK() {
    const int year = YearOfText(txtYear_->text());
    // Tested as an int, before the cast to int16_t below: 67562 cut to 16 bits would become 2026
    // and pass for a proper year.
    if (!YearHoldsDates(year)) {
        ShowMessage(QStringLiteral("Invalid year entered"), mbInformation, QStringLiteral("Tallowby"));
        return;
    }
    if (OK) OK(static_cast<int16_t>(cmbMonth_->currentIndex() + 1), static_cast<int16_t>(year));
}

void frmMonthYear::ClickCancel() {
    if (Cancel) Cancel();
}
