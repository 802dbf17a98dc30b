#pragma once

#include "base/Json.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// The operator's override of the audience-page brand. An empty field means the
// branding configuration's value applies.
struct ViewerBrand {
    QString name;       // product name shown to the audience
    QString tagline;    // one slogan for every language
    QString linkText;
    QString linkURL;
    QString logoPath;   // image file on this computer used as the audience logo

    bool operator==(const ViewerBrand&) const = default;

    // All five keys are required; an object lacking one (or with a non-text
    // value) is not a ViewerBrand.
    static std::optional<ViewerBrand> fromJson(const QJsonObject& object);
    Json::Value toJson() const;
};

Q_DECLARE_METATYPE(ViewerBrand)
