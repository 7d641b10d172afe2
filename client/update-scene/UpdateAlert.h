#pragma once

// The update scene's error box: a title, the message and one button. Pressing the button closes
// the box and then calls the retry.

#include <functional>
#include <string>

namespace cocos2d {
class Node;
}

namespace zant {

// The box (autoreleased), centred in the Director's window; the caller adds it to a parent.
cocos2d::Node* createUpdateAlert(const std::string& message, const std::string& title, const std::string& buttonTitle,
                                 std::function<void()> retry);

} // namespace zant
