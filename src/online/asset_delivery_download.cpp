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
