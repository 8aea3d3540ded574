#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/player_keys.h"
#include "core/string_utils.h"
#include "engine/platform/asset_packs.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/settings.h"
#include "engine/template/template.h"
#include "play/session/stage_loader.h"

#include "play/session/game_controller.h"
#include "play/session/stage_binding.h"
#include "play/hud/health_bar.h"
#include "play/notes/note_field.h"
#include "play/notes/note_theme_data.h"
#include "play/rules/stage_choice.h"

namespace {

eng::GameObject* Show(eng::Ref<Character> c, bool shown) {
    Character* ch = c.Get();
    if (ch) ch->gameObject().SetActive(shown);
    return ch ? &ch->gameObject() : nullptr;
}

// The chooser's stored model, or the one play starts with when none is stored.
std::string InUse(std::string_view selectId, eng::SettingsStore& prefs) {
    return player_keys::kInUseCharacter(selectId).GetOr(player_keys::PlayStartModel(selectId),
                                                        prefs);
}

// The stage's charts (easy, normal, hard) and tracks, for the song clock.
const std::vector<std::string>* StageCharts(const MapData* stage) {
    return stage && !stage->noteDatas.empty() ? &stage->noteDatas : nullptr;
}

StageMusic StageClips(const MapData* stage) {
    return stage ? StageMusic{stage->musicInst, stage->musicVoice} : StageMusic{};
}

}  // namespace

// Puts a singer loaded from `path` (or the character source's) in the place of the stage's
// singer in `slot`; the old one is destroyed. A stage whose opponent is also its girlfriend
// gets both references moved, so no destroyed singer is ever shown.
eng::Routine StageLoader::ReplaceSinger(std::string path, eng::Ref<Character> MapData::*slot,
                                           eng::Ref<Character> fromSource) {
    MapData* stage = play_.mapData.Get();
    if (!stage) co_return;
    Character* old = (stage->*slot).Get();
    Character* made = nullptr;
    if (!path.empty()) {
        Show(stage->*slot, false);
        // Made under this controller, so a load that ends after the play scene is gone makes
        // nothing; the swap below moves it to its place.
        auto request = eng::InstantiateAsync(path, &play_.gameObject());
        auto done = eng::WaitUntil([request] { return request->done(); });
        co_await done;
        stage = play_.mapData.Get();
        if (!stage) {
            request->Cancel();
            co_return;
        }
        old = (stage->*slot).Get();
        eng::GameObject* g = request->result();
        made = g ? g->GetComponent<Character>() : nullptr;
        if (!made) {
            if (g) request->Cancel();
            const char* folder = path.rfind("notes/", 0) == 0 ? "notes" : "chars";
            eng::LogError(std::string("Character selection khong ton tai trong Resources/") + folder +
                          ". Kiem tra lai id cua nhan vat trong CharacterSelectCell->characterModel");
        }
    } else {
        made = fromSource.Get();
    }
    if (made && old && made != old) {
        MapData::SwapCharacter(*made, *old, true);
        const eng::Ref<Character> now = made->Self<Character>();
        for (eng::Ref<Character>* ref : {&stage->myPlayer, &stage->opPlayer, &stage->girlFriendPlayer})
            if (ref->Get() == old) *ref = now;
        eng::Destroy(&old->gameObject());
    } else if (made && !path.empty() && made != old) {
        eng::Destroy(&made->gameObject());  // no singer of the stage's to replace
    }
}

eng::Routine StageLoader::Load(std::shared_ptr<const Song> song) {
    eng::SettingsStore& prefs = eng::Settings();
    LevelController* levels = LevelController::ins.Get();
    StageChoiceInput in;
    in.songId = song->id;
    in.songInBuild = song->isIncludeInBuild;
    in.map = InUse(player_keys::kSelectMap, prefs);
    in.note = InUse(player_keys::kSelectNote, prefs);
    in.player = InUse(player_keys::kSelectPlayer, prefs);
    in.opponent = InUse(player_keys::kSelectOpponent, prefs);
    in.girlfriend = InUse(player_keys::kSelectGirlfriend, prefs);
    const bool defaultMap =
        in.map.empty() || in.map == player_keys::PlayStartModel(player_keys::kSelectMap);
    if (!song->isIncludeInBuild && defaultMap) {
        if (!eng::CurrentWeekPacks()) {
            // No pack loader (a tool or a test run): the stage of week 0's first song.
            SongList first = levels ? levels->GetWeekSong(0) : SongList();
            if (!first.empty() && first.front()) in.songId = first.front()->id;
            in.songInBuild = !first.empty();
        } else if (!song->weekId.empty() && eng::HeldWeekPack() == song->weekId) {
            in.songInBuild = true;  // the held pack is mounted: "maps/" + id is found in it
        }
    }
    const StageChoice choice = ChooseStage(in);

    // The stage, under the background (without one the scene's own stage stays).
    eng::Ref<MapData> source;
    if (eng::GameObject* bg = play_.background.Get()) {
        if (choice.stage.empty()) {
            eng::LogError("Map is not found from downloaded asset " + song->weekId);
            play_.flow().GoToHome();
            co_return;
        }
        // The stage made from `path` becomes the play's; false (logged) when it cannot be made.
        std::string stageError;
        auto place = [&](const std::string& path) {
            eng::InstantiateResult made = eng::Instantiate(path, bg, eng::Placement::Local);
            MapData* m = made.object ? made.object->GetComponent<MapData>() : nullptr;
            if (!m) {
                if (made.object) eng::Destroy(made.object);
                const std::string why = "Cannot load the stage \"" + path + "\": " +
                                        (made.object ? "it has no stage data" : made.error);
                eng::LogError(why);
                // One that is there but damaged; without one the scene's own stage plays.
                if (stageError.empty() && (eng::ResolveResource(path + ".json") || made.object))
                    stageError = why;
                return false;
            }
            if (MapData* old = play_.mapData.Get(); old && old != m) {
                // Charts, clips and a note mapping set on the scene's own stage stay with the
                // play when the loaded stage has none of its own.
                if (m->noteDatas.empty()) m->noteDatas = old->noteDatas;
                if (!m->musicInst) m->musicInst = old->musicInst;
                if (!m->musicVoice) m->musicVoice = old->musicVoice;
                if (!m->noteMappingData) m->noteMappingData = old->noteMappingData;
                eng::Destroy(&old->gameObject());
            }
            play_.mapData = m->Self<MapData>();
            HandPlayToStage(play_, m->gameObject());
            for (auto* slot : {&m->myPlayer, &m->opPlayer, &m->girlFriendPlayer}) Show(*slot, false);
            return true;
        };
        bool placed = place(choice.stage);
        if (!choice.characterSource.empty()) {
            if (!placed) {
                // A chosen stage that is not there: the song's own.
                placed = place(choice.characterSource);
            } else {
                eng::InstantiateResult own = eng::Instantiate(choice.characterSource, bg, eng::Placement::Local);
                if (MapData* m = own.object ? own.object->GetComponent<MapData>() : nullptr) {
                    source = m->Self<MapData>();
                    own.object->SetActive(false);
                } else if (own.object) {
                    eng::Destroy(own.object);
                }
            }
        }
        if (choice.consumeMapKey)
            player_keys::kInUseCharacter(player_keys::kSelectMap).Delete(prefs);
        if (!placed && !stageError.empty()) {
            // A damaged stage would play on an empty one: the song shows why it cannot play.
            play_.contentError = stageError;
            co_return;
        }
    }
    MapData* stage = play_.mapData.Get();

    if (stage && !stage->listStartAnimation.empty()) {
        play_.isReady = false;
        play_.cutScenes().PlayStartAnimations();
    } else {
        play_.motion().OnStartAnimationsDone();
    }

    if (MusicController* mc = play_.musicController.Get()) {
        audioReadySub_ = mc->onAudioReady.Connect([this] { play_.motion().startGame(1); });
        mc->Init(song, PlayDifficulty(), StageCharts(play_.mapData.Get()));
        mc->LoadMusic(song, StageClips(play_.mapData.Get()));
        // A tempo of 0 never turns the camera by time.
        play_.focus().focusInterval = mc->bpm > 0 ? static_cast<float>(GameConstants::NUMBCFCHAR) * 60.0f /
                                          static_cast<float>(mc->bpm)
                                    : INFINITY;
        eng::LogInfo(" time change focus num " + StringUtils::ToText(play_.focus().focusInterval) + " + bpm " +
                     StringUtils::ToText(mc->bpm) + " ");
    }

    play_._Replay();

    // The singers: chosen ones load in the background; a chosen stage borrows the song's own.
    MapData* from = source.Get();
    const eng::Ref<Character> none;
    if (stage) {
        // Each step named before it is awaited: GCC 12 mishandles temporaries in a co_await.
        eng::RoutineHandle step = play_.StartRoutine(
            ReplaceSinger(choice.player, &MapData::myPlayer, from ? from->myPlayer : none));
        co_await step;
        if (play_.mapData) Show(play_.mapData->myPlayer, true);
        from = source.Get();
        const bool hasGf = play_.mapData && play_.mapData->girlFriendPlayer;
        if (hasGf && (!choice.girlfriend.empty() || (from && from->girlFriendPlayer))) {
            step = play_.StartRoutine(ReplaceSinger(choice.girlfriend, &MapData::girlFriendPlayer,
                                              from ? from->girlFriendPlayer : none));
            co_await step;
        }
        if (play_.mapData) Show(play_.mapData->girlFriendPlayer, true);
        if (choice.consumeOpponentKey)
            player_keys::kInUseCharacter(player_keys::kSelectOpponent).Delete(prefs);
        from = source.Get();
        step = play_.StartRoutine(ReplaceSinger(choice.opponent, &MapData::opPlayer, from ? from->opPlayer : none));
        co_await step;
        if (play_.mapData) Show(play_.mapData->opPlayer, true);
        if (MapData* s = source.Get()) eng::Destroy(&s->gameObject());
    }
    stage = play_.mapData.Get();

    if (levels && levels->isSwapCharacter) {
        if (stage && song->IsSide2Unlocked())
            stage->SwapCharacter();
        else
            levels->isSwapCharacter = false;
    }

    // The note theme, or the stage's own tap area and notes.
    bool themed = false;
    if (!choice.noteTheme.empty()) {
        auto request = eng::InstantiateAsync(choice.noteTheme, &play_.gameObject());
        auto done = eng::WaitUntil([request] { return request->done(); });
        co_await done;
        eng::GameObject* g = request->result();
        NoteThemeData* theme = g ? g->GetComponent<NoteThemeData>() : nullptr;
        if (theme && theme->tapArea) {
            g->SetActive(false);
            eng::GameObject* tap = theme->tapArea.Get();
            tap->SetParent(g->parent(), true);
            if (stage && theme->shortNote) stage->shortNote = theme->shortNote;
            if (stage && theme->longNote) stage->longNote = theme->longNote;
            if (theme->shortNote) play_.boxSquarePrefab = theme->shortNote;
            if (theme->longNote) play_.boxSquareLongPrefab = theme->longNote;
            play_.tTapArea = tap->Self();
            themed = true;
        } else {
            if (g) request->Cancel();
            eng::LogError("Character selection khong ton tai trong Resources/notes. Kiem tra lai id cua nhan vat trong CharacterSelectCell->characterModel");
        }
    }
    stage = play_.mapData.Get();
    if (!themed) {
        if (stage) {
            if (!stage->tapArea) stage->tapArea = play_.gDefaultTapArea;
            if (stage->shortNote) play_.boxSquarePrefab = stage->shortNote;
            if (stage->longNote) play_.boxSquareLongPrefab = stage->longNote;
        }
        const eng::Prefab& tapTemplate = stage ? stage->tapArea : play_.gDefaultTapArea;
        if (tapTemplate) {
            if (eng::GameObject* tap = tapTemplate(&play_.gameObject())) {
                tap->transform().SetPosition({0.0f, GameConstants::LINEPOSY, 0.0f});
                tap->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
                play_.tTapArea = tap->Self();
            }
        }
    }
    if (eng::GameObject* tap = play_.tTapArea.Get()) {
        tap->SetActive(play_.isReady);
    } else if (stage) {
        play_.contentError = "The stage \"" + choice.stage + "\" has no receptors" +
                       (choice.noteTheme.empty() ? std::string()
                                                 : ", nor can the note theme \"" +
                                                       choice.noteTheme + "\" be made");
    }
    play_.field().judgeLine = play_.tTapArea;
    play_.field().entryLine = play_.topTransform;
    play_.field().missLine = play_.bottom1Transform;
    ConnectSingers();

    if (MusicController* mc = play_.musicController.Get()) {
        // The girlfriend idles on the beat too, unless she is one of the two singers (on a
        // stage where she is the opponent, who may have been swapped to the player's side).
        Character* gf = stage ? stage->girlFriendPlayer.Get() : nullptr;
        for (Character* c : {play_.MyPlayer(), play_.OpPlayer(), gf != play_.OpPlayer() && gf != play_.MyPlayer() ? gf : nullptr}) {
            if (!c) continue;
            beatSubs_.push_back(mc->onBPMTick.Subscribe([ref = c->Self<Character>()](int bpm) {
                if (Character* ch = ref.Get()) ch->Idle(bpm);
            }));
        }
        mc->listTick.push_back(play_.tTapArea);
        if (stage) {
            mc->listTick.push_back(stage->gameObject().Self());
            for (const auto& t : stage->listTick) mc->listTick.push_back(t);
        }
    }

    play_.field().healthBar = play_.healthBar;
    if (HealthBar* bar = play_.healthBar.Get()) {
        onDieSub_ = bar->onDie.Subscribe([this] { play_.flow().PreGameOver(); });
        // The singers in place now, after any swap: the bar's icons are theirs.
        HealthBarIcons icons;
        if (const Character* my = play_.MyPlayer()) icons.myIcon = my->icon, icons.myIconDie = my->iconDie;
        if (const Character* op = play_.OpPlayer()) icons.opIcon = op->icon, icons.opIconDie = op->iconDie;
        bar->Reset(icons);
    } else {
        play_.field().ownHealth.Reset(levels ? levels->GetBoostHealthRate() : 1.0f);
    }

    if (eng::Camera* cam = play_.mainCamera.Get()) {
        const float oldSize = cam->orthographicSize;
        const float newSize = FitCameraSize(oldSize, cam->aspect(), GameConstants::MAX_CAMERA_ASPECT);
        cam->orthographicSize = newSize;
        ScaleToCamera(oldSize, newSize);
    }
    MeasureDistanceMoving();
    play_.motion().resetSpeed();
}

void StageLoader::ScaleToCamera(float oldSize, float newSize) {
    const float r = oldSize > 0.0f ? newSize / oldSize : 1.0f;
    for (eng::GameObject* line : {play_.bottom1Transform.Get(), play_.topTransform.Get()})
        if (line) line->transform().SetLocalPosition(line->transform().localPosition() * r);
    if (eng::GameObject* tap = play_.tTapArea.Get())
        tap->transform().SetLocalPosition(eng::Vec3{0.0f, GameConstants::LINEPOSY, 0.0f} * r);
    if (eng::GameObject* bg = play_.background.Get())
        bg->transform().SetLocalScale(bg->transform().localScale() * r);
}

void StageLoader::MeasureDistanceMoving() {
    eng::GameObject* anchor = play_.defaulBoxPos.empty() ? nullptr : play_.defaulBoxPos.front().Get();
    play_.motion().distanceMoving = (anchor ? anchor->transform().position().y : 0.0f) - play_.JudgeLineY();
    eng::LogInfo("distanceMoving :: " + StringUtils::ToText(play_.motion().distanceMoving));
}

void StageLoader::ConnectSingers() {
    // The singer of a side is looked up at each event: the stage may swap its singers.
    singersSub_ = play_.field().onNote.Connect([this](const NoteEvent& e) {
        if (e.kind == NoteEvent::Kind::WrongTap || e.kind == NoteEvent::Kind::Miss) {
            if (Character* me = play_.MyPlayer()) me->MissNote(e.lane);
            return;
        }
        Character* c = play_.SingerOf(e.isOpponent);
        if (!c) return;
        if (e.kind == NoteEvent::Kind::Hit) {
            if (e.isLong)
                c->SingLongStart(e.animIndex);
            else
                c->Sing(e.animIndex);
        } else if (e.kind == NoteEvent::Kind::End && e.isLong) {
            c->SingLongEnd(e.animIndex);
        }
    });
}
