// Windows side of running a door: not yet able to start one.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/door_process.h"

namespace varnex {

struct DoorSessionSignals::State {};

DoorSessionSignals::DoorSessionSignals() : state_(new State) {}
DoorSessionSignals::~DoorSessionSignals() = default;
bool DoorSessionSignals::termination_came() { return false; }

void run_door(const DoorCommand&, SteadyClock&, DoorSessionSignals&,
              DoorResult* result) {
  *result = {DoorEnd::kNotStarted, 0,
             {FileError::kSystem, static_cast<int>(ERROR_CALL_NOT_IMPLEMENTED)}};
}

}  // namespace varnex
