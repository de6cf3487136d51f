#include "dropfiles/door_info.h"

#include <charconv>

#include "convert/privilege.h"
#include "file_io.h"
#include "report.h"

namespace varnex {
namespace {

namespace lu = last_user;

constexpr std::string_view kLineEnd = "\r\n";

void append_line(std::string& text, std::string_view line) {
  text.append(line);
  text.append(kLineEnd);
}

// Appends a value taken from a record or MAX.PRM, with its control
// characters made blanks.
void append_value_line(std::string& text, std::string_view value) {
  text.append(blank_control_bytes(value));
  text.append(kLineEnd);
}

void append_name_lines(std::string& text, std::string_view name) {
  const NameParts parts = split_name(name);
  append_value_line(text, parts.first);
  // A one-word name has an empty last name: door kits append any text on
  // this line to the first name.
  append_value_line(text, parts.rest.value_or(std::string_view()));
}

void append_number(std::string& text, int number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

void append_port_line(std::string& text, const PrmConfig& config,
                      const RunOptions& options, std::uint16_t speed) {
  int port = 0;
  if (speed != 0) {
    // -s names the port as the door counts it; MAX.PRM counts from 0.
    port = options.port_override != -1 ? options.port_override
                                       : config.port + 1;
  }
  text.append("COM");
  append_number(text, port);
  text.append(kLineEnd);
}

std::string_view video_line(std::uint8_t video_mode) {
  switch (video_mode) {
    case 1:
      return "1";
    case 2:
      return "2";
    default:
      return "0";
  }
}

}  // namespace

NameParts split_name(std::string_view name) {
  name = name.substr(0, kMaxSplitName);
  const std::size_t blank = name.find(' ');
  if (blank == std::string_view::npos) return NameParts{name, {}};
  return NameParts{name.substr(0, blank), name.substr(blank + 1)};
}

std::string door_info_text(const PrmConfig& config, const RunOptions& options,
                           const LastUserRecord& record) {
  const auto& in = record.bytes;
  const std::uint16_t speed = get_u16le(in, lu::kSpeedAt);
  std::string text;
  text.reserve(256);
  append_value_line(text, prm_system_name(config));
  append_name_lines(text, prm_sysop_name(config));
  append_port_line(text, config, options, speed);
  append_number(text, speed);
  append_line(text, " BAUD,N,8,1");
  append_line(text, " 0");
  append_name_lines(text, lu_user_name(record));
  append_value_line(text, lu_location(record));
  append_line(text, video_line(get_u8(in, lu::kVideoModeAt)));
  append_line(text, door_level_text(get_s16le(in, lu::kPrivilegeAt)));
  append_number(text, get_s16le(in, lu::kMinutesLeftAt));
  text.append(kLineEnd);
  append_line(text, "-1");
  return text;
}

Status write_door_info(const RunOptions& options, const RunPaths& paths,
                       const LastUserRecord& record, RunEnvironment& env) {
  PrmConfig config;
  Status loaded = load_prm(env.files, options.config_path, &config);
  if (!loaded.ok()) return loaded;
  const std::string text = door_info_text(config, options, record);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  FileFault fault;
  if (!write_file_atomically(env.files, paths.door_info,
                             std::span(bytes, text.size()),
                             NewFileAccess::kDefault, &fault)) {
    return failed(Failure::kDoorInfoNotCreated, paths.door_info, fault);
  }
  if (!options.quiet) {
    report_line(env.out, "+ %s Successfully create %s\n\n",
                report_stamp(env.clock).c_str(), paths.door_info.c_str());
  }
  return ok_status();
}

}  // namespace varnex
