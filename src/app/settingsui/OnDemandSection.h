/*
 * Declares a settings group that creates its three check boxes in the constructor and hands them
 * out through plain getters.
 */
#pragma once

#include <QGroupBox>

class AppSettings;
class QCheckBox;

// "按需翻译": translating only watched languages, and the audience's requests.
class OnDemandSection : public QGroupBox {
    Q_OBJECT
public:
    explicit OnDemandSection(AppSettings& settings);

    QCheckBox* onDemand() const { return onDemand_; }
    QCheckBox* viewerRequests() const { return viewerRequests_; }
    QCheckBox* autoEnable() const { return autoEnable_; }

private:
    // Not deleted by hand: the layout makes them children of this group, and Qt destroys them with
    // it.
    QCheckBox* onDemand_;
    QCheckBox* viewerRequests_;
    QCheckBox* autoEnable_;
};
