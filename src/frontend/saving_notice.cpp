#include "frontend/saving_notice.h"

#include "engine/store/settings.h"
#include "frontend/toast.h"

void SavingNotice::Update() {
    const std::string& why = eng::NotSavingBecause();
    if (why == told_) return;
    if (why.empty()) {
        told_.clear();  // saving again: a later stop is told again
        return;
    }
    // Play, say, shows no toasts: the next menu does.
    if (!ToastHolder::Instance) return;
    told_ = why;
    ToastManager::Instance()->showToast(kPrefix + why, false, nullptr);
}
