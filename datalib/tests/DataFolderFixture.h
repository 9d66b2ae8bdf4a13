#pragma once
// A data folder written by the test itself: day, remarks and configuration files
// of a few pilots, then opened through the root object. Day records are written
// field by field; the configuration through its codec (the tests are not about
// its bytes). The clock is pinned so "today" is fixed.
#include "DataStore.h"
#include "DateSerial.h"
#include "DayRecord.h"
#include "DayRemarksRecord.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotConfig.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

inline double Serial(int year, int month, int day) { return DateSerialFromParts(year, month, day); }

// A day record: its date and the fields given as (number, value) pairs.
inline DayRecord Day(double date, std::initializer_list<std::pair<int, int32_t>> fields = {},
                     std::initializer_list<std::pair<int, int32_t>> extensions = {}) {
    DayRecord record = DayRecord::blank(date);
    for (const auto& [k, v] : fields) record.setField(k, v);
    for (const auto& [k, v] : extensions) record.setExtension(k, v);
    return record;
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/");
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 15), QTime(9, 0)); });
    }
    void TearDown() override {
        Clock::setSource({});
        SetPilotFileAccessCheck({});
    }

    QString path(const QString& fileName) const { return folder_ + fileName; }

    void writeBytes(const QString& fileName, const QByteArray& bytes) const {
        QFile file(path(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray readBytes(const QString& fileName) const {
        QFile file(path(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool exists(const QString& fileName) const { return QFile::exists(path(fileName)); }

    void writeDays(const QString& pilot, const std::vector<DayRecord>& days, const QString& extension = ".60D") const {
        QByteArray bytes;
        for (const DayRecord& day : days) bytes += day.toBytes();
        writeBytes(pilot + extension, bytes);
    }
    void writeRemarks(const QString& pilot, const std::vector<std::pair<double, QString>>& remarks) const {
        QByteArray bytes;
        for (const auto& [date, text] : remarks) {
            DayRemarksRecord record;
            record.setRemarksDate(date);
            record.setRemarks(text);
            bytes += record.toBytes();
        }
        writeBytes(pilot + ".60R", bytes);
    }
    // A configuration of the defaults of a new pilot, already upgraded, changed by edit.
    template <typename Edit>
    void writeConfig(const QString& pilot, Edit edit) const {
        PilotConfigRecord record;
        SetPilotConfigDefaults(record);
        record.setConfigVersion(6);
        record.setPastExperienceVersion(2);
        edit(record);
        SavePilotConfigIn(folder_, pilot, record);
    }
    void writeConfig(const QString& pilot) const {
        writeConfig(pilot, [](PilotConfigRecord&) {});
    }

    void open() { db_.OpenDatabase(folder_); }

    QTemporaryDir dir_;
    QString folder_;
    OrvDatabase db_;
};
