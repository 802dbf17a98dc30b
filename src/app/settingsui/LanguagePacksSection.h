#pragma once

#include "translation/TranslationManager.h"

#include <QGroupBox>
#include <QHash>

class LanguagePackManager;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct SettingsContext;

// "离线语言包": every pair of the chosen targets with its state (installed,
// not offered, downloading with its time, queued, or a download/retry button,
// and the install command when the system cannot be asked), a status refresh
// and the software manager.
class LanguagePacksSection : public QGroupBox {
    Q_OBJECT
public:
    LanguagePacksSection(SettingsContext& context, LanguagePackManager& packs);
    ~LanguagePacksSection() override;

    // Opens the desktop's software manager, where packages are installed and their progress shown.
    static void openSoftwareManager();

    // The state a pair's row shows: "installed", "unsupported", "downloading",
    // "unavailable" (no download can be carried out), "queued", "idle" or
    // "unknown".
    QString state(const QString& id) const;
    // The visible texts of a pair's status, joined with " | ".
    QString statusText(const QString& id) const;
    QPushButton* actionButton(const QString& id) const;
    QPushButton* viewButton(const QString& id) const;

private:
    struct Row;
    void rebuild();
    void refresh();
    Row* row(const QString& id) const;

    SettingsContext& context_;
    LanguagePackManager& packs_;
    QVBoxLayout* list_;
    QList<LangPair> pairs_;
    QHash<QString, Row*> rows_;
};
