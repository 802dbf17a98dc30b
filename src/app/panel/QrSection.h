#pragma once

#include "panel/PanelContext.h"

#include <QGroupBox>

#include <optional>

class QLabel;
class QPushButton;

// The audience's QR code: the public watch address when there is one, else
// the local-network one, with copy and print; without an address, the hint
// and the button that opens the local server to the local network. Above it,
// in red, the audience server's failure (a port another program holds).
class QrSection final : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int codePixels = 160;
    static constexpr int codePoints = 120;

    QrSection(PanelContext& context, QWidget* parent = nullptr);

    // Reads the addresses again (they change with the server and the tunnel).
    void refresh();

    const std::optional<QString>& address() const { return address_; }
    QLabel* code() const { return code_; }
    QLabel* captionLabel() const { return caption_; }
    QLabel* addressLabel() const { return addressLabel_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* printButton() const { return print_; }
    QLabel* offHint() const { return offHint_; }
    QPushButton* enableButton() const { return enable_; }
    QLabel* serverStatus() const { return serverStatus_; }

private:
    PanelContext& c_;
    std::optional<QString> address_;
    QLabel* serverStatus_;
    QWidget* withCode_;
    QLabel* code_;
    QLabel* caption_;
    QLabel* addressLabel_;
    QPushButton* copy_;
    QPushButton* print_;
    QWidget* withoutCode_;
    QLabel* offHint_;
    QPushButton* enable_;
};
