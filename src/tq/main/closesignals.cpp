#include "tq/main/closesignals.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>

namespace tq {

namespace {

std::atomic<bool> gCloseRequested{false};
// The signal that asked, for the grace timer to end the process with.
std::atomic<int> gCloseSignal{0};
// The grace timer (SIGALRM when it runs out), made at set-up: arming and
// disarming it is safe in a signal handler, making it is not.
timer_t gGraceTimer{};
bool gHaveGraceTimer = false;
struct itimerspec gGrace {};

void SetCloseAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void ArmGraceTimer(const struct itimerspec& time) {
  if (gHaveGraceTimer) timer_settime(gGraceTimer, 0, &time, nullptr);
}

// The loop never took the request: the asking signal's default action.
extern "C" void OnCloseGraceOver(int) {
  if (!gCloseRequested.load()) return;
  // Only ends the process: errno need not survive.
  const int signal = gCloseSignal.load();
  SetCloseAction(SIG_DFL);
  raise(signal != 0 ? signal : SIGTERM);
}

extern "C" void OnCloseSignal(int signal) {
  // The interrupted code may be reading errno.
  const int savedErrno = errno;
  gCloseSignal.store(signal);
  gCloseRequested.store(true);
  // Asked once: the next one is not waited on.
  SetCloseAction(SIG_DFL);
  ArmGraceTimer(gGrace);
  errno = savedErrno;
}

}  // namespace

void InstallCloseSignals(std::chrono::milliseconds grace) {
  const auto count = grace.count() > 0 ? grace.count() : 1;
  gGrace = {};
  gGrace.it_value.tv_sec = static_cast<time_t>(count / 1000);
  gGrace.it_value.tv_nsec = static_cast<long>(count % 1000) * 1000000L;

  struct sigaction timeout {};
  timeout.sa_handler = &OnCloseGraceOver;
  sigemptyset(&timeout.sa_mask);
  sigaction(SIGALRM, &timeout, nullptr);
  if (!gHaveGraceTimer) {
    struct sigevent event {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    gHaveGraceTimer = timer_create(CLOCK_MONOTONIC, &event, &gGraceTimer) == 0;
  }
  gCloseRequested.store(false);
  SetCloseAction(&OnCloseSignal);
}

bool TakeCloseRequest() {
  if (!gCloseRequested.exchange(false)) return false;
  ArmGraceTimer(itimerspec{});
  return true;
}

}  // namespace tq
