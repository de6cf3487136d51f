#include "steps/examine.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "convert/make_caller.h"
#include "dropfiles/drop_file_formats.h"
#include "maximus/last_user_record.h"
#include "steps/load.h"
#include "steps/reporter.h"
#include "steps/session.h"
#include "steps/shown_text.h"

namespace varnex {
namespace {

// Writes "Name: value" lines, texts shown as the stream can show them.
class Lines {
 public:
  Lines(OutputStream& out, TextShown shown, const FileSystem& files)
      : out_(out), shown_(shown), files_(files) {}

  void line(std::string_view name, std::string_view value) {
    std::string text(name);
    text.append(": ").append(value).push_back('\n');
    out_.write(text);
  }
  void number(std::string_view name, long long value) {
    line(name, decimal(value));
  }
  // A path as the host writes it, as the messages show it.
  void path(std::string_view name, std::string_view path) {
    line(name, shown_path(files_.shown_path(std::string(path)), shown_));
  }
  void record_name(std::string_view name, std::string_view text) {
    line(name, shown_name(text, shown_));
  }
  TextShown shown() const { return shown_; }

 private:
  OutputStream& out_;
  TextShown shown_;
  const FileSystem& files_;
};

std::string_view yes_no_word(bool flag) { return flag ? "yes" : "no"; }

std::string_view video_name(Video video) {
  switch (video) {
    case Video::kAnsi:
      return "ANSI";
    case Video::kAvatar:
      return "AVATAR";
    case Video::kRip:
      return "RIP";
    default:
      return "plain text";
  }
}

// A screen size the record keeps, or "not set" for its 0.
std::string screen_size(int size) {
  return size == 0 ? "not set" : decimal(size);
}

void show_paths(const RunOptions& options, const RunPaths& paths,
                const PrmConfig& config, Lines& out) {
  out.path("MAX.PRM", options.config_path);
  out.path("System directory", prm_system_path(config));
  out.path("Last-user file", paths.last_user);
  out.path("Drop directory",
           paths.directory.empty() ? std::string_view(".") : paths.directory);
  std::string path;
  for (const ChosenDropFile& file : paths.drop_files) {
    out.path("Drop file", drop_file_path(paths, file, &path));
  }
}

void show_record(const LastUserRecord& record, const Caller& caller,
                 Lines& out) {
  out.line("Record",
           std::string(record.is_maximus3 ? "Maximus 3, " : "Maximus 2, ") +
               decimal(static_cast<long long>(record_size(record))) + " bytes");
  out.record_name("Name", caller.exit_info.name);
  out.record_name("Alias", caller.exit_info.alias);
  out.record_name("Location", caller.exit_info.location);
  std::string level = decimal(caller.level);
  if (caller.level_name) level.append(" - ").append(*caller.level_name);
  out.line("Security level", level);
  out.number("Minutes left", caller.minutes_left);
  out.number("Minutes on line", caller.minutes_on_line);
  out.number("Calls", caller.calls);
  out.number("Kilobytes today", caller.kilobytes_today);
  out.number("Kilobytes uploaded", caller.kilobytes_uploaded);
  out.number("Kilobytes downloaded", caller.kilobytes_downloaded);
  if (caller.has_file_counts) {
    out.number("Files uploaded", caller.files_uploaded);
    out.number("Files downloaded", caller.files_downloaded);
  } else {
    out.line("Files uploaded", "not kept");
    out.line("Files downloaded", "not kept");
  }
  out.line("Video mode", video_name(caller.video));
  out.line("Screen width", screen_size(caller.screen_width));
  out.line("Screen length", screen_size(caller.screen_length));
  out.line("Last call", std::string(date_text(caller.last_call_date, '/')) +
                            " " +
                            std::string(time_text(caller.last_call_time)));
  if (caller.birth_date) {
    const CalendarDate& born = *caller.birth_date;
    out.line("Birth date", decimal(born.year) + "-" +
                               (born.month < 10 ? "0" : "") +
                               decimal(born.month) + "-" +
                               (born.day < 10 ? "0" : "") + decimal(born.day));
  } else {
    out.line("Birth date", "not known");
  }
  out.line("Password", yes_no_word(!lu_password(record).empty()));
}

// Two digits of `value`.
std::string two_digits(int value) {
  std::string text = decimal(value);
  return text.size() < 2 ? "0" + text : text;
}

std::string_view carried_back_words(CarriedBack carried_back) {
  switch (carried_back) {
    case CarriedBack::kNo:
      break;
    case CarriedBack::kCarrying:
      return ", carrying back cut short";
    case CarriedBack::kYes:
      return ", carried back";
  }
  return "";
}

// The door session the drop directory holds, as its "Door session" line
// tells it: whose, which task, since when, and whether it was carried
// back.
std::string door_session(const FoundSession& found, TextShown shown) {
  switch (found.kind) {
    case SessionKind::kNone:
      return "none";
    case SessionKind::kNotSession:
      return "a file that is no door session";
    case SessionKind::kSession:
      break;
  }
  const DoorSession& session = found.session;
  const LocalTime& began = session.began;
  return shown_name(session.caller, shown) + ", task " + decimal(session.task) +
         ", since " + decimal(began.year) + "-" + two_digits(began.month) +
         "-" + two_digits(began.day) + " " + two_digits(began.hour) + ":" +
         two_digits(began.minute) + ":" + two_digits(began.second) +
         std::string(carried_back_words(session.carried_back));
}

// Whether the session `found` names the drop file `name`.
bool named_by_session(const FoundSession& found, const std::string& name) {
  if (found.kind != SessionKind::kSession) return false;
  const auto& files = found.session.drop_files;
  return std::find(files.begin(), files.end(), name) != files.end();
}

// Judges every drop file as -i would write it; the first that -i would
// fail on is the run's failure. Drop files already there are named: with
// no session that names them, they are strays of an earlier run.
Status show_drop_directory(const RunPaths& paths, const FoundSession& found,
                           RunEnvironment& env, Lines& out) {
  Status first = ok_status();
  std::string path;
  std::vector<std::string> strays;
  bool directory_found = true;
  bool directory_writable = true;
  for (const ChosenDropFile& file : paths.drop_files) {
    drop_file_path(paths, file, &path);
    bool exists = false;
    const FileFault fault =
        env.files.judge_write(path, file.lower_case, &exists);
    if (fault.ok()) {
      if (exists && !named_by_session(found, file.name)) {
        strays.push_back(path);
      }
      continue;
    }
    // A file that is not there and may not be made: the directory is
    // missing, or takes no new name from this user.
    if (fault.error == FileError::kNoSuchFile) directory_found = false;
    if (fault.error == FileError::kPermissionDenied && !exists) {
      directory_writable = false;
    }
    if (first.ok()) {
      first = failed(file.format->name == kExitInfoName
                         ? Failure::kExitInfoNotCreated
                         : Failure::kDropFileNotCreated,
                     path, fault);
    }
  }
  out.line("Drop directory exists", yes_no_word(directory_found));
  if (directory_found) {
    out.line("Drop directory writable", yes_no_word(directory_writable));
  }
  out.line("Door session", door_session(found, out.shown()));
  if (strays.empty()) out.line("Stray drop files", "none");
  for (const std::string& stray : strays) out.path("Stray drop file", stray);
  return first;
}

}  // namespace

Status examine(const RunOptions& options, const RunPaths& paths,
               const PrmConfig& config, RunEnvironment& env) {
  const RunStep step(env.files);  // as -i's
  Lines out(env.out, text_shown(env.out, env.environment), env.files);
  show_paths(options, paths, config, out);
  // The session and the record as -i takes them, or -i's message.
  FoundSession found;
  LastUserRecord record;
  Status status = take_session_and_record(options, paths, env, &found, &record);
  if (!status.ok()) {
    // A session cut short while it was carried back is what the sysop
    // needs to see.
    if (found.kind == SessionKind::kSession &&
        found.session.carried_back == CarriedBack::kCarrying) {
      out.line("Door session", door_session(found, out.shown()));
    }
    return status;
  }
  const Caller caller = make_caller(record, config, options, LocalTime{});
  show_record(record, caller, out);
  return show_drop_directory(paths, found, env, out);
}

}  // namespace varnex
