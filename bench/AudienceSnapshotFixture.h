#pragma once

// A hub and settings as a busy event has them: 8 targets, a second display,
// viewer requests on, 40 sentences translated into every target and a partial
// line. Shared by the benchmarks that need the real audience snapshot.
#include "EightTargets.h"
#include "flow/AudienceSnapshot.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"

#include <QTemporaryDir>

struct BusyHallSnapshot {
    static inline const QString sentence =
        QStringLiteral("我们今天讨论实时字幕在大型活动中的应用，以及多语言翻译的延迟。");
    static inline const QString translation =
        QStringLiteral("Today we discuss live subtitles at large events and the latency of translation.");

    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    SubtitleHub hub{clock};

    BusyHallSnapshot()
    {
        settings.setTargets(benchEightTargets());
        settings.setViewerRequests(true);
        DisplayConfig second;
        second.name = QStringLiteral("second");
        second.langs = benchEightTargets().mid(2, 3);
        QList<DisplayConfig> displays = settings.displays();
        displays.append(second);
        settings.setDisplays(displays);
        for (int i = 0; i < 40; ++i) {
            const SubtitleEntry e = hub.addFinal(QStringLiteral("zh"), sentence, 3.0, benchEightTargets(), std::nullopt);
            for (const TargetLang& t : benchEightTargets())
                hub.setTranslation(e.id, t, translation);
        }
        hub.setPartial(QStringLiteral("接下来我们请"));
    }

    QByteArray bytes() const { return AudienceSnapshot::bytes(settings, hub); }
};
