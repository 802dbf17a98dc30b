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
        <source>模型文件缺失：%1</source>
        <translation>模型檔案缺失：%1</translation>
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
    </message>
    <message>
        <source>OBS 字幕服务：端口 %1 无效</source>
        <translation>OBS 字幕服務：連接埠 %1 無效</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败：%1</source>
        <translation>OBS 字幕服務啟動失敗：%1</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败（端口 %1 可能被占用）：%2</source>
        <translation>OBS 字幕服務啟動失敗（連接埠 %1 可能被佔用）：%2</translation>
    </message>
    <message>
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
        <source>缺少离线语言包（%1），请在 设置 › 翻译 里下载</source>
        <translation>缺少離線語言包（%1），請在 設定 › 翻譯 裡下載</translation>
    </message>
    <message>
        <source>系统不支持这个翻译方向（%1）</source>
        <translation>系統不支援這個翻譯方向（%1）</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>日語</translation>
    </message>
    <message>
        <source>韩语</source>
        <translation>韓語</translation>
    </message>
    <message>
        <source>离线翻译语言包还没下载（%1），这个方向不会显示译文</source>
        <translation>離線翻譯語言包還沒下載（%1），這個方向不會顯示譯文</translation>
    </message>
    <message>
        <source>还有 %1 个离线翻译语言包没下载（%2 等），这些方向不会显示译文</source>
        <translation>還有 %1 個離線翻譯語言包沒下載（%2 等），這些方向不會顯示譯文</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>已暫停</translation>
    </message>
    <message>
        <source>正在加载识别模型…</source>
        <translation>正在載入辨識模型…</translation>
    </message>
    <message>
        <source>说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」</source>
        <translation>說話語言「%1」還沒有下載語音資料：設定 › 辨識 › 說話語言 旁邊點「下載」</translation>
    </message>
    <message>
        <source>识别模型缺失（%1），请从官网重新下载安装</source>
        <translation>辨識模型缺失（%1），請從官網重新下載安裝</translation>
    </message>
    <message>
        <source>● 正在启动…</source>
        <translation>● 正在啟動…</translation>
    </message>
    <message>
        <source>识别引擎加载失败：%1</source>
        <translation>辨識引擎載入失敗：%1</translation>
    </message>
    <message>
        <source>● 正在识别 · %1</source>
        <translation>● 正在辨識 · %1</translation>
    </message>
    <message>
        <source>系统默认输入现在是 iPhone 的麦克风（%1）。要用这台电脑的麦克风，请在 设置 › 识别 › 输入设备 里直接选它</source>
        <translation>系統預設輸入現在是 iPhone 的麥克風（%1）。要用這台電腦的麥克風，請在 設定 › 辨識 › 輸入裝置 裡直接選它</translation>
    </message>
    <message>
        <source>输入 %1</source>
        <translation>輸入 %1</translation>
    </message>
    <message>
        <source># %1 字幕记录</source>
        <translation># %1 字幕記錄</translation>
    </message>
    <message>
        <source>- 开始时间：%1</source>
        <translation>- 開始時間：%1</translation>
    </message>
    <message>
        <source>- 输入设备：%1</source>
        <translation>- 輸入裝置：%1</translation>
    </message>
    <message>
        <source>- 说话语言：%1</source>
        <translation>- 說話語言：%1</translation>
    </message>
    <message>
        <source>- 翻译语言：%1</source>
        <translation>- 翻譯語言：%1</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>原文</translation>
    </message>
    <message>
        <source>无法写入记录文件夹：%1</source>
        <translation>無法寫入記錄資料夾：%1</translation>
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
    <message>
        <source>没有麦克风权限：系统设置 › 隐私与安全性 › 麦克风，打开 %1</source>
        <translation>沒有麥克風權限：系統設定 › 隱私權與安全性 › 麥克風，打開 %1</translation>
    </message>
    <message>
        <source>这个输入设备不支持人声增强，请在 设置 › 识别 里关闭</source>
        <translation>這個輸入裝置不支援人聲增強，請在 設定 › 辨識 裡關閉</translation>
    </message>
    <message>
        <source>找不到所选的输入设备，请在设置 › 识别 里重新选择</source>
        <translation>找不到所選的輸入裝置，請在設定 › 辨識 裡重新選擇</translation>
    </message>
    <message>
        <source>无法打开音频输入</source>
        <translation>無法打開音訊輸入</translation>
    </message>
    <message>
        <source>无法切换到输入设备「%1」（错误 %2）</source>
        <translation>無法切換到輸入裝置「%1」（錯誤 %2）</translation>
    </message>
    <message>
        <source>输入设备「%1」不可用</source>
        <translation>輸入裝置「%1」無法使用</translation>
    </message>
    <message>
        <source>输入设备「%1」只有 %2 个声道，选不了第 %3 声道</source>
        <translation>輸入裝置「%1」只有 %2 個聲道，選不了第 %3 聲道</translation>
    </message>
    <message>
        <source>选的是「%1」，系统实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或把 系统设置 › 声音 › 输入 改成「%1」</source>
        <translation>選的是「%1」，系統實際給了「%2」。請關閉 設定 › 辨識 › 人聲增強，或把 系統設定 › 聲音 › 輸入 改成「%1」</translation>
    </message>
    <message>
        <source>（iPhone · 连续互通）</source>
        <translation>（iPhone · 接續互通）</translation>
    </message>
    <message>
        <source>系统默认输入</source>
        <translation>系統預設輸入</translation>
    </message>
    <message>
        <source>模型检查程序无法运行：%1</source>
        <translation>模型檢查程式無法執行：%1</translation>
    </message>
    <message>
        <source>服务器返回 %1（%2）</source>
        <translation>伺服器返回 %1（%2）</translation>
    </message>
    <message>
        <source>下载一直没有进展（%1），请检查网络后重试</source>
        <translation>下載一直沒有進展（%1），請檢查網路後重試</translation>
    </message>
    <message>
        <source>下载的文件不完整，请重试</source>
        <translation>下載的檔案不完整，請重試</translation>
    </message>
    <message>
        <source>下载地址必须使用 HTTPS：%1</source>
        <translation>下載位址必須使用 HTTPS：%1</translation>
    </message>
    <message>
        <source>存储空间不足，需要约 %1 MB</source>
        <translation>儲存空間不足，需要約 %1 MB</translation>
    </message>
    <message>
        <source>暂时无法下载这种语言</source>
        <translation>暫時無法下載這種語言</translation>
    </message>
    <message>
        <source>语音包清单有误：%1</source>
        <translation>語音包清單有誤：%1</translation>
    </message>
</context>
</TS>
