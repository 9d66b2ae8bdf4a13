#pragma once
// What a successful import leaves, checked against the sender's folder.
#include "PackageFixtures.h"

#include <gtest/gtest.h>

namespace packagefixture {

// The pilot's files equal the sender's, the logbook but for merged aircraft ids,
// each entry still naming the sender's registration; the receiving table keeps
// its records and gains the sender's aircraft it lacked.
inline void ExpectImported(const QString& sender, const QString& receiver, const QString& pilot,
                           const QByteArray& oldTable, bool tablesClash = true) {
    for (const char* extension : {".60D", ".60R", ".60C", ".60A"})
        EXPECT_EQ(ReadAll(sender + u'/' + pilot + QLatin1StringView(extension)),
                  ReadAll(receiver + u'/' + pilot + QLatin1StringView(extension)))
            << extension;
    const QByteArray sent = ReadAll(sender + u'/' + pilot + QStringLiteral(".60L"));
    const QByteArray got = ReadAll(receiver + u'/' + pilot + QStringLiteral(".60L"));
    ASSERT_EQ(sent.size(), got.size());
    const QByteArray newTable = ReadAll(receiver + QStringLiteral("/Aircraft.dat"));
    EXPECT_EQ(newTable.left(oldTable.size()), oldTable);
    const auto sentRegistrations = RegistrationsById(ReadAll(sender + QStringLiteral("/Aircraft.dat")));
    const auto gotRegistrations = RegistrationsById(newTable);
    int renumbered = 0;
    for (qsizetype r = 0; r < sent.size() / 314; ++r) {
        QByteArray a = sent.mid(r * 314, 314), b = got.mid(r * 314, 314);
        const int16_t sentId = LogbookAircraftId(sent, r), gotId = LogbookAircraftId(got, r);
        renumbered += sentId != gotId;
        ASSERT_TRUE(gotRegistrations.count(gotId)) << "record " << r;
        EXPECT_EQ(sentRegistrations.at(sentId), gotRegistrations.at(gotId)) << "record " << r;
        a.replace(10, 2, "..");
        b.replace(10, 2, "..");
        EXPECT_EQ(a, b) << "record " << r;
    }
    if (tablesClash) {
        EXPECT_GT(renumbered, 0) << "the clashing table renumbers some entries";
    }
}

}  // namespace packagefixture
