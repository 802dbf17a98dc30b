#pragma once

#include "packs/SpeechPackInfo.h"

#include <QGroupBox>
#include <QList>

#include <functional>

class SpeechPackStore;
class QVBoxLayout;

// "其他语言的语音数据（离线识别）": one row per speech pack this machine would
// choose for at least one of the pack's languages, built by `makeRow`.
class SpeechPacksSection : public QGroupBox {
    Q_OBJECT
public:
    using RowMaker = std::function<QWidget*(const SpeechPackInfo& pack, SpeechPackStore& store)>;

    SpeechPacksSection(SpeechPackStore& store, RowMaker makeRow, double memoryGB);

    // The catalogue's packs, in order, that are the chosen pack of one of
    // their own languages with this much memory.
    static QList<SpeechPackInfo> listedPacks(double memoryGB);
};
