/*
 * Keeps the entries in one vector and turns the callers' 1-based positions into vector offsets.
 * Keys are found by scanning from the front, with 0 meaning not found. Add, setItem and Delete
 * finish their checks before they change the list or unwrap the caller's value, so a refused call
 * alters neither.
 */
#include "CollectionEx.h"

#include "OrvError.h"
#include "SortFunctions.h"

#include <algorithm>
#include <limits>

namespace {
const QString kInvalidDataType = QStringLiteral("Invalid data type, integer or string required.");

// A key of spaces only counts as blank too, so several entries may carry one.
bool IsBlankKey(const QString& key) { return key.trimmed().isEmpty(); }
}  // namespace

// Returns the first match. The cast cannot overflow because Add keeps the list within 32767
// entries.
int16_t CollectionEx::KeyIndex(const QString& key) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Key.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int16_t>(i + 1);
    return 0;
}

// The type name is tested first because static_pointer_cast checks nothing. The local pointer
// keeps the item alive while the variable that held it is overwritten.
void CollectionEx::Unwrap(VariantValue& value) {
    if (!value.isObject() || value.object()->typeName() != QLatin1String("CollectionExItem")) return;
    const auto item = std::static_pointer_cast<CollectionExItem>(value.object());
    value = item->Value();
}

void CollectionEx::AddItems(std::vector<VariantValue>& vItems) {
    // A list that would pass the limit fails before any element is added.
    if (static_cast<size_t>(Count()) + vItems.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        RaiseRuntimeError(RuntimeError::Overflow);
    // These entries have no key and no insert index, so the limit tested above is the only check
    // in Add that could have refused one.
    for (VariantValue& item : vItems) Add(item);
}

void CollectionEx::Add(const VariantValue& vItem, const QString& strKey, int16_t intInsertIndex,
                       const QString& strTag) {
    // The copy takes the unwrapping, so the caller's value stays as it was. Being non-const, it
    // also selects the other overload instead of calling this one again.
    VariantValue copy = vItem;
    Add(copy, strKey, intInsertIndex, strTag);
}

void CollectionEx::Add(VariantValue& vItem, const QString& strKey, int16_t intInsertIndex, const QString& strTag) {
    if (!IsBlankKey(strKey) && KeyIndex(strKey) > 0) RaiseClassError(QStringLiteral("Duplicate key: ") + strKey);
    // Held as int, so that 32768 can be seen and refused instead of wrapping. With 3 entries n is
    // 4: indexes 1 to 4 are valid, and 4 appends just as 0 does.
    const int n = Count() + 1;
    int position = n;
    if (intInsertIndex != 0) {
        if (intInsertIndex < 1 || intInsertIndex > n) RaiseClassError(QStringLiteral("Invalid insert index"));
        position = intInsertIndex;
    }
    if (n > std::numeric_limits<int16_t>::max()) RaiseRuntimeError(RuntimeError::Overflow);
    Unwrap(vItem);
    entries_.insert(entries_.begin() + (position - 1), CollectionExEntry{vItem, strKey, strTag});
}

// With refuseBlankKey false, an empty text finds the first entry that has no key; setItem passes
// true and refuses it.
int16_t CollectionEx::ItemPosition(const VariantValue& vIndex, bool refuseBlankKey) const {
    const QString invalid = QStringLiteral("Invalid index: ") + vIndex.toText();
    if (vIndex.isText()) {
        if (refuseBlankKey && IsBlankKey(vIndex.text())) RaiseClassError(invalid);
        const int16_t position = KeyIndex(vIndex.text());
        if (position == 0) RaiseClassError(invalid);
        return position;
    }
    using Kind = VariantValue::Kind;
    if (vIndex.kind() == Kind::Integer || vIndex.kind() == Kind::Long) {
        const int32_t position = vIndex.toLong();
        // A number beyond 16 bits is an overflow, not a bad index: in a list of 3, 40000 raises
        // Overflow and 500 raises the index text.
        if (position < std::numeric_limits<int16_t>::min() || position > std::numeric_limits<int16_t>::max())
            RaiseRuntimeError(RuntimeError::Overflow);
        if (position < 1 || position > Count()) RaiseClassError(invalid);
        return static_cast<int16_t>(position);
    }
    RaiseClassError(kInvalidDataType);
}

std::shared_ptr<CollectionExItem> CollectionEx::Item(const VariantValue& vIndex) const {
    const CollectionExEntry& entry = entries_[ItemPosition(vIndex, false) - 1];
    return std::make_shared<CollectionExItem>(entry.Value, entry.Key, entry.Tag);
}

void CollectionEx::setItem(const VariantValue& vIndex, const VariantValue& value) {
    VariantValue copy = value;
    setItem(vIndex, copy);
}

void CollectionEx::setItem(const VariantValue& vIndex, VariantValue& value) {
    const int16_t position = ItemPosition(vIndex, true);
    Unwrap(value);
    entries_[position - 1].Value = value;
}

void CollectionEx::Delete(const VariantValue& vIndex) {
    const QString invalid = QStringLiteral("Invalid Index: ") + vIndex.toText();
    int32_t position = 0;
    using Kind = VariantValue::Kind;
    if (vIndex.isText()) {
        position = KeyIndex(vIndex.text());
    } else if (vIndex.kind() == Kind::Integer || vIndex.kind() == Kind::Long) {
        position = vIndex.toLong();
        // Folds a position past the end into the not-found case, so 40000 gives the index text
        // here and not the Overflow of ItemPosition.
        if (position > Count()) position = 0;
    } else {
        RaiseClassError(kInvalidDataType);
    }
    if (position < 1) RaiseClassError(invalid);
    entries_.erase(entries_.begin() + (position - 1));
}

bool CollectionEx::KeyExists(const QString& strKey) const { return !IsBlankKey(strKey) && KeyIndex(strKey) > 0; }

bool CollectionEx::Exists(const VariantValue& vValue) const {
    for (const CollectionExEntry& entry : entries_) {
        if (vValue.isText()) {
            // Null and object entries are passed over when searching for text; others are compared
            // by their text, ignoring case.
            if (entry.Value.isNull() || entry.Value.isObject()) continue;
            if (entry.Value.toText().compare(vValue.text(), Qt::CaseInsensitive) == 0) return true;
        } else if (VariantEquals(entry.Value, vValue)) {
            return true;
        }
    }
    return false;
}

void CollectionEx::Sort(CollectionExSortOrderEnum eSortOrder, CollectionExSortTypeEnum eType) {
    if (eType == ceSortNone || entries_.size() < 2) return;
    struct Keyed {
        SortKey key;
        CollectionExEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries_.size());
    // Each sort key is built once, not per comparison. Braces evaluate left to right, so the key
    // reads the value before the entry is moved away.
    for (CollectionExEntry& entry : entries_) keyed.push_back({SortKey(eType, entry.Value), std::move(entry)});
    // Stable, so entries that compare equal keep their order as the bubble sort would.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const Keyed& a, const Keyed& b) { return a.key.compare(eSortOrder, b.key) < 0; });
    for (size_t i = 0; i < keyed.size(); ++i) entries_[i] = std::move(keyed[i].entry);
}
