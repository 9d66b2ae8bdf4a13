/*
 * Zips a pilot's data files into a temporary folder and mails the archive as one attachment. The
 * zip step reports through text messages, which the Progress handler sorts into problems and a
 * count of added files; both must come out right before a mail is composed. The SMTP settings are
 * then read from the stored options, and the result and the log of the dialogue go back to the
 * caller.
 */
#include "SendPackage.h"

#include "AppErrors.h"
#include "EmailMessage.h"
#include "FileSystem.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "Pilot.h"
#include "PilotFiles.h"
#include "Zip.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

const QString kSubject = QStringLiteral("ORV Update Package");

// RAII for the hourglass pointer around the dialogue.
struct Hourglass {
    // Qt keeps override cursors on a stack, so this push needs exactly one matching pop, which the
    // destructor gives even when Send throws.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

QString EmailPackageBody(const QString& packageFileName) {
    return QStringList{
        QStringLiteral("To import the attached ORV Package Update:"),
        QString(),
        QStringLiteral("1. Double-click the '") + packageFileName + QStringLiteral("' attachment"),
        QStringLiteral("2. Select the 'Open It' option"),
        QStringLiteral("3. Select the 'OK' button"),
        QStringLiteral("4. Select the 'Yes' button to import the ORV package"),
        QString(),
        QStringLiteral("If you receive a 'Windows cannot open this file' or a similar message please ensure "
                       "ORV has been installed on the computer.")}
        .join(QStringLiteral("\r\n"));
}

int32_t SendPackage(const QString& dataDirectory, const Pilot& pilot, const QString& recipient, QString& log) {
    // Nothing is written into the data folder; the folder and the package go
    // when this returns, sent or not.
    TemporaryFolder folder(QDir::tempPath(), QStringLiteral("orv-email-"));
    if (!folder.isValid())
        throw OrvError(1, QStringLiteral("No temporary folder could be made: ") + folder.errorString());
    const QString packageFileName = pilot.Name() + QStringLiteral(".orvp");
    const QString packagePath = folder.filePath(packageFileName);

    QStringList files{QStringLiteral("Aircraft.dat")};
    // Each kind's path is resolved to the file's real spelling, then cut down to its name, since
    // the folder is given once through setBasePath.
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind)
        files << GetFileNameFromPath(ResolvePilotFilePath(dataDirectory, pilot.EntryName(), kind));
    QStringList problems;
    int added = 0;
    {
        Zip zip;
        zip.Progress = [&](const QString& message) {
            // Errors and warnings are tested first, so a message holding one of them is not
            // counted as an added file. A warning alone is enough to refuse the package.
            if (message.contains(QStringLiteral("zip error:")) || message.contains(QStringLiteral("zip warning:")))
                problems << message.trimmed();
            else if (message.contains(QStringLiteral("adding: ")))
                ++added;
        };
        zip.setZipFile(packagePath);
        zip.setBasePath(dataDirectory);
        for (const QString& file : files) zip.AddFileSpec(file);
        zip.ZipFiles();
    }
    // Six files are asked for: "Aircraft.dat" and the pilot's five. Five "adding: " messages
    // therefore stop the mail even when no problem was reported.
    if (!problems.isEmpty() || added != files.size() || !QFile::exists(packagePath))
        throw OrvError(1, QStringLiteral("The package '%1' could not be written.").arg(packageFileName) +
                              (problems.isEmpty() ? QString() : u'\n' + problems.join(u'\n')));

    const GlobalOptions options = OrvDatabase().Options();
    EmailMessage message;
    message.setServer(options.SMTPServer().trimmed());
    message.setServerPort(options.SMTPServerPort());
    // With authentication off, a user name or password still held in the options is not handed to
    // the message.
    if (options.SMTPAuthentication() != eSMTPAuthenticationNone) {
        message.setAuthenticationUsername(options.SMTPAuthenticationUserName());
        message.setAuthenticationPassword(options.SMTPAuthenticationPassword());
    }
    message.setFrom(pilot.Name());
    message.setSubject(kSubject);
    message.setSendToEmailAddress(recipient);
    message.setBody(EmailPackageBody(packageFileName));
    message.AddAttachment(packagePath);
    int32_t result = 0;
    {
        Hourglass hourglass;
        result = message.Send();
    }
    log = message.Log();
    return result;
}
