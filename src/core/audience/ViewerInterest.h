#pragma once

#include <QMap>
#include <QString>

// The request of one open event stream: those of the keys "display", "langs",
// "want", "page" and "viewer" that its "/events" query carried, with their
// decoded values ("" for a key without a value).
using ViewerInterest = QMap<QString, QString>;
