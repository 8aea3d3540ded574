/*
 * Runs one pack request as a polled state machine: LoadPack resets the state and starts the
 * request, Frame steps it, and Finish passes the outcome to one of the two callbacks. Frame has to
 * be called repeatedly, since nothing else here steps the request.
 */
#include "online/week_pack_loader.h"

#include <cmath>

#include "core/string_utils.h"
#include "engine/base/log.h"

std::string WeekPackLoader::StatusText(float progress) {
    // Written as a negated test so that NaN also becomes 0; converting NaN to int would be
    // undefined.
    if (!(progress > 0.0f)) progress = 0.0f;
    if (progress > 1.0f) progress = 1.0f;
    const int whole = static_cast<int>(progress * 10000.0f) / 100;
    return "Downloading data..." + StringUtils::ToText(whole) + "%";
}

void WeekPackLoader::LoadPack(std::string weekId, std::function<void()> success,
                              std::function<void()> fail) {
    isDone_ = false;
    // Has to come before weekId_ is cleared, as the name is what tells the client which pack to
    // release.
    if (held_ && client_) client_->Release(weekId_);
    weekId_.clear();
    held_ = false;
    // Makes the answer to a question asked by an earlier load stale, so it cannot decline this
    // one.
    ++generation_;
    asking_ = false;
    request_.reset();
    statusText_ = StatusText(0.0f);
    loadingWeek_ = std::move(weekId);
    success_ = std::move(success);
    fail_ = std::move(fail);
    if (!client_ || !eng::IsPackName(loadingWeek_)) {
        Finish(false, eng::kPackNameBad);
        return;
    }
    request_ = client_->RetrieveAssetBundle(loadingWeek_);
    // A refused name or request fails at once, so the fail callback can run before LoadPack
    // returns.
    if (!request_) Finish(false, eng::kPackNotFound);
}

void WeekPackLoader::Frame() {
    // The request is not stepped while the mobile-data question is open, and the question is not
    // asked twice.
    if (!request_ || asking_) return;
    request_->Step();
    if (request_->isDone()) {
        const int error = request_->error();
        Finish(error == 0, error);
        return;
    }
    statusText_ = StatusText(request_->downloadProgress());
    if (request_->status() == eng::AssetPackStatus::WaitingForWifi) AskForMobileData();
}

void WeekPackLoader::AskForMobileData() {
    asking_ = true;
    const unsigned gen = generation_;
    std::weak_ptr<bool> alive = alive_;
    client_->ShowConfirmationDialog([this, gen, alive](bool accepted) {
        // alive must be tested first: once the loader is destroyed, reading generation_ through
        // this would touch freed memory.
        if (alive.expired() || gen != generation_ || !request_) return;  // gone, or a newer load took over
        asking_ = false;
        if (!accepted) {
            eng::LogWarning("The download of pack " + loadingWeek_ + " over mobile data was declined");
            Finish(false, -1);
            return;
        }
        if (request_->status() == eng::AssetPackStatus::WaitingForWifi) AskForMobileData();
    });
}

void WeekPackLoader::Finish(bool ok, int error) {
    request_.reset();
    asking_ = false;
    isDone_ = true;
    // Taken first: a callback may start the next load.
    auto success = std::move(success_);
    auto fail = std::move(fail_);
    success_ = nullptr;
    fail_ = nullptr;
    if (!ok) {
        eng::LogError("Couldn't load pack " + loadingWeek_ + " : " + StringUtils::ToText(error));
        if (fail) fail();
        return;
    }
    // The pack is recorded as held before success runs, so a callback that starts another load
    // gets this one released first.
    held_ = true;
    weekId_ = loadingWeek_;
    if (success) success();
    eng::LogInfo("All asset packs loaded");
}
