// A message to send, the input read as UTF-8 text: its parts, read back as a receiver reads them,
// join to the same text, each part carrying its number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "messages/Hex.h"
#include "messages/PduReader.h"
#include "messages/SmsSubmit.h"
#include "messages/UserData.h"
#include "win32/Text.h"

namespace {

// The user data of a part, past the submit's own fields.
UserData ReadBack(const SubmitPdu& pdu) {
    const Octets octets = *OctetsFromHex(pdu.hex);
    CPduReader reader(octets);
    // The first octet counts the service centre's octets that follow; taking that many leaves the
    // reader at the TPDU, which the next check measures.
    reader.Take(*reader.Octet());
    Require(reader.Rest().size() == pdu.tpduOctets, "the TPDU length leaves out the service centre");
    const std::uint8_t first = *reader.Octet();
    reader.Octet();
    const std::uint8_t digits = *reader.Octet();
    // The count is in digits, packed two to an octet after one octet for the number's type: 13
    // digits take 1 + 7 octets.
    reader.Take(1 + (digits + 1U) / 2);
    reader.Octet();
    const std::uint8_t dcs = *reader.Octet();
    // One octet is the relative form of the validity period; an absolute one would take seven and
    // shift all that follows.
    reader.Octet();
    const std::uint8_t length = *reader.Octet();
    // The length counts septets in the 7-bit alphabet but octets in UCS2, so the alphabet must be
    // settled first.
    const std::optional<UserData> data =
        ReadUserData(reader.Rest(), length, (first & kUserDataHeaderIndicator) != 0,
                     dcs == 0x08 ? Alphabet::Ucs2 : Alphabet::Gsm7);
    Require(data.has_value(), "a part's user data reads back");
    return *data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text =
        tovisk::win32::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    SubmitFault fault = SubmitFault::None;
    // The numbers stay fixed, so only the text varies between inputs.
    const std::vector<SubmitPdu> pdus = EncodeSubmit({L"+4917612345678", text, L"+31624000000", 9}, fault);
    // A refusal is a valid result and ends the run normally.
    if (fault != SubmitFault::None) {
        Require(pdus.empty() && !SubmitFaultText(fault).empty(),
                "a refused message has no parts and its words");
        return 0;
    }
    std::wstring joined;
    for (std::size_t n = 0; n < pdus.size(); ++n) {
        Require(pdus[n].tpduOctets <= 176, "a part fits one message");
        const UserData part = ReadBack(pdus[n]);
        Require(part.part.has_value() == (pdus.size() > 1), "only parts of a split message carry a number");
        // Sequence numbers start at 1, the index at 0.
        Require(!part.part || part.part->sequence == n + 1, "parts are numbered in order");
        joined += part.text;
    }
    Require(joined == text, "the parts join to the text");
    return 0;
}
