/*
 * Turns account errors into text for display: textForCode() gives known service codes a fixed
 * sentence, and description() supplies the default when an error carries no text.
 */
#include "cloud/AccountError.h"

#include "base/Localized.h"

QString AccountError::description() const
{
    switch (kind) {
    case Kind::unauthorized:
        return text.isEmpty() ? Localized::text("请重新登录") : text;
    case Kind::server:
        return text.isEmpty() ? Localized::text("服务暂时不可用，请稍后再试") : text;
    case Kind::network:
        // Unlike the other kinds, the detail follows a fixed prefix: 超时 is shown as 网络不可用：超时.
        return text.isEmpty() ? Localized::text("网络不可用") : Localized::text("网络不可用：%1", text);
    case Kind::notConfigured:
        return Localized::text("还没有配置账号服务");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<QString> AccountError::textForCode(const std::optional<QString>& code)
{
    if (!code)
        return std::nullopt;
    if (*code == u"too_many_rooms")
        return Localized::text("直播间数量已达上限，请先删除不用的直播间");
    if (*code == u"tunnel_off")
        return Localized::text("官方直播间暂时不可用，可以在高级设置里用临时地址或自己的隧道");
    if (*code == u"tunnel_failed")
        return Localized::text("官方直播间开通失败，请稍后再试");
    if (*code == u"not_found")
        return Localized::text("直播间不存在或已经到期");
    return std::nullopt;
}
