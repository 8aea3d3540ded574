#pragma once
// The forced-update notice: when the backend's banner list holds this game's "FrcUpdt" entry,
// a black panel over the whole screen asks for the new version and opens the entry's link on
// a tap; it cannot be dismissed. Each notice asks once, through its own client, and once more
// through the storage host when the first answer fails or is not a list.
#include <optional>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "online/backend/gs_rest_api.h"

class FrcUpdt : public eng::Component {
public:
    static constexpr int kSortingOrder = 100;
    static inline const char* kNoticeText = "Please download new version!!!";

    // The notice that sent the current request (absent once destroyed), and the last list.
    static inline eng::Ref<FrcUpdt> activeNotice;
    static inline std::optional<std::vector<BannerData>> listBanner;
    static void ResetRun();

    // A new empty object carrying a notice, in the current scene.
    static FrcUpdt* Create();

    std::string ownGameId;
    std::string noticeId = "FrcUpdt";
    std::optional<BackendSettings> settings = CurrentBackendSettings();
    bool useBackup = false;

    void OnEnable() override;
    // The notice's panel, once it is built.
    eng::GameObject* Panel() const { return panel_.Get(); }
    // A request of this notice is out.
    bool requesting() const { return requesting_; }

private:
    void RequestForceUpdate();
    void OnForceUpdateReply(const std::string& reply);
    void OnForceUpdateFail();
    void ShowForceUpdateIfListed();
    bool MatchesForceUpdateEntry(const BannerData& entry) const;
    void SetData(const BannerData& entry);

    bool enabledOnce_ = false;
    bool requesting_ = false;
    eng::Ref<eng::GameObject> panel_;
};
