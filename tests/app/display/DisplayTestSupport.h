#pragma once

#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/SecretStore.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <string>

// The pixels in which `a` and `b` differ over their common area: "none", or
// how many and the first of them with both its values.
inline std::string pixelDifferences(const QImage& a, const QImage& b)
{
    int count = 0;
    QPoint first;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    if (count == 0)
        return "none";
    return std::to_string(count) + ", the first at (" + std::to_string(first.x()) + ", " + std::to_string(first.y())
        + "): " + QString::number(a.pixel(first), 16).toStdString() + " for "
        + QString::number(b.pixel(first), 16).toStdString();
}

// A real settings store in a temporary folder, a hub on a manual clock and
// the fixture sentences (Chinese, English, with English, Japanese and Arabic
// translations).
struct DisplayWorld {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("defaults.json"));
    std::unique_ptr<DefaultsStore> store = std::make_unique<DefaultsStore>(path);
    MemorySecretStore secrets;
    std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(store.get(), &secrets);
    ManualClock clock;
    SubtitleHub hub{clock, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)};

    static QList<TargetLang> targets()
    {
        return {TargetLang::zhHans, TargetLang::en, TargetLang::ja, TargetLang(QStringLiteral("ar"))};
    }

    DisplayWorld() { settings->setTargets(targets()); }

    // Reads the store again as a new launch would.
    void relaunchSettings()
    {
        settings.reset();
        store.reset();   // writes what is not written yet
        store = std::make_unique<DefaultsStore>(path);
        settings = std::make_unique<AppSettings>(store.get(), &secrets);
    }

    DisplayConfig addDisplay(const QString& name, const QList<TargetLang>& langs,
                             OriginalPosition position = OriginalPosition::top)
    {
        DisplayConfig config;
        config.name = name;
        config.langs = langs;
        config.originalPosition = position;
        QList<DisplayConfig> displays = settings->displays();
        displays.append(config);
        settings->setDisplays(displays);
        return config;
    }

    void updateDisplay(const DisplayConfig& config)
    {
        QList<DisplayConfig> displays = settings->displays();
        for (DisplayConfig& d : displays)
            if (d.id == config.id)
                d = config;
        settings->setDisplays(displays);
    }

    // Adds the fixture sentences (all or the first `count`) and lets them settle.
    void feedFixtureEntries(int count = -1)
    {
        const QJsonArray rows = QJsonDocument::fromJson(
                                    TestSupport::readFile(TestSupport::fixturePath(QStringLiteral("display/entries.json"))))
                                    .array();
        for (int i = 0; i < rows.size() && (count < 0 || i < count); ++i)
            addEntry(rows[i].toObject());
    }

    void addEntry(const QJsonObject& row)
    {
        const QJsonObject translations = row.value(QStringLiteral("translations")).toObject();
        const SubtitleEntry entry = hub.addFinal(row.value(QStringLiteral("lang")).toString(),
                                                 row.value(QStringLiteral("original")).toString(), 2.0, targets(),
                                                 std::nullopt);
        for (const TargetLang& t : targets())
            hub.setTranslation(entry.id, t,
                               translations.contains(t.rawValue())
                                   ? std::optional<QString>(translations.value(t.rawValue()).toString())
                                   : std::nullopt);
        clock.advance(2000);
    }
};
