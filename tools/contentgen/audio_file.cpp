/*
 * Levels a song's two tracks and encodes them with libsndfile. One gain is worked out from both
 * tracks and applied to both, so the balance between them survives. The codec comes from asking
 * the library what it can encode. The writer encodes into a side file, makes Ogg output
 * repeatable, and renames the result into place only when every step before has succeeded. Errors
 * travel as text, and an empty string means success.
 */
#include "audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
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

// libsndfile gives each Ogg stream a random serial number, so the same sound would make a
// different file on every run. Every page gets a fixed serial and its checksum again.
uint32_t OggCrc(const unsigned char* data, size_t n) {
  // Ogg's checksum takes the most significant bit first, starts at zero and has no final
  // inversion, so the common reflected CRC-32 would give other values.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
  return crc;
}

// Least significant byte first on any host: 0x0C0FFEE5 is stored as E5 FE 0F 0C.
void PutLe32(unsigned char* at, uint32_t v) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>(v >> (8 * k));
}

std::string FixOggSerial(const std::string& path) {
  constexpr uint32_t kSerial = 0x0C0FFEE5u;
  std::vector<unsigned char> data;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read back " + path;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (data.empty()) return "empty Ogg file " + path;
  for (size_t at = 0; at < data.size();) {
    // A page header has 27 fixed bytes, the last of them the segment count. The length test must
    // come first, since the reads after it rely on those bytes being there.
    if (data.size() - at < 27 || std::string_view(reinterpret_cast<char*>(&data[at]), 4) != "OggS")
      return "unexpected Ogg layout in " + path;
    const size_t segments = data[at + 26];
    if (data.size() - at < 27 + segments) return "unexpected Ogg layout in " + path;
    size_t size = 27 + segments;
    // The segment table gives the length of the body: segments of 255 and 10 bytes make a page of
    // 27 + 2 + 265 = 294 bytes.
    for (size_t k = 0; k < segments; ++k) size += data[at + 27 + k];
    if (data.size() - at < size) return "unexpected Ogg layout in " + path;
    PutLe32(&data[at + 14], kSerial);
    // The checksum is taken over the whole page with its own field as zero, so the field is
    // cleared first and the serial must already be in place.
    PutLe32(&data[at + 22], 0);
    PutLe32(&data[at + 22], OggCrc(&data[at], size));
    at += size;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return out.flush() ? "" : "cannot write " + path;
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
  // The single tracks count beside the sum, because where they cancel each other the sum is
  // quieter than either.
  const float peak = std::max({peakInst, peakVoice, peakSum, 1e-6f});
  // The smaller gain wins: an RMS of 0.08 asks for 2.0, but a peak of 0.5 allows only 1.78. The
  // floors avoid a division by zero on silence.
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
  // Closing lets the encoder write out what it still holds, so a failure here counts too, and the
  // page fix below needs the finished file.
  if (sf_close(file) != 0 && error.empty()) error = "cannot finish " + temp;
  if (error.empty() && codec == AudioCodec::Vorbis) error = FixOggSerial(temp);
  std::error_code ec;
  if (error.empty()) {
    std::filesystem::rename(temp, path, ec);
    if (ec) error = "cannot rename " + temp + ": " + ec.message();
  }
  // Reached with the message already stored, so reusing ec loses nothing.
  if (!error.empty()) std::filesystem::remove(temp, ec);
  return error;
}

}  // namespace contentgen
