/*
 * Puts a one-shot handler on the signals that would end the process, which removes the
 * highlighting library's folder and raises the signal again.
 */
#include "rendering/ending_signals.hpp"

#include "tintara/tintara.h"

#include <csignal>

namespace sorvane::rendering {

namespace {

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,
                                  SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};

extern "C" void remove_folder_and_end(int signal) {
  highlight_remove_process_folder();
  // The default action is back (SA_RESETHAND): the process ends as it would have.
  ::raise(signal);
}

}  // namespace

void remove_code_folder_on_ending_signals() {
  for (const int signal : kEndingSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    // With SA_SIGINFO set the handler is stored in sa_sigaction, so sa_handler is compared only
    // without it.
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = remove_folder_and_end;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER leaves the signal unblocked inside its handler, so the raise there takes effect
    // at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace sorvane::rendering
