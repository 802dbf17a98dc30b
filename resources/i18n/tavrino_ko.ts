<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
    <message>
        <source>OBS 字幕服务：端口 %1 无效</source>
        <translation>OBS 자막 서비스: 포트 %1이(가) 잘못되었습니다</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败：%1</source>
        <translation>OBS 자막 서비스를 시작하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败（端口 %1 可能被占用）：%2</source>
        <translation>OBS 자막 서비스를 시작하지 못했습니다(포트 %1이(가) 사용 중일 수 있음): %2</translation>
        <source>自动识别</source>
        <translation>자동 인식</translation>
    </message>
    <message>
        <source>中文（普通话）</source>
        <translation>중국어(표준어)</translation>
    </message>
    <message>
        <source>粤语</source>
        <translation>광둥어</translation>
    </message>
</context>
</TS>
