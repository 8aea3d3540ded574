/*
 * Turns chart text into a ChartData and chooses which source supplies that text. LoadChart tries
 * the stage, the data folder and the built-in resource in turn and hands the text it finds to
 * ParseChart. There ChartTreeReader receives the JSON parser's events, grows a tree and passes
 * each finished note group to Builder, which keeps the built group and leaves a numbered marker in
 * the tree. Once the text ends, Builder::Build walks the slimmed tree and swaps the markers for
 * the groups, so both passes must share one Builder.
 */
#include "catalogue/chart_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "catalogue/json_numbers.h"
#include "core/game_constants.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"

namespace {

using nlohmann::json;

// Renames apply at every depth. No full name is itself an abbreviation, so one pass over the table
// renames a key at most once; a new pair must keep that true.
constexpr std::pair<std::string_view, std::string_view> kAbbreviations[] = {
    {"a1", "singer"},     {"b1", "start_time"},     {"c1", "min_length"},  {"d1", "max_length"},
    {"e1", "num_note"},   {"f1", "mustHitSection"}, {"g1", "track_1"},     {"h1", "note_id"},
    {"i1", "sub_size_y"}, {"k1", "size_y"},         {"l1", "extra_notes"}, {"n1", "length"},
    {"o1", "notes"},      {"p1", "num"},
};

// Counted per chart over both passes: with 13 wrong values, 10 get a line of their own and Build
// closes with "3 more".
constexpr int kMaxWarningLines = 10;

// Builds the chart from the parsed root. A failure leaves `error` set.
class Builder {
public:
    // Keeps a reference, so the ChartData must stay in place until Build returns.
    explicit Builder(ChartData& chart) : chart_(chart) {}

    // Expects a tree whose groups are already markers. Missing scalars become 0 or an empty string
    // and do not stop the build; false comes from a malformed segment, with error saying why.
    bool Build(const json& root) {
        chart_.minLength = Int(root, "min_length", "chart");
        chart_.maxLength = Int(root, "max_length", "chart");
        chart_.songName = String(root, "songName", "chart");
        chart_.singer = String(root, "singer", "chart");
        chart_.numNote = Int(root, "num_note", "chart");
        chart_.bpm = Int(root, "bpm", "chart");
        chart_.speedOffset = Float(root, "speed_offset", "chart");

        // score_star_1 decides for all three: when it is a number, a missing score_star_2 or
        // score_star_3 reads as 0. The defaults come in only when the first is absent or of the
        // wrong kind.
        if (Present(root, "score_star_1", "chart", &json::is_number)) {
            chart_.scoreStar1 = Int(root, "score_star_1", "chart");
            chart_.scoreStar2 = Int(root, "score_star_2", "chart");
            chart_.scoreStar3 = Int(root, "score_star_3", "chart");
        } else {
            chart_.scoreStar1 = GameConstants::SCORE_STAR_1_DEFAULT;
            chart_.scoreStar2 = GameConstants::SCORE_STAR_2_DEFAULT;
            chart_.scoreStar3 = GameConstants::SCORE_STAR_3_DEFAULT;
        }

        // Without track_1 the build still succeeds, with no segments; LoadChart turns such a chart
        // down only when it came from the data folder.
        const json* track = Array(root, "track_1", "chart");
        if (track) {
            chart_.segments.reserve(track->size());
            for (std::size_t s = 0; s < track->size(); ++s)
                if (!AddSegment((*track)[s], s)) return false;
        }
        // AddSegment may have dropped segments, leaving part of the reserve unused. Shrinking can
        // move the elements, so it belongs here, before references to them are handed out.
        chart_.segments.shrink_to_fit();

        if (warnings_ > kMaxWarningLines)
            eng::LogWarning("Chart: " + std::to_string(warnings_ - kMaxWarningLines) +
                            " more values of the wrong kind");
        return true;
    }

    // Builds one note group as soon as its text is read, so that the group's JSON can be
    // dropped at once; the marker left in its place names the built group.
    bool TakeGroup(json& group, std::size_t segment, std::size_t index) {
        NoteGroup sections;
        if (!BuildGroup(group, segment, index, sections)) return false;
        // The marker's number is the group's position in built_, so the first group taken gets 0.
        // If a repeated key discards part of the tree, the remaining markers still name the right
        // groups, which counting in order would not.
        built_.push_back(std::move(sections));
        // JSON text cannot produce a binary value, so AddSegment can tell a marker from anything
        // the chart itself holds.
        group = json::binary({}, static_cast<std::uint64_t>(built_.size() - 1));
        return true;
    }

    std::string error;

private:
    // The sections' speed is the segment's, set when the segment is built.
    bool BuildGroup(const json& group, std::size_t segment, std::size_t g, NoteGroup& sections) {
        const std::string gwhere =
            "segment " + std::to_string(segment) + ", group " + std::to_string(g);
        // ChartTreeReader passes arrays only, so this catches entries such as a number among the
        // groups, which arrive from AddSegment.
        if (!group.is_array()) return Fail(gwhere + " is not an array");
        sections.reserve(group.size());
        for (std::size_t k = 0; k < group.size(); ++k) {
            const json& sec = group[k];
            const std::string swhere = gwhere + ", section " + std::to_string(k);
            // One bad section rejects the whole chart, unlike a wrong-kind value inside it, which
            // becomes 0 or false.
            if (!sec.is_object()) return Fail(swhere + " is not an object");
            ChartSection section;
            section.num = Int(sec, "num", "section");
            section.note_id = Int(sec, "note_id", "section");
            section.mustHitSection = Bool(sec, "mustHitSection", "section");
            section.length = Float(sec, "length", "section");
            section.size_y = Float(sec, "size_y", "section");
            section.start_time = Float(sec, "start_time", "section");
            if (!AddRecords(sec, "notes", false, section.notes, swhere)) return false;
            if (!AddRecords(sec, "extra_notes", true, section.extra_notes, swhere)) return false;
            sections.push_back(std::move(section));
        }
        return true;
    }

    // Returns false so that a caller can set the reason and leave in one statement; the callers
    // above pass that false straight on.
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    // Keeps counting past the limit without logging, since Build reports the surplus.
    void WrongKind(std::string_view where, std::string_view key, std::string_view wanted) {
        if (++warnings_ <= kMaxWarningLines)
            eng::LogWarning("Chart: " + std::string(where) + " \"" + std::string(key) +
                            "\" is not " + std::string(wanted) + ", read as absent");
    }

    // The value under key when it exists and is not null; a value of another kind than
    // `is` wants counts as absent, with a warning.
    const json* Present(const json& obj, std::string_view key, std::string_view where,
                        bool (json::*is)() const noexcept, std::string_view wanted = "a number") {
        // The returned pointer leads into the JSON tree and is good only as long as that value is.
        // Null counts as absent silently, a wrong kind with a warning: a bpm written as "120" in
        // quotes warns and reads as 0.
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return nullptr;
        if (!((*it).*is)()) {
            WrongKind(where, key, wanted);
            return nullptr;
        }
        return &*it;
    }

    // Absent, null and wrong-kind values all give 0, so a caller cannot tell them from a written
    // 0; where that matters, Build asks Present directly.
    int Int(const json& obj, std::string_view key, std::string_view where) {
        const json* v = Present(obj, key, where, &json::is_number);
        return v ? JsonToInt(*v) : 0;
    }

    float Float(const json& obj, std::string_view key, std::string_view where) {
        const json* v = Present(obj, key, where, &json::is_number);
        return v ? JsonToFloat(*v) : 0.0f;
    }

    bool Bool(const json& obj, std::string_view key, std::string_view where) {
        const json* v = Present(obj, key, where, &json::is_boolean, "a boolean");
        return v && v->get<bool>();
    }

    std::string String(const json& obj, std::string_view key, std::string_view where) {
        const json* v = Present(obj, key, where, &json::is_string, "a string");
        return v ? v->get<std::string>() : std::string();
    }

    const json* Array(const json& obj, std::string_view key, std::string_view where) {
        return Present(obj, key, where, &json::is_array, "an array");
    }

    // A missing or wrong-kind list returns true and leaves out empty. False means an entry that is
    // not an object, and it ends the load.
    bool AddRecords(const json& section, std::string_view key, bool extra,
                    std::vector<NoteTiming>& out, std::string_view where) {
        const json* list = Array(section, key, where);
        if (!list) return true;
        out.reserve(list->size());
        for (const json& note : *list) {
            if (!note.is_object())
                return Fail(std::string(where) + " \"" + std::string(key) +
                            "\" holds a note record that is not an object");
            // offset_time is taken from extra notes only; in a plain note the key is not looked at
            // and the value is 0.
            NoteTiming t(Int(note, "note_id", "note"), Float(note, "vol", "note"),
                         Float(note, "start_time", "note"), Float(note, "length", "note"),
                         extra ? Int(note, "offset_time", "note") : 0,
                         Float(note, "sub_size_y", "note"));
            out.push_back(t);
        }
        return true;
    }

    bool AddSegment(const json& seg, std::size_t index) {
        const std::string where = "segment " + std::to_string(index);
        if (!seg.is_object()) return Fail(where + " is not an object");
        ChartSegment segment;
        segment.start_time = Int(seg, "start_time", "segment");
        segment.end_time = Int(seg, "end_time", "segment");
        segment.speed = Float(seg, "speed", "segment");
        segment.offset_time = Int(seg, "offset_time", "segment");
        // Copied in whatever kind it was written, without a check, so it outlives the tree that
        // ParseChart clears.
        if (auto it = seg.find("segment_name"); it != seg.end()) segment.segment_name = *it;

        // A notes value that is missing or not an array leads to the empty check below and drops
        // the segment instead of failing the chart.
        if (const json* groups = Array(seg, "notes", "segment")) {
            segment.notes.reserve(groups->size());
            for (std::size_t g = 0; g < groups->size(); ++g) {
                const json& group = (*groups)[g];
                NoteGroup sections;
                if (group.is_binary()) {
                    // Each marker is met once, so its group can be moved out. An index outside
                    // built_ would make at() throw, which ParseChart turns into a load error.
                    sections = std::move(built_.at(group.get_binary().subtype()));
                } else if (!BuildGroup(group, index, g, sections)) {
                    return false;
                }
                // An entry written as [] was taken like any other group and shows up here with no
                // sections.
                if (sections.empty()) {
                    eng::LogWarning("Chart: " + where + ", group " + std::to_string(g) +
                                    " is empty, dropped");
                    continue;
                }
                // A segment may write its speed after its notes, so the speed may still be unknown
                // when TakeGroup builds the sections.
                for (ChartSection& section : sections) section.speed = segment.speed;
                segment.notes.push_back(std::move(sections));
            }
        }
        // Dropping returns true, so the remaining segments still load. Messages count positions in
        // the text: if segment 0 is dropped, the one logged as segment 1 ends up at segments[0].
        if (segment.notes.empty()) {
            // The song clock reads the first group of every segment it reaches.
            eng::LogWarning("Chart: " + where + " has no note groups, dropped");
            return true;
        }
        segment.notes.shrink_to_fit();
        chart_.segments.push_back(std::move(segment));
        return true;
    }

    ChartData& chart_;
    std::vector<NoteGroup> built_;  // groups taken while parsing, by marker
    int warnings_ = 0;
};

// Builds the JSON tree of a chart text. A key that is exactly an abbreviation is renamed as it
// is read; values and every other key stay as written. Each note group of a segment is handed
// to the builder as soon as it closes, so the tree never holds more than one group's
// sections. Stops at nesting deeper than kMaxChartDepth, before that level is built.
class ChartTreeReader final : public nlohmann::json_sax<json> {
public:
    // The handlers return true to go on. A false stops the parse, and tooDeep, syntaxError or the
    // builder's error then tells ParseChart why.
    ChartTreeReader(json& root, Builder& builder) : root_(root), builder_(builder) {}

    bool tooDeep = false;

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t&) override { return false; }  // JSON text has none
    // The size argument goes unused because JSON text does not announce how many entries follow.
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        std::string_view name = k;
        for (const auto& [from, to] : kAbbreviations)
            if (name == from) name = to;
        // Judged after the renaming, so "g1" and "o1" count as track_1 and notes.
        key_ = name == "track_1" ? Key::Track : name == "notes" ? Key::Notes : Key::Other;
        // An unchanged key can be moved in, while a renamed one needs a new string. Both spellings
        // lead to the same slot: with "a1" and "singer" in one object, the later value wins.
        slot_ = &(*open_.back().value)[name == k ? std::move(k) : std::string(name)];
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        syntaxError = e.what();  // names the line and column, after a tag of the reader's
        // Cuts a prefix such as "[json.exception.parse_error.101] " so that the message starts at
        // "parse error"; text without that prefix is kept whole.
        if (const auto tag = syntaxError.find("] ");
            syntaxError.starts_with("[json.") && tag != std::string::npos)
            syntaxError.erase(0, tag + 2);
        return false;
    }
    std::string syntaxError;

private:
    enum class Key { Other, Track, Notes };
    struct OpenContainer {
        json* value;
        Key key;  // the key it sits under in its parent object
    };

    // Where the next value goes: the root, the end of the open array, or the slot of the key
    // just read (a repeated key keeps its last value).
    json* Place(json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        // Only the innermost container grows, so appending here cannot move a container that open_
        // still points to.
        json& top = *open_.back().value;
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool Put(json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(json&& container) {
        // The root is level 1: with 64 containers open, the next one is refused before it is
        // placed.
        if (static_cast<int>(open_.size()) >= kMaxChartDepth) {
            tooDeep = true;
            return false;
        }
        // key_ keeps its value while array elements are read, so an element must not take it: a
        // group inside "notes" would otherwise be marked Notes itself.
        const Key key = !open_.empty() && open_.back().value->is_object() ? key_ : Key::Other;
        open_.push_back({Place(std::move(container)), key});
        return true;
    }
    // A group is an array inside root."track_1"[segment]."notes".
    bool Close() {
        // The five open containers are the root, track_1, the segment, its notes and the group now
        // closing. A section's own "notes" list closes with seven open and is therefore left
        // alone.
        const bool group = open_.size() == 5 && open_[1].key == Key::Track &&
                           open_[1].value->is_array() && open_[2].value->is_object() &&
                           open_[3].key == Key::Notes && open_[3].value->is_array() &&
                           open_[4].value->is_array();
        // The pointer survives the pop, because open_ only refers to the group; the value itself
        // stays the last element of its notes array.
        json* closed = open_.back().value;
        open_.pop_back();
        if (!group) return true;
        // The segment and group being read are the last elements so far, hence size minus 1 gives
        // their indexes for error messages.
        return builder_.TakeGroup(*closed, open_[1].value->size() - 1, open_[3].value->size() - 1);
    }

    json& root_;
    Builder& builder_;
    std::vector<OpenContainer> open_;  // the containers being filled, innermost last
    // Set by key() and used by the very next Place, before another key can replace it.
    json* slot_ = nullptr;
    Key key_ = Key::Other;
};

// Swaps a half-built chart for an empty one that keeps only the song id, so a failed result
// carries no partial segments. The id is moved out first because the assignment would wipe it.
// source and file are left to the caller.
ChartLoadResult Failed(ChartLoadResult r, std::string error) {
    r.ok = false;
    r.error = std::move(error);
    std::string songId = std::move(r.chart.songId);
    r.chart = ChartData();
    r.chart.songId = std::move(songId);
    return r;
}

}  // namespace

ChartLoadResult ParseChart(std::string_view text, std::string_view songId) {
    ChartLoadResult r;
    r.chart.songId = std::string(songId);
    if (text.empty()) return Failed(std::move(r), "the chart text is empty");
    // The limit is inclusive: 16,777,216 bytes pass, one more does not.
    if (text.size() > kMaxChartTextBytes)
        return Failed(std::move(r), "the chart text is larger than 16 MiB");
    json root;
    // The builder writes into r.chart, so r is moved away only on the way out.
    Builder builder(r.chart);
    ChartTreeReader reader(root, builder);
    bool parsed = false;
    try {
        // Syntax errors come back through parse_error as a false result; the catch is for
        // exceptions, such as running out of memory.
        parsed = json::sax_parse(text, &reader);
    } catch (const std::exception& e) {
        return Failed(std::move(r), std::string("the chart cannot be parsed: ") + e.what());
    }
    // The order of these checks matters: a failed group and too deep a nesting also make sax_parse
    // return false, so they are ruled out before the text is reported as not being JSON.
    if (!builder.error.empty()) return Failed(std::move(r), builder.error);
    if (reader.tooDeep)
        return Failed(std::move(r), "the chart nests deeper than " + std::to_string(kMaxChartDepth));
    if (!parsed)
        return Failed(std::move(r), "the chart text is not JSON" +
                                        (reader.syntaxError.empty() ? std::string()
                                                                    : " (" + reader.syntaxError + ")"));
    // Text such as [] is valid JSON and gets this far, but Build needs keys to look up.
    if (!root.is_object()) return Failed(std::move(r), "the chart's root is not an object");
    bool built = false;
    try {
        built = builder.Build(root);
    } catch (const std::exception& e) {
        builder.error = std::string("the chart cannot be read: ") + e.what();
    }
    root = json();
    if (!built) return Failed(std::move(r), builder.error);
    // A missing or wrong-kind bpm has been read as 0, so this one check covers those cases too.
    if (r.chart.bpm <= 0) return Failed(std::move(r), "the chart's \"bpm\" is missing or not above 0");
    r.ok = true;
    return r;
}

ChartLoadResult LoadChart(std::string_view songId, std::string_view fileName,
                          DifficultMode difficulty, const ChartSource& source) {
    const std::string name(fileName);
    eng::LogInfo("Load file name " + name);
    // Used for results that end the search. ParseChart leaves source and file unset, so they are
    // filled in here, and a failure is logged once with the name of its text.
    auto finish = [&](ChartLoadResult r, ChartOrigin origin, const std::string& where) {
        r.source = origin;
        r.file = where;
        if (!r.ok) eng::LogError("Chart " + where + " not loaded: " + r.error);
        return r;
    };

    // Checked before the sources are asked, because the name becomes part of a file path and a
    // resource path below.
    if (!eng::IsSafeName(name)) {
        ChartLoadResult r;
        r.chart.songId = std::string(songId);
        return finish(Failed(std::move(r), "the chart name \"" + name + "\" is not a safe name"),
                      ChartOrigin::None, name);
    }

    if (const std::vector<std::string>* stage = source.StageCharts(); stage && !stage->empty()) {
        const auto index = static_cast<std::size_t>(static_cast<int>(difficulty));
        // With three stage charts, difficulties 0 to 2 are answered here. A stage chart that fails
        // to parse is the final result; the other sources are not tried after it.
        if (static_cast<int>(difficulty) >= 0 && index < stage->size())
            return finish(ParseChart((*stage)[index], songId), ChartOrigin::Stage,
                          "of the stage for " + name);
        eng::LogWarning("The stage holds " + std::to_string(stage->size()) +
                        " charts, none for difficulty " +
                        std::to_string(static_cast<int>(difficulty)) + "; looking further");
    }

    const std::string dataPath = "/" + name + ".json";
    if (std::optional<std::string> text = source.DataFile(dataPath)) {
        ChartLoadResult r = ParseChart(*text, songId);
        // Unlike a stage chart, a copy that fails or has no segments is only logged before the
        // built-in one is tried, so its error does not reach the caller.
        if (r.ok && !r.chart.segments.empty()) {
            r.source = ChartOrigin::DataFolder;
            r.file = (eng::DataFolder() / (name + ".json")).string();
            return r;
        }
        eng::LogWarning("Downloaded chart " + (eng::DataFolder() / (name + ".json")).string() +
                        " not used (" +
                        (r.ok ? std::string("it has no segments") : r.error) +
                        "); using the built-in one");
    }

    const std::string resource = "Level/" + name;
    // Stays empty when the source reports nothing wrong with a file, and the failure is then
    // worded as a missing resource.
    std::string fault;
    std::optional<std::string> text = source.BuiltIn(resource, &fault);
    if (!text) {
        ChartLoadResult r;
        r.chart.songId = std::string(songId);
        return finish(Failed(std::move(r), fault.empty() ? "the resource " + resource + " is missing"
                                                         : "the resource " + resource +
                                                               " cannot be read: " + fault),
                      ChartOrigin::BuiltIn, resource);
    }
    return finish(ParseChart(*text, songId), ChartOrigin::BuiltIn, resource);
}

// The temporary source lives until the inner call returns and holds just the pointer, so
// stageCharts has to last for the call and no longer.
ChartLoadResult LoadChart(std::string_view songId, std::string_view fileName,
                          DifficultMode difficulty, const std::vector<std::string>* stageCharts) {
    return LoadChart(songId, fileName, difficulty, GameChartSource(stageCharts));
}

std::optional<std::string> GameChartSource::DataFile(const std::string& path) const {
    // "/song.json" becomes "song.json". With the slash left on, the path join below would take it
    // as absolute and discard the data folder.
    std::string_view relative = path;
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    if (!eng::IsSafeName(relative)) return std::nullopt;
    const std::filesystem::path file = eng::DataFolder() / std::string(relative);
    if (!eng::FileExists(file)) return std::nullopt;
    // Unreadable or oversized: said here with its real fault, then the built-in chart is used.
    std::error_code ec;
    // On failure file_size returns the largest uintmax_t, so ec is looked at before the size; such
    // a file goes on to ReadFile instead of being reported as oversized.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxChartTextBytes) {
        eng::LogWarning("Downloaded chart " + file.string() + " not used (it is " +
                        std::to_string(size >> 20) + " MiB, larger than the " +
                        std::to_string(kMaxChartTextBytes >> 20) +
                        " MiB a chart may hold); using the built-in one");
        return std::nullopt;
    }
    // The limit is passed again because the size may be unknown at this point, or the file may
    // have grown since it was measured.
    std::optional<std::string> text = eng::ReadFile(file, kMaxChartTextBytes);
    if (!text)
        eng::LogWarning("Downloaded chart " + file.string() +
                        " not used (it cannot be read); using the built-in one");
    return text;
}

std::optional<std::string> GameChartSource::BuiltIn(const std::string& path,
                                                    std::string* fault) const {
    eng::TextResource res = eng::LoadText(path);
    if (res.status != eng::ResourceStatus::Ok) {
        // The reason is optional for the caller, so a null fault is skipped and the nullopt alone
        // reports the failure.
        if (fault) *fault = std::move(res.fault);
        return std::nullopt;
    }
    // text is a member of res, so without the explicit move it would be copied, which matters for
    // charts of several MiB.
    return std::move(res.text);
}
