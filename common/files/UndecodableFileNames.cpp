/*
 * Walks the folder's raw directory entries with readdir, keeps those with the wanted ending whose
 * bytes fail to decode as UTF-8, and returns them escaped and sorted. The names stay byte arrays
 * until they are escaped, because a decoder would replace the very bytes that have to be shown.
 */
#include "UndecodableFileNames.h"

#include <dirent.h>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <memory>

namespace {

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);  // decodes only when taken as a text
    return !decoder.hasError();
}

// Printable ASCII as it is; every other byte as "\xNN", so the name can be found by eye.
QString shownName(const QByteArray& bytes) {
    QString shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            shown += QChar(byte);
        else
            shown += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
    }
    return shown;
}

}  // namespace

QStringList UndecodableFileNames(const QString& folder, const QString& extension) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!dir) return {};
    const QByteArray ending = extension.toLatin1().toLower();
    QStringList found;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        // The size test passes over a name that is nothing but the ending: with ".60D" asked for,
        // a file called just ".60d" is skipped.
        if (name.size() <= ending.size() || name.right(ending.size()).toLower() != ending) continue;
        if (!isValidUtf8(name)) found << shownName(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}
