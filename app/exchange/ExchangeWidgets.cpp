/*
 * Builds the widgets the exchange windows share and moves values between them and plain data.
 * NewExportControls assembles the export part from the smaller builders here and hands back
 * pointers; ReadExportRequest and ShowExportRequest then copy the path and dates out of and into
 * those controls. Widgets belong to their Qt parents, so the pointers hold only as long as the
 * window lives.
 */
#include "ExchangeWidgets.h"

#include "CommandGuard.h"
#include "ExportChecks.h"
#include "TypableDateEdit.h"

#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Watches a line edit for focus and queues the selection for the next pass of the event loop. The
// box is the timer's context object, so a box destroyed before then is simply skipped.
class SelectAllFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the focus event, or the click that gave the focus places the cursor again.
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        // False lets the box handle the event itself as well; true would swallow its focus
        // handling.
        return false;
    }
};

}  // namespace

QFont TahomaFont(double points, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFrame* NewWhiteBanner(QWidget* parent, const QString& name) {
    auto* banner = new QFrame(parent);
    banner->setObjectName(name);
    // Without this a child widget does not paint its own background, and the white set below would
    // not show.
    banner->setAutoFillBackground(true);
    QPalette white = banner->palette();
    white.setColor(QPalette::Window, Qt::white);
    banner->setPalette(white);
    return banner;
}

QDateEdit* NewExportDatePicker(QWidget* parent, const QString& name) {
    auto* picker = new TypableDateEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    return picker;
}

// The filter is a child of the box and goes with it. Each call installs another one, so call this
// once per box.
void SelectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAllFilter(box)); }

void AddCheckableItems(QListWidget* list, const QStringList& names) {
    for (const QString& name : names) {
        // Constructing the item with the list appends it and gives the list ownership.
        auto* item = new QListWidgetItem(name, list);
        // The flag lets the user change the tick; the check state set next is what makes the tick
        // box appear.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList CheckedItemTexts(const QListWidget* list) {
    QStringList checked;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) checked << list->item(i)->text();
    return checked;
}

// The frame lays out its own contents, but the frame, progress bar and button are only children of
// the window: the caller still has to place them in a layout.
ExportControls NewExportControls(QWidget* window) {
    ExportControls parts;
    parts.frame = new QGroupBox(QStringLiteral("Export Details"), window);
    parts.frame->setObjectName(QStringLiteral("fraExportDetails"));
    parts.grid = new QGridLayout(parts.frame);
    auto* pathLabel = new QLabel(QStringLiteral("Export &File:"), parts.frame);
    parts.path = new QLineEdit(parts.frame);
    parts.path->setObjectName(QStringLiteral("txtExportFilePath"));
    SelectAllOnFocus(parts.path);
    pathLabel->setBuddy(parts.path);
    parts.browse = new QToolButton(parts.frame);
    parts.browse->setObjectName(QStringLiteral("cmdBrowse"));
    parts.browse->setText(QStringLiteral("..."));
    parts.grid->addWidget(pathLabel, 0, 0);
    // Spans columns 1 to 3, so the path is as wide as the first date, the second label and the
    // second date below it.
    parts.grid->addWidget(parts.path, 0, 1, 1, 3);
    parts.grid->addWidget(parts.browse, 0, 4);
    auto* beginLabel = new QLabel(QStringLiteral("&Beginning:"), parts.frame);
    parts.beginning = NewExportDatePicker(parts.frame, QStringLiteral("dtpBeginningDate"));
    beginLabel->setBuddy(parts.beginning);
    auto* endLabel = new QLabel(QStringLiteral("&Ending:"), parts.frame);
    parts.ending = NewExportDatePicker(parts.frame, QStringLiteral("dtpEndingDate"));
    endLabel->setBuddy(parts.ending);
    parts.grid->addWidget(beginLabel, 1, 0);
    parts.grid->addWidget(parts.beginning, 1, 1);
    parts.grid->addWidget(endLabel, 1, 2);
    parts.grid->addWidget(parts.ending, 1, 3);

    parts.progress = new QProgressBar(window);
    parts.progress->setObjectName(QStringLiteral("prgExport"));
    parts.progress->setRange(0, 100);
    parts.progress->setVisible(false);
    parts.exportButton = new QPushButton(QStringLiteral("&Export"), window);
    parts.exportButton->setObjectName(QStringLiteral("cmdExport"));
    parts.exportButton->setDefault(true);

    // The lambda copies this pointer because parts is a local that is gone when the click arrives.
    QLineEdit* path = parts.path;
    QObject::connect(parts.browse, &QToolButton::clicked, window,
                     [path] { RunCommand([path] { path->setText(BrowseExportPath(path->text())); }); });
    return parts;
}

// Takes the values as they stand; AcceptExportInput is the variant that checks them.
ExportRequest ReadExportRequest(const ExportControls& controls) {
    return {controls.path->text(), controls.beginning->date(), controls.ending->date()};
}

void ShowExportRequest(const ExportControls& controls, const ExportRequest& request) {
    // Setting an invalid QDate has no effect on a QDateEdit, so such a date in the request leaves
    // its picker unchanged.
    controls.path->setText(request.path);
    controls.beginning->setDate(request.beginning);
    controls.ending->setDate(request.ending);
}
