// What the program must write for the sample system of varnex-sample,
// set down field by field from the values the sample holds.
#ifndef VARNEX_TESTS_SUPPORT_SAMPLE_EXPECTATIONS_H_
#define VARNEX_TESTS_SUPPORT_SAMPLE_EXPECTATIONS_H_

#include <string>

#include "dropfiles/exit_info.h"

namespace varnex::testing {

// EXITINFO.BBS for sample_caller().
ExitInfoRecord expected_sample_exit_info();

// DORINFO1.DEF for sample_caller() with varnex-sample's MAX.PRM and no -s.
std::string expected_sample_door_info();

// The parts of the text drop files that come from the run rather than the
// sample: MAX.PRM's system path and the clock.
struct SampleRun {
  std::string system_path;  // as MAX.PRM holds it
  std::string now_time;     // "HH:MM"
  std::string now_date;     // "MM/DD/YY"
  // CHAIN.TXT's log-on time: seconds after midnight less the caller's 13
  // minutes on line.
  std::string log_on_seconds;
};

// DOOR.SYS, DOOR32.SYS, CHAIN.TXT and CALLINFO.BBS for sample_caller()
// with varnex-sample's MAX.PRM, task 0, no -s and no -c.
std::string expected_sample_door_sys(const SampleRun& run);
std::string expected_sample_door32_sys();
std::string expected_sample_chain_txt(const SampleRun& run);
std::string expected_sample_callinfo_bbs(const SampleRun& run);

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_SAMPLE_EXPECTATIONS_H_
