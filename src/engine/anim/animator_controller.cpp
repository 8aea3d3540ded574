/*
 * Builds animator controllers from JSON and shares them by path. LoadAnimatorController looks in a
 * locked cache, and on a miss reads the document and hands it to FromJson. FromJson checks the
 * sections in order of dependence: sheet, clips, parameters, states, transitions, since later ones
 * refer to earlier ones by name and store clips and states as indices. The first error abandons
 * the whole controller. Event operations must be registered before a controller naming them is
 * loaded, because their names are resolved while parsing. The clip lookups by time serve the
 * animator during playback.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/render/picture_cache.h"
#include "engine/resources/resources.h"

namespace eng {

namespace {

using nlohmann::json;

// Limits on what one document may hold; kMaxKeys applies separately to the frames, the moves and
// the events of each clip.
constexpr size_t kMaxClips = 256, kMaxKeys = 1024, kMaxStates = 256, kMaxTransitions = 2048;

// Clip events keep pointers to the values in this map. Map nodes do not move when others are
// added, so the pointers survive later registrations; a container that relocates its elements
// would break them. The transparent comparator allows lookup by string_view.
std::map<std::string, AnimationOperation, std::less<>>& Operations() {
    static std::map<std::string, AnimationOperation, std::less<>> ops;
    return ops;
}

// Collects the first error of the number checks; Fail returns false so that a check can report and
// return in one statement.
struct Reader {
    std::string error;
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // A missing key succeeds and leaves *out alone, so the caller puts the default there
    // beforehand. Both bounds are allowed.
    bool Num(const json& j, const char* key, float lo, float hi, float* out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_number()) return Fail(std::string("\"") + key + "\" must be a number");
        const float v = j[key].get<float>();
        // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
        // as well.
        if (!(v >= lo && v <= hi)) return Fail(std::string("\"") + key + "\" is out of range");
        *out = v;
        return true;
    }
};

}  // namespace

void RegisterAnimationOperation(std::string name, AnimationOperation op) {
    // Assigns in place, so clips already loaded call the new operation under a replaced name.
    Operations()[std::move(name)] = std::move(op);
}

const AnimationOperation* FindAnimationOperation(std::string_view name) {
    auto it = Operations().find(name);
    return it == Operations().end() ? nullptr : &it->second;
}

// Needs moves sorted by time. With x = 0 at 1 s and x = 10 at 3 s, t = 1.5 gives f = 0.5 / 2 =
// 0.25 and x = 2.5. Before the first key its position holds, after the last key the last one.
bool AnimationClip::PositionAt(float t, Vec2* out) const {
    if (moves.empty()) return false;
    const MoveKey* before = &moves.front();
    for (const MoveKey& k : moves) {
        if (k.time > t) {
            const float span = k.time - before->time;
            // When t lies before the first key, before and k are the same key and span is 0; the
            // guard avoids dividing by it. Of two keys at the same time the later one wins, which
            // makes a jump.
            const float f = span > 0 && t > before->time ? (t - before->time) / span : 0.0f;
            *out = before->position + (k.position - before->position) * f;
            return true;
        }
        before = &k;
    }
    *out = before->position;
    return true;
}

// Needs keys sorted by time, as the scan stops at the first later one. A time before the first key
// still shows that key; null means the clip has no keys.
const AnimationClip::Key* AnimationClip::KeyAt(float t) const {
    const Key* shown = keys.empty() ? nullptr : &keys.front();
    for (const Key& k : keys) {
        if (k.time > t) break;
        shown = &k;
    }
    return shown;
}

int AnimatorController::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view clip) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clip) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& doc,
                                                                       std::string name,
                                                                       std::string* error) {
    Reader r;
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    // A message kept by the Reader takes precedence over why, so callers pass an empty text after
    // a failed Num. A null error pointer is allowed.
    auto fail = [&](std::string why) -> std::shared_ptr<const AnimatorController> {
        if (error) *error = "animator controller \"" + c->name + "\": " + (r.error.empty() ? why : r.error);
        return nullptr;
    };
    // Has to come first: value() throws on JSON that is not an object.
    if (!doc.is_object()) return fail("not a JSON object");

    std::shared_ptr<const SpriteSheet> sheet;
    if (doc.contains("sheet")) {
        if (!doc["sheet"].is_string()) return fail("\"sheet\" must be a path");
        std::string why;
        sheet = LoadSpriteSheet(doc["sheet"].get<std::string>(), &why);
        if (!sheet) return fail(why);
    }

    // value() returns a copy, here and in the sections below; binding it to a const reference
    // keeps that copy alive for the rest of the scope.
    const json& clips = doc.value("clips", json::object());
    if (!clips.is_object() || clips.size() > kMaxClips) return fail("\"clips\" must be an object of clips");
    for (const auto& [clipName, cj] : clips.items()) {
        if (!cj.is_object()) return fail("clip \"" + clipName + "\" is not an object");
        AnimationClip clip;
        clip.name = clipName;
        float fps = 12;
        if (!r.Num(cj, "fps", 0.1f, 240, &fps)) return fail("");
        if (cj.contains("loop")) {
            if (!cj["loop"].is_boolean()) return fail("\"loop\" of \"" + clipName + "\" must be true or false");
            clip.loop = cj["loop"].get<bool>();
        }
        const json& frames = cj.value("frames", json::array());
        if (!frames.is_array() || frames.size() > kMaxKeys) return fail("clip \"" + clipName + "\" needs a list of frames");
        for (size_t i = 0; i < frames.size(); ++i) {
            if (!frames[i].is_string()) return fail("a frame of \"" + clipName + "\" is not a name");
            // Tested per frame, so a clip made only of moves or events needs no sheet.
            if (!sheet) return fail("clip \"" + clipName + "\" has frames but the controller no sheet");
            auto sprite = sheet->Frame(frames[i].get<std::string>());
            if (!sprite) return fail("the sheet has no frame \"" + frames[i].get<std::string>() + "\"");
            // Frame i starts at i / fps: at 12 fps, frame 3 starts at 0.25 s.
            clip.keys.push_back({static_cast<float>(i) / fps, std::move(sprite)});
        }
        // The last frame lasts as long as the others: 6 frames at 12 fps make 0.5 s. An explicit
        // "length" overrides this; a longer one holds the last frame. It must be settled before
        // the moves and events, whose times are checked against it. A clip without frames has
        // length 0 unless it gives one.
        clip.length = static_cast<float>(frames.size()) / fps;
        if (!r.Num(cj, "length", 0, 3600, &clip.length)) return fail("");
        const json& moves = cj.value("moves", json::array());
        if (!moves.is_array() || moves.size() > kMaxKeys) return fail("\"moves\" must be a list");
        for (const json& mj : moves) {
            AnimationClip::MoveKey k;
            const json& p = mj.is_object() ? mj.value("position", json()) : json();
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                !std::isfinite(p[0].get<float>()) || !std::isfinite(p[1].get<float>()))
                return fail("a move of \"" + clipName + "\" needs a \"position\" [x, y]");
            if (!r.Num(mj, "time", 0, clip.length, &k.time)) return fail("");
            k.position = {p[0].get<float>(), p[1].get<float>()};
            clip.moves.push_back(k);
        }
        // Playback relies on time order; the stable sort keeps entries of equal time in the order
        // of the document, which for events is also their firing order.
        std::stable_sort(clip.moves.begin(), clip.moves.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        const json& events = cj.value("events", json::array());
        if (!events.is_array() || events.size() > kMaxKeys) return fail("\"events\" must be a list");
        for (const json& ej : events) {
            AnimationClip::Event e;
            if (!ej.is_object() || !ej.contains("op") || !ej["op"].is_string())
                return fail("an event of \"" + clipName + "\" needs an \"op\"");
            e.opName = ej["op"].get<std::string>();
            // Resolved once here, so firing an event needs no lookup by name.
            e.op = FindAnimationOperation(e.opName);
            if (!e.op) return fail("the event operation \"" + e.opName + "\" does not exist");
            if (!r.Num(ej, "time", 0, clip.length, &e.time)) return fail("");
            if (ej.contains("arg")) {
                if (ej["arg"].is_string()) e.arg.text = ej["arg"].get<std::string>();
                else if (ej["arg"].is_number() && std::isfinite(ej["arg"].get<float>())) e.arg.number = ej["arg"].get<float>();
                else return fail("an event argument must be a text or a number");
            }
            clip.events.push_back(std::move(e));
        }
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        c->clips.push_back(std::move(clip));
    }

    const json& params = doc.value("parameters", json::array());
    if (!params.is_array()) return fail("\"parameters\" must be a list");
    for (const json& pj : params) {
        if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string() ||
            !pj.contains("type") || !pj["type"].is_string())
            return fail("a parameter needs a name and a type");
        AnimatorParameter p;
        p.name = pj["name"].get<std::string>();
        const std::string type = pj["type"].get<std::string>();
        if (type == "trigger") p.type = AnimatorParameterType::Trigger;
        else if (type == "bool") p.type = AnimatorParameterType::Bool;
        else if (type == "float") p.type = AnimatorParameterType::Float;
        else if (type == "int") p.type = AnimatorParameterType::Int;
        else return fail("parameter \"" + p.name + "\" has the unknown type \"" + type + "\"");
        // A trigger matches none of the cases below, so giving it a default is an error. An int
        // refuses 1.0, while a float accepts 1.
        if (pj.contains("default")) {
            const json& d = pj["default"];
            if (p.type == AnimatorParameterType::Float && d.is_number()) p.floatValue = d.get<float>();
            else if (p.type == AnimatorParameterType::Int && d.is_number_integer()) p.intValue = d.get<int>();
            else if (p.type == AnimatorParameterType::Bool && d.is_boolean()) p.boolValue = d.get<bool>();
            else return fail("the default of \"" + p.name + "\" has the wrong kind");
        }
        for (const auto& q : c->parameters)
            if (q.name == p.name) return fail("parameter \"" + p.name + "\" is declared twice");
        c->parameters.push_back(std::move(p));
    }
    // Name and kind must both match, as they must when the animator evaluates a condition at run
    // time.
    auto paramOf = [&](const std::string& n, AnimatorParameterType t) {
        for (const auto& p : c->parameters)
            if (p.name == n && p.type == t) return true;
        return false;
    };

    const json& states = doc.value("states", json::array());
    // An empty list is refused because defaultState stays 0 without a "default" key, and the
    // animator enters that index unchecked.
    if (!states.is_array() || states.empty() || states.size() > kMaxStates)
        return fail("\"states\" must be a list of states");
    for (const json& sj : states) {
        if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
            return fail("a state needs a name");
        AnimatorStateData s;
        s.name = sj["name"].get<std::string>();
        if (c->FindState(s.name) >= 0) return fail("state \"" + s.name + "\" is declared twice");
        if (sj.contains("clip")) {
            // The assignment inside the test stores the index; FindClip's -1 becomes the error. A
            // state without the key keeps -1 and plays no clip.
            if (!sj["clip"].is_string() || (s.clip = c->FindClip(sj["clip"].get<std::string>())) < 0)
                return fail("state \"" + s.name + "\" names a clip that does not exist");
        }
        if (!r.Num(sj, "speed", -100, 100, &s.speed)) return fail("");
        if (sj.contains("speedParameter")) {
            // The name is stored while it is being checked; the string test must stay first, since
            // get<std::string>() throws on other types.
            if (!sj["speedParameter"].is_string() ||
                !paramOf(s.speedParameter = sj["speedParameter"].get<std::string>(), AnimatorParameterType::Float))
                return fail("state \"" + s.name + "\" names a speed parameter that is not a float");
        }
        c->states.push_back(std::move(s));
    }
    if (doc.contains("default")) {
        if (!doc["default"].is_string() || (c->defaultState = c->FindState(doc["default"].get<std::string>())) < 0)
            return fail("the default state does not exist");
    }

    const json& trans = doc.value("transitions", json::array());
    if (!trans.is_array() || trans.size() > kMaxTransitions) return fail("\"transitions\" must be a list");
    for (const json& tj : trans) {
        if (!tj.is_object() || !tj.contains("to") || !tj["to"].is_string() || !tj.contains("from") ||
            !tj["from"].is_string())
            return fail("a transition needs \"from\" and \"to\"");
        AnimatorTransition t;
        const std::string from = tj["from"].get<std::string>();
        // "any" is reserved here: a state of that name can be a target but cannot be named as a
        // source.
        t.from = from == "any" ? -1 : c->FindState(from);
        t.to = c->FindState(tj["to"].get<std::string>());
        // For "any", -1 is a valid source; for other names it means not found, so the text has to
        // be tested as well.
        if ((from != "any" && t.from < 0) || t.to < 0) return fail("a transition names a state that does not exist");
        if (tj.contains("atEnd")) {
            if (!tj["atEnd"].is_boolean()) return fail("\"atEnd\" must be true or false");
            t.atEnd = tj["atEnd"].get<bool>();
        }
        // Each key adds at most one condition, and all must hold: {"trigger": "hit", "if":
        // "alive"} needs both.
        static const std::pair<const char*, AnimatorCondition::Mode> kinds[] = {
            {"trigger", AnimatorCondition::Mode::Trigger},
            {"if", AnimatorCondition::Mode::If},
            {"ifNot", AnimatorCondition::Mode::IfNot}};
        for (const auto& [key, mode] : kinds) {
            if (!tj.contains(key)) continue;
            if (!tj[key].is_string()) return fail(std::string("\"") + key + "\" must name a parameter");
            const std::string p = tj[key].get<std::string>();
            const auto type = mode == AnimatorCondition::Mode::Trigger ? AnimatorParameterType::Trigger
                                                                        : AnimatorParameterType::Bool;
            if (!paramOf(p, type)) return fail("a transition tests \"" + p + "\", which is not a parameter of that kind");
            t.conditions.push_back({mode, p});
        }
        // With neither, the transition would pass on every step.
        if (t.conditions.empty() && !t.atEnd) return fail("a transition needs a condition or \"atEnd\"");
        // From any state, there is no single source state whose clip could be waited for.
        if (t.atEnd && t.from < 0) return fail("a transition from any state cannot wait for a clip's end");
        c->transitions.push_back(std::move(t));
    }
    return c;
}

namespace {
// The mutex guards the map only; the controllers in it are const and are used without the lock.
struct ControllerCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> map;
};
ControllerCache& Controllers() {
    static ControllerCache c;
    return c;
}
}  // namespace

std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path,
                                                                 std::string* error) {
    const std::string key(path);
    ControllerCache& cache = Controllers();
    {
        // Held only for the lookup, so reading and parsing a file does not block other loads.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.map.find(key); it != cache.map.end()) return it->second;
    }
    std::string why;
    std::optional<json> doc = LoadJson(key, &why);
    if (!doc) {
        if (error) *error = why;
        return nullptr;
    }
    // A failure is not cached, so a later call tries the path again.
    auto c = AnimatorController::FromJson(*doc, key, error);
    if (!c) return nullptr;
    std::lock_guard lock(cache.mutex);
    // If another thread stored the same path meanwhile, emplace keeps that entry and this copy is
    // dropped, so both callers share one controller.
    return cache.map.emplace(key, std::move(c)).first->second;
}

// Animators keep their controllers alive through their own references; only later loads read the
// files again.
void ClearAnimatorControllerCache() {
    std::lock_guard lock(Controllers().mutex);
    Controllers().map.clear();
}

}  // namespace eng
