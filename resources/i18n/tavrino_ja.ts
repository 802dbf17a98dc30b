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
    </message>
</context>
</TS>
