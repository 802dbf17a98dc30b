/*
 * Serves a catalog and the pack files it points to, both set by the test. The handler looks up the
 * request path on every call, so changes to the replies take effect on the next request.
 */
#include "support/FakePackServer.h"

#include "base/Json.h"

FakePackServer::FakePackServer()
    : server([this](const FakeHttpRequest& request) {
          // Checked first, so a scripted reply can override the catalog or a pack. The match is on
          // the exact path, without the query.
          if (auto it = scripted.constFind(request.path); it != scripted.constEnd())
              return *it;
          if (request.path == u"/catalog.json")
              return catalogReply;
          const QString prefix = QStringLiteral("/packs/");
          if (request.path.startsWith(prefix)) {
              if (auto it = packs.constFind(request.path.mid(prefix.size())); it != packs.constEnd()) {
                  FakeHttpReply reply;
                  reply.body = *it;
                  reply.headers = {{"Content-Type", "application/octet-stream"}};
                  return reply;
              }
          }
          // Reached for an unknown path as well as for a pack name not in packs.
          FakeHttpReply missing;
          missing.status = 404;
          return missing;
      })
{
}

// Replaces the whole catalog and adds nothing to packs, so the file contents must be set
// separately.
void FakePackServer::setCatalog(const QList<std::pair<QString, QString>>& idsAndFiles)
{
    std::vector<Json::Value> entries;
    for (const auto& [id, file] : idsAndFiles)
        entries.push_back(Json::Value::object({{"id", id},
                                               {"name", id},
                                               {"industry", "Test"},
                                               {"version", "1"},
                                               {"description", "A test pack"},
                                               {"terms", 1},
                                               {"url", packURL(file).toString()}}));
    catalogReply = FakeHttpReply::json(Json::write(Json::Value::object({{"packs", Json::Value::array(entries)}})));
}
