/*
 * Gives each availability state a fixed lower-case word; a value outside the enumeration also
 * reads as "unsupported".
 */
#include "translation/TranslationBackend.h"

QString availabilityName(TranslationAvailability status)
{
    switch (status) {
    case TranslationAvailability::installed:
        return QStringLiteral("installed");
    case TranslationAvailability::supported:
        return QStringLiteral("supported");
    case TranslationAvailability::unsupported:
        break;
    }
    return QStringLiteral("unsupported");
}
