#pragma once
// Window event handlers of the control library run their work through here, so a
// failure of the grid or of a caller's event handler is shown as a message and
// never leaves the handler.
#include <functional>

void RunGuarded(const std::function<void()>& action);
