#include "PilotCurrencyCheck.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DataStore.h"
#include "DateSerial.h"
#include "PilotConfig.h"
#include "TextHelpers.h"
#include "VbFormat.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr int kCurrencyRows = PilotConfigLayout::CurrencyRows;

// How far the stored expiry of a row lies from a work date.
struct ExpiryDistance {
    enum Kind { NoDate, TooFar, Days } kind = NoDate;
    int16_t days = 0;  // for Days: whole days, halves to even; negative when overdue
};

ExpiryDistance DistanceTo(double expiry, double workDate) {
    const double d = expiry - workDate;
    if (std::isnan(d)) return {};
    if (d >= 32000 || d <= -32000) return ExpiryDistance{ExpiryDistance::TooFar, 0};
    return ExpiryDistance{ExpiryDistance::Days, RealToInt16(d)};
}

ExpiryDistance StoredExpiryDistance(const PilotConfigRecord& config, int16_t row, double workDate) {
    double expiry = 0;
    if (row < 1 || row > kCurrencyRows || !ParseExpiryDate(config.CurrencyCheck(row, currencyColumnExpiry), &expiry))
        return {};
    return DistanceTo(expiry, workDate);
}

// What DaysDue answers for a distance: -1 overdue, -2 too far either way.
int16_t DaysDueOf(const ExpiryDistance& distance) {
    if (distance.kind != ExpiryDistance::Days) return -2;
    return static_cast<int16_t>(distance.days < 0 ? -1 : distance.days);
}

// What AlertLevel answers for a check whose expiry is a date.
PilotCurrencyCheckAlertLevelEnum AlertLevelOf(int16_t daysDue, int16_t warningDays) {
    if (daysDue < 0) return dbPilotCurrencyCheckAlertHigh;
    if (daysDue <= warningDays) return dbPilotCurrencyCheckAlertLow;
    return dbPilotCurrencyCheckAlertNone;
}

bool RowIsNamed(const PilotConfigRecord& config, int row) {
    return !IsBlankText(config.CurrencyCheck(row, currencyColumnName));
}

int16_t NamedRowCount(const PilotConfigRecord& config) {
    int16_t count = 0;
    for (int row = 1; row <= kCurrencyRows; ++row)
        if (RowIsNamed(config, row)) ++count;
    return count;
}

// The first row without a name (Count + 1 while the named rows run from row 1); 0 when all are named.
int16_t FirstUnnamedRow(const PilotConfigRecord& config) {
    for (int row = 1; row <= kCurrencyRows; ++row)
        if (!RowIsNamed(config, row)) return static_cast<int16_t>(row);
    return 0;
}

PilotCurrencyCheck CheckOfRow(const QString& pilotName, int16_t row, const PilotConfigRecord& config,
                              const PilotConfigSecondRecord& second) {
    const QString required = config.CurrencyCheck(row, currencyColumnRequired);
    PilotCurrencyCheck check;
    check.setPilotName(pilotName);
    check.setIndex(row);
    check.setName(config.CurrencyCheck(row, currencyColumnName));
    check.setExpiryDate(config.CurrencyCheck(row, currencyColumnExpiry));
    check.setIsRequired(Val(required.left(1)) != 0);
    check.setCompletedDate(TrimTrailingBlanks(required.mid(1)));
    check.setComments(second.CurrencyCheckComments(row));
    return check;
}

void RequireValidExpiry(const QString& text) {
    if (!ParseExpiryDate(text, nullptr)) RaiseAppError(AppError::Locked);
}

}  // namespace

bool ParseExpiryDate(const QString& text, double* serial) {
    if (ParseDateText(text, serial)) return true;
    const QDate date = QLocale().toDate(text.trimmed(), QLocale::LongFormat);
    if (!date.isValid() || date.year() < 100 || date.year() > 9999) return false;
    if (serial) *serial = SerialFromDate(date);
    return true;
}

PilotCurrencyCheckAlertLevelEnum PilotCurrencyCheck::AlertLevel(double dtWorkDate) const {
    if (!ParseExpiryDate(expiryDate_, nullptr)) return dbPilotCurrencyCheckAlertNone;
    // An expiry 32,000 days or more away either way (days due -2) is High as well:
    // a mistyped year must draw the eye, not hide.
    return AlertLevelOf(DaysDue(dtWorkDate), CurrencyWarningDays(pilotName_));
}

int16_t PilotCurrencyCheck::DaysDue(double dtWorkDate) const {
    RequireValidExpiry(expiryDate_);
    if (isNew_) return -2;
    return CurrencyCheckDaysDue(pilotName_, index_, dtWorkDate);
}

void PilotCurrencyCheck::Save() { SaveCurrencyCheck(*this); }

void PilotCurrencyChecks::setLastUpdated(double value) const { SetCurrencyChecksLastUpdated(pilotName_, value); }

double PilotCurrencyChecks::LastUpdated() const { return GetCurrencyChecksLastUpdated(pilotName_); }

int16_t PilotCurrencyChecks::DaysWarning() const { return CurrencyWarningDays(pilotName_); }

PilotCurrencyCheck PilotCurrencyChecks::Add(const QString& strName) const {
    if (!CanAdd())
        RaiseAppError(AppError::General,
                      QStringLiteral("Cannot add an additional PilotCurrencyCheck the limit of %1 has been reached.")
                          .arg(Maximum()));
    PilotCurrencyCheck check;
    check.setPilotName(pilotName_);
    check.setName(strName);
    check.setIndex(static_cast<int16_t>(Count() + 1));
    check.setIsNew(true);
    return check;
}

PilotCurrencyCheck PilotCurrencyChecks::Item(int16_t intIndex) const { return GetCurrencyCheck(pilotName_, intIndex); }

int16_t PilotCurrencyChecks::Count() const { return CountCurrencyCheckRows(pilotName_); }

void PilotCurrencyChecks::Delete(const PilotCurrencyCheck& objCheck) const { DeleteCurrencyCheck(objCheck); }

void PilotCurrencyChecks::SaveAll(const std::vector<PilotCurrencyCheck>& checks, std::optional<double> lastUpdated,
                                  const std::optional<QString>& pilotComments) const {
    SaveAllCurrencyChecks(pilotName_, checks, lastUpdated, pilotComments);
}

std::vector<PilotCurrencyCheckDue> PilotCurrencyChecks::DueChecks(double dtWorkDate) const {
    return DueChecksOfPilot(pilotName_, dtWorkDate);
}

bool PilotCurrencyChecks::Exists(const QString& strName) const { return CurrencyCheckExists(pilotName_, strName); }

const std::vector<PilotCurrencyCheck>& PilotCurrencyChecks::Enumerator() {
    std::vector<PilotCurrencyCheck> checks;
    const int16_t count = Count();
    checks.reserve(static_cast<size_t>(count));
    for (int16_t i = 1; i <= count; ++i) checks.push_back(Item(i));
    enumerated_ = std::move(checks);
    return enumerated_;
}

int16_t CountCurrencyCheckRows(const QString& pilotName) { return NamedRowCount(ReadCachedPilotConfig(pilotName)); }

PilotCurrencyCheck GetCurrencyCheck(const QString& pilotName, int16_t row) {
    if (row < 1 || row > CountCurrencyCheckRows(pilotName))
        RaiseAppError(AppError::InvalidIndex, QStringLiteral("Currency Check: ") + QString::number(row));
    return CheckOfRow(pilotName, row, ReadCachedPilotConfig(pilotName), ReadCachedPilotConfigSecond(pilotName));
}

void SaveCurrencyCheck(PilotCurrencyCheck& check) {
    if (IsBlankText(check.Name())) RaiseAppError(AppError::InvalidName, QStringLiteral("'' (null)"));
    const QString& pilotName = check.PilotName();
    PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
    PilotConfigSecondRecord second = ReadCachedPilotConfigSecond(pilotName);
    int16_t row = check.Index();
    if (check.isNew()) {
        // Rows are handed out when saved, so two checks added together do not share one;
        // the first unnamed row, so a gap left in an older file never lets it overwrite a check.
        row = FirstUnnamedRow(config);
        if (row == 0)
            RaiseAppError(
                AppError::General,
                QStringLiteral("Cannot add an additional PilotCurrencyCheck the limit of %1 has been reached.")
                    .arg(kCurrencyRows));
    }
    if (row < 1 || row > kCurrencyRows)
        RaiseAppError(AppError::InvalidIndex, QStringLiteral("Currency Check: ") + QString::number(row));
    config.setCurrencyCheck(row, currencyColumnName, check.Name());
    config.setCurrencyCheck(row, currencyColumnExpiry, check.ExpiryDate());
    config.setCurrencyCheck(row, currencyColumnRequired,
                            (check.IsRequired() ? QStringLiteral("1") : QStringLiteral("0")) + check.CompletedDate());
    second.setCurrencyCheckComments(row, check.Comments());
    try {
        WriteCachedPilotConfigs(pilotName, config, second);
    } catch (const OrvError&) {
        // A new check the file holds all the same (only the last sync failed) keeps
        // its row, so saving it again does not add it a second time.
        if (check.isNew() && ReadCachedPilotConfig(pilotName).currencyCheckBytes(row, currencyColumnName) ==
                                 config.currencyCheckBytes(row, currencyColumnName)) {
            check.setIndex(row);
            check.setIsNew(false);
        }
        throw;
    }
    check.setIndex(row);
    check.setIsNew(false);
}

void DeleteCurrencyCheck(const PilotCurrencyCheck& check) {
    if (check.IsRequired())
        RaiseAppError(AppError::General,
                      QStringLiteral("Currency Check: ") + check.Name() + QStringLiteral(" cannot be deleted."));
    // A check never saved has no row to remove.
    if (check.isNew()) return;
    const QString& pilotName = check.PilotName();
    const int16_t index = check.Index();
    if (index < 1 || index > kCurrencyRows) return;
    PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
    PilotConfigSecondRecord second = ReadCachedPilotConfigSecond(pilotName);
    const int16_t count = CountCurrencyCheckRows(pilotName);
    for (int row = index; row <= count - 1; ++row) {
        for (int column = currencyColumnName; column <= currencyColumnRequired; ++column)
            config.setCurrencyCheckBytes(row, column, config.currencyCheckBytes(row + 1, column));
        second.setCurrencyCheckComments(row, second.CurrencyCheckComments(row + 1));
    }
    config.setCurrencyCheck(index < count ? count : index, currencyColumnName, QString());
    WriteCachedPilotConfigs(pilotName, config, second);
}

void SaveAllCurrencyChecks(const QString& pilotName, const std::vector<PilotCurrencyCheck>& checks,
                           std::optional<double> lastUpdated, const std::optional<QString>& pilotComments) {
    if (checks.size() > static_cast<size_t>(kCurrencyRows))
        RaiseAppError(AppError::General,
                      QStringLiteral("Cannot add an additional PilotCurrencyCheck the limit of %1 has been reached.")
                          .arg(kCurrencyRows));
    for (const PilotCurrencyCheck& check : checks)
        if (IsBlankText(check.Name())) RaiseAppError(AppError::InvalidName, QStringLiteral("'' (null)"));
    PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
    PilotConfigSecondRecord second = ReadCachedPilotConfigSecond(pilotName);
    int row = 0;
    for (const PilotCurrencyCheck& check : checks) {
        ++row;
        config.setCurrencyCheck(row, currencyColumnName, check.Name());
        config.setCurrencyCheck(row, currencyColumnExpiry, check.ExpiryDate());
        config.setCurrencyCheck(
            row, currencyColumnRequired,
            (check.IsRequired() ? QStringLiteral("1") : QStringLiteral("0")) + check.CompletedDate());
        second.setCurrencyCheckComments(row, check.Comments());
    }
    if (lastUpdated) config.setCurrencyChecksLastUpdated(*lastUpdated);
    if (pilotComments) config.setComments(*pilotComments);
    WriteCachedPilotConfigs(pilotName, config, second);
}

bool CurrencyCheckExists(const QString& pilotName, const QString& name) {
    const PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
    const QString wanted = TrimChar(name, QStringLiteral(" "));
    for (int row = 1; row <= kCurrencyRows; ++row) {
        if (!RowIsNamed(config, row)) continue;
        if (TrimChar(config.CurrencyCheck(row, currencyColumnName), QStringLiteral(" "))
                .compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int16_t CurrencyCheckDaysDue(const QString& pilotName, int16_t row, double workDate) {
    return DaysDueOf(StoredExpiryDistance(ReadCachedPilotConfig(pilotName), row, workDate));
}

std::vector<PilotCurrencyCheckDue> DueChecksOfPilot(const QString& pilotName, double workDate) {
    const PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
    const PilotConfigSecondRecord second = ReadCachedPilotConfigSecond(pilotName);
    const int16_t warningDays = config.CurrencyAdvanceDays();
    const int16_t count = NamedRowCount(config);
    std::vector<PilotCurrencyCheckDue> due;
    for (int16_t row = 1; row <= count; ++row) {
        const QString expiryText = config.CurrencyCheck(row, currencyColumnExpiry);
        double expiry = 0;
        if (!ParseExpiryDate(expiryText, &expiry)) continue;
        const int16_t days = DaysDueOf(DistanceTo(expiry, workDate));
        const PilotCurrencyCheckAlertLevelEnum level = AlertLevelOf(days, warningDays);
        if (level == dbPilotCurrencyCheckAlertNone) continue;
        PilotCurrencyCheckDue entry;
        entry.Check = CheckOfRow(pilotName, row, config, second);
        entry.AlertLevel = level;
        entry.DaysDue = days;
        entry.ExpiryDate = expiry;
        due.push_back(std::move(entry));
    }
    return due;
}

void SetCurrencyChecksLastUpdated(const QString& pilotName, double date) {
    PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
    config.setCurrencyChecksLastUpdated(date);
    WriteCachedPilotConfig(pilotName, config);
}

double GetCurrencyChecksLastUpdated(const QString& pilotName) {
    return ReadCachedPilotConfig(pilotName).CurrencyChecksLastUpdated();
}

int16_t CurrencyWarningDays(const QString& pilotName) { return ReadCachedPilotConfig(pilotName).CurrencyAdvanceDays(); }
