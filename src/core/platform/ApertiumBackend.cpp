#include "platform/ApertiumBackend.h"

#include "translation/LocaleLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>

#include <deque>

namespace {

// Catalogue language → apertium's codes for it, preferred first (three-letter
// codes of current pairs, then the two-letter codes of older ones).
struct LanguageRow {
    const char* language;
    QStringList codes;
};

const QList<LanguageRow>& languageTable()
{
    static const QList<LanguageRow> table = {
        {"zh-Hans", {"zho", "cmn", "zh"}},
        {"zh-Hant", {"zho_Hant", "zh_TW"}},
        {"en", {"eng", "en"}},
        {"ja", {"jpn", "ja"}},
        {"ko", {"kor", "ko"}},
        {"fr", {"fra", "fr"}},
        {"de", {"deu", "de"}},
        {"es", {"spa", "es"}},
        {"pt-BR", {"por_BR", "por", "pt_BR", "pt"}},
        {"it", {"ita", "it"}},
        {"nl", {"nld", "nl"}},
        {"ru", {"rus", "ru"}},
        {"uk", {"ukr", "uk"}},
        {"pl", {"pol", "pl"}},
        {"tr", {"tur", "tr"}},
        {"ar", {"ara", "ar"}},
        {"hi", {"hin", "hi"}},
        {"th", {"tha", "th"}},
        {"vi", {"vie", "vi"}},
        {"id", {"ind", "id"}},
        {"ms", {"zlm", "msa", "ms"}},
        {"da", {"dan", "da"}},
        {"sv", {"swe", "sv"}},
        {"nb", {"nob", "nor", "nb", "no"}},
        {"fi", {"fin", "fi"}},
        {"cs", {"ces", "cs"}},
        {"sk", {"slk", "sk"}},
        {"el", {"ell", "el"}},
        {"hu", {"hun", "hu"}},
        {"ro", {"ron", "ro"}},
        {"bg", {"bul", "bg"}},
        {"hr", {"hbs_HR", "hbs", "hrv", "hr"}},
        {"sl", {"slv", "sl"}},
        {"et", {"est", "et"}},
        {"lv", {"lav", "lv"}},
        {"lt", {"lit", "lt"}},
        {"mt", {"mlt", "mt"}},
        {"he", {"heb", "he"}},
        {"fa", {"fas", "fa"}},
        {"ur", {"urd", "ur"}},
        {"kk", {"kaz", "kk"}},
        {"uz", {"uzb", "uz"}},
        {"az", {"aze", "az"}},
    };
    return table;
}

// Debian packages of pairs between catalogue languages; each serves both
// directions.
struct PackageRow {
    const char* package;
    const char* a;
    const char* b;
};

const QList<PackageRow>& packageTable()
{
    static const QList<PackageRow> table = {
        {"apertium-eng-spa", "en", "es"},
        {"apertium-fr-es", "fr", "es"},
        {"apertium-es-pt", "es", "pt-BR"},
        {"apertium-spa-ita", "es", "it"},
        {"apertium-es-ro", "es", "ro"},
        {"apertium-dan-nor", "da", "nb"},
        {"apertium-swe-dan", "sv", "da"},
        {"apertium-swe-nor", "sv", "nb"},
        {"apertium-hbs-eng", "hr", "en"},
        {"apertium-hbs-slv", "hr", "sl"},
        {"apertium-ind-zlm", "id", "ms"},
        {"apertium-rus-ukr", "ru", "uk"},
        {"apertium-urd-hin", "ur", "hi"},
    };
    return table;
}

// The table row of a language: the identifier itself, else its minimal
// identifier, else its language code ("pt" finds "pt-BR").
const LanguageRow* rowFor(const QString& language)
{
    const QString minimal = LocaleLanguage::minimalIdentifier(language);
    const QString code = LocaleLanguage::languageCode(language).value_or(QString());
    for (const QString& key : {language, minimal, code}) {
        if (key.isEmpty())
            continue;
        for (const LanguageRow& row : languageTable()) {
            if (key == QLatin1String(row.language))
                return &row;
        }
    }
    if (code.isEmpty())
        return nullptr;
    for (const LanguageRow& row : languageTable()) {
        if (LocaleLanguage::languageCode(QLatin1String(row.language)) == code)
            return &row;
    }
    return nullptr;
}

// Splits one stage of a mode file into words: single- and double-quoted
// parts, backslash escapes; any other shell syntax makes it unreadable.
std::optional<QStringList> splitWords(const QString& stage)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < stage.size(); ++i) {
        const QChar c = stage[i];
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == u'\'') {
            const qsizetype end = stage.indexOf(u'\'', i + 1);
            if (end < 0)
                return std::nullopt;
            word += stage.mid(i + 1, end - i - 1);
            inWord = true;
            i = end;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            for (; j < stage.size() && stage[j] != u'"'; ++j) {
                if (stage[j] == u'\\' && j + 1 < stage.size())
                    ++j;
                if (stage[j] == u'$' || stage[j] == u'`')
                    return std::nullopt;
                word += stage[j];
            }
            if (j >= stage.size())
                return std::nullopt;
            inWord = true;
            i = j;
        } else if (c == u'\\' && i + 1 < stage.size()) {
            word += stage[++i];
            inWord = true;
        } else if (QStringLiteral(";&<>`(){}*?").contains(c)) {
            return std::nullopt;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

} // namespace

// --- Ending processes --------------------------------------------------------

// Ends the processes of closed pipelines without waiting for them: each is
// asked to terminate, killed if it is still there after a grace period, and
// deleted once its end has been seen. Whatever is still running when the
// backend goes is killed outright.
class ApertiumBackend::ProcessReaper : public QObject {
public:
    static constexpr int graceMs = 1000;

    // Takes `process` over; it must no longer be connected to anyone else.
    void end(QProcess* process)
    {
        process->setParent(this);
        if (process->state() == QProcess::NotRunning) {
            process->deleteLater();
            return;
        }
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                process->deleteLater();
        });
        process->closeWriteChannel();
        process->terminate();
        QTimer::singleShot(graceMs, process, [process] {
            if (process->state() != QProcess::NotRunning)
                process->kill();
        });
    }

    ~ProcessReaper() override { killAll(this); }

    // Kills every process below `owner` and reaps it (a killed process ends
    // at once; the wait is bounded all the same).
    static void killAll(QObject* owner)
    {
        for (QProcess* process : owner->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
            process->disconnect();
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(1000);
            }
        }
    }
};

// --- Pipeline ----------------------------------------------------------------

class ApertiumBackend::Pipeline : public QObject {
public:
    using Done = std::function<void(TranslationOutcome)>;

    Pipeline(QList<QStringList> stages, ProcessReaper* reaper)
        : stages_(std::move(stages))
        , reaper_(reaper)
    {
    }

    ~Pipeline() override { stop(QStringLiteral("翻译进程已关闭")); }

    bool busy() const { return !pending_.empty(); }
    bool isRunning() const { return running(); }
    // Milliseconds since the last text went in or came out.
    qint64 idleMs() const { return lastUse_.isValid() ? lastUse_.elapsed() : 0; }
    void close() { stop(QStringLiteral("翻译进程已关闭")); }
    // Closes for good: later texts fail at once (the backend is gone).
    void shutDown()
    {
        closed_ = true;
        close();
    }

    // The text waits in the pipeline while its processes are still starting:
    // nothing here waits for a process.
    void submit(const QString& text, Done done)
    {
        if (closed_) {
            deliverLater(std::move(done), TranslationOutcome::failure(QStringLiteral("翻译进程已关闭")));
            return;
        }
        pending_.push_back(std::move(done));
        lastUse_.start();
        if (!running()) {
            start();
            if (!running())
                return;   // a stage could not start at all: the text has failed
        }
        // The trailing blank lets the analyser finish the last word before the
        // flush (it otherwise holds a final full stop back for more input).
        QByteArray input = escape(text);
        input.append(' ');
        input.append('\0');
        processes_.first()->write(input);
    }

private:
    bool running() const { return !processes_.isEmpty(); }

    // Starts every stage without waiting for any of them: what is written
    // before a stage runs is kept until it does, and a stage that cannot start
    // ends the pipeline (failing its texts) when that is reported.
    void start()
    {
        // Some stages (lt-proc -b) buffer their output even with -z; stdbuf
        // makes every stage write through so each sentence comes out at its NUL.
        static const QString stdbuf = QStandardPaths::findExecutable(QStringLiteral("stdbuf"));
        for (const QStringList& stage : stages_) {
            auto* process = new QProcess(this);
            if (stdbuf.isEmpty()) {
                process->setProgram(stage.first());
                process->setArguments(stage.mid(1));
            } else {
                process->setProgram(stdbuf);
                process->setArguments(QStringList{QStringLiteral("-o0")} + stage);
            }
            process->setStandardErrorFile(QProcess::nullDevice());
            if (!processes_.isEmpty())
                processes_.last()->setStandardOutputProcess(process);
            processes_.append(process);
        }
        for (QProcess* process : std::as_const(processes_)) {
            connect(process, &QProcess::finished, this, [this] { stop(QStringLiteral("翻译进程意外结束")); });
            connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart)
                    stop(QStringLiteral("无法启动 ") + process->program());
                else if (error == QProcess::Crashed)
                    stop(QStringLiteral("翻译进程意外结束"));
            });
        }
        connect(processes_.last(), &QProcess::readyReadStandardOutput, this, [this] { readOutput(); });
        // A stage that fails at once is reported from inside start(), which
        // ends the pipeline: the remaining stages are not started then.
        const QList<QProcess*> processes = processes_;
        for (QProcess* process : processes) {
            if (!processes_.contains(process))
                break;
            process->start(QIODevice::ReadWrite);
        }
    }

    void readOutput()
    {
        if (processes_.isEmpty())
            return;
        buffer_.append(processes_.last()->readAllStandardOutput());
        qsizetype end;
        while ((end = buffer_.indexOf('\0')) >= 0) {
            const QByteArray chunk = buffer_.left(end);
            buffer_.remove(0, end + 1);
            if (pending_.empty())
                continue;   // a flush nobody waits for
            Done done = std::move(pending_.front());
            pending_.pop_front();
            lastUse_.start();
            done(TranslationOutcome::success(unescape(chunk)));
        }
    }

    // Ends every stage without waiting for it and fails whatever was in flight.
    void stop(const QString& reason)
    {
        const QList<QProcess*> processes = processes_;
        processes_.clear();
        buffer_.clear();
        for (QProcess* process : processes) {
            process->disconnect(this);
            if (reaper_) {
                reaper_->end(process);
            } else {
                process->kill();
                process->deleteLater();
            }
        }
        std::deque<Done> failed;
        failed.swap(pending_);
        for (Done& done : failed)
            deliverLater(std::move(done), TranslationOutcome::failure(reason));
    }

    static void deliverLater(Done done, TranslationOutcome outcome)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done = std::move(done), outcome] { done(outcome); }, Qt::QueuedConnection);
    }

    QList<QStringList> stages_;
    QPointer<ProcessReaper> reaper_;
    QList<QProcess*> processes_;
    std::deque<Done> pending_;
    QByteArray buffer_;
    QElapsedTimer lastUse_;
    bool closed_ = false;
};

namespace {

class ApertiumSession final : public TranslationSession {
public:
    ApertiumSession(std::shared_ptr<ApertiumBackend::Pipeline> pipeline, QString unavailable)
        : pipeline_(std::move(pipeline))
        , unavailable_(std::move(unavailable))
    {
    }

    void translate(const QString& text, std::function<void(TranslationOutcome)> done) override;

private:
    std::shared_ptr<ApertiumBackend::Pipeline> pipeline_;
    QString unavailable_;
};

} // namespace

void ApertiumSession::translate(const QString& text, std::function<void(TranslationOutcome)> done)
{
    if (!pipeline_) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [done = std::move(done), error = unavailable_] { done(TranslationOutcome::failure(error)); },
            Qt::QueuedConnection);
        return;
    }
    pipeline_->submit(text, std::move(done));
}

// --- Backend -----------------------------------------------------------------

ApertiumBackend::ApertiumBackend(QString modesDir, QObject* parent)
    : QObject(parent)
    , modesDir_(std::move(modesDir))
    , sweep_(new QTimer(this))
    , reaper_(new ProcessReaper)
{
    reaper_->setParent(this);
    sweep_->setInterval(60'000);
    connect(sweep_, &QTimer::timeout, this, [this] { closeIdle(300'000); });
    sweep_->start();
}

void ApertiumBackend::closeIdle(qint64 idleMs)
{
    for (auto it = pipelines_.begin(); it != pipelines_.end();) {
        const std::shared_ptr<Pipeline>& pipeline = *it;
        if (pipeline.use_count() == 1 && !pipeline->busy() && pipeline->idleMs() >= idleMs) {
            pipeline->close();
            it = pipelines_.erase(it);
        } else {
            ++it;
        }
    }
}

int ApertiumBackend::runningPipelines() const
{
    int count = 0;
    for (const auto& pipeline : pipelines_)
        count += pipeline->isRunning() ? 1 : 0;
    return count;
}

ApertiumBackend::~ApertiumBackend()
{
    // Sessions may outlive the backend; their pipelines close for good, and
    // every process still running or ending is killed before this returns.
    for (const auto& pipeline : std::as_const(pipelines_))
        pipeline->shutDown();
    pipelines_.clear();
    delete reaper_;
}

QStringList ApertiumBackend::apertiumCodes(const QString& language)
{
    const LanguageRow* row = rowFor(language);
    return row ? row->codes : QStringList();
}

std::optional<QString> ApertiumBackend::installedMode(const QString& source, const QString& target) const
{
    for (const QString& from : apertiumCodes(source)) {
        for (const QString& to : apertiumCodes(target)) {
            const QString mode = from + u'-' + to;
            if (QFileInfo(QDir(modesDir_).filePath(mode + QStringLiteral(".mode"))).isFile())
                return mode;
        }
    }
    return std::nullopt;
}

std::optional<QString> ApertiumBackend::packageFor(const QString& source, const QString& target)
{
    const LanguageRow* from = rowFor(source);
    const LanguageRow* to = rowFor(target);
    if (!from || !to)
        return std::nullopt;
    for (const PackageRow& row : packageTable()) {
        const bool forward = qstrcmp(row.a, from->language) == 0 && qstrcmp(row.b, to->language) == 0;
        const bool backward = qstrcmp(row.b, from->language) == 0 && qstrcmp(row.a, to->language) == 0;
        if (forward || backward)
            return QString::fromLatin1(row.package);
    }
    return std::nullopt;
}

TranslationAvailability ApertiumBackend::statusNow(const QString& source, const std::optional<QString>& target) const
{
    if (!target) {
        // The source alone: installed when any installed pair starts from it.
        const QStringList codes = apertiumCodes(source);
        const QStringList modes = QDir(modesDir_).entryList({QStringLiteral("*.mode")}, QDir::Files);
        for (const QString& mode : modes) {
            for (const QString& code : codes) {
                if (mode.startsWith(code + u'-'))
                    return TranslationAvailability::installed;
            }
        }
        for (const PackageRow& row : packageTable()) {
            const LanguageRow* from = rowFor(source);
            if (from && (qstrcmp(row.a, from->language) == 0 || qstrcmp(row.b, from->language) == 0))
                return TranslationAvailability::supported;
        }
        return TranslationAvailability::unsupported;
    }
    if (installedMode(source, *target))
        return TranslationAvailability::installed;
    if (packageFor(source, *target))
        return TranslationAvailability::supported;
    return TranslationAvailability::unsupported;
}

void ApertiumBackend::availability(const QString& source, const std::optional<QString>& target,
                                   std::function<void(TranslationAvailability)> done)
{
    const TranslationAvailability status = statusNow(source, target);
    QMetaObject::invokeMethod(this, [done = std::move(done), status] { done(status); }, Qt::QueuedConnection);
}

std::shared_ptr<TranslationSession> ApertiumBackend::makeSession(const std::optional<QString>& source,
                                                                 const std::optional<QString>& target)
{
    const QString pairName = (source ? LocaleLanguage::minimalIdentifier(*source) : QStringLiteral("?"))
        + QStringLiteral(" → ") + (target ? LocaleLanguage::minimalIdentifier(*target) : QStringLiteral("?"));
    const std::optional<QString> mode = source && target ? installedMode(*source, *target) : std::nullopt;
    if (!mode)
        return std::make_shared<ApertiumSession>(nullptr, QStringLiteral("没有安装这个语言对：") + pairName);

    std::shared_ptr<Pipeline>& pipeline = pipelines_[*mode];
    // A pipeline with a text still in flight belongs to a stuck or superseded
    // session: the fresh session gets a fresh pipeline. The old one is ended
    // (its texts fail), since the texts it holds would otherwise keep it and
    // its processes alive for as long as it hangs.
    if (!pipeline || pipeline->busy()) {
        if (pipeline)
            pipeline->close();
        QFile file(QDir(modesDir_).filePath(*mode + QStringLiteral(".mode")));
        std::optional<QList<QStringList>> stages;
        if (file.open(QIODevice::ReadOnly))
            stages = parseMode(QString::fromUtf8(file.readAll()));
        if (!stages) {
            pipeline.reset();
            return std::make_shared<ApertiumSession>(nullptr, QStringLiteral("无法读取语言对的 mode 文件：") + *mode);
        }
        pipeline = std::make_shared<Pipeline>(std::move(*stages), reaper_);
    }
    return std::make_shared<ApertiumSession>(pipeline, QString());
}

std::optional<QList<QStringList>> ApertiumBackend::parseMode(const QString& text)
{
    QList<QStringList> stages;
    const QString body = text.trimmed();
    if (body.isEmpty())
        return std::nullopt;
    for (const QString& stage : body.split(u'|')) {
        std::optional<QStringList> words = splitWords(stage);
        if (!words || words->isEmpty())
            return std::nullopt;
        QStringList argv;
        for (const QString& word : *words) {
            // $1: generation without unknown-word marks; $2: tagger options (none).
            if (word == u"$1")
                argv.append(QStringLiteral("-n"));
            else if (word == u"$2")
                continue;
            else if (word.contains(u'$'))
                return std::nullopt;
            else
                argv.append(word);
        }
        argv.insert(1, QStringLiteral("-z"));
        stages.append(argv);
    }
    return stages;
}

QByteArray ApertiumBackend::escape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\0')
            continue;
        if (c == u'\n' || c == u'\r') {
            out += u'[';
            out += c;
            out += u']';   // line breaks travel as format blanks
            continue;
        }
        if (QStringLiteral("\\^$[]{}/@<>*#+~|").contains(c))
            out += u'\\';
        out += c;
    }
    return out.toUtf8();
}

QString ApertiumBackend::unescape(const QByteArray& stream)
{
    const QString text = QString::fromUtf8(stream);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            out += text[++i];
        } else if (c == u'[' || c == u']') {
            continue;   // format blank delimiters: keep what they hold
        } else {
            out += c;
        }
    }
    return out.trimmed();
}
