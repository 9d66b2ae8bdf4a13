#pragma once
// The program's end: the windows close in order and, once per run, the automatic
// backup of the data folder is offered. The main window, the pilot list and the
// window "File > Exit" or a closed list ends from all reach it here.
struct ProgramState;

void EndProgram(ProgramState& program);
