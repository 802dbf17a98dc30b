/*
 * Converts language identifiers between BCP 47 tags and ICU locale names to shorten them, take out
 * their language or find their display name. The public functions first pass the identifier
 * through toIcuLocale, where an empty result means it could not be read. Each then falls back in
 * its own way: minimalIdentifier returns its input, the other two return nothing.
 */
#include "translation/LocaleLanguage.h"

#include "base/Localized.h"

#include <QHash>

#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace {

QByteArray toIcuLocale(const QString& identifier)
{
    char buffer[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t parsed = 0;
    const QByteArray tag = identifier.toUtf8();
    uloc_forLanguageTag(tag.constData(), buffer, sizeof buffer, &parsed, &status);
    // ICU stops at the first malformed part and reports how far it got. A shorter count therefore
    // refuses the whole tag, where the valid beginning alone would pass for another language.
    if (U_FAILURE(status) || parsed != tag.size())
        return {};
    return QByteArray(buffer);
}

QString toLanguageTag(const char* icuLocale)
{
    char buffer[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_toLanguageTag(icuLocale, buffer, sizeof buffer, false, &status);
    if (U_FAILURE(status))
        return {};
    return QString::fromUtf8(buffer);
}

} // namespace

namespace LocaleLanguage {

// "pt-BR" becomes the locale "pt_BR", is minimised to "pt" and returns as the tag "pt". If a step
// fails, the identifier itself is the answer, and that is remembered too.
QString minimalIdentifier(const QString& identifier)
{
    // The same few identifiers come again with every sentence and target:
    // each thread keeps the answers it worked out (ICU's answers never change
    // while the process runs), a bounded number of them.
    thread_local QHash<QString, QString> known;
    if (const auto found = known.constFind(identifier); found != known.constEnd())
        return *found;
    QString minimal = identifier;
    if (const QByteArray locale = toIcuLocale(identifier); !locale.isEmpty()) {
        char buffer[ULOC_FULLNAME_CAPACITY] = {};
        UErrorCode status = U_ZERO_ERROR;
        uloc_minimizeSubtags(locale.constData(), buffer, sizeof buffer, &status);
        if (U_SUCCESS(status)) {
            const QString tag = toLanguageTag(buffer);
            // "und" is the tag for an undetermined language and would lose what the identifier
            // said.
            if (!tag.isEmpty() && tag != u"und")
                minimal = tag;
        }
    }
    // The whole table is dropped at 512 entries, so it never grows past that.
    if (known.size() >= 512)
        known.clear();
    known.insert(identifier, minimal);
    return minimal;
}

std::optional<QString> languageCode(const QString& identifier)
{
    const QByteArray locale = toIcuLocale(identifier);
    if (locale.isEmpty())
        return std::nullopt;
    char buffer[ULOC_LANG_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(locale.constData(), buffer, sizeof buffer, &status);
    // A tag such as "und-Latn" can be read but has no language, which leaves the buffer empty.
    if (U_FAILURE(status) || buffer[0] == 0)
        return std::nullopt;
    return QString::fromUtf8(buffer);
}

std::optional<QString> localizedName(const QString& identifier)
{
    const QByteArray locale = toIcuLocale(identifier);
    const QByteArray display = toIcuLocale(Localized::language());
    if (locale.isEmpty())
        return std::nullopt;
    UChar buffer[256] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayName(locale.constData(), display.constData(), buffer, 256, &status);
    // Without data ICU echoes the code back with a warning: that is no name.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0)
        return std::nullopt;
    const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
    // A name that only repeats the tag ("pt-BR") or the ICU form ("pt_BR") counts as no name.
    if (name.compare(identifier, Qt::CaseInsensitive) == 0 || name == QString::fromUtf8(locale))
        return std::nullopt;
    return name;
}

} // namespace LocaleLanguage
