#pragma once

#include "settings/DisplayConfig.h"

#include <QUuid>
#include <QWidget>

#include <functional>

struct SettingsContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScreen;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
namespace FormParts {
class Segmented;
}

// The editor of one output screen: its name, window, languages and their
// order, the source text's place, the style overrides, margins and the
// address for streaming software. Every change finds the screen by id,
// changes it in place and stores the whole list; a screen that is gone makes
// the row empty and every change a no-op.
class DisplayRow : public QWidget {
    Q_OBJECT
public:
    DisplayRow(const QUuid& id, SettingsContext& context, QWidget* parent = nullptr);

    const QUuid& id() const { return id_; }
    // What the menu "全屏到" calls a monitor: its maker and model, else its
    // connector, else its place in the list (`index` from 0).
    static QString screenName(const QScreen* screen, int index);
    // The address streaming software loads for this screen.
    QString address() const;

    QLineEdit* nameField() const { return name_; }
    QPushButton* windowButton() const { return window_; }
    QToolButton* fullScreenMenu() const { return fullScreen_; }
    QToolButton* deleteButton() const { return delete_; }
    QToolButton* addLanguageMenu() const { return addLanguage_; }
    FormParts::Segmented* originalPicker() const { return original_; }
    QComboBox* alignmentBox() const { return alignment_; }
    QComboBox* verticalBox() const { return vertical_; }
    QComboBox* entriesBox() const { return entries_; }
    QCheckBox* newestOnTopBox() const { return newestOnTop_; }
    QSpinBox* topMarginStepper() const { return top_; }
    QSpinBox* bottomMarginStepper() const { return bottom_; }
    QLabel* addressLabel() const { return address_; }
    QPushButton* copyButton() const { return copy_; }
    // The line of each shown language, top to bottom.
    QList<QWidget*> languageLines() const;

private:
    void edit(const std::function<void(DisplayConfig&)>& change);
    void refresh();
    void refreshLanguages(const DisplayConfig& display);

    QUuid id_;
    SettingsContext& context_;
    QWidget* body_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* window_ = nullptr;
    QToolButton* fullScreen_ = nullptr;
    QToolButton* delete_ = nullptr;
    QVBoxLayout* languages_ = nullptr;
    QToolButton* addLanguage_ = nullptr;
    FormParts::Segmented* original_ = nullptr;
    QComboBox* alignment_ = nullptr;
    QComboBox* vertical_ = nullptr;
    QComboBox* entries_ = nullptr;
    QCheckBox* newestOnTop_ = nullptr;
    QSpinBox* top_ = nullptr;
    QSpinBox* bottom_ = nullptr;
    QLabel* address_ = nullptr;
    QPushButton* copy_ = nullptr;
    QList<TargetLang> shownLangs_;
    QList<TargetLang> shownTargets_;
};
