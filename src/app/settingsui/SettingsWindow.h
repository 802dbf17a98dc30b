#pragma once

#include "settings/SettingsTab.h"
#include "settingsui/SettingsContext.h"

#include <QWidget>

class BrandHeader;
class QCloseEvent;
class QLabel;
class QTabWidget;

// The one settings window: the brand header, a divider and the seven tabs.
// It starts on the recognition tab and follows SubtitleHub::openTab: a
// requested tab is shown and the request reset, also a request made before
// the window existed. Deleted when closed, so every opening starts fresh;
// its frame is kept under "Tavrino.settings" shortly after each move or
// resize and at the close. A tab's page is built the
// first time the tab is shown (or asked for), so the window opens at once
// also with a glossary of thousands of terms.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int smallestWidth = 720;
    static constexpr int smallestHeight = 680;
    static constexpr int startWidth = 760;
    static constexpr int startHeight = 720;
    // Room kept above the window for the title bar while its size is unknown.
    static constexpr int titleBarRoom = 40;

    explicit SettingsWindow(SettingsContext context, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    SettingsTab tab() const;
    void setTab(SettingsTab tab);
    QTabWidget* tabs() const { return tabs_; }
    // The tab's page, built now when it was not yet.
    QWidget* page(SettingsTab tab);
    BrandHeader* header() const { return header_; }
    // The keychain and settings-file trouble line above the tabs.
    QLabel* storageLine() const { return storage_; }

    // The key of the saved frame.
    static QString frameName();
    // Places the window at its saved frame, else centred on the primary screen.
    void placeAtSavedFrame();

    static QString tabTitle(SettingsTab tab);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void followOpenTab();
    void saveFrame();

    SettingsContext context_;
    BrandHeader* header_ = nullptr;
    QLabel* storage_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};
