#pragma once
// The screen cover shown while the game changes scene or waits for an advert or a download.
// The scene flow provides it; the advert control and play only reach it through this seam, so
// neither holds the other.
#include <functional>
#include <string_view>

namespace eng {

class LoadingOverlay {
public:
    virtual ~LoadingOverlay() = default;
    virtual void StartLoading() = 0;  // cover the screen (fade in), progress from where it was
    virtual void EndLoading() = 0;    // uncover and remove
    virtual void ShowCustomLoadingText(std::string_view text) = 0;
    // Real progress of a long wait, 0 to 1, with its words, in place of the climbing one.
    virtual void ShowProgress(float share, std::string_view text) { ShowCustomLoadingText(text); }
};

// The overlay, made on demand by the installed provider; null when none is installed (callers
// then skip the step).
LoadingOverlay* CurrentLoadingOverlay();
void SetLoadingOverlayProvider(std::function<LoadingOverlay*()> provider);

}  // namespace eng
