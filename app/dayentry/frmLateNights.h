#pragma once
// The late-nights window: the 7- and 28-day late-night counts, the 7-day duty
// hours, one marker per night of the last seven and the three Part V limits.
// A small modeless tool window over the main window; its place is kept per pilot.
#include "LateNightsFigures.h"

#include <QWidget>
#include <array>

struct DayEntrySession;
class FormRestore;
class QGroupBox;
class QLabel;
class QRadioButton;

class frmLateNights : public QWidget {
    Q_OBJECT
public:
    frmLateNights(DayEntrySession& session, QWidget* parent);

    // The figures of a date into the counts, the markers and the limits.
    void showLateNights(const LateNightsFigures& figures);
    // The third limit's caption as the window's command shows it.
    void ShowDutyLimitCaption();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // While False a click on a marker changes nothing.
    bool MouseChangable = false;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblNumNightDuties = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* lblNumNightDuties28Days = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblDutyHours = nullptr;
    QLabel* Label4 = nullptr;
    // rdLateNight(i) is element i - 1: element 0 six nights before the date, element 6 the date.
    std::array<QRadioButton*, 7> rdLateNight{};
    QLabel* Label5 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblWarning1 = nullptr;
    QLabel* lbl4in4Days = nullptr;
    QLabel* lblWarning2 = nullptr;
    QLabel* lbl4in7Days = nullptr;
    QLabel* lblWarning3 = nullptr;
    QLabel* lbl2in7Days = nullptr;

    // Marker i (1..7); any other index raises error 9.
    QRadioButton* Marker(int index) const;

    DayEntrySession& session_;
    void Form_Load();
    void rdLateNight_MouseDown(int index);
    void rdLateNight_Click(int index);

    bool capturedNightValue_ = false;
    FormRestore* formRestore_ = nullptr;
};
