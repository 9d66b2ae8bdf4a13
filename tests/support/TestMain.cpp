// Test main: pins the time zone (Brisbane, no daylight saving), the locale (en_AU)
// and the font, gives the settings store a private folder, and runs the tests
// inside a Qt application object.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

#ifdef ORV_TEST_GUI
#include <QApplication>
#include <QFont>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Australia/Brisbane");
    qputenv("LC_ALL", "C.UTF-8");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Orv"));
#ifdef ORV_TEST_GUI
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
#endif
    return RUN_ALL_TESTS();
}
