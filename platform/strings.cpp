/*
 * Tests, trims, splits and joins text held as UTF-8 bytes. `is_valid_utf8` walks the text one
 * character at a time, and the strip functions cut whole white-space characters off its ends.
 * `strip_left`, `leading` and `without_nul` return views into the caller's text, which must
 * outlive them; the others that give text back return copies.
 */
#include "platform/strings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kestrova {
namespace {

// Each entry is one character's complete byte sequence, and none begins or ends another, so their
// order does not matter.
constexpr auto white_space = std::to_array<std::string_view>({
    " ",      "\t",     "\n",     "\v",     "\f",     "\r",     "\x1c",   "\x1d",   "\x1e",   "\x1f",
    "\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200a", "\u2028", "\u2029", "\u202f", "\u205f", "\u3000",
});

/// The length of the white-space character that `matches` accepts; 0 when it accepts none.
template <class Test>
std::size_t white_space_length(Test matches) {
    const auto found = std::ranges::find_if(white_space, matches);
    return found == white_space.end() ? 0 : found->size();
}

/// The length of the well-formed character at the start of a text that is not empty; 0 when there is none.
std::size_t character_length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return 1;
    // A continuation byte (0x80 to 0xBF) in the lead's place comes out as length 2 here and is
    // refused by the next line.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC0 || lead > 0xF4 || text.size() < length) return 0;

    // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. E2 82
    // AC thus becomes 0x20AC.
    unsigned code = lead & (0x7FU >> length);
    for (const char next : text.substr(1, length - 1)) {
        const auto byte = static_cast<unsigned char>(next);
        if ((byte & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte & 0x3FU);
    }
    // Indexed by length, to refuse a character written in more bytes than it needs: C0 80 decodes
    // to 0, below 0x80.
    constexpr std::array<unsigned, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= smallest[length] && code <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = character_length(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string_view strip_left(std::string_view text) {
    while (const std::size_t length = white_space_length([&](auto space) { return text.starts_with(space); })) {
        text.remove_prefix(length);
    }
    return text;
}

std::string strip(std::string_view text) {
    text = strip_left(text);
    // Comparing whole sequences keeps "à" (C3 A0) intact, though it shares its last byte with the
    // no-break space (C2 A0).
    while (const std::size_t length = white_space_length([&](auto space) { return text.ends_with(space); })) {
        text.remove_suffix(length);
    }
    return std::string(text);
}

std::string lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::string upper(std::string_view text) {
    std::string raised(text);
    for (char& c : raised) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return raised;
}

bool contains(std::string_view text, std::string_view fragment) {
    return text.find(fragment) != text.npos;
}

// When every byte is in the alphabet, the search gives `npos` and `substr` keeps the whole text.
// Bytes are compared singly, so the alphabet must be ASCII.
std::string_view leading(std::string_view text, std::string_view alphabet) {
    return text.substr(0, text.find_first_not_of(alphabet));
}

std::string_view without_nul(std::string_view text) {
    if (text.find('\0') != text.npos) throw std::invalid_argument("embedded null character");
    return text;
}

bool is_digits(std::string_view text) {
    return !text.empty() && leading(text, decimal_digits) == text;
}

// Inserted text is not searched again, and an empty `from` changes nothing.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    return join(split(text, from), to);
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at 0 for ever, so it skips the loop and gives the whole
    // text as one piece. "a,,b" split at "," gives "a", "" and "b".
    for (std::size_t end; !separator.empty() && (end = text.find(separator)) != text.npos;) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string joined;
    for (const std::string& piece : pieces) {
        // Compares addresses, not contents, so that a later piece equal to the first still gets
        // its separator.
        if (&piece != pieces.data()) joined += separator;
        joined += piece;
    }
    return joined;
}

}  // namespace kestrova
