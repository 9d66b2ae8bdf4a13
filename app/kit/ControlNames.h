#pragma once
// A window's controls carry their control names as object names, so the placement
// store and the window's tests find them without the window publishing its widgets:
// "cmdOK" for a single control, "txt(1)" for one control of a control array.
#include <QObject>
#include <QString>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

inline void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls) {
    for (const auto& [control, name] : controls)
        if (control) control->setObjectName(QString::fromLatin1(name));
}

// Every control of the array that exists, by its index.
template <typename Control, std::size_t N>
void NameControlArray(const std::array<Control*, N>& controls, const char* name) {
    for (std::size_t i = 0; i < N; ++i)
        if (controls[i]) controls[i]->setObjectName(QString::fromLatin1(name) + u'(' + QString::number(i) + u')');
}
