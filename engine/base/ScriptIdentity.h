#pragma once

#include <optional>

#include "engine/base/Ref.h"

namespace cocos2d {

// The script id of an object that is not reference counted but reaches scripts (a physics joint
// or world, a contact's solve record): a Ref of the object's own that nothing retains, whose end
// (with the object's) the script engine hears of as of any engine object's, so a value a script
// kept stops reaching the object. The object answers it from scriptIdentity().
class ScriptIdentity final : public Ref {
public:
    ScriptIdentity() = default;
    ScriptIdentity(const ScriptIdentity&) = delete;
    ScriptIdentity& operator=(const ScriptIdentity&) = delete;
};

// A script identity made when first asked for: short-lived records that scripts seldom see take
// no engine id otherwise.
class LazyScriptIdentity {
public:
    ScriptIdentity& get() { return _identity ? *_identity : _identity.emplace(); }

private:
    std::optional<ScriptIdentity> _identity;
};

} // namespace cocos2d
