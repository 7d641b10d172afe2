#pragma once

// minizip's archive reader, reached as cocos2d::unzOpen and friends. The result codes
// (UNZ_OK, UNZ_END_OF_LIST_OF_FILE, ...) are minizip's macros and need no namespace.
#include <minizip/unzip.h>

namespace cocos2d {

using ::tm_unz;
using ::unz_file_info;
using ::unz_file_info64;
using ::unz_file_pos;
using ::unz_global_info;
using ::unz_global_info64;
using ::unzFile;

using ::unzClose;
using ::unzCloseCurrentFile;
using ::unzeof;
using ::unzGetCurrentFileInfo;
using ::unzGetCurrentFileInfo64;
using ::unzGetFilePos;
using ::unzGetGlobalInfo;
using ::unzGetGlobalInfo64;
using ::unzGoToFilePos;
using ::unzGoToFirstFile;
using ::unzGoToNextFile;
using ::unzLocateFile;
using ::unzOpen;
using ::unzOpen64;
using ::unzOpenCurrentFile;
using ::unzReadCurrentFile;
using ::unztell;

// Opens an archive held in memory. The bytes are not copied: they must stay valid and unchanged
// until unzClose. Returns nullptr when the bytes are not a readable archive.
unzFile unzOpenBuffer(const void* buffer, unsigned long size);

} // namespace cocos2d
