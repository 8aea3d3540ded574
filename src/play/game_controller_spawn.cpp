// Note spawning: chart groups to pooled note objects on their lanes, at the height from which
// each reaches the judge line when the song reaches its time.
#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "core/game_constants.h"
#include "core/player_keys.h"
#include "core/string_utils.h"
#include "engine/platform/log.h"
#include "engine/store/settings.h"
#include "play/box_base.h"
#include "play/game_controller.h"

// Spawns at most one chart group per call. spawnedCount counts single notes, not groups, and is
// what gets compared with the chart's numNote.
void GameController::GenerateChartNotes() {
    MusicController* mc = musicController.Get();
    if (!mc) return;
    if (spawnedCount >= mc->levelData().numNote || !mc->CanGenerateNextNote()) return;
    const NoteGroup* group = mc->getNextNotes(false, chartTime);
    if (!group) return;

    LevelController* levels = Levels();
    const bool swapped = levels && levels->isSwapCharacter;
    MapData* stage = mapData.Get();
    // A store read: once per play, at its first group, as the setting cannot change mid-song.
    if (spawnedCount == 0)
        displayOpNotes_ = eng::Settings().GetInt(player_keys::kIsDisplayOpNote, 1) > 0;
    // In the tutorial the player's setting is not enough: ISOPNINTU must be 1 as well.
    const bool showOpponentNotes =
        displayOpNotes_ && (songID != core::kTutorialSongId || GameConstants::ISOPNINTU == 1);

    for (size_t i = 0; i < group->size(); ++i) {
        const ChartSection& section = (*group)[i];
        // Seconds times speed gives the length in world units, with DBSIZE as the floor. At speed
        // 10 a 0.5 s section is 5 long, while a section of length 0 comes out at DBSIZE.
        const float lengthWorld = std::max(section.length * boxSpeed_, GameConstants::DBSIZE);
        int noteId = section.note_id;
        if (stage && stage->noteMappingData) noteId = stage->noteMappingData->GetMappingId(noteId);
        // Logged but not changed: GetLanePosition later wraps the id by 4, so 5 lands on lane 1.
        if (section.mustHitSection && noteId > 3)
            eng::LogError("Anim index error " + StringUtils::ToText(noteId));
        if (noteId < 0) {
            eng::LogError("Anim index error " + StringUtils::ToText(noteId));
            noteId = 0;
        }
        if (section.notes.empty())
            eng::LogWarning("A chart section at " + StringUtils::ToText(section.start_time) +
                            " s has no note records; its note is spawned all the same");

        // Each swap flips the side, so two swaps cancel out. With mustHitSection true, one swap
        // makes it the opponent's note and both together make it the player's again.
        const bool isPlayerNote = (section.mustHitSection != swapped) != isDataSwap;
        bool shown = true;
        if (isPlayerNote) {
            lastPlayerNoteEnd = section.start_time + section.length;
        } else {
            // An opponent note shows when it starts more than MINTSOAMN after the end of the
            // latest player note. If that ended at 10.0 s and this one starts at 10.2 s, the gap
            // is 0.2 s. A hidden note is still spawned and counted, so the total can reach
            // numNote.
            shown = section.start_time - lastPlayerNoteEnd > GameConstants::MINTSOAMN &&
                    showOpponentNotes;
        }
        SpawnNote(section.start_time, section.num, section.speed, lengthWorld, isPlayerNote, noteId,
                  static_cast<int>(i), shown);
    }
}

// The counterpart of GenerateChartNotes for a custom song: onsetRules_ fills onsetNotes_ and the
// notes go through the same SpawnNote.
void GameController::GenerateOnsetNotes() {
    MusicController* mc = musicController.Get();
    LevelController* levels = Levels();
    if (!mc || !mc->CanGenerateNextNote() || !levels || !levels->customSongData) return;
    // The setting is read while no note has been spawned and lastOnsetTime is still 0; after that
    // the stored value is used.
    if (spawnedCount == 0 && onsetRules_.lastOnsetTime == 0.0f)
        displayOpNotes_ = eng::Settings().GetInt(player_keys::kIsDisplayOpNote, 1) > 0;
    const OnsetSides sides{levels->isSwapCharacter, isDataSwap,
                           displayOpNotes_ && (songID != core::kTutorialSongId || GameConstants::ISOPNINTU == 1)};
    // The sum of DTPMUSIC and DTCDEF passed here is the same lead that SpawnNote adds to the
    // height, so a change to one place must be matched in the other.
    onsetRules_.Generate(*levels->customSongData, chartTime,
                         GameConstants::DTPMUSIC + GameConstants::DTCDEF, sides, lastPlayerNoteEnd,
                         onsetNotes_);
    for (const OnsetNote& n : onsetNotes_)
        SpawnNote(n.startTime, 1, 0.0f, GameConstants::DBSIZE, n.isPlayerNote, n.direction, n.index,
                  n.isShown);
}

// Takes an object from the pool, places it, numbers it and links it behind the previous note. The
// count rises only once a usable note is in hand, so a failed spawn leaves the count and the links
// untouched.
void GameController::SpawnNote(float startTime, int num, float speed, float lengthWorld,
                               bool isPlayerNote, int noteId, int index, bool isShown) {
    eng::GameObject* obj = GetNoteObject(lengthWorld);
    BoxBase* box = obj ? obj->GetComponent<BoxBase>() : nullptr;
    if (!box) {
        eng::LogError("GameController: the note template made no note");
        return;
    }
    eng::GameObject* anchor0 = defaulBoxPos.empty() ? nullptr : defaulBoxPos.front().Get();
    // The time sum is in seconds, so the delay is divided by 1000. With the anchor at 0, speed 10,
    // playTime equal to chartTime, a lead of 1 s, a delay of 50 ms and a start at 5 s, the height
    // is 10 * (1 + 0.05 + 5) = 60.5.
    const float spawnY =
        (anchor0 ? anchor0->transform().localPosition().y : 0.0f) +
        boxSpeed_ * (playTime - chartTime + GameConstants::DTPMUSIC + GameConstants::DTCDEF +
                     timeNoteDelayMs_ / 1000.0f + startTime);

    eng::Vec3 lanePos;
    const int lane = GetLanePosition(noteId, &lanePos);
    eng::Vec3 pos{lanePos.x, spawnY, lanePos.z};
    // The count is not raised yet, so this is false just for the first note of a play, which keeps
    // its lane's own z.
    if (spawnedCount != 0) {
        pos.z = 1.0f;
        // Every note of a group stands at the height of its first note.
        if (index > 0)
            if (BoxBase* first = groupFirstNote_.Get())
                pos.y = first->transform().localPosition().y;
    }

    // Raised before initBox, so numbering starts at 1 and the last-note test below can compare
    // with numNote directly: in a chart of 200 notes, number 200 is the last.
    ++spawnedCount;
    box->initBox(spawnedCount, num, speed, pos, lane, noteId, !isPlayerNote, isShown);
    box->setScaleBox(lengthWorld);
    MusicController* mc = musicController.Get();
    // A custom song's notes come from its onsets, not from the stage song's chart.
    LevelController* levels = Levels();
    box->rules.isLastBox = mc && !(levels && levels->customSongData) && spawnedCount == mc->levelData().numNote;
    if (index == 0) groupFirstNote_ = box->Self<BoxBase>();

    // A pooled note may have been linked before, so both links are set afresh before the previous
    // note is pointed at this one.
    box->SetNextBox(nullptr);
    BoxBase* last = lastSpawned_.Get();
    box->SetPreviousBox(last);
    if (last) last->SetNextBox(box);
    // A pooled object can return later as a different note, so the id is stored beside the
    // reference.
    lastSpawned_ = {box->Self<BoxBase>(), box->rules.boxID};
}

// Long and short notes have separate pools and prefabs. A free object is reused first; otherwise
// one is made, tracked by its pool and returned. Null means that the prefab is unset or made
// nothing.
eng::GameObject* GameController::GetNoteObject(float lengthWorld) {
    const bool isLong = NoteRules::IsLongNote(lengthWorld);
    ObjectPool& pool = isLong ? boxSquareLongPool : boxSquarePool;
    if (eng::GameObject* reused = pool.Get()) return reused;
    const eng::Prefab& prefab = isLong ? boxSquareLongPrefab : boxSquarePrefab;
    if (!prefab) return nullptr;
    eng::GameObject* obj = prefab(boxsContainer.Get());
    if (!obj) return nullptr;
    if (eng::GameObject* container = boxsContainer.Get())
        if (obj->parent() != container) obj->SetParent(container, false);
    pool.Track(obj);
    // Told once, when the object is made, and not on reuse: an object stays with the pool of its
    // kind, and ReturnNote picks that pool by fromLongPool.
    if (BoxBase* box = obj->GetComponent<BoxBase>()) box->setInfo(field_->Self<NoteField>(), isLong);
    return obj;
}

// Wraps the id to a lane from 0 to 3: 6 gives lane 2. A remainder keeps the sign in C++, so -1
// would stay -1 and is set to 0. A missing anchor gives the zero position but still returns the
// lane.
int GameController::GetLanePosition(int noteId, eng::Vec3* position) const {
    int lane = noteId % 4;
    if (lane < 0) lane = 0;
    eng::GameObject* anchor = lane < static_cast<int>(defaulBoxPos.size())
                                  ? defaulBoxPos[static_cast<size_t>(lane)].Get()
                                  : nullptr;
    if (position) *position = anchor ? anchor->transform().localPosition() : eng::Vec3{};
    return lane;
}

// Adds the size of the container's height whatever its sign: with the container at -12, a y of 3
// becomes 15. Without a container the position is unchanged.
eng::Vec3 GameController::ToContainerPosition(eng::Vec3 position) const {
    eng::GameObject* container = boxsContainer.Get();
    const float height = container ? container->transform().position().y : 0.0f;
    return {position.x, position.y + std::fabs(height), position.z};
}

void GameController::ResetNotes(bool destroy) {
    // Links are cleared before the pools are emptied, since DestroyAll may leave no notes to
    // visit.
    ForEachNote(true, [](BoxBase& box, bool) { box.ClearLinks(); });
    for (ObjectPool* pool : {&boxSquarePool, &boxSquareLongPool, &boxNumPool}) {
        if (destroy)
            pool->DestroyAll();
        else
            pool->ReleaseAll();
    }
    lastSpawned_ = {};
    groupFirstNote_.Reset();
    playTime = 0.0f;
    currentTimeMusic = 0.0f;
    // Back at 0, this makes the next chart group read the opponent-note setting again and restarts
    // the numbering at 1.
    spawnedCount = 0;
    field_->shared.enteredCount = 0;
    field_->shared.passedCount = 0;
    if (eng::GameObject* container = boxsContainer.Get())
        container->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    touchRules.ResetHeld();
}

void GameController::ReturnNote(BoxBase& box) {
    eng::GameObject& obj = box.gameObject();
    obj.SetActive(false);
    (box.fromLongPool() ? boxSquareLongPool : boxSquarePool).Release(&obj);
    if (eng::GameObject* text = box.scoreText.Get()) {
        boxNumPool.ReleaseSetActive(text, false);
        // Forgotten once released, because the pool may hand the same text to another note while
        // this one waits for reuse.
        box.scoreText.Reset();
    }
}
