// The signals the calling thread has blocked, as a list a failed
// comparison shows.
#ifndef VARNEX_TESTS_SUPPORT_SIGNAL_MASK_H_
#define VARNEX_TESTS_SUPPORT_SIGNAL_MASK_H_

#include <signal.h>

#include <vector>

namespace varnex::testing {

inline std::vector<int> blocked_signals() {
  sigset_t mask;
  ::sigprocmask(SIG_BLOCK, nullptr, &mask);
  std::vector<int> blocked;
  for (int number = 1; number <= SIGRTMAX; ++number) {
    if (::sigismember(&mask, number) == 1) blocked.push_back(number);
  }
  return blocked;
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_SIGNAL_MASK_H_
