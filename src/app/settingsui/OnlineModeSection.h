#pragma once

#include "brand/CloudRegion.h"
#include "cloud/CloudUsage.h"

#include <QGroupBox>
#include <QHash>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
struct SettingsContext;

// "翻译模式": offline or online mode, the cloud's status and balance, cloud
// recognition, the data centre and a private gateway. It writes settings and
// calls the controller's cloud refresh; the controller does the rest.
class OnlineModeSection : public QGroupBox {
    Q_OBJECT
public:
    explicit OnlineModeSection(SettingsContext& context);

    struct Balance {
        bool bar = false;
        qint64 value = 0;
        qint64 total = 1;
        QString text;
    };
    // What the balance shows for a known usage.
    static Balance balance(const CloudUsage& usage);
    // The explanation under the cloud-recognition toggle.
    static QString asrCaption(bool asrAvailable, const std::optional<CloudUsage>& usage, bool asrExhausted,
                              bool cloudASR);
    // The closing caption: what goes to the cloud, which depends on cloud recognition.
    static QString closingCaption(bool cloudASR);

    QRadioButton* offlineButton() const { return offline_; }
    QRadioButton* onlineButton() const { return online_; }
    QWidget* signInRow() const { return signIn_; }
    QPushButton* signInButton() const { return signInButton_; }
    QWidget* onlineBlock() const { return block_; }
    QCheckBox* cloudASR() const { return asr_; }
    QLabel* asrCaptionLabel() const { return asrCaption_; }
    QLabel* closingCaptionLabel() const { return closing_; }
    QComboBox* regionPicker() const { return region_; }
    QPushButton* speedTestButton() const { return test_; }
    QLineEdit* gatewayField() const { return gateway_; }

private:
    void refresh();

    SettingsContext& context_;
    QButtonGroup* mode_;
    QRadioButton* offline_;
    QRadioButton* online_;
    QWidget* signIn_;
    QPushButton* signInButton_;
    QWidget* block_;
    QLabel* dot_;
    QLabel* status_;
    QProgressBar* balanceBar_;
    QLabel* balance_;
    QCheckBox* asr_;
    QLabel* asrCaption_;
    QWidget* regionBox_;
    QComboBox* region_;
    QPushButton* test_;
    QLabel* current_;
    QLineEdit* gateway_;
    QLabel* closing_;
};
