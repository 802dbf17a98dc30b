#pragma once

// The large private glossary of the glossary benchmarks: Chinese terms with
// English and Japanese texts (their sound keys are made from the Chinese),
// and a correction for every tenth term.

#include "text/Glossary.h"

inline Glossary bigGlossary(int terms)
{
    Glossary g;
    for (int i = 0; i < terms; ++i)
        g.terms.append(GlossaryTerm(QStringLiteral("术语%1号").arg(i),
                                    {{QStringLiteral("en"), QStringLiteral("Term number %1").arg(i)},
                                     {QStringLiteral("ja"), QStringLiteral("用語%1番").arg(i)}}));
    for (int i = 0; i < terms / 10; ++i)
        g.corrections.append(Correction(QStringLiteral("错%1").arg(i), QStringLiteral("对%1").arg(i)));
    return g;
}
