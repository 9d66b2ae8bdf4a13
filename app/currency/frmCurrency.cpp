/*
 * Runs the modal window where a pilot's currency checks are listed, added, reordered, deleted and
 * saved, with a comments page and total hours. The constructor builds the controls and Load,
 * called before exec, fills them from the pilot. The link between grid and storage is the row tag:
 * it holds the one-based place of the row's check in readChecks_, or nothing for a row not yet
 * stored. Adding, moving and editing change the grid until SaveEverything stores the rows, while
 * DeleteCheck acts on the stored check at once and renumbers the tags.
 */
#include "frmCurrency.h"

#include "CommandGuard.h"
#include "Constants.h"
#include "DateSerial.h"
#include "DayEntrySession.h"
#include "GridHelpers.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OrvError.h"
#include "PilotConfig.h"
#include "PilotDetails.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "VbFormat.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

namespace {
// Grid columns count from 1, in the order the constructor adds the headers, so the two have to
// change together.
constexpr int16_t kNameColumn = 1;
constexpr int16_t kExpiryColumn = 2;
constexpr int16_t kCommentsColumn = 3;
constexpr int kTotalHoursTab = 1;
constexpr int32_t kWhite = 0xFFFFFF;
// Colours as the grid keeps them: blue, green and red from the high byte down.
constexpr int32_t kDueSoonColour = 0x3399FF;
// With red as the low byte this is pure red, and 0x3399FF is blue 0x33, green 0x99 and red 0xFF,
// an orange.
constexpr int32_t kOverdueColour = 0x0000FF;
const QString kTitle = QStringLiteral("Currency Checks");
const QString kCaption = QStringLiteral("Pilot/Crew Currency");

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}
}  // namespace

frmCurrency::frmCurrency(DayEntrySession& session, QWidget* owner) : QDialog(owner), session_(session) {
    setObjectName(QStringLiteral("frmCurrency"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    resize(5865 / kTwipsPerPixel, 6405 / kTwipsPerPixel);

    tabCurrency = new QTabWidget(this);
    tabCurrency->setObjectName(QStringLiteral("tabCurrency"));
    tabCurrency->setGeometry(TwipsRect(60, 60, 5745, 5715));
    auto* currencyPage = new QWidget;
    auto* hoursPage = new QWidget;
    auto* commentsPage = new QWidget;
    tabCurrency->addTab(currencyPage, QStringLiteral("Currency"));
    tabCurrency->addTab(hoursPage, QStringLiteral("Total Hours "));
    tabCurrency->addTab(commentsPage, QStringLiteral("Comments "));

    auto* fraDetails3 = new QGroupBox(QStringLiteral("Date Checks"), currencyPage);
    fraDetails3->setObjectName(QStringLiteral("fraDetails3"));
    QFont bold = tahoma;
    bold.setBold(true);
    fraDetails3->setFont(bold);
    fraDetails3->setGeometry(TwipsRect(60, 60, 5565, 5235));
    // This and the controls below are children of the page, not of the group box, so they are
    // placed from the page's corner. They are made after the box, which puts them in front of it.
    lblCalculationInfo =
        NewLabel(QStringLiteral("lblCalculationInfo"), QString(), currencyPage, TwipsRect(180, 360, 5000, 255));
    grdCurrency = new LattixWidget(currencyPage);
    grdCurrency->setObjectName(QStringLiteral("grdCurrency"));
    grdCurrency->setGeometry(TwipsRect(180, 660, 4800, 4020));
    cmdCurrencyMoveUp = new QPushButton(currencyPage);
    cmdCurrencyMoveUp->setObjectName(QStringLiteral("cmdCurrencyMoveUp"));
    cmdCurrencyMoveUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdCurrencyMoveUp->setGeometry(TwipsRect(5085, 2100, 420, 420));
    cmdCurrencyMoveDown = new QPushButton(currencyPage);
    cmdCurrencyMoveDown->setObjectName(QStringLiteral("cmdCurrencyMoveDown"));
    cmdCurrencyMoveDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdCurrencyMoveDown->setGeometry(TwipsRect(5085, 2640, 420, 420));
    cmdAddCheck = new QPushButton(QStringLiteral("Add"), currencyPage);
    cmdAddCheck->setObjectName(QStringLiteral("cmdAddCheck"));
    cmdAddCheck->setGeometry(TwipsRect(180, 4800, 1095, 375));
    cmdDeleteCheck = new QPushButton(QStringLiteral("Delete"), currencyPage);
    cmdDeleteCheck->setObjectName(QStringLiteral("cmdDeleteCheck"));
    cmdDeleteCheck->setGeometry(TwipsRect(1380, 4800, 1095, 375));
    chkCopyChecksToAllPilots = new QCheckBox(QStringLiteral("Copy Checks to All Pilots"), currencyPage);
    chkCopyChecksToAllPilots->setObjectName(QStringLiteral("chkCopyChecksToAllPilots"));
    chkCopyChecksToAllPilots->setLayoutDirection(Qt::RightToLeft);
    chkCopyChecksToAllPilots->setGeometry(TwipsRect(2940, 4860, 2580, 255));

    auto* fraComments = new QGroupBox(QStringLiteral("Comments"), commentsPage);
    fraComments->setObjectName(QStringLiteral("fraComments"));
    fraComments->setGeometry(TwipsRect(60, 60, 5565, 5235));
    txtComments = new QPlainTextEdit(commentsPage);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setGeometry(TwipsRect(180, 360, 5325, 4815));
    connect(txtComments, &QPlainTextEdit::textChanged, this, [this] {
        // The box holds no more than the file's comments field.
        const QString text = txtComments->toPlainText();
        // The limit is 0 until Load reads it, and until then nothing is cut. With a limit of 100,
        // a paste that makes 103 characters keeps the first 100.
        if (commentsMaxLength_ > 0 && text.size() > commentsMaxLength_) {
            // Without the blocker, setPlainText would call this handler again. It also sends the
            // cursor to the start, which is why the cursor is moved to the end afterwards.
            const QSignalBlocker quiet(txtComments);
            txtComments->setPlainText(text.left(commentsMaxLength_));
            txtComments->moveCursor(QTextCursor::End);
        }
    });

    auto* fraDetails4 = new QGroupBox(QStringLiteral("Total Hours"), hoursPage);
    fraDetails4->setObjectName(QStringLiteral("fraDetails4"));
    fraDetails4->setGeometry(TwipsRect(60, 60, 5565, 2400));
    const QStringList captions{QStringLiteral("Aircraft 1:"), QStringLiteral("Aircraft 2:"),
                               QStringLiteral("Aircraft 3:"), QStringLiteral("Other:")};
    // Five figures but four captions here: the fifth line, at 420 + 4 * 360 = 1860, is the grand
    // total, whose caption is made after the loop.
    for (int i = 0; i < 5; ++i) {
        const int top = 420 + i * 360;
        if (i < 4)
            lblAircraft[static_cast<size_t>(i)] = NewLabel(QStringLiteral("lblAircraft(%1)").arg(i + 1), captions[i],
                                                           hoursPage, TwipsRect(240, top, 2400, 255));
        txtTotalHours[static_cast<size_t>(i)] = NewLabel(QStringLiteral("txtTotalHours(%1)").arg(i + 1), QString(),
                                                         hoursPage, TwipsRect(2760, top, 1500, 255));
        txtTotalHours[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    NewLabel(QStringLiteral("lblGrandTotal"), QStringLiteral("Grand Total all Flying:"), hoursPage,
             TwipsRect(240, 420 + 4 * 360, 2400, 255));

    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setGeometry(TwipsRect(2340, 5910, 1095, 375));
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(TwipsRect(3525, 5910, 1095, 375));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsRect(4710, 5910, 1095, 375));
    // Buttons in a QDialog are auto-default, so Enter pressed while editing could click one, even
    // Save or Delete.
    for (QPushButton* button :
         {cmdCurrencyMoveUp, cmdCurrencyMoveDown, cmdAddCheck, cmdDeleteCheck, cmdPrint, cmdSave, cmdCancel})
        button->setAutoDefault(false);

    LoadGridDesign(*grdCurrency, GridDesign{tahoma, lxHighlightRow, QStringLiteral("dd/MM/yy")});
    Lattix& grid = *grdCurrency->grid();
    grid.setEventSink(this);
    RejectOnEscape(*grdCurrency, *this);
    grid.Headers().Add(0, QString(), QStringLiteral("Name"), 100);
    grid.Headers().Add(0, QString(), QStringLiteral("Expiry Date"), 100);
    grid.Headers().Add(0, QString(), QStringLiteral("Comments"), 100);

    connect(cmdAddCheck, &QPushButton::clicked, this, [this] { RunCommand([this] { AddCheck(); }); });
    connect(cmdDeleteCheck, &QPushButton::clicked, this, [this] { RunCommand([this] { DeleteCheck(); }); });
    connect(cmdCurrencyMoveUp, &QPushButton::clicked, this, [this] { RunCommand([this] { MoveCheck(-1); }); });
    connect(cmdCurrencyMoveDown, &QPushButton::clicked, this, [this] { RunCommand([this] { MoveCheck(1); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        // Stays false when SaveEverything refuses or throws, so the window is accepted only after
        // a finished save.
        bool saved = false;
        RunCommand([&] { saved = SaveEverything(); });
        if (saved) accept();
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { RunCommand([this] { Print(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // The window's load, in its order.
    anchor_ = new ControlAnchor;
    anchor_->setParent(this);
    anchor_->Initialize(this);
    anchor_->AddControl(tabCurrency, 15);
    anchor_->AddControl(cmdAddCheck, 8);
    anchor_->AddControl(cmdDeleteCheck, 8);
    anchor_->AddControl(grdCurrency, 15);
    anchor_->AddControl(cmdPrint, 12);
    anchor_->AddControl(cmdSave, 12);
    anchor_->AddControl(cmdCancel, 12);
    anchor_->AddControl(fraComments, 15);
    anchor_->AddControl(txtComments, 15);
    anchor_->AddControl(fraDetails3, 15);
    anchor_->AddControl(chkCopyChecksToAllPilots, 12);
    anchor_->AddControl(cmdCurrencyMoveUp, 4);
    anchor_->AddControl(cmdCurrencyMoveDown, 4);
    // The page is hidden but its labels are still filled, and ShownTotalHours reads them. The
    // index follows the order of the addTab calls.
    tabCurrency->setTabVisible(kTotalHoursTab, false);
    setWindowTitle(kCaption);
    tabCurrency->setCurrentIndex(0);
    lblCalculationInfo->setText(
        QStringLiteral("Calculations are based on the work date: _date")
            .replace(QStringLiteral("_date"), FormatDate(session_.CurrentWorkDate, QStringLiteral("short date"))));
    // A hidden box stays unticked, so without the administrator password SaveEverything copies
    // nothing to other pilots.
    chkCopyChecksToAllPilots->setVisible(session_.Program.AdministratorPasswordUsed);
}

frmCurrency::~frmCurrency() {
    // The grid is a child widget and is destroyed by the base class, after this class's part has
    // gone, so it must not keep a sink that points here.
    if (grdCurrency) grdCurrency->grid()->setEventSink(nullptr);
}

void frmCurrency::Load(const ::Pilot& objPilot, double dtWorkDate) {
    pilot_ = objPilot;
    Lattix& grid = *grdCurrency->grid();
    grid.Rows().Clear();
    const std::shared_ptr<PilotCurrencyChecks> checks = pilot_.CurrencyChecks();
    // The tags index this copy, so its order has to match the checks' Index: tag 1 is
    // readChecks_[0].
    readChecks_ = checks->Enumerator();
    for (const PilotCurrencyCheck& check : readChecks_) {
        Row row = grid.Rows().Add(0);
        FillRow(row, check, true);
        // Coloured once: an edited expiry keeps its colour until the window opens again.
        const PilotCurrencyCheckAlertLevelEnum level = check.AlertLevel(dtWorkDate);
        if (level == dbPilotCurrencyCheckAlertNone) continue;
        Cell expiry = row.Cell(kExpiryColumn);
        expiry.setBackColor(level == dbPilotCurrencyCheckAlertHigh ? kOverdueColour : kDueSoonColour);
        expiry.setForeColor(kWhite);
        expiry.setBold(true);
    }
    const ::Constants constants;
    // Set before the text, so that the textChanged handler already knows the limit when the stored
    // comments arrive.
    commentsMaxLength_ = constants.PilotCommentsLength();
    txtComments->setPlainText(pilot_.Details().Comments());
    // Read back from the box, which may have cut the text or changed its line ends. Comparing with
    // this at save keeps an untouched comment from counting as edited.
    commentsAsRead_ = txtComments->toPlainText();
    FillTotalHours();
    const double lastUpdated = checks->LastUpdated();
    if (lastUpdated > 0)
        setWindowTitle(kCaption + QStringLiteral(" - Last Updated ") +
                       FormatDate(lastUpdated, QStringLiteral("short date")));
    restore_ = new FormRestore;
    restore_->setParent(this);
    restore_->Initialize(this, QStringLiteral("Orv"), false, pilot_.Name(), true);
    headersRestore_ = std::make_unique<HeadersRestore>();
    headersRestore_->Initialize(grdCurrency, QStringLiteral("Orv"), pilot_.Name());
}

// stored tells whether the check has a place in readChecks_: its Index becomes the tag, while an
// empty tag marks a new row, which toInt later reads as 0.
void frmCurrency::FillRow(Row& row, const PilotCurrencyCheck& check, bool stored) {
    const ::Constants constants;
    row.setTag(stored ? QString::number(check.Index()) : QString());
    Cell name = row.Cell(kNameColumn);
    // The name of a required check is shown as a label and cannot be edited; its expiry and
    // comments still can.
    if (check.IsRequired()) {
        name.setEditType(lxLabel);
    } else {
        name.setEditType(lxEdit);
        name.setMaxLength(constants.PilotCurrencyNameLength());
    }
    name.setText(check.Name());
    Cell expiry = row.Cell(kExpiryColumn);
    expiry.setEditType(lxEdit);
    expiry.setMaxLength(constants.PilotCurrencyExpiryDateLength());
    expiry.setText(check.ExpiryDate());
    Cell comments = row.Cell(kCommentsColumn);
    comments.setEditType(lxEdit);
    comments.setMaxLength(constants.PilotCurrencyCommentsMaxLength());
    comments.setText(check.Comments());
}

// Takes the hours from the session's open days and configuration, not from pilot_ or the work
// date.
void frmCurrency::FillTotalHours() {
    const CurrencyTotalHours figures = TotalHoursOfPilot(session_.CurrentDays, session_.Program.CurrentPilotConfig);
    for (size_t i = 0; i < 3; ++i) lblAircraft[i]->setText(figures.AircraftCaptions[i]);
    for (size_t i = 0; i < 5; ++i) txtTotalHours[i]->setText(figures.Hours[i]);
}

CurrencyTotalHours frmCurrency::ShownTotalHours() const {
    CurrencyTotalHours figures;
    for (size_t i = 0; i < 3; ++i) figures.AircraftCaptions[i] = lblAircraft[i]->text();
    for (size_t i = 0; i < 5; ++i) figures.Hours[i] = txtTotalHours[i]->text();
    return figures;
}

std::vector<CurrencyCheckRow> frmCurrency::ShownRows() {
    Lattix& grid = *grdCurrency->grid();
    // Ends an edit in progress first, so the text being typed is in its cell when the rows are
    // read.
    grid.EndEdit();
    std::vector<CurrencyCheckRow> rows;
    const int16_t count = grid.Rows().Count();
    for (int16_t i = 1; i <= count; ++i) {
        const Row row = grid.Rows().Item(VariantValue(i));
        CurrencyCheckRow shown;
        // A new row's empty tag gives slot 0; a stored row keeps its slot wherever it was moved.
        shown.Slot = static_cast<int16_t>(row.Tag().toInt());
        shown.Name = row.Cell(kNameColumn).Text();
        shown.ExpiryDate = row.Cell(kExpiryColumn).Text();
        shown.Comments = row.Cell(kCommentsColumn).Text();
        rows.push_back(shown);
    }
    return rows;
}

void frmCurrency::AddCheck() {
    Lattix& grid = *grdCurrency->grid();
    const std::shared_ptr<PilotCurrencyChecks> checks = pilot_.CurrencyChecks();
    // Counts the grid's rows, unsaved ones included. With a maximum of 50, the 50th row is
    // accepted (49 + 1 = 50) and the next one refused (51).
    if (grid.Rows().Count() + 1 > checks->Maximum()) {
        ShowMessage(QStringLiteral("The maximum limit of ") + QString::number(checks->Maximum()) +
                        QStringLiteral(" currency checks has been reached.") + u'\r' +
                        QStringLiteral("Please delete a currency check and try again."),
                    mbCritical, kTitle);
        return;
    }
    PilotCurrencyCheck check;
    check.setName(QStringLiteral("New Currency Check"));
    Row row = grid.Rows().Add(0);
    FillRow(row, check, false);
}

// Deletes the selected row's check at once, not at Save, so Cancel does not bring it back. Edits
// in other rows stay in the grid, unsaved.
void frmCurrency::DeleteCheck() {
    Lattix& grid = *grdCurrency->grid();
    const std::optional<Row> row = grid.SelectedRow();
    if (!row) {
        ShowMessage(QStringLiteral("Please select a currency check to delete."), mbInformation, kTitle);
        return;
    }
    const int16_t slot = static_cast<int16_t>(row->Tag().toInt());
    // A row that was never stored has no place in readChecks_, so it leaves the grid and the other
    // tags stay as they are.
    if (slot <= 0) {
        grid.Rows().Remove(VariantValue(row->Index()));
        return;
    }
    // The row's own check, wherever the row was moved to.
    const std::shared_ptr<PilotCurrencyChecks> checks = pilot_.CurrencyChecks();
    // Slots count from 1 and the vector from 0. The call to at throws if a tag and the list have
    // come apart.
    const PilotCurrencyCheck stored = readChecks_.at(static_cast<size_t>(slot - 1));
    if (stored.IsRequired()) {
        ShowMessage(u'\'' + row->Cell(kNameColumn).Text() +
                        QStringLiteral("' is a required currency check and cannot be deleted."),
                    mbInformation, kTitle);
        return;
    }
    try {
        checks->Delete(stored);
    } catch (...) {
        // The session holds its own copy of the configuration, which is read again whether the
        // delete succeeded or failed part-way; the error then goes on to RunCommand.
        ReloadOpenPilotConfig(session_.Program);
        throw;
    }
    ReloadOpenPilotConfig(session_.Program);
    // Erasing moves the later checks down one place, so their tags must follow. After deleting
    // slot 3, the check tagged 4 is at readChecks_[2] and needs tag 3, while 1 and 2 stay.
    readChecks_.erase(readChecks_.begin() + (slot - 1));
    grid.Rows().Remove(VariantValue(row->Index()));
    const int16_t count = grid.Rows().Count();
    for (int16_t i = 1; i <= count; ++i) {
        Row other = grid.Rows().Item(VariantValue(i));
        const int16_t otherSlot = static_cast<int16_t>(other.Tag().toInt());
        if (otherSlot > 0) other.setTag(QString::number(SlotAfterDelete(otherSlot, slot)));
    }
}

// Swaps the selected row with its neighbour, above for -1 and below for 1. The change is in the
// grid alone; the new order is stored through SaveEverything.
void frmCurrency::MoveCheck(int direction) {
    Lattix& grid = *grdCurrency->grid();
    const std::optional<Row> row = grid.SelectedRow();
    if (!row) {
        ShowMessage(QStringLiteral("Please select a row to move and then try again"), mbExclamation, kApplicationTitle);
        return;
    }
    const int16_t index = row->Index();
    const int16_t target = static_cast<int16_t>(index + direction);
    if (target < 1 || target > grid.Rows().Count()) return;
    grid.Rows().Swap(*row, grid.Rows().Item(VariantValue(target)));
}

// Stores the checks and comments, then copies the check names if asked. Returns false when a name
// is blank, with nothing written, and passes on the exception when storing fails, so true means
// the save went through.
bool frmCurrency::SaveEverything() {
    const std::vector<CurrencyCheckRow> rows = ShownRows();
    const int blank = FirstRowWithoutName(rows);
    if (blank >= 0) {
        ShowMessage(QStringLiteral("Please enter a name for each currency check."), mbInformation, kTitle);
        tabCurrency->setCurrentIndex(0);
        // blank counts from 0 and grid rows from 1: blank 2 is row 3. The tab was changed first so
        // that the grid is visible when it gets the focus.
        SelectGridCell(*grdCurrency->grid(), static_cast<int16_t>(blank + 1), kNameColumn);
        grdCurrency->setFocus();
        return false;
    }
    const std::shared_ptr<PilotCurrencyChecks> checks = pilot_.CurrencyChecks();
    std::vector<PilotCurrencyCheckListRow> list = ChecksToStore(readChecks_, checks->PilotName(), rows);
    const QString comments = txtComments->toPlainText();
    // Once the list holds no new or moved check, it holds the checks as the file does
    // (or as they were read, when nothing was written): the rows show them in order.
    const auto takeList = [&] {
        for (const PilotCurrencyCheckListRow& row : list)
            if (row.Check.isNew() || row.Moved) return;
        readChecks_.clear();
        for (const PilotCurrencyCheckListRow& row : list) readChecks_.push_back(row.Check);
        Lattix& grid = *grdCurrency->grid();
        // Row i now matches readChecks_[i - 1] and gets tag i, so rows that were new become stored
        // ones for a later delete or save.
        for (int16_t i = 1; i <= grid.Rows().Count(); ++i) grid.Rows().Item(VariantValue(i)).setTag(QString::number(i));
    };
    QStringList leftOut;
    try {
        // The comments are passed when they differ from the text last read or saved; nullopt
        // stands for no new text.
        checks->SaveAll(list, Clock::todaySerial(),
                        comments != commentsAsRead_ ? std::optional<QString>(comments) : std::nullopt);
        takeList();
        // Moves the comparison point on, since Print saves and leaves the window open for a later
        // save.
        commentsAsRead_ = comments;
        if (chkCopyChecksToAllPilots->isChecked()) leftOut = CopyCheckNamesToAllPilots(pilot_);
    } catch (...) {
        // If the copying threw after a finished SaveAll, this runs a second time and gives the
        // same list and tags.
        takeList();
        ReloadOpenPilotConfig(session_.Program);
        throw;
    }
    ReloadOpenPilotConfig(session_.Program);
    // The pilot's own save is already done, so the pilots left out are reported and the result is
    // still true.
    if (!leftOut.isEmpty())
        ShowMessage(
            QStringLiteral("The currency checks could not be copied to these pilots:") + u'\r' + leftOut.join(u'\r'),
            mbInformation, kTitle);
    return true;
}

void frmCurrency::Print() {
    // The report is given the pilot, not the rows on screen, so the rows are saved first and a
    // blank name stops the printing.
    if (!SaveEverything()) return;
    if (const auto& show = session_.Program.Links.Reports.ShowCurrencyChecksReport)
        show(pilot_, session_.CurrentWorkDate);
}

void frmCurrency::HeaderResizeFinished(const Header& header) {
    RunCommand([&] {
        // The sink is set in the constructor but headersRestore_ is made in Load, so a resize
        // could arrive before it exists.
        if (headersRestore_) headersRestore_->HeaderResizeFinished(header);
    });
}

// Load must come before exec, because the constructor leaves the grid and the comments empty.
void ShowPilotCurrency(DayEntrySession& session, frmMain& owner, const ::Pilot& pilot, double workDate) {
    frmCurrency window(session, &owner);
    window.Load(pilot, workDate);
    window.exec();
}
