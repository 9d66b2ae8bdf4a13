#pragma once
// An ordered list of (value, description) pairs linking enumeration values to the
// texts users see. Neither part need be unique: every lookup returns the first
// match. Failures raise the plain error 1 with the texts below.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <utility>
#include <vector>

class EnumMatrix {
public:
    void Add(int16_t intEnum, const QString& strDescription);
    int16_t Count() const { return static_cast<int16_t>(pairs_.size()); }
    // The value at position 1..Count; error 9 outside.
    int16_t Item(int16_t intIndex) const;
    // Position of the first pair with the value; "Enum not found <x>" when none.
    int16_t Ordinal(int16_t intEnum) const;
    // "Invalid enum: <x>" when no pair has the value.
    QString Description(int16_t intEnum) const;
    // Case ignored; "Invalid description: <x>" when no pair has the text.
    int16_t EnumValue(const QString& strDescription) const;
    // A 16- or 32-bit integer is looked for among the values, a text among the
    // descriptions (case ignored); anything else raises
    // "Invalid data type, must be a string or integer".
    bool Exists(const QVariant& vEnumOrDescription) const;
    // The descriptions in position order, built afresh on each call.
    QStringList Enumerator() const;

    // A for-each loop over the list yields its descriptions.
    class const_iterator {
    public:
        using Base = std::vector<std::pair<int16_t, QString>>::const_iterator;
        explicit const_iterator(Base it) : it_(it) {}
        const QString& operator*() const { return it_->second; }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return it_ == other.it_; }

    private:
        Base it_;
    };
    const_iterator begin() const { return const_iterator(pairs_.begin()); }
    const_iterator end() const { return const_iterator(pairs_.end()); }

private:
    std::vector<std::pair<int16_t, QString>> pairs_;
    qsizetype findValue(int value) const;
    qsizetype findDescription(const QString& description) const;
};
