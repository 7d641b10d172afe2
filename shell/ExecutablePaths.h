#pragma once

// Where the running program lives, in the forms the shell uses.

#include <string>

// The full path of the running executable; empty when it cannot be read.
std::string getExecutablePathUtf8();

// getExecutablePathUtf8 cut before its last '/': no trailing separator; empty when the path
// holds no '/'.
std::string getExecutableFolder();
