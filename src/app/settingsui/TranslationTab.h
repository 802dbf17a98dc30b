#pragma once

#include <QWidget>

class LanguagePackManager;
class LanguagePacksSection;
class MissingPacksBanner;
class OnDemandSection;
class OnlineModeSection;
class TargetLanguagesSection;
struct SettingsContext;

// "翻译": the missing-pack banner, the translation mode, the target
// languages, on-demand translation and the offline language packs. Showing
// the tab refreshes the pairs' availability; hiding it stops the poller.
class TranslationTab : public QWidget {
    Q_OBJECT
public:
    explicit TranslationTab(SettingsContext& context);
    ~TranslationTab() override;

    LanguagePackManager& packs() const { return *packs_; }
    MissingPacksBanner* banner() const { return banner_; }
    OnlineModeSection* modeSection() const { return mode_; }
    TargetLanguagesSection* targetsSection() const { return targets_; }
    OnDemandSection* onDemandSection() const { return onDemand_; }
    LanguagePacksSection* packsSection() const { return packsSection_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshBanner();

    SettingsContext& context_;
    LanguagePackManager* packs_;
    MissingPacksBanner* banner_;
    OnlineModeSection* mode_;
    TargetLanguagesSection* targets_;
    OnDemandSection* onDemand_;
    LanguagePacksSection* packsSection_;
};
