#pragma once
// Text, JSON and asset files by resource path under the content root, then under mounted
// packs. A resource path is relative, uses "/" separators and never leaves its root. The
// roots are set on the main thread; resolve a path there before handing it to a worker.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class ResourceStatus { Ok, Missing, NotText, TooLarge, OutsideRoot };

struct TextResource {
    ResourceStatus status = ResourceStatus::Missing;
    std::string text;
    std::string fault;  // NotText, TooLarge: what is wrong, naming the file
};

// Default: the built content of this build.
void SetContentRoot(std::filesystem::path root);
const std::filesystem::path& ContentRoot();

// Tries the exact name, then name + ".json", then name + ".txt" ("Level/song-easy" finds
// "Level/song-easy.json"). A UTF-8 byte-order mark is dropped. NotText: invalid UTF-8 or a
// NUL byte; TooLarge: more than 16 MiB. OutsideRoot: an absolute path, a ".."
// segment, or a file that resolves (through links) outside its root.
TextResource LoadText(std::string_view path);

// LoadText then parse; nothing when either fails (*error says why), nesting is bounded.
std::optional<nlohmann::json> LoadJson(std::string_view path, std::string* error = nullptr);

// Whether no [ / { outside strings nests deeper than maxDepth: checked before parsing, since
// the parser is not the place to find out that a text nests a million arrays deep.
bool JsonNestingWithin(std::string_view text, int maxDepth);

// For binary assets (audio): the file's path, same root checks, exact name only.
std::optional<std::filesystem::path> ResolveResource(std::string_view path);

// Packs are searched after the content root, in the order they were mounted. Mounting a name
// again replaces its root.
void MountPack(std::string name, std::filesystem::path root);
void UnmountPack(std::string_view name);

}  // namespace eng
