#include "manual/ui/UiModule.h"

int open_ui_module(lua_State*) {
    return 1;
}
