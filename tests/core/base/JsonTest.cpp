/*
 * Pins down the exact bytes the Json writer produces and what its parsers and its strict Reader
 * accept. Values are built in memory, written in compact or pretty form and, in one test, parsed
 * back. Failure shows as an empty result from the parsers, a null id from parseUuid and a false
 * ok() from the Reader.
 */
#include "base/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Json, WriterKeepsKeyOrderAndFormatsNumbers)
{
    Json::Value v = Json::Value::object({
        {"z", 1},
        {"a", 0.5},
        {"m", 2.0},
        {"big", 1e300},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"inf", std::numeric_limits<double>::infinity()},
        {"s", "引号\"\\/\n\x01"},
        {"list", Json::Value(QStringList{"x", "y"})},
        {"nested", Json::Value::object({{"b", true}, {"a", nullptr}})},
    });
    EXPECT_EQ(Json::write(v),
              QByteArray(R"({"z":1,"a":0.5,"m":2,"big":1e+300,"nan":null,"inf":null,)"
                         R"("s":"引号\"\\/\n\u0001","list":["x","y"],"nested":{"b":true,"a":null}})"));
    // The last argument sorts the keys: b goes in first, a comes out first. The condition also
    // checks that the conversion to Qt keeps members, as an empty object would write something
    // else.
    EXPECT_EQ(Json::write(v.toQt().toObject().isEmpty() ? Json::Value() : Json::Value::object({{"b", 1}, {"a", 2}}),
                          Json::Format::Compact, true),
              QByteArray(R"({"a":2,"b":1})"));
}

TEST(Json, PrettyOutputParsesBack)
{
    Json::Value v = Json::Value::object({{"b", Json::Value::array({1, 2})}, {"a", Json::Value::object()}});
    const QByteArray pretty = Json::write(v, Json::Format::Pretty, true);
    EXPECT_EQ(pretty, QByteArray("{\n  \"a\" : {},\n  \"b\" : [\n    1,\n    2\n  ]\n}"));
    auto parsed = Json::parseObject(pretty);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value("b").toArray().size(), 2);
}

TEST(Json, InsertReplacesInPlaceWithoutTouchingCopies)
{
    Json::Value a = Json::Value::object({{"x", 1}, {"y", 2}});
    Json::Value b = a;
    // Replacing x keeps it in first place, while the new key z goes to the end.
    b.insert("x", 9).insert("z", 3);
    EXPECT_EQ(Json::write(a), QByteArray(R"({"x":1,"y":2})"));
    EXPECT_EQ(Json::write(b), QByteArray(R"({"x":9,"y":2,"z":3})"));
}

TEST(Json, StrictReaderFailsWholeValue)
{
    struct Case {
        const char* json;
        bool ok;
    };
    const Case cases[] = {
        {R"({"s":"a","n":1,"i":2,"b":true})", true},
        {R"({"s":"a","n":1,"i":2.5,"b":true})", false},   // fractional integer
        {R"({"s":"a","n":1,"i":2})", false},              // missing required
        {R"({"s":null,"n":1,"i":2,"b":true})", false},    // null counts as absent
        {R"({"s":1,"n":1,"i":2,"b":true})", false},       // wrong type
        {R"({"s":"a","n":"1","i":2,"b":true})", false},
        {R"({"s":"a","n":1,"i":2,"b":true,"o":null})", true},   // optional null = absent
        {R"({"s":"a","n":1,"i":2,"b":true,"o":"x"})", false},   // optional wrong type
    };
    for (const Case& c : cases) {
        auto o = Json::parseObject(c.json);
        ASSERT_TRUE(o) << c.json;
        Json::Reader r(*o);
        r.string(u"s");
        r.number(u"n");
        r.integer(u"i");
        r.boolean(u"b");
        // No case holds a valid "o", so the result is empty for absent, null and wrong type alike.
        // Only ok(), read after the last field, tells the wrong type apart.
        EXPECT_FALSE(r.optInteger(u"o").has_value());
        EXPECT_EQ(r.ok(), c.ok) << c.json;
    }
}

TEST(Json, ParseRejectsGarbage)
{
    // The whole input must be one object, so text after the closing brace fails it, as does an
    // array at the top.
    EXPECT_FALSE(Json::parseObject("{\"a\":1} trailing"));
    EXPECT_FALSE(Json::parseObject("[1]"));
    EXPECT_FALSE(Json::parseObject(""));
    EXPECT_FALSE(Json::parseObject("\xff\xfe{"));
    EXPECT_TRUE(Json::parseArray("[1,2]"));
}

TEST(Json, UuidTextIsUpperCaseAndRoundTrips)
{
    const QUuid id = QUuid::fromString(QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
    EXPECT_EQ(Json::uuidText(id), QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    EXPECT_EQ(Json::parseUuid(Json::uuidText(id)), id);
    EXPECT_TRUE(Json::parseUuid(QStringLiteral("not-a-uuid")).isNull());
    // QUuid's own parser takes the form in braces, but parseUuid does not.
    EXPECT_TRUE(Json::parseUuid(QStringLiteral("{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}")).isNull());
}
