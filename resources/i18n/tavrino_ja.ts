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
        <source>缺少离线语言包（%1），请在 设置 › 翻译 里下载</source>
        <translation>オフライン言語パックがありません（%1）。設定 › 翻訳 でダウンロードしてください</translation>
    </message>
    <message>
        <source>系统不支持这个翻译方向（%1）</source>
        <translation>この翻訳方向はサポートされていません（%1）</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中国語</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>韩语</source>
        <translation>韓国語</translation>
    </message>
    <message>
        <source>离线翻译语言包还没下载（%1），这个方向不会显示译文</source>
        <translation>オフライン翻訳言語パックがまだダウンロードされていません（%1）。この方向の訳文は表示されません</translation>
    </message>
    <message>
        <source>还有 %1 个离线翻译语言包没下载（%2 等），这些方向不会显示译文</source>
        <translation>%1 個のオフライン翻訳言語パックがダウンロードされていません（%2 など）。これらの方向の訳文は表示されません</translation>
    </message>
</context>
</TS>
