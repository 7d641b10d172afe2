#include "player/runtime/ConsoleCommand.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/data/JsonParse.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/RuntimeCommands.h"
#include "player/settings/RuntimeConfigFile.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

ConsoleCommand* instance = nullptr;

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
    rapidjson::Document reply;
    if (makeReply(text, reply))
        cocos2d::Director::getInstance()->getConsole()->send(session, frameReply(reply));
}

bool ConsoleCommand::makeReply(const std::string& text, rapidjson::Document& reply) {
    rapidjson::Document request;
    if (!cocos2d::parseJson(request, text) || !request.IsObject())
        return false;
    const auto cmd = request.FindMember("cmd");
    if (cmd == request.MemberEnd() || !cmd->value.IsString())
        return false;
    auto& allocator = reply.GetAllocator();
    reply.SetObject();
    reply.AddMember("cmd", rapidjson::Value(cmd->value, allocator), allocator);
    const auto seq = request.FindMember("seq");
    if (seq != request.MemberEnd())
        reply.AddMember("seq", rapidjson::Value(seq->value, allocator), allocator);
    // The whole text: a NUL inside it makes another command, not a shorter one.
    runRuntimeCommand(std::string(cmd->value.GetString(), cmd->value.GetStringLength()), request, reply);
    return true;
}
