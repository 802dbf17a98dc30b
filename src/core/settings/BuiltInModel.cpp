#include "settings/BuiltInModel.h"

#include <QFile>

namespace {

constexpr auto hub = "https://huggingface.co/";

// The model rows of a pin table (columns: kind, repository, revision, file,
// bytes, sha256, confidence); empty when it has none, or names more than one
// repository or revision.
BuiltInModel fromTable(const QString& text)
{
    BuiltInModel model;
    for (const QString& line : text.split(u'\n')) {
        const QStringList cells = line.split(u'\t');
        if (line.startsWith(u'#') || cells.size() < 4 || cells[0] != u"model")
            continue;
        if (model.files.isEmpty()) {
            model.repository = cells[1];
            model.revision = cells[2];
        } else if (cells[1] != model.repository || cells[2] != model.revision) {
            return {};
        }
        model.files << cells[3];
    }
    return model;
}

} // namespace

QStringList BuiltInModel::addresses() const
{
    QStringList urls;
    for (const QString& file : files)
        urls << QString::fromLatin1(hub) + repository + QStringLiteral("/resolve/") + revision + u'/' + file;
    return urls;
}

const BuiltInModel& BuiltInModel::pinned()
{
    static const BuiltInModel model = [] {
        QFile table(QStringLiteral(":/model-pins.tsv"));
        return table.open(QIODevice::ReadOnly) ? fromTable(QString::fromUtf8(table.readAll())) : BuiltInModel{};
    }();
    return model;
}
