#pragma once
// The "your song" screen's rules: the audio files of the data folder's songs folder, most
// recent first, each with its length and name; a typed path; and the line under them (the
// hint that a file may be dropped, or what went wrong with the last one). Choosing a file
// hands it to the custom-song flow.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file of the songs folder as the folder lists it.
struct SongFile {
    std::filesystem::path path;
    long long modified = 0;         // any clock, larger is more recent
    std::optional<double> seconds;  // nothing: its header does not read as audio
};

struct SongFileRow {
    std::filesystem::path path;
    std::string name;    // the file's name
    std::string length;  // "m:ss", "h:mm:ss", or "?" when it cannot be read
};

class YourSongRules {
public:
    static constexpr const char* kHint = "Drop an audio file onto the window to play it";
    static constexpr const char* kFolderTitle = "Audio files in ";
    static constexpr const char* kNoFiles = "No audio files here yet: put MP3, Ogg, FLAC or WAV files in this folder, type a path below, or drop a file onto the window";

    // The flow that takes a chosen file on.
    std::function<void(const std::filesystem::path&)> choose;

    // Whether the folder's listing keeps a file: the formats the game plays, by extension.
    static bool IsAudioName(const std::filesystem::path& path);
    static std::string LengthText(std::optional<double> seconds);
    // Lines of at most `width` characters, broken at spaces and slashes, a longer word cut.
    static std::string Wrapped(std::string_view text, size_t width);
    static constexpr size_t kLineWidth = 46;

    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    // The folder's files; only audio ones are kept, most recent first (then by name).
    void SetFiles(std::vector<SongFile> files);
    const std::vector<SongFileRow>& rows() const { return rows_; }
    bool listed() const { return listed_; }

    void Pick(int row);
    // The path field's text: spaces and quotes around it are dropped (a path copied from a
    // file manager); a path under the songs folder may be given by its name alone.
    void Submit(std::string_view typed);

    // The line under the list, and the folder's, wrapped to the screen.
    std::string statusText() const;
    std::string folderText() const;
    bool statusIsFault() const { return !fault_.empty(); }
    void ShowFault(std::string message) { fault_ = std::move(message); }

private:
    std::filesystem::path folder_;
    std::vector<SongFileRow> rows_;
    bool listed_ = false;
    std::string fault_;
};
