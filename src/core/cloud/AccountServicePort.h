#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// What the controller's cloud operations need of the account service. The
// account service implements it; tests use a fake. Main thread only; every
// callback is called on the main thread, later or at once.
class AccountServicePort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AccountServicePort() override = default;

    virtual bool isSignedIn() const = 0;
    // From start-up until the stores have answered whether someone is signed
    // in: neither signed in nor signed out, so nothing may be decided on it.
    virtual bool isRestoring() const { return false; }
    // The id of the signed-in user; none when nobody is signed in.
    virtual std::optional<QString> userID() const = 0;

    // A valid access token (refreshed when needed), or none.
    virtual void validAccessToken(std::function<void(const std::optional<QString>&)> done) = 0;
    // Drops the cached access token, so the next request fetches a fresh one.
    virtual void invalidateAccessToken() = 0;
    // Reads the user and the wallet again; never fails, `done` after it.
    virtual void refresh(std::function<void()> done) = 0;

    // The operator's custom gateway address, shared with the cloud corrector;
    // none or blank for the branded address.
    virtual void setOverrideBaseURL(const std::optional<QString>& url) = 0;
    // The base address requests go to; none when there is no usable one.
    virtual std::optional<QUrl> baseURL() const { return std::nullopt; }

    // Told after a sign-in by e-mail code and after a signed-in user was signed out.
    std::function<void()> onChange;

Q_SIGNALS:
    // After every assignment of the signed-in user (also with the same user).
    void userChanged();
    // The start-up restore has ended (signed in or not); follows its userChanged().
    void restored();
    // After the base address changed.
    void baseURLChanged();
};
