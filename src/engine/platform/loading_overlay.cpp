#include "engine/platform/loading_overlay.h"

namespace eng {
namespace {
std::function<LoadingOverlay*()>& Provider() {
    static std::function<LoadingOverlay*()> provider;
    return provider;
}
}  // namespace

LoadingOverlay* CurrentLoadingOverlay() {
    return Provider() ? Provider()() : nullptr;
}

void SetLoadingOverlayProvider(std::function<LoadingOverlay*()> provider) {
    Provider() = std::move(provider);
}

}  // namespace eng
