// Board sessions of the maker's session framework, which arbitrates boards
// between applications: the framework is loaded at run time, a session is
// requested and waited for, and ended. Board sharing with the panel
// application goes through the panel link instead; nothing calls these yet.
#pragma once

#include <functional>
#include <string>

using BoardRequestCallback = bool (*)(void* context, unsigned long event);

// Event 1 of the framework: a board is available.
constexpr unsigned long kBoardSessionBoardAvailable = 1;
// A request answered with this waits for the callback and asks again.
constexpr long kBoardSessionWait = 1;

// Notes that a board is available when the event says so; answers false.
bool CorvaneBoardRequestCallback(void* context, unsigned long event);
// Through the for-client entry ("Corvane") when the framework has it, else
// the plain one; 0 when it has neither or is not loaded.
long MyRequestSession(BoardRequestCallback callback, void* context, unsigned long flags);
// Loads the framework and waits, 10 seconds at a time, while it asks to wait
// and a board comes. Main thread.
void WaitForWhiteboards();
// Ends the session and unloads the framework.
void ReleaseWhiteboards();

bool IsBoardSessionBoardAvailable();
// Where the framework is looked for; settable for tests.
void SetBoardSessionFrameworkPath(std::string path);
// What runs the event loop for a number of seconds while the framework is
// waited for; by default the main-thread calls are run.
void SetBoardSessionEventLoop(std::function<void(double seconds)> runEventLoop);
