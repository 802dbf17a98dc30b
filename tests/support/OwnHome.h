#pragma once

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// While it lives, this process and every program it starts (they inherit the
// environment) have a home of their own: HOME and the base folders a desktop
// program writes to (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME,
// XDG_STATE_HOME, XDG_RUNTIME_DIR) point into a temporary folder, removed with
// it. Nothing the tests do reaches the home or the runtime folder of whoever
// runs them: not Qt's file-dialog history, not the application's data, not a
// session bus's, sound server's or browser's files.
class OwnHome {
public:
    OwnHome();

    // False when the folders could not be made; the environment is then as it was.
    bool isValid() const { return valid_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool valid_ = false;
};

} // namespace TestSupport
