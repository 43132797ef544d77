#pragma once
// The end of the desktop session as seen by a process: SIGTERM or SIGHUP on POSIX.

namespace kwimp::termination {

// Installs the handlers once and returns a descriptor that becomes readable when the session
// asks the program to end; -1 when the handlers cannot be set up.
int SignalDescriptor();

// Empties the descriptor after it turned readable.
void Acknowledge();

}  // namespace kwimp::termination
