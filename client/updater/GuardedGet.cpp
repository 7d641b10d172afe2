#include "client/updater/GuardedGet.h"

#include "engine/network/HttpClient.h"

#include <utility>

using cocos2d::network::HttpClient;
using cocos2d::network::HttpRequest;
using cocos2d::network::HttpResponse;

namespace zant {

namespace {

// The gateway's answer and the resource list are small JSON texts; a server that sends more
// than this is refused before the client keeps it.
constexpr size_t kMaxAnswerBytes = 16u << 20;

} // namespace

void sendGuardedGet(const std::string& url, const std::weak_ptr<int>& alive,
                    std::function<void(HttpResponse*)> onResponse) {
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setMaxResponseSize(kMaxAnswerBytes);
    request->setResponseCallback([alive, onResponse = std::move(onResponse)](HttpClient*, HttpResponse* response) {
        if (!alive.expired())
            onResponse(response);
    });
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
}

} // namespace zant
