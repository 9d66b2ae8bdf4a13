/*
 * Keeps an ordered list of texts in memory beside a set of their case-folded forms, which answers
 * duplicate checks without a scan; a change to one must be made to the other. Loading fills both
 * from the store, edits touch memory only, and the destructor writes the result back. The ranked
 * list holds one such list with a use count in front of each text, so counting a use means taking
 * the entry out and inserting it again.
 */
#include "RegistryList.h"

#include "OrvError.h"
#include "SettingsStore.h"

#include <algorithm>

namespace {

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

QString foldedKey(const QString& text) { return text.toCaseFolded(); }

constexpr int16_t kMaxUseCount = 32767;

}  // namespace

// ---- RegistryList

RegistryList::~RegistryList() {
    try {
        save();
    } catch (...) {
        // The store is written on a best-effort basis: a list that cannot be saved is not worth a crash.
    }
}

void RegistryList::Initialize(const QString& strRegistryAppName, const QString& strSection) {
    appName_ = strRegistryAppName;
    section_ = strSection;
    // Cleared before the name check, so a failed call leaves a list that refuses work and that the
    // destructor does not write.
    loaded_ = false;
    texts_.clear();
    foldedKeys_.clear();
    if (isBlank(strRegistryAppName) || isBlank(strSection)) RaiseClassError(QStringLiteral("Invalid registry keys"));
    // Set before the loop because Add itself demands a loaded list.
    loaded_ = true;
    for (const auto& [key, value] : GetAllSettings(section_)) {
        try {
            Add(value);
        } catch (const OrvError&) {
            // A second spelling of an earlier text: the first one stays.
        }
    }
}

void RegistryList::requireList() const {
    if (!loaded_) RaiseRuntimeError(RuntimeError::ObjectNotSet);
}

void RegistryList::Add(const QString& strData, int16_t intInsertIndex) {
    requireList();
    // One past the end is allowed: with 3 entries, index 4 inserts at offset 3 and so appends,
    // while 5 is refused.
    if (intInsertIndex < 0 || intInsertIndex > texts_.size() + 1)
        RaiseClassError(QStringLiteral("Invalid insert index"));
    const bool keyed = !isBlank(strData);
    if (keyed && foldedKeys_.contains(foldedKey(strData))) RaiseClassError(QStringLiteral("Duplicate key: ") + strData);
    if (intInsertIndex == 0)
        texts_.append(strData);
    else
        texts_.insert(intInsertIndex - 1, strData);
    if (keyed) foldedKeys_.insert(foldedKey(strData));
}

int RegistryList::positionOfText(const QString& text) const {
    // Blank texts are not in the set, so none is found by text here, even when the list holds one.
    if (isBlank(text) || !foldedKeys_.contains(foldedKey(text))) return -1;
    const auto found = std::find_if(texts_.cbegin(), texts_.cend(), [&](const QString& entry) {
        return entry.compare(text, Qt::CaseInsensitive) == 0;
    });
    return found == texts_.cend() ? -1 : static_cast<int>(found - texts_.cbegin());
}

QString RegistryList::Item(int vIndex) const {
    requireList();
    if (vIndex < 1 || vIndex > texts_.size())
        RaiseClassError(QStringLiteral("Invalid index: ") + QString::number(vIndex));
    return texts_[vIndex - 1];
}

QString RegistryList::Item(const QString& vIndex) const {
    requireList();
    const int position = positionOfText(vIndex);
    if (position < 0) RaiseClassError(QStringLiteral("Invalid index: ") + vIndex);
    return texts_[position];
}

void RegistryList::Delete(int vIndex) {
    requireList();
    if (vIndex < 1 || vIndex > texts_.size())
        RaiseClassError(QStringLiteral("Invalid Index: ") + QString::number(vIndex));
    const QString removed = texts_.takeAt(vIndex - 1);
    if (!isBlank(removed)) foldedKeys_.remove(foldedKey(removed));
}

void RegistryList::Delete(const QString& vIndex) {
    requireList();
    const int position = positionOfText(vIndex);
    if (position < 0) RaiseClassError(QStringLiteral("Invalid Index: ") + vIndex);
    Delete(position + 1);
}

int16_t RegistryList::Count() const {
    requireList();
    return static_cast<int16_t>(texts_.size());
}

void RegistryList::Clear() {
    requireList();
    texts_.clear();
    foldedKeys_.clear();
}

bool RegistryList::Exists(const QString& strValue) const {
    requireList();
    if (!isBlank(strValue)) return foldedKeys_.contains(foldedKey(strValue));
    // Blank entries are missing from the set and must be scanned for; nothing is trimmed, so an
    // empty text does not match a single space.
    return std::any_of(texts_.cbegin(), texts_.cend(),
                       [&](const QString& entry) { return entry.compare(strValue, Qt::CaseInsensitive) == 0; });
}

void RegistryList::save() const {
    if (!loaded_) return;
    // The old keys go first: when a list shrinks from 5 entries to 3, keys 4 and 5 would otherwise
    // come back at the next load.
    if (!GetAllSettings(section_).empty()) DeleteSetting(section_);
    for (qsizetype i = 0; i < texts_.size(); ++i) SaveSetting(section_, QString::number(i + 1), texts_[i]);
}

// ---- RankedRegistryList

int16_t RankedEntryCount(const QString& entry) {
    // "00012_ABC" counts 12, "99999_ABC" is capped at 32767, and "12_ABC" gives 0 because its
    // third character is no digit.
    const QString digits = entry.left(5);
    if (digits.size() < 5) return 0;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return 0;
    return static_cast<int16_t>(std::min(digits.toInt(), int(kMaxUseCount)));
}

QString RankedEntryText(const QString& entry) { return entry.mid(6); }

QString RankedEntry(int16_t count, const QString& text) {
    // The text is joined on after arg, so a "%1" inside it stays as written; 12 and "ABC" give
    // "00012_ABC".
    return QStringLiteral("%1_").arg(count, 5, 10, QLatin1Char('0')) + text;
}

void RankedRegistryList::Initialize(const QString& strRegistryAppName, const QString& strSubSection,
                                    int16_t intMaxItems) {
    maxItems_ = intMaxItems;
    // Replacing an earlier list destroys it, and that saves it before the new one reads the store.
    list_ = std::make_unique<RegistryList>();
    list_->Initialize(strRegistryAppName, QStringLiteral("Lists\\") + strSubSection);
}

RegistryList& RankedRegistryList::list() const {
    if (!list_) RaiseRuntimeError(RuntimeError::ObjectNotSet);
    return *list_;
}

void RankedRegistryList::RankItem(const QString& strItem) {
    RegistryList& entries = list();
    int16_t found = 0;
    for (int16_t i = 1; i <= entries.Count(); ++i) {
        if (RankedEntryText(entries.Item(i)).compare(strItem, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }

    // With entries A, B, C a new D goes in at 3 and gives A, B, D, C; a maximum of 3 then drops C.
    // In an empty list the index is 0, which appends.
    if (found == 0) {
        // A new text starts just above the last entry, so the trim below drops another one.
        entries.Add(RankedEntry(0, strItem), entries.Count());
    } else {
        // The count stops at the largest value its 16 bits hold.
        const int16_t count = RankedEntryCount(entries.Item(found));
        const int16_t newCount = count < kMaxUseCount ? static_cast<int16_t>(count + 1) : kMaxUseCount;
        // Taken out before the search, so the entry is not compared with itself, and at the capped
        // count adding the same text again is no duplicate.
        entries.Delete(found);
        const QString entry = RankedEntry(newCount, strItem);
        if (entries.Count() == 0) {
            entries.Add(entry);
            return;
        }
        const int16_t last = entries.Count();
        for (int16_t i = 1; i <= last; ++i) {
            // The entry goes above the first smaller count: with 5 and 3 left and a new count of
            // 4, it lands at position 2.
            if (newCount > RankedEntryCount(entries.Item(i)) || i == last) {
                entries.Add(entry, i);
                break;
            }
        }
    }

    if (maxItems_ != -1)
        while (entries.Count() > maxItems_ && entries.Count() > 0) entries.Delete(entries.Count());
}

QString RankedRegistryList::Item(int16_t intIndex) const { return RankedEntryText(list().Item(intIndex)); }

int16_t RankedRegistryList::Count() const { return list().Count(); }

void RankedRegistryList::Clear() { list().Clear(); }
