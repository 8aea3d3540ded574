#pragma once
// The flat file store in the data folder, and downloads into it. A name is relative to the
// data folder and may begin with one "/" (chart files are "/" + song id + ".json"); names
// with other separators, NUL, or that are "." or ".." are refused. Files are replaced whole:
// a write that is cut off leaves the old file.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/web.h"
#include "engine/object/game_object.h"
#include "engine/ui/image.h"

class ImageDownloader : public eng::Component {
public:
    // The largest download taken; pictures are further bound by the picture decoder's limits.
    static constexpr std::size_t kMaxDownloadBytes = 32u << 20;

    static bool IsStoreName(std::string_view name);
    // The data folder, "/", and the name (a leading "/" gives a double slash, which is fine).
    static std::string FullPath(std::string_view name);

    static bool isFileExist(std::string_view name);
    // The whole file; "" (with the reason logged) when it cannot be read.
    static std::string loadText(std::string_view name);
    // Replaces the file with the text; false (with the reason logged) when it was not written.
    static bool writeText(std::string_view name, std::string_view text);
    // The file's picture; none for an empty file (not logged), an unreadable file or bytes
    // that are not a PNG or JPEG picture (both logged).
    static std::shared_ptr<const eng::Sprite> loadSprite(std::string_view name);
    // Reads the data folder followed directly by the name (which must start with "/") into
    // the image's sprite; false when empty, unreadable or not a picture.
    static bool loadImage(eng::Image& rawImage, std::string_view name);

    // Types: "image" stores the picture re-encoded as PNG, "json" stores the bytes as they
    // came, any other type stores nothing. A failed request, an HTTP status of 400 or more,
    // and picture bytes that do not decode store nothing and are logged.
    //
    // Keeps a file that exists when the download ends.
    static std::shared_ptr<eng::net::WebRequest> download(std::string url, std::string name,
                                                          std::string type);
    // Replaces the file and then calls back with true (also for a type that stores nothing);
    // on any failure the callback is not called.
    static std::shared_ptr<eng::net::WebRequest> download(std::string url, std::string name,
                                                          std::string type,
                                                          std::function<void(bool)> callback);
    // Hands the downloaded picture over without storing it; nothing is called on failure.
    static void LoadImgFromURL(std::string url,
                               std::function<void(std::shared_ptr<const eng::Sprite>)> callback);
};

// The sprite of PNG or JPEG bytes (other formats are refused); *error says why not.
std::shared_ptr<const eng::Sprite> DecodePngOrJpeg(std::string_view bytes, std::string* error);
