#pragma once
// What the program's window tests share beyond the common test helpers (the error a call
// raised, readable texts): the settings of one section, waiting for events, and
// driving a modal window from inside its event loop.
#include "SettingsStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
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

// Runs the action on the modal window of type W once it is shown (before the call
// that shows it returns). Fails the test when no such window appears.
template <typename W>
void WhenModalShown(std::function<void(W*)> action) {
    QTimer::singleShot(0, [action] {
        W* window = nullptr;
        WaitUntil([&] {
            window = qobject_cast<W*>(QApplication::activeModalWidget());
            return window != nullptr;
        });
        ASSERT_NE(window, nullptr) << "the modal window did not open";
        action(window);
    });
}
