/*
 * Converts text to the 7-bit GSM alphabet and back, one septet per byte, without packing. Both
 * directions share two tables: the default alphabet, where a character's index is its code, and a
 * short extension table whose codes follow an escape. Encoding fails as a whole on a character in
 * neither table, while decoding shows something for every input.
 */
#include "messages/Gsm7.h"

#include <algorithm>
#include <array>

namespace {

// The default alphabet by septet. The escape's place holds a no-break space, never looked up.
constexpr std::array<char32_t, 128> kDefaultAlphabet = {
    U'@', U'£', U'$', U'¥', U'è', U'é', U'ù', U'ì',  U'ò', U'Ç', U'\n', U'Ø',      U'ø', U'\r', U'Å', U'å',
    U'Δ', U'_', U'Φ', U'Γ', U'Λ', U'Ω', U'Π', U'Ψ',  U'Σ', U'Θ', U'Ξ',  U'\u00A0', U'Æ', U'æ',  U'ß', U'É',
    U' ', U'!', U'"', U'#', U'¤', U'%', U'&', U'\'', U'(', U')', U'*',  U'+',      U',', U'-',  U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',  U'8', U'9', U':',  U';',      U'<', U'=',  U'>', U'?',
    U'¡', U'A', U'B', U'C', U'D', U'E', U'F', U'G',  U'H', U'I', U'J',  U'K',      U'L', U'M',  U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  U'X', U'Y', U'Z',  U'Ä',      U'Ö', U'Ñ',  U'Ü', U'§',
    U'¿', U'a', U'b', U'c', U'd', U'e', U'f', U'g',  U'h', U'i', U'j',  U'k',      U'l', U'm',  U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',  U'x', U'y', U'z',  U'ä',      U'ö', U'ñ',  U'ü', U'à',
};

// The code counts only after an escape: 0x65 alone is 'e', but escape and 0x65 is the euro sign.
struct Extension {
    std::uint8_t code;
    char32_t character;
};

constexpr Extension kExtensionTable[] = {
    {0x0A, U'\f'}, {0x14, U'^'}, {0x28, U'{'}, {0x29, U'}'}, {0x2F, U'\\'},
    {0x3C, U'['},  {0x3D, U'~'}, {0x3E, U']'}, {0x40, U'|'}, {0x65, U'€'},
};

std::optional<std::uint8_t> DefaultCode(char32_t c) {
    const auto* found = std::find(kDefaultAlphabet.begin(), kDefaultAlphabet.end(), c);
    // A no-break space in the text would match the placeholder at the escape's index; sent as that
    // code, it would change the meaning of the septet after it.
    if (found == kDefaultAlphabet.end() || found - kDefaultAlphabet.begin() == kGsm7Escape) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(found - kDefaultAlphabet.begin());
}

const Extension* ByCharacter(char32_t c) {
    for (const Extension& extension : kExtensionTable) {
        if (extension.character == c) {
            return &extension;
        }
    }
    return nullptr;
}

const Extension* ByCode(std::uint8_t code) {
    for (const Extension& extension : kExtensionTable) {
        if (extension.code == code) {
            return &extension;
        }
    }
    return nullptr;
}

}  // namespace

// The result can be longer than the text: "a€" becomes 0x61, escape, 0x65, so length limits must
// be counted in septets. Empty text gives an empty result, not a failure.
std::optional<Septets> Gsm7FromText(std::wstring_view text) {
    Septets septets;
    septets.reserve(text.size());
    for (const wchar_t c : text) {
        const auto character = static_cast<char32_t>(c);
        if (const std::optional<std::uint8_t> code = DefaultCode(character)) {
            septets.push_back(*code);
        } else if (const Extension* extension = ByCharacter(character)) {
            septets.push_back(kGsm7Escape);
            septets.push_back(extension->code);
        } else {
            return std::nullopt;
        }
    }
    return septets;
}

std::wstring TextFromGsm7(std::span<const std::uint8_t> septets) {
    std::wstring text;
    text.reserve(septets.size());
    for (std::size_t i = 0; i < septets.size(); ++i) {
        // The mask drops the eighth bit, which keeps the index within the 128 entries.
        const std::uint8_t septet = septets[i] & 0x7F;
        if (septet != kGsm7Escape) {
            text.push_back(static_cast<wchar_t>(kDefaultAlphabet[septet]));
            continue;
        }
        // An escape in last place has no code after it to read, so it becomes a blank.
        if (i + 1 == septets.size()) {
            text.push_back(L' ');
            break;
        }
        // Advancing i here consumes the code, so it is not shown again as a character of its own.
        // A code without an extension falls back to the default alphabet: escape and 0x41 show
        // 'A'.
        const std::uint8_t code = septets[++i] & 0x7F;
        const Extension* extension = ByCode(code);
        // A second escape would lead to a further table no receiver knows: a blank, as for a lone one.
        const char32_t shown = extension != nullptr  ? extension->character
                               : code == kGsm7Escape ? U' '
                                                     : kDefaultAlphabet[code];
        text.push_back(static_cast<wchar_t>(shown));
    }
    return text;
}
