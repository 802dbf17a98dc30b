/*
 * Opens signed pack files with PackCodec::open and compares the outcome with the error kind or the
 * fields expected. A file is a JSON box whose payload and signature members are base64 text. The
 * tests damage one stage at a time: the box and its payload text, the signature text, the
 * signature itself, then the signed content. Each stage reports its own kind of error, so the
 * order of the checks is part of what is tested. The strict base64 reader and the error texts are
 * tested on their own at the end.
 */
#include "packs/PackCodec.h"
#include "brand/VendorKey.h"

#include "support/PackTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Kind = PackError::Kind;
using PackTestSupport::box;

// toBase64 uses the standard alphabet and keeps the '=' padding by default, which is the form
// decodeBase64 accepts.
QString b64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// GoogleTest builds a new fixture for each test, so nothing a test does to the key or the payload
// reaches another one.
class PackCodecTest : public testing::Test {
protected:
    TestPackKey key;
    // Trailing spaces (still valid JSON) make the base64 text end in padding.
    const QByteArray payload = [] {
        QByteArray bytes = PackTestSupport::packPayload(QStringLiteral("medicine"), QStringLiteral("医学"));
        // A length divisible by 3 encodes without any '='. At most one space is added: 300 bytes
        // would become 301, whose encoding ends in "==".
        while (bytes.size() % 3 == 0)
            bytes.append(' ');
        return bytes;
    }();

    // Verifies against this fixture's key, so a file signed by another TestPackKey has to come
    // back as badSignature.
    PackCodec::Opened open(const QByteArray& file) const { return PackCodec::open(file, key.publicKeyBase64()); }
    // Signs exactly the bytes Json::write returns, so whatever is wrong with the content is met
    // only after the signature has passed.
    QByteArray signedWith(const Json::Value& pack) const { return key.packFile(Json::write(pack)); }
};

TEST_F(PackCodecTest, OpensAPackSignedWithTheKeyAndReadsEveryField)
{
    Json::Value object = PackTestSupport::packObject(QStringLiteral("medicine"), QStringLiteral("医学"));
    // Unknown keys are put at three depths, here, in the preset and in a display. The pack must
    // still open, so readers have to skip what they don't know.
    object.insert("unknownKey", 7);
    object.insert("preset", Json::Value::object({
        {"sourceMode", "en"},
        {"targets", Json::Value::array({"zh-Hans", "ja"})},
        {"displays", Json::Value::array({Json::Value::object(
            {{"name", "Stage"}, {"langs", Json::Value::array({"en", "ko"})}, {"originalPosition", "side"},
             {"extra", true}})})},
        {"ignored", "x"},
    }));
    const auto opened = open(signedWith(object));
    // ASSERT leaves the test here on failure, before the empty pack would be dereferenced below.
    ASSERT_TRUE(opened.ok());
    const TermPack& pack = *opened.pack;
    EXPECT_EQ(pack.format, 1);
    EXPECT_EQ(pack.id, "medicine");
    EXPECT_EQ(pack.name, "医学");
    EXPECT_EQ(pack.industry, "Medicine");
    EXPECT_EQ(pack.version, "1.0");
    EXPECT_EQ(pack.author, "Test publisher");
    EXPECT_EQ(pack.description, "Terms of a test");
    ASSERT_EQ(pack.glossary.terms.size(), 1);
    EXPECT_EQ(pack.glossary.terms[0].source, "心电图");
    EXPECT_EQ(pack.glossary.terms[0].translations.value("en"), "ECG");
    ASSERT_EQ(pack.glossary.corrections.size(), 1);
    EXPECT_EQ(pack.glossary.corrections[0].wrong, "心店图");
    ASSERT_TRUE(pack.preset);
    ASSERT_TRUE(pack.preset->sourceMode);
    EXPECT_EQ(pack.preset->sourceMode->rawValue(), "en");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Comparing lists also checks that the order of the JSON array is kept.
    EXPECT_EQ(pack.preset->targets, (QList<TargetLang>{TargetLang::zhHans, TargetLang::ja}));
    ASSERT_EQ(pack.preset->displays.size(), 1);
    EXPECT_EQ(pack.preset->displays[0],
              (PackDisplay{QStringLiteral("Stage"), {TargetLang::en, TargetLang::ko}, QStringLiteral("side")}));
}

TEST_F(PackCodecTest, PresetIsOptionalAndSoIsItsSourceMode)
{
    EXPECT_FALSE(open(key.packFile(payload)).pack->preset);

    Json::Value withNull = PackTestSupport::packObject(QStringLiteral("p"));
    // An explicit JSON null has to read the same as a preset that is absent.
    withNull.insert("preset", nullptr);
    EXPECT_FALSE(open(signedWith(withNull)).pack->preset);

    Json::Value noMode = PackTestSupport::packObject(QStringLiteral("p"));
    // Empty lists still make a preset: the pack has one, and only its sourceMode stays unset.
    noMode.insert("preset", Json::Value::object({{"targets", Json::Value::array()},
                                                 {"displays", Json::Value::array()}}));
    const auto opened = open(signedWith(noMode));
    ASSERT_TRUE(opened.ok());
    ASSERT_TRUE(opened.pack->preset);
    EXPECT_FALSE(opened.pack->preset->sourceMode);
}

// Each damaged file and the error its first failing check gives.
TEST_F(PackCodecTest, DamagedFilesGiveTheErrorOfTheFirstFailingCheck)
{
    const QByteArray good = key.packFile(payload);
    const QString payloadText = b64(payload);
    const QString signatureText = b64(key.sign(payload));
    TestPackKey otherKey;

    // The row that strips the padding needs at least one '='. With none, chopped(0) would leave a
    // good file and the row would wrongly expect an error.
    ASSERT_TRUE(payloadText.endsWith(u'='));
    QByteArray changed = payload;
    // One letter inside a string value changes, so the JSON stays valid and only the signature can
    // tell. The word must be in the payload, as indexOf gives -1 otherwise.
    changed[changed.indexOf("Medicine")] = 'm';
    QByteArray reformatted = payload;
    // A space after the opening brace leaves the JSON's meaning unchanged. The row built from it
    // shows that the signature covers the bytes, not the parsed value.
    reformatted.insert(1, ' ');

    QString payloadWithBreak = payloadText;
    // Position 8 lies between two groups of four characters, so the groups themselves stay whole
    // and the line break is the only defect.
    payloadWithBreak.insert(8, u'\n');
    QString signatureWithBreak = signatureText;
    signatureWithBreak.insert(8, QStringLiteral("\r\n"));
    QString urlSafeSignature = signatureText;
    urlSafeSignature.replace(u'+', u'-').replace(u'/', u'_');
    // A signature with neither '+' nor '/' comes through the replacements unchanged. Overwriting
    // its first character then makes sure the row holds a character outside the standard alphabet.
    if (urlSafeSignature == signatureText)
        urlSafeSignature[0] = u'-';

    // Builds a valid box with one member changed. A null value means "leave this member out", not
    // "write a JSON null", so the members are then copied without it.
    auto withMember = [&](const char* member, const Json::Value& value) {
        Json::Value v = Json::Value::object({{"format", "ktpack-1"}, {"payload", payloadText},
                                             {"signature", signatureText}, {"extra", 1}});
        if (value.isNull()) {
            std::vector<Json::Value::Member> kept;
            for (const auto& m : *v.members())
                if (m.first != QLatin1String(member))
                    kept.push_back(m);
            return Json::write(Json::Value::object(kept));
        }
        v.insert(QLatin1String(member), value);
        return Json::write(v);
    };

    // Rows without an error must open. The empty signature over a malformed payload pins the
    // order: the signature text is judged before the payload is parsed. A signature cut by two
    // characters is no longer whole base64 and counts as unsigned, while ten readable bytes do
    // decode and fail as a bad signature.
    const struct {
        const char* name;
        QByteArray file;
        std::optional<Kind> error;
    } cases[] = {
        {"untouched, with an unknown box member", withMember("extra", 2), std::nullopt},
        {"truncated box", good.left(good.size() / 2), Kind::invalidFile},
        {"empty file", QByteArray(), Kind::invalidFile},
        {"a JSON array", "[]", Kind::invalidFile},
        {"other box format", box(payloadText, signatureText, QStringLiteral("ktpack-2")), Kind::invalidFile},
        {"box format in capitals", box(payloadText, signatureText, QStringLiteral("KTPACK-1")), Kind::invalidFile},
        {"no signature member", withMember("signature", nullptr), Kind::invalidFile},
        {"signature not a string", withMember("signature", 5), Kind::invalidFile},
        {"payload with a line break", box(payloadWithBreak, signatureText), Kind::invalidFile},
        {"payload without its padding", box(payloadText.chopped(payloadText.count(u'=')), signatureText),
         Kind::invalidFile},
        {"payload with too much padding", box(payloadText + QStringLiteral("===="), signatureText),
         Kind::invalidFile},
        {"empty signature", box(payloadText, QString()), Kind::unsignedPack},
        {"empty signature over a malformed payload", box(b64("not json"), QString()), Kind::unsignedPack},
        {"signature with a line break", box(payloadText, signatureWithBreak), Kind::unsignedPack},
        {"signature in the URL-safe alphabet", box(payloadText, urlSafeSignature), Kind::unsignedPack},
        {"signature with a padding error", box(payloadText, signatureText.chopped(2)), Kind::unsignedPack},
        {"signature by a foreign key", box(payloadText, b64(otherKey.sign(payload))), Kind::badSignature},
        {"signature of the wrong length", box(payloadText, b64("0123456789")), Kind::badSignature},
        {"payload changed by one byte", box(b64(changed), signatureText), Kind::badSignature},
        {"payload re-formatted without signing again", box(b64(reformatted), signatureText), Kind::badSignature},
        {"signed payload that is not JSON", key.packFile("{\"id\":"), Kind::invalidFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto opened = open(c.file);
        if (!c.error) {
            EXPECT_TRUE(opened.ok());
            continue;
        }
        EXPECT_FALSE(opened.ok());
        EXPECT_EQ(opened.error.kind, *c.error);
    }
}

TEST_F(PackCodecTest, ContentThatFailsAfterAGoodSignatureIsInvalidAndNewerFormatsAreRefused)
{
    // Starts from a valid pack and sets one member. The loop signs the result, so each row gets
    // past the signature and fails on its content.
    const auto with = [](const char* member, const Json::Value& value) {
        Json::Value v = PackTestSupport::packObject(QStringLiteral("p"));
        v.insert(QLatin1String(member), value);
        return v;
    };
    Json::Value noAuthor = Json::Value::object();
    const Json::Value full = PackTestSupport::packObject(QStringLiteral("p"));
    for (const auto& m : *full.members())
        if (m.first != u"author")
            noAuthor.insert(m.first, m.second);
    // Leaves displays empty, so a row using it can fail only on its targets or its mode.
    const auto preset = [](const Json::Value& targets, const Json::Value& mode) {
        return Json::Value::object({{"sourceMode", mode}, {"targets", targets}, {"displays", Json::Value::array()}});
    };

    // The error is a whole PackError, not just a kind, so the last row also checks that the
    // refused format number, 2, is carried along.
    const struct {
        const char* name;
        Json::Value pack;
        PackError error;
    } cases[] = {
        {"no author", noAuthor, Kind::invalidFile},
        {"format as text", with("format", "1"), Kind::invalidFile},
        {"fractional format", with("format", 1.5), Kind::invalidFile},
        {"glossary not an object", with("glossary", Json::Value::array()), Kind::invalidFile},
        {"glossary term without an id", with("glossary", Json::Value::object(
             {{"terms", Json::Value::array({Json::Value::object({{"source", "x"}, {"translations", Json::Value::object()}})})},
              {"corrections", Json::Value::array()}})), Kind::invalidFile},
        {"target outside the catalogue", with("preset", preset(Json::Value::array({"xx"}), nullptr)), Kind::invalidFile},
        {"unknown speaking mode", with("preset", preset(Json::Value::array(), "klingon")), Kind::invalidFile},
        {"display without langs", with("preset", Json::Value::object({{"targets", Json::Value::array()},
             {"displays", Json::Value::array({Json::Value::object({{"name", "d"}, {"originalPosition", "top"}})})}})),
         Kind::invalidFile},
        {"format 2", with("format", 2), PackError::unsupportedFormat(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto opened = open(signedWith(c.pack));
        EXPECT_FALSE(opened.ok());
        EXPECT_EQ(opened.error, c.error);
    }
    // Format 0 still opens, so refusing 2 is an upper limit and not a test for equality with 1.
    EXPECT_TRUE(open(signedWith(with("format", 0))).ok());
}

TEST_F(PackCodecTest, AChangedPayloadOfANewerFormatIsABadSignatureNotAFormatError)
{
    Json::Value newer = PackTestSupport::packObject(QStringLiteral("p"));
    newer.insert("format", 2);
    const QByteArray bytes = Json::write(newer);
    // The signature is made over the original bytes while the box carries the changed ones. Both
    // faults are present, and the signature must be reported first, since a format number in
    // unverified bytes means nothing.
    QByteArray changed = bytes;
    changed[changed.indexOf("Medicine")] = 'm';
    const auto opened = open(box(b64(changed), b64(key.sign(bytes))));
    EXPECT_EQ(opened.error.kind, Kind::badSignature);
}

TEST_F(PackCodecTest, AnUnusableVerificationKeyIsABadSignature)
{
    const QByteArray file = key.packFile(payload);
    // The file is good in each round, so the key alone decides. The 31 bytes are well-formed
    // base64, which shows that a key that decodes can still be refused.
    for (const QString& badKey : {QStringLiteral("not base64!"), QString(), b64(QByteArray(31, 'k')),
                                  QString::fromLatin1(VendorKey::publicKey)}) {
        SCOPED_TRACE(badKey.toStdString());
        EXPECT_EQ(PackCodec::open(file, badKey).error.kind, Kind::badSignature);
    }
}

TEST(PackCodecBase64, ReadsOnlyStrictStandardBase64)
{
    EXPECT_EQ(PackCodec::decodeBase64(u"TWFu"), QByteArray("Man"));
    EXPECT_EQ(PackCodec::decodeBase64(u"TWE="), QByteArray("Ma"));
    EXPECT_EQ(PackCodec::decodeBase64(u"TQ=="), QByteArray("M"));
    // Empty text is a success with no bytes, which is distinct from the empty optional that
    // malformed text gives.
    EXPECT_EQ(PackCodec::decodeBase64(u""), QByteArray(""));
    // The characters stand for 62, 63, 62, 63. Their 24 bits, 111110 111111 111110 111111, regroup
    // into the bytes fb ff bf.
    EXPECT_EQ(PackCodec::decodeBase64(u"+/+/"), QByteArray("\xfb\xff\xbf"));
    // These break the length, the place or amount of padding, or the alphabet. "TQ==TWFu" has a
    // valid length of 8 and fails only because text follows the padding.
    for (const char16_t* bad : {u"TQ", u"TQ=", u"TQ===", u"T===", u"TW=u", u"TW E", u"TWFu\n", u"-_-_", u"TQ==TWFu"})
        EXPECT_FALSE(PackCodec::decodeBase64(bad)) << QString::fromUtf16(bad).toStdString();
}

TEST(PackErrorText, NamesTheFormatNumber)
{
    // The texts are compared whole because PackStore passes errorDescription() on as its own error
    // text.
    EXPECT_EQ(PackError::unsupportedFormat(2).errorDescription(), "插件包格式版本 2 过新，请升级应用");
    EXPECT_EQ(PackError(Kind::invalidFile).errorDescription(), "不是有效的 Tavrino 插件包");
    EXPECT_EQ(PackError(Kind::unsignedPack).errorDescription(), "插件包未签名，只能导入官方插件包");
    EXPECT_EQ(PackError(Kind::badSignature).errorDescription(), "插件包签名校验失败，文件可能被修改或不是官方发布");
}

} // namespace
