#include "brand/OpenSourceNotices.h"

#include <QFile>

namespace OpenSourceNotices {

namespace {

// Plain pointers to literals, so that the table can be constexpr; build() makes QStrings of them.
// The rows fill the fields by position, so two neighbouring texts put in the wrong order would
// still compile.
struct Row {
    const char* id;
    const char* name;
    const char* author;
    // The licence's name as text only. The file is not derived from it: "GNU LGPL 3.0" and
    // "LGPL-3.0.txt" are set separately in a row and have to be kept in step by hand.
    const char* license;
    const char* url;
    // Handed on in the notice; build() itself does not filter by it.
    bool macOnly;
    // May span several lines, parted by "\n". It opens the notice's text and is the whole of it
    // when there is no licence file.
    const char* copyright;     // the component's own copyright lines
    const char* licenseFile;   // resource below :/notices/, or empty
};

// Models and runtimes first, then the libraries and programs of this build.
constexpr Row rows[] = {
    {"sensevoice", "SenseVoice Small", "Tongyi Speech Team, Alibaba Group", "FunASR Model Open Source License 1.0",
     "https://github.com/FunAudioLLM/SenseVoice", false,
     "SenseVoice Small model, copyright Alibaba Group.\n"
     "Used under the FunASR Model Open Source License, Version 1.0:\n"
     "https://github.com/modelscope/FunASR/blob/main/MODEL_LICENSE",
     ""},
    {"sherpa-onnx", "sherpa-onnx", "Xiaomi Corporation and the k2-fsa contributors", "Apache License 2.0",
     "https://github.com/k2-fsa/sherpa-onnx", false, "Copyright (c) 2022-2025 Xiaomi Corporation", "Apache-2.0.txt"},
    {"onnxruntime", "ONNX Runtime", "Microsoft Corporation", "MIT License", "https://github.com/microsoft/onnxruntime",
     false, "Copyright (c) Microsoft Corporation", "MIT.txt"},
    {"silero-vad", "Silero VAD", "Silero Team", "MIT License", "https://github.com/snakers4/silero-vad", false,
     "Copyright (c) 2020-present Silero Team", "MIT.txt"},
    {"dolphin", "Dolphin", "DataoceanAI and Tsinghua University", "Apache License 2.0",
     "https://github.com/DataoceanAI/Dolphin", false, "Copyright (c) 2025 DataoceanAI", "Apache-2.0.txt"},
    {"parakeet", "Parakeet TDT 0.6B v3", "NVIDIA Corporation", "CC BY 4.0",
     "https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3", false,
     "Parakeet TDT 0.6B v3 model, copyright NVIDIA Corporation.\n"
     "Converted to ONNX for this application; used under the Creative Commons\n"
     "Attribution 4.0 International licence:\n"
     "https://creativecommons.org/licenses/by/4.0/legalcode",
     ""},
    {"jieba", "jieba (Chinese word list)", "Sun Junyi", "MIT License", "https://github.com/fxsjy/jieba", false,
     "Copyright (c) 2013 Sun Junyi", "MIT.txt"},
    {"cloudflared", "cloudflared", "Cloudflare, Inc.", "Apache License 2.0", "https://github.com/cloudflare/cloudflared",
     true, "Copyright (c) Cloudflare, Inc.", "Apache-2.0.txt"},
    {"qt", "Qt 6", "The Qt Company Ltd. and other contributors", "GNU LGPL 3.0", "https://www.qt.io", false,
     "Copyright (C) 2016-2022 The Qt Company Ltd.", "LGPL-3.0.txt"},
    {"icu", "ICU", "Unicode, Inc. and others", "Unicode License (MIT style)", "https://icu.unicode.org", false,
     "Copyright (c) 1991-2022 Unicode, Inc.", "MIT.txt"},
    {"openssl", "OpenSSL", "The OpenSSL Project Authors", "Apache License 2.0", "https://www.openssl.org", false,
     "Copyright (c) 1998-2023 The OpenSSL Project Authors", "Apache-2.0.txt"},
    {"zlib", "zlib", "Jean-loup Gailly and Mark Adler", "zlib License", "https://zlib.net", false,
     "Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler", "Zlib.txt"},
    {"soxr", "libsoxr", "Rob Sykes", "GNU LGPL 2.1 or later", "https://sourceforge.net/projects/soxr/", false,
     "Copyright (c) 2007-2018 Rob Sykes <robs@users.sourceforge.net>", "LGPL-2.1.txt"},
    {"ffmpeg", "FFmpeg (libavcodec, libavformat)", "The FFmpeg developers", "GNU LGPL 2.1 or later",
     "https://ffmpeg.org", false, "Copyright (c) 2000-2023 the FFmpeg developers", "LGPL-2.1.txt"},
    {"qrencode", "libqrencode", "Kentaro Fukuchi", "GNU LGPL 2.1 or later", "https://fukuchi.org/works/qrencode/",
     false, "Copyright (C) 2006-2017 Kentaro Fukuchi <kentaro@fukuchi.org>", "LGPL-2.1.txt"},
    {"hunspell", "Hunspell", "László Németh and the Hunspell contributors", "MPL 1.1 / GPL 2.0 / LGPL 2.1",
     "https://hunspell.github.io", false,
     "Copyright (C) 2002-2022 Németh László and the Hunspell contributors.\n"
     "Available under the Mozilla Public License 1.1, the GNU GPL 2.0 or the GNU LGPL 2.1;\n"
     "used here under the Mozilla Public License 1.1.",
     "MPL-1.1.txt"},
    {"cld2", "CLD2 (Compact Language Detector 2)", "Google Inc.", "Apache License 2.0",
     "https://github.com/CLD2Owners/cld2", false, "Copyright 2013 Google Inc. All Rights Reserved.", "Apache-2.0.txt"},
    {"apertium", "Apertium", "Universitat d'Alacant, Prompsit Language Engineering and the Apertium contributors",
     "GNU GPL 2.0 or later", "https://www.apertium.org", false,
     "Copyright (C) 2005-2023 Universitat d'Alacant / Universidad de Alicante and the Apertium contributors.\n"
     "Run as separate programs; not linked into this application.",
     "GPL-2.0.txt"},
    {"qtkeychain", "QtKeychain", "Frank Osterfeld and contributors", "BSD 2-Clause License",
     "https://github.com/frankosterfeld/qtkeychain", false,
     "Copyright (C) 2011-2019 Frank Osterfeld <frank.osterfeld@gmail.com>", "BSD-2-Clause.txt"},
};

QString licenseText(const char* file)
{
    // Without this, the path would be the bare folder ":/notices/".
    if (!*file)
        return QString();
    QFile f(QStringLiteral(":/notices/") + QString::fromUtf8(file));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QList<OpenSourceNotice> build()
{
    QList<OpenSourceNotice> list;
    for (const Row& r : rows) {
        QString text = QString::fromUtf8(r.copyright);
        const QString body = licenseText(r.licenseFile);
        // The separator is added only together with a text, so a notice without one does not end
        // in empty lines.
        if (!body.isEmpty())
            text += QStringLiteral("\n\n") + body;
        // Filled by position; `text` goes last and already holds both parts.
        list.append({QString::fromUtf8(r.id), QString::fromUtf8(r.name), QString::fromUtf8(r.author),
                     QString::fromUtf8(r.license), QString::fromUtf8(r.url), r.macOnly, text});
    }
    return list;
}

} // namespace

const QList<OpenSourceNotice>& all()
{
    // The first call reads the files, and what it finds stays for the rest of the run, so the
    // resources have to be available by then. The initialization runs once even with several
    // threads calling.
    static const QList<OpenSourceNotice> notices = build();
    return notices;
}

const QList<OpenSourceNotice>& current()
{
    // The same object as all() returns, so calling both does not build the list twice.
    return all();
}

} // namespace OpenSourceNotices
