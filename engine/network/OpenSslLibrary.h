#pragma once

namespace cocos2d {
namespace network {

// Opens OpenSSL and sets it up for the rest of the process, without the clean-up it would
// otherwise register to run at exit: a detached thread (the TLS warm-up, a download) may still be
// setting it up or be in a handshake when the program ends, and must not find it torn down under
// it. Whoever sets OpenSSL up first decides, so every path into it comes here first: the
// program's own OpenSSL calls (engine/network/OpenSslLibrary.cpp) and the opening of libcurl,
// whose global set-up starts OpenSSL. Any thread; the work is done once. False when OpenSSL
// cannot be loaded or set up.
bool setUpOpenSsl();

} // namespace network
} // namespace cocos2d
