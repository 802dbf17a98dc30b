#pragma once

#include "language/TargetLang.h"
#include "text/Glossary.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QUuid>
#include <QWidget>

class AppSettings;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

// One term of the private glossary: the source field, one field per
// translation target and a delete button. The row keeps no copy of its term:
// every edit looks the term up by id in the stored glossary, changes it in
// place and stores the whole glossary; when the term is gone the edit does
// nothing.
class TermRow : public QWidget {
    Q_OBJECT
public:
    TermRow(AppSettings& settings, const QUuid& id, QWidget* parent = nullptr);

    const QUuid& id() const { return id_; }
    // Shows `term` (the stored term of this id, none when it is gone) with a
    // translation field for each target, in order. Fields keep their text and
    // cursor when the shown text has not changed.
    void showTerm(const GlossaryTerm* term, const QList<TargetLang>& targets);

    QLineEdit* sourceField() const { return source_; }
    // The field of a target's code; null when the code is not a target.
    QLineEdit* translationField(const QString& code) const { return fields_.value(code); }
    QList<QLineEdit*> fields() const;
    QToolButton* deleteButton() const { return delete_; }

private:
    void write(const std::function<void(GlossaryTerm&)>& change);
    void setTargets(const QList<TargetLang>& targets);

    AppSettings& settings_;
    QUuid id_;
    QHBoxLayout* layout_ = nullptr;
    QLineEdit* source_ = nullptr;
    QList<TargetLang> targets_;
    QHash<QString, QLineEdit*> fields_;
    QToolButton* delete_ = nullptr;
};

// One recognition correction: "识别成" → "改为" and a delete button, bound by
// id like TermRow.
class CorrectionRow : public QWidget {
    Q_OBJECT
public:
    CorrectionRow(AppSettings& settings, const QUuid& id, QWidget* parent = nullptr);

    const QUuid& id() const { return id_; }
    void showCorrection(const Correction* correction);

    QLineEdit* wrongField() const { return wrong_; }
    QLineEdit* rightField() const { return right_; }
    QToolButton* deleteButton() const { return delete_; }

private:
    void write(const std::function<void(Correction&)>& change);

    AppSettings& settings_;
    QUuid id_;
    QLineEdit* wrong_ = nullptr;
    QLineEdit* right_ = nullptr;
    QToolButton* delete_ = nullptr;
};

namespace GlossaryRows {
// A row's icon-only button with a freedesktop icon and a tooltip; without the
// theme's icon it shows `fallbackIcon`, else the glyph `fallback`.
QToolButton* iconButton(const char* iconName, const QString& fallback, const QString& tip, QWidget* parent = nullptr,
                        const QIcon& fallbackIcon = QIcon());
// A label in the caption size and secondary colour, plain text; with
// `maxLines` it wraps and shows at most that many lines, eliding the rest
// with the whole text as its tooltip (a LineLimitedLabel).
QLabel* caption(const QString& text, QWidget* parent, int maxLines = 0);
} // namespace GlossaryRows
