#include "CommandGuard.h"

#include "LoadProblemsMessage.h"
#include "OrvError.h"
#include "Prompts.h"

#include <exception>

bool RunCommand(const std::function<void()>& command) {
    bool done = false;
    try {
        command();
        done = true;
    } catch (const OrvError& error) {
        ShowMessage(error.description(), mbCritical, kApplicationTitle);
    } catch (const std::exception& error) {
        ShowMessage(QString::fromLocal8Bit(error.what()), mbCritical, kApplicationTitle);
    }
    // A refresh of the folder the command made may have found something new; told once the command is through.
    try {
        ShowNewLoadProblems();
    } catch (const std::exception&) {
        // Telling is best-effort: it never turns a command's outcome.
    }
    return done;
}
