#pragma once
// Another program on the same data folder: a forked child that opens the folder
// itself, does its work through the library and ends, between two steps of a test.
#include "ChildProcess.h"
#include "OrvDatabase.h"

#include <gtest/gtest.h>
#include <QString>
#include <functional>

namespace faults {

// Runs work in the other program and waits for it to end; a failure there fails the test.
inline void RunOtherProgram(const QString& dataFolder, const std::function<void(OrvDatabase&)>& work) {
    const pid_t pid = StartChild([&] {
        OrvDatabase db;
        db.OpenDatabase(dataFolder);
        work(db);
    });
    EXPECT_EQ(WaitChild(pid), 0) << "the other program's work failed";
}

}  // namespace faults
