#pragma once
// The main window: one pilot's entry for the working date. A toolbar and menus of
// commands, the date picker and three panels, and two pages: "Day Hours" (the day's
// duty, flight, night, instrument and recency figures) and "Logbook" (the month's
// flights in a Lattix grid). Nearly every command first stores the shown day
// (EndEditAndSaveDay) and stops when the entry is refused.
#include "DayHoursFigures.h"
#include "DayHoursRecord.h"
#include "Pilot.h"
#include "PilotConfig.h"
#include "PilotSummaryTotals.h"
#include "SummaryItemSetups.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

class Aircraft;
class frmAbout;
class DayRecord;
struct DayEntrySession;
class FormRestore;
class LattixWidget;
class LogbookGrid;
struct LogbookDayTotals;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class RankedRegistryList;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The window joins the session as its main window until it is destroyed.
    explicit frmMain(DayEntrySession& session, QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- Public members

    // The day entry's state this window shows and edits.
    DayEntrySession& Session() const { return session_; }

    // The open pilot (bound by LoadPilot).
    const ::Pilot& Pilot() const { return pilot_; }
    // The logbook grid holds edits not yet saved.
    bool GridEdited() const { return gridEdited_; }
    void setGridEdited(bool value) { gridEdited_ = value; }
    // One duty time (period 1..2, onOff 1 sign-on / 2 sign-off) as hhmm; any other
    // index raises error 9.
    int16_t Duties(int period, int onOff) const;
    void setDuties(int period, int onOff, int16_t hhmm);
    // Shows the duty times in the four duty boxes again; the value is not used.
    void setSelectedDuty(int16_t value);
    // Copies the four duty boxes into Duties.
    void StoreDuties();
    void cmbAircraft_Click();
    void pfrmAircraftQuickEntry_NewAircraft(const std::shared_ptr<Aircraft>& objAircraft);
    std::shared_ptr<Aircraft> QuickEntryAircraft() const { return quickEntryAircraft_; }
    // The logbook page's grid or the first sign-on box takes the focus, by the current page.
    void SetControlFocus();
    // Binds the window to a pilot: placement and recent-entry lists per pilot, the
    // logbook, and the archive command by the administrator's password.
    void LoadPilot(const QString& strPilotName, double dtDate);
    // The logbook grid's state and handlers (LogbookGrid.h).
    LogbookGrid& Logbook() { return *logbook_; }

    // ---- Common commands

    // Ends the grid's edit and stores the shown day; False when the entry was refused.
    bool EndEditAndSaveDay();
    void PrintCurrentTabReport();
    void ShowSummaryOfExperience();
    // True when the working date is on or after the past-experience reference date,
    // or the user chooses to go on.
    bool SummaryDateCheck(double dtDate);
    void ShowPilotCurrency();
    void ShowPilotList();
    void PrintReport(int16_t report);
    // The text of a total label changed: its sign decides red or black.
    void lblTotal_Change(int index);

    // ---- Commands of the menus, toolbar and panels

    void Toolbar_ButtonClick(const QString& key);
    void Toolbar_ButtonMenuClick(const QString& text);
    void mnuDayHours_Click();
    void mnuLogbook_Click();
    void mnuUndo_Click();
    void mnuLogbookClearRegistryLists_Click();
    void mnuAircraft_Click();
    void mnuArchive_Click();
    void mnuNextRecord_Click();
    void mnuPreviousRecord_Click();
    void pnlPilotName_DblClick();
    void pnlLastEntry_DblClick();
    void pnlDateToday_DblClick();
    // A date the user chose in the picker.
    void dtpWorkingDate_Change();

    // ---- Day Hours page

    // Night-vision-goggle hours as the focus leaves their box: False (after the
    // message) when above 24 hours; else the box shows them as "00.0".
    bool ValidateNightVisionGogglesHours();
    void ShowDuties();
    void ShowInstrumentTime();
    void ShowDutyLabels();

    // ---- The page as data (DayHoursTab.cpp)

    // What the page's boxes and ticks hold; the duty times as StoreDuties last copied them.
    DayHoursFigures readDayHours() const;
    // Writes the figures into the page, the change handlers standing aside, and the
    // day's duty hours beside the duty times.
    void showDayHours(const DayHoursFigures& figures, double dutyHours);
    // A stored record on the page, with the date's sectors and these remarks; the
    // page as filled becomes the day as shown.
    void ShowStoredDay(const DayRecord& record, const QString& remarks);
    // The day the page was last filled from, or last stored (DayHoursRecord.h).
    const DayAsShown& AsShown() const { return asShown_; }
    void setAsShown(const DayAsShown& day) { asShown_ = day; }
    // The page back to the day as shown, the remarks as typed (Edit > Undo).
    void ShowDayAsShownAgain();
    // The logbook's day totals into the four hours boxes, as typed (their handlers run).
    void showLogbookDayTotals(const LogbookDayTotals& totals);
    // A refused day: its message, then its page and the box to correct.
    void showRefusal(const DayRefusal& refusal);
    // Total label k and its colour by sign.
    void setTotal(int k, const QString& text);

    // The toolbar button of a key ("New", "Open" … "Right"), or null.
    QAction* ToolbarButton(const QString& key) const { return toolbarButtons_.value(key); }
    QToolButton* PrintButton() const { return printButton_; }
    QMenu* PrintDropDown() const { return printDropDown_; }

    // File > Reports, one entry per pilot report.
    const QList<QAction*>& ReportMenuItems() const { return mnuReport; }

    // ---- What the day entry shows (DayHoursTab.cpp, frmMain.cpp)

    void ShowWorkDateInPicker(double date);
    void ShowTodayPanel();
    // The "Last Entry" panel.
    void ShowLastEntry(double date);
    void ShowPilotPanel(const ::Pilot& pilot);
    void ShowSummaryTotals(const ::Pilot& pilot, const PilotSummaryTotals& totals);
    void ShowConsecutiveDays(double date, const PilotConfigRecord& config);
    void ShowGpsCaptions(const PilotConfigRecord& config);
    void ShowConsecutiveDayLabels(bool usesNonConsecutive);
    void ShowSecondGpsBoxes(bool visible);
    void ShowSummaryTitles(const SummaryItemSetups& items, int gpsUnits);
    void ShowRemainingTotalsVisibility(const SummaryItemSetups& items);
    // The sectors frame's title, enabled under the Part IV scheme only.
    void ShowSectorsFrame(const QString& title, bool enabled);
    void ShowSetupCommand(bool visible);
    // The aircraft combo for the pilot's configured aircraft (FlightSplit.h).
    void FillAircraftCombo(const PilotConfigRecord& config);
    // Before a day is stored: the flight-time box holds the day's total (FlightSplit.h).
    void StoreFlightSplit();
    // Ends the logbook grid's in-place edit.
    void EndGridEdit();
    // The logbook page with the grid focused as its own focus handling does.
    void ShowLogbookPage();
    // The grid's right-click menu at a global point; Delete Entry enabled as given.
    void ShowLogbookPopup(const QPoint& globalPoint, bool canDelete);
    // The start-up layout of the edition Tallowby.
    void ApplyEditionLayout();

    // The recent grid texts of the open pilot (made by LoadPilot).
    std::unique_ptr<RankedRegistryList> DetailsList;
    std::unique_ptr<RankedRegistryList> PilotInCommandList;
    std::unique_ptr<RankedRegistryList> OtherPilotOrCrewList;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Controls (named as on the window; each is also its objectName)

    QToolBar* Toolbar = nullptr;
    QLabel* lblWorkingDate = nullptr;
    QDateEdit* dtpWorkingDate = nullptr;
    QLabel* pnlLastEntry = nullptr;
    QLabel* pnlDateToday = nullptr;
    QLabel* pnlPilotName = nullptr;
    QTabWidget* tabMain = nullptr;
    LattixWidget* grdLogbook = nullptr;
    QPushButton* cmdLogbookAdd = nullptr;
    QPushButton* cmdLogbookDelete = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSave_As = nullptr;
    QAction* mnuChangePassword = nullptr;
    QAction* mnuFileDataExport = nullptr;
    QAction* mnuFileDataExportSep = nullptr;
    QMenu* mnuReports = nullptr;
    // File > Reports, filled at start-up (element 1 is the designed one).
    QList<QAction*> mnuReport;
    QAction* mnuFilePrinterSetup = nullptr;
    QAction* mnuSep4 = nullptr;
    QAction* mnuArchive = nullptr;
    QAction* mnuFileEmailTimes = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuLogbookSep1 = nullptr;
    QAction* mnuDayHours = nullptr;
    QAction* mnuLogbook = nullptr;
    QAction* mnuLogbookClearRegistryLists = nullptr;
    QAction* mnuPastExperience = nullptr;
    QAction* mnuAircraft = nullptr;
    QAction* mnuSetup = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuNextRecord = nullptr;
    QAction* mnuPreviousRecord = nullptr;
    QAction* mnuSummaryOfExperience = nullptr;
    QAction* mnuList = nullptr;
    QAction* mnuGraph = nullptr;
    QAction* mnuCheckCaptains = nullptr;
    QAction* mnuPilotCurrency = nullptr;
    QAction* mnuAircraftChk = nullptr;
    QAction* mnuSignOn = nullptr;
    QAction* mnuLastEntry = nullptr;
    QAction* mnuTodaysEntry = nullptr;
    QAction* mnuRefresh = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuContents = nullptr;
    QAction* mnuSearchforHelp = nullptr;
    QAction* mnuAboutorv = nullptr;
    // The grid's right-click menu (not on the menu bar).
    QMenu* mnuLogbookPopup = nullptr;
    QAction* mnuLogbookPopupAddEntry = nullptr;
    QAction* mnuLogbookPopupDeleteEntry = nullptr;
    QAction* mnuLogbookPopupPrint = nullptr;
    QAction* mnuLogbookPopupRefresh = nullptr;

    // Day Hours page. mskEntry: 0..3 duty times, 4 (hidden), 5 flight, 6 instrument
    // flight or simulator, 7 night flight, 8 night take-offs, 9 night landings.
    QGroupBox* fraDuty = nullptr;
    QGroupBox* fraFlightTimes = nullptr;
    QGroupBox* fraNightFlight = nullptr;
    QGroupBox* fraSectors = nullptr;
    QGroupBox* fraInstrumentSimulator = nullptr;
    QGroupBox* fraInstrumentChecks = nullptr;
    QGroupBox* fraVkMandatoryRecencyRequirements = nullptr;
    QGroupBox* fraVkPreferableRecencyRequirements = nullptr;
    QGroupBox* fraVkNightVisionGoggles = nullptr;
    std::array<QLineEdit*, 10> mskEntry{};
    QLineEdit* mskInstrumentGround = nullptr;
    QLineEdit* mskSectorsDay = nullptr;
    QLineEdit* mskNightVisionGogglesHours = nullptr;
    QLineEdit* mskNightVisionGogglesTakeoffs = nullptr;
    QLineEdit* mskNightVisionGogglesLandings = nullptr;
    QComboBox* cmbAircraft = nullptr;
    QComboBox* cmbDuty = nullptr;
    // chkInstr: 0 ILS, 1 VOR, 2 NDB, 3 DGA, 4 and 5 the GPS units.
    std::array<QCheckBox*, 6> chkInstr{};
    QCheckBox* chkIFCheck = nullptr;
    QCheckBox* chkILS = nullptr;
    QCheckBox* chkLLZ = nullptr;
    QCheckBox* chkVOR = nullptr;
    QCheckBox* chkNDB = nullptr;
    QCheckBox* chkDGA = nullptr;
    QCheckBox* chkRNAV = nullptr;
    QCheckBox* chkEPIC = nullptr;
    QCheckBox* chkTNL = nullptr;
    QCheckBox* chkUNS = nullptr;
    QCheckBox* chkSPIFR = nullptr;
    QCheckBox* chkAutoHover = nullptr;
    QCheckBox* chkNightApp = nullptr;
    QCheckBox* chkLandWinch = nullptr;
    QCheckBox* chkWaterWinch = nullptr;
    QCheckBox* chkBAMBI = nullptr;
    QCheckBox* chkNightVisionGogglesNightWinch = nullptr;
    QCheckBox* chkNightVisionGogglesCapabilityCheckFlight = nullptr;
    // lblTotal(k) shows summary position k (0: the day's duty hours).
    std::array<QLabel*, 29> lblTotal{};
    // Titles and row labels by their index; unused indexes stay null.
    std::array<QLabel*, 36> lblName{};
    std::array<QLabel*, 2> lblConsecDay{};
    QLabel* lblInstrumentTime = nullptr;
    QLabel* lblInstrumentGroundTotal = nullptr;
    QLabel* lblInstrumentTimeTotal = nullptr;
    QLabel* lblInstrumentFlightOrSimTotalLabel = nullptr;
    QLabel* lblInstrumentTimeTotalTitle = nullptr;
    QLabel* lblSectorsTotalTitle1 = nullptr;
    QLabel* lblSectorsTotal1 = nullptr;
    QLabel* lblGPSnpa = nullptr;
    QLabel* lblShiftType = nullptr;
    QLabel* lblDutyNumber = nullptr;
    QLabel* lblRemarks = nullptr;
    QLineEdit* txtRemarks = nullptr;

    void Form_Load();
    void nameUnnamedControls();
    // File > Reports and the toolbar's Print drop-down, one entry per pilot report.
    void FillReportsMenu();
    void TickVorWithIls(int index);
    void buildMenus();
    void buildToolbar();
    void buildDateRow(QWidget* parent);
    QWidget* buildDayHoursPage();
    QWidget* buildLogbookPage();
    void connectDayHoursHandlers();
    QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                         void (frmMain::*handler)());
    QAction* addToolbarButton(const QString& key, const QString& toolTip, const QString& image);
    bool handlePreviewKey(QObject* watched, QKeyEvent* event);

    // Day Hours handlers.
    void dayFlagChanged();
    void approachTicked(QCheckBox* box, std::initializer_list<QCheckBox*> alsoTick);
    void mskEntry_Change(int index);
    void chkInstr_Click(int index);
    void chkNightVisionGogglesCapabilityCheckFlight_Click();
    QLineEdit* entryBox(EntryBox box) const;

    DayEntrySession& session_;
    ::Pilot pilot_;
    bool gridEdited_ = false;
    std::array<int16_t, 4> duties_{};
    DayAsShown asShown_;
    std::shared_ptr<Aircraft> quickEntryAircraft_;
    std::unique_ptr<LogbookGrid> logbook_;
    FormRestore* formRestore_ = nullptr;
    QMap<QString, QAction*> toolbarButtons_;
    QToolButton* printButton_ = nullptr;
    QMenu* printDropDown_ = nullptr;
    // Help > About's window while it is open.
    QPointer<frmAbout> about_;
};

// Lets the shell's pilot windows open and create pilots and store the shown day.
void InstallMainWindowLinks(DayEntrySession& session);

// The value of an entry box: the number its text starts with, 0 when none.
double BoxValue(const QLineEdit* box);
// Back colour &HE0E0E0 and disabled.
void GreyEntryBox(QLineEdit* box);
