#pragma once
// Helpers for UI pictures and for placing new scene objects.
#include <functional>
#include <memory>
#include <string>

#include "engine/object/game_object.h"
#include "engine/base/math.h"
#include "engine/time/routine.h"

namespace eng {
class Image;
}

// Fetches the bytes at an address. Web requests plug in here; tests use a fake. `done` may
// run at once or in a later frame, on the main thread, exactly once.
struct PictureFetchResult {
    bool ok = false;
    std::string error;  // when not ok
    std::string body;
};
class PictureFetcher {
public:
    virtual ~PictureFetcher() = default;
    virtual void Fetch(const std::string& url, std::function<void(PictureFetchResult)> done) = 0;
};

class UIHelper {
public:
    // Keeps the width of the image's box and sets its height to width × h / w of its picture.
    // Nothing without a picture of positive width and height, or without a box.
    static void FitImageHeight(eng::Image* image);

    // A new object from the template at the origin without rotation, then PlaceUnder.
    static eng::GameObject* InstantiateAt(const eng::Prefab& prefab, eng::Vec3 position,
                                          eng::Vec3 scale, eng::GameObject* parent,
                                          bool keepWorldPosition);
    // The same, giving the new object's component of type T (nothing when it has none).
    template <class T>
    static T* InstantiateAt(const eng::Prefab& prefab, eng::Vec3 position, eng::Vec3 scale,
                            eng::GameObject* parent, bool keepWorldPosition) {
        eng::GameObject* g = InstantiateAt(prefab, position, scale, parent, keepWorldPosition);
        return g ? g->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* InstantiateAt(const eng::Prefab& prefab, eng::Vec3 position,
                            eng::GameObject* parent, bool keepWorldPosition) {
        return InstantiateAt<T>(prefab, position, {1, 1, 1}, parent, keepWorldPosition);
    }
    template <class T>
    static T* InstantiateAt(const eng::Prefab& prefab, eng::GameObject* parent,
                            bool keepWorldPosition) {
        return InstantiateAt<T>(prefab, {0, 0, 0}, {1, 1, 1}, parent, keepWorldPosition);
    }

    // Parents the object, sets its local scale, then its position: a UI element's anchored
    // position (and a zero size offset when its anchors span the whole parent), any other
    // object's local position. Returns the object.
    static eng::GameObject* PlaceUnder(eng::GameObject* object, eng::Vec3 position,
                                       eng::Vec3 scale, eng::GameObject* parent,
                                       bool keepWorldPosition);

    // Downloads a picture into the image: on success the image shows it, its preferred height
    // becomes box width / picture width × picture height, and onComplete runs; when the
    // request or the picture fails, onFail runs. With showLoading the loading overlay shows
    // while the request runs. Start it on a component: StartRoutine(LoadImageFromUrl(...)).
    static eng::Routine LoadImageFromUrl(eng::Ref<eng::Image> view, std::string url,
                                         bool showLoading, std::function<void()> onComplete,
                                         std::function<void()> onFail);

    // The fetcher used by LoadImageFromUrl; without one every request fails.
    static void SetPictureFetcher(std::shared_ptr<PictureFetcher> fetcher);
    // Shows (true) or ends (false) the loading overlay; the front end installs it.
    static void SetLoadingOverlay(std::function<void(bool show)> overlay);
};
