// A whole update as an operator sees it: the real zant-client, headless, on a fresh game folder,
// from its start until the updated entry script runs, against local nginx over HTTPS; and in the
// same run, round after round, the generic tools on the same files: `aria2c -x8 -j8`, then
// `md5sum -c`, then `unzip` of every package in list order. The packages are shaped like a
// game's: eight text files of words (scripts and layouts, which deflate about two to one) and
// eight incompressible files (art that is already compressed) each.
//
// Prints the medians and their ratio (ours / the tools), and where the program's time went in
// its median round: the program's own lines, stamped as they arrive on its output, and nginx's
// log of when each request ended and how long it took (so the first and last byte of each
// package). A package is unpacked when its move into place begins; when the next package was
// downloaded by then, that one is unpacked first, while the disk writes the one before it.
//
//   bench_whole_update [rounds]
#include "client/updater/Md5.h"
#include "tests/kit/ChildProcess.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/ProgramFolder.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/ZipBuilder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The process environment, handed to posix_spawn in runUntilUpdated, so the child sees the
// XDG_DATA_HOME and ZANT_HEADLESS values that run() sets just before it.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Each package holds 8 × 1600 KB of text and 8 × 300 KB of random bytes, 15200 KB before
// compression; the last package also carries src/main.lua.
const int kPackages = 20;
const int kTextFiles = 8;
const size_t kTextBytes = 1600 * 1024;
const int kArtFiles = 8;
const size_t kArtBytes = 300 * 1024;
const int kVocabulary = 5000; // words; deflate then keeps about 47 % of the text
// Only printed beside the measured ratio; the exit status does not depend on it.
const double kTargetRatio = 0.30;
// Upper bound on one program round; when the updated line has not appeared by then, output reading
// stops, the program is killed and run() exits with status 1.
const std::chrono::seconds kProgramBound(120);
// Written both as the list's sign and in the game's ResSignSn, so a finished update leaves "bench
// 21" in LocalResSignSn.
const char* const kSign = "bench";
const char* const kUpdatedLine = "[LUA-print] updated entry script runs";

// The packaged entry script hands over to the one the update brought, as a game does.
const char* const kPackagedMain = R"(
local files = cc.FileUtils:getInstance()
local updated = files:getWritablePath() .. "auc/Resources/"
if files:isFileExist(updated .. "src/main.lua") then
    files:addSearchPath(updated .. "src", true)
    require "main"
else
    release_print("packaged entry script runs")
end
)";

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Takes a copy so the caller's order is kept; for {3, 1, 2, 4} the sorted middle pair 2 and 3
// gives 2.5. The callers always pass at least one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string packageName(int index) {
    return "p" + std::to_string(index) + ".zip";
}

// Seeded by index + 1, so each package differs from the others but is the same on every run; the
// vocabulary uses its own fixed seed, so every package draws from the same 5000 words.
std::vector<testkit::ZipEntry> packageEntries(int index) {
    std::mt19937 random(static_cast<unsigned>(index + 1));
    std::vector<std::string> words(kVocabulary);
    std::mt19937 wordRandom(7);
    for (std::string& word : words) {
        // Words are 2 to 10 letters long.
        word.resize(2 + wordRandom() % 9);
        for (char& c : word)
            c = static_cast<char>('a' + wordRandom() % 26);
    }
    std::vector<testkit::ZipEntry> entries;
    const std::string prefix = "p" + std::to_string(index) + "_";
    for (int i = 0; i < kTextFiles; ++i) {
        std::string text;
        text.reserve(kTextBytes + 16);
        while (text.size() < kTextBytes)
            text += words[random() % kVocabulary] + (random() % 12 ? " " : "\n");
        text.resize(kTextBytes);
        entries.push_back({"res/text/" + prefix + std::to_string(i) + ".txt", text});
    }
    for (int i = 0; i < kArtFiles; ++i) {
        // Every byte comes from the generator, so deflate cannot shrink these entries.
        std::string bytes(kArtBytes, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        entries.push_back({"res/art/" + prefix + std::to_string(i) + ".png", bytes});
    }
    // Only the last package brings the updated entry script; kUpdatedLine + 12 drops its first 12
    // characters, "[LUA-print] ", and the full line is what seen() later looks for in the
    // program's output.
    if (index == kPackages - 1)
        entries.push_back({"src/main.lua", std::string("release_print('") + (kUpdatedLine + 12) + "')\n"});
    return entries;
}

struct Package {
    std::string name;
    std::string md5;
    long long size = 0;
};

// The patch server's files: the gateway answer, the list and the packages, served by nginx.
class Server {
public:
    // Four threads build disjoint packages (thread t takes t, t + 4, t + 8, ...); _packages is
    // sized beforehand, so no thread reallocates it while the others write their slots. nginx
    // starts only after the files exist.
    Server() : _root("zant-bench-s") {
        _packages.resize(kPackages);
        std::vector<std::thread> builders;
        const int threads = 4;
        for (int t = 0; t < threads; ++t)
            builders.emplace_back([this, t] {
                for (int i = t; i < kPackages; i += threads)
                    build(i);
            });
        for (std::thread& builder : builders)
            builder.join();
        _nginx.reset(new testkit::Nginx(_root.path()));
        // Each list entry is [serial, name, md5, size]; serials run from 2 for p0.zip to 21 for
        // p19.zip, one past the packaged serial 1, which is why run() expects kPackages + 1.
        std::string list = std::string("{\"sign\":\"") + kSign + "\",\"xlist\":[";
        for (int i = 0; i < kPackages; ++i)
            list += (i ? "," : "") + std::string("[") + std::to_string(i + 2) + ",\"" + _packages[i].name + "\",\"" +
                    _packages[i].md5 + "\"," + std::to_string(_packages[i].size) + "]";
        _root.write("list.json", list + "]}");
        // Written after nginx is up because the URL needs its HTTPS port.
        _root.write("gateway.json", "{\"Res\": \"" + url("list.json") + "\"}");
    }

    std::string url(const std::string& name) const { return _nginx->httpsUrl("/" + name); }
    std::string host() const { return "127.0.0.1:" + std::to_string(_nginx->httpsPort()); }
    const std::vector<Package>& packages() const { return _packages; }
    std::string timedLog() const { return _nginx->timedLog(); }

private:
    // Runs on a builder thread and touches only its own slot of _packages.
    void build(int index) {
        Package& package = _packages[index];
        package.name = packageName(index);
        const std::string path = _root.path() + package.name;
        testkit::writeZip(path, packageEntries(index));
        zant::md5HexOfFile(path, true, package.md5);
        struct stat info;
        package.size = ::stat(path.c_str(), &info) == 0 ? info.st_size : 0;
    }

    // Declared first so it is destroyed last, after nginx has stopped serving from it.
    testkit::TempFolder _root;
    std::vector<Package> _packages;
    std::unique_ptr<testkit::Nginx> _nginx;
};

// A line of the program's output and when it arrived, in seconds from the program's start.
struct Stamped {
    // Every line read in one block shares the stamp of that read.
    double at;
    std::string text;
};

// One request in nginx's timed log, in seconds from the program's start.
struct Served {
    double begin;
    double end;
    int status;
    std::string path;
};

// One program round: its wall time, its stamped output and the requests nginx logged while it ran.
struct ProgramRound {
    double took = 0;
    std::vector<Stamped> lines;
    std::vector<Served> requests;
};

// Cuts every complete line off the front of pending; an unfinished tail stays there until the next
// read completes it.
void splitLines(std::string& pending, double at, std::vector<Stamped>& lines) {
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        lines.push_back({at, pending.substr(0, end)});
}

bool seen(const std::vector<Stamped>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Stamped& line) { return line.text.find(part) != std::string::npos; });
}

// Each log line is parsed as end time (epoch seconds), request time, status, bytes, connection,
// method, path; lines that do not parse are dropped. from is the log's length before the round, so
// earlier rounds' requests are skipped. With end 1000.75, startEpoch 1000.0 and a request time of
// 0.25, the request spans 0.50 to 0.75.
std::vector<Served> servedSince(const std::string& log, size_t from, double startEpoch) {
    std::vector<Served> requests;
    std::istringstream lines(log.substr(std::min(from, log.size())));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        double end = 0, took = 0;
        long long bytes = 0, connection = 0;
        Served served;
        std::string method;
        if (fields >> end >> took >> served.status >> bytes >> connection >> method >> served.path) {
            served.end = end - startEpoch;
            served.begin = served.end - took;
            requests.push_back(served);
        }
    }
    return requests;
}

class Program {
public:
    // The CA certificate and the settings naming nginx's host and port go into the program's
    // folder once and serve every round.
    explicit Program(const Server& server) : _server(server) {
        _folder.write("cacert.pem", testkit::readFile(testkit::TestCA::get().caCert));
        _folder.write("zant-settings.json", "{\"patchServerHost\": \"" + server.host() + "\"}");
    }

    // A fresh game folder each round: the update screen, the gateway file, the packaged sign
    // and serial, the packaged entry script.
    ProgramRound run() const {
        // The folder is new each round, so every round starts from the packaged serial 1 with
        // nothing downloaded.
        testkit::TempFolder game("zant-bench-g");
        const std::string sample = ZANT_SOURCE_DIR "/sample/autoupdate";
        std::filesystem::copy(sample, game.path() + "autoupdate", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(game.path() + "rova");
        std::filesystem::create_directories(game.path() + "src");
        game.write("rova/gateway", _server.url("gateway.json") + "\n");
        game.write("rova/ResSignSn", std::string(kSign) + " 1");
        game.write("src/main.lua", kPackagedMain);
        // Per round, so no data written by an earlier round is found again; this variable stays
        // set after the round.
        setenv("XDG_DATA_HOME", (game.path() + "data").c_str(), 1);
        setenv("ZANT_HEADLESS", "1", 1);

        const size_t logFrom = _server.timedLog().size();
        ProgramRound round;
        // A wall-clock start for nginx's epoch times and a steady-clock start for the output
        // stamps, taken back to back so both tables share the same zero.
        const double startEpoch =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        const auto start = Clock::now();
        runUntilUpdated(game.path(), start, round.lines);
        round.took = seconds(Clock::now() - start);
        // Cleared so the pipeline tools started later do not inherit it.
        unsetenv("ZANT_HEADLESS");

        std::string local = testkit::readFile(game.path() + "auc/Resources/LocalResSignSn");
        // Both the boot line and the final serial must be there; otherwise the whole output is
        // dumped and the benchmark stops with status 1.
        if (!seen(round.lines, kUpdatedLine) || local != std::string(kSign) + " " + std::to_string(kPackages + 1)) {
            for (const Stamped& line : round.lines)
                std::fprintf(stderr, "%8.3f %s\n", line.at, line.text.c_str());
            std::fprintf(stderr, "the program did not complete the update (LocalResSignSn '%s')\n", local.c_str());
            std::exit(1);
        }
        // nginx writes its log line once the response is out; the last may come a moment later.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        round.requests = servedSince(_server.timedLog(), logFrom, startEpoch);
        return round;
    }

private:
    // Both pipe ends carry O_CLOEXEC; the dup2 actions give the child its own copies on stdout and
    // stderr. The parent closes the write end right after spawning, so read() returns 0 once the
    // child and its copies are gone.
    void runUntilUpdated(const std::string& game, Clock::time_point start, std::vector<Stamped>& lines) const {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
        const std::string program = _folder.program();
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("-workdir"),
                                const_cast<char*>(game.c_str()), nullptr};
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        if (spawned != 0) {
            std::fprintf(stderr, "cannot start %s\n", program.c_str());
            std::exit(1);
        }
        std::string pending;
        char block[4096];
        // Polls in 100 ms steps so the time bound is checked even while the program is silent; the
        // loop also ends at end of file or a read error.
        while (!seen(lines, kUpdatedLine) && Clock::now() - start < kProgramBound) {
            pollfd ready{output[0], POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            const ssize_t got = ::read(output[0], block, sizeof(block));
            if (got <= 0)
                break;
            pending.append(block, static_cast<size_t>(got));
            splitLines(pending, seconds(Clock::now() - start), lines);
        }
        ::kill(pid, SIGTERM);
        // Waits in 10 ms steps; after 500 of them (about 5 s) without the child exiting it gets
        // SIGKILL, and waiting goes on until it is reaped or waitpid fails.
        for (int waited = 0; ::waitpid(pid, nullptr, WNOHANG) == 0; ++waited) {
            if (waited == 500)
                ::kill(pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(output[0]);
    }

    // Held by reference, so the Server must outlive this Program; main declares it first.
    const Server& _server;
    testkit::ProgramFolder _folder;
};

struct PipelineRound {
    double took = 0;
    double download = 0;
    double md5 = 0;
    double unzip = 0;
};

// All tools of a round append to one log, which is printed when a tool fails or is still running
// after 5 minutes; the benchmark then stops with status 1.
void runTool(const std::vector<std::string>& argv, const std::string& log) {
    if (testkit::runProgram(argv, log, std::chrono::minutes(5)) != 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", argv[0].c_str(), testkit::readFile(log).c_str());
        std::exit(1);
    }
}

// Download everything, check every digest, then unpack in list order.
PipelineRound runPipeline(const Server& server) {
    testkit::TempFolder work("zant-bench-p");
    std::string urls, digests;
    for (const Package& package : server.packages()) {
        urls += server.url(package.name) + "\n";
        std::string lower = package.md5;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        digests += lower + "  " + work.path() + "dl/" + package.name + "\n";
    }
    const std::string urlFile = work.write("urls.txt", urls);
    const std::string digestFile = work.write("md5.txt", digests);
    const std::string log = work.path() + "pipeline.log";

    PipelineRound round;
    const auto start = Clock::now();
    // Eight connections per server and eight downloads at once; no preallocation of files, no
    // periodic summary and only warnings on the console.
    runTool({"aria2c", "-x8", "-j8", "--file-allocation=none", "--summary-interval=0", "--console-log-level=warn",
             "--ca-certificate=" + testkit::TestCA::get().caCert, "-d", work.path() + "dl", "-i", urlFile},
            log);
    const auto downloaded = Clock::now();
    runTool({"md5sum", "-c", "--quiet", digestFile}, log);
    const auto checked = Clock::now();
    // Unpacked one package at a time in list order into one folder, -o overwriting without asking.
    for (const Package& package : server.packages())
        runTool({"unzip", "-o", "-q", work.path() + "dl/" + package.name, "-d", work.path() + "Resources"}, log);
    const auto end = Clock::now();
    // The three phases add up to took, since each ends where the next begins.
    round.took = seconds(end - start);
    round.download = seconds(downloaded - start);
    round.md5 = seconds(checked - downloaded);
    round.unzip = seconds(end - checked);
    return round;
}

// When the first line holding part arrived; -1 when none did.
double firstAt(const std::vector<Stamped>& lines, const std::string& part) {
    for (const Stamped& line : lines)
        if (line.text.find(part) != std::string::npos)
            return line.at;
    return -1;
}

// The first request for path, which carries its leading "/"; null when nginx logged none.
const Served* requestOf(const ProgramRound& round, const std::string& path) {
    for (const Served& served : round.requests)
        if (served.path == path)
            return &served;
    return nullptr;
}

// Events missing from the output are skipped; the package table shows "-" for them.
void printBreakdown(const ProgramRound& round, const std::vector<Package>& packages) {
    std::printf("\nwhere the program's time went (its median round; seconds from its start):\n");
    const auto event = [](const char* what, double at) {
        if (at >= 0)
            std::printf("  %-44s %7.3f\n", what, at);
    };
    event("process up (first line of output)", round.lines.empty() ? -1 : round.lines.front().at);
    event("TLS warm-up done", firstAt(round.lines, "TLS warm-up "));
    event("gateway asked", firstAt(round.lines, "get gateway"));
    if (const Served* gateway = requestOf(round, "/gateway.json"))
        event("gateway answered (nginx)", gateway->end);
    event("list asked", firstAt(round.lines, "get remote"));
    if (const Served* list = requestOf(round, "/list.json"))
        event("list answered (nginx)", list->end);
    event("downloads started", firstAt(round.lines, "luong tai song song"));
    // nginx's times are those of its event loop, which a busy worker updates only between events.
    std::printf("  %-8s %11s %10s %9s %13s %11s\n", "package", "first byte", "last byte", "md5 ok", "unpack start",
                "unpacked");
    // "-" where the line or request was not seen (an older program prints no "md5 ok").
    const auto cell = [](double at, int width) {
        // For example, cell(1.23456, 9) gives "    1.235" and cell(-1, 9) gives eight spaces and
        // "-".
        char text[32];
        if (at < 0)
            std::snprintf(text, sizeof(text), "%*s", width, "-");
        else
            std::snprintf(text, sizeof(text), "%*.3f", width, at);
        return std::string(text);
    };
    for (const Package& package : packages) {
        const Served* served = requestOf(round, "/" + package.name);
        std::printf("  %-8s %s %s %s %s %s\n", package.name.c_str(), cell(served ? served->begin : -1, 11).c_str(),
                    cell(served ? served->end : -1, 10).c_str(),
                    cell(firstAt(round.lines, "md5 ok '" + package.name + "'"), 9).c_str(),
                    cell(firstAt(round.lines, "unzip '" + package.name + "'"), 13).c_str(),
                    cell(firstAt(round.lines, "move '" + package.name + "' into place"), 11).c_str());
    }
    event("update reported done", firstAt(round.lines, "update ok"));
    event("entry script of the update runs (boot)", firstAt(round.lines, kUpdatedLine));
}

} // namespace

int main(int argc, char** argv) {
    // Three rounds by default; a count of zero, a negative one or one that is not a number becomes
    // 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // Every generic tool and nginx must be on the path, or nothing is measured.
    for (const char* program : {"aria2c", "md5sum", "unzip", "nginx"})
        if (testkit::findProgram(program).empty()) {
            std::printf("%s is not installed: not measured\n", program);
            return 1;
        }
    std::printf("building %d packages...\n", kPackages);
    // Built once; both sides fetch the same package files in every round.
    const Server server;
    long long total = 0;
    for (const Package& package : server.packages())
        total += package.size;
    std::printf("%d packages, %.1f MB in all (each: %d text files of %zu KB, %d incompressible of %zu KB), from nginx "
                "over HTTPS on 127.0.0.1\n",
                kPackages, total / 1048576.0, kTextFiles, kTextBytes / 1024, kArtFiles, kArtBytes / 1024);

    const Program program(server);
    std::vector<ProgramRound> ours;
    std::vector<PipelineRound> tools;
    // Each round runs the program and then the pipeline, so both meet the same nginx and disk in
    // turn.
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(program.run());
        tools.push_back(runPipeline(server));
        const PipelineRound& tool = tools.back();
        std::printf("round %d: zant-client %.2f s; aria2c+md5sum+unzip %.2f s (download %.2f, md5 %.2f, unzip %.2f)\n",
                    round + 1, ours.back().took, tool.took, tool.download, tool.md5, tool.unzip);
        std::fflush(stdout);
    }
    std::vector<double> ourTimes, toolTimes;
    for (const ProgramRound& round : ours)
        ourTimes.push_back(round.took);
    for (const PipelineRound& round : tools)
        toolTimes.push_back(round.took);
    const double ourMedian = median(ourTimes);
    // The round whose time is closest to the median; the strict comparison keeps the earlier round
    // on a tie. With times 10, 12 and 11 s the median is 11 and the third round is shown.
    const ProgramRound* middle = &ours.front();
    for (const ProgramRound& round : ours)
        if (std::abs(round.took - ourMedian) < std::abs(middle->took - ourMedian))
            middle = &round;
    printBreakdown(*middle, server.packages());

    // Below 1 when the program is faster than the three tools run one after the other.
    const double ratio = ourMedian / median(toolTimes);
    std::printf("\nwhole update, zant-client / (aria2c -x8 -j8 + md5sum -c + unzip): %.2fx (target <= %.2fx); medians "
                "%.2f s vs %.2f s\n",
                ratio, kTargetRatio, ourMedian, median(toolTimes));
    return 0;
}
