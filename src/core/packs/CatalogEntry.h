#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One pack offered by the publisher's online catalogue.
struct CatalogEntry {
    QString id;
    QString name;
    QString industry;
    QString version;
    QString description;
    qint64 terms = 0;  // number of terms, for display
    QString url;       // where the pack file is downloaded from

    bool operator==(const CatalogEntry&) const = default;
};

// The catalogue document {"packs": [...]}: all seven keys of every entry are
// required, unknown keys are ignored, and one entry that does not decode
// fails the whole catalogue.
namespace Catalog {
std::optional<QList<CatalogEntry>> decode(const QByteArray& json);
}
