#include "control/Publishing.h"

#include "audience/SubtitleServer.h"
#include "flow/AudienceSnapshot.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"

Publishing::Publishing(AppSettings& settings, SubtitleHub& hub, SubtitleServer& server, QObject* parent)
    : QObject(parent), settings_(settings), hub_(hub), server_(server)
{
}

void Publishing::publishSnapshot()
{
    if (const std::optional<QByteArray> bytes = AudienceSnapshot::publish(settings_, hub_))
        server_.publish(*bytes);
}

Json::Value Publishing::entryJSON(const SubtitleEntry& entry)
{
    return AudienceSnapshot::entryJSON(entry);
}

void Publishing::restartServer()
{
    server_.stop();
    hub_.setServerStatus(std::nullopt);
    server_.setAccessKey(settings_.accessKey());
    if (hooks.applyViewerBrand)
        hooks.applyViewerBrand();
    if (settings_.obsEnabled())
        server_.start(SubtitleServer::clampedPort(settings_.obsPort()), settings_.obsAllowLAN());
    if (hooks.restartTunnel)
        hooks.restartTunnel();
    publishSnapshot();
}
