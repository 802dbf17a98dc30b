/*
 * Builds a fixed list of licence notices, each a clickable header followed by a body that starts
 * closed. All of it happens in the constructor: the header passes clicks to its arrow button,
 * whose checked state is the one record of whether the notice is open, and the toggled signal sets
 * the arrow and the body from it. The object names given there are the keys by which toggle() and
 * body() find the widgets later.
 */
#include "settingsui/NoticesSection.h"

#include "base/Localized.h"
#include "settingsui/SettingsForm.h"
#include "system/OutsideText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A notice's expand arrow with its name and credit beside it; a click
// anywhere on the line opens or closes the notice, as the arrow does.
class NoticeHeader : public QWidget {
public:
    // Has to be set before the header can receive a click, as the release handler uses it
    // unchecked.
    QToolButton* toggle = nullptr;

protected:
    // Accepting the left press is what makes Qt send the release here; other buttons are passed on
    // to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Letting go outside the line cancels the click, as with a normal button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            toggle->click();
    }
};

} // namespace

NoticesSection::NoticesSection(const QList<OpenSourceNotice>& notices)
    : QGroupBox(Localized::text("开源许可"))
{
    auto* layout = new QVBoxLayout(this);
    for (const OpenSourceNotice& notice : notices) {
        auto* header = new NoticeHeader;
        auto* headerLayout = new QHBoxLayout(header);
        headerLayout->setContentsMargins(0, 0, 0, 0);
        headerLayout->setSpacing(4);
        auto* toggle = new QToolButton;
        toggle->setObjectName(QStringLiteral("toggle:") + notice.id);
        toggle->setToolButtonStyle(Qt::ToolButtonIconOnly);
        toggle->setArrowType(Qt::RightArrow);
        toggle->setCheckable(true);
        toggle->setAutoRaise(true);
        // The icon-only style does not draw this text, but it still names the button for assistive
        // tools.
        toggle->setText(notice.name);
        header->toggle = toggle;
        headerLayout->addWidget(toggle, 0, Qt::AlignTop);
        // Name and credit wrap, so a long author line never widens the page.
        QLabel* name = OutsideText::label(notice.name);
        name->setWordWrap(true);
        QLabel* credit = OutsideText::label(notice.author + QStringLiteral(" · ") + notice.license);
        credit->setObjectName(QStringLiteral("credit:") + notice.id);
        credit->setWordWrap(true);
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(name);
        column->addWidget(credit);
        headerLayout->addLayout(column, 1);
        layout->addWidget(header);

        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("body:") + notice.id);
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setSpacing(8);
        const QUrl url(notice.url, QUrl::StrictMode);
        // The link is made only for an address that parses strictly and names its scheme; a bare
        // host name parses as a relative address and gets none.
        if (!notice.url.isEmpty() && url.isValid() && !url.scheme().isEmpty()) {
            // Both values are filled in by one arg() call, so a percent sequence in the encoded
            // address, such as %20, is not taken for a placeholder. Both are escaped because the
            // label reads the string as HTML.
            auto* link = SettingsForm::footnote(QStringLiteral("<a href=\"%1\">%2</a>")
                                                    .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                                         notice.url.toHtmlEscaped()));
            link->setTextFormat(Qt::RichText);
            link->setOpenExternalLinks(true);
            link->setObjectName(QStringLiteral("link"));
            bodyLayout->addWidget(link);
        }
        auto* text = new QPlainTextEdit(notice.text);
        text->setReadOnly(true);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSize(11);
        text->setFont(mono);
        // A longer licence scrolls inside its box instead of stretching the page.
        text->setMaximumHeight(260);
        bodyLayout->addWidget(text);
        // Matches the unchecked button and its right-pointing arrow, as toggled is not sent for
        // the initial state.
        body->hide();
        layout->addWidget(body);
        // With body as the context, the connection ends when the body is destroyed, so the lambda
        // never runs on a dead pointer to it.
        connect(toggle, &QToolButton::toggled, body, [toggle, body](bool open) {
            toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            body->setVisible(open);
        });
    }
    layout->addWidget(SettingsForm::footnote(
        Localized::text("语音识别使用了以上开源模型和软件。可下载的语音数据（Dolphin、Parakeet）只在你选择对应语言时下载。")));
}

QToolButton* NoticesSection::toggle(const QString& id) const
{
    // Searches the whole tree below the section and gives null for an unknown id.
    return findChild<QToolButton*>(QStringLiteral("toggle:") + id);
}

QWidget* NoticesSection::body(const QString& id) const
{
    return findChild<QWidget*>(QStringLiteral("body:") + id);
}
