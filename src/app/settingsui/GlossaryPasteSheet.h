#pragma once

#include "text/Glossary.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TextLanguage;

// The sheet in which glossary lines are pasted or typed: every change is
// read as a glossary and previewed (the first 200 terms and 100
// corrections); "导入" hands the whole result to `onImport` and closes.
// The sheet itself writes no setting.
class GlossaryPasteSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int shownTerms = 200;
    static constexpr int shownCorrections = 100;

    GlossaryPasteSheet(const QString& text, const TextLanguage& language, std::function<void(const Glossary&)> onImport,
                       QWidget* parent = nullptr);

    // The seven example lines of "支持的写法".
    static const QStringList& examples();

    const Glossary& preview() const { return parsed_; }
    QPlainTextEdit* editor() const { return editor_; }
    QToolButton* helpToggle() const { return help_; }
    QLabel* helpText() const { return helpText_; }
    QLabel* emptyNote() const { return empty_; }
    QLabel* countLine() const { return count_; }
    QListWidget* list() const { return list_; }
    QPushButton* pasteButton() const { return paste_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Appends the clipboard's plain text on a new line (or fills an empty
    // editor); nothing when the clipboard holds no text.
    void pasteFromClipboard();

private:
    void reparse();

    const TextLanguage& language_;
    std::function<void(const Glossary&)> onImport_;
    Glossary parsed_;
    QPlainTextEdit* editor_;
    QToolButton* help_;
    QLabel* helpText_;
    QLabel* empty_;
    QWidget* result_;
    QLabel* count_;
    QListWidget* list_;
    QPushButton* paste_;
    QPushButton* cancel_;
    QPushButton* import_;
};
