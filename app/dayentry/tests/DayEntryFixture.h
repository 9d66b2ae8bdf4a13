#pragma once
// A data folder written by the test through the data library and the day-file
// store, the real main window in its start-up layout with one pilot open on the
// Day Hours page, and a pinned clock (today is Friday 15 March 2024). Message
// boxes are answered by a script and recorded.
#include "DataFolderFixture.h"
#include "DateSerial.h"
#include "DayEntry.h"
#include "DayRecordSet.h"
#include "MainWindowControls.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotFileFixtures.h"
#include "PilotFiles.h"
#include "ProgramState.h"
#include "ScriptedPrompts.h"
#include "frmMain.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class DayEntryTest : public ::testing::Test {
protected:
    static inline const double kToday = Serial(2024, 3, 15);

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/");
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 15), QTime(9, 0)); });
        SetDataFolder(folder_);
    }

    void TearDown() override {
        window_.reset();
        ClosePilotDays(session_.CurrentDays);
        Clock::setSource({});
    }

    // A pilot with the configuration of a new pilot (changed by edit) and these day records in this order.
    void writePilot(const QString& name, const std::vector<DayRecord>& days,
                    const std::function<void(PilotConfigRecord&)>& edit = {}) {
        PilotConfigRecord config;
        SetPilotConfigDefaults(config);
        config.setConfigVersion(6);
        config.setPastExperienceVersion(2);
        config.setLastEntryDate(kToday - 1);
        if (edit) edit(config);
        // The day file first: a configuration is saved only for a pilot that is there.
        DayRecordSet set;
        ASSERT_TRUE(OpenDayFiles(set, folder_ + name));
        for (const DayRecord& day : days) SaveDayRecord(day, set, QString());
        ClosePilotDays(set);
        SavePilotConfigIn(folder_, name, config);
    }

    void writeRemarks(const QString& name, double date, const QString& text) {
        DayRecordSet set;
        ASSERT_TRUE(OpenDayFiles(set, folder_ + name));
        DayRemarksRecord record;
        record.setRemarksDate(date);
        record.setRemarks(text);
        SaveDayRemarks(set.RemarksFile, record);
        ClosePilotDays(set);
    }

    // Opens the folder, loads the main window in its start-up layout and opens the pilot on the Day Hours page.
    void openWindow(const QString& name) {
        OrvDatabase().OpenDatabase(folder_);
        window_ = std::make_unique<frmMain>(session_);
        window_->ApplyEditionLayout();
        ASSERT_TRUE(OpenPilot(session_, folder_ + name, name, true));
        window_->show();
        window_->activateWindow();
        QApplication::processEvents();
        window_->mnuDayHours_Click();
        prompts_.messages.clear();
    }

    frmMain& form() { return *window_; }
    double workDate() const { return session_.CurrentWorkDate; }

    // The user types into a box (its change handlers run as for typing).
    static void type(QLineEdit* box, const QString& text) { box->setText(text); }
    void typeDuty(int period, const QString& on, const QString& off) {
        type(EntryBoxOf(form(), 2 * (period - 1)), on);
        type(EntryBoxOf(form(), 2 * (period - 1) + 1), off);
    }

    QByteArray dayFile(const QString& name = QStringLiteral("Fay")) const {
        return fixture::readFile(folder_ + name + ".60D");
    }
    QByteArray remarksFile(const QString& name = QStringLiteral("Fay")) const {
        return fixture::readFile(folder_ + name + ".60R");
    }
    static QByteArray record(const QByteArray& file, int n) { return file.mid(qsizetype{n - 1} * 168, 168); }
    static int recordCount(const QByteArray& file) { return static_cast<int>(file.size() / 168); }

    QTemporaryDir dir_;
    QString folder_;
    ScriptedPrompts prompts_;
    // The program's state and the day entry's session, as start-up owns them; the window goes first.
    ProgramState program_;
    DayEntrySession session_{program_};
    std::unique_ptr<frmMain> window_;
};
