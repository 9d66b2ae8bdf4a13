#pragma once
// Whole-file reads and writes for test fixtures (an unreadable file reads empty).
#include <QByteArray>
#include <QFile>
#include <QString>

namespace fixture {

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

}  // namespace fixture
