#pragma once
// Bytes through a pipe between a test and the child process it forked.
#include <unistd.h>
#include <QByteArray>

// Writes every byte, as far as the reader takes them (a closed reader stops it).
inline void WriteAllBytes(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0) return;
        done += n;
    }
}
