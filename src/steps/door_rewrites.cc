/*
 * Looks up which case variants of the session's drop files the directory holds, sets aside those
 * the session recorded and that are unchanged, and sorts the rest by trust. A listed file with
 * exactly one trusted newcomer is renamed in the run's list, so steps that later build paths from
 * that list reach the newcomer. Other newcomers are reported and put in the list of files left
 * behind. Outside a session nothing is looked at.
 */
#include "steps/door_rewrites.h"

#include <algorithm>

#include "steps/step_support.h"

namespace varnex {
namespace {

bool same_file(const FileIdentity& a, const FileIdentity& b) {
  return a.volume == b.volume && a.file == b.file && a.size == b.size &&
         a.changed_seconds == b.changed_seconds &&
         a.changed_nanoseconds == b.changed_nanoseconds;
}

// Whether `variant` is as it was when -i ran.
bool as_at_exit_info(const DoorSession& session, const NamedFile& variant) {
  // Name and identity must both match: a variant written over in place with another size or change
  // time counts as new.
  return std::any_of(session.variants.begin(), session.variants.end(),
                     [&variant](const NamedFile& recorded) {
                       return recorded.name == variant.name &&
                              same_file(recorded.identity, variant.identity);
                     });
}

}  // namespace

Status take_door_rewrites(const FoundSession& found, RunEnvironment& env,
                          RunPaths* paths, DoorRewrites* rewrites) {
  if (found.kind != SessionKind::kSession) return ok_status();
  // Kept in the order of the list, so that variants[i] below belongs to paths->drop_files[i].
  std::vector<std::string> names;
  for (const ChosenDropFile& file : paths->drop_files) {
    names.push_back(file.name);
  }
  std::vector<std::vector<NamedFile>> variants;
  std::string path;
  const FileFault looked =
      env.files.case_variants(std::string(paths->directory), names, &variants);
  if (!looked.ok()) {
    // The files are looked at together: the first stands for them.
    drop_file_path(*paths, paths->drop_files.front(), &path);
    return failed(Failure::kFileNotOpened, path, looked);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    ChosenDropFile& file = paths->drop_files[i];
    drop_file_path(*paths, file, &path);
    std::vector<std::string> rewritten;  // the trusted rewrites
    for (const NamedFile& variant : variants[i]) {
      if (as_at_exit_info(found.session, variant)) continue;
      bool trusted = false;
      const FileFault fault =
          env.files.variant_trusted(path, variant.name, &trusted);
      if (!fault.ok()) return failed(Failure::kFileNotOpened, path, fault);
      if (trusted) {
        rewritten.push_back(variant.name);
        continue;
      }
      report_error(failed(Failure::kRewrittenByAnother,
                          std::string(paths->directory) + variant.name),
                   env);
      rewrites->left.push_back(variant.name);
    }
    if (rewritten.size() == 1) {
      // The old name is saved before it is overwritten: with "exitinfo.bbs" listed and
      // "EXITINFO.BBS" trusted, the first goes to replaced and the second is what gets read.
      rewrites->replaced.push_back(file.name);
      file.name = rewritten.front();
    } else {
      // Which one the door meant cannot be told: none is read.
      for (const std::string& name : rewritten) {
        report_error(failed(Failure::kRewrittenTwice,
                            std::string(paths->directory) + name),
                     env);
        rewrites->left.push_back(name);
      }
    }
  }
  return ok_status();
}

}  // namespace varnex
