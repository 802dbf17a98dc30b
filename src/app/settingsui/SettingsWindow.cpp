#include "settingsui/SettingsWindow.h"

#include "base/Localized.h"
#include "brand/Brand.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settingsui/AccountTab.h"
#include "settingsui/BrandHeader.h"
#include "settingsui/DisplaysTab.h"
#include "settingsui/GlossaryTab.h"
#include "settingsui/OutputTab.h"
#include "settingsui/RecognitionTab.h"
#include "settingsui/StyleTab.h"
#include "settingsui/TranslationTab.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct TabInfo {
    SettingsTab tab;
    const char* title;
    const char* icon;   // freedesktop icon name
};

constexpr TabInfo kTabs[] = {
    {SettingsTab::recognition, LOCALIZED_KEY("识别"), "audio-input-microphone"},
    {SettingsTab::translation, LOCALIZED_KEY("翻译"), "preferences-desktop-locale"},
    {SettingsTab::glossary, LOCALIZED_KEY("术语与插件"), "accessories-dictionary"},
    {SettingsTab::displays, LOCALIZED_KEY("屏幕与模板"), "video-display"},
    {SettingsTab::style, LOCALIZED_KEY("样式"), "preferences-desktop-font"},
    {SettingsTab::output, LOCALIZED_KEY("输出"), "camera-video"},
    {SettingsTab::account, LOCALIZED_KEY("账户"), "avatar-default"},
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

    auto* tabArea = new QVBoxLayout;
    tabArea->setContentsMargins(12, 12, 12, 12);
    tabs_ = new QTabWidget;
    tabs_->setDocumentMode(false);
    for (const TabInfo& info : kTabs) {
        QWidget* page = nullptr;
        switch (info.tab) {
        case SettingsTab::recognition: page = new RecognitionTab(context_); break;
        case SettingsTab::translation: page = new TranslationTab(context_); break;
        case SettingsTab::glossary: page = new GlossaryTab(context_); break;
        case SettingsTab::displays: page = new DisplaysTab(context_); break;
        case SettingsTab::style: page = new StyleTab(context_); break;
        case SettingsTab::output: page = new OutputTab(context_); break;
        case SettingsTab::account: page = new AccountTab(context_); break;
        }
        tabs_->addTab(page, QIcon::fromTheme(QLatin1String(info.icon)), Localized::text(info.title));
    }
    tabArea->addWidget(tabs_);
    layout->addLayout(tabArea, 1);

    // The current request first, then every later one.
    connect(&context_.hub, &SubtitleHub::openTabChanged, this, &SettingsWindow::followOpenTab);
    followOpenTab();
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

QWidget* SettingsWindow::page(SettingsTab tab) const
{
    return tabs_->widget(int(tab));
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
    if (DefaultsStore* store = context_.settings.store()) {
        const std::optional<QJsonValue> saved = store->value(frameName());
        // restoreGeometry() moves a frame that lies off every screen back onto one.
        if (saved && saved->isString() && restoreGeometry(QByteArray::fromBase64(saved->toString().toLatin1())))
            return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    if (DefaultsStore* store = context_.settings.store())
        store->setValue(frameName(), QString::fromLatin1(saveGeometry().toBase64()));
    QWidget::closeEvent(event);
}
