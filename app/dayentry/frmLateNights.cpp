/*
 * Builds and fills the late-nights window. The constructor lays out the two frames, then Form_Load
 * completes the captions and attaches the placement keeper, and only then is the size fixed. Later
 * showLateNights copies a date's figures into the labels and the seven markers; nothing is
 * calculated here. The markers are live radio buttons used as lamps: the event filter notes a
 * marker's state at the mouse press, and the click handler puts that state back.
 */
#include "frmLateNights.h"

#include "DayEntrySession.h"

#include "OrvError.h"
#include "ProgramState.h"
#include "TextHelpers.h"
#include "ToolWindows.h"
#include "VbFormat.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(ToolWindowFont());
    // Long captions break over lines instead of widening the window; a caption that must stay on
    // one line turns this off again.
    label->setWordWrap(true);
    return label;
}

QLabel* NewValueLabel(QWidget* parent, const char* name, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(ToolWindowFont());
    StyleAsValueLabel(label, alignment);
    // The fixed size policy set by StyleAsValueLabel follows the text, so an empty figure would
    // shrink to a sliver without a minimum.
    label->setMinimumWidth(50);
    return label;
}

QGroupBox* NewFrame(QWidget* parent, const char* name, const QString& caption) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    // The bold is for the frame's title only: labels inside set their own font, which keeps them
    // from inheriting it.
    frame->setFont(ToolWindowFont(QStringLiteral("Tahoma"), true));
    return frame;
}

// A caption and its figure on one row of a frame.
void AddFigureRow(QGridLayout* grid, int row, QLabel* caption, QLabel* value) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
}

}  // namespace

frmLateNights::frmLateNights(DayEntrySession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setObjectName(QStringLiteral("frmLateNights"));
    setWindowTitle(QStringLiteral("Late Night Operations (CAO Part III & Part V)"));
    // Closing deletes the window, and a QPointer to it, such as ToolWindowSlot keeps, turns null,
    // so the next load builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ToolWindowFont());
    const QRect designed = TwipsRect(3375, 3330, 5130, 4200);
    move(designed.topLeft());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    Frame1 = NewFrame(this, "Frame1", QStringLiteral("Late Night Information:"));
    {
        auto* grid = new QGridLayout(Frame1);
        grid->setVerticalSpacing(2);
        Label2 = NewLabel(Frame1, "Label2", QStringLiteral("Number of Late Nights _ds in the last 7 days:"));
        lblNumNightDuties = NewValueLabel(Frame1, "lblNumNightDuties", Qt::AlignRight);
        Label16 = NewLabel(Frame1, "Label16", QStringLiteral("Number of Late Nights _ds in the last 28 days:"));
        lblNumNightDuties28Days = NewValueLabel(Frame1, "lblNumNightDuties28Days", Qt::AlignRight);
        Label3 = NewLabel(Frame1, "Label3", QStringLiteral("Cumulative _d Hours for the last 7 days:"));
        lblDutyHours = NewValueLabel(Frame1, "lblDutyHours", Qt::AlignRight);
        Label4 = NewLabel(Frame1, "Label4", QStringLiteral("Late Night operations for the last 7 days:"));
        AddFigureRow(grid, 0, Label2, lblNumNightDuties);
        AddFigureRow(grid, 1, Label16, lblNumNightDuties28Days);
        AddFigureRow(grid, 2, Label3, lblDutyHours);
        grid->addWidget(Label4, 3, 0, 1, 2);

        // Each marker in its own borderless box, so that several can be on at once.
        auto* nights = new QGridLayout;
        nights->setHorizontalSpacing(0);
        nights->setVerticalSpacing(0);
        // Label names run from left to right. The captions count down to the work date: i = 0
        // gives "7", six nights before it, and i = 6 gives "1", the work date itself.
        static constexpr std::array<const char*, 7> kNumberNames = {"Label15", "Label14", "Label13", "Label12",
                                                                    "Label8",  "Label7",  "Label6"};
        for (int i = 0; i < 7; ++i) {
            QLabel* number = NewLabel(Frame1, kNumberNames[static_cast<size_t>(i)], QString::number(7 - i));
            number->setAlignment(Qt::AlignCenter);
            nights->addWidget(number, 0, i);
            auto* box = new QWidget(Frame1);
            auto* boxLayout = new QHBoxLayout(box);
            boxLayout->setContentsMargins(0, 0, 0, 0);
            // A reference to the array element, so that the assignment below stores the button
            // where Marker finds it.
            QRadioButton*& marker = rdLateNight[static_cast<size_t>(i)];
            marker = new QRadioButton(box);
            marker->setObjectName(QStringLiteral("rdLateNight_%1").arg(i + 1));
            // Radio buttons under one parent exclude each other by default; with this off,
            // checking one marker leaves the others as they are.
            marker->setAutoExclusive(false);
            // The filter sees the mouse press before the button does, while the marker still has
            // its old state.
            marker->installEventFilter(this);
            boxLayout->addWidget(marker, 0, Qt::AlignCenter);
            nights->addWidget(box, 1, i);
            connect(marker, &QRadioButton::clicked, this, [this, i] { rdLateNight_Click(i + 1); });
        }
        Label5 = NewLabel(Frame1, "Label5", QStringLiteral("<< Work Date"));
        Label5->setWordWrap(false);
        nights->addWidget(Label5, 1, 7);
        grid->addLayout(nights, 4, 0, 1, 2);
    }
    layout->addWidget(Frame1);

    Frame2 = NewFrame(this, "Frame2", QStringLiteral("Warnings:"));
    {
        auto* grid = new QGridLayout(Frame2);
        grid->setVerticalSpacing(2);
        lblWarning1 = NewLabel(Frame2, "lblWarning1", QStringLiteral("Completed 4 Consecutive Late Nights:"));
        lbl4in4Days = NewValueLabel(Frame2, "lbl4in4Days", Qt::AlignHCenter);
        lblWarning2 = NewLabel(Frame2, "lblWarning2", QStringLiteral("Completed 4 Late Nights in the past 7 days:"));
        lbl4in7Days = NewValueLabel(Frame2, "lbl4in7Days", Qt::AlignHCenter);
        lblWarning3 = NewLabel(Frame2, "lblWarning3",
                               QStringLiteral("Completed 2 Late Nights in the past 7 days and 40 hrs of _d exceeded:"));
        lbl2in7Days = NewValueLabel(Frame2, "lbl2in7Days", Qt::AlignHCenter);
        AddFigureRow(grid, 0, lblWarning1, lbl4in4Days);
        AddFigureRow(grid, 1, lblWarning2, lbl4in7Days);
        AddFigureRow(grid, 2, lblWarning3, lbl2in7Days);
    }
    layout->addWidget(Frame2);

    // Must follow the creation of all labels, whose captions it goes through, and precede the
    // fixed size, so that sizeHint measures the final captions.
    Form_Load();
    // The designed size, or more where this system's fonts need it.
    setFixedSize(designed.size().expandedTo(sizeHint()));
}

QRadioButton* frmLateNights::Marker(int index) const {
    // Checked before the cast: index 0 would otherwise become a huge unsigned subscript.
    if (index < 1 || index > 7) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return rdLateNight[static_cast<size_t>(index - 1)];
}

void frmLateNights::showLateNights(const LateNightsFigures& figures) {
    // The trailing space keeps the right-aligned digits off the label's border.
    lblNumNightDuties->setText(QString::number(figures.LateNights7) + u' ');
    lblNumNightDuties28Days->setText(QString::number(figures.LateNights28) + u' ');
    lblDutyHours->setText(CStrNumber(figures.DutyHours7) + u' ');

    // rdLateNight_Click puts nothing back while this is false. It starts false and is true from
    // the end of the first call on.
    MouseChangable = false;
    // Nights has the same order as the markers: Nights[0] goes to marker 1, the oldest night, and
    // Nights[6] to marker 7, the work date.
    for (int i = 1; i <= 7; ++i) Marker(i)->setChecked(figures.Nights[static_cast<size_t>(i - 1)]);
    lbl4in4Days->setText(BooleanText(figures.FourInFourDays));
    lbl4in7Days->setText(BooleanText(figures.FourInSevenDays));
    lbl2in7Days->setText(BooleanText(figures.TwoInSevenOverDutyLimit));
    MouseChangable = true;
}

void frmLateNights::ShowDutyLimitCaption() {
    // Writes "Duty" out in full, since the placeholders are expanded only once, in Form_Load. The
    // wording also differs from the constructor's caption, with "Late Night(s)" for "Late Nights".
    lblWarning3->setText(QStringLiteral("Completed ") + QStringLiteral("2") +
                         QStringLiteral(" Late Night(s) in the past 7 days and 40 hrs of ") + QStringLiteral("Duty") +
                         QStringLiteral(" exceeded:"));
}

void frmLateNights::Form_Load() {
    ExpandDutyPlaceholders(this);
    formRestore_ = new FormRestore;
    // The window becomes the owner, so the helper is deleted along with it and needs no delete
    // here.
    formRestore_->setParent(this);
    formRestore_->Initialize(this, QStringLiteral("Orv"), true, session_.Program.CurrentPilotName, true);
}

bool frmLateNights::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 7; ++i)
            if (watched == rdLateNight[static_cast<size_t>(i)]) rdLateNight_MouseDown(i + 1);
    // The press is only observed: passing on the base result lets the button handle it and emit
    // clicked afterwards.
    return QWidget::eventFilter(watched, event);
}

// Runs before the button toggles. For a marker that is off, the press stores false, the click
// turns it on and rdLateNight_Click sets it to false again.
void frmLateNights::rdLateNight_MouseDown(int index) { capturedNightValue_ = Marker(index)->isChecked(); }

// Connected to clicked, which setChecked does not emit, so putting the value back does not call
// this handler again.
void frmLateNights::rdLateNight_Click(int index) {
    // The markers only show the nights: a click puts back the value from before it.
    if (MouseChangable) Marker(index)->setChecked(capturedNightValue_);
}
