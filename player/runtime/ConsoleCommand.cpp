#include "player/runtime/ConsoleCommand.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "player/runtime/FileServer.h"
#include "player/settings/RuntimeConfigFile.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

ConsoleCommand* instance = nullptr;

const char kAnswerKey[] = "consoleanswers";

// 0x01, the decimal length, ':' and the text.
std::string frameReply(const rapidjson::Document& reply) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    reply.Accept(writer);
    return "\x01" + std::to_string(buffer.GetSize()) + ":" + std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

ConsoleCommand* ConsoleCommand::getInstance() {
    if (!instance)
        instance = new ConsoleCommand();
    return instance;
}

void ConsoleCommand::destroyInstance() {
    cocos2d::Director::getInstance()->getConsole()->stop();
    cocos2d::Director::getInstance()->getScheduler()->unschedule(kAnswerKey, instance);
    delete instance;
    instance = nullptr;
}

void ConsoleCommand::init() {
    cocos2d::Console* console = cocos2d::Director::getInstance()->getConsole();
    console->addCommand({"sendrequest", "send command to runtime.Args[json format]",
                         [this](int fd, const std::string& args) { onSendRequest(fd, args); }});
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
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
    if (!request->parse(text))
        return;
    const bool nothingWaits = _waiting.empty();
    _waiting.push_back({std::move(request), session});
    if (nothingWaits)
        answerWaiting();
}

void ConsoleCommand::answerWaiting() {
    cocos2d::Console* console = cocos2d::Director::getInstance()->getConsole();
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    const RuntimeRequest::Clock::time_point deadline = RuntimeRequest::Clock::now() + kWorkPerFrame;
    while (!_waiting.empty()) {
        if (!_waiting.front().request->proceed(deadline)) {
            if (!scheduler->isScheduled(kAnswerKey, this))
                scheduler->schedule([this](float) { answerWaiting(); }, this, 0.0f, false, kAnswerKey);
            return;
        }
        console->send(_waiting.front().session, frameReply(_waiting.front().request->reply()));
        _waiting.pop_front();
    }
    scheduler->unschedule(kAnswerKey, this);
}
