// Nanoseconds per record of the steps of a run that touch no disk: the
// caller built from the record, both conversions, the MAX.PRM parse over
// files in memory, the DORINFO1.DEF text and every drop file's bytes.
// Inputs are the sample system's.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/door_changes.h"
#include "convert/make_caller.h"
#include "dropfiles/door_info.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/exit_info.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"
#include "options/command_line.h"
#include "sample_system.h"
#include "steps/load.h"
#include "support/memory_file_system.h"

namespace varnex {
namespace {

using testing::MemoryFileSystem;

// The path the program opens by default.
constexpr char kPrmPath[] = "MAX.PRM";

PrmConfig sample_config() {
  MemoryFileSystem files;
  files.files[kPrmPath] = make_prm_image(sample_prm_fields("C:\\MAX\\"));
  PrmConfig config;
  load_config(files, kPrmPath, &config);
  return config;
}

void BM_MakeCaller(benchmark::State& state) {
  const PrmConfig config = sample_config();
  const LastUserRecord record = sample_caller();
  const RunOptions options;
  for (auto _ : state) {
    Caller caller = make_caller(record, config, options, LocalTime{});
    benchmark::DoNotOptimize(caller.name.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeCaller);

void BM_ExitInfoRecord(benchmark::State& state) {
  const LastUserRecord record = sample_caller();
  const Caller caller =
      make_caller(record, sample_config(), RunOptions{}, LocalTime{});
  for (auto _ : state) {
    ExitInfoRecord made = exit_info_record(caller);
    benchmark::DoNotOptimize(made.bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExitInfoRecord);

void BM_ApplyDoorChanges(benchmark::State& state) {
  const LastUserRecord caller_record = sample_caller();
  const Caller caller =
      make_caller(caller_record, sample_config(), RunOptions{}, LocalTime{});
  const ExitInfoChanges changes = read_exit_info(exit_info_record(caller));
  for (auto _ : state) {
    LastUserRecord record = caller_record;
    benchmark::DoNotOptimize(record.bytes.data());
    apply_door_changes(changes, record);
    benchmark::DoNotOptimize(record.bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyDoorChanges);

void BM_LoadConfig(benchmark::State& state) {
  MemoryFileSystem files;
  files.files[kPrmPath] = make_prm_image(sample_prm_fields("C:\\MAX\\"));
  const std::string path = kPrmPath;
  PrmConfig config;
  for (auto _ : state) {
    const Status status = load_config(files, path, &config);
    if (!status.ok()) {
      state.SkipWithError("load_config failed on the sample MAX.PRM");
      break;
    }
    benchmark::DoNotOptimize(config.strings.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadConfig);

void BM_DoorInfoText(benchmark::State& state) {
  const Caller caller =
      make_caller(sample_caller(), sample_config(), RunOptions{}, LocalTime{});
  for (auto _ : state) {
    std::string text = door_info_text(caller);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DoorInfoText);

// Every drop file's bytes for one caller (a run with every -f name writes
// each of these once), Maximus 3's record so that every field is filled.
void BM_EveryDropFile(benchmark::State& state) {
  const Caller caller = make_caller(sample_maximus3_caller(), sample_config(),
                                    RunOptions{}, LocalTime{});
  for (auto _ : state) {
    for (const DropFileFormat& format : drop_file_formats()) {
      std::string bytes = format.write(caller);
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EveryDropFile);

}  // namespace
}  // namespace varnex

BENCHMARK_MAIN();
