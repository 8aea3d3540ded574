/*
 * Update starts pings on a timer and Ping turns their results into isConnected, while checkNetwork
 * asks once and leaves that state alone.
 */
#include "online/network_connection_status.h"

#include "engine/net/url.h"
#include "engine/net/web.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

void NetworkConnectionStatus::Start() { ins = Self<NetworkConnectionStatus>(); }

void NetworkConnectionStatus::Update() {
    if (!isActive) return;
    currentTime += eng::Time::unscaledDeltaTime();
    if (currentTime > checkNetworkTime) {
        // Not serialised: a slow ping may overlap the next one.
        StartRoutine(Ping());
        currentTime = 0.0f;
    }
}

// With a limit of 3, two failures leave isConnected true, the third clears it, and one success
// resets the count and restores it. Overlapping pings share the count, in the order they end.
eng::Routine NetworkConnectionStatus::Ping() {
    ++pingsInFlight_;
    auto request = eng::net::Get(checkNetworkURL);
    co_await request;
    --pingsInFlight_;
    if (request->reply().Succeeded())
        numberError = 0;
    else
        ++numberError;
    isConnected = numberError < checkNetworkCount;
    if (!isConnected)
        eng::LogError("CHECKED NETWORK ERROR :: PING URL " + eng::net::UrlForLog(checkNetworkURL));
}

void NetworkConnectionStatus::checkNetwork(std::function<void(bool)> callback) {
    StartRoutine(CheckOnce(std::move(callback)));
}

eng::Routine NetworkConnectionStatus::CheckOnce(std::function<void(bool)> callback) {
    auto request = eng::net::Get(checkNetworkURL);
    co_await request;
    if (callback) callback(request->reply().Succeeded());
}
