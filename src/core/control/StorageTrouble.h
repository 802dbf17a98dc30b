#pragma once

#include <QObject>
#include <QString>

class AccountService;
class AppSettings;

// The one line that tells the operator the stores are in trouble: the
// keychain cannot be read or written now (the sign-in and the secrets are
// kept as they were), the settings file cannot be written, or it was damaged
// at launch and kept aside, or could not be moved aside and so is not written
// at all (said for the whole run); that nothing is saved while the copy a
// save must keep first (or a settings link that leads nowhere) cannot be kept,
// and why; a settings link that led nowhere or looped, kept aside for a plain
// file; the stored settings that could not be read and fell back to their
// defaults, with where their values are kept (the settings file until one of
// them is replaced, then the copy made before, or nowhere when the file had
// gone); and the settings written twice in the file, with that copy.
// It reads the stores' own state, so it goes away as soon as the trouble
// ends. Main thread only.
class StorageTrouble : public QObject {
    Q_OBJECT
public:
    explicit StorageTrouble(AppSettings& settings, QObject* parent = nullptr);

    // Also listens to the account service's failed keychain writes.
    void watch(AccountService& account);

    // Empty while all is well.
    QString text() const { return text_; }
    bool keychainTrouble() const;
    bool settingsTrouble() const;

Q_SIGNALS:
    void changed();

private:
    void update();

    AppSettings& settings_;
    QString text_;
};
