#pragma once

#include "packs/SpeechPackInfo.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
#include <QMessageBox>
class QProgressBar;
class QPushButton;
class SpeechPackStore;

// One downloadable speech pack in the recognition tab: its title, size and
// languages, and the controls of its current state in the store (download;
// progress with cancel; installed with delete, which asks first; a failure
// with retry). Follows the store's published states.
class SpeechPackRow : public QWidget {
    Q_OBJECT
public:
    SpeechPackRow(const SpeechPackInfo& pack, SpeechPackStore& store, QWidget* parent = nullptr);

    // "亚洲其他语言" for "asia", else "欧洲语言".
    static QString title(const SpeechPackInfo& pack);
    // The catalogue names of the codes (unknown codes left out), the first
    // eight joined by "、", with the count of all when there are more.
    static QString languageNames(const QStringList& codes);
    // "约 N MB": whole MiB, at least 1.
    static QString sizeText(qint64 bytes);

    const SpeechPackInfo& pack() const { return pack_; }
    QLabel* sizeLabel() const { return size_; }
    QLabel* languagesLabel() const { return languages_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* percentLabel() const { return percent_; }
    QLabel* installedLabel() const { return installed_; }
    QLabel* failureLabel() const { return failure_; }
    QPushButton* downloadButton() const { return download_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* retryButton() const { return retry_; }
    // The delete confirmation while it is shown.
    QMessageBox* confirmation() const { return confirm_; }

private:
    void refresh();
    void askDelete();

    SpeechPackInfo pack_;
    SpeechPackStore& store_;
    QLabel* size_ = nullptr;
    QLabel* languages_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* percent_ = nullptr;
    QLabel* installed_ = nullptr;
    QLabel* failure_ = nullptr;
    QPushButton* download_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPointer<QMessageBox> confirm_;
};
