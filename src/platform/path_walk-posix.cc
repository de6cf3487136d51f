#include "platform/path_walk-posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/dos_names-posix.h"
#include "platform/file_rules.h"
#include "platform/path_text.h"

namespace varnex::path_walk {
namespace {

// Directories are opened only to be the base of the *at calls; on Linux
// that needs no read permission. O_NOFOLLOW: a link is never entered by the
// kernel, only by the walk once judged.
#if defined(O_PATH)
constexpr int kDirectoryOnly = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kLinkItself = O_PATH | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kDirectoryOnly = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif
// O_NONBLOCK: a FIFO would otherwise wait for a writer, for ever.
constexpr int kReading =
    O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;

// Errors of openat2 that the walk may still get past: a link somewhere, a
// name in another case, or no openat2 to call.
bool walk_may_succeed(int error) {
  switch (error) {
    case ELOOP:
    case EMLINK:
    case ENOENT:
    case ENOTDIR:
    case ENOSYS:
    case EPERM:  // a filter that refuses unknown calls
    case EINVAL:
    case E2BIG:
    case EXDEV:
    case EAGAIN:
      return true;
    default:
      return false;
  }
}

// The user the process acts as, asked once.
uid_t effective_user() {
  static const uid_t user = ::geteuid();
  return user;
}

// Where the last "/" of `path` is, or npos.
std::size_t last_slash(std::string_view path) {
#if defined(__GLIBC__)
  // A word at a time, where string_view::rfind goes byte by byte.
  const void* slash = ::memrchr(path.data(), '/', path.size());
  return slash == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(
                                static_cast<const char*>(slash) - path.data());
#else
  return path.rfind('/');
#endif
}

// `path` up to its last "/" ("" when there is none; "/" kept for one at the
// top).
std::string_view directory_part(std::string_view path) {
  const std::size_t slash = last_slash(path);
  if (slash == std::string_view::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

bool is_dot_or_dot_dot(const std::string& name) {
  return name.size() <= 2 && (name == "." || name == "..");
}

enum class Want { kRead, kWrite };

// One thing left to do: a name to look up, or a link's judgment, due once
// what the link leads to has been reached.
struct Step {
  std::string name;
  bool exact = false;  // from a link's target: no case-variant is looked for
  bool judge = false;
  uid_t link_owner = 0;
};

class Walk {
 public:
  // A walk along `path`; what it finds goes straight into `*found`.
  Walk(Want want, const char* path, Found* found, FileFault* fault,
       HeldDirectories* held, bool last_as_spelled = false)
      : want_(want),
        found_(found),
        fault_(fault),
        held_(held),
        last_as_spelled_(last_as_spelled),
        path_text_(path),
        path_(path) {
    // The path's last "/", looked for once.
    const std::size_t slash = last_slash(path_);
    if (slash != std::string_view::npos) {
      directory_ = path_.substr(0, slash == 0 ? 1 : slash);
      last_at_ = slash + 1;
    }
  }

  // From the top.
  bool run() { return start() && finish(); }

  // Starts at the directory held for the path's directory part, if one is;
  // the last name is then looked up by the walk.
  bool start_at_held() {
    if (held_ == nullptr || path_.empty()) return false;
    const HeldDirectory* held = held_->find(directory_);
    if (held == nullptr) return false;
    current_.borrow(held->fd.get());
    at_ = last_at_;
    return true;
  }

  // The whole path at once, when no component of it is a link.
  bool read_without_links(bool* done) {
    Found* const found = found_;
    const int fd =
        sys::open_without_links(AT_FDCWD, path_text_, kReading, mode_t{0});
    *done = fd >= 0 || !walk_may_succeed(errno);
    if (fd < 0) return !*done || fail(errno);
    found->file.reset(fd);
    if (sys::fstat(fd, &found->info) != 0) return fail(errno);
    if (!S_ISREG(found->info.st_mode)) return fail_type(found->info.st_mode);
    found->exists = true;
    return true;
  }

  // The directory part at once, when no component of it is a link; the
  // last name is then looked up by the walk.
  bool start_without_links(bool* done) {
    *done = false;
    if (last_at_ == 0) return true;
    const PathText directory(directory_);
    const int fd = sys::open_without_links(AT_FDCWD, directory.c_str(),
                                           kDirectoryOnly, mode_t{0});
    if (fd < 0) {
      if (walk_may_succeed(errno)) return true;
      *done = true;
      return fail(errno);
    }
    current_.own(fd);
    // No last name ("door/") is no file: finish() says so.
    at_ = last_at_;
    *done = true;
    return true;
  }

  // Takes the steps left, then hands over the directory it ended in.
  bool finish() {
    Step step;
    bool from_path;
    while (next_step(&step, &from_path)) {
      bool ok;
      if (step.judge) {
        ok = judge(step.link_owner);
      } else if (last_name()) {
        // Every directory of the path given is judged by now.
        if (from_path) hold_current();
        ok = want_ == Want::kRead ? read_final(step) : write_final(step);
      } else {
        ok = enter(step);
      }
      if (!ok) return false;
    }
    if (!reached_end_) return fail(EISDIR);
    found_->directory = std::move(current_);
    found_->through_link = final_hops_ > 0;
    return true;
  }

 private:
  bool start() {
    if (path_.empty()) return fail(ENOENT);
    at_ = 0;
    return open_top(path_.front() == '/');
  }

  // Takes the next thing to do: what links added first, then the next
  // component of the path given (`*from_path`). False when nothing is left.
  bool next_step(Step* step, bool* from_path) {
    *from_path = steps_.empty();
    if (!steps_.empty()) {
      *step = std::move(steps_.back());
      steps_.pop_back();
      return true;
    }
    std::size_t end;
    if (!next_component(&at_, &end)) return false;
    // Into the step's own buffer: no name is built twice.
    step->name.assign(path_.substr(at_, end - at_));
    step->exact = false;
    step->judge = false;
    at_ = end;
    return true;
  }

  // Holds the directory where a file to be written lies, reached from the
  // path given, for the run's later files with the same directory part.
  void hold_current() {
    if (want_ != Want::kWrite || held_ == nullptr || current_.borrowed()) {
      return;
    }
    UniqueFd fd = current_.take_owned();
    const HeldDirectory* held = held_->hold(directory_, &fd);
    if (held != nullptr) {
      current_.borrow(held->fd.get());
    } else {
      current_.own(fd.release());
    }
  }

  // Finds the component of the path given that starts at or after `*at`:
  // from `*at` to `*end`.
  bool next_component(std::size_t* at, std::size_t* end) const {
    const std::string_view path = path_;
    while (*at < path.size() && path[*at] == '/') ++*at;
    if (*at >= path.size()) return false;
    *end = path.find('/', *at);
    if (*end == std::string_view::npos) *end = path.size();
    return true;
  }

  // Starts again at "/" or at the current directory.
  bool open_top(bool absolute) {
    const int fd =
        sys::openat(AT_FDCWD, absolute ? "/" : ".", kDirectoryOnly, mode_t{0});
    if (fd < 0) return fail(errno);
    holder_.reset();
    current_.own(fd);
    return true;
  }

  // Puts the components of `path` before the steps left: steps_ is taken
  // from its back, so they go on in reverse.
  void add_steps(const std::string& path, bool exact) {
    std::size_t end = path.size();
    while (end > 0) {
      const std::size_t slash = path.rfind('/', end - 1);
      const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
      if (end > at) steps_.push_back({path.substr(at, end - at), exact});
      if (slash == std::string::npos) break;
      end = slash;
    }
  }

  // Whether no name is left after the one being looked up.
  bool last_name() const {
    for (const Step& step : steps_) {
      if (!step.judge) return false;
    }
    std::size_t at = at_;
    std::size_t end;
    return !next_component(&at, &end);
  }

  // Goes down into the directory `step.name`.
  bool enter(Step& step) {
    if (step.name == ".") return true;
    std::string& name = step.name;
    int fd = open_directory(name);
    if (fd < 0 && errno == ENOENT && !step.exact && find_variant(&name)) {
      fd = open_directory(name);
    }
    if (fd >= 0) {
      holder_ = std::move(current_);
      current_.own(fd);
      return true;
    }
    // Not a directory: perhaps a link to one.
    if (errno == ENOTDIR || errno == ELOOP) return follow(name, false);
    return fail(errno);
  }

  int open_directory(const std::string& name) {
    return sys::openat(current_.get(), name.c_str(), kDirectoryOnly, mode_t{0});
  }

  // The held directory the walk is in, or nullptr: only a held one is
  // borrowed.
  HeldDirectory* held_current() {
    return current_.borrowed() ? held_->find(current_.get()) : nullptr;
  }

  // Looks for a case-variant of `name` in the current directory, in the
  // names kept of it when it is held. False with errno set when there is
  // none (ENOENT) or the directory could not be read.
  bool find_variant(std::string* name) {
    std::string variant;
    HeldDirectory* held = held_current();
    const int error =
        held != nullptr
            ? held->names.find_case_variant(current_.get(), *name, &variant)
            : dos_names::find_case_variant_at(current_.get(), *name, &variant);
    if (error != 0) {
      errno = error;
      return false;
    }
    *name = std::move(variant);
    return true;
  }

  // Looks for the case-variant of `*name` that is there: `open(*name)`
  // returns what it opened (0 or more), or -1 with errno set (ENOENT: not
  // there). A variant among names kept from an earlier reading of a held
  // directory that is gone since is looked for again in a new reading, so
  // that the run finds what a reading at this moment shows. -1 with errno
  // set when there is no variant (ENOENT) or the directory could not be
  // read.
  template <typename Open>
  int open_variant(std::string* name, Open open) {
    const std::string spelled = *name;
    if (!find_variant(name)) return -1;
    const int opened = open(*name);
    if (opened >= 0 || errno != ENOENT || !forget_names_read_before()) {
      return opened;
    }
    *name = spelled;
    return find_variant(name) ? open(*name) : -1;
  }

  // Forgets the names kept of the current directory when they come from an
  // earlier reading than the last look-up's; false when there are none.
  bool forget_names_read_before() {
    HeldDirectory* held = held_current();
    if (held == nullptr || held->names.read_afresh()) return false;
    held->names.clear();
    return true;
  }

  // The last name, for reading: an existing regular file, opened.
  bool read_final(Step& step) {
    if (is_dot_or_dot_dot(step.name)) return fail(EISDIR);
    std::string& name = step.name;
    if (step.exact) {
      // Reached through a link: a device or a FIFO behind it is refused
      // before it is ever opened.
      struct stat info;
      if (sys::fstatat(current_.get(), name.c_str(), &info,
                       AT_SYMLINK_NOFOLLOW) != 0) {
        return fail(errno);
      }
      if (S_ISLNK(info.st_mode)) return follow(name, true);
      if (!S_ISREG(info.st_mode)) return fail_type(info.st_mode);
    }
    int fd = open_to_read(name);
    if (fd < 0 && errno == ENOENT && !step.exact) {
      fd = open_variant(&name, [this](const std::string& variant) {
        return open_to_read(variant);
      });
    }
    if (fd < 0) {
      if (errno == ELOOP || errno == EMLINK) return follow(name, true);
      return fail(errno);
    }
    found_->file.reset(fd);
    if (sys::fstat(fd, &found_->info) != 0) return fail(errno);
    if (!S_ISREG(found_->info.st_mode)) return fail_type(found_->info.st_mode);
    return reach(std::move(name), true);
  }

  int open_to_read(const std::string& name) {
    return sys::openat(current_.get(), name.c_str(), kReading, mode_t{0});
  }

  // The last name, for writing: its status, or nothing there.
  bool write_final(Step& step) {
    if (is_dot_or_dot_dot(step.name)) return fail(EISDIR);
    std::string& name = step.name;
    int error = look_up(name);
    if (error == ENOENT && !step.exact && !last_as_spelled_) {
      const int there = open_variant(&name, [this](const std::string& variant) {
        errno = look_up(variant);
        return errno == 0 ? 0 : -1;
      });
      // Nothing there (ENOENT) leaves a new file to make, named as found.
      if (there == 0) {
        error = 0;
      } else if (errno != ENOENT) {
        return fail(errno);
      }
    }
    if (error != 0 && error != ENOENT) return fail(error);
    if (error == 0 && S_ISLNK(found_->info.st_mode)) return follow(name, true);
    return reach(std::move(name), error == 0);
  }

  // 0 when `name` is there in the current directory (its status, links not
  // followed, in the found status), otherwise the errno of the look.
  int look_up(const std::string& name) {
    return sys::fstatat(current_.get(), name.c_str(), &found_->info,
                        AT_SYMLINK_NOFOLLOW) == 0
               ? 0
               : errno;
  }

  bool reach(std::string&& name, bool exists) {
    found_->name = std::move(name);
    found_->exists = exists;
    reached_end_ = true;
    return true;
  }

  // Follows the link `name` of the current directory: its target's
  // components go before the steps left, then its judgment.
  bool follow(const std::string& name, bool last) {
    if (hops_ == kMaxLinkHops) return fail(ELOOP);
    ++hops_;
    std::string target;
    uid_t owner;
    if (!read_link(name, &target, &owner)) return false;
    if (target.empty()) return fail(ENOENT);
    if (owner != effective_user() && owner != 0) {
      steps_.push_back({{}, false, true, owner});
    }
    if (last) {
      std::string& target_so_far = found_->target;
      const std::string_view before =
          final_hops_ == 0 ? path_ : std::string_view(target_so_far);
      target_so_far =
          target.front() == '/' ? target : join(directory_part(before), target);
      ++final_hops_;
    }
    add_steps(target, true);
    if (target.front() == '/') return open_top(true);
    return true;
  }

  static std::string join(std::string_view directory, const std::string& name) {
    std::string joined(directory);
    if (!joined.empty() && joined.back() != '/') joined.push_back('/');
    return joined.append(name);
  }

  // Reads the link `name` and its owner from one descriptor of the link
  // itself, so that both come from the same link.
  bool read_link(const std::string& name, std::string* target, uid_t* owner) {
    struct stat info;
#if defined(O_PATH)
    const UniqueFd link(
        sys::openat(current_.get(), name.c_str(), kLinkItself, mode_t{0}));
    if (!link.valid()) return fail(errno);
    if (sys::fstat(link.get(), &info) != 0) return fail(errno);
    const int directory = link.get();
    const char* const in_directory = "";
#else
    // No way to open a link itself: its status and its target are read by
    // name, and a link swapped in between is judged by the first.
    if (sys::fstatat(current_.get(), name.c_str(), &info,
                     AT_SYMLINK_NOFOLLOW) != 0) {
      return fail(errno);
    }
    const int directory = current_.get();
    const char* const in_directory = name.c_str();
#endif
    // A directory or file put there since the first look.
    if (!S_ISLNK(info.st_mode)) return fail(ENOTDIR);
    *owner = info.st_uid;
    std::vector<char> buffer(256);
    for (;;) {
      const ssize_t got = sys::readlinkat(directory, in_directory,
                                          buffer.data(), buffer.size());
      if (got < 0) return fail(errno);
      // A target that fills the buffer may have been cut: try a larger one.
      if (static_cast<std::size_t>(got) < buffer.size()) {
        target->assign(buffer.data(), static_cast<std::size_t>(got));
        return true;
      }
      buffer.resize(buffer.size() * 2);
    }
  }

  // Whether a link of `owner`'s may lead where the walk has now come: to
  // the directory current_, or, once the last name is reached, to that
  // file in current_.
  bool judge(uid_t owner) {
    struct stat info;
    if (reached_end_) {
      if (found_->exists && found_->info.st_uid == owner) return true;
      if (sys::fstat(current_.get(), &info) != 0) return fail(errno);
      if (info.st_uid == owner) return true;
    } else {
      if (sys::fstat(current_.get(), &info) != 0) return fail(errno);
      if (info.st_uid == owner) return true;
      if (holder_.valid()) {
        if (sys::fstat(holder_.get(), &info) != 0) return fail(errno);
        if (info.st_uid == owner) return true;
      }
    }
    *fault_ = {FileError::kLinkNotTrusted, 0};
    return false;
  }

  bool fail(int error) {
    *fault_ = fault_from_errno(error);
    return false;
  }

  bool fail_type(mode_t mode) {
    *fault_ = S_ISDIR(mode) ? FileFault{FileError::kIsDirectory, EISDIR}
                            : FileFault{FileError::kNotRegularFile, 0};
    return false;
  }

  const Want want_;
  Found* const found_;
  FileFault* const fault_;
  HeldDirectories* const held_;  // the run's, or nullptr
  const bool last_as_spelled_;   // writing: no case-variant of the last name
  // What links added, the next step last; then the components of the path
  // given from at_ on.
  std::vector<Step> steps_;
  const char* const path_text_;  // the path the walk was given
  const std::string_view path_;
  std::string_view directory_;  // up to its last "/" (directory_part)
  std::size_t last_at_ = 0;     // where its last name starts
  std::size_t at_ = 0;
  DirectoryFd holder_;   // the directory that holds current_, when known
  DirectoryFd current_;  // where the walk is
  int hops_ = 0;
  int final_hops_ = 0;  // links followed from the last name
  // The end, once reached.
  bool reached_end_ = false;
};

}  // namespace

bool find_for_reading(const char* path, HeldDirectories* held, Found* found,
                      FileFault* fault) {
  Walk walk(Want::kRead, path, found, fault, held);
  const std::string_view text(path);
  // A name ending in "/" is a directory's, as the system takes it:
  // "MAX.PRM/" is no file to read, and not looked for in a held directory.
  if (!text.empty() && text.back() != '/' && walk.start_at_held()) {
    return walk.finish();
  }
  bool done = false;
  if (!walk.read_without_links(&done)) return false;
  if (done) return true;
  if (!walk.run()) return false;
  // The walk steps over a last "/": see above.
  if (text.back() == '/') {
    found->file.reset();
    *fault = fault_from_errno(ENOTDIR);
    return false;
  }
  return true;
}

bool find_for_writing(const char* path, bool last_as_spelled,
                      HeldDirectories* held, Found* found, FileFault* fault) {
  Walk walk(Want::kWrite, path, found, fault, held, last_as_spelled);
  if (walk.start_at_held()) return walk.finish();
  bool done = false;
  if (!walk.start_without_links(&done)) return false;
  if (done) return walk.finish();
  return walk.run();
}

FileFault fault_from_errno(int error) {
  switch (error) {
    case ENOENT:
      return {FileError::kNoSuchFile, error};
    case ENOTDIR:
      return {FileError::kNotDirectory, error};
    case EACCES:
      return {FileError::kPermissionDenied, error};
    case EPERM:
      return {FileError::kNotPermitted, error};
    case EISDIR:
      return {FileError::kIsDirectory, error};
    case ENOSPC:
      return {FileError::kNoSpace, error};
    case EDQUOT:
      return {FileError::kQuotaExceeded, error};
    case EIO:
      return {FileError::kInputOutput, error};
    case ENAMETOOLONG:
      return {FileError::kNameTooLong, error};
    case EMFILE:  // the process's limit
    case ENFILE:  // the system's
      return {FileError::kTooManyOpenFiles, error};
    case EFBIG:
      return {FileError::kFileTooLarge, error};
    case EROFS:
      return {FileError::kReadOnlyFileSystem, error};
    case ELOOP:
      return {FileError::kTooManyLinks, error};
    case ENOEXEC:
      return {FileError::kExecFormat, error};
    case ENXIO:  // a FIFO with no reader, a device that is not there
    case ENODEV:
      return {FileError::kNotRegularFile, error};
    default:
      return {FileError::kSystem, error};
  }
}

}  // namespace varnex::path_walk
