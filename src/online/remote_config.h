#pragma once
// Remote tuning values: read at creation from the previous run's cache, and once more when
// the remote values arrive; each read refreshes the cache (stored settings, under the key
// itself). Every load writes over its constants and then raises onRemoteConfigLoad.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/game_constants.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/base/event.h"

class RemoteConfig : public eng::Component {
public:
    static constexpr std::size_t kMaxKeyLength = 12;

    // One remote key: its type and the constant it writes over.
    struct Key {
        std::string_view key;
        ConstantType type;
        std::variant<eng::Color*, int*, float*> constant;
    };
    // The keys in the order a load reads them.
    static std::span<const Key> Keys();

    static inline eng::Ref<RemoteConfig> ins;
    bool isRemoteLoaded = false;

    // The subscribers of every load (the level catalogue's song-list refresh among them).
    static eng::Event<>& onRemoteConfigLoad();

    // The key's value: the cache before the remote values are ready, the remote value (which
    // then replaces the cache) once they are. "" when there is none.
    static std::string GetRemoteString(std::string_view key);
    // The value read strictly (see remote_value_parse.h), else the default.
    static int GetRemoteInt(std::string_view key, int defaultValue);
    static float GetRemoteFloat(std::string_view key, float defaultValue);
    static eng::Color GetRemoteColor(std::string_view key, eng::Color defaultValue);

    // Reads every key over its constant (the constant's value as the default); a number outside
    // the constant's range is refused and the constant kept. The cache writes of one load are
    // committed together.
    static void LoadNewConfig();

protected:
    void Awake() override;
    void Update() override;
};

// Start-up: the component (kept across scenes), then the desktop's remote values read from
// "remote-config.json" in the data folder. Call before the level catalogue is made.
void StartRemoteConfig();
