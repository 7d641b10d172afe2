/*
 * Reduces pasted text to one input line. sanitizeClipboardText skips lines that are empty or blank
 * after cleaning and returns the first other one. readLine turns whitespace into spaces and drops
 * controls and unpaired surrogates. trimmedAndCut strips the outer spaces and caps the line at 256
 * UTF-16 units.
 */
#include "client/text-input/ClipboardLine.h"

namespace zant {

namespace {

const std::size_t kMaxLineUnits = 256;

bool inRange(char16_t unit, char16_t first, char16_t last) {
    return unit >= first && unit <= last;
}

bool isLineBreak(char16_t unit) {
    // 0x000A to 0x000D covers line feed, vertical tab, form feed and carriage return.
    return inRange(unit, 0x000A, 0x000D) || unit == 0x0085 || unit == 0x2028 || unit == 0x2029;
}

bool isHighSurrogate(char16_t unit) {
    return inRange(unit, 0xD800, 0xDBFF);
}

bool isLowSurrogate(char16_t unit) {
    return inRange(unit, 0xDC00, 0xDFFF);
}

bool isInputWhitespace(char16_t unit) {
    return unit == 0x0009 || unit == 0x0020 || unit == 0x00A0 || inRange(unit, 0x2000, 0x200A) || unit == 0x202F ||
           unit == 0x205F || unit == 0x3000;
}

bool isDroppedControl(char16_t unit) {
    return inRange(unit, 0x0000, 0x001F) || inRange(unit, 0x007F, 0x009F) || unit == 0x00AD ||
           inRange(unit, 0x200B, 0x200F) || inRange(unit, 0x202A, 0x202E) || inRange(unit, 0x2060, 0x206F) ||
           unit == 0xFEFF;
}

// Cleans the units of one line, from `at` up to the next line break, and moves `at` there.
std::u16string readLine(const std::u16string& text, std::size_t& at) {
    std::u16string line;
    while (at < text.size() && !isLineBreak(text[at])) {
        const char16_t unit = text[at++];
        // A high surrogate is kept only with the low surrogate after it. On its own it is dropped,
        // as is a lone low surrogate.
        if (isHighSurrogate(unit)) {
            if (at < text.size() && isLowSurrogate(text[at])) {
                line += unit;
                line += text[at++];
            }
        } else if (isLowSurrogate(unit) || (isDroppedControl(unit) && !isInputWhitespace(unit))) {
            continue;
        } else {
            line += isInputWhitespace(unit) ? u' ' : unit;
        }
    }
    return line;
}

std::u16string trimmedAndCut(const std::u16string& line) {
    const std::size_t first = line.find_first_not_of(u' ');
    const std::size_t last = line.find_last_not_of(u' ');
    // Only called on lines holding a non-space unit, so `first` is never npos. Example: u"  hi "
    // keeps u"hi".
    std::u16string kept = line.substr(first, last - first + 1);
    if (kept.size() > kMaxLineUnits) {
        kept.resize(kMaxLineUnits);
        // A cut between the halves of a pair would leave a lone high surrogate, so that unit goes
        // too.
        if (isHighSurrogate(kept.back()))
            kept.pop_back();
    }
    return kept;
}

} // namespace

std::u16string sanitizeClipboardText(const std::u16string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::u16string line = readLine(text, at);
        while (at < text.size() && isLineBreak(text[at]))
            ++at;
        if (line.find_first_not_of(u' ') != std::u16string::npos)
            return trimmedAndCut(line);
    }
    return std::u16string();
}

} // namespace zant
