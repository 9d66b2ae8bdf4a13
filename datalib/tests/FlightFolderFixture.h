#pragma once
// A data folder with an aircraft table and pilots' logbooks, written by the test at
// the literal offsets of "Aircraft.dat" and ".60L", so the tests never rely on the
// codecs they exercise.
#include "DataFolderFixture.h"
#include "DayRecord.h"
#include "LogbookRecordBytes.h"
#include "RecordFixture.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class FlightFolderTest : public DataFolderTest {
protected:
    void writeAircraft(const std::vector<AircraftRow>& rows,
                       const QString& fileName = QStringLiteral("Aircraft.dat")) const {
        QByteArray bytes;
        for (const AircraftRow& row : rows) bytes += AircraftBytes(row);
        writeBytes(fileName, bytes);
    }
    // A pilot with a day file, a configuration and this logbook.
    void writePilot(const QString& pilot, const std::vector<EntryRow>& entries = {}) const {
        writeDays(pilot, {Day(Serial(2024, 1, 1))});
        writeConfig(pilot);
        QByteArray bytes;
        for (const EntryRow& entry : entries) bytes += EntryBytes(entry);
        writeBytes(pilot + ".60L", bytes);
    }
    // The (date, index) pairs of the pilot's ".60L", in file order.
    std::vector<std::pair<double, int16_t>> storedEntries(const QString& pilot) const {
        std::vector<std::pair<double, int16_t>> keys;
        const QByteArray file = readBytes(pilot + ".60L");
        for (int off = 0; off + 314 <= file.size(); off += 314) {
            QByteArray record = file.mid(off, 314);
            double date;
            std::memcpy(&date, record.constData(), 8);
            keys.emplace_back(date, fixture::readLe16(record, 8));
        }
        return keys;
    }
    // The day record of that date as the pilot's ".60D" holds it; a blank one when none.
    DayRecord storedDay(const QString& pilot, double date) const {
        const QByteArray file = readBytes(pilot + ".60D");
        for (qsizetype off = 0; off + kDayRecordSize <= file.size(); off += kDayRecordSize) {
            const DayRecord day = DayRecord::fromBytes(file, off);
            if (day.date() == static_cast<int32_t>(date)) return day;
        }
        return DayRecord::blank(date);
    }
};
