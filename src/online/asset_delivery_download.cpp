/*
 * Gives each loader the shared pack client as it awakes, so SetDefaultClient has to run before
 * that, and offers a blocking load beside the frame-by-frame one.
 */
#include "online/asset_delivery_download.h"

namespace {
std::shared_ptr<eng::AssetPackClient>& DefaultClient() {
    static std::shared_ptr<eng::AssetPackClient> client;
    return client;
}
}  // namespace

void AssetDeliveryDownload::SetDefaultClient(std::shared_ptr<eng::AssetPackClient> client) {
    DefaultClient() = std::move(client);
}

void AssetDeliveryDownload::Awake() {
    loader_.SetClient(DefaultClient());
}

bool AssetDeliveryDownload::LoadPackNow(std::string weekId) {
    loader_.LoadPack(std::move(weekId), nullptr, nullptr);
    // Drives the frames that Update would otherwise run; the cap ends the wait for a load that
    // does not finish, and hasAsset then gives the answer.
    for (int i = 0; i < 1000000 && !loader_.isDone(); ++i) loader_.Frame();
    return loader_.hasAsset();
}
