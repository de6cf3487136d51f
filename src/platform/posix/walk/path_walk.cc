#include "platform/posix/walk/path_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "platform/file_rules.h"
#include "platform/path_text.h"
#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"
#include "platform/posix/walk/case_variants.h"
#include "platform/posix/walk/links.h"
#include "platform/posix/walk/shared_directory.h"
#include "platform/posix/walk/walk_directory.h"
#include "platform/posix/walk/walk_steps.h"

namespace varnex::path_walk {
namespace {

// O_NONBLOCK: a FIFO would otherwise wait for a writer, for ever.
constexpr int kReading =
    O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;

bool is_dot_or_dot_dot(const std::string& name) {
  return name.size() <= 2 && (name == "." || name == "..");
}

// A directory is wanted as a whole path: every name of it is entered.
enum class Want { kRead, kWrite, kDirectory };

class Walk {
 public:
  // A walk along `path`; what it finds goes straight into `*found`.
  Walk(Want want, const char* path, Found* found, bool last_as_spelled = false)
      : want_(want),
        found_(found),
        last_as_spelled_(last_as_spelled),
        path_(path) {}

  // From the top.
  FileFault run() {
    if (path_.empty()) return fault_from_errno(ENOENT);
    start_at_top(path_.front() == '/');
    return finish();
  }

  // From the directory open as `directory`, at its entry `name` alone (a
  // walk made with no path).
  FileFault start_in(int directory, const std::string& name) {
    const int fd = sys::openat(directory, ".", kDirectoryOnly, mode_t{0});
    if (fd < 0) return errno_fault();
    current_.go_into(UniqueFd(fd));
    current_known_ = false;
    steps_.add({name, true});
    return kNoFault;
  }

  // Takes the steps left, then hands over the directory it ended in.
  FileFault finish() {
    WalkStep step;
    bool from_path;
    while (steps_.next(&step, &from_path)) {
      FileFault taken;
      if (step.judge) {
        taken = judge(step.link_owner);
      } else if (want_ != Want::kDirectory && steps_.last_name()) {
        // Every directory of the path given is judged by now: the one it
        // led to is the path's own.
        if (from_path) taken = note_path_directory();
        if (taken.ok()) {
          taken = want_ == Want::kRead ? read_final(step) : write_final(step);
        }
      } else {
        taken = enter(step);
      }
      if (!taken.ok()) return taken;
    }
    if (!reached_end_ && want_ != Want::kDirectory) {
      return fault_from_errno(EISDIR);
    }
    if (want_ != Want::kRead) {
      if (current_.opened() < 0) return errno_fault();
      found_->directory = current_.release();
    }
    found_->through_link = final_hops_ > 0;
    return kNoFault;
  }

 private:
  // Notes the identity of the directory the path's directory part led to.
  FileFault note_path_directory() {
    if (!current_known_ && current_.look(&current_info_) != 0) {
      return errno_fault();
    }
    found_->path_directory = {static_cast<std::uint64_t>(current_info_.st_dev),
                              static_cast<std::uint64_t>(current_info_.st_ino)};
    return kNoFault;
  }

  // Starts again at "/" or at the current directory.
  void start_at_top(bool absolute) {
    current_.go_to_top(absolute);
    current_known_ = false;
  }

  // Goes down into the directory `step.name`.
  FileFault enter(WalkStep& step) {
    if (step.name == ".") return kNoFault;
    std::string& name = step.name;
    int fd = open_directory(name);
    if (fd < 0 && errno == ENOENT && !step.exact) {
      const FileFault chosen =
          choose_trusted(&name, case_variants::Use::kDirectory);
      if (!chosen.ok()) return chosen;
      fd = open_directory(name);
    }
    if (fd >= 0) {
      UniqueFd entered(fd);
      current_known_ = name != "..";
      if (current_known_) {
        const FileFault may = may_enter(entered.get());
        if (!may.ok()) return may;
      }
      current_.go_into(std::move(entered));
      return kNoFault;
    }
    // Not a directory: perhaps a link to one.
    if (errno == ENOTDIR || errno == ELOOP) return follow(name, false);
    return errno_fault();
  }

  int open_directory(const std::string& name) {
    return sys::openat(current_.fd(), current_.here(name), kDirectoryOnly,
                       mode_t{0});
  }

  // Whether the walk may go on into `entered`, a directory of the current
  // one (shared_directory.h), whose status it notes. The current
  // directory itself is looked at only for a directory of another
  // account's.
  FileFault may_enter(int entered) {
    if (sys::fstat(entered, &current_info_) != 0) {
      return errno_fault();
    }
    if (shared_directory::running_user_or_root(current_info_.st_uid)) {
      return kNoFault;
    }
    const int directory = current_.opened();
    if (directory < 0) return errno_fault();
    return shared_directory::may_enter(directory, current_info_);
  }

  // Looks for the case-variant of `*name` that is trusted in the current
  // directory (case_variants.h); `*chosen` tells whether one does.
  FileFault choose_variant(std::string* name, case_variants::Use use,
                           bool* chosen) {
    const int directory = current_.opened();
    if (directory < 0) return errno_fault();
    return case_variants::choose(directory, name, use, link_followed, chosen);
  }

  // The same, where a name that no variant stands for is not there: "No
  // such file or directory".
  FileFault choose_trusted(std::string* name, case_variants::Use use) {
    bool chosen = false;
    const FileFault looked = choose_variant(name, use, &chosen);
    if (!looked.ok()) return looked;
    return chosen ? kNoFault : fault_from_errno(ENOENT);
  }

  // The last name, for reading: an existing regular file, opened.
  FileFault read_final(WalkStep& step) {
    if (is_dot_or_dot_dot(step.name)) return fault_from_errno(EISDIR);
    std::string& name = step.name;
    if (step.exact) {
      // Reached through a link: a device or a FIFO behind it is refused
      // before it is ever opened.
      struct stat info;
      if (sys::fstatat(current_.fd(), current_.here(name), &info,
                       AT_SYMLINK_NOFOLLOW) != 0) {
        return errno_fault();
      }
      if (S_ISLNK(info.st_mode)) return follow(name, true);
      if (!S_ISREG(info.st_mode)) return fault_of_type(info.st_mode);
    }
    int fd = open_to_read(name);
    if (fd < 0 && errno == ENOENT && !step.exact) {
      const FileFault chosen = choose_trusted(&name, case_variants::Use::kFile);
      if (!chosen.ok()) return chosen;
      fd = open_to_read(name);
    }
    if (fd < 0) {
      if (errno == ELOOP || errno == EMLINK) return follow(name, true);
      return errno_fault();
    }
    found_->file.reset(fd);
    if (sys::fstat(fd, &found_->info) != 0) return errno_fault();
    if (!S_ISREG(found_->info.st_mode)) {
      return fault_of_type(found_->info.st_mode);
    }
    reach(std::move(name), true);
    return kNoFault;
  }

  int open_to_read(const std::string& name) {
    return sys::openat(current_.fd(), current_.here(name), kReading, mode_t{0});
  }

  // The last name, for writing: its status, or nothing there.
  FileFault write_final(WalkStep& step) {
    if (is_dot_or_dot_dot(step.name)) return fault_from_errno(EISDIR);
    std::string& name = step.name;
    int error = look_up(name);
    if (error == ENOENT && !step.exact && !last_as_spelled_) {
      // No trusted variant leaves a new file to make, named as spelled.
      bool chosen = false;
      const FileFault looked =
          choose_variant(&name, case_variants::Use::kFile, &chosen);
      if (!looked.ok()) return looked;
      if (chosen) error = look_up(name);
    }
    if (error != 0 && error != ENOENT) return fault_from_errno(error);
    if (error == 0 && S_ISLNK(found_->info.st_mode)) return follow(name, true);
    reach(std::move(name), error == 0);
    return kNoFault;
  }

  // 0 when `name` is there in the current directory (its status, links not
  // followed, in the found status), otherwise the errno of the look.
  int look_up(const std::string& name) {
    return sys::fstatat(current_.fd(), current_.here(name), &found_->info,
                        AT_SYMLINK_NOFOLLOW) == 0
               ? 0
               : errno;
  }

  void reach(std::string&& name, bool exists) {
    found_->name = std::move(name);
    found_->exists = exists;
    reached_end_ = true;
  }

  // Follows the link `name` of the current directory: its target's
  // components go before the steps left, then its judgment.
  FileFault follow(const std::string& name, bool last) {
    if (hops_ == kMaxLinkHops) return fault_from_errno(ELOOP);
    ++hops_;
    std::string target;
    uid_t owner;
    const FileFault read =
        links::read_link(current_.fd(), current_.here(name), &target, &owner);
    if (!read.ok()) return read;
    if (target.empty()) return fault_from_errno(ENOENT);
    if (!shared_directory::running_user_or_root(owner)) {
      steps_.add({{}, false, true, owner});
    }
    if (last) {
      std::string& target_so_far = found_->target;
      const std::string_view before =
          final_hops_ == 0 ? path_ : std::string_view(target_so_far);
      target_so_far = links::path_of_target(before, target);
      ++final_hops_;
    }
    steps_.add_path(target, true);
    if (target.front() == '/') start_at_top(true);
    return kNoFault;
  }

  // Whether a link of `owner`'s may lead where the walk has now come: to
  // the directory current_, or, once the last name is reached, to that
  // file in current_ (links.h).
  FileFault judge(uid_t owner) {
    const struct stat* file =
        reached_end_ && found_->exists ? &found_->info : nullptr;
    const int directory = current_.opened();
    if (directory < 0) return errno_fault();
    return links::leads_to_its_owner(owner, directory, reached_end_, file);
  }

  static FileFault fault_of_type(mode_t mode) {
    return S_ISDIR(mode) ? FileFault{FileError::kIsDirectory, EISDIR}
                         : FileFault{FileError::kNotRegularFile, 0};
  }

  const Want want_;
  Found* const found_;
  const bool last_as_spelled_;  // writing: no case-variant of the last name
  const std::string_view path_;
  WalkSteps steps_{path_};
  WalkDirectory current_;  // where the walk is
  // Its status, when the look on the way in gave it.
  struct stat current_info_ = {};
  bool current_known_ = false;
  int hops_ = 0;
  int final_hops_ = 0;  // links followed from the last name
  // The end, once reached.
  bool reached_end_ = false;
};

}  // namespace

bool link_followed(int directory, const std::string& name) {
  Found found;
  Walk walk(Want::kWrite, "", &found);
  FileFault walked = walk.start_in(directory, name);
  if (walked.ok()) walked = walk.finish();
  return walked.error != FileError::kLinkNotTrusted;
}

FileFault find_for_reading(const char* path, Found* found) {
  Walk walk(Want::kRead, path, found);
  const FileFault walked = walk.run();
  if (!walked.ok()) return walked;
  // The walk steps over a last "/", which names a directory as the system
  // takes it: "MAX.PRM/" is no file to read.
  if (std::string_view(path).back() == '/') {
    found->file.reset();
    return fault_from_errno(ENOTDIR);
  }
  return kNoFault;
}

FileFault find_for_writing(const char* path, bool last_as_spelled,
                           Found* found) {
  Walk walk(Want::kWrite, path, found, last_as_spelled);
  return walk.run();
}

FileFault find_directory(const char* path, Found* found) {
  Walk walk(Want::kDirectory, *path == '\0' ? "." : path, found);
  return walk.run();
}

}  // namespace varnex::path_walk
