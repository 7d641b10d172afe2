#include "client/updater/GuardedGet.h"

#include "engine/network/HttpClient.h"

#include <utility>

using cocos2d::network::HttpClient;
using cocos2d::network::HttpRequest;
using cocos2d::network::HttpResponse;

namespace zant {

void sendGuardedGet(const std::string& url, const std::weak_ptr<int>& alive,
                    std::function<void(HttpResponse*)> onResponse) {
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setResponseCallback([alive, onResponse = std::move(onResponse)](HttpClient*, HttpResponse* response) {
        if (!alive.expired())
            onResponse(response);
    });
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
}

} // namespace zant
