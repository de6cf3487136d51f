// Nanoseconds per record of the steps of a run that touch no disk: both
// conversions, the MAX.PRM parse over files in memory, and the
// DORINFO1.DEF text. Inputs are the sample system's.
#include <benchmark/benchmark.h>

#include <string>

#include "command_line.h"
#include "convert/to_exit_info.h"
#include "convert/to_last_user.h"
#include "dropfiles/door_info.h"
#include "dropfiles/exit_info_record.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"
#include "sample_system.h"
#include "support/memory_file_system.h"

namespace varnex {
namespace {

using testing::MemoryFileSystem;

// The path the program opens by default.
constexpr char kPrmPath[] = "MAX.PRM";

void BM_MakeExitInfo(benchmark::State& state) {
  const LastUserRecord caller = sample_caller();
  for (auto _ : state) {
    // make_exit_info cuts the location in place: every pass starts from
    // the record as it was read.
    LastUserRecord record = caller;
    benchmark::DoNotOptimize(record.bytes.data());
    ExitInfoRecord made = make_exit_info(record);
    benchmark::DoNotOptimize(made.bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeExitInfo);

void BM_UpdateLastUser(benchmark::State& state) {
  LastUserRecord source = sample_caller();
  const ExitInfoRecord exit_record = make_exit_info(source);
  const LastUserRecord caller = sample_caller();
  for (auto _ : state) {
    LastUserRecord record = caller;
    benchmark::DoNotOptimize(record.bytes.data());
    update_last_user(exit_record, record);
    benchmark::DoNotOptimize(record.bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateLastUser);

void BM_LoadPrm(benchmark::State& state) {
  MemoryFileSystem files;
  files.files[kPrmPath] = make_prm_image(sample_prm_fields("C:\\MAX\\"));
  const std::string path = kPrmPath;
  PrmConfig config;
  for (auto _ : state) {
    const Status status = load_prm(files, path, &config);
    if (!status.ok()) {
      state.SkipWithError("load_prm failed on the sample MAX.PRM");
      break;
    }
    benchmark::DoNotOptimize(config.strings.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadPrm);

void BM_DoorInfoText(benchmark::State& state) {
  MemoryFileSystem files;
  files.files[kPrmPath] = make_prm_image(sample_prm_fields("C:\\MAX\\"));
  PrmConfig config;
  if (!load_prm(files, kPrmPath, &config).ok()) {
    state.SkipWithError("load_prm failed on the sample MAX.PRM");
    return;
  }
  RunOptions options;
  options.direction = ConvertDirection::kToExitInfo;
  // The record as an -i run has it by then: location already cut.
  LastUserRecord record = sample_caller();
  make_exit_info(record);
  for (auto _ : state) {
    std::string text = door_info_text(config, options, record);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DoorInfoText);

}  // namespace
}  // namespace varnex

BENCHMARK_MAIN();
