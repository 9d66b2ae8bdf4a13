/*
 * Keeps texts under "section/key" in a single QSettings object that all the functions share.
 * Saving and deleting sync at once, while reading goes straight to that object. Listing a section
 * opens a group on it, which has to be closed again because full keys are resolved relative to the
 * open group.
 */
#include "SettingsStore.h"

#include <QSettings>
#include <algorithm>

namespace {

// "/" and "\" are QSettings' group separators; "%" escapes them.
QString escapeName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == u'%' || c == u'/' || c == u'\\')
            out += QStringLiteral("%%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString unescapeName(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Needs two characters after the "%" that read as a hex number: "%2F" gives "/", while a
        // "%" near the end or before other characters is kept as it is.
        if (name[i] == u'%' && i + 2 < name.size()) {
            bool ok = false;
            const int code = name.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

QSettings& store() {
    static QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orv"));
    return settings;
}

QString fullKey(const QString& section, const QString& key) { return escapeName(section) + u'/' + escapeName(key); }

}  // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    return store().value(fullKey(section, key), defaultValue).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    store().setValue(fullKey(section, key), value);
    // Writes the change out now instead of leaving it to the event loop, so it is on disk even if
    // the program ends abruptly later.
    store().sync();
}

void DeleteSetting(const QString& section, const QString& key) {
    // Removing a group's name takes out all the keys below it, which is how an empty key clears
    // the section.
    store().remove(key.isEmpty() ? escapeName(section) : fullKey(section, key));
    store().sync();
}

std::vector<std::pair<QString, QString>> GetAllSettings(const QString& section) {
    QSettings& s = store();
    s.beginGroup(escapeName(section));
    QStringList keys = s.childKeys();
    std::vector<std::pair<QString, QString>> result;
    // The value is looked up by the stored name, before unescaping, since that is the name
    // QSettings knows.
    for (const QString& k : keys) result.emplace_back(unescapeName(k), s.value(k).toString());
    s.endGroup();
    // Keys "10", "b", "2" come out as "2", "10", "b". Equal numbers such as "1" and "01" keep the
    // order childKeys gave them.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        bool aNum = false, bNum = false;
        const qlonglong an = a.first.toLongLong(&aNum);
        const qlonglong bn = b.first.toLongLong(&bNum);
        if (aNum && bNum) return an < bn;
        if (aNum != bNum) return aNum;
        return a.first < b.first;
    });
    return result;
}
