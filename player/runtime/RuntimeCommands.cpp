#include "player/runtime/RuntimeCommands.h"

#include "engine/base/Director.h"
#include "engine/base/data/JsonParse.h"
#include "engine/platform/FileUtils.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/FolderBeneath.h"
#include "player/runtime/LocalAddress.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/runtime/RuntimeProtocol.h"
#include "player/settings/RuntimeConfigFile.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <unordered_map>

// What a command adds: a body (when it gives one) and whether the reply carries "code" 0. rest,
// when set, is work still to do on the body: called again until it returns true, it stops once
// past the deadline it is given.
struct RuntimeRequest::Outcome {
    bool hasBody = false;
    rapidjson::Value body{rapidjson::kObjectType};
    // When not empty, the body's JSON text, in place of body.
    std::string bodyText;
    bool hasCode = true;
    std::function<bool(rapidjson::Value& body, Clock::time_point deadline)> rest;
};

namespace {

using Allocator = rapidjson::Document::AllocatorType;

using Clock = RuntimeRequest::Clock;
using Outcome = RuntimeRequest::Outcome;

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

// Result per name: 1 when no file was there (a folder is not a file), 2 when it could not be
// deleted (or the name would reach outside the push area, through a ".." or a symbolic link on
// the way).
int removeBeneath(const std::string& root, const std::string& name) {
    const FolderBeneath folder(root, name, false);
    if (!folder.isOpen())
        return folder.error() == EACCES ? 2 : 1;
    struct stat info {};
    if (folder.leaf().empty() || ::fstatat(folder.fd(), folder.leaf().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(info.st_mode))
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

// Goes through the names of a "remove" request in order, at least one a call.
class Removal {
public:
    Removal(const rapidjson::Value& files, Allocator& allocator) : _files(files), _allocator(allocator) {}

    bool operator()(rapidjson::Value& body, Clock::time_point deadline) {
        do {
            if (_next == _files.Size())
                return true;
            removeOne(_files[_next++], body);
        } while (Clock::now() < deadline);
        return _next == _files.Size();
    }

private:
    void removeOne(const rapidjson::Value& entry, rapidjson::Value& body) {
        if (!entry.IsString())
            return;
        const std::string name = textOf(entry);
        const int result = removePushedFile(name);
        if (result == 0)
            return;
        const auto found = _failed.emplace(name, body.MemberCount());
        if (found.second)
            body.AddMember(rapidjson::Value(entry, _allocator), rapidjson::Value(result), _allocator);
        else
            (body.MemberBegin() + found.first->second)->value.SetInt(result);
    }

    const rapidjson::Value& _files; // held by the request
    Allocator& _allocator;          // the reply's
    rapidjson::SizeType _next = 0;
    // Each failed name's place in the body: a name given again is found at once.
    std::unordered_map<std::string, rapidjson::SizeType> _failed;
};

Outcome removeFiles(const rapidjson::Document& request, rapidjson::Document& reply) {
    const auto files = request.FindMember("files");
    if (files == request.MemberEnd() || !files->value.IsArray())
        return noBody(true);
    Outcome outcome;
    outcome.hasBody = true;
    outcome.rest = Removal(files->value, reply.GetAllocator());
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
         [](const rapidjson::Document&, rapidjson::Document&) {
             Outcome outcome;
             outcome.hasBody = true;
             outcome.bodyText = FileServer::getInstance()->getFileInfoText();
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

RuntimeRequest::RuntimeRequest() = default;
RuntimeRequest::~RuntimeRequest() = default;

bool RuntimeRequest::parse(const std::string& text) {
    if (!cocos2d::parseJson(_request, text) || !_request.IsObject())
        return false;
    const auto cmd = _request.FindMember("cmd");
    if (cmd == _request.MemberEnd() || !cmd->value.IsString())
        return false;
    auto& allocator = _reply.GetAllocator();
    _reply.SetObject();
    _reply.AddMember("cmd", rapidjson::Value(cmd->value, allocator), allocator);
    const auto seq = _request.FindMember("seq");
    if (seq != _request.MemberEnd())
        _reply.AddMember("seq", rapidjson::Value(seq->value, allocator), allocator);
    // The whole text: a NUL inside it makes another command, not a shorter one.
    _command = textOf(cmd->value);
    return true;
}

// The command starts on the first call, once the requests before it are answered, so that it
// sees what they did.
bool RuntimeRequest::proceed(Clock::time_point deadline) {
    if (!_started) {
        _started = true;
        const auto found = handlers().find(_command);
        if (found != handlers().end())
            _outcome = std::make_unique<Outcome>(found->second(_request, _reply));
    }
    if (!_outcome)
        return true;
    if (_outcome->rest && !_outcome->rest(_outcome->body, deadline))
        return false;
    if (_outcome->hasBody) {
        _bodyText = std::move(_outcome->bodyText);
        _bodyPosition = _reply.MemberCount();
        _reply.AddMember("body", _outcome->body, _reply.GetAllocator());
    }
    if (_outcome->hasCode)
        _reply.AddMember("code", 0, _reply.GetAllocator());
    _outcome.reset();
    return true;
}

// A body given as text (perhaps the whole file-info map) is put in as it is rather than written
// again.
std::string RuntimeRequest::replyText() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (rapidjson::SizeType i = 0; i < _reply.MemberCount(); ++i) {
        const auto& member = *(_reply.MemberBegin() + i);
        writer.Key(member.name.GetString(), member.name.GetStringLength());
        if (i == _bodyPosition && !_bodyText.empty())
            writer.RawValue(_bodyText.data(), _bodyText.size(), rapidjson::kObjectType);
        else
            member.value.Accept(writer);
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}
