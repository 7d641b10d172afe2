/*
 * Shared fixtures for the updater tests, built around process-wide singletons: the cocos FileUtils
 * paths, ClientSettings, the debug output sink and the trace observer. UpdaterWorld points
 * FileUtils at three temporary folders, writes packages and the list into the server folder for
 * nginx or a fault server to serve, and run() makes a ResUpdater reporting to its
 * RecordingDelegate, then steps frames until a new terminal report arrives. OutputCapture swaps in
 * its own sink and observer and restores the previous ones when destroyed. Their constructors and
 * destructors change global state, so a world or capture should span the whole run that uses it.
 */
#pragma once

// Shared by the updater tests: capture of the debug output and trace lines, a delegate that
// records the worker's reports (and deletes the worker on a terminal one, as the controller
// does), and a world of temporary folders: the writable path W, a packaged game folder G with
// "rova/ResSignSn", and a server folder S holding the list and the packages built from file maps.

#include "client/common/ClientSettings.h"
#include "client/updater/Md5.h"
#include "client/updater/ResUpdater.h"
#include "client/updater/ResUpdaterDelegate.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/platform/FileUtils.h"
#include "os/DebugOutput.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/PatchList.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/ZipBuilder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace updatertest {

using Files = std::map<std::string, std::string>;

inline bool contains(const std::vector<std::string>& lines, const std::string& fragment) {
    // Matches a substring anywhere in a line. It is true if any captured line holds the fragment.
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos)
            return true;
    return false;
}

inline size_t countOf(const std::vector<std::string>& lines, const std::string& fragment) {
    // Counts matching lines, not occurrences: a line holding the fragment twice adds 1.
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.find(fragment) != std::string::npos;
    return n;
}

// Debug output and trace lines while alive.
class OutputCapture {
public:
    // The sink lambdas hold the State by shared_ptr, so it lives as long as any copy of them. The
    // mutex orders each append against the copies made by debug() and traces(). With echo, debug
    // text goes to stderr as is, and trace lines get a "trace: " prefix and a newline.
    explicit OutputCapture(bool echo = false) : _state(std::make_shared<State>()) {
        std::shared_ptr<State> state = _state;
        _previousDebug = zant::os::setDebugOutputSink([state, echo](const std::string& text) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->debug.push_back(text);
            if (echo)
                std::fprintf(stderr, "%s", text.c_str());
        });
        _previousTrace = zant::setTraceObserver([state, echo](const std::string& text) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->traces.push_back(text);
            if (echo)
                std::fprintf(stderr, "trace: %s\n", text.c_str());
        });
    }
    // Restores the previous observer and sink, in the reverse order of installation.
    ~OutputCapture() {
        zant::setTraceObserver(std::move(_previousTrace));
        zant::os::setDebugOutputSink(std::move(_previousDebug));
    }
    std::vector<std::string> debug() const {
        // Returns a copy taken under the lock, so callers can iterate without holding it.
        std::lock_guard<std::mutex> lock(_state->mutex);
        return _state->debug;
    }
    std::vector<std::string> traces() const {
        std::lock_guard<std::mutex> lock(_state->mutex);
        return _state->traces;
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<std::string> debug;
        std::vector<std::string> traces;
    };
    std::shared_ptr<State> _state;
    zant::os::DebugOutputSink _previousDebug;
    zant::TraceObserver _previousTrace;
};

// Holds the six arguments of one onUnzipProgress call, in the same order.
struct UnzipReport {
    int packageIndex, packageCount, entryIndex, entryCount;
    int64_t unpacked, total;
};

// With deleteOnTerminal on, a terminal report resets the worker from inside its own callback.
// Tests that inspect the worker afterwards must turn it off.
class RecordingDelegate : public zant::ResUpdaterDelegate {
public:
    // "noUpdate", "ok" or "error <id> <text>", in order.
    std::vector<std::string> terminal;
    std::vector<std::pair<int64_t, int64_t>> progress; // (total, done)
    std::vector<UnzipReport> unzip;
    std::unique_ptr<zant::ResUpdater> worker;
    bool deleteOnTerminal = true;

    void onNoUpdate() override { end("noUpdate"); }
    void onUpdateOk() override { end("ok"); }
    void onError(int errorId, const std::string& text) override {
        end("error " + std::to_string(errorId) + " " + text);
    }
    void onProgress(int64_t total, int64_t done) override { progress.emplace_back(total, done); }
    void onUnzipProgress(int packageIndex, int packageCount, int entryIndex, int entryCount, int64_t unpacked,
                         int64_t total) override {
        unzip.push_back({packageIndex, packageCount, entryIndex, entryCount, unpacked, total});
    }

private:
    void end(const std::string& what) {
        terminal.push_back(what);
        if (deleteOnTerminal)
            worker.reset();
    }
};

class UpdaterWorld {
public:
    // Installs the test CA bundle so HTTPS to nginx verifies, and resets the director for frame
    // stepping. patchServerHost gets an .invalid host so no test URL is upgraded unless a test
    // sets it. Folder paths end in '/', as the "auc/..." concatenations rely on.
    UpdaterWorld() : _writable("zant-upd-w"), _game("zant-upd-g"), _server("zant-upd-s") {
        testkit::TestCA::get().installBundle();
        testkit::FrameStepper::resetDirector();
        zant::ClientSettings::getInstance()->set("patchServerHost", "patch.zant.invalid");
        auto* files = cocos2d::FileUtils::getInstance();
        files->setWritablePath(_writable.path());
        files->setSearchPaths({_game.path()});
    }
    ~UpdaterWorld() {
        // The worker goes first, while the folders and settings it uses still exist. The temporary
        // folders are removed only after this body, when the members are destroyed.
        delegate.worker.reset();
        cocos2d::FileUtils::getInstance()->setSearchPaths({});
        cocos2d::FileUtils::getInstance()->setWritablePath("");
    }

    std::string writable() const { return _writable.path(); }
    std::string resourcesDir() const { return _writable.path() + "auc/Resources/"; }
    std::string downloadsDir() const { return _writable.path() + "auc/Downloads/"; }
    std::string serverDir() const { return _server.path(); }

    void setPackagedSign(const std::string& text) { _game.write("rova/ResSignSn", text); }
    void removePackagedSign() {
        ::unlink((_game.path() + "rova/ResSignSn").c_str());
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }
    void setLocalState(const std::string& text) { writeFile(resourcesDir() + "LocalResSignSn", text); }

    static void writeFile(const std::string& path, const std::string& contents) {
        // The folder is everything before the last '/' and is created first, so nested paths such
        // as "auc/Resources/x" work on a fresh tree.
        std::string folder = path.substr(0, path.rfind('/'));
        cocos2d::FileUtils::getInstance()->createDirectory(folder);
        testkit::writeFileAtomically(path, contents);
    }

    // Writes S/<name> as a zip of files and returns its list entry.
    zant::ResTask addPackage(int serial, const std::string& name, const Files& files) {
        return addArchive(serial, name, testkit::entriesOf(files));
    }
    zant::ResTask addArchive(int serial, const std::string& name, const std::vector<testkit::ZipEntry>& entries,
                             bool stored = false) {
        // The list entry is computed from the bytes actually written, so its md5 and size always
        // match the served file.
        testkit::writeZip(serverDir() + name, entries, stored);
        return entryFor(serial, name, testkit::readFile(serverDir() + name));
    }
    static zant::ResTask entryFor(int serial, const std::string& name, const std::string& bytes) {
        zant::ResTask task;
        task.serial = serial;
        task.name = name;
        task.md5 = zant::md5Hex(bytes.data(), bytes.size(), true);
        task.size = static_cast<int64_t>(bytes.size());
        return task;
    }

    static std::string listJson(const std::string& sign, const std::vector<zant::ResTask>& tasks) {
        std::vector<testkit::PatchPackage> packages;
        for (const zant::ResTask& t : tasks)
            packages.push_back({t.serial, t.name, t.md5, static_cast<size_t>(t.size)});
        return testkit::patchListJson(sign, packages);
    }
    void writeList(const std::string& sign, const std::vector<zant::ResTask>& tasks,
                   const std::string& name = "list.json") {
        writeFile(serverDir() + name, listJson(sign, tasks));
    }

    testkit::Nginx& nginx(const std::string& extraConfig = std::string()) {
        // nginx starts on the first call only. extraConfig counts only there; later calls return
        // the same server and ignore their argument.
        if (!_nginx)
            _nginx.reset(new testkit::Nginx(serverDir(), extraConfig));
        return *_nginx;
    }

    // Makes the worker for listUrl, starts it and steps frames until a terminal report.
    bool run(const std::string& listUrl, std::chrono::milliseconds timeout = std::chrono::seconds(20),
             int connectTimeout = -1) {
        // Success means the count of terminal reports grew, so several runs can share one
        // delegate. A connectTimeout below zero leaves the worker's default, and the result is
        // false if the timeout passes first.
        const size_t before = delegate.terminal.size();
        delegate.worker.reset(new zant::ResUpdater(&delegate, listUrl));
        if (connectTimeout >= 0)
            delegate.worker->setConnectTimeout(connectTimeout);
        delegate.worker->start();
        return stepUntil([&] { return delegate.terminal.size() > before; }, timeout);
    }
    bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        return testkit::FrameStepper().stepUntil(done, timeout);
    }
    // A few more frames, for reports that should not come.
    void settle(std::chrono::milliseconds time = std::chrono::milliseconds(300)) {
        // The predicate never holds, so this steps frames for the full time.
        stepUntil([] { return false; }, time);
    }

    // This gives an empty string when no terminal report has come yet.
    std::string lastTerminal() const { return delegate.terminal.empty() ? "" : delegate.terminal.back(); }

    RecordingDelegate delegate;

private:
    testkit::TempFolder _writable;
    testkit::TempFolder _game;
    testkit::TempFolder _server;
    std::unique_ptr<testkit::Nginx> _nginx;
};

// The files of a tree, without the updater's own state file.
inline Files contentsOf(const std::string& folder) {
    Files tree = testkit::readTree(folder);
    tree.erase("LocalResSignSn");
    return tree;
}

inline bool exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a link counts as existing even when its target is gone.
    return ::lstat(path.c_str(), &info) == 0;
}

inline long long sizeOf(const std::string& path) {
    struct stat info;
    // stat follows links. A missing path gives -1.
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

} // namespace updatertest
