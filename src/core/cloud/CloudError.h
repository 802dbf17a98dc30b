#pragma once

#include "cloud/CloudUsage.h"

#include <QString>

#include <optional>

// Why a call to the correction service failed. It carries no user text of its
// own beyond what the service or the transport said; the corrector turns it
// into its status lines.
struct CloudError {
    enum class Kind {
        unauthorized,   // the credential was refused; `message` from the service
        quota,          // the online time is used up; `usage` when sent
        asrQuota,       // the recognition allowance is used up; `usage` when sent
        network,        // no reply; `message` is a readable reason
        server,         // any other failure status; `status` and `message`
    };

    Kind kind = Kind::network;
    QString message;
    std::optional<CloudUsage> usage;
    int status = 0;

    bool operator==(const CloudError&) const = default;

    static CloudError unauthorized(const QString& message) { return {Kind::unauthorized, message, {}, 0}; }
    static CloudError quota(std::optional<CloudUsage> usage) { return {Kind::quota, {}, std::move(usage), 0}; }
    static CloudError asrQuota(std::optional<CloudUsage> usage) { return {Kind::asrQuota, {}, std::move(usage), 0}; }
    static CloudError network(const QString& message) { return {Kind::network, message, {}, 0}; }
    static CloudError server(int status, const QString& message) { return {Kind::server, message, {}, status}; }
};

// The outcome of one call: a value, a CloudError, a success reply whose body
// did not decode (not a CloudError: the corrector does not retry it), or a
// cancel (not a failure at all).
template <typename T>
struct CloudResult {
    std::optional<T> value;
    std::optional<CloudError> error;
    QString decodeError;        // set when a success reply did not decode
    bool cancelled = false;

    bool ok() const { return value.has_value(); }
};
