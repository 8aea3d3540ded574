/*
 * Holds the song screen's state as plain data: the rows, the folder and the last fault. SetFiles
 * turns a folder listing into sorted rows, and Pick and Submit turn a row or typed text into a
 * path for the choose callback. Both clear the old fault before that call, because choose may
 * report a new one before it returns. The status line is derived from this state on request.
 */
#include "frontend/your_song/your_song_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

bool YourSongRules::IsAudioName(const std::filesystem::path& path) {
    // Lowercased so that "Song.MP3" matches. The lambda takes unsigned char because std::tolower
    // is undefined for negative values other than EOF.
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 8> kKnown = {".mp3", ".ogg", ".oga", ".opus",
                                                              ".flac", ".wav", ".aif", ".aiff"};
    return std::find(kKnown.begin(), kKnown.end(), ext) != kKnown.end();
}

std::string YourSongRules::LengthText(std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) return "?";
    // Rounded before it is split, so 59.6 seconds gives "1:00" and not "0:60". 3725 seconds gives
    // "1:02:05".
    const long long s = static_cast<long long>(std::llround(*seconds));
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    if (s >= 3600) return std::to_string(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
    return std::to_string(s / 60) + ":" + two(s % 60);
}

void YourSongRules::SetFiles(std::vector<SongFile> files) {
    std::erase_if(files, [](const SongFile& f) { return !IsAudioName(f.path); });
    std::sort(files.begin(), files.end(), [](const SongFile& a, const SongFile& b) {
        // The name breaks ties because std::sort does not keep the order of equal elements.
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.path.filename() < b.path.filename();
    });
    rows_.clear();
    for (const SongFile& f : files) rows_.push_back({f.path, f.path.filename().string(), LengthText(f.seconds)});
    // Set for an empty list too, so statusText can tell an empty folder from one not read yet.
    listed_ = true;
}

void YourSongRules::Pick(int row) {
    // A row index outside the current list is ignored, as is a pick made before choose is set.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || !choose) return;
    fault_.clear();
    choose(rows_[static_cast<size_t>(row)].path);
}

void YourSongRules::Submit(std::string_view typed) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
    // Only a matching pair is removed. The size check keeps a lone quote from pairing with itself,
    // which would make size() - 2 wrap around.
    if (typed.size() >= 2 && (typed.front() == '"' || typed.front() == '\'') && typed.back() == typed.front())
        typed = typed.substr(1, typed.size() - 2);
    if (typed.empty() || !choose) return;
    std::filesystem::path path{std::string(typed)};
    // With the folder "/data/songs", "a.mp3" becomes "/data/songs/a.mp3", while "sub/a.mp3" has a
    // parent and stays as typed.
    if (!path.has_parent_path() && !folder_.empty()) path = folder_ / path;
    fault_.clear();
    choose(path);
}

std::string YourSongRules::Wrapped(std::string_view text, size_t width) {
    std::string out, line;
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    // Pieces end after a space or a slash, so a path breaks between its folders.
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            flush();
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '/' && text[end] != '\n') ++end;
        if (end < text.size() && text[end] != '\n') ++end;
        std::string_view piece = text.substr(at, end - at);
        at = end;
        // A trailing space does not count towards the width: at width 10, "Drop an audio file"
        // gives "Drop an" and "audio file", the latter exactly 10.
        const size_t visible = piece.back() == ' ' ? piece.size() - 1 : piece.size();
        if (!line.empty() && line.size() + visible > width) flush();
        // The line is empty here, as a piece longer than the width has already flushed it;
        // overwriting it loses nothing.
        while (piece.size() > width) {
            line = std::string(piece.substr(0, width));
            flush();
            piece.remove_prefix(width);
        }
        line += piece;
    }
    if (!line.empty()) flush();
    return out;
}

std::string YourSongRules::statusText() const {
    // A fault outranks the empty-folder text, which outranks the hint; the hint also stands while
    // the folder is still being read.
    if (!fault_.empty()) return Wrapped(fault_, kLineWidth);
    if (listed_ && rows_.empty()) return Wrapped(kNoFiles, kLineWidth);
    return Wrapped(kHint, kLineWidth);
}

std::string YourSongRules::folderText() const {
    return Wrapped(kFolderTitle + folder_.string(), kLineWidth);
}
