/*
 * Adds story scenes to song maps that the art step has already put in the output folder, so it
 * must run after that step. For each scene it follows the song's map to its stage template, finds
 * the two singers there, and appends curtains, walking actors and dialogue boxes to a copy of the
 * stage. Animator controllers and dialogue texts go into files of their own, tied to the stage by
 * names built from the song. The first error stops the run and travels up as text.
 */
#include "cutscenes.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "art.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace contentgen {
namespace {

std::string CopyText(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  // This call sets ec anew, so a folder that could not be made shows up as a failed copy.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return ec ? "cannot copy " + from.string() + ": " + ec.message() : "";
}

// The child of a stage template with this id.
json* Child(json& stage, const std::string& id) {
  // Looks at direct children only. The pointer goes into the children array and must not be kept
  // once a child is appended; SingerOf copies what it needs.
  for (json& c : stage["children"])
    if (c.value("id", "") == id) return &c;
  return nullptr;
}

// A singer of the stage: its character id (from "chars/<id>"), where it stands, and how its
// picture is drawn (from the character's template).
struct Singer {
  std::string id;
  json position;
  json renderer;
};

std::string SingerOf(json& stage, const std::string& childId, const fs::path& out, Singer* s) {
  json* child = Child(stage, childId);
  if (!child) return "the stage has no \"" + childId + "\"";
  const std::string tpl = child->value("template", "");
  if (tpl.rfind("chars/", 0) != 0) return "\"" + childId + "\" is not a singer";
  // Drops the six characters of "chars/"; the rest also names the singer's sheet, portraits and
  // voice.
  s->id = tpl.substr(6);
  s->position = child->value("position", json::array({0, 0, 0}));
  json ch;
  if (auto err = ReadJsonFile(out / (tpl + ".json"), &ch); !err.empty()) return err;
  // With several sprite renderers on the template, the last one is used.
  for (const json& c : ch.value("components", json::array()))
    if (c.value("type", "") == "SpriteRenderer") s->renderer = c;
  if (s->renderer.is_null()) return tpl + " has no picture";
  return "";
}

// The smallest state graph: one state, which is also the default, playing one clip.
json Controller(const json& clip) {
  return {{"clips", {{"play", clip}}},
          {"states", {{{"name", "play"}, {"clip", "play"}}}},
          {"default", "play"}};
}

// A singer walking in from the side to its place, bobbing on its idle poses, then singing one
// note as it arrives.
json WalkIn(const Singer& s, double fromX, double walk, double length, int direction) {
  // Frames run at 8 per second. With a length of 2.4 and a walk of 1.44 seconds there are
  // int(11.52) = 11 walking frames and int(7.68) = 7 after arrival, of which the first three sing.
  json frames = json::array();
  const int idle = static_cast<int>(walk * 8.0);
  for (int i = 0; i < idle; ++i) frames.push_back("idle" + std::to_string(i % 4));
  const int rest = static_cast<int>((length - walk) * 8.0);
  for (int i = 0; i < rest; ++i)
    frames.push_back(i < 3 ? "sing" + std::to_string(direction) + "a" : "idle" + std::to_string(i % 4));
  const double x = s.position[0].get<double>(), y = s.position[1].get<double>();
  // The height stays that of the singer's place; only x changes, reaching its final value when the
  // walking frames end.
  json clip = {{"frames", frames}, {"fps", 8}, {"length", length},
               {"moves", {{{"time", 0}, {"position", {fromX, y}}}, {{"time", walk}, {"position", {x, y}}}}}};
  json c = Controller(clip);
  c["sheet"] = "Art/chars/" + s.id;
  return c;
}

// Starts where the first move of WalkIn starts, so fromX must be the same in both calls. Order 45
// puts the actor between the back curtain at 40 and the front one at 50.
json Actor(const std::string& name, const Singer& s, double fromX, const std::string& controller) {
  json sr = s.renderer;
  sr["sortingOrder"] = 45;
  return {{"name", name}, {"position", {fromX, s.position[1], 0}},
          {"components", {sr, {{"type", "Animator"}, {"controller", {{"controller", controller}}}}}}};
}

json Box(const json& look, const Singer& op, const Singer& my, const json& voices) {
  auto frames = [](const std::string& id) {
    return json::array({{{"picture", "Art/chars/" + id + "-talk"}}, {{"picture", "Art/chars/" + id + "-icon"}}});
  };
  json d = {{"type", "Dialog"}, {"panel", {{"picture", look.value("panel", "")}}},
            {"opBadge", {{"picture", look.value("opBadge", "")}}},
            {"myBadge", {{"picture", look.value("myBadge", "")}}},
            {"opPortrait", frames(op.id)}, {"myPortrait", frames(my.id)}};
  // The test is needed because reading a missing key of a const json object is undefined. A singer
  // without a voice simply gets no sound entry.
  if (voices.contains(op.id)) d["opPlayerSound"] = voices[op.id];
  if (voices.contains(my.id)) d["myPlayerSound"] = voices[my.id];
  return d;
}

std::string Scene(const fs::path& dir, const fs::path& out, const json& look, const json& scene) {
  const std::string song = scene.value("song", "");
  if (song.empty()) return "a cut-scene without a song";
  json map;
  if (auto err = ReadJsonFile(out / "maps" / (song + ".json"), &map); !err.empty()) return err;
  const std::string stagePath = map.value("template", "");
  if (stagePath.empty()) return "maps/" + song + " is not a stage of the art";
  json stage;
  if (auto err = ReadJsonFile(out / (stagePath + ".json"), &stage); !err.empty()) return err;
  Singer op, my;
  if (auto err = SingerOf(stage, "op", out, &op); !err.empty()) return song + ": " + err;
  if (auto err = SingerOf(stage, "bf", out, &my); !err.empty()) return song + ": " + err;
  // The reference stays valid below, since only the children array grows and the components array
  // is left alone.
  json& data = stage["components"][0];
  if (data.value("type", "") != "MapData") return stagePath + " does not start with its stage data";
  const json voices = look.value("voices", json::object());
  const std::string music = look.value("music", "");
  // Without music in the look, the stage keeps its own entries.
  if (!music.empty()) data["backgroundMusicStart"] = data["backgroundMusicEnd"] = music;

  if (scene.contains("start")) {
    const json& start = scene["start"];
    // The walk takes the first 60 percent of the intro, which leaves the rest for the sung note
    // and some idling.
    const double length = start.value("intro", 2.4), walk = length * 0.6;
    const std::string base = "anim/cutscenes/" + song;
    // The intro controller has only a length and moves nothing itself. The other two bring the
    // opponent in from the left and the player from the right, each singing a different direction.
    for (auto [suffix, doc] : {std::pair{"-intro", Controller({{"length", length}})},
                               std::pair{"-op", WalkIn(op, -6.0, walk, length, 0)},
                               std::pair{"-my", WalkIn(my, 6.0, walk, length, 3)}})
      if (auto err = WriteJsonFile(out / (base + suffix + ".json"), doc); !err.empty()) return err;
    // The hall behind the singers; its drapes hang in front of them, who walk in from behind.
    auto curtain = [&](const char* name, const char* picture, int order) {
      return json{{"name", name}, {"position", {0, 0.5, 0}},
                  {"components", {{{"type", "SpriteRenderer"},
                                   {"sprite", {{"picture", look.value(picture, "")}}},
                                   {"size", look.value("curtainSize", json::array({9.1, 13.1}))},
                                   {"sortingOrder", order}}}}};
    };
    json parts = {curtain("Curtain", "curtain", 40), Actor("OpActor", op, -6.0, base + "-op"),
                  Actor("MyActor", my, 6.0, base + "-my")};
    if (look.contains("curtainFront")) parts.push_back(curtain("CurtainFront", "curtainFront", 50));
    // The ids given to these children must match the refs in the start list below, which puts the
    // walk-in before the dialogue.
    stage["children"].push_back(
        {{"id", "cutIntro"}, {"name", "CutSceneIntro"}, {"active", false},
         {"components", {{{"type", "Animator"}, {"controller", {{"controller", base + "-intro"}}}}}},
         {"children", parts}});
    stage["children"].push_back({{"id", "startDialogue"}, {"name", "StartDialogue"},
                                 {"components", {Box(look, op, my, voices)}}});
    data["listStartAnimation"] = {{{"ref", "cutIntro"}}, {{"ref", "startDialogue"}}};
    // Without a dialogue name the source is the folder itself, which copy_file refuses, so the
    // scene fails with an error.
    if (auto err = CopyText(dir / start.value("dialogue", ""), out / "maps" / (song + "Dialogue.txt")); !err.empty())
      return err;
  }
  if (scene.contains("end")) {
    const std::string text = song + "-end";
    json box = Box(look, op, my, voices);
    // The box names its text by the same string that the copied file gets, so the two must change
    // together.
    box["dialogTextId"] = text;
    stage["children"].push_back({{"id", "endDialogue"}, {"name", "EndDialogue"}, {"components", {box}}});
    data["listEndAnimation"] = {{{"ref", "endDialogue"}}};
    if (auto err = CopyText(dir / scene["end"].value("dialogue", ""), out / "maps" / (text + ".txt")); !err.empty())
      return err;
  }
  stage["name"] = song;
  // Written last, so a scene that fails earlier leaves the song's map as it was. The stage
  // template is not written to, so other songs on that stage do not get this scene.
  return WriteJsonFile(out / "maps" / (song + ".json"), stage);
}

}  // namespace

std::string BuildCutScenes(const std::string& artDir, const std::string& outDir) {
  const fs::path dir = fs::path(artDir) / "cutscenes";
  // Having no scene list is no error: the art may come without cut-scenes.
  if (!fs::exists(dir / "cutscenes.json")) return "";
  json doc;
  if (auto err = ReadJsonFile(dir / "cutscenes.json", &doc); !err.empty()) return err;
  const json look = doc.value("look", json::object());
  for (const json& scene : doc.value("scenes", json::array()))
    if (auto err = Scene(dir, outDir, look, scene); !err.empty()) return "cut-scenes: " + err;
  return "";
}

}  // namespace contentgen
