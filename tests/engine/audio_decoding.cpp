// Sounds decoded off the main thread: the decoding queue hands back every request it was given
// once, in order, and nothing for a cancelled one; headers claiming more samples than the byte
// limit are refused before the samples are allocated; the audio engine answers play2d at once,
// starts the sound a frame after its decoding, and ends cleanly while decoding goes on.

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/DecodeQueue.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>

using namespace cocos2d::experimental;

namespace {

// Emits the low byte first and shifts right by 8 per byte; littleEndian(0x1234, 2) gives the bytes
// 0x34, 0x12, and any bits beyond `bytes` are dropped.
std::string littleEndian(unsigned value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i, value >>= 8)
        out += char(value & 0xff);
    return out;
}

// A mono 16-bit PCM WAV of `frames` samples at `rate`.
std::string wav(unsigned frames, unsigned rate) {
    std::string data;
    for (unsigned i = 0; i < frames; ++i)
        data += littleEndian(unsigned(int(8000 * std::sin(i * 0.3))) & 0xffff, 2);
    // The RIFF size is 36 plus the data size: "WAVE", the 24-byte fmt chunk and the 8-byte data
    // chunk header. The fmt fields are PCM, one channel, rate, byte rate rate*2, block align 2, 16
    // bits. wav(800, 8000) has 1600 data bytes and a RIFF size of 1636.
    return "RIFF" + littleEndian(36 + unsigned(data.size()), 4) + "WAVEfmt " + littleEndian(16, 4) +
           littleEndian(1, 2) + littleEndian(1, 2) + littleEndian(rate, 4) + littleEndian(rate * 2, 4) +
           littleEndian(2, 2) + littleEndian(16, 2) + "data" + littleEndian(unsigned(data.size()), 4) + data;
}

// A FLAC stream header alone: stereo, 16 bits, 655350 Hz, 600 seconds (1.5 GB of samples).
std::string flacHeaderOnly() {
    const unsigned char bytes[] = {'f', 'L', 'a', 'C', 128, 0, 0, 34, 16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 159, 255, 98,
                                   240, 23,  111, 232, 144, 0, 0, 0,  0,  0, 0,  0, 0, 0, 0, 0, 0, 0, 0,   0,   0};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class AudioDecoding : public ::testing::Test {
protected:
    // Ending the engine after each test means the next one starts with no sounds playing or
    // decoding.
    void TearDown() override { AudioEngine::end(); }

    testkit::TempFolder files{"zant-audio"};
    testkit::FrameStepper stepper;
};

} // namespace

TEST_F(AudioDecoding, HeadersPastTheByteLimitAreRefusedBeforeTheirSamples) {
    const struct {
        const char* what;
        std::string bytes;
        const char* error; // empty: decodes
    } cases[] = {
        {"a short WAV", wav(800, 8000), ""},
        {"a FLAC header claiming 1.5 GB", flacHeaderOnly(),
         "decoded size of 1572840000 bytes exceeds the limit of 134217728 bytes"},
        {"not a sound", "RIFF but nothing more", "not a sound file that can be read"},
    };
    for (const auto& sound : cases) {
        SCOPED_TRACE(sound.what);
        DecodedSound decoded;
        std::string error;
        const bool read = decodeSoundFile(files.write("sound", sound.bytes), &decoded, &error);
        // A case should read exactly when its expected error is empty.
        EXPECT_EQ(read, !*sound.error);
        EXPECT_EQ(error, sound.error);
        if (read)
            EXPECT_EQ(decoded.frames, 800);
        else
            EXPECT_TRUE(decoded.samples.empty());
    }
}

TEST_F(AudioDecoding, TheQueueAnswersEveryRequestOnceInOrderAndNothingForACancelledOne) {
    const std::string good = files.write("good.wav", wav(4000, 8000));
    const std::string bad = files.write("bad.wav", "not a sound");
    DecodeQueue queue;
    std::set<int> cancelled = {3, 7, 8};
    // Twelve requests; ids 4 and 9 get the bad file because id % 5 == 4.
    for (int id = 0; id < 12; ++id)
        queue.push(id, id % 5 == 4 ? bad : good);
    // Cancelling 3, 7 and 8 leaves nine answers, and the bad ids 4 and 9 still get one each, with
    // decoded false.
    for (int id : cancelled)
        queue.cancel(id);
    std::vector<DecodeQueue::Result> results;
    // take drains whatever has finished so far, so answers are collected across polls until nine
    // arrive or 20 seconds pass.
    testkit::waitUntil(
        [&] {
            for (auto& result : queue.take())
                results.push_back(std::move(result));
            return results.size() >= 9;
        },
        std::chrono::seconds(20));
    ASSERT_EQ(results.size(), 9u);
    int previous = -1;
    for (const auto& result : results) {
        // Strictly rising ids show both the order and that no request is answered twice.
        EXPECT_GT(result.id, previous);
        EXPECT_EQ(cancelled.count(result.id), 0u) << result.id;
        EXPECT_EQ(result.decoded, result.id % 5 != 4) << result.id;
        EXPECT_EQ(result.sound.frames, result.decoded ? 4000 : 0);
        previous = result.id;
    }
    // A final empty take shows that no cancelled or duplicate answer turned up after the nine.
    EXPECT_TRUE(queue.take().empty());
}

TEST_F(AudioDecoding, Play2dAnswersAtOnceAndTheSoundStartsAFrameAfterItsDecoding) {
    const std::string path = files.write("tone.wav", wav(1600, 8000));
    const int id = AudioEngine::play2d(path);
    ASSERT_GE(id, 0);
    // The id comes back before decoding, so the state is still INITIALIZING and the duration is
    // unknown (-1).
    EXPECT_EQ(AudioEngine::getState(id), AudioState::INITIALIZING);
    EXPECT_EQ(AudioEngine::getDuration(id), -1.0f);
    ASSERT_TRUE(stepper.stepUntil([&] { return AudioEngine::getState(id) == AudioState::PLAYING; }));
    // 1600 frames at 8000 Hz give 0.2 seconds.
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(id), 0.2f);
    // A missing file is refused at once with -1, unlike the oversized header below, which gets an
    // id and fails only once it is decoded.
    EXPECT_EQ(AudioEngine::play2d(files.path() + "missing.wav"), -1);

    testkit::LogCapture log;
    const int refused = AudioEngine::play2d(files.write("huge.flac", flacHeaderOnly()));
    ASSERT_GE(refused, 0);
    ASSERT_TRUE(stepper.stepUntil([&] { return AudioEngine::getState(refused) == AudioState::ERROR; }));
    // The refusal is logged exactly once, naming the file and the size.
    EXPECT_EQ(log.count("huge.flac\" cannot be played: decoded size of 1572840000 bytes exceeds the limit"), 1u);
}

TEST_F(AudioDecoding, StoppingOrEndingWhileDecodingLeavesNothingBehind) {
    // 8000 * 30 frames is 30 seconds of sound, so decoding is likely still under way when the
    // engine is stopped and ended.
    const std::string path = files.write("long.wav", wav(8000 * 30, 8000));
    for (int i = 0; i < 8; ++i)
        AudioEngine::play2d(path);
    const int stopped = AudioEngine::play2d(path);
    AudioEngine::stop(stopped);
    EXPECT_EQ(AudioEngine::getState(stopped), AudioState::ERROR);
    // The eight sounds still decoding already count as playing; the stopped one does not.
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 8);
    AudioEngine::end(); // while the queue decodes
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    // After end, play2d still works and the sound reaches PLAYING, so the engine can start again.
    const int again = AudioEngine::play2d(path);
    ASSERT_TRUE(stepper.stepUntil([&] { return AudioEngine::getState(again) == AudioState::PLAYING; }));
    stepper.step(2);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
}
