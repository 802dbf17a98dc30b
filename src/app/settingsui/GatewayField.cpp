/*
 * Ties a line edit to the stored custom address in both directions. A change in the settings
 * refreshes the field while it is not being edited, and the end of an edit stores the typed text,
 * either at once or after a question answered asynchronously. A flag shared by the handlers keeps
 * one question open at a time.
 */
#include "settingsui/GatewayField.h"

#include "base/Localized.h"
#include "brand/Brand.h"
#include "cloud/AccountService.h"
#include "settings/AppSettings.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsContext.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace GatewayField {

void bind(QLineEdit* edit, SettingsContext& context)
{
    AppSettings& settings = context.settings;
    // May be null; an edit is then stored without a question.
    AccountService* account = context.account;
    SettingsBinding::follow(settings, &AppSettings::cloudCustomURLChanged, edit, [edit, &settings] {
        // What the operator is typing stays until the editing ends.
        if (!edit->hasFocus())
            SettingsBinding::setText(edit, settings.cloudCustomURL());
    });
    // The question takes the focus from the field: that end of editing is the same one.
    auto asking = std::make_shared<bool>(false);
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, &settings, account, asking] {
        const QString typed = edit->text();
        // Editing also ends when focus merely passes through, so an unchanged text stops here.
        if (*asking || typed == settings.cloudCustomURL())
            return;
        // Compares the resolved service addresses and not the typed texts, so a different spelling
        // that resolves to the same address does not ask. A session still being restored counts as
        // signed in.
        const bool movesAccount = account && (account->isSignedIn() || account->isRestoring())
            && AccountService::baseURL(typed, Brand::current()) != account->baseURL();
        if (!movesAccount) {
            settings.setCloudCustomURL(typed);
            return;
        }
        // Signing out is what the new address costs: asked, with 取消 the default.
        *asking = true;
        auto* box = new QMessageBox(QMessageBox::Warning, Localized::text("更换账号服务地址会退出当前登录"),
                                    Localized::text("更换账号服务地址会退出当前登录"), QMessageBox::NoButton,
                                    edit->window());
        // The box frees itself once closed, so no one else may delete it.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        QPushButton* change = box->addButton(Localized::text("更换并退出登录"), QMessageBox::AcceptRole);
        QPushButton* cancel = box->addButton(Localized::text("取消"), QMessageBox::RejectRole);
        box->setDefaultButton(cancel);
        // Return and Escape both lead to cancelling.
        box->setEscapeButton(cancel);
        // With the field as context, the handler is dropped if the field is destroyed first. It
        // stores the text captured when the question was raised.
        QObject::connect(box, &QMessageBox::finished, edit, [edit, &settings, box, change, typed, asking] {
            *asking = false;
            if (box->clickedButton() == change)
                settings.setCloudCustomURL(typed);
            else
                SettingsBinding::setText(edit, settings.cloudCustomURL());
        });
        // Returns at once; the answer arrives through the finished handler above.
        box->open();
    });
}

} // namespace GatewayField
