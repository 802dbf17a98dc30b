/*
 * Keeps one ExtraTrackRow per stored track and turns the rows' edits into changes of the stored
 * list. An edit copies the list, alters the copy and passes it to setExtraTracks();
 * extraTracksChanged then runs reconcile(), which brings the rows into line. Devices take another
 * route: setDevices() hands them to the present rows and keeps them for rows made later.
 */
#include "settingsui/ExtraTracksSection.h"

#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settingsui/ExtraTrackRow.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"

#include <QLabel>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A helper because rows_ needs the layout in the initialiser list, before the constructor body
// runs.
QVBoxLayout* makeLayout(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setSpacing(8);
    return layout;
}

} // namespace

ExtraTracksSection::ExtraTracksSection(SettingsContext& context)
    : QGroupBox(Localized::text("多路输入（多个声卡 / 多支话筒）")),
      context_(context),
      rows_(makeLayout(this), 0),
      add_(new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), Localized::text("添加一路输入")))
{
    // The cast relies on makeLayout() having installed a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(add_, 0, Qt::AlignLeft);
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "每路单独识别、单独选说话语言，字幕合并显示到同一组屏幕、OBS 和观众页，记录里标出是哪一路说的。一个多声道声卡（调音台）可以加多路，每路选不同的声道；也可以同时接多个 USB 声卡。每多一路会多用一些 CPU，人声增强只对上面的主输入生效。")));

    // No row is made here; it appears when the changed list comes back through reconcile().
    connect(add_, &QPushButton::clicked, this, [this] {
        QList<InputTrack> tracks = context_.settings.extraTracks();
        tracks.append(InputTrack());
        context_.settings.setExtraTracks(tracks);
    });
    connect(&context_.settings, &AppSettings::extraTracksChanged, this, &ExtraTracksSection::reconcile);
    reconcile();
}

void ExtraTracksSection::setDevices(const std::vector<AudioDevice>& devices)
{
    devices_ = devices;
    for (ExtraTrackRow* r : rows())
        r->setDevices(devices_);
}

// The key is toString() with braces, as in reconcile(); another form would find no row.
ExtraTrackRow* ExtraTracksSection::row(const QUuid& id) const
{
    return static_cast<ExtraTrackRow*>(rows_.row(id.toString()));
}

QList<ExtraTrackRow*> ExtraTracksSection::rows() const
{
    QList<ExtraTrackRow*> out;
    for (const QString& id : rows_.ids())
        out.append(static_cast<ExtraTrackRow*>(rows_.row(id)));
    return out;
}

void ExtraTracksSection::reconcile()
{
    const QList<InputTrack> tracks = context_.settings.extraTracks();
    QHash<QString, InputTrack> byId;
    QStringList ids;
    for (const InputTrack& t : tracks) {
        const QString key = t.id.toString();
        // The first track with an id wins: ids A, B, A give the rows A and B.
        if (byId.contains(key))
            continue;
        byId.insert(key, t);
        ids.append(key);
    }
    // Both callbacks capture the local map by reference, so they may run only during this call.
    rows_.reconcile(
        ids,
        [&](const QString& key) -> QWidget* {
            auto* r = new ExtraTrackRow(
                context_, byId.value(key),
                [this](const QUuid& id, const std::function<void(InputTrack&)>& change) { write(id, change); },
                [this](const QUuid& id) { remove(id); });
            // A new row knows just the default input, so it needs the current devices at once.
            r->setDevices(devices_);
            return r;
        },
        [&](QWidget* r, const QString& key) { static_cast<ExtraTrackRow*>(r)->setTrack(byId.value(key)); });
}

void ExtraTracksSection::write(const QUuid& id, const std::function<void(InputTrack&)>& change)
{
    QList<InputTrack> tracks = context_.settings.extraTracks();
    for (InputTrack& t : tracks) {
        if (t.id == id) {
            change(t);
            // Stored only after a match, so an edit from a row whose track is gone changes
            // nothing.
            context_.settings.setExtraTracks(tracks);
            return;
        }
    }
}

void ExtraTracksSection::remove(const QUuid& id)
{
    // After the button's own click has been handled.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // Read when the queued call runs, so edits made since the click are kept. Storing the
            // list at once could make reconcile() drop the row whose button is still sending its
            // signal.
            QList<InputTrack> tracks = context_.settings.extraTracks();
            tracks.removeIf([&](const InputTrack& t) { return t.id == id; });
            context_.settings.setExtraTracks(tracks);
        },
        Qt::QueuedConnection);
}
