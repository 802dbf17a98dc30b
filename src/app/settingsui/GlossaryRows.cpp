#include "settingsui/GlossaryRows.h"

#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settingsui/LineLimitedLabel.h"
#include "settingsui/SettingsBinding.h"
#include "system/StatusPalette.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr int kSpacing = 6;
constexpr int kSourceMinWidth = 110;

// Changes the first entry of `list` with this id in place; false when none has it.
template <typename Entry>
bool change(QList<Entry>& list, const QUuid& id, const std::function<void(Entry&)>& edit)
{
    for (Entry& entry : list) {
        if (entry.id == id) {
            edit(entry);
            return true;
        }
    }
    return false;
}

QLineEdit* field(const QString& placeholder, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setFrame(true);
    return edit;
}

} // namespace

namespace GlossaryRows {

QToolButton* iconButton(const char* iconName, const QString& fallback, const QString& tip, QWidget* parent,
                        const QIcon& fallbackIcon)
{
    auto* button = new QToolButton(parent);
    const QIcon icon = QIcon::fromTheme(QLatin1String(iconName), fallbackIcon);
    if (icon.isNull())
        button->setText(fallback);
    else
        button->setIcon(icon);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

QLabel* caption(const QString& text, QWidget* parent, int maxLines)
{
    QLabel* label = maxLines > 0 ? new LineLimitedLabel(text, maxLines, parent) : new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    StatusPalette::show(label, StatusPalette::secondary);
    return label;
}

} // namespace GlossaryRows

// ---- TermRow -----------------------------------------------------------------

TermRow::TermRow(AppSettings& settings, const QUuid& id, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      id_(id)
{
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kSpacing);
    source_ = field(Localized::text("原文"), this);
    source_->setMinimumWidth(kSourceMinWidth);
    layout_->addWidget(source_, 1);
    delete_ = GlossaryRows::iconButton("list-remove", QStringLiteral("−"), Localized::text("删除"), this);
    layout_->addWidget(delete_);

    connect(source_, &QLineEdit::textEdited, this, [this](const QString& text) {
        write([&text](GlossaryTerm& term) { term.source = text; });
    });
    connect(delete_, &QToolButton::clicked, this, [this] {
        Glossary glossary = settings_.glossary();
        if (glossary.terms.removeIf([this](const GlossaryTerm& t) { return t.id == id_; }) > 0)
            settings_.setGlossary(glossary);
    });
}

QList<QLineEdit*> TermRow::fields() const
{
    QList<QLineEdit*> all;
    for (const TargetLang& target : targets_)
        all << fields_.value(target.rawValue());
    return all;
}

void TermRow::write(const std::function<void(GlossaryTerm&)>& edit)
{
    Glossary glossary = settings_.glossary();
    if (change(glossary.terms, id_, edit))
        settings_.setGlossary(glossary);
}

void TermRow::setTargets(const QList<TargetLang>& targets)
{
    if (targets == targets_)
        return;
    QHash<QString, QLineEdit*> kept;
    for (const TargetLang& target : targets) {
        const QString code = target.rawValue();
        if (kept.contains(code))
            continue;
        QLineEdit* edit = fields_.take(code);
        if (!edit) {
            edit = field(target.title(), this);
            connect(edit, &QLineEdit::textEdited, this, [this, code](const QString& text) {
                write([&](GlossaryTerm& term) {
                    if (text.isEmpty())
                        term.translations.remove(code);
                    else
                        term.translations.insert(code, text);
                });
            });
        }
        kept.insert(code, edit);
    }
    for (QLineEdit* gone : std::as_const(fields_))
        delete gone;
    fields_ = kept;
    targets_ = targets;
    // Source first, the targets in order, the delete button last.
    int at = 1;
    for (const TargetLang& target : targets_) {
        QLineEdit* edit = fields_.value(target.rawValue());
        if (layout_->indexOf(edit) != at) {
            layout_->removeWidget(edit);
            layout_->insertWidget(at, edit, 1);
        }
        ++at;
    }
}

void TermRow::showTerm(const GlossaryTerm* term, const QList<TargetLang>& targets)
{
    setTargets(targets);
    SettingsBinding::setText(source_, term ? term->source : QString());
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        SettingsBinding::setText(it.value(), term ? term->translations.value(it.key()) : QString());
}

// ---- CorrectionRow -----------------------------------------------------------

CorrectionRow::CorrectionRow(AppSettings& settings, const QUuid& id, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      id_(id)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    wrong_ = field(Localized::text("识别成"), this);
    layout->addWidget(wrong_, 1);
    auto* arrow = new QLabel(this);
    const QIcon icon = QIcon::fromTheme(QStringLiteral("go-next"));
    if (icon.isNull())
        arrow->setText(QStringLiteral("→"));
    else
        arrow->setPixmap(icon.pixmap(16, 16));
    arrow->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(arrow);
    right_ = field(Localized::text("改为"), this);
    layout->addWidget(right_, 1);
    delete_ = GlossaryRows::iconButton("list-remove", QStringLiteral("−"), Localized::text("删除"), this);
    layout->addWidget(delete_);

    connect(wrong_, &QLineEdit::textEdited, this, [this](const QString& text) {
        write([&text](Correction& c) { c.wrong = text; });
    });
    connect(right_, &QLineEdit::textEdited, this, [this](const QString& text) {
        write([&text](Correction& c) { c.right = text; });
    });
    connect(delete_, &QToolButton::clicked, this, [this] {
        Glossary glossary = settings_.glossary();
        if (glossary.corrections.removeIf([this](const Correction& c) { return c.id == id_; }) > 0)
            settings_.setGlossary(glossary);
    });
}

void CorrectionRow::write(const std::function<void(Correction&)>& edit)
{
    Glossary glossary = settings_.glossary();
    if (change(glossary.corrections, id_, edit))
        settings_.setGlossary(glossary);
}

void CorrectionRow::showCorrection(const Correction* correction)
{
    SettingsBinding::setText(wrong_, correction ? correction->wrong : QString());
    SettingsBinding::setText(right_, correction ? correction->right : QString());
}
