#pragma once
// A prompt responder that answers from a script file, for tests that run one of
// the programs as a process. It stays off unless the program installs it from an
// environment variable naming the script. The script holds one answer a line
// (a number of MessageAnswer or Yes, No, OK, Cancel); a message with no answer left
// gets its default button. Every message shown is appended to "<script>.shown" as
// one JSON object a line: {"title", "text", "style"}.
#include <QString>

// True when the variable names a script and its responder is now installed.
bool InstallPromptScriptFromEnvironment(const char* variable);
