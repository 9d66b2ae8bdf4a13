#pragma once
// Short lists of texts kept in one section of the per-user settings store: the
// section is read when the list is initialised and rewritten as keys "1".."n" when
// the list object is destroyed. Failures are the plain class error 1.
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// An ordered list of distinct texts (two texts that differ only in letter case are
// the same entry; blank texts are never refused as duplicates).
class RegistryList {
public:
    RegistryList() = default;
    RegistryList(const RegistryList&) = delete;
    RegistryList& operator=(const RegistryList&) = delete;
    ~RegistryList();

    // "Invalid registry keys" when either name is blank; otherwise loads the section.
    void Initialize(const QString& strRegistryAppName, const QString& strSection);
    // Inserts so that the text takes position intInsertIndex (0 appends).
    void Add(const QString& strData, int16_t intInsertIndex = 0);
    // The text at a position 1..Count, or the entry equal to a text (case ignored).
    QString Item(int vIndex) const;
    QString Item(const QString& vIndex) const;
    void Delete(int vIndex);
    void Delete(const QString& vIndex);
    bool DataExists(const QString& strItem) const { return Exists(strItem); }
    int16_t Count() const;
    void Clear();
    bool Exists(const QString& strValue) const;

private:
    // Error 91 while Initialize has not succeeded: there is no list to work on.
    void requireList() const;
    int positionOfText(const QString& text) const;  // 0-based, -1 when absent
    void save() const;

    QString appName_;
    QString section_;
    bool loaded_ = false;
    QStringList texts_;
    QSet<QString> foldedKeys_;  // the non-blank texts, case-folded
};

// The most-used texts of one sub-section of "Lists": each entry is a five-digit use
// count, "_" and the text; a use moves the text up and the list is cut to its maximum.
class RankedRegistryList {
public:
    // intMaxItems -1: no maximum.
    void Initialize(const QString& strRegistryAppName, const QString& strSubSection, int16_t intMaxItems);
    void RankItem(const QString& strItem);
    // The text of the entry at a position, without its count.
    QString Item(int16_t intIndex) const;
    int16_t Count() const;
    void Clear();

private:
    RegistryList& list() const;

    int16_t maxItems_ = -1;
    std::unique_ptr<RegistryList> list_;
};

// The use count of a stored entry: its first five characters when they are digits, else 0.
int16_t RankedEntryCount(const QString& entry);
// The text part of a stored entry: everything from its seventh character on.
QString RankedEntryText(const QString& entry);
// count as five digits, "_", the text.
QString RankedEntry(int16_t count, const QString& text);
