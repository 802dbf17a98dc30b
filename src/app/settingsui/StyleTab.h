#pragma once

#include "display/SubtitlePainter.h"
#include "settings/RGBA.h"
#include "settings/SubtitleStyle.h"

#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>

struct SettingsContext;
class AppSettings;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QSlider;
class QSpinBox;
namespace FormParts {
class Segmented;
}

// A colour well: shows its colour and opens a colour dialog when clicked;
// the colour picked there is handed to `picked`.
class ColorWell : public QPushButton {
    Q_OBJECT
public:
    ColorWell(const QString& title, bool withOpacity, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return color_; }

Q_SIGNALS:
    void picked(const QColor& color);

private:
    void openDialog();

    QColor color_;
    bool withOpacity_;
};

// The live sample of the subtitle style: sample sentences in the current
// targets, drawn by the display windows' painter.
class StylePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 260;
    static constexpr double kRadius = 8;

    explicit StylePreview(AppSettings& settings, QWidget* parent = nullptr);
    // What is drawn now.
    SubtitlePainter::Content content() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppSettings& settings_;
};

// The "样式" tab: font, sizes, colours, outline and the default layout of
// every screen and the audience page, with a live preview. Every change is
// stored at once.
class StyleTab : public QWidget {
    Q_OBJECT
public:
    explicit StyleTab(SettingsContext& context);

    // The installed font families, asked of the platform once per process.
    static const QStringList& families();
    // The colour a well shows for a stored value, and the value a picked colour stores.
    static QColor color(const RGBA& rgba);
    static RGBA rgba(const QColor& color);

    QComboBox* fontBox() const { return font_; }
    QSlider* sizeSlider() const { return size_; }
    QLabel* sizeValue() const { return sizeValue_; }
    QCheckBox* boldBox() const { return bold_; }
    QSlider* scaleSlider() const { return scale_; }
    QLabel* scaleValue() const { return scaleValue_; }
    ColorWell* textWell() const { return textWell_; }
    ColorWell* originalWell() const { return originalWell_; }
    ColorWell* backgroundWell() const { return bgWell_; }
    ColorWell* outlineWell() const { return outlineWell_; }
    QCheckBox* outlineBox() const { return outline_; }
    FormParts::Segmented* alignmentPicker() const { return alignment_; }
    FormParts::Segmented* verticalPicker() const { return vertical_; }
    QSpinBox* entriesStepper() const { return entries_; }
    QCheckBox* labelsBox() const { return labels_; }
    QComboBox* clearAfterBox() const { return clearAfter_; }
    StylePreview* preview() const { return preview_; }

private:
    void edit(const std::function<void(SubtitleStyle&)>& change);
    void refresh();

    AppSettings& settings_;
    QComboBox* font_ = nullptr;
    QSlider* size_ = nullptr;
    QLabel* sizeValue_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QSlider* scale_ = nullptr;
    QLabel* scaleValue_ = nullptr;
    ColorWell* textWell_ = nullptr;
    ColorWell* originalWell_ = nullptr;
    ColorWell* bgWell_ = nullptr;
    ColorWell* outlineWell_ = nullptr;
    QCheckBox* outline_ = nullptr;
    QFormLayout* colorForm_ = nullptr;
    FormParts::Segmented* alignment_ = nullptr;
    FormParts::Segmented* vertical_ = nullptr;
    QSpinBox* entries_ = nullptr;
    QCheckBox* labels_ = nullptr;
    QComboBox* clearAfter_ = nullptr;
    StylePreview* preview_ = nullptr;
};
