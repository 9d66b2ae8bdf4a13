#include "PilotCurrencyCheck.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DataStore.h"
#include "DateSerial.h"
#include "OrvError.h"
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

using StoredRow = PilotCurrencyCheck::StoredRow;

StoredRow RowOf(const PilotConfigRecord& config, const PilotConfigSecondRecord& second, int16_t row) {
    const QString required = config.CurrencyCheck(row, currencyColumnRequired);
    return StoredRow{config.CurrencyCheck(row, currencyColumnName), config.CurrencyCheck(row, currencyColumnExpiry),
                     Val(required.left(1)) != 0, TrimTrailingBlanks(required.mid(1)),
                     second.CurrencyCheckComments(row)};
}

void WriteRow(PilotConfigRecord& config, PilotConfigSecondRecord& second, int16_t row, const StoredRow& fields) {
    config.setCurrencyCheck(row, currencyColumnName, fields.name);
    config.setCurrencyCheck(row, currencyColumnExpiry, fields.expiryDate);
    config.setCurrencyCheck(row, currencyColumnRequired,
                            (fields.isRequired ? QStringLiteral("1") : QStringLiteral("0")) + fields.completedDate);
    second.setCurrencyCheckComments(row, fields.comments);
}

StoredRow FieldsOf(const PilotCurrencyCheck& check) {
    return StoredRow{check.Name(), check.ExpiryDate(), check.IsRequired(), check.CompletedDate(), check.Comments()};
}

// The stored row with only the fields this program changed since it read the
// check taken from mine: another program's change to the others stays.
StoredRow TakeChangedFields(const StoredRow& read, const StoredRow& mine, StoredRow onDisk) {
    if (mine.name != read.name) onDisk.name = mine.name;
    if (mine.expiryDate != read.expiryDate) onDisk.expiryDate = mine.expiryDate;
    if (mine.isRequired != read.isRequired) onDisk.isRequired = mine.isRequired;
    if (mine.completedDate != read.completedDate) onDisk.completedDate = mine.completedDate;
    if (mine.comments != read.comments) onDisk.comments = mine.comments;
    return onDisk;
}

// The row that holds the check now: its own row while that still holds its name
// as read, else the first that does (another program's add or delete moved it); 0
// when none does. A check with nothing read keeps its row.
int16_t RowHoldingCheck(const PilotConfigRecord& config, const PilotCurrencyCheck& check) {
    const int16_t index = check.Index();
    if (!check.asRead()) return index >= 1 && index <= kCurrencyRows ? index : int16_t{0};
    const QString& name = check.asRead()->name;
    auto holds = [&](int row) {
        // A row read blank (a gap in an older file) is still that row while it stays blank.
        if (IsBlankText(name)) return !RowIsNamed(config, row);
        return RowIsNamed(config, row) && config.CurrencyCheck(row, currencyColumnName) == name;
    };
    if (index >= 1 && index <= kCurrencyRows && holds(index)) return index;
    if (IsBlankText(name)) return 0;
    for (int row = 1; row <= kCurrencyRows; ++row)
        if (holds(row)) return static_cast<int16_t>(row);
    return 0;
}

[[noreturn]] void RaiseCheckChangedElsewhere(const QString& pilotName, const QString& notDone) {
    throw OrvError(RuntimeError::PermissionDenied,
                   QStringLiteral("Another program changed or deleted this currency check of pilot %1 after it "
                                  "was read, so it was not %2. Open the currency checks again to see them as they "
                                  "are now.")
                       .arg(pilotName, notDone));
}

PilotCurrencyCheck CheckOfRow(const QString& pilotName, int16_t row, const PilotConfigRecord& config,
                              const PilotConfigSecondRecord& second) {
    const StoredRow stored = RowOf(config, second, row);
    PilotCurrencyCheck check;
    check.setPilotName(pilotName);
    check.setIndex(row);
    check.setName(stored.name);
    check.setExpiryDate(stored.expiryDate);
    check.setIsRequired(stored.isRequired);
    check.setCompletedDate(stored.completedDate);
    check.setComments(stored.comments);
    check.setAsRead(stored);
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
    int16_t row = check.Index();
    // Rows are chosen in the file as it is under the lock, so another program's add
    // or delete since this one read never puts two checks in one row.
    QByteArray newName;  // the name bytes a new check was given in its row
    const auto change = [&](PilotConfigRecord& config, PilotConfigSecondRecord& second) {
        if (check.isNew()) {
            // The first unnamed row, so a gap left in an older file never lets it overwrite a check.
            row = FirstUnnamedRow(config);
            if (row == 0)
                RaiseAppError(
                    AppError::General,
                    QStringLiteral("Cannot add an additional PilotCurrencyCheck the limit of %1 has been reached.")
                        .arg(kCurrencyRows));
            WriteRow(config, second, row, FieldsOf(check));
            newName = config.currencyCheckBytes(row, currencyColumnName);
            return;
        }
        if (row < 1 || row > kCurrencyRows)
            RaiseAppError(AppError::InvalidIndex, QStringLiteral("Currency Check: ") + QString::number(row));
        row = RowHoldingCheck(config, check);
        if (row == 0) RaiseCheckChangedElsewhere(pilotName, QStringLiteral("saved"));
        const StoredRow mine = FieldsOf(check);
        WriteRow(config, second, row,
                 check.asRead() ? TakeChangedFields(*check.asRead(), mine, RowOf(config, second, row)) : mine);
    };
    try {
        ChangePilotConfigsAsOnDisk(pilotName, change);
    } catch (const OrvError&) {
        // A new check the file holds all the same (only the last sync failed) keeps
        // its row, so saving it again does not add it a second time.
        if (check.isNew() && !newName.isEmpty() &&
            ReadCachedPilotConfig(pilotName).currencyCheckBytes(row, currencyColumnName) == newName) {
            check.setIndex(row);
            check.setIsNew(false);
            check.setAsRead(RowOf(ReadCachedPilotConfig(pilotName), ReadCachedPilotConfigSecond(pilotName), row));
        }
        throw;
    }
    check.setIndex(row);
    check.setIsNew(false);
    check.setAsRead(RowOf(ReadCachedPilotConfig(pilotName), ReadCachedPilotConfigSecond(pilotName), row));
}

void DeleteCurrencyCheck(const PilotCurrencyCheck& check) {
    if (check.IsRequired())
        RaiseAppError(AppError::General,
                      QStringLiteral("Currency Check: ") + check.Name() + QStringLiteral(" cannot be deleted."));
    // A check never saved has no row to remove.
    if (check.isNew()) return;
    if (check.Index() < 1 || check.Index() > kCurrencyRows) return;
    const QString& pilotName = check.PilotName();
    ChangePilotConfigsAsOnDisk(pilotName, [&](PilotConfigRecord& config, PilotConfigSecondRecord& second) {
        const int16_t index = RowHoldingCheck(config, check);
        if (index == 0) RaiseCheckChangedElsewhere(pilotName, QStringLiteral("deleted"));
        const int16_t count = NamedRowCount(config);
        for (int row = index; row <= count - 1; ++row) {
            for (int column = currencyColumnName; column <= currencyColumnRequired; ++column)
                config.setCurrencyCheckBytes(row, column, config.currencyCheckBytes(row + 1, column));
            second.setCurrencyCheckComments(row, second.CurrencyCheckComments(row + 1));
        }
        config.setCurrencyCheck(index < count ? count : index, currencyColumnName, QString());
    });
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
