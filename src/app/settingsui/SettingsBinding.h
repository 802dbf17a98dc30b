#pragma once

#include "settings/AppSettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <functional>

class QBoxLayout;

// Binds the controls of the settings window to the properties of AppSettings:
// the control shows the stored value, a change by the operator is stored at
// once, and a change of the setting made anywhere else updates the control
// with its signals blocked, so it never writes the value back.
//
// `get` and `set` are AppSettings' own getter and setter; `changed` is the
// property's change signal.
namespace SettingsBinding {

// Runs `refresh` now and after every emission of `changed`, with the
// control's signals blocked; the connection ends with the control.
template <typename Signal>
void follow(AppSettings& settings, Signal changed, QWidget* control, std::function<void()> refresh)
{
    {
        const QSignalBlocker block(control);
        refresh();
    }
    QObject::connect(&settings, changed, control, [control, refresh] {
        const QSignalBlocker block(control);
        refresh();
    });
}

// Selects the item whose data equals `value`; none selected when no item has it.
void selectData(QComboBox* combo, const QVariant& value);
// Sets the text unless it is already shown, so the cursor stays in place.
void setText(QLineEdit* edit, const QString& text);

// One entry of a combo box: a title with its data, or a separator.
struct Choice {
    QString title;
    QVariant data;
    bool separator = false;
};
// Gives a combo box these entries. When the entries' data and separators are
// the ones it already has, only changed titles are replaced in place, so an
// open list and the item under the pointer stay as they are.
void fill(QComboBox* combo, const QList<Choice>& choices);

template <typename Get, typename Set, typename Signal>
void check(QAbstractButton* box, AppSettings& settings, Get get, Set set, Signal changed)
{
    box->setCheckable(true);
    follow(settings, changed, box, [box, &settings, get] { box->setChecked((settings.*get)()); });
    QObject::connect(box, &QAbstractButton::toggled, box, [&settings, set](bool on) { (settings.*set)(on); });
}

template <typename Get, typename Set, typename Signal>
void spin(QSpinBox* box, AppSettings& settings, Get get, Set set, Signal changed)
{
    follow(settings, changed, box, [box, &settings, get] { box->setValue((settings.*get)()); });
    QObject::connect(box, &QSpinBox::valueChanged, box, [&settings, set](int v) { (settings.*set)(v); });
}

template <typename Get, typename Set, typename Signal>
void spin(QDoubleSpinBox* box, AppSettings& settings, Get get, Set set, Signal changed)
{
    follow(settings, changed, box, [box, &settings, get] { box->setValue((settings.*get)()); });
    QObject::connect(box, &QDoubleSpinBox::valueChanged, box, [&settings, set](double v) { (settings.*set)(v); });
}

template <typename Get, typename Set, typename Signal>
void line(QLineEdit* edit, AppSettings& settings, Get get, Set set, Signal changed)
{
    follow(settings, changed, edit, [edit, &settings, get] { setText(edit, (settings.*get)()); });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&settings, set](const QString& t) { (settings.*set)(t); });
}

// A combo box whose items carry their values as item data: `toData` turns the
// stored value into item data, `fromData` the chosen item's data back.
template <typename Get, typename Set, typename Signal, typename ToData, typename FromData>
void combo(QComboBox* box, AppSettings& settings, Get get, Set set, Signal changed, ToData toData, FromData fromData)
{
    follow(settings, changed, box, [box, &settings, get, toData] { selectData(box, toData((settings.*get)())); });
    QObject::connect(box, &QComboBox::activated, box, [box, &settings, set, fromData](int index) {
        (settings.*set)(fromData(box->itemData(index)));
    });
}

// A slider over a floating-point setting: the slider's integer range stands
// for `min`…`max`.
template <typename Get, typename Set, typename Signal>
void slider(QSlider* s, AppSettings& settings, Get get, Set set, Signal changed, double min, double max)
{
    const double steps = s->maximum() - s->minimum();
    const int low = s->minimum();
    follow(settings, changed, s, [s, &settings, get, min, max, steps, low] {
        const double v = ((settings.*get)() - min) / (max - min);
        s->setValue(low + int(std::lround(v * steps)));
    });
    QObject::connect(s, &QSlider::valueChanged, s, [&settings, set, min, max, steps, low](int v) {
        (settings.*set)(min + (v - low) / steps * (max - min));
    });
}

// The rows of a list that can change while the operator edits one of them
// (for example the extra input tracks). Rows are kept by id: reconciling
// with a new list of ids removes the rows whose id is gone, creates rows for
// new ids, puts the rows in the list's order and hands every kept row to
// `update`. A kept row is never rebuilt, so an editor inside it keeps its
// focus and cursor while the list changes around it.
class RowList {
public:
    // Rows go into `layout`, starting at `firstIndex`.
    explicit RowList(QBoxLayout* layout, int firstIndex = 0);

    void reconcile(const QStringList& ids, const std::function<QWidget*(const QString& id)>& make,
                   const std::function<void(QWidget* row, const QString& id)>& update = {});
    QWidget* row(const QString& id) const;
    QStringList ids() const { return order_; }

private:
    QBoxLayout* layout_;
    int firstIndex_;
    QStringList order_;
    QHash<QString, QPointer<QWidget>> rows_;
};

} // namespace SettingsBinding
