/*
 * Stands in as a recogniser with nothing to offer: both callbacks are queued on the application
 * object, so they run from its event loop after the call has returned, and making a recogniser
 * yields null.
 */
#include "audio/NoSystemRecognizer.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>

void NoSystemRecognizer::catalog(const QList<TargetLang>& langs, std::function<void(SystemSpeech::Catalog)> done)
{
    SystemSpeech::Catalog result =
        SystemSpeech::catalog(langs, SystemSpeech::supportedLocales(), SystemSpeech::installedLocales(),
                              QLocale::territoryToCode(QLocale::system().territory()));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), result = std::move(result)] { done(result); },
        Qt::QueuedConnection);
}

void NoSystemRecognizer::install(const QString&, std::function<void(const QString& error)> done)
{
    // Every install ends in this error text, whatever locale was asked for.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done)] { done(QStringLiteral("no speech transcriber")); },
        Qt::QueuedConnection);
}

std::shared_ptr<ExtraRecognizer> NoSystemRecognizer::make(const QString&)
{
    return nullptr;
}
