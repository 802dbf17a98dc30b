<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
    <message>
        <source>OBS 字幕服务：端口 %1 无效</source>
        <translation>OBS 字幕サービス：ポート %1 は無効です</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败：%1</source>
        <translation>OBS 字幕サービスを起動できませんでした：%1</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败（端口 %1 可能被占用）：%2</source>
        <translation>OBS 字幕サービスを起動できませんでした（ポート %1 は使用中の可能性があります）：%2</translation>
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
</context>
</TS>
