#pragma once
// The free-play screen ("LevelSelect"): the song list in a recycling list view with its tabs,
// search and the unlocked-song popup (FreePlayController), and one row of it (SongUI). Both
// bind the free-play rules to the template ui/free-play.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "frontend/free_play/free_play_rules.h"
#include "frontend/free_play/list_song_rules.h"
#include "frontend/free_play/song_cell_rules.h"
#include "frontend/free_play/swap_character_rules.h"

namespace eng {
class Button;
class FocusScope;
class Image;
struct Sprite;
class InputField;
class ListView;
class Text;
class Toggle;
}  // namespace eng
class CustomSelectOptionUI;
class TabHeader;

inline constexpr const char* kFreePlayScene = "LevelSelect";
inline constexpr const char* kFreePlayTemplate = "ui/free-play";

class SongUI : public eng::Component {
public:
    eng::Ref<eng::Text> indexTxt, songNameTxt, singerTxt, highscore, numAdsRemainText;
    std::vector<eng::Ref<eng::GameObject>> Stars;
    eng::Ref<eng::Button> favoriteButton, playButton, unlockButton, side1, side2;
    eng::Ref<eng::GameObject> favoriteOn, iconLock, guildText, side1Mark, side2Mark, side2Lock;
    eng::Ref<eng::Image> mainBackground, avatar, singerIcon, side1Icon, side2Icon;
    eng::Ref<CustomSelectOptionUI> selectMode;

    // Pictures by name, each loaded once for the screen: rows scroll by with no loading.
    class Pictures {
    public:
        void Show(const eng::Ref<eng::Image>& image, std::string_view name);

    private:
        std::map<std::string, std::shared_ptr<const eng::Sprite>, std::less<>> loaded_;
    };

    // The row's services; before this the row shows nothing and does nothing.
    void Bind(SongCellPorts& ports, const SongDiscAvatar* discs, Pictures* pictures);
    void SetInfo(const SongCellInfo& info);
    // The popup's cell: only the song's names and picture.
    void updateInfo(const std::shared_ptr<Song>& song);

    SongCellRules* rules() { return rules_ ? &*rules_ : nullptr; }
    SwapCharacterRules& sides() { return sides_; }

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Apply();
    std::optional<SongCellRules> rules_;
    SwapCharacterRules sides_;
    const SongDiscAvatar* discs_ = nullptr;
    Pictures* pictures_ = nullptr;
};

class FreePlayController : public eng::Component {
public:
    eng::Ref<eng::ListView> list;
    eng::Ref<TabHeader> tabAllSongs, tabFavoriteSongs, tabYoutubeSongs, tabNewsSongs;
    eng::Ref<eng::InputField> searchInputField;
    eng::Ref<eng::Toggle> toggleSearchSong, toggleSearchSinger;
    eng::Ref<eng::GameObject> informText, unlockSongScreen;
    eng::Ref<eng::Button> backButton, unlockSongClose;
    eng::Ref<SongUI> unlockSongUI;
    eng::Ref<eng::FocusScope> scope, popupScope;  // Escape: back to mode select; close the popup

    static inline eng::Ref<FreePlayController> ins;

    ListSongRules& listRules() { return list_; }
    FreePlayRules& screenRules() { return screen_; }
    const SongDiscAvatar& discs() const { return discs_; }

    void selectListSong(int tab);
    void reloadList();
    void checkAndShowUnlockSong();
    void hideUnlockSongScreen();
    void OnBackButtonClick();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Load(int tab, bool jump);
    void ApplyLoad(const ListLoad& load);
    void ShowPopup(const std::shared_ptr<Song>& song);
    ListSongRules list_;
    FreePlayRules screen_;
    SongDiscAvatar discs_;
    SongUI::Pictures pictures_;
    std::unique_ptr<SongCellPorts> ports_;
};

void RegisterFreePlayReaders();
// The scene "LevelSelect": the free-play screen over the persistent menu services.
void RegisterFreePlayScene();
