// The chooser screen in a real window, as a new player meets it from mode select: their singer
// in the preview, bouncing on the beat; the opponent tab with its locked singers, one of them
// opened by watching the house advert to its end and put in use, who then sings the next song;
// the note themes, the stages and the props. Screenshots are kept in the build folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <memory>
#include <string>

#include "core/play_counter.h"
#include "core/player_keys.h"
#include "engine/base/log.h"
#include "engine/object/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/widgets.h"
#include "engine/tween/tween.h"
#include "audio/bpm_tick.h"
#include "frontend/chooser/chooser_screen.h"
#include "frontend/menu/menu_flow.h"
#include "online/ads_manager.h"
#include "online/house_ad_network.h"
#include "play/session/game_controller.h"
#include "play/session/play_scene.h"
#include "play/stage/character.h"
#include "support/menu_window.h"
#include "support/screenshot.h"
#include "support/window_pointer.h"

namespace {

using screenshot::Rgb;
using screenshot::Shot;

class ChooserWindow : public menu_window::MenuWindowTest {
protected:
    bool Shown(const eng::Ref<eng::Button>& b) { return b.Get() && b->gameObject().activeInHierarchy(); }
    // A new player's way in: the title screen, mode select, its character button.
    void OpenChooser(const std::function<void()>& started = {}) {
        StartGame([] { PlayCounter::SetPlayGameCount(1); });
        if (started) started();
        ASSERT_TRUE(BootIntoMenus());
        ASSERT_TRUE(RunUntil([this] { return InScene(kHomeScene); }, 600));
        Frames(40);
        Click("Start");
        ASSERT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 300));
        Frames(40);
        Click("Characters");
        ASSERT_TRUE(RunUntil([this] { return InScene(kChooserScene) && ChooserController::ins.Get(); }, 300));
        Frames(40);  // the overlay fades out
    }
    ChooserController& Screen() { return *ChooserController::ins; }
    // The model's template, made in the background, is in the preview.
    void Previewed(const std::string& model) {
        ASSERT_TRUE(RunUntil([&] { return !Screen().previewLoading() && Screen().previewModel() == model; }, 60))
            << "previewed: " << Screen().previewModel();
        ASSERT_NE(Screen().previewInstance(), nullptr);
        EXPECT_EQ(Screen().previewInstance()->transform().parent(), &Screen().tCharacterShow->transform());
    }
    const std::string& Picture() { return Screen().preview->sprite->picture; }
    // The preview keeps its picture's shape, a frame of a sheet's too.
    void ExpectPreviewInShape() {
        Frames(2);
        const eng::Image& p = *Screen().preview;
        ASSERT_TRUE(p.sprite);
        for (const eng::UiNode& n : eng::UiLayout::Shared().nodes()) {
            if (n.object != &p.gameObject()) continue;
            EXPECT_NEAR(n.rect.w / n.rect.h, static_cast<float>(p.sprite->width) / static_cast<float>(p.sprite->height),
                        0.02f)
                << p.sprite->picture;
            return;
        }
        ADD_FAILURE() << "the preview is not on the screen";
    }
    // The name (three lines for a stage) and the description each fit their box, between the
    // preview's panel and the buttons, and clear of each other.
    void ExpectWordsClear() {
        Frames(2);
        auto box = [](const eng::GameObject* g) -> const eng::PixelRect* {
            for (const eng::UiNode& n : eng::UiLayout::Shared().nodes())
                if (n.object == g) return &n.rect;
            return nullptr;
        };
        const eng::PixelRect* panel = box(Screen().tCharacterShow->parent());
        const eng::PixelRect* buttons = box(Screen().gButtonUse->gameObject().parent());
        ASSERT_TRUE(panel && buttons);
        float below = panel->y + panel->h;
        for (const eng::Text* t : {Screen().tName.Get(), Screen().tDescription.Get()}) {
            if (t->text.empty()) continue;
            const eng::PixelRect* r = box(&t->gameObject());
            ASSERT_TRUE(r) << t->text;
            EXPECT_GE(r->h + 1.0f, eng::MeasureText(*t).y) << t->text;
            EXPECT_GE(r->y + 1.0f, below) << t->text;
            below = r->y + r->h;
        }
        EXPECT_LE(below, buttons->y + 1.0f);
    }
};

bool Black(Rgb c) { return c.r < 0.06f && c.g < 0.06f && c.b < 0.06f; }
bool Gold(Rgb c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.5f; }

TEST_F(ChooserWindow, AnOpponentOpenedByTheHouseAdvertIsPutInUse) {
    // One advert opens a singer; the house advert plays to its end by itself.
    OpenChooser([] {
        auto* ads = eng::CreateObject("AdsManager")->AddComponent<AdsManager>();
        ads->firstNetwork = std::make_shared<HouseAdNetwork>(
            HouseAdSettings{.latencySeconds = 0, .thread = HouseAdSettings::Thread::Main,
                            .ending = HouseAdSettings::Ending::Watched, .closeButtonAfter = 0.3f,
                            .rewardedLength = 1.5f, .banner = false});
    });

    // A fresh player: their default singer unlocked, in use and previewed, bouncing.
    EXPECT_EQ(player_keys::kInUseCharacter(player_keys::kSelectPlayer).Get(), "default-bf");
    Previewed("chars/default-bf");
    ASSERT_EQ(Screen().cells().size(), 3u);
    {
        // The singer dances on its beat: the preview follows its frames.
        const Character* singer = Screen().previewInstance()->GetComponent<Character>();
        ASSERT_NE(singer, nullptr);
        ASSERT_NE(Screen().previewInstance()->GetComponent<BPMTick>(), nullptr);
        EXPECT_EQ(Screen().previewInstance()->GetComponent<BPMTick>()->bpm, 100);
        std::set<const eng::Sprite*> frames;
        for (int i = 0; i < 90; ++i) {  // 1.5 s at 100 bpm: two beats at least
            Frame();
            frames.insert(Screen().preview->sprite.get());
            ASSERT_EQ(Screen().preview->sprite, singer->spriteRenderer()->sprite);
        }
        EXPECT_GE(frames.size(), 2u);
    }
    Shot first(Shoot("chooser"));
    ASSERT_TRUE(first.ok());
    const int all = first.w() * first.h();
    EXPECT_LE(first.Count(0, 0, first.w(), first.h(), Black), all * 15 / 100) << "the screen is lit";
    EXPECT_GT(first.Count(0, 0, first.w(), first.h() / 8, Gold), 800) << "the title";
    EXPECT_FALSE(Shown(Screen().gButtonUse)) << "the singer in use needs no use button";
    EXPECT_FALSE(Shown(Screen().gButtonUnlockAds));

    int changes = 0;
    const auto counted = Screen().onCharacterChange.Connect([&changes] { ++changes; });
    Click("Rival");
    ASSERT_EQ(Screen().currentTab(), 1);
    ASSERT_EQ(Screen().cells().size(), 8u);
    EXPECT_EQ(player_keys::kInUseCharacter(player_keys::kSelectOpponent).Get(), "default-op");
    Frames(10);

    // The second opponent is locked: its button offers the advert.
    ChooserCellUI* nova = Screen().cells()[1].Get();
    ASSERT_NE(nova, nullptr);
    ASSERT_EQ(Screen().rules().cells[1].model, "nova");
    EXPECT_TRUE(nova->gLock->activeSelf());
    ClickOn(&nova->gameObject());
    Previewed("chars/nova");
    EXPECT_NE(Picture().find("chars/nova"), std::string::npos) << Picture();
    ASSERT_TRUE(Shown(Screen().gButtonUnlockAds));
    EXPECT_FALSE(Shown(Screen().gButtonUse));
    Frames(5);
    Shot locked(Shoot("chooser-rival-locked"));
    ASSERT_TRUE(locked.ok());

    ClickOn(&Screen().gButtonUnlockAds->gameObject());
    ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::ShownPanel() != nullptr; }, 120));
    ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::ShownPanel() == nullptr; }, 600));
    Frames(5);
    EXPECT_EQ(player_keys::kUnlockCharacter(player_keys::kSelectOpponent, "nova").Get(), 1);
    EXPECT_EQ(player_keys::kInUseCharacter(player_keys::kSelectOpponent).Get(), "nova");
    EXPECT_EQ(changes, 1) << "opening the tab on its default changed nothing; the advert's singer did";
    EXPECT_FALSE(nova->gLock->activeSelf());
    EXPECT_TRUE(nova->gInUse->activeSelf());
    EXPECT_FALSE(Shown(Screen().gButtonUnlockAds));
    Shot unlocked(Shoot("chooser-rival-in-use"));
    ASSERT_TRUE(unlocked.ok());

    // The event's opponent, further along the row, leads to the event instead.
    ASSERT_TRUE(RunUntil([this] { return !eng::Tweens::IsTweening(*Screen().row); }, 120)) << "the row's ease";
    Screen().row->SetOffset({240, 0});
    Frames(60);  // the overlay that the advert's end put away fades out
    ChooserCellUI* juno = Screen().cells()[4].Get();
    ClickOn(&juno->gameObject());
    EXPECT_EQ(Screen().rules().selected, 4);
    ASSERT_TRUE(Shown(Screen().gButtonUnlockAds));
    EXPECT_EQ(Screen().unlockAdsText->text, "EVENT");
    EXPECT_FALSE(Screen().unlockAdsInUse->activeSelf());
    EXPECT_EQ(player_keys::kInUseCharacter(player_keys::kSelectOpponent).Get(), "nova") << "a click uses nothing";

    Key(SDLK_ESCAPE);
    ASSERT_TRUE(RunUntil([this] { return InScene(kModeSelectScene); }, 300));

    // The next song is sung by the opponent put in use, for that one play.
    ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::ShownPanel() == nullptr; }, 600)) << "the chooser's leaving advert";
    Frames(40);
    Click("Story");
    Frames(5);
    Click("Start");
    ASSERT_TRUE(RunUntil([this] { return InScene(kPlaySceneName); }, 300));
    GameController* play = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        play = eng::FindFirstObjectByType<GameController>();
        return play && play->motion().isStarted;
    }, 900));
    ASSERT_TRUE(play->mapData.Get() && play->mapData->opPlayer.Get());
    const Character* opponent = play->mapData->opPlayer.Get();
    EXPECT_EQ(opponent->gameObject().name(), "nova");
    EXPECT_TRUE(opponent->gameObject().activeInHierarchy());
    EXPECT_FALSE(player_keys::kInUseCharacter(player_keys::kSelectOpponent).Exists()) << "used for one play";
    Frames(30);
    Shot sung(Shoot("chooser-then-play"));
    ASSERT_TRUE(sung.ok());
}

TEST_F(ChooserWindow, TheNoteThemesTheStagesAndThePropsHaveTheirRowsAndPreviews) {
    OpenChooser();
    // A row opened eases back to its start over a second, from where the last one stood.
    Click("Rival");
    ASSERT_TRUE(RunUntil([this] { return !eng::Tweens::IsTweening(*Screen().row); }, 120));
    Screen().row->SetHorizontalNormalizedPosition(1.0f);
    Frames(2);
    const float scrolled = Screen().row->offset().x;
    ASSERT_GT(scrolled, 100.0f);
    Click("Stage");
    Frames(20);
    EXPECT_GT(Screen().row->offset().x, 0.0f) << "not a jump";
    EXPECT_LT(Screen().row->offset().x, scrolled);
    ASSERT_TRUE(RunUntil([this] { return !eng::Tweens::IsTweening(*Screen().row); }, 90)) << "about 1 s";
    EXPECT_EQ(Screen().row->offset().x, 0.0f);

    Click("Notes");
    Frames(5);
    ASSERT_EQ(Screen().currentTab(), 3);
    ASSERT_EQ(Screen().cells().size(), 2u);
    Previewed("notes/default-note");
    EXPECT_NE(Picture().find("notes/default-note"), std::string::npos) << Picture();
    EXPECT_EQ(player_keys::kInUseCharacter(player_keys::kSelectNote).Get(), "default-note");
    ClickOn(&Screen().cells()[1]->gameObject());
    Previewed("notes/gem-note");
    EXPECT_NE(Picture().find("notes/gem-note"), std::string::npos) << Picture();
    ExpectPreviewInShape();
    EXPECT_EQ(Screen().unlockAdsText->text, "EVENT");
    Frames(5);
    Shot notes(Shoot("chooser-notes"));
    ASSERT_TRUE(notes.ok());

    Click("Stage");
    Frames(5);
    ASSERT_EQ(Screen().currentTab(), 4);
    ASSERT_GT(Screen().cells().size(), 10u) << "the default stage and the selectable songs";
    EXPECT_EQ(Screen().rules().cells[0].model, "default-map");
    Previewed("maps/default-map");
    EXPECT_EQ(Picture(), "Art/stages/week1-back.png");
    for (const Character* singer : Screen().previewInstance()->GetComponentsInChildren<Character>(true))
        EXPECT_FALSE(singer->gameObject().activeInHierarchy()) << "the stage alone";
    EXPECT_FALSE(Screen().cells()[0]->image->gameObject().activeSelf()) << "the default stage has no picture";
    ClickOn(&Screen().cells()[1]->gameObject());
    Previewed("maps/" + Screen().rules().cells[1].model);
    EXPECT_NE(Picture(), "Art/stages/week1-back.png");
    EXPECT_EQ(Picture().rfind("Art/stages/week", 0), 0u) << Picture();
    ExpectPreviewInShape();
    ExpectWordsClear();
    Frames(5);
    Shot stages(Shoot("chooser-stages"));
    ASSERT_TRUE(stages.ok());
    // Two clicks before a load ends: only the second is made and previewed.
    Screen().OnCellClick(2);
    Screen().OnCellClick(3);
    Previewed("maps/" + Screen().rules().cells[3].model);
    Frames(5);
    EXPECT_EQ(Screen().tCharacterShow->children().size(), 1u);
    EXPECT_EQ(Screen().rules().selected, 3);
    // A model without a template: logged, the preview left empty, the buttons as they were.
    {
        Screen().rules().cells[2].model = "no-such-stage";
        const bool adsButton = Shown(Screen().gButtonUnlockAds);
        eng::LogCapture log;
        Screen().OnCellClick(2);
        ASSERT_TRUE(RunUntil([this] { return !Screen().previewLoading(); }, 60));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no template maps/no-such-stage"));
        EXPECT_FALSE(Screen().preview->gameObject().activeSelf());
        EXPECT_TRUE(Screen().tCharacterShow->children().empty());
        EXPECT_EQ(Shown(Screen().gButtonUnlockAds), adsButton);
    }
    // The props: the player's singer holds the one clicked.
    Click("Props");
    Frames(5);
    ASSERT_EQ(Screen().currentTab(), 5);
    ASSERT_EQ(Screen().cells().size(), 4u);
    Previewed("props/Silver-Mic");
    EXPECT_NE(Picture().find("chars/default-bf"), std::string::npos) << Picture();
    ExpectPreviewInShape();
    ASSERT_TRUE(Screen().previewProp->gameObject().activeInHierarchy());
    EXPECT_EQ(Screen().previewProp->sprite->picture, Screen().rules().cells[0].picture + ".png");
    EXPECT_EQ(player_keys::kInUseWeapon.Get(), "Silver-Mic");
    ClickOn(&Screen().cells()[1]->gameObject());
    EXPECT_EQ(Screen().tName->text, "Gold Mic");
    ExpectWordsClear();
    EXPECT_TRUE(Shown(Screen().gButtonUnlockAds));
    Frames(5);
    Shot props(Shoot("chooser-props"));
    ASSERT_TRUE(props.ok());
    Click("Stage");
    Frames(5);
    EXPECT_FALSE(Screen().previewProp->gameObject().activeSelf()) << "only the props tab shows one";

    // A player's choice in one tab leaves the others as they were.
    EXPECT_EQ(player_keys::kInUseCharacter(player_keys::kSelectPlayer).Get(), "default-bf");

}

}  // namespace
