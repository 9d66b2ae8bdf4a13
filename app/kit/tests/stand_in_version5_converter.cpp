// Stands in for the outside version-5 converter in the tests. Started as the
// converter is, with the pilot's name as its one argument in the data folder, it
// takes its orders from the "<pilot>.50d" there (JSON: "days" and "remarks", the
// texts of the two files to write, "remarks" absent for none; "daysLength", the
// length the day table is then cut or stretched to, mostly a hole; "daysPipe", a
// pipe in the day table's place; "wait", milliseconds before writing; "exit", its
// exit code) and notes how it was started in "converter-started.json".
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <sys/stat.h>

namespace {

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    write(QStringLiteral("converter-started.json"),
          QJsonDocument(QJsonObject{{QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)},
                                    {QStringLiteral("folder"), QDir::currentPath()}})
              .toJson());
    if (arguments.size() != 1) return 2;
    QFile orders(arguments[0] + QStringLiteral(".50d"));
    if (!orders.open(QIODevice::ReadOnly)) return 3;
    const QJsonObject order = QJsonDocument::fromJson(orders.readAll()).object();
    QThread::msleep(static_cast<unsigned long>(order.value(QStringLiteral("wait")).toInt()));
    const QString dayTable = arguments[0] + QStringLiteral(".99D");
    if (order.contains(QStringLiteral("days")))
        write(dayTable, order.value(QStringLiteral("days")).toString().toLatin1());
    if (order.contains(QStringLiteral("daysLength")))
        QFile::resize(dayTable, static_cast<qint64>(order.value(QStringLiteral("daysLength")).toDouble()));
    if (order.value(QStringLiteral("daysPipe")).toBool()) ::mkfifo(QFile::encodeName(dayTable).constData(), 0644);
    if (order.contains(QStringLiteral("remarks")))
        write(arguments[0] + QStringLiteral(".99R"), order.value(QStringLiteral("remarks")).toString().toLatin1());
    return order.value(QStringLiteral("exit")).toInt();
}
