#include "DayEntrySession.h"
#include "NumericLocale.h"
#include "ProgramState.h"
#include "Startup.h"
#include "frmAbout.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

void SaveShownWindowAndClose(const QString& folder) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !qobject_cast<QMainWindow*>(window)) continue;
        QPixmap shot = window->screen() ? window->screen()->grabWindow(window->winId()) : QPixmap();
        if (shot.isNull()) shot = window->grab();
        shot.save(QDir(folder).filePath(window->objectName() + QStringLiteral(".png")));
        window->close();
        return;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // The program's state outlives the application, so no window is left holding a dead reference.
    ProgramState program;
    DayEntrySession session(program);
    QApplication app(argc, argv);
    PinNumericLocale();
    if (!Main(QCoreApplication::arguments().mid(1), session)) return 0;
    // For the screenshot test only, off unless ORV8_SCREENSHOT_DIR is set: once up, the splash
    // closes, the shown window is saved there as "<window name>.png" and closed as a user would.
    if (const QString folder = qEnvironmentVariable("ORV8_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QTimer::singleShot(1500, &app, [&session] { HideAboutWindow(session.Splash); });
        QTimer::singleShot(2500, &app, [folder] { SaveShownWindowAndClose(folder); });
    }
    return QApplication::exec();
}
