#pragma once
// The per-user settings store: sections of key = value texts kept in an INI file
// under the application name "Orv". Section and key names are escaped so a "/"
// or "\" in a pilot's name cannot split them.
#include <QString>
#include <utility>
#include <vector>

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& section, const QString& key, const QString& value);
// Removes one key, or the whole section when key is empty.
void DeleteSetting(const QString& section, const QString& key = {});
// Every key of a section; keys that are whole numbers come first in numeric order.
std::vector<std::pair<QString, QString>> GetAllSettings(const QString& section);
