// The "Day Hours" page of the main window: its boxes, labels and ticks, the duty
// times behind the four duty boxes, and the handlers with their automatic ticks.
#include "CheckedInt.h"
#include "CommandGuard.h"
#include "Constants.h"
#include "DayEntry.h"
#include "DaySave.h"
#include "DayWindows.h"
#include "HoursBoxes.h"
#include "HoursText.h"
#include "OptionLists.h"
#include "Prompts.h"
#include "SummaryItemSetup.h"
#include "TextHelpers.h"
#include "VbFormat.h"
#include "WindowHelpers.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The masks of the page's boxes: up to four digits, up to two digits, up to four
// characters of any kind (so that 12.5 can be typed).
enum class Mask { FourDigits, TwoDigits, FourCharacters };

// The length limit applies to text set by code as well as to typing: a four-character box cuts
// 100.5 to "100.". The validator checks typing only, because QLineEdit does not validate text
// given to setText, so code that fills a digit box must bring digits itself. Both digit patterns
// accept an empty box.
QLineEdit* NewMaskBox(QWidget* parent, const QString& name, Mask mask) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignCenter);
    switch (mask) {
    case Mask::FourDigits:
        box->setMaxLength(4);
        // The box is the validator's parent and deletes it, so nothing else has to keep the
        // pointer.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), box));
        break;
    case Mask::TwoDigits:
        box->setMaxLength(2);
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), box));
        break;
    // There is no validator here, so text that is not a number can stand in the box. The hours
    // boxes use this mask and are read through HoursInBox.
    case Mask::FourCharacters: box->setMaxLength(4); break;
    }
    box->setMaximumWidth(48);
    return box;
}

QLabel* NewCaption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Column titles are dark blue.
QLabel* NewTitle(QWidget* parent, const QString& text) {
    // The palette is copied, changed and set back, so the other colours stay as the style gave
    // them.
    QLabel* label = NewCaption(parent, text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0xC0));
    label->setPalette(palette);
    return label;
}

// Totals: grey, single border, centred, black text (red while negative).
QLabel* NewTotal(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // A label does not paint its own background by default. Without this the grey set below as the
    // Window colour would not show.
    label->setAutoFillBackground(true);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(44);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QCheckBox* NewTick(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Gives names such as "lblTotal(7)", the array name followed by the index in brackets.
QString Indexed(const char* name, int index) {
    return QString::fromLatin1(name) + u'(' + QString::number(index) + u')';
}

// Turns the figure of one summary position into the text of the total with the same index.
// Positions up to 14 hold tenths, so 125 is shown as 12.5. Positions 16 and 19 are the Due column
// of takeoffs and landings, and from 21 on come the days due of the approaches. What remains, 15,
// 17, 18 and 20, are plain whole numbers, cut towards zero by the cast. The tests rely on their
// order, since the first one takes all the low positions.
QString SummaryPositionText(int k, double value) {
    if (k <= 14) return FormatOneDecimal(value / 10);
    if (k == 16 || k == 19) return FormatOrNA(static_cast<int32_t>(value));
    if (k >= 21) return FormatCountOrNow(static_cast<long long>(value));
    return QString::number(static_cast<int32_t>(value));
}

}  // namespace

// Creates the widgets, puts them into their frames and fills the member pointers that the other
// methods use. No signal is connected here, so starting texts and list items run no handler;
// connectDayHoursHandlers must come afterwards, when the pointers are set. The page is returned
// without a parent, so the caller has to give it one.
QWidget* frmMain::buildDayHoursPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The totals are made first because the frames below pick them by index, in no simple order.
    // Their parent is the page only for the moment: adding one to a frame's grid makes that frame
    // its parent.
    for (size_t k = 0; k < lblTotal.size(); ++k) lblTotal[k] = NewTotal(page, Indexed("lblTotal", static_cast<int>(k)));

    // Duty times.
    fraDuty = new QGroupBox(QStringLiteral("_d Times"), page);
    fraDuty->setObjectName(QStringLiteral("fraDuty"));
    {
        auto* grid = new QGridLayout(fraDuty);
        // Boxes 0 and 1 are sign on and sign off of the first row, and boxes 2 and 3 those of the
        // second. showRefusal works out its box from this order. Box 4 belongs to the Shift
        // caption and is hidden below.
        for (int i = 0; i < 5; ++i)
            mskEntry[static_cast<size_t>(i)] = NewMaskBox(fraDuty, Indexed("mskEntry", i), Mask::FourDigits);
        // These two captions are kept in lblName because ShowDutyLabels rewrites them when another
        // pair of duties is chosen.
        lblName[18] = new QLabel(QStringLiteral("_d Time 1:"), fraDuty);
        lblName[19] = new QLabel(QStringLiteral("_d Time 2:"), fraDuty);
        // The window lengths written here are starting texts. ShowSummaryTitles replaces them with
        // the titles of the configured summary items.
        lblName[4] = NewTitle(fraDuty, QStringLiteral("7 Day"));
        lblName[5] = NewTitle(fraDuty, QStringLiteral("14 Day"));
        grid->addWidget(NewCaption(fraDuty, QStringLiteral("Sign On")), 0, 1);
        grid->addWidget(NewCaption(fraDuty, QStringLiteral("Sign Off")), 0, 2);
        grid->addWidget(NewTitle(fraDuty, QStringLiteral("Day")), 0, 3);
        grid->addWidget(lblName[4], 0, 5);
        grid->addWidget(lblName[5], 0, 6);
        QLabel* fifteen = NewTitle(fraDuty, QStringLiteral("15 Day"));
        QLabel* sixteen = NewTitle(fraDuty, QStringLiteral("16 Day"));
        grid->addWidget(fifteen, 0, 7);
        grid->addWidget(sixteen, 0, 8);
        fifteen->setVisible(false);
        sixteen->setVisible(false);
        grid->addWidget(lblName[18], 1, 0);
        grid->addWidget(mskEntry[0], 1, 1);
        grid->addWidget(mskEntry[1], 1, 2);
        grid->addWidget(lblTotal[0], 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Completed:"), fraDuty), 1, 4);
        grid->addWidget(lblTotal[1], 1, 5);
        grid->addWidget(lblTotal[2], 1, 6);
        grid->addWidget(lblName[19], 2, 0);
        grid->addWidget(mskEntry[2], 2, 1);
        grid->addWidget(mskEntry[3], 2, 2);
        grid->addWidget(new QLabel(QStringLiteral("Remaining:"), fraDuty), 2, 4);
        grid->addWidget(lblTotal[3], 2, 5);
        grid->addWidget(lblTotal[4], 2, 6);
        // The two day numbers stand in columns 5 and 6, under the totals of the 7 and 14 day
        // windows. ShowConsecutiveDays fills them in the same order.
        for (int i = 0; i < 2; ++i) {
            lblConsecDay[static_cast<size_t>(i)] = NewCaption(fraDuty, QString());
            lblConsecDay[static_cast<size_t>(i)]->setObjectName(Indexed("lblConsecDay", i));
            grid->addWidget(lblConsecDay[static_cast<size_t>(i)], 3, 5 + i);
        }
        cmbDuty = new QComboBox(fraDuty);
        cmbDuty->setObjectName(QStringLiteral("cmbDuty"));
        lblShiftType = new QLabel(QStringLiteral("Shift"), fraDuty);
        lblDutyNumber = new QLabel(QStringLiteral("_d Number:"), fraDuty);
        grid->addWidget(lblDutyNumber, 3, 0);
        grid->addWidget(cmbDuty, 3, 1);
        grid->addWidget(lblShiftType, 3, 2);
        grid->addWidget(mskEntry[4], 3, 3);
        // These are hidden but must exist: ShowDutyLabels reads the index of cmbDuty, and
        // connectDayHoursHandlers connects both cmbDuty and mskEntry(4).
        for (QWidget* hidden : std::initializer_list<QWidget*>{cmbDuty, lblShiftType, lblDutyNumber, mskEntry[4]})
            hidden->setVisible(false);
    }

    // Flight times.
    fraFlightTimes = new QGroupBox(QStringLiteral("Flight Times"), page);
    fraFlightTimes->setObjectName(QStringLiteral("fraFlightTimes"));
    {
        auto* grid = new QGridLayout(fraFlightTimes);
        mskEntry[5] = NewMaskBox(fraFlightTimes, Indexed("mskEntry", 5), Mask::FourCharacters);
        cmbAircraft = new QComboBox(fraFlightTimes);
        cmbAircraft->setObjectName(QStringLiteral("cmbAircraft"));
        cmbAircraft->addItems({QStringLiteral("Total"), QStringLiteral("Aircraft1"), QStringLiteral("Aircraft2"),
                               QStringLiteral("Aircraft3")});
        grid->addWidget(NewTitle(fraFlightTimes, QStringLiteral("Day")), 0, 0);
        // The title labels do not follow the column order: the 28/30 day title is lblName(0),
        // between 8 and 9. ShowSummaryTitles has the same table, and the two must stay alike or a
        // title would land over the wrong total.
        constexpr std::array<int, 4> kTitles = {7, 8, 0, 9};
        const QStringList windows = {QStringLiteral("7 Day"), QStringLiteral("14 Day"), QStringLiteral("28/30 Day"),
                                     QStringLiteral("365 Day")};
        for (int i = 0; i < 4; ++i) {
            // This is a reference to the array slot, so the assignment below stores the new label
            // in lblName itself.
            QLabel*& title = lblName[static_cast<size_t>(kTitles[static_cast<size_t>(i)])];
            title = NewTitle(fraFlightTimes, windows[i]);
            grid->addWidget(title, 0, 2 + i);
            // Completed totals are 5 to 8 and remaining totals 9 to 12. For the third column, i =
            // 2, that gives lblTotal(7) above lblTotal(11).
            grid->addWidget(lblTotal[5 + static_cast<size_t>(i)], 1, 2 + i);
            grid->addWidget(lblTotal[9 + static_cast<size_t>(i)], 2, 2 + i);
        }
        QLabel* extraYear = NewTitle(fraFlightTimes, QStringLiteral("365 Day"));
        grid->addWidget(extraYear, 0, 6);
        extraYear->setVisible(false);
        grid->addWidget(mskEntry[5], 1, 0);
        grid->addWidget(cmbAircraft, 2, 0);
        grid->addWidget(new QLabel(QStringLiteral("Completed:"), fraFlightTimes), 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Remaining:"), fraFlightTimes), 2, 1);
    }

    // Night flight and, beside it, sectors.
    fraNightFlight = new QGroupBox(QStringLiteral("Night Flight"), page);
    fraNightFlight->setObjectName(QStringLiteral("fraNightFlight"));
    {
        auto* grid = new QGridLayout(fraNightFlight);
        mskEntry[7] = NewMaskBox(fraNightFlight, Indexed("mskEntry", 7), Mask::FourCharacters);
        mskEntry[8] = NewMaskBox(fraNightFlight, Indexed("mskEntry", 8), Mask::TwoDigits);
        mskEntry[9] = NewMaskBox(fraNightFlight, Indexed("mskEntry", 9), Mask::TwoDigits);
        lblName[13] = NewTitle(fraNightFlight, QStringLiteral("90 Day"));
        grid->addWidget(NewTitle(fraNightFlight, QStringLiteral("Day")), 0, 1);
        grid->addWidget(lblName[13], 0, 2);
        grid->addWidget(mskEntry[7], 1, 1);
        grid->addWidget(lblTotal[14], 1, 2);
        // Each count box stands beside its caption, before its totals.
        grid->addWidget(NewTitle(fraNightFlight, QStringLiteral("90 Day")), 0, 5);
        grid->addWidget(NewTitle(fraNightFlight, QStringLiteral("Due")), 0, 6);
        grid->addWidget(NewTitle(fraNightFlight, QStringLiteral("Required")), 0, 7);
        grid->addWidget(new QLabel(QStringLiteral("Takeoffs:"), fraNightFlight), 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Landings:"), fraNightFlight), 2, 3);
        grid->addWidget(mskEntry[8], 1, 4);
        grid->addWidget(mskEntry[9], 2, 4);
        // Takeoffs take totals 15 to 17 and landings 18 to 20, both in the order 90 Day, Due,
        // Required. SummaryPositionText depends on this order when it formats 16 and 19 in its own
        // way.
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(lblTotal[15 + static_cast<size_t>(i)], 1, 5 + i);
            grid->addWidget(lblTotal[18 + static_cast<size_t>(i)], 2, 5 + i);
        }
        QCheckBox* proficiency =
            NewTick(fraNightFlight, QStringLiteral("chkNightProficiency"), QStringLiteral("Night Proficiency"));
        grid->addWidget(proficiency, 2, 1, 1, 2);
        proficiency->setVisible(false);
    }
    fraSectors = new QGroupBox(QStringLiteral("Sectors"), page);
    fraSectors->setObjectName(QStringLiteral("fraSectors"));
    {
        auto* grid = new QGridLayout(fraSectors);
        mskSectorsDay = NewMaskBox(fraSectors, QStringLiteral("mskSectorsDay"), Mask::TwoDigits);
        // The title starts empty and gets its text from ShowSectorsFrame.
        lblSectorsTotalTitle1 = NewTitle(fraSectors, QString());
        lblSectorsTotalTitle1->setObjectName(QStringLiteral("lblSectorsTotalTitle1"));
        lblSectorsTotal1 = NewTotal(fraSectors, QStringLiteral("lblSectorsTotal1"));
        grid->addWidget(NewTitle(fraSectors, QStringLiteral("Day")), 0, 0);
        grid->addWidget(lblSectorsTotalTitle1, 0, 1);
        grid->addWidget(mskSectorsDay, 1, 0);
        grid->addWidget(lblSectorsTotal1, 1, 1);
    }

    // Instrument flight or simulator, ground and their sum.
    fraInstrumentSimulator = new QGroupBox(QStringLiteral("Instrument"), page);
    fraInstrumentSimulator->setObjectName(QStringLiteral("fraInstrumentSimulator"));
    {
        auto* grid = new QGridLayout(fraInstrumentSimulator);
        mskEntry[6] = NewMaskBox(fraInstrumentSimulator, Indexed("mskEntry", 6), Mask::FourCharacters);
        mskInstrumentGround =
            NewMaskBox(fraInstrumentSimulator, QStringLiteral("mskInstrumentGround"), Mask::FourCharacters);
        // This is a plain label and not a box: its text is the sum worked out by
        // ShowInstrumentTime, and readDayHours takes the two parts and not this sum.
        lblInstrumentTime = NewCaption(fraInstrumentSimulator, QStringLiteral("0.0"));
        lblInstrumentTime->setObjectName(QStringLiteral("lblInstrumentTime"));
        lblInstrumentFlightOrSimTotalLabel = NewTitle(fraInstrumentSimulator, QStringLiteral("90 Day"));
        lblName[11] = NewTitle(fraInstrumentSimulator, QStringLiteral("90 Day"));
        lblInstrumentTimeTotalTitle = NewTitle(fraInstrumentSimulator, QStringLiteral("90 Day"));
        lblName[35] = NewTitle(fraInstrumentSimulator, QStringLiteral("90 Day"));
        lblInstrumentGroundTotal = NewTotal(fraInstrumentSimulator, QStringLiteral("lblInstrumentGroundTotal"));
        lblInstrumentTimeTotal = NewTotal(fraInstrumentSimulator, QStringLiteral("lblInstrumentTimeTotal"));
        chkIFCheck = NewTick(fraInstrumentSimulator, QStringLiteral("chkIFCheck"), QString());
        lblTotal[28]->setText(QStringLiteral("Current"));
        grid->addWidget(NewTitle(fraInstrumentSimulator, QStringLiteral("Flight/Sim")), 0, 0);
        grid->addWidget(NewCaption(fraInstrumentSimulator, QStringLiteral("+")), 1, 1);
        grid->addWidget(NewTitle(fraInstrumentSimulator, QStringLiteral("Ground")), 0, 2);
        grid->addWidget(NewCaption(fraInstrumentSimulator, QStringLiteral("=")), 1, 3);
        grid->addWidget(NewTitle(fraInstrumentSimulator, QStringLiteral("Time")), 0, 4);
        grid->addWidget(NewTitle(fraInstrumentSimulator, QStringLiteral("IF Check")), 0, 5);
        grid->addWidget(mskEntry[6], 1, 0);
        grid->addWidget(mskInstrumentGround, 1, 2);
        grid->addWidget(lblInstrumentTime, 1, 4);
        grid->addWidget(chkIFCheck, 1, 5, Qt::AlignCenter);
        grid->addWidget(lblInstrumentFlightOrSimTotalLabel, 2, 0);
        grid->addWidget(lblName[11], 2, 2);
        grid->addWidget(lblInstrumentTimeTotalTitle, 2, 4);
        grid->addWidget(lblName[35], 2, 5);
        grid->addWidget(lblTotal[13], 3, 0);
        grid->addWidget(lblInstrumentGroundTotal, 3, 2);
        grid->addWidget(lblInstrumentTimeTotal, 3, 4);
        grid->addWidget(lblTotal[28], 3, 5);
    }

    // Approaches: ILS, VOR, NDB, DGA, the two GPS units and RNAV, each with its days due.
    fraInstrumentChecks = new QGroupBox(QStringLiteral("Instrument Checks"), page);
    fraInstrumentChecks->setObjectName(QStringLiteral("fraInstrumentChecks"));
    {
        auto* grid = new QGridLayout(fraInstrumentChecks);
        const QStringList captions = {QStringLiteral("ILS"), QStringLiteral("VOR"),  QStringLiteral("NDB"),
                                      QStringLiteral("DGA"), QStringLiteral("GPS1"), QStringLiteral("GPS2")};
        // Number 25 is skipped because it is the total under the RNAV caption, which has no tick
        // of its own. The first four ticks therefore pair with 21 to 24 and the two GPS ticks with
        // 26 and 27.
        constexpr std::array<int, 6> kDueTotals = {21, 22, 23, 24, 26, 27};
        grid->addWidget(new QLabel(QStringLiteral("Approach:"), fraInstrumentChecks), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Due (days):"), fraInstrumentChecks), 1, 0);
        for (int i = 0; i < 6; ++i) {
            chkInstr[static_cast<size_t>(i)] = NewTick(fraInstrumentChecks, Indexed("chkInstr", i), captions[i]);
            grid->addWidget(chkInstr[static_cast<size_t>(i)], 0, 1 + i);
            grid->addWidget(lblTotal[static_cast<size_t>(kDueTotals[static_cast<size_t>(i)])], 1, 1 + i);
            // The first four ticks stay hidden until ShowSummaryTitles shows as many of them as
            // MaxInstrumentApproaches allows.
            if (i < 4) chkInstr[static_cast<size_t>(i)]->setVisible(false);
        }
        lblGPSnpa = NewCaption(fraInstrumentChecks, QStringLiteral("RNAV"));
        lblGPSnpa->setObjectName(QStringLiteral("lblGPSnpa"));
        grid->addWidget(lblGPSnpa, 0, 7);
        grid->addWidget(lblTotal[25], 1, 7);
    }

    // The three recency frames are never shown; only their handlers act.
    fraVkMandatoryRecencyRequirements = new QGroupBox(QStringLiteral("Mandatory Recency Requirements"), page);
    {
        auto* grid = new QGridLayout(fraVkMandatoryRecencyRequirements);
        // The table holds the addresses of the member pointers, so the loop can store the new
        // ticks in the members. The text serves twice: "ILS" is the caption and also gives the
        // object name "chkILS". The table further down needs a separate name because its captions
        // differ from it.
        const std::array<std::pair<QCheckBox**, const char*>, 11> ticks = {{{&chkILS, "ILS"},
                                                                            {&chkLLZ, "LLZ"},
                                                                            {&chkVOR, "VOR"},
                                                                            {&chkNDB, "NDB"},
                                                                            {&chkDGA, "DGA"},
                                                                            {&chkRNAV, "RNAV"},
                                                                            {&chkEPIC, "EPIC"},
                                                                            {&chkTNL, "TNL"},
                                                                            {&chkUNS, "UNS"},
                                                                            {&chkSPIFR, "SPIFR"},
                                                                            {&chkAutoHover, "AutoHover"}}};
        grid->addWidget(new QLabel(QStringLiteral("Approach:"), fraVkMandatoryRecencyRequirements), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Due (days):"), fraVkMandatoryRecencyRequirements), 1, 0);
        for (size_t i = 0; i < ticks.size(); ++i) {
            const QString caption = QString::fromLatin1(ticks[i].second);
            *ticks[i].first = NewTick(fraVkMandatoryRecencyRequirements, QStringLiteral("chk") + caption, caption);
            grid->addWidget(*ticks[i].first, 0, static_cast<int>(i) + 1);
            grid->addWidget(NewTotal(fraVkMandatoryRecencyRequirements, QString()), 1, static_cast<int>(i) + 1);
        }
    }
    fraVkPreferableRecencyRequirements = new QGroupBox(QStringLiteral("Preferable Recency Requirements"), page);
    {
        auto* grid = new QGridLayout(fraVkPreferableRecencyRequirements);
        const std::array<std::tuple<QCheckBox**, const char*, const char*>, 4> ticks = {
            {{&chkNightApp, "chkNightApp", "Night App"},
             {&chkLandWinch, "chkLandWinch", "Lnd Winch"},
             {&chkWaterWinch, "chkWaterWinch", "Wtr Winch"},
             {&chkBAMBI, "chkBAMBI", "BAMBI"}}};
        for (size_t i = 0; i < ticks.size(); ++i) {
            const auto& [box, name, caption] = ticks[i];
            *box = NewTick(fraVkPreferableRecencyRequirements, QString::fromLatin1(name), QString::fromLatin1(caption));
            grid->addWidget(*box, 0, static_cast<int>(i));
            grid->addWidget(NewTotal(fraVkPreferableRecencyRequirements, QString()), 1, static_cast<int>(i));
        }
    }
    fraVkNightVisionGoggles = new QGroupBox(QStringLiteral("Night Vision Goggles Flight"), page);
    {
        QGroupBox* frame = fraVkNightVisionGoggles;
        auto* grid = new QGridLayout(frame);
        mskNightVisionGogglesHours =
            NewMaskBox(frame, QStringLiteral("mskNightVisionGogglesHours"), Mask::FourCharacters);
        mskNightVisionGogglesTakeoffs =
            NewMaskBox(frame, QStringLiteral("mskNightVisionGogglesTakeoffs"), Mask::TwoDigits);
        mskNightVisionGogglesLandings =
            NewMaskBox(frame, QStringLiteral("mskNightVisionGogglesLandings"), Mask::TwoDigits);
        chkNightVisionGogglesNightWinch =
            NewTick(frame, QStringLiteral("chkNightVisionGogglesNightWinch"), QStringLiteral("Night Winch"));
        chkNightVisionGogglesCapabilityCheckFlight =
            NewTick(frame, QStringLiteral("chkNightVisionGogglesCapabilityCheckFlight"), QStringLiteral("CCF"));
        chkNightVisionGogglesCapabilityCheckFlight->setToolTip(
            QStringLiteral("Night Vision Goggles - Capability Check Flights"));
        grid->addWidget(new QLabel(QStringLiteral("Completed:"), frame), 0, 0);
        grid->addWidget(mskNightVisionGogglesHours, 0, 1);
        grid->addWidget(chkNightVisionGogglesNightWinch, 0, 2);
        grid->addWidget(chkNightVisionGogglesCapabilityCheckFlight, 0, 3);
        grid->addWidget(new QLabel(QStringLiteral("Takeoffs:"), frame), 1, 0);
        grid->addWidget(mskNightVisionGogglesTakeoffs, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Landings:"), frame), 2, 0);
        grid->addWidget(mskNightVisionGogglesLandings, 2, 1);
    }
    // Hiding the frame hides what is in it, but the ticks and boxes keep their values and still
    // send their signals when code changes them.
    for (QGroupBox* frame :
         {fraVkMandatoryRecencyRequirements, fraVkPreferableRecencyRequirements, fraVkNightVisionGoggles})
        frame->setVisible(false);

    lblRemarks = new QLabel(QStringLiteral("&Remarks:"), page);
    txtRemarks = new QLineEdit(page);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    // The "&" in the caption gives the label a shortcut key, and the buddy is where that key moves
    // the focus. Without it the shortcut would lead nowhere.
    lblRemarks->setBuddy(txtRemarks);

    auto row = [layout](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* widget : widgets) line->addWidget(widget);
        layout->addLayout(line);
        return line;
    };
    row({fraDuty, fraFlightTimes});
    row({fraNightFlight, fraSectors});
    row({fraInstrumentSimulator, fraInstrumentChecks});
    row({lblRemarks, txtRemarks});
    layout->addWidget(fraVkMandatoryRecencyRequirements);
    layout->addWidget(fraVkPreferableRecencyRequirements);
    layout->addWidget(fraVkNightVisionGoggles);
    // The stretch takes the spare height, so the rows keep together at the top when the window
    // grows.
    layout->addStretch(1);
    // Names are given in one place, after all the frames have filled their slots. Some numbers in
    // the array are not used on this page, so an empty slot must hold null for this test to pass
    // over it.
    for (size_t k = 0; k < lblName.size(); ++k)
        if (lblName[k]) lblName[k]->setObjectName(Indexed("lblName", static_cast<int>(k)));
    return page;
}

// Connects the page's widgets to their handlers. It must run once, after buildDayHoursPage: a
// second run would make the handlers run twice for one change. Both toggled and textChanged also
// fire when code changes a widget, which is why the handlers that mark or complete the day test
// FillingWindow first.
void frmMain::connectDayHoursHandlers() {
    auto onTick = [this](QCheckBox* box, auto handler) {
        // The handler is copied into the connection, because onTick has long returned when the
        // signal comes. Naming this window as the context ends the connection when the window is
        // destroyed.
        connect(box, &QCheckBox::toggled, this, [handler] { RunCommand(handler); });
    };
    for (QCheckBox* box : {chkAutoHover, chkBAMBI, chkDGA, chkLandWinch, chkNDB, chkNightApp,
                           chkNightVisionGogglesNightWinch, chkRNAV, chkSPIFR, chkVOR, chkWaterWinch})
        onTick(box, [this] { dayFlagChanged(); });
    for (QLineEdit* box :
         {mskNightVisionGogglesHours, mskNightVisionGogglesTakeoffs, mskNightVisionGogglesLandings, mskSectorsDay})
        connect(box, &QLineEdit::textChanged, this, [this] { RunCommand([this] { dayFlagChanged(); }); });
    // ILS and LLZ tick one another and both tick VOR. This does not run in circles, because a tick
    // that is already set sends no signal: ticking ILS sets LLZ, whose handler finds ILS set and
    // sets VOR, and back in the first handler VOR is already set.
    onTick(chkILS, [this] { approachTicked(chkILS, {chkLLZ, chkVOR}); });
    onTick(chkLLZ, [this] { approachTicked(chkLLZ, {chkILS, chkVOR}); });
    // The box is captured by value since the loop variable is gone by the time the tick is
    // clicked.
    for (QCheckBox* box : {chkEPIC, chkTNL, chkUNS}) onTick(box, [this, box] { approachTicked(box, {chkRNAV}); });
    onTick(chkNightVisionGogglesCapabilityCheckFlight, [this] { chkNightVisionGogglesCapabilityCheckFlight_Click(); });
    for (int i = 0; i < 6; ++i) onTick(chkInstr[static_cast<size_t>(i)], [this, i] { chkInstr_Click(i); });
    // All ten boxes are connected, though mskEntry_Change acts on just two of them, the flight
    // hours (5) and the instrument flight hours (6).
    for (int i = 0; i < 10; ++i)
        connect(mskEntry[static_cast<size_t>(i)], &QLineEdit::textChanged, this,
                [this, i] { RunCommand([this, i] { mskEntry_Change(i); }); });
    connect(mskInstrumentGround, &QLineEdit::textChanged, this,
            [this] { RunCommand([this] { ShowInstrumentTime(); }); });
    connect(cmbAircraft, &QComboBox::currentIndexChanged, this,
            [this] { RunCommand([this] { cmbAircraft_Click(); }); });
    // Unlike currentIndexChanged above, activated is sent when the user picks an item and not when
    // code sets the index. Code that changes the selection therefore has to refresh the captions
    // and boxes itself.
    connect(cmbDuty, &QComboBox::activated, this, [this] {
        RunCommand([this] {
            ShowDutyLabels();
            ShowDuties();
        });
    });
}

void frmMain::dayFlagChanged() {
    // While showDayHours fills the page the widgets change too, and those changes are not the
    // user's. Without this test, showing a day could mark it as changed.
    if (session_.FillingWindow) return;
    session_.DayChanged = true;
}

// Marks the day as changed and, when the box has been ticked, ticks the approaches that go with
// it. Unticking does not spread: the other boxes keep their ticks.
void frmMain::approachTicked(QCheckBox* box, std::initializer_list<QCheckBox*> alsoTick) {
    if (session_.FillingWindow) return;
    session_.DayChanged = true;
    // Ticking the other box is an ordinary change: its own handler runs too.
    if (box->isChecked())
        for (QCheckBox* other : alsoTick) other->setChecked(true);
}

void frmMain::chkNightVisionGogglesCapabilityCheckFlight_Click() {
    if (session_.FillingWindow) return;
    session_.DayChanged = true;
    // Ticking sets takeoffs and landings to 03 and replaces whatever was typed there. Unticking
    // leaves both counts as they are, since the earlier figures are not kept.
    if (!chkNightVisionGogglesCapabilityCheckFlight->isChecked()) return;
    mskNightVisionGogglesTakeoffs->setText(QStringLiteral("03"));
    mskNightVisionGogglesLandings->setText(QStringLiteral("03"));
}

// Unlike approachTicked this does not set DayChanged; it just adds the VOR tick that goes with
// ILS, and not while the page is being filled.
void frmMain::chkInstr_Click(int index) {
    if (session_.FillingWindow) return;
    TickVorWithIls(index);
}

// Flight hours typed in box 5 may fill in the sectors: with none entered, typing 1.5 sets 02 at
// the first character that makes the hours more than zero. One sector already entered stays 1, and
// clearing the hours later does not take the 02 back.
void frmMain::mskEntry_Change(int index) {
    if (index == 5) {
        if (session_.FillingWindow) return;
        // A day with flight time has at least two sectors under the Part IV scheme.
        if (mskSectorsDay->isEnabled() && HoursInBox(mskEntry[5]) > 0 && BoxValue(mskSectorsDay) == 0)
            mskSectorsDay->setText(QStringLiteral("02"));
    } else if (index == 6) {
        // This runs while the page is being filled as well, because the sum is derived from the
        // boxes and has to follow the day being shown.
        ShowInstrumentTime();
    }
}

void frmMain::ShowInstrumentTime() {
    // The sum is worked out afresh from both boxes, so it does not matter which one changed: 1.2
    // in flight and 0.5 on the ground give 1.7.
    lblInstrumentTime->setText(HoursText(HoursInBox(mskEntry[6]) + HoursInBox(mskInstrumentGround)));
}

// Matches the captions and the second row to the chosen item of cmbDuty. The first item gives n =
// 1, so duties 1 and 2 are shown in two rows. The second item would give 2 but is raised to 3, the
// first duty of the next pair, and the test n < 3 then hides the second row, so that duty 3 stands
// alone.
void frmMain::ShowDutyLabels() {
    int n = cmbDuty->currentIndex() + 1;
    if (cmbDuty->currentIndex() == 1) n = 3;
    lblName[18]->setText(QStringLiteral("Duty Time ") + QString::number(n));
    lblName[19]->setText(QStringLiteral("Duty Time ") + QString::number(n + 1));
    for (QWidget* widget : std::initializer_list<QWidget*>{lblName[19], mskEntry[2], mskEntry[3]})
        widget->setVisible(n < 3);
}

bool frmMain::ValidateNightVisionGogglesHours() {
    const double hours = HoursInBox(mskNightVisionGogglesHours);
    // Exactly 24 hours is accepted. On refusal the box keeps what was typed so that the user can
    // correct it; on success the value is written back in the common hours pattern. The caller has
    // to heed the result, as nothing else stops here.
    if (hours > 24) {
        ShowMessage(QStringLiteral("The Night Vision Goggles hours cannot exceed 24 hours"), mbOKOnly | mbCritical,
                    kApplicationTitle);
        return false;
    }
    FillHoursBox(mskNightVisionGogglesHours, hours, QStringLiteral("00.0"));
    return true;
}

// Reads a box as a plain number, for the takeoffs, landings and sectors. Hours boxes go through
// HoursInBox instead.
double BoxValue(const QLineEdit* box) { return Val(box->text()); }

// ---- The page as data

DayHoursFigures frmMain::readDayHours() const {
    // Collects the page into figures and changes nothing on it. Hours stay hours here and do not
    // become tenths. ShowStoredDay uses the same reading to fix what counts as unchanged.
    auto hours = [this](EntryBox box) { return HoursInBox(entryBox(box)); };
    DayHoursFigures figures;
    // The duty times come from Duties and not from the boxes. Periods and sides count from 1 and
    // the array from 0, so sign on of the second period, Duties(2, 1), goes to [1][0].
    for (int period = 1; period <= 2; ++period)
        for (int side = 1; side <= 2; ++side)
            figures.Duties[static_cast<size_t>(period - 1)][static_cast<size_t>(side - 1)] = Duties(period, side);
    figures.FlightHours = hours(EntryBox::Flight);
    figures.InstrumentFlightHours = hours(EntryBox::InstrumentFlight);
    figures.InstrumentGroundHours = HoursInBox(mskInstrumentGround);
    figures.NightFlightHours = hours(EntryBox::NightFlight);
    figures.NightTakeOffs = BoxValue(entryBox(EntryBox::NightTakeOffs));
    figures.NightLandings = BoxValue(entryBox(EntryBox::NightLandings));
    figures.Sectors = BoxValue(mskSectorsDay);
    // The approaches keep the order of chkInstr, from ILS at 0 to the second GPS unit at 5.
    // showDayHours sets them back by the same index, so the two must agree.
    for (size_t tick = 0; tick < chkInstr.size(); ++tick) figures.Approaches[tick] = chkInstr[tick]->isChecked();
    figures.InstrumentFlightCheck = chkIFCheck->isChecked();
    figures.Remarks = txtRemarks->text();
    return figures;
}

void frmMain::ShowStoredDay(const DayRecord& record, const QString& remarks) {
    const StoredDayShown shown = StoredDayToShow(Pilot(), record, remarks);
    // The page is filled first and read back afterwards. The stored comparison thus has the
    // figures as the boxes give them, after formatting and length limits, and a difference made by
    // the display itself is not taken for something the user changed.
    showDayHours(shown.Figures, shown.DutyHours);
    // What the user changes from here on is what a store writes.
    asShown_ = {record, readDayHours()};
}

// Puts the page back to the day as it was last shown, but keeps the remarks now in the box.
// asShown_ itself stays untouched, so remarks that differ from the shown ones still count as the
// user's change.
void frmMain::ShowDayAsShownAgain() {
    DayHoursFigures figures = asShown_.Figures;
    figures.Remarks = txtRemarks->text();
    // The record holds the duty time in tenths and showDayHours expects hours: 85 becomes 8.5.
    showDayHours(figures, asShown_.Record.field(dayFieldDutyTime) / 10.0);
}

// Writes a whole day to the page; ShowStoredDay and ShowDayAsShownAgain both come through here. It
// does not update asShown_, which is left to the caller. dutyHours is given separately because the
// figures do not carry it.
void frmMain::showDayHours(const DayHoursFigures& figures, double dutyHours) {
    DayEntrySession& state = session_;
    // The flag must be set before the first widget is touched. It is cleared at the end and not
    // put back to its former value, so a caller that had set it finds it cleared afterwards.
    state.FillingWindow = true;
    // The flag must never stay set, or the page's handlers would stop marking changes.
    struct FillingGuard {
        // The destructor clears the flag on any way out of the method, an exception included.
        DayEntrySession& state;
        ~FillingGuard() { state.FillingWindow = false; }
    } guard{state};

    setTotal(0, FormatOneDecimal(dutyHours));
    for (int period = 1; period <= 2; ++period)
        for (int side = 1; side <= 2; ++side)
            setDuties(period, side, figures.Duties[static_cast<size_t>(period - 1)][static_cast<size_t>(side - 1)]);
    setSelectedDuty(1);

    // The pattern gives four characters, such as 07.5, which is exactly what an hours box can
    // hold.
    const QString hoursPattern = QStringLiteral("00.0");
    // Counts are rounded to a whole number, halves away from zero, and filled up to two digits: 3
    // becomes 03.
    auto count = [](double value) {
        return FormatNumber(static_cast<long long>(std::llround(value)), QStringLiteral("00"));
    };
    FillHoursBox(entryBox(EntryBox::Flight), figures.FlightHours, hoursPattern);
    // This box and the ground box below it refresh the sum even during filling. After the first
    // the sum still mixes new and old hours; after the second it is right.
    FillHoursBox(entryBox(EntryBox::InstrumentFlight), figures.InstrumentFlightHours, hoursPattern);
    FillHoursBox(mskInstrumentGround, figures.InstrumentGroundHours, hoursPattern);
    FillHoursBox(entryBox(EntryBox::NightFlight), figures.NightFlightHours, hoursPattern);
    entryBox(EntryBox::NightTakeOffs)->setText(count(figures.NightTakeOffs));
    entryBox(EntryBox::NightLandings)->setText(count(figures.NightLandings));
    // With FillingWindow set, chkInstr_Click returns at once, so a day stored with ILS but without
    // VOR is shown that way.
    for (size_t tick = 0; tick < chkInstr.size(); ++tick) chkInstr[tick]->setChecked(figures.Approaches[tick]);
    chkIFCheck->setChecked(figures.InstrumentFlightCheck);
    mskSectorsDay->setText(count(figures.Sectors));
    txtRemarks->setText(figures.Remarks);
}

// Does not set FillingWindow, so flight hours above zero bring the automatic 02 sectors when none
// are entered and the sectors box is enabled. asShown_ is not updated either, which makes these
// totals count as changes against the shown day.
void frmMain::showLogbookDayTotals(const LogbookDayTotals& totals) {
    // Typed as by the user: the boxes' change handlers run.
    const QString format = QStringLiteral("00.0");
    FillHoursBox(entryBox(EntryBox::Flight), totals.LogbookFlightHours, format);
    FillHoursBox(entryBox(EntryBox::NightFlight), totals.NightHours, format);
    FillHoursBox(entryBox(EntryBox::InstrumentFlight), totals.InstrumentFlightHours, format);
    FillHoursBox(mskInstrumentGround, totals.InstrumentGroundHours, format);
}

void frmMain::showRefusal(const DayRefusal& refusal) {
    ShowMessage(refusal.Text, mbOKOnly | mbCritical, refusal.Title);
    // The values of RefusalPage are used as tab numbers, so they must follow the order of the tabs
    // in tabMain.
    if (refusal.Page != RefusalPage::None) tabMain->setCurrentIndex(static_cast<int>(refusal.Page));
    // A box that can take the focus gets it, its page coming forward; one that cannot is passed over.
    QWidget* page = tabMain->widget(static_cast<int>(RefusalPage::DayHours));
    // isVisibleTo asks whether the box would be seen if the page were shown. isVisible would be
    // false for the whole page while another tab is in front, and the focus would then be refused
    // to boxes that can take it.
    auto focusBox = [this, page](QWidget* box) {
        if (!box->isVisibleTo(page) || !box->isEnabled()) return;
        tabMain->setCurrentWidget(page);
        box->setFocus();
    };
    switch (refusal.Focus) {
    case RefusalFocus::None: break;
    case RefusalFocus::DutyBox: {
        // The same four boxes serve all duty periods, so the pair must be selected before a box is
        // chosen. Halving and rounding up turns periods 1 and 2 into pair 1, and 3 and 4 into pair
        // 2.
        setSelectedDuty(RoundHalfUp(refusal.DutyPeriod / 2.0));
        // Odd periods stand in the first row, boxes 0 and 1, and even ones in the second, boxes 2
        // and 3. Sign off of period 2, side 2, is therefore 2 + 1 = box 3, and sign on of period 3
        // is box 0 of the second pair.
        const int index = refusal.DutyPeriod % 2 == 1 ? refusal.DutySide - 1 : refusal.DutySide + 1;
        QLineEdit* box = mskEntry[static_cast<size_t>(index)];
        // The whole text is selected, so typing replaces the refused time.
        box->setSelection(0, static_cast<int>(box->text().size()));
        focusBox(box);
        break;
    }
    case RefusalFocus::InstrumentGround: focusBox(mskInstrumentGround); break;
    case RefusalFocus::NightTakeOffs:
    case RefusalFocus::NightLandings: {
        QLineEdit* box =
            entryBox(refusal.Focus == RefusalFocus::NightTakeOffs ? EntryBox::NightTakeOffs : EntryBox::NightLandings);
        focusBox(box);
        box->selectAll();
        break;
    }
    case RefusalFocus::Sectors: focusBox(mskSectorsDay); break;
    case RefusalFocus::Approach:
        // The first ticked approach gets the focus. The search ends there even if focusBox passes
        // that tick over; with none ticked the focus stays where it was.
        for (QCheckBox* tick : chkInstr) {
            if (!tick->isChecked()) continue;
            focusBox(tick);
            break;
        }
        break;
    }
}

// Totals are written through here because QLabel sends no signal when its text changes:
// lblTotal_Change has to be called by hand, after the new text is in place. Setting a total's text
// directly would leave that step out.
void frmMain::setTotal(int k, const QString& text) {
    lblTotal[static_cast<size_t>(k)]->setText(text);
    lblTotal_Change(k);
}

// ---- Titles, totals and panels of the page

void frmMain::ShowLastEntry(double date) {
    pnlLastEntry->setText(QStringLiteral("Last Entry: ") + FormatDate(date, QStringLiteral("short date")));
}

void frmMain::ShowSummaryTotals(const ::Pilot& /*pilot*/, const PilotSummaryTotals& totals) {
    // Position numbers and label numbers are the same from 1 to 27. The loop leaves out 0, which
    // is the shown day's own duty time and is set by showDayHours.
    for (int k = 1; k <= 27; ++k) setTotal(k, SummaryPositionText(k, totals.Position(k)));
    setTotal(28, FormatOrDashes(static_cast<int32_t>(totals.Position(28))));
    // Position 40 comes in tenths and is divided. Position 66 below is formatted as it stands,
    // without the division, and 61 is a whole count.
    lblInstrumentGroundTotal->setText(FormatOneDecimal(totals.Position(40) / 10));
    lblInstrumentTimeTotal->setText(FormatNumber(static_cast<float>(totals.Position(66)), QStringLiteral("0.0")));
    lblSectorsTotal1->setText(QString::number(static_cast<int32_t>(totals.Position(61))));
}

// Writes the day's number within the 7 and the 14 day cycle, such as #3. The texts are set whether
// or not the labels are visible; ShowConsecutiveDayLabels decides that separately.
void frmMain::ShowConsecutiveDays(double date, const PilotConfigRecord& config) {
    const bool uses = config.UsesNonConsecutive();
    const double start = config.NonConsecutiveDate();
    lblConsecDay[0]->setText(u'#' + QString::number(ConsecutiveDayNumber(date, 7, uses, start)));
    lblConsecDay[1]->setText(u'#' + QString::number(ConsecutiveDayNumber(date, 14, uses, start)));
}

void frmMain::ShowGpsCaptions(const PilotConfigRecord& config) {
    // GPS units count from 1 and their ticks are chkInstr(4) and chkInstr(5). The captions must be
    // set before the ticks are aligned, as the alignment goes by the caption.
    chkInstr[4]->setText(TrimTrailingBlanks(config.GPSName(1)));
    chkInstr[5]->setText(TrimTrailingBlanks(config.GPSName(2)));
    AlignCheckBoxToCaption(chkInstr[4]);
    AlignCheckBoxToCaption(chkInstr[5]);
}

void frmMain::ShowConsecutiveDayLabels(bool usesNonConsecutive) {
    for (QLabel* label : lblConsecDay) label->setVisible(usesNonConsecutive);
}

// The second GPS tick and its total (27) go together with the RNAV caption and its total (25).
// ShowSummaryTitles sets the same four by its own rule, so whichever is called later decides.
void frmMain::ShowSecondGpsBoxes(bool visible) {
    chkInstr[5]->setVisible(visible);
    lblTotal[27]->setVisible(visible);
    lblGPSnpa->setVisible(visible);
    lblTotal[25]->setVisible(visible);
}

// Puts the configured titles over the totals and shows the columns and approaches in use. The
// loops for duty, flight and instrument approaches turn things visible but hide nothing; the GPS
// items are set both ways.
void frmMain::ShowSummaryTitles(const SummaryItemSetups& items, int gpsUnits) {
    const Constants constants;
    auto title = [&](int32_t kind, int16_t index) { return items.ItemFromEnum(kind, index).Title(); };

    // Item numbers count from 1 and are turned into label numbers by these tables. MaxDutyTotals
    // must not exceed 2, nor MaxFlightTotals 4 below, or the loops would read past the end of the
    // arrays.
    constexpr std::array<int, 2> kDutyTitles = {4, 5}, kDutyTotals = {1, 2};
    for (int16_t i = 1; i <= constants.MaxDutyTotals(); ++i) {
        QLabel* label = lblName[static_cast<size_t>(kDutyTitles[static_cast<size_t>(i - 1)])];
        label->setText(title(dbSummaryItemDutyCompletedTime, i));
        label->setVisible(true);
        lblTotal[static_cast<size_t>(kDutyTotals[static_cast<size_t>(i - 1)])]->setVisible(true);
    }
    // The third flight item, for example, has its title in lblName(0) and its total in
    // lblTotal(7), the 28/30 day column built by buildDayHoursPage.
    constexpr std::array<int, 4> kFlightTitles = {7, 8, 0, 9}, kFlightTotals = {5, 6, 7, 8};
    for (int16_t i = 1; i <= constants.MaxFlightTotals(); ++i) {
        QLabel* label = lblName[static_cast<size_t>(kFlightTitles[static_cast<size_t>(i - 1)])];
        label->setText(title(dbSummaryItemFlightCompletedTime, i));
        label->setVisible(true);
        lblTotal[static_cast<size_t>(kFlightTotals[static_cast<size_t>(i - 1)])]->setVisible(true);
    }
    lblName[13]->setText(title(dbSummaryItemNightFlightTime, 1));
    lblName[11]->setText(title(dbSummaryItemInstrumentGround, 1));
    lblInstrumentFlightOrSimTotalLabel->setText(title(dbSummaryItemInstrumentFlightTime, 1));
    lblInstrumentTimeTotalTitle->setText(title(dbSummaryItemInstrumentTime, 1));
    lblName[35]->setText(title(dbSummaryItemInstrumentFlightCheck, 1));

    const int maxGps = constants.MaxGPSApproaches();
    // With one unit and maxGps 2, the first GPS tick and its total are shown, and the second and
    // RNAV are hidden. With two units and maxGps 1, RNAV appears although the second GPS tick does
    // not, since its test asks just for a maxGps other than 0.
    chkInstr[4]->setVisible(gpsUnits != 0 && maxGps > 0);
    lblTotal[26]->setVisible(gpsUnits != 0 && maxGps > 0);
    chkInstr[5]->setVisible(gpsUnits > 1 && maxGps > 1);
    lblTotal[27]->setVisible(gpsUnits > 1 && maxGps > 1);
    lblGPSnpa->setVisible(gpsUnits > 1 && maxGps != 0);
    lblTotal[25]->setVisible(gpsUnits > 1 && maxGps != 0);
    for (int16_t i = 1; i <= constants.MaxInstrumentApproaches(); ++i) {
        // The first approach is lblTotal(21) with chkInstr(0). This holds up to 4; a fifth would
        // reach lblTotal(25) and chkInstr(4), which belong to RNAV and the first GPS unit.
        lblTotal[static_cast<size_t>(20 + i)]->setVisible(true);
        chkInstr[static_cast<size_t>(i - 1)]->setVisible(true);
    }
}

// A remaining total makes sense only against a limit, so one whose item has no hour limit is
// hidden. Duty items 1 and 2 are totals 3 and 4, and flight items 1 to 4 are totals 9 to 12.
void frmMain::ShowRemainingTotalsVisibility(const SummaryItemSetups& items) {
    const Constants constants;
    for (int16_t i = 1; i <= constants.MaxDutyTotals(); ++i)
        lblTotal[static_cast<size_t>(2 + i)]->setVisible(
            items.ItemFromEnum(dbSummaryItemDutyRemainingTime, i).HourLimitSpecified());
    for (int16_t i = 1; i <= constants.MaxFlightTotals(); ++i)
        lblTotal[static_cast<size_t>(8 + i)]->setVisible(
            items.ItemFromEnum(dbSummaryItemFlightRemainingTime, i).HourLimitSpecified());
}

// Index 0 is ILS and 1 is VOR. Setting VOR runs chkInstr_Click again with index 1, which does
// nothing more. Unticking ILS leaves VOR ticked, and the user may untick VOR on its own
// afterwards.
void frmMain::TickVorWithIls(int index) {
    if (index == 0 && chkInstr[0]->isChecked()) chkInstr[1]->setChecked(true);
}

// The state of mskSectorsDay matters beyond its look: while it is disabled, mskEntry_Change enters
// no automatic sectors and showRefusal does not give it the focus.
void frmMain::ShowSectorsFrame(const QString& title, bool enabled) {
    lblSectorsTotalTitle1->setText(title);
    fraSectors->setEnabled(enabled);
    mskSectorsDay->setEnabled(enabled);
    lblSectorsTotal1->setEnabled(enabled);
}

// Finds a box by its meaning, so that reading and filling the page do not depend on bare mskEntry
// numbers; EntryBoxIndex holds the link between the two.
QLineEdit* frmMain::entryBox(EntryBox box) const { return mskEntry[static_cast<size_t>(EntryBoxIndex(box))]; }
