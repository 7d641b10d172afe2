#pragma once

// What the shell's menu bar does (SimulatorWin::setupMenuBar builds it): its clicks change the
// view size, orientation or zoom, refresh, quit or show the About box, and a project folder
// dropped on the window becomes the runtime registry's project. Both listeners act on the shell
// instance of the moment and ignore events they cannot read.

#include "engine/base/data/Vector.h"
#include "player/services/PlayerMenuServiceProtocol.h"

namespace cocos2d {
class EventCustom;
}

// The zoom items, in the order 100%, 75%, 50%, 25%; kept alive by the menu listener.
using ZoomMenuItems = cocos2d::Vector<player::PlayerMenuItem*>;

// An "APP.EVENT" of a click on a menu item that is not checked: its action.
void onMenuClickedEvent(cocos2d::EventCustom* event, const ZoomMenuItems& zoomItems);
// An "APP.EVENT.DROP" naming a folder that holds a "config.json": the folder and its entry
// script become the settings of the shell and of the runtime registry. Nothing restarts.
void onFileDroppedEvent(cocos2d::EventCustom* event);
