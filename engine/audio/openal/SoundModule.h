#pragma once

// The sound module's parts (engine/audio/AudioOutput.h): only the module's own files see them.

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace cocos2d {
namespace experimental {

// The default device through OpenAL; null when none opens.
std::unique_ptr<AudioOutput> openOpenAlOutput();
// The file through libsndfile (decodeSoundFile in engine/audio/AudioDecoder.h says how).
bool decodeWithSoundFile(const std::string& path, DecodedSound* out, std::string* error,
                         const std::atomic<bool>* cancelled);

} // namespace experimental
} // namespace cocos2d
