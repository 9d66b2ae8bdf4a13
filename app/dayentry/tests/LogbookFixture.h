#pragma once
// The main window on the logbook page of a pilot with an aircraft table of three
// (VH-ONE single-engined, VH-TWO multi-engined, VH-SIX single-engined) and a
// logbook written at the literal offsets of ".60L", working date 12 March 2024.
// The grid is driven as a user would: keys to the widget holding the focus, mouse
// clicks at a cell's centre.
#include "DayEntryFixture.h"
#include "FlightSplit.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "LogbookGrid.h"
#include "LogbookRecordBytes.h"
#include "MainWindowControls.h"
#include "SettingsStore.h"
#include "VbFormat.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>

inline const double kMar03 = Serial(2024, 3, 3);
inline const double kMar12 = Serial(2024, 3, 12);
inline const double kMar13 = Serial(2024, 3, 13);
inline const double kFeb28 = Serial(2024, 2, 28);

// Runs the action on the modal window of type W once it is shown, from inside its
// event loop; the watch does not block, so the code under test may run events first.
template <typename W>
void WhenModalShown(std::function<void(W*)> action) {
    auto* watch = new QTimer(qApp);
    auto attempts = std::make_shared<int>(0);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, attempts, action] {
        if (W* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            watch->stop();
            watch->deleteLater();
            action(window);
        } else if (++*attempts > 500) {
            watch->stop();
            watch->deleteLater();
            ADD_FAILURE() << "the modal window did not open";
        }
    });
    watch->start();
}

class LogbookTest : public DayEntryTest {
protected:
    void SetUp() override {
        DayEntryTest::SetUp();
        // The settings store lives as long as the test program: each test starts without Fay's.
        for (const char* section : {"Lists\\Fay\\PilotInCommand", "Lists\\Fay\\OtherPilotOrCrew", "Lists\\Fay\\Details",
                                    "Options\\Fay", "HeaderWidths\\grdLogbook\\Fay"})
            DeleteSetting(QString::fromLatin1(section));
    }

    void writeAircraftTable() {
        QByteArray bytes;
        for (const AircraftRow& row : {AircraftRow{1, "VH-ONE", "C172", 0}, AircraftRow{2, "VH-TWO", "BE58", 1},
                                       AircraftRow{3, "VH-SIX", "PA28", 0}})
            bytes += AircraftBytes(row);
        fixture::writeFile(folder_ + "Aircraft.dat", bytes);
    }
    void writeLogbook(const std::vector<EntryRow>& entries, const QString& name = QStringLiteral("Fay")) {
        QByteArray bytes;
        for (const EntryRow& entry : entries) bytes += EntryBytes(entry);
        fixture::writeFile(folder_ + name + ".60L", bytes);
    }
    // Fay opens on 12 March with these logbook entries (and day records of those days).
    void openLogbook(const std::vector<EntryRow>& entries, std::vector<DayRecord> days = {},
                     const std::function<void(PilotConfigRecord&)>& edit = {}) {
        writeAircraftTable();
        days.push_back(Day(kMar12));
        writePilot("Fay", days, edit);
        writeLogbook(entries);
        // The flight-time split lives for the whole run: an earlier test's must not show here.
        for (int16_t position = 1; position <= 4; ++position) SetFlightSplitHours(position, 0);
        openWindow("Fay");
        form().mnuLogbook_Click();
        QApplication::processEvents();
        prompts_.messages.clear();
    }

    LattixWidget* gridWindow() { return ControlOf<LattixWidget>(form(), "grdLogbook"); }
    Lattix& grid() { return *ControlOf<LattixWidget>(form(), "grdLogbook")->grid(); }
    int rowCount() { return grid().Rows().Count(); }
    ::Row row(int i) { return grid().Rows().Item(VariantValue(static_cast<int16_t>(i))); }
    ::Cell cell(int r, int c) { return row(r).Cell(static_cast<int16_t>(c)); }
    QString text(int r, int c) { return cell(r, c).Text(); }
    QStringList tags() {
        QStringList list;
        for (int i = 1; i <= rowCount(); ++i) list << row(i).Tag();
        return list;
    }
    static QString tag(double date, int index) { return LogbookRowTag(date, static_cast<int16_t>(index)); }
    // "row,column" of the selected cell, "none" without one.
    QString selected() {
        const std::optional<Cell> c = grid().SelectedCell();
        if (!c) return QStringLiteral("none");
        return QStringLiteral("%1,%2").arg(c->ParentRow().Index()).arg(c->ColumnOf());
    }

    QWidget* focus() const { return QApplication::focusWidget(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyPress(focus(), k, modifiers);
        QTest::keyRelease(focus(), k, modifiers);
    }
    void typeText(const QString& text) {
        for (const QChar c : text) QTest::keyClick(focus(), c.toLatin1());
    }
    // The middle of a cell in the grid window at the current scroll offsets.
    QPoint centre(int r, int c) {
        grid().EnsureCellVisible(static_cast<int16_t>(r), static_cast<int16_t>(c));
        const IntRect rect =
            grid().CellRect(static_cast<int16_t>(r), static_cast<int16_t>(c), grid().GetColumnWidths());
        return QPoint((rect.left + rect.right) / 2 - grid().HorizontalOffset(),
                      (rect.top + rect.bottom) / 2 + grid().HeaderControl().Height() - grid().VerticalOffset());
    }
    void click(int r, int c, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(gridWindow(), button, Qt::NoModifier, centre(r, c));
        QApplication::processEvents();
    }
    // A click on the cell unless it is selected already (a click there would open its editor).
    void selectByClick(int r, int c) {
        if (selected() != QStringLiteral("%1,%2").arg(r).arg(c)) click(r, c);
    }
    // Selects a text cell as a click does, opens its editor with Enter (over the whole
    // text), types and commits with Enter.
    void enter(int r, int c, const QString& typed) {
        selectByClick(r, c);
        key(Qt::Key_Return);
        typeText(typed);
        key(Qt::Key_Return);
        QApplication::processEvents();
    }
    // The same for a combo cell: its editor opens with the list dropped, takes the text and commits.
    void enterCombo(int r, int c, const QString& typed) {
        selectByClick(r, c);
        key(Qt::Key_Return);
        auto* combo = gridWindow()->findChild<QComboBox*>(QStringLiteral("cmbEdit"));
        ASSERT_NE(combo, nullptr) << "no combo editor on " << r << "," << c;
        combo->hidePopup();
        combo->setEditText(typed);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        // The offscreen platform leaves its dropped list the active window.
        form().activateWindow();
        QApplication::processEvents();
        if (!focus()) gridWindow()->setFocus();
        QApplication::processEvents();
    }

    QByteArray logbookFile(const QString& name = QStringLiteral("Fay")) const {
        return fixture::readFile(folder_ + name + ".60L");
    }
    static QByteArray entryRecord(const QByteArray& file, int n) { return file.mid(qsizetype{n - 1} * 314, 314); }
    // The day record of that date in Fay's ".60D"; a blank one when none.
    DayRecord storedDay(double date) const {
        const QByteArray file = dayFile();
        for (qsizetype off = 0; off + kDayRecordSize <= file.size(); off += kDayRecordSize) {
            const DayRecord day = DayRecord::fromBytes(file, off);
            if (day.date() == static_cast<int32_t>(date)) return day;
        }
        return DayRecord::blank(date);
    }
};
