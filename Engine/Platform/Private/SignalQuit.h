#pragma once

// The terminate and interrupt signals of a window run. The first asks the frame loop to end the
// game as closing the window does; a second one, or a loop that has not ended within the grace
// time (stuck on a display that went away, say), ends the process by that signal at once.
namespace SignalQuit
{
void Install(unsigned GraceSeconds);
// Puts back the handlers found at Install and drops a pending grace time.
void Uninstall();
// The signal that asked the game to end, 0 before any.
int GetRequest();
} // namespace SignalQuit
