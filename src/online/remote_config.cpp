/*
 * Overwrites the game's constants with remotely supplied text, key by key, and keeps a cached copy
 * of that text for the next start. Awake applies whatever is at hand, normally the cache, and
 * Update applies the values again once the remote source is ready. Each pass raises the load event
 * after the constants are set, so listeners read the new ones. The GetRemote functions look up one
 * key on request and do not change the constants.
 */
#include "online/remote_config.h"

#include <array>
#include <set>
#include <string>

#include "core/player_keys.h"
#include "core/remote_config_events.h"
#include "core/singleton.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "online/remote_value_parse.h"
#include "online/remote_values.h"

namespace {

// Builds the key's text and the pointer to its constant from one name, so the two cannot drift
// apart.
#define REMOTE_KEY(type, name) RemoteConfig::Key{#name, ConstantType::type, &GameConstants::name}
const std::array kKeys = {
    REMOTE_KEY(Color, maColor),     REMOTE_KEY(Color, disColor),   REMOTE_KEY(Color, brColor),
    REMOTE_KEY(Color, buColor),     REMOTE_KEY(Color, daColor),    REMOTE_KEY(Int, NATUSONG),
    REMOTE_KEY(Int, NSTUSONG),      REMOTE_KEY(Int, NTPGCSADS),    REMOTE_KEY(Int, TBTAVIDEO),
    REMOTE_KEY(Int, TBTAVIDEO2),    REMOTE_KEY(Int, NTPGCSRATE),   REMOTE_KEY(Int, MNBGEN),
    REMOTE_KEY(Int, TPGSCSA),       REMOTE_KEY(Int, MAXHEL),       REMOTE_KEY(Int, MAXHLNC),
    REMOTE_KEY(Int, HINSAM),        REMOTE_KEY(Int, HDCSAM),       REMOTE_KEY(Int, ISOPNINTU),
    REMOTE_KEY(Int, ISSHADSPU),     REMOTE_KEY(Int, ISSHOWCHAR),   REMOTE_KEY(Int, ISBINGAME),
    REMOTE_KEY(Int, ISUSEBSER),     REMOTE_KEY(Int, NUMBCFCHAR),   REMOTE_KEY(Int, MAXWSIGAME),
    REMOTE_KEY(Int, ISSHCHSELEC),   REMOTE_KEY(Int, ISCLLAPI),     REMOTE_KEY(Int, SDWEEKSRT),
    REMOTE_KEY(Int, CTSBTCHPL),     REMOTE_KEY(Float, DBSPEED),    REMOTE_KEY(Float, DBSIZE),
    REMOTE_KEY(Float, DTPMUSIC),    REMOTE_KEY(Float, DTCDEF),     REMOTE_KEY(Float, MINTCF),
    REMOTE_KEY(Float, MINDCF),      REMOTE_KEY(Float, OBOXT),      REMOTE_KEY(Float, LINEPOSY),
    REMOTE_KEY(Float, MINTSOAMN),
};
#undef REMOTE_KEY
// Adding or removing a key means changing this number too.
static_assert(kKeys.size() == 37);

// Whether the value lies in its constant's range; the refusal, when not.
template <typename T>
std::string OutOfRange(std::string_view key, T value) {
    // Both bounds are allowed values, and a key without an entry in GameConstants has no range to
    // break.
    const ConstantInfo* info = GameConstants::Find(key);
    if (!info || (value >= info->lowest && value <= info->highest)) return "";
    return "outside " + StringUtils::ToText(static_cast<float>(info->lowest)) + " to " +
           StringUtils::ToText(static_cast<float>(info->highest));
}

// The key's text: the cache before the remote values are ready, the remote value after.
std::string RemoteText(std::string_view key) {
    RemoteValues& remote = CurrentRemoteValues();
    return remote.Ready() ? remote.Value(key, "") : player_keys::kRemoteValue(key).Get();
}

void CacheRemoteText(std::string_view key, const std::string& value) {
    const auto cache = player_keys::kRemoteValue(key);
    // Writes only on a change. The Exists test still creates the entry when the value equals what
    // Get returns for a missing one.
    if (value != cache.Get() || !cache.Exists()) cache.Set(value);
}

// Each refusal is told once a run (from the configuration's start), however often the same
// value is read.
std::set<std::string, std::less<>>& Told() {
    static std::set<std::string, std::less<>> told;
    return told;
}

void WarnRefused(std::string_view key, const std::string& text, const std::string& why) {
    // The text is part of the entry, so a different bad value for the same key is reported again.
    if (!Told().insert(std::string(key) + "=" + text).second) return;
    eng::LogWarning("Remote value " + std::string(key) + " \"" + text.substr(0, 40) +
                    "\" is refused (" + why + "); the value stays as it was");
}

}  // namespace

std::span<const RemoteConfig::Key> RemoteConfig::Keys() { return kKeys; }

eng::Event<>& RemoteConfig::onRemoteConfigLoad() { return RemoteConfigEvents::Loaded(); }

std::string RemoteConfig::GetRemoteString(std::string_view key) {
    if (key.size() > kMaxKeyLength) eng::LogError("ERROR : KEY IS NOT ALLOW THAN 12");
    const auto cache = player_keys::kRemoteValue(key);
    const std::string cached = cache.Get();
    RemoteValues& remote = CurrentRemoteValues();
    if (!remote.Ready()) return cached;
    std::string value = remote.Value(key, "");
    if (value != cached || !cache.Exists()) cache.Set(value);
    return value;
}

// The default covers absent text as well as text that does not parse. No range is checked here,
// unlike in LoadNewConfig.
int RemoteConfig::GetRemoteInt(std::string_view key, int defaultValue) {
    return ParseRemoteInt(GetRemoteString(key)).value_or(defaultValue);
}

float RemoteConfig::GetRemoteFloat(std::string_view key, float defaultValue) {
    const std::string text = GetRemoteString(key);
    const auto value = ParseRemoteFloat(text);
    if (!value) return defaultValue;
    eng::LogInfo(std::string(key) + " = " + text);
    return *value;
}

eng::Color RemoteConfig::GetRemoteColor(std::string_view key, eng::Color defaultValue) {
    return ParseRemoteColor(GetRemoteString(key)).value_or(defaultValue);
}

void RemoteConfig::LoadNewConfig() {
    // Decides whether this pass may write the cache: before the remote values are ready the texts
    // come from the cache itself, so there is nothing to write back.
    const bool arrived = CurrentRemoteValues().Ready();
    eng::Settings().Transaction([arrived] {
        for (const Key& k : kKeys) {
            const std::string text = RemoteText(k.key);
            // An absent value keeps the constant; a refused one is neither applied nor cached.
            std::string refused;
            if (!text.empty()) {
                // Each key holds a pointer to a colour, an int or a float, and the kind it holds
                // picks the parser. The constant is written in place through that pointer.
                if (auto* colour = std::get_if<eng::Color*>(&k.constant)) {
                    if (const auto c = ParseRemoteColor(text)) **colour = *c;
                    else refused = "not a colour";
                } else if (auto* number = std::get_if<int*>(&k.constant)) {
                    const auto v = ParseRemoteInt(text);
                    // The first failing test gives the reason: "abc" is "not a whole number",
                    // while a number beyond the bounds gets the range text. An empty reason means
                    // the value is applied.
                    refused = !v ? "not a whole number" : OutOfRange(k.key, *v);
                    if (refused.empty()) **number = *v;
                } else if (auto* real = std::get_if<float*>(&k.constant)) {
                    const auto v = ParseRemoteFloat(text);
                    refused = !v ? "not a finite number" : OutOfRange(k.key, *v);
                    if (refused.empty()) {
                        **real = *v;
                        eng::LogInfo(std::string(k.key) + " = " + text);
                    }
                }
            }
            // A refused text leaves the last cached one in place for the next start. An absent
            // value is not refused, so once the remote values are ready it is cached as empty text
            // and replaces the older entry.
            if (!refused.empty()) WarnRefused(k.key, text, refused);
            else if (arrived) CacheRemoteText(k.key, text);
        }
    });
}

void RemoteConfig::Awake() {
    // A second instance stops here, before it can clear the told warnings, reload the constants or
    // raise the event.
    if (!KeepFirstInstance(ins, this)) return;
    Told().clear();
    LoadNewConfig();
    onRemoteConfigLoad().Raise();
}

// Polls until the remote values are ready, then loads once; the flag turns every later frame into
// an early return.
void RemoteConfig::Update() {
    if (isRemoteLoaded || !CurrentRemoteValues().Ready()) return;
    isRemoteLoaded = true;
    LoadNewConfig();
    onRemoteConfigLoad().Raise();
}

// The values are read from the file in the data folder before SetRemoteValues takes ownership of
// them.
void StartRemoteConfig() {
    if (eng::GameObject* holder = eng::CreateObject("RemoteConfig"))
        holder->AddComponent<RemoteConfig>();
    auto values = std::make_unique<FileRemoteValues>();
    values->Read(eng::DataFolder() / FileRemoteValues::kFileName);
    SetRemoteValues(std::move(values));
}
