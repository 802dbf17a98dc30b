#pragma once

#include "packs/CatalogEntry.h"
#include "settingsui/FilePanels.h"
#include "settingsui/SettingsBinding.h"
#include "text/Glossary.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CorrectionRow;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TermPacksSection;
class TermRow;
struct SettingsContext;

// "术语与插件": the private glossary (terms and recognition corrections, each
// row bound to its entry by id), its files (template, import, export), the
// paste import and the term packs. Every edit stores the whole glossary at
// once; the controller rebuilds the glossary in effect from it.
class GlossaryTab : public QWidget {
    Q_OBJECT
public:
    explicit GlossaryTab(SettingsContext& context);
    ~GlossaryTab() override;

    // The tab's status line: results and errors of the file and pack operations.
    const std::optional<QString>& message() const { return message_; }
    const QString& pasteText() const { return pasteText_; }
    bool showPaste() const { return showPaste_; }

    // File operations.
    void saveTemplate();
    void importCSV();
    void exportCSV();
    // Merges an imported glossary into the private one, imported entries first.
    void importGlossary(const Glossary& imported);
    // Opens the paste sheet with `text`; the paste button opens it empty.
    void openPaste(const QString& text);
    // The paste sheet has closed (after its import or a cancel).
    void pasteClosed();

    // Pack operations.
    void importPack();
    void download(const CatalogEntry& entry);

    // The panels the file operations show; tests answer them.
    FilePanels panels = FilePanels::platform();
    // Presents the paste sheet with the text; it calls importGlossary() once
    // on import and pasteClosed() when it closes. None: the sheet is not shown.
    std::function<void(GlossaryTab& tab, const QString& text)> presentPaste;

    TermRow* termRow(const QUuid& id) const;
    CorrectionRow* correctionRow(const QUuid& id) const;
    QPushButton* button(const QString& text) const;
    TermPacksSection* packSection() const { return packSection_; }
    QLabel* messageLabel() const { return messageLabel_; }

Q_SIGNALS:
    void messageChanged();
    void pasteRequested(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setMessage(const std::optional<QString>& text);
    void syncRows(const Glossary& glossary);
    void syncTargets();
    void addTerm();
    void addCorrection();
    QWidget* buildTermsSection();
    QWidget* buildCorrectionsSection();

    SettingsContext& context_;
    std::optional<QString> message_;
    QString pasteText_;
    bool showPaste_ = false;
    QSet<QString> downloading_;

    QLabel* messageLabel_ = nullptr;
    QVBoxLayout* termRows_ = nullptr;
    QVBoxLayout* correctionRows_ = nullptr;
    std::unique_ptr<SettingsBinding::RowList> terms_;
    std::unique_ptr<SettingsBinding::RowList> corrections_;
    TermPacksSection* packSection_ = nullptr;
    Glossary shown_;            // what the rows show
    bool rowsBuilt_ = false;
};
