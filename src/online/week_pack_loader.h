#pragma once
// The week-pack loader's rules over the platform's pack client: one pack held at a time, the
// held one released before the next loads, the progress text of the running load, the
// mobile-data question while the request waits for Wi-Fi (declined: the load fails). A load
// started while another runs replaces it: the older one's outcome is dropped.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/asset_packs.h"

class WeekPackLoader {
public:
    static constexpr const char* kStatusFormat = "Downloading data...{0}%";

    explicit WeekPackLoader(std::shared_ptr<eng::AssetPackClient> client = nullptr)
        : client_(std::move(client)) {}
    void SetClient(std::shared_ptr<eng::AssetPackClient> client) { client_ = std::move(client); }

    void LoadPack(std::string weekId, std::function<void()> success, std::function<void()> fail);
    // One frame of the running load.
    void Frame();

    bool isDone() const { return isDone_; }
    bool hasAsset() const { return held_; }
    const std::string& weekId() const { return weekId_; }
    const std::string& statusText() const { return statusText_; }
    bool loading() const { return request_ != nullptr; }

    // "Downloading data...45%" for 0.4567: the progress in whole percent, truncated.
    static std::string StatusText(float progress);

private:
    void Finish(bool ok, int error);
    void AskForMobileData();

    std::shared_ptr<eng::AssetPackClient> client_;
    std::shared_ptr<eng::AssetPackRequest> request_;
    std::function<void()> success_, fail_;
    std::string loadingWeek_;
    unsigned generation_ = 0;
    bool asking_ = false;
    bool isDone_ = false;
    bool held_ = false;
    std::string weekId_;
    std::string statusText_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for answers that come late
};
