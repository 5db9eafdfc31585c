// The helper's standard input: one "key=value" line per field, in any order, each key once.
//   action=write|remove   name=...   device=...   apn=...   user=...   password=...   overwrite=yes
// A value runs to the end of its line, so a line end smuggled into a field becomes a line of its
// own, whose key is unknown: the whole request is refused.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "ProfileRules.h"

namespace tovisk::peerwriter {

// The most a request may hold; a real one is a few hundred bytes.
inline constexpr std::size_t kMaxRequestBytes = 4096;

enum class Action { Write, Remove };

struct Request {
    Action action = Action::Write;
    Profile profile;
    bool overwrite = false;
};

// The request, or the reason it is refused. A write has passed CheckProfile; a remove has a name
// that passed CheckName and nothing else.
std::variant<Request, std::string> ParseRequest(std::string_view input);

}  // namespace tovisk::peerwriter
