/*
 * Builds the table behind the chooser: six rows in a fixed order, each with a scheme, its cells
 * and the models that start unlocked. Singers are written once as constants and turned into cells
 * row by row, so the same singer can be opened by an advert in one row and won in an event in
 * another. No stored state is read here; the rules later fill in lock, selection and use from each
 * cell's model id. The stage row is the one part that depends on the song list.
 */
#include "frontend/chooser/chooser_rows.h"

#include <string_view>

#include "core/player_keys.h"

namespace {

struct Model {
    const char* id;
    const char* name;
    const char* description;
    const char* eventId = "";
};

// The won ones name the shipped event that rewards them.
constexpr std::string_view kSpringJam = "spring-jam";

// Fields not set here keep their defaults: coin 0, so an advert opens the cell unless eventId is
// set, and isLock true until the rules read the stored key.
ChooserCell Singer(const Model& m) {
    ChooserCell c;
    c.model = m.id;
    c.name = m.name;
    c.description = m.description;
    c.eventId = m.eventId;
    c.picture = SingerIcon(m.id);
    return c;
}

std::vector<ChooserCell> Singers(std::initializer_list<Model> models) {
    std::vector<ChooserCell> cells;
    for (const Model& m : models) cells.push_back(Singer(m));
    return cells;
}

const Model kLead{"default-bf", "Lead Singer", "Ready for any song"};
const Model kRival{"default-op", "Rival", "Sings back at every line"};
const Model kCheer{"default-gf", "Cheer Friend", "Keeps the beat from the speakers"};
const Model kNova{"nova", "Nova Reyes", "Bright and loud"};
const Model kKip{"kip", "Kip Lumen", "Quick on the high notes"};
const Model kMara{"mara", "Mara Vale", "Calm, then suddenly not"};
const Model kJuno{"juno", "Juno Park", "Never misses a downbeat"};
const Model kRio{"rio", "Rio Sato", "Dances while singing"};
const Model kLyra{"lyra", "Lyra Moss", "Soft voice, hard songs"};
const Model kTwins{"tempo-twins", "Tempo Twins", "Two voices, one rhythm"};

// Works on a copy, so kKip is an event prize in the YOU row and stays an ordinary cell in the
// RIVAL row. data() can serve as a C string because kSpringJam views a whole literal, which ends
// in a null.
Model Won(Model m) {
    m.eventId = kSpringJam.data();
    return m;
}

}  // namespace

std::string SingerIcon(const std::string& model) { return "Art/chars/" + model + "-icon"; }

std::vector<ChooserRow> ChooserRows(const SongList& songs) {
    using player_keys::kSelectGirlfriend, player_keys::kSelectMap, player_keys::kSelectNote,
        player_keys::kSelectOpponent, player_keys::kSelectPlayer;
    auto scheme = [](std::string_view id, const char* folder) {
        return ChooserScheme::Character(std::string(id), folder);
    };
    // A row's position is its tab index. The YOU row has to stay first, since the screen takes the
    // singer who holds a prop from row 0.
    std::vector<ChooserRow> rows;
    rows.push_back({"YOU", scheme(kSelectPlayer, "chars"), Singers({kLead, Won(kKip), kMara}), {"default-bf"}, true});
    rows.push_back({"RIVAL", scheme(kSelectOpponent, "chars"),
                    Singers({kRival, kNova, kKip, kMara, Won(kJuno), kRio, kLyra, kTwins}), {"default-op"}, true});
    rows.push_back({"CHEER", scheme(kSelectGirlfriend, "chars"), Singers({kCheer, Won(kMara), kNova}),
                    {"default-gf"}, true});
    auto note = [](const char* id, std::string_view eventId, const char* name, const char* description) {
        ChooserCell c;
        c.model = id;
        c.eventId = eventId;
        c.name = name;
        c.description = description;
        // For gem-note this gives "Art/notes/gem-note#head0"; the part after # names a frame of
        // the sheet.
        c.picture = std::string("Art/notes/") + id + "#head0";
        return c;
    };
    std::vector<ChooserCell> notes{note("default-note", "", "Arrows", "The plain lane arrows"),
                                   note("gem-note", kSpringJam, "Gems", "Cut stones that sparkle on a hit")};
    rows.push_back({"NOTES", scheme(kSelectNote, "notes"), notes, {"default-note"}, false});
    rows.push_back({"STAGE", scheme(kSelectMap, "maps"), MapSelectList(songs), {"default-map"}, false});
    // Props: held by the player's singer in the preview; nothing else reads the choice.
    std::vector<ChooserCell> props;
    for (const auto& [id, description] : {std::pair{"Silver-Mic", "Bright and clear"},
                                          std::pair{"Gold-Mic", "For the headline act"},
                                          std::pair{"Neon-Mic", "Glows under the lights"},
                                          std::pair{"Ruby-Mic", "Warm as the last song of the night"}}) {
        ChooserCell c;
        c.model = id;
        // "Silver-Mic" is shown as "Silver Mic", while the id keeps its hyphen for the stored
        // value and the paths.
        c.name = ChooserRules::DisplayName(id);
        c.description = description;
        c.picture = std::string("Art/props/") + id;
        props.push_back(c);
    }
    rows.push_back({"PROPS", ChooserScheme::Weapon(), props, {"Silver-Mic"}, true});
    return rows;
}
