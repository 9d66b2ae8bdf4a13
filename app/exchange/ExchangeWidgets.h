#pragma once
// Pieces the exchange windows build alike: their font, the white banner at the
// top, the export date pickers, a path box that selects its text on focus and
// the lists of pilots to tick, and the controls both export windows carry.
#include <QDate>
#include <QString>
#include <QStringList>

class QDateEdit;
class QGridLayout;
class QGroupBox;
class QToolButton;
class QFont;
class QFrame;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

// The windows' Tahoma, in the font that stands for it here.
QFont TahomaFont(double points, bool bold = false);
// A white band across the top of a window, named as given.
QFrame* NewWhiteBanner(QWidget* parent, const QString& name);
// A date picker showing "dd MMM yyyy".
QDateEdit* NewExportDatePicker(QWidget* parent, const QString& name);
// The box selects its whole text whenever it takes the focus.
void SelectAllOnFocus(QLineEdit* box);
// Adds the names to the list as items to tick, none ticked.
void AddCheckableItems(QListWidget* list, const QStringList& names);
// The texts of the ticked items, in list order.
QStringList CheckedItemTexts(const QListWidget* list);

// The controls both export windows carry: the "Export Details" frame (the path
// with its browse button on the first row, the two dates on the second; more rows
// may follow), the progress bar (0 to 100, hidden until an export runs) and the
// Export button. The browse button already fills the path.
struct ExportControls {
    QGroupBox* frame = nullptr;
    QGridLayout* grid = nullptr;
    QLineEdit* path = nullptr;
    QToolButton* browse = nullptr;
    QDateEdit* beginning = nullptr;
    QDateEdit* ending = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* exportButton = nullptr;
};
ExportControls NewExportControls(QWidget* window);

// What an export window asks for: the file and the days to write.
struct ExportRequest {
    QString path;
    QDate beginning;
    QDate ending;
};
ExportRequest ReadExportRequest(const ExportControls& controls);
void ShowExportRequest(const ExportControls& controls, const ExportRequest& request);
