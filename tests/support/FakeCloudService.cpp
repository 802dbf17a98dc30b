/*
 * Runs one HTTP server per region and routes every request through answer() with its region index.
 * There the hook runs first, then the token check, then the scripted queue, and last the built-in
 * replies. Scripts and recorded requests are separate for each region, while the token and hook
 * are shared.
 */
#include "support/FakeCloudService.h"

FakeCloudService::FakeCloudService(int regions, QObject* parent) : QObject(parent)
{
    // The vector gets its full size before the servers start, and handlers capture the index
    // rather than a reference to the element.
    regions_.resize(size_t(regions));
    for (int i = 0; i < regions; ++i) {
        regions_[size_t(i)].server = std::make_unique<FakeHttpServer>(
            [this, i](const FakeHttpRequest& request) { return answer(i, request); });
    }
}

FakeCloudService::~FakeCloudService() = default;

QString FakeCloudService::url(int region) const
{
    return regions_[size_t(region)].server->url().toString();
}

// Replaces whatever was left in the queue; an empty list brings back the built-in reply.
void FakeCloudService::script(int region, const QString& path, QList<FakeHttpReply> replies)
{
    auto& queue = regions_[size_t(region)].scripts[path];
    queue.assign(replies.begin(), replies.end());
}

QList<FakeHttpRequest> FakeCloudService::requests(int region, const QString& path) const
{
    QList<FakeHttpRequest> out;
    for (const FakeHttpRequest& r : regions_[size_t(region)].server->requests()) {
        if (r.path == QLatin1Char('/') + path)
            out.append(r);
    }
    return out;
}

FakeHttpReply FakeCloudService::answer(int region, const FakeHttpRequest& request)
{
    if (hook_)
        hook_(region, request);
    // Drops the leading slash, so "/v1/ping" matches the script key "v1/ping".
    const QString path = request.path.mid(1);
    // Refused requests return before the queue is touched, so they use up no scripted reply.
    if (path != QLatin1String("v1/ping") && !token_.isEmpty()
        && request.header("authorization") != "Bearer " + token_.toUtf8())
        return FakeHttpReply::json(R"({"error":"unauthorized","message":"令牌无效"})", 401);
    auto& queue = regions_[size_t(region)].scripts[path];
    if (!queue.empty()) {
        FakeHttpReply reply = queue.front();
        // Replies A and B are served as A, B, B, because the last one is never popped.
        if (queue.size() > 1)
            queue.pop_front();
        return reply;
    }
    if (path == QLatin1String("v1/ping"))
        return FakeHttpReply::json("{}");
    // mid(1) cuts the opening brace of the usage object, so its fields continue the object begun
    // here.
    if (path == QLatin1String("v1/account"))
        return FakeHttpReply::json(R"({"name":"测试","asrAvailable":true,)" + usageJson(7200).mid(1));
    if (path == QLatin1String("v1/correct"))
        return FakeHttpReply::json(correctionJson(QStringLiteral("已更正")));
    return FakeHttpReply::json(R"({"message":"not found"})", 404);
}

QByteArray FakeCloudService::usageJson(qint64 remainingSeconds, bool withAsr, qint64 asrRemaining)
{
    QByteArray json = R"({"month":"2026-12","monthQuotaSeconds":36000,"monthUsedSeconds":100,"packSeconds":0,"remainingSeconds":)"
                      + QByteArray::number(remainingSeconds);
    if (withAsr) {
        json += R"(,"asr":{"monthQuotaSeconds":600,"monthUsedSeconds":0,"packSeconds":0,"remainingSeconds":)"
                + QByteArray::number(asrRemaining) + "}";
    }
    return json + "}";
}

// The text is inserted without JSON escaping, so it must hold no quotes or backslashes. extra is a
// bare list of members such as "a":1, without braces.
QByteArray FakeCloudService::correctionJson(const QString& original, const QByteArray& extra)
{
    QByteArray json = R"({"original":")" + original.toUtf8() + R"(","changed":true,"translations":{"en":"Fixed"})";
    if (!extra.isEmpty())
        json += "," + extra;
    return json + "}";
}

FakeHttpReply FakeCloudService::networkFailure()
{
    // The head announces a body that never comes whole: a broken transfer. (A
    // connection closed before any reply would make the HTTP stack resend the
    // request on its own, which muddles counting attempts.)
    FakeHttpReply reply = FakeHttpReply::json(QByteArray(64, ' '));
    // The head promises 64 bytes, but only one is sent before the close.
    reply.closeAfter = 1;
    return reply;
}
