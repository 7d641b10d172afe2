// The file-push server over real TCP on 127.0.0.1: parts, compression, answers, the skip rules
// after failures, hostile names and sizes, and the file-info map on disk.

#include "player/runtime/FileServer.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "player/runtime/FileSendMessages.pb.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/RandomBytes.h"
#include "tests/kit/TestFiles.h"
#include "tests/player/loopback_client.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using playertest::LoopbackClient;
using runtime::FileSendComplete;
using runtime::FileSendProtos;

struct PartSpec {
    std::string path;
    int index = 1;
    int count = 1;
    std::string content;
    bool zlib = false;
    uint64_t plainSize = 0;
    uint64_t fileTime = 0;
    uint64_t dataSize = UINT64_MAX; // the content's size unless given
};

std::string little16(size_t value) {
    return std::string{static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

std::string frameOf(const std::string& header) {
    return "RuntimeSend:" + little16(1) + little16(header.size()) + header;
}

std::string partFrame(const PartSpec& spec) {
    FileSendProtos header;
    header.set_file_path(spec.path);
    header.set_part_index(spec.index);
    header.set_part_count(spec.count);
    header.set_data_size(spec.dataSize == UINT64_MAX ? spec.content.size() : spec.dataSize);
    header.set_compression(spec.zlib ? FileSendProtos::ZIP : FileSendProtos::NO_COMPRESS);
    header.set_file_time(spec.fileTime);
    if (spec.zlib)
        header.set_plain_size(spec.plainSize);
    return frameOf(header.SerializeAsString()) + spec.content;
}

std::string compressed(const std::string& plain) {
    uLongf size = compressBound(plain.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
    out.resize(size);
    return out;
}

FileSendComplete readAnswer(LoopbackClient& client, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const std::string head = client.receiveExactly(16, limit);
    EXPECT_EQ(head.substr(0, 12), "RuntimeSend:");
    EXPECT_EQ(head.substr(12, 2), little16(2));
    const size_t length = static_cast<unsigned char>(head[14]) | (static_cast<unsigned char>(head[15]) << 8);
    FileSendComplete answer;
    EXPECT_TRUE(answer.ParseFromString(client.receiveExactly(length)));
    return answer;
}

class FilePushServer : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::FileUtils::getInstance()->setWritablePath(folder.path());
        ASSERT_TRUE(FileServer::getInstance()->listen(0));
        client = std::make_unique<LoopbackClient>(FileServer::getInstance()->getListenPort());
    }
    void TearDown() override {
        client.reset();
        FileServer::destroyInstance();
        cocos2d::FileUtils::getInstance()->setWritablePath("");
    }

    std::string pushed(const std::string& name) const { return testkit::readFile(pushArea() + name); }
    std::string pushArea() const { return folder.path() + "debugruntime/"; }
    void expectAnswer(const std::string& path, int result, int error) {
        const FileSendComplete answer = readAnswer(*client);
        EXPECT_EQ(answer.file_path(), path);
        EXPECT_EQ(answer.result(), result);
        EXPECT_EQ(answer.error_number(), error);
    }

    testkit::LogCapture log;
    testkit::TempFolder folder{"zant-push"};
    std::unique_ptr<LoopbackClient> client;
};

TEST_F(FilePushServer, OnePartIsWrittenAnsweredAndRecorded) {
    const std::string content = testkit::randomBytes(300000, 1);
    client->send(partFrame({"src/app/main.lua", 1, 1, content, false, 0, 1234567}));
    expectAnswer("src/app/main.lua", 0, 0);
    EXPECT_EQ(pushed("src/app/main.lua"), content);
    EXPECT_EQ(FileServer::getInstance()->getFileInfoText(), R"({"src/app/main.lua":"1234567"})");
    EXPECT_EQ(FileServer::getInstance()->getTransferName(), "src/app/main.lua");
    // Logged once the answer is sent: it may have arrived first.
    EXPECT_TRUE(
        testkit::FrameStepper().stepUntil([&] { return log.contains("responseFile:src/app/main.lua,result:0"); }));
}

// Only the first part is answered; the next answer on the connection is another file's.
TEST_F(FilePushServer, ThreePartsMakeOneFileAndOneAnswer) {
    const std::string pieces[] = {testkit::randomBytes(2 << 20, 2), "middle", testkit::randomBytes(1000, 3)};
    for (int index = 1; index <= 3; ++index)
        client->send(partFrame({"big.bin", index, 3, pieces[index - 1]}));
    client->send(partFrame({"after.txt", 1, 1, "x"}));
    expectAnswer("big.bin", 0, 0);
    expectAnswer("after.txt", 0, 0);
    EXPECT_EQ(pushed("big.bin"), pieces[0] + pieces[1] + pieces[2]);
}

TEST_F(FilePushServer, ZlibContentIsUncompressed) {
    const std::string plain = std::string(100000, 'a') + testkit::randomBytes(5000, 4);
    client->send(partFrame({"res/data.json", 1, 1, compressed(plain), true, plain.size()}));
    expectAnswer("res/data.json", 0, 0);
    EXPECT_EQ(pushed("res/data.json"), plain);
}

// A part that does not decompress is answered with 2 and zlib's code; the rest of that file is
// dropped until its next first part.
TEST_F(FilePushServer, BadZlibIsAnsweredAndTheFilesLaterPartsDropped) {
    client->send(partFrame({"broken.bin", 1, 2, "not zlib at all", true, 100}));
    client->send(partFrame({"broken.bin", 2, 2, "tail"}));
    client->send(partFrame({"fine.txt", 1, 1, "ok"}));
    expectAnswer("broken.bin", 2, Z_DATA_ERROR);
    expectAnswer("fine.txt", 0, 0);
    EXPECT_NE(access((pushArea() + "broken.bin").c_str(), F_OK), 0);
    client->send(partFrame({"broken.bin", 1, 1, compressed("again"), true, 5}));
    expectAnswer("broken.bin", 0, 0);
    EXPECT_EQ(pushed("broken.bin"), "again");
}

TEST_F(FilePushServer, SizeZeroMakesAnEmptyFile) {
    testkit::writeFileAtomically(folder.path() + "old.txt", "x");
    client->send(partFrame({"empty.txt", 1, 1, ""}));
    expectAnswer("empty.txt", 0, 0);
    struct stat info {};
    ASSERT_EQ(stat((pushArea() + "empty.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
}

// Twelve bytes that are not the frame mark are dropped as a block.
TEST_F(FilePushServer, GarbageBeforeTheFrameIsSkipped) {
    client->send("garbage-byte" + partFrame({"a.txt", 1, 1, "A"}));
    expectAnswer("a.txt", 0, 0);
    EXPECT_EQ(pushed("a.txt"), "A");
}

// Names that leave the push area are refused as files that cannot be opened, as are names the
// file system cannot hold, with the error opening them gives.
TEST_F(FilePushServer, NamesThatCannotBeOpenedAreRefused) {
    const std::string outside = folder.path() + "outside/";
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(pushArea().c_str(), 0755), 0);
    ASSERT_EQ(mkdir((pushArea() + "folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink(outside.c_str(), (pushArea() + "link").c_str()), 0);
    testkit::writeFileAtomically(outside + "kept.txt", "kept");
    ASSERT_EQ(symlink((outside + "kept.txt").c_str(), (pushArea() + "filelink").c_str()), 0);
    const std::pair<std::string, int> names[] = {
        {"../escape.txt", EACCES},
        {"a/../../escape.txt", EACCES},
        {"..", EACCES},
        {"/tmp/escape.txt", EACCES},
        {"a\\..\\escape.txt", EACCES},
        {"link/escape.txt", EACCES},
        {"link/sub/y.txt", EACCES},
        {"filelink", EACCES},
        {std::string(FileServer::kMaxPathLength, 'n'), ENAMETOOLONG},
        {"src/" + std::string(NAME_MAX + 1, 'n'), ENAMETOOLONG},
        {"folder", EISDIR},
    };
    for (const auto& entry : names) {
        SCOPED_TRACE(entry.first);
        client->send(partFrame({entry.first, 1, 1, "hostile"}));
        expectAnswer(entry.first, 3, entry.second);
    }
    EXPECT_NE(access((folder.path() + "escape.txt").c_str(), F_OK), 0);
    EXPECT_NE(access((outside + "escape.txt").c_str(), F_OK), 0);
    EXPECT_NE(access((outside + "sub").c_str(), F_OK), 0); // no folder made through the link either
    EXPECT_EQ(testkit::readFile(outside + "kept.txt"), "kept");
    EXPECT_NE(access("/tmp/escape.txt", F_OK), 0);
}

// Sizes beyond the limits are refused before anything is allocated: a part size loses the
// framing, so the connection ends (and the next one is served); a decompressed size is answered.
TEST_F(FilePushServer, OversizeHeadersAreRefused) {
    client->send(partFrame({"huge.bin", 1, 1, "", true, FileServer::kMaxPlainSize + 1, 0, 10}) + std::string(10, 'z'));
    expectAnswer("huge.bin", 2, Z_MEM_ERROR);

    client->send(partFrame({"huge.bin", 1, 1, "", false, 0, 0, UINT64_MAX - 1}));
    EXPECT_TRUE(client->closedWithin(std::chrono::seconds(5)));

    client = std::make_unique<LoopbackClient>(FileServer::getInstance()->getListenPort());
    client->send(partFrame({std::string(FileServer::kMaxPathLength + 1, 'n'), 1, 1, "x"}));
    EXPECT_TRUE(client->closedWithin(std::chrono::seconds(5)));

    client = std::make_unique<LoopbackClient>(FileServer::getInstance()->getListenPort());
    client->send(frameOf("\x0a\x03"
                         "abc")); // a path and nothing else: required fields missing
    EXPECT_TRUE(client->closedWithin(std::chrono::seconds(5)));

    client = std::make_unique<LoopbackClient>(FileServer::getInstance()->getListenPort());
    client->send(partFrame({"next.txt", 1, 1, "served"}));
    expectAnswer("next.txt", 0, 0);
    EXPECT_NE(access((pushArea() + "huge.bin").c_str(), F_OK), 0);
}

// Many parts that are each answered (they do not decompress, and long names make long answers:
// 5.6 MB in all, more than the sockets' buffers hold), then a part that writes "last.txt".
std::string answeredFlood() {
    std::string parts;
    for (int i = 0; i < 6000; ++i)
        parts += partFrame({std::to_string(i) + std::string(890, 'n'), 1, 1, "not zlib", true, 16});
    return parts + partFrame({"last.txt", 1, 1, "read all before it"});
}

// A peer pushes a flood of answered parts, half-closes and never reads: the response thread is
// stuck in a send to it, and stop() still returns at once.
TEST_F(FilePushServer, StopDoesNotWaitForAPeerThatDoesNotRead) {
    client = std::make_unique<LoopbackClient>(FileServer::getInstance()->getListenPort(), 4096);
    ASSERT_TRUE(client->sendAll(answeredFlood()));
    ::shutdown(client->fd(), SHUT_WR);
    // Everything was read once the last part is written, and answers fill the peer's buffer.
    EXPECT_TRUE(testkit::FrameStepper().stepUntil(
        [&] { return access((pushArea() + "last.txt").c_str(), F_OK) == 0 && client->unread() > 0; },
        std::chrono::seconds(20)));
    // A stop that waited for the peer would wait until the peer reads, 10 s in: the bound is far
    // from that and from a stop on a busy machine.
    const std::chrono::seconds drainedAfter(10);
    playertest::DrainAfter drain(client->fd(), drainedAfter);
    const auto start = std::chrono::steady_clock::now();
    FileServer::getInstance()->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, drainedAfter / 2);
}

// The same peer, left alone: once an answer has waited the reply time limit for it, its
// connection ends, and the next peer is answered.
TEST_F(FilePushServer, APeerThatDoesNotReadIsCutOffAndTheNextIsAnswered) {
    const std::chrono::milliseconds replyLimit(FileServer::kReplyTimeoutMs);
    client = std::make_unique<LoopbackClient>(FileServer::getInstance()->getListenPort(), 4096);
    ASSERT_TRUE(client->sendAll(answeredFlood()));
    ::shutdown(client->fd(), SHUT_WR);
    // A response thread held for good would answer the next peer only once this one reads.
    playertest::DrainAfter drain(client->fd(), replyLimit + std::chrono::seconds(15));
    LoopbackClient next(FileServer::getInstance()->getListenPort());
    next.send(partFrame({"next.txt", 1, 1, "answered"}));
    const FileSendComplete answer = readAnswer(next, replyLimit + std::chrono::seconds(10));
    EXPECT_EQ(answer.file_path(), "next.txt");
    EXPECT_EQ(answer.result(), 0);
    EXPECT_TRUE(client->closedWithin(std::chrono::seconds(5)));
}

// While the write thread is held up (here in logging that a folder with too long a name cannot
// be made, a line the test keeps waiting), received parts wait up to the bound and no further:
// the receive thread stops reading. Once the line is let go, everything is written.
TEST_F(FilePushServer, BytesWaitingToBeWrittenAreBounded) {
    std::mutex heldMutex;
    std::condition_variable heldChanged;
    bool released = false;
    // The capture's sink, taken out for a moment (nothing logs before the first push).
    const cocos2d::LogSink captured = cocos2d::setLogSink(nullptr);
    cocos2d::setLogSink([&, captured](const std::string& line) {
        captured(line);
        std::unique_lock<std::mutex> lock(heldMutex);
        if (line.find("mkdir error") != std::string::npos)
            heldChanged.wait(lock, [&] { return released; });
    });
    const auto release = [&] {
        {
            std::lock_guard<std::mutex> lock(heldMutex);
            released = true;
        }
        heldChanged.notify_all();
    };
    // The write thread is let go, and has ended, whatever happens below.
    const std::shared_ptr<void> releaseAtEnd(nullptr, [&](void*) {
        release();
        client.reset();
        FileServer::destroyInstance();
        cocos2d::setLogSink(captured);
    });
    const std::string held = std::string(NAME_MAX + 1, 'd') + "/held.txt";
    client->send(partFrame({held, 1, 1, "x"}));
    const std::string plain = std::string(4 << 20, 'p') + testkit::randomBytes(1000, 5);
    const std::string packed = compressed(plain);
    for (int i = 0; i < 8; ++i)
        client->send(partFrame({"big" + std::to_string(i), 1, 1, packed, true, plain.size()}));
    EXPECT_TRUE(testkit::FrameStepper().stepUntil([&] { return log.contains("receiving waits for them"); },
                                                  std::chrono::seconds(20)));
    EXPECT_TRUE(log.contains("mkdir error"));
    EXPECT_LE(FileServer::getInstance()->getQueuedBytes(), FileServer::kMaxQueuedBytes);
    EXPECT_GE(FileServer::getInstance()->getQueuedBytes(), 3 * plain.size());

    release();
    expectAnswer(held, 3, ENAMETOOLONG);
    for (int i = 0; i < 8; ++i)
        expectAnswer("big" + std::to_string(i), 0, 0);
    EXPECT_EQ(pushed("big7"), plain);
    // The count drops just after the last answer is queued.
    EXPECT_TRUE(testkit::FrameStepper().stepUntil([] { return FileServer::getInstance()->getQueuedBytes() == 0; }));
}

TEST_F(FilePushServer, AClosingPeerEndsTheConnectionQuietly) {
    client->send("RuntimeSe");
    client.reset();
    client = std::make_unique<LoopbackClient>(FileServer::getInstance()->getListenPort());
    client->send(partFrame({"b.txt", 1, 1, "B"}));
    expectAnswer("b.txt", 0, 0);
}

class FilePushFileInfo : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::FileUtils::getInstance()->setWritablePath(folder.path());
        ASSERT_EQ(mkdir((folder.path() + "debugruntime").c_str(), 0755), 0);
    }
    void TearDown() override {
        FileServer::destroyInstance();
        cocos2d::FileUtils::getInstance()->setWritablePath("");
    }

    // The map a tool stored: count names of a mid-sized game, 45 bytes each as text.
    static std::string storedMap(size_t count) {
        std::string text = "{";
        for (size_t i = 0; i < count; ++i)
            text += (i ? ",\"" : "\"") + std::string("res/ui/panels/icon_") + std::to_string(100000 + i) +
                    ".png\":\"1700000000\"";
        return text + "}";
    }
    // The file as a new run finds it: read at start, then a file pushed and the map saved, by the
    // timed save and at once.
    void restartAndPush() {
        FileServer::destroyInstance();
        FileServer::getInstance()->loadFileInfo();
        FileServer::getInstance()->setFileTime("new.lua", 9);
        testkit::FrameStepper(1.0f).step(6);
        FileServer::getInstance()->saveFileInfo();
    }

    testkit::LogCapture log;
    testkit::TempFolder folder{"zant-push-info"};
    const std::string file = folder.path() + "debugruntime/fileinfo_debug.json";
};

TEST_F(FilePushFileInfo, SavedAtomicallyAndRestoredAfterARestart) {
    FileServer::getInstance()->setFileTime("a.lua", 18446744073709551615ull);
    FileServer::getInstance()->setFileTime("a.lua", 7);
    FileServer::getInstance()->setFileTime("b.lua", 8);
    EXPECT_TRUE(FileServer::getInstance()->removeFileInfo("b.lua"));
    EXPECT_FALSE(FileServer::getInstance()->removeFileInfo("b.lua"));
    FileServer::getInstance()->saveFileInfo();
    EXPECT_EQ(testkit::readFile(file), "{\"a.lua\":\"7\"}");
    FileServer::destroyInstance();

    FileServer::getInstance()->loadFileInfo();
    EXPECT_EQ(FileServer::getInstance()->getFileInfoText(), "{\"a.lua\":\"7\"}");
    EXPECT_TRUE(cocos2d::Director::getInstance()->getScheduler()->isScheduled("fileinfo", FileServer::getInstance()));
    FileServer::destroyInstance();

    // A file that is not an object gives an empty map.
    testkit::writeFileAtomically(file, "[1,2]");
    FileServer::getInstance()->loadFileInfo();
    EXPECT_EQ(FileServer::getInstance()->getFileInfoText(), "{}");
}

// The map of a game of 14,000 files (571 KB) is read at start and kept across a change.
TEST_F(FilePushFileInfo, AStoredMapOfAMidSizedGameIsKept) {
    const std::string stored = storedMap(14000);
    ASSERT_GT(stored.size(), 571000u);
    testkit::writeFileAtomically(file, stored);
    restartAndPush();
    EXPECT_EQ(testkit::readFile(file), stored.substr(0, stored.size() - 1) + R"(,"new.lua":"9"})");
}

// A stored map past the bounds (on its text, or on its names) is not read, and no change of the
// run replaces it.
TEST_F(FilePushFileInfo, AStoredMapPastTheBoundsIsLeftAsItWas) {
    const std::string padded = "{" + std::string(FileInfoMap::kMaxBytes, ' ') + R"("a.lua":"1"})";
    const std::string pastNames = storedMap(FileInfoMap::kMaxNames + 1);
    ASSERT_LE(pastNames.size(), FileInfoMap::kMaxBytes);
    for (const std::string* stored : {&padded, &pastNames}) {
        SCOPED_TRACE(stored->size());
        testkit::writeFileAtomically(file, *stored);
        restartAndPush();
        EXPECT_EQ(FileServer::getInstance()->getFileInfoText(), R"({"new.lua":"9"})");
        EXPECT_TRUE(log.contains("fileinfo_debug.json is not read"));
        EXPECT_TRUE(testkit::readFile(file) == *stored);
    }
}

TEST(FilePushNames, SafeNames) {
    const std::pair<const char*, bool> cases[] = {
        {"a.lua", true},   {"src/a/b.lua", true}, {"..a/b..", true}, {"", false},     {"/a", false},
        {"a/../b", false}, {"..", false},         {"a/..", false},   {"a\\b", false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(FileServer::isSafeName(entry.first), entry.second) << entry.first;
    EXPECT_FALSE(FileServer::isSafeName(std::string("a\0b", 3)));
}

} // namespace
