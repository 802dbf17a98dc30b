#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// JSON as this application reads and writes it.
//
// Reading is strict: a required key that is missing (or null), a value of the
// wrong type, or a fractional number where an integer is expected fails the
// whole value (`Reader::ok()` turns false and stays false). Optional keys
// treat null as absent but still fail on a wrong type.
//
// Writing keeps keys in the order they were added (QJsonObject would sort
// them), writes integral numbers without a fraction, numbers otherwise in
// their shortest round-trip form, and never writes a non-finite number
// (it becomes null).
namespace Json {

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Array, Object };
    using Member = std::pair<QString, Value>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : type_(Type::Bool), bool_(b) {}
    Value(int i) : type_(Type::Integer), int_(i) {}
    Value(unsigned int i) : type_(Type::Integer), int_(i) {}
    Value(long i) : type_(Type::Integer), int_(i) {}
    Value(long long i) : type_(Type::Integer), int_(i) {}
    Value(double d) : type_(Type::Double), double_(d) {}
    Value(const QString& s) : type_(Type::String), string_(s) {}
    Value(QStringView s) : type_(Type::String), string_(s.toString()) {}
    Value(const char* utf8) : type_(Type::String), string_(QString::fromUtf8(utf8)) {}
    Value(const QStringList& list);

    // An ordered object: members keep the order given.
    static Value object(std::initializer_list<Member> members = {});
    static Value object(std::vector<Member> members);
    static Value array(std::vector<Value> items = {});
    static Value fromQt(const QJsonValue& v);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Appending to an object or array value (no effect on other types).
    Value& insert(const QString& key, Value v);   // object: replaces an existing key in place
    Value& append(Value v);                        // array

    const std::vector<Member>* members() const { return object_.get(); }
    const std::vector<Value>* items() const { return array_.get(); }
    const Value* find(const QString& key) const;
    QJsonValue toQt() const;

    bool toBool() const { return bool_; }
    qint64 toInteger() const { return type_ == Type::Double ? qint64(double_) : int_; }
    double toDouble() const { return type_ == Type::Integer ? double(int_) : double_; }
    const QString& toString() const { return string_; }

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    qint64 int_ = 0;
    double double_ = 0;
    QString string_;
    std::shared_ptr<std::vector<Value>> array_;
    std::shared_ptr<std::vector<Member>> object_;
};

enum class Format { Compact, Pretty };

// Serialises a value. `sortKeys` orders every object's keys by their UTF-16
// code units (the order platform encoders use for "sorted keys").
QByteArray write(const Value& v, Format format = Format::Compact, bool sortKeys = false);

// Number text as the writer produces it ("1", "0.5", "1e+300"); non-finite → "null".
QByteArray numberText(double d);

// The JSON string literal of a text, quotes included.
QByteArray quoted(const QString& s);

// Upper-case UUID text without braces ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
QString uuidText(const QUuid& id);
// Parses UUID text in either case, without braces; null UUID when it is not one.
QUuid parseUuid(const QString& text);

// Parses a whole document; nullopt on any syntax error or trailing garbage.
std::optional<QJsonDocument> parse(const QByteArray& bytes);
std::optional<QJsonObject> parseObject(const QByteArray& bytes);
std::optional<QJsonArray> parseArray(const QByteArray& bytes);

// Strict field access on one JSON object; see the namespace comment.
class Reader {
public:
    explicit Reader(const QJsonObject& object) : object_(object) {}

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    bool has(QStringView key) const;   // present and not null
    const QJsonObject& object() const { return object_; }

    QString string(QStringView key);
    bool boolean(QStringView key);
    double number(QStringView key);
    qint64 integer(QStringView key);
    QJsonArray array(QStringView key);
    QJsonObject object(QStringView key);

    std::optional<QString> optString(QStringView key);
    std::optional<bool> optBoolean(QStringView key);
    std::optional<double> optNumber(QStringView key);
    std::optional<qint64> optInteger(QStringView key);
    std::optional<QJsonArray> optArray(QStringView key);
    std::optional<QJsonObject> optObject(QStringView key);

private:
    QJsonValue required(QStringView key, QJsonValue::Type type);
    std::optional<QJsonValue> optional(QStringView key, QJsonValue::Type type);

    QJsonObject object_;
    bool ok_ = true;
};

// True when `d` is a whole number that a 64-bit integer holds exactly.
bool isIntegral(double d);

} // namespace Json
