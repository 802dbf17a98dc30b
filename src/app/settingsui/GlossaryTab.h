#pragma once

#include "packs/CatalogEntry.h"
#include "settingsui/FilePanels.h"
#include "text/Glossary.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class GlossaryModel;
class GlossaryTable;
class QLabel;
class QPushButton;
class TermPacksSection;
struct SettingsContext;

// "术语与插件": the private glossary (terms and recognition corrections, each
// a table over the stored glossary whose rows are bound to their entries by
// id), its files (template, import, export), the paste import and the term
// packs. Every edit stores the whole glossary at once; the controller
// rebuilds the glossary in effect from it.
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
    // Reads the chosen file on a worker thread (at most
    // GlossaryFiles::maxImportBytes) and opens its text in the paste sheet.
    void importCSV();
    void exportCSV();
    // Merges an imported glossary into the private one, imported entries
    // first: merged and counted on a worker thread, then stored in one write
    // (merged again when the glossary changed meanwhile). Imports asked for
    // while one runs follow in order.
    void importGlossary(const Glossary& imported);
    // A file is being read or an import merged; the progress line shows it.
    bool busy() const { return reading_ > 0 || !imports_.isEmpty(); }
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

    GlossaryTable* termTable() const { return termTable_; }
    GlossaryTable* correctionTable() const { return correctionTable_; }
    GlossaryModel& terms() const { return *terms_; }
    GlossaryModel& corrections() const { return *corrections_; }
    QPushButton* button(const QString& text) const;
    TermPacksSection* packSection() const { return packSection_; }
    QLabel* messageLabel() const { return messageLabel_; }
    QLabel* progressLabel() const { return progressLabel_; }

Q_SIGNALS:
    void messageChanged();
    void pasteRequested(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setMessage(const std::optional<QString>& text);
    void showProgress();
    void mergeNext();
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
    QLabel* progressLabel_ = nullptr;
    int reading_ = 0;
    QList<Glossary> imports_;   // the first one is being merged
    GlossaryModel* terms_ = nullptr;
    GlossaryModel* corrections_ = nullptr;
    GlossaryTable* termTable_ = nullptr;
    GlossaryTable* correctionTable_ = nullptr;
    TermPacksSection* packSection_ = nullptr;
};
