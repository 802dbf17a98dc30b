#pragma once

#include "packs/TermPack.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// What the controller's glossary operations need of the term-pack store. The
// store implements it; tests use a fake. Main thread only.
class PackStorePort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PackStorePort() override = default;

    // The installed packs that opened with a valid signature, in order of name.
    virtual QList<TermPack> packs() const = 0;

    // The first installed pack with exactly this id.
    std::optional<TermPack> pack(const QString& id) const
    {
        for (const TermPack& p : packs())
            if (p.id == id)
                return p;
        return std::nullopt;
    }

Q_SIGNALS:
    // After every publication of packs().
    void packsChanged();
};
