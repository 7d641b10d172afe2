#pragma once

#include <string>

// The address under which the player asks a development tool to reach it: the config file's
// bind address when one is set, else the loopback address that the development servers listen
// on without one. This computer's own name is not asked: on a usual Debian hosts file it names
// 127.0.1.1, where nothing listens.
std::string getLocalAddress();
