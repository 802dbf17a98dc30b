<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
    <message>
        <source>语音运行库版本不符：%1（需要 %2）</source>
        <translation>音声ランタイムのバージョンが一致しません：%1（%2 が必要）</translation>
    </message>
    <message>
        <source>模型文件缺失：%1，请重新运行 install.sh</source>
        <translation>モデルファイルがありません：%1。install.sh を再実行してください</translation>
    </message>
    <message>
        <source>识别模型加载失败：%1</source>
        <translation>認識モデルの読み込みに失敗しました：%1</translation>
    </message>
    <message>
        <source>断句模型加载失败：%1</source>
        <translation>区切り検出モデルの読み込みに失敗しました：%1</translation>
    </message>
    <message>
        <source>不是 WAV 文件：%1</source>
        <translation>WAV ファイルではありません：%1</translation>
    </message>
    <message>
        <source>只支持 16-bit PCM WAV</source>
        <translation>16-bit PCM WAV のみ対応しています</translation>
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
        <source>聚合屏幕</source>
        <translation>統合画面</translation>
    </message>
    <message>
        <source>屏幕</source>
        <translation>画面</translation>
    </message>
    <message>
        <source>原文在上</source>
        <translation>原文を上に</translation>
    </message>
    <message>
        <source>原文在下</source>
        <translation>原文を下に</translation>
    </message>
    <message>
        <source>不显示原文</source>
        <translation>原文を表示しない</translation>
    </message>
</context>
</TS>
