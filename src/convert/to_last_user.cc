#include "convert/to_last_user.h"

#include <vector>

#include "convert/privilege.h"
#include "file_io.h"
#include "report.h"

namespace varnex {

namespace lu = last_user;
namespace ei = exit_info;

std::int64_t carry_counter(std::int64_t before, std::uint16_t from_door,
                           std::int64_t top) {
  constexpr std::int64_t kWrap = 0x10000;
  if ((before & 0xFFFF) == from_door) return before;
  const std::int64_t from = before < 0 ? 0 : before;
  // The three values with the door's low 16 bits around `from`.
  const std::int64_t middle = (from & ~std::int64_t{0xFFFF}) | from_door;
  std::int64_t best = -1;
  for (const std::int64_t candidate :
       {middle + kWrap, middle, middle - kWrap}) {
    if (candidate < 0 || candidate > top) continue;
    const auto distance = [from](std::int64_t v) {
      return v > from ? v - from : from - v;
    };
    // Candidates come largest first, so a tie keeps the larger.
    if (best < 0 || distance(candidate) < distance(best)) best = candidate;
  }
  return best;
}

void update_last_user(const ExitInfoRecord& exit_record,
                      LastUserRecord& record) {
  const auto& in = exit_record.bytes;
  auto& out = record.bytes;
  // Maximus keeps kilobytes downloaded today as a signed number.
  const auto today = static_cast<std::int32_t>(
      carry_counter(get_s32le(out, lu::kKilobytesTodayAt),
                    get_u16le(in, ei::kKilobytesTodayAt), 0x7FFFFFFF));
  put_s32le(out, lu::kKilobytesTodayAt, today);
  put_s16le(out, lu::kMinutesOnLineAt, get_s16le(in, ei::kMinutesOnLineAt));
  put_u32le(out, lu::kKilobytesUploadedAt,
            static_cast<std::uint32_t>(carry_counter(
                get_u32le(out, lu::kKilobytesUploadedAt),
                get_u16le(in, ei::kKilobytesUploadedAt), 0xFFFFFFFF)));
  put_s16le(out, lu::kPrivilegeAt,
            level_to_privilege(get_u16le(in, ei::kSecurityLevelAt),
                               get_s16le(out, lu::kPrivilegeAt)));
}

namespace {

void report_exit_info(const ExitInfoRecord& exit_record, RunEnvironment& env) {
  const auto& in = exit_record.bytes;
  const std::uint16_t level = get_u16le(in, ei::kSecurityLevelAt);
  report_line(env.out, "+ %s Security Level : %d - %s",
              report_stamp(env.clock).c_str(),
              int{static_cast<std::int16_t>(level)},
              std::string(level_name(level)).c_str());
  report_line(env.out, "+ %s Time Online    : %d\n",
              report_stamp(env.clock).c_str(),
              int{get_s16le(in, ei::kMinutesOnLineAt)});
  report_line(env.out, "+ %s Downloads Today: %u\n",
              report_stamp(env.clock).c_str(),
              unsigned{get_u16le(in, ei::kKilobytesTodayAt)});
  report_line(env.out, "+ %s Uploads        : %u\n",
              report_stamp(env.clock).c_str(),
              unsigned{get_u16le(in, ei::kKilobytesUploadedAt)});
  report_line(env.out, "+ %s DownloadsK     : %u\n",
              report_stamp(env.clock).c_str(),
              unsigned{get_u16le(in, ei::kKilobytesDownloadedAt)});
}

// The user name as a door may have left it: the characters after the
// length byte up to the first zero, at most 35; the length byte is not
// consulted.
std::string exit_info_user_name(const ExitInfoRecord& exit_record) {
  return blank_control_bytes(get_zstring(
      exit_record.bytes, ei::kUserNameAt + 1, ei::kUserNameMaxChars));
}

}  // namespace

Status convert_to_last_user(const RunOptions& options, const RunPaths& paths,
                            RunEnvironment& env) {
  ExitInfoRecord exit_record;
  FileFault fault;
  switch (load_exit_info(env.files, paths.exit_info, &exit_record, &fault)) {
    case ExitInfoLoad::kLoaded:
      break;
    case ExitInfoLoad::kCannotOpen:
      return failed(Failure::kFileNotOpened, paths.exit_info, fault);
    case ExitInfoLoad::kIncomplete:
      // Its missing fields would read as zero and overwrite the record.
      return failed(Failure::kExitInfoIncomplete, paths.exit_info);
  }
  if (!options.quiet) {
    report_line(env.out, "+ %s Updating File Data for %s\n",
                report_stamp(env.clock).c_str(),
                exit_info_user_name(exit_record).c_str());
  }
  LastUserRecord record;
  std::vector<std::uint8_t> tail;
  std::size_t size = 0;
  if (!load_last_user_file(env.files, paths.last_user, &record, &tail, &size,
                           &fault)) {
    return failed(Failure::kFileNotOpened, paths.last_user, fault);
  }
  // A short file written back as a whole record would give Maximus zeros
  // for what was missing: a caller with no name.
  if (size < lu::kSize) {
    return failed(Failure::kLastUserIncomplete, paths.last_user);
  }
  if (!options.quiet) report_exit_info(exit_record, env);
  update_last_user(exit_record, record);

  // The file is the user's permanent record: written whole with the bytes
  // of a longer record kept, or not at all.
  std::vector<std::uint8_t> contents(record.bytes.begin(), record.bytes.end());
  contents.insert(contents.end(), tail.begin(), tail.end());
  if (!write_file_atomically(env.files, paths.last_user, contents,
                             NewFileAccess::kLikeExisting, &fault)) {
    return failed(Failure::kFileNotOpened, paths.last_user, fault);
  }
  if (!options.quiet) {
    report_line(env.out, "+ %s Successfully updated LASTUS%s.BBS\n\n",
                report_stamp(env.clock).c_str(),
                std::string(last_user_infix(options)).c_str());
  }
  return ok_status();
}

}  // namespace varnex
