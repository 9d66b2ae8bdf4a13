/*
 * Holds a pilot's configuration as two fixed-size byte images and loads, upgrades and saves them.
 * An accessor works out a byte offset, checks its index if it takes one, and goes through the byte
 * helpers, so the image is the only copy of a value. Loading reads both records or sets defaults,
 * then fills unset values and carries older layouts forward in memory. Saving puts one or both
 * records at the head of the file under a write lock. The functions that change a single value
 * take that lock before they load, so that the whole read and write is covered.
 */
#include "PilotConfig.h"

#include "AnsiText.h"
#include "AppErrors.h"
#include "ByteCodec.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "Encrypt.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotWriteLock.h"
#include "RecordFile.h"
#include "TextHelpers.h"
#include "VbFormat.h"

#include <QFileInfo>
#include <array>
#include <cmath>

namespace L = PilotConfigLayout;

namespace {

// Both ends are inclusive. The byte helpers trust the offset they are given, so without this test
// a wrong index would read or overwrite a neighbouring field.
void checkIndex(int i, int first, int last) {
    if (i < first || i > last) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
}

// Offsets inside the details block count from the start of that block, so they must pass through
// here before they are used on the record.
int detailsOffset(int offset) { return L::PilotDetailsBlock + offset; }

// Entry i (1..count) of a run of equal fields starting at first.
int entryOffset(int first, int i, int count, int length) {
    checkIndex(i, 1, count);
    // Entries are numbered from 1, so entry 1 lies at first itself and entry 3 of a run of 10-byte
    // fields lies at first + 20.
    return first + (i - 1) * length;
}

int detailTextOffset(int i) {
    return entryOffset(detailsOffset(L::DetailTexts), i, L::DetailTextCount, L::DetailTextLength);
}
int oldCurrencyDateOffset(int i) {
    return entryOffset(detailsOffset(L::OldCurrencyDates), i, L::OldCurrencyDateCount, L::OldCurrencyDateLength);
}
int oldCurrencyNameOffset(int i) {
    return entryOffset(detailsOffset(L::OldCurrencyNames), i, L::OldCurrencyNameCount, L::OldCurrencyNameLength);
}
int oldTextOffset(int i) { return entryOffset(detailsOffset(L::OldTexts), i, L::OldTextCount, L::OldTextLength); }
int gpsNameOffset(int i) { return entryOffset(L::GPSName, i, L::GPSNameCount, L::GPSNameLength); }
int commentOffset(int i) {
    return entryOffset(L::CurrencyCheckComments, i, L::CurrencyRows, L::CurrencyCheckCommentLength);
}

int aircraftSetupOffset(int j, int offset) {
    // Aircraft setups count from 0, unlike the 1-based runs above: index 0 is the first setup and
    // AircraftSetupCount itself is already out of range.
    checkIndex(j, 0, L::AircraftSetupCount - 1);
    return L::AircraftSetups + j * L::AircraftSetupSize + offset;
}

int oldCurrencyOffset(int row, int column) {
    checkIndex(row, 1, L::OldCurrencyRows);
    checkIndex(column, 1, L::CurrencyColumns);
    // The table is stored column by column, with the row moving fastest. Row 2 of column 1 follows
    // row 1 of column 1 directly, while row 1 of column 2 lies OldCurrencyRows texts further on.
    return L::OldCurrencyChecks + ((column - 1) * L::OldCurrencyRows + (row - 1)) * L::CurrencyTextLength;
}

int currencyOffset(int row, int column) {
    checkIndex(row, 1, L::CurrencyRows);
    checkIndex(column, 1, L::CurrencyColumns);
    // The order is the same as in the old table, but columns are CurrencyRows texts apart here.
    // Each table needs its own stride, so an entry is copied between them by row and column, not
    // by a shared offset.
    return L::CurrencyChecks + ((column - 1) * L::CurrencyRows + (row - 1)) * L::CurrencyTextLength;
}

int maxFlightHoursOffset(int i) {
    checkIndex(i, 1, 5);
    // The first four limits are neighbouring 16-bit numbers, at 0, 2, 4 and 6 bytes from
    // MaxFlightHours; the fifth has a place of its own in the record.
    return i == 5 ? L::MaxFlightHours5 : L::MaxFlightHours + (i - 1) * 2;
}

int maxDutyHoursOffset(int i) {
    checkIndex(i, 1, 4);
    // The limits lie in two pairs. Index 2 is 2 bytes into the first pair, and index 3 starts the
    // second pair at offset 0.
    return i <= 2 ? L::MaxDutyHours + (i - 1) * 2 : L::MaxDutyHours3To4 + (i - 3) * 2;
}

int instructorTitleOffset(int i) {
    checkIndex(i, 1, 5);
    // Titles 1 to 3 and titles 4 to 5 are separate runs, so index 4 starts again at offset 0 of
    // the second run.
    return i <= 3 ? L::InstructorTitle1To3 + (i - 1) * L::InstructorTitleLength
                  : L::InstructorTitle4To5 + (i - 4) * L::InstructorTitleLength;
}

QByteArray zeroPadded(const QByteArray& bytes, int size) {
    // The result has exactly the given size: longer input is cut and shorter input is filled with
    // NULs, which read back as zero numbers, False and empty texts.
    QByteArray result = bytes.left(size);
    if (result.size() < size) result.append(QByteArray(size - result.size(), '\0'));
    return result;
}

// The runtime's Trim: blanks only, NULs stay.
QString trimBlanks(const QString& text) { return TrimChar(text, QStringLiteral(" ")); }

// A date field that rounds to day 0 is unset.
bool roundsToZero(double value) { return RoundHalfEven(value) == 0.0; }

}  // namespace

// ---- PilotConfigRecord

PilotConfigRecord::PilotConfigRecord() : bytes_(kPilotConfigRecordSize, '\0') {}

PilotConfigRecord PilotConfigRecord::fromBytes(const QByteArray& bytes) {
    PilotConfigRecord record;
    // The accessors use fixed offsets without looking at the length, so the image must have the
    // full record size whatever the input was. Empty input gives the same record as the default
    // constructor.
    record.bytes_ = zeroPadded(bytes, kPilotConfigRecordSize);
    return record;
}

int16_t PilotConfigRecord::MaxFlightHours(int i) const { return getInt16At(bytes_, maxFlightHoursOffset(i)); }
void PilotConfigRecord::setMaxFlightHours(int i, int16_t hours) { putInt16At(bytes_, maxFlightHoursOffset(i), hours); }
int16_t PilotConfigRecord::MaxDutyHours(int i) const { return getInt16At(bytes_, maxDutyHoursOffset(i)); }
void PilotConfigRecord::setMaxDutyHours(int i, int16_t hours) { putInt16At(bytes_, maxDutyHoursOffset(i), hours); }
bool PilotConfigRecord::UsesNonConsecutive() const { return getBoolAt(bytes_, L::UsesNonConsecutive); }
void PilotConfigRecord::setUsesNonConsecutive(bool value) { putBoolAt(bytes_, L::UsesNonConsecutive, value); }
double PilotConfigRecord::NonConsecutiveDate() const { return getDoubleAt(bytes_, L::NonConsecutiveDate); }
void PilotConfigRecord::setNonConsecutiveDate(double date) { putDoubleAt(bytes_, L::NonConsecutiveDate, date); }
int16_t PilotConfigRecord::FlightTimeDays() const { return getInt16At(bytes_, L::FlightTimeDays); }
void PilotConfigRecord::setFlightTimeDays(int16_t days) { putInt16At(bytes_, L::FlightTimeDays, days); }
// Text fields follow one pattern: the setter cuts or blank-pads to the field's length, and the
// getter drops trailing blanks and NULs, so trailing blanks in the given text do not come back.
QString PilotConfigRecord::DutyCalculationMethod() const {
    return getTextAt(bytes_, L::DutyCalculationMethod, L::DutyCalculationMethodLength);
}
void PilotConfigRecord::setDutyCalculationMethod(const QString& method) {
    putTextAt(bytes_, L::DutyCalculationMethod, L::DutyCalculationMethodLength, method);
}
uint8_t PilotConfigRecord::GPSUnits() const { return getByteAt(bytes_, L::GPSUnits); }
void PilotConfigRecord::setGPSUnits(uint8_t units) { putByteAt(bytes_, L::GPSUnits, units); }
QString PilotConfigRecord::GPSName(int i) const { return getTextAt(bytes_, gpsNameOffset(i), L::GPSNameLength); }
void PilotConfigRecord::setGPSName(int i, const QString& name) {
    putTextAt(bytes_, gpsNameOffset(i), L::GPSNameLength, name);
}

double PilotConfigRecord::CurrencyChecksLastUpdated() const {
    return getDoubleAt(bytes_, detailsOffset(L::CurrencyChecksLastUpdated));
}
void PilotConfigRecord::setCurrencyChecksLastUpdated(double date) {
    putDoubleAt(bytes_, detailsOffset(L::CurrencyChecksLastUpdated), date);
}
QString PilotConfigRecord::DetailText(int i) const {
    return getTextAt(bytes_, detailTextOffset(i), L::DetailTextLength);
}
void PilotConfigRecord::setDetailText(int i, const QString& text) {
    putTextAt(bytes_, detailTextOffset(i), L::DetailTextLength, text);
}
QString PilotConfigRecord::OldCurrencyDate(int i) const {
    return getTextAt(bytes_, oldCurrencyDateOffset(i), L::OldCurrencyDateLength);
}
void PilotConfigRecord::setOldCurrencyDate(int i, const QString& text) {
    putTextAt(bytes_, oldCurrencyDateOffset(i), L::OldCurrencyDateLength, text);
}
// Gives the field at full width with its padding, where OldCurrencyDate trims it.
// UpgradeCurrencyCheckRows reads these bytes and decides itself what to trim.
QByteArray PilotConfigRecord::oldCurrencyDateBytes(int i) const {
    return getBytesAt(bytes_, oldCurrencyDateOffset(i), L::OldCurrencyDateLength);
}
QString PilotConfigRecord::OldCurrencyName(int i) const {
    return getTextAt(bytes_, oldCurrencyNameOffset(i), L::OldCurrencyNameLength);
}
void PilotConfigRecord::setOldCurrencyName(int i, const QString& text) {
    putTextAt(bytes_, oldCurrencyNameOffset(i), L::OldCurrencyNameLength, text);
}
QByteArray PilotConfigRecord::oldCurrencyNameBytes(int i) const {
    return getBytesAt(bytes_, oldCurrencyNameOffset(i), L::OldCurrencyNameLength);
}
QString PilotConfigRecord::OldText(int i) const { return getTextAt(bytes_, oldTextOffset(i), L::OldTextLength); }
void PilotConfigRecord::setOldText(int i, const QString& text) {
    putTextAt(bytes_, oldTextOffset(i), L::OldTextLength, text);
}
QString PilotConfigRecord::Comments() const { return getTextAt(bytes_, detailsOffset(L::Comments), L::CommentsLength); }
void PilotConfigRecord::setComments(const QString& text) {
    putTextAt(bytes_, detailsOffset(L::Comments), L::CommentsLength, text);
}

int16_t PilotConfigRecord::DefaultAircraft() const { return getInt16At(bytes_, L::DefaultAircraft); }
void PilotConfigRecord::setDefaultAircraft(int16_t index) { putInt16At(bytes_, L::DefaultAircraft, index); }
double PilotConfigRecord::StartingTotalFlightHours() const { return getDoubleAt(bytes_, L::StartingTotalFlightHours); }
void PilotConfigRecord::setStartingTotalFlightHours(double hours) {
    putDoubleAt(bytes_, L::StartingTotalFlightHours, hours);
}
double PilotConfigRecord::StartingTotalDate() const { return getDoubleAt(bytes_, L::StartingTotalDate); }
void PilotConfigRecord::setStartingTotalDate(double date) { putDoubleAt(bytes_, L::StartingTotalDate, date); }

QString PilotConfigRecord::AircraftTypeName(int j) const {
    return getTextAt(bytes_, aircraftSetupOffset(j, L::AircraftTypeName), L::AircraftTypeNameLength);
}
void PilotConfigRecord::setAircraftTypeName(int j, const QString& name) {
    putTextAt(bytes_, aircraftSetupOffset(j, L::AircraftTypeName), L::AircraftTypeNameLength, name);
}
bool PilotConfigRecord::Turbine(int j) const { return getBoolAt(bytes_, aircraftSetupOffset(j, L::Turbine)); }
void PilotConfigRecord::setTurbine(int j, bool value) { putBoolAt(bytes_, aircraftSetupOffset(j, L::Turbine), value); }
bool PilotConfigRecord::Multi(int j) const { return getBoolAt(bytes_, aircraftSetupOffset(j, L::Multi)); }
void PilotConfigRecord::setMulti(int j, bool value) { putBoolAt(bytes_, aircraftSetupOffset(j, L::Multi), value); }
double PilotConfigRecord::StartingHours(int j) const {
    return getDoubleAt(bytes_, aircraftSetupOffset(j, L::StartingHours));
}
void PilotConfigRecord::setStartingHours(int j, double hours) {
    putDoubleAt(bytes_, aircraftSetupOffset(j, L::StartingHours), hours);
}
double PilotConfigRecord::StartingHoursDate(int j) const {
    return getDoubleAt(bytes_, aircraftSetupOffset(j, L::StartingHoursDate));
}
void PilotConfigRecord::setStartingHoursDate(int j, double date) {
    putDoubleAt(bytes_, aircraftSetupOffset(j, L::StartingHoursDate), date);
}

int16_t PilotConfigRecord::CurrencyAdvanceDays() const { return getInt16At(bytes_, L::CurrencyAdvanceDays); }
void PilotConfigRecord::setCurrencyAdvanceDays(int16_t days) { putInt16At(bytes_, L::CurrencyAdvanceDays, days); }
double PilotConfigRecord::OldLateNightDutyStart() const { return getDoubleAt(bytes_, L::OldLateNightDutyStart); }
void PilotConfigRecord::setOldLateNightDutyStart(double time) { putDoubleAt(bytes_, L::OldLateNightDutyStart, time); }
QString PilotConfigRecord::OldCurrencyCheck(int row, int column) const {
    return getTextAt(bytes_, oldCurrencyOffset(row, column), L::CurrencyTextLength);
}
void PilotConfigRecord::setOldCurrencyCheck(int row, int column, const QString& text) {
    putTextAt(bytes_, oldCurrencyOffset(row, column), L::CurrencyTextLength, text);
}
QByteArray PilotConfigRecord::oldCurrencyCheckBytes(int row, int column) const {
    return getBytesAt(bytes_, oldCurrencyOffset(row, column), L::CurrencyTextLength);
}
// Together with the byte getter this moves an entry without decoding it. A field of NULs stays
// NULs, whereas going through the text accessors would turn it into blanks.
void PilotConfigRecord::setOldCurrencyCheckBytes(int row, int column, const QByteArray& bytes) {
    putBytesAt(bytes_, oldCurrencyOffset(row, column), L::CurrencyTextLength, bytes);
}
int16_t PilotConfigRecord::OldCurrencyCheckCount() const { return getInt16At(bytes_, L::OldCurrencyCheckCount); }
void PilotConfigRecord::setOldCurrencyCheckCount(int16_t count) { putInt16At(bytes_, L::OldCurrencyCheckCount, count); }
// The full field is returned, padding included. Trimming as for a text could remove enciphered
// bytes that happen to equal a blank or a NUL.
QByteArray PilotConfigRecord::EncipheredPassword() const {
    return getBytesAt(bytes_, L::EncipheredPassword, L::EncipheredPasswordLength);
}
void PilotConfigRecord::setEncipheredPassword(const QByteArray& bytes) {
    putBytesAt(bytes_, L::EncipheredPassword, L::EncipheredPasswordLength, bytes);
}
double PilotConfigRecord::LastEntryDate() const { return getDoubleAt(bytes_, L::LastEntryDate); }
void PilotConfigRecord::setLastEntryDate(double date) { putDoubleAt(bytes_, L::LastEntryDate, date); }
int16_t PilotConfigRecord::ConfigVersion() const { return getInt16At(bytes_, L::ConfigVersion); }
void PilotConfigRecord::setConfigVersion(int16_t version) { putInt16At(bytes_, L::ConfigVersion, version); }
int16_t PilotConfigRecord::CAOSetup() const { return getInt16At(bytes_, L::CAOSetup); }
void PilotConfigRecord::setCAOSetup(int16_t value) { putInt16At(bytes_, L::CAOSetup, value); }
int16_t PilotConfigRecord::LateNightDutyStartTime() const { return getInt16At(bytes_, L::LateNightDutyStartTime); }
void PilotConfigRecord::setLateNightDutyStartTime(int16_t hhmm) { putInt16At(bytes_, L::LateNightDutyStartTime, hhmm); }
int16_t PilotConfigRecord::LateNightDutyEndTime() const { return getInt16At(bytes_, L::LateNightDutyEndTime); }
void PilotConfigRecord::setLateNightDutyEndTime(int16_t hhmm) { putInt16At(bytes_, L::LateNightDutyEndTime, hhmm); }
QString PilotConfigRecord::InstructorTitle(int i) const {
    return getTextAt(bytes_, instructorTitleOffset(i), L::InstructorTitleLength);
}
void PilotConfigRecord::setInstructorTitle(int i, const QString& title) {
    putTextAt(bytes_, instructorTitleOffset(i), L::InstructorTitleLength, title);
}
double PilotConfigRecord::CreationDate() const { return getDoubleAt(bytes_, L::CreationDate); }
void PilotConfigRecord::setCreationDate(double date) { putDoubleAt(bytes_, L::CreationDate, date); }
double PilotConfigRecord::PastExperienceReferenceDate() const {
    return getDoubleAt(bytes_, L::PastExperienceReferenceDate);
}
void PilotConfigRecord::setPastExperienceReferenceDate(double date) {
    putDoubleAt(bytes_, L::PastExperienceReferenceDate, date);
}
QString PilotConfigRecord::BaseOrLocation() const {
    return getTextAt(bytes_, L::BaseOrLocation, L::BaseOrLocationLength);
}
void PilotConfigRecord::setBaseOrLocation(const QString& text) {
    putTextAt(bytes_, L::BaseOrLocation, L::BaseOrLocationLength, text);
}
QByteArray PilotConfigRecord::BroughtForward() const {
    return getBytesAt(bytes_, L::BroughtForward, L::BroughtForwardSize);
}
void PilotConfigRecord::setBroughtForward(const QByteArray& record) {
    // Padding is done with zeros here, not with the blanks putBytesAt would use, since two blanks
    // read as a 16-bit number give 8224 instead of 0. Cutting or padding to the exact size also
    // keeps the replace from moving the fields behind the block.
    const QByteArray bytes = zeroPadded(record, L::BroughtForwardSize);
    bytes_.replace(L::BroughtForward, L::BroughtForwardSize, bytes);
}
int16_t PilotConfigRecord::PastExperienceVersion() const { return getInt16At(bytes_, L::PastExperienceVersion); }
void PilotConfigRecord::setPastExperienceVersion(int16_t version) {
    putInt16At(bytes_, L::PastExperienceVersion, version);
}
int16_t PilotConfigRecord::PastExperienceHoursTotalling() const {
    return getInt16At(bytes_, L::PastExperienceHoursTotalling);
}
void PilotConfigRecord::setPastExperienceHoursTotalling(int16_t value) {
    putInt16At(bytes_, L::PastExperienceHoursTotalling, value);
}
bool PilotConfigRecord::CorrowanExemptionX() const { return getBoolAt(bytes_, L::CorrowanExemptionX); }
void PilotConfigRecord::setCorrowanExemptionX(bool value) { putBoolAt(bytes_, L::CorrowanExemptionX, value); }
uint8_t PilotConfigRecord::FlightRules() const { return getByteAt(bytes_, L::FlightRules); }
void PilotConfigRecord::setFlightRules(uint8_t value) { putByteAt(bytes_, L::FlightRules, value); }
QString PilotConfigRecord::CurrencyCheck(int row, int column) const {
    return getTextAt(bytes_, currencyOffset(row, column), L::CurrencyTextLength);
}
void PilotConfigRecord::setCurrencyCheck(int row, int column, const QString& text) {
    putTextAt(bytes_, currencyOffset(row, column), L::CurrencyTextLength, text);
}
QByteArray PilotConfigRecord::currencyCheckBytes(int row, int column) const {
    return getBytesAt(bytes_, currencyOffset(row, column), L::CurrencyTextLength);
}
void PilotConfigRecord::setCurrencyCheckBytes(int row, int column, const QByteArray& bytes) {
    putBytesAt(bytes_, currencyOffset(row, column), L::CurrencyTextLength, bytes);
}
int16_t PilotConfigRecord::CurrencyCheckCount() const { return getInt16At(bytes_, L::CurrencyCheckCount); }
void PilotConfigRecord::setCurrencyCheckCount(int16_t count) { putInt16At(bytes_, L::CurrencyCheckCount, count); }
uint8_t PilotConfigRecord::PilotCrewGroup() const { return getByteAt(bytes_, L::PilotCrewGroup); }
void PilotConfigRecord::setPilotCrewGroup(uint8_t value) { putByteAt(bytes_, L::PilotCrewGroup, value); }
bool PilotConfigRecord::CurrencyChecksUpgraded() const { return getBoolAt(bytes_, L::CurrencyChecksUpgraded); }
void PilotConfigRecord::setCurrencyChecksUpgraded(bool value) { putBoolAt(bytes_, L::CurrencyChecksUpgraded, value); }

// ---- PilotConfigSecondRecord

PilotConfigSecondRecord::PilotConfigSecondRecord() : bytes_(kPilotConfigSecondRecordSize, '\0') {}

PilotConfigSecondRecord PilotConfigSecondRecord::fromBytes(const QByteArray& bytes) {
    PilotConfigSecondRecord record;
    record.bytes_ = zeroPadded(bytes, kPilotConfigSecondRecordSize);
    return record;
}

QString PilotConfigSecondRecord::CurrencyCheckComments(int i) const {
    // Comments are indexed 1 to CurrencyRows, the same row range the new currency table in the
    // first record uses, so rows that are moved or removed there need the same done here.
    return getTextAt(bytes_, commentOffset(i), L::CurrencyCheckCommentLength);
}
void PilotConfigSecondRecord::setCurrencyCheckComments(int i, const QString& text) {
    putTextAt(bytes_, commentOffset(i), L::CurrencyCheckCommentLength, text);
}
bool PilotConfigSecondRecord::DisplayReportCertification() const {
    return getBoolAt(bytes_, L::DisplayReportCertification);
}
void PilotConfigSecondRecord::setDisplayReportCertification(bool value) {
    putBoolAt(bytes_, L::DisplayReportCertification, value);
}

// ---- Defaults and upgrades

void SetPilotConfigDefaults(PilotConfigRecord& record) {
    // Sets a chosen group of fields and leaves the others as they are, including flight limit 5
    // and duty limits 3 and 4. The record is therefore expected to be freshly zeroed, as it is in
    // LoadPilotConfigIn.
    record.setMaxFlightHours(1, 0);
    record.setMaxFlightHours(2, 0);
    record.setMaxFlightHours(3, 90);
    record.setMaxFlightHours(4, 1000);
    record.setMaxDutyHours(1, 0);
    record.setMaxDutyHours(2, 100);
    record.setUsesNonConsecutive(false);
    record.setDutyCalculationMethod(QStringLiteral("RST"));
    record.setFlightTimeDays(28);
    record.setGPSUnits(1);
    record.setGPSName(1, QStringLiteral("RNAV"));
    record.setGPSName(2, QString());
    // The same start time is kept in two forms: here as a fraction of a day, where 23:00 is 23/24
    // or about 0.958, and on the next line as the hhmm number 2300. Changing the default means
    // changing both.
    record.setOldLateNightDutyStart(SerialFromTime(23, 0));
    record.setLateNightDutyStartTime(2300);
    record.setFlightRules(1);
}

void UpgradePilotConfigTotals(PilotConfigRecord& record) {
    // A total that is already there is never overwritten. When it is 0, the total comes from the
    // first old text and its date from the last update of the currency checks; the date is set
    // even if the text yields 0 as well.
    if (record.StartingTotalFlightHours() != 0.0) return;
    record.setStartingTotalFlightHours(Val(record.OldText(1)));
    record.setStartingTotalDate(record.CurrencyChecksLastUpdated());
}

void SetOldCurrencyRow(PilotConfigRecord& record, int16_t row, const QString& name, const QString& dateText,
                       bool required) {
    record.setOldCurrencyCheck(row, currencyColumnName, name);
    record.setOldCurrencyCheck(row, currencyColumnExpiry, dateText);
    record.setOldCurrencyCheck(row, currencyColumnRequired, required ? QStringLiteral("1") : QStringLiteral("0"));
}

void UpgradeCurrencyCheckRows(PilotConfigRecord& record) {
    // A count other than 0 marks the old table as filled. A run of this function leaves a count of
    // at least 4, so once the record is saved the rows are not built again over later edits.
    if (record.OldCurrencyCheckCount() != 0) return;
    static const std::array<QString, 4> requiredChecks = {
        QStringLiteral("Command Rating"), QStringLiteral("Medical Expiry"), QStringLiteral("Dangerous Goods"),
        QStringLiteral("Emergency Procedures")};
    int16_t row = 0;
    for (int i = 1; i <= 4; ++i) {
        ++row;
        // The first four old dates belong to the required checks in the order of the array above,
        // and those rows are written even when their date is empty.
        SetOldCurrencyRow(record, row, requiredChecks[i - 1], AnsiToString(record.oldCurrencyDateBytes(i)), true);
    }
    for (int j = 1; j <= 8; ++j) {
        const QString name = trimBlanks(AnsiToString(record.oldCurrencyNameBytes(j)));
        // A name of "_" or a blank one marks an unused slot and takes no row, so the optional
        // checks close up. If name 1 is "_" and name 2 is filled, name 2 goes to row 5.
        if (name == QStringLiteral("_") || IsBlankText(name)) continue;
        ++row;
        // Dates 1 to 4 are used by the required checks, so name j has date j + 4: name 2 keeps
        // date 6 although it may land in row 5. With eight names in use the table ends at row 12.
        SetOldCurrencyRow(record, row, name, trimBlanks(AnsiToString(record.oldCurrencyDateBytes(j + 4))), false);
    }
    record.setOldCurrencyCheckCount(row);
}

void UpgradeCurrencyCheckColumns(PilotConfigRecord& record) {
    // The first step fills a new table that has no rows yet by copying the counted old rows, three
    // columns each. A count beyond the old table's rows ends in the subscript error raised by the
    // offset check.
    if (record.CurrencyCheckCount() == 0) {
        const int16_t count = record.OldCurrencyCheckCount();
        for (int row = 1; row <= count; ++row)
            for (int column = 1; column <= 3; ++column)
                record.setCurrencyCheckBytes(row, column, record.oldCurrencyCheckBytes(row, column));
        record.setCurrencyCheckCount(count);
    }
    if (!record.CurrencyChecksUpgraded()) {
        // The flag lets the second step run once per record. Without it, a row the pilot cleared
        // later would be filled again from the old table at the next load.
        record.setCurrencyChecksUpgraded(true);
        for (int row = 1; row <= L::OldCurrencyRows; ++row) {
            // Only a new row without a name whose old counterpart has one is filled, so entries
            // already in the new table win. Rows copied by the first step have their names by now
            // and are neither copied nor counted twice.
            if (!IsBlankText(record.CurrencyCheck(row, currencyColumnName))) continue;
            if (IsBlankText(record.OldCurrencyCheck(row, currencyColumnName))) continue;
            for (int column = 1; column <= 3; ++column)
                record.setCurrencyCheckBytes(row, column, record.oldCurrencyCheckBytes(row, column));
            // The count grows by one for each row filled in, so it follows the number of added
            // rows and not the position of the last one.
            record.setCurrencyCheckCount(AddInt16(record.CurrencyCheckCount(), 1));
        }
    }
}

int16_t HhmmOfTimeValue(double time) {
    // A value that is not finite has no clock time and gives 0, the same as midnight. Otherwise
    // hours go in the hundreds: 0.5 is 12:00 and gives 1200, and 13:05 gives 1305. Seconds are
    // dropped, not rounded.
    if (!std::isfinite(time)) return 0;
    const QTime clock = TimeFromSerial(time);
    return static_cast<int16_t>(clock.hour() * 100 + clock.minute());
}

// ---- The file

namespace {
QString configPath(const QString& folder, const QString& pilotName) {
    return ResolvePilotFilePath(folder, pilotName, pfkConfig);
}

// The data folder of the name-only forms; with none set nothing is read or written.
QString dataFolderOrRaise() {
    // An empty folder raises an error here, before a path is built from it; the forms that take a
    // folder argument do not make this test.
    QString folder = DataFolder();
    if (folder.isEmpty()) RaiseRuntimeError(RuntimeError::PathNotFound);
    return folder;
}

// Records from the first on, in one rewrite: a failed or killed save leaves the old file whole.
void writeLeadingRecords(const QString& path, std::initializer_list<QByteArray> records) {
    // SetPilotLastEntryDate and SetPilotPassword already hold a lock on this path when their save
    // arrives here, so PilotWriteLock has to allow nesting within one caller.
    const PilotWriteLock lock(path);
    QByteArray head;
    // Records are padded to the size of the first one because the file is read back in steps of
    // kPilotConfigRecordSize; without the padding record 2 would not fill its slot.
    for (const QByteArray& record : records) head += zeroPadded(record, kPilotConfigRecordSize);
    ReplaceFileHeadContents(path, head, int64_t{2} * kPilotConfigRecordSize);
}
}  // namespace

void LoadPilotConfigIn(const QString& folder, const QString& pilotName, PilotConfigRecord& record,
                       PilotConfigSecondRecord& second) {
    const QString path = configPath(folder, pilotName);
    const QFileInfo info(path);
    // A file of no bytes holds no record: the pilot gets the defaults.
    if (info.exists() && (info.isDir() || info.size() > 0)) {
        // A directory at this path comes here too, so that it is not taken for a pilot without a
        // file and answered with defaults.
        RecordFile file(path, kPilotConfigRecordSize, RecordFile::Mode::ReadOnly);
        record = PilotConfigRecord::fromBytes(file.read(1));
        second = PilotConfigSecondRecord::fromBytes(file.read(2));
    } else {
        // Both records are reset first, since the caller may pass in ones that were used before
        // and the defaults do not cover every field.
        record = PilotConfigRecord();
        second = PilotConfigSecondRecord();
        SetPilotConfigDefaults(record);
    }
    // From here on the steps apply to a loaded record and to a default one alike. They change the
    // records in memory only; the file keeps its old values until a caller saves.
    if (record.DefaultAircraft() <= 0) record.setDefaultAircraft(1);
    // The test rounds halves to even, so a stored 0.5 still counts as unset and becomes today,
    // while 0.6 rounds to day 1 and is kept.
    if (roundsToZero(record.CreationDate())) record.setCreationDate(Clock::todaySerial());
    // Once upgraded, a total of 0 is the pilot's own figure, not a missing one.
    if (record.ConfigVersion() < 6) UpgradePilotConfigTotals(record);
    // The order matters: this step builds the old table from the details block, and the next
    // copies that table into the new one. The other way round, a record of the oldest layout would
    // have its new table filled from an empty one and its upgrade flag already set.
    UpgradeCurrencyCheckRows(record);
    UpgradeCurrencyCheckColumns(record);
    // Zero or a negative number counts as unset, so a pilot cannot keep 0 days of advance notice;
    // it becomes 21 at each load.
    if (record.CurrencyAdvanceDays() <= 0) record.setCurrencyAdvanceDays(21);
}

void LoadPilotConfig(const QString& pilotName, PilotConfigRecord& record, PilotConfigSecondRecord& second) {
    LoadPilotConfigIn(dataFolderOrRaise(), pilotName, record, second);
}

void LoadPilotConfig(const QString& pilotName, PilotConfigRecord& record) {
    // The second record is read and then dropped. A caller that means to change it needs the form
    // with three arguments.
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(dataFolderOrRaise(), pilotName, record, second);
}

void SavePilotConfigIn(const QString& folder, const QString& pilotName, const PilotConfigRecord& record) {
    // Only the first record is handed over, so changes made to a second record are not saved
    // through this function.
    writeLeadingRecords(configPath(folder, pilotName), {record.toBytes()});
}

void SavePilotConfig(const QString& pilotName, const PilotConfigRecord& record) {
    SavePilotConfigIn(dataFolderOrRaise(), pilotName, record);
}

void SavePilotConfigRecordsIn(const QString& folder, const QString& pilotName, const PilotConfigRecord& record,
                              const PilotConfigSecondRecord& second) {
    // Both records go into one call and so into one rewrite under one lock, in file order: the
    // second must follow the first because loading reads them as records 1 and 2.
    writeLeadingRecords(configPath(folder, pilotName), {record.toBytes(), second.toBytes()});
}

void SavePilotConfigRecords(const QString& pilotName, const PilotConfigRecord& record,
                            const PilotConfigSecondRecord& second) {
    SavePilotConfigRecordsIn(dataFolderOrRaise(), pilotName, record, second);
}

void SetPilotLastEntryDate(const QString& pilotName, double date) {
    // The lock spans the load and the save. Taken only in the save, it would let another program
    // write in between, and that program's changes would be overwritten by the older copy held
    // here.
    const PilotWriteLock lock(configPath(dataFolderOrRaise(), pilotName));
    PilotConfigRecord record;
    LoadPilotConfig(pilotName, record);
    record.setLastEntryDate(date);
    // The whole first record is written, so the defaults and upgrades applied by the load reach
    // the file along with the date.
    SavePilotConfig(pilotName, record);
}

double GetPilotLastEntryDate(const QString& pilotName) {
    PilotConfigRecord record;
    LoadPilotConfig(pilotName, record);
    // An unset date is answered with today and is not stored, so the answer moves on with the
    // calendar until SetPilotLastEntryDate is called.
    return roundsToZero(record.LastEntryDate()) ? Clock::todaySerial() : record.LastEntryDate();
}

void SetPilotPassword(const QString& pilotName, const QString& password) {
    // Read under the lock, so another program's save in between is kept.
    const PilotWriteLock lock(configPath(dataFolderOrRaise(), pilotName));
    PilotConfigRecord record;
    LoadPilotConfig(pilotName, record);
    // Blanks around the password are removed before enciphering, so a password typed with a
    // trailing blank equals the one without. The field setter then cuts or blank-pads the
    // enciphered bytes to their fixed length.
    record.setEncipheredPassword(EncipherPassword(trimBlanks(password)));
    SavePilotConfig(pilotName, record);
}

QString GetPilotPassword(const QString& pilotName) {
    PilotConfigRecord record;
    LoadPilotConfig(pilotName, record);
    // Deciphering gets the field at full width, including blanks that setEncipheredPassword may
    // have added. For a pilot without a file the field is still all NULs, as the defaults do not
    // set it.
    return DecipherPassword(record.EncipheredPassword());
}
