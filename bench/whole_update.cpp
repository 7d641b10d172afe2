// A whole update of 20 packages of 10 MB from local nginx over HTTPS (download, MD5 check,
// unpack in list order) against the pipeline `aria2c -x8` + `md5sum` + `unzip` on the same
// files, in one run. Prints the time ratio (ours / pipeline), medians of several rounds.
//
//   bench_whole_update [rounds]
#include "client/common/ClientSettings.h"
#include "client/updater/Md5.h"
#include "client/updater/ResUpdater.h"
#include "client/updater/ResUpdaterDelegate.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "os/DebugOutput.h"
#include "tests/kit/ChildProcess.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/ZipBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int kPackages = 20;

// About 10 MB of archive: ten incompressible files (art that is already compressed) and six
// text-like files that deflate about three to one (scripts, layouts).
std::vector<testkit::ZipEntry> packageEntries(int index) {
    std::mt19937 random(static_cast<unsigned>(index));
    std::vector<testkit::ZipEntry> entries;
    for (int i = 0; i < 10; ++i) {
        std::string bytes(800 * 1024, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        entries.push_back({"art/p" + std::to_string(index) + "_" + std::to_string(i) + ".png", bytes});
    }
    for (int i = 0; i < 6; ++i) {
        std::string text(1024 * 1024, '\0');
        for (char& c : text)
            c = static_cast<char>('a' + random() % 8);
        entries.push_back({"src/p" + std::to_string(index) + "_" + std::to_string(i) + ".lua", text});
    }
    return entries;
}

struct Package {
    std::string name;
    std::string md5;
    long long size;
};

class Setup {
public:
    Setup() : server("zant-bench-s"), game("zant-bench-g") {
        std::string list = "{\"sign\":\"bench\",\"xlist\":[";
        for (int i = 0; i < kPackages; ++i) {
            const std::string name = "p" + std::to_string(i) + ".zip";
            testkit::writeZip(server.path() + name, packageEntries(i));
            zant::md5HexOfFile(server.path() + name, true, md5);
            const long long size = static_cast<long long>(testkit::readFile(server.path() + name).size());
            packages.push_back({name, md5, size});
            list += (i ? "," : "") + std::string("[") + std::to_string(i + 2) + ",\"" + name + "\",\"" + md5 + "\"," +
                    std::to_string(size) + "]";
        }
        testkit::writeFileAtomically(server.path() + "list.json", list + "]}");
        game.write("rova/ResSignSn", "bench 1");
        nginx.reset(new testkit::Nginx(server.path()));
    }

    std::string url(const std::string& name) const { return nginx->httpsUrl("/" + name); }

    testkit::TempFolder server;
    testkit::TempFolder game;
    std::vector<Package> packages;
    std::unique_ptr<testkit::Nginx> nginx;

private:
    std::string md5;
};

class Delegate : public zant::ResUpdaterDelegate {
public:
    void onNoUpdate() override { result = "noUpdate"; }
    void onUpdateOk() override { result = "ok"; }
    void onError(int errorId, const std::string& text) override {
        result = "error " + std::to_string(errorId) + " " + text;
    }
    void onProgress(int64_t, int64_t) override {}
    std::string result;
};

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The updater as the client runs it: the frame loop delivers its reports.
double runOurs(const Setup& setup) {
    testkit::TempFolder writable("zant-bench-w");
    auto* files = cocos2d::FileUtils::getInstance();
    files->setWritablePath(writable.path());
    files->setSearchPaths({setup.game.path()});
    Delegate delegate;
    const auto start = Clock::now();
    {
        zant::ResUpdater worker(&delegate, setup.url("list.json"));
        worker.start();
        while (delegate.result.empty() && Clock::now() - start < std::chrono::minutes(5)) {
            cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const double took = seconds(Clock::now() - start);
    if (delegate.result != "ok" || testkit::readFile(writable.path() + "auc/Resources/LocalResSignSn") !=
                                       "bench " + std::to_string(kPackages + 1)) {
        std::fprintf(stderr, "our update did not complete: %s\n", delegate.result.c_str());
        std::exit(1);
    }
    return took;
}

void run(const std::vector<std::string>& argv, const std::string& log) {
    if (testkit::runProgram(argv, log, std::chrono::minutes(5)) != 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", argv[0].c_str(), testkit::readFile(log).c_str());
        std::exit(1);
    }
}

// Download everything, check every digest, then unpack in list order.
double runPipeline(const Setup& setup) {
    testkit::TempFolder work("zant-bench-p");
    std::string urls, digests;
    for (const Package& package : setup.packages) {
        urls += setup.url(package.name) + "\n";
        std::string lower = package.md5;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        digests += lower + "  " + work.path() + "dl/" + package.name + "\n";
    }
    const std::string urlFile = work.write("urls.txt", urls);
    const std::string digestFile = work.write("md5.txt", digests);
    const std::string log = work.path() + "pipeline.log";

    const auto start = Clock::now();
    run({"aria2c", "-x8", "-j8", "--file-allocation=none", "--summary-interval=0", "--console-log-level=warn",
         "--ca-certificate=" + testkit::TestCA::get().caCert, "-d", work.path() + "dl", "-i", urlFile},
        log);
    run({"md5sum", "-c", "--quiet", digestFile}, log);
    for (const Package& package : setup.packages)
        run({"unzip", "-o", "-q", work.path() + "dl/" + package.name, "-d", work.path() + "Resources"}, log);
    return seconds(Clock::now() - start);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    for (const char* program : {"aria2c", "md5sum", "unzip"})
        if (testkit::findProgram(program).empty()) {
            std::printf("%s is not installed: not measured\n", program);
            return 1;
        }
    testkit::TestCA::get().installBundle(); // the updater's CA bundle beside this program
    // The updater's log and debug lines would bury the results.
    cocos2d::setLogSink([](const std::string&) {});
    zant::os::setDebugOutputSink([](const std::string&) {});
    zant::ClientSettings::getInstance()->set("patchServerHost", "patch.zant.invalid");

    std::printf("building %d packages...\n", kPackages);
    Setup setup;
    long long total = 0;
    for (const Package& package : setup.packages)
        total += package.size;
    std::printf("%d packages, %.1f MB in all, from nginx over HTTPS on 127.0.0.1\n", kPackages, total / 1048576.0);

    std::vector<double> ours, pipeline;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(runOurs(setup));
        pipeline.push_back(runPipeline(setup));
        std::printf("round %d: updater %.2f s, aria2c+md5sum+unzip %.2f s\n", round + 1, ours.back(), pipeline.back());
    }
    const double ratio = median(ours) / median(pipeline);
    std::printf(
        "whole update, ours / (aria2c -x8 + md5sum + unzip): %.2fx (target <= 1.00x); medians %.2f s vs %.2f s\n",
        ratio, median(ours), median(pipeline));
    return 0;
}
