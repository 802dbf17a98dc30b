/*
 * Answers account, tunnel and room requests from state held in memory, so a test can inspect both
 * the replies and what the client sent. The server passes each request to handle(), which tries
 * the scripts first, then the sign-in routes, and checks the access token before the remaining
 * routes. sessionJson() replaces the token pair that authorised() and the refresh and logout
 * routes compare against. The check helpers write breaches to violations; some breaches also fail
 * the request, while others are only recorded.
 */
#include "support/FakeAccountService.h"

#include <QJsonDocument>
#include <QSet>

namespace {

// Works on the target as sent, minus its query, so percent-escapes stay encoded: a GET of
// /v1/rooms?x=1 becomes "GET /v1/rooms".
QString routeOf(const FakeHttpRequest& r)
{
    return QString::fromLatin1(r.method) + u' ' + QString::fromLatin1(r.target.split('?').first());
}

FakeHttpReply error(int status, const QString& code, const QString& message = {})
{
    QJsonObject body{{"error", code}};
    if (!message.isEmpty())
        body.insert("message", message);
    return FakeHttpReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

FakeHttpReply ok(const QJsonObject& body)
{
    return FakeHttpReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace

// The handler uses members that are constructed after server. That works because requests arrive
// through the event loop, once the constructor has returned.
FakeAccountService::FakeAccountService()
    : server([this](const FakeHttpRequest& r) { return handle(r); })
{
}

void FakeAccountService::script(const QString& route, const FakeHttpReply& reply, int times)
{
    scripts_.append({route, reply, times});
}

// Matching is by prefix, so "POST /v1/rooms" also counts "POST /v1/rooms/room-1/key". Requests
// answered by a script count too.
int FakeAccountService::count(const QString& route) const
{
    int n = 0;
    for (const auto& r : server.requests())
        n += routeOf(r).startsWith(route);
    return n;
}

// Searches from the newest request backwards and returns nullptr if none matches. The pointer
// leads into the server's own list, so use it before another request is appended.
const FakeHttpRequest* FakeAccountService::last(const QString& route) const
{
    const auto& all = server.requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (routeOf(*it).startsWith(route))
            return &*it;
    return nullptr;
}

QJsonObject FakeAccountService::bodyOf(const FakeHttpRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Both tokens carry the same counter: the first call gives access-1 and refresh-1, the second
// access-2 and refresh-2. Only the newest pair is kept, so earlier tokens stop matching at once.
QJsonObject FakeAccountService::sessionJson()
{
    ++issued;
    accessToken = QStringLiteral("access-%1").arg(issued);
    refreshToken = QStringLiteral("refresh-%1").arg(issued);
    return {{"accessToken", accessToken}, {"accessExpiresIn", accessExpiresIn}, {"refreshToken", refreshToken},
            {"user", user}, {"wallet", wallet}};
}

bool FakeAccountService::checkBody(const FakeHttpRequest& r, const QStringList& keys)
{
    const QString route = routeOf(r);
    // A wrong Content-Type is recorded but does not fail the request; only the body checks below
    // return false.
    if (r.header("Content-Type") != "application/json")
        violations << route + QStringLiteral(": Content-Type ") + QString::fromLatin1(r.header("Content-Type"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        violations << route + QStringLiteral(": body is not a JSON object");
        return false;
    }
    const QStringList got = doc.object().keys();
    // Comparing sets ignores key order but rejects a missing key as well as an extra one. An empty
    // key list therefore demands the body {}.
    if (QSet<QString>(got.begin(), got.end()) != QSet<QString>(keys.begin(), keys.end())) {
        violations << route + QStringLiteral(": body keys ") + got.join(u',');
        return false;
    }
    return true;
}

// handle() ignores the result, so a stray body shows up in violations while the request is still
// answered normally.
bool FakeAccountService::checkNoBody(const FakeHttpRequest& r)
{
    if (!r.body.isEmpty() || !r.header("Content-Type").isEmpty()) {
        violations << routeOf(r) + QStringLiteral(": unexpected body or Content-Type");
        return false;
    }
    return true;
}

bool FakeAccountService::authorised(const FakeHttpRequest& r)
{
    // With no current token, as after logout or account deletion, every request is refused until
    // sessionJson() issues a new pair.
    return !accessToken.isEmpty() && r.header("Authorization") == "Bearer " + accessToken.toLatin1();
}

qsizetype FakeAccountService::roomIndex(const QString& id) const
{
    for (qsizetype i = 0; i < rooms.size(); ++i)
        if (rooms[i].value("id").toString() == id)
            return i;
    return -1;
}

FakeHttpReply FakeAccountService::handle(const FakeHttpRequest& r)
{
    const QString route = routeOf(r);
    // The first matching script in the order added wins, so a broad prefix added early hides a
    // narrower one added later. Scripted requests skip all the checks below and leave no
    // violations.
    for (qsizetype i = 0; i < scripts_.size(); ++i) {
        if (!route.startsWith(scripts_[i].route))
            continue;
        // Copied first, because removeAt() may destroy the entry before the reply is returned.
        const FakeHttpReply reply = scripts_[i].reply;
        // With times 2, the first match leaves 1 and the second reaches 0 and removes the entry. A
        // negative count is never touched.
        if (scripts_[i].times > 0 && --scripts_[i].times == 0)
            scripts_.removeAt(i);
        return reply;
    }
    // Malformed JSON simply becomes an empty object here; checkBody() parses again to report it.
    const QJsonObject body = bodyOf(r);
    const bool bearer = !r.header("Authorization").isEmpty();

    // These routes come before the access token check, since a client signing in or refreshing may
    // hold no valid access token.
    if (route.startsWith(u"POST /v1/auth/")) {
        if (bearer)
            violations << route + QStringLiteral(": bearer token sent to a sign-in route");
        if (route == u"POST /v1/auth/email/start") {
            if (!checkBody(r, {"email", "lang"}))
                return error(400, "bad_request");
            mailbox << body.value("email").toString();
            return ok({{"ok", true}});
        }
        if (route == u"POST /v1/auth/email/verify") {
            if (!checkBody(r, {"email", "code", "deviceId", "platform"}))
                return error(400, "bad_request");
            if (body.value("code").toString() != validCode)
                return error(400, "bad_code", QStringLiteral("验证码不对或已过期"));
            return ok(sessionJson());
        }
        if (route == u"POST /v1/auth/refresh") {
            if (!checkBody(r, {"refreshToken"}))
                return error(400, "bad_request");
            // The empty check keeps an empty refreshToken in the body from matching the cleared
            // one after logout.
            if (refreshToken.isEmpty() || body.value("refreshToken").toString() != refreshToken)
                return error(401, "invalid_refresh");
            return ok(sessionJson());
        }
        if (route == u"POST /v1/auth/logout") {
            if (!checkBody(r, {"refreshToken"}))
                return error(400, "bad_request");
            // Logging out with a token that is not the current one still gets ok, but leaves the
            // session alone.
            if (body.value("refreshToken").toString() == refreshToken)
                accessToken.clear(), refreshToken.clear();
            return ok({{"ok", true}});
        }
        return error(404, "no_route");
    }

    // Placed before route matching, so an unknown route without a valid token gets 401 rather than
    // 404.
    if (!authorised(r))
        return error(401, "unauthorized");

    if (route == u"GET /v1/me" || route == u"DELETE /v1/me") {
        checkNoBody(r);
        if (r.method == "DELETE") {
            accessToken.clear(), refreshToken.clear();
            return ok({{"ok", true}});
        }
        return ok({{"user", user}, {"wallet", wallet}});
    }
    if (route == u"POST /v1/tunnel") {
        if (!checkBody(r, {"port", "rooms"}))
            return error(400, "bad_request");
        // The token shows which port was asked for: port 8080 gives "tunnel-token-for-8080".
        QJsonObject reply{{"token", "tunnel-token-for-" + QString::number(body.value("port").toInt())}};
        if (body.value("rooms").toBool()) {
            QJsonArray list;
            for (const auto& room : rooms)
                list.append(room);
            reply.insert("rooms", list);
        }
        return ok(reply);
    }
    if (route == u"GET /v1/rooms") {
        checkNoBody(r);
        QJsonArray list;
        for (const auto& room : rooms)
            list.append(room);
        return ok({{"enabled", true}, {"limits", QJsonObject{{"maxRooms", 3}, {"maxHours", 72}}}, {"rooms", list}});
    }
    if (route == u"POST /v1/rooms") {
        if (!checkBody(r, {"name", "note", "startsAt", "hours", "port"}))
            return error(400, "bad_request");
        // Keep this limit equal to the maxRooms value that GET /v1/rooms reports.
        if (rooms.size() >= 3)
            return error(409, "too_many_rooms", QStringLiteral("limit reached"));
        // The counter never goes back, so an id is not reused: after room-1 is deleted, the next
        // room is room-2.
        const QString id = QStringLiteral("room-%1").arg(nextRoom_++);
        QJsonObject room{{"id", id}, {"name", body.value("name")}, {"note", body.value("note")},
                         {"hostname", id + ".rooms.example"}, {"key", "key-" + id},
                         {"url", "https://" + id + ".rooms.example/watch?k=key-" + id},
                         {"startsAt", body.value("startsAt")}, {"expiresAt", "2099-01-01T00:00:00Z"},
                         {"proofKey", "proof-" + id}};
        rooms.append(room);
        return ok({{"room", room}});
    }
    if (route.startsWith(u"PATCH /v1/rooms/") || route.startsWith(u"DELETE /v1/rooms/")
        || route.startsWith(u"POST /v1/rooms/")) {
        // The id is one percent-encoded path segment.
        const QByteArray rest = r.target.split('?').first().mid(int(qstrlen("/v1/rooms/")));
        // Split before decoding, so an encoded slash stays inside the id. "room%2D1/key" gives the
        // id "room-1" and the segment "key".
        const QList<QByteArray> segments = rest.split('/');
        const QString id = QUrl::fromPercentEncoding(segments.first());
        const bool keyPath = segments.size() == 2 && segments[1] == "key";
        // Accepts PATCH or DELETE on a bare id, and POST only on id/key. PATCH on room-1/key is a
        // violation and gets 404.
        if (segments.size() > 2 || (segments.size() == 2 && !keyPath) || (keyPath && r.method != "POST")
            || (!keyPath && r.method == "POST")) {
            violations << route + QStringLiteral(": not a room path");
            return error(404, "no_route");
        }
        const qsizetype index = roomIndex(id);
        if (index < 0)
            return error(404, "not_found", QStringLiteral("no such room"));
        if (r.method == "DELETE") {
            checkNoBody(r);
            rooms.removeAt(index);
            return ok({{"ok", true}});
        }
        if (keyPath) {
            if (!checkBody(r, {}))
                return error(400, "bad_request");
            // Each call appends again: key-room-1 becomes key-room-1-new, then key-room-1-new-new.
            rooms[index].insert("key", rooms[index].value("key").toString() + "-new");
            return ok({{"room", rooms[index]}});
        }
        if (!checkBody(r, {"name", "note", "startsAt", "hours"}))
            return error(400, "bad_request");
        for (const char* k : {"name", "note", "startsAt"})
            rooms[index].insert(k, body.value(k));
        return ok({{"room", rooms[index]}});
    }
    return error(404, "no_route");
}
