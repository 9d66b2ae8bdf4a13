/*
 * Lists the pilots of one crew group in a grid and runs the commands on them, with menus for the
 * wider program settings. Each reload goes through LoadPilotList, which rebuilds header and rows
 * from the database, after which ShowCrewGroupCaption must set the caption again. The ticked crew
 * group entry in the View menu is what remembers the chosen group. A rename is spread over the
 * grid's edit events, from StartRename through BeforeEdit to AfterEdit. Menu commands and grid
 * events run inside RunCommand, and opening a pilot or closing its days is reached through
 * optional functions in the program's links.
 */
#include "frmPilotSum.h"

#include "AppErrors.h"
#include "CommandGuard.h"
#include "CommonDialogs.h"
#include "Constants.h"
#include "ControlNames.h"
#include "DateSerial.h"
#include "FileSync.h"
#include "GridHelpers.h"
#include "LattixHandles.h"
#include "LattixTypes.h"
#include "LattixWidget.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "Security.h"
#include "SettingsStore.h"
#include "TextHelpers.h"
#include "TypableDateEdit.h"
#include "VbFormat.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"
#include "frmAbout.h"
#include "frmAircraft.h"
#include "frmGlobalOptions.h"
#include "frmNewPilot.h"
#include "frmSecurity.h"
#include "frmSummaryItemSetup.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QStatusBar>
#include <cstdlib>

namespace {
constexpr int16_t kNameColumn = 1;
constexpr int16_t kEnterKey = 13;
constexpr int16_t kDeleteKey = 46;
constexpr int32_t kLastEntryItem = -18;
const QString kEdition = QStringLiteral("Tallowby");
const QString kOldShowLastEntryKey = QStringLiteral("PilotSummaryShowLastEntry");

// The pilot icon of the name cells: a head and shoulders.
std::shared_ptr<ImageList> PilotIcons() {
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x00, 0x80));
    painter.drawEllipse(QRectF(5, 1, 6, 6));
    painter.drawRoundedRect(QRectF(2, 8, 12, 8), 3, 3);
    painter.end();
    return std::make_shared<ImageList>(QSize(16, 16), QList<QPixmap>{icon});
}

SummaryItemSetup LastEntryItem() {
    return OrvDatabase().SummaryItemSetups().Item(OrvVariant::fromLong(kLastEntryItem), 1);
}

// True when another pilot's day file carries the name in other letters: files found
// by the name ignoring case could then be that pilot's.
bool NameClashesInLetterCase(const QString& name) {
    for (const QString& other : ListPilotNames(DataFolder()))
        if (other != name && other.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A menu command that never lets an error leave the event handler.
void OnTrigger(QAction* action, std::function<void()> command) {
    QObject::connect(action, &QAction::triggered, action, [command = std::move(command)] { RunCommand(command); });
}

// A command of the menus that first passes the administrator log-in.
std::function<void()> AdminGuarded(std::function<void()> command) {
    // The log-in is asked at each use of the command, not when the menu is built; when it is
    // refused the command is not run.
    return [command = std::move(command)] {
        if (AdminLogIn()) command();
    };
}
}  // namespace

frmPilotSum::frmPilotSum(ProgramState& program, QWidget* parent) : QMainWindow(parent), program_(program) {
    setObjectName(QStringLiteral("frmPilotSum"));
    const QFont tahoma(QStringLiteral("Tahoma"), 8);
    setFont(tahoma);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    grdPilotSum = new LattixWidget(central);
    grdPilotSum->setObjectName(QStringLiteral("grdPilotSum"));
    grdPilotSum->setGeometry(TwipsRect(60, 60, 10215, 6015));
    dtpNewDate = new TypableDateEdit(central);
    dtpNewDate->setObjectName(QStringLiteral("dtpNewDate"));
    dtpNewDate->setGeometry(TwipsRect(4380, 6200, 2175, 315));
    stbMainPanel1 = new QLabel(QStringLiteral("xxxx"));
    stbMainPanel2 = new QLabel(QStringLiteral("Working Date:"));
    statusBar()->addWidget(stbMainPanel1, 1);
    statusBar()->addWidget(stbMainPanel2);
    buildMenus();
    nameControls();
    resize(10305 / kTwipsPerPixel, 6585 / kTwipsPerPixel);

    LoadGridDesign(*grdPilotSum, GridDesign{tahoma, lxHighlightRow, QStringLiteral("dd/MM/yy"), false});
    Lattix& grid = *grdPilotSum->grid();
    grid.setEventSink(this);

    // The load, in its order.
    setWindowTitle(QStringLiteral("Pilot List"));
    CentreForm(this);
    anchor_ = new ControlAnchor;
    anchor_->setParent(this);
    anchor_->Initialize(this);
    anchor_->AddControl(grdPilotSum, 15);
    anchor_->AddControl(dtpNewDate, 8);
    restore_ = new FormRestore;
    restore_->setParent(this);
    restore_->Initialize(this, QStringLiteral("Orv"), false, QString(), true);
    // Unlike the anchor and the placement helper this one gets no Qt parent, so the destructor has
    // to delete it.
    headersRestore_ = new HeadersRestore;
    headersRestore_->Initialize(grdPilotSum, QStringLiteral("Orv"));
    grid.setIcons(VariantValue(std::shared_ptr<VariantObject>(PilotIcons())));

    mnuEditAircraft->setVisible(true);
    mnuCurrency->setVisible(false);
    mnuShowLastEntry->setVisible(false);
    mnuSep12->setVisible(false);
    dtpNewDate->setVisible(false);
    // The panel names the picker's date: it goes with the picker.
    stbMainPanel2->setVisible(false);
    mnuChangeAdminPassword->setVisible(false);
    stbMainPanel1->setMinimumWidth(50000 / kTwipsPerPixel);
    mnuOrv_Lst->setText(QStringLiteral("About ") + kEdition);
    dtpNewDate->setDisplayFormat(GetShortDateFormat());
    // The all-pilots report list is empty, so the Reports menu stays hidden.
    mnuReports->setVisible(false);
    mnuSep7->setVisible(false);

    const CrewGroups groups = OrvDatabase().CrewGroups();
    const bool several = groups.MultipleAreSetup();
    mnuCrewGroupSeperator->setVisible(several);
    for (QAction* element : mnuCrewGroup) element->setVisible(several);

    dtpNewDate->setDate(DateFromSerial(Clock::todaySerial()));
    // While loading_ is set a changed date does not reload the list; the constructor clears it as
    // its last step.
    connect(dtpNewDate, &QDateEdit::dateChanged, this, [this] {
        if (!loading_) RunCommand([this] { RefreshList(); });
    });
    // setChecked does not emit triggered, so showing the stored state here does not run
    // SetShowLastEntry and save it again.
    mnuShowLastEntry->setChecked(ReadShowLastEntry());
    // The tick comes first because SelectedCrewGroup reads the choice from the ticks, and the
    // caption comes after the load because the load rebuilds the header.
    TickCrewGroup(groups.Default());
    LoadPilotList(SelectedCrewGroup(), Clock::todaySerial());
    ShowCrewGroupCaption(SelectedCrewGroup());
    loading_ = false;
}

frmPilotSum::~frmPilotSum() {
    // The grid is a child widget and is destroyed only by the base class, after this class's own
    // part has gone; without this the grid could still call event methods on it.
    if (grdPilotSum) grdPilotSum->grid()->setEventSink(nullptr);
    delete headersRestore_;
}

void frmPilotSum::buildMenus() {
    QMenuBar* bar = menuBar();
    mnuFile_Lst = bar->addMenu(QStringLiteral("&File"));
    mnuNew_Lst = mnuFile_Lst->addAction(QStringLiteral("&New"));
    OnTrigger(mnuNew_Lst, AdminGuarded([this] { ShowNewPilot(program_, this); }));
    mnuOpen_Lst = mnuFile_Lst->addAction(QStringLiteral("&Open"));
    mnuOpen_Lst->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    OnTrigger(mnuOpen_Lst, [this] { OpenSelectedPilot(); });
    mnuFile_Lst->addSeparator();
    mnuRename = mnuFile_Lst->addAction(QStringLiteral("Rename"));
    mnuRename->setShortcut(QKeySequence(Qt::Key_F2));
    OnTrigger(mnuRename, [this] { StartRename(); });
    mnuDelete_Lst = mnuFile_Lst->addAction(QStringLiteral("Delete"));
    OnTrigger(mnuDelete_Lst, [this] { DeleteCommand(); });
    mnuFile_Lst->addSeparator();
    mnuChangePilotPassword = mnuFile_Lst->addAction(QStringLiteral("Change Password"));
    OnTrigger(mnuChangePilotPassword, [this] { ChangeSelectedPilotPassword(); });
    mnuChangeAdminPassword = mnuFile_Lst->addAction(QStringLiteral("Change Admin Password"));
    OnTrigger(mnuChangeAdminPassword, [this] { ChangePassword(program_, QStringLiteral("Admin")); });
    mnuSep8 = mnuFile_Lst->addSeparator();
    mnuSep8->setVisible(false);
    mnuFAIDExport = mnuFile_Lst->addAction(QStringLiteral("&FAID Export"));
    mnuFAIDExport->setVisible(false);
    OnTrigger(mnuFAIDExport, [this] {
        if (program_.Links.Pilots.ShowFAIDExport) program_.Links.Pilots.ShowFAIDExport(this);
    });
    mnuFile_Lst->addSeparator();
    mnuArchive = mnuFile_Lst->addAction(QStringLiteral("Archive / Transfer Data"));
    OnTrigger(mnuArchive, AdminGuarded([this] {
                  if (program_.Links.Pilots.ShowArchive) program_.Links.Pilots.ShowArchive(this);
                  RefreshList();
              }));
    mnuSep7 = mnuFile_Lst->addSeparator();
    mnuReports = mnuFile_Lst->addMenu(QStringLiteral("Reports"))->menuAction();
    mnuFile_Lst->addSeparator();
    mnuExit_Lst = mnuFile_Lst->addAction(QStringLiteral("E&xit"));
    OnTrigger(mnuExit_Lst, [this] { ExitProgram(); });

    mnuEdit = bar->addMenu(QStringLiteral("Edit"));
    mnuEditAircraft = mnuEdit->addAction(QStringLiteral("Aircraft"));
    mnuEditAircraft->setVisible(false);
    OnTrigger(mnuEditAircraft, AdminGuarded([] { ShowAircraftList(nullptr); }));
    mnuEditSummaryColumns = mnuEdit->addAction(QStringLiteral("Summary Columns"));
    mnuEditSummaryColumns->setVisible(false);
    OnTrigger(mnuEditSummaryColumns, AdminGuarded([this] {
                  frmSummaryItemSetup window(this);
                  window.exec();
                  RefreshList();
                  mnuShowLastEntry->setChecked(ReadShowLastEntry());
              }));
    mnuEditOptions = mnuEdit->addAction(QStringLiteral("Options"));
    OnTrigger(mnuEditOptions, AdminGuarded([this] {
                  frmGlobalOptions window(this);
                  window.exec();
              }));

    mnuView = bar->addMenu(QStringLiteral("View"));
    mnuCurrency = mnuView->addAction(QStringLiteral("Pilots &Currency"));
    mnuCurrency->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    OnTrigger(mnuCurrency, [this] {
        if (const auto& show = program_.Links.Pilots.ShowCurrencyChecksDue) show(WorkDate());
    });
    mnuShowLastEntry = mnuView->addAction(QStringLiteral("Last Entry"));
    mnuShowLastEntry->setCheckable(true);
    // Connected directly rather than with OnTrigger because the command needs the new tick state
    // that the signal carries.
    connect(mnuShowLastEntry, &QAction::triggered, this,
            [this](bool checked) { RunCommand([this, checked] { SetShowLastEntry(checked); }); });
    mnuCrewGroupSeperator = mnuView->addSeparator();
    mnuCrewGroupSeperator->setVisible(false);
    const CrewGroups groups = OrvDatabase().CrewGroups();
    // i runs from 1, as do the object names mnuCrewGroup(1), mnuCrewGroup(2); the lookup in the
    // enumerator subtracts 1, and ChooseCrewGroup does so for itself. The entries are made once
    // here, so their number is that of the groups when the window was built.
    for (int i = 1; i <= groups.Count(); ++i) {
        QAction* element = mnuView->addAction(groups.Enumerator()[static_cast<size_t>(i - 1)].Name());
        element->setCheckable(true);
        element->setVisible(false);
        OnTrigger(element, [this, i] { ChooseCrewGroup(i); });
        mnuCrewGroup.push_back(element);
    }
    mnuSep12 = mnuView->addSeparator();
    mnuRefresh_Lst = mnuView->addAction(QStringLiteral("Refresh"));
    mnuRefresh_Lst->setShortcut(QKeySequence(Qt::Key_F5));
    OnTrigger(mnuRefresh_Lst, [this] { RefreshList(); });

    mnuHelp_Lst = bar->addMenu(QStringLiteral("&Help"));
    mnuContents_Lst = mnuHelp_Lst->addAction(QStringLiteral("Contents"));
    mnuContents_Lst->setShortcut(QKeySequence(Qt::Key_F1));
    OnTrigger(mnuContents_Lst, [this] { ShowHelp(this, false); });
    mnuSearchfor_Lst = mnuHelp_Lst->addAction(QStringLiteral("Search For Help On..."));
    OnTrigger(mnuSearchfor_Lst, [this] { ShowHelp(this, true); });
    mnuHelp_Lst->addSeparator();
    mnuOrv_Lst = mnuHelp_Lst->addAction(QString());
    OnTrigger(mnuOrv_Lst, [this] { ShowAboutWindow(about_); });
}

// Tests find each control by its name on the window.
void frmPilotSum::nameControls() {
    NameControls({{dtpNewDate, "dtpNewDate"},
                  {stbMainPanel1, "stbMainPanel1"},
                  {stbMainPanel2, "stbMainPanel2"},
                  {mnuFile_Lst, "mnuFile_Lst"},
                  {mnuNew_Lst, "mnuNew_Lst"},
                  {mnuOpen_Lst, "mnuOpen_Lst"},
                  {mnuRename, "mnuRename"},
                  {mnuDelete_Lst, "mnuDelete_Lst"},
                  {mnuChangePilotPassword, "mnuChangePilotPassword"},
                  {mnuChangeAdminPassword, "mnuChangeAdminPassword"},
                  {mnuSep8, "mnuSep8"},
                  {mnuFAIDExport, "mnuFAIDExport"},
                  {mnuArchive, "mnuArchive"},
                  {mnuSep7, "mnuSep7"},
                  {mnuReports, "mnuReports"},
                  {mnuExit_Lst, "mnuExit_Lst"},
                  {mnuEdit, "mnuEdit"},
                  {mnuEditAircraft, "mnuEditAircraft"},
                  {mnuEditSummaryColumns, "mnuEditSummaryColumns"},
                  {mnuEditOptions, "mnuEditOptions"},
                  {mnuView, "mnuView"},
                  {mnuCurrency, "mnuCurrency"},
                  {mnuShowLastEntry, "mnuShowLastEntry"},
                  {mnuCrewGroupSeperator, "mnuCrewGroupSeperator"},
                  {mnuSep12, "mnuSep12"},
                  {mnuRefresh_Lst, "mnuRefresh_Lst"},
                  {mnuHelp_Lst, "mnuHelp_Lst"},
                  {mnuContents_Lst, "mnuContents_Lst"},
                  {mnuSearchfor_Lst, "mnuSearchfor_Lst"},
                  {mnuOrv_Lst, "mnuOrv_Lst"}});
    for (size_t i = 0; i < mnuCrewGroup.size(); ++i)
        mnuCrewGroup[i]->setObjectName(QStringLiteral("mnuCrewGroup(%1)").arg(i + 1));
}

// ---- Public members

double frmPilotSum::WorkDate() const { return SerialFromDate(dtpNewDate->date()); }

void frmPilotSum::RefreshList() {
    // The group is read once, so rows and caption belong to the same group; the caption has to
    // follow the load, which puts the plain "Pilot" header back.
    const CrewGroup group = SelectedCrewGroup();
    LoadPilotList(group, WorkDate());
    ShowCrewGroupCaption(group);
}

CrewGroup frmPilotSum::SelectedCrewGroup() const {
    const CrewGroups groups = OrvDatabase().CrewGroups();
    // The menu entries date from the window's construction while the groups are read now, so the
    // loop stays within the smaller of the two counts. The first ticked entry wins, and with none
    // ticked the default group is used.
    const size_t count = std::min(mnuCrewGroup.size(), static_cast<size_t>(groups.Count()));
    for (size_t i = 0; i < count; ++i) {
        if (mnuCrewGroup[i]->isChecked()) return groups.Item(OrvVariant::fromString(mnuCrewGroup[i]->text()));
    }
    return groups.Default();
}

QString frmPilotSum::ToSingularNoun(const QString& text) {
    // "Companies" loses three letters and gains a y, giving "Company". This test has to precede
    // the plain s, which would also match and leave "Companie"; a word without either ending is
    // returned unchanged.
    if (text.endsWith(QStringLiteral("ies"), Qt::CaseInsensitive)) return text.left(text.size() - 3) + u'y';
    if (text.endsWith(u's', Qt::CaseInsensitive)) return text.left(text.size() - 1);
    return text;
}

// ---- The list

void frmPilotSum::BuildPilotListHeaders() {
    Headers headers = grdPilotSum->grid()->Headers();
    headers.Clear();
    pilotHeader_ = headers.Add(0, QString(), QStringLiteral("Pilot"), 120, lxAlignCenter);
    headersRestore_->Restore();
}

void frmPilotSum::LoadPilotList(const CrewGroup& group, double /*date*/) {
    SetHourglass(true);
    // The destructor puts the normal pointer back on every way out, including an exception from
    // the database or the grid.
    struct PointerBack {
        ~PointerBack() { SetHourglass(false); }
    } pointerBack;
    Lattix& grid = *grdPilotSum->grid();
    grid.setReDraw(false);
    BuildPilotListHeaders();
    grid.Rows().Clear();
    const CrewGroupMembers members = group.Members();
    // Row keys ignore letter case, so a second spelling of a name is listed without a key.
    QSet<QString> keyedNames;
    for (const Pilot& pilot : members.Enumerator()) {
        const QString name = pilot.Name();
        // toCaseFolded makes "Alpha" and "ALPHA" equal: the first one listed gets the key "_Alpha"
        // and the second an empty key, though both rows show their own spelling.
        const bool keyed = !keyedNames.contains(name.toCaseFolded());
        keyedNames.insert(name.toCaseFolded());
        AddPilotRow(name, keyed);
    }
    // No name is cut short: the column's own width is the least it gets.
    const int16_t fit = static_cast<int16_t>(grdPilotSum->ColumnFitWidth(kNameColumn) + 4);
    // With a fit of 150 a column at 120 is widened to 150, while one the user left at 200 keeps
    // its width.
    if (pilotHeader_ && pilotHeader_->Width() < fit) pilotHeader_->setWidth(fit);
    grid.setReDraw(true);
    grid.Refresh();
    // The test counts the pilots of the whole store, not the rows: a group without members leaves
    // the grid empty and selects nothing, but offers no new pilot. When the new pilot window is
    // opened over a visible list it can reload the list through the links, so this method may run
    // again inside that call; nothing after it touches the grid.
    if (OrvDatabase().Pilots().Count() == 0) {
        // A store without any pilot offers the first one at once, without the administrator's log-in.
        ShowNewPilot(program_, this);
    } else if (grid.Rows().Count() > 0) {
        grid.setSelectedCell(grid.Rows().Item(VariantValue(int16_t(1))).Cell(kNameColumn));
    }
}

// Lists one pilot as a bold, locked name cell. The lock keeps the name from being edited in place
// until StartRename lifts it, and AfterEdit sets it again.
void frmPilotSum::AddPilotRow(const QString& name, bool keyed) {
    Row row = grdPilotSum->grid()->Rows().Add(0, keyed ? QStringLiteral("_") + name : QString());
    Cell cell = row.Cell(kNameColumn);
    cell.setBold(true);
    cell.setText(name);
    cell.setEditType(lxEdit);
    cell.setMaxLength(Constants().PilotNameLength());
    cell.setLocked(true);
    cell.setIcon(1);
}

void frmPilotSum::ShowCrewGroupCaption(const CrewGroup& group) {
    // The column names one of the group's members ("Pilot"), the caption a reload builds, so
    // it reads the same at start, after a reload and after a group is chosen.
    Headers headers = grdPilotSum->grid()->Headers();
    if (headers.Count() > 0) headers.Item(VariantValue(int16_t(1))).setText(group.NameSingular());
    if (pilotHeader_) pilotHeader_->setText(group.NameSingular());
    stbMainPanel1->setText(QStringLiteral("Double click to open ") + WithArticle(group.NameSingular().toLower()) +
                           u'.');
}

void frmPilotSum::TickCrewGroup(const CrewGroup& group) {
    // Clears the other entries as it ticks the chosen one. It also puts back the tick that a click
    // on the already ticked entry has just removed.
    for (QAction* element : mnuCrewGroup) element->setChecked(element->text() == group.Name());
}

void frmPilotSum::ChooseCrewGroup(int index) {
    // index counts from 1 like the menu entries, while Item counts from 0: the third entry asks
    // for item 2.
    const CrewGroup group = OrvDatabase().CrewGroups().Item(OrvVariant::fromLong(index - 1));
    TickCrewGroup(group);
    LoadPilotList(group, WorkDate());
    ShowCrewGroupCaption(group);
}

void frmPilotSum::SortByHeader(const Header& header) {
    // A header without a key is sorted as text. Otherwise the summary item with that key gives the
    // data type: 7 sorts as dates, 8 as text, and other values as numbers.
    int32_t sortType = lxSortText;
    if (!header.Key().trimmed().isEmpty()) {
        const int16_t dataType =
            OrvDatabase().SummaryItemSetups().Item(OrvVariant::fromString(header.Key()), 1).DataType();
        sortType = dataType == 7 ? lxSortDate : dataType == 8 ? lxSortText : lxSortNumeric;
    }
    // With column 2 sorted last, clicks on columns 1, 1 and 2 sort ascending, descending and
    // ascending.
    if (header.Column() == lastSortColumn_) {
        lastSortOrder_ = lastSortOrder_ == lxAscending ? lxDescending : lxAscending;
    } else {
        lastSortOrder_ = lxAscending;
    }
    grdPilotSum->grid()->Sort(header, lastSortOrder_, sortType);
    lastSortColumn_ = header.Column();
}

bool frmPilotSum::ReadShowLastEntry() {
    // Once the old setting is deleted its value comes back empty, and from then on the summary
    // item table alone decides. A stored "0" means hidden and "-1" or "1" shown, since a non-zero
    // number counts as yes.
    const QString stored = GetSetting(QStringLiteral("Options"), kOldShowLastEntryKey);
    if (stored.isEmpty()) return LastEntryItem().Display();
    // A setting of an older version: it moves into the summary item table once.
    const bool show = Val(stored) != 0;
    DeleteSetting(QStringLiteral("Options"), kOldShowLastEntryKey);
    SummaryItemSetup item = LastEntryItem();
    item.setDisplay(show);
    item.Save();
    return show;
}

void frmPilotSum::SetShowLastEntry(bool value) {
    SummaryItemSetup item = LastEntryItem();
    item.setDisplay(value);
    item.Save();
    RefreshList();
}

// ---- Commands

int16_t frmPilotSum::GetSelectedRowIndex() {
    // Gives 0 when nothing is selected, which cannot be a row because rows are numbered from 1.
    // The message is shown here, so callers only need to return.
    const std::optional<Row> selected = grdPilotSum->grid()->SelectedRow();
    if (!selected) {
        ShowMessage(QStringLiteral("There is no pilot selected. To select a pilot click once on the pilot name, "
                                   "and then try again."),
                    mbInformation, QStringLiteral("Pilot Selection"));
        return 0;
    }
    return selected->Index();
}

// Serves the menu, a double click and the Enter key alike. An empty list leads to the new pilot
// window instead.
void frmPilotSum::OpenSelectedPilot() {
    Lattix& grid = *grdPilotSum->grid();
    if (grid.Rows().Count() == 0) {
        ShowNewPilot(program_, this);
        return;
    }
    const int16_t index = GetSelectedRowIndex();
    if (index == 0) return;
    // The name comes from the cell and not from the row key, which is empty for a second spelling
    // of a name.
    const QString name = grid.Rows().Item(VariantValue(index)).Cell(kNameColumn).Text();
    // A pilot the library could not load is listed but never opened: it says why instead.
    const ::Pilots pilots = OrvDatabase().Pilots();
    if (pilots.Exists(name)) {
        const ::Pilot pilot = pilots.Item(OrvVariant::fromString(name));
        if (!pilot.IsUsable()) {
            ShowMessage(
                QStringLiteral("The pilot ") + name + QStringLiteral(" cannot be opened.") + u'\r' + pilot.Problem(),
                mbCritical, QStringLiteral("Error"));
            return;
        }
    }
    const auto& openPilot = program_.Links.Pilots.OpenPilot;
    // The list is hidden only after the pilot has opened; with no link installed or a failed open
    // it stays as it was.
    if (!openPilot || !openPilot(DataFolder() + name, name, false)) return;
    hide();
    if (const auto& show = program_.Links.Pilots.ShowMainWindowModeless) show();
}

// Takes the first step of a rename: the cell is unlocked and put into edit mode. The log-in and
// the note of the old name follow in BeforeEdit, the renaming itself in AfterEdit.
void frmPilotSum::StartRename() {
    Lattix& grid = *grdPilotSum->grid();
    const std::optional<Row> selected = grid.SelectedRow();
    if (!selected) {
        ShowMessage(QStringLiteral("Please select a pilot to rename, and then try again."), mbInformation,
                    QStringLiteral("Crew Summary"));
        return;
    }
    Cell cell = selected->Cell(kNameColumn);
    cell.setLocked(false);
    grid.StartEdit(cell);
}

// Decides whether the typed name may stand. Each way out that did not rename the files sets
// cancel, and AfterEdit does the same for an error; when cancel is left unset the files already
// carry newText.
void frmPilotSum::RenameEdited(const Cell& cell, QString& newText, bool& cancel) {
    const QString oldName = oldName_;
    // A change of letter case alone renames nothing, and the cell keeps the name the files carry.
    if (newText.compare(cell.Text(), Qt::CaseInsensitive) == 0) {
        cancel = true;
        return;
    }
    // Checked before anything is touched, because a lookup that ignores case could take along the
    // files of the other pilot.
    if (NameClashesInLetterCase(oldName)) {
        ShowMessage(QStringLiteral("The files of ") + oldName +
                        QStringLiteral(" cannot be told apart from those of a pilot whose name differs only in "
                                       "letter case.") +
                        u'\r' + QStringLiteral("Please delete one of them first."),
                    mbCritical, QStringLiteral("Rename"));
        cancel = true;
        return;
    }
    const QString problem = ValidateNewPilotName(DataFolder(), newText);
    if (!problem.isEmpty()) {
        ShowMessage(problem + u'\r' + QStringLiteral("Please try again."), mbCritical, QStringLiteral("Rename"));
        cancel = true;
        return;
    }
    // Under both names' locks, as one step that the next open finishes or undoes.
    bool renamed = false;
    QString busy;
    // Two kinds of failure are told apart: an OrvError brings its own description, while a plain
    // false gets the general message. An error without a description ends in the general message
    // too, as renamed is still false.
    try {
        renamed = RenamePilotFiles(DataFolder(), oldName, newText);
    } catch (const OrvError& error) {
        busy = error.description();
    }
    if (!busy.isEmpty()) {
        ShowMessage(busy, mbCritical, QStringLiteral("Rename"));
        cancel = true;
        return;
    }
    if (!renamed) {
        ShowMessage(QStringLiteral("An unexpected error occurred while copying the file"), mbCritical, kEdition);
        cancel = true;
        return;
    }
    // The pilots are read again only now that the files carry the new name.
    OrvDatabase().Refresh();
}

void frmPilotSum::DeleteCommand() {
    // The log-in for a deletion is asked here, for the menu and the Delete key alike.
    // DeleteSelectedPilot itself asks for none, so it should be reached through this method.
    if (AdminLogIn()) DeleteSelectedPilot();
}

void frmPilotSum::DeleteSelectedPilot() {
    const int16_t index = GetSelectedRowIndex();
    if (index == 0) return;
    Lattix& grid = *grdPilotSum->grid();
    const QString name = grid.Rows().Item(VariantValue(index)).Cell(kNameColumn).Text();
    // mbDefaultButton2 makes No the preselected answer, so pressing Enter deletes nothing.
    if (ShowMessage(QStringLiteral("Are you sure you want to delete: ") + name + u'?',
                    mbYesNo | mbQuestion | mbDefaultButton2, QStringLiteral("Delete Pilot")) != answerYes) {
        return;
    }
    // All of the pilot's files go or none do, under its lock.
    bool deleted = true;
    // Listing, lookup, deletion and refresh share one try: an OrvError from any of them counts as
    // a failed deletion and leaves the row in place.
    try {
        const bool clash = NameClashesInLetterCase(name);
        QStringList paths;
        // Runs through the file kinds by their number, both ends included, so it relies on the
        // kinds from pfkDays to pfkAircraftTypes being consecutive.
        for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
            // When "Alpha" is deleted beside "ALPHA", a lookup that lands on a file named ALPHA is
            // skipped below. completeBaseName cuts only at the last dot, so a pilot called "A.B"
            // is still compared in full.
            const QString path = ResolvePilotFilePath(DataFolder(), name, kind);
            // Beside a pilot of the same name in other letters, only files spelled exactly as this name are its own.
            if (clash && QFileInfo(path).completeBaseName() != name) continue;
            paths << path;
        }
        deleted = DeletePilotFiles(paths).isEmpty();
        if (deleted) OrvDatabase().Refresh();
    } catch (const OrvError&) {
        deleted = false;
    }
    if (!deleted) {
        ShowMessage(QStringLiteral("Error Deleting: ") + name, mbCritical, QStringLiteral("Error"));
        ShowOperationCancelled(QStringLiteral("Delete Pilot"));
        return;
    }
    // The row number is still valid because nothing above has changed the grid, so the one row is
    // taken out without a reload.
    grid.Rows().Remove(VariantValue(index));
}

void frmPilotSum::ChangeSelectedPilotPassword() {
    const std::optional<Row> selected = grdPilotSum->grid()->SelectedRow();
    if (!selected) {
        ShowMessage(QStringLiteral("Please select a pilot to change the password for."), mbInformation,
                    QStringLiteral("Crew Summary"));
        return;
    }
    ChangePassword(program_, selected->Cell(kNameColumn).Text());
}

void frmPilotSum::ExitProgram() {
    if (program_.Links.Pilots.ClosePilotDays) program_.Links.Pilots.ClosePilotDays();
    // The placement and widths are kept even though no window closes.
    restore_->Save();
    if (SaveOtherWindowSettings) SaveOtherWindowSettings();
    // ExitProcess, when set, takes the place of std::exit. std::exit does not unwind the stack and
    // sends no close events, which is why the settings are saved by hand above.
    if (ExitProcess) {
        ExitProcess();
    } else {
        std::exit(0);
    }
}

void frmPilotSum::closeEvent(QCloseEvent* event) {
    RunCommand([this] {
        if (program_.Links.Pilots.ClosePilotDays) program_.Links.Pilots.ClosePilotDays();
        if (EndProgram) EndProgram();
    });
    // Accepted outside RunCommand, so the window closes even when one of the commands failed.
    event->accept();
}

// ---- Grid events

void frmPilotSum::DblClick() {
    RunCommand([this] { OpenSelectedPilot(); });
}

void frmPilotSum::KeyPress(int16_t& KeyAscii) {
    if (KeyAscii == kEnterKey) RunCommand([this] { OpenSelectedPilot(); });
}

void frmPilotSum::KeyUp(int16_t& KeyCode, int16_t& /*Shift*/) {
    // With no rows the key is ignored, which avoids a log-in when there is nothing to delete.
    if (KeyCode == kDeleteKey && grdPilotSum->grid()->Rows().Count() > 0) RunCommand([this] { DeleteCommand(); });
}

void frmPilotSum::HeaderClick(const Header& header) {
    RunCommand([this, &header] { SortByHeader(header); });
}

void frmPilotSum::HeaderResizeFinished(const Header& header) {
    RunCommand([this, &header] { headersRestore_->HeaderResizeFinished(header); });
}

void frmPilotSum::BeforeEdit(const Cell& cell, bool& Cancel) {
    // The old name is noted only after a granted log-in, for RenameEdited to find the files by.
    // Both a refused log-in and an error cancel the edit, so a rename does not go ahead without
    // the log-in.
    const bool passed = RunCommand([this, &cell, &Cancel] {
        if (AdminLogIn()) {
            oldName_ = cell.Text();
        } else {
            Cancel = true;
        }
    });
    if (!passed) Cancel = true;
}

void frmPilotSum::AfterEdit(const Cell& cell, QString& NewString, bool& Cancel) {
    // An error while renaming cancels the edit, so the cell keeps the old name. The lock is set in
    // a command of its own, so it is still attempted after such an error. The argument is const,
    // hence the copy, which acts as a handle on the same grid cell.
    if (!RunCommand([&] { RenameEdited(cell, NewString, Cancel); })) Cancel = true;
    RunCommand([&cell] { Cell(cell).setLocked(true); });
}

void InstallPilotListLinks(PilotWindowLinks& links, frmPilotSum* window) {
    // QPointer turns null once the window is destroyed, so the links can outlive it: the list then
    // counts as not visible and a reload does nothing. The visibility answer is also what makes
    // the new pilot window choose between reloading the list and opening the pilot.
    QPointer<frmPilotSum> list(window);
    links.PilotListVisible = [list] { return list && list->isVisible(); };
    links.RefreshPilotList = [list] {
        if (list) list->RefreshList();
    };
}
