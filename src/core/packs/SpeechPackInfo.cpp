/*
 * Lists the model files each engine needs and turns a download fraction into its short progress
 * text.
 */
#include "packs/SpeechPackInfo.h"

#include <cmath>
#include <cstdio>

const QStringList& SpeechPackInfo::engineFiles(Engine engine)
{
    static const QStringList dolphin{QStringLiteral("model.int8.onnx"), QStringLiteral("tokens.txt")};
    static const QStringList parakeet{QStringLiteral("encoder.int8.onnx"), QStringLiteral("decoder.int8.onnx"),
                                      QStringLiteral("joiner.int8.onnx"), QStringLiteral("tokens.txt")};
    return engine == Engine::parakeet ? parakeet : dolphin;
}

QString downloadPercent(double fraction)
{
    // Comparisons with NaN are false, so the negated test catches NaN here, before the integer
    // conversion below.
    if (!(fraction < 1.0))
        return QStringLiteral("100%");
    const double p = std::max(fraction, 0.0) * 100.0;
    if (p < 10.0) {
        // printf rounding, independent of the locale's decimal separator.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1f", p);
        QString text = QString::fromLatin1(buffer);
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        return text + QLatin1Char('%');
    }
    // Truncating instead of rounding keeps 0.999 at "99%", so "100%" appears only from 1 on.
    return QString::number(qint64(std::trunc(p))) + QLatin1Char('%');
}
