#include "system/AppMenus.h"

#include "base/Localized.h"
#include "brand/Brand.h"
#include "control/DisplayWindowsPort.h"
#include "flow/SubtitleHub.h"
#include "language/SourceMode.h"
#include "settings/AppSettings.h"
#include "system/MenuActions.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QRegularExpression>
#include <QTextLayout>

namespace {

// One menu item that carries its action; `mark` none: the item never shows a
// mark. Titles are shown as they are: names of devices, screens and templates
// and the hub's status may hold "&", which must not become an accelerator.
QAction* addItem(QMenu& menu, const QString& title, std::function<void()> handler,
                 std::optional<bool> mark = std::nullopt, const QKeySequence& key = {})
{
    QAction* a = menu.addAction(QString(title).replace(u'&', QStringLiteral("&&")));
    if (handler)
        QObject::connect(a, &QAction::triggered, a, [handler = std::move(handler)] { handler(); });
    if (mark) {
        a->setCheckable(true);
        a->setChecked(*mark);
    }
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

// A text to read, not to choose: shown greyed, broken into lines of a
// readable width (a long hint may hold a whole file path, which breaks
// anywhere), one item a line, so that the menu stays narrow.
void addNote(QMenu& menu, const QString& text)
{
    const QFontMetrics metrics(menu.font());
    const qreal width = metrics.height() * 22.0;
    // A line break in the text begins a new line here too.
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, menu.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const QString part = paragraph.mid(line.textStart(), line.textLength()).trimmed();
            if (!part.isEmpty())
                addItem(menu, part, {})->setEnabled(false);
        }
        layout.endLayout();
    }
}

// The web addresses a text names, whole, in order.
QStringList addressesIn(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(R"(https?://[^\s，。；、：（）]+)"));
    QStringList found;
    for (auto m = address.globalMatch(text); m.hasNext();)
        found << m.next().captured();
    return found;
}

// Start or pause by the state at the moment of choosing.
std::function<void()> startOrPause(const AppMenus::Context& c)
{
    return [&actions = c.actions, &hub = c.hub] {
        if (hub.running())
            actions.pause();
        else
            actions.start();
    };
}

void inputMenu(QMenu& menu, const AppMenus::Context& c)
{
    const std::optional<QString> stored = c.settings.inputDeviceUID();
    auto choose = [&c](std::optional<QString> uid) {
        return [&settings = c.settings, &hub = c.hub, &actions = c.actions, uid] {
            settings.setInputDeviceUID(uid);
            // Capture moves to the new input only while recognition runs.
            if (hub.running())
                actions.startCapture();
        };
    };
    addItem(menu, Localized::text("系统默认输入"), choose(std::nullopt), !stored.has_value());
    const std::vector<AudioDevice> devices = c.inputs ? c.inputs() : std::vector<AudioDevice>{};
    for (const AudioDevice& device : devices)
        addItem(menu, device.name, choose(device.uid), stored == device.uid);
}

void speakingMenu(QMenu& menu, const AppMenus::Context& c)
{
    const QString main = c.settings.mainLanguage();
    bool cloudSeparator = false;
    for (const SourceMode& mode : SourceMode::allCases()) {
        QString title = mode.title();
        if (mode.needsCloud()) {
            if (!std::exchange(cloudSeparator, true))
                menu.addSeparator();
            title += Localized::text("（云端识别）");
        }
        addItem(menu, title, [&settings = c.settings, &actions = c.actions, code = mode.rawValue()] {
            settings.setMainLanguage(code);
            actions.engineSettingsChanged();
        }, main == mode.rawValue());
    }
}

void targetMenu(QMenu& menu, const AppMenus::Context& c)
{
    const QList<TargetLang> targets = c.settings.targets();
    QList<TargetLang> listed = TargetLang::allCases();
    for (const TargetLang& t : targets) {
        if (!listed.contains(t))
            listed.append(t);
    }
    for (const TargetLang& lang : listed) {
        addItem(menu, lang.title(), [&settings = c.settings, &actions = c.actions, lang] {
            actions.setTarget(lang, !settings.targets().contains(lang), true);
        }, targets.contains(lang));
    }
}

void screenMenu(QMenu& menu, const AppMenus::Context& c)
{
    const QSet<QUuid> open = c.displays.openIDs();
    for (const DisplayConfig& display : c.settings.displays()) {
        addItem(menu, display.name, [&displays = c.displays, id = display.id] {
            if (displays.openIDs().contains(id))
                displays.close(id);
            else
                displays.open(id, true);
        }, open.contains(display.id));
    }
    menu.addSeparator();
    addItem(menu, Localized::text("全部打开"), [&displays = c.displays] { displays.openAll(); });
    addItem(menu, Localized::text("全部关闭"), [&displays = c.displays] { displays.closeAll(); });
}

void templateMenu(QMenu& menu, const AppMenus::Context& c)
{
    for (const ProTemplate& t : c.settings.templates())
        addItem(menu, t.name, [&actions = c.actions, t] { actions.applyTemplate(t); });
}

void languageMenu(QMenu& menu, const AppMenus::Context& c)
{
    const QString stored = c.settings.uiLanguage();
    auto choose = [&actions = c.actions](const QString& code) {
        return [&actions, code] { actions.setInterfaceLanguage(code); };
    };
    addItem(menu, Localized::text("跟随系统"), choose(QString()), stored.isEmpty());
    menu.addSeparator();
    for (const AppSettings::UiLanguage& row : AppSettings::uiLanguages())
        addItem(menu, row.name, choose(row.code), stored == row.code);
}

QMenu* submenu(QMenu& menu, const QString& title)
{
    QMenu* sub = menu.addMenu(title);
    return sub;
}

} // namespace

namespace AppMenus {

void fillStatusMenu(QMenu& menu, const Context* context)
{
    // Submenus are children of the menu and go with its actions.
    menu.clear();
    for (QMenu* old : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    if (!context)
        return;
    const Context& c = *context;
    SubtitleHub& hub = c.hub;

    addNote(menu, hub.status());
    if (const std::optional<QString>& hint = hub.hint()) {
        // The note's lines are too narrow for a whole address: the addresses
        // are left out of them and copied whole by the item below, to be
        // used on another machine, one address a line.
        const QStringList addresses = addressesIn(*hint);
        QString note = *hint;
        for (const QString& address : addresses)
            note.remove(address);
        addNote(menu, QStringLiteral("⚠︎ ") + note);
        if (!addresses.isEmpty()) {
            addItem(menu, Localized::text("复制下载地址"), [addresses] {
                QGuiApplication::clipboard()->setText(addresses.join(u'\n'));
            });
        }
    }
    addItem(menu, hub.running() ? Localized::text("暂停") : Localized::text("开始"), startOrPause(c));
    menu.addSeparator();

    inputMenu(*submenu(menu, Localized::text("输入设备")), c);
    speakingMenu(*submenu(menu, Localized::text("说话语言")), c);
    targetMenu(*submenu(menu, Localized::text("翻译成")), c);
    screenMenu(*submenu(menu, Localized::text("输出屏幕")), c);
    if (!c.settings.templates().isEmpty())
        templateMenu(*submenu(menu, Localized::text("应用模板")), c);
    menu.addSeparator();

    addItem(menu, Localized::text("清屏"), [&hub] { hub.clearScreens(); });
    addItem(menu, hub.frozen() ? Localized::text("解除冻结") : Localized::text("冻结画面"),
            [&hub] { hub.toggleFreeze(); }, hub.frozen());
    addItem(menu, hub.blackout() ? Localized::text("恢复显示") : Localized::text("黑屏"),
            [&hub] { hub.setBlackout(!hub.blackout()); }, hub.blackout());
    addItem(menu, Localized::text("现场控制台…"), c.showControlPanel, std::nullopt, ctrl(Qt::Key_K));
    menu.addSeparator();

    QString languages = Localized::text("界面语言");
    if (!languages.contains(QStringLiteral("language"), Qt::CaseInsensitive))
        languages += QStringLiteral(" · Language");
    languageMenu(*submenu(menu, languages), c);
    addItem(menu, Localized::text("设置…"), c.openSettings, std::nullopt, ctrl(Qt::Key_Comma));
    addItem(menu, Localized::text("打开地址目录（OBS / 观众页）"), [&actions = c.actions, open = c.openUrl] {
        const QUrl url(actions.obsBase(), QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty() && open)
            open(url);
    });
    addItem(menu, Localized::text("打开记录文件夹"), [&actions = c.actions] { actions.openTranscriptFolder(); });
    menu.addSeparator();
    addItem(menu, Localized::text("退出 %1", Brand::current().appName), c.quit, std::nullopt, ctrl(Qt::Key_Q));
}

std::unique_ptr<QMenuBar> makeMainMenu(const MainMenuActions& actions)
{
    auto bar = std::make_unique<QMenuBar>();
    const QString appName = Brand::current().appName;
    QMenu* app = bar->addMenu(appName);
    addItem(*app, Localized::text("设置…"), actions.showSettings, std::nullopt, ctrl(Qt::Key_Comma));
    addItem(*app, Localized::text("现场控制台…"), actions.showControlPanel, std::nullopt, ctrl(Qt::Key_K));
    app->addSeparator();
    addItem(*app, Localized::text("隐藏 %1", appName), actions.hide, std::nullopt, ctrl(Qt::Key_H));
    app->addSeparator();
    addItem(*app, Localized::text("退出 %1", appName), actions.quit, std::nullopt, ctrl(Qt::Key_Q));

    // The editing commands go to whichever widget has the focus.
    QMenu* edit = bar->addMenu(Localized::text("编辑"));
    auto toFocus = [](const char* slot) {
        return [slot] {
            // Only a widget that has the command (a text field) takes it.
            QWidget* w = QApplication::focusWidget();
            if (w && w->metaObject()->indexOfMethod(QByteArray(slot) + "()") >= 0)
                QMetaObject::invokeMethod(w, slot);
        };
    };
    addItem(*edit, Localized::text("撤销"), toFocus("undo"), std::nullopt, ctrl(Qt::Key_Z));
    edit->addSeparator();
    addItem(*edit, Localized::text("剪切"), toFocus("cut"), std::nullopt, ctrl(Qt::Key_X));
    // A label whose text can be selected (a notice that names a path or an
    // address) has no such slots: its selection is copied here, as plain text.
    const auto selectableLabel = [] {
        auto* label = qobject_cast<QLabel*>(QApplication::focusWidget());
        return label && (label->textInteractionFlags() & Qt::TextSelectableByMouse) ? label : nullptr;
    };
    addItem(*edit, Localized::text("复制"), [selectableLabel, copy = toFocus("copy")] {
        if (QLabel* label = selectableLabel()) {
            if (label->hasSelectedText())
                QGuiApplication::clipboard()->setText(
                    label->selectedText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n'));
            return;
        }
        copy();
    }, std::nullopt, ctrl(Qt::Key_C));
    addItem(*edit, Localized::text("粘贴"), toFocus("paste"), std::nullopt, ctrl(Qt::Key_V));
    addItem(*edit, Localized::text("全选"), [selectableLabel, selectAll = toFocus("selectAll")] {
        if (QLabel* label = selectableLabel()) {
            label->setSelection(0, int(label->text().size()));
            return;
        }
        selectAll();
    }, std::nullopt, ctrl(Qt::Key_A));
    return bar;
}

} // namespace AppMenus
