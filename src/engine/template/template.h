#pragma once
// Templates: an object tree with its components, described in JSON and found by resource path
// ("maps/" + id, "chars/" + id, "notes/" + id, "ui/..."). A template is data: it is read and
// checked once, kept, and instantiated as often as needed.
//
//   {"name": "Stage", "components": [{"type": "MapData", "myPlayer": {"ref": "player"}}],
//    "children": [
//      {"name": "Back", "position": [0, 1, 0], "components": [
//         {"type": "SpriteRenderer", "sprite": {"picture": "Art/stages/week1/back"}}]},
//      {"id": "player", "template": "chars/default-bf", "position": [2, -3, 0]},
//      {"id": "tap", "prefab": true, "name": "TapArea", "children": [...]}]}
//
// A node has a "name", an optional "id" (unique in its template, the target of references), a
// placement ("position", "rotation" in degrees about z, "scale"), "active", "components" and
// "children". A node with "template" instantiates that template in its place; its own name,
// placement and active flag win, its components and children are added. A node marked "prefab"
// is not made with the tree: fields refer to it as a template ({"node": "tap"}).
//
// Each component type has the reader of its own fields beside it, registered once where the
// program is composed (RegisterComponent). Readers read plain values at once and hand
// references ({"ref": id}, {"node": id}, {"template": path}) to the context, which resolves them once the whole
// tree exists. Anything wrong — bad JSON, unknown types, wrong kinds, missing references or
// assets, template cycles, trees too deep or too large — gives an error and no object.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/game_object.h"
#include "engine/base/math.h"

namespace eng {

class GameObject;

struct TemplateNode {
    std::string name;
    std::string id;
    std::string include;  // a template instantiated in this node's place
    bool prefab = false;
    bool active = true;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    Vec3 position{0, 0, 0};
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    struct ComponentData {
        std::string type;
        nlohmann::json fields;
    };
    std::vector<ComponentData> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    const std::string& path() const { return path_; }
    const TemplateNode& root() const { return root_; }
    // The node with this id; null when none has it.
    const TemplateNode* Find(std::string_view id) const;

    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxNodes = 4096;       // in one template
    static constexpr int kMaxComponents = 64;    // on one node

    // Nothing (and *error says why) for a tree that breaks the rules above.
    static std::shared_ptr<const Template> Parse(const nlohmann::json& doc, std::string path,
                                                 std::string* error);
    static std::shared_ptr<const Template> ParseText(std::string_view text, std::string path,
                                                     std::string* error);

private:
    std::string path_;
    TemplateNode root_;
};

// Loads and checks a template once; later calls return the same one. Nothing for a missing
// or bad one (*error says why; a missing one is not logged, a bad one is).
std::shared_ptr<const Template> LoadTemplate(std::string_view path, std::string* error = nullptr);
void ClearTemplateCache();

// How the root's position, rotation and scale apply under the parent: as local values, or as
// world values kept when it is put under the parent.
enum class Placement { Local, World };

class TemplateContext;
// Adds the component to the object and reads its fields; false (after ctx.Fail) on bad fields.
using ComponentReader =
    std::function<bool(GameObject& object, const nlohmann::json& fields, TemplateContext& ctx)>;
void RegisterComponent(std::string type, ComponentReader reader);
bool IsComponentRegistered(std::string_view type);

// A JSON number as a float, refused when it is not finite or beyond float range (a template
// is outside input, and casting such a double to float is undefined).
bool TemplateFloat(const nlohmann::json& v, float* out);

// What a reader uses: field readers that check the kind (a missing key leaves the value as it
// is), and references resolved after the tree is made.
class TemplateContext {
public:
    bool Float(const nlohmann::json& f, const char* key, float* out);
    bool Int(const nlohmann::json& f, const char* key, int* out);
    bool Bool(const nlohmann::json& f, const char* key, bool* out);
    bool String(const nlohmann::json& f, const char* key, std::string* out);
    bool Vector2(const nlohmann::json& f, const char* key, Vec2* out);
    bool Vector3(const nlohmann::json& f, const char* key, Vec3* out);
    // [r, g, b] or [r, g, b, a], each 0..1.
    bool Colour(const nlohmann::json& f, const char* key, Color* out);

    // {"ref": id}: the object with that id in this template (after includes, ids of an included
    // template are reached as "outer/inner").
    bool ObjectRef(const nlohmann::json& f, const char* key, std::function<void(GameObject*)> set);
    template <class T>
    bool ComponentRef(const nlohmann::json& f, const char* key, Ref<T>* out) {
        std::string k = key;
        return ObjectRef(f, key, [this, out, k](GameObject* g) {
            T* c = g->GetComponent<T>();
            if (c)
                *out = c->template Self<T>();
            else
                Fail("\"" + k + "\" refers to an object without that component");
        });
    }
    // A list of {"ref": id}.
    bool ObjectRefList(const nlohmann::json& f, const char* key, std::vector<Ref<GameObject>>* out);
    // {"node": id} (a prefab node of this template), {"template": path} (a whole template), or
    // {"template": path, "node": id} (a prefab node of that template): a builder.
    bool PrefabRef(const nlohmann::json& f, const char* key, Prefab* out);
    // {"text": path}: the text resource itself.
    bool TextRef(const nlohmann::json& f, const char* key, std::string* out);

    // Ends the instantiation with this error (the first one counts).
    bool Fail(std::string why);
    bool failed() const { return !error_.empty(); }

private:
    friend class Instantiation;
    std::string where_;   // the node and component being read, for messages
    std::string error_;
    struct Pending {
        std::string scope;  // id prefix of the template being read
        std::string id;
        std::function<void(GameObject*)> set;
        std::string where;
    };
    std::vector<Pending> refs_;
    std::vector<std::function<void()>> later_;
    std::string scope_;
    std::shared_ptr<const Template> current_;
    struct Made {
        std::string id;
        GameObject* object;
    };
    std::vector<Made> made_;
};

struct InstantiateResult {
    GameObject* object = nullptr;  // null on error
    std::string error;
};

// Makes the template's tree under the parent (null: the active scene's root).
InstantiateResult Instantiate(const std::shared_ptr<const Template>& tpl, GameObject* parent,
                              Placement placement = Placement::Local);
InstantiateResult Instantiate(std::string_view path, GameObject* parent,
                              Placement placement = Placement::Local);

// A background instantiation: the template is read and checked on a worker thread, the tree
// is made on the main thread in a later frame. Drop it (Cancel) and a tree made after that is
// destroyed at once; a tree already made is destroyed too.
class TemplateRequest {
public:
    bool done() const { return done_.load(); }
    GameObject* result() const { return result_.Get(); }  // null until done, or on error
    const std::string& error() const { return error_; }
    void Cancel();

private:
    friend std::shared_ptr<TemplateRequest> InstantiateAsync(std::string_view, GameObject*,
                                                             Placement);
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    Ref<GameObject> result_;
    std::string error_;
};
std::shared_ptr<TemplateRequest> InstantiateAsync(std::string_view path, GameObject* parent,
                                                  Placement placement = Placement::Local);

}  // namespace eng
