#pragma once

#include "audio/AudioDevice.h"
#include "settings/InputTrack.h"
#include "settingsui/SettingsBinding.h"

#include <QGroupBox>

#include <functional>
#include <vector>

class ExtraTrackRow;
class QPushButton;
struct SettingsContext;

// "多路输入": one block per extra input track, kept by the track's id, so a
// block being edited is never rebuilt while the list changes; "添加一路输入"
// appends a track. Every edit writes the whole list at once.
class ExtraTracksSection : public QGroupBox {
    Q_OBJECT
public:
    explicit ExtraTracksSection(SettingsContext& context);

    void setDevices(const std::vector<AudioDevice>& devices);
    ExtraTrackRow* row(const QUuid& id) const;
    QList<ExtraTrackRow*> rows() const;
    QPushButton* addButton() const { return add_; }

private:
    void reconcile();
    // Changes the stored track with this id; nothing when it is gone.
    void write(const QUuid& id, const std::function<void(InputTrack&)>& change);
    void remove(const QUuid& id);

    SettingsContext& context_;
    std::vector<AudioDevice> devices_;
    SettingsBinding::RowList rows_;
    QPushButton* add_;
};
