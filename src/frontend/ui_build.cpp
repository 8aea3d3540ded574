/*
 * Builds the look of the loading screens in code, from pictures where they load and plain shapes
 * or text where they do not. BuildLoadingLook() records each image and text with its own alpha as
 * it adds them, and SetAlpha() later scales all of them together. The caller gets direct pointers
 * to the parts it updates, such as the fill and the text.
 */
#include "frontend/ui_build.h"

#include <string>

#include "engine/render/picture_cache.h"
#include "engine/ui/image_animate.h"
#include "engine/ui/ui_art.h"

namespace frontend_ui {

eng::Text* Label(eng::GameObject* parent, int size, eng::Color color) {
    auto* t = eng::ui::AddLabel(parent, "", size, color);
    t->bold = true;
    t->outline = 2;
    t->outlineColor = {0.02f, 0.02f, 0.06f, 0.9f};
    return t;
}

eng::Canvas* ScreenCanvas(eng::GameObject* g, int sortingOrder) {
    auto* canvas = g->AddComponent<eng::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;
    return canvas;
}

void LoadingLook::SetAlpha(float alpha) {
    for (const Faded& f : faded) {
        // Multiplies the recorded alpha and not the current one, so repeated calls do not add up:
        // a part recorded at 0.8 shows 0.4 at half alpha, and 0.8 again at 1.
        if (eng::Image* i = f.image.Get()) i->color.a = f.alpha * alpha;
        if (eng::Text* t = f.text.Get()) t->color.a = f.alpha * alpha;
    }
}

LoadingLook BuildLoadingLook(eng::GameObject* root, float unit, float trackWidth) {
    using eng::ui::Box;
    using eng::ui::Element;
    LoadingLook look;
    // Records the alpha the image has at this moment, so its colour must be final before the call.
    auto keep = [&look](eng::Image* image) {
        look.faded.push_back({image->Self<eng::Image>(), {}, image->color.a});
        return image;
    };
    auto picture = [&](eng::GameObject* g, const char* path, eng::Color plain) {
        auto* image = eng::ui::AddImage(g, plain);
        // White leaves the picture's own colours unchanged; the plain colour stays only when there
        // is no picture.
        if ((image->sprite = eng::ui::UiPicture(path))) image->color = {1, 1, 1, 1};
        return keep(image);
    };
    look.backdrop = picture(Element(root, "Backdrop", Box::Fill()), "Art/loading/backdrop", {0.07f, 0.05f, 0.16f, 1});
    look.backdrop->raycastTarget = true;  // nothing under a loading screen takes a press
    if (eng::Image* title = picture(Element(root, "Title", Box::Centre({0, 200 * unit}, {440 * unit, 128 * unit})), "Art/loading/title",
                                    {0, 0, 0, 0});
        !title->sprite) {
        // Without its picture the title image is fully transparent, and this label stands in for
        // it.
        eng::Text* name = Label(&title->gameObject(), static_cast<int>(64 * unit), {1, 0.86f, 0.35f, 1});
        name->text = "Lanesong";
        look.faded.push_back({{}, name->Self<eng::Text>(), 1});
    }
    // The bar: a dark track with the fill growing from its left end.
    eng::GameObject* track = Element(root, "Track", Box::Centre({0, -160 * unit}, {trackWidth, 30 * unit}));
    keep(eng::ui::AddStyled(track, eng::ui::DefaultStyle().trackSprite, {0.02f, 0.02f, 0.05f, 1}));
    const float inset = 8 * unit;
    // The inset is left free at both ends: with unit 1 and a track of 400 the fill can grow to
    // 384.
    look.fillMaxWidth = trackWidth - 2 * inset;
    // The fill starts with no width; the screen that owns the look widens it up to fillMaxWidth.
    eng::GameObject* fillObj = Element(track, "Fill", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {inset, 0}, {0, 16 * unit}});
    look.fill = keep(eng::ui::AddImage(fillObj, {0.25f, 0.85f, 0.4f, 1}));
    // The spinner turns while anything loads.
    eng::GameObject* spin = Element(root, "Spinner", Box::Centre({0, -260 * unit}, {48 * unit, 48 * unit}));
    eng::Image* spinImage = keep(eng::ui::AddImage(spin, {1, 1, 1, 1}));
    if (auto sheet = eng::LoadSpriteSheet("Art/ui/spinner")) {
        auto* anim = spin->AddComponent<eng::ImageAnimate>();
        // Frames are looked up by the names "0" to "7", and one that is missing is left out.
        for (int i = 0; i < 8; ++i)
            if (auto frame = sheet->Frame(std::to_string(i))) anim->spriteList.push_back(frame);
        anim->timeChange = 0.08f;
        spinImage->sprite = anim->spriteList.empty() ? nullptr : anim->spriteList.front();
    }
    // A spinner without a frame would be a white square, so it is hidden. Its recorded alpha must
    // be 0 too, or SetAlpha() would bring it back; back() is the spinner only because nothing has
    // been recorded since.
    if (!spinImage->sprite) spinImage->color.a = look.faded.back().alpha = 0;
    eng::GameObject* textObj = Element(root, "Text", Box::Centre({0, -205 * unit}, {520 * unit, 44 * unit}));
    look.text = Label(textObj, static_cast<int>(26 * unit), {1, 1, 1, 1});
    look.faded.push_back({{}, look.text->Self<eng::Text>(), 1});
    return look;
}

}  // namespace frontend_ui
