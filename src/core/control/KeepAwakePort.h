#pragma once

#include <QString>

// Keeps the computer and its displays from sleeping for idleness while held.
// The application implements it with a logind inhibitor; tests use a fake.
class KeepAwakePort {
public:
    virtual ~KeepAwakePort() = default;
    // Begins holding, with a reason the system may show.
    virtual void hold(const QString& reason) = 0;
    // Ends what hold() began.
    virtual void release() = 0;
};
