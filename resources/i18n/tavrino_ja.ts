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
        <source>模型文件缺失：%1</source>
        <translation>モデルファイルがありません：%1</translation>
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
    </message>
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
    <message>
        <source>已暂停</source>
        <translation>一時停止中</translation>
    </message>
    <message>
        <source>正在加载识别模型…</source>
        <translation>認識モデルを読み込み中…</translation>
    </message>
    <message>
        <source>说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」</source>
        <translation>話す言語「%1」の音声データがまだダウンロードされていません：設定 › 認識 › 話す言語 の横の「ダウンロード」をクリックしてください</translation>
    </message>
    <message>
        <source>识别模型缺失（%1），请从官网重新下载安装</source>
        <translation>認識モデルがありません（%1）。公式サイトから再度ダウンロードしてインストールしてください</translation>
    </message>
    <message>
        <source>● 正在启动…</source>
        <translation>● 起動中…</translation>
    </message>
    <message>
        <source>识别引擎加载失败：%1</source>
        <translation>認識エンジンの読み込みに失敗しました：%1</translation>
    </message>
    <message>
        <source>● 正在识别 · %1</source>
        <translation>● 認識中 · %1</translation>
    </message>
    <message>
        <source>系统默认输入现在是 iPhone 的麦克风（%1）。要用这台电脑的麦克风，请在 设置 › 识别 › 输入设备 里直接选它</source>
        <translation>システムの既定の入力が iPhone のマイク（%1）になっています。このコンピュータのマイクを使うには、設定 › 認識 › 入力デバイス で直接選んでください</translation>
    </message>
    <message>
        <source>输入 %1</source>
        <translation>入力 %1</translation>
    </message>
    <message>
        <source># %1 字幕记录</source>
        <translation># %1 字幕記録</translation>
    </message>
    <message>
        <source>- 开始时间：%1</source>
        <translation>- 開始時刻：%1</translation>
    </message>
    <message>
        <source>- 输入设备：%1</source>
        <translation>- 入力デバイス：%1</translation>
    </message>
    <message>
        <source>- 说话语言：%1</source>
        <translation>- 話す言語：%1</translation>
    </message>
    <message>
        <source>- 翻译语言：%1</source>
        <translation>- 翻訳言語：%1</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>原文</translation>
    </message>
    <message>
        <source>无法写入记录文件夹：%1</source>
        <translation>記録フォルダに書き込めません：%1</translation>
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
    <message>
        <source>没有麦克风权限：系统设置 › 隐私与安全性 › 麦克风，打开 %1</source>
        <translation>マイクへのアクセス権がありません：システム設定 › プライバシーとセキュリティ › マイク で %1 をオンにしてください</translation>
    </message>
    <message>
        <source>这个输入设备不支持人声增强，请在 设置 › 识别 里关闭</source>
        <translation>この入力デバイスは音声強調に対応していません。設定 › 認識 でオフにしてください</translation>
    </message>
    <message>
        <source>找不到所选的输入设备，请在设置 › 识别 里重新选择</source>
        <translation>選択した入力デバイスが見つかりません。設定 › 認識 で選び直してください</translation>
    </message>
    <message>
        <source>无法打开音频输入</source>
        <translation>オーディオ入力を開けません</translation>
    </message>
    <message>
        <source>无法切换到输入设备「%1」（错误 %2）</source>
        <translation>入力デバイス「%1」に切り替えられません（エラー %2）</translation>
    </message>
    <message>
        <source>输入设备「%1」不可用</source>
        <translation>入力デバイス「%1」は使用できません</translation>
    </message>
    <message>
        <source>输入设备「%1」只有 %2 个声道，选不了第 %3 声道</source>
        <translation>入力デバイス「%1」のチャンネルは %2 個だけです。チャンネル %3 は選べません</translation>
    </message>
    <message>
        <source>选的是「%1」，系统实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或把 系统设置 › 声音 › 输入 改成「%1」</source>
        <translation>「%1」を選びましたが、システムは「%2」を使っています。設定 › 認識 › 音声強調 をオフにするか、システム設定 › サウンド › 入力 を「%1」に変えてください</translation>
    </message>
    <message>
        <source>（iPhone · 连续互通）</source>
        <translation>（iPhone · 連係）</translation>
    </message>
    <message>
        <source>系统默认输入</source>
        <translation>システムのデフォルト入力</translation>
    </message>
    <message>
        <source>模型检查程序无法运行：%1</source>
        <translation>モデル検査プログラムを実行できません：%1</translation>
    </message>
    <message>
        <source>服务器返回 %1（%2）</source>
        <translation>サーバーが %1 を返しました（%2）</translation>
    </message>
    <message>
        <source>下载一直没有进展（%1），请检查网络后重试</source>
        <translation>ダウンロードが進んでいません（%1）。ネットワークを確認して再試行してください</translation>
    </message>
    <message>
        <source>下载的文件不完整，请重试</source>
        <translation>ダウンロードしたファイルが不完全です。再試行してください</translation>
    </message>
    <message>
        <source>下载地址必须使用 HTTPS：%1</source>
        <translation>ダウンロードアドレスは HTTPS である必要があります：%1</translation>
    </message>
    <message>
        <source>存储空间不足，需要约 %1 MB</source>
        <translation>ストレージの空き容量が不足しています。約 %1 MB 必要です</translation>
    </message>
    <message>
        <source>暂时无法下载这种语言</source>
        <translation>この言語は現在ダウンロードできません</translation>
    </message>
    <message>
        <source>语音包清单有误：%1</source>
        <translation>音声パックのマニフェストに誤りがあります：%1</translation>
    </message>
</context>
</TS>
