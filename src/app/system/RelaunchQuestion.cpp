/*
 * Builds the reopen-now-or-later box in make() and, in ask(), runs it and turns the button clicked
 * into a bool.
 */
#include "system/RelaunchQuestion.h"

#include "base/Localized.h"

#include <QPushButton>

std::unique_ptr<QMessageBox> RelaunchQuestion::make(const QString& message, const QString& informative)
{
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(QMessageBox::Information);
    box->setText(message);
    box->setInformativeText(informative);
    QPushButton* now = box->addButton(Localized::text("立即重新打开"), QMessageBox::AcceptRole);
    box->addButton(Localized::text("稍后"), QMessageBox::RejectRole);
    box->setDefaultButton(now);
    return box;
}

bool RelaunchQuestion::ask(const QString& message, const QString& informative)
{
    const auto box = make(message, informative);
    box->exec();
    // Escape counts as a click on the reject button, so a box dismissed without a choice gives
    // false.
    return box->clickedButton() == box->defaultButton();
}
