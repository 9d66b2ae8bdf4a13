#include "CommandGuard.h"

#include "OrvError.h"
#include "Prompts.h"

#include <exception>

bool RunCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const OrvError& error) {
        ShowMessage(error.description(), mbCritical, kApplicationTitle);
    } catch (const std::exception& error) {
        ShowMessage(QString::fromLocal8Bit(error.what()), mbCritical, kApplicationTitle);
    }
    return false;
}
