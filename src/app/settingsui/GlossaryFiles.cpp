/*
 * Reads and writes glossary files as bytes and text, without interpreting their rows. Loading
 * checks the size, reads a bounded amount, and then tries one strict decoder after the other. Each
 * failure is returned as a value for the caller to show, and no state is kept between calls.
 */
#include "settingsui/GlossaryFiles.h"

#include "base/FileWrite.h"

#include <QFile>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace GlossaryFiles {

namespace {

// Holds no byte-order mark; templateBytes() puts it in front.
const char kTemplate[] =
    "# Mervane 术语表模板 / Glossary template\n"
    "# 第一行是表头：source 是术语（说话时会出现的写法）；其他列是各语言的固定译法，不填的语言自动翻译\n"
    "# source = term as spoken; other columns = fixed translations (leave empty to translate automatically)\n"
    "# 以 ! 开头的行是识别纠错：!错误写法 / 正确写法 （lines starting with ! are recognition fixes: !wrong / right）\n"
    "# 填好后保存为 CSV（UTF-8）：设置 › 术语与插件 › 从文件导入\n"
    "source,zh-Hans,en,ja,ko\n"
    "倒车入库,倒车入库,reverse parking,車庫入れ,후진 주차\n"
    "在留卡,在留卡,residence card,在留カード,재류 카드\n"
    "Mervane,Mervane,Mervane,Mervane,Mervane\n"
    "报价单,报价单,quotation,見積書,견적서\n"
    "!到车入库,倒车入库\n"
    "!梅梵,Mervane\n";

// Lets a unique_ptr close the converter on every way out of convert().
struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// The whole of `bytes` in the ICU converter `name`; nothing at the first
// byte sequence the converter does not accept.
std::optional<QString> convert(const char* name, const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // ICU substitutes a replacement character for invalid input by default. Stopping instead turns
    // bad input into a failure, which decode() needs to know that it must try the next encoding.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // An empty file is a valid empty text, not a failure.
    if (bytes.isEmpty())
        return QString();
    // Every byte gives at most one UTF-16 unit in both encodings, plus room
    // for a surrogate pair at the end.
    QString text(bytes.size() + 2, Qt::Uninitialized);
    // The sizes are narrowed to 32 bits; load() passes at most 16 MiB, which fits well.
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         bytes.constData(), int32_t(bytes.size()), &status);
    // ICU sets this warning when the output leaves no room for the closing zero. It does not count
    // as a failure, so it is tested by name.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    // Drops the unused room: a three-byte character gets a buffer of five units and is cut to the
    // one unit written.
    text.truncate(length);
    return text;
}

} // namespace

QByteArray templateBytes()
{
    return QByteArray("\xEF\xBB\xBF") + QByteArray(kTemplate);
}

std::optional<QString> decode(const QByteArray& bytes)
{
    // The order matters: UTF-8 is strict enough that Shift-JIS text seldom passes for it, while
    // many UTF-8 sequences are also acceptable Shift-JIS.
    if (auto utf8 = convert("UTF-8", bytes))
        return utf8;
    return convert("Shift_JIS", bytes);
}

Loaded load(const QString& path)
{
    Loaded loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.failure = Loaded::Failure::unreadable;
        loaded.error = file.errorString();
        return loaded;
    }
    // Spares the read when the size is already known to be too large.
    if (file.size() > maxImportBytes) {
        loaded.failure = Loaded::Failure::tooLarge;
        return loaded;
    }
    // A file that grows while it is read, or reports no size, is cut at
    // the bound plus one byte.
    const QByteArray bytes = file.read(maxImportBytes + 1);
    // A read that broke off must not be decoded as if it were the whole file.
    if (file.error() != QFileDevice::NoError) {
        loaded.failure = Loaded::Failure::unreadable;
        loaded.error = file.errorString();
        return loaded;
    }
    // The extra byte tells a full file from a longer one: 16777216 bytes pass, 16777217 do not.
    if (bytes.size() > maxImportBytes) {
        loaded.failure = Loaded::Failure::tooLarge;
        return loaded;
    }
    loaded.text = decode(bytes);
    if (!loaded.text)
        loaded.failure = Loaded::Failure::encoding;
    return loaded;
}

std::optional<QString> write(const QString& path, const QByteArray& bytes)
{
    // An empty description means success, which is turned round here into an absent error.
    const QString error = FileWrite::replace(path, bytes);
    if (error.isEmpty())
        return std::nullopt;
    return error;
}

QByteArray withByteOrderMark(const QString& text)
{
    // The mark is added without looking at the text, so one that already starts with a mark would
    // come out with two.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace GlossaryFiles
