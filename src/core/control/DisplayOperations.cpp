/*
 * Adds display windows and saves, applies, exports and imports templates, which are snapshots of
 * the presentation settings. New displays go through append(), which stores the display and then
 * opens its window. Applying a template closes the windows, replaces the settings and opens them
 * again, so no window is open while its configuration changes. Importing only adds the template to
 * the stored list; it takes effect when applyTemplate() is called with it.
 */
#include "control/DisplayOperations.h"

#include "base/FileWrite.h"
#include "base/Localized.h"
#include "control/DisplayWindowsPort.h"
#include "packs/PackStorePort.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "translation/TranslationManager.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace {

DisplayConfig newDisplay(const QString& name, const QList<TargetLang>& langs, OriginalPosition original)
{
    DisplayConfig display; // a new id, no overrides, oldest on top, no margins
    display.name = name;
    display.langs = langs;
    display.originalPosition = original;
    return display;
}

} // namespace

DisplayOperations::DisplayOperations(AppSettings& settings, SubtitleHub& hub, DisplayWindowsPort& displays,
                                     TranslationManager& translator, PackStorePort& packs, SetupEffects effects,
                                     Clock& clock, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , hub_(hub)
    , displays_(displays)
    , translator_(translator)
    , packs_(packs)
    , effects_(std::move(effects))
    , clock_(clock)
{
}

void DisplayOperations::addDisplay(NewDisplayKind kind)
{
    const QList<TargetLang> targets = settings_.targets();
    switch (kind) {
    case NewDisplayKind::numbered: {
        // The number is the current count plus one: with three displays the new one is number 4.
        const QString name = Localized::text(LOCALIZED_KEY("屏幕 %1"), settings_.displays().size() + 1);
        // mid() gives an empty list when there are no targets, where taking the first element
        // would be invalid.
        append(newDisplay(name, targets.mid(0, 1), OriginalPosition::hidden));
        break;
    }
    case NewDisplayKind::perLanguage:
        // Each target gets its own display and window; without targets nothing is added.
        for (const TargetLang& lang : targets)
            append(newDisplay(lang.title(), {lang}, OriginalPosition::hidden));
        break;
    case NewDisplayKind::aggregate:
        append(newDisplay(Localized::text("聚合屏幕"), targets, OriginalPosition::top));
        break;
    }
}

void DisplayOperations::append(const DisplayConfig& display)
{
    QList<DisplayConfig> displays = settings_.displays();
    displays.append(display);
    // Stored before opening, because open() is given only the id and the configuration lives in
    // the settings.
    settings_.setDisplays(displays);
    displays_.open(display.id, true);
}

void DisplayOperations::saveTemplate(const QString& name)
{
    ProTemplate templ;
    templ.name = name;
    // The time comes from the injected clock, so it follows whatever clock the caller supplies,
    // and is kept in UTC.
    templ.savedAt = QDateTime::fromMSecsSinceEpoch(clock_.wallMs(), Qt::UTC);
    templ.sourceMode = settings_.sourceMode();
    templ.targets = settings_.targets();
    templ.style = settings_.style();
    templ.displays = settings_.displays();
    templ.enabledPacks = settings_.enabledPacks();
    templ.language = settings_.mainLanguage();
    templ.extraTracks = settings_.extraTracks();

    QList<ProTemplate> templates = settings_.templates();
    // The name identifies a template when saving. A match is overwritten in place and keeps its
    // position and id, so references to that id stay valid; otherwise a new template goes to the
    // end.
    const auto same =
        std::find_if(templates.begin(), templates.end(), [&](const ProTemplate& t) { return t.name == name; });
    if (same != templates.end()) {
        // Copied first, because the assignment that follows replaces the whole stored template.
        templ.id = same->id;
        *same = templ;
    } else {
        templates.append(templ);
    }
    settings_.setTemplates(templates);
}

void DisplayOperations::applyTemplate(const ProTemplate& templ)
{
    displays_.closeAll();
    // A template that holds no main language falls back to the code of its source mode.
    settings_.setMainLanguage(templ.language.value_or(templ.sourceMode.rawValue()));
    // Missing extra tracks mean the template says nothing about them, so the current ones stay.
    if (templ.extraTracks)
        settings_.setExtraTracks(*templ.extraTracks);
    settings_.setStyle(templ.style);
    settings_.setTargets(templ.targets);
    // The translator is given the targets separately from the settings, as in
    // AudienceDemand::setTarget().
    translator_.setTargets(templ.targets);
    // Same ids, so each screen's remembered window frame comes back with it.
    settings_.setDisplays(templ.displays);

    // A template may name packs this installation does not have; those ids are dropped and the
    // rest keep their order.
    QStringList enabled;
    for (const QString& id : templ.enabledPacks)
        if (packs_.pack(id))
            enabled.append(id);
    settings_.setEnabledPacks(enabled);

    // Opened only now, when style, targets and displays are all in place. The engine effect
    // follows once for the whole template and may be unset.
    displays_.openAll();
    if (effects_.engineSettingsChanged)
        effects_.engineSettingsChanged();
    translator_.refreshStatus();
}

bool DisplayOperations::exportTemplate(const ProTemplate& templ, const QString& path)
{
    // The earlier file stays in place until the new one is completely written.
    const QString reason = FileWrite::replace(path, templ.fileData());
    // An empty reason means success; otherwise it is the text shown to the operator.
    if (!reason.isEmpty()) {
        hub_.setHint(Localized::text(LOCALIZED_KEY("导出失败：%1"), reason));
        return false;
    }
    return true;
}

bool DisplayOperations::importTemplate(const QString& path, QString* refusal)
{
    QString error;
    std::optional<ProTemplate> templ = readTemplateFile(path, &error);
    // A file that cannot be read or decoded changes no settings. The same message goes to the hint
    // and, if the caller asked for it, to `refusal`.
    if (!templ) {
        const QString text = Localized::text(LOCALIZED_KEY("不是有效的模板文件：%1"), error);
        hub_.setHint(text);
        if (refusal)
            *refusal = text;
        return false;
    }
    // Importing never replaces a template, not even one imported from the same file.
    templ->id = QUuid::createUuid();
    QList<ProTemplate> templates = settings_.templates();
    templates.append(*templ);
    settings_.setTemplates(templates);
    return true;
}

QString DisplayOperations::suggestedFileName(const ProTemplate& templ)
{
    return FileWrite::offeredName(templ.name, u'.' + QLatin1String(fileExtension));
}

std::optional<ProTemplate> DisplayOperations::readTemplateFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Read one byte past the bound, so that a file that grows meanwhile is caught as well.
    const QByteArray data = file.read(maxTemplateFileBytes + 1);
    // A file of exactly maxTemplateFileBytes passes and one byte more is refused, without reading
    // the rest of a huge file.
    if (data.size() > maxTemplateFileBytes) {
        if (error)
            *error = Localized::text(LOCALIZED_KEY("文件太大"));
        return std::nullopt;
    }
    // read() returns whatever it got before a failure, so the error is checked before a shortened
    // file reaches the decoder.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // The nested values go through the decoders the settings store reads them with.
    return ProTemplate::fromFileData(data, error);
}
