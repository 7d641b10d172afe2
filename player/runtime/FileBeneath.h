#pragma once

// Whole files read and written in a folder reached beneath the push area: what is read must be a
// plain file (a link, pipe or device at the name is not opened), and a file is replaced through a
// new file renamed over the name, so a link planted there is replaced, not written through, and
// readers never see half a file.

#include "player/runtime/FolderBeneath.h"

#include <cstddef>
#include <string>

// What writing came to: a push answer's result (0 written, 3 not opened, 4 not written) and its
// error number.
struct WriteOutcome {
    int result;
    int error;
};

// Writes the content to fd and flushes it to disk; closes fd. A short write is a failure: the
// file on disk would not be what was sent.
WriteOutcome writeAndClose(int fd, const std::string& content);

// The new file is written, flushed to disk, then renamed over the folder's leaf.
WriteOutcome replaceFile(const FolderBeneath& folder, const std::string& content);

// The leaf's whole content when it is a plain file of at most maxSize bytes; otherwise false
// with the reason in error (EFBIG past the size, EACCES for an entry that is not a plain file).
bool readPlainFile(const FolderBeneath& folder, size_t maxSize, std::string& content, int& error);
