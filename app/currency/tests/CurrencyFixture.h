#pragma once
// The currency windows' tests: the day entry's fixture (a data folder the test
// writes, the main window with one pilot open, a pinned clock, scripted prompts)
// plus pilots with chosen currency checks and the bytes of their ".60C".
#include "DayEntryFixture.h"

#include "DataStore.h"
#include "PilotConfig.h"
#include "VbFormat.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>

namespace currency_fixture {

constexpr int kCurrencyTable = 4407;  // 50 rows x 3 columns of 20 characters, column by column
constexpr int kSecondRecord = 7528;
constexpr int kCheckComments = kSecondRecord;  // 50 texts of 50, one per row
constexpr int kLastUpdated = 48;
constexpr int kPilotComments = 1196;

inline int CellOffset(int row, int column) { return kCurrencyTable + ((column - 1) * 50 + (row - 1)) * 20; }
inline QString CellBytes(const QByteArray& config, int row, int column) {
    return QString::fromLatin1(config.mid(CellOffset(row, column), 20));
}
inline QString Padded(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

// A check row: name, expiry, and whether it is required.
struct CheckRow {
    QString name;
    QString expiry;
    bool required = false;
};

}  // namespace currency_fixture

class CurrencyTest : public DayEntryTest {
protected:
    void TearDown() override {
        SetPilotFileAccessCheck({});
        DayEntryTest::TearDown();
    }

    // A pilot whose checks are exactly these rows (the rest of the table blank).
    void writePilotWithChecks(const QString& name, const std::vector<currency_fixture::CheckRow>& rows,
                              const std::vector<DayRecord>& days = {Day(Serial(2024, 3, 14))},
                              const std::function<void(PilotConfigRecord&)>& edit = {}) {
        writePilot(name, days, [&](PilotConfigRecord& config) {
            for (int row = 1; row <= 50; ++row) config.setCurrencyCheck(row, currencyColumnName, QString());
            int row = 0;
            for (const currency_fixture::CheckRow& check : rows) {
                ++row;
                config.setCurrencyCheck(row, currencyColumnName, check.name);
                config.setCurrencyCheck(row, currencyColumnExpiry, check.expiry);
                config.setCurrencyCheck(row, currencyColumnRequired,
                                        check.required ? QStringLiteral("1") : QStringLiteral("0"));
            }
            // Marked as already brought up to date, so the load keeps these rows.
            config.setOldCurrencyCheckCount(static_cast<int16_t>(rows.size()));
            config.setCurrencyCheckCount(static_cast<int16_t>(rows.size()));
            config.setCurrencyChecksUpgraded(true);
            if (edit) edit(config);
        });
    }

    QByteArray configFile(const QString& name = QStringLiteral("Fay")) const {
        return fixture::readFile(folder_ + name + ".60C");
    }
    static QString DateText(double serial) { return FormatDate(serial, QStringLiteral("d/m/yyyy")); }
};
