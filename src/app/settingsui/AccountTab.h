#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
#include <QMessageBox>
class QProgressBar;
class QPushButton;
class QStackedWidget;
struct SettingsContext;

// "账户": e-mail sign-in in two steps, the signed-in account with its
// balance, refresh, sign-out and deletion, and the custom gateway address.
// It keeps nothing beyond what the view shows while the operator works.
class AccountTab : public QWidget {
    Q_OBJECT
public:
    explicit AccountTab(SettingsContext& context);

    // The digits of a typed code as ASCII digits: decimal digits of any
    // script count (full-width ones typed by an input method included),
    // spaces and other marks are dropped. None when the code holds another
    // kind of numeral (circled, Roman, fractions…), which is refused.
    static std::optional<QString> codeDigits(const QString& code);
    // Six digits that can be sent.
    static bool codeComplete(const QString& code);

    // The sign-in form's step: a code was mailed.
    bool codeSent() const { return codeSent_; }
    bool busy() const { return busy_; }
    std::optional<QString> message() const { return message_; }
    std::optional<QString> errorText() const { return errorText_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    void sendCode();
    void verify();
    void signOut();
    void deleteAccount();
    void setCodeSent(bool sent);
    void setBusy(bool busy);
    void focusLogin();

    SettingsContext& context_;

    bool codeSent_ = false;
    bool busy_ = false;
    std::optional<QString> message_;
    std::optional<QString> errorText_;

    QStackedWidget* states_ = nullptr;
    // Signed in.
    QLabel* emailValue_ = nullptr;
    QLabel* balanceLabel_ = nullptr;
    QLabel* balanceValue_ = nullptr;
    // Sign-in form.
    QLabel* heading_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLabel* sentTo_ = nullptr;
    QLineEdit* code_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* login_ = nullptr;
    QPushButton* resend_ = nullptr;
    QPushButton* changeEmail_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QWidget* gatewayRow_ = nullptr;
    QLabel* gatewayText_ = nullptr;
    QPushButton* useOfficial_ = nullptr;
    // Not configured.
    QLineEdit* gateway_ = nullptr;
    // Under the section.
    QLabel* messageLabel_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QPointer<QMessageBox> confirmDelete_;
};
