#pragma once
// A window's controls as a test finds them: by the objectName each carries, the
// control name of the window ("mskEntry(5)", "cmdOK", "txt(1)"). A window keeps its
// widgets private, so this is the one way a test reaches them; a name that is
// missing or carried twice stops the test with the name in its message, instead of
// a test clicking the wrong control or dereferencing nothing.
#include <QList>
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

template <typename Control>
Control* ControlOf(const QObject& window, const QString& name) {
    const QList<Control*> found = window.findChildren<Control*>(name);
    if (found.size() == 1) return found.front();
    const std::string what = found.isEmpty() ? "no control " : std::to_string(found.size()) + " controls named ";
    throw std::logic_error(what + name.toStdString() + " in " + window.objectName().toStdString());
}

// "name(index)", the name of one control of a control array.
inline QString IndexedName(const char* name, int index) {
    return QString::fromLatin1(name) + u'(' + QString::number(index) + u')';
}

template <typename Control>
Control* ControlOf(const QObject& window, const char* name, int index) {
    return ControlOf<Control>(window, IndexedName(name, index));
}
