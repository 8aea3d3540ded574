#pragma once
// The remote configuration's "values loaded" notice. It lives here, apart from the remote
// configuration component, so a listener can subscribe before or after that component exists.
#include "engine/base/event.h"

struct RemoteConfigEvents {
    static eng::Event<>& Loaded() {
        static eng::Event<> loaded;
        return loaded;
    }
};
