/*
 * Serves asset packs from a local folder, each pack in a subfolder described by its pack.json.
 * RetrieveAssetBundle returns a request whose constructor reads that manifest; repeated Step calls
 * then read and hash the listed files a slice at a time, and the pack is mounted once the last one
 * matches. The first failure ends the request for good, with an error code and nothing mounted.
 * Separately, a provider hook gives access to the current week pack service, which may be absent.
 */
#include "engine/platform/asset_packs.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/render/picture_cache.h"
#include "engine/resources/resources.h"
#include "engine/template/template.h"

namespace eng {

bool IsPackName(std::string_view name) {
    // The name becomes a folder name under the root: 1 to 64 letters, digits, '_', '.' or '-', and
    // "a..b" fails for its double dot.
    if (name.empty() || name.size() > 64 || name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '-';
    });
}

namespace {

std::function<WeekPackService*()>& Provider() {
    static std::function<WeekPackService*()> provider;
    return provider;
}

constexpr std::size_t kMaxFiles = 4096;
constexpr std::uint64_t kMaxFileBytes = 256ull << 20;
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;

// A manifest path: relative, "/" separated, no empty, "." or ".." segment.
bool IsPackPath(const std::string& path) {
    if (path.empty() || path.size() > 512 || path.front() == '/' ||
        path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // Uses <= so that a trailing slash is caught: for "a/" start reaches 2, the size, and the
    // segment there is empty. After "a/b" start is 4, past the size of 3, and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view seg(path.data() + start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

struct PackFile {
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
};

class FolderPackRequest final : public AssetPackRequest {
public:
    // The manifest is read here, so a bad name or manifest gives a request that is already done
    // and failed. A perStep of 0 becomes 1, as otherwise Step would never advance.
    FolderPackRequest(std::string name, std::filesystem::path dir, std::size_t perStep)
        : name_(std::move(name)), dir_(std::move(dir)), perStep_(std::max<std::size_t>(perStep, 1)) {
        if (IsPackName(name_))
            ReadManifest();
        else
            Fail(kPackNameBad);
    }

    // Reads at most perStep_ bytes, keeping the open file, its count and its hash for the next
    // call. With perStep_ 100 and files of 60 and 80 bytes, the first step reads 60 and 40, the
    // second reads the last 40 and mounts.
    void Step() override {
        if (done_) return;
        std::size_t budget = perStep_;
        std::vector<char> buf(std::min<std::size_t>(budget, 64 * 1024));
        while (budget > 0 && next_ < files_.size()) {
            const PackFile& f = files_[next_];
            if (!in_.is_open()) {
                in_.open(f.path, std::ios::binary);
                if (!in_) return Fail(kPackFileBad, "cannot open " + f.path.string());
                fileRead_ = 0;
                hash_ = kFnvOffset;
            }
            const std::uint64_t left = f.size - fileRead_;
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(left, std::min(budget, buf.size())));
            in_.read(buf.data(), static_cast<std::streamsize>(want));
            const std::size_t got = static_cast<std::size_t>(in_.gcount());
            for (std::size_t i = 0; i < got; ++i) {
                // FNV-1a: xor first, then multiply. The cast keeps bytes from 0x80 up from being
                // sign-extended across the upper bits where char is signed.
                hash_ ^= static_cast<unsigned char>(buf[i]);
                hash_ *= 0x100000001b3ull;
            }
            fileRead_ += got;
            read_ += got;
            budget -= std::min(budget, std::max<std::size_t>(got, 1));
            if (got < want) return Fail(kPackFileBad, "shorter than listed: " + f.path.string());
            if (fileRead_ < f.size) continue;
            // The listed size has been read, so anything but end of file means extra data; the
            // peek also sets eofbit, which clear() resets below.
            if (in_.peek() != std::char_traits<char>::eof())
                return Fail(kPackFileBad, "longer than listed: " + f.path.string());
            if (hash_ != f.hash) return Fail(kPackFileBad, "damaged: " + f.path.string());
            in_.close();
            in_.clear();
            ++next_;
        }
        if (next_ == files_.size()) {
            MountPack(name_, dir_);
            done_ = true;
            status_ = AssetPackStatus::Completed;
        }
    }

    bool isDone() const override { return done_; }
    float downloadProgress() const override {
        if (done_ && error_ == 0) return 1.0f;
        // Stays 0 while total_ is 0, which avoids dividing by zero. A failed request keeps the
        // share it reached, such as 0.25 after 50 of 200 bytes.
        return total_ ? static_cast<float>(static_cast<double>(read_) / static_cast<double>(total_)) : 0.0f;
    }
    AssetPackStatus status() const override { return status_; }
    int error() const override { return error_; }

private:
    void Fail(int code, std::string why = {}) {
        if (!why.empty()) LogWarning("Pack " + name_ + ": " + why);
        in_.close();
        error_ = code;
        done_ = true;
        status_ = AssetPackStatus::Failed;
    }

    void ReadManifest() {
        std::error_code ec;
        const std::filesystem::path manifest = dir_ / "pack.json";
        if (!std::filesystem::is_regular_file(manifest, ec)) return Fail(kPackNotFound);
        // On an error file_size returns the largest value, so that case is refused here as well.
        if (std::filesystem::file_size(manifest, ec) > (1u << 20)) return Fail(kPackManifestBad);
        std::ifstream in(manifest, std::ios::binary);
        // With exceptions off, broken JSON yields a discarded value, which is not an object and
        // fails the next test.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("files") || !j["files"].is_array() ||
            j["files"].size() > kMaxFiles)
            return Fail(kPackManifestBad);
        for (const auto& e : j["files"]) {
            if (!e.is_object() || !e.contains("path") || !e["path"].is_string() ||
                !e.contains("size") || !e["size"].is_number_unsigned() || !e.contains("fnv1a") ||
                !e["fnv1a"].is_string())
                return Fail(kPackManifestBad);
            const std::string path = e["path"].get<std::string>();
            const std::uint64_t size = e["size"].get<std::uint64_t>();
            std::uint64_t hash = 0;
            const std::string hex = e["fnv1a"].get<std::string>();
            // Exactly 16 lower-case hex digits are 64 bits, so stoull below can neither throw nor
            // overflow.
            if (!IsPackPath(path) || size > kMaxFileBytes || hex.size() != 16 ||
                hex.find_first_not_of("0123456789abcdef") != std::string::npos)
                return Fail(kPackManifestBad);
            hash = std::stoull(hex, nullptr, 16);
            files_.push_back({dir_ / path, size, hash});
            // Cannot overflow: 4096 files of 2^28 bytes make 2^40.
            total_ += size;
        }
        status_ = AssetPackStatus::Downloading;
    }

    std::string name_;
    std::filesystem::path dir_;
    std::size_t perStep_;
    std::vector<PackFile> files_;
    std::size_t next_ = 0;
    std::ifstream in_;
    std::uint64_t fileRead_ = 0, read_ = 0, total_ = 0, hash_ = kFnvOffset;
    bool done_ = false;
    int error_ = 0;
    AssetPackStatus status_ = AssetPackStatus::Pending;
};

class FolderPackClient final : public AssetPackClient {
public:
    FolderPackClient(std::filesystem::path root, std::size_t perStep)
        : root_(std::move(root)), perStep_(perStep) {}

    std::shared_ptr<AssetPackRequest> RetrieveAssetBundle(std::string pack) override {
        // A bad name gets the bare root, which is never read: the request refuses the name first.
        // dir is worked out before pack is moved from.
        std::filesystem::path dir = IsPackName(pack) ? root_ / pack : root_;
        return std::make_shared<FolderPackRequest>(std::move(pack), std::move(dir), perStep_);
    }
    void ShowConfirmationDialog(std::function<void(bool)> answered) override {
        if (answered) answered(true);  // a folder needs no mobile data
    }
    void Release(std::string_view pack) override {
        UnmountPack(pack);
        // Templates and pictures read from the pack go with it.
        ClearTemplateCache();
        ClearPictureCache();
    }

private:
    std::filesystem::path root_;
    std::size_t perStep_;
};

}  // namespace

WeekPackService* CurrentWeekPacks() { return Provider() ? Provider()() : nullptr; }

void SetWeekPackProvider(std::function<WeekPackService*()> provider) {
    Provider() = std::move(provider);
}

std::string HeldWeekPack() {
    WeekPackService* packs = CurrentWeekPacks();
    // Empty both without a service and while the service holds no asset.
    return packs && packs->hasAsset() ? packs->weekId() : std::string();
}

std::shared_ptr<AssetPackClient> MakeFolderPackClient(std::filesystem::path root,
                                                      std::size_t bytesPerStep) {
    return std::make_shared<FolderPackClient>(std::move(root), bytesPerStep);
}

}  // namespace eng
