#pragma once
// The signals that ask the program to end (SIGTERM, SIGHUP when the
// terminal goes away, SIGINT) are not acted on where they land, which may be
// half-way through writing a table. The handler only notes the signal; the
// next wait for a key throws StopRequested, the run unwinds like any other
// end, the tables are closed with their pending changes written, and the
// program then ends by the same signal, so its status is the usual one.
//
// A second such signal while the first is still pending ends the program at
// once (after the emergency hook, which puts the terminal back).

namespace lr {

// Thrown by a key wait once a stop signal was noted. Not a std::exception,
// so that no catch-all for errors swallows it.
struct StopRequested {
  int signal = 0;
};

// Installs the handlers for as long as it lives, and puts the default
// dispositions back afterwards.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// The signal noted and not yet acted on; 0 when none.
int stop_signal();
// Throws StopRequested when a stop signal is pending.
void throw_if_stop_requested();
// Forgets a pending signal (tests).
void clear_stop_signal();

// Called from the handler when a second signal ends the program at once:
// must be async-signal-safe. nullptr: none.
void set_emergency_restore(void (*hook)());

// Ends the process by the signal with its default disposition (the status
// a shell expects for it); returns only if the signal does not end it.
void end_by_signal(int signal);

}  // namespace lr
