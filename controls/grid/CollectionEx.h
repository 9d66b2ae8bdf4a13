#pragma once
// An ordered, 1-based list of values in which each entry may carry a key (unique
// among non-blank keys, case ignored) and a tag. Every failure is the plain class
// error 1 with the collection's own text, and leaves the collection as it was.
#include "VariantValue.h"

#include <QString>
#include <cstdint>
#include <vector>

enum CollectionExSortTypeEnum : int32_t { ceSortNone = 0, ceSortText = 1, ceSortNumeric = 2, ceSortDate = 3 };
enum CollectionExSortOrderEnum : int32_t { ceAscending = 0, ceDescending = 1 };

// A snapshot of one entry as it was when Item returned it; later changes of the
// collection do not reach it.
class CollectionExItem : public VariantObject {
public:
    CollectionExItem(VariantValue value, QString key, QString tag)
        : value_(std::move(value)), key_(std::move(key)), tag_(std::move(tag)) {}

    QString typeName() const override { return QStringLiteral("CollectionExItem"); }
    const VariantValue& Value() const { return value_; }
    const QString& Tag() const { return tag_; }
    const QString& Key() const { return key_; }

private:
    VariantValue value_;
    QString key_;
    QString tag_;
};

class CollectionEx {
public:
    // Appends every element with no key and no tag; an item element is replaced
    // by its value in the caller's array too.
    void AddItems(std::vector<VariantValue>& vItems);
    // Inserts before the entry at intInsertIndex (0 appends). An item is stored as
    // its value; the in-out form also unwraps the caller's variable.
    void Add(VariantValue& vItem, const QString& strKey = {}, int16_t intInsertIndex = 0, const QString& strTag = {});
    void Add(const VariantValue& vItem, const QString& strKey = {}, int16_t intInsertIndex = 0,
             const QString& strTag = {});

    // A new item for the entry at a position (16/32-bit) or with a key (text).
    std::shared_ptr<CollectionExItem> Item(const VariantValue& vIndex) const;
    // Replaces the value of the entry found; its key and tag stay.
    void setItem(const VariantValue& vIndex, VariantValue& value);
    void setItem(const VariantValue& vIndex, const VariantValue& value);
    void Delete(const VariantValue& vIndex);
    bool KeyExists(const QString& strKey) const;
    bool Exists(const VariantValue& vValue) const;
    void Sort(CollectionExSortOrderEnum eSortOrder = ceAscending, CollectionExSortTypeEnum eType = ceSortText);
    int16_t Count() const { return static_cast<int16_t>(entries_.size()); }
    void Clear() { entries_.clear(); }

    // The value at a 1-based position, for the grid's list cells; no checks.
    const VariantValue& valueAt(int16_t position) const { return entries_[position - 1].Value; }

private:
    struct CollectionExEntry {
        VariantValue Value;
        QString Key;
        QString Tag;
    };

    int16_t KeyIndex(const QString& key) const;
    // Position of an Item get or let index; raises the Item texts.
    int16_t ItemPosition(const VariantValue& vIndex, bool refuseBlankKey) const;
    static void Unwrap(VariantValue& value);

    std::vector<CollectionExEntry> entries_;
};
