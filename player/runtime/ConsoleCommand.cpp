/*
 * Keeps a lazily made singleton that registers the sendrequest command, starts the console and the
 * file-push server, and answers requests in arrival order from a deque. On the console thread,
 * only the session is looked up and the text posted. On the main thread, handleRequest queues the
 * parsed request and calls answerWaiting only when the queue was empty; otherwise a running pass,
 * or the per-frame callback under kAnswerKey, reaches it. answerWaiting works the front request
 * until its frame exists, waits through takeFrameOn for outbox room, then sends and pops.
 */
#include "player/runtime/ConsoleCommand.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "player/runtime/FileServer.h"
#include "player/settings/RuntimeConfigFile.h"

namespace {

ConsoleCommand* instance = nullptr;

const char kAnswerKey[] = "consoleanswers";

// 0x01, the decimal length, ':' and the text.
std::string frameReply(const std::string& text) {
    // Example: the text "ok" becomes 0x01 followed by "2:ok"; the length counts bytes.
    std::string frame = "\x01" + std::to_string(text.size()) + ":";
    frame.reserve(frame.size() + text.size());
    return frame += text;
}

} // namespace

ConsoleCommand* ConsoleCommand::getInstance() {
    if (!instance)
        instance = new ConsoleCommand();
    return instance;
}

void ConsoleCommand::destroyInstance() {
    cocos2d::Director::getInstance()->getConsole()->stop();
    // Unscheduled before the delete so the scheduled lambda, which captures this, never runs on a
    // deleted instance.
    cocos2d::Director::getInstance()->getScheduler()->unschedule(kAnswerKey, instance);
    delete instance;
    instance = nullptr;
}

void ConsoleCommand::init() {
    cocos2d::Console* console = cocos2d::Director::getInstance()->getConsole();
    console->addCommand({"sendrequest", "send command to runtime.Args[json format]",
                         [this](int fd, const std::string& args) { onSendRequest(fd, args); }});
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    // A client that reads gets each reply in turn (answerWaiting); the outbox also holds what the
    // console says about the lines read meanwhile.
    console->setOutboxLimit(kReplyRoom + cocos2d::Console::kMaxLineLength);
    console->setBindAddress(config->getBindAddress());
    console->listenOnTCP(config->getConsolePort());
    _fileServer = FileServer::getInstance();
    _fileServer->listen(config->getUploadPort());
    _fileServer->loadFileInfo();
}

void ConsoleCommand::onSendRequest(int fd, const std::string& args) {
    const cocos2d::Console::SessionId session = cocos2d::Director::getInstance()->getConsole()->sessionOf(fd);
    // The instance is looked up when the request runs: it may have been destroyed meanwhile.
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [args, session] { ConsoleCommand::getInstance()->handleRequest(args, session); });
}

void ConsoleCommand::handleRequest(const std::string& text, cocos2d::Console::SessionId session) {
    auto request = std::make_unique<RuntimeRequest>();
    // Text that does not parse is neither queued nor answered.
    if (!request->parse(text))
        return;
    const bool nothingWaits = _waiting.empty();
    Waiting waiting;
    waiting.request = std::move(request);
    waiting.session = session;
    _waiting.push_back(std::move(waiting));
    if (nothingWaits)
        answerWaiting();
}

// A request is started only when the one before it has been handed on: its reply is made once
// there is room for the one before.
void ConsoleCommand::answerWaiting() {
    cocos2d::Console* console = cocos2d::Director::getInstance()->getConsole();
    const RuntimeRequest::Clock::time_point deadline = RuntimeRequest::Clock::now() + kWorkPerFrame;
    while (!_waiting.empty()) {
        Waiting& front = _waiting.front();
        if (front.frame.empty()) {
            // False means the slice ran out before the reply was complete; the same request goes
            // on next frame.
            if (!front.request->proceed(deadline))
                return answerNextFrame();
            front.frame = frameReply(front.request->replyText());
        }
        if (!takeFrameOn(console, front))
            return answerNextFrame();
        if (!front.frame.empty())
            console->send(front.session, std::move(front.frame));
        _waiting.pop_front();
        // The deadline is checked only after a reply is handed on, so each pass finishes at least
        // one request that is ready.
        if (RuntimeRequest::Clock::now() >= deadline && !_waiting.empty())
            return answerNextFrame();
    }
    cocos2d::Director::getInstance()->getScheduler()->unschedule(kAnswerKey, this);
}

bool ConsoleCommand::takeFrameOn(cocos2d::Console* console, Waiting& waiting) {
    const size_t waitingBytes = console->waitingBytes(waiting.session);
    // With nothing waiting, the frame goes out even past kReplyRoom. Example: room 100, 30 waiting
    // and a 60-byte frame gives 90, so it is sent.
    if (waitingBytes == 0 || waitingBytes + waiting.frame.size() <= kReplyRoom)
        return true;
    const auto now = std::chrono::steady_clock::now();
    // Each drop in the waiting bytes restarts the timer, so only a client that takes nothing for
    // kReadTimeout is cut off.
    if (waitingBytes < waiting.leastWaiting) {
        waiting.leastWaiting = waitingBytes;
        waiting.leastSince = now;
        return false;
    }
    if (now - waiting.leastSince < kReadTimeout)
        return false;
    console->disconnectForNotReading(waiting.session);
    // An empty frame makes answerWaiting skip the send and still pop the request.
    waiting.frame.clear();
    return true;
}

void ConsoleCommand::answerNextFrame() {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    // The check keeps a single callback; at interval 0 it runs each frame until answerWaiting
    // unschedules it.
    if (!scheduler->isScheduled(kAnswerKey, this))
        scheduler->schedule([this](float) { answerWaiting(); }, this, 0.0f, false, kAnswerKey);
}
