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
</context>
</TS>
