#include "control/StorageTrouble.h"

#include "base/Localized.h"
#include "cloud/AccountService.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"

#include <QDir>
#include <QStringList>

StorageTrouble::StorageTrouble(AppSettings& settings, QObject* parent) : QObject(parent), settings_(settings)
{
    connect(&settings_, &AppSettings::storageFailed, this, &StorageTrouble::update);
    if (SecretStore* secrets = settings_.secrets())
        connect(secrets, &SecretStore::availabilityChanged, this, &StorageTrouble::update);
    if (DefaultsStore* store = settings_.store()) {
        connect(store, &DefaultsStore::writeRecovered, this, &StorageTrouble::update);
        connect(store, &DefaultsStore::unreadChanged, this, &StorageTrouble::update);
    }
    update();
}

void StorageTrouble::watch(AccountService& account)
{
    connect(&account, &AccountService::secretStoreFailed, this, &StorageTrouble::update);
}

bool StorageTrouble::keychainTrouble() const
{
    const SecretStore* secrets = settings_.secrets();
    return secrets && !secrets->isAvailable();
}

bool StorageTrouble::settingsTrouble() const
{
    const DefaultsStore* store = settings_.store();
    return store && !store->writeError().isEmpty();
}

void StorageTrouble::update()
{
    QStringList parts;
    if (keychainTrouble())
        parts << Localized::text("密钥环暂时无法读取，登录状态已保留");
    if (settingsTrouble())
        parts << Localized::text("设置暂时无法保存，退出后更改可能丢失");
    // Said for the whole run: the file was damaged at launch, so these settings are the defaults.
    if (const DefaultsStore* store = settings_.store(); store && !store->keptAside().isEmpty())
        parts << Localized::text("设置文件已损坏，已改用默认设置；原文件另存为 %1",
                                 QDir::toNativeSeparators(store->keptAside()));
    else if (store && store->damagedInPlace())
        parts << Localized::text("设置文件已损坏，已改用默认设置；原文件无法另存，仍原样保留在 %1，本次运行中的更改不会保存",
                                 QDir::toNativeSeparators(store->filePath()));
    // Stored values that fell back to their defaults: where they are kept.
    if (const DefaultsStore* store = settings_.store(); store && !store->unreadKeys().isEmpty()) {
        const QString keys = store->unreadKeys().join(QStringLiteral("、"));
        if (!store->unreadKeptAside().isEmpty())
            parts << Localized::text("设置项 %1 无法读取，已改用默认值；更改前的设置文件另存为 %2", keys,
                                     QDir::toNativeSeparators(store->unreadKeptAside()));
        else if (store->unreadInPlace())
            parts << Localized::text(
                "设置项 %1 无法读取，已改用默认值；设置文件无法另存，仍原样保留在 %2，本次运行中的更改不会保存", keys,
                QDir::toNativeSeparators(store->filePath()));
        else
            parts << Localized::text("设置项 %1 无法读取，已改用默认值；原值仍保存在 %2 中，更改前会先另存一份", keys,
                                     QDir::toNativeSeparators(store->filePath()));
    }
    const QString text = parts.join(u' ');
    if (text == text_)
        return;
    text_ = text;
    Q_EMIT changed();
}
