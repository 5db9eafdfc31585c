// tovisk-peer-writer: writes or removes one pppd profile as root, for the new-profile assistant,
// which runs it through pkexec. The request comes on standard input (see Request.h); the program
// takes no options, so that nothing on its command line can move where it writes. The test build
// alone takes "--root DIR" and writes under DIR.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <variant>

#include "Request.h"
#include "Writer.h"

namespace {

constexpr char kProgram[] = "tovisk-peer-writer";

// Reads at most one byte past the limit, so that an overlong request is told as such.
std::string ReadRequest() {
    std::string input;
    char buffer[1024];
    while (input.size() <= tovisk::peerwriter::kMaxRequestBytes) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        input.append(buffer, static_cast<std::size_t>(got));
    }
    return input;
}

int Usage(const char* why) {
    std::fprintf(stderr, "%s: %s\n", kProgram, why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tovisk::peerwriter::WriterPaths paths;
#ifdef TOVISK_PEER_WRITER_TEST_ROOT
    if (argc == 3 && std::string(argv[1]) == "--root") {
        paths.root = argv[2];
        argc = 1;
    }
#else
    (void)argv;
#endif
    if (argc != 1) {
        return Usage("takes no options; the profile comes on standard input");
    }
    const std::string input = ReadRequest();
    auto request = tovisk::peerwriter::ParseRequest(input);
    if (auto* reason = std::get_if<std::string>(&request)) {
        std::fprintf(stderr, "%s: refused: %s; nothing was written\n", kProgram, reason->c_str());
        return 1;
    }
    const auto outcome = tovisk::peerwriter::Carry(std::get<tovisk::peerwriter::Request>(request), paths);
    std::fprintf(outcome.ok ? stdout : stderr, "%s: %s\n", kProgram, outcome.message.c_str());
    return outcome.ok ? 0 : 1;
}
