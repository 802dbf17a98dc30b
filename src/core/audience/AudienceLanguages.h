#pragma once

#include "audience/ViewerInterest.h"
#include "language/TargetLang.h"

#include <QHash>
#include <QList>
#include <QUuid>

// The languages one open event stream reads, worked out once when it opens,
// from "display", else "langs", else "want" (see ViewerInterest). Whatever a
// page sends, the result is small: a display id, or at most `maxLangs`
// catalogue languages.
struct StreamLanguages {
    // A stream names at most this many languages (the most a display shows);
    // further codes, and codes outside the catalogue, are not looked at.
    static constexpr int maxLangs = 8;

    enum class Source {
        None,     // names no language: every target counts as read
        Display,  // shows the languages of the display `display`
        List,     // reads `langs` ("langs" or "want")
    };
    Source source = Source::None;
    QUuid display;           // Display: null when the value is no id
    QList<TargetLang> langs; // List: in the order given, each once
    bool watcher = false;    // a watch page, or a view page embedded in one

    static StreamLanguages of(const ViewerInterest& interest);
    bool operator==(const StreamLanguages&) const = default;
};

// What the open event streams read, counted per language and per display:
// kept up to date by the audience server as streams come and go, and handed
// to its owner, whose work per report depends on the languages and displays
// there are, not on the number of streams or what they sent.
struct AudienceLanguages {
    struct Readers {
        int streams = 0;
        int watchers = 0; // of those, watch-page viewers
        bool operator==(const Readers&) const = default;
    };

    int streams = 0;                  // open streams in all
    int unstated = 0;                 // streams that name no language
    QHash<TargetLang, Readers> langs; // streams that name the language themselves
    QHash<QUuid, Readers> displays;   // streams that show a display's languages

    void add(const StreamLanguages& stream);
    void remove(const StreamLanguages& stream);
    bool isEmpty() const { return streams == 0; }
    bool operator==(const AudienceLanguages&) const = default;

    // The counts of these streams.
    static AudienceLanguages of(const QList<ViewerInterest>& interests);
};
