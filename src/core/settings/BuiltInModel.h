#pragma once

#include <QString>
#include <QStringList>

// The built-in recognition model as published: its hub repository, the
// revision it is fetched at and its files. Read from the pin table compiled
// in from resources/model-pins.tsv, the same table scripts/fetch-model
// fetches and checks by, so that what the application names is what the run
// command fetches.
struct BuiltInModel {
    QString repository;   // "<owner>/<name>" on the hub
    QString revision;     // the hub revision of the pinned files
    QStringList files;    // file names, in the table's order

    // "https://huggingface.co/<repository>/resolve/<revision>/<file>" for each file.
    QStringList addresses() const;

    // The pinned model (kind "model" in the table).
    static const BuiltInModel& pinned();
};
