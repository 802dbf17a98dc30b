/*
 * Builds the group of downloadable speech packs, one row for each pack that listedPacks finds
 * useful at the given memory size. The rows come from the makeRow function passed in, so the
 * section knows nothing of how they look or work.
 */
#include "settingsui/SpeechPacksSection.h"

#include "base/Localized.h"
#include "language/TargetLang.h"
#include "packs/SpeechPackCatalog.h"
#include "settingsui/SettingsForm.h"

#include <QLabel>
#include <QVBoxLayout>

SpeechPacksSection::SpeechPacksSection(SpeechPackStore& store, RowMaker makeRow, double memoryGB)
    : QGroupBox(Localized::text("其他语言的语音数据（离线识别）"))
{
    auto* layout = new QVBoxLayout(this);
    for (const SpeechPackInfo& pack : listedPacks(memoryGB)) {
        QWidget* row = makeRow(pack, store);
        row->setObjectName(pack.id);
        layout->addWidget(row);
    }
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "内置的中文、粤语、英语、日语、韩语不用下载。下载这里的语音数据后，在下面「说话语言」里就能选泰语、越南语、西班牙语、法语等，在本机离线识别，不用联网。每台电脑要各自下载一次。")));
}

QList<SpeechPackInfo> SpeechPacksSection::listedPacks(double memoryGB)
{
    QList<SpeechPackInfo> listed;
    for (const SpeechPackInfo& pack : SpeechPackCatalog::all()) {
        for (const QString& code : pack.languages) {
            const std::optional<TargetLang> lang = TargetLang::matchAny(code);
            // An unknown code cannot speak for the pack; the next code is tried.
            if (!lang)
                continue;
            const std::optional<SpeechPackInfo> chosen = SpeechPackCatalog::pack(*lang, memoryGB);
            if (chosen && chosen->id == pack.id) {
                listed.append(pack);
                // One matching language is enough; going on could list the pack twice.
                break;
            }
        }
    }
    return listed;
}

