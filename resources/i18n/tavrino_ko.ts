<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
    <message>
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
    <message>
        <source>缺少离线语言包（%1），请在 设置 › 翻译 里下载</source>
        <translation>오프라인 언어 팩이 없습니다(%1). 설정 › 번역 에서 다운로드하세요</translation>
    </message>
    <message>
        <source>系统不支持这个翻译方向（%1）</source>
        <translation>이 번역 방향은 지원되지 않습니다(%1)</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>중국어</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>영어</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>일본어</translation>
    </message>
    <message>
        <source>韩语</source>
        <translation>한국어</translation>
    </message>
    <message>
        <source>离线翻译语言包还没下载（%1），这个方向不会显示译文</source>
        <translation>오프라인 번역 언어 팩이 아직 다운로드되지 않았습니다(%1). 이 방향의 번역은 표시되지 않습니다</translation>
    </message>
    <message>
        <source>还有 %1 个离线翻译语言包没下载（%2 等），这些方向不会显示译文</source>
        <translation>오프라인 번역 언어 팩 %1개가 다운로드되지 않았습니다(%2 등). 이 방향들의 번역은 표시되지 않습니다</translation>
    </message>
</context>
</TS>
