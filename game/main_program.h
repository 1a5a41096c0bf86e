// The program's entry: start-up, the main loop and the exit sequence.
#pragma once

// Runs the program from its start to one of its ways out; it leaves by EndProgram or a fatal
// error, never by returning.
[[noreturn]] void RunProgram();

// The way out shared by Escape, the right button and the window's close button.
[[noreturn]] void ExitSequence();
