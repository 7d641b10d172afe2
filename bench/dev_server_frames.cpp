// The frames a development tool's heaviest requests cost the game, against doing the same work
// at once, in one run: a "remove" of 1100 names 440 folders deep worked on a slice a frame vs
// the whole removal in one call, and the frame that saves a file-info map at its bound on its
// schedule (written off the main thread) or answers "getfileinfo" with it vs writing the map out
// on the main thread. Prints each ratio; `bench_dev_server_frames [rounds]`.
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "player/runtime/ConsoleCommand.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/RuntimeCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()>& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Makes the 1100 files and answers the request removing them.
std::string plantedRemoval(const std::string& area) {
    std::string deep;
    for (int i = 0; i < 440; ++i) {
        deep += "d/";
        mkdir((area + deep).c_str(), 0755);
    }
    const int folderFd = open((area + deep).c_str(), O_RDONLY | O_DIRECTORY);
    std::string request = R"({"cmd":"remove","files":[)";
    for (int i = 0; i < 1100; ++i) {
        const std::string leaf = "f" + std::to_string(i);
        ::close(openat(folderFd, leaf.c_str(), O_WRONLY | O_CREAT, 0644));
        request += (i ? ",\"" : "\"") + deep + leaf + "\"";
    }
    ::close(folderFd);
    return request + "]}";
}

// The longest frame of the removal worked as the console works it, a share a frame.
double longestRemovalFrame(const std::string& area) {
    RuntimeRequest request;
    request.parse(plantedRemoval(area));
    double longest = 0;
    bool done = false;
    while (!done)
        longest = std::max(
            longest, millisecondsOf([&] { done = request.proceed(Clock::now() + ConsoleCommand::kWorkPerFrame); }));
    return longest;
}

double wholeRemoval(const std::string& area) {
    RuntimeRequest request;
    request.parse(plantedRemoval(area));
    return millisecondsOf([&] { request.proceed(Clock::time_point::max()); });
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// 750 bytes of folders after start.
std::string longName(const std::string& start) {
    std::string name = start;
    for (int i = 0; i < 15; ++i)
        name += "/" + std::string(49, 'n');
    return name;
}

void fillFileInfo(FileServer* server) {
    for (int i = 0; server->setFileTime(longName(std::to_string(i)), 1700000000); ++i) {
    }
}

// The frame whose timer saves the map once it changed; returns once the save is on disk, so the
// next round's timer finds no save still writing.
double scheduledSaveFrame(FileServer* server, const std::string& area, int round) {
    const std::string time = std::to_string(1700000001 + round);
    server->setFileTime(longName("0"), std::stoull(time));
    const double frame = millisecondsOf([] { cocos2d::Director::getInstance()->getScheduler()->update(5.0f); });
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
    while (readFile(area + "fileinfo_debug.json").find(time) == std::string::npos && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return frame;
}

size_t replied = 0;

double getFileInfoFrame() {
    RuntimeRequest request;
    request.parse(R"({"cmd":"getfileinfo"})");
    return millisecondsOf([&] {
        request.proceed(Clock::time_point::max());
        replied = request.replyText().size();
    });
}

void printRatio(const char* what, double measured, double base) {
    std::printf("%s: %.1f ms, %.3fx the work done at once (%.1f ms)\n", what, measured, measured / base, base);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char pattern[] = "/tmp/zant-bench-devserver-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    cocos2d::FileUtils::getInstance()->setWritablePath(std::string(pattern) + "/");
    FileServer* server = FileServer::getInstance();
    const std::string area = server->getWritePath();
    mkdir(area.c_str(), 0755);
    server->loadFileInfo();

    std::vector<double> sliced, whole, saved, answered, written;
    for (int round = 0; round < rounds; ++round) {
        sliced.push_back(longestRemovalFrame(area));
        whole.push_back(wholeRemoval(area));
    }
    fillFileInfo(server);
    for (int round = 0; round < rounds; ++round) {
        saved.push_back(scheduledSaveFrame(server, area, round));
        answered.push_back(getFileInfoFrame());
        written.push_back(millisecondsOf([&] { server->saveFileInfo(); }));
    }
    printRatio("remove, 1100 names 440 folders deep: the longest frame", median(sliced), median(whole));
    printRatio("file-info map at its bound: the frame saving it", median(saved), median(written));
    printRatio("file-info map at its bound: the frame answering getfileinfo", median(answered), median(written));
    std::printf("(a reply of %zu bytes)\n", replied);
    FileServer::destroyInstance();
    std::filesystem::remove_all(pattern);
    return 0;
}
