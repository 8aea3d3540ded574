/*
 * Points the engine's global data folder at a scratch folder while a test runs and puts the former
 * one back afterwards. Pixels makes the raw RGBA picture that Png and Jpeg encode, so tests need
 * no picture files of their own. Listing reads the folder back, which lets a test prove that
 * nothing unexpected was left there.
 */
#pragma once
// A fresh data folder for each test, with small picture bytes made on the spot.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/files.h"
#include "engine/render/picture_decode.h"
#include "online/image_downloader.h"
#include "support/scratch_folder.h"

class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() : previous_(eng::DataFolder()) { eng::SetDataFolder(folder.path()); }
    ~StoreFixture() override { eng::SetDataFolder(previous_); }

    static eng::Sprite Pixels(int w, int h) {
        eng::Sprite s;
        s.width = w;
        s.height = h;
        // Red wraps at 256: pixel 7 gets 280 - 256 = 24.
        for (int i = 0; i < w * h; ++i)
            s.pixels.insert(s.pixels.end(), {uint8_t(i * 40), 200, uint8_t(255 - i), 255});
        return s;
    }
    static std::string Png(int w = 4, int h = 3) { return eng::EncodePng(Pixels(w, h)); }
    std::string Jpeg(int w = 8, int h = 6) {
        eng::Sprite s = Pixels(w, h);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            s.pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        // Put beside the data folder, not in it, so that Listing cannot see this file.
        const std::string file = (folder.path().parent_path() / ("jpeg-" + folder.path().filename().string())).string();
        // The surface borrows the sprite's pixels, so s must live until the surface is freed.
        IMG_SaveJPG(surface, file.c_str(), 90);
        SDL_FreeSurface(surface);
        std::string bytes = eng::ReadFile(file).value_or("");
        std::filesystem::remove(file);
        return bytes;
    }
    // The names in the data folder, sorted.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::ScratchFolder folder;

private:
    std::filesystem::path previous_;
};
