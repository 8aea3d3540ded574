// Bytes from a damaged or planted save file: decoding must never crash, read out of bounds or
// allocate far beyond the input, and whatever decodes must encode back to the same list.
// fuzz-sources: src/core/binary_file_store.cpp src/engine/store/files.cpp src/engine/base/log.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/binary_file_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto list = DecodeStringList(bytes);
    if (!list) return 0;
    auto again = EncodeStringList(*list);
    if (!again || DecodeStringList(*again) != list || !bytes.starts_with(*again)) std::abort();
    return 0;
}
