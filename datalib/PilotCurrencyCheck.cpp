#include "PilotCurrencyCheck.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DataStore.h"
#include "DateSerial.h"
#include "OrvError.h"
#include "PilotConfig.h"
#include "TextHelpers.h"
#include "VbFormat.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <array>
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

[[noreturn]] void RaiseNoFreeRow() {
    const QString text = QStringLiteral("Cannot add an additional PilotCurrencyCheck the limit of %1 has been reached.")
                             .arg(kCurrencyRows);
    throw OrvError(AppError::General, AppErrorDescription(AppError::General, text));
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

// What this program made of the checks it renamed or deleted, per pilot file: a
// name a check was read with leads to the name this program gave that check since,
// or to a null name when this program deleted it. A snapshot whose name is gone
// follows it, so another object of this program having written last is never taken
// for another program's change. Another program's renames are not here.
QHash<QString, QHash<QString, QString>>& OwnRenames() {
    static QHash<QString, QHash<QString, QString>> renames;
    return renames;
}

QHash<QString, QString>& OwnRenamesOf(const QString& pilotName) {
    return OwnRenames()[FindPilotEntry(pilotName).filePath(pfkConfig)];
}

// A name now in use leads nowhere else, so the chains never loop.
void NoteNameInUse(const QString& pilotName, const QString& name) { OwnRenamesOf(pilotName).remove(name); }

void NoteRenamed(const QString& pilotName, const QString& from, const QString& to) {
    if (from == to) return;
    QHash<QString, QString>& renames = OwnRenamesOf(pilotName);
    renames.remove(to);
    if (!IsBlankText(from)) renames.insert(from, to);
}

void NoteDeleted(const QString& pilotName, const QString& name) {
    if (!IsBlankText(name)) OwnRenamesOf(pilotName).insert(name, QString());
}

// The name this program's own renames gave a check read as `name`: `name` when it
// renamed it not, null when it deleted it.
QString OwnLaterName(const QString& pilotName, const QString& name) {
    const QHash<QString, QString>& renames = OwnRenamesOf(pilotName);
    QString now = name;
    for (qsizetype step = 0; step <= renames.size(); ++step) {
        const auto next = renames.constFind(now);
        if (next == renames.constEnd()) break;
        now = *next;
        if (now.isNull()) break;
    }
    return now;
}

// Rows already given to a check of the list being stored.
using TakenRows = std::array<bool, kCurrencyRows + 1>;

bool RowInRange(int row) { return row >= 1 && row <= kCurrencyRows; }

// The row not yet taken that holds `name`: `preferred` while it does, else the
// first that does. A blank name (a gap in an older file) is only its own row while
// that stays blank. 0 when none does.
int16_t RowNamed(const PilotConfigRecord& config, const QString& name, int16_t preferred, const TakenRows& taken) {
    auto holds = [&](int row) {
        if (taken[static_cast<size_t>(row)]) return false;
        if (IsBlankText(name)) return !RowIsNamed(config, row);
        return RowIsNamed(config, row) && config.CurrencyCheck(row, currencyColumnName) == name;
    };
    if (RowInRange(preferred) && holds(preferred)) return preferred;
    if (IsBlankText(name)) return 0;
    for (int row = 1; row <= kCurrencyRows; ++row)
        if (holds(row)) return static_cast<int16_t>(row);
    return 0;
}

// Where a check read before is now: found by its name as read (wherever another
// program's add or delete moved it), else by the name this program's own rename gave
// it. A check with nothing read keeps its row.
struct CheckWhereabouts {
    int16_t row = 0;           // 0 when no row holds it
    bool deletedHere = false;  // this program deleted it
};

CheckWhereabouts FindCheckRow(const PilotConfigRecord& config, const PilotCurrencyCheck& check,
                              const TakenRows& taken) {
    const int16_t index = check.Index();
    if (!check.asRead()) return {RowInRange(index) && !taken[static_cast<size_t>(index)] ? index : int16_t{0}};
    const QString& name = check.asRead()->name;
    if (const int16_t row = RowNamed(config, name, index, taken)) return {row};
    if (IsBlankText(name)) return {};
    const QString later = OwnLaterName(check.PilotName(), name);
    if (later.isNull()) return {0, true};
    if (later == name) return {};
    return {RowNamed(config, later, index, taken)};
}

QString QuotedCheck(const QString& name) { return QStringLiteral("the currency check \"%1\"").arg(name); }

// Error 70 for another program's rename or delete of the check; application error
// 15 when this program deleted it itself.
[[noreturn]] void RaiseCheckGone(const CheckWhereabouts& where, const QString& pilotName, const QString& which,
                                 const QString& name, const QString& notDone) {
    if (where.deletedHere) RaiseAppError(AppError::ObjectDoesNotExist, QStringLiteral("Currency Check: ") + name);
    throw OrvError(RuntimeError::PermissionDenied,
                   QStringLiteral("Another program changed or deleted %1 of pilot %2 after it was read, so it was "
                                  "not %3. Open the currency checks again to see them as they are now.")
                       .arg(which, pilotName, notDone));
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
    if (!CanAdd()) RaiseNoFreeRow();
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

void PilotCurrencyChecks::SaveAll(std::vector<PilotCurrencyCheckListRow>& rows, std::optional<double> lastUpdated,
                                  const std::optional<QString>& pilotComments) const {
    SaveAllCurrencyChecks(pilotName_, rows, lastUpdated, pilotComments);
}

void PilotCurrencyChecks::AddNamed(
    const std::function<QStringList(const std::vector<PilotCurrencyCheck>&)>& namesFor) const {
    AddNamedCurrencyChecks(pilotName_, namesFor);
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
            if (row == 0) RaiseNoFreeRow();
            WriteRow(config, second, row, FieldsOf(check));
            newName = config.currencyCheckBytes(row, currencyColumnName);
            return;
        }
        if (!RowInRange(row))
            RaiseAppError(AppError::InvalidIndex, QStringLiteral("Currency Check: ") + QString::number(row));
        const CheckWhereabouts where = FindCheckRow(config, check, TakenRows{});
        if (where.row == 0)
            RaiseCheckGone(where, pilotName, QStringLiteral("this currency check"), check.asRead()->name,
                           QStringLiteral("saved"));
        row = where.row;
        const StoredRow mine = FieldsOf(check);
        WriteRow(config, second, row,
                 check.asRead() ? TakeChangedFields(*check.asRead(), mine, RowOf(config, second, row)) : mine);
    };
    const auto keepStored = [&] {
        const StoredRow stored = RowOf(ReadCachedPilotConfig(pilotName), ReadCachedPilotConfigSecond(pilotName), row);
        if (check.isNew())
            NoteNameInUse(pilotName, stored.name);
        else if (check.asRead())
            NoteRenamed(pilotName, check.asRead()->name, stored.name);
        check.setIndex(row);
        check.setIsNew(false);
        check.setAsRead(stored);
    };
    try {
        ChangePilotConfigsAsOnDisk(pilotName, change);
    } catch (const OrvError&) {
        // A new check the file holds all the same (only the last sync failed) keeps
        // its row, so saving it again does not add it a second time.
        if (check.isNew() && !newName.isEmpty() &&
            ReadCachedPilotConfig(pilotName).currencyCheckBytes(row, currencyColumnName) == newName)
            keepStored();
        throw;
    }
    keepStored();
}

void DeleteCurrencyCheck(const PilotCurrencyCheck& check) {
    if (check.IsRequired())
        RaiseAppError(AppError::General,
                      QStringLiteral("Currency Check: ") + check.Name() + QStringLiteral(" cannot be deleted."));
    // A check never saved has no row to remove.
    if (check.isNew()) return;
    if (!RowInRange(check.Index())) return;
    const QString& pilotName = check.PilotName();
    QString deletedName;
    ChangePilotConfigsAsOnDisk(pilotName, [&](PilotConfigRecord& config, PilotConfigSecondRecord& second) {
        const CheckWhereabouts where = FindCheckRow(config, check, TakenRows{});
        if (where.row == 0)
            RaiseCheckGone(where, pilotName, QStringLiteral("this currency check"), check.asRead()->name,
                           QStringLiteral("deleted"));
        const int16_t index = where.row;
        deletedName = config.CurrencyCheck(index, currencyColumnName);
        const int16_t count = NamedRowCount(config);
        for (int row = index; row <= count - 1; ++row) {
            for (int column = currencyColumnName; column <= currencyColumnRequired; ++column)
                config.setCurrencyCheckBytes(row, column, config.currencyCheckBytes(row + 1, column));
            second.setCurrencyCheckComments(row, second.CurrencyCheckComments(row + 1));
        }
        config.setCurrencyCheck(index < count ? count : index, currencyColumnName, QString());
    });
    NoteDeleted(pilotName, deletedName);
}

namespace {

// A list of checks placed into the rows of the records as they are on disk.
struct ListPlacement {
    // Per list row: the row it was written to or found in; 0 when it is gone and was left alone.
    std::vector<int16_t> rows;
    // Per list row: whether it was written.
    std::vector<bool> written;
};

void RequireStorableList(const std::vector<PilotCurrencyCheckListRow>& list) {
    if (list.size() > static_cast<size_t>(kCurrencyRows)) RaiseNoFreeRow();
    for (const PilotCurrencyCheckListRow& row : list)
        if (IsBlankText(row.Check.Name())) RaiseAppError(AppError::InvalidName, QStringLiteral("'' (null)"));
}

// Finds each check of the list in the records, refuses before changing anything
// when a moved or changed one is gone, then writes the changed and moved checks
// and the new ones (see PilotCurrencyChecks::SaveAll).
ListPlacement PlaceList(const QString& pilotName, const std::vector<PilotCurrencyCheckListRow>& list,
                        PilotConfigRecord& config, PilotConfigSecondRecord& second) {
    RequireStorableList(list);
    const PilotConfigRecord before = config;
    const PilotConfigSecondRecord beforeSecond = second;
    const size_t count = list.size();
    ListPlacement placed{std::vector<int16_t>(count, 0), std::vector<bool>(count, false)};
    TakenRows taken{};
    std::vector<CheckWhereabouts> where(count);
    // Checks still in their own rows first, so one another program moved never takes such a row.
    for (size_t i = 0; i < count; ++i) {
        const PilotCurrencyCheck& check = list[i].Check;
        if (check.isNew() || !check.asRead() || !RowInRange(check.Index())) continue;
        const int16_t own = RowNamed(before, check.asRead()->name, check.Index(), taken);
        if (own != check.Index()) continue;
        where[i].row = own;
        taken[static_cast<size_t>(own)] = true;
    }
    for (size_t i = 0; i < count; ++i) {
        if (list[i].Check.isNew() || where[i].row != 0) continue;
        where[i] = FindCheckRow(before, list[i].Check, taken);
        if (where[i].row != 0) taken[static_cast<size_t>(where[i].row)] = true;
    }
    // Refused before anything changes: a check this list moved or changed that is gone.
    std::vector<bool> changed(count, false);
    size_t added = 0;
    for (size_t i = 0; i < count; ++i) {
        const PilotCurrencyCheck& check = list[i].Check;
        if (check.isNew()) {
            ++added;
            continue;
        }
        changed[i] = !check.asRead() || *check.asRead() != FieldsOf(check);
        if (where[i].row == 0 && (changed[i] || list[i].Moved)) {
            const QString name = check.asRead() ? check.asRead()->name : check.Name();
            RaiseCheckGone(where[i], pilotName, QuotedCheck(name), name, QStringLiteral("saved"));
        }
    }
    // The rows the moved checks leave keep their marks for whatever goes into them;
    // the new checks take the first free rows.
    std::vector<int16_t> targets;
    std::vector<size_t> toPlace;
    for (size_t i = 0; i < count; ++i) {
        if (list[i].Check.isNew()) {
            toPlace.push_back(i);
        } else if (list[i].Moved && where[i].row != 0) {
            toPlace.push_back(i);
            targets.push_back(where[i].row);
        }
    }
    const size_t vacated = targets.size();
    for (int row = 1; row <= kCurrencyRows && targets.size() < vacated + added; ++row)
        if (!RowIsNamed(before, row) && !taken[static_cast<size_t>(row)]) targets.push_back(static_cast<int16_t>(row));
    if (targets.size() < vacated + added) RaiseNoFreeRow();
    const std::vector<int16_t> vacatedRows(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(vacated));
    std::sort(targets.begin(), targets.end());

    // What a check of the list stores: only its own changes over the check as the file holds it.
    const auto fieldsToStore = [&](size_t i) {
        const PilotCurrencyCheck& check = list[i].Check;
        StoredRow mine = FieldsOf(check);
        if (check.isNew() || !check.asRead()) return mine;
        return TakeChangedFields(*check.asRead(), mine, RowOf(before, beforeSecond, where[i].row));
    };
    for (size_t i = 0; i < count; ++i) {
        placed.rows[i] = where[i].row;
        if (list[i].Check.isNew() || list[i].Moved || where[i].row == 0) continue;
        // A check left as it was goes back as the file holds it, laid out as every
        // write lays a row out, so the bytes are those of a save of the whole list.
        WriteRow(config, second, where[i].row,
                 changed[i] ? fieldsToStore(i) : RowOf(before, beforeSecond, where[i].row));
        placed.written[i] = changed[i];
    }
    for (size_t k = 0; k < toPlace.size(); ++k) {
        const size_t i = toPlace[k];
        const int16_t slot = targets[k];
        StoredRow fields = fieldsToStore(i);
        if (std::find(vacatedRows.begin(), vacatedRows.end(), slot) != vacatedRows.end()) {
            const StoredRow slotRow = RowOf(before, beforeSecond, slot);
            fields.isRequired = slotRow.isRequired;
            fields.completedDate = slotRow.completedDate;
        }
        WriteRow(config, second, slot, fields);
        placed.rows[i] = slot;
        placed.written[i] = true;
    }
    return placed;
}

// Nothing of the list to write: the file is left as it is.
struct NothingToWrite {};

// Under the pilot's lock, the list made from the records as the file holds them is
// placed, with the date and the comments; the checks of the list as now stored are
// returned. After a failure whose writes reached the file all the same (only the
// last sync failed) the list's checks are updated too, so a retry adds nothing twice.
void StoreList(const QString& pilotName,
               const std::function<std::vector<PilotCurrencyCheckListRow>(const PilotConfigRecord&,
                                                                          const PilotConfigSecondRecord&)>& listFor,
               std::optional<double> lastUpdated, const std::optional<QString>& pilotComments,
               std::vector<PilotCurrencyCheck>& stored) {
    std::vector<PilotCurrencyCheckListRow> list;
    ListPlacement placed;
    std::vector<QByteArray> writtenNames;
    const auto change = [&](PilotConfigRecord& config, PilotConfigSecondRecord& second) {
        list = listFor(config, second);
        placed = PlaceList(pilotName, list, config, second);
        if (std::find(placed.written.begin(), placed.written.end(), true) == placed.written.end() && !lastUpdated &&
            !pilotComments)
            throw NothingToWrite{};
        if (lastUpdated) config.setCurrencyChecksLastUpdated(*lastUpdated);
        if (pilotComments) config.setComments(*pilotComments);
        writtenNames.clear();
        for (size_t i = 0; i < list.size(); ++i)
            writtenNames.push_back(placed.written[i] ? config.currencyCheckBytes(placed.rows[i], currencyColumnName)
                                                     : QByteArray());
    };
    const auto keepStored = [&] {
        const PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
        const PilotConfigSecondRecord second = ReadCachedPilotConfigSecond(pilotName);
        stored.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            const PilotCurrencyCheck& check = list[i].Check;
            if (placed.rows[i] == 0) {
                stored.push_back(check);
                continue;
            }
            stored.push_back(CheckOfRow(pilotName, placed.rows[i], config, second));
            if (!placed.written[i]) continue;
            if (check.isNew() || !check.asRead())
                NoteNameInUse(pilotName, stored.back().Name());
            else
                NoteRenamed(pilotName, check.asRead()->name, stored.back().Name());
        }
    };
    try {
        ChangePilotConfigsAsOnDisk(pilotName, change);
    } catch (const NothingToWrite&) {
        keepStored();
        return;
    } catch (const OrvError&) {
        const PilotConfigRecord config = ReadCachedPilotConfig(pilotName);
        bool reached = !writtenNames.empty();
        for (size_t i = 0; i < writtenNames.size() && reached; ++i)
            if (placed.written[i])
                reached = config.currencyCheckBytes(placed.rows[i], currencyColumnName) == writtenNames[i];
        if (reached) keepStored();
        throw;
    }
    keepStored();
}

}  // namespace

void SaveAllCurrencyChecks(const QString& pilotName, std::vector<PilotCurrencyCheckListRow>& rows,
                           std::optional<double> lastUpdated, const std::optional<QString>& pilotComments) {
    RequireStorableList(rows);
    std::vector<PilotCurrencyCheck> stored;
    const auto takeStored = [&] {
        if (stored.size() != rows.size()) return;
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = PilotCurrencyCheckListRow{stored[i], false};
    };
    try {
        StoreList(
            pilotName, [&](const PilotConfigRecord&, const PilotConfigSecondRecord&) { return rows; }, lastUpdated,
            pilotComments, stored);
    } catch (const OrvError&) {
        takeStored();
        throw;
    }
    takeStored();
}

void AddNamedCurrencyChecks(const QString& pilotName,
                            const std::function<QStringList(const std::vector<PilotCurrencyCheck>&)>& namesFor) {
    std::vector<PilotCurrencyCheck> stored;
    StoreList(
        pilotName,
        [&](const PilotConfigRecord& config, const PilotConfigSecondRecord& second) {
            std::vector<PilotCurrencyCheck> present;
            const int16_t count = NamedRowCount(config);
            for (int16_t row = 1; row <= count; ++row) present.push_back(CheckOfRow(pilotName, row, config, second));
            std::vector<PilotCurrencyCheckListRow> added;
            for (const QString& name : namesFor(present)) {
                PilotCurrencyCheck check;
                check.setPilotName(pilotName);
                check.setIsNew(true);
                check.setName(name);
                added.push_back(PilotCurrencyCheckListRow{check, false});
            }
            return added;
        },
        std::nullopt, std::nullopt, stored);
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
