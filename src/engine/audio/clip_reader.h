#pragma once
// Reads a streamed clip's frames from its file one block at a time, for one play position: a
// voice holds one, so memory stays a block whatever the file's length. Moving on reads the
// next block from where the file stands; a seek reads the block there.
#include <cstdint>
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

    // Frame `frame` of the clip (0 ≤ frame < frames), followed by frame + 1 when the clip has
    // it; silence where the file cannot be read.
    const float* Pair(int64_t frame) {
        if (frame >= start_ && (frame + 1 < end_ || (frame < end_ && end_ == frames_)))
            return out_.data() + (frame - start_) * ch_;
        return Fill(frame);
    }
    // Frame 0, kept aside for a loop's wrap, which must not replace the block being played.
    const float* First() const { return first_.data(); }
    // Blocks read from the file so far.
    int64_t blocksRead() const { return blocksRead_; }

private:
    const float* Fill(int64_t frame);
    // Reads file frames [from, from + count) into in_; what cannot be read is silence.
    void ReadInput(int64_t from, int64_t count);

    SNDFILE* file_ = nullptr;
    int ch_;
    int64_t frames_;      // of the clip, at its rate
    int64_t fileFrames_;  // of the file, at its rate
    double step_;         // file frames per clip frame
    bool sameRate_;
    int64_t blockFrames_;
    std::vector<float> out_;    // clip frames [start_, end_)
    std::vector<float> in_;     // file frames [inStart_, inStart_ + inCount_)
    std::vector<float> first_;  // clip frame 0
    int64_t start_ = 0, end_ = 0;
    int64_t inStart_ = 0, inCount_ = 0;
    int64_t filePos_ = -1;  // where the next read from the file starts; -1 before any
    int64_t blocksRead_ = 0;
};

}  // namespace eng
