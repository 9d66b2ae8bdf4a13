#pragma once
// The in-process import test: a sender and a receiving folder whose aircraft
// tables clash, the temporary folder the import works in, and a package refused
// with the folder untouched.
#include "PackageFixtures.h"
#include "RunPackageImport.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace packagefixture {

inline QString messageTexts(const ScriptedPrompts& prompts) {
    QStringList texts;
    for (const MessageRequest& m : prompts.messages) texts << m.text;
    return texts.join(QStringLiteral(" | "));
}

class PackageImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // The import's private folder lands here, so a test sees whether it is removed.
        QDir().mkpath(temporary());
        qputenv("TMPDIR", QFile::encodeName(temporary()));
        QDir().mkpath(root.path() + QStringLiteral("/runtime"));
        QFile::setPermissions(root.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path() + QStringLiteral("/runtime")));
        ASSERT_TRUE(WriteSample(sender(), 1, 1));
        ASSERT_TRUE(WriteSample(receiver(), 2, 2));
        pilot = QDir(sender()).entryList({QStringLiteral("*.60D")}).value(0).chopped(4);
        ASSERT_FALSE(pilot.isEmpty());
        ASSERT_TRUE(WriteClashingTable(sender(), receiver()));
    }
    void TearDown() override {
        qunsetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    QString sender() const { return root.path() + QStringLiteral("/sender"); }
    QString receiver() const { return root.path() + QStringLiteral("/receiver"); }
    QString temporary() const { return root.path() + QStringLiteral("/tmp"); }
    QString package(const QByteArray& bytes, const QString& name = {}) {
        QString path = root.path() + u'/' + (name.isEmpty() ? pilot + QStringLiteral(".orvp") : name);
        EXPECT_TRUE(WriteAll(path, bytes));
        return path;
    }
    int run(const QString& path) { return RunPackageImport({path}, receiver()); }
    // The package refused in a box saying why (asked about first when refused only
    // once unpacked), the folder byte for byte as it was and no private folder left.
    void expectRefused(const QByteArray& bytes, bool asked, const QString& says) {
        const auto before = Snapshot(receiver());
        ScriptedPrompts prompts;
        prompts.answerMessage(answerYes);
        EXPECT_EQ(run(package(bytes)), 1);
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages.size(), asked ? 2u : 1u) << messageTexts(prompts).toStdString();
        EXPECT_TRUE(prompts.messages.back().text.contains(says)) << prompts.messages.back().text.toStdString();
        EXPECT_EQ(prompts.messages.back().title, QStringLiteral("ORV Package Import"));
        EXPECT_EQ(prompts.messages.back().style, mbCritical);
        EXPECT_EQ(DifferingNames(before, Snapshot(receiver())), QStringList());
        EXPECT_TRUE(QDir(temporary()).isEmpty());
    }

    QTemporaryDir root;
    QString pilot;
};

}  // namespace packagefixture

using namespace packagefixture;
