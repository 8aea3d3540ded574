#pragma once
// Reads a streamed clip's frames from its file one block at a time, for one play position: a
// voice holds one, so memory stays two blocks whatever the file's length. The main thread
// reads the block after the one playing (ReadAhead, each frame), so the device moves on to it
// without touching the file; only a seek, or a main thread held up for a whole block, makes
// the device read a block itself. Moving on reads the file from where it stands.
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

typedef struct sf_private_tag SNDFILE;

namespace eng {

class ClipReader {
public:
    explicit ClipReader(const AudioClip& clip);  // opens the clip's file
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    // Device side: frame `frame` of the clip (0 ≤ frame < frames), followed by frame + 1 when
    // the clip has it; silence where the file cannot be read.
    const float* Pair(int64_t frame) {
        if (Holds(cur_, frame)) return cur_.out.data() + (frame - cur_.start) * ch_;
        return Miss(frame);
    }
    // Frame 0, kept aside for a loop's wrap, which must not replace the block being played.
    const float* First() const { return first_.data(); }
    // Main thread: reads the block that follows the one playing (for a loop, after the end
    // comes the start), unless it is read already.
    void ReadAhead(bool looping = false);

    // Blocks read from the file so far, and those the device had to read itself.
    int64_t blocksRead() const;
    int64_t blocksReadOnTheDevice() const;

private:
    struct Block {
        std::vector<float> out;  // clip frames [start, end)
        int64_t start = 0, end = 0;
    };
    bool Holds(const Block& b, int64_t frame) const {
        return frame >= b.start && (frame + 1 < b.end || (frame < b.end && b.end == frames_));
    }
    const float* Miss(int64_t frame);
    // With mutex_ held: reads the block from `frame` on.
    void Fill(Block& block, int64_t frame);
    // Reads file frames [from, from + count) into in_; what cannot be read is silence.
    void ReadInput(int64_t from, int64_t count);

    const int ch_;
    const int64_t frames_;      // of the clip, at its rate
    const int64_t fileFrames_;  // of the file, at its rate
    const double step_;         // file frames per clip frame
    const bool sameRate_;
    const int64_t blockFrames_;
    std::vector<float> first_;  // clip frame 0

    // cur_ is the device's: it changes it only with mutex_ held, the main thread reads it only
    // with mutex_ held. Everything below is guarded by mutex_.
    Block cur_;
    mutable std::mutex mutex_;
    Block next_;
    SNDFILE* file_ = nullptr;
    std::vector<float> in_;  // file frames [inStart_, inStart_ + inCount_)
    int64_t inStart_ = 0, inCount_ = 0;
    int64_t filePos_ = -1;  // where the next read from the file starts; -1 before any
    int64_t blocksRead_ = 0;
    int64_t deviceReads_ = 0;
};

}  // namespace eng
