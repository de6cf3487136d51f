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

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_SAMPLE_EXPECTATIONS_H_
