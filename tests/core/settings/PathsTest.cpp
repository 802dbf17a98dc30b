/*
 * Tests which folder is chosen for the speech models and where the support and transcript folders
 * lie. File sets are built under temporary support and resources folders, and the choice made from
 * those two paths is compared with the one each table row expects. A second test asks for the real
 * folders of the machine it runs on, so it accepts whichever model folder applies there.
 */
#include "brand/Brand.h"
#include "settings/Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Leaves an empty file at the path, so the folder choice can depend only on the file being there.
// The parent folders come first because opening a file does not create them.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// TokensFolder: a folder stands where the tokens file belongs.
enum class Files { None, Int8, Plain, NoTokens, NoVad, TokensFolder };

void makeModels(const QString& folder, Files files)
{
    if (files == Files::None)
        return;
    // Plain is the one set with the unquantised file name. NoTokens, NoVad and TokensFolder get
    // the int8 model, so each of them fails for a single reason.
    touch(folder + (files == Files::Plain ? "/sense-voice/model.onnx" : "/sense-voice/model.int8.onnx"));
    if (files == Files::TokensFolder)
        QDir().mkpath(folder + "/sense-voice/tokens.txt");
    else if (files != Files::NoTokens)
        touch(folder + "/sense-voice/tokens.txt");
    if (files != Files::NoVad)
        touch(folder + "/silero_vad.onnx");
}

} // namespace

TEST(Paths, ModelsFolderChoice)
{
    struct Case {
        const char* what;
        Files support;
        Files bundled;
        bool haveResources;
        const char* chosen;   // "support" or "bundled"
    };
    const Case cases[] = {
        {"complete in both", Files::Int8, Files::Int8, true, "support"},
        {"none anywhere", Files::None, Files::None, true, "support"},
        {"only bundled", Files::None, Files::Int8, true, "bundled"},
        {"plain model file counts", Files::Plain, Files::Int8, true, "support"},
        {"support lacks tokens", Files::NoTokens, Files::Plain, true, "bundled"},
        {"support lacks the detector", Files::NoVad, Files::Int8, true, "bundled"},
        {"bundle incomplete too", Files::NoVad, Files::NoTokens, true, "support"},
        {"a folder is no tokens file", Files::TokensFolder, Files::Int8, true, "bundled"},
        {"no resources folder", Files::None, Files::None, false, "support"},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so files from an earlier row cannot complete a later one.
        QTemporaryDir dir;
        const QString support = dir.filePath("support");
        const QString resources = dir.filePath("resources");
        makeModels(support + "/models", c.support);
        makeModels(resources + "/models", c.bundled);
        const QString expected = QString(c.chosen) == "support" ? support + "/models" : resources + "/models";
        EXPECT_EQ(Paths::models(support, c.haveResources ? std::optional(resources) : std::nullopt), expected) << c.what;
    }
}

TEST(Paths, Folders)
{
    EXPECT_EQ(Paths::support(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tavrino");
    // Either folder is right here, depending on what is installed. The check for resources comes
    // before the dereference.
    EXPECT_TRUE(Paths::models().startsWith(Paths::support() + "/models")
                || (Paths::resources() && Paths::models() == *Paths::resources() + "/models"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(Paths::defaultTranscriptFolder("Lumen Live"), documents + "/Lumen Live 字幕记录");
    EXPECT_EQ(Paths::defaultTranscriptFolder(), documents + "/" + Brand::current().appName + " 字幕记录");
}
