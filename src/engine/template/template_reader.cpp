// Reading and checking a template's tree: no objects are made here (the fuzz target's part).
#include <cmath>
#include <map>

#include "engine/resources/resources.h"
#include "engine/template/template.h"

namespace eng {

namespace {

using nlohmann::json;

std::string Kind(const json& j) { return j.type_name(); }


// One parser serves one Parse call. Its node count and id set are shared by the whole recursion,
// so the size limit and the uniqueness of ids hold for the tree as a whole, not per parent.
struct Parser {
    std::string path;
    std::string error;
    int nodes = 0;
    std::map<std::string, bool> ids;

    // Keeps the first error and always returns false, so a failing check can return its result
    // directly and outer calls cannot overwrite the message.
    bool Fail(const std::string& where, const std::string& why) {
        if (error.empty()) error = path + ": " + where + ": " + why;
        return false;
    }

    // Starts from the values already in *out, so a two-number list keeps the old z: a scale of [2,
    // 3] becomes {2, 3, 1}. *out is written only once every number is good. The key must be
    // present, as the callers check first.
    bool ReadVec3(const json& j, const std::string& where, const char* key, Vec3* out) {
        const json& v = j[key];
        if (!v.is_array() || v.size() < 2 || v.size() > 3)
            return Fail(where, std::string("\"") + key + "\" must be [x, y] or [x, y, z]");
        float c[3] = {out->x, out->y, out->z};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return Fail(where, std::string("\"") + key + "\" holds a " + Kind(v[i]));
            if (!TemplateFloat(v[i], &c[i]))
                return Fail(where, std::string("\"") + key + "\" is not a finite number");
        }
        *out = {c[0], c[1], c[2]};
        return true;
    }

    // Fills *n from j, then calls itself for the children. On false the node may be half filled,
    // and Parse drops the whole tree.
    bool Node(const json& j, TemplateNode* n, const std::string& parentWhere, int depth) {
        // The root is at depth 0, so 32 still passes and 33 fails. Testing before anything else
        // bounds the recursion.
        if (depth > Template::kMaxDepth) return Fail(parentWhere, "the tree nests too deep");
        if (++nodes > Template::kMaxNodes) return Fail(parentWhere, "the tree has too many objects");
        if (!j.is_object()) return Fail(parentWhere, "an object must be a JSON object, not a " + Kind(j));
        // A misspelt key is an error rather than silently ignored. Keys inside a component are not
        // checked here.
        for (auto& [key, v] : j.items()) {
            static const char* known[] = {"name", "id", "template", "prefab", "active", "position",
                                          "rotation", "scale", "components", "children"};
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) return Fail(parentWhere, "unknown key \"" + key + "\"");
        }
        // A missing key succeeds and leaves the string empty. Messages use the parent's place
        // because this node's name is not known yet.
        auto str = [&](const char* key, std::string* out) {
            if (!j.contains(key)) return true;
            if (!j[key].is_string()) return Fail(parentWhere, std::string("\"") + key + "\" must be a string");
            *out = j[key].get<std::string>();
            return true;
        };
        if (!str("name", &n->name) || !str("id", &n->id) || !str("template", &n->include)) return false;
        // The name falls back to the id, then to "Object", before it becomes part of the place
        // shown in messages.
        if (n->name.empty()) n->name = n->id.empty() ? "Object" : n->id;
        const std::string where = parentWhere.empty() ? n->name : parentWhere + "/" + n->name;
        if (!n->id.empty()) {
            // The slash is reserved for reaching ids through includes, as in "outer/inner".
            if (n->id.find('/') != std::string::npos) return Fail(where, "an id may not hold \"/\"");
            if (ids[n->id]) return Fail(where, "the id \"" + n->id + "\" is used twice");
            ids[n->id] = true;
        }
        // The first letter picks the field below, so another key beginning with "p" could not
        // simply be added to this list.
        for (const char* key : {"prefab", "active"}) {
            if (!j.contains(key)) continue;
            if (!j[key].is_boolean()) return Fail(where, std::string("\"") + key + "\" must be true or false");
            (key[0] == 'p' ? n->prefab : n->active) = j[key].get<bool>();
        }
        // The flag takes the reader's result, so it is set only for a position that was given and
        // valid; an absent one stays distinguishable from [0, 0, 0].
        if (j.contains("position") && !(n->hasPosition = ReadVec3(j, where, "position", &n->position)))
            return false;
        if (j.contains("scale") && !(n->hasScale = ReadVec3(j, where, "scale", &n->scale))) return false;
        if (j.contains("rotation")) {
            if (!TemplateFloat(j["rotation"], &n->rotation))
                return Fail(where, "\"rotation\" must be a number of degrees");
            n->hasRotation = true;
        }
        if (j.contains("components")) {
            const json& cs = j["components"];
            if (!cs.is_array()) return Fail(where, "\"components\" must be a list");
            if (cs.size() > static_cast<size_t>(Template::kMaxComponents))
                return Fail(where, "too many components");
            for (const json& c : cs) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return Fail(where, "a component needs a \"type\" string");
                // The whole object is kept, "type" included. Whether the type exists and its
                // fields fit is not decided here.
                n->components.push_back({c["type"].get<std::string>(), c});
            }
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array()) return Fail(where, "\"children\" must be a list");
            n->children.reserve(ch.size());
            for (const json& c : ch) {
                // The child is added first and filled in place. The pointer stays good because the
                // recursive call changes only the child's own list.
                n->children.emplace_back();
                if (!Node(c, &n->children.back(), where, depth + 1)) return false;
            }
        }
        return true;
    }
};

// Depth first, a node before its children. Prefab nodes are found too, but included templates are
// not entered.
const TemplateNode* FindIn(const TemplateNode& n, std::string_view id) {
    if (n.id == id) return &n;
    for (const TemplateNode& c : n.children)
        if (const TemplateNode* f = FindIn(c, id)) return f;
    return nullptr;
}

}  // namespace

const TemplateNode* Template::Find(std::string_view id) const { return FindIn(root_, id); }

std::shared_ptr<const Template> Template::Parse(const json& doc, std::string path,
                                                std::string* error) {
    Parser p;
    // Copied here because the path is moved into the template two lines down.
    p.path = path;
    auto t = std::make_shared<Template>();
    t->path_ = std::move(path);
    if (!p.Node(doc, &t->root_, "", 0)) {
        if (error) *error = p.error;
        return nullptr;
    }
    // Node accepts "prefab" at any level, so the root is checked separately.
    if (t->root_.prefab) {
        if (error) *error = t->path_ + ": the root cannot be a prefab";
        return nullptr;
    }
    return t;
}

std::shared_ptr<const Template> Template::ParseText(std::string_view text, std::string path,
                                                    std::string* error) {
    // Checked on the raw text, before any JSON value is built. The limit is 32 * 4 + 8 = 136; a
    // node at depth 32 uses 65 levels (two per generation plus the root), leaving room for nested
    // component fields.
    if (!JsonNestingWithin(text, kMaxDepth * 4 + 8)) {
        if (error) *error = path + ": nests too deep";
        return nullptr;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // The reader's text names the line and column of the fault, after a tag of its own.
        std::string what = e.what();
        if (const auto tag = what.find("] "); what.starts_with("[json.") && tag != std::string::npos)
            what.erase(0, tag + 2);
        if (error) *error = path + ": not valid JSON (" + what + ")";
        return nullptr;
    }
    return Parse(doc, std::move(path), error);
}

}  // namespace eng
