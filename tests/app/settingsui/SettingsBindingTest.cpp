// The shared binding of settings controls: each control writes its setting,
// a change made elsewhere shows in the control without being written back,
// and a list of rows is kept in step without rebuilding the row being edited.

#include "settingsui/SettingsBinding.h"

#include "SettingsTestSupport.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace SettingsBinding;

// Members are built in this order and destroyed in reverse, so root and the controls parented to
// it go before the settings they are bound to. The reference s is fixed to the settings object
// that exists at construction; after a relaunch, read world.settings instead.
struct SettingsBindings : ::testing::Test {
    SettingsWorld world;
    AppSettings& s = *world.settings;
    QWidget root;
};

TEST_F(SettingsBindings, CheckBoxWritesItsSettingAndFollowsChangesWithoutEcho)
{
    // Set before binding, so the first check proves that binding alone brings the stored value
    // into the box.
    s.setCleanSpoken(true);
    auto* box = new QCheckBox(&root);
    check(box, s, &AppSettings::cleanSpoken, &AppSettings::setCleanSpoken, &AppSettings::cleanSpokenChanged);
    EXPECT_TRUE(box->isChecked());

    box->click();
    EXPECT_FALSE(s.cleanSpoken());
    // The value is read from world.settings afterwards, not through s, so it comes from the
    // relaunched settings and shows that the click was stored.
    world.relaunchSettings();
    EXPECT_FALSE(world.settings->cleanSpoken());   // stored at once
}

// Binds one control of each kind, then changes the settings directly. The controls must follow,
// and the signal count shows that following does not cause a second write.
TEST_F(SettingsBindings, ChangesMadeElsewhereReachEveryKindOfControlOnce)
{
    auto* box = new QCheckBox(&root);
    check(box, s, &AppSettings::cleanSpoken, &AppSettings::setCleanSpoken, &AppSettings::cleanSpokenChanged);
    auto* channel = new QSpinBox(&root);
    channel->setRange(0, 64);
    spin(channel, s, &AppSettings::inputChannel, &AppSettings::setInputChannel, &AppSettings::inputChannelChanged);
    auto* name = new QLineEdit(&root);
    line(name, s, &AppSettings::mainTrackName, &AppSettings::setMainTrackName, &AppSettings::mainTrackNameChanged);
    auto* device = new QComboBox(&root);
    // The default entry carries an invalid QVariant as its data, which stands for "no device
    // chosen".
    device->addItem(QStringLiteral("default"), QVariant());
    device->addItem(QStringLiteral("usb"), QStringLiteral("usb-1"));
    // The two converters must mirror each other: an empty optional becomes an invalid QVariant and
    // back, while "usb-1" becomes a string QVariant and back. Otherwise the default entry could
    // not be found or stored.
    combo(
        device, s, &AppSettings::inputDeviceUID, &AppSettings::setInputDeviceUID, &AppSettings::inputDeviceUIDChanged,
        [](const std::optional<QString>& uid) { return uid ? QVariant(*uid) : QVariant(); },
        [](const QVariant& v) { return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; });

    // Created after the bindings, so only the four setter calls below are counted. A control
    // writing its new value back through a signalling setter would push the count above 4.
    QSignalSpy changes(&s, &AppSettings::changed);
    s.setCleanSpoken(false);
    s.setInputChannel(3);
    s.setMainTrackName(QStringLiteral("主持人"));
    s.setInputDeviceUID(QStringLiteral("usb-1"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(channel->value(), 3);
    EXPECT_EQ(name->text(), QStringLiteral("主持人"));
    EXPECT_EQ(device->currentIndex(), 1);
    EXPECT_EQ(changes.count(), 4);   // nothing written back

    // An empty optional converts to an invalid QVariant, which matches the data of entry 0.
    s.setInputDeviceUID(std::nullopt);
    EXPECT_EQ(device->currentIndex(), 0);
}

// The opposite direction: key events go to the controls and the settings are read back after each.
TEST_F(SettingsBindings, ControlsWriteWhatTheOperatorChooses)
{
    auto* channel = new QSpinBox(&root);
    channel->setRange(0, 64);
    spin(channel, s, &AppSettings::inputChannel, &AppSettings::setInputChannel, &AppSettings::inputChannelChanged);
    auto* name = new QLineEdit(&root);
    line(name, s, &AppSettings::mainTrackName, &AppSettings::setMainTrackName, &AppSettings::mainTrackNameChanged);
    auto* device = new QComboBox(&root);
    device->addItem(QStringLiteral("default"), QVariant());
    device->addItem(QStringLiteral("usb"), QStringLiteral("usb-1"));
    combo(
        device, s, &AppSettings::inputDeviceUID, &AppSettings::setInputDeviceUID, &AppSettings::inputDeviceUIDChanged,
        [](const std::optional<QString>& uid) { return uid ? QVariant(*uid) : QVariant(); },
        [](const QVariant& v) { return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; });
    // Shown before the keys are sent, since a widget in a hidden window cannot take the keyboard
    // focus.
    root.show();

    channel->setFocus();
    // One step up from 0, the channel the settings start with, gives 1.
    QTest::keyClick(channel, Qt::Key_Up);
    EXPECT_EQ(s.inputChannel(), 1);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Ana"));
    EXPECT_EQ(s.mainTrackName(), QStringLiteral("Ana"));
    device->setFocus();
    // Moves from entry 0 to entry 1, whose data "usb-1" is what gets stored, not the visible text
    // "usb".
    QTest::keyClick(device, Qt::Key_Down);
    EXPECT_EQ(s.inputDeviceUID(), std::optional<QString>(QStringLiteral("usb-1")));
}

// The range 0.0 to 1.0 is spread over 100 steps, so 0.5 shows as 50. A value of 0.333 falls at
// 33.3 and shows as 33; writing that position back would turn the setting into 0.33.
TEST_F(SettingsBindings, ASliderShowsAValueBetweenItsStepsWithoutRoundingTheSetting)
{
    s.setVadSensitivity(0.5);
    auto* slider = new QSlider(Qt::Horizontal, &root);
    slider->setRange(0, 100);
    SettingsBinding::slider(slider, s, &AppSettings::vadSensitivity, &AppSettings::setVadSensitivity,
                            &AppSettings::vadSensitivityChanged, 0.0, 1.0);
    EXPECT_EQ(slider->value(), 50);

    s.setVadSensitivity(0.333);
    EXPECT_EQ(slider->value(), 33);
    EXPECT_DOUBLE_EQ(s.vadSensitivity(), 0.333);   // the slider's own step is not written back

    // Moving the slider itself does write: step 80 of 100 becomes 0.8.
    slider->setValue(80);
    EXPECT_DOUBLE_EQ(s.vadSensitivity(), 0.8);
}

// Each key stores the text, and the setting's change signal comes back to the field.
// QLineEdit::setText moves the cursor to the end, so the binding must leave a field alone when its
// text already matches.
TEST_F(SettingsBindings, TypingKeepsTheCursorWhenTheSameTextComesBack)
{
    auto* name = new QLineEdit(&root);
    line(name, s, &AppSettings::mainTrackName, &AppSettings::setMainTrackName, &AppSettings::mainTrackNameChanged);
    root.show();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Mara"));
    // Two steps left take the cursor from 4 to 2, so "x" lands between "Ma" and "ra" and leaves
    // the cursor at 3. Setting the text again would have moved it to 5.
    QTest::keyClick(name, Qt::Key_Left);
    QTest::keyClick(name, Qt::Key_Left);
    QTest::keyClicks(name, QStringLiteral("x"));
    EXPECT_EQ(s.mainTrackName(), QStringLiteral("Maxra"));
    EXPECT_EQ(name->cursorPosition(), 3);
}

// Runs two reconciles around an edit in progress. Rows are matched by id: a known id keeps its
// widget and gets update, a new id gets make, and an id no longer listed loses its row.
TEST_F(SettingsBindings, RowListKeepsRowsByIdAndNeverRebuildsTheOneBeingEdited)
{
    auto* layout = new QVBoxLayout(&root);
    layout->addWidget(new QWidget);   // a heading above the rows
    // Rows start at layout index 1, which leaves the heading at index 0 untouched.
    RowList rows(layout, 1);
    int made = 0;
    QStringList updated;
    const auto make = [&](const QString& id) {
        ++made;
        auto* edit = new QLineEdit(id);
        edit->setObjectName(id);
        return edit;
    };
    const auto update = [&](QWidget*, const QString& id) { updated << id; };

    rows.reconcile({QStringLiteral("a"), QStringLiteral("b")}, make, update);
    // The window has to be active, or hasFocus would be false for the edited row whatever the list
    // did.
    ASSERT_TRUE(SettingsTest::showActive(&root));
    auto* editing = qobject_cast<QLineEdit*>(rows.row(QStringLiteral("b")));
    editing->setFocus();
    QTest::keyClicks(editing, QStringLiteral("12"));
    ASSERT_TRUE(editing->hasFocus());

    // Another row comes first, one is removed: the edited row stays the same widget.
    rows.reconcile({QStringLiteral("c"), QStringLiteral("b")}, make, update);
    // Deletion of the dropped row may still be pending; until it is carried out, the search for
    // line edits at the end could find three instead of two.
    SettingsTest::flushDeletes();
    // Two rows from the first call plus "c" from the second. Only "b" was in both lists, so it
    // alone was passed to update; freshly made rows are not.
    EXPECT_EQ(made, 3);
    EXPECT_EQ(updated, QStringList{QStringLiteral("b")});
    EXPECT_EQ(rows.row(QStringLiteral("b")), editing);
    EXPECT_TRUE(editing->hasFocus());
    EXPECT_EQ(editing->text(), QStringLiteral("b12"));
    EXPECT_EQ(rows.row(QStringLiteral("a")), nullptr);
    EXPECT_EQ(layout->indexOf(rows.row(QStringLiteral("c"))), 1);
    EXPECT_EQ(layout->indexOf(editing), 2);
    EXPECT_EQ(root.findChildren<QLineEdit*>().size(), 2);
}

} // namespace
