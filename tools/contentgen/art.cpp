#include "art.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace contentgen {

namespace {

bool ReadFile(const fs::path& p, std::string* text) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

std::string ReadJson(const fs::path& p, json* doc) {
  std::string text;
  if (!ReadFile(p, &text)) return "cannot read " + p.string();
  *doc = json::parse(text, nullptr, false);
  if (doc->is_discarded()) return p.string() + " is not valid JSON";
  return "";
}

std::string WriteJson(const fs::path& p, const json& doc) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << doc.dump(1) << "\n";
  return out.flush() ? "" : "cannot write " + p.string();
}

std::map<std::string, std::string> Slots(const json& j) {
  std::map<std::string, std::string> m;
  if (j.is_object())
    for (auto& [k, v] : j.items())
      if (v.is_string()) m[k] = v.get<std::string>();
  return m;
}

// Draws the SVG text into a box of the surface, scaled to fit the box (its aspect kept); with
// a crop (x, y, w, h in the drawing's units) only that part fills the box.
std::string Render(const std::string& svg, const std::string& name, cairo_t* cr, double x,
                   double y, double w, double h, const double* crop = nullptr) {
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                 svg.size(), &err);
  if (!handle) {
    std::string why = name + ": " + (err ? err->message : "not an SVG");
    if (err) g_error_free(err);
    return why;
  }
  RsvgRectangle viewport{x, y, w, h};
  double dw = 0, dh = 0;
  if (crop && rsvg_handle_get_intrinsic_size_in_pixels(handle, &dw, &dh) && crop[2] > 0) {
    const double k = w / crop[2];
    viewport = {x - crop[0] * k, y - crop[1] * k, dw * k, dh * k};
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
  } else {
    crop = nullptr;
  }
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
  std::string why;
  if (!ok) why = name + ": " + (err ? err->message : "cannot render");
  if (crop) cairo_restore(cr);
  if (err) g_error_free(err);
  g_object_unref(handle);
  return why;
}

std::string WritePng(cairo_surface_t* s, const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  cairo_surface_flush(s);
  const fs::path temp = p.string() + ".part";
  if (cairo_surface_write_to_png(s, temp.string().c_str()) != CAIRO_STATUS_SUCCESS)
    return "cannot write " + temp.string();
  fs::rename(temp, p, ec);
  return ec ? "cannot rename " + temp.string() : "";
}

bool Size(const json& j, int* w, int* h) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
    return false;
  *w = j[0].get<int>();
  *h = j[1].get<int>();
  return *w > 0 && *h > 0 && *w <= 4096 && *h <= 4096;
}

std::string Picture(const fs::path& artDir, const fs::path& outDir, const json& entry) {
  int w = 0, h = 0;
  if (!entry.contains("svg") || !entry["svg"].is_string() || !entry.contains("out") ||
      !entry["out"].is_string() || !Size(entry.value("size", json()), &w, &h))
    return "a picture needs \"svg\", \"out\" and \"size\": " + entry.dump();
  const std::string name = entry["svg"].get<std::string>();
  std::string svg, err;
  if (!ReadFile(artDir / name, &svg)) return "cannot read " + name;
  if (svg.find("{{") != std::string::npos &&
      !FillSlots(svg, Slots(entry.value("pose", json::object())), Slots(entry.value("slots", json::object())), &svg, &err))
    return name + ": " + err;
  double crop[4] = {0, 0, 0, 0};
  const json& cj = entry.value("crop", json());
  const bool cropped = cj.is_array() && cj.size() == 4;
  for (size_t i = 0; cropped && i < 4; ++i) crop[i] = cj[i].is_number() ? cj[i].get<double>() : 0;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  err = Render(svg, name, cr, 0, 0, w, h, cropped ? crop : nullptr);
  cairo_destroy(cr);
  if (err.empty()) err = WritePng(s, outDir / (entry["out"].get<std::string>() + ".png"));
  cairo_surface_destroy(s);
  // A picture meant to be nine-sliced carries its borders (pixels: one for all four sides, or
  // [left, top, right, bottom]) beside it, so whoever draws it slices it the same way.
  if (err.empty() && entry.contains("border")) {
    json b = entry["border"];
    if (b.is_number_integer()) b = json::array({b, b, b, b});
    bool ok = b.is_array() && b.size() == 4;
    for (size_t i = 0; ok && i < 4; ++i)
      ok = b[i].is_number_integer() && b[i].get<int>() >= 0 && 2 * b[i].get<int>() <= (i % 2 ? h : w);
    if (!ok) return name + ": \"border\" must be pixels inside the picture: " + entry["border"].dump();
    err = WriteJson(outDir / (entry["out"].get<std::string>() + ".border.json"), b);
  }
  return err;
}

std::string Sheet(const fs::path& artDir, const fs::path& outDir, const json& entry) {
  int fw = 0, fh = 0;
  if (!entry.contains("svg") || !entry["svg"].is_string() || !entry.contains("poses") ||
      !entry["poses"].is_string() || !entry.contains("out") || !entry["out"].is_string() ||
      !Size(entry.value("frame", json()), &fw, &fh))
    return "a sheet needs \"svg\", \"poses\", \"out\" and \"frame\": " + entry.dump();
  const std::string name = entry["svg"].get<std::string>();
  const std::string out = entry["out"].get<std::string>();
  std::string svg;
  if (!ReadFile(artDir / name, &svg)) return "cannot read " + name;
  json poses;
  if (auto err = ReadJson(artDir / entry["poses"].get<std::string>(), &poses); !err.empty())
    return err;
  const json& frames = poses.value("frames", json::array());
  if (!frames.is_array() || frames.empty()) return "no frames in " + entry["poses"].dump();
  auto defaults = Slots(poses.value("defaults", json::object()));
  for (auto& [k, v] : Slots(entry.value("slots", json::object()))) defaults[k] = v;

  const int count = static_cast<int>(frames.size());
  const int cols = std::max(1, std::min(count, 4096 / fw));
  const int rows = (count + cols - 1) / cols;
  if (rows * fh > 4096) return out + ": too many frames for one sheet";
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * fw, rows * fh);
  cairo_t* cr = cairo_create(s);
  json index = {{"picture", out + ".png"}, {"width", cols * fw}, {"height", rows * fh},
                {"frames", json::object()}};
  std::string err;
  for (int i = 0; i < count && err.empty(); ++i) {
    const json& f = frames[i];
    const std::string frameName = f.value("name", "");
    if (frameName.empty()) {
      err = out + ": a frame without a name";
      break;
    }
    std::string filled;
    if (!FillSlots(svg, Slots(f.value("slots", json::object())), defaults, &filled, &err)) {
      err = name + " frame " + frameName + ": " + err;
      break;
    }
    const int x = (i % cols) * fw, y = (i / cols) * fh;
    // A pose reaching past its drawing would paint into the next frames.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, fw, fh);
    cairo_clip(cr);
    err = Render(filled, name + "#" + frameName, cr, x, y, fw, fh);
    cairo_restore(cr);
    index["frames"][frameName] = {x, y, fw, fh};
  }
  cairo_destroy(cr);
  if (err.empty()) err = WritePng(s, outDir / (out + ".png"));
  cairo_surface_destroy(s);
  if (err.empty()) err = WriteJson(outDir / (out + ".sheet.json"), index);
  // The controller: the poses' state graph over this sheet's clips.
  if (err.empty() && entry.contains("controller") && entry["controller"].is_string()) {
    json controller = poses.value("graph", json::object());
    controller["sheet"] = out;
    controller["clips"] = poses.value("clips", json::object());
    err = WriteJson(outDir / (entry["controller"].get<std::string>() + ".json"), controller);
  }
  return err;
}

json PoseSlots(const json& poses, const std::string& frame) {
  const json frames = poses.value("frames", json::array());
  for (const json& f : frames)
    if (f.value("name", "") == frame) return f.value("slots", json::object());
  return json::object();
}

// Each singer: its sheet and controller, its icon, lost icon and talking icon (the head,
// cropped; a singer drawn as a pair crops its own), and its character template.
std::string Singers(const fs::path& artDir, const fs::path& outDir, const json& rig) {
  json poses;
  if (auto err = ReadJson(artDir / rig.value("poses", ""), &poses); !err.empty()) return err;
  json defaults = poses.value("defaults", json::object());
  for (const json& c : rig.value("characters", json::array())) {
    const std::string id = c.value("id", "");
    if (id.empty()) return "a singer without an id";
    json slots = defaults;
    const json own = c.value("slots", json::object());
    for (auto& [k, v] : own.items()) slots[k] = v;
    json sheet = {{"svg", rig["svg"]}, {"poses", rig["poses"]}, {"frame", rig["frame"]},
                  {"out", "Art/chars/" + id}, {"controller", "anim/" + id}, {"slots", slots}};
    if (auto err = Sheet(artDir, outDir, sheet); !err.empty()) return err;
    for (const auto& [suffix, pose] : {std::pair{"-icon", "iconPose"}, std::pair{"-lost", "lostPose"},
                                      std::pair{"-talk", "talkPose"}}) {
      json icon = {{"svg", rig["svg"]}, {"out", "Art/chars/" + id + suffix}, {"size", rig["icon"]},
                   {"crop", c.value("iconCrop", rig["iconCrop"])}, {"slots", slots},
                   {"pose", PoseSlots(poses, rig.value(pose, ""))}};
      if (auto err = Picture(artDir, outDir, icon); !err.empty()) return err;
    }
    const double ppu = rig.value("pixelsPerUnit", 84.375);
    const double fh = rig["frame"][1].get<double>();
    const double footFromBottom = rig.value("footFromBottom", 10.0);
    json holds = json::array();
    for (int d = 0; d < 4; ++d) holds.push_back("hold" + std::to_string(d));
    json tpl = {
        {"name", id},
        {"components",
         {{{"type", "SpriteRenderer"}, {"sprite", {{"frame", "Art/chars/" + id + "#idle3"}}},
           {"pixelsPerUnit", ppu}, {"pivot", {0.5, footFromBottom / fh}}, {"sortingOrder", -20}},
          {{"type", "Animator"}, {"controller", {{"controller", "anim/" + id}}}},
          {{"type", "Character"}, {"idleClip", "idle"}, {"singLongClip", holds},
           {"icon", {{"picture", "Art/chars/" + id + "-icon"}}},
           {"iconDie", {{"picture", "Art/chars/" + id + "-lost"}}},
           {"footTranform", {{"ref", "foot"}}}, {"focusCameraTranform", {{"ref", "focus"}}},
           {"isBoyfriendPrefab", c.value("boyfriend", false)},
           {"characterSelectionScale", c.value("selectionScale", 1.0)},
           {"offsetShowCam", c.value("offsetShowCam", 1.0)}}}},
        {"children",
         {{{"id", "foot"}, {"name", "Foot"}, {"position", {0, 0, 0}}},
          {{"id", "focus"}, {"name", "Focus"}, {"position", {0, fh / ppu * 0.55, 0}}}}}};
    if (auto err = WriteJson(outDir / "chars" / (id + ".json"), tpl); !err.empty()) return err;
  }
  return "";
}

// Stages: each a back and a front picture drawn from the stage drawings with its own slots,
// and its template: the layers, the three singers' places and the stage data. Every song gets
// "maps/" + its id, the stage of its week; "maps/default-map" is the default stage.
std::string Stages(const fs::path& artDir, const fs::path& outDir, const json& section,
                   const json* songs) {
  const json defaults = section.value("defaults", json::object());
  const double ppu = section.value("pixelsPerUnit", 84.375);
  const std::string theme = section.value("noteTheme", "notes/default-note");
  // Decorations that move (their pictures, and the nodes each stage adds), kept apart.
  json decor = json::object();
  if (section.contains("decor")) {
    if (auto err = ReadJson(artDir / section.value("decor", ""), &decor); !err.empty()) return err;
    for (const json& p : decor.value("pictures", json::array()))
      if (auto err = Picture(artDir, outDir, p); !err.empty()) return err;
  }
  std::map<int, std::string> byWeek;
  for (const json& st : section.value("list", json::array())) {
    const std::string id = st.value("id", "");
    if (id.empty()) return "a stage without an id";
    json slots = defaults;
    const json own = st.value("slots", json::object());
    for (auto& [k, v] : own.items()) slots[k] = v;
    for (const char* layer : {"back", "front"}) {
      json pic = {{"svg", section.value(layer, "")}, {"out", "Art/stages/" + id + "-" + layer},
                  {"size", section.value(std::string(layer) + "Size", json())}, {"slots", slots}};
      if (auto err = Picture(artDir, outDir, pic); !err.empty()) return err;
    }
    auto layer = [&](const char* name, const char* pic, json position, int order) {
      return json{{"name", name}, {"position", position},
                  {"components", {{{"type", "SpriteRenderer"},
                                   {"sprite", {{"picture", "Art/stages/" + id + "-" + pic}}},
                                   {"pixelsPerUnit", ppu}, {"sortingOrder", order}}}}};
    };
    const std::string op = st.value("opponent", "default-op");
    const std::string gf = st.value("girlfriend", "");
    json children = {layer("Back", "back", {0, 0.5, 0}, -100), layer("Front", "front", {0, -3.62, 0}, -10)};
    if (!gf.empty())
      children.push_back({{"id", "gf"}, {"name", "Girlfriend"}, {"template", "chars/" + gf},
                          {"position", {0, 0.55, 0}}, {"scale", {0.85, 0.85, 1}}});
    children.push_back({{"id", "op"}, {"name", "Opponent"}, {"template", "chars/" + op},
                        {"position", {-1.7, -1.45, 0}}});
    children.push_back({{"id", "bf"}, {"name", "Player"}, {"template", "chars/default-bf"},
                        {"position", {1.7, -1.55, 0}}});
    for (const json& d : decor.value("stages", json::object()).value(id, json::array())) children.push_back(d);
    json map = {{"type", "MapData"},
                {"myPlayer", {{"ref", "bf"}}},
                {"opPlayer", {{"ref", "op"}}},
                {"girlFriendPlayer", {{"ref", gf.empty() ? "op" : "gf"}}},
                {"listStartAnimation", json::array()},
                {"listEndAnimation", json::array()},
                {"listLoseAnimation", json::array()},
                {"listTick", json::array()},
                {"tapArea", {{"template", theme}, {"node", "tap"}}},
                {"shortNote", {{"template", theme}, {"node", "short"}}},
                {"longNote", {{"template", theme}, {"node", "long"}}}};
    json tpl = {{"name", id}, {"components", {map}}, {"children", children}};
    if (auto err = WriteJson(outDir / "stages" / (id + ".json"), tpl); !err.empty()) return err;
    for (const json& w : st.value("weeks", json::array()))
      if (w.is_number_integer()) byWeek[w.get<int>()] = id;
  }
  auto wrapper = [&](const std::string& name, const std::string& stage) {
    return WriteJson(outDir / "maps" / (name + ".json"), {{"name", name}, {"template", "stages/" + stage}});
  };
  if (auto err = wrapper("default-map", section.value("default", "")); !err.empty()) return err;
  if (songs)
    for (const json& s : *songs) {
      const int week = s.value("week", 0);
      if (!byWeek.count(week)) return "no stage for week " + std::to_string(week);
      if (auto err = wrapper(s.value("id", ""), byWeek[week]); !err.empty()) return err;
    }
  return "";
}

// Note themes: one sheet of every part for every lane, and the theme's template: its look (the
// pictures, colours, sizes and draw order of every part), its tap area (a lane a receptor, with
// the look for the view to dress it), and the short and long note templates in the same look.
std::string Notes(const fs::path& artDir, const fs::path& outDir, const json& list) {
  static constexpr float kLaneX[4] = {-2.4f, -0.8f, 0.8f, 2.4f};
  for (const json& n : list) {
    const std::string id = n.value("id", "");
    if (id.empty()) return "a note theme without an id";
    const std::string sheet = "Art/notes/" + id;
    const std::string posesFile = n.value("poses", "");
    json entry = {{"svg", n.value("svg", "notes/note.svg")}, {"poses", posesFile},
                  {"frame", {128, 128}}, {"out", sheet}};
    if (auto err = Sheet(artDir, outDir, entry); !err.empty()) return err;
    json poses;
    if (auto err = ReadJson(artDir / posesFile, &poses); !err.empty()) return err;
    auto frame = [&](const std::string& name) { return json{{"frame", sheet + "#" + name}}; };
    auto frames = [&](const char* part) {
      json a = json::array();
      for (int lane = 0; lane < 4; ++lane) a.push_back(frame(part + std::to_string(lane)));
      return a;
    };
    // The lane colours are the heads' own.
    json colours = json::array();
    for (int lane = 0; lane < 4; ++lane) {
      const std::string hex = PoseSlots(poses, "head" + std::to_string(lane)).value("colour", "#ffffff");
      json c = json::array();
      for (int k = 0; k < 3; ++k)
        c.push_back(hex.size() == 7 ? std::stoi(hex.substr(1 + 2 * k, 2), nullptr, 16) / 255.0 : 1.0);
      c.push_back(1.0);
      colours.push_back(c);
    }
    json burst = json::array();
    for (int i = 0; i < 4; ++i) burst.push_back(frame("burst" + std::to_string(i)));
    json look = {{"type", "NoteLook"}, {"heads", frames("head")}, {"bodies", frames("body")},
                 {"ends", frames("end")}, {"receptors", frames("receptor")}, {"glow", frame("glow")},
                 {"burst", burst}, {"burstFrameTime", 0.04}, {"line", frame("line")},
                 {"laneColours", colours}};
    for (const char* key : {"receptorSize", "glowSize", "bodyWidth", "lineWidth", "lineThickness"})
      if (n.contains(key)) look[key] = n[key];
    if (n.contains("lineColour")) look["lineColour"] = n["lineColour"];
    json lanes = json::array();
    for (int lane = 0; lane < 4; ++lane)
      lanes.push_back({{"name", "lane"}, {"position", {kLaneX[lane], 0, 0}},
                       {"components", {{{"type", "LaneTouchEffect"}}}}});
    auto noteOf = [&](const char* type) {
      json c = look;
      c["type"] = type;
      return c;
    };
    json tpl = {{"name", id},
                {"components", {{{"type", "NoteThemeData"}, {"tapArea", {{"ref", "tap"}}},
                                 {"shortNote", {{"node", "short"}}}, {"longNote", {{"node", "long"}}}},
                                look}},
                {"children",
                 {{{"id", "tap"}, {"name", "TapArea"}, {"components", {look}}, {"children", lanes}},
                  {{"id", "short"}, {"name", "BoxSquare"}, {"prefab", true},
                   {"components", {noteOf("ShortNote")}}},
                  {{"id", "long"}, {"name", "BoxSquareLong"}, {"prefab", true},
                   {"components", {noteOf("LongNote")}}}}}};
    if (auto err = WriteJson(outDir / "notes" / (id + ".json"), tpl); !err.empty()) return err;
  }
  return "";
}
}  // namespace

std::string ReadJsonFile(const fs::path& p, json* doc) { return ReadJson(p, doc); }
std::string WriteJsonFile(const fs::path& p, const json& doc) { return WriteJson(p, doc); }

bool FillSlots(const std::string& svgIn, const std::map<std::string, std::string>& pose,
               const std::map<std::string, std::string>& defaults, std::string* out,
               std::string* error) {
  const std::string svg = svgIn;  // out may be the input itself
  out->clear();
  out->reserve(svg.size());
  size_t at = 0;
  while (true) {
    const size_t open = svg.find("{{", at);
    if (open == std::string::npos) break;
    const size_t close = svg.find("}}", open + 2);
    if (close == std::string::npos) {
      *error = "an unclosed {{";
      return false;
    }
    out->append(svg, at, open - at);
    const std::string slot = svg.substr(open + 2, close - open - 2);
    if (auto it = pose.find(slot); it != pose.end())
      out->append(it->second);
    else if (auto d = defaults.find(slot); d != defaults.end())
      out->append(d->second);
    else {
      *error = "no value for the slot {{" + slot + "}}";
      return false;
    }
    at = close + 2;
  }
  out->append(svg, at, std::string::npos);
  return true;
}

std::string BuildArt(const std::string& artDir, const std::string& outDir,
                     const std::string& recipesPath) {
  json manifest;
  if (auto err = ReadJson(fs::path(artDir) / "art.json", &manifest); !err.empty()) return err;
  const json pictures = manifest.value("pictures", json::array());
  const json sheets = manifest.value("sheets", json::array());
  for (const json& p : pictures)
    if (auto err = Picture(artDir, outDir, p); !err.empty()) return err;
  for (const json& s : sheets)
    if (auto err = Sheet(artDir, outDir, s); !err.empty()) return err;
  // Each folder of art may list its own pictures and sheets in a pictures.json, their SVG
  // paths relative to that folder, so a new set of art needs no edit here or in art.json.
  std::vector<fs::path> folders;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(artDir, ec))
    if (e.is_directory() && fs::exists(e.path() / "pictures.json")) folders.push_back(e.path());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    json own;
    if (auto err = ReadJson(folder / "pictures.json", &own); !err.empty()) return err;
    for (const json& p : own.value("pictures", json::array()))
      if (auto err = Picture(folder, outDir, p); !err.empty()) return err;
    for (const json& s : own.value("sheets", json::array()))
      if (auto err = Sheet(folder, outDir, s); !err.empty()) return err;
  }
  if (manifest.contains("singers"))
    if (auto err = Singers(artDir, outDir, manifest["singers"]); !err.empty()) return err;
  if (manifest.contains("notes"))
    if (auto err = Notes(artDir, outDir, manifest["notes"]); !err.empty()) return err;
  if (manifest.contains("stages")) {
    json recipes;
    if (!recipesPath.empty())
      if (auto err = ReadJson(recipesPath, &recipes); !err.empty()) return err;
    const json songs = recipes.value("songs", json::array());
    if (auto err = Stages(artDir, outDir, manifest["stages"], recipesPath.empty() ? nullptr : &songs);
        !err.empty())
      return err;
  }
  return "";
}

}  // namespace contentgen
