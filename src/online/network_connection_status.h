#pragma once
// Whether the internet can be reached: a periodic ping while switched on, which counts the
// phone offline after checkNetworkCount failures in a row, and a one-shot check. A ping
// fails on no reply or an HTTP status of 400 or more. The period runs on real time, so a
// paused game keeps checking.
#include <functional>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/routine.h"

class NetworkConnectionStatus : public eng::Component {
public:
    static inline eng::Ref<NetworkConnectionStatus> ins;  // the one that started last
    static inline bool isActive = false;

    static void setActive(bool on) { isActive = on; }

    bool isConnected = true;
    std::string checkNetworkURL = "https://example.com/";
    float checkNetworkTime = 5.0f;  // seconds between periodic pings
    int checkNetworkCount = 3;      // failures in a row that count as offline
    float currentTime = 0.0f;
    int numberError = 0;

    // One request; the callback gets whether it succeeded.
    void checkNetwork(std::function<void(bool)> callback);

    // Periodic pings started and not yet ended.
    int pingsInFlight() const { return pingsInFlight_; }

protected:
    void Start() override;
    void Update() override;

private:
    eng::Routine Ping();
    eng::Routine CheckOnce(std::function<void(bool)> callback);
    int pingsInFlight_ = 0;
};
