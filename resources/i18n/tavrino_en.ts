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
    </message>
</context>
</TS>
