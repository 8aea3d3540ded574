#include "engine/audio/clip_reader.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// About a third of a second at 48 kHz: few reads a second, little memory.
constexpr int64_t kBlockFrames = 16384;

float Clean(float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; }
}  // namespace

ClipReader::ClipReader(const AudioClip& clip)
    : ch_(std::max(clip.channels(), 1)), frames_(clip.frames()), fileFrames_(clip.fileFrames()),
      step_(clip.sampleRate() > 0 ? static_cast<double>(clip.fileRate()) / clip.sampleRate() : 1.0),
      sameRate_(clip.fileRate() == clip.sampleRate()),
      // A block's file frames stay about a block's worth even at the steepest downsampling.
      blockFrames_(std::max<int64_t>(64, static_cast<int64_t>(kBlockFrames / std::max(step_, 1.0)))),
      first_(static_cast<size_t>(ch_), 0.0f) {
    std::lock_guard lock(mutex_);
    SF_INFO info{};
    file_ = clip.streamed() ? sf_open(clip.file().c_str(), SFM_READ, &info) : nullptr;
    // A file that changed since it was measured plays as silence rather than as noise.
    if (file_ && (info.channels != clip.channels() || info.samplerate != clip.fileRate())) {
        sf_close(file_);
        file_ = nullptr;
    }
    if (frames_ > 0) {
        Fill(cur_, 0);
        std::copy_n(cur_.out.begin(), ch_, first_.begin());
    }
}

ClipReader::~ClipReader() {
    if (file_) sf_close(file_);
}

void ClipReader::ReadInput(int64_t from, int64_t count) {
    // Moving on, the file is read on from where it stands, with no seek (costly in compressed
    // formats): the frames this block shares with the last are kept, and a short gap (when
    // downsampling) is read through.
    constexpr int64_t kReadThrough = 256;
    int64_t have = 0;
    const int64_t held = inStart_ + inCount_;
    if (filePos_ == held && from >= inStart_ && from < held) {
        have = std::min(held - from, count);
        std::copy(in_.begin() + (from - inStart_) * ch_, in_.begin() + (from - inStart_ + have) * ch_,
                  in_.begin());
    } else if (filePos_ >= 0 && from >= filePos_ && from - filePos_ <= kReadThrough) {
        count += from - filePos_;
        from = filePos_;
    }
    in_.resize(static_cast<size_t>(std::max(count, inCount_)) * ch_);
    inStart_ = from;
    inCount_ = count;
    const int64_t at = from + have;
    int64_t got = 0;
    if (file_ && have < count) {
        if (filePos_ != at) filePos_ = sf_seek(file_, at, SEEK_SET) == at ? at : -1;
        if (filePos_ == at) {
            got = std::max<sf_count_t>(0, sf_readf_float(file_, in_.data() + have * ch_, count - have));
            filePos_ = at + got;
        }
    }
    std::fill(in_.begin() + (have + got) * ch_, in_.begin() + count * ch_, 0.0f);
    ++blocksRead_;
}

const float* ClipReader::Miss(int64_t frame) {
    std::lock_guard lock(mutex_);
    if (Holds(next_, frame)) {
        std::swap(cur_, next_);  // both keep their buffers: nothing is allocated here
        next_.start = next_.end = 0;
    } else {
        Fill(cur_, frame);
        ++deviceReads_;
    }
    return cur_.out.data() + (std::clamp<int64_t>(frame, cur_.start, std::max(cur_.end - 1, cur_.start)) - cur_.start) * ch_;
}

void ClipReader::ReadAhead(bool looping) {
    std::lock_guard lock(mutex_);
    if (frames_ == 0) return;
    // The next block starts on the last frame of this one, the left point of what follows; at
    // the end, a loop goes on from the start.
    int64_t from = cur_.end - 1;
    if (cur_.end >= frames_) {
        if (!looping) return;
        from = 0;
    }
    if (next_.start == from && next_.end > from) return;
    Fill(next_, from);
}

int64_t ClipReader::blocksRead() const {
    std::lock_guard lock(mutex_);
    return blocksRead_;
}

int64_t ClipReader::blocksReadOnTheDevice() const {
    std::lock_guard lock(mutex_);
    return deviceReads_;
}

void ClipReader::Fill(Block& block, int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(frames_ - 1, 0));
    const int64_t n = std::min(blockFrames_, frames_ - frame);
    block.out.resize(static_cast<size_t>(std::max<int64_t>(n, 1)) * ch_);
    block.start = frame;
    block.end = frame + n;
    if (n <= 0) {
        std::fill(block.out.begin(), block.out.end(), 0.0f);
        return;
    }
    if (sameRate_) {
        ReadInput(frame, n);
        const float* in = in_.data() + (frame - inStart_) * ch_;
        for (int64_t i = 0; i < n * ch_; ++i) block.out[i] = Clean(in[i]);
        return;
    }
    // Frames as ResampleLinear makes them: frame j lies at j × step in the file, between its
    // frames a and a + 1 (both held at the file's last frame).
    const int64_t last = fileFrames_ - 1;
    auto left = [&](int64_t j) {
        return std::min<int64_t>(static_cast<int64_t>(static_cast<double>(j) * step_), last);
    };
    const int64_t from = left(frame);
    ReadInput(from, std::min<int64_t>(left(frame + n - 1) + 1, last) - from + 1);
    for (int64_t j = frame; j < frame + n; ++j) {
        const double pos = static_cast<double>(j) * step_;
        const int64_t a = left(j);
        const int64_t b = std::min<int64_t>(a + 1, last);
        const float t = static_cast<float>(pos - static_cast<double>(a));
        const float* x = in_.data() + (a - inStart_) * ch_;
        const float* y = in_.data() + (b - inStart_) * ch_;
        float* o = block.out.data() + (j - frame) * ch_;
        for (int c = 0; c < ch_; ++c) o[c] = Clean(x[c] + (y[c] - x[c]) * t);
    }
}

}  // namespace eng
