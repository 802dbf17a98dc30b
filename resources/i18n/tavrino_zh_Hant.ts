<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hant" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
    <message>
        <source>语音运行库版本不符：%1（需要 %2）</source>
        <translation>語音執行庫版本不符：%1（需要 %2）</translation>
    </message>
    <message>
        <source>模型文件缺失：%1，请重新运行 install.sh</source>
        <translation>模型檔案缺失：%1，請重新執行 install.sh</translation>
    </message>
    <message>
        <source>识别模型加载失败：%1</source>
        <translation>辨識模型載入失敗：%1</translation>
    </message>
    <message>
        <source>断句模型加载失败：%1</source>
        <translation>斷句模型載入失敗：%1</translation>
    </message>
    <message>
        <source>不是 WAV 文件：%1</source>
        <translation>不是 WAV 檔案：%1</translation>
    </message>
    <message>
        <source>只支持 16-bit PCM WAV</source>
        <translation>只支援 16-bit PCM WAV</translation>
        <source>自动识别</source>
        <translation>自動識別</translation>
    </message>
    <message>
        <source>中文（普通话）</source>
        <translation>中文（普通話）</translation>
    </message>
    <message>
        <source>粤语</source>
        <translation>粵語</translation>
    </message>
    <message>
        <source>聚合屏幕</source>
        <translation>聚合螢幕</translation>
    </message>
    <message>
        <source>屏幕</source>
        <translation>螢幕</translation>
    </message>
    <message>
        <source>原文在上</source>
        <translation>原文在上</translation>
    </message>
    <message>
        <source>原文在下</source>
        <translation>原文在下</translation>
    </message>
    <message>
        <source>不显示原文</source>
        <translation>不顯示原文</translation>
    </message>
</context>
</TS>
