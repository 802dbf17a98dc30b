#pragma once

#include "packs/TranslationPackTable.h"

#include <QString>

class FakePackServer;

// Tiny translation models for tests: generated once per test program, copied
// wherever a test needs them.
namespace TranslationTestSupport {

// The folder of a generated model pair (source, target among "zh", "en",
// "ja"); whatever the input, it answers with its fixed sentence: zh→en
// "Hello world.", en→ja "こんにちは世界。", and with "[T1]" in place of the
// second word when the input holds that placeholder. The decoder comes alone
// (Plain), with the decoder that continues from its past (WithPast), or as
// the one merged graph of both (Merged). Empty when generating failed (the
// test has then failed already).
enum class Decoders { Plain, WithPast, Merged };
QString modelFolder(const QString& source, const QString& target, Decoders decoders = Decoders::Plain);

// Copies a folder's files into `destination` (created).
bool copyFolder(const QString& from, const QString& destination);

// A table entry whose files (those of the pack file names that `folder` holds)
// `server` serves at /packs/<id>/<name>, with their true sizes and digests.
TranslationPackInfo servedPack(FakePackServer& server, const QString& id, const QString& source,
                               const QString& target, const QString& folder);

} // namespace TranslationTestSupport
