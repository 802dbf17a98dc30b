#pragma once

#include "brand/Brand.h"
#include "settings/PublicMode.h"

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

struct SettingsContext;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The "输出" tab: the local audience server with its port, public access,
// the audience's QR codes and poster, the audience page's brand, the
// addresses for streaming software and the transcripts. Controls write the
// settings at once; the server and the public link follow through the
// controller's restarts.
class OutputTab : public QWidget {
    Q_OBJECT
public:
    explicit OutputTab(SettingsContext& context);

    // Applies the port typed in the field: a whole number 1024…65535 (spaces
    // and tabs around it allowed) is stored and the server restarted; anything
    // else puts the stored port back into the field.
    void applyPort();
    // The title of a public mode.
    static QString modeName(const QString& mode);
    // The tagline the audience page shows when the field is left empty.
    static QString defaultTagline(const Brand& brand = Brand::current());
    // The placeholders of the link fields.
    static QString linkTextPlaceholder(const Brand& brand = Brand::current());
    static QString linkURLPlaceholder(const Brand& brand = Brand::current());
    // Shows the folder panel of the transcripts (window-modal).
    void chooseFolder();
    // The transcript folder panel while it is open.
    QFileDialog* folderPanel() const { return folderPanel_; }

    // Local server.
    QCheckBox* enabledBox() const { return enabled_; }
    QLineEdit* portField() const { return port_; }
    QPushButton* applyPortButton() const { return applyPort_; }
    QCheckBox* lanBox() const { return lan_; }
    QCheckBox* transparentBox() const { return transparent_; }
    QLabel* serverStatus() const { return serverStatus_; }
    // Public access.
    QCheckBox* publicBox() const { return public_; }
    QWidget* publicDetails() const { return publicDetails_; }
    QLabel* modeTitle() const { return modeTitle_; }
    QWidget* linkRows() const { return linkRows_; }
    QLabel* linkStatus() const { return linkStatus_; }
    QWidget* currentRoomRow() const { return currentRoomRow_; }
    QLabel* currentRoom() const { return currentRoom_; }
    QLabel* roomHint() const { return roomHint_; }
    QWidget* publicAddressRow() const { return publicAddressRow_; }
    QLabel* publicAddress() const { return publicAddress_; }
    QWidget* accessKeyRow() const { return accessKeyRow_; }
    QLabel* accessKey() const { return accessKey_; }
    QPushButton* regenerateButton() const { return regenerate_; }
    // Audience codes.
    QLabel* codeHint() const { return codeHint_; }
    QWidget* mainCode() const { return mainCode_; }
    QLabel* mainCodeImage() const { return mainCodeImage_; }
    QLabel* mainCodeKind() const { return mainCodeKind_; }
    QLabel* audienceAddress() const { return audienceAddress_; }
    QWidget* fallbackCode() const { return fallbackCode_; }
    QLabel* fallbackCodeImage() const { return fallbackCodeImage_; }
    QLabel* fallbackAddress() const { return fallbackAddress_; }
    // Brand fields: name, tagline, link text, link address.
    QLineEdit* brandField(int index) const { return brand_[index]; }
    // Streaming addresses: each row's label and address, in order.
    QList<QPair<QString, QString>> obsRows() const;
    // Transcripts.
    QCheckBox* transcriptBox() const { return transcript_; }
    QCheckBox* srtBox() const { return srt_; }
    QLabel* folderLabel() const { return folder_; }
    QWidget* writingRow() const { return writingRow_; }
    QLabel* writingLabel() const { return writing_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildServer();
    QWidget* buildPublic();
    QWidget* buildCodes();
    QWidget* buildBrand();
    QWidget* buildObs();
    QWidget* buildTranscripts();
    void refresh();
    void refreshServer();
    void refreshPublic();
    // Shows the rooms of `mode` below the public access section.
    void showRooms(PublicMode mode);
    void refreshCodes();
    void refreshObs();
    void refreshTranscripts();
    void followServerSwitches();

    SettingsContext& context_;

    QCheckBox* enabled_ = nullptr;
    QLineEdit* port_ = nullptr;
    QPushButton* applyPort_ = nullptr;
    QCheckBox* lan_ = nullptr;
    QCheckBox* transparent_ = nullptr;
    QLabel* serverStatus_ = nullptr;
    bool lastEnabled_ = false;
    bool lastLAN_ = false;

    QCheckBox* public_ = nullptr;
    QWidget* publicDetails_ = nullptr;
    QLabel* modeTitle_ = nullptr;
    QWidget* linkRows_ = nullptr;
    QLabel* linkStatus_ = nullptr;
    QWidget* currentRoomRow_ = nullptr;
    QLabel* currentRoom_ = nullptr;
    QLabel* roomHint_ = nullptr;
    QWidget* publicAddressRow_ = nullptr;
    QLabel* publicAddress_ = nullptr;
    QWidget* accessKeyRow_ = nullptr;
    QLabel* accessKey_ = nullptr;
    QPushButton* regenerate_ = nullptr;
    QPushButton* advanced_ = nullptr;
    QWidget* rooms_ = nullptr;
    QVBoxLayout* roomsLayout_ = nullptr;
    QWidget* roomsSection_ = nullptr;
    std::optional<PublicMode> roomsMode_;

    QLabel* codeHint_ = nullptr;
    QWidget* mainCode_ = nullptr;
    QLabel* mainCodeImage_ = nullptr;
    QLabel* mainCodeKind_ = nullptr;
    QLabel* audienceAddress_ = nullptr;
    QWidget* fallbackCode_ = nullptr;
    QLabel* fallbackCodeImage_ = nullptr;
    QLabel* fallbackAddress_ = nullptr;
    QString shownMain_;
    QString shownFallback_;

    QLineEdit* brand_[4] = {};

    QVBoxLayout* obsRows_ = nullptr;
    QList<QPair<QString, QString>> shownObs_;

    QCheckBox* transcript_ = nullptr;
    QCheckBox* srt_ = nullptr;
    QLabel* folder_ = nullptr;
    QWidget* writingRow_ = nullptr;
    QLabel* writing_ = nullptr;
    QPointer<QFileDialog> folderPanel_;
};
