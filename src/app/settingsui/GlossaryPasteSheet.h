#pragma once

#include "base/Debouncer.h"
#include "text/Glossary.h"
#include "text/GlossaryImport.h"

#include <QDialog>
#include <QFuture>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TextLanguage;

// The sheet in which glossary lines are pasted or typed: the text is read as
// a glossary on a worker thread once typing pauses, and previewed (the first
// 200 terms and 100 corrections); "导入" hands the whole result to
// `onImport` and closes. While a reading is due or running "导入" waits; a
// line whose quote never closes is named and stops the import. The sheet
// itself writes no setting.
class GlossaryPasteSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int shownTerms = 200;
    static constexpr int shownCorrections = 100;
    // The pause in typing after which the text is read again.
    static constexpr int parseDelayMs = 250;
    // The role of a preview row's translation summary.
    static constexpr int summaryRole = Qt::UserRole + 1;

    GlossaryPasteSheet(const QString& text, const TextLanguage& language, std::function<void(const Glossary&)> onImport,
                       QWidget* parent = nullptr);
    // Waits for a reading still running: it reads with the sheet's `language`.
    ~GlossaryPasteSheet() override;

    // The seven example lines of "支持的写法".
    static const QStringList& examples();

    const Glossary& preview() const { return parsed_; }
    QPlainTextEdit* editor() const { return editor_; }
    QToolButton* helpToggle() const { return help_; }
    QLabel* helpText() const { return helpText_; }
    QLabel* emptyNote() const { return empty_; }
    // "正在读取…" while a reading is due or running; the unclosed quote's line.
    QLabel* statusLine() const { return status_; }
    QLabel* quoteError() const { return quoteError_; }
    // A reading of the text is due or running: the preview is not yet the text's.
    bool parsing() const;
    QLabel* countLine() const { return count_; }
    QListWidget* list() const { return list_; }
    QPushButton* pasteButton() const { return paste_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Appends the clipboard's plain text on a new line (or fills an empty
    // editor); nothing when the clipboard holds no text.
    void pasteFromClipboard();

private:
    void textEdited();
    void startReading();
    void showReading(const GlossaryImport::Reading& reading, const QString& text);

    const TextLanguage& language_;
    std::function<void(const Glossary&)> onImport_;
    Glossary parsed_;
    std::optional<qsizetype> unclosedQuoteLine_;
    bool reading_ = false;     // a worker reads the text
    QFuture<GlossaryImport::Reading> inFlight_; // the last reading started
    bool readAgain_ = false;   // the text changed while it did
    QPlainTextEdit* editor_;
    QToolButton* help_;
    QLabel* helpText_;
    QLabel* empty_;
    Debouncer* debounce_;
    QLabel* status_;
    QLabel* quoteError_;
    QWidget* result_;
    QLabel* count_;
    QListWidget* list_;
    QPushButton* paste_;
    QPushButton* cancel_;
    QPushButton* import_;
};
