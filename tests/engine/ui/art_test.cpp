// The UI art: every picture the art header lists is built, sliced ones with their borders, bad
// border files are refused, and widgets show their state pictures.
#include <fstream>
#include <string>

#include "engine/render/picture_cache.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/widgets.h"
#include "support/scratch_folder.h"
#include "ui_fixture.h"

using eng::ui::Box;
using ui_test::UiTest;

namespace {

// A border of 0 marks a picture that is not sliced; otherwise the one number must hold for all
// four sides.
TEST(UiArt, EveryListedPictureIsBuiltAndTheSlicedOnesCarryTheirBorders) {
    struct Case {
        const char* id;
        int border;  // 0: not sliced
        int side;    // pixel width
    };
    const Case cases[] = {{"button", 36, 96}, {"button-pressed", 36, 96}, {"button-focus", 36, 96},
                          {"button-disabled", 36, 96}, {"panel", 44, 128}, {"panel-dark", 44, 128},
                          {"frame", 40, 128}, {"field", 30, 96}, {"field-focus", 30, 96},
                          {"bar-track", 15, 64}, {"bar-fill", 15, 64}, {"check", 0, 64},
                          {"knob", 0, 64}, {"lock", 0, 96}, {"star", 0, 96}, {"heart", 0, 96},
                          {"advert", 0, 96}, {"back", 0, 96}, {"pause", 0, 96}};
    for (const Case& c : cases) {
        const std::string path = std::string("Art/ui/") + c.id;
        std::string error;
        auto s = eng::ui::UiPicture(path, &error);
        ASSERT_TRUE(s) << c.id << ": " << error;
        EXPECT_EQ(s->width, c.side) << c.id;
        for (int b : s->border) EXPECT_EQ(b, c.border) << c.id;
        EXPECT_EQ(eng::ui::HasSliceBorders(path), c.border > 0) << c.id;
        // This compares pointers, not pixels: a second request must give back the very object the
        // first one made.
        EXPECT_EQ(eng::ui::UiPicture(path), s) << c.id << " is made once";
    }
}

TEST(UiArt, ABorderFileThatIsNotFourBordersInsideThePictureIsRefused) {
    test_support::ScratchFolder dir;
    eng::SetContentRoot(dir.path());
    // The cache is emptied after the root has moved, so nothing held from the former root can
    // answer for a path below.
    eng::ClearPictureCache();
    std::filesystem::create_directories(dir / "Art");
    // The length of 24 is given because the literal holds zero bytes, where a plain conversion
    // would stop. It covers the 8-byte signature, the chunk's length and type, then the width 0x20
    // and height 0x10. No pixel data follows, so the size has to come from this header.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x20\0\0\0\x10", 24);  // 32 × 16
    // The second and fourth numbers are measured against the height of 16: in "ok" 8 + 8 just
    // fits, in "tall" 9 + 8 = 17 does not. The others fail by count, type, syntax and sign.
    const std::pair<const char*, const char*> files[] = {
        {"ok", "[4, 8, 4, 8]"},   {"tall", "[4, 9, 4, 8]"}, {"three", "[4, 4, 4]"},
        {"words", "\"wide\""},    {"broken", "[4, 4"},      {"negative", "[-1, 0, 0, 0]"}};
    for (const auto& [name, border] : files) {
        std::ofstream(dir / "Art" / (std::string(name) + ".png"), std::ios::binary) << png;
        std::ofstream(dir / "Art" / (std::string(name) + ".border.json")) << border;
    }
    for (const auto& [name, border] : files) {
        std::string error;
        auto s = eng::ui::UiPicture(std::string("Art/") + name, &error);
        if (std::string(name) == "ok") {
            ASSERT_TRUE(s) << error;
            EXPECT_EQ(s->border[1], 8);
        } else {
            EXPECT_FALSE(s) << name;
            // The message must speak of the border, so a picture refused for some other reason
            // does not pass here.
            EXPECT_NE(error.find("border"), std::string::npos) << name << ": " << error;
        }
    }
    // Root and cache outlive this test, so both are put back for the tests that run after it.
    eng::ClearPictureCache();
    eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
}

using ArtWidgets = UiTest;

TEST_F(ArtWidgets, AButtonShowsItsPressedFocusedAndDisabledPictures) {
    eng::Button* b = eng::ui::MakeButton(canvas, "Play", "Play", Box::TopLeft({100, 100}, {200, 80}));
    auto* img = b->gameObject().GetComponent<eng::Image>();
    const auto normal = eng::ui::UiPicture("Art/ui/button");
    ASSERT_TRUE(normal);
    Frames();
    EXPECT_EQ(img->sprite, normal);
    EXPECT_EQ(img->type, eng::ImageType::Sliced);
    input.Down(0, At(150, 140));
    Frames();
    EXPECT_EQ(img->sprite, eng::ui::UiPicture("Art/ui/button-pressed"));
    // After the release the normal picture is expected, not the focus one: a tap leaves no focus
    // picture behind.
    input.Up(0);
    Frames();
    EXPECT_EQ(img->sprite, normal);
    eng::SetFocus(b);
    Frames();
    EXPECT_EQ(img->sprite, eng::ui::UiPicture("Art/ui/button-focus"));
    // The focus is dropped first, so the disabled picture is checked without a focus competing for
    // the image.
    eng::SetFocus(nullptr);
    b->SetInteractable(false);
    Frames();
    EXPECT_EQ(img->sprite, eng::ui::UiPicture("Art/ui/button-disabled"));
    b->SetInteractable(true);
    Frames();
    EXPECT_EQ(img->sprite, normal);
    // The state pictures carry their colours: no tint darkens them.
    EXPECT_FLOAT_EQ(img->tint.r, 1.0f);
}

}  // namespace
