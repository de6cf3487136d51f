// varnex-sample [--maximus3] [--task N] [--caller NAME] DIR [SYSTEM-PATH]:
// writes DIR/MAX.PRM and the last-user record of a sample caller, so the
// program can be seen working without a bulletin board. SYSTEM-PATH is what
// MAX.PRM names as the Maximus system path (default: DIR itself); the
// record is written there, as LASTUSER.BBS or, with --task N, as the
// LASTUSxx.BBS that varnex -nN reads. Both directories are made when they
// are missing. With --maximus3 the system is a Maximus 3 one: its MAX.PRM,
// the 460-byte record, and on POSIX the lower-case names Maximus 3 gives
// its files (max.prm, lastuser.bbs, lastus0a.bbs). --caller NAME gives the
// caller another name. varnex-sample --help (or -h) prints the usage on
// standard output.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "options/command_line.h"
#include "platform/file_fault.h"
#include "sample_system.h"
#include "steps/run_paths.h"

namespace {

constexpr char kUsage[] =
    "usage: varnex-sample [--maximus3] [--task N] [--caller NAME] DIR "
    "[SYSTEM-PATH]\n"
    "Writes DIR/MAX.PRM and the last-user record of a sample caller.\n"
    "SYSTEM-PATH is the Maximus system path that MAX.PRM names (default:\n"
    "DIR); the record is written there. Missing directories are made.\n"
    "--task N: the record of task N (0 to 254), LASTUSxx.BBS with N as two\n"
    "hexadecimal digits, as varnex -nN reads it; task 0 is LASTUSER.BBS.\n"
    "--caller NAME: the caller's name (at most 35 characters) instead of\n"
    "Anna Maria Lindqvist.\n"
    "--maximus3: a Maximus 3 system, with its 460-byte record and a level\n"
    "of 55; on Linux the files are named in lower case, as Maximus 3 names\n"
    "them (max.prm, lastuser.bbs, lastus0a.bbs).\n";

struct SampleOptions {
  bool maximus3 = false;
  std::string task = "0";
  std::optional<std::string> caller_name;
  std::vector<std::string> places;  // DIR, then SYSTEM-PATH if given
};

// A usage error: its words, then the usage text; status 2.
int usage_error(const std::string& words) {
  std::fprintf(stderr, "varnex-sample: %s\n%s", words.c_str(), kUsage);
  return 2;
}

// The reason line under a failure, in the program's own words.
std::string reason_of(const std::error_code& error) {
  varnex::FileFault fault{varnex::FileError::kSystem, error.value()};
  if (error == std::errc::no_such_file_or_directory ||
      error == std::errc::not_a_directory) {
    fault.error = varnex::FileError::kNoSuchFile;
  } else if (error == std::errc::permission_denied ||
             error == std::errc::operation_not_permitted) {
    fault.error = varnex::FileError::kPermissionDenied;
  } else if (error == std::errc::is_a_directory) {
    fault.error = varnex::FileError::kIsDirectory;
  } else if (error == std::errc::no_space_on_device) {
    fault.error = varnex::FileError::kNoSpace;
  } else if (error == std::errc::file_too_large) {
    fault.error = varnex::FileError::kFileTooLarge;
  } else if (error == std::errc::read_only_file_system) {
    fault.error = varnex::FileError::kReadOnlyFileSystem;
  } else if (error == std::errc::too_many_symbolic_link_levels) {
    fault.error = varnex::FileError::kTooManyLinks;
  }
  return varnex::reason_text(fault);
}

// A failure as the program reports one: what could not be done to which
// path, then the reason on a line of its own; status 1.
int report(const char* what, const std::string& path,
           const std::error_code& error) {
  std::fprintf(stderr, "varnex-sample: cannot %s %s\n  %s\n", what,
               path.c_str(), reason_of(error).c_str());
  return 1;
}

// `name` in `directory`, with one separator between them; a bare name when
// there is no directory.
std::string in_directory(const std::string& directory, char separator,
                         const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == separator) return directory + name;
  return directory + separator + name;
}

std::error_code make_directories(const std::string& path) {
  std::error_code error;
  if (path.empty()) return error;
  std::filesystem::create_directories(path, error);
  return error;
}

std::error_code write_file(const std::string& path,
                           const std::vector<std::uint8_t>& data) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return {errno, std::generic_category()};
  const bool written =
      std::fwrite(data.data(), 1, data.size(), file) == data.size();
  const int write_error = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return {};
  return {written ? errno : write_error, std::generic_category()};
}

// Reads the arguments after the program name into `options`; a non-zero
// result is the status of a usage error already reported.
int parse(const std::vector<std::string_view>& args, SampleOptions* options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool takes_value = arg == "--task" || arg == "--caller";
    if (takes_value && i + 1 == args.size()) {
      return usage_error(std::string(arg) + " needs a value");
    }
    if (arg == "--maximus3") {
      options->maximus3 = true;
    } else if (arg == "--task") {
      options->task = args[++i];
    } else if (arg == "--caller") {
      options->caller_name = std::string(args[++i]);
    } else if (arg.starts_with("--")) {
      return usage_error("unknown option " + std::string(arg));
    } else {
      options->places.emplace_back(arg);
    }
  }
  if (options->places.empty() || options->places.size() > 2) {
    return usage_error("give DIR, and SYSTEM-PATH if it is not DIR");
  }
  const std::string& task = options->task;
  const bool digits = !task.empty() && task.size() <= 3 &&
                      task.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoi(task) > 254) {
    return usage_error("the task is a number from 0 to 254, not \"" + task +
                       "\"");
  }
  if (options->caller_name &&
      options->caller_name->size() > varnex::kSampleCallerNameMaxChars) {
    return usage_error("the caller's name has at most 35 characters");
  }
  return 0;
}

// The record's file name, as varnex -nN looks for it.
std::string last_user_name(const std::string& task, bool lower_case) {
  const std::string task_option = "-n" + task;
  const std::string_view program_args[] = {"varnex", task_option, "-i"};
  varnex::RunOptions run;
  varnex::parse_command_line(program_args, &run);
  std::string name =
      "LASTUS" + std::string(varnex::last_user_infix(run)) + ".BBS";
  if (lower_case) {
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  SampleOptions options;
  if (const int status = parse(args, &options); status != 0) return status;

  const std::string& dir = options.places[0];
  const std::string system_path =
      options.places.size() == 2 ? options.places[1] : dir;
  const std::vector<std::uint8_t> prm = varnex::make_prm_image(
      options.maximus3 ? varnex::sample_maximus3_prm_fields(system_path)
                       : varnex::sample_prm_fields(system_path));
  varnex::LastUserRecord caller = options.maximus3
                                      ? varnex::sample_maximus3_caller()
                                      : varnex::sample_caller();
  if (options.caller_name) {
    varnex::set_sample_caller_name(caller, *options.caller_name);
  }
#ifdef _WIN32
  const bool lower_case = false;
  const char separator = '\\';
#else
  const bool lower_case = options.maximus3;
  const char separator = '/';
#endif
  // MAX.PRM spells the system path as a sysop on DOS would; the host takes
  // each "\" as its own separator.
  std::string record_dir = system_path;
  for (char& c : record_dir) {
    if (c == '\\' || c == '/') c = separator;
  }
  const std::string prm_path =
      in_directory(dir, separator, lower_case ? "max.prm" : "MAX.PRM");
  const std::string last_user = in_directory(
      record_dir, separator, last_user_name(options.task, lower_case));

  for (const std::string& directory : {dir, record_dir}) {
    if (const std::error_code error = make_directories(directory)) {
      return report("make the directory", directory, error);
    }
  }
  if (const std::error_code error = write_file(prm_path, prm)) {
    return report("write", prm_path, error);
  }
  if (const std::error_code error =
          write_file(last_user, varnex::file_bytes(caller))) {
    return report("write", last_user, error);
  }
  std::printf("Sample system written: %s and %s\n", prm_path.c_str(),
              last_user.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
