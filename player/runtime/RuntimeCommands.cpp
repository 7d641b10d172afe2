#include "player/runtime/RuntimeCommands.h"

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/FolderBeneath.h"
#include "player/runtime/LocalAddress.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/runtime/RuntimeProtocol.h"
#include "player/settings/RuntimeConfigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <unordered_map>

namespace {

using Allocator = rapidjson::Document::AllocatorType;

// What a command adds: a body (when it gives one) and whether the reply carries "code" 0.
struct Outcome {
    bool hasBody = false;
    rapidjson::Value body{rapidjson::kObjectType};
    bool hasCode = true;
};

using Handler = std::function<Outcome(const rapidjson::Document& request, rapidjson::Document& reply)>;
using RuntimeCall = void (RuntimeProtocol::*)(const rapidjson::Document&, rapidjson::Document&);

Outcome bodyWith(const char* key, const std::string& value, Allocator& allocator) {
    Outcome outcome;
    outcome.hasBody = true;
    outcome.body.AddMember(rapidjson::StringRef(key), rapidjson::Value(value.c_str(), allocator), allocator);
    return outcome;
}

Outcome noBody(bool hasCode) {
    Outcome outcome;
    outcome.hasCode = hasCode;
    return outcome;
}

RuntimeProtocol* currentOrSelectedRuntime() {
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    if (!engine->getCurrentRuntime())
        engine->selectRuntimeByEntry();
    return engine->getCurrentRuntime();
}

Handler runtimeHandler(RuntimeCall call) {
    return [call](const rapidjson::Document& request, rapidjson::Document& reply) {
        if (RuntimeProtocol* runtime = currentOrSelectedRuntime())
            (runtime->*call)(request, reply);
        return noBody(false);
    };
}

// A "path" member, when the request has one as text.
const rapidjson::Value* pathOf(const rapidjson::Document& request) {
    const auto path = request.FindMember("path");
    return path != request.MemberEnd() && path->value.IsString() ? &path->value : nullptr;
}

Handler pathHandler(std::function<void(const std::string&)> apply) {
    return [apply](const rapidjson::Document& request, rapidjson::Document& reply) {
        const rapidjson::Value* path = pathOf(request);
        if (!path)
            return noBody(true);
        apply(path->GetString());
        return bodyWith("path", path->GetString(), reply.GetAllocator());
    };
}

// Result per name: 1 when the file was not there, 2 when it could not be deleted (or the name
// would reach outside the push area, through a ".." or a symbolic link on the way).
int removeBeneath(const std::string& root, const std::string& name) {
    const FolderBeneath folder(root, name, false);
    if (!folder.isOpen())
        return folder.error() == EACCES ? 2 : 1;
    struct stat info {};
    if (folder.leaf().empty() || ::fstatat(folder.fd(), folder.leaf().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return 1;
    return ::unlinkat(folder.fd(), folder.leaf().c_str(), 0) == 0 ? 0 : 2;
}

int removePushedFile(const std::string& name) {
    if (RuntimeProtocol* runtime = RuntimeEngine::getInstance()->getCurrentRuntime())
        runtime->onFileRemoved(name);
    if (!FileServer::isSafeName(name))
        return 2;
    FileServer* server = FileServer::getInstance();
    const int result = removeBeneath(server->getWritePath(), name);
    if (result != 2)
        server->removeFileInfo(name);
    return result;
}

// The whole text of a JSON string, NULs included.
std::string textOf(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

Outcome removeFiles(const rapidjson::Document& request, rapidjson::Document& reply) {
    const auto files = request.FindMember("files");
    if (files == request.MemberEnd() || !files->value.IsArray())
        return noBody(true);
    Outcome outcome;
    outcome.hasBody = true;
    Allocator& allocator = reply.GetAllocator();
    // Each failed name's place in the body: a name given again is found at once.
    std::unordered_map<std::string, rapidjson::SizeType> failed;
    for (const rapidjson::Value& entry : files->value.GetArray()) {
        if (!entry.IsString())
            continue;
        const std::string name = textOf(entry);
        const int result = removePushedFile(name);
        if (result == 0)
            continue;
        const auto found = failed.emplace(name, outcome.body.MemberCount());
        if (found.second)
            outcome.body.AddMember(rapidjson::Value(entry, allocator), rapidjson::Value(result), allocator);
        else
            (outcome.body.MemberBegin() + found.first->second)->value.SetInt(result);
    }
    return outcome;
}

const std::map<std::string, Handler>& handlers() {
    static const std::map<std::string, Handler> table = {
        {"start-logic", runtimeHandler(&RuntimeProtocol::onStartDebuger)},
        {"clearcompile", runtimeHandler(&RuntimeProtocol::onClearCompile)},
        {"precompile", runtimeHandler(&RuntimeProtocol::onPrecompile)},
        {"reload", runtimeHandler(&RuntimeProtocol::onReload)},
        {"getversion",
         [](const rapidjson::Document&, rapidjson::Document& reply) {
             return bodyWith("version", RuntimeEngine::getInstance()->getVersion(), reply.GetAllocator());
         }},
        {"getfileinfo",
         [](const rapidjson::Document&, rapidjson::Document& reply) {
             Outcome outcome;
             outcome.hasBody = true;
             outcome.body = FileServer::getInstance()->copyFileInfo(reply.GetAllocator());
             return outcome;
         }},
        {"getEntryfile",
         [](const rapidjson::Document&, rapidjson::Document& reply) {
             return bodyWith("entryfile", RuntimeConfigFile::getInstance()->getEntryFile(), reply.GetAllocator());
         }},
        {"getIP", [](const rapidjson::Document&,
                     rapidjson::Document& reply) { return bodyWith("IP", getLocalAddress(), reply.GetAllocator()); }},
        {"remove", removeFiles},
        // The player's main window is the director's loop: ending it closes the window.
        {"shutdownapp",
         [](const rapidjson::Document&, rapidjson::Document&) {
             cocos2d::Director::getInstance()->end();
             return noBody(false);
         }},
        {"getplatform", [](const rapidjson::Document&,
                           rapidjson::Document& reply) { return bodyWith("platform", "WIN32", reply.GetAllocator()); }},
        {"usewritablepath", [](const rapidjson::Document&, rapidjson::Document&) { return noBody(true); }},
        {"workdir", pathHandler([](const std::string& path) {
             cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(path);
         })},
        {"writablePath",
         pathHandler([](const std::string& path) { cocos2d::FileUtils::getInstance()->setWritablePath(path); })},
    };
    return table;
}

} // namespace

void runRuntimeCommand(const std::string& command, const rapidjson::Document& request, rapidjson::Document& reply) {
    const auto found = handlers().find(command);
    if (found == handlers().end())
        return;
    Outcome outcome = found->second(request, reply);
    if (outcome.hasBody)
        reply.AddMember("body", outcome.body, reply.GetAllocator());
    if (outcome.hasCode)
        reply.AddMember("code", 0, reply.GetAllocator());
}
