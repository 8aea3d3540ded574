#pragma once
// The week-pack loader of the game: made on first use, kept across scene changes, it loads
// one week's pack a frame at a time and holds it while that week is played.
#include <memory>
#include <string>

#include "core/singleton.h"
#include "engine/platform/asset_packs.h"
#include "online/week_pack_loader.h"

class AssetDeliveryDownload : public Singleton<AssetDeliveryDownload>, public eng::WeekPackService {
public:
    // The pack client every new loader uses (where the program is composed).
    static void SetDefaultClient(std::shared_ptr<eng::AssetPackClient> client);

    void LoadPack(std::string weekId, std::function<void()> success,
                  std::function<void()> fail) override {
        loader_.LoadPack(std::move(weekId), std::move(success), std::move(fail));
    }
    bool isDone() const override { return loader_.isDone(); }
    bool hasAsset() const override { return loader_.hasAsset(); }
    const std::string& weekId() const override { return loader_.weekId(); }
    const std::string& statusText() const override { return loader_.statusText(); }

    // Loads the pack to the end before returning, for a run of one song that starts in its
    // week; whether the pack is held.
    bool LoadPackNow(std::string weekId);

    void Awake() override;
    void Update() override { loader_.Frame(); }

private:
    WeekPackLoader loader_;
};
