#pragma once

// A development tool's side of the file-push protocol for tests that only need whole files
// pushed: one part per file, plain content, and the answer read back from the connection.

#include "player/runtime/FileSendMessages.pb.h"
#include "tests/player/loopback_client.h"

#include <string>

namespace playertest {

inline std::string little16(size_t value) {
    return std::string{static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

// "RuntimeSend:", protocol 1, the header's length, the header, then the content.
inline std::string wholeFileFrame(const std::string& path, const std::string& content) {
    runtime::FileSendProtos header;
    header.set_file_path(path);
    header.set_part_index(1);
    header.set_part_count(1);
    header.set_data_size(content.size());
    header.set_compression(runtime::FileSendProtos::NO_COMPRESS);
    const std::string bytes = header.SerializeAsString();
    return "RuntimeSend:" + little16(1) + little16(bytes.size()) + bytes + content;
}

// Pushes the file and waits (bounded) for its answer; the answer's result, or -1 when the
// answer cannot be read.
inline int pushWholeFile(LoopbackClient& client, const std::string& path, const std::string& content) {
    client.send(wholeFileFrame(path, content));
    const std::string head = client.receiveExactly(16);
    const size_t length = static_cast<unsigned char>(head[14]) | (static_cast<unsigned char>(head[15]) << 8);
    runtime::FileSendComplete answer;
    if (head.compare(0, 12, "RuntimeSend:") != 0 || !answer.ParseFromString(client.receiveExactly(length)) ||
        answer.file_path() != path)
        return -1;
    return answer.result();
}

} // namespace playertest
