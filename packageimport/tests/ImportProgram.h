#pragma once
// OrvPackageImport run as the user runs it: the built program and its two
// libraries copied into a folder of their own, which is then its data folder, and
// started with QProcess. Its boxes are answered from a script file and the boxes
// it showed are read back.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <vector>

struct ShownBox {
    QString title;
    QString text;
    int style = 0;
};

struct ImportRun {
    int exitCode = -1;
    std::vector<ShownBox> boxes;
};

// requires: folder exists and holds no program yet.
inline bool InstallImportProgram(const QString& folder) {
    const QString bin = QCoreApplication::applicationDirPath();
    for (const char* file : {"OrvPackageImport", "libOrvDB.so", "libTessary.so"}) {
        const QString target = folder + u'/' + QLatin1StringView(file);
        if (!QFile::copy(bin + u'/' + QLatin1StringView(file), target)) return false;
        QFile::setPermissions(target, QFile::permissions(bin + u'/' + QLatin1StringView(file)));
    }
    return true;
}

// answers: one a line (Yes, No, OK ...). runtimeFolder: where the program looks
// for Orv8's instance lock.
inline ImportRun RunImportProgram(const QString& folder, const QStringList& arguments, const QStringList& answers,
                                  const QString& runtimeFolder) {
    const QString script = folder + QStringLiteral("/../import-answers.txt");
    QFile::remove(script + QStringLiteral(".shown"));
    QFile file(script);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(answers.join(u'\n').toUtf8());
    file.close();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORV_PACKAGE_IMPORT_PROMPTS"), script);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(folder + QStringLiteral("/OrvPackageImport"), arguments);
    ImportRun run;
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    if (program.exitStatus() == QProcess::NormalExit) run.exitCode = program.exitCode();
    QFile shown(script + QStringLiteral(".shown"));
    if (shown.open(QIODevice::ReadOnly))
        for (const QByteArray& line : shown.readAll().split('\n')) {
            if (line.isEmpty()) continue;
            const QJsonObject box = QJsonDocument::fromJson(line).object();
            run.boxes.push_back({box.value(QStringLiteral("title")).toString(),
                                 box.value(QStringLiteral("text")).toString(),
                                 box.value(QStringLiteral("style")).toInt()});
        }
    return run;
}
