#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QSpinBox;
class QVBoxLayout;

// Small building blocks shared by the settings window's forms: titled
// sections, caption and secondary texts, copy and open
// actions, segmented pickers and steppers labelled by one text.
namespace FormParts {

// A titled section with a vertical layout; `layout` receives it.
QGroupBox* section(const QString& title, QVBoxLayout** layout);
// A wrapped text in the secondary colour, at caption size when `caption`.
QLabel* note(const QString& text, bool caption = true);
// A text in the secondary colour that follows the palette.
void makeSecondary(QWidget* widget);
// A text the operator can select, in a fixed-width font.
QLabel* selectable(const QString& text, bool caption = false);
// A page that scrolls its content vertically.
QWidget* scrolling(QWidget* content);

// Takes every item out of `layout`; their widgets are hidden and deleted on
// the next turn of the event loop (one of them may be the button being clicked).
void clearLater(QLayout* layout);

// Orders the Tab key's way through `root` as its layouts place the controls
// (top to bottom, and each row left to right), also through a scrolled page,
// however late a row of controls was made. Rows made later call it again.
void focusInLayoutOrder(QWidget* root);

// Clears the clipboard and puts one plain text on it.
void copyText(const QString& text);
// Opens an address with the desktop's default application; a text that does
// not form an address with a scheme does nothing.
void openAddress(const QString& text);

// A picker of a few exclusive choices shown side by side; a value that
// matches none of them leaves every choice off.
class Segmented : public QWidget {
    Q_OBJECT
public:
    explicit Segmented(const QList<QPair<QString, QString>>& titledValues, QWidget* parent = nullptr);
    void setValue(const QString& value);
    QString value() const;   // empty when none is on
    QAbstractButton* button(const QString& value) const;

Q_SIGNALS:
    void chosen(const QString& value);

private:
    QList<QPair<QAbstractButton*, QString>> buttons_;
};

// A stepper whose label is one localised text with the number in place of %1
// (the text before it becomes the prefix, the rest the suffix).
void labelStepper(QSpinBox* box, const QString& format);

} // namespace FormParts
