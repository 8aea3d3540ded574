#pragma once
// The art: our SVG drawings under content/art rendered to PNG with librsvg, at the sizes the
// game draws them. art.json, and a pictures.json in any folder of art, list single pictures
// and sprite sheets. A sheet is one SVG drawn
// in several poses (a pose fills the drawing's {{slot}} marks, mostly transforms of its parts),
// its frames packed in a grid, with an index of the frames beside the PNG; a poses file that
// also holds clips and a state graph gives an animator controller over that sheet.
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace contentgen {

// Renders everything art.json in artDir lists into outDir, with the templates of singers, note
// themes and stages (one "maps/" + id per song of the recipes, when given); an error text, or
// empty.
std::string BuildArt(const std::string& artDir, const std::string& outDir,
                     const std::string& recipesPath = "");

// The SVG text with every {{slot}} filled from the pose, else from the defaults. A slot that
// neither names is an error, so a typo cannot draw a part in the wrong place unnoticed.
bool FillSlots(const std::string& svg, const std::map<std::string, std::string>& pose,
               const std::map<std::string, std::string>& defaults, std::string* out,
               std::string* error);

// A JSON file read whole, and one written whole (its folders made): an error text, or empty.
std::string ReadJsonFile(const std::filesystem::path& p, nlohmann::json* doc);
std::string WriteJsonFile(const std::filesystem::path& p, const nlohmann::json& doc);

}  // namespace contentgen
