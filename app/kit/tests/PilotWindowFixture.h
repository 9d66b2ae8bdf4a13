#pragma once
// A data folder of pilots written by the test, opened as the program's store, with
// one pilot open; the window links are reset so nothing outside the shell runs.
// Modal windows are driven from inside their event loop by WhenModalShown (WindowTestSupport.h).
#include "DateSerial.h"
#include "DayRecord.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotFiles.h"
#include "PilotWindowLinks.h"
#include "ProgramState.h"
#include "ScriptedPrompts.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

inline double Serial(int year, int month, int day) { return DateSerialFromParts(year, month, day); }

class PilotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/");
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 15), QTime(9, 0)); });
        SetDataFolder(folder_);
    }
    void TearDown() override { Clock::setSource({}); }

    // A pilot with one day record and a configuration of the defaults, changed by edit.
    void writePilot(const QString& folder, const QString& name,
                    const std::function<void(PilotConfigRecord&)>& edit = {}) const {
        QFile days(folder + name + QStringLiteral(".60D"));
        ASSERT_TRUE(days.open(QIODevice::WriteOnly | QIODevice::Truncate));
        days.write(DayRecord::blank(Serial(2024, 3, 1)).toBytes());
        days.close();
        PilotConfigRecord record;
        SetPilotConfigDefaults(record);
        record.setConfigVersion(6);
        record.setPastExperienceVersion(2);
        if (edit) edit(record);
        SavePilotConfigIn(folder, name, record);
    }
    void writePilot(const QString& name, const std::function<void(PilotConfigRecord&)>& edit = {}) const {
        writePilot(folder_, name, edit);
    }

    // Loads the store and makes the pilot the open one, as opening it would.
    void openStore(const QString& openPilot = {}) {
        OrvDatabase().OpenDatabase(folder_);
        program_.CurrentPilotName = openPilot;
        if (!openPilot.isEmpty()) LoadPilotConfig(openPilot, program_.CurrentPilotConfig);
    }

    QByteArray fileBytes(const QString& fileName) const {
        QFile file(folder_ + fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray configRecord(const QString& pilot) const {
        return fileBytes(pilot + QStringLiteral(".60C")).left(kPilotConfigRecordSize);
    }
    bool exists(const QString& fileName) const { return QFile::exists(folder_ + fileName); }

    QTemporaryDir dir_;
    QString folder_;
    // The program's state as start-up would own it.
    ProgramState program_;
    ScriptedPrompts prompts_;
};
