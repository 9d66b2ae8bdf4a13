// OrvPackageImport: imports the ORV package named on its command line into the
// folder this program file lies in.
#include "NumericLocale.h"
#include "PromptScript.h"
#include "RunPackageImport.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    PinNumericLocale();
    QApplication::setApplicationName(kPackageImportTitle);
    // For tests only: answers the boxes from a script file when the variable names one.
    InstallPromptScriptFromEnvironment("ORV_PACKAGE_IMPORT_PROMPTS");
    QString folder = QApplication::applicationDirPath();
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return RunPackageImport(QApplication::arguments().mid(1), folder);
}
