// Note spawning: chart groups to pooled note objects on their lanes, at the height from which
// each reaches the judge line when the song reaches its time.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "core/game_constants.h"
#include "core/player_keys.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/store/settings.h"
#include "play/notes/box_base.h"
#include "play/session/for_each_note.h"
#include "play/session/game_controller.h"
#include "play/rules/judge.h"
#include "play/notes/touch_effect.h"

namespace {

// The sections that can spawn: groups in chart order until num_note notes are out (the group
// that reaches it spawns whole). Pools are sized from these, never from the whole chart.
std::vector<const ChartSection*> SpawnableSections(const ChartData& chart) {
    std::vector<const ChartSection*> out;
    const size_t limit = static_cast<size_t>(std::max(0, chart.numNote));
    for (const ChartSegment& segment : chart.segments)
        for (const NoteGroup& group : segment.notes) {
            if (out.size() >= limit) return out;
            for (const ChartSection& section : group) out.push_back(&section);
        }
    return out;
}

// The most notes of each kind (short, long) in play at once: a note stays from its spawn
// (its time on the chart clock) through its travel to the line, its own length and a little
// more until it has passed the miss line.
std::pair<size_t, size_t> NotesInPlayAtMost(const std::vector<const ChartSection*>& sections,
                                             float boxSpeed, float travel) {
    const float window = travel + 0.5f;
    std::vector<std::pair<float, float>> spans[2];  // start, end; [0] short, [1] long
    for (const ChartSection* section : sections) {
        const bool isLong =
            NoteRules::IsLongNote(std::max(section->length * boxSpeed, GameConstants::DBSIZE));
        spans[isLong ? 1 : 0].push_back(
            {section->start_time, section->start_time + window + std::max(0.0f, section->length)});
    }
    size_t most[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        auto& v = spans[k];
        std::sort(v.begin(), v.end());
        // Notes started and not yet ended at each start: ends kept in a min-heap.
        std::vector<float> ends;
        for (const auto& [start, end] : v) {
            while (!ends.empty() && ends.front() < start) {
                std::pop_heap(ends.begin(), ends.end(), std::greater<>());
                ends.pop_back();
            }
            ends.push_back(end);
            std::push_heap(ends.begin(), ends.end(), std::greater<>());
            most[k] = std::max(most[k], ends.size());
        }
    }
    return {most[0], most[1]};
}

// The most PERFECT bursts busy at once: a burst is busy for its second, and a note may be hit
// up to the PERFECT distance before or after its time.
size_t BurstsAtOnceAtMost(const std::vector<const ChartSection*>& sections, float boxSpeed) {
    const float early = boxSpeed > 0.0f ? JudgeRules::PERFECT_DISTANCE / boxSpeed : 0.0f;
    const float window = kTouchEffectSeconds + 2.0f * early;
    std::vector<float> times;
    for (const ChartSection* section : sections) times.push_back(section->start_time);
    std::sort(times.begin(), times.end());
    size_t most = 0;
    for (size_t first = 0, i = 0; i < times.size(); ++i) {
        while (times[i] - times[first] > window) ++first;
        most = std::max(most, i - first + 1);
    }
    return most;
}

// Objects made before the first note and returned at once, so play takes every note and every
// burst from the pools.
void GrowNotePools(GameController& gc) {
    MusicController* mc = gc.musicController.Get();
    if (!mc) return;
    const std::vector<const ChartSection*> sections = SpawnableSections(mc->levelData());
    const auto [shortNotes, longNotes] = NotesInPlayAtMost(
        sections, gc.boxSpeed(), gc.motion().timeMoving + GameConstants::DTPMUSIC + GameConstants::DTCDEF);
    std::vector<BoxBase*> made;
    auto grow = [&](ObjectPool& pool, size_t need, float lengthWorld) {
        const size_t have = pool.freeObjects().size() + pool.activeObjects().size();
        for (size_t i = have; i < need; ++i) {
            eng::GameObject* obj = gc.GetNoteObject(lengthWorld);
            BoxBase* box = obj ? obj->GetComponent<BoxBase>() : nullptr;
            if (!box) break;
            made.push_back(box);
        }
    };
    grow(gc.boxSquarePool, shortNotes, GameConstants::DBSIZE);
    grow(gc.boxSquareLongPool, longNotes, NoteRules::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE);
    for (BoxBase* box : made) gc.ReturnNote(*box);
    gc.effects().PrepareHitEffects(BurstsAtOnceAtMost(sections, gc.boxSpeed()));
}

}  // namespace

void GameController::GenerateChartNotes() {
    MusicController* mc = musicController.Get();
    if (!mc) return;
    // Every group that has fallen due, not one a frame: on a dense chart one a frame falls
    // behind and its notes cross the line late. Each note's height comes from its own time.
    if (spawnedCount == 0 && !poolsGrown_) {
        GrowNotePools(*this);
        poolsGrown_ = true;
    }
    while (spawnedCount < mc->levelData().numNote && mc->CanGenerateNextNote()) {
        const NoteGroup* group = mc->getNextNotes(false, chartTime);
        if (!group) return;
        LevelController* levels = LevelController::ins.Get();
        const bool swapped = levels && levels->isSwapCharacter;
        MapData* stage = mapData.Get();
        // A store read: once per play, at its first group, as the setting cannot change.
        if (spawnedCount == 0)
            displayOpNotes_ = player_keys::kIsDisplayOpNote.Get() > 0;
        const bool showOpponentNotes =
            displayOpNotes_ && (songID != core::kTutorialSongId || TutorialShowsOpponentNotes());
        for (size_t i = 0; i < group->size(); ++i) {
            const ChartSection& section = (*group)[i];
            const float lengthWorld = std::max(section.length * motion_.boxSpeed(), GameConstants::DBSIZE);
            int noteId = section.note_id;
            if (stage && stage->noteMappingData)
                noteId = stage->noteMappingData->GetMappingId(noteId);
            if (section.mustHitSection && noteId > 3)
                eng::LogError("Anim index error " + StringUtils::ToText(noteId));
            if (noteId < 0) {
                eng::LogError("Anim index error " + StringUtils::ToText(noteId));
                noteId = 0;
            }
            if (section.notes.empty())
                eng::LogWarning("A chart section at " + StringUtils::ToText(section.start_time) +
                                " s has no note records; its note is spawned all the same");

            const bool isPlayerNote = (section.mustHitSection != swapped) != isDataSwap;
            bool shown = true;
            if (isPlayerNote) {
                lastPlayerNoteEnd = section.start_time + section.length;
            } else {
                shown = section.start_time - lastPlayerNoteEnd > GameConstants::MINTSOAMN &&
                        showOpponentNotes;
            }
            SpawnNote(section.start_time, section.num, section.speed, lengthWorld, isPlayerNote,
                      noteId, static_cast<int>(i), shown);
        }
    }
}

void GameController::SpawnNote(float startTime, int num, float speed, float lengthWorld,
                               bool isPlayerNote, int noteId, int index, bool isShown) {
    eng::GameObject* obj = GetNoteObject(lengthWorld);
    BoxBase* box = obj ? obj->GetComponent<BoxBase>() : nullptr;
    if (!box) {
        eng::LogError("GameController: the note template made no note");
        return;
    }
    eng::GameObject* anchor0 = defaulBoxPos.empty() ? nullptr : defaulBoxPos.front().Get();
    const float spawnY =
        (anchor0 ? anchor0->transform().localPosition().y : 0.0f) +
        motion_.boxSpeed() * (playTime - chartTime + GameConstants::DTPMUSIC + GameConstants::DTCDEF +
                     timeNoteDelayMs_ / 1000.0f + startTime);

    eng::Vec3 lanePos;
    const int lane = GetLanePosition(noteId, &lanePos);
    eng::Vec3 pos{lanePos.x, spawnY, lanePos.z};
    // Each note of a group stands where its own time puts it.
    if (spawnedCount != 0) pos.z = 1.0f;

    ++spawnedCount;
    box->initBox(spawnedCount, num, speed, pos, lane, noteId, !isPlayerNote, isShown);
    box->setScaleBox(lengthWorld);
    MusicController* mc = musicController.Get();
    // A custom song's notes come from its onsets, not from the stage song's chart.
    LevelController* levels = LevelController::ins.Get();
    box->rules.isLastBox = mc && !(levels && levels->customSongData) && spawnedCount == mc->levelData().numNote;

    box->SetNextBox(nullptr);
    BoxBase* last = lastSpawned_.Get();
    box->SetPreviousBox(last);
    if (last) last->SetNextBox(box);
    lastSpawned_ = {box->Self<BoxBase>(), box->rules.boxID};
}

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
    if (BoxBase* box = obj->GetComponent<BoxBase>()) box->setInfo(field_->Self<NoteField>(), isLong);
    return obj;
}

int GameController::GetLanePosition(int noteId, eng::Vec3* position) const {
    int lane = noteId % 4;
    if (lane < 0) lane = 0;
    eng::GameObject* anchor = lane < static_cast<int>(defaulBoxPos.size())
                                  ? defaulBoxPos[static_cast<size_t>(lane)].Get()
                                  : nullptr;
    if (position) *position = anchor ? anchor->transform().localPosition() : eng::Vec3{};
    return lane;
}

void GameController::ResetNotes(bool destroy) {
    ForEachNote(true, [](BoxBase& box, bool) { box.ClearLinks(); });
    for (ObjectPool* pool : {&boxSquarePool, &boxSquareLongPool, &boxNumPool}) {
        if (destroy)
            pool->DestroyAll();
        else
            pool->ReleaseAll();
    }
    lastSpawned_ = {};
    poolsGrown_ = false;
    playTime = 0.0f;
    currentTimeMusic = 0.0f;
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
        box.scoreText.Reset();
    }
}
