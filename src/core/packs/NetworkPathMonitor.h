#pragma once

#include <functional>

// The network path new connections take, as far as the platform tells.
struct NetworkPath {
    bool wifi = false;           // the path uses Wi-Fi
    bool wired = false;          // the path uses wired Ethernet
    bool cellular = false;       // the path uses a mobile network
    bool wifiAvailable = false;  // a Wi-Fi interface is connected, used by the path or not
    bool expensive = false;      // metered
    bool constrained = false;    // the user asked this network to carry little data
    bool operator==(const NetworkPath&) const = default;
};

// Watches the current network path. Destroying the monitor stops it.
class NetworkPathMonitor {
public:
    virtual ~NetworkPathMonitor() = default;
    // `update` runs on the calling thread's event loop with every path the
    // platform reports, the first soon after this call.
    virtual void start(std::function<void(const NetworkPath&)> update) = 0;
};
