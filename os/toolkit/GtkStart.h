#pragma once

// GTK's start on the game's display, shared by every backend in the toolkit module: tried once per
// process; a failure is logged once, with the display it was tried on.

namespace zant {
namespace os {

bool startGtk();

} // namespace os
} // namespace zant
