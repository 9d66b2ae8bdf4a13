/*
 * Builds the main window of a pilot's day-entry and logbook program and turns menu, toolbar,
 * button, key and date-picker input into commands on one shared DayEntrySession. Handlers run
 * their work inside RunCommand, and a command that leaves or prints the shown day typically goes
 * through EndEditAndSaveDay first and stops when that returns false. The constructor builds the
 * widgets, then connects signals, registers the window in the session and ends with Form_Load;
 * LoadPilot later brings in a pilot with that pilot's lists and window placement. An
 * application-wide event filter adds Enter navigation, panel double clicks and the work done when
 * an entry box gains or loses the focus.
 */
#include "frmMain.h"

#include "CheckedInt.h"
#include "CommandGuard.h"
#include "CommonDialogs.h"
#include "DateEditFit.h"
#include "DateSerial.h"
#include "DayEntry.h"
#include "DaySave.h"
#include "FlightSplit.h"
#include "GridHelpers.h"
#include "LateNights.h"
#include "LattixWidget.h"
#include "LogbookGrid.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotFiles.h"
#include "PostSaveChecks.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "RegistryList.h"
#include "Security.h"
#include "SignOn.h"
#include "TextHelpers.h"
#include "ToolWindows.h"
#include "TypableDateEdit.h"
#include "VbFormat.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"
#include "frmAbout.h"
#include "frmAircraft.h"
#include "frmNewPilot.h"
#include "frmSecurity.h"  // Security.h needs the whole dialog class
#include "frmSetup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used in the window title, the message boxes and the About item. Form_Load and ApplyEditionLayout
// both set it as the title, replacing the one the constructor starts with.
const QString kEditionName = QStringLiteral("Tallowby");
// These indices must match the order of the addTab calls in the constructor. Hiding a tab does not
// renumber the others, so the Logbook stays 1 while the Day Hours tab is out of the strip.
constexpr int kDayHoursTab = 0;
constexpr int kLogbookTab = 1;

// Form sizes are reckoned in twips.
int Pixels(int twips) { return twips / kTwipsPerPixel; }

// Turns a plain literal into the QString used for object names and toolbar keys. The bytes are
// read as Latin-1, not UTF-8, so keep these names to ASCII.
QString Key(const char* text) { return QString::fromLatin1(text); }

// A button whose access key (Alt+A) clicks it at once, as a mouse click does. Qt's
// own button takes the focus and clicks a tenth of a second later, so the keys typed
// straight after the access key went to the button and were lost, not to the grid
// cell that the click puts the focus in.
class AccessKeyButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // A disabled button, or an access key shared by several widgets (an ambiguous shortcut), falls
    // through to Qt's own handling, as do events of other types.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut && isEnabled() && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            // The focus must move before the click: the box being left then gets its FocusOut,
            // which may store its value, before the command runs. After the click it would be too
            // late as well, since it would take the focus back from the grid cell that the command
            // chose.
            setFocus(Qt::ShortcutFocusReason);
            click();
            return true;
        }
        return QPushButton::event(event);
    }
};

}  // namespace

// Fills the callbacks through which the pilot windows reach the main window and its days. The
// lambdas hold the session by reference, so it must outlive their use. They look up the window
// through the session at call time instead of capturing it, so they follow whichever window is
// registered then.
void InstallMainWindowLinks(DayEntrySession& session) {
    PilotWindowLinks& links = session.Program.Links.Pilots;
    links.CreatePilot = [&session](QString& pilotName, const QString& crewGroupName, double startDate,
                                   bool bFromPilotList) {
        return CreatePilot(session, pilotName, crewGroupName, startDate, bFromPilotList);
    };
    links.OpenPilot = [&session](const QString& path, const QString& pilotName, bool bAlreadyLoggedIn) {
        return OpenPilot(session, path, pilotName, bAlreadyLoggedIn);
    };
    links.ShowMainWindowModeless = [&session] {
        // The destructor sets session.Window to null, so this link can be called when there is no
        // window; it then does nothing.
        if (frmMain* window = session.Window) {
            window->show();
            window->SetControlFocus();
        }
    };
    links.EndEditAndSaveDay = [&session] { return session.RequireWindow().EndEditAndSaveDay(); };
    links.ClosePilotDays = [&session] { ClosePilotDays(session.CurrentDays); };
    // After a setup is saved: the logbook's headings carry the instructor titles it may have changed.
    links.RefreshMainWindowForPilot = [&session] {
        RefreshMainWindowForPilot(session);
        LogbookRefresh(session.RequireWindow());
    };
    links.SaveCurrentDay = [&session] { return SaveCurrentDay(session); };
    links.RefreshSignOnWindow = [&session] { RefreshSignOnWindowForWorkingDate(session); };
}

// The order of the steps matters. Menus, toolbar and pages come first because the later steps use
// the pointers they set. The session entry, day reload hook and links come next, and Form_Load
// runs last because it touches toolbar buttons, menu items, both tabs and the date picker.
frmMain::frmMain(DayEntrySession& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Stratavane"));
    // Fixed single border without a maximise box until the edition layout makes it sizable.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Pixels divides whole numbers and drops any remainder. At 15 twips to the pixel, the ratio of
    // a 96 dpi screen, this gives 781 by 481.
    resize(Pixels(11715), Pixels(7215));

    buildMenus();
    buildToolbar();
    auto* central = new QWidget(this);
    // The layout has to be on the central widget before buildDateRow runs, because that method
    // fetches it from its parent. The date row is added first and the tabs after it, which puts
    // the row on top.
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    buildDateRow(central);
    tabMain = new QTabWidget(central);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(buildDayHoursPage(), QStringLiteral("Day Hours"));
    tabMain->addTab(buildLogbookPage(), QStringLiteral("Logbook"));
    layout->addWidget(tabMain, 1);
    setCentralWidget(central);
    // Has to wait until buildLogbookPage has set grdLogbook, as the pointer is handed over here.
    logbook_ = std::make_unique<LogbookGrid>(*this, grdLogbook);

    // The page changes by a click or by code (a refused entry shows its page): the focus follows.
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int index) {
        // The start-up layout keeps the Day Hours tab out of the strip; while its page shows, the strip names it.
        tabMain->setTabVisible(kDayHoursTab, index == kDayHoursTab);
        RunCommand([this] { SetControlFocus(); });
    });
    // Code that only wants to show a date goes through ShowWorkDateInPicker, which blocks this
    // signal; a date the user picks or types arrives here and moves the session to that day.
    connect(dtpWorkingDate, &QDateEdit::dateChanged, this, [this] { dtpWorkingDate_Change(); });
    connectDayHoursHandlers();
    nameUnnamedControls();

    // Registered before Form_Load runs and before any link can be called, because the links reach
    // the window through this pointer.
    session_.Window = this;
    InstallDayReloadHook();
    InstallMainWindowLinks(session_);
    // Installed on the application, the filter sees the events of every object in the main thread,
    // including other windows. That is why eventFilter and handlePreviewKey check whose event they
    // were given.
    qApp->installEventFilter(this);
    Form_Load();
}

// The filter goes first: Qt destroys the child widgets only after this body and the members are
// gone, and their last events must not reach a half-destroyed window.
frmMain::~frmMain() {
    qApp->removeEventFilter(this);
    // The placement object is a child of the window and Qt deletes children in the base class
    // destructor, so it is still alive here. The test covers a window whose Form_Load did not get
    // as far as creating it.
    if (formRestore_) formRestore_->Save();
    // If another window has registered itself in the meantime, its pointer and its reload hook
    // must be left in place.
    if (session_.Window == this) {
        session_.Window = nullptr;
        SetDayReloadHook({});
    }
}

// Sets the start-up state on top of what the build methods made. The tab signal is already
// connected, so the switch to the Logbook page below also runs SetControlFocus through the
// currentChanged handler.
void frmMain::Form_Load() {
    setWindowTitle(kEditionName);
    // Sectors stand beside the night flights (the page's layout places them so).
    fraSectors->setVisible(true);
    // The width is changed before centring, so that the position is worked out from the final
    // size.
    resize(Pixels(11805), height());
    CentreForm(this);
    SetControlFocus();
    mnuList->setText(QStringLiteral("Pilot List"));
    ToolbarButton(Key("PilotList"))->setToolTip(QStringLiteral("Pilot List"));
    tabMain->setTabVisible(kDayHoursTab, false);
    for (QAction* item : {mnuGraph, mnuPilotCurrency, mnuAircraftChk, mnuSignOn}) item->setVisible(false);
    tabMain->setCurrentIndex(kLogbookTab);
    mnuAboutorv->setText(QStringLiteral("About ") + kEditionName);
    // The buttons are hidden, not removed: they stay in the toolbar's key table, so ToolbarButton
    // still finds them, as ApplyEditionLayout does when it changes the AircraftCheck tool tip.
    for (const char* key :
         {"Graph", "EarliestSignOn", "LateNight", "PilotCurrency", "AircraftCheck", "Remarks", "RefreshDivider"})
        ToolbarButton(Key(key))->setVisible(false);
    formRestore_ = new FormRestore;
    // Being a child makes the window the owner. The destructor relies on this and saves through
    // the object without deleting it.
    formRestore_->setParent(this);
    formRestore_->Initialize(this, QStringLiteral("Orv"), true, {}, true);
    txtRemarks->setMaxLength(80);
    dtpWorkingDate->setDisplayFormat(GetShortDateFormat());
    // Must follow setDisplayFormat, because the fitting goes by the format the control has at that
    // moment.
    FitDateEditToFormat(dtpWorkingDate);
}

// Tests and the placement store find each control by its name on the window.
void frmMain::nameUnnamedControls() {
    const std::pair<QObject*, const char*> controls[] = {
        {lblWorkingDate, "lblWorkingDate"},
        {cmdLogbookAdd, "cmdLogbookAdd"},
        {cmdLogbookDelete, "cmdLogbookDelete"},
        {fraVkMandatoryRecencyRequirements, "fraVkMandatoryRecencyRequirements"},
        {fraVkPreferableRecencyRequirements, "fraVkPreferableRecencyRequirements"},
        {fraVkNightVisionGoggles, "fraVkNightVisionGoggles"},
        {lblInstrumentFlightOrSimTotalLabel, "lblInstrumentFlightOrSimTotalLabel"},
        {lblInstrumentTimeTotalTitle, "lblInstrumentTimeTotalTitle"},
        {lblShiftType, "lblShiftType"},
        {lblDutyNumber, "lblDutyNumber"},
        {lblRemarks, "lblRemarks"}};
    // A null control or one that already has a name is skipped, so a name given where the control
    // is built wins over this table. The table must run after the pages are built, or the pointers
    // would not be set yet.
    for (const auto& [control, name] : controls)
        if (control && control->objectName().isEmpty()) control->setObjectName(Key(name));
}

// ---- Menus and toolbar

QAction* frmMain::addMenuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                              void (frmMain::*handler)()) {
    // The window is the parent, not the menu: QMenu::addAction(QAction*) does not take ownership,
    // so the item lives as long as the window even if it is taken out of its menu.
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    if (!shortcut.isEmpty()) item->setShortcut(shortcut);
    menu->addAction(item);
    // With a null handler the item is returned unconnected. buildMenus then attaches a lambda to
    // it, or, for the first Report item, leaves the connecting to FillReportsMenu.
    if (handler)
        connect(item, &QAction::triggered, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    return item;
}

// Creates the items and ties them to commands through three small helpers: saved() stores the day
// and goes on only if that worked, plain() runs the command directly, and onTrigger() connects the
// result. Choosing the helper decides whether unsaved input is stored first, so pick it
// deliberately for a new item.
void frmMain::buildMenus() {
    // Commands that store the shown day first do nothing more when it is refused.
    auto saved = [this](auto command) {
        // The command is copied into the returned slot, since the slot outlives this method. Store
        // and command share one RunCommand call, so a store that does not finish also keeps the
        // command from starting.
        return [this, command] {
            RunCommand([this, command] {
                if (EndEditAndSaveDay()) command();
            });
        };
    };
    // Adds no RunCommand of its own; the slot passed in has to bring it, as those from saved() and
    // plain() do.
    auto onTrigger = [this](QAction* item, auto command) { connect(item, &QAction::triggered, this, command); };
    auto plain = [](auto command) { return [command] { RunCommand(command); }; };

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(Key("mnuFile"));
    mnuNew = addMenuItem(mnuFile, Key("mnuNew"), QStringLiteral("&New"), {}, nullptr);
    // The administrator log-in is asked for only after the day has been stored, and the new-pilot
    // window opens only when the log-in succeeds.
    onTrigger(mnuNew, saved([this] {
                  if (AdminLogIn()) ShowNewPilot(session_.Program, this);
              }));
    mnuOpen =
        addMenuItem(mnuFile, Key("mnuOpen"), QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), nullptr);
    onTrigger(mnuOpen, saved([this] { OpenPilotFile(session_.Program, this); }));
    mnuSave =
        addMenuItem(mnuFile, Key("mnuSave"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), nullptr);
    onTrigger(mnuSave, plain([this] { EndEditAndSaveDay(); }));
    mnuSave_As = addMenuItem(mnuFile, Key("mnuSave_As"), QStringLiteral("Save &As"), {}, nullptr);
    onTrigger(mnuSave_As, saved([this] { SavePilotAs(session_.Program); }));
    mnuFile->addSeparator();
    mnuChangePassword = addMenuItem(mnuFile, Key("mnuChangePassword"), QStringLiteral("Change Password"), {}, nullptr);
    onTrigger(mnuChangePassword,
              plain([this] { ChangePassword(session_.Program, session_.Program.CurrentPilotName); }));
    mnuFileDataExportSep = mnuFile->addSeparator();
    mnuFileDataExport = addMenuItem(mnuFile, Key("mnuFileDataExport"), QStringLiteral("Export Data"), {}, nullptr);
    onTrigger(mnuFileDataExport, plain([this] { ShowDataExport(session_.Program.Links.Features, *this, Pilot()); }));
    mnuFileDataExportSep->setVisible(false);
    mnuFileDataExport->setVisible(false);
    mnuFile->addSeparator();
    mnuReports = mnuFile->addMenu(QStringLiteral("Reports"));
    mnuReports->setObjectName(Key("mnuReports"));
    // A submenu and the action that represents it in its parent menu are two separate objects.
    // Both get the name, so a lookup by name works for either type.
    mnuReports->menuAction()->setObjectName(Key("mnuReports"));
    // One item serves as the model: FillReportsMenu passes it to FillMenuFromList and replaces
    // this list with the one it gets back. The list must therefore never be empty before that
    // call.
    mnuReport = {addMenuItem(mnuReports, Key("mnuReport"), QStringLiteral("Report"), {}, nullptr)};
    mnuFilePrinterSetup =
        addMenuItem(mnuFile, Key("mnuFilePrinterSetup"), QStringLiteral("Printer Setup"), {}, nullptr);
    onTrigger(mnuFilePrinterSetup, plain([this] { ShowPrinterDialog(this); }));
    mnuSep4 = mnuFile->addSeparator();
    mnuArchive = addMenuItem(mnuFile, Key("mnuArchive"), QStringLiteral("Archive / Transfer Data"), {},
                             &frmMain::mnuArchive_Click);
    mnuFileEmailTimes = addMenuItem(mnuFile, Key("mnuFileEmailTimes"), QStringLiteral("Email Times"), {}, nullptr);
    onTrigger(mnuFileEmailTimes,
              plain([this] { ShowEmailPackage(session_.Program.Links.Features, *this, Pilot(), DataFolder()); }));
    mnuFileEmailTimes->setVisible(false);
    mnuFile->addSeparator();
    mnuExit = addMenuItem(mnuFile, Key("mnuExit"), QStringLiteral("E&xit"), {}, nullptr);
    // close() leads to closeEvent, which stores the day and may refuse. That method guards its own
    // steps, so no RunCommand is needed here.
    onTrigger(mnuExit, [this] { close(); });

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(Key("mnuEdit"));
    mnuUndo = addMenuItem(mnuEdit, Key("mnuUndo"), QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                          &frmMain::mnuUndo_Click);
    mnuLogbookSep1 = mnuEdit->addSeparator();
    mnuLogbookSep1->setVisible(false);
    mnuDayHours = addMenuItem(mnuEdit, Key("mnuDayHours"), QStringLiteral("Day Hours"),
                              QKeySequence(Qt::CTRL | Qt::Key_D), &frmMain::mnuDayHours_Click);
    mnuDayHours->setVisible(false);
    mnuLogbook = addMenuItem(mnuEdit, Key("mnuLogbook"), QStringLiteral("Logbook"), QKeySequence(Qt::CTRL | Qt::Key_L),
                             &frmMain::mnuLogbook_Click);
    mnuLogbook->setVisible(false);
    mnuEdit->addSeparator();
    mnuLogbookClearRegistryLists =
        addMenuItem(mnuEdit, Key("mnuLogbookClearRegistryLists"), QStringLiteral("Clear Details/Route List"), {},
                    &frmMain::mnuLogbookClearRegistryLists_Click);
    mnuPastExperience = addMenuItem(mnuEdit, Key("mnuPastExperience"), QStringLiteral("Past Experience"), {}, nullptr);
    onTrigger(mnuPastExperience, saved([this] {
                  ShowPastExperience(session_.Program.Links.Features, *this, Pilot(), session_.CurrentWorkDate);
              }));
    mnuAircraft = addMenuItem(mnuEdit, Key("mnuAircraft"), QStringLiteral("Aircraft"), {}, &frmMain::mnuAircraft_Click);
    mnuSetup = addMenuItem(mnuEdit, Key("mnuSetup"), QStringLiteral("&Setup"), {}, nullptr);
    onTrigger(mnuSetup, saved([this] { ShowPilotSetup(session_.Program, Pilot(), this); }));

    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(Key("mnuView"));
    mnuNextRecord = addMenuItem(mnuView, Key("mnuNextRecord"), QStringLiteral("&Next Record"),
                                QKeySequence(Qt::CTRL | Qt::Key_N), &frmMain::mnuNextRecord_Click);
    mnuPreviousRecord = addMenuItem(mnuView, Key("mnuPreviousRecord"), QStringLiteral("&Previous Record"),
                                    QKeySequence(Qt::CTRL | Qt::Key_B), &frmMain::mnuPreviousRecord_Click);
    mnuView->addSeparator();
    mnuSummaryOfExperience =
        addMenuItem(mnuView, Key("mnuSummaryOfExperience"), QStringLiteral("Summary of Experience"), {}, nullptr);
    onTrigger(mnuSummaryOfExperience, saved([this] { ShowSummaryOfExperience(); }));
    mnuList = addMenuItem(mnuView, Key("mnuList"), QStringLiteral("Pilot &Summary"), {}, &frmMain::ShowPilotList);
    mnuGraph =
        addMenuItem(mnuView, Key("mnuGraph"), QStringLiteral("&Graph"), QKeySequence(Qt::CTRL | Qt::Key_G), nullptr);
    onTrigger(mnuGraph,
              saved([this] { ShowGraph(session_.Program.Links.Features, Pilot(), session_.CurrentWorkDate); }));
    mnuCheckCaptains = addMenuItem(mnuView, Key("mnuCheckCaptains"), QStringLiteral("Check Captains"),
                                   QKeySequence(Qt::CTRL | Qt::Key_H), nullptr);
    onTrigger(mnuCheckCaptains, plain([this] { ToggleCheckCaptains(session_.Program.Links.Features, *this); }));
    mnuCheckCaptains->setVisible(false);
    mnuPilotCurrency = addMenuItem(mnuView, Key("mnuPilotCurrency"), QStringLiteral("Pilot &Currency"),
                                   QKeySequence(Qt::CTRL | Qt::Key_C), nullptr);
    onTrigger(mnuPilotCurrency, saved([this] { ShowPilotCurrency(); }));
    mnuAircraftChk = addMenuItem(mnuView, Key("mnuAircraftChk"), QStringLiteral("Aircraft Currency"),
                                 QKeySequence(Qt::CTRL | Qt::Key_A), nullptr);
    onTrigger(mnuAircraftChk, saved([this] { ShowAircraftCheck(session_.Program.Links.Features, *this); }));
    mnuSignOn = addMenuItem(mnuView, Key("mnuSignOn"), QStringLiteral("&Earliest Sign On"),
                            QKeySequence(Qt::CTRL | Qt::Key_E), nullptr);
    onTrigger(mnuSignOn, saved([this] { ToggleEarliestSignOn(session_); }));
    mnuView->addSeparator();
    mnuLastEntry = addMenuItem(mnuView, Key("mnuLastEntry"), QStringLiteral("&Last Entry"), {}, nullptr);
    onTrigger(mnuLastEntry, plain([this] { GoToLastEntry(session_); }));
    mnuTodaysEntry = addMenuItem(mnuView, Key("mnuTodaysEntry"), QStringLiteral("&Today's Entry"), {}, nullptr);
    onTrigger(mnuTodaysEntry, plain([this] { GoToToday(session_); }));
    mnuView->addSeparator();
    mnuRefresh = addMenuItem(mnuView, Key("mnuRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F5), nullptr);
    // Refresh does the same as Save: it ends the grid edit and stores the day. The result can be
    // dropped because nothing follows that depends on it.
    onTrigger(mnuRefresh, plain([this] { EndEditAndSaveDay(); }));

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(Key("mnuHelp"));
    mnuContents =
        addMenuItem(mnuHelp, Key("mnuContents"), QStringLiteral("Contents"), QKeySequence(Qt::Key_F1), nullptr);
    onTrigger(mnuContents, plain([this] { ShowHelp(this, false); }));
    mnuSearchforHelp =
        addMenuItem(mnuHelp, Key("mnuSearchforHelp"), QStringLiteral("Search For Help On..."), {}, nullptr);
    onTrigger(mnuSearchforHelp, plain([this] { ShowHelp(this, true); }));
    mnuHelp->addSeparator();
    mnuAboutorv = addMenuItem(mnuHelp, Key("mnuAboutorv"), QStringLiteral("About Stratavane"), {}, nullptr);
    onTrigger(mnuAboutorv, plain([this] { ShowAboutWindow(about_); }));

    // Belongs to the window but not to the menu bar; ShowLogbookPopup opens it at a given point
    // and sets whether Delete Entry is enabled.
    mnuLogbookPopup = new QMenu(QStringLiteral("mnuLogbookPopup"), this);
    mnuLogbookPopup->setObjectName(Key("mnuLogbookPopup"));
    mnuLogbookPopupAddEntry =
        addMenuItem(mnuLogbookPopup, Key("mnuLogbookPopupAddEntry"), QStringLiteral("Add Entry"), {}, nullptr);
    onTrigger(mnuLogbookPopupAddEntry, plain([this] { LogbookAddEntry(*this); }));
    mnuLogbookPopupDeleteEntry =
        addMenuItem(mnuLogbookPopup, Key("mnuLogbookPopupDeleteEntry"), QStringLiteral("Delete Entry"), {}, nullptr);
    onTrigger(mnuLogbookPopupDeleteEntry, plain([this] { LogbookDeleteEntry(*this); }));
    mnuLogbookPopup->addSeparator();
    mnuLogbookPopupPrint =
        addMenuItem(mnuLogbookPopup, Key("mnuLogbookPopupPrint"), QStringLiteral("Print"), {}, nullptr);
    onTrigger(mnuLogbookPopupPrint, saved([this] { PrintCurrentTabReport(); }));
    mnuLogbookPopup->addSeparator();
    mnuLogbookPopupRefresh =
        addMenuItem(mnuLogbookPopup, Key("mnuLogbookPopupRefresh"), QStringLiteral("Refresh"), {}, nullptr);
    onTrigger(mnuLogbookPopupRefresh, plain([this] { EndEditAndSaveDay(); }));
}

// Creates the button, files it under its key and sends its clicks to Toolbar_ButtonClick with that
// key. A new key therefore also needs a branch there, or the click does nothing. An image name
// that is not in the table gets the plain file icon.
QAction* frmMain::addToolbarButton(const QString& key, const QString& toolTip, const QString& image) {
    static const QMap<QString, QStyle::StandardPixmap> kImages = {{Key("New"), QStyle::SP_FileIcon},
                                                                  {Key("Open"), QStyle::SP_DialogOpenButton},
                                                                  {Key("Save"), QStyle::SP_DialogSaveButton},
                                                                  {Key("Print"), QStyle::SP_FileDialogDetailedView},
                                                                  {Key("Book"), QStyle::SP_FileDialogListView},
                                                                  {Key("Graph"), QStyle::SP_FileDialogInfoView},
                                                                  {Key("Sun"), QStyle::SP_DialogYesButton},
                                                                  {Key("Moon"), QStyle::SP_DialogNoButton},
                                                                  {Key("Tick"), QStyle::SP_DialogApplyButton},
                                                                  {Key("Timer"), QStyle::SP_BrowserReload},
                                                                  {Key("Remarks"), QStyle::SP_FileDialogContentsView},
                                                                  {Key("Refresh"), QStyle::SP_BrowserReload},
                                                                  {Key("Left"), QStyle::SP_ArrowLeft},
                                                                  {Key("Right"), QStyle::SP_ArrowRight}};
    auto* button = new QAction(style()->standardIcon(kImages.value(image, QStyle::SP_FileIcon)), toolTip, this);
    button->setObjectName(QStringLiteral("Toolbar_") + key);
    button->setToolTip(toolTip);
    Toolbar->addAction(button);
    toolbarButtons_.insert(key, button);
    // The key is captured by copy: the parameter is a reference to a caller's temporary that is
    // gone long before the first click.
    connect(button, &QAction::triggered, this, [this, key] { Toolbar_ButtonClick(key); });
    return button;
}

void frmMain::buildToolbar() {
    Toolbar = new QToolBar(QStringLiteral("Toolbar"), this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, Toolbar);
    addToolbarButton(Key("New"), QStringLiteral("New"), Key("New"));
    addToolbarButton(Key("Open"), QStringLiteral("Open"), Key("Open"));
    addToolbarButton(Key("Save"), QStringLiteral("Save"), Key("Save"));
    QAction* print = addToolbarButton(Key("Print"), QStringLiteral("Print"), Key("Print"));
    printDropDown_ = new QMenu(this);
    print->setMenu(printDropDown_);
    // The toolbar makes the tool button when the action is added, so it can be fetched only after
    // addToolbarButton has returned. The cast gives null if the widget is of another type, which
    // is why FillReportsMenu tests it.
    printButton_ = qobject_cast<QToolButton*>(Toolbar->widgetForAction(print));
    Toolbar->addSeparator();
    addToolbarButton(Key("PilotList"), QStringLiteral("Pilot Summary"), Key("Book"));
    addToolbarButton(Key("Graph"), QStringLiteral("Graph"), Key("Graph"));
    addToolbarButton(Key("EarliestSignOn"), QStringLiteral("Earliest Sign On"), Key("Sun"));
    addToolbarButton(Key("LateNight"), QStringLiteral("Late Night Warnings"), Key("Moon"));
    addToolbarButton(Key("PilotCurrency"), QStringLiteral("Pilot Currency"), Key("Tick"));
    addToolbarButton(Key("AircraftCheck"), QStringLiteral("Aircraft Currency"), Key("Timer"));
    addToolbarButton(Key("Remarks"), QStringLiteral("Remarks"), Key("Remarks"));
    QAction* divider = Toolbar->addSeparator();
    // The divider has no click handler but is filed under a key all the same, so that Form_Load
    // can hide it together with the buttons beside it.
    toolbarButtons_.insert(Key("RefreshDivider"), divider);
    addToolbarButton(Key("Refresh"), QStringLiteral("Refresh"), Key("Refresh"));
    Toolbar->addSeparator();
    addToolbarButton(Key("Left"), QStringLiteral("Previous day"), Key("Left"));
    addToolbarButton(Key("Right"), QStringLiteral("Next day"), Key("Right"));
}

// Requires a parent that already has a QVBoxLayout. The cast at the end is unchecked, so a parent
// with another kind of layout, or none, would be undefined behaviour.
void frmMain::buildDateRow(QWidget* parent) {
    auto* row = new QHBoxLayout;
    lblWorkingDate = new QLabel(QStringLiteral("Work Date:"), parent);
    QFont bold = lblWorkingDate->font();
    bold.setBold(true);
    lblWorkingDate->setFont(bold);
    dtpWorkingDate = new TypableDateEdit(parent);
    dtpWorkingDate->setObjectName(QStringLiteral("dtpWorkingDate"));
    dtpWorkingDate->setCalendarPopup(true);
    // A typed date counts once it is complete, not at every keystroke.
    dtpWorkingDate->setKeyboardTracking(false);
    dtpWorkingDate->setMinimumWidth(Pixels(1815));
    auto panel = [parent](const char* name, int widthTwips) {
        auto* label = new QLabel(parent);
        label->setObjectName(Key(name));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(Pixels(widthTwips));
        // Its double click reaches the window's application-wide filter once; a filter of its own would run it twice.
        return label;
    };
    pnlLastEntry = panel("pnlLastEntry", 1800);
    pnlDateToday = panel("pnlDateToday", 1800);
    pnlPilotName = panel("pnlPilotName", 4920);
    row->addWidget(lblWorkingDate);
    row->addWidget(dtpWorkingDate);
    row->addWidget(pnlLastEntry);
    row->addWidget(pnlDateToday);
    // The stretch factor gives the spare width of the row to the pilot name, the text that varies
    // most in length; the other controls keep to their own sizes.
    row->addWidget(pnlPilotName, 1);
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);
}

// Returns the page without a parent; addTab in the constructor takes ownership. Sets grdLogbook
// and the two buttons on the way.
QWidget* frmMain::buildLogbookPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    grdLogbook = new LattixWidget(page);
    grdLogbook->setObjectName(QStringLiteral("grdLogbook"));
    // "MS Sans Serif" 8.25 as the window stores it, through the grid's stand-in face.
    QFont sansSerif = Lattix::DefaultFont();
    sansSerif.setPointSizeF(8.25);
    LoadGridDesign(*grdLogbook, GridDesign{sansSerif, lxHighlightCell, QStringLiteral("medium date")});
    layout->addWidget(grdLogbook, 1);
    auto* buttons = new QHBoxLayout;
    cmdLogbookAdd = new AccessKeyButton(QStringLiteral("&Add"), page);
    cmdLogbookDelete = new AccessKeyButton(QStringLiteral("&Delete"), page);
    // Add and Delete call the same functions as the grid's popup menu, so a change to either
    // command shows in both places.
    connect(cmdLogbookAdd, &QPushButton::clicked, this, [this] { RunCommand([this] { LogbookAddEntry(*this); }); });
    connect(cmdLogbookDelete, &QPushButton::clicked, this,
            [this] { RunCommand([this] { LogbookDeleteEntry(*this); }); });
    buttons->addWidget(cmdLogbookAdd);
    buttons->addWidget(cmdLogbookDelete);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

// ---- Public members

int16_t frmMain::Duties(int period, int onOff) const {
    if (period < 1 || period > 2 || onOff < 1 || onOff > 2) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    // Periods and on/off numbers count from 1, and the period varies fastest: (1,1) is slot 0,
    // (2,1) is 1 + 2 - 3 + 1 = slot 1, (1,2) is 1 + 4 - 3 = slot 2 and (2,2) is slot 3. This
    // differs from the order of the entry boxes, so do not index duties_ by box number.
    return duties_[static_cast<size_t>(period + 2 * onOff - 3)];
}

// Uses the same bounds and the same slot formula as Duties; the two must be changed together. The
// value itself is stored as given, without a check that it is a valid time.
void frmMain::setDuties(int period, int onOff, int16_t hhmm) {
    if (period < 1 || period > 2 || onOff < 1 || onOff > 2) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    duties_[static_cast<size_t>(period + 2 * onOff - 3)] = hhmm;
}

void frmMain::setSelectedDuty(int16_t) { ShowDuties(); }

// Runs when any of the first four boxes loses the focus and reads all four again, so it does not
// matter which one was left. Box 2, for example, gives period 2 / 2 + 1 = 2 and on/off 2 % 2 + 1 =
// 1, which setDuties puts in slot 1.
void frmMain::StoreDuties() {
    // Boxes 0..3 hold (1,1), (1,2), (2,1), (2,2).
    for (int box = 0; box < 4; ++box)
        setDuties(box / 2 + 1, box % 2 + 1, RealToInt16(BoxValue(mskEntry[static_cast<size_t>(box)])));
}

// The reverse of StoreDuties, with the same mapping from box to period. Values are filled with
// zeros to four digits, so 730 shows as 0730 and 0 as 0000. Setting the text moves no focus and so
// does not trigger a store.
void frmMain::ShowDuties() {
    for (int box = 0; box < 4; ++box)
        mskEntry[static_cast<size_t>(box)]->setText(PadLeft(Duties(box / 2 + 1, box % 2 + 1), 4, QStringLiteral("0")));
}

void frmMain::cmbAircraft_Click() {
    ShowFlightSplit(entryBox(EntryBox::Flight), cmbAircraft, session_.Program.CurrentPilotConfig);
}

// The leading :: is needed: inside the class the plain name finds this member, which hides the
// free function of the same name. StoreFlightSplit below does the same.
void frmMain::FillAircraftCombo(const PilotConfigRecord& config) { ::FillAircraftCombo(cmbAircraft, config); }

void frmMain::StoreFlightSplit() {
    ::StoreFlightSplit(entryBox(EntryBox::Flight), cmbAircraft, session_.Program.CurrentPilotConfig);
}

void frmMain::EndGridEdit() { grdLogbook->grid()->EndEdit(); }

void frmMain::ShowWorkDateInPicker(double date) {
    // Without the blocker, setDate would emit dateChanged and dtpWorkingDate_Change would try to
    // move to the date that is only being shown. Signals come back on when the method returns.
    const QSignalBlocker quiet(dtpWorkingDate);
    dtpWorkingDate->setDate(DateFromSerial(date));
}

// The text is fixed at the moment of the call, so it has to be called again for the panel to
// follow a change of day.
void frmMain::ShowTodayPanel() {
    pnlDateToday->setText(QStringLiteral("Today: ") + FormatDate(Clock::todaySerial(), QStringLiteral("short date")));
}

// The type is written ::Pilot because within the class the name Pilot means the accessor method.
void frmMain::ShowPilotPanel(const ::Pilot& pilot) {
    pnlPilotName->setText(pilot.Settings().CrewGroup().NameSingular() + QStringLiteral(":  ") + pilot.Name());
}

void frmMain::ShowSetupCommand(bool visible) { mnuSetup->setVisible(visible); }

void frmMain::ShowLogbookPage() { tabMain->setCurrentIndex(kLogbookTab); }

// popup() returns at once without waiting for a choice; the chosen item arrives later through its
// triggered signal. The Delete state is set anew each time and holds until the next call.
void frmMain::ShowLogbookPopup(const QPoint& globalPoint, bool canDelete) {
    mnuLogbookPopupDeleteEntry->setEnabled(canDelete);
    mnuLogbookPopup->popup(globalPoint);
}

// Holds a share in the aircraft, which keeps it alive until another one replaces it or the window
// goes away.
void frmMain::pfrmAircraftQuickEntry_NewAircraft(const std::shared_ptr<Aircraft>& objAircraft) {
    quickEntryAircraft_ = objAircraft;
}

void frmMain::SetControlFocus() {
    QLineEdit* firstSignOn = mskEntry[0];
    // isHidden is true only for a box hidden explicitly, not for one whose tab page is merely in
    // the background, so the test also works while the Logbook shows. If the box is disabled or
    // hidden, the focus stays where it is on either page.
    if (!firstSignOn->isEnabled() || firstSignOn->isHidden()) return;
    if (tabMain->currentIndex() == kLogbookTab) {
        grdLogbook->setFocus();
    } else if (tabMain->currentIndex() == kDayHoursTab) {
        firstSignOn->setFocus();
        SelectAllMaskText(firstSignOn);
    }
}

// Switches the window to the named pilot: looks the pilot up, swaps the window placement, builds
// the three pick lists anew and loads the logbook.
void frmMain::LoadPilot(const QString& strPilotName, double /*dtDate*/) {
    pilot_ = OrvDatabase().Pilots().Item(strPilotName);
    // The placement in use is saved before Restore switches to the new pilot's name; the other way
    // round, the old pilot's last position would be lost.
    formRestore_->Save();
    formRestore_->Restore(strPilotName);
    const QString app = QStringLiteral("Orv");
    // The lists shown so far write their settings before the new ones read them: the pilot may be the same.
    DetailsList.reset();
    OtherPilotOrCrewList.reset();
    PilotInCommandList.reset();
    // Makes a list whose settings sit under the pilot's name, a backslash and the list's own name,
    // so each pilot has separate lists.
    auto rankedList = [&](const QString& subSection) {
        auto list = std::make_unique<RankedRegistryList>();
        list->Initialize(app, strPilotName + u'\\' + subSection, 50);
        return list;
    };
    DetailsList = rankedList(QStringLiteral("Details"));
    OtherPilotOrCrewList = rankedList(QStringLiteral("OtherPilotOrCrew"));
    PilotInCommandList = rankedList(QStringLiteral("PilotInCommand"));
    LogbookLoadPilot(*this, strPilotName);
    // Archiving is offered only when a password is set for Admin. This is looked up at each pilot
    // load, so a password set later shows its effect at the next load. The separator goes with the
    // item so that none is left standing alone.
    const bool administratorPasswordSet = !GetPilotPassword(QStringLiteral("Admin")).isEmpty();
    mnuSep4->setVisible(administratorPasswordSet);
    mnuArchive->setVisible(administratorPasswordSet);
}

// ---- Common commands

bool frmMain::EndEditAndSaveDay() {
    // The edit has to end first, so that text still in the open grid cell is part of what
    // SaveCurrentDay stores. False means that the day was not stored; callers must then not go on
    // to leave it.
    grdLogbook->grid()->EndEdit();
    return SaveCurrentDay(session_);
}

// Report 0 belongs to the Day Hours page and 1 to the Logbook; the number goes on to the print
// link unchanged.
void frmMain::PrintCurrentTabReport() { PrintReport(tabMain->currentIndex() == kDayHoursTab ? 0 : 1); }

void frmMain::ShowSummaryOfExperience() {
    if (!SummaryDateCheck(session_.CurrentWorkDate)) return;
    ShowExperienceSummaryWindow(session_.Program.Links.Features, *this, Pilot(), session_.CurrentWorkDate);
    Toolbar->update();
}

// Returns true when the summary may be shown: at once for a date on or after the reference date,
// otherwise only if the user answers Yes. With a reference date of 1 July, 1 July passes without a
// question and 30 June asks.
bool frmMain::SummaryDateCheck(double dtDate) {
    if (dtDate >= Pilot().Settings().PastExperienceReferenceDate()) return true;
    const QString text =
        QStringLiteral(
            "Viewing the Summary of Experience before the completed hours reference date (in the Past "
            "Experience window) will produce incorrect results.") +
        QStringLiteral(
            "To view the Summary of Experience for another date change the Work Date in the 'Stratavane' "
            "window and then reload the Summary Of Experience window.") +
        u'\r' + u'\r' + QStringLiteral("Do you still want to view the Summary of Experience window?");
    return ShowMessage(text, mbYesNo | mbCritical, kEditionName) == answerYes;
}

void frmMain::ShowPilotCurrency() {
    ShowPilotCurrencyWindow(session_.Program.Links.Features, *this, Pilot(), session_.CurrentWorkDate);
}

// The day is stored while its files are still open; only then are they closed and the window
// hidden. A refused store leaves everything as it was.
void frmMain::ShowPilotList() {
    if (!EndEditAndSaveDay()) return;
    ClosePilotDays(session_.CurrentDays);
    HideMainWindow(session_);
    // Ends the administrator's rights along with the pilot's session; mnuAircraft_Click refuses
    // until the flag is set again.
    session_.Program.AdministratorPasswordUsed = false;
    const PilotWindowLinks& links = session_.Program.Links.Pilots;
    // The links are optional callbacks and calling an empty one would throw, hence the tests. The
    // list is refreshed before it is shown, so it comes up with current contents.
    if (links.RefreshPilotList) links.RefreshPilotList();
    if (links.ShowPilotList) links.ShowPilotList();
}

void frmMain::PrintReport(int16_t report) {
    // Without a print link nothing is printed and no error is raised.
    if (const auto& print = session_.Program.Links.Reports.DoPrintPilotReport)
        print(Pilot(), report, session_.CurrentWorkDate);
    Toolbar->update();
}

void frmMain::lblTotal_Change(int index) { ColourBySign(lblTotal[static_cast<size_t>(index)]); }

// ---- Commands of the menus, toolbar and panels

void frmMain::Toolbar_ButtonClick(const QString& key) {
    RunCommand([&] {
        if (key == u"Save" || key == u"Refresh") {
            EndEditAndSaveDay();
        } else if (key == u"Remarks") {
            txtRemarks->setFocus();
        } else if (key == u"PilotList") {
            ShowPilotList();  // stores the shown day first itself
        } else if (key == u"Left" || key == u"Right") {
            if (key == u"Left")
                GoToPreviousDay(session_);
            else
                GoToNextDay(session_);
            // The date is read after the move, so the cell selected is that of the day the session
            // is on now.
            LogbookSelectDateCell(*this, session_.CurrentWorkDate);
        } else {
            // The keys whose commands need the day stored first. The last else below takes
            // whatever key is left, now AircraftCheck, so a key added here needs its own branch
            // above it, or it will open the Summary of Experience.
            static const QStringList kSavedFirst = {Key("New"),           Key("Open"),           Key("Print"),
                                                    Key("Graph"),         Key("EarliestSignOn"), Key("LateNight"),
                                                    Key("PilotCurrency"), Key("AircraftCheck")};
            // The key is tested first, so an unknown one ends here without storing anything.
            if (!kSavedFirst.contains(key) || !EndEditAndSaveDay()) return;
            if (key == u"New") {
                if (AdminLogIn()) ShowNewPilot(session_.Program, this);
            } else if (key == u"Open") {
                OpenPilotFile(session_.Program, this);
            } else if (key == u"Print") {
                PrintCurrentTabReport();
            } else if (key == u"Graph") {
                ShowGraph(session_.Program.Links.Features, Pilot(), session_.CurrentWorkDate);
            } else if (key == u"EarliestSignOn") {
                ToggleEarliestSignOn(session_);
            } else if (key == u"LateNight") {
                ToggleLateNightsWindow(session_);
            } else if (key == u"PilotCurrency") {
                ShowPilotCurrency();
            } else {
                ShowSummaryOfExperience();
            }
        }
    });
}

// Takes the description shown in the print drop-down and turns it back into a report number
// through the list the menu was filled from. An unknown text is dropped before the day is stored.
void frmMain::Toolbar_ButtonMenuClick(const QString& text) {
    RunCommand([&] {
        const EnumMatrix& reports = PilotReportList();
        if (!reports.Exists(QVariant(text)) || !EndEditAndSaveDay()) return;
        const int16_t report = reports.EnumValue(text);
        // Report 2 asks the same question about the reference date as the Summary of Experience
        // window, and No cancels the printing.
        if (report == 2 && !SummaryDateCheck(session_.CurrentWorkDate)) return;
        PrintReport(report);
    });
}

void frmMain::mnuDayHours_Click() {
    tabMain->setCurrentIndex(kDayHoursTab);
    // Changing the page already sets the focus through the currentChanged handler, but no signal
    // comes when the page is showing already, so the focus is set here as well.
    mskEntry[0]->setFocus();
    SelectAllMaskText(mskEntry[0]);
}

void frmMain::mnuLogbook_Click() {
    tabMain->setCurrentIndex(kLogbookTab);
    grdLogbook->setFocus();
}

// Undo depends on the page: the Logbook brings back a deletion, the Day Hours page returns to the
// day as it was shown.
void frmMain::mnuUndo_Click() {
    if (tabMain->currentIndex() == kLogbookTab)
        LogbookUndoDelete(*this);
    else
        ShowDayAsShownAgain();
}

void frmMain::mnuLogbookClearRegistryLists_Click() {
    // The second button, No, is the default, so pressing Enter by habit does not clear the lists.
    const int answer = ShowMessage(QStringLiteral("Are you sure you want to clear the 'Details/Route', 'Pilot In "
                                                  "Command' and 'Other Pilot or Crew' lists?"),
                                   mbYesNo | mbQuestion | mbDefaultButton2, kEditionName);
    if (answer != answerYes) return;
    // The lists exist only once LoadPilot has run, so each pointer is tested. The loop goes over
    // pointers to the owners because a unique_ptr cannot be copied into the list.
    for (const auto* list : {&DetailsList, &PilotInCommandList, &OtherPilotOrCrewList})
        if (*list) (*list)->Clear();
    EndEditAndSaveDay();
}

void frmMain::mnuAircraft_Click() {
    if (!session_.Program.AdministratorPasswordUsed) {
        ShowMessage(QStringLiteral("Please logon using the Admin password, to edit the aircraft list"), mbInformation,
                    kEditionName);
        return;
    }
    if (!EndEditAndSaveDay()) return;
    ShowAircraftList(this);
    LogbookRefresh(*this);
}

void frmMain::mnuArchive_Click() {
    const QString& pilotName = session_.Program.CurrentPilotName;
    // The day files are closed for the time the archive window works on them and opened again
    // whether or not anything was restored.
    ClosePilotDays(session_.CurrentDays);
    const bool restored = ShowArchiveForPilot(session_.Program.Links.Features, *this, pilotName);
    // A failure here is not reported: the store below opens them again itself.
    OpenExistingPilotDays(DataFolder() + pilotName, session_.CurrentDays);
    if (!restored) {
        // Nothing was restored, so the entry on screen is still the valid one. It was not stored
        // on the way in, and is stored now.
        SaveCurrentDay(session_);
        return;
    }
    // The restored files replace what is shown: storing the shown entry would write
    // the old day over the restored one.
    LoadPilotConfig(pilotName, session_.Program.CurrentPilotConfig);
    // Clearing the flag marks the old entry on screen as not needing a store. It has to happen
    // before the refresh and the GoToDate below, which load the same date again from the restored
    // files.
    session_.DayChanged = false;
    RefreshMainWindowForPilot(session_);
    LogbookLoadPilot(*this, pilotName);
    GoToDate(session_, session_.CurrentWorkDate, false);
}

void frmMain::mnuNextRecord_Click() {
    // The grid selection follows only when the move succeeded; after a refused one the selected
    // cell stays as it is.
    if (GoToNextDay(session_)) LogbookSelectDateCell(*this, session_.CurrentWorkDate);
}

void frmMain::mnuPreviousRecord_Click() {
    if (GoToPreviousDay(session_)) LogbookSelectDateCell(*this, session_.CurrentWorkDate);
}

void frmMain::pnlPilotName_DblClick() {
    // Like File > Open: the day on screen is stored before another pilot is opened.
    RunCommand([this] {
        if (EndEditAndSaveDay()) OpenPilotFile(session_.Program, this);
    });
}

void frmMain::pnlLastEntry_DblClick() {
    RunCommand([this] { GoToLastEntry(session_); });
}

void frmMain::pnlDateToday_DblClick() {
    RunCommand([this] { GoToToday(session_); });
}

// Tries to move to the picked date and puts the picker back if that fails. When 5 May is shown and
// a move to 6 May is refused, the picker returns to 5 May without a second attempt, because
// ShowWorkDateInPicker keeps the signal quiet.
void frmMain::dtpWorkingDate_Change() {
    // Starts as false, so a command that breaks off before the assignment counts as a refused move
    // too.
    bool moved = false;
    RunCommand([&] { moved = GoToDate(session_, SerialFromDate(dtpWorkingDate->date()), true); });
    if (moved) return;
    RunCommand([this] {
        ShowWorkDateInPicker(session_.CurrentWorkDate);
        dtpWorkingDate->setFocus();
        LogbookSelectDateCell(*this, session_.CurrentWorkDate);
    });
}

// ---- Window events

void frmMain::closeEvent(QCloseEvent* event) {
    // Hidden, the window is being unloaded by the shutdown itself; without a pilot there is no day to store.
    if (!isVisible() || session_.Program.CurrentPilotName.isEmpty()) {
        event->accept();
        return;
    }
    // Starts as false, so an error during the store also keeps the window open instead of losing
    // the entry.
    bool saved = false;
    RunCommand([&] { saved = EndEditAndSaveDay(); });
    if (!saved) {
        event->ignore();
        return;
    }
    event->accept();
    RunCommand([this] { EndProgram(session_.Program); });
}

// Only a key press can be swallowed here. The other cases do their work and pass the event on, so
// the widgets still handle their own focus changes and double clicks.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: return handlePreviewKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonDblClick:
        if (watched == pnlPilotName)
            pnlPilotName_DblClick();
        else if (watched == pnlLastEntry)
            pnlLastEntry_DblClick();
        else if (watched == pnlDateToday)
            pnlDateToday_DblClick();
        break;
    case QEvent::FocusIn:
        // Selects the whole text when one of the listed entry boxes of this window gets the focus.
        // Other line edits, such as the date picker's, keep their own behaviour.
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->window() == this) {
            const bool maskBox = std::find(mskEntry.begin(), mskEntry.end(), box) != mskEntry.end() ||
                                 box == mskInstrumentGround || box == mskSectorsDay ||
                                 box == mskNightVisionGogglesHours || box == mskNightVisionGogglesTakeoffs ||
                                 box == mskNightVisionGogglesLandings || box == txtRemarks;
            // After the click that gave the focus, which would place the cursor.
            if (maskBox)
                QMetaObject::invokeMethod(
                    box, [box] { SelectAllText(box); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusOut:
        for (int i = 0; i < 4; ++i)
            if (watched == mskEntry[static_cast<size_t>(i)]) RunCommand([this] { StoreDuties(); });
        if (watched == mskNightVisionGogglesHours) {
            // Starts as true, so an error inside the check does not force the focus back. A failed
            // check sets the focus through the event queue: the focus is still on its way to the
            // next control here, and a direct call would interfere with that change.
            bool valid = true;
            RunCommand([&] { valid = ValidateNightVisionGogglesHours(); });
            if (!valid)
                QMetaObject::invokeMethod(
                    mskNightVisionGogglesHours, [this] { mskNightVisionGogglesHours->setFocus(); },
                    Qt::QueuedConnection);
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::handlePreviewKey(QObject* watched, QKeyEvent* event) {
    // The window sees each key once, before the control that has the focus.
    QWidget* target = qobject_cast<QWidget*>(watched);
    // Keys of dialogs and other windows are not ours, and objects that are no widgets, such as the
    // native window object, are passed over as well.
    if (!target || target->window() != this) return false;
    QWidget* focus = QApplication::focusWidget();
    // A key that a control ignores is offered to its parents in turn, and the filter sees each of
    // these deliveries. Accepting only the one to the focus widget, or to the window when nothing
    // has the focus, keeps a command from running twice.
    if (focus ? target != focus : target != this) return false;

    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Inside the logbook grid, Enter is left to the grid; elsewhere in the window it moves to
        // the next control, as Tab does.
        if (grdLogbook->grid()->HasFocus()) return false;
        focusNextChild();
        return true;
    }
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+Z stays with the box. Only line edits on
    // the Day Hours page are caught; on the Logbook page the key takes its normal way.
    if (event->key() == Qt::Key_Z && event->modifiers() == Qt::ControlModifier &&
        tabMain->currentIndex() == kDayHoursTab && qobject_cast<QLineEdit*>(target) &&
        tabMain->widget(kDayHoursTab)->isAncestorOf(target)) {
        // A box keeps Ctrl+Z for its own text undo, so the menu's shortcut never sees it there.
        RunCommand([this] { mnuUndo_Click(); });
        return true;
    }
    if (event->key() == Qt::Key_P && event->modifiers() == Qt::ControlModifier) {
        // While printing is disabled the key goes on.
        if (!ToolbarButton(Key("Print"))->isEnabled()) return false;
        bool printed = false;
        RunCommand([&] {
            if (!EndEditAndSaveDay()) return;
            PrintCurrentTabReport();
            printed = true;
        });
        // When the store is refused or an error breaks off the command, this is false and the key
        // goes on to the focused control.
        return printed;
    }
    return false;
}

// ---- The edition layout

void GreyEntryBox(QLineEdit* box) {
    // Works on a copy of the box's own palette, so colours other than the background stay.
    // setColor without a group covers the disabled state too, which is needed because the box is
    // disabled below.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    box->setPalette(palette);
    box->setEnabled(false);
}

// Offers the same list of reports in the Reports menu and in the Print button's drop-down. Call it
// once per window: the drop-down entries are appended, so a second call would list them twice.
void frmMain::FillReportsMenu() {
    frmMain& form = *this;
    const EnumMatrix& reports = PilotReportList();
    form.mnuReport = FillMenuFromList(form.mnuReport.front(), reports);
    for (qsizetype i = 0; i < form.mnuReport.size(); ++i) {
        QAction* element = form.mnuReport[i];
        // Items in the report list count from 1 and menu elements from 0, so the first element
        // takes Item(1). The number is copied into the handler, as the loop variable does not last
        // until the click.
        const int16_t report = reports.Item(static_cast<int16_t>(i + 1));
        QObject::connect(element, &QAction::triggered, &form, [&form, report] {
            RunCommand([&form, report] {
                if (form.EndEditAndSaveDay()) form.PrintReport(report);
            });
        });
    }
    for (const QString& description : reports) {
        QAction* entry = form.PrintDropDown()->addAction(description);
        // The description is both the entry's name and the key by which Toolbar_ButtonMenuClick
        // finds the report number.
        entry->setObjectName(description);
        QObject::connect(entry, &QAction::triggered, &form,
                         [&form, description] { form.Toolbar_ButtonMenuClick(description); });
    }
    // In this mode the arrow opens the drop-down, while a click on the button itself still
    // triggers Print for the current page.
    if (form.PrintButton()) form.PrintButton()->setPopupMode(QToolButton::MenuButtonPopup);
}

void frmMain::ApplyEditionLayout() {
    frmMain& form = *this;
    ExpandDutyPlaceholders(&form);
    form.setWindowTitle(kEditionName);
    FillReportsMenu();
    for (QLineEdit* box : {form.entryBox(EntryBox::Flight), form.entryBox(EntryBox::NightFlight),
                           form.entryBox(EntryBox::InstrumentFlight), form.mskInstrumentGround})
        GreyEntryBox(box);
    form.cmbAircraft->setVisible(false);
    // The tip matches what Toolbar_ButtonClick does for this key, which is to open the Summary of
    // Experience.
    form.ToolbarButton(Key("AircraftCheck"))->setToolTip(QStringLiteral("Summary of Experience"));
    form.mnuSummaryOfExperience->setVisible(true);
    form.mnuPastExperience->setVisible(true);
    form.mnuAircraftChk->setVisible(false);
    for (QAction* item :
         {form.mnuLogbookSep1, form.mnuDayHours, form.mnuLogbook, form.mnuAircraft, form.mnuLogbookClearRegistryLists})
        item->setVisible(true);
    // Qt hides a window when its flags change, so one that is already on screen has to be shown
    // again after this call.
    form.setWindowFlags(form.windowFlags() | Qt::WindowMaximizeButtonHint);
    // This overrides part of the loop above: of its five items, only Aircraft and the command that
    // clears the lists stay visible.
    for (QAction* item : {form.mnuDayHours, form.mnuLogbook, form.mnuLogbookSep1}) item->setVisible(false);
}
