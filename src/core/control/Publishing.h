#pragma once

#include "base/Json.h"
#include "flow/SubtitleEntry.h"

#include <QObject>

#include <functional>

class AppSettings;
class SubtitleHub;
class SubtitleServer;

// What the audience sees: the snapshot handed to the audience server, and
// bringing the server in line with the settings. Main thread only.
class Publishing : public QObject {
    Q_OBJECT
public:
    // Steps of a server restart that other parts carry out.
    struct Hooks {
        std::function<void()> applyViewerBrand;
        std::function<void()> restartTunnel;
    };

    Publishing(AppSettings& settings, SubtitleHub& hub, SubtitleServer& server, QObject* parent = nullptr);

    Hooks hooks;

    // Hands the style's clear time to the hub and, while the local audience
    // server is on, the whole snapshot to the server.
    void publishSnapshot();
    static Json::Value entryJSON(const SubtitleEntry& entry);

    // Stops the server, clears its status, gives it the access key and the
    // brand, starts it when it is enabled, brings the public link in line and
    // publishes the current state.
    void restartServer();

private:
    AppSettings& settings_;
    SubtitleHub& hub_;
    SubtitleServer& server_;
};
