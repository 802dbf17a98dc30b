/*
 * Runs one public-link check at a time and shows its outcome on the labels under the section's
 * buttons. A click goes to the section's own callback, which picks the address and key and calls
 * run. That hands them to the controller and calls redraw at the start and at the reply, when the
 * section reads checking() and calls show.
 */
#include "settingsui/PublicLinkCheck.h"

#include "base/Localized.h"
#include "settingsui/SectionParts.h"
#include "settingsui/SettingsActions.h"
#include "system/StatusPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

PublicLinkCheck::PublicLinkCheck(QWidget* section, QVBoxLayout* outer, QHBoxLayout* buttons,
                                 const std::function<void()>& test)
    : section_(section)
    , progress_(SectionParts::spinner())
    , button_(new QPushButton(Localized::text("测试公网连接")))
{
    buttons->addStretch(1);
    buttons->addWidget(progress_);
    buttons->addWidget(button_);
    outer->addLayout(buttons);
    result_ = SectionParts::messageLabel(StatusPalette::normal, false);
    outer->addWidget(result_);
    error_ = SectionParts::messageLabel(StatusPalette::orange, true);
    outer->addWidget(error_);
    QObject::connect(button_, &QPushButton::clicked, section, test);
}

void PublicLinkCheck::run(SettingsActions& actions, const QString& base, const QString& key,
                          std::function<void()> redraw)
{
    if (checking_ || !section_)
        return;
    // Set before redraw, so that the section already finds checking() true and the old outcome
    // gone.
    checking_ = true;
    outcome_.reset();
    redraw();
    QPointer<QWidget> section = section_;
    actions.checkPublicLink(base, key, section_.data(),
                            [this, section, redraw = std::move(redraw)](bool ok, const QString& message) {
                                // Tested before any member is touched: a section that owns this
                                // object takes it along when it is deleted.
                                if (!section)
                                    return;
                                checking_ = false;
                                outcome_ = std::make_pair(ok, message);
                                redraw();
                            });
}

void PublicLinkCheck::show(const std::optional<QString>& error) const
{
    SectionParts::showResult(result_, outcome_);
    SectionParts::showText(error_, error);
}
