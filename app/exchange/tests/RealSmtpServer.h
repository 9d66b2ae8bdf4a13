#pragma once
// Debian's aiosmtpd on 127.0.0.1 through tests/smtp_test_server.py, for the tests
// that send real mail: the server itself, and the script's other commands.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

inline const QString kPython = QStringLiteral("/usr/bin/python3");
inline const QString kHelper = QStringLiteral(ORV_SMTP_TEST_SERVER);

// Runs the helper script to its end (bounded); its standard output, or a failure.
inline testing::AssertionResult RunHelper(const QStringList& arguments, QByteArray& output) {
    QProcess process;
    process.start(kPython, QStringList{kHelper} + arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return testing::AssertionFailure() << "helper did not finish: " << arguments.join(' ').toStdString();
    }
    output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return testing::AssertionFailure() << process.readAllStandardError().toStdString();
    return testing::AssertionSuccess();
}

inline QString Sha256(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One aiosmtpd on a free loopback port, stopped when the object goes.
class RealSmtpServer {
public:
    ~RealSmtpServer() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    testing::AssertionResult start(const QStringList& options) {
        if (!folder_.isValid()) return testing::AssertionFailure() << "no temporary folder";
        if (!QFile::exists(kPython)) return testing::AssertionFailure() << "Debian's python3 is not installed";
        process_.start(
            kPython, QStringList{kHelper, QStringLiteral("serve"), QStringLiteral("--out"), folder_.path()} + options);
        QDeadlineTimer deadline(20000);
        while (!process_.canReadLine()) {
            if (deadline.hasExpired() || !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
                return testing::AssertionFailure()
                       << "the SMTP server did not start: " << process_.readAllStandardError().toStdString();
        }
        bool ok = false;
        port_ = process_.readLine().trimmed().toInt(&ok);
        if (!ok || port_ <= 0) return testing::AssertionFailure() << "no port from the SMTP server";
        return testing::AssertionSuccess();
    }

    int port() const { return port_; }

    // The stored messages in order of arrival.
    QStringList messages() const {
        QStringList paths;
        for (int n = 1; QFile::exists(folder_.filePath(QStringLiteral("%1.eml").arg(n))); ++n)
            paths += folder_.filePath(QStringLiteral("%1.eml").arg(n));
        return paths;
    }

    // What the server noted of the envelope and session of message n.
    QJsonObject session(int n) const {
        return QJsonDocument::fromJson(ReadFile(folder_.filePath(QStringLiteral("%1.json").arg(n)))).object();
    }

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
};

// The message as Python's email module reads it.
inline QJsonObject Inspect(const QString& emlPath) {
    QByteArray output;
    EXPECT_TRUE(RunHelper({QStringLiteral("inspect"), emlPath}, output));
    return QJsonDocument::fromJson(output).object();
}
