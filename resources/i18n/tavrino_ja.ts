<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
    <message>
        <source>自动识别</source>
        <translation>自動認識</translation>
    </message>
    <message>
        <source>中文（普通话）</source>
        <translation>中国語（標準語）</translation>
    </message>
    <message>
        <source>粤语</source>
        <translation>広東語</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>一時停止中</translation>
    </message>
    <message>
        <source>无法写入记录文件夹：%1</source>
        <translation>記録フォルダに書き込めません：%1</translation>
    </message>
</context>
</TS>
