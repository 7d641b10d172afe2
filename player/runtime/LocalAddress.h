#pragma once

#include <string>

// The address under which the player asks a development tool to reach it: the config file's
// bind address when one is set, else the first IPv4 address of this computer's own name; empty
// when neither is known.
std::string getLocalAddress();
