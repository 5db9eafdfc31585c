// A +CUSD line from the port, read in every form and character set the stick may use, and as a
// +CSCS answer; and the input as a code: an accepted code's packed request unpacks to the code
// again, and its plain requests hold no line end of their own in any character set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "messages/Gsm7.h"
#include "messages/Hex.h"
#include "messages/SeptetPacking.h"
#include "messages/UssdAnswer.h"
#include "messages/UssdText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    IsUssdAnswerOpen(line);
    if (const std::optional<UssdAnswer> answer = ParseUssdAnswer(line)) {
        Require(!UssdStateText(answer->state).empty(), "every state has its words");
        if (answer->text) {
            for (const UssdForm form : {UssdForm::Packed, UssdForm::Plain}) {
                for (const char* charset : {"GSM", "IRA", "UCS2", "8859-1", "HEX"}) {
                    DecodeUssdText(*answer->text, answer->dcs, form, charset);
                }
            }
        }
    }
    if (const std::optional<std::string> charset = ParseCharacterSet(line)) {
        Require(!charset->empty() && charset->find_first_of("\"\r\n") == std::string::npos,
                "a character set is a name");
    }
    const std::wstring code(line.begin(), line.end());
    if (IsUssdCode(code)) {
        const std::string command = UssdRequestCommand(code, UssdForm::Packed);
        const std::size_t open = command.find('"');
        const std::size_t close = command.find('"', open + 1);
        const std::optional<Octets> packed = OctetsFromHex(command.substr(open + 1, close - open - 1));
        Require(packed.has_value(), "a packed request is hexadecimal");
        Require(TextFromGsm7(UnpackUssd(*packed)) == code, "a packed request unpacks to its code");
        for (const char* charset : {"IRA", "UCS2"}) {
            const std::string plain = UssdRequestCommand(code, UssdForm::Plain, charset);
            Require(plain.find_first_of("\r\n\x1A") == plain.size() - 2,
                    "a plain request has no line end before its own");
        }
    }
    return 0;
}
