#include "Startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (!Main(QCoreApplication::arguments().mid(1))) return 0;
    return QApplication::exec();
}
