#pragma once

#include "engine/base/Ref.h"
#include "engine/extension/AssetsManager.h"

struct lua_State;

// An assets manager's reports to the Lua handlers registered against this bridge: progress
// (kind 31, the percentage), success (32, nothing) and error (33, the error code). The bridge's
// handlers go with it.
class LuaAssetsManagerDelegateProtocol : public cocos2d::Ref, public cocos2d::extension::AssetsManagerDelegateProtocol {
public:
    LuaAssetsManagerDelegateProtocol() = default;
    ~LuaAssetsManagerDelegateProtocol() override;

    void onError(int errorCode) override;
    void onProgress(int percent) override;
    void onSuccess() override;
};

// "cc.AssetsManager": setDelegate.
void extend_AssetsManager(lua_State* L);
// "cc.EventListenerAssetsManagerEx": create.
void extend_EventListenerAssetsManagerEx(lua_State* L);
