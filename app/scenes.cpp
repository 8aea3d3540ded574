#include "scenes.h"

#include <memory>
#include <string>
#include <vector>

#include "catalogue/level_controller.h"
#include "catalogue/song.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/platform/adverts.h"
#include "engine/platform/asset_packs.h"
#include "engine/platform/loading_overlay.h"
#include "engine/resources/resources.h"
#include "frontend/alpha_loading.h"
#include "frontend/loading_screen.h"
#include "online/ads_manager.h"
#include "online/asset_delivery_download.h"
#include "online/backend/banner_ads.h"
#include "online/backend/frc_updt.h"
#include "online/backend/gs_rest_api.h"
#include "online/house_ad_network.h"
#include "play/desktop_play.h"
#include "play/game_controller.h"
#include "play/play_scene.h"

namespace {

constexpr std::size_t kPackBytesPerFrame = 16 * 1024;

// The scene the boot screen loads: "Main" once the menus exist, until then play.
const char* FirstScene() {
    return eng::SceneManager::HasScene("Main") ? "Main" : kPlaySceneName;
}

// What the house adverts feature, in turn: each story week with its songs, and playing one's
// own music.
std::vector<std::string> HouseAdFeatures() {
    std::vector<std::string> lines;
    const auto data = LoadSongData(kMainCatalogue);
    if (!data) return lines;
    for (const auto& song : data->listSong) {
        if (!song || song->catalogueWeek < 1) continue;
        const std::string week = "Week " + std::to_string(song->catalogueWeek) + ": ";
        if (lines.empty() || lines.back().rfind(week, 0) != 0)
            lines.push_back(week + song->songName);
        else
            lines.back() += ", " + song->songName;
    }
    lines.push_back("Your own music: any song file of yours becomes a song to play");
    return lines;
}

void BuildBootScene() {
    // The advert control lives from here on, across scenes, over the house network. The window
    // is all play area, with no room below it for a banner: the house network fills none.
    AdsManager* ads = eng::CreateObject("AdsManager")->AddComponent<AdsManager>();
    if (ads == AdsManager::ins.Get())
        ads->firstNetwork = std::make_shared<HouseAdNetwork>(HouseAdSettings{.banner = false},
                                                             HouseAdFeatures());
    // The backend client lives from here on too; the first request would make one otherwise
    // and lose itself.
    eng::CreateObject("GSRestAPI")->AddComponent<GSRestAPI>();
    LoadingScreen::Build(FirstScene());
}

}  // namespace

void RegisterGameScenes() {
    eng::SetLoadingOverlayProvider([] { return AlphaLoading::Instance(); });
    eng::SetAdvertServiceProvider([] { return AdsManager::Get(); });
    // Week packs come from the packs folder the build made beside the built-in content, each
    // checked a slice a frame so the screen keeps moving while one loads.
    AssetDeliveryDownload::SetDefaultClient(eng::MakeFolderPackClient(eng::ContentRoot() / "packs", kPackBytesPerFrame));
    eng::SetWeekPackProvider([] { return AssetDeliveryDownload::Instance(); });
    eng::SceneManager::RegisterScene(kBootScene, [](eng::Scene&) { BuildBootScene(); });
    RegisterBannerComponents();
    GameController::createForcedUpdateNotice = [] { FrcUpdt::Create(); };
    RegisterPlayScene();
}

bool BootIntoPlay(std::string_view songId, DifficultMode difficulty, std::string* error) {
    if (!StartDesktopPlay(songId, difficulty, error)) return false;
    if (LevelController* levels = LevelController::ins.Get())
        levels->weekBannerCount = [] { return static_cast<int>(BannerAds::listWeekBanner.size()); };
    // A song of a week pack plays on the pack's stage.
    auto song = LevelController::ins ? LevelController::ins->GetCurrentSong() : nullptr;
    if (song && !song->isIncludeInBuild && AssetDeliveryDownload::Instance() &&
        !AssetDeliveryDownload::Instance()->LoadPackNow(song->weekId)) {
        if (error) *error = "the week pack \"" + song->weekId + "\" of " + song->id + " cannot be loaded";
        return false;
    }
    return eng::SceneManager::LoadScene(kBootScene);  // the latest request wins
}
