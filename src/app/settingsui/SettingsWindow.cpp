#include "settingsui/SettingsWindow.h"

#include "base/Localized.h"
#include "brand/Brand.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "control/StorageTrouble.h"
#include "settingsui/AccountTab.h"
#include "settingsui/BrandHeader.h"
#include "settingsui/DisplaysTab.h"
#include "settingsui/GlossaryTab.h"
#include "settingsui/OutputTab.h"
#include "settingsui/RecognitionTab.h"
#include "settingsui/StyleTab.h"
#include "settingsui/TranslationTab.h"
#include "system/StatusPalette.h"
#include "system/WindowFrames.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct TabInfo {
    SettingsTab tab;
    const char* title;
    const char* icon;                // freedesktop icon name
    const char* otherIcon = nullptr;   // where a theme has only the older name
};

constexpr TabInfo kTabs[] = {
    {SettingsTab::recognition, LOCALIZED_KEY("识别"), "audio-input-microphone", "microphone-sensitivity-high"},
    {SettingsTab::translation, LOCALIZED_KEY("翻译"), "preferences-desktop-locale"},
    {SettingsTab::glossary, LOCALIZED_KEY("术语与插件"), "accessories-dictionary"},
    {SettingsTab::displays, LOCALIZED_KEY("屏幕与模板"), "video-display"},
    {SettingsTab::style, LOCALIZED_KEY("样式"), "preferences-desktop-font"},
    {SettingsTab::output, LOCALIZED_KEY("输出"), "camera-video"},
    {SettingsTab::account, LOCALIZED_KEY("账户"), "avatar-default"},
};

// The tab bar's style: the room each tab keeps around its icon and title is
// half the usual, so that all seven tabs show side by side at the
// window's smallest width also with long titles (English), instead of some
// hiding behind scroll arrows. Tabs are drawn as by the Fusion style that the
// application's own style builds on.
class CompactTabStyle final : public QProxyStyle {
public:
    CompactTabStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

} // namespace

SettingsWindow::SettingsWindow(SettingsContext context, QWidget* parent)
    : QWidget(parent, Qt::Window),
      context_(std::move(context))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Localized::text("%1 设置", Brand::current().appName));
    setMinimumSize(smallestWidth, smallestHeight);
    resize(startWidth, startHeight);
    // Moves and resizes are kept shortly after they happen, not only at the close.
    WindowFrames::saveAfterMoves(*this, [this] { saveFrame(); }, context_.clock ? *context_.clock : Clock::system());

    context_.showTab = [this](SettingsTab t) { setTab(t); };
    context_.currentTab = [this] { return tab(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new BrandHeader(context_);
    layout->addWidget(header_);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    // Keychain or settings-file trouble, above the tabs while it lasts.
    storage_ = new QLabel;
    storage_->setObjectName(QStringLiteral("storageTrouble"));
    storage_->setTextFormat(Qt::PlainText);
    storage_->setWordWrap(true);
    storage_->setContentsMargins(20, 8, 20, 0);
    StatusPalette::show(storage_, StatusPalette::orange);
    layout->addWidget(storage_);
    auto showStorage = [this] {
        const QString text = context_.storage ? context_.storage->text() : QString();
        storage_->setText(text);
        storage_->setVisible(!text.isEmpty());
    };
    if (context_.storage)
        connect(context_.storage, &StorageTrouble::changed, this, showStorage);
    showStorage();

    auto* tabArea = new QVBoxLayout;
    tabArea->setContentsMargins(12, 12, 12, 12);
    tabs_ = new QTabWidget;
    auto* compact = new CompactTabStyle;
    compact->setParent(tabs_->tabBar());
    tabs_->tabBar()->setStyle(compact);
    tabs_->setDocumentMode(false);
    for (const TabInfo& info : kTabs) {
        // A holder now, the page when the tab is first shown.
        auto* holder = new QWidget;
        auto* holding = new QVBoxLayout(holder);
        holding->setContentsMargins(0, 0, 0, 0);
        const QIcon icon = QIcon::fromTheme(QLatin1String(info.icon),
                                            info.otherIcon ? QIcon::fromTheme(QLatin1String(info.otherIcon)) : QIcon());
        // "&" in a title is shown as itself, never as a shortcut letter.
        tabs_->addTab(holder, icon, Localized::text(info.title).replace(u'&', QStringLiteral("&&")));
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            page(SettingsTab(index));
    });
    tabArea->addWidget(tabs_);
    layout->addLayout(tabArea, 1);

    // The current request first, then every later one.
    connect(&context_.hub, &SubtitleHub::openTabChanged, this, &SettingsWindow::followOpenTab);
    followOpenTab();
    page(tab());   // the tab it opens on
}

SettingsWindow::~SettingsWindow() = default;

QString SettingsWindow::tabTitle(SettingsTab tab)
{
    for (const TabInfo& info : kTabs)
        if (info.tab == tab)
            return Localized::text(info.title);
    return {};
}

SettingsTab SettingsWindow::tab() const
{
    return SettingsTab(std::max(0, tabs_->currentIndex()));
}

void SettingsWindow::setTab(SettingsTab tab)
{
    tabs_->setCurrentIndex(int(tab));
}

QWidget* SettingsWindow::page(SettingsTab tab)
{
    QWidget* holder = tabs_->widget(int(tab));
    if (!holder)
        return nullptr;
    QLayout* holding = holder->layout();
    if (holding->count() > 0)
        return holding->itemAt(0)->widget();
    SettingsContext& context = context_;
    QWidget* built = nullptr;
    switch (tab) {
    case SettingsTab::recognition: built = new RecognitionTab(context); break;
    case SettingsTab::translation: built = new TranslationTab(context); break;
    case SettingsTab::glossary: built = new GlossaryTab(context); break;
    case SettingsTab::displays: built = new DisplaysTab(context); break;
    case SettingsTab::style: built = new StyleTab(context); break;
    case SettingsTab::output: built = new OutputTab(context); break;
    case SettingsTab::account: built = new AccountTab(context); break;
    }
    holding->addWidget(built);
    return built;
}

void SettingsWindow::followOpenTab()
{
    const std::optional<SettingsTab> requested = context_.hub.openTab();
    if (!requested)
        return;
    setTab(*requested);
    context_.hub.setOpenTab(std::nullopt);
}

QString SettingsWindow::frameName()
{
    return QStringLiteral("Tavrino.settings");
}

void SettingsWindow::placeAtSavedFrame()
{
    bool restored = false;
    if (DefaultsStore* store = context_.settings.store()) {
        const std::optional<QJsonValue> saved = store->value(frameName());
        // restoreGeometry() moves a frame that lies off every screen back onto one.
        restored = saved && saved->isString() && restoreGeometry(QByteArray::fromBase64(saved->toString().toLatin1()));
    }
    if (!restored) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // The whole window, title bar too, inside the screen's free area (a
    // small screen, or a frame saved on a larger one).
    const QRect frame = geometry();
    // Before the window is first shown its title bar is not known yet: room
    // is kept for a usual one.
    const QRect outer = frameGeometry();
    const QMargins decoration = outer == frame ? QMargins(0, titleBarRoom, 0, 0)
                                               : QMargins(frame.left() - outer.left(), frame.top() - outer.top(),
                                                          outer.right() - frame.right(), outer.bottom() - frame.bottom());
    const QRect inside = WindowFrames::fitted(frame, WindowFrames::availableArea(frame), minimumSize(), decoration);
    if (inside != frame)
        setGeometry(inside);
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    const auto shownDialogs = [this] {
        QList<QDialog*> shown;
        for (QDialog* dialog : findChildren<QDialog*>())
            if (dialog->isVisible())
                shown << dialog;
        return shown;
    };
    const QList<QDialog*> before = shownDialogs();
    // A field being edited takes its value now (the gateway address, among others).
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // Taking it may ask first (a new gateway address signs out): the window
    // stays for the answer, which would go with it, and closes after it.
    for (QDialog* question : shownDialogs()) {
        if (!before.contains(question)) {
            event->ignore();
            connect(question, &QDialog::finished, this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
    }
    saveFrame();
    QWidget::closeEvent(event);
}

void SettingsWindow::saveFrame()
{
    if (DefaultsStore* store = context_.settings.store())
        store->setValue(frameName(), QString::fromLatin1(saveGeometry().toBase64()));
}
