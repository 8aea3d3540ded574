/*
 * Turns template text into live object trees. A template is parsed into a shared cache, and an
 * instantiation walks its nodes, creates the objects and hands each component's JSON fields to the
 * reader registered for its type. Readers report through one context, which keeps the first error
 * and queues references by id; these are bound once the whole tree exists, so a reference may
 * point to an object made later. The root stays inactive until then, and an error destroys the
 * tree. The asynchronous form loads on a job and builds on the main thread.
 */
#include "engine/template/template.h"

#include <cfloat>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/time/jobs.h"
#include "engine/time/main_thread.h"

namespace eng {

namespace {

using nlohmann::json;

constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxMadeNodes = 8192;  // in one instantiation, includes counted

std::string Kind(const json& j) { return j.type_name(); }

// ---- The cache and the registry ----

struct TemplateCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const Template>> templates;
};
TemplateCache& Cache() {
    static TemplateCache c;
    return c;
}

// No lock guards this map, unlike the cache, so registering types must not overlap with building
// trees on another thread.
std::map<std::string, ComponentReader, std::less<>>& Registry() {
    static std::map<std::string, ComponentReader, std::less<>> r;
    return r;
}

// Exactly one key is allowed: {"ref": "a"} passes, {"ref": "a", "x": 1} does not. The contains
// test must come before v[kind], because indexing a const object with an absent key is undefined.
bool IsRef(const json& v, const char* kind) {
    return v.is_object() && v.size() == 1 && v.contains(kind) && v[kind].is_string();
}

}  // namespace

// The lock is released while the text is read and parsed, so a slow load does not hold up other
// paths. A failure is not cached, so the next call tries again.
std::shared_ptr<const Template> LoadTemplate(std::string_view path, std::string* error) {
    const std::string key(path);
    TemplateCache& c = Cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.templates.find(key); it != c.templates.end()) return it->second;
    }
    TextResource r = LoadText(key);
    if (r.status != ResourceStatus::Ok) {
        if (error)
            *error = r.status == ResourceStatus::Missing
                         ? "missing template \"" + key + "\""
                         : "template \"" + key + "\" cannot be read" +
                               (r.fault.empty() ? std::string() : ": " + r.fault);
        return nullptr;
    }
    std::string why;
    auto t = Template::ParseText(r.text, key, &why);
    if (!t) {
        LogError("Bad template: " + why);
        if (error) *error = why;
        return nullptr;
    }
    std::lock_guard lock(c.mutex);
    // Another thread may have loaded the same path meanwhile; emplace then keeps the earlier
    // entry, and returning that one makes both callers share it.
    return c.templates.emplace(key, std::move(t)).first->second;
}

// Prefab makers hold their own shared_ptr, so their templates outlive this. A load already under
// way can still add its entry afterwards.
void ClearTemplateCache() {
    std::lock_guard lock(Cache().mutex);
    Cache().templates.clear();
}

void RegisterComponent(std::string type, ComponentReader reader) {
    Registry()[std::move(type)] = std::move(reader);
}
bool IsComponentRegistered(std::string_view type) {
    return Registry().count(type) > 0;
}

// ---- Field readers ----

bool TemplateContext::Fail(std::string why) {
    // Only the first message is kept, so a general error added further up cannot hide the precise
    // one.
    if (error_.empty()) error_ = (where_.empty() ? "" : where_ + ": ") + why;
    return false;
}

// Expects f and key in the enclosing reader and leaves v declared for the lines after it. An
// absent key returns true from that reader with its output untouched, which is how defaults
// survive.
#define GAME_FIELD_START(check, what)                                              \
    if (!f.contains(key)) return true;                                             \
    const json& v = f[key];                                                        \
    if (!(check)) return Fail(std::string("\"") + key + "\" must be " what ", not a " + Kind(v));

bool TemplateFloat(const json& v, float* out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // 1e39 is finite as a double but above FLT_MAX, and casting it to float would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    *out = static_cast<float>(d);
    return true;
}

bool TemplateContext::Float(const json& f, const char* key, float* out) {
    float read = 0.0f;
    GAME_FIELD_START(TemplateFloat(v, &read), "a number")
    *out = read;
    return true;
}
bool TemplateContext::Int(const json& f, const char* key, int* out) {
    // The JSON library holds 3.0 as a floating-point value, so it is refused here although it is
    // whole.
    GAME_FIELD_START(v.is_number_integer() && v.get<long long>() >= -(1LL << 31) &&
                         v.get<long long>() < (1LL << 31), "a whole number")
    *out = v.get<int>();
    return true;
}
bool TemplateContext::Bool(const json& f, const char* key, bool* out) {
    GAME_FIELD_START(v.is_boolean(), "true or false")
    *out = v.get<bool>();
    return true;
}
bool TemplateContext::String(const json& f, const char* key, std::string* out) {
    GAME_FIELD_START(v.is_string(), "a string")
    *out = v.get<std::string>();
    return true;
}

namespace {
// The output needs room for hi floats. Entries past the array's length are left alone, so callers
// preset them; a bad element can leave earlier ones written, so callers pass a local array.
bool Numbers(const json& v, size_t lo, size_t hi, float* out) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!TemplateFloat(v[i], &out[i])) return false;
    }
    return true;
}
}  // namespace

bool TemplateContext::Vector2(const json& f, const char* key, Vec2* out) {
    float c[2];
    GAME_FIELD_START(Numbers(v, 2, 2, c), "[x, y]")
    *out = {c[0], c[1]};
    return true;
}
bool TemplateContext::Vector3(const json& f, const char* key, Vec3* out) {
    // The zeros let [1, 2] read as (1, 2, 0).
    float c[3] = {0, 0, 0};
    GAME_FIELD_START(Numbers(v, 2, 3, c), "[x, y, z]")
    *out = {c[0], c[1], c[2]};
    return true;
}
bool TemplateContext::Colour(const json& f, const char* key, Color* out) {
    // Alpha starts at 1, so [1, 0.5, 0] is opaque; the parts are clamped, so 1.5 becomes 1.
    float c[4] = {1, 1, 1, 1};
    GAME_FIELD_START(Numbers(v, 3, 4, c), "[r, g, b] or [r, g, b, a]")
    *out = {Clamp01(c[0]), Clamp01(c[1]), Clamp01(c[2]), Clamp01(c[3])};
    return true;
}

// Only queues the reference. The scope and the error location are saved with it because both have
// moved on by the time Resolve calls set, and whatever set writes to must still exist then.
bool TemplateContext::ObjectRef(const json& f, const char* key,
                                std::function<void(GameObject*)> set) {
    GAME_FIELD_START(IsRef(v, "ref"), "{\"ref\": id}")
    refs_.push_back({scope_, v["ref"].get<std::string>(), std::move(set), where_});
    return true;
}

bool TemplateContext::ObjectRefList(const json& f, const char* key,
                                    std::vector<Ref<GameObject>>* out) {
    GAME_FIELD_START(v.is_array(), "a list of {\"ref\": id}")
    out->clear();
    // Sized once here, as the queued setters write by index into this same vector; it must not
    // shrink or move before they run.
    out->resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (!IsRef(v[i], "ref")) return Fail(std::string("\"") + key + "\" holds something other than {\"ref\": id}");
        refs_.push_back({scope_, v[i]["ref"].get<std::string>(),
                         [out, i](GameObject* g) { (*out)[i] = g->Self(); }, where_});
    }
    return true;
}

bool TemplateContext::TextRef(const json& f, const char* key, std::string* out) {
    GAME_FIELD_START(IsRef(v, "text"), "{\"text\": path}")
    TextResource r = LoadText(v["text"].get<std::string>());
    if (r.status != ResourceStatus::Ok) return Fail("missing text \"" + v["text"].get<std::string>() + "\"");
    *out = std::move(r.text);
    return true;
}

#undef GAME_FIELD_START

// ---- Instantiation ----

class Instantiation {
public:
    InstantiateResult Run(const std::shared_ptr<const Template>& tpl, const TemplateNode& node,
                          GameObject* parent, Placement placement) {
        ctx_.current_ = tpl;
        stack_.push_back(tpl->path());
        // For world placement the root is made without a parent, so its position is read in world
        // terms before it is attached below.
        GameObject* root = Make(tpl, node, placement == Placement::World ? nullptr : parent, 0, true);
        if (root && !ctx_.failed()) Resolve();
        if (root && !ctx_.failed()) {
            if (placement == Placement::World && parent) root->SetParent(parent, true);
            // Activation comes last, after references are bound and the parent is set, so hooks
            // that run on it find a complete object.
            root->SetActive(rootActive_);
        }
        if (ctx_.failed()) {
            if (root) Destroy(root);
            LogError("Cannot instantiate \"" + tpl->path() + "\": " + ctx_.error_);
            return {nullptr, ctx_.error_};
        }
        return {root, ""};
    }

    TemplateContext ctx_;

private:
    // Makes one node and its subtree. Null means that nothing was created for this node; a failure
    // after creation returns the partial object instead, so that Run gets the root back and can
    // destroy everything under it.
    GameObject* Make(const std::shared_ptr<const Template>& tpl, const TemplateNode& node,
                     GameObject* parent, int depth, bool isRoot) {
        // An include node counts as well as the root it brings in, so one included object uses two
        // of the allowance.
        if (++made_ > kMaxMadeNodes) {
            ctx_.Fail("the tree has too many objects");
            return nullptr;
        }
        if (depth > Template::kMaxDepth * 2) {
            ctx_.Fail("the tree nests too deep");
            return nullptr;
        }
        GameObject* obj = nullptr;
        const std::string outerScope = ctx_.scope_;
        if (!node.include.empty()) {
            // The stack holds just the templates being made right now, so two siblings may include
            // the same one; only a cycle is refused.
            auto found = std::find(stack_.begin(), stack_.end(), node.include);
            if (found != stack_.end()) {
                ctx_.Fail("the template \"" + node.include + "\" includes itself");
                return nullptr;
            }
            // The outermost template takes one place, so at most seven includes can nest inside
            // it.
            if (stack_.size() >= static_cast<size_t>(kMaxIncludeDepth)) {
                ctx_.Fail("templates include each other too deep");
                return nullptr;
            }
            std::string why;
            auto inner = LoadTemplate(node.include, &why);
            if (!inner) {
                ctx_.Fail(why);
                return nullptr;
            }
            stack_.push_back(node.include);
            // Ids inside an include are prefixed: under a node with id "left", the inner id "icon"
            // becomes "left/icon". Two copies of a template thus keep their ids apart when their
            // nodes' ids or names differ.
            ctx_.scope_ = outerScope + (node.id.empty() ? node.name : node.id) + "/";
            auto outerTpl = ctx_.current_;
            ctx_.current_ = inner;
            obj = Make(inner, inner->root(), parent, depth + 1, isRoot);
            // Restored before the null check, and before this node's own components are read, as
            // those name ids and prefab nodes of the outer template.
            ctx_.current_ = outerTpl;
            ctx_.scope_ = outerScope;
            stack_.pop_back();
            if (!obj) return nullptr;
            obj->SetName(node.name);
        } else {
            obj = CreateObject(node.name, parent);
            if (isRoot) obj->SetActive(false);  // hooks wait until every field is read
        }
        if (isRoot && node.include.empty()) rootActive_ = node.active;
        // The inner root has already set rootActive_ in the recursive call, so the object ends
        // active only if the whole chain of include nodes and the inner root say so.
        if (isRoot && !node.include.empty()) rootActive_ = rootActive_ && node.active;
        if (!isRoot) obj->SetActive(node.active && obj->activeSelf());
        if (node.hasPosition) obj->transform().SetLocalPosition(node.position);
        if (node.hasRotation) obj->transform().SetLocalEulerAngles({0, 0, node.rotation});
        if (node.hasScale) obj->transform().SetLocalScale(node.scale);
        // Recorded under the outer scope, so an include node's id belongs to the template that
        // includes it, while the inner root's own id keeps the inner scope.
        if (!node.id.empty()) ctx_.made_.push_back({outerScope + node.id, obj});

        for (const auto& c : node.components) {
            ctx_.where_ = tpl->path() + ": " + node.name + ": " + c.type;
            auto it = Registry().find(c.type);
            if (it == Registry().end()) {
                ctx_.Fail("unknown component type");
                return obj;
            }
            // A reader that returns false without a message still stops the build with a general
            // one.
            if (!it->second(*obj, c.fields, ctx_) && !ctx_.failed()) ctx_.Fail("cannot read its fields");
            if (ctx_.failed()) return obj;
        }
        ctx_.where_.clear();
        for (const TemplateNode& child : node.children) {
            // Prefab nodes are not part of the tree; the makers from PrefabRef build them on
            // demand. Run can start at such a node because this test covers children only.
            if (child.prefab) continue;
            if (!Make(tpl, child, obj, depth + 1, false)) return obj;
            if (ctx_.failed()) return obj;
        }
        return obj;
    }

    void Resolve() {
        for (auto& p : ctx_.refs_) {
            GameObject* target = nullptr;
            // The scope is put in front of the id, so a reference reaches its own template and, by
            // a path such as "left/icon", the includes below it, but not the template outside. If
            // full ids repeat, the last one made wins.
            for (auto& m : ctx_.made_)
                if (m.id == p.scope + p.id) target = m.object;
            ctx_.where_ = p.where;
            if (!target) {
                ctx_.Fail("no object has the id \"" + p.id + "\"");
                return;
            }
            p.set(target);
            if (ctx_.failed()) return;
        }
        for (auto& f : ctx_.later_) {
            f();
            if (ctx_.failed()) return;
        }
    }

    std::vector<std::string> stack_;
    int made_ = 0;
    bool rootActive_ = true;
};

// Gives a maker, not an object: each call runs a separate instantiation and returns null on
// failure. References inside what it makes can therefore only find ids made in that same call.
bool TemplateContext::PrefabRef(const json& f, const char* key, Prefab* out) {
    if (!f.contains(key)) return true;
    const json& v = f[key];
    if (IsRef(v, "node")) {
        const std::string id = v["node"].get<std::string>();
        const TemplateNode* node = current_ ? current_->Find(id) : nullptr;
        if (!node || !node->prefab) return Fail("no prefab node has the id \"" + id + "\"");
        // The maker copies the shared_ptr because current_ changes as includes are left, and
        // because the raw node pointer lives only as long as its template.
        auto tpl = current_;
        *out = [tpl, node](GameObject* parent) -> GameObject* {
            Instantiation inst;
            return inst.Run(tpl, *node, parent, Placement::Local).object;
        };
        return true;
    }
    if (v.is_object() && v.size() == 2 && v.contains("template") && v["template"].is_string() &&
        v.contains("node") && v["node"].is_string()) {
        // A node of another template, made alone.
        std::string why;
        auto tpl = LoadTemplate(v["template"].get<std::string>(), &why);
        if (!tpl) return Fail(why);
        // Unlike the single "node" form, this accepts a node that is not marked as a prefab.
        const TemplateNode* node = tpl->Find(v["node"].get<std::string>());
        if (!node)
            return Fail("\"" + tpl->path() + "\" has no node \"" + v["node"].get<std::string>() + "\"");
        *out = [tpl, node](GameObject* parent) -> GameObject* {
            Instantiation inst;
            return inst.Run(tpl, *node, parent, Placement::Local).object;
        };
        return true;
    }
    if (IsRef(v, "template")) {
        std::string why;
        auto tpl = LoadTemplate(v["template"].get<std::string>(), &why);
        if (!tpl) return Fail(why);
        *out = [tpl](GameObject* parent) -> GameObject* {
            Instantiation inst;
            return inst.Run(tpl, tpl->root(), parent, Placement::Local).object;
        };
        return true;
    }
    return Fail(std::string("\"") + key +
                "\" must be {\"node\": id}, {\"template\": path} or both, not a " + Kind(v));
}

InstantiateResult Instantiate(const std::shared_ptr<const Template>& tpl, GameObject* parent,
                              Placement placement) {
    if (!tpl) return {nullptr, "no template"};
    Instantiation inst;
    return inst.Run(tpl, tpl->root(), parent, placement);
}

InstantiateResult Instantiate(std::string_view path, GameObject* parent, Placement placement) {
    std::string why;
    auto tpl = LoadTemplate(path, &why);
    if (!tpl) return {nullptr, why};
    return Instantiate(tpl, parent, placement);
}

// Before the build, the flag makes the posted step skip it; afterwards, the finished object is
// destroyed.
void TemplateRequest::Cancel() {
    cancelled_ = true;
    if (GameObject* g = result_.Get()) Destroy(g);
    result_.Reset();
}

std::shared_ptr<TemplateRequest> InstantiateAsync(std::string_view path, GameObject* parent,
                                                  Placement placement) {
    auto req = std::make_shared<TemplateRequest>();
    Ref<GameObject> parentRef = parent ? parent->Self() : Ref<GameObject>();
    // An empty Ref could mean that no parent was asked for or that it died during the load; this
    // tells them apart, so the object is not made at the top level by mistake.
    const bool hadParent = parent != nullptr;
    auto finish = [req, parentRef, hadParent, placement](std::shared_ptr<const Template> tpl,
                                                         std::string why) {
        PostToMainThread([req, parentRef, hadParent, placement, tpl, why] {
            if (!req->cancelled_) {
                if (!tpl) {
                    req->error_ = why;
                } else if (hadParent && !parentRef) {
                    req->error_ = "the parent is gone";
                } else {
                    InstantiateResult r = Instantiate(tpl, parentRef.Get(), placement);
                    req->error_ = r.error;
                    if (r.object) req->result_ = r.object->Self();
                }
            }
            // Set last, so a finished request already has its result or error; a cancelled one is
            // also marked done, with neither set here.
            req->done_ = true;
        });
    };
    // The path is copied, as the caller's string_view may be gone when the job runs.
    RunJob([path = std::string(path), finish] {
        std::string why;
        auto tpl = LoadTemplate(path, &why);
        finish(std::move(tpl), std::move(why));
    });
    return req;
}

}  // namespace eng
