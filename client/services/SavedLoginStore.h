#pragma once

// The saved login ("method", "tg_rt", "gg_rt" and whatever other keys the file holds), kept
// as one protected string in "zant_login.txt" in the engine's writable path. Nothing is cached:
// every operation reads the file, and every change rewrites it whole.
//
// The file is replaced atomically (temporary file in the same folder, flushed, renamed) with
// mode 0600, and every operation holds an exclusive lock on "zant_login.txt.lock" beside it, so
// two game processes of the same user take turns instead of losing each other's changes.
// A change whose protection fails (the key cannot be used) leaves the file empty: the saved
// login is never kept in plain text. A file that does not begin with the
// protected prefix is read as legacy plain text and rewritten protected on that read.

#include <string>

#include "client/services/SavedLoginText.h"

namespace zant {

class SavedLoginStore {
public:
    static const char* const kFileName;

    // "" when the key is absent or the file cannot be read.
    static std::string get(const std::string& key);
    // Adds or replaces the key (an empty value is kept as an empty value) and saves. A key with
    // "=" or a line break, or a value with a line break, is refused and logged (never the
    // value); the file stays as it was.
    static void set(const std::string& key, const std::string& value);

    // The whole map; empty when the file is missing or cannot be unprotected.
    static SavedLoginMap load();
    // Replaces the file with the protected form of `entries`; false when an entry is refused as
    // by `set` or writing fails (the old file kept), or protection fails (the file emptied).
    static bool save(const SavedLoginMap& entries);

    // Writable path + "zant_login.txt".
    static std::string savedLoginPath();
};

} // namespace zant
