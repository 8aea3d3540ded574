#pragma once
// Pictures of the content tree by resource path, each read once and kept for the run. Only the
// size is read here (from the PNG header): the desktop renderer decodes a picture with
// SDL2_image when it first draws it, and headless nothing needs the pixels.
//
//   auto back = eng::LoadPicture("Art/stages/week1/back");   // finds ".../back.png"
//   auto sheet = eng::LoadSpriteSheet("Art/chars/default-bf");
//   auto frame = sheet->Frame("idle0");                       // a Sprite over part of the sheet
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/sprite.h"

namespace eng {

// Nothing (and *error says why) when the file is missing, outside the content root or not a
// PNG of sides 1..8192.
std::shared_ptr<const Sprite> LoadPicture(std::string_view path, std::string* error = nullptr);

// The width and height from the first bytes of a PNG file; false when they are not a PNG header.
bool ReadPngSize(std::string_view head, int* width, int* height);

// Frames of one picture, by name, from the sheet index "<path>.sheet.json" the art build writes.
class SpriteSheet {
public:
    const std::string& picture() const { return picture_; }
    // Null for a name the sheet does not have.
    std::shared_ptr<const Sprite> Frame(std::string_view name) const;
    size_t frameCount() const { return frames_.size(); }

    // The index read from JSON: {"picture", "width", "height", "frames": {name: [x, y, w, h]}};
    // nothing for a frame outside the picture or a field of the wrong kind.
    static std::shared_ptr<const SpriteSheet> FromIndex(std::string_view indexText,
                                                        std::string* error);

private:
    std::string picture_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> frames_;
};

std::shared_ptr<const SpriteSheet> LoadSpriteSheet(std::string_view path,
                                                   std::string* error = nullptr);

// Forgets the cached pictures and sheets (tests that change the content root).
void ClearPictureCache();

}  // namespace eng
