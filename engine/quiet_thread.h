// Threads that never take the termination signals: SIGINT, SIGTERM, SIGHUP
// and SIGQUIT are left to the thread that runs the program (in the
// command-line tool a save holds them back there while a file is being
// written), so a background thread is born with them blocked. The game
// blocks them in every thread from its start, so there this only repeats it.
#pragma once

#include <csignal>
#include <pthread.h>

#include <thread>
#include <utility>

namespace virelle {

template <class Function>
std::thread StartQuietThread(Function&& function) {
  sigset_t signals, before;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, &before);
  std::thread thread(std::forward<Function>(function));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace virelle
