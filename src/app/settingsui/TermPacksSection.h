#pragma once

#include "packs/CatalogEntry.h"

#include <QGroupBox>
#include <QSet>
#include <QString>

#include <functional>

class AppSettings;
class PackStore;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SettingsActions;
struct TermPack;

// "行业术语包": the installed term packs (switch, preset, remove), the button
// that installs pack files, and the online catalogue with its downloads.
// Follows the pack store and the enabled packs; the installs and downloads
// themselves are the glossary tab's.
class TermPacksSection : public QGroupBox {
    Q_OBJECT
public:
    TermPacksSection(AppSettings& settings, SettingsActions& actions, PackStore& packs, QWidget* parent = nullptr);

    // The ids of catalogue entries whose download the tab runs; each shows its
    // own progress, whatever entry the store names as busy.
    void setDownloading(const QSet<QString>& ids);
    bool hasCatalogue() const;

    QPushButton* importButton() const { return import_; }
    QPushButton* refreshButton() const { return refresh_; }
    QLabel* catalogErrorLabel() const { return catalogError_; }
    // The row of an installed pack or catalogue entry; null when none is shown.
    QWidget* packRow(const QString& id) const;
    QWidget* catalogRow(const QString& id) const;

Q_SIGNALS:
    void importRequested();
    void downloadRequested(const CatalogEntry& entry);

private:
    void rebuildPacks();
    void rebuildCatalog();
    void updateToggles();
    QWidget* makePackRow(const TermPack& pack);
    QWidget* makeCatalogRow(const CatalogEntry& entry);

    AppSettings& settings_;
    SettingsActions& actions_;
    PackStore& packs_;
    QSet<QString> downloading_;
    QLabel* empty_ = nullptr;
    QVBoxLayout* packRows_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QLabel* catalogError_ = nullptr;
    QVBoxLayout* catalogRows_ = nullptr;
};
