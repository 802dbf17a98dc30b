/*
 * Holds the built-in list of translation packs and works out which of them serve a language pair.
 * Routing compares languages by their code alone, tries a single pack first and then joins two at
 * English. The built-in table is assembled once, on first use, by a helper that combines a model
 * name, a revision and the pinned sizes and digests into download entries. Those entries depend on
 * several parallel lists keeping the same order. The lookups return pointers into the pack list,
 * while routes and manifests are copies.
 */
#include "packs/TranslationPackTable.h"

#include "translation/LocaleLanguage.h"

#include <QRegularExpression>

namespace {

// The language at which route() joins two packs. It is compared through sameLanguage(), so "en-US"
// counts as English too.
const QString english = QStringLiteral("en");

} // namespace

// Regions and scripts are ignored, so "pt" matches "pt-BR", and "zh-Hant" is served by a pack
// listed for "zh-Hans".
bool TranslationPackTable::sameLanguage(const QString& a, const QString& b)
{
    const auto codeA = LocaleLanguage::languageCode(a);
    // The test of codeA matters because two empty optionals compare equal: without it, two
    // identifiers that yield no code would pass as the same language.
    return codeA && codeA == LocaleLanguage::languageCode(b);
}

// Searches in table order, so the first entry wins if an id occurs twice. The pointer leads into
// packs and is valid only until that list is changed or destroyed; null means the id is unknown.
const TranslationPackInfo* TranslationPackTable::find(const QString& id) const
{
    for (const TranslationPackInfo& info : packs)
        if (info.id == id)
            return &info;
    return nullptr;
}

const TranslationPackInfo* TranslationPackTable::direct(const QString& source, const QString& target) const
{
    // Direction counts: opus-mt-ko-en serves ko to en but not en to ko. If several packs fit, the
    // earliest in the table is taken.
    for (const TranslationPackInfo& info : packs)
        if (sameLanguage(info.source, source) && sameLanguage(info.target, target))
            return &info;
    return nullptr;
}

QList<TranslationPackInfo> TranslationPackTable::route(const QString& source, const QString& target) const
{
    // Variants of one language need no pack by this measure, so "en-US" to "en-GB" gives an empty
    // route, just like a pair that cannot be served.
    if (sameLanguage(source, target))
        return {};
    // A pack made for the pair wins over the detour, which would run two models one after the
    // other.
    if (const TranslationPackInfo* one = direct(source, target))
        return {*one};
    // With English at one end, joining at English would call for a pack from English to English.
    // In the built-in table en to ko ends here, since it has only the opposite direction.
    if (sameLanguage(source, english) || sameLanguage(target, english))
        return {};
    // For ja to de this finds opus-mt-ja-en and opus-mt-en-de. For ja to ko the second search
    // returns null, and half a route is of no use, so the result is empty.
    const TranslationPackInfo* first = direct(source, english);
    const TranslationPackInfo* second = direct(english, target);
    if (!first || !second)
        return {};
    // The order is the running order: the English text from the first pack is the input of the
    // second. The entries are copied, so the route does not depend on the table staying alive.
    return {*first, *second};
}

// Passes on only the pack part of each entry, in table order. Languages and target tokens stay
// behind, so whoever needs them has to look the id up in the table again.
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
    // One leading character plus up to 99 more gives the limit of 100, and an empty id fails.
    // Neither class contains a slash or backslash, and a leading dot is refused, so "a/b" and ".."
    // do not match.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]{0,99}$"));
    return plain.match(id).hasMatch();
}

// Must remain a superset of builtInFileNames(), because the pack store uses this list to decide
// which file names it accepts. Order has no meaning here.
const QStringList& TranslationPackTable::fileNames()
{
    static const QStringList names = {
        QStringLiteral("encoder_model.onnx"), QStringLiteral("decoder_model.onnx"), QStringLiteral("source.spm"),
        QStringLiteral("target.spm"),         QStringLiteral("vocab.json"),         QStringLiteral("config.json"),
        QStringLiteral("decoder_with_past_model.onnx"), QStringLiteral("decoder_model_merged.onnx"),
    };
    return names;
}

// Order has meaning here: position i belongs to entry i of the remote paths, the sizes and the
// digests. The list must also keep pinnedFileCount entries, as builtIn() indexes it up to that
// count.
const QStringList& TranslationPackTable::builtInFileNames()
{
    static const QStringList names = {
        QStringLiteral("encoder_model.onnx"), QStringLiteral("decoder_model_merged.onnx"),
        QStringLiteral("source.spm"),         QStringLiteral("vocab.json"),
        QStringLiteral("config.json"),
    };
    return names;
}

const TranslationPackTable& TranslationPackTable::builtIn()
{
    // The lambda runs once, when the function is first called; later calls return the same object.
    static const TranslationPackTable table = [] {
        using namespace TranslationPackSources;
        const auto pack = [](const char* model, const char* source, const char* target, const char* token,
                             const char* revision, const PinnedFiles& pinned) {
            // Remote paths in the order of builtInFileNames(). At index 1, for example,
            // onnx/decoder_model_merged_quantized.onnx is fetched, stored as
            // decoder_model_merged.onnx and checked against sizes[1] and sha256[1].
            static const char* const paths[pinnedFileCount] = {"onnx/encoder_model_quantized.onnx",
                                                               "onnx/decoder_model_merged_quantized.onnx",
                                                               "source.spm", "vocab.json", "config.json"};
            TranslationPackInfo info;
            // The id is also the repository name in the download address, so renaming a pack here
            // changes where its files come from.
            info.id = QString::fromLatin1(model);
            info.source = QString::fromLatin1(source);
            info.target = QString::fromLatin1(target);
            info.targetToken = QString::fromLatin1(token);
            // The pack store drops entries whose two ids differ.
            info.pack.id = info.id;
            info.pack.version = 1;
            for (int i = 0; i < pinnedFileCount; ++i) {
                // The address names a fixed revision, which keeps the content in step with the
                // pinned sizes and digests; a new revision needs all of them updated together.
                // Unpinned packs get their five entries as well, but with size 0, which the
                // store's pin check turns down.
                info.pack.files.append({builtInFileNames().at(i),
                                        QString::fromLatin1(hubBase) + info.id + QStringLiteral("/resolve/")
                                            + QString::fromLatin1(revision) + u'/' + QString::fromLatin1(paths[i]),
                                        pinned.sizes[i], QString::fromLatin1(pinned.sha256[i])});
            }
            return info;
        };
        TranslationPackTable t;
        // Each pack has English on one side, so any pair of two other languages takes two packs. A
        // language needs both directions to be usable as source and as target: Korean has only ko
        // to en and can therefore only be a source. The five files of the first pack add up to
        // 115'666'518 bytes.
        t.packs = {
            pack("opus-mt-zh-en", "zh-Hans", "en", "", "39d480d52a9ea3065a1f117adfe4dbc55de10e6f",
                 PinnedFiles{{52'899'742, 60'212'804, 804'677, 1'747'906, 1'389},
                 {"84d5e171b626bc8b6b220d022ac58696e9528c25deeacca62b5cbf4364547a99",
                  "c6b7f04ff1ba0fbd1bf6852599b4c0cad6fe512d57cd887f44ef36cf705424cb",
                  "e27a3a1b539f4959ec72ea60e453f49156289f95d4e6000b29332efc45616203",
                  "08a119a1defd522fa047cb5e3bfe3e89633e96caa38ced0dc9cee7ef1021a011",
                  "293d318fce41dbf04114eac45037bb88a32d7c4ee21011a75e24a8b98ca45ad1"}}),
            pack("opus-mt-en-zh", "en", "zh-Hans", ">>cmn_Hans<<", "046f55aec303cdee3e0318604406d4df20f1e8ea",
                 PinnedFiles{{52'899'742, 60'212'804, 806'435, 1'747'795, 1'503},
                 {"d3b7912bf6a9bd27e4c074c2df91d4ff3d5b4bc5f7f6c8d7cc9c805c98fbafee",
                  "023be4f841f4c47cd65fffcbaa81c0d99d7f7e0138f7ba0e03fa220a4e688aff",
                  "5775ddc9e3ff2fae91554da56468ad35ff56edaba870fea74447bc7234bfdaa8",
                  "22c957348eed495ee925afc40a36da3e387c8a34a734c8486967c2dca271613e",
                  "4727d1229a04f95bf6f39abf949d8080615433d99d6ebd85f81c09edd247d5fa"}}),
            pack("opus-mt-ja-en", "ja", "en", "", "1a906cfaaf7c8f4193f67f5885c082aa6dbd9d16",
                 PinnedFiles{{50'705'822, 58'001'744, 781'853, 1'622'775, 1'376},
                 {"345262b16bcdda1468b0f3380c112b7ce79f731176b4b1d21f6edd5b2ae0d25c",
                  "b304d0014e4e1575437b6af95467b6cb54405d923732d8359113bd6dbbee93c0",
                  "d0b5c3b10b5959f056ff2c86e2f2356129242ff1fc72d3a4a34d6a8c0eee4e57",
                  "a1667b43d021e09c76f385101bd473f20b5691a12cdca7dda43e4a8daff20021",
                  "d35476f1d3858883feec67e5a63ddc387452a70fda9c8e26db99c71aa2ad6a34"}}),
            pack("opus-mt-en-jap", "en", "ja", "", "9d418190be3aa945eae5bab1bd96bc5e349ad784",
                 unpinned),
            pack("opus-mt-ko-en", "ko", "en", "", "d9fa1ac6008242100fecb4fff9b0a5917a1be81f",
                 unpinned),
            pack("opus-mt-en-de", "en", "de", "", "1ca130c44c4c5441ef16d48aae521a424ab644f7",
                 PinnedFiles{{49'366'942, 56'652'404, 768'489, 1'389'436, 1'411},
                 {"15834b45fabd2dfb8c6c029b3ca3e7289aeefd90ece798ce42bcf548d1bd3b8d",
                  "8b46a825964cdd182fe47cc780f0fb87d357eae1f47cf20aa63c1c09be5b510c",
                  "678f2a1177d8389f67b66299762dcc4fc567e89b07e212ba91b0c56daecf47ce",
                  "d5acea957b265a78554999144459c5e391e0df525864edc8287bc090290baa44",
                  "517955ebf66cd6523f9982851dd41771b74fb2d9c00b4933ba2922ac7a63336f"}}),
            pack("opus-mt-de-en", "de", "en", "", "399dfd68706739fffd503f876093e455ae268a06",
                 PinnedFiles{{49'366'942, 56'652'404, 796'845, 1'389'436, 1'376},
                 {"4cedda8f8c89b72a42b3c6cd1e7a27f2de24457093e3bf80cb3e46829641fcd8",
                  "4712800584b2d77c2f9e620bf29523e2b20b62f65ade5011ee01780e2b0ea5d3",
                  "bbd1f495eea99c8e21ae086d9146e0fa7b096c3dfdd9ba07ab8b631889df5c9b",
                  "d5acea957b265a78554999144459c5e391e0df525864edc8287bc090290baa44",
                  "6754743ec4754957d8552dad869d1314f3af6626b67446ec4cebe5e2fbaa0fc4"}}),
            pack("opus-mt-en-fr", "en", "fr", "", "28726206f80896b90035bd99cccd5cc1e151f916",
                 PinnedFiles{{50'090'398, 57'381'512, 778'395, 1'458'196, 1'411},
                 {"0a81bdba62f53223740a8c6c6f58e716eba8ea1f92dfa569caf27ed5e3b6a0f7",
                  "333b244bce16023df04541c8cf9fd60aec9b0569da393c4b831d561897b0bda8",
                  "173e9f493a668fe396d599e28d414a201193094e6ffd7a4678e5aab0f6d3d838",
                  "f2ba9c69ae20f96b8bd821239a9152be422394f980350b77907cffc183db5f2d",
                  "b522b73fcc86f77981349c1df2a2e041eed0dbcbea4acf2635019cf21d51ffc0"}}),
            pack("opus-mt-fr-en", "fr", "en", "", "6b166a182780e118c997879d0ad5be4b53671644",
                 PinnedFiles{{50'090'398, 57'381'512, 802'397, 1'458'196, 1'411},
                 {"e727cb26ac6bf816394c49671af69c9ae5798868fed1e40849872415dffc1772",
                  "73bc7ac8e29c42e6f212ebcc29a2991d3646a04aabb642c0036aa54b40e4e1a9",
                  "78d0e717c77053f1c4b856d8661d9cb87c64f083a35418c087b9146300e4f585",
                  "f2ba9c69ae20f96b8bd821239a9152be422394f980350b77907cffc183db5f2d",
                  "6c2851f154d7b88c7767e4fdcf8a5694a36a456bfa6cbcde1b13fdbade3b56f6"}}),
            pack("opus-mt-en-ru", "en", "ru", "", "e050376e960175e8ddc5cff85025dc8436cddd68",
                 PinnedFiles{{51'628'446, 58'931'576, 802'781, 2'726'796, 1'376},
                 {"97f28d8295d231b7da721ded06fa8c034787df2122cd8f85b904abdc4d15bd53",
                  "7efefcd793a5663bc204224a92a123524f3dfe2ffad59e5f73d6734d1b11ad04",
                  "16bebef1389a0b8ab452772c4e35b9e605e5713f8ac7baa71ca701394eaa086d",
                  "5cf0d95d930d8d3e783c9e2f46a72f08b43a18060dab4ddefbcb66a733efedcb",
                  "db16bf0ea7bac239273214c3b9ab44577884227371a9a25e0191b7baf8d6f167"}}),
            pack("opus-mt-ru-en", "ru", "en", "", "afe8c6c738ec81b6d033fd8f44f9678a639a7c67",
                 PinnedFiles{{51'628'446, 58'931'576, 1'080'169, 2'726'796, 1'376},
                 {"c10df0466540534bb70c4402d539c349b8bfa9968184cad89f51408cf13e7eb7",
                  "25e7ff97b201bce64ab9c39749761d657b70b8602bcbc1ce01c67f713e90ffdf",
                  "745998e51ba5b058e38b7ac7765c25c43ed5c1c39cc92b27163b9b2e323c9d7c",
                  "5cf0d95d930d8d3e783c9e2f46a72f08b43a18060dab4ddefbcb66a733efedcb",
                  "60dc7d0906dbe42a1d740cdd7e84ce1534685b81fbe16005a0301adac69086ce"}}),
            pack("opus-mt-en-it", "en", "it", "", "075406e3c8c2c30634d4a1bd8f00c21d9e162011",
                 PinnedFiles{{60'597'150, 67'970'348, 789'468, 2'511'647, 1'376},
                 {"b51c5110c7ba356ef01ee400d427afe162e657de1d7a2e9a40deedd811b49e6f",
                  "f9db146ed7665ea7d437dc4df564e3af5df923366de4d52aaf2c4b4e3e4ae4f1",
                  "2efff2c37e51842c2817a6770280979b5dd803cebbe2928e576d42a888f89537",
                  "40c98ffc0013f2f09ed9127418131738ad9c2de4d8f7f52d52532332bb2bf78c",
                  "1cf40ab3aa16e8b6ea7c9766981de1da705a161564c0d5ad187c1e62e5c8ee85"}}),
            pack("opus-mt-it-en", "it", "en", "", "fd0b89b9c052adc1f2f64152f555aa17353728be",
                 PinnedFiles{{60'773'278, 68'147'852, 813'709, 2'530'593, 1'376},
                 {"a025d2d85c90da23880116b67175e43e71921d8d2bf446b9f1eacdc86015aa4c",
                  "aebc2789cd2ef8062fbda020bac90b61e68458ba98a4c43cea63c1d2310ba2b8",
                  "1bd307e2756991d470e4b40172147f7889b46a323b1a9a2150e66274825b1f21",
                  "08e5b03ab20b2b9b85d41aed1b36dce2650afcb6e96274a06b7869b2e06884d5",
                  "4b82a23b7a91b213a934db70d0a33712a739fdd7c5686b02d89642d7dcfc7ac4"}}),
        };
        return t;
    }();
    // The shared table is handed out as const; the pack store takes its table by value and filters
    // that copy, so this one stays complete.
    return table;
}
