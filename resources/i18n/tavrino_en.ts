<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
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
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>无法写入记录文件夹：%1</source>
        <translation>Cannot write to the transcript folder: %1</translation>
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
