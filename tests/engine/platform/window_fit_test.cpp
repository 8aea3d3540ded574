// The desktop window's size and the play area inside it: the largest 9:16 box that fits.
#include <gtest/gtest.h>

#include "engine/render/screen.h"

namespace {

TEST(WindowFit, TheWindowIsTheLargestNineBySixteenThatFitsTheUsableArea) {
    struct Case {
        int usableW, usableH, frameW, frameH;
        eng::WindowSize want;
    } cases[] = {
        {1366, 768, 0, 0, {432, 768}},     // a laptop: the whole height
        {1366, 728, 0, 30, {392, 698}},    // less a task bar and a title bar
        {1920, 1080, 0, 0, {607, 1080}},
        {1080, 1920, 0, 0, {1080, 1920}},  // a portrait screen: exact
        {300, 1000, 0, 0, {300, 533}},     // narrow: the width decides
        {10, 10, 0, 0, {16, 16}},          // never below the smallest window
        {1366, 768, 2000, 2000, {16, 16}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::FitWindow(c.usableW, c.usableH, c.frameW, c.frameH), c.want)
            << c.usableW << "x" << c.usableH;
}

TEST(WindowFit, APlayAreaIsLetterboxedAndPointsMapIntoIt) {
    struct Case {
        int w, h;
        eng::Letterbox want;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}}, {800, 600, {231, 0, 337, 600}},
        {432, 1000, {0, 116, 432, 768}}, {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::FitLetterbox(c.w, c.h), c.want) << c.w << "x" << c.h;

    eng::detail::SetScreenSize(337, 600);
    eng::detail::SetScreenOffset(231, 0);
    const eng::Vec2 p = eng::detail::OutputToScreen(231 + 10, 590);  // near the bottom-left
    EXPECT_EQ(p, (eng::Vec2{10, 10}));
    eng::detail::ResetScreen();
    EXPECT_EQ(eng::detail::OutputToScreen(5, 5), (eng::Vec2{5, static_cast<float>(eng::Screen::kDefaultHeight) - 5}));
}

}  // namespace
