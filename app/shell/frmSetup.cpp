/*
 * Shows and saves one pilot's setup: limits, options, aircraft, starting hours, personal details
 * and instructor titles. The constructor builds the controls and fills most of them from the
 * program's current config record; setPilot then adds the details and the duty calculation method,
 * and must run before the user can save. The values as loaded are kept beside the controls, so
 * that SavePilotSetup can write just the differences over what is on disk by then. The three
 * aircraft share one set of controls through a working copy. Two free functions at the end copy a
 * setup to the other pilots' records.
 */
#include "frmSetup.h"

#include "CheckedInt.h"
#include "CommandGuard.h"
#include "ControlNames.h"
#include "DateSerial.h"
#include "GridHelpers.h"
#include "HoursBoxes.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotWindowLinks.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "SetupRules.h"
#include "TextHelpers.h"
#include "TypableDateEdit.h"
#include "VbFormat.h"
#include "WindowHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// These are the positions of the pages in the order BuildWindow adds them, counted from 0. Moving
// an addTab call means changing them too.
constexpr int kTabMaxHours = 1;
constexpr int kTabOptions = 2;
constexpr int kTabAircraft = 3;
constexpr int kTabFlightHours = 4;
constexpr int kTabLogbook = 5;
constexpr int kAircraftCount = 3;
constexpr int kAircraftTypeLength = 15;
// Digits per limit box, indexed like the boxes from 1, with element 0 as filler. The same widths
// build the input mask and pad the shown number, so the two stay in step: duty box 2 has width 3
// and holds up to 999.
constexpr int kDutyMaskWidths[] = {0, 2, 3, 4, 4};
constexpr int kFlightMaskWidths[] = {0, 2, 3, 3, 4, 4};
constexpr int16_t kRecordOffset3528 = 3528;

// The order is shared with two other places: ShowRecord turns the stored time into an index of
// this list, and kLateStarts in StoreFields turns the index back. Index 0 is 24:00 and is stored
// as 0, index 1 as 2330, index 2 as 2300.
const QStringList& LateNightStarts() {
    static const QStringList starts{QStringLiteral("24:00"), QStringLiteral("23:30"), QStringLiteral("23:00")};
    return starts;
}

// In a Qt input mask each 9 stands for one digit, so a width of 3 gives 999 and the box takes
// nothing but three digits.
QString MaskOfWidth(int width) { return QString(width, u'9'); }

// A serial of 0 counts as no date, and the picker then shows today.
QDate DateOrToday(double serial) { return DateFromSerial(serial == 0 ? Clock::todaySerial() : serial); }

::Pilot OpenPilotOfStore(const ProgramState& program) {
    // The pilot is looked up by name on each call, so loading and saving both work on the pilot
    // that is current at that moment.
    return OrvDatabase().Pilots().Item(OrvVariant::fromString(program.CurrentPilotName));
}

QLineEdit* NewLine(QWidget* parent, int maxLength, bool rightAligned = false) {
    auto* box = new QLineEdit(parent);
    box->setMaxLength(maxLength);
    if (rightAligned) box->setAlignment(Qt::AlignRight);
    return box;
}

// Two option buttons of which exactly one is set once either is.
void GroupOptions(QObject* owner, QRadioButton* first, QRadioButton* second) {
    // Qt makes radio buttons with the same parent exclude one another. The aircraft page has two
    // pairs in one frame, so without a group for each pair, choosing Multi would clear Turbine.
    auto* group = new QButtonGroup(owner);
    group->addButton(first);
    group->addButton(second);
}

QDateEdit* NewDatePicker(QWidget* parent) {
    auto* picker = new TypableDateEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(ShortDatePattern());
    return picker;
}
}  // namespace

// The controls must exist before LoadWindow fills them. The personal details are still empty
// afterwards and come with setPilot.
frmSetup::frmSetup(ProgramState& program, QWidget* owner) : QDialog(owner), program_(program) {
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    BuildWindow();
    LoadWindow();
}

frmSetup::~frmSetup() {
    // The grid is a child widget and is destroyed by the base class after this object's own part
    // is gone. Taking the event sink away first keeps it from calling into a half-destroyed
    // window.
    if (grdInstructorTitles) grdInstructorTitles->grid()->setEventSink(nullptr);
}

void frmSetup::BuildWindow() {
    const ::Constants constants = OrvDatabase().Constants();
    SSTabSetup = new QTabWidget(this);
    // The focus can be on the tab widget or on its bar, so both are watched for the Esc key that
    // eventFilter handles.
    SSTabSetup->installEventFilter(this);
    SSTabSetup->tabBar()->installEventFilter(this);

    // " Personal Details"
    auto* personal = new QWidget;
    auto* personalLayout = new QVBoxLayout(personal);
    auto* crewFrame = new QGroupBox(QStringLiteral("Pilot/Crew Member Details"), personal);
    auto* crewForm = new QFormLayout(crewFrame);
    auto* detailsFrame = new QGroupBox(QStringLiteral("Personal Details"), personal);
    auto* detailsForm = new QFormLayout(detailsFrame);
    // The positions match the indexes of txtDetails, with 0 left blank. Label 5 belongs to the
    // address.
    const QStringList detailLabels{QString(),
                                   QStringLiteral("Name:"),
                                   QStringLiteral("Seniority:"),
                                   QStringLiteral("Licence No.:"),
                                   QStringLiteral("Comm. Employment:"),
                                   QStringLiteral("Address:"),
                                   QStringLiteral("Parent / Guardian:"),
                                   QStringLiteral("Phone:"),
                                   QStringLiteral("Fax:")};
    for (int i = 1; i <= 8; ++i) {
        // The address takes several lines and has its own box, txtAddress. Slot 5 of txtDetails
        // therefore gets no control, and a loop over the array has to skip or test it.
        if (i == 5) continue;
        txtDetails[i] = NewLine(personal, constants.PilotCurrencyDetailsLength());
        txtDetails[i]->installEventFilter(this);
    }
    txtAddress = new QPlainTextEdit(personal);
    txtBaseOrLocation = NewLine(personal, constants.BaseOrLocationLength());
    txtBaseOrLocation->installEventFilter(this);
    for (int i = 1; i <= 4; ++i) crewForm->addRow(detailLabels[i], txtDetails[i]);
    crewForm->addRow(QStringLiteral("Base / Location:"), txtBaseOrLocation);
    detailsForm->addRow(detailLabels[5], txtAddress);
    for (int i = 6; i <= 8; ++i) detailsForm->addRow(detailLabels[i], txtDetails[i]);
    personalLayout->addWidget(crewFrame);
    personalLayout->addWidget(detailsFrame);

    // "Max. Hours "
    auto* maxHours = new QWidget;
    auto* maxLayout = new QVBoxLayout(maxHours);
    // The _d in captions is a placeholder that ExpandDutyPlaceholders replaces during LoadWindow.
    // A caption set after that call has to spell the word out.
    auto* dutyFrame = new QGroupBox(QStringLiteral("_d Time"), maxHours);
    auto* dutyForm = new QFormLayout(dutyFrame);
    for (int i = 1; i <= 4; ++i) {
        lblMaxDuty[i] = new QLabel(QStringLiteral("Maximum 365 Day _d Time:"), dutyFrame);
        mskMaxDutyHours[i] = new QLineEdit(dutyFrame);
        mskMaxDutyHours[i]->setInputMask(MaskOfWidth(kDutyMaskWidths[i]));
        dutyForm->addRow(lblMaxDuty[i], mskMaxDutyHours[i]);
        // Rows 3 and 4 are out of sight but still exist: ShowRecord fills them and StoreFields
        // reads them, so their limits pass through a save. The same holds for flight row 5 below.
        if (i > 2) {
            lblMaxDuty[i]->hide();
            mskMaxDutyHours[i]->hide();
        }
    }
    optConsecutive = new QRadioButton(QStringLiteral("Consecutive"), dutyFrame);
    optNonConsecutive = new QRadioButton(QStringLiteral("Non consecutive"), dutyFrame);
    GroupOptions(this, optConsecutive, optNonConsecutive);
    dutyForm->addRow(optConsecutive, optNonConsecutive);
    lblNonConsecutive = new QLabel(QStringLiteral("Date for non consecutive 14 day _d:"), dutyFrame);
    dtpNonConsective = NewDatePicker(dutyFrame);
    dutyForm->addRow(lblNonConsecutive, dtpNonConsective);
    auto* flightFrame = new QGroupBox(QStringLiteral("Flight Time"), maxHours);
    auto* flightForm = new QFormLayout(flightFrame);
    for (int i = 1; i <= 5; ++i) {
        lblMaxFlight[i] = new QLabel(QStringLiteral("Maximum 365 Day Flight Time:"), flightFrame);
        mskMaxFlightHours[i] = new QLineEdit(flightFrame);
        mskMaxFlightHours[i]->setInputMask(MaskOfWidth(kFlightMaskWidths[i]));
        mskMaxFlightHours[i]->installEventFilter(this);
        flightForm->addRow(lblMaxFlight[i], mskMaxFlightHours[i]);
        if (i > 4) {
            lblMaxFlight[i]->hide();
            mskMaxFlightHours[i]->hide();
        }
    }
    chkCorrowan_ExemptionX = new QCheckBox(QStringLiteral("Exemption X"), maxHours);
    chkCorrowan_ExemptionX->hide();
    maxLayout->addWidget(dutyFrame);
    maxLayout->addWidget(flightFrame);
    maxLayout->addWidget(chkCorrowan_ExemptionX);

    // "Options "
    auto* options = new QWidget;
    auto* optionsLayout = new QVBoxLayout(options);
    auto* optionsFrame = new QGroupBox(QStringLiteral("Options"), options);
    auto* optionsForm = new QFormLayout(optionsFrame);
    auto* methodFrame = new QGroupBox(QStringLiteral("_d Calculations (Split _ds)"), optionsFrame);
    auto* methodLayout = new QVBoxLayout(methodFrame);
    cmbDutyCalculationMethod = new QComboBox(methodFrame);
    methodLayout->addWidget(cmbDutyCalculationMethod);
    optionsForm->addRow(methodFrame);
    opt28Day = new QRadioButton(QStringLiteral("28"), optionsFrame);
    opt30Day = new QRadioButton(QStringLiteral("30"), optionsFrame);
    GroupOptions(this, opt28Day, opt30Day);
    auto* daysRow = new QHBoxLayout;
    daysRow->addWidget(opt28Day);
    daysRow->addWidget(opt30Day);
    optionsForm->addRow(QStringLiteral("28 or 30 Day Flight Time:"), daysRow);
    txtDaysAdvance = NewLine(optionsFrame, 3, true);
    optionsForm->addRow(QStringLiteral("No. of days advance notice on currency checks:"), txtDaysAdvance);
    cmbNightDutyStartTime = new QComboBox(optionsFrame);
    optionsForm->addRow(QStringLiteral("Late Night _d Start Time:"), cmbNightDutyStartTime);
    cmbFlightTimeLimitations = new QComboBox(optionsFrame);
    optionsForm->addRow(QStringLiteral("Flight Time Limitations:"), cmbFlightTimeLimitations);
    lblCrewGroup = new QLabel(QStringLiteral("Crew Group:"), optionsFrame);
    cmbCrewGroup = new QComboBox(optionsFrame);
    optionsForm->addRow(lblCrewGroup, cmbCrewGroup);
    chkDisplayReportCertification =
        new QCheckBox(QStringLiteral("Include certification at end of hourly reports"), optionsFrame);
    chkDisplayReportCertification->setLayoutDirection(Qt::RightToLeft);
    optionsForm->addRow(chkDisplayReportCertification);
    pnlFlightRules = new QWidget(optionsFrame);
    auto* rulesLayout = new QHBoxLayout(pnlFlightRules);
    lblFlightRules =
        new QLabel(QStringLiteral("DEPRECATED/INVISIBLE: Visual or Instrument Flight Rules."), pnlFlightRules);
    optVFR = new QRadioButton(QStringLiteral("VFR"), pnlFlightRules);
    optIFR = new QRadioButton(QStringLiteral("IFR"), pnlFlightRules);
    rulesLayout->addWidget(lblFlightRules);
    rulesLayout->addWidget(optVFR);
    rulesLayout->addWidget(optIFR);
    // The panel stays hidden, yet its two buttons carry the flight rules from ShowRecord to
    // StoreFields, so they cannot simply be dropped.
    pnlFlightRules->hide();
    optionsForm->addRow(pnlFlightRules);
    auto* gpsFrame = new QGroupBox(QStringLiteral("GPS Names"), options);
    auto* gpsForm = new QFormLayout(gpsFrame);
    txtGPS1 = NewLine(gpsFrame, 10);
    txtGPS2 = NewLine(gpsFrame, 10);
    txtGPS1->installEventFilter(this);
    txtGPS2->installEventFilter(this);
    gpsForm->addRow(QStringLiteral("Name of GPS unit 1:"), txtGPS1);
    gpsForm->addRow(QStringLiteral("Name of GPS unit 2:"), txtGPS2);
    optionsLayout->addWidget(optionsFrame);
    optionsLayout->addWidget(gpsFrame);

    // "Aircraft "
    auto* aircraft = new QWidget;
    auto* aircraftLayout = new QVBoxLayout(aircraft);
    auto* aircraftFrame = new QGroupBox(QStringLiteral("Aircraft Setup"), aircraft);
    auto* aircraftForm = new QFormLayout(aircraftFrame);
    auto* selectionLabel = new QLabel(QStringLiteral("<u>Aircraft Selection:</u>"), aircraftFrame);
    sldAircraft = new QSlider(Qt::Horizontal, aircraftFrame);
    // The slider's value is used directly as the index into aircraft_, whose entries run from 1 to
    // 3. The range is set before valueChanged is connected, so the jump from 0 to 1 does not reach
    // SelectSetupAircraft while no aircraft is loaded.
    sldAircraft->setRange(1, kAircraftCount);
    sldAircraft->setTickPosition(QSlider::TicksBelow);
    aircraftForm->addRow(selectionLabel, sldAircraft);
    txtName = NewLine(aircraftFrame, kAircraftTypeLength, true);
    txtName->installEventFilter(this);
    aircraftForm->addRow(QStringLiteral("Aircraft Type:"), txtName);
    // The index is the flag's value: element 1 is the button for true, element 0 the one for
    // false. optMulti follows the same rule.
    optTurbine[1] = new QRadioButton(QStringLiteral("Turbine"), aircraftFrame);
    optTurbine[0] = new QRadioButton(QStringLiteral("Piston"), aircraftFrame);
    GroupOptions(this, optTurbine[1], optTurbine[0]);
    aircraftForm->addRow(optTurbine[1], optTurbine[0]);
    optMulti[1] = new QRadioButton(QStringLiteral("Multi"), aircraftFrame);
    optMulti[0] = new QRadioButton(QStringLiteral("Single"), aircraftFrame);
    GroupOptions(this, optMulti[1], optMulti[0]);
    aircraftForm->addRow(optMulti[1], optMulti[0]);
    // Seven characters are room for the 00000.0 format that ShowAircraftEntry uses: five digits,
    // the point and one decimal.
    txtStartHours = NewLine(aircraftFrame, 7, true);
    txtStartHours->installEventFilter(this);
    aircraftForm->addRow(QStringLiteral("Starting hours:"), txtStartHours);
    dtpHoursRefDate = NewDatePicker(aircraftFrame);
    aircraftForm->addRow(QStringLiteral("Date for starting hours:"), dtpHoursRefDate);
    chkAircraftDef = new QCheckBox(QStringLiteral("Set as default Aircraft:"), aircraftFrame);
    chkAircraftDef->setLayoutDirection(Qt::RightToLeft);
    aircraftForm->addRow(chkAircraftDef);
    aircraftLayout->addWidget(aircraftFrame);

    // "Flight Hours"
    auto* flightHours = new QWidget;
    auto* flightHoursLayout = new QVBoxLayout(flightHours);
    auto* startingFrame = new QGroupBox(QStringLiteral("Starting Flight Hours"), flightHours);
    auto* startingForm = new QFormLayout(startingFrame);
    txtTotalFlightHrs = NewLine(startingFrame, 7, true);
    txtTotalFlightHrs->installEventFilter(this);
    startingForm->addRow(QStringLiteral("Starting Grand Total Flight Hours:"), txtTotalFlightHrs);
    dtpFlightTotalDate = NewDatePicker(startingFrame);
    startingForm->addRow(QStringLiteral("Date this Grand Total is based on:"), dtpFlightTotalDate);
    flightHoursLayout->addWidget(startingFrame);

    // "Logbook"
    auto* logbook = new QWidget;
    auto* logbookLayout = new QVBoxLayout(logbook);
    logbookLayout->addWidget(new QLabel(QStringLiteral("Specialist/Instructor Titles:"), logbook));
    grdInstructorTitles = new LattixWidget(logbook);
    grdInstructorTitles->setObjectName(QStringLiteral("grdInstructorTitles"));
    LoadGridDesign(*grdInstructorTitles, GridDesign{font()});
    // From here on the grid reports its events to this window, which uses AfterEdit to move the
    // selection. The destructor undoes this.
    grdInstructorTitles->grid()->setEventSink(this);
    // The grid takes the tab's room, so its caption stays just above it at the top.
    logbookLayout->addWidget(grdInstructorTitles, 1);

    // The pages were created without a parent; addTab makes the tab widget their owner. The order
    // of the calls fixes the kTab indexes above.
    SSTabSetup->addTab(personal, QStringLiteral(" Personal Details"));
    SSTabSetup->addTab(maxHours, QStringLiteral("Max. Hours "));
    SSTabSetup->addTab(options, QStringLiteral("Options "));
    SSTabSetup->addTab(aircraft, QStringLiteral("Aircraft "));
    SSTabSetup->addTab(flightHours, QStringLiteral("Flight Hours"));
    SSTabSetup->addTab(logbook, QStringLiteral("Logbook"));

    chkAllPilots = new QCheckBox(QStringLiteral("Apply this setup to all pilots/crew members"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // No button answers Enter: a key meant for a text box must not close the window.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkAllPilots);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTabSetup);
    layout->addLayout(buttons);
    // The size is given in twips, turned into pixels and enlarged by half. At 15 twips to the
    // pixel, 6015 becomes 401 and then 601, and 7125 becomes 475 and then 712.
    setFixedSize(6015 / kTwipsPerPixel * 3 / 2, 7125 / kTwipsPerPixel * 3 / 2);

    NameControls({{SSTabSetup, "SSTabSetup"},
                  {txtAddress, "txtAddress"},
                  {txtBaseOrLocation, "txtBaseOrLocation"},
                  {optConsecutive, "optConsecutive"},
                  {optNonConsecutive, "optNonConsecutive"},
                  {lblNonConsecutive, "lblNonConsecutive"},
                  {dtpNonConsective, "dtpNonConsective"},
                  {chkCorrowan_ExemptionX, "chkCorrowan_ExemptionX"},
                  {cmbDutyCalculationMethod, "cmbDutyCalculationMethod"},
                  {opt28Day, "opt28Day"},
                  {opt30Day, "opt30Day"},
                  {txtDaysAdvance, "txtDaysAdvance"},
                  {cmbNightDutyStartTime, "cmbNightDutyStartTime"},
                  {cmbFlightTimeLimitations, "cmbFlightTimeLimitations"},
                  {lblCrewGroup, "lblCrewGroup"},
                  {cmbCrewGroup, "cmbCrewGroup"},
                  {chkDisplayReportCertification, "chkDisplayReportCertification"},
                  {pnlFlightRules, "pnlFlightRules"},
                  {lblFlightRules, "lblFlightRules"},
                  {optVFR, "optVFR"},
                  {optIFR, "optIFR"},
                  {txtGPS1, "txtGPS1"},
                  {txtGPS2, "txtGPS2"},
                  {txtName, "txtName"},
                  {txtStartHours, "txtStartHours"},
                  {dtpHoursRefDate, "dtpHoursRefDate"},
                  {chkAircraftDef, "chkAircraftDef"},
                  {sldAircraft, "sldAircraft"},
                  {txtTotalFlightHrs, "txtTotalFlightHrs"},
                  {dtpFlightTotalDate, "dtpFlightTotalDate"},
                  {chkAllPilots, "chkAllPilots"},
                  {cmdOK, "cmdOK"},
                  {cmdCancel, "cmdCancel"}});
    NameControlArray(txtDetails, "txtDetails");
    NameControlArray(mskMaxDutyHours, "mskMaxDutyHours");
    NameControlArray(lblMaxDuty, "lblMaxDuty");
    NameControlArray(mskMaxFlightHours, "mskMaxFlightHours");
    NameControlArray(lblMaxFlight, "lblMaxFlight");
    NameControlArray(optTurbine, "optTurbine");
    NameControlArray(optMulti, "optMulti");

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // This stays false when the user declines the question or the save is broken off by an
        // error. The window then remains open with everything that was typed.
        bool finished = false;
        RunCommand([&] { finished = SavePilotSetup(); });
        if (finished) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // The clicked signal comes from the user's action and not from setChecked, so SetConsecutive
    // can set both buttons without being called again.
    connect(optConsecutive, &QRadioButton::clicked, this, [this] { SetConsecutive(true); });
    connect(optNonConsecutive, &QRadioButton::clicked, this, [this] { SetConsecutive(false); });
    connect(sldAircraft, &QSlider::valueChanged, this, [this](int value) {
        // SelectSetupAircraft moves the slider itself while loading. Without the flag that move
        // would come back here and store the controls as if the user had changed aircraft.
        if (!selectingAircraft_) SelectSetupAircraft(static_cast<int16_t>(value));
    });
}

// Fills the lists and shows the current record. The order matters: cmbFlightTimeLimitations must
// have its entries before ShowRecord selects one, and the duty calculation methods must be listed
// before setPilot runs. The captions come from the pilot's summary settings, the numbers from the
// config record.
void frmSetup::LoadWindow() {
    const ::Constants constants = OrvDatabase().Constants();
    ProgramState& program = program_;
    const ::Pilot openPilot = OpenPilotOfStore(program);
    const PilotSettings settings = openPilot.Settings();
    const SummaryItemSetups items = settings.SummaryItemSetups();

    for (const QString& method : DutyCalculationMethodList()) cmbDutyCalculationMethod->addItem(method);
    if (program.AdministratorPasswordUsed) chkAllPilots->show();
    ExpandDutyPlaceholders(this);

    // The caption takes its number of days from the summary item, for example Maximum 14 Day Duty
    // Time for an item of 14 days. An item without an hour limit has its box greyed out, though
    // its value is still loaded and saved. MaxDutyTotals must not exceed the four rows that
    // BuildWindow made, and MaxFlightTotals must not exceed five.
    for (int16_t i = 1; i <= constants.MaxDutyTotals(); ++i) {
        const SummaryItemSetup item = items.ItemFromEnum(dbSummaryItemDutyRemainingTime, i);
        lblMaxDuty[i]->setText(QStringLiteral("Maximum ") + QString::number(item.Days()) + QStringLiteral(" Day ") +
                               QStringLiteral("Duty") + QStringLiteral(" Time:"));
        const bool limited = item.HourLimitUsageMethod() != dbSummaryItemSetupHourLimitNone;
        lblMaxDuty[i]->setEnabled(limited);
        mskMaxDutyHours[i]->setEnabled(limited);
    }
    for (int16_t i = 1; i <= constants.MaxFlightTotals(); ++i) {
        const SummaryItemSetup item = items.ItemFromEnum(dbSummaryItemFlightRemainingTime, i);
        lblMaxFlight[i]->setText(QStringLiteral("Maximum ") + QString::number(item.Days()) +
                                 QStringLiteral(" Day Flight Time:"));
        const bool limited = item.HourLimitUsageMethod() != dbSummaryItemSetupHourLimitNone;
        lblMaxFlight[i]->setEnabled(limited);
        mskMaxFlightHours[i]->setEnabled(limited);
    }
    // This leaves Personal Details and Logbook in view. Hiding a tab does not shift the indexes,
    // so kTabLogbook still fits, and the hidden pages keep being loaded and saved like the others.
    for (int tab : {kTabMaxHours, kTabOptions, kTabAircraft, kTabFlightHours}) SSTabSetup->setTabVisible(tab, false);
    // The edition's layout never offers applying a setup to every pilot.
    chkAllPilots->hide();
    FillComboFromList(CaoSetupList(), cmbFlightTimeLimitations);

    ShowRecord(program.CurrentPilotConfig);
    // Mode 0 loads the three aircraft into the working copy and shows the default one. It has to
    // happen before any save, because StoreFields writes the whole working copy back.
    SelectSetupAircraft(0);

    const ::CrewGroups groups = OrvDatabase().CrewGroups();
    // With a single crew group there is nothing to choose: the box stays empty and disabled, and
    // StoreFields, which tests the same condition, leaves the record's group alone.
    if (groups.MultipleAreSetup()) {
        for (const CrewGroup& group : groups) {
            cmbCrewGroup->addItem(group.Name());
            if (group.Equals(settings.CrewGroup())) cmbCrewGroup->setCurrentIndex(cmbCrewGroup->count() - 1);
        }
    } else {
        lblCrewGroup->setEnabled(false);
        cmbCrewGroup->setEnabled(false);
    }
    // Kept so that SavePilotSetup can tell whether the user changed the tick and write the setting
    // just then.
    loadedDisplayReportCertification_ = settings.DisplayReportCertification();
    chkDisplayReportCertification->setChecked(loadedDisplayReportCertification_);
}

// Puts the record's fields into the controls. It appends to the late start list and, through
// BuildInstructorTitles, to the grid, so it is meant to run once per window.
void frmSetup::ShowRecord(const PilotConfigRecord& record) {
    for (int i = 1; i <= 5; ++i) {
        mskMaxFlightHours[i]->setText(PadLeft(record.MaxFlightHours(i), kFlightMaskWidths[i], QStringLiteral("0")));
        // The value is remembered together with the text the box really holds after its mask was
        // applied. StoreFields passes both to LimitFromBox, which can then recognise a box nobody
        // touched. A limit of 900 in a box of width 4, for instance, is remembered as 900 with the
        // text 0900.
        loadedFlightLimits_[i] = {record.MaxFlightHours(i), mskMaxFlightHours[i]->text()};
    }
    for (int i = 1; i <= 4; ++i) {
        mskMaxDutyHours[i]->setText(PadLeft(record.MaxDutyHours(i), kDutyMaskWidths[i], QStringLiteral("0")));
        loadedDutyLimits_[i] = {record.MaxDutyHours(i), mskMaxDutyHours[i]->text()};
    }
    SetConsecutive(!record.UsesNonConsecutive());
    (record.FlightTimeDays() == 28 ? opt28Day : opt30Day)->setChecked(true);
    if (record.FlightRules() == dbVisualFlightRules) optVFR->setChecked(true);
    if (record.FlightRules() == dbInstrumentFlightRules) optIFR->setChecked(true);
    // The stored date is shown while the non consecutive rule is in use; otherwise the disabled
    // picker holds today.
    dtpNonConsective->setDate(
        DateFromSerial(record.UsesNonConsecutive() ? record.NonConsecutiveDate() : Clock::todaySerial()));
    txtGPS1->setText(TrimTrailingBlanks(record.GPSName(1)));
    // A second name counts only when the record says there are two units. StoreFields keeps the
    // same rule the other way round.
    txtGPS2->setText(record.GPSUnits() == 2 ? TrimTrailingBlanks(record.GPSName(2)) : QString());
    FillHoursBox(txtTotalFlightHrs, record.StartingTotalFlightHours(), QStringLiteral("0.0"));
    dtpFlightTotalDate->setDate(DateFromSerial(record.StartingTotalDate()));
    txtDaysAdvance->setText(QString::number(record.CurrencyAdvanceDays()));
    cmbNightDutyStartTime->addItems(LateNightStarts());
    const int16_t lateStart = record.LateNightDutyStartTime();
    // A time other than 2300 and 2330, including the stored 0, selects the first entry, 24:00.
    cmbNightDutyStartTime->setCurrentIndex(lateStart == 2300 ? 2 : lateStart == 2330 ? 1 : 0);

    // A scheme the list does not hold shows no entry and is written back as it was.
    loadedCAOSetup_ = record.CAOSetup();
    try {
        // Ordinal counts from 1 and the combo box from 0: the third scheme in the list has index
        // 2. An unknown scheme makes Ordinal throw, which ends in the handler below.
        cmbFlightTimeLimitations->setCurrentIndex(CaoSetupList().Ordinal(loadedCAOSetup_) - 1);
    } catch (const OrvError&) {
        cmbFlightTimeLimitations->setCurrentIndex(-1);
    }
    BuildInstructorTitles(record);
}

// Adds one row per title, with a fixed caption in column 1 and the editable title in column 2.
// StoreFields reads title n from row n, column 2, so neither the row order nor the columns can
// change on one side alone.
void frmSetup::BuildInstructorTitles(const PilotConfigRecord& record) {
    const ::Constants constants = OrvDatabase().Constants();
    Lattix& grid = *grdInstructorTitles->grid();
    grid.Headers().Clear();
    grid.Headers().Add(0, QString(), QStringLiteral("Specialist/Instructor"), 125);
    grid.Headers().Add(0, QString(), QStringLiteral("Specialist/Instructor Title"), 200);
    for (int16_t n = 1; n <= constants.MaxInstructor(); ++n) {
        Row row = grid.Rows().Add(0);
        row.Cell(1).setText(QStringLiteral("Instructor Title ") + QString::number(n) + u':');
        Cell title = row.Cell(2);
        title.setText(record.InstructorTitle(n).trimmed());
        title.setEditType(lxEdit);
        title.setMaxLength(constants.InstructorTitleLength());
    }
}

// Completes the window with what is not in the config record. It also takes the copies,
// loadedDetails_ and loadedDutyCalculationMethod_, that SavePilotSetup compares against; without
// them unchanged fields would look edited.
void frmSetup::setPilot(const ::Pilot& pilot) {
    pilot_ = pilot;
    const ::Constants constants = OrvDatabase().Constants();
    loadedDutyCalculationMethod_ = pilot.Settings().DutyCalculationMethod();
    try {
        cmbDutyCalculationMethod->setCurrentIndex(
            DutyCalculationMethodList().Ordinal(ToInt16(loadedDutyCalculationMethod_)) - 1);
    } catch (const OrvError&) {
        // With no entry selected, SavePilotSetup falls back on the loaded method and so leaves the
        // setting as it is.
        cmbDutyCalculationMethod->setCurrentIndex(-1);
    }
    const PilotDetails details = pilot.Details();
    loadedDetails_ = details;
    txtDetails[1]->setText(details.FullName());
    txtDetails[2]->setText(details.Seniority());
    txtDetails[3]->setText(details.LicenseNumber());
    txtDetails[4]->setText(details.CommencedEmployment());
    // The stored address breaks its lines with CR LF; the box works with LF alone.
    txtAddress->setPlainText(QString(details.Address()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    txtDetails[6]->setText(details.ParentOrGuardian());
    txtDetails[7]->setText(details.Phone());
    txtDetails[8]->setText(details.Fax());
    txtBaseOrLocation->setText(details.BaseOrLocation());
    // Slot 5 has no line box, hence the test.
    for (int i = 1; i <= 8; ++i)
        if (txtDetails[i]) txtDetails[i]->setMaxLength(constants.PilotCurrencyDetailsLength());
    txtBaseOrLocation->setMaxLength(constants.BaseOrLocationLength());
}

// Sets the pair of buttons and makes the date available just for the non consecutive choice. In an
// exclusive group the set button cannot be cleared by itself; it is the call that sets the other
// one that clears it, so both calls are needed.
void frmSetup::SetConsecutive(bool bConsecutive) {
    optConsecutive->setChecked(bConsecutive);
    optNonConsecutive->setChecked(!bConsecutive);
    lblNonConsecutive->setEnabled(!bConsecutive);
    dtpNonConsective->setEnabled(!bConsecutive);
}

// Shows one entry of the working copy in the shared controls. Whatever was in them is overwritten,
// so the entry on screen must have gone through StoreAircraftEntry first. The caller also has to
// update shownAircraft_.
void frmSetup::ShowAircraftEntry(int index) {
    const AircraftSetupEntry& entry = aircraft_[index];
    txtName->setText(TrimTrailingBlanks(entry.AircraftType));
    optTurbine[1]->setChecked(entry.Turbine);
    optTurbine[0]->setChecked(!entry.Turbine);
    optMulti[1]->setChecked(entry.Multi);
    optMulti[0]->setChecked(!entry.Multi);
    FillHoursBox(txtStartHours, entry.StartingHours, QStringLiteral("00000.0"));
    dtpHoursRefDate->setDate(DateOrToday(entry.StartingHoursDate));
    // The tick is not part of the entry; it says whether this aircraft is the default, which is
    // held once in defaultAircraft_.
    chkAircraftDef->setChecked(index == defaultAircraft_);
}

// The reverse of ShowAircraftEntry. The index must be that of the aircraft on screen, or one
// aircraft's fields would land in another's entry.
void frmSetup::StoreAircraftEntry(int index) {
    AircraftSetupEntry& entry = aircraft_[index];
    entry.AircraftType = txtName->text().left(kAircraftTypeLength);
    entry.Turbine = optTurbine[1]->isChecked();
    entry.Multi = optMulti[1]->isChecked();
    entry.StartingHours = HoursInBox(txtStartHours);
    entry.StartingHoursDate = SerialFromDate(dtpHoursRefDate->date());
    // Clearing the default's own tick does not change the default.
    if (chkAircraftDef->isChecked()) defaultAircraft_ = index;
}

// Mode 0 loads the working copy from the record; 1 to 3 stores the aircraft on screen and shows
// the given one; any other mode just stores. With aircraft 2 on screen, moving the slider to 3
// saves the controls into entry 2, fills them from entry 3 and sets shownAircraft_ to 3.
void frmSetup::SelectSetupAircraft(int16_t mode) {
    PilotConfigRecord& record = program_.CurrentPilotConfig;
    if (mode == 0) {
        if (record.DefaultAircraft() == 0) record.setDefaultAircraft(1);
        // The value indexes aircraft_, so a number from the record that is out of range is pulled
        // back to the nearest valid one: 7 becomes 3.
        defaultAircraft_ = std::clamp<int>(record.DefaultAircraft(), 1, kAircraftCount);
        shownAircraft_ = defaultAircraft_;
        for (int j = 1; j <= kAircraftCount; ++j) {
            aircraft_[j].AircraftType = record.AircraftTypeName(j);
            aircraft_[j].Turbine = record.Turbine(j);
            aircraft_[j].Multi = record.Multi(j);
            aircraft_[j].StartingHours = record.StartingHours(j);
            aircraft_[j].StartingHoursDate = record.StartingHoursDate(j);
        }
        ShowAircraftEntry(defaultAircraft_);
        // Moving the slider raises valueChanged at once, inside setValue, so the flag needs to be
        // up just for this call.
        selectingAircraft_ = true;
        sldAircraft->setValue(defaultAircraft_);
        selectingAircraft_ = false;
        return;
    }
    // Storing comes before showing because both use the same controls; the other way round, the
    // edits to the previous aircraft would be lost.
    StoreAircraftEntry(shownAircraft_);
    if (mode >= 1 && mode <= kAircraftCount) {
        ShowAircraftEntry(mode);
        shownAircraft_ = mode;
    }
}

// Runs when either GPS box loses the focus, since the name for unit 1 depends on both texts. The
// box is written just when the name differs.
void frmSetup::DefaultGPSNames() {
    const QString name = DefaultGPSName1(txtGPS1->text(), txtGPS2->text());
    if (name != txtGPS1->text()) txtGPS1->setText(name);
}

// Copies the controls into the record. It arrives as a copy of the record the window was filled
// from, so fields without a control here keep their values and do not show up as changes.
void frmSetup::StoreFields(PilotConfigRecord& record) {
    // The aircraft working copy and the starting grand total.
    StoreAircraftEntry(shownAircraft_);
    record.setDefaultAircraft(static_cast<int16_t>(defaultAircraft_));
    // All three aircraft are written, not just the one on screen: the others may have been edited
    // before the slider was moved on.
    for (int j = 1; j <= kAircraftCount; ++j) {
        record.setAircraftTypeName(j, aircraft_[j].AircraftType);
        record.setTurbine(j, aircraft_[j].Turbine);
        record.setMulti(j, aircraft_[j].Multi);
        record.setStartingHours(j, aircraft_[j].StartingHours);
        record.setStartingHoursDate(j, aircraft_[j].StartingHoursDate);
    }
    record.setStartingTotalFlightHours(HoursInBox(txtTotalFlightHrs));
    record.setStartingTotalDate(SerialFromDate(dtpFlightTotalDate->date()));

    for (int i = 1; i <= 5; ++i)
        record.setMaxFlightHours(i, LimitFromBox(mskMaxFlightHours[i]->text(), loadedFlightLimits_[i].shownText,
                                                 loadedFlightLimits_[i].value));
    for (int i = 1; i <= 4; ++i)
        record.setMaxDutyHours(
            i, LimitFromBox(mskMaxDutyHours[i]->text(), loadedDutyLimits_[i].shownText, loadedDutyLimits_[i].value));
    record.setUsesNonConsecutive(optNonConsecutive->isChecked());
    record.setNonConsecutiveDate(SerialFromDate(dtpNonConsective->date()));
    record.setFlightTimeDays(opt28Day->isChecked() ? 28 : 30);
    // When neither button is set, the record gets visual flight rules.
    record.setFlightRules(optIFR->isChecked() ? dbInstrumentFlightRules : dbVisualFlightRules);
    record.setGPSUnits(1);
    record.setGPSName(1, txtGPS1->text());
    // The number of units follows from the second name: with text in it the record has 2 units,
    // and with a blank box it has 1 and the second name is emptied.
    if (IsBlankText(txtGPS2->text())) {
        record.setGPSName(2, QString());
    } else {
        record.setGPSUnits(2);
        record.setGPSName(2, txtGPS2->text());
    }
    record.setCurrencyAdvanceDays(CurrencyAdvanceDaysFrom(txtDaysAdvance->text()));
    // Indexed by the position in LateNightStarts. A box with no selection has index -1, which is
    // raised to 0 and so stored as 24:00.
    static constexpr int16_t kLateStarts[] = {0, 2330, 2300};
    record.setLateNightDutyStartTime(kLateStarts[std::max(0, cmbNightDutyStartTime->currentIndex())]);
    record.setCAOSetup(cmbFlightTimeLimitations->currentIndex() < 0
                           ? loadedCAOSetup_
                           : CaoSetupList().EnumValue(cmbFlightTimeLimitations->currentText()));
    Lattix& grid = *grdInstructorTitles->grid();
    // Rows are addressed by their position from 1, which BuildInstructorTitles made equal to the
    // title's number.
    for (int16_t n = 1; n <= OrvDatabase().Constants().MaxInstructor(); ++n)
        record.setInstructorTitle(n, grid.Rows().Item(VariantValue(n)).Cell(2).Text());
    // The group goes into the record as the number of its type, found through the name shown in
    // the box. With a single group or no selection, the record keeps the one it has.
    const ::CrewGroups groups = OrvDatabase().CrewGroups();
    if (groups.MultipleAreSetup() && cmbCrewGroup->currentIndex() >= 0)
        record.setPilotCrewGroup(ToByte(groups.Item(OrvVariant::fromString(cmbCrewGroup->currentText())).TheType()));
}

// Saves in three steps, the config record, the details and the settings, then reloads the record
// and has the other windows refreshed. It returns false when the user declines, which happens
// before anything is written.
bool frmSetup::SavePilotSetup() {
    const bool allPilots = chkAllPilots->isChecked();
    // No is the preselected answer, and anything other than Yes stops the save.
    if (allPilots && ShowMessage(QStringLiteral("Are you sure you want to change all of the pilot's setups?"),
                                 mbYesNo | mbQuestion | mbDefaultButton2, QStringLiteral("Setup")) != answerYes)
        return false;

    ProgramState& program = program_;
    const QString pilotName = program.CurrentPilotName;
    // Only the fields changed from the record the window showed go over the record
    // as it is on disk now, so what another program stored since survives.
    PilotConfigRecord record = program.CurrentPilotConfig;
    StoreFields(record);
    // The record as loaded and the edited one go in together, since the difference between them is
    // what has to be written.
    SavePilotConfigChanges(pilotName, program.CurrentPilotConfig, record);

    // The details and settings as the file holds them now take only what the user
    // changed, so another program's change to the others stays.
    const ::Pilot openPilot = OpenPilotOfStore(program);
    openPilot.Settings().Refresh();
    PilotDetails details = openPilot.Details();
    // Takes a getter and a setter of PilotDetails and calls the setter just when the box differs
    // from the value loaded by setPilot. If the user edited the phone number alone, Phone is the
    // one field set here.
    const auto takeDetail = [&](QString (PilotDetails::*get)() const, void (PilotDetails::*set)(const QString&),
                                const QString& shown) {
        if (shown != (loadedDetails_.*get)()) (details.*set)(shown);
    };
    takeDetail(&PilotDetails::FullName, &PilotDetails::setFullName, txtDetails[1]->text());
    takeDetail(&PilotDetails::Seniority, &PilotDetails::setSeniority, txtDetails[2]->text());
    takeDetail(&PilotDetails::LicenseNumber, &PilotDetails::setLicenseNumber, txtDetails[3]->text());
    takeDetail(&PilotDetails::CommencedEmployment, &PilotDetails::setCommencedEmployment, txtDetails[4]->text());
    // The line breaks go back to CR LF before the comparison. Otherwise an untouched address of
    // two lines would differ from the loaded one and be written as a change.
    takeDetail(&PilotDetails::Address, &PilotDetails::setAddress,
               txtAddress->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    takeDetail(&PilotDetails::ParentOrGuardian, &PilotDetails::setParentOrGuardian, txtDetails[6]->text());
    takeDetail(&PilotDetails::Phone, &PilotDetails::setPhone, txtDetails[7]->text());
    takeDetail(&PilotDetails::Fax, &PilotDetails::setFax, txtDetails[8]->text());
    takeDetail(&PilotDetails::BaseOrLocation, &PilotDetails::setBaseOrLocation, txtBaseOrLocation->text());
    details.Save();
    PilotSettings settings = openPilot.Settings();
    // An empty selection means the loaded method was not in the list; using that method again
    // makes the test below find no change.
    const int32_t method = cmbDutyCalculationMethod->currentIndex() < 0
                               ? loadedDutyCalculationMethod_
                               : DutyCalculationMethodList().EnumValue(cmbDutyCalculationMethod->currentText());
    if (method != loadedDutyCalculationMethod_) settings.setDutyCalculationMethod(method);
    if (chkDisplayReportCertification->isChecked() != loadedDisplayReportCertification_)
        settings.setDisplayReportCertification(chkDisplayReportCertification->isChecked());
    settings.Save();

    // Reads the merged result back, so the program's current record also holds what others had
    // changed on disk. The copy to all pilots and the window refreshes rely on this and must come
    // after it.
    LoadPilotConfig(pilotName, program.CurrentPilotConfig);
    if (allPilots) ApplySetupToAllPilots(program.CurrentPilotConfig);

    const PilotWindowLinks& links = program_.Links.Pilots;
    // Each link is optional and is called when it has been set.
    if (links.RefreshMainWindowForPilot) links.RefreshMainWindowForPilot();
    if (links.SaveCurrentDay) links.SaveCurrentDay();
    if (links.RefreshSignOnWindow) links.RefreshSignOnWindow();
    return true;
}

// Moves the selection down one row after a title was edited, so that the titles can be typed one
// after another.
void frmSetup::AfterEdit(const Cell& cell, QString& /*NewString*/, bool& /*Cancel*/) {
    RunCommand([&] {
        // The next title below is selected; the last row keeps the selection.
        Lattix& grid = *grdInstructorTitles->grid();
        const int16_t count = grid.Rows().Count();
        // The cell knows its row's id but the selection needs a position, so the rows are
        // searched. With 5 rows, an edit in row 3 selects row 4, and one in row 5 stays there
        // because 6 is cut to 5.
        for (int16_t i = 1; i <= count; ++i) {
            if (grid.Rows().Item(VariantValue(i)).RowIdOf() != cell.RowIdOf()) continue;
            const int16_t next = std::min<int16_t>(static_cast<int16_t>(i + 1), count);
            grid.setSelectedCell(grid.Rows().Item(VariantValue(next)).Cell(cell.ColumnOf()));
            return;
        }
    });
}

// Handles three things for the watched controls: Esc on the tabs closes the window like Cancel,
// leaving a GPS box updates the names, and entering a line box selects its text. Only the Esc key
// is consumed. The focus events are passed on, because the boxes still need them for their own
// handling.
bool frmSetup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == SSTabSetup || watched == SSTabSetup->tabBar()) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == txtGPS1 || watched == txtGPS2)) DefaultGPSNames();
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) SelectAllText(box);
    }
    return QDialog::eventFilter(watched, event);
}

void frmSetup::ShowLogbookTab() { SSTabSetup->setCurrentIndex(kTabLogbook); }

// Shows the dialog and returns once it is closed. The pilot is set before exec, so the details and
// the values they are compared with are in place when the user first sees the window.
void ShowPilotSetup(ProgramState& program, const ::Pilot& objPilot, QWidget* owner) {
    frmSetup window(program, owner);
    window.ShowLogbookTab();
    window.setPilot(objPilot);
    window.exec();
}

// Copies the shared setup from one record to another. What belongs to the pilot alone is left as
// it is in the target, such as the starting hours and their dates, the grand total, the instructor
// titles and the crew group.
void CopySetupFields(const PilotConfigRecord& source, PilotConfigRecord& target) {
    for (int i = 1; i <= 5; ++i) target.setMaxFlightHours(i, source.MaxFlightHours(i));
    for (int i = 1; i <= 4; ++i) target.setMaxDutyHours(i, source.MaxDutyHours(i));
    target.setUsesNonConsecutive(source.UsesNonConsecutive());
    target.setNonConsecutiveDate(source.NonConsecutiveDate());
    target.setFlightTimeDays(source.FlightTimeDays());
    target.setDutyCalculationMethod(source.DutyCalculationMethod());
    target.setGPSUnits(source.GPSUnits());
    target.setGPSName(1, source.GPSName(1));
    target.setGPSName(2, source.GPSName(2));
    target.setCurrencyAdvanceDays(source.CurrencyAdvanceDays());
    target.setLateNightDutyStartTime(source.LateNightDutyStartTime());
    target.setLateNightDutyEndTime(source.LateNightDutyEndTime());
    target.setDefaultAircraft(source.DefaultAircraft());
    target.setCAOSetup(source.CAOSetup());
    target.setBaseOrLocation(source.BaseOrLocation());
    target.setCorrowanExemptionX(source.CorrowanExemptionX());
    target.setFlightRules(source.FlightRules());
    // Type, engine and class are copied for each aircraft, but not its starting hours or their
    // date.
    for (int j = 1; j <= kAircraftCount; ++j) {
        target.setAircraftTypeName(j, source.AircraftTypeName(j));
        target.setTurbine(j, source.Turbine(j));
        target.setMulti(j, source.Multi(j));
    }
    // A 16-bit field without a name of its own.
    QByteArray bytes = target.toBytes();
    // Two bytes replace two, so the record keeps its length. The bytes are taken from the target
    // after the setters above have run, and fromBytes then rebuilds the whole record from them;
    // taken earlier, they would undo the copied fields.
    bytes.replace(kRecordOffset3528, 2, source.toBytes().mid(kRecordOffset3528, 2));
    target = PilotConfigRecord::fromBytes(bytes);
}

// Goes through the pilot files in the data folder and gives each record the setup fields of the
// source. The pilot's name is the file's name without its extension.
void ApplySetupToAllPilots(const PilotConfigRecord& source) {
    const QString pattern = DataFolder() + QStringLiteral("*.60D");
    // Each round asks for the nth match again, starting at 1, until an empty name ends the loop.
    // This counts on the set of files staying the same meanwhile.
    for (int n = 1;; ++n) {
        const QString fileName = GetNthFileMatch(n, pattern);
        if (fileName.isEmpty()) break;
        const QString pilotName = RemoveExtension(fileName);
        PilotConfigRecord read;
        LoadPilotConfig(pilotName, read);
        // The record as read is kept unchanged beside the copy, since SavePilotConfigChanges needs
        // both to find which fields the copying altered.
        PilotConfigRecord record = read;
        CopySetupFields(source, record);
        SavePilotConfigChanges(pilotName, read, record);
    }
}
