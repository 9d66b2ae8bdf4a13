// The whole road of a package: a pilot sent from the window to Debian's aiosmtpd,
// the attachment taken from the stored mail and tested with unzip, and imported
// by the OrvPackageImport program into another folder whose aircraft clash.
#include "EmailPackageFixture.h"
#include "ImportChecks.h"
#include "ImportProgram.h"
#include "PilotFiles.h"
#include "RealSmtpServer.h"
#include "ScriptedPrompts.h"

#include <QJsonArray>

using namespace packagefixture;

namespace {

class EmailPackageRoadTest : public EmailPackageFixture {};

// Runs a program to its end; its standard output and exit code.
int RunProgram(const QString& program, const QStringList& arguments, QByteArray& output) {
    // waitForFinished gives false both on the 60 second limit and when the program can't be
    // started; either way the result is -1 and output keeps the caller's earlier bytes. A crash
    // also gives -1, but after output has been filled.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return -1;
    output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

// Both rounds import into the same receiver folder, so the second one starts from the aircraft
// table and pilot files the first one left. That is why the old table and the snapshot are read
// anew in each round.
TEST_F(EmailPackageRoadTest, APilotSentByMailIsImportedIntoAnotherFolder) {
    const QString receiver = root.path() + QStringLiteral("/receiver");
    QDir().mkpath(receiver);
    ASSERT_TRUE(InstallImportProgram(receiver));
    ASSERT_TRUE(WriteSample(receiver, 2, 2));
    ASSERT_TRUE(WriteClashingTable(sender(), receiver));
    const QString runtime = root.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // setPermissions replaces the whole set, so group and others lose whatever access mkpath gave
    // them.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The list holds copies, so assigning pilotName inside the loop doesn't disturb the names
    // still to come.
    for (const QString& name : {pilotName, QStringLiteral("Zoë Smith")}) {
        SCOPED_TRACE(name.toStdString());
        if (name != pilotName) {
            // The old window is destroyed before the files under it are renamed; openWindow then
            // makes a new one that meets the new name.
            window.reset();
            ASSERT_TRUE(RenamePilotFiles(sender(), pilotName, name));
            pilotName = name;
        }
        RealSmtpServer server;
        ASSERT_TRUE(server.start({}));
        openWindow();
        ScriptedPrompts prompts;
        prompts.answerMessage(answerYes);
        sendTo(server.port(), QStringLiteral("ops@example.com"));
        ASSERT_EQ(prompts.messages.size(), 2u);
        ASSERT_EQ(prompts.messages[1].text,
                  QStringLiteral("The email has been successfully sent to 'ops@example.com'"));
        // The first stored message is indexed further down, so this has to stop the test when
        // nothing arrived.
        ASSERT_EQ(server.messages().size(), 1);

        const QString received = root.path() + QStringLiteral("/received-") + QString::number(name == pilotName);
        QDir().mkpath(received);
        QByteArray output;
        ASSERT_TRUE(RunHelper({QStringLiteral("extract"), server.messages()[0], received}, output));
        const QString package = received + u'/' + name + QStringLiteral(".orvp");
        ASSERT_EQ(QJsonDocument::fromJson(output).array().size(), 1);
        ASSERT_TRUE(QFile::exists(package)) << output.toStdString();
        // unzip -t unpacks each entry in memory and compares its checksum; exit code 0 means the
        // archive is whole.
        EXPECT_EQ(RunProgram(QStringLiteral("unzip"), {QStringLiteral("-t"), package}, output), 0)
            << output.toStdString();
        // -Z1 prints bare entry names, one to a line in archive order, so the comparison below
        // also fixes the order of the entries.
        ASSERT_EQ(RunProgram(QStringLiteral("unzip"), {QStringLiteral("-Z1"), package}, output), 0);
        QStringList entries = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(entries, (QStringList{QStringLiteral("Aircraft.dat"), name + QStringLiteral(".60D"),
                                        name + QStringLiteral(".60R"), name + QStringLiteral(".60C"),
                                        name + QStringLiteral(".60L"), name + QStringLiteral(".60A")}));

        // The table and the snapshot must be taken before the program runs, because the import
        // rewrites Aircraft.dat.
        const QByteArray oldTable = ReadAll(receiver + QStringLiteral("/Aircraft.dat"));
        auto before = Snapshot(receiver);
        const ImportRun run = RunImportProgram(receiver, {package}, {QStringLiteral("Yes")}, runtime);
        EXPECT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.boxes.size(), 2u);
        EXPECT_EQ(run.boxes[1].text, QStringLiteral("'%1' was successfully imported to '%2'").arg(name, receiver));
        ExpectImported(sender(), receiver, name, oldTable);
        auto after = Snapshot(receiver);
        // Names are dropped from both snapshots, so a pilot file may be new to the receiver or
        // changed; what it should contain is left to ExpectImported.
        for (const char* changed : {".60D", ".60R", ".60C", ".60L", ".60A"}) {
            before.erase(name + QLatin1StringView(changed));
            after.erase(name + QLatin1StringView(changed));
        }
        before.erase(QStringLiteral("Aircraft.dat"));
        after.erase(QStringLiteral("Aircraft.dat"));
        EXPECT_EQ(DifferingNames(before, after), QStringList()) << "every other file is unchanged";
        EXPECT_EQ(LeftInTemporary(), QStringList()) << "no temporary folder is left by the sender";
    }
}
