#pragma once

#include <QString>

// What the cloud corrector is configured with, handed to it whole.
struct CloudConfig {
    bool enabled = false;               // online mode
    bool signedIn = false;              // somebody is signed in to the account
    QString regionID = QStringLiteral("auto");
    QString customURL;                  // the operator's own gateway; blank for none
    bool cloudASR = false;              // sentence audio may be sent for cloud recognition

    bool operator==(const CloudConfig&) const = default;
};
