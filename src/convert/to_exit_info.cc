/*
 * Converts the caller's loaded last-user record to an exit-information record and saves it.
 * Control runs load, build, report, save, and the first step that fails ends the run with a status
 * that carries the path and the fault. The building step copies field by field between two byte
 * images, narrowing counters and moving flag bits where the two layouts differ.
 */
#include "convert/to_exit_info.h"

#include "convert/privilege.h"
#include "maximus/dos_date_time.h"
#include "report.h"

namespace varnex {

namespace lu = last_user;
namespace ei = exit_info;

ExitInfoRecord make_exit_info(LastUserRecord& record) {
  const auto& in = record.bytes;
  ExitInfoRecord exit_record;
  auto& out = exit_record.bytes;

  put_u16le(out, ei::kSpeedAt, get_u16le(in, lu::kSpeedAt));
  put_counted(out, ei::kUserNameAt, ei::kUserNameMaxChars, lu_user_name(record));
  put_counted(out, ei::kAliasAt, ei::kAliasMaxChars, lu_alias(record));
  // The cut has to come before lu_location is read, so that the record and the exit information
  // hold the same text.
  lu_cut_location(record, ei::kLocationMaxChars);
  put_counted(out, ei::kLocationAt, ei::kLocationMaxChars, lu_location(record));
  put_counted(out, ei::kPasswordAt, ei::kPasswordMaxChars, lu_password(record));
  put_counted(out, ei::kLastCallTimeAt, ei::kLastCallTimeChars,
              dos_time_text(get_u16le(in, lu::kLastCallTimeAt)));
  put_counted(out, ei::kLastCallDateAt, ei::kLastCallDateChars,
              dos_date_text(get_u16le(in, lu::kLastCallDateAt)));

  // A privilege that matches no level is stored as level 0, so the field gets a defined value in
  // either case.
  const auto level = privilege_to_level(get_s16le(in, lu::kPrivilegeAt));
  put_u16le(out, ei::kSecurityLevelAt, level.value_or(0));

  put_u16le(out, ei::kCallsAt, get_u16le(in, lu::kCallsAt));
  put_u16le(out, ei::kUploadsAt, 0);
  put_u16le(out, ei::kDownloadsAt, 0);
  // The exit-information counters are 16 bits wide: the low half is kept.
  put_u16le(out, ei::kKilobytesUploadedAt,
            static_cast<std::uint16_t>(get_u32le(in, lu::kKilobytesUploadedAt)));
  put_u16le(out, ei::kKilobytesDownloadedAt,
            static_cast<std::uint16_t>(
                get_u32le(in, lu::kKilobytesDownloadedAt)));
  // For example, 70,000 is stored as 4,464 (70,000 - 65,536). If a door raises that to 4,564,
  // carry_counter later picks 70,100, the nearest value to the record's with those low 16 bits.
  put_u16le(out, ei::kKilobytesTodayAt,
            static_cast<std::uint16_t>(get_u32le(in, lu::kKilobytesTodayAt)));
  put_s16le(out, ei::kMinutesOnLineAt, get_s16le(in, lu::kMinutesOnLineAt));
  put_u16le(out, ei::kScreenLengthAt, get_u8(in, lu::kScreenLengthAt));

  // The flags sit at other bit positions in the two records, so each is tested and set on its own.
  // The video mode is split: its bit 0 goes to the first attribute byte and its bit 1 to the
  // second, so mode 3 sets 0x08 in the first and 0x02 in the second.
  const std::uint8_t video = get_u8(in, lu::kVideoModeAt);
  const std::uint8_t options = get_u8(in, lu::kOptionBitsAt);
  const std::uint16_t second_options = get_u16le(in, lu::kSecondOptionBitsAt);
  std::uint8_t attributes = 0;
  if (second_options & 0x0080) attributes |= 0x02;
  if (second_options & 0x0010) attributes |= 0x04;
  if (video & 0x01) attributes |= 0x08;
  put_u8(out, ei::kAttributesAt, attributes);
  // Option bits 0x01 and 0x04 keep their places while 0x10 moves down to 0x08, because 0x02 is
  // taken by the video bit. Options 0x15 with video mode 2 give 0x0F.
  std::uint8_t second_attributes = 0;
  if (options & 0x01) second_attributes |= 0x01;
  if (options & 0x04) second_attributes |= 0x04;
  if (video & 0x02) second_attributes |= 0x02;
  if (options & 0x10) second_attributes |= 0x08;
  put_u8(out, ei::kSecondAttributesAt, second_attributes);

  // The key flags are copied byte for byte; the size of the exit-information field sets how many.
  for (std::size_t i = 0; i < ei::kKeyFlagsSize; ++i) {
    put_u8(out, ei::kKeyFlagsAt + i, get_u8(in, lu::kKeyFlagsAt + i));
  }
  put_u16le(out, ei::kCreditAt, get_u16le(in, lu::kCreditAt));
  put_u8(out, ei::kScreenWidthAt, get_u8(in, lu::kScreenWidthAt));
  return exit_record;
}

Status convert_to_exit_info(const RunOptions& options, const RunPaths& paths,
                            LastUserRecord& record, RunEnvironment& env) {
  FileFault fault;
  if (!load_last_user(env.files, paths.last_user, &record, &fault)) {
    return failed(Failure::kFileNotOpened, paths.last_user, fault);
  }
  // Control bytes are blanked for the report line only; the name stored in the exit information
  // comes from the record itself.
  const std::string user_name = blank_control_bytes(lu_user_name(record));
  if (!options.quiet) {
    report_line(env.out, "+ %s Storing File Data for %s\n",
                report_stamp(env.clock).c_str(), user_name.c_str());
  }
  const ExitInfoRecord exit_record = make_exit_info(record);
  if (!options.quiet) {
    const auto& in = record.bytes;
    const Privilege privilege = get_s16le(in, lu::kPrivilegeAt);
    // Without a matching level the report leaves this line out, although the file then holds level
    // 0.
    if (const auto level = privilege_to_level(privilege)) {
      report_line(env.out, "+ %s Security Level : %u - %s\n",
                  report_stamp(env.clock).c_str(), unsigned{*level},
                  std::string(privilege_name(privilege)).c_str());
    }
    report_line(env.out, "+ %s Time Online    : %d\n",
                report_stamp(env.clock).c_str(),
                int{get_s16le(in, lu::kMinutesOnLineAt)});
    // Cut to 16 bits like the stored field, so the report shows the number the door will see. The
    // value is in kilobytes.
    report_line(env.out, "+ %s Downloads Today: %u\n",
                report_stamp(env.clock).c_str(),
                unsigned{static_cast<std::uint16_t>(
                    get_u32le(in, lu::kKilobytesTodayAt))});
    report_line(env.out, "+ %s Uploads        : %u\n",
                report_stamp(env.clock).c_str(),
                unsigned{static_cast<std::uint16_t>(
                    get_u32le(in, lu::kKilobytesUploadedAt))});
  }
  // The report lines above are already out when this fails; only the success line depends on the
  // save.
  if (!save_exit_info(env.files, paths.exit_info, exit_record, &fault)) {
    return failed(Failure::kExitInfoNotCreated, paths.exit_info, fault);
  }
  if (!options.quiet) {
    report_line(env.out, "+ %s Successfully create %s\n",
                report_stamp(env.clock).c_str(), paths.exit_info.c_str());
  }
  return ok_status();
}

}  // namespace varnex
