#pragma once

#include "text/Glossary.h"
#include "text/GlossaryIndex.h"
#include "text/PhoneticCorrector.h"

#include <QList>

// Everything derived from the effective glossary, built in one go and replaced
// whole: readers holding the previous state keep a consistent one.
struct GlossaryState {
    QList<GlossaryTerm> terms;          // the terms in force (the panel's term list)
    QList<Correction> corrections;      // fixed replacements of recognised text
    PhoneticCorrector phonetic;         // sound-alike corrector of the terms' spellings
    GlossaryIndex termIndex;            // the terms relevant to a sentence
};
