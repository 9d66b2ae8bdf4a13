/*
 * Answers questions about one date of one pilot from the records that PilotEntry keeps in memory.
 * A summary read checks the index, settles the kinds that need no totals, then loads the totals
 * once per object and shapes one of them for display. Those totals come from a window of day
 * records cut out by date order, as long as the longest window among the pilot's items. The free
 * functions also fill, index and reread the remarks and day caches, which every object for the
 * same pilot shares.
 */
#include "PilotDay.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DataStore.h"
#include "RecordFile.h"
#include "SummaryItemTable.h"
#include "TextHelpers.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

bool IsTimeKind(int32_t kind) { return SummaryItemDataType(kind) == SummaryItemDataTypeCode::Single; }

// Summary handles the Single kinds first, so this sees whole-number kinds. The variant may hold a
// text or a Long for the same kind: a flight check of 0 gives an empty text, while 5 gives the
// number 5.
OrvVariant DisplayForm(int32_t kind, int32_t value) {
    switch (kind) {
    case dbSummaryItemDualGPSnpa:
    case dbSummaryItemGPSApproach:
    case dbSummaryItemInstrumentApproach: return OrvVariant::fromString(FormatCountOrNow(value));
    case dbSummaryItemInstrumentFlightCheck:
        return value == 0 ? OrvVariant::fromString(QString()) : OrvVariant::fromLong(value);
    case dbSummaryItemNightLandingsDue:
    case dbSummaryItemNightTakeOffsDue: return OrvVariant::fromString(FormatOrNA(static_cast<double>(value)));
    default: return OrvVariant::fromLong(value);
    }
}

// The pilot's records dated in (end - n, end], oldest first, as a set of its own.
DayRecordSet WindowOfDays(const DayRecordSet& days, double end, int n) {
    // With end 100 and n 7, start is 93 and the dates 94 to 100 are kept. With n 0 the window is
    // empty.
    const double start = end - n;
    // These are 0-based positions into Days(), sorted by date. Both binary searches depend on that
    // order, since the records themselves may lie in another.
    const std::vector<int32_t>& order = days.dateOrder();
    const auto dateAt = [&days](int32_t position) {
        return static_cast<double>(days.Days()[static_cast<size_t>(position)].date());
    };
    const auto first = std::upper_bound(order.begin(), order.end(), start,
                                        [&](double value, int32_t position) { return value < dateAt(position); });
    // Searching from first keeps last from falling before it, so the size reserved below cannot be
    // negative.
    const auto last = std::upper_bound(first, order.end(), end,
                                       [&](double value, int32_t position) { return value < dateAt(position); });
    RecordVector<DayRecord> window;
    window.reserve(static_cast<size_t>(last - first));
    for (auto it = first; it != last; ++it) window.push_back(days.Days()[static_cast<size_t>(*it)]);
    return DayRecordSet(std::move(window));
}

// Every whole record of a file's contents, in file order, all-zero ones left out
// (more than 32,767 raise error 6).
template <typename Record>
RecordVector<Record> WholeRecordsOf(const QByteArray& contents, int recordSize) {
    // The division drops an incomplete record at the end: 250 bytes at 100 bytes a record give 2.
    // All-zero records still count towards the limit, because they are dropped later.
    const int16_t count = ToInt16(contents.size() / recordSize);
    RecordVector<Record> records;
    records.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        const qsizetype offset = static_cast<qsizetype>(n) * recordSize;
        if (!IsAllZeroRecord(contents.constData() + offset, recordSize))
            records.push_back(Record::fromBytes(contents, offset));
    }
    return records;
}

}  // namespace

// Position (1-based) of the first remarks record of each date; rebuilt whenever the
// cache it was built from has changed under it.
struct DayRemarksDateIndex {
    // Compared with the cache's storage to see whether it was replaced; the records are not read
    // through it.
    const DayRemarksRecord* data = nullptr;
    int16_t count = -1;
    // Positions start at 1, which leaves 0 free to mean that a date has no remarks.
    std::unordered_map<double, int16_t> firstByDate;
};

namespace {

// The reference holds until the pilot's index is rebuilt or reset, so use it before anything
// reloads the remarks.
const DayRemarksDateIndex& RemarksIndexOf(const PilotTableEntry& pilot) {
    const PilotFileCache<DayRemarksRecord>& cache = pilot.Remarks;
    // This refers to the entry's own slot, so the assignment at the end keeps the new index for
    // later calls.
    std::shared_ptr<DayRemarksDateIndex>& index = pilot.remarksIndex;
    // Storage and count reveal a reload but not a date edited in place. Code that overwrites a
    // record must reset the index itself.
    if (index && index->data == cache.Records.data() && index->count == cache.Count) return *index;
    auto fresh = std::make_shared<DayRemarksDateIndex>();
    fresh->data = cache.Records.data();
    fresh->count = cache.Count;
    fresh->firstByDate.reserve(static_cast<size_t>(cache.Count));
    for (int n = 1; n <= cache.Count; ++n) {
        const double date = cache.at(n).RemarksDate();
        // A NaN date equals no date; emplace keeps the first record of a date.
        if (!std::isnan(date)) fresh->firstByDate.emplace(date, static_cast<int16_t>(n));
    }
    index = std::move(fresh);
    return *index;
}

}  // namespace

PilotHours PilotDay::Hours() const { return LoadPilotHours(pilotName_, theDate_); }

// The order of the tests matters. The index is checked for every kind, last entry and earliest
// sign-on return without loading totals, and kinds without an item leave before their setup is
// asked for.
OrvVariant PilotDay::Summary(int32_t eType, int16_t intIndex) {
    if (intIndex < 1 || intIndex > SummaryItemsPerType(eType))
        RaiseAppError(AppError::InvalidIndex, QString::number(intIndex));
    if (eType == dbSummaryItemLastEntry) return OrvVariant::fromDate(PilotEntry(pilotName_).Config.LastEntryDate());
    if (eType == dbSummaryItemEarliestSignOn) {
        // A fresh object without claims, not the one EarliestSignOn keeps.
        PilotDayEarliestSignOn earliestSignOn;
        earliestSignOn.setPilotName(pilotName_);
        earliestSignOn.setReferenceDate(theDate_);
        return OrvVariant::fromString(earliestSignOn.Value());
    }
    // Sectors have no place among the values, and an unknown kind has no item at all.
    if (eType == dbSummaryItemSectors || eType < dbSummaryItemNightVisionGogglesAbsoluteTotal || eType > -1)
        return OrvVariant::fromString(QString());
    loadTotals();
    // Neither kind has an hour limit, so the empty-limit rule never applies to them.
    if (eType == dbSummaryItemNightVisionGogglesAbsoluteTotal)
        return OrvVariant::fromDouble(totals_.NightVisionGogglesAbsoluteTotal);
    if (eType == dbSummaryItemInstrumentTime) return OrvVariant::fromSingle(totals_.InstrumentTimeHours);

    const SummaryItemSetup item = GetSummaryItemSetup(pilotName_, eType, intIndex);
    const int32_t value = totals_.Values(item.FieldIndex());
    // An item that works against an hour limit but has none specified shows an empty text, even
    // when its total is not zero.
    if (item.HourLimitUsageMethod() != dbSummaryItemSetupHourLimitNone && !item.HourLimitSpecified())
        return OrvVariant::fromString(QString());
    // Time totals are whole tenths of an hour. Dividing by 10.0 keeps the fraction, so 85 becomes
    // 8.5 and not 8.
    if (IsTimeKind(eType)) return OrvVariant::fromSingle(static_cast<float>(value / 10.0));
    return DisplayForm(eType, value);
}

// Claims set on the returned object stay for later reads. A copy of this PilotDay made after the
// first read shares the same object.
std::shared_ptr<PilotDayEarliestSignOn> PilotDay::EarliestSignOn() {
    if (!earliestSignOn_) {
        earliestSignOn_ = std::make_shared<PilotDayEarliestSignOn>();
        earliestSignOn_->setPilotName(pilotName_);
        earliestSignOn_->setReferenceDate(theDate_);
    }
    return earliestSignOn_;
}

// Changes the shared caches and not this object, so totals it has already loaded stay as they
// were. A new PilotDay works them out from the reread records.
void PilotDay::Refresh() const {
    // The date's record, or every record while the date has none yet (the program may have appended it).
    if (FindDayIndex(PilotEntry(pilotName_).Days, theDate_) > 0)
        RefreshDayRecord(pilotName_, theDate_);
    else
        ReloadDayRecords(pilotName_);
    RefreshDayRemarks(pilotName_, theDate_);
}

QString PilotDay::Remarks() const { return GetDayRemarksText(pilotName_, theDate_); }

void PilotDay::loadTotals() {
    if (totalsLoaded_) return;
    totals_ = DaySummaryTotals(pilotName_, theDate_);
    // Set after the calculation, so if that raises an error the next read tries again.
    totalsLoaded_ = true;
}

PilotSummaryTotals DaySummaryTotals(const QString& pilotName, double date) {
    // The longest window is used so that one set of records covers the shorter spans too.
    const int16_t n = LongestSummaryWindow(pilotName);
    const DayRecordSet window = WindowOfDays(PilotEntry(pilotName).Days, date, n);
    return ComputeSummaryTotals(pilotName, window, date);
}

int16_t LongestSummaryWindow(const QString& pilotName) {
    const PilotTableEntry& entry = PilotEntry(pilotName);
    // A negative value means not worked out yet. A stored 0 is a real answer and is returned as
    // such.
    if (entry.longestSummaryWindow >= 0) return entry.longestSummaryWindow;
    int16_t longest = 0;
    // Kinds are negative numbers, so the loop runs downwards from -1.
    for (int32_t kind = dbSummaryItemDutyCompletedTime; kind >= dbSummaryItemDualGPSnpa; --kind)
        for (int16_t index = 1; index <= SummaryItemsPerType(kind); ++index)
            longest = std::max(longest, GetSummaryItemSetup(pilotName, kind, index).Days());
    entry.longestSummaryWindow = longest;
    return longest;
}

void LoadDayRemarks(const QString& filePath, PilotFileCache<DayRemarksRecord>& cache, RecordFile::Mode mode) {
    const RecordFile file(filePath, kDayRemarksRecordSize, mode);
    // The file is read in full before the cache is touched, so a read error leaves the old records
    // in place.
    RecordVector<DayRemarksRecord> records =
        WholeRecordsOf<DayRemarksRecord>(file.readWholeRecords(INT16_MAX), kDayRemarksRecordSize);
    cache.FilePath = filePath;
    // Taken before the move below, which hands over the records.
    cache.Count = static_cast<int16_t>(records.size());
    cache.Records = std::move(records);
}

// Gives the 1-based position of the date's first remarks record, or 0 when there is none. The date
// must match exactly, and a NaN date finds nothing.
int16_t FindDayRemarksIndex(const QString& pilotName, double date) {
    const DayRemarksDateIndex& index = RemarksIndexOf(PilotEntry(pilotName));
    const auto found = index.firstByDate.find(date);
    return static_cast<int16_t>(found == index.firstByDate.end() ? 0 : found->second);
}

QString GetDayRemarksText(const QString& pilotName, double date) {
    const int16_t n = FindDayRemarksIndex(pilotName, date);
    if (n == 0) return {};
    return TrimChar(PilotEntry(pilotName).Remarks.at(n).Remarks(), QStringLiteral(" "));
}

void RefreshDayRemarks(const QString& pilotName, double date) {
    PilotTableEntry& entry = PilotEntry(pilotName);
    PilotFileCache<DayRemarksRecord>& cache = entry.Remarks;
    // Every path below may change a record's date without changing the storage or count.
    entry.remarksIndex.reset();
    // Only reads: a file that is not there yet holds no remarks.
    if (!QFileInfo::exists(cache.FilePath)) {
        // FilePath is kept, so a later refresh can find the file once it exists.
        cache.Records.clear();
        cache.Count = 0;
        return;
    }
    const RecordFile file(cache.FilePath, kDayRemarksRecordSize, RecordFile::Mode::ReadOnly);
    const int16_t r = FindRemarksRecord(file, date);
    // A date without a record, or a position beyond the cached count, has no cached record to
    // replace, so the whole file is loaded again.
    if (r == 0 || r > cache.Count) {
        LoadDayRemarks(cache.FilePath, cache);
        return;
    }
    cache.at(r) = DayRemarksRecord::fromBytes(file.read(r));
}

void ReloadDayRecords(const QString& pilotName) {
    PilotTableEntry& entry = PilotEntry(pilotName);
    // A missing day file leaves the cached days as they are, whereas a missing remarks file
    // empties its cache.
    if (!QFileInfo::exists(entry.filePath(pfkDays))) return;
    // Only reads: the records as the file holds them, in file order.
    const RecordFile file(entry.filePath(pfkDays), kDayRecordSize, RecordFile::Mode::ReadOnly);
    // The new records are complete before assignDays runs, so an error while reading them leaves
    // the old days in place.
    entry.Days.assignDays(WholeRecordsOf<DayRecord>(file.readAll(), kDayRecordSize));
}

float SumHoursBetweenDates(const QString& pilotName, int32_t eType, double start, double end) {
    int field = 0;
    if (eType == dbSummaryItemDutyCompletedTime || eType == dbSummaryItemDutyRemainingTime)
        field = dayFieldDutyTime;
    else if (eType == dbSummaryItemFlightCompletedTime || eType == dbSummaryItemFlightRemainingTime)
        field = dayFieldFlightTime;
    else
        RaiseAppError(AppError::Locked);
    // The total is rounded to single precision after each addition. Summing in double and rounding
    // once could give a different last digit.
    float total = 0.0f;
    for (const DayRecord& day : PilotEntry(pilotName).Days.Days()) {
        const double date = day.date();
        if (date >= start && date <= end) total = static_cast<float>(total + day.field(field) / 10.0);
    }
    return total;
}

int16_t CountDutiesOverHours(const QString& pilotName, double start, double end, float max) {
    int32_t count = 0;
    for (const DayRecord& day : PilotEntry(pilotName).Days.Days()) {
        const double date = day.date();
        // The hours are narrowed to float before the comparison so that equal values compare as
        // equal. A stored 102 against a max of 10.2f is not counted; left as a double, 10.2 would
        // be slightly above 10.2f and count as over.
        if (date >= start && date <= end && static_cast<float>(day.field(dayFieldDutyTime) / 10.0) > max) ++count;
    }
    // Counted in 32 bits and narrowed once, so a count above 32,767 raises an error instead of
    // wrapping.
    return ToInt16(count);
}
