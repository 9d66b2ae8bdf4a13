#pragma once
// What the shell's tests share beyond the common test helpers (the error a call
// raised, readable texts): the settings of one section, and waiting for events.
#include "SettingsStore.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>

// "key=value" for every setting of the section, in the store's order.
inline QStringList SectionContents(const QString& section) {
    QStringList pairs;
    for (const auto& [key, value] : GetAllSettings(section)) pairs << key + u'=' + value;
    return pairs;
}

inline void WriteSection(const QString& section, const QStringList& values) {
    DeleteSetting(section);
    for (qsizetype i = 0; i < values.size(); ++i) SaveSetting(section, QString::number(i + 1), values[i]);
}

// Runs the event loop until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
