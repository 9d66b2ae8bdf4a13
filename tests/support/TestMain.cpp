// Test main: pins the time zone (Brisbane, no daylight saving), Qt's locale (en_AU)
// and the font, gives the settings store a private folder, and runs the tests
// inside a Qt application object. The C library's locale is C.UTF-8, or the one
// ORV_TEST_LOCALE names for a second pass (de_DE.UTF-8: a decimal comma that no
// number the program stores or shows may pick up from the C library); a machine
// without that locale skips the pass with a note (exit code 77).
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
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
    const QByteArray passLocale = qgetenv("ORV_TEST_LOCALE");
    const QByteArray systemLocale = passLocale.isEmpty() ? QByteArray("C.UTF-8") : passLocale;
    if (!passLocale.isEmpty() && !std::setlocale(LC_ALL, passLocale.constData())) {
        std::fprintf(stderr, "The locale %s is not installed (scripts/install-deps.sh generates it): skipped.\n",
                     systemLocale.constData());
        return 77;
    }
    // The application object takes the C library's locale from LC_ALL and keeps it.
    qputenv("LC_ALL", systemLocale);
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Orv"));
#ifdef ORV_TEST_GUI
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
#endif
    return RUN_ALL_TESTS();
}
