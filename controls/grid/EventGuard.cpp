/*
 * Runs the action and turns a thrown OrvError or standard exception into a critical message, then
 * returns normally.
 */
#include "EventGuard.h"

#include "OrvError.h"
#include "Prompts.h"

#include <QString>
#include <exception>

void RunGuarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const OrvError& error) {
        ShowMessage(error.description(), mbCritical);
    } catch (const std::exception& error) {
        ShowMessage(QString::fromUtf8(error.what()), mbCritical);
    }
}
