#pragma once
// The requests to end that a terminal or a service manager sends: SIGTERM, SIGINT and SIGHUP.
// While the game runs, such a request closes the window as the close button would, so that the
// game ends between two steps. While a message box waits for its answer the game cannot take the
// request, so the program ends at once by that signal (status 128 + the signal's number); the game
// writes its files through a temporary file renamed into place, and shows no box while one is open.
namespace host {

// Replaces SDL's own handlers; called once, before SDL starts.
void InstallEndSignalHandlers();

// The signal of a request to end not yet taken, or 0; each request is taken once.
int TakeEndRequest();

// Marks the time a message box is shown. After a request to end, taken or not, a box that opens
// ends the program at once.
class BoxShown {
public:
    BoxShown();
    ~BoxShown();
    BoxShown(const BoxShown&) = delete;
    BoxShown& operator=(const BoxShown&) = delete;
};

}  // namespace host
