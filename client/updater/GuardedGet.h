#pragma once

// A GET whose answer may outlive the object that asked: the answer is handed on only while the
// asker's life token still has its owner.

#include <functional>
#include <memory>
#include <string>

namespace cocos2d {
namespace network {
class HttpResponse;
}
} // namespace cocos2d

namespace zant {

void sendGuardedGet(const std::string& url, const std::weak_ptr<int>& alive,
                    std::function<void(cocos2d::network::HttpResponse*)> onResponse);

} // namespace zant
