/*
 * Runs a task as a piped child process polled once per frame by the scheduler. run starts the
 * child and schedules update; each update reads the available output, and once the child has ended
 * it records the exit code and finishes. The normal path, stop and failed starts all go through
 * end. end closes the pipes, marks the task completed and dispatches a custom event named after
 * the task, so listeners hear of every finish.
 */
#include "player/services/PlayerTaskWin.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/events/EventDispatcher.h"
#include "os/process/CommandLineWords.h"
#include "os/process/SpawnProgram.h"

#include <new>

namespace player {

namespace {

// Output kept: reads are appended while the output holds at most this many bytes.
constexpr size_t kKeptOutput = 16384;
// Bytes per read: with at most 256 reads per poll, one frame drains up to 1,048,320 bytes.
constexpr size_t kReadSize = 4095;
// Reads per poll, at most (about 1 MiB): a child that writes without pause cannot hold a frame.
constexpr size_t kMaxReadsPerPoll = 256;

std::vector<std::string> wordsOf(const std::string& executable, const std::string& arguments) {
    std::vector<std::string> argv{executable};
    for (std::string& word : zant::os::splitCommandLine(arguments))
        argv.push_back(std::move(word));
    return argv;
}

cocos2d::Scheduler* scheduler() {
    return cocos2d::Director::getInstance()->getScheduler();
}

} // namespace

PlayerTaskWin* PlayerTaskWin::create(const std::string& name, const std::string& executePath,
                                     const std::string& commandLineArguments) {
    auto* task = new (std::nothrow) PlayerTaskWin(name, executePath, commandLineArguments);
    // The task must be retained before the autorelease pool drains, or it is freed.
    if (task)
        task->autorelease();
    return task;
}

PlayerTaskWin::~PlayerTaskWin() {
    // A running task is still scheduled; unscheduling keeps the scheduler from calling update on a
    // freed object.
    if (isRunning())
        scheduler()->unscheduleUpdate(this);
}

bool PlayerTaskWin::run() {
    if (!isIdle()) {
        cocos2d::log("PlayerTaskWin::run() - task is not idle");
        return false;
    }
    switch (_process.start(wordsOf(_executePath, _commandLineArguments))) {
    case zant::os::PipedProcess::StartResult::PipeFailed:
        cocos2d::log("PlayerTaskWin::run() - create stdout handle failed, for execute %s", _executePath.c_str());
        end();
        return false;
    case zant::os::PipedProcess::StartResult::SpawnFailed:
        cocos2d::log("PlayerTaskWin::run() - create process failed, for execute %s", _executePath.c_str());
        end();
        return false;
    case zant::os::PipedProcess::StartResult::Started:
        break;
    }
    _state = STATE_RUNNING;
    // Priority 0 and not paused: update runs every frame until it is unscheduled.
    scheduler()->scheduleUpdate(this, 0, false);
    return true;
}

void PlayerTaskWin::update(float dt) {
    _lifetime += dt;
    collectOutput();
    int exitCode = 0;
    if (!_process.hasEnded(exitCode))
        return;
    // What the child wrote just before it ended.
    collectOutput();
    _resultCode = exitCode;
    scheduler()->unscheduleUpdate(this);
    end();
}

void PlayerTaskWin::stop() {
    if (_process.isRunning()) {
        _process.kill();
        // -1 marks a killed child; otherwise the result code is left as it was.
        _resultCode = -1;
    }
    // Stop also ends an idle or already completed task, so it always dispatches an end event.
    scheduler()->unscheduleUpdate(this);
    end();
}

void PlayerTaskWin::runInConsole() {
    std::vector<std::string> argv{"x-terminal-emulator", "-e"};
    for (std::string& word : wordsOf(_executePath, _commandLineArguments))
        argv.push_back(std::move(word));
    zant::os::spawnDetachedFromPath(argv);
}

// The child's bytes are taken as they come (UTF-8 on this system).
void PlayerTaskWin::collectOutput() {
    _process.readAvailable(kReadSize, kMaxReadsPerPoll, [this](const char* bytes, size_t size) {
        // Appending is allowed while the output holds at most 16384 bytes, so one last read can
        // take it to 20479. After that, reads still drain the pipe but the bytes are dropped.
        if (_output.size() <= kKeptOutput)
            _output.append(bytes, size);
    });
}

void PlayerTaskWin::end() {
    _process.closePipes();
    _state = STATE_COMPLETED;
    cocos2d::log("CMD: %s", _output.c_str());
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(_name);
}

} // namespace player
