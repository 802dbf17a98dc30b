#pragma once

#include "control/AudienceDemand.h"

#include "language/TargetLang.h"
#include "panel/PacedUpdate.h"
#include "panel/PanelContext.h"
#include "settingsui/SettingsBinding.h"

#include <QGroupBox>
#include <QList>
#include <QMap>
#include <QSet>

class QLabel;
class QVBoxLayout;

// Which translation languages are being produced, which ones viewers watch,
// and the languages viewers asked for, each with a button that switches it on.
// It follows the audience at a pace (PacedUpdate), the request rows updated
// in place.
class AudienceSection final : public QGroupBox {
    Q_OBJECT
public:
    // The most targets the controller accepts.
    static constexpr int maxTargets = AudienceDemand::maxTargets;

    AudienceSection(PanelContext& context, QWidget* parent = nullptr);

    // The targets being produced, by short label in target order; the
    // "nobody watching" text when none is.
    static QString activeText(const QList<TargetLang>& targets, const QSet<TargetLang>& active);
    // Languages and viewer counts, most viewers first.
    static QString viewerText(const QMap<TargetLang, int>& viewers);
    // The requested languages, most requests first.
    static QList<TargetLang> requestLangs(const QMap<TargetLang, int>& requests);

private:
    void refresh();
    QWidget* makeRow(const TargetLang& lang);

    PanelContext& c_;
    QLabel* active_;
    QWidget* viewerRow_;
    QLabel* viewers_;
    QVBoxLayout* requestLayout_;
    SettingsBinding::RowList requestRows_;   // in requestLayout_, by language code
    PacedUpdate pace_{[this] { refresh(); }};
};
