/*
 * Encodes a message to send as one PDU or as several numbered parts. EncodeSubmit checks the
 * request, PiecesOf picks the alphabet and cuts the text, and Assemble wraps each piece in its
 * header fields. The cutting and the header depend on each other: a piece is packed and its length
 * counted for a 6-octet part header exactly when EncodeSubmit will add one. Changing the size of
 * PartHeader means changing the room, the fill bit and the lengths here as well.
 */
#include "messages/SmsSubmit.h"

#include "messages/DataCoding.h"
#include "messages/Gsm7.h"
#include "messages/Hex.h"
#include "messages/SeptetPacking.h"
#include "messages/SmsAddress.h"
#include "messages/Ucs2.h"
#include "messages/UserData.h"

namespace {

// SMS-SUBMIT with a relative validity period; the header indicator is added for parts.
constexpr std::uint8_t kSubmitRelativeValidity = 0x11;
// In a relative validity period, values from 168 to 196 count days as the value less 166: 170 -
// 166 = 4.
constexpr std::uint8_t kFourDays = 0xAA;
// One message's room, and a part's once its 6-octet header is in.
constexpr std::size_t kSeptetsAlone = 160;
// User data holds 140 octets, or 160 septets. The header's 48 bits use up 7 septets, leaving 153.
constexpr std::size_t kSeptetsPerPart = 153;
constexpr std::size_t kUcs2UnitsAlone = 70;
// 140 - 6 = 134 octets, which is 67 units of two octets.
constexpr std::size_t kUcs2UnitsPerPart = 67;
// The part header gives the total in a single octet.
constexpr std::size_t kMaxParts = 255;

struct Piece {
    Octets data;          // packed text, after the header
    // Counted in septets for 7-bit text but in octets for UCS2.
    std::uint8_t length;  // the user data length field, header included
};

// 7-bit pieces, never cutting an escape from its code.
std::vector<Piece> SeptetPieces(const Septets& septets, bool split) {
    std::vector<Piece> pieces;
    const std::size_t room = split ? kSeptetsPerPart : kSeptetsAlone;
    for (std::size_t at = 0; at < septets.size();) {
        std::size_t take = std::min(room, septets.size() - at);
        // With 161 septets the pieces are 153 and 8; if the 153rd is an escape, they are 152 and
        // 9. The escape moves to the next piece together with its code.
        if (at + take < septets.size() && septets[at + take - 1] == kGsm7Escape) {
            --take;
        }
        const std::span<const std::uint8_t> chunk(septets.data() + at, take);
        // After the 6-octet header one fill bit starts the text on the eighth septet.
        pieces.push_back(
            {PackSeptets(chunk, split ? 1 : 0), static_cast<std::uint8_t>(take + (split ? 7 : 0))});
        at += take;
    }
    return pieces;
}

// UCS2 pieces, never cutting a surrogate pair.
std::vector<Piece> Ucs2Pieces(std::wstring_view text, bool split) {
    std::vector<Piece> pieces;
    const std::size_t room = split ? kUcs2UnitsPerPart : kUcs2UnitsAlone;
    std::wstring_view rest = text;
    while (!rest.empty()) {
        std::size_t count = 0;
        std::size_t units = 0;
        // A character of two units that would bring the count from 66 to 68 waits for the next
        // piece. The room always holds at least one character, so each round makes progress.
        while (count < rest.size() && units + Ucs2Units(rest.substr(count, 1)) <= room) {
            units += Ucs2Units(rest.substr(count, 1));
            ++count;
        }
        const Octets data = Ucs2FromText(rest.substr(0, count));
        pieces.push_back({data, static_cast<std::uint8_t>(data.size() + (split ? 6 : 0))});
        rest.remove_prefix(count);
    }
    return pieces;
}

std::vector<Piece> PiecesOf(std::wstring_view text, Alphabet& alphabet) {
    if (const std::optional<Septets> septets = Gsm7FromText(text)) {
        alphabet = Alphabet::Gsm7;
        // Judged by septets and not by characters, since a character of the extension takes two:
        // the escape and its code.
        return SeptetPieces(*septets, septets->size() > kSeptetsAlone);
    }
    alphabet = Alphabet::Ucs2;
    return Ucs2Pieces(text, Ucs2Units(text) > kUcs2UnitsAlone);
}

SubmitPdu Assemble(const SubmitRequest& request, Alphabet alphabet, const Piece& piece,
                   std::optional<MessagePart> part) {
    // The header indicator must be set exactly when PartHeader's octets are put in below, or the
    // receiver would take header for text or text for header.
    Octets tpdu{static_cast<std::uint8_t>(kSubmitRelativeValidity | (part ? kUserDataHeaderIndicator : 0)),
                0};
    const Octets destination = DestinationField(request.recipient);
    tpdu.insert(tpdu.end(), destination.begin(), destination.end());
    // In order: protocol identifier, data coding, validity period, user data length. The length
    // already counts the header that follows.
    tpdu.insert(tpdu.end(), {0, SmsDcsFor(alphabet), kFourDays, piece.length});
    if (part) {
        const Octets header = PartHeader(*part);
        tpdu.insert(tpdu.end(), header.begin(), header.end());
    }
    tpdu.insert(tpdu.end(), piece.data.begin(), piece.data.end());
    Octets whole = ServiceCentreField(request.serviceCentre);
    whole.insert(whole.end(), tpdu.begin(), tpdu.end());
    // The size is taken from the TPDU alone. With an empty service centre the hex has 2 * (size +
    // 1) digits, the extra octet being the 0 in front.
    return {HexFromOctets(whole), tpdu.size()};
}

}  // namespace

std::wstring SubmitFaultText(SubmitFault fault) {
    switch (fault) {
        case SubmitFault::None:
            return L"";
        case SubmitFault::BadRecipient:
            return L"The recipient must be a phone number: digits, with an optional + in front.";
        case SubmitFault::BadServiceCentre:
            return L"The service centre must be a phone number: digits, with an optional + in front.";
        case SubmitFault::Empty:
            return L"The message is empty.";
        case SubmitFault::TooLong:
            return L"The message is too long to send.";
    }
    return L"";
}

std::vector<SubmitPdu> EncodeSubmit(const SubmitRequest& request, SubmitFault& fault) {
    // Always written, so a fault left from an earlier call is cleared. When several things are
    // wrong, the recipient is named first.
    fault = !IsDialableNumber(request.recipient) ? SubmitFault::BadRecipient
            : !request.serviceCentre.empty() && !IsDialableNumber(request.serviceCentre)
                ? SubmitFault::BadServiceCentre
            : request.text.empty() ? SubmitFault::Empty
                                   : SubmitFault::None;
    if (fault != SubmitFault::None) {
        return {};
    }
    Alphabet alphabet = Alphabet::Gsm7;
    const std::vector<Piece> pieces = PiecesOf(request.text, alphabet);
    if (pieces.size() > kMaxParts) {
        fault = SubmitFault::TooLong;
        return {};
    }
    std::vector<SubmitPdu> pdus;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        std::optional<MessagePart> part;
        // Agrees with the split chosen in PiecesOf: text beyond one message's room always makes at
        // least two pieces, and text within it makes one.
        if (pieces.size() > 1) {
            part = MessagePart{request.reference, static_cast<unsigned>(pieces.size()),
                               static_cast<unsigned>(n + 1)};
        }
        pdus.push_back(Assemble(request, alphabet, pieces[n], part));
    }
    return pdus;
}
