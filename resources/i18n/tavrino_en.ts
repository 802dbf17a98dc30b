<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
    <message>
        <source>语音运行库版本不符：%1（需要 %2）</source>
        <translation>Speech runtime version mismatch: %1 (%2 required)</translation>
    </message>
    <message>
        <source>模型文件缺失：%1，请重新运行 install.sh</source>
        <translation>Model file missing: %1. Please run install.sh again</translation>
    </message>
    <message>
        <source>模型文件缺失：%1</source>
        <translation>Model file missing: %1</translation>
    </message>
    <message>
        <source>识别模型加载失败：%1</source>
        <translation>Failed to load the recognition model: %1</translation>
    </message>
    <message>
        <source>断句模型加载失败：%1</source>
        <translation>Failed to load the voice activity model: %1</translation>
    </message>
    <message>
        <source>不是 WAV 文件：%1</source>
        <translation>Not a WAV file: %1</translation>
    </message>
    <message>
        <source>只支持 16-bit PCM WAV</source>
        <translation>Only 16-bit PCM WAV is supported</translation>
    </message>
    <message>
        <source>OBS 字幕服务：端口 %1 无效</source>
        <translation>OBS subtitle service: port %1 is invalid</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败：%1</source>
        <translation>OBS subtitle service failed to start: %1</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败（端口 %1 可能被占用）：%2</source>
        <translation>OBS subtitle service failed to start (port %1 may be in use): %2</translation>
    </message>
    <message>
        <source>自动识别</source>
        <translation>Auto detect</translation>
    </message>
    <message>
        <source>中文（普通话）</source>
        <translation>Chinese (Mandarin)</translation>
    </message>
    <message>
        <source>粤语</source>
        <translation>Cantonese</translation>
    </message>
    <message>
        <source>缺少离线语言包（%1），请在 设置 › 翻译 里下载</source>
        <translation>Offline language pack missing (%1). Download it in Settings › Translation</translation>
    </message>
    <message>
        <source>系统不支持这个翻译方向（%1）</source>
        <translation>This translation direction is not supported (%1)</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>English</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>韩语</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>离线翻译语言包还没下载（%1），这个方向不会显示译文</source>
        <translation>Offline translation packs not downloaded yet (%1); no translations will show for these directions</translation>
    </message>
    <message>
        <source>还有 %1 个离线翻译语言包没下载（%2 等），这些方向不会显示译文</source>
        <translation>%1 offline translation packs are not downloaded (%2 and others); no translations will show for these directions</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>正在加载识别模型…</source>
        <translation>Loading the recognition model…</translation>
    </message>
    <message>
        <source>说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」</source>
        <translation>Speech data for the speaking language “%1” is not downloaded yet: Settings › Recognition › click “Download” next to Speaking language</translation>
    </message>
    <message>
        <source>识别模型缺失（%1），请从官网重新下载安装</source>
        <translation>Recognition model missing (%1); please download and install it again from the official website</translation>
    </message>
    <message>
        <source>● 正在启动…</source>
        <translation>● Starting…</translation>
    </message>
    <message>
        <source>识别引擎加载失败：%1</source>
        <translation>The recognition engine failed to load: %1</translation>
    </message>
    <message>
        <source>● 正在识别 · %1</source>
        <translation>● Recognising · %1</translation>
    </message>
    <message>
        <source>系统默认输入现在是 iPhone 的麦克风（%1）。要用这台电脑的麦克风，请在 设置 › 识别 › 输入设备 里直接选它</source>
        <translation>The system default input is now the iPhone microphone (%1). To use this computer's microphone, choose it directly in Settings › Recognition › Input device</translation>
    </message>
    <message>
        <source>输入 %1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source># %1 字幕记录</source>
        <translation># %1 Transcript</translation>
    </message>
    <message>
        <source>- 开始时间：%1</source>
        <translation>- Start time: %1</translation>
    </message>
    <message>
        <source>- 输入设备：%1</source>
        <translation>- Input device: %1</translation>
    </message>
    <message>
        <source>- 说话语言：%1</source>
        <translation>- Speaking language: %1</translation>
    </message>
    <message>
        <source>- 翻译语言：%1</source>
        <translation>- Translation languages: %1</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>无法写入记录文件夹：%1</source>
        <translation>Cannot write to the transcript folder: %1</translation>
    </message>
    <message>
        <source>聚合屏幕</source>
        <translation>All-in-one screen</translation>
    </message>
    <message>
        <source>屏幕</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>原文在上</source>
        <translation>Original above</translation>
    </message>
    <message>
        <source>原文在下</source>
        <translation>Original below</translation>
    </message>
    <message>
        <source>不显示原文</source>
        <translation>Hide original</translation>
    </message>
    <message>
        <source>没有麦克风权限：系统设置 › 隐私与安全性 › 麦克风，打开 %1</source>
        <translation>No microphone access: open System Settings › Privacy &amp; Security › Microphone and turn on %1</translation>
    </message>
    <message>
        <source>这个输入设备不支持人声增强，请在 设置 › 识别 里关闭</source>
        <translation>This input device does not support voice enhancement; turn it off in Settings › Recognition</translation>
    </message>
    <message>
        <source>找不到所选的输入设备，请在设置 › 识别 里重新选择</source>
        <translation>The selected input device cannot be found; choose it again in Settings › Recognition</translation>
    </message>
    <message>
        <source>无法打开音频输入</source>
        <translation>Cannot open the audio input</translation>
    </message>
    <message>
        <source>无法切换到输入设备「%1」（错误 %2）</source>
        <translation>Cannot switch to the input device “%1” (error %2)</translation>
    </message>
    <message>
        <source>输入设备「%1」不可用</source>
        <translation>The input device “%1” is not available</translation>
    </message>
    <message>
        <source>输入设备「%1」只有 %2 个声道，选不了第 %3 声道</source>
        <translation>The input device “%1” has only %2 channels; channel %3 cannot be chosen</translation>
    </message>
    <message>
        <source>选的是「%1」，系统实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或把 系统设置 › 声音 › 输入 改成「%1」</source>
        <translation>You chose “%1”, but the system is using “%2”. Turn off Settings › Recognition › Voice enhancement, or set System Settings › Sound › Input to “%1”</translation>
    </message>
    <message>
        <source>（iPhone · 连续互通）</source>
        <translation> (iPhone · Continuity)</translation>
    </message>
    <message>
        <source>系统默认输入</source>
        <translation>System default input</translation>
    </message>
    <message>
        <source>模型检查程序无法运行：%1</source>
        <translation>The model check program cannot run: %1</translation>
    </message>
    <message>
        <source>服务器返回 %1（%2）</source>
        <translation>Server returned %1 (%2)</translation>
    </message>
    <message>
        <source>下载一直没有进展（%1），请检查网络后重试</source>
        <translation>The download is not making progress (%1). Please check the network and try again</translation>
    </message>
    <message>
        <source>下载的文件不完整，请重试</source>
        <translation>The downloaded file is incomplete. Please try again</translation>
    </message>
    <message>
        <source>下载地址必须使用 HTTPS：%1</source>
        <translation>Download addresses must use HTTPS: %1</translation>
    </message>
    <message>
        <source>存储空间不足，需要约 %1 MB</source>
        <translation>Not enough storage space; about %1 MB needed</translation>
    </message>
    <message>
        <source>暂时无法下载这种语言</source>
        <translation>This language cannot be downloaded at the moment</translation>
    </message>
    <message>
        <source>语音包清单有误：%1</source>
        <translation>The speech pack manifest is invalid: %1</translation>
    </message>
</context>
</TS>
