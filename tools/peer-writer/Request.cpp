/*
 * Turns the helper's input text into a Request, or into the reason it is refused. ParseRequest
 * bounds the raw text, has SplitFields cut it into a map of known keys, and then fills the Request
 * from that map. The profile rules run last, on the values exactly as they will be used.
 */
#include "Request.h"

#include <map>

namespace tovisk::peerwriter {
namespace {

// This table both decides which profile keys SplitFields accepts and tells ParseRequest where each
// value goes, so a key added here is accepted and copied without further code.
const std::map<std::string_view, std::string Profile::*>& ProfileFields() {
    static const std::map<std::string_view, std::string Profile::*> fields = {
        {"name", &Profile::name}, {"device", &Profile::device},     {"apn", &Profile::apn},
        {"user", &Profile::user}, {"password", &Profile::password},
    };
    return fields;
}

using Fields = std::map<std::string, std::string, std::less<>>;

// The lines as fields, or the reason they are not.
std::variant<Fields, std::string> SplitFields(std::string_view input) {
    Fields fields;
    // With its line end dropped, an input of just "\n" gives no fields; an empty line between two
    // fields is still refused for having no '='.
    if (!input.empty() && input.back() == '\n') {
        input.remove_suffix(1);
    }
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        // Only the first '=' splits, so "password=a=b" gives the value "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return "a line of the request has no '=': \"" + std::string(line.substr(0, 40)) + "\"";
        }
        const std::string_view key = line.substr(0, equals);
        if (key != "action" && key != "overwrite" && !ProfileFields().contains(key)) {
            return "unknown field \"" + std::string(key.substr(0, 40)) + "\" in the request";
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed.
        if (!fields.emplace(std::string(key), std::string(line.substr(equals + 1))).second) {
            return "the field \"" + std::string(key) + "\" comes twice in the request";
        }
    }
    return fields;
}

}  // namespace

std::variant<Request, std::string> ParseRequest(std::string_view input) {
    if (input.size() > kMaxRequestBytes) {
        return std::string("the request is longer than 4096 bytes");
    }
    // Names and paths later reach system calls through c_str(), where the text would end at a NUL.
    if (input.find('\0') != std::string_view::npos) {
        return std::string("the request holds a NUL byte");
    }
    std::variant<Fields, std::string> split = SplitFields(input);
    if (auto* reason = std::get_if<std::string>(&split)) {
        return std::move(*reason);
    }
    Fields& fields = std::get<Fields>(split);
    Request request;
    const auto action = fields.find("action");
    if (action == fields.end() || (action->second != "write" && action->second != "remove")) {
        return std::string("the request's action must be \"write\" or \"remove\"");
    }
    request.action = action->second == "write" ? Action::Write : Action::Remove;
    if (const auto overwrite = fields.find("overwrite"); overwrite != fields.end()) {
        if (overwrite->second != "yes" && overwrite->second != "no") {
            return std::string("overwrite must be \"yes\" or \"no\"");
        }
        request.overwrite = overwrite->second == "yes";
    }
    for (const auto& [key, member] : ProfileFields()) {
        if (const auto field = fields.find(key); field != fields.end()) {
            request.profile.*member = field->second;
        }
    }
    // The presence of the key counts, not its value: "password=" asks for a secrets line with an
    // empty password.
    request.profile.hasPassword = fields.contains("password");
    // A remove uses only the name, so its other profile fields are copied but not checked.
    std::string reason =
        request.action == Action::Write ? CheckProfile(request.profile) : CheckName(request.profile.name);
    if (!reason.empty()) {
        return reason;
    }
    return request;
}

}  // namespace tovisk::peerwriter
