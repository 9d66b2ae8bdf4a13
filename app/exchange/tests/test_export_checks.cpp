// What both export windows check before a file is touched, without a window: the
// folder, the file name, the order of the dates, and the roster's longest range.
#include "DateSerial.h"
#include "ExportChecks.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

// Walks through the faults CheckExportInput can return, with the message for each. The table also
// fixes their precedence: a bad file name is reported even when the dates are wrong too.
TEST(ExportChecks, EachFaultIsNamedAndShownUnderTheWindowsCaption) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The slash at the end makes this path alone a folder with an empty file name, which one of
    // the cases uses.
    const QString out = folder.path() + u'/';
    const double march1 = SerialFromDate(QDate(2024, 3, 1));
    const double march3 = SerialFromDate(QDate(2024, 3, 3));
    const struct {
        QString path;
        double begin, end;
        ExportInputFault fault;
        QString message;
    } cases[] = {
        {out + QStringLiteral("days.csv"), march1, march3, ExportInputFault::None, {}},
        // One day is a range of its own.
        {out + QStringLiteral("days.csv"), march3, march3, ExportInputFault::None, {}},
        {out + QStringLiteral("nowhere/days.csv"), march1, march3, ExportInputFault::Folder,
         QStringLiteral("The directory: ") + out + QStringLiteral("nowhere/ does not exist")},
        {out + QStringLiteral("days"), march1, march3, ExportInputFault::FileName,
         QStringLiteral("The export file name is not valid or does not contain an extension.")},
        {out, march1, march3, ExportInputFault::FileName,
         QStringLiteral("The export file name is not valid or does not contain an extension.")},
        {out + QStringLiteral("days.csv"), march3, march1, ExportInputFault::Dates,
         QStringLiteral("The beginning date can not be greater than the ending date.")},
        // The path is checked before the dates.
        {out + QStringLiteral("days"), march3, march1, ExportInputFault::FileName,
         QStringLiteral("The export file name is not valid or does not contain an extension.")},
    };
    for (const auto& c : cases) {
        // Each case has its own prompts, so the count of messages below belongs to that case
        // alone.
        ScriptedPrompts prompts;
        EXPECT_EQ(CheckExportInput(c.path, c.begin, c.end, QStringLiteral("Data Export")), c.fault)
            << c.path.toStdString();
        // An empty message stands for input that is accepted, which must show no box at all.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages.empty()) << c.path.toStdString();
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1u) << c.path.toStdString();
        EXPECT_EQ(prompts.messages[0].text, c.message);
        EXPECT_EQ(prompts.messages[0].style, mbCritical);
        // The caption is compared for the other faults only; for a missing folder the test leaves
        // it open.
        if (c.fault != ExportInputFault::Folder) {
            EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Data Export"));
        }
    }
}

// RosterRangeTooLong compares the difference of two date serials with 32767, the largest signed
// 16-bit number.
TEST(ExportChecks, ARosterRangeMayRunUpTo32767Days) {
    const double begin = SerialFromDate(QDate(1950, 1, 1));
    // 32767 is the last length allowed and 32768 the first refused. A range of -5 days isn't too
    // long; dates in the wrong order are the business of CheckExportInput.
    const struct {
        double days;
        bool tooLong;
    } cases[] = {{0, false}, {32766, false}, {32767, false}, {32768, true}, {40000, true}, {-5, false}};
    for (const auto& c : cases) EXPECT_EQ(RosterRangeTooLong(begin, begin + c.days), c.tooLong) << c.days;
}
