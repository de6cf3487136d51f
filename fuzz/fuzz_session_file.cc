// Bytes -> the session file's reader: never a crash, and a text it takes
// for a session (of either version) is one its writer gives back as the
// same session, whose text the reader takes again unchanged.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "steps/session_file.h"

namespace {

// Compares field by field, so a field added to the session must be added here too, or its loss
// between writer and reader would go unnoticed. Variants are matched by position: the same ones in
// another order count as different.
bool same_session(const varnex::DoorSession& a, const varnex::DoorSession& b) {
  const auto same_time = [](const varnex::LocalTime& x,
                            const varnex::LocalTime& y) {
    return x.year == y.year && x.month == y.month && x.day == y.day &&
           x.hour == y.hour && x.minute == y.minute && x.second == y.second;
  };
  // Checked first because the loop indexes both lists by the first one's size.
  if (a.variants.size() != b.variants.size()) return false;
  for (std::size_t i = 0; i < a.variants.size(); ++i) {
    const varnex::FileIdentity& x = a.variants[i].identity;
    const varnex::FileIdentity& y = b.variants[i].identity;
    if (a.variants[i].name != b.variants[i].name || x.volume != y.volume ||
        x.file != y.file || x.size != y.size ||
        x.changed_seconds != y.changed_seconds ||
        x.changed_nanoseconds != y.changed_nanoseconds) {
      return false;
    }
  }
  return a.task == b.task && a.last_user == b.last_user &&
         a.caller == b.caller && same_time(a.began, b.began) &&
         a.carried_back == b.carried_back &&
         a.record_before == b.record_before &&
         a.record_after == b.record_after && a.drop_files == b.drop_files &&
         a.removing == b.removing && a.left == b.left;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // The length comes from size, as the input has no closing zero and may hold zero bytes.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  varnex::DoorSession session;
  // Refusing the input is a correct outcome, so only accepted texts go on to the checks.
  if (!varnex::parse_session(text, &session)) return 0;
  FUZZ_CHECK(!session.drop_files.empty());
  const std::string written = varnex::render_session(session);
  varnex::DoorSession again;
  // Compared as sessions, not with the input text, which may be of the other version.
  FUZZ_CHECK(varnex::parse_session(written, &again));
  FUZZ_CHECK(same_session(session, again));
  // Writing the reread session must give the same bytes.
  FUZZ_CHECK(varnex::render_session(again) == written);
  return 0;
}
