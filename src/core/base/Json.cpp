/*
 * Turns an ordered Value tree into JSON text and reads JSON back through Qt's parser. Output
 * starts at write, which recurses through writeValue and takes its text from writeString and
 * numberText. Input goes from parse to a Qt document, and a Reader then takes typed fields from
 * one object. Failures gather in the Reader's single ok_ flag, so a caller can read every field
 * first and check ok() once at the end. Copies of a Value share their array or member storage
 * until insert or append changes one of them.
 */
#include "base/Json.h"

#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Json {

Value::Value(const QStringList& list) : type_(Type::Array), array_(std::make_shared<std::vector<Value>>())
{
    array_->reserve(list.size());
    for (const QString& s : list)
        array_->emplace_back(s);
}

Value Value::object(std::initializer_list<Member> members)
{
    return object(std::vector<Member>(members));
}

// Keys are not compared here. If one occurs twice, find returns the first, toQt keeps the last and
// write puts out both; insert is the way to add a member that replaces an earlier one.
Value Value::object(std::vector<Member> members)
{
    Value v;
    v.type_ = Type::Object;
    v.object_ = std::make_shared<std::vector<Member>>(std::move(members));
    return v;
}

Value Value::array(std::vector<Value> items)
{
    Value v;
    v.type_ = Type::Array;
    v.array_ = std::make_shared<std::vector<Value>>(std::move(items));
    return v;
}

Value Value::fromQt(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return Value(v.toBool());
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Qt has one number type, so whole numbers are told apart by value: 3.0 becomes the
        // Integer 3, while 0.5 stays a Double.
        return isIntegral(d) ? Value(qint64(d)) : Value(d);
    }
    case QJsonValue::String:
        return Value(v.toString());
    case QJsonValue::Array: {
        std::vector<Value> items;
        for (const QJsonValue& item : v.toArray())
            items.push_back(fromQt(item));
        return array(std::move(items));
    }
    case QJsonValue::Object: {
        std::vector<Member> members;
        const QJsonObject o = v.toObject();
        // QJsonObject iterates in key order, so the members come out sorted and not in the order
        // of the source text.
        for (auto it = o.begin(); it != o.end(); ++it)
            members.emplace_back(it.key(), fromQt(it.value()));
        return object(std::move(members));
    }
    default:
        return Value();
    }
}

Value& Value::insert(const QString& key, Value v)
{
    if (type_ != Type::Object)
        return *this;
    // Copy on write: another Value may hold the same vector, so it is cloned before the change.
    // This also keeps v.insert(key, v) from making a cycle, because the by-value argument counts
    // as a second holder.
    if (object_.use_count() > 1)
        object_ = std::make_shared<std::vector<Member>>(*object_);
    for (Member& m : *object_) {
        if (m.first == key) {
            m.second = std::move(v);
            return *this;
        }
    }
    object_->emplace_back(key, std::move(v));
    return *this;
}

Value& Value::append(Value v)
{
    if (type_ != Type::Array)
        return *this;
    if (array_.use_count() > 1)
        array_ = std::make_shared<std::vector<Value>>(*array_);
    array_->push_back(std::move(v));
    return *this;
}

// The pointer leads into the shared member vector, so a later insert may leave it dangling or
// change what it points to. Values that are not objects have no vector and give nullptr.
const Value* Value::find(const QString& key) const
{
    if (!object_)
        return nullptr;
    for (const Member& m : *object_)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

QJsonValue Value::toQt() const
{
    switch (type_) {
    case Type::Null:
        return QJsonValue::Null;
    case Type::Bool:
        return bool_;
    case Type::Integer:
        return qint64(int_);
    case Type::Double:
        return std::isfinite(double_) ? QJsonValue(double_) : QJsonValue(QJsonValue::Null);
    case Type::String:
        return string_;
    case Type::Array: {
        QJsonArray a;
        for (const Value& v : *array_)
            a.append(v.toQt());
        return a;
    }
    case Type::Object: {
        // Insertion order ends here, since QJsonObject sorts its keys; write works on the Value
        // itself for that reason.
        QJsonObject o;
        for (const Member& m : *object_)
            o.insert(m.first, m.second.toQt());
        return o;
    }
    }
    return QJsonValue::Null;
}

bool isIntegral(double d)
{
    // The bound is 2^53, itself excluded. Below it a double holds each whole number exactly; from
    // there on neighbours merge, as 2^53 + 1 rounds to 2^53. The finite test and the bound also
    // keep the callers' casts to qint64 in range.
    return std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.007199254740992e15;
}

QByteArray numberText(double d)
{
    if (!std::isfinite(d))
        return QByteArrayLiteral("null");
    // Going through qint64 writes 100000000.0 as plain digits without an exponent, and -0.0 as
    // "0".
    if (isIntegral(d))
        return QByteArray::number(qint64(d));
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

// Copies stretches that need no escape in one append and breaks them only at a quote, a backslash
// or a control byte. For a"b the quote at i = 1 flushes "a", writes the escape and sets run to 2;
// the append after the loop adds "b". Bytes of multi-byte UTF-8 characters are 0x80 or above and
// pass unchanged.
static void writeString(QByteArray& out, const QString& s)
{
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    const char* data = utf8.constData();
    const qsizetype n = utf8.size();
    qsizetype run = 0;   // start of the pending run that needs no escaping
    for (qsizetype i = 0; i < n; ++i) {
        const auto u = static_cast<unsigned char>(data[i]);
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        out.append(data + run, i - run);
        run = i + 1;
        switch (u) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        }
        }
    }
    out.append(data + run, n - run);
    out += '"';
}

QByteArray quoted(const QString& s)
{
    QByteArray out;
    writeString(out, s);
    return out;
}

static void indent(QByteArray& out, int depth)
{
    out += '\n';
    out.append(QByteArray(depth * 2, ' '));
}

// Here depth is the level of the line that holds the opening bracket: children are indented one
// level deeper, and the closing bracket returns to depth. With Pretty, an array in a top-level
// object has its items at 4 spaces and its "]" at 2.
static void writeValue(QByteArray& out, const Value& v, Format format, bool sortKeys, int depth)
{
    const bool pretty = format == Format::Pretty;
    switch (v.type()) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Bool: out += v.toBool() ? "true" : "false"; break;
    case Value::Type::Integer: out += QByteArray::number(v.toInteger()); break;
    case Value::Type::Double: out += numberText(v.toDouble()); break;
    case Value::Type::String: writeString(out, v.toString()); break;
    case Value::Type::Array: {
        const auto& items = *v.items();
        out += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i)
                out += ',';
            if (pretty)
                indent(out, depth + 1);
            writeValue(out, items[i], format, sortKeys, depth + 1);
        }
        // Empty arrays, like empty objects below, stay on one line as a bare pair of brackets.
        if (pretty && !items.empty())
            indent(out, depth);
        out += ']';
        break;
    }
    case Value::Type::Object: {
        // Sorting pointers leaves the Value's own order untouched and copies no members. The
        // stable sort keeps equal keys in their given order.
        std::vector<const Value::Member*> members;
        for (const auto& m : *v.members())
            members.push_back(&m);
        if (sortKeys)
            std::stable_sort(members.begin(), members.end(),
                             [](auto* a, auto* b) { return a->first < b->first; });
        out += '{';
        for (size_t i = 0; i < members.size(); ++i) {
            if (i)
                out += ',';
            if (pretty)
                indent(out, depth + 1);
            writeString(out, members[i]->first);
            out += pretty ? " : " : ":";
            writeValue(out, members[i]->second, format, sortKeys, depth + 1);
        }
        if (pretty && !members.empty())
            indent(out, depth);
        out += '}';
        break;
    }
    }
}

QByteArray write(const Value& v, Format format, bool sortKeys)
{
    QByteArray out;
    writeValue(out, v, format, sortKeys, 0);
    return out;
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QUuid parseUuid(const QString& text)
{
    // QUuid::fromString also takes the 38-character form with braces; the length check rejects it.
    if (text.size() != 36)
        return {};
    return QUuid::fromString(text);
}

std::optional<QJsonDocument> parse(const QByteArray& bytes)
{
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

std::optional<QJsonObject> parseObject(const QByteArray& bytes)
{
    auto doc = parse(bytes);
    if (!doc || !doc->isObject())
        return std::nullopt;
    return doc->object();
}

std::optional<QJsonArray> parseArray(const QByteArray& bytes)
{
    auto doc = parse(bytes);
    if (!doc || !doc->isArray())
        return std::nullopt;
    return doc->array();
}

bool Reader::has(QStringView key) const
{
    const QJsonValue v = object_.value(key);
    return !v.isUndefined() && !v.isNull();
}

// A missing key reads as Undefined, so the one type comparison catches missing, null and wrongly
// typed values alike. The null value returned on failure makes the typed getters give an empty
// string, false, 0 or an empty container, which only ok() tells from real data.
QJsonValue Reader::required(QStringView key, QJsonValue::Type type)
{
    const QJsonValue v = object_.value(key);
    if (v.type() != type) {
        ok_ = false;
        return QJsonValue();
    }
    return v;
}

// An empty result means either absent, which is fine, or wrongly typed, which also clears ok_;
// callers tell the two apart through ok().
std::optional<QJsonValue> Reader::optional(QStringView key, QJsonValue::Type type)
{
    const QJsonValue v = object_.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (v.type() != type) {
        ok_ = false;
        return std::nullopt;
    }
    return v;
}

QString Reader::string(QStringView key) { return required(key, QJsonValue::String).toString(); }
bool Reader::boolean(QStringView key) { return required(key, QJsonValue::Bool).toBool(); }
double Reader::number(QStringView key) { return required(key, QJsonValue::Double).toDouble(); }
QJsonArray Reader::array(QStringView key) { return required(key, QJsonValue::Array).toArray(); }
QJsonObject Reader::object(QStringView key) { return required(key, QJsonValue::Object).toObject(); }

qint64 Reader::integer(QStringView key)
{
    const double d = number(key);
    // Tests the whole Reader, not just this key: after any earlier failure the result is 0 even if
    // this field is good. The other getters still return what they find.
    if (!ok_)
        return 0;
    // 2.0 is accepted as 2; 2.5, or a magnitude of 2^53 and above, fails the Reader.
    if (!isIntegral(d)) {
        ok_ = false;
        return 0;
    }
    return qint64(d);
}

std::optional<QString> Reader::optString(QStringView key)
{
    auto v = optional(key, QJsonValue::String);
    return v ? std::optional(v->toString()) : std::nullopt;
}

std::optional<bool> Reader::optBoolean(QStringView key)
{
    auto v = optional(key, QJsonValue::Bool);
    return v ? std::optional(v->toBool()) : std::nullopt;
}

std::optional<double> Reader::optNumber(QStringView key)
{
    auto v = optional(key, QJsonValue::Double);
    return v ? std::optional(v->toDouble()) : std::nullopt;
}

// Unlike integer(), this does not look at earlier failures: a valid number is returned even when
// ok_ is already false.
std::optional<qint64> Reader::optInteger(QStringView key)
{
    auto d = optNumber(key);
    if (!d)
        return std::nullopt;
    if (!isIntegral(*d)) {
        ok_ = false;
        return std::nullopt;
    }
    return qint64(*d);
}

std::optional<QJsonArray> Reader::optArray(QStringView key)
{
    auto v = optional(key, QJsonValue::Array);
    return v ? std::optional(v->toArray()) : std::nullopt;
}

std::optional<QJsonObject> Reader::optObject(QStringView key)
{
    auto v = optional(key, QJsonValue::Object);
    return v ? std::optional(v->toObject()) : std::nullopt;
}

} // namespace Json
