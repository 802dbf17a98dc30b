#include "packs/TranslationPackTable.h"

#include "translation/LocaleLanguage.h"

#include <QRegularExpression>

namespace {

const QString english = QStringLiteral("en");

} // namespace

bool TranslationPackTable::sameLanguage(const QString& a, const QString& b)
{
    const auto codeA = LocaleLanguage::languageCode(a);
    return codeA && codeA == LocaleLanguage::languageCode(b);
}

const TranslationPackInfo* TranslationPackTable::find(const QString& id) const
{
    for (const TranslationPackInfo& info : packs)
        if (info.id == id)
            return &info;
    return nullptr;
}

const TranslationPackInfo* TranslationPackTable::direct(const QString& source, const QString& target) const
{
    for (const TranslationPackInfo& info : packs)
        if (sameLanguage(info.source, source) && sameLanguage(info.target, target))
            return &info;
    return nullptr;
}

QList<TranslationPackInfo> TranslationPackTable::route(const QString& source, const QString& target) const
{
    if (sameLanguage(source, target))
        return {};
    if (const TranslationPackInfo* one = direct(source, target))
        return {*one};
    if (sameLanguage(source, english) || sameLanguage(target, english))
        return {};
    const TranslationPackInfo* first = direct(source, english);
    const TranslationPackInfo* second = direct(english, target);
    if (!first || !second)
        return {};
    return {*first, *second};
}

SpeechPackManifest TranslationPackTable::manifest() const
{
    SpeechPackManifest m;
    m.version = 1;
    for (const TranslationPackInfo& info : packs)
        m.packs.append(info.pack);
    return m;
}

bool TranslationPackTable::isValidId(const QString& id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]{0,99}$"));
    return plain.match(id).hasMatch();
}

const QStringList& TranslationPackTable::fileNames()
{
    static const QStringList names = {
        QStringLiteral("encoder_model.onnx"), QStringLiteral("decoder_model.onnx"), QStringLiteral("source.spm"),
        QStringLiteral("target.spm"),         QStringLiteral("vocab.json"),         QStringLiteral("config.json"),
        QStringLiteral("decoder_with_past_model.onnx"), QStringLiteral("decoder_model_merged.onnx"),
    };
    return names;
}

const QStringList& TranslationPackTable::builtInFileNames()
{
    static const QStringList names = {
        QStringLiteral("encoder_model.onnx"), QStringLiteral("decoder_model_merged.onnx"),
        QStringLiteral("source.spm"),         QStringLiteral("target.spm"),
        QStringLiteral("vocab.json"),         QStringLiteral("config.json"),
    };
    return names;
}

const TranslationPackTable& TranslationPackTable::builtIn()
{
    static const TranslationPackTable table = [] {
        using namespace TranslationPackSources;
        const auto pack = [](const char* model, const char* source, const char* target, const char* token,
                             const PinnedFiles& pinned) {
            static const char* const paths[6] = {"onnx/encoder_model_quantized.onnx",
                                                 "onnx/decoder_model_merged_quantized.onnx",
                                                 "source.spm",
                                                 "target.spm",
                                                 "vocab.json",
                                                 "config.json"};
            TranslationPackInfo info;
            info.id = QString::fromLatin1(model);
            info.source = QString::fromLatin1(source);
            info.target = QString::fromLatin1(target);
            info.targetToken = QString::fromLatin1(token);
            info.pack.id = info.id;
            info.pack.version = 1;
            for (int i = 0; i < 6; ++i) {
                info.pack.files.append({builtInFileNames().at(i),
                                        QString::fromLatin1(hubBase) + info.id + QStringLiteral("/resolve/main/")
                                            + QString::fromLatin1(paths[i]),
                                        pinned.sizes[i], QString::fromLatin1(pinned.sha256[i])});
            }
            return info;
        };
        TranslationPackTable t;
        t.packs = {
            pack("opus-mt-zh-en", "zh-Hans", "en", "", unpinned),
            pack("opus-mt-en-zh", "en", "zh-Hans", ">>cmn_Hans<<", unpinned),
            pack("opus-mt-ja-en", "ja", "en", "", unpinned),
            pack("opus-mt-en-jap", "en", "ja", "", unpinned),
            pack("opus-mt-ko-en", "ko", "en", "", unpinned),
            pack("opus-mt-en-de", "en", "de", "", unpinned),
            pack("opus-mt-de-en", "de", "en", "", unpinned),
            pack("opus-mt-en-fr", "en", "fr", "", unpinned),
            pack("opus-mt-fr-en", "fr", "en", "", unpinned),
            pack("opus-mt-en-ru", "en", "ru", "", unpinned),
            pack("opus-mt-ru-en", "ru", "en", "", unpinned),
            pack("opus-mt-en-it", "en", "it", "", unpinned),
            pack("opus-mt-it-en", "it", "en", "", unpinned),
        };
        return t;
    }();
    return table;
}
