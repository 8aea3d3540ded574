#include "scenes.h"

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "frontend/dialog.h"
#include "catalogue/level_controller.h"
#include "catalogue/song.h"
#include "catalogue/song_unlocks.h"
#include "core/game_static.h"
#include "core/string_utils.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/platform/adverts.h"
#include "engine/platform/asset_packs.h"
#include "engine/platform/debug_flag.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "frontend/alpha_loading.h"
#include "frontend/chooser/chooser_screen.h"
#include "frontend/your_song/your_song_screen.h"
#include "frontend/event/event_controller.h"
#include "frontend/free_play/free_play_controller.h"
#include "frontend/gallery/gallery.h"
#include "frontend/home/home_controller.h"
#include "frontend/settings/setting_controller.h"
#include "frontend/loading_screen.h"
#include "frontend/scene_loading.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/mode_select/mode_select_controller.h"
#include "frontend/mode_select/week_select.h"
#include "frontend/popups/popups.h"
#include "frontend/saving_notice.h"
#include "frontend/ui_components.h"
#include "online/ads_manager.h"
#include "online/asset_delivery_download.h"
#include "online/backend/banner_ads.h"
#include "online/backend/frc_updt.h"
#include "online/backend/gs_rest_api.h"
#include "online/house_ad_network.h"
#include "online/remote_config.h"
#include "play/session/debug_list.h"
#include "desktop_play.h"
#include "play/session/play_flow.h"
#include "play/hud/play_hud.h"
#include "play/session/play_scene.h"
#include "play/stage/play_view.h"

namespace {

constexpr std::size_t kPackBytesPerFrame = 16 * 1024;

// The scene the boot screen loads: "Main", or play for a run of one song.
std::string& BootTarget() {
    static std::string target = kMainScene;
    return target;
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

void EnsureOnlineServices() {
    if (AdsManager::ins) return;
    // The advert control lives from here on, across scenes, over the house network. The window
    // is all play area, with no room below it for a banner: the house network fills none.
    AdsManager* ads = eng::CreateObject("AdsManager")->AddComponent<AdsManager>();
    if (ads == AdsManager::ins.Get())
        ads->firstNetwork = std::make_shared<HouseAdNetwork>(HouseAdSettings{.banner = false},
                                                             HouseAdFeatures());
    // The backend client lives from here on too; the first request would make one otherwise
    // and lose itself.
    eng::CreateObject("GSRestAPI")->AddComponent<GSRestAPI>();
}

void BuildBootScene() {
    EnsureOnlineServices();
    LoadingScreen::Build(BootTarget());
}

void CountWeekBanners(LevelController& levels) {
    levels.weekBannerCount = [] { return static_cast<int>(BannerAds::listWeekBanner.size()); };
}

// "Main" has nothing to show: it leads on to the title screen once its services are in place.
class MainScene : public eng::Component {
public:
    void Start() override { LoadMenuScene(kHomeScene); }
};

// Main holds no player-data holder: a holder's start counts a game start, and the count must
// be exactly 1 at a fresh install's first tap on the title screen, so only the title screen
// counts before it. Main runs the unlock set-up a holder would run.
void BuildMainScene() {
    EnsureGameServices();
    InitSongUnlocks();
    // The testers' toggles exist only in a debug run.
    if (eng::DebugEnabled()) eng::CreateObject("DebugList")->AddComponent<DebugList>();
    eng::CreateObject("Main")->AddComponent<MainScene>();
}

}  // namespace

void EnsureGameServices() {
    if (!LevelController::ins) {
        SongCatalogueLoad catalogue = LoadSongCatalogue(kMainCatalogue);
        if (!catalogue.data) eng::LogError("The song catalogue: " + catalogue.error);
        auto data = catalogue.data ? std::make_shared<SongData>(std::move(*catalogue.data)) : nullptr;
        CountWeekBanners(*eng::CreateObject("LevelController")->AddComponent<LevelController>(std::move(data)));
    }
    AudioManager2::Instance();
    SavingNotice::Instance();
    EnsureOnlineServices();
    if (!RemoteConfig::ins) StartRemoteConfig();
}

void RegisterGameScenes() {
    eng::SetLoadingOverlayProvider([] { return AlphaLoading::Instance(); });
    eng::SetAdvertServiceProvider([] { return AdsManager::Get(); });
    // Week packs come from the packs folder the build made beside the built-in content, each
    // checked a slice a frame so the screen keeps moving while one loads.
    AssetDeliveryDownload::SetDefaultClient(eng::MakeFolderPackClient(eng::ContentRoot() / "packs", kPackBytesPerFrame));
    eng::SetWeekPackProvider([] { return AssetDeliveryDownload::Instance(); });
    SetMenuServicesSetUp(EnsureGameServices);
    // Every later holder's first enabling runs the set-up too; it does nothing once done.
    GameStatic::SetFirstEnableSetUp([] { InitSongUnlocks(); });
    eng::SceneManager::RegisterScene(kBootScene, [](eng::Scene&) { BuildBootScene(); });
    eng::SceneManager::RegisterScene(kMainScene, [](eng::Scene&) { BuildMainScene(); });
    RegisterBannerComponents();
    PlayFlow::createForcedUpdateNotice = [] { FrcUpdt::Create(); };
    RegisterHomeScene([] { ExitGamePopup::Ask(); }, [] {
        FrcUpdt::Create();
        RatePopup::AskAfterAWin();
    });
    RegisterModeSelectScene([] {
        FrcUpdt::Create();
        // The week panel's slot shows only on promoted weeks, which the list must name first.
        BannerAds::RequestListOnce("week-banner");
    });
    SetWeekBannerSource([] { return HouseWeekBanners(); });
    RegisterEventScenes();
    RegisterFreePlayScene();
    SetSettingsPanelOpener([] { SettingController::Open(); });
    RegisterChooserScene();
    RegisterYourSongScene();
    RegisterGalleryScene();
    // The play panels' entrance motion is the front end's; play cannot register it itself.
    RegisterFrontendUiComponents();
    RegisterPlayScene();
    RegisterPlaySceneWithView();
    RegisterDialogReaders();
    RegisterAlphaLoadingReaders();
    RegisterSceneLoadingReaders();
    RegisterLoadingScreenReaders();
}

bool BootIntoPlay(std::string_view songId, DifficultMode difficulty, std::string* error) {
    if (!StartDesktopPlay(songId, difficulty, error)) return false;
    if (LevelController* levels = LevelController::ins.Get()) CountWeekBanners(*levels);
    // A song of a week pack plays on the pack's stage.
    auto song = LevelController::ins ? LevelController::ins->GetCurrentSong() : nullptr;
    if (song && !song->isIncludeInBuild && AssetDeliveryDownload::Instance() &&
        !AssetDeliveryDownload::Instance()->LoadPackNow(song->weekId)) {
        if (error) *error = "the week pack \"" + song->weekId + "\" of " + song->id + " cannot be loaded";
        return false;
    }
    BootTarget() = kPlaySceneName;
    return eng::SceneManager::LoadScene(kBootScene);  // the latest request wins
}

bool BootIntoMenus() {
    BootTarget() = kMainScene;
    return eng::SceneManager::LoadScene(kBootScene);
}

std::vector<std::string> SceneNames() { return eng::SceneManager::SceneNames(); }

std::string FindSceneName(std::string_view name) {
    if (eng::SceneManager::HasScene(name)) return std::string(name);
    std::string found;
    for (const std::string& known : SceneNames())
        if (StringUtils::EqualsAsciiIgnoreCase(known, name)) {
            if (!found.empty()) return "";
            found = known;
        }
    return found;
}
