#pragma once
// Other programs on the same data folder, played by forked children of the test:
// a child runs one function and exits 0, or 1 after writing what it raised to
// stderr. Pipes carry "ready" and "go" signals and short texts between them.
#include "OrvError.h"
#include "PilotWriteLock.h"
#include "PipeBytes.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

namespace faults {

inline pid_t StartChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int status = 0;
    try {
        body();
    } catch (const OrvError& error) {
        std::fprintf(stderr, "child raised %d: %s\n", error.number(), error.what());
        status = 1;
    } catch (...) {
        status = 2;
    }
    ::_exit(status);
}

// The child's exit status, or 128 + the signal that ended it.
inline int WaitChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Pipe {
public:
    Pipe() {
        int ends[2] = {-1, -1};
        if (::pipe(ends) == 0) {
            read_ = ends[0];
            write_ = ends[1];
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    void send(const QByteArray& bytes) const { WriteAllBytes(write_, bytes); }
    // Blocks for one byte; false when every writer has closed its end.
    bool waitByte() const {
        char byte = 0;
        return ::read(read_, &byte, 1) == 1;
    }
    // Everything until every writer has closed its end.
    QByteArray readAll() const {
        QByteArray all;
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::read(read_, buffer, sizeof buffer)) > 0) all.append(buffer, n);
        return all;
    }
    void closeRead() {
        if (read_ >= 0) ::close(read_);
        read_ = -1;
    }
    void closeWrite() {
        if (write_ >= 0) ::close(write_);
        write_ = -1;
    }

private:
    int read_ = -1;
    int write_ = -1;
};

using SteadyClock = std::chrono::steady_clock;

// How a child run by RunAndKill ended.
struct KilledRun {
    bool started = false;          // it got under way (else it ended before)
    SteadyClock::duration took{};  // from getting under way to its end
    int status = -1;               // as WaitChild answers
};

// Runs setup then work in a child and kills it delay after the work is under way
// (never when delay is negative). The work is under way once setup is done, or,
// when underWay is given, once it answers true (polled, as for a file the work
// creates). A killed run's random moments come from the time an unkilled one took.
inline KilledRun RunAndKill(const std::function<void()>& setup, const std::function<void()>& work,
                            SteadyClock::duration delay, const std::function<bool()>& underWay = {}) {
    Pipe ready;
    const pid_t pid = StartChild([&] {
        ready.closeRead();
        if (setup) setup();
        ready.send("x");
        ready.closeWrite();
        work();
    });
    ready.closeWrite();
    KilledRun run;
    run.started = ready.waitByte();
    if (run.started && underWay) {
        int status = 0;
        while (!underWay()) {
            const pid_t ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == 0 || (ended < 0 && errno == EINTR)) continue;
            // Ended before its work was under way (or can no longer be waited for).
            run.status = ended == pid ? (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) : -1;
            run.started = false;
            return run;
        }
    }
    const SteadyClock::time_point start = SteadyClock::now();
    if (run.started && delay >= SteadyClock::duration::zero()) {
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
    }
    run.status = WaitChild(pid);
    run.took = SteadyClock::now() - start;
    return run;
}

// Another program holding a pilot's write lock from construction until release().
// It writes nothing, so it holds the lock of a pilot with no files too.
class LockHoldingChild {
public:
    explicit LockHoldingChild(const QString& pilotFilePath) {
        pid_ = StartChild([&] {
            ready_.closeRead();
            release_.closeWrite();
            const PilotWriteLock lock(pilotFilePath, PilotWriteLock::Use::FileStep);
            ready_.send("x");
            release_.waitByte();
        });
        ready_.closeWrite();
        release_.closeRead();
        ready_.waitByte();
    }
    ~LockHoldingChild() { release(); }
    LockHoldingChild(const LockHoldingChild&) = delete;
    LockHoldingChild& operator=(const LockHoldingChild&) = delete;

    // The child's exit status.
    int release() {
        release_.closeWrite();
        if (pid_ > 0) status_ = WaitChild(pid_);
        pid_ = -1;
        return status_;
    }

private:
    Pipe ready_;
    Pipe release_;
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace faults
