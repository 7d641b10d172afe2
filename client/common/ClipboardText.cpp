/*
 * Reads and writes clipboard text through os::systemClipboard(), retrying each operation while it
 * reports Busy. Reading converts the clipboard's UTF-8 into bounded UTF-16, and the UTF-8 reader
 * is a thin layer over it.
 */
#include "client/common/ClipboardText.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "client/common/Utf16Text.h"
#include "os/clipboard/Clipboard.h"

namespace zant {

namespace {

constexpr int kAttempts = 5;
constexpr std::chrono::milliseconds kPause(15);
constexpr std::size_t kMaxUnits = 65536;

// Runs one clipboard operation until it is not busy, at most kAttempts times.
template <class Operation>
os::ClipboardAttempt withRetries(Operation operation) {
    // Starting at Busy means a loop that never ran reports Busy. A sleep follows every Busy
    // attempt, the last one included, so a clipboard that stays busy costs five pauses, 75 ms.
    os::ClipboardAttempt result = os::ClipboardAttempt::Busy;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        result = operation(*os::systemClipboard());
        if (result != os::ClipboardAttempt::Busy)
            break;
        std::this_thread::sleep_for(kPause);
    }
    return result;
}

} // namespace

bool readClipboardText(std::u16string& text) {
    // Cleared first, so a failed read leaves the caller's text empty.
    text.clear();
    std::string utf8;
    const auto result = withRetries([&](os::Clipboard& clipboard) { return clipboard.readText(utf8); });
    if (result != os::ClipboardAttempt::Done)
        return false;
    std::u16string units = utf8ToUtf16(utf8);
    const std::size_t zero = units.find(u'\0');
    // zero is npos when there is no zero unit, so only the size and 65536 decide. For "ab\0c",
    // zero is 2 and "ab" is kept.
    units.resize(std::min({units.size(), zero, kMaxUnits}));
    text.swap(units);
    return true;
}

std::string readClipboardUtf8() {
    std::u16string text;
    if (!readClipboardText(text) || text.empty())
        return std::string();
    return utf16ToUtf8(text);
}

bool writeClipboardText(const std::string& utf8) {
    return withRetries([&](os::Clipboard& clipboard) { return clipboard.writeText(utf8); }) ==
           os::ClipboardAttempt::Done;
}

} // namespace zant
