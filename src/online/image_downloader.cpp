/*
 * Reads, writes and downloads files under the data folder. The store functions check a name with
 * IsStoreName before building a path from it, so the path itself is not checked again. A store
 * download passes through Download, which starts the request, and Fetch, which waits for the reply
 * and saves it through SaveByType. LoadImgFromURL runs FetchPicture instead, which decodes without
 * touching the store. Both routines run on the shared CoroutineFunction, and pictures from disk or
 * network meet the same format check in DecodePngOrJpeg.
 */
#include "online/image_downloader.h"

#include "core/coroutine_function.h"
#include "engine/net/url.h"
#include "engine/base/log.h"
#include "engine/render/picture_decode.h"
#include "engine/store/files.h"

namespace {

using eng::net::WebRequest;

// True means the caller must stop: the name fails IsStoreName, and the refusal has already been
// logged here.
bool Refused(std::string_view name) {
    if (ImageDownloader::IsStoreName(name)) return false;
    eng::LogError("File store: refused the name \"" + std::string(name) + "\"");
    return true;
}

// NothingToSave is kept apart from Failed because Fetch still calls back after it, while Failed
// ends the routine without a callback.
enum class Saved { Written, NothingToSave, Failed };

// Turns the reply's bytes into what belongs on disk, then writes once at the end, so a picture
// that fails to decode or encode leaves any existing file alone. The path must come from a name
// that was already checked.
Saved SaveByType(std::string_view type, const std::string& bytes, const std::string& path) {
    std::string toWrite;
    if (type == "image") {
        std::string error;
        const auto sprite = DecodePngOrJpeg(bytes, &error);
        if (!sprite) {
            eng::LogError("Download is not a picture (" + error + "); nothing stored");
            return Saved::Failed;
        }
        // The stored bytes are PNG even when a JPEG arrived, whatever extension the name carries.
        toWrite = eng::EncodePng(*sprite);
        if (toWrite.empty()) {
            eng::LogError("Cannot encode the downloaded picture; nothing stored");
            return Saved::Failed;
        }
    } else if (type == "json") {
        toWrite = bytes;
    } else {
        return Saved::NothingToSave;
    }
    std::string error;
    if (!eng::WriteFileAtomic(path, toWrite, &error)) {
        eng::LogError("Cannot store " + path + ": " + error);
        return Saved::Failed;
    }
    return Saved::Written;
}

// True when the request brought a reply below 400; otherwise logs why.
bool Arrived(const WebRequest& request) {
    const auto& reply = request.reply();
    if (reply.Succeeded()) return true;
    eng::LogError(reply.replied ? "Download failed with HTTP status " + std::to_string(reply.status)
                                : "Download failed: " + reply.error);
    return false;
}

// The parameters are taken by value because they must live in the coroutine's frame: the caller
// has returned by the time the request ends, and references would dangle.
eng::Routine Fetch(std::shared_ptr<WebRequest> request, std::string name, std::string type,
                   bool keepExisting, std::function<void(bool)> callback) {
    co_await request;
    if (!Arrived(*request)) co_return;
    const std::string path = ImageDownloader::FullPath(name);
    // Tested after the reply rather than before the request, so a file that appeared while the
    // download ran is kept too. This path ends without the callback.
    if (keepExisting && eng::FileExists(path)) {
        eng::LogInfo("File exists :: " + path);
        co_return;
    }
    if (!keepExisting) eng::LogInfo("Download 100%, save image to disc ...");
    if (SaveByType(type, request->reply().body, path) == Saved::Failed) co_return;
    // Called after the write, so the callback can already read the new file.
    if (callback) callback(true);
    eng::LogInfo("Downloaded finish" + path);
}

// The counterpart of Fetch for callers who want the picture itself; its parameters are by value
// for the same reason.
eng::Routine FetchPicture(std::shared_ptr<WebRequest> request,
                          std::function<void(std::shared_ptr<const eng::Sprite>)> callback) {
    co_await request;
    if (!Arrived(*request)) co_return;
    std::string error;
    auto sprite = DecodePngOrJpeg(request->reply().body, &error);
    if (!sprite) {
        eng::LogError("Downloaded picture does not decode: " + error);
        co_return;
    }
    if (callback) callback(std::move(sprite));
}

std::shared_ptr<WebRequest> StartDownload(const std::string& url) {
    eng::net::Request request;
    request.url = url;
    request.maxReplyBytes = ImageDownloader::kMaxDownloadBytes;
    return eng::net::Send(std::move(request));
}

// The downloads outlive the scene of their caller.
bool RunShared(eng::Routine routine) {
    CoroutineFunction* runner = CoroutineFunction::Instance();
    if (!runner) {
        eng::LogError("Download: no routine runner");
        return false;
    }
    runner->StartRoutine(std::move(routine));
    return true;
}

// Shared by both download overloads. Null means the name was refused or no runner exists;
// otherwise the routine shares the request with the caller, who may drop it without ending the
// download.
std::shared_ptr<WebRequest> Download(std::string url, std::string name, std::string type,
                                     bool keepExisting, std::function<void(bool)> callback) {
    // Checked before anything is sent, which lets Fetch build its path without a check of its own.
    if (Refused(name)) return nullptr;
    eng::LogInfo("Downloading...");
    if (!keepExisting) eng::LogInfo("URL :: " + eng::net::UrlForLog(url));
    auto request = StartDownload(url);
    if (!RunShared(Fetch(request, std::move(name), std::move(type), keepExisting,
                         std::move(callback))))
        return nullptr;
    return request;
}

}  // namespace

// One leading "/" is dropped and the rest must be a single plain name. "/a.json" passes as
// "a.json"; "//a.json" still holds a "/" and fails, as do "/" (nothing left), "/.." and "a/b".
bool ImageDownloader::IsStoreName(std::string_view name) {
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// Joins only and checks nothing, so a caller must test the name first.
std::string ImageDownloader::FullPath(std::string_view name) {
    return eng::DataFolder().string() + "/" + std::string(name);
}

// A refused name is simply reported as not existing, without a log line. The name test comes
// first, so no path is built from a refused name.
bool ImageDownloader::isFileExist(std::string_view name) {
    return IsStoreName(name) && eng::FileExists(FullPath(name));
}

std::string ImageDownloader::loadText(std::string_view name) {
    if (Refused(name)) return "";
    const std::string path = FullPath(name);
    auto text = eng::ReadFile(path);
    if (!text) {
        eng::LogError("Cannot read " + path + ": missing, not a file or unreadable");
        return "";
    }
    // The move is needed because *text is not a plain local variable; without it the whole file
    // would be copied.
    return std::move(*text);
}

bool ImageDownloader::writeText(std::string_view name, std::string_view text) {
    if (Refused(name)) return false;
    const std::string path = FullPath(name);
    std::string error;
    if (eng::WriteFileAtomic(path, text, &error)) return true;
    eng::LogError("Cannot write " + path + ": " + error);
    return false;
}

namespace {
std::shared_ptr<const eng::Sprite> ReadPicture(const std::string& path) {
    // The size limit applies while reading, before any decoding.
    const auto bytes = eng::ReadFile(path, eng::kMaxPictureBytes);
    if (!bytes) {
        eng::LogError("Cannot read the picture " + path);
        return nullptr;
    }
    if (bytes->empty()) return nullptr;
    std::string error;
    auto sprite = DecodePngOrJpeg(*bytes, &error);
    if (!sprite) eng::LogError("The picture " + path + " does not decode: " + error);
    return sprite;
}
}  // namespace

std::shared_ptr<const eng::Sprite> ImageDownloader::loadSprite(std::string_view name) {
    if (Refused(name)) return nullptr;
    return ReadPicture(FullPath(name));
}

// Changes the image only on success; on failure it keeps the sprite it had.
bool ImageDownloader::loadImage(eng::Image& rawImage, std::string_view name) {
    // The name is joined without a separator, so without its "/" it would leave the folder.
    if (name.empty() || name.front() != '/' || Refused(name)) {
        eng::LogError("File store: a picture name must start with \"/\"");
        return false;
    }
    auto sprite = ReadPicture(eng::DataFolder().string() + std::string(name));
    if (!sprite) return false;
    rawImage.sprite = std::move(sprite);
    return true;
}

std::shared_ptr<WebRequest> ImageDownloader::download(std::string url, std::string name,
                                                      std::string type) {
    // True keeps an existing file. The empty callback is skipped by the test in Fetch.
    return Download(std::move(url), std::move(name), std::move(type), true, {});
}

std::shared_ptr<WebRequest> ImageDownloader::download(std::string url, std::string name,
                                                      std::string type,
                                                      std::function<void(bool)> callback) {
    return Download(std::move(url), std::move(name), std::move(type), false, std::move(callback));
}

void ImageDownloader::LoadImgFromURL(
    std::string url, std::function<void(std::shared_ptr<const eng::Sprite>)> callback) {
    RunShared(FetchPicture(StartDownload(url), std::move(callback)));
}

// Compares the leading signature before calling the decoder, so other formats never reach it.
// Empty input or bytes shorter than a signature fail here as well; "GIF89a", for instance, gives
// "not PNG or JPEG data".
std::shared_ptr<const eng::Sprite> DecodePngOrJpeg(std::string_view bytes, std::string* error) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    static constexpr std::string_view kJpeg("\xff\xd8\xff", 3);
    if (!bytes.starts_with(kPng) && !bytes.starts_with(kJpeg)) {
        if (error) *error = "not PNG or JPEG data";
        return nullptr;
    }
    auto sprite = eng::DecodePicture(bytes, error);
    if (!sprite) return nullptr;
    // The picture is moved into shared, read-only ownership, so several holders can use one copy
    // of it.
    return std::make_shared<const eng::Sprite>(std::move(*sprite));
}
