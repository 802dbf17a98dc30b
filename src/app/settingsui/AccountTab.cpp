/*
 * Handles signing in with an emailed code, showing the balance, signing out and deleting the
 * account. redraw() turns the state into widgets: it picks the page from the account service and
 * sets texts, visibility and buttons from codeSent_, busy_, message_ and errorText_, so the
 * handlers change these and then see that it runs. Signing in goes from sendCode() through
 * setCodeSent(true) to verify(). The service answers through callbacks that hold a QPointer, since
 * the tab may be gone by then.
 */
#include "settingsui/AccountTab.h"

#include "base/Localized.h"
#include "base/TextSpace.h"
#include "brand/Brand.h"
#include "cloud/AccountService.h"
#include "cloud/CloudUsage.h"
#include "settings/AppSettings.h"
#include "settingsui/GatewayField.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SectionParts.h"
#include "settingsui/SettingsContext.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

AccountTab::AccountTab(SettingsContext& context)
    : context_(context)
{
    AppSettings& settings = context_.settings;
    auto* outer = new QVBoxLayout(this);

    auto* group = new QGroupBox(Localized::text("账户"));
    auto* groupLayout = new QVBoxLayout(group);
    // redraw() and focusLogin() address the pages by index, so the three addWidget calls below
    // must keep their order: 0 signed in, 1 signing in, 2 no service.
    states_ = new QStackedWidget;
    groupLayout->addWidget(states_);
    outer->addWidget(group);

    // Signed in.
    {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        emailValue_ = OutsideText::label();
        emailValue_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(Localized::text("邮箱"), emailValue_);
        balanceLabel_ = new QLabel(Localized::text("在线时长余额"));
        balanceValue_ = OutsideText::label();
        form->addRow(balanceLabel_, balanceValue_);
        auto* buttons = new QHBoxLayout;
        auto* refresh = new QPushButton(Localized::text("刷新"));
        auto* signOut = new QPushButton(Localized::text("退出登录"));
        auto* remove = new QPushButton(Localized::text("删除账户…"));
        buttons->addWidget(refresh);
        buttons->addWidget(signOut);
        buttons->addStretch(1);
        buttons->addWidget(remove);
        form->addRow(buttons);
        connect(refresh, &QPushButton::clicked, this, [this] { context_.actions.refreshAccount(); });
        connect(signOut, &QPushButton::clicked, this, &AccountTab::signOut);
        connect(remove, &QPushButton::clicked, this, [this] {
            auto* box = new QMessageBox(QMessageBox::Warning, Localized::text("删除账户？"),
                                        Localized::text("删除账户？"), QMessageBox::Cancel, this);
            box->setInformativeText(Localized::text("账户和剩余的在线时长会一起删除，无法恢复。"));
            QPushButton* yes = box->addButton(Localized::text("删除账户和剩余时长"), QMessageBox::DestructiveRole);
            // open() below returns at once instead of waiting for an answer, so the box lives on
            // the heap and deletes itself when closed.
            box->setAttribute(Qt::WA_DeleteOnClose);
            // Only this button leads to the deletion; Cancel or closing the box has no handler and
            // changes nothing.
            connect(yes, &QPushButton::clicked, this, &AccountTab::deleteAccount);
            confirmDelete_ = box;
            box->open();
        });
        states_->addWidget(page);
    }

    // Signed out, with a service to sign in to.
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setSpacing(8);
        column->setContentsMargins(0, 4, 0, 4);
        heading_ = OutsideText::label();
        QFont hf = heading_->font();
        hf.setBold(true);
        heading_->setFont(hf);
        column->addWidget(heading_);

        email_ = new QLineEdit;
        // The field has no label beside it, so this name is what a screen reader can announce.
        email_->setAccessibleName(Localized::text("邮箱地址"));
        email_->setPlaceholderText(QStringLiteral("name@example.com"));
        QFont ef = email_->font();
        ef.setPointSize(17);
        email_->setFont(ef);
        email_->setMaximumWidth(420);
        column->addWidget(email_);

        sentTo_ = OutsideText::label();
        sentTo_->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(sentTo_);
        code_ = new QLineEdit;
        code_->setAccessibleName(Localized::text("6 位验证码"));
        code_->setPlaceholderText(QStringLiteral("123456"));
        QFont cf = QFont(QStringLiteral("monospace"));
        cf.setStyleHint(QFont::Monospace);
        cf.setPointSize(22);
        cf.setWeight(QFont::DemiBold);
        code_->setFont(cf);
        code_->setMaximumWidth(220);
        column->addWidget(code_);

        auto* buttons = new QHBoxLayout;
        send_ = new QPushButton(Localized::text("发送验证码"));
        login_ = new QPushButton(Localized::text("登录"));
        resend_ = new QPushButton(Localized::text("重新发送"));
        changeEmail_ = new QPushButton(Localized::text("换个邮箱"));
        send_->setDefault(true);
        login_->setDefault(true);
        progress_ = SectionParts::spinner();
        // A braced list in a range loop needs one common type, hence the casts to QWidget.
        for (QWidget* w : {static_cast<QWidget*>(send_), static_cast<QWidget*>(login_),
                           static_cast<QWidget*>(resend_), static_cast<QWidget*>(changeEmail_),
                           static_cast<QWidget*>(progress_)})
            buttons->addWidget(w);
        buttons->addStretch(1);
        column->addLayout(buttons);
        column->addWidget(SectionParts::captionLabel(Localized::text("用邮箱验证码登录；这个邮箱还没有账户时会自动注册。")));

        gatewayRow_ = new QWidget;
        auto* gw = new QHBoxLayout(gatewayRow_);
        gw->setContentsMargins(0, 0, 0, 0);
        gatewayText_ = OutsideText::label();
        StatusPalette::show(gatewayText_, StatusPalette::orange);
        gw->addWidget(gatewayText_, 1);
        useOfficial_ = new QPushButton(Localized::text("改用正式服务器"));
        gw->addWidget(useOfficial_);
        column->addWidget(gatewayRow_);
        column->addStretch(1);

        // textEdited reports typing but not clear() or setText(), so code that changes the fields
        // itself must bring about a redraw.
        connect(email_, &QLineEdit::textEdited, this, [this] { redraw(); });
        connect(code_, &QLineEdit::textEdited, this, [this] { redraw(); });
        // The Return key goes past the send button, so the conditions that enable the button in
        // redraw() are checked again here.
        connect(email_, &QLineEdit::returnPressed, this, [this] {
            if (email_->text().contains(QLatin1Char('@')) && !busy_)
                sendCode();
        });
        connect(code_, &QLineEdit::returnPressed, this, &AccountTab::verify);
        connect(send_, &QPushButton::clicked, this, &AccountTab::sendCode);
        connect(resend_, &QPushButton::clicked, this, &AccountTab::sendCode);
        connect(login_, &QPushButton::clicked, this, &AccountTab::verify);
        connect(changeEmail_, &QPushButton::clicked, this, [this] {
            // Only the code is emptied; the address stays in its field to be corrected.
            code_->clear();
            setCodeSent(false);
        });
        connect(useOfficial_, &QPushButton::clicked, this, [this] { context_.settings.setCloudCustomURL(QString()); });
        states_->addWidget(page);
    }

    // No account service known.
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* text = new QLabel(Localized::text("这个版本还没有配置账号服务。请在下面填写网关地址（本机测试或企业私有部署的"
                                                "账号服务），或向提供这个版本的人索取配置好账号服务的版本。"));
        text->setWordWrap(true);
        text->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(text);
        auto* form = new QFormLayout;
        gateway_ = new QLineEdit;
        gateway_->setPlaceholderText(QStringLiteral("http://127.0.0.1:8787"));
        form->addRow(Localized::text("网关地址（本机测试或企业私有部署）"), gateway_);
        column->addLayout(form);
        column->addStretch(1);
        GatewayField::bind(gateway_, context_);
        states_->addWidget(page);
    }

    // Both message lines lie outside the stacked pages, so a text such as the one after a sign-in
    // stays visible when the page changes.
    messageLabel_ = SectionParts::messageLabel(StatusPalette::secondary, false);
    outer->addWidget(messageLabel_);
    errorLabel_ = SectionParts::messageLabel(StatusPalette::red, false);
    outer->addWidget(errorLabel_);
    outer->addStretch(1);

    // The account service follows the gateway setting first (the controller
    // connected before this tab), then the tab redraws.
    connect(&settings, &AppSettings::cloudCustomURLChanged, this, &AccountTab::redraw);
    // Without an account object there is nothing to listen to, and redraw() shows the page with
    // the gateway field.
    if (AccountService* account = context_.account) {
        connect(account, &AccountServicePort::userChanged, this, &AccountTab::redraw);
        connect(account, &AccountService::walletChanged, this, &AccountTab::redraw);
    }
    // This makes the first redraw and comes last because redraw() touches widgets from all the
    // parts built above.
    setCodeSent(false);
}

// Reduces typed or pasted text to plain ASCII digits. Spaces, dashes and letters are dropped, so
// "123 456" gives "123456", and decimal digits of other scripts or full width are converted by
// value. Number characters that are not decimal digits, such as "²" or "①", make the whole code
// invalid, because dropping them could silently turn it into a different one.
std::optional<QString> AccountTab::codeDigits(const QString& code)
{
    QString digits;
    for (const QChar c : code) {
        if (c.isDigit())
            digits += QChar(u'0' + c.digitValue());
        else if (c.isNumber())
            return std::nullopt;
    }
    return digits;
}

bool AccountTab::codeComplete(const QString& code)
{
    const std::optional<QString> digits = codeDigits(code);
    // Exactly six digits are required, so a seventh one makes the code incomplete again rather
    // than being cut off.
    return digits && digits->size() == 6;
}

void AccountTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The account is refreshed each time the tab is shown, so the balance is asked for anew on
    // coming back to it.
    context_.actions.refreshAccount();
    focusLogin();
}

void AccountTab::redraw()
{
    AccountService* account = context_.account;
    const QString trimmed = TextSpace::trimHorizontal(email_->text());
    // A signed-in user takes precedence: the account page shows even if the service does not
    // report itself as configured.
    if (account && account->user()) {
        states_->setCurrentIndex(0);
        const std::optional<QString>& mail = account->user()->email;
        emailValue_->setText(mail ? *mail : QStringLiteral("—"));
        // An unknown wallet hides the balance row, so that it is not mistaken for a balance of
        // zero.
        const bool hasWallet = account->wallet().has_value();
        balanceLabel_->setVisible(hasWallet);
        balanceValue_->setVisible(hasWallet);
        // A negative total is shown as zero.
        if (hasWallet)
            balanceValue_->setText(formatOnlineTime(std::max<qint64>(0, account->wallet()->totalUnits)));
    } else if (account && account->isConfigured()) {
        states_->setCurrentIndex(1);
    } else {
        states_->setCurrentIndex(2);
    }

    // The sign-in widgets are set even while another page is in front, so they are already right
    // when theirs appears.
    heading_->setText(codeSent_ ? Localized::text("输入邮件里的 6 位验证码") : Localized::text("用邮箱登录 / 注册"));
    email_->setVisible(!codeSent_);
    sentTo_->setVisible(codeSent_);
    sentTo_->setText(Localized::text("验证码已发到 %1", trimmed));
    code_->setVisible(codeSent_);
    send_->setVisible(!codeSent_);
    login_->setVisible(codeSent_);
    resend_->setVisible(codeSent_);
    changeEmail_->setVisible(codeSent_);
    send_->setEnabled(!busy_ && email_->text().contains(QLatin1Char('@')));
    // This is the same test that verify() makes, so an enabled button does not lead to a call that
    // returns without effect.
    login_->setEnabled(!busy_ && codeComplete(code_->text()));
    resend_->setEnabled(!busy_);
    changeEmail_->setEnabled(!busy_);
    progress_->setVisible(busy_);

    const QString custom = context_.settings.cloudCustomURL();
    // A setting of blanks alone counts as no custom gateway.
    gatewayRow_->setVisible(!TextSpace::trimHorizontal(custom).isEmpty());
    // The text is cut in the middle at 420 pixels, which keeps both the start and the end of the
    // address readable.
    gatewayText_->setText(fontMetrics().elidedText(Localized::text("正在使用自定义网关：%1", custom), Qt::ElideMiddle,
                                                   420));
    const Brand& brand = Brand::current();
    // The way back is offered only if the brand has a cloud region or an account address of its
    // own to return to.
    useOfficial_->setVisible(!brand.cloudRegions.isEmpty() || !brand.accountURL.isEmpty());

    SectionParts::showText(messageLabel_, message_, QStringLiteral("ⓘ "));
    SectionParts::showText(errorLabel_, errorText_, QStringLiteral("⚠ "));
}

void AccountTab::setCodeSent(bool sent)
{
    // Focus moves only on a real change, so sending the code again does not disturb the field in
    // use. The redraw comes before it, so the field is already visible when it receives the focus.
    const bool changed = codeSent_ != sent;
    codeSent_ = sent;
    redraw();
    if (changed)
        focusLogin();
}

void AccountTab::setBusy(bool busy)
{
    busy_ = busy;
    redraw();
}

void AccountTab::focusLogin()
{
    // Only the sign-in page has these fields; on the other pages the focus stays where it is.
    if (states_->currentIndex() == 1)
        (codeSent_ ? code_ : email_)->setFocus(Qt::OtherFocusReason);
}

// Neither busy_ nor the form of the address is checked here. Callers see to that: the buttons
// through their enabled state, the Return key by its own test.
void AccountTab::sendCode()
{
    AccountService* account = context_.account;
    if (!account)
        return;
    const QString address = TextSpace::trimHorizontal(email_->text());
    // The old texts are cleared before setBusy(), whose redraw then removes them from view while
    // the request runs.
    errorText_.reset();
    message_.reset();
    setBusy(true);
    QPointer<AccountTab> self(this);
    // The address is captured as it was sent, so the message names the right one even if the field
    // is edited meanwhile.
    account->startEmail(address, [self, address](const std::optional<AccountError>& error) {
        if (!self)
            return;
        if (error) {
            // codeSent_ stays as it was on an error: a failed first request remains at the
            // address, a failed repeat at the code.
            self->errorText_ = error->description();
        } else {
            self->message_ = Localized::text("验证码已发到 %1，10 分钟内有效。没收到请看看垃圾邮件。", address);
            // Cleared first so that the redraw inside setCodeSent() already shows the final state;
            // the setBusy(false) below serves the error path as well.
            self->busy_ = false;
            self->setCodeSent(true);
        }
        self->setBusy(false);
    });
}

void AccountTab::verify()
{
    AccountService* account = context_.account;
    const std::optional<QString> digits = codeDigits(code_->text());
    // The Return key in the code field arrives here directly, so everything is checked again;
    // busy_ keeps a second Return from starting another request.
    if (!account || busy_ || !digits || digits->size() != 6)
        return;
    const QString address = TextSpace::trimHorizontal(email_->text());
    // message_ is left alone, so the note about the sent code stays until a successful sign-in
    // replaces it.
    errorText_.reset();
    setBusy(true);
    QPointer<AccountTab> self(this);
    // The service receives the normalised digits, not the text as typed.
    account->verifyEmail(address, *digits, [self](const std::optional<AccountError>& error) {
        if (!self)
            return;
        if (error) {
            // The code stays in its field after an error, so a mistyped digit can be corrected.
            self->errorText_ = error->description();
        } else {
            self->code_->clear();
            self->message_ = Localized::text("登录成功。");
            self->context_.actions.refreshAccount();
            self->busy_ = false;
            // Going back to the address step means that the sign-in page starts from the beginning
            // after a later sign-out.
            self->setCodeSent(false);
        }
        self->setBusy(false);
    });
}

// Nothing is redrawn here; the page changes when the service emits userChanged.
void AccountTab::signOut()
{
    if (AccountService* account = context_.account)
        account->signOut();
}

// Reached from the confirmation box, so it asks no further question.
void AccountTab::deleteAccount()
{
    AccountService* account = context_.account;
    if (!account)
        return;
    QPointer<AccountTab> self(this);
    account->deleteAccount([self](const std::optional<AccountError>& error) {
        if (!self)
            return;
        if (error)
            self->errorText_ = error->description();
        else
            self->message_ = Localized::text("账户已删除。");
        // Needed on both paths, because setting the texts alone changes nothing on screen.
        self->redraw();
    });
}
