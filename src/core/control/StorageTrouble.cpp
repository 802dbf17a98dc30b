/*
 * Builds one line of text for the operator from the current state of the secret store and the
 * settings store. Signals from the settings, both stores and a watched account service all lead to
 * update(), which reads the state again and remembers only the last text. The order and number of
 * signals therefore do not matter: a condition that has ended drops out at the next update.
 */
#include "control/StorageTrouble.h"

#include "base/Localized.h"
#include "cloud/AccountService.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"

#include <QDir>
#include <QStringList>

#include <cerrno>

StorageTrouble::StorageTrouble(AppSettings& settings, QObject* parent) : QObject(parent), settings_(settings)
{
    connect(&settings_, &AppSettings::storageFailed, this, &StorageTrouble::update);
    // Either store may be null. Its connections are then skipped, and the checks in update() leave
    // its messages out.
    if (SecretStore* secrets = settings_.secrets())
        connect(secrets, &SecretStore::availabilityChanged, this, &StorageTrouble::update);
    if (DefaultsStore* store = settings_.store()) {
        connect(store, &DefaultsStore::writeRecovered, this, &StorageTrouble::update);
        connect(store, &DefaultsStore::keptChanged, this, &StorageTrouble::update);
    }
    // Shows trouble that existed before the connections were made. Nobody can be connected to
    // changed() yet, so an owner has to read text() once after construction.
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

// Each condition adds its own part, so several can be reported together, in the fixed order of the
// checks below.
void StorageTrouble::update()
{
    QStringList parts;
    if (keychainTrouble())
        parts << Localized::text("密钥环暂时无法读取，登录状态已保留");
    if (settingsTrouble())
        parts << Localized::text("设置暂时无法保存，退出后更改可能丢失");
    // Saving waits for a copy (or a link) to be kept aside first: why it cannot be.
    if (const DefaultsStore* store = settings_.store(); store && !store->keepError().isEmpty()) {
        const QString file = QDir::toNativeSeparators(store->filePath());
        // The error number picks the advice: a full disk or an exhausted quota asks for space, a
        // read-only or forbidden folder asks for write access, and anything else, such as EIO,
        // shows the store's own error text.
        switch (store->keepErrno()) {
        case ENOSPC:
        case EDQUOT:
            parts << Localized::text("设置暂停保存：保存前要先把 %1 另存一份，但磁盘已满；腾出空间后，下次更改时自动继续", file);
            break;
        case EROFS:
        case EACCES:
        case EPERM:
            parts << Localized::text("设置暂停保存：保存前要先把 %1 另存一份，但所在文件夹无法写入；可以写入后，下次更改时自动继续",
                                     file);
            break;
        default:
            parts << Localized::text("设置暂停保存：保存前要先把 %1 另存一份，但另存失败（%2）；下次更改时会再试", file,
                                     store->keepError());
        }
    }
    // A link in the file's place that led nowhere: kept, and a plain file saved instead.
    if (const DefaultsStore* store = settings_.store(); store && !store->linkKeptAside().isEmpty()) {
        const QString file = QDir::toNativeSeparators(store->filePath());
        const QString link = QDir::toNativeSeparators(store->linkKeptAside());
        if (store->brokenLink() == DefaultsStore::Link::loop)
            parts << Localized::text("设置文件 %1 是一个循环的链接；设置已改存为该位置的普通文件，原链接另存为 %2", file, link);
        else
            parts << Localized::text("设置文件 %1 是一个指向不存在位置的链接；设置已改存为该位置的普通文件，原链接另存为 %2", file,
                                     link);
    }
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
        // The order of these tests matters: an existing copy is named first, then the case where
        // the file had gone, and only when neither holds is the settings file itself named as the
        // place of the old values.
        if (!store->unreadKeptAside().isEmpty())
            parts << Localized::text("设置项 %1 无法读取，已改用默认值；更改前的设置文件另存为 %2", keys,
                                     QDir::toNativeSeparators(store->unreadKeptAside()));
        else if (store->nothingToKeep())
            parts << Localized::text("设置项 %1 无法读取，已改用默认值；更改时 %2 已不存在，没有可另存的内容", keys,
                                     QDir::toNativeSeparators(store->filePath()));
        else
            parts << Localized::text("设置项 %1 无法读取，已改用默认值；原值仍保存在 %2 中，更改前会先另存一份", keys,
                                     QDir::toNativeSeparators(store->filePath()));
    }
    // Values written twice in the file, encoded anew: where the file as it was is.
    if (const DefaultsStore* store = settings_.store();
        store && !store->keysMetTwice().isEmpty() && !store->unreadKeptAside().isEmpty())
        parts << Localized::text("设置项 %1 在设置文件中重复出现；更改前的设置文件另存为 %2",
                                 store->keysMetTwice().join(QStringLiteral("、")),
                                 QDir::toNativeSeparators(store->unreadKeptAside()));
    const QString text = parts.join(u' ');
    // Several signals can report the same state, so an unchanged text ends here without a signal.
    if (text == text_)
        return;
    // Stored before the signal, so that a slot calling text() gets the new line. An empty text is
    // announced too, which lets a display clear itself.
    text_ = text;
    Q_EMIT changed();
}
