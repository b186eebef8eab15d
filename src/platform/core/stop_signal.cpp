#include "platform/core/stop_signal.h"

#include <csignal>

#include "platform/core/run_state.h"

namespace lr {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t g_pending = 0;
void (*volatile g_emergency)() = nullptr;

extern "C" void note_stop_signal(int sig) {
  if (g_pending != 0) {
    // Asked twice: the program is not reaching a key wait; end it now.
    if (void (*hook)() = g_emergency) hook();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  g_pending = sig;
}

}  // namespace

StopSignals::StopSignals() {
  struct sigaction sa{};
  sa.sa_handler = note_stop_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking read returns, and the wait looks again
  for (int s : kStopSignals) sigaction(s, &sa, nullptr);
}

StopSignals::~StopSignals() {
  for (int s : kStopSignals) std::signal(s, SIG_DFL);
}

int stop_signal() { return g_pending; }

void throw_if_stop_requested() {
  if (const int sig = g_pending) throw StopRequested{sig};
}

void clear_stop_signal() { g_pending = 0; }

void set_emergency_restore(void (*hook)()) { g_emergency = hook; }

namespace {
const RunStateEntry kRunState{"pending stop signal", clear_stop_signal};
}  // namespace

void end_by_signal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
}

}  // namespace lr
