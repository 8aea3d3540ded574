#include "audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace contentgen {
namespace {

constexpr float kPeakCeiling = 0.89f;  // about -1 dBFS
constexpr double kTargetRms = 0.16;

int Format(AudioCodec codec) {
  return codec == AudioCodec::Mp3 ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)
                                  : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
}

}  // namespace

void Master(StereoBuffer& inst, StereoBuffer& voice) {
  const bool hasVoice = voice.Frames() == inst.Frames() && voice.Frames() > 0;
  float peakInst = 0, peakVoice = 0, peakSum = 0;
  double energy = 0;
  for (size_t i = 0; i < inst.Frames(); ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      const float a = ch == 0 ? inst.left[i] : inst.right[i];
      const float b = hasVoice ? (ch == 0 ? voice.left[i] : voice.right[i]) : 0.f;
      peakInst = std::max(peakInst, std::abs(a));
      peakVoice = std::max(peakVoice, std::abs(b));
      peakSum = std::max(peakSum, std::abs(a + b));
      energy += static_cast<double>(a + b) * (a + b);
    }
  }
  const double rms = std::sqrt(energy / std::max<size_t>(1, inst.Frames() * 2));
  const float peak = std::max({peakInst, peakVoice, peakSum, 1e-6f});
  const float gain = static_cast<float>(std::min(kTargetRms / std::max(rms, 1e-9), double(kPeakCeiling / peak)));
  for (StereoBuffer* b : {&inst, &voice}) {
    for (float& v : b->left) v *= gain;
    for (float& v : b->right) v *= gain;
  }
}

AudioCodec ChooseCodec() {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = Format(AudioCodec::Mp3);
  return sf_format_check(&info) ? AudioCodec::Mp3 : AudioCodec::Vorbis;
}

std::string WriteAudio(const std::string& path, const StereoBuffer& audio, AudioCodec codec) {
  const std::string temp = path + ".part";
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = Format(codec);
  SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
  if (!file) return "cannot open " + temp + ": " + sf_strerror(nullptr);
  double quality = codec == AudioCodec::Mp3 ? 0.45 : 0.6;  // compression level 0 best .. 1 smallest
  sf_command(file, SFC_SET_COMPRESSION_LEVEL, &quality, sizeof(quality));

  std::vector<float> block;
  constexpr size_t kBlock = 8192;
  std::string error;
  for (size_t at = 0; at < audio.Frames() && error.empty(); at += kBlock) {
    const size_t n = std::min(kBlock, audio.Frames() - at);
    block.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
      block[2 * i] = audio.left[at + i];
      block[2 * i + 1] = audio.right[at + i];
    }
    if (sf_writef_float(file, block.data(), static_cast<sf_count_t>(n)) != static_cast<sf_count_t>(n))
      error = "cannot write " + temp + ": " + sf_strerror(file);
  }
  if (sf_close(file) != 0 && error.empty()) error = "cannot finish " + temp;
  std::error_code ec;
  if (error.empty()) {
    std::filesystem::rename(temp, path, ec);
    if (ec) error = "cannot rename " + temp + ": " + ec.message();
  }
  if (!error.empty()) std::filesystem::remove(temp, ec);
  return error;
}

}  // namespace contentgen
