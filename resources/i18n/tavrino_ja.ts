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
        <source>离线翻译语言包（%1）在这个版本没有经过验证的下载地址，这个方向不会显示译文</source>
        <translation>オフライン翻訳言語パック（%1）には、このバージョンで検証済みのダウンロードアドレスがありません。この方向の訳文は表示されません</translation>
    </message>
    <message>
        <source>说话语言「%1」需要在线模式并开启云端识别（设置 › 翻译 › 翻译模式）</source>
        <translation>話す言語「%1」にはオンラインモードとクラウド認識が必要です（設定 › 翻訳 › 翻訳モード）</translation>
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
        <source>正在加载术语表，句子稍后显示…</source>
        <translation>用語集を読み込み中です。文はまもなく表示されます…</translation>
    </message>
    <message>
        <source>● 正在启动…</source>
        <translation>● 起動中…</translation>
    </message>
    <message>
        <source>未能开始：识别模型缺失</source>
        <translation>開始できません：認識モデルがありません</translation>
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
        <source>磁盘已满，记录暂停写入，腾出空间后自动继续：%1</source>
        <translation>ディスクがいっぱいのため、記録を一時停止しました。空きができると自動で再開します：%1</translation>
    </message>
    <message>
        <source>部分字幕未能写入，已丢失：%1</source>
        <translation>一部の字幕を書き込めず、失われました：%1</translation>
    </message>
    <message>
        <source>记录已恢复写入：%1</source>
        <translation>記録の書き込みを再開しました：%1</translation>
    </message>
    <message>
        <source>记录已恢复写入：%1；部分内容未能写入，已丢失：%2</source>
        <translation>記録の書き込みを再開しました：%1。一部の内容は書き込めず、失われました：%2</translation>
    </message>
    <message>
        <source>记录文件已被删除，已在文件夹中重新开始写入：%1</source>
        <translation>記録ファイルが削除されたため、フォルダ内で新たに書き込みを始めました：%1</translation>
    </message>
    <message>
        <source>无法写入记录文件夹，记录暂停写入，可以写入后自动继续：%1</source>
        <translation>記録フォルダに書き込めないため、記録を一時停止しました。書き込めるようになると自動で再開します：%1</translation>
    </message>
    <message>
        <source>记录文件夹已被移动，本次记录现分两处写入：%1 和 %2</source>
        <translation>記録フォルダが移動されたため、この記録は 2 つのフォルダに分かれて書き込まれます：%1 と %2</translation>
    </message>
    <message>
        <source>记录文件已被其他程序修改并保存，之后的记录接着写在保存后的文件末尾：%1</source>
        <translation>記録ファイルが他のプログラムで変更・保存されました。以降の記録は保存後のファイルの末尾に続けて書き込みます：%1</translation>
    </message>
    <message>
        <source>（此处有 %1 句未能写入记录）</source>
        <translation>（ここで %1 文を記録に書き込めませんでした）</translation>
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
        <source>选的是「%1」，声音服务器实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或在桌面的声音设置里把输入改成「%1」</source>
        <translation>「%1」を選びましたが、サウンドサーバーは「%2」を使っています。設定 › 認識 › 音声強調 をオフにするか、デスクトップのサウンド設定で入力を「%1」に変えてください</translation>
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
        <source>%1 正在显示字幕</source>
        <translation>%1 が字幕を表示中</translation>
    </message>
    <message>
        <source>界面语言已切换为 %1</source>
        <translation>表示言語を %1 に切り替えました</translation>
    </message>
    <message>
        <source>重新打开应用后生效。正在识别时会先停止。</source>
        <translation>アプリを開き直すと反映されます。認識中の場合は先に停止します。</translation>
    </message>
    <message>
        <source>立即重新打开</source>
        <translation>今すぐ開き直す</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>退出 %1</source>
        <translation>%1 を終了</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>表示言語</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>システムに従う</translation>
    </message>
    <message>
        <source>正在聆听，有人说话后这里显示字幕</source>
        <translation>聞き取り中です。誰かが話すとここに字幕が表示されます</translation>
    </message>
    <message>
        <source>字幕还没有开始</source>
        <translation>字幕はまだ始まっていません</translation>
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
        <source>磁盘已满，无法保存下载的文件：%1</source>
        <translation>ディスクがいっぱいのため、ダウンロードしたファイルを保存できません：%1</translation>
    </message>
    <message>
        <source>无法保存下载的文件（%1）：%2</source>
        <translation>ダウンロードしたファイルを保存できません（%1）：%2</translation>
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
        <source>翻译语言包无法使用：%1</source>
        <translation>翻訳言語パックを使用できません：%1</translation>
    </message>
    <message>
        <source>暂时无法下载这种语言</source>
        <translation>この言語は現在ダウンロードできません</translation>
    </message>
    <message>
        <source>语音包清单有误：%1</source>
        <translation>音声パックのマニフェストに誤りがあります：%1</translation>
    </message>
    <message>
        <source>插件包格式版本 %1 过新，请升级应用</source>
        <translation>パック形式のバージョン %1 は新しすぎます。アプリをアップデートしてください</translation>
    </message>
    <message>
        <source>不是有效的 Tavrino 插件包</source>
        <translation>有効な Tavrino パックではありません</translation>
    </message>
    <message>
        <source>插件包未签名，只能导入官方插件包</source>
        <translation>パックに署名がありません。公式パックのみ読み込めます</translation>
    </message>
    <message>
        <source>插件包签名校验失败，文件可能被修改或不是官方发布</source>
        <translation>パックの署名を検証できませんでした。ファイルが改変されたか、公式の配布物ではない可能性があります</translation>
    </message>
    <message>
        <source>官方术语包暂时还没有开放下载，可以先用私人术语或从文件导入插件包</source>
        <translation>公式の用語パックはまだダウンロードできません。自分の用語を使うか、ファイルからパックを読み込んでください</translation>
    </message>
    <message>
        <source>无法获取插件包目录：%1</source>
        <translation>パックカタログを取得できません：%1</translation>
    </message>
    <message>
        <source>服务器返回 %1</source>
        <translation>サーバーが %1 を返しました</translation>
    </message>
    <message>
        <source>下载地址无效</source>
        <translation>ダウンロードアドレスが無効です</translation>
    </message>
    <message>
        <source>下载失败（%1）</source>
        <translation>ダウンロードに失敗しました（%1）</translation>
    </message>
    <message>
        <source>请重新登录</source>
        <translation>もう一度サインインしてください</translation>
    </message>
    <message>
        <source>服务暂时不可用，请稍后再试</source>
        <translation>サービスは現在利用できません。しばらくしてからもう一度お試しください</translation>
    </message>
    <message>
        <source>网络不可用：%1</source>
        <translation>ネットワークを利用できません：%1</translation>
    </message>
    <message>
        <source>还没有配置账号服务</source>
        <translation>アカウントサービスがまだ設定されていません</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>タイムアウト</translation>
    </message>
    <message>
        <source>直播间数量已达上限，请先删除不用的直播间</source>
        <translation>ルーム数が上限に達しました。使っていないルームを先に削除してください</translation>
    </message>
    <message>
        <source>官方直播间暂时不可用，可以在高级设置里用临时地址或自己的隧道</source>
        <translation>公式ルームは現在利用できません。詳細設定で一時アドレスまたは独自のトンネルを使えます</translation>
    </message>
    <message>
        <source>官方直播间开通失败，请稍后再试</source>
        <translation>公式ルームを開設できませんでした。しばらくしてからもう一度お試しください</translation>
    </message>
    <message>
        <source>直播间不存在或已经到期</source>
        <translation>ルームが存在しないか、期限が切れています</translation>
    </message>
    <message>
        <source>关闭（只在同一 Wi-Fi 下观看）</source>
        <translation>オフ（同じ Wi-Fi 内でのみ視聴）</translation>
    </message>
    <message>
        <source>官方字幕直播间（固定地址）</source>
        <translation>公式字幕ルーム（固定アドレス）</translation>
    </message>
    <message>
        <source>自有域名（自己的 Cloudflare 隧道，固定地址）</source>
        <translation>独自ドメイン（自分の Cloudflare トンネル、固定アドレス）</translation>
    </message>
    <message>
        <source>找不到 cloudflared。请从 Cloudflare 下载 Linux 版 cloudflared（.deb 或单个程序），放到 /usr/local/bin 或 PATH 里的目录</source>
        <translation>cloudflared が見つかりません。Cloudflare から Linux 版 cloudflared（.deb または単体のプログラム）をダウンロードし、/usr/local/bin か PATH 上のフォルダに置いてください</translation>
    </message>
    <message>
        <source>登录账户后自动开通</source>
        <translation>アカウントにサインインすると自動で開設されます</translation>
    </message>
    <message>
        <source>请填写隧道令牌和公网域名</source>
        <translation>トンネルトークンと公開ドメインを入力してください</translation>
    </message>
    <message>
        <source>隧道令牌无效</source>
        <translation>トンネルトークンが無効です</translation>
    </message>
    <message>
        <source>连接中断，%1 秒后自动重连（第 %2 次）</source>
        <translation>接続が切れました。%1 秒後に自動で再接続します（%2 回目）</translation>
    </message>
    <message>
        <source>未开启</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>正在连接 Cloudflare…</source>
        <translation>Cloudflare に接続中…</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>接続済み</translation>
    </message>
    <message>
        <source>连接失败：%1</source>
        <translation>接続に失敗しました：%1</translation>
    </message>
    <message>
        <source>地址不对</source>
        <translation>アドレスが正しくありません</translation>
    </message>
    <message>
        <source>公网可以打开（%1 ms）</source>
        <translation>インターネットから開けます（%1 ms）</translation>
    </message>
    <message>
        <source>域名能解析，但隧道没有连到这台电脑（%1）。检查令牌、这台电脑的网络，或 Cloudflare 里的服务地址是否是 http://localhost:端口</source>
        <translation>ドメインは解決できますが、トンネルがこのコンピュータにつながっていません（%1）。トークン、このコンピュータのネットワーク、または Cloudflare のサービスアドレスが http://localhost:ポート になっているか確認してください</translation>
    </message>
    <message>
        <source>公网返回 %1</source>
        <translation>公開アドレスが %1 を返しました</translation>
    </message>
    <message>
        <source>打不开：%1</source>
        <translation>開けません：%1</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>接続に失敗しました</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 分</translation>
    </message>
    <message>
        <source>%1 小时</source>
        <translation>%1 時間</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>连不上云端节点，暂时只用离线结果</source>
        <translation>クラウドサーバーに接続できません。当面オフラインの結果を使います</translation>
    </message>
    <message>
        <source>网络不佳，暂时只用离线结果，1 分钟后自动重试</source>
        <translation>ネットワークが不安定です。当面オフラインの結果を使い、1 分後に再試行します</translation>
    </message>
    <message>
        <source>离线模式</source>
        <translation>オフラインモード</translation>
    </message>
    <message>
        <source>登录云端账户后即可使用在线模式</source>
        <translation>オンラインモードを使うにはクラウドアカウントにサインインしてください</translation>
    </message>
    <message>
        <source>还没有配置云端节点</source>
        <translation>クラウドサーバーがまだ設定されていません</translation>
    </message>
    <message>
        <source>正在连接云端…</source>
        <translation>クラウドに接続中…</translation>
    </message>
    <message>
        <source>在线时长已用完，已改用离线结果</source>
        <translation>オンライン時間を使い切りました。オフラインの結果に切り替えました</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>オンライン</translation>
    </message>
    <message>
        <source>剩余 %1</source>
        <translation>残り %1</translation>
    </message>
    <message>
        <source>说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」</source>
        <translation>話す言語「%1」の音声データがまだダウンロードされていません：設定 › 認識 › 話す言語 の横の「ダウンロード」をクリックしてください</translation>
    </message>
    <message>
        <source>登录账户后自动开通（设置 › 账户）</source>
        <translation>アカウントにログインすると自動で開通します（設定 › アカウント）</translation>
    </message>
    <message>
        <source>正在连接官方直播间…</source>
        <translation>公式ルームに接続しています…</translation>
    </message>
    <message>
        <source>官方直播间开通失败：%1</source>
        <translation>公式ルームを開通できませんでした：%1</translation>
    </message>
    <message>
        <source>提前打印固定二维码需要固定的公网地址：在高级设置里填好自己的域名</source>
        <translation>固定 QR コードを事前に印刷するには固定の公開アドレスが必要です。詳細設定で独自ドメインを入力してください</translation>
    </message>
    <message>
        <source>最多同时翻译 %1 种语言，请先关掉不用的语言</source>
        <translation>同時に翻訳できるのは %1 言語までです。使わない言語を先にオフにしてください</translation>
    </message>
    <message>
        <source>观众请求了%1，语言包已下载，已自动开启</source>
        <translation>視聴者が%1をリクエストしました。言語パックはダウンロード済みのため、自動でオンにしました</translation>
    </message>
    <message>
        <source>%1 · %2 人请求</source>
        <translation>%1 · %2 人がリクエスト</translation>
    </message>
    <message>
        <source>例如：会议将在 5 分钟后继续</source>
        <translation>例：会議は 5 分後に再開します</translation>
    </message>
    <message>
        <source>保存修改并重新翻译</source>
        <translation>修正を保存して再翻訳</translation>
    </message>
    <message>
        <source>保存并重新翻译</source>
        <translation>保存して再翻訳</translation>
    </message>
    <message>
        <source>修改后的原文</source>
        <translation>修正後の原文</translation>
    </message>
    <message>
        <source>修改最新一句</source>
        <translation>最新の文を修正</translation>
    </message>
    <message>
        <source>修改这句并重新翻译</source>
        <translation>この文を修正して再翻訳</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>全部关闭</source>
        <translation>すべて閉じる</translation>
    </message>
    <message>
        <source>全部快捷键</source>
        <translation>すべてのショートカット</translation>
    </message>
    <message>
        <source>全部打开</source>
        <translation>すべて開く</translation>
    </message>
    <message>
        <source>全部替换（%1 处）</source>
        <translation>すべて置換（%1 か所）</translation>
    </message>
    <message>
        <source>公网二维码，任何网络都能打开。</source>
        <translation>公開 QR コード。どのネットワークからでも開けます。</translation>
    </message>
    <message>
        <source>冻结</source>
        <translation>フリーズ</translation>
    </message>
    <message>
        <source>冻结 / 解冻画面</source>
        <translation>画面をフリーズ / 解除</translation>
    </message>
    <message>
        <source>冻结画面</source>
        <translation>画面をフリーズ</translation>
    </message>
    <message>
        <source>切换模板</source>
        <translation>テンプレートを切り替え</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>カット</translation>
    </message>
    <message>
        <source>识别</source>
        <translation>認識</translation>
    </message>
    <message>
        <source>翻译</source>
        <translation>翻訳</translation>
    </message>
    <message>
        <source>术语与插件</source>
        <translation>用語とプラグイン</translation>
    </message>
    <message>
        <source>屏幕与模板</source>
        <translation>画面とテンプレート</translation>
    </message>
    <message>
        <source>样式</source>
        <translation>スタイル</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>账户</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>%1 设置</source>
        <translation>%1 設定</translation>
    </message>
    <message>
        <source>%1的语音数据还没有下载，下载一次以后不用联网也能识别。</source>
        <translation>%1 の音声データはまだダウンロードされていません。一度ダウンロードすればネットなしで認識できます。</translation>
    </message>
    <message>
        <source>%1（%2 声道）</source>
        <translation>%1（%2 チャンネル）</translation>
    </message>
    <message>
        <source>%1（单声道）</source>
        <translation>%1（モノラル）</translation>
    </message>
    <message>
        <source>4 秒</source>
        <translation>4 秒</translation>
    </message>
    <message>
        <source>5 秒（推荐）</source>
        <translation>5 秒（推奨）</translation>
    </message>
    <message>
        <source>6 秒</source>
        <translation>6 秒</translation>
    </message>
    <message>
        <source>8 秒</source>
        <translation>8 秒</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>中</source>
        <translation>中</translation>
    </message>
    <message>
        <source>亚洲其他语言</source>
        <translation>その他のアジア言語</translation>
    </message>
    <message>
        <source>人声增强（降噪、自动增益，适合嘈杂会场或远距离麦克风）</source>
        <translation>音声強調（ノイズ除去・自動ゲイン調整。騒がしい会場や離れたマイク向け）</translation>
    </message>
    <message>
        <source>会议中发言语言固定时，建议选定语言，避免短句或专有名词被误判成其他语言。中文、粤语、英语、日语、韩语内置；其他语言下载一次语音数据后在本机识别（不用联网）；标有「云端识别」的语言需要在线模式，并在 设置 › 翻译 里开启云端识别。</source>
        <translation>会議の言語が決まっている場合は、短い文や固有名詞が別の言語と誤判定されないよう言語を選んでください。中国語・広東語・英語・日本語・韓国語は内蔵です。その他の言語は音声データを一度ダウンロードすればこのコンピューターで認識します（ネット不要）。「クラウド認識」と表示された言語はオンラインモードで、設定 › 翻訳 でクラウド認識をオンにする必要があります。</translation>
    </message>
    <message>
        <source>低</source>
        <translation>低</translation>
    </message>
    <message>
        <source>使用中保持屏幕常亮（识别中或有输出屏幕打开时，不熄屏、不睡眠）</source>
        <translation>使用中は画面をオンに保つ（認識中や出力画面が開いている間は消灯・スリープしない）</translation>
    </message>
    <message>
        <source>例如只勾选中文和 English：中英混着说、很短的句子不会被误判成日语或韩语。</source>
        <translation>例：中国語と English だけにチェックすると、中英混じりの話や短い文が日本語や韓国語と誤判定されません。</translation>
    </message>
    <message>
        <source>全部声道混合</source>
        <translation>全チャンネルをミックス</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>其他语言的语音数据（离线识别）</source>
        <translation>その他の言語の音声データ（オフライン認識）</translation>
    </message>
    <message>
        <source>内置的中文、粤语、英语、日语、韩语不用下载。下载这里的语音数据后，在下面「说话语言」里就能选泰语、越南语、西班牙语、法语等，在本机离线识别，不用联网。每台电脑要各自下载一次。</source>
        <translation>内蔵の中国語・広東語・英語・日本語・韓国語はダウンロード不要です。ここで音声データをダウンロードすると、下の「話す言語」でタイ語・ベトナム語・スペイン語・フランス語などを選べ、このコンピューターでネットなしでオフライン認識できます。コンピューターごとに一度ダウンロードが必要です。</translation>
    </message>
    <message>
        <source>删除这一路</source>
        <translation>この入力を削除</translation>
    </message>
    <message>
        <source>刷新设备</source>
        <translation>デバイスを更新</translation>
    </message>
    <message>
        <source>去下载</source>
        <translation>ダウンロードへ</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>取消修改</source>
        <translation>修正をキャンセル</translation>
    </message>
    <message>
        <source>可能写错的术语：点一下替换；下面的常用术语点一下插入</source>
        <translation>誤認識の可能性がある用語：クリックで置換。下のよく使う用語はクリックで挿入</translation>
    </message>
    <message>
        <source>同一 Wi-Fi 下用手机相机扫码。</source>
        <translation>同じ Wi-Fi でスマートフォンのカメラで読み取ってください。</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>アドレスをコピー</translation>
    </message>
    <message>
        <source>屏幕 %1</source>
        <translation>画面 %1</translation>
    </message>
    <message>
        <source>私人术语</source>
        <translation>個人用語</translation>
    </message>
    <message>
        <source>添加术语</source>
        <translation>用語を追加</translation>
    </message>
    <message>
        <source>粘贴导入…</source>
        <translation>貼り付けて読み込む…</translation>
    </message>
    <message>
        <source>从文件导入…</source>
        <translation>ファイルから読み込む…</translation>
    </message>
    <message>
        <source>下载 CSV 模板…</source>
        <translation>CSV テンプレートをダウンロード…</translation>
    </message>
    <message>
        <source>按模板在 Excel / LibreOffice Calc 里填好术语，保存为 CSV 后用「从文件导入」</source>
        <translation>テンプレートに沿って Excel / LibreOffice Calc で用語を入力し、CSV で保存してから「ファイルから読み込む」を使ってください</translation>
    </message>
    <message>
        <source>导出 CSV…</source>
        <translation>CSV を書き出す…</translation>
    </message>
    <message>
        <source>中文识别时，读音相同或相近的错字会自动改成术语（例如「到车入库」→「倒车入库」）。填了译法的语言，翻译时固定用这个译法；繁体留空时由简体自动转换。</source>
        <translation>中国語の認識では、読みが同じか近い誤字は自動的に用語に直されます（例：「到车入库」→「倒车入库」）。訳語を入力した言語は翻訳時に必ずその訳語を使います。繁体字が空欄のときは簡体字から自動変換します。</translation>
    </message>
    <message>
        <source>识别纠错</source>
        <translation>認識の修正</translation>
    </message>
    <message>
        <source>添加纠错</source>
        <translation>修正を追加</translation>
    </message>
    <message>
        <source>读音自动纠正管不到的错误写在这里，例如英文品牌名被听成中文。纠错先于翻译执行。</source>
        <translation>読みによる自動修正で直らない誤りはここに書きます。例えば英語のブランド名が中国語として聞き取られる場合です。修正は翻訳の前に行われます。</translation>
    </message>
    <message>
        <source>术语表模板.csv</source>
        <translation>用語集テンプレート.csv</translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>書き出しに失敗しました：%1</translation>
    </message>
    <message>
        <source>不是有效的模板文件：%1</source>
        <translation>有効なテンプレートファイルではありません：%1</translation>
    </message>
    <message>
        <source>术语表.csv</source>
        <translation>用語集.csv</translation>
    </message>
    <message>
        <source>术语表 (*.csv *.tsv *.txt)</source>
        <translation>用語集 (*.csv *.tsv *.txt)</translation>
    </message>
    <message>
        <source>无法读取文件「%1」：%2</source>
        <translation>ファイル「%1」を読み込めません：%2</translation>
    </message>
    <message>
        <source>无法读取文件（需要 UTF-8 编码）</source>
        <translation>ファイルを読み込めません（UTF-8 エンコードが必要です）</translation>
    </message>
    <message>
        <source>导入完成：新增 %1 条，更新 %2 条</source>
        <translation>読み込み完了：追加 %1 件、更新 %2 件</translation>
    </message>
    <message>
        <source>术语包 (*.ktpack *.json)</source>
        <translation>用語パック (*.ktpack *.json)</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>ファイルが大きすぎます</translation>
    </message>
    <message>
        <source>模板文件</source>
        <translation>テンプレートファイル</translation>
    </message>
    <message>
        <source>已修改并重新翻译</source>
        <translation>修正して再翻訳しました</translation>
    </message>
    <message>
        <source>已修改，并加入识别纠错：「%1」→「%2」</source>
        <translation>修正し、認識の訂正に追加しました：「%1」→「%2」</translation>
    </message>
    <message>
        <source>已修正 %1 句</source>
        <translation>%1 文を修正済み</translation>
    </message>
    <message>
        <source>常用术语：点一下插入到光标处（选中文字时替换选中的部分）</source>
        <translation>よく使う用語：クリックでカーソル位置に挿入（テキスト選択中は選択部分を置換）</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>界面语言 · Language</source>
        <translation>表示言語 · Language</translation>
    </message>
    <message>
        <source>外观：跟随系统 / 浅色 / 深色</source>
        <translation>外観：システムに合わせる / ライト / ダーク</translation>
    </message>
    <message>
        <source>了解产品</source>
        <translation>製品について</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>绿幕</source>
        <translation>グリーンバック</translation>
    </message>
    <message>
        <source>蓝幕</source>
        <translation>ブルーバック</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>不清屏（保留最后一句）</source>
        <translation>消去しない（最後の文を残す）</translation>
    </message>
    <message>
        <source>10 秒</source>
        <translation>10 秒</translation>
    </message>
    <message>
        <source>15 秒</source>
        <translation>15 秒</translation>
    </message>
    <message>
        <source>30 秒</source>
        <translation>30 秒</translation>
    </message>
    <message>
        <source>60 秒</source>
        <translation>60 秒</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>フォント</translation>
    </message>
    <message>
        <source>系统默认（Noto Sans CJK）</source>
        <translation>システム標準（Noto Sans CJK）</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>文字サイズ</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>太字</translation>
    </message>
    <message>
        <source>原文字号</source>
        <translation>原文の文字サイズ</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>色</translation>
    </message>
    <message>
        <source>译文颜色</source>
        <translation>訳文の色</translation>
    </message>
    <message>
        <source>原文颜色</source>
        <translation>原文の色</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>背景预设</source>
        <translation>背景プリセット</translation>
    </message>
    <message>
        <source>文字描边</source>
        <translation>文字の縁取り</translation>
    </message>
    <message>
        <source>描边颜色</source>
        <translation>縁取りの色</translation>
    </message>
    <message>
        <source>默认排版（各屏幕可单独覆盖）</source>
        <translation>標準レイアウト（画面ごとに変更可）</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>居左</source>
        <translation>左寄せ</translation>
    </message>
    <message>
        <source>水平对齐</source>
        <translation>水平方向の配置</translation>
    </message>
    <message>
        <source>顶部</source>
        <translation>上</translation>
    </message>
    <message>
        <source>底部</source>
        <translation>下</translation>
    </message>
    <message>
        <source>垂直位置</source>
        <translation>垂直位置</translation>
    </message>
    <message>
        <source>同时显示 %1 句</source>
        <translation>同時に %1 文を表示</translation>
    </message>
    <message>
        <source>显示语言标记（中 / EN / 日 …）</source>
        <translation>言語ラベルを表示（中 / EN / 日 …）</translation>
    </message>
    <message>
        <source>无语音后清屏</source>
        <translation>無音後に消去</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>字体和颜色作用于所有输出屏幕和 OBS 页面；对齐、位置、句数可在「屏幕与模板」里按屏幕单独设置。</source>
        <translation>フォントと色はすべての出力画面と OBS ページに適用されます。配置・位置・文数は「画面とテンプレート」で画面ごとに設定できます。</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>全屏到</source>
        <translation>全画面表示先</translation>
    </message>
    <message>
        <source>删除这个屏幕</source>
        <translation>この画面を削除</translation>
    </message>
    <message>
        <source>显示的语言（从上到下）</source>
        <translation>表示する言語（上から順に）</translation>
    </message>
    <message>
        <source>添加语言</source>
        <translation>言語を追加</translation>
    </message>
    <message>
        <source>跟随样式</source>
        <translation>スタイルに従う</translation>
    </message>
    <message>
        <source>对齐</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>%1 句</source>
        <translation>%1 文</translation>
    </message>
    <message>
        <source>句数</source>
        <translation>文数</translation>
    </message>
    <message>
        <source>最新一句显示在最上面</source>
        <translation>最新の文を一番上に表示</translation>
    </message>
    <message>
        <source>上方留空 %1%</source>
        <translation>上の余白 %1%</translation>
    </message>
    <message>
        <source>下方留空 %1%</source>
        <translation>下の余白 %1%</translation>
    </message>
    <message>
        <source>按屏幕高度的百分比留空，避开投影幕边缘、讲台或摄像机遮挡。内容放不下时会先去掉较早的句子，只剩一句仍放不下就自动缩小字号，保证全部显示在屏幕内。</source>
        <translation>画面の高さに対する割合で余白を取り、スクリーンの端や演台、カメラによる遮りを避けます。収まらないときは古い文から外し、1 文でも収まらなければ文字を自動で小さくして、すべて画面内に表示します。</translation>
    </message>
    <message>
        <source>复制 OBS 地址</source>
        <translation>OBS アドレスをコピー</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>ウインドウを閉じる</translation>
    </message>
    <message>
        <source>打开窗口</source>
        <translation>ウインドウを開く</translation>
    </message>
    <message>
        <source>（未在「翻译成」里启用）</source>
        <translation>（「翻訳先」で有効になっていません）</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>应用模板</source>
        <translation>テンプレートを適用</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>オンにする</translation>
    </message>
    <message>
        <source>开启局域网访问</source>
        <translation>ローカルネットワークからのアクセスを許可</translation>
    </message>
    <message>
        <source>开始 / 暂停（不在输入框里时）</source>
        <translation>開始 / 一時停止（入力欄の外で）</translation>
    </message>
    <message>
        <source>开始识别</source>
        <translation>認識を開始</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>復帰</translation>
    </message>
    <message>
        <source>恢复显示</source>
        <translation>表示を復帰</translation>
    </message>
    <message>
        <source>所有输出正在黑屏</source>
        <translation>すべての出力をブラックアウト中</translation>
    </message>
    <message>
        <source>打印二维码…</source>
        <translation>QR コードを印刷…</translation>
    </message>
    <message>
        <source>打开地址目录（OBS / 观众页）</source>
        <translation>アドレス一覧を開く（OBS / 視聴者ページ）</translation>
    </message>
    <message>
        <source>打开记录文件夹</source>
        <translation>記録フォルダを開く</translation>
    </message>
    <message>
        <source>插入通知</source>
        <translation>お知らせを挿入</translation>
    </message>
    <message>
        <source>撤下</source>
        <translation>取り下げ</translation>
    </message>
    <message>
        <source>撤下通知</source>
        <translation>お知らせを取り下げ</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>取り消す</translation>
    </message>
    <message>
        <source>改字时：替换提示的错字，或在光标处插入常用术语</source>
        <translation>修正中：候補の誤字を置換、またはカーソル位置によく使う用語を挿入</translation>
    </message>
    <message>
        <source>改最新一句</source>
        <translation>最新の文を修正</translation>
    </message>
    <message>
        <source>显示到所有屏幕</source>
        <translation>すべての画面に表示</translation>
    </message>
    <message>
        <source>显示通知</source>
        <translation>お知らせを表示</translation>
    </message>
    <message>
        <source>暂停识别</source>
        <translation>認識を一時停止</translation>
    </message>
    <message>
        <source>暂停（没人在看）</source>
        <translation>一時停止（視聴者なし）</translation>
    </message>
    <message>
        <source>最近字幕（识别错了可以直接改）</source>
        <translation>最近の字幕（誤認識はここで直せます）</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>書き出す…</translation>
    </message>
    <message>
        <source>每个输出屏幕是一个独立窗口：可以拖到外接显示器、投影或采集卡输出上全屏显示，也可以在 OBS 里用浏览器源加载它的地址。</source>
        <translation>出力画面はそれぞれ独立したウインドウです。外部ディスプレイ、プロジェクター、キャプチャカードの出力にドラッグして全画面表示するか、OBS のブラウザソースでそのアドレスを読み込めます。</translation>
    </message>
    <message>
        <source>新增屏幕</source>
        <translation>画面を追加</translation>
    </message>
    <message>
        <source>每种语言各建一个</source>
        <translation>言語ごとに 1 つ作成</translation>
    </message>
    <message>
        <source>新建聚合屏幕</source>
        <translation>まとめ画面を作成</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>テンプレート</translation>
    </message>
    <message>
        <source>正在显示：</source>
        <translation>表示中：</translation>
    </message>
    <message>
        <source>正在翻译</source>
        <translation>翻訳中</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>画面をクリア</translation>
    </message>
    <message>
        <source>现场控制台</source>
        <translation>ライブコントロールパネル</translation>
    </message>
    <message>
        <source>现场控制台…</source>
        <translation>ライブコントロールパネル…</translation>
    </message>
    <message>
        <source>电平</source>
        <translation>レベル</translation>
    </message>
    <message>
        <source>画面</source>
        <translation>画面</translation>
    </message>
    <message>
        <source>画面已冻结，识别和记录照常进行</source>
        <translation>画面をフリーズ中。認識と記録は通常どおり続きます</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>网页 %1</source>
        <translation>Web %1</translation>
    </message>
    <message>
        <source>翻译成</source>
        <translation>翻訳先</translation>
    </message>
    <message>
        <source>观众与语言</source>
        <translation>視聴者と言語</translation>
    </message>
    <message>
        <source>观众在看</source>
        <translation>視聴中</translation>
    </message>
    <message>
        <source>观众扫码</source>
        <translation>視聴者用 QR コード</translation>
    </message>
    <message>
        <source>解冻</source>
        <translation>フリーズ解除</translation>
    </message>
    <message>
        <source>解除冻结</source>
        <translation>フリーズを解除</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>识别 %1 ms</source>
        <translation>認識 %1 ms</translation>
    </message>
    <message>
        <source>口语净化（去掉「嗯、呃、um」等语气词和口吃重复，译文更准确）</source>
        <translation>話し言葉の整理（「えー」「あの」「um」などのつなぎ言葉や言い直しを除き、訳文をより正確に）</translation>
    </message>
    <message>
        <source>可能出现的语言（不勾选 = 不限）</source>
        <translation>出てくる可能性のある言語（チェックなし = 制限なし）</translation>
    </message>
    <message>
        <source>在任务栏显示图标</source>
        <translation>タスクバーにアイコンを表示</translation>
    </message>
    <message>
        <source>声道</source>
        <translation>チャンネル</translation>
    </message>
    <message>
        <source>多路输入（多个声卡 / 多支话筒）</source>
        <translation>複数入力（複数のサウンドカード / マイク）</translation>
    </message>
    <message>
        <source>开源许可</source>
        <translation>オープンソースライセンス</translation>
    </message>
    <message>
        <source>暂停识别并关闭所有输出屏幕后，恢复系统正常的熄屏和睡眠。合上笔记本盖子仍会睡眠（接外接显示器时除外）。</source>
        <translation>認識を一時停止し、すべての出力画面を閉じると、通常の消灯とスリープに戻ります。ノートパソコンの蓋を閉じるとスリープします（外部ディスプレイ接続時を除く）。</translation>
    </message>
    <message>
        <source>有人一口气说很久时，超过这个时长就在最近的换气或停顿处先切出一句翻译，不用等他说完。</source>
        <translation>長く話し続ける人がいるとき、この時間を超えると直近の息継ぎや間で一文を切り出して先に翻訳し、話し終わるのを待ちません。</translation>
    </message>
    <message>
        <source>已安装并启用：%1</source>
        <translation>インストールして有効にしました：%1</translation>
    </message>
    <message>
        <source>%1 后开始</source>
        <translation>%1 後に開始</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 日</translation>
    </message>
    <message>
        <source>6 位验证码</source>
        <translation>6 桁の認証コード</translation>
    </message>
    <message>
        <source>不使用房间</source>
        <translation>ルームを使わない</translation>
    </message>
    <message>
        <source>不使用直播间</source>
        <translation>ルームを使わない</translation>
    </message>
    <message>
        <source>不切换</source>
        <translation>切り替えない</translation>
    </message>
    <message>
        <source>以前印的二维码作废，需要重新打印</source>
        <translation>以前に印刷した QR コードは無効になり、印刷し直す必要があります</translation>
    </message>
    <message>
        <source>例如：10/30 董事会 · 3F 大会议室</source>
        <translation>例：10/30 取締役会 · 3F 大会議室</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>保存为图片 / PDF…</source>
        <translation>画像 / PDF として保存…</translation>
    </message>
    <message>
        <source>保存并连接</source>
        <translation>保存して接続</translation>
    </message>
    <message>
        <source>公网域名，例如 live.example.com</source>
        <translation>公開ドメイン名（例：live.example.com）</translation>
    </message>
    <message>
        <source>切换时应用模板</source>
        <translation>切り替え時に適用するテンプレート</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>作成</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>识别成</source>
        <translation>認識結果</translation>
    </message>
    <message>
        <source>改为</source>
        <translation>修正後</translation>
    </message>
    <message>
        <source>行业术语包</source>
        <translation>業界用語パック</translation>
    </message>
    <message>
        <source>还没有安装插件包</source>
        <translation>パックはまだインストールされていません</translation>
    </message>
    <message>
        <source>从文件导入插件包…</source>
        <translation>ファイルからパックを読み込む…</translation>
    </message>
    <message>
        <source>刷新在线目录</source>
        <translation>オンライン目録を更新</translation>
    </message>
    <message>
        <source>官方术语包按行业和场景整理（商务洽谈、展会接待、合同与贸易、IT、工程等），包含固定译法和识别纠错；私人术语优先于术语包。示例见官网的术语包页面。</source>
        <translation>公式の用語パックは業界と場面ごとに整理されています（商談、展示会の受付、契約と貿易、IT、エンジニアリングなど）。固定訳語と認識の修正を含みます。個人用語が用語パックより優先されます。例は公式サイトの用語パックのページをご覧ください。</translation>
    </message>
    <message>
        <source>%1  v%2</source>
        <translation>%1  v%2</translation>
    </message>
    <message>
        <source>应用预设方案</source>
        <translation>プリセットを適用</translation>
    </message>
    <message>
        <source>%1 · %2 条术语 · %3</source>
        <translation>%1 · 用語 %2 件 · %3</translation>
    </message>
    <message>
        <source>已安装</source>
        <translation>インストール済み</translation>
    </message>
    <message>
        <source>欧洲语言</source>
        <translation>ヨーロッパの言語</translation>
    </message>
    <message>
        <source>正在下载 %1</source>
        <translation>ダウンロード中 %1</translation>
    </message>
    <message>
        <source>正在准备…</source>
        <translation>準備中…</translation>
    </message>
    <message>
        <source>每路单独识别、单独选说话语言，字幕合并显示到同一组屏幕、OBS 和观众页，记录里标出是哪一路说的。一个多声道声卡（调音台）可以加多路，每路选不同的声道；也可以同时接多个 USB 声卡。每多一路会多用一些 CPU，人声增强只对上面的主输入生效。</source>
        <translation>各入力は個別に認識され、話す言語も個別に選べます。字幕は同じ画面・OBS・視聴者ページにまとめて表示され、記録にはどの入力の発言かが示されます。マルチチャンネルのサウンドカード（ミキサー）は入力ごとに別のチャンネルを選んで複数追加でき、複数の USB サウンドカードも同時に使えます。入力が増えるごとに CPU を多く使い、音声強調は上のメイン入力にのみ適用されます。</translation>
    </message>
    <message>
        <source>添加一路输入</source>
        <translation>入力を追加</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>消去</translation>
    </message>
    <message>
        <source>模板名称，例如：发布会 中→英日</source>
        <translation>テンプレート名（例：発表会 中→英日）</translation>
    </message>
    <message>
        <source>保存当前方案</source>
        <translation>現在の設定を保存</translation>
    </message>
    <message>
        <source>导入…</source>
        <translation>読み込む…</translation>
    </message>
    <message>
        <source>模板保存说话语言、翻译语言、样式、全部屏幕和已启用的插件包。导出的 .kttemplate 文件可以发给同事导入。</source>
        <translation>テンプレートには話す言語、翻訳言語、スタイル、すべての画面、有効なプラグインパックが保存されます。書き出した .kttemplate ファイルは同僚に送って読み込めます。</translation>
    </message>
    <message>
        <source>%1 个屏幕</source>
        <translation>%1 画面</translation>
    </message>
    <message>
        <source>本地字幕服务（OBS 浏览器源 / 观众手机页）</source>
        <translation>ローカル字幕サービス（OBS ブラウザソース / 観客のスマホページ）</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>允许局域网访问（观众扫码、或 OBS 在另一台电脑上时需要）</source>
        <translation>ローカルネットワークからのアクセスを許可（観客の QR コードや、別のコンピュータの OBS に必要）</translation>
    </message>
    <message>
        <source>OBS 页面使用透明背景（推荐，无需抠像）</source>
        <translation>OBS ページの背景を透明にする（推奨、キー合成不要）</translation>
    </message>
    <message>
        <source>服务运行中 · 网页连接 %1</source>
        <translation>稼働中 · ページ接続 %1</translation>
    </message>
    <message>
        <source>自有域名</source>
        <translation>独自ドメイン</translation>
    </message>
    <message>
        <source>官方字幕直播间</source>
        <translation>公式字幕ルーム</translation>
    </message>
    <message>
        <source>公网访问（观众不在同一个 Wi-Fi 时）</source>
        <translation>インターネットからのアクセス（観客が同じ Wi-Fi にいないとき）</translation>
    </message>
    <message>
        <source>开启公网访问</source>
        <translation>インターネットからのアクセスをオン</translation>
    </message>
    <message>
        <source>方式</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>现在还没有开启在线模式的云端识别，这种语言暂时不会出字幕。</source>
        <translation>オンラインモードのクラウド認識がまだオンになっていないため、この言語には今は字幕が出ません。</translation>
    </message>
    <message>
        <source>现场改字后自动学习（在现场控制台修改字幕时，把改动加入识别纠错）</source>
        <translation>ライブ修正から自動学習（ライブコントロールパネルで字幕を修正すると認識の訂正に追加）</translation>
    </message>
    <message>
        <source>省电模式（关闭说话中的实时预览，单线程识别）</source>
        <translation>省電力モード（話している間のリアルタイムプレビューなし、シングルスレッド認識）</translation>
    </message>
    <message>
        <source>第 %1 声道</source>
        <translation>チャンネル %1</translation>
    </message>
    <message>
        <source>系统托盘图标太多时，桌面可能把放不下的图标藏起来。打开这项后，点任务栏图标即可打开设置，右键可以开始/暂停、打开现场控制台。</source>
        <translation>トレイのアイコンが多いと、デスクトップが収まらないアイコンを隠すことがあります。オンにすると、タスクバーのアイコンをクリックして設定を開け、右クリックで開始/一時停止やライブコントロールパネルを開けます。</translation>
    </message>
    <message>
        <source>系统默认输入（%1）</source>
        <translation>システムのデフォルト入力（%1）</translation>
    </message>
    <message>
        <source>识别灵敏度</source>
        <translation>認識感度</translation>
    </message>
    <message>
        <source>语音识别使用了以上开源模型和软件。可下载的语音数据（Dolphin、Parakeet）只在你选择对应语言时下载。</source>
        <translation>音声認識には上記のオープンソースのモデルとソフトウェアを使用しています。ダウンロード可能な音声データ（Dolphin、Parakeet）は、対応する言語を選んだときだけダウンロードされます。</translation>
    </message>
    <message>
        <source>说话声音小、离麦克风远、或有口音的人说话被漏掉时调高；环境嘈杂、噪音被当成说话时调低。</source>
        <translation>声が小さい・マイクから遠い・なまりのある人の発言が抜けるときは上げ、騒がしい環境で雑音が発言とみなされるときは下げてください。</translation>
    </message>
    <message>
        <source>说话语言</source>
        <translation>話す言語</translation>
    </message>
    <message>
        <source>输入电平</source>
        <translation>入力レベル</translation>
    </message>
    <message>
        <source>输入设备</source>
        <translation>入力デバイス</translation>
    </message>
    <message>
        <source>输出屏幕</source>
        <translation>出力画面</translation>
    </message>
    <message>
        <source>当前直播间</source>
        <translation>現在のルーム</translation>
    </message>
    <message>
        <source>在下面的「官方字幕直播间」里新建或选择一个直播间，观众才能从公网打开。</source>
        <translation>下の「公式字幕ルーム」でルームを作成または選択すると、観客がインターネットから開けるようになります。</translation>
    </message>
    <message>
        <source>公网地址</source>
        <translation>公開アドレス</translation>
    </message>
    <message>
        <source>访问口令</source>
        <translation>アクセスキー</translation>
    </message>
    <message>
        <source>重新生成</source>
        <translation>再生成</translation>
    </message>
    <message>
        <source>之前分享出去的公网链接会立即失效</source>
        <translation>以前に共有した公開リンクはすぐに無効になります</translation>
    </message>
    <message>
        <source>观众用手机流量（4G / 5G）或任何 Wi-Fi 扫码都能观看；只传输文字，流量很小。从公网访问必须带访问口令，二维码里已经包含。官方字幕直播间的地址固定，二维码可以提前打印；有效期可以设置，到期后自动删除。使用自己的域名等技术选项在「高级设置…」里。</source>
        <translation>観客はモバイル通信（4G / 5G）や任意の Wi-Fi からコードを読み取って視聴できます。送るのは文字だけなので通信量はわずかです。インターネットからのアクセスにはアクセスキーが必要で、QR コードに含まれています。公式字幕ルームはアドレスが固定なので QR コードを事前に印刷でき、有効期間を設定でき、期限が来ると自動的に削除されます。独自ドメインなどの技術的な設定は「詳細設定…」にあります。</translation>
    </message>
    <message>
        <source>观众扫码观看</source>
        <translation>観客用 QR コード</translation>
    </message>
    <message>
        <source>开启「允许局域网访问」或「公网访问」后，这里会显示观众扫码用的二维码。</source>
        <translation>「ローカルネットワークからのアクセスを許可」または「インターネットからのアクセス」をオンにすると、観客用の QR コードがここに表示されます。</translation>
    </message>
    <message>
        <source>页面自动使用手机的系统语言，也可以手动切换、进入全屏字幕模式。</source>
        <translation>ページはスマホのシステム言語を自動で使います。手動で切り替えたり、全画面字幕モードにしたりもできます。</translation>
    </message>
    <message>
        <source>在浏览器中预览</source>
        <translation>ブラウザでプレビュー</translation>
    </message>
    <message>
        <source>会场 Wi-Fi 备用二维码</source>
        <translation>会場 Wi-Fi 用の予備 QR コード</translation>
    </message>
    <message>
        <source>会场外网中断时，连着会场 Wi-Fi 的观众扫这个码仍可继续观看。建议和主二维码一起印在海报上。</source>
        <translation>会場のインターネット接続が切れても、会場の Wi-Fi につないだ観客はこのコードで視聴を続けられます。メインの QR コードと一緒にポスターに印刷することをおすすめします。</translation>
    </message>
    <message>
        <source>公网二维码：同一 Wi-Fi 和不同网络（4G/5G、其他 Wi-Fi）都能打开。</source>
        <translation>公開 QR コード：同じ Wi-Fi でも別のネットワーク（4G/5G、他の Wi-Fi）でも開けます。</translation>
    </message>
    <message>
        <source>局域网二维码：观众需要连接同一个 Wi-Fi。</source>
        <translation>ローカルネットワーク QR コード：観客は同じ Wi-Fi に接続する必要があります。</translation>
    </message>
    <message>
        <source>例如：%1</source>
        <translation>例：%1</translation>
    </message>
    <message>
        <source>例如：了解产品</source>
        <translation>例：製品について</translation>
    </message>
    <message>
        <source>观众页品牌</source>
        <translation>観客ページのブランド</translation>
    </message>
    <message>
        <source>广告语</source>
        <translation>キャッチコピー</translation>
    </message>
    <message>
        <source>链接文字</source>
        <translation>リンクの文字</translation>
    </message>
    <message>
        <source>链接网址</source>
        <translation>リンク先 URL</translation>
    </message>
    <message>
        <source>显示在观众页顶部：左侧是名称和广告语，右侧是产品网站的链接（不显示 Logo）。留空的项使用这个版本自带的品牌信息（没有的就不显示），填写后以你填写的为准。修改后观众刷新页面即可看到。</source>
        <translation>観客ページの上部に表示されます：左に名前とキャッチコピー、右に製品サイトへのリンク（ロゴは表示しません）。空欄の項目にはこのバージョンに組み込まれたブランド情報が使われ（ない場合は表示されません）、入力した内容があればそちらが優先されます。変更は観客がページを再読み込みすると反映されます。</translation>
    </message>
    <message>
        <source>OBS 地址</source>
        <translation>OBS アドレス</translation>
    </message>
    <message>
        <source>在浏览器中打开地址目录</source>
        <translation>アドレス一覧をブラウザで開く</translation>
    </message>
    <message>
        <source>OBS「来源」点 +，选择「浏览器」，粘贴地址，宽 1920、高 1080（或 1920×300 的字幕条）。勾选「页面不可见时关闭源」更省电。</source>
        <translation>OBS の「ソース」で + を押し、「ブラウザ」を選んでアドレスを貼り付け、幅 1920・高さ 1080（または 1920×300 の字幕バー）にします。「表示されていないときにソースをシャットダウン」をオンにすると省電力になります。</translation>
    </message>
    <message>
        <source>仅 %1</source>
        <translation>%1 のみ</translation>
    </message>
    <message>
        <source>全部语言 + 原文</source>
        <translation>すべての言語 + 原文</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>翻译记录</source>
        <translation>翻訳の記録</translation>
    </message>
    <message>
        <source>保存翻译记录到「%1」（Markdown）</source>
        <translation>翻訳の記録を「%1」に保存（Markdown）</translation>
    </message>
    <message>
        <source>保存位置</source>
        <translation>保存場所</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>選択…</translation>
    </message>
    <message>
        <source>隐藏 %1</source>
        <translation>%1 を隠す</translation>
    </message>
    <message>
        <source>需要在 设置 › 输出 里开启「允许局域网访问」或「公网访问」。</source>
        <translation>設定 › 出力 で「ローカルネットワークからのアクセスを許可」または「公開アクセス」をオンにしてください。</translation>
    </message>
    <message>
        <source>黑屏</source>
        <translation>ブラックアウト</translation>
    </message>
    <message>
        <source>黑屏 / 恢复</source>
        <translation>ブラックアウト / 復帰</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>動作</translation>
    </message>
    <message>
        <source>这一路的名字（例如「主持人」，写进记录）</source>
        <translation>この入力の名前（例：「司会」、記録に書き込まれます）</translation>
    </message>
    <message>
        <source>这一路的名字（例如「嘉宾」）</source>
        <translation>この入力の名前（例：「ゲスト」）</translation>
    </message>
    <message>
        <source>长句切分</source>
        <translation>長文の分割</translation>
    </message>
    <message>
        <source>音频输入</source>
        <translation>オーディオ入力</translation>
    </message>
    <message>
        <source>高</source>
        <translation>高</translation>
    </message>
    <message>
        <source>麦克风、USB 声卡、调音台都可以直接选择。多声道设备默认混成单声道再识别，也可以只用其中一个声道。</source>
        <translation>マイク、USB サウンドカード、ミキサーを直接選べます。マルチチャンネルのデバイスは既定でモノラルにミックスして認識しますが、1 つのチャンネルだけを使うこともできます。</translation>
    </message>
    <message>
        <source>（云端识别）</source>
        <translation>（クラウド認識）</translation>
    </message>
    <message>
        <source>（需下载约 %1 MB）</source>
        <translation>（約 %1 MB のダウンロードが必要）</translation>
    </message>
    <message>
        <source>（需下载）</source>
        <translation>（ダウンロードが必要）</translation>
    </message>
    <message>
        <source>%1（连不上）</source>
        <translation>%1（接続できません）</translation>
    </message>
    <message>
        <source>下载时间较长，可以在软件管理器里查看进度</source>
        <translation>ダウンロードに時間がかかっています。ソフトウェアマネージャーで進行状況を確認できます</translation>
    </message>
    <message>
        <source>下载这个语言的离线语言包</source>
        <translation>この言語のオフライン言語パックをダウンロード</translation>
    </message>
    <message>
        <source>也能识别这种语言的说话</source>
        <translation>この言語の発話も認識できます</translation>
    </message>
    <message>
        <source>云端识别时长已用完，暂时只用本机识别。</source>
        <translation>クラウド認識の時間を使い切ったため、当面はこの端末の認識のみを使います。</translation>
    </message>
    <message>
        <source>云端识别（上传音频）</source>
        <translation>クラウド認識（音声をアップロード）</translation>
    </message>
    <message>
        <source>仅在线</source>
        <translation>オンラインのみ</translation>
    </message>
    <message>
        <source>全部下载</source>
        <translation>すべてダウンロード</translation>
    </message>
    <message>
        <source>删除直播间</source>
        <translation>ルームを削除</translation>
    </message>
    <message>
        <source>删除直播间「%1」？</source>
        <translation>ルーム「%1」を削除しますか？</translation>
    </message>
    <message>
        <source>删除账户…</source>
        <translation>アカウントを削除…</translation>
    </message>
    <message>
        <source>删除账户和剩余时长</source>
        <translation>アカウントと残り時間を削除</translation>
    </message>
    <message>
        <source>删除账户？</source>
        <translation>アカウントを削除しますか？</translation>
    </message>
    <message>
        <source>删除这个房间（它的二维码以后不能再用）</source>
        <translation>このルームを削除（その QR コードは今後使えなくなります）</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>刷新状态</source>
        <translation>状態を更新</translation>
    </message>
    <message>
        <source>办活动时选离会场最近的数据中心，延迟最低；也可以出于合规要求手动指定（例如欧洲活动选欧洲节点）。</source>
        <translation>イベントでは会場に最も近いデータセンターを選ぶと遅延が最小になります。コンプライアンス上の理由で手動指定もできます（例：ヨーロッパのイベントではヨーロッパのノード）。</translation>
    </message>
    <message>
        <source>勾选后自动下载这种语言的离线语言包（会弹出系统确认框），语言旁边显示下载状态。离线翻译用本机的翻译引擎，标「仅在线」的语言本机不支持离线翻译，在线模式下由云端翻译，所有语言都能用。</source>
        <translation>チェックするとその言語のオフライン言語パックを自動でダウンロードします（システムの確認が表示されます）。言語の横にダウンロード状態が表示されます。オフライン翻訳はこのコンピューターの翻訳エンジンを使い、「オンラインのみ」の言語はここではオフライン翻訳できず、オンラインモードでクラウドが翻訳します。オンラインならすべての言語が使えます。</translation>
    </message>
    <message>
        <source>去登录</source>
        <translation>ログインへ</translation>
    </message>
    <message>
        <source>只翻译打开的输出屏幕上显示的语言，以及 OBS、观众手机正在看的语言；没人看的语言自动暂停，更省电。开着翻译记录时所有语言照常翻译。</source>
        <translation>開いている出力画面に表示中の言語と、OBS や視聴者のスマートフォンで見られている言語だけを翻訳します。誰も見ていない言語は自動で一時停止し、省電力になります。翻訳記録がオンのときはすべての言語を通常どおり翻訳します。</translation>
    </message>
    <message>
        <source>只翻译有人在看的语言</source>
        <translation>見られている言語だけを翻訳</translation>
    </message>
    <message>
        <source>在线时长剩余 %1。用完后自动改用离线结果。</source>
        <translation>オンライン時間の残り %1。使い切るとオフラインの結果に切り替わります。</translation>
    </message>
    <message>
        <source>在线模式需要先登录账户；离线模式不受影响。</source>
        <translation>オンラインモードにはアカウントへのログインが必要です。オフラインモードには影響しません。</translation>
    </message>
    <message>
        <source>在线模式（云端修正）</source>
        <translation>オンラインモード（クラウド補正）</translation>
    </message>
    <message>
        <source>在软件管理器里查看</source>
        <translation>ソフトウェアマネージャーで表示</translation>
    </message>
    <message>
        <source>填写后优先使用这个地址，不再使用上面的数据中心。</source>
        <translation>入力するとこのアドレスが優先され、上のデータセンターは使われません。</translation>
    </message>
    <message>
        <source>%1 等 %2 种</source>
        <translation>%1 など %2 言語</translation>
    </message>
    <message>
        <source>约 %1 MB</source>
        <translation>約 %1 MB</translation>
    </message>
    <message>
        <source>已下载</source>
        <translation>ダウンロード済み</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>キャンセルしました</translation>
    </message>
    <message>
        <source>带 🎤 的语言内置识别（中文、粤语、英语、日语、韩语）；其他语言在 设置 › 识别 › 说话语言 里下载语音数据后也能识别说话。说话的语言和目标语言相同时直接显示原文；繁体中文由简体译文自动转换。</source>
        <translation>🎤 付きの言語は認識が内蔵されています（中国語・広東語・英語・日本語・韓国語）。その他の言語も 設定 › 認識 › 話す言語 で音声データをダウンロードすれば認識できます。話す言語と翻訳先が同じときは原文を表示し、繁体字中国語は簡体字の訳文から自動変換します。</translation>
    </message>
    <message>
        <source>当前节点没有提供云端识别。</source>
        <translation>現在のノードはクラウド認識を提供していません。</translation>
    </message>
    <message>
        <source>当前：%1</source>
        <translation>現在：%1</translation>
    </message>
    <message>
        <source>打开软件管理器</source>
        <translation>ソフトウェアマネージャーを開く</translation>
    </message>
    <message>
        <source>把每句话的音频（压缩后约每小时 15MB）发到云端识别：口音重、会场嘈杂时更准，也能听懂法语、西班牙语等本机听不懂的语言（在「识别 › 说话语言」里选）。云端识别单独计时长。</source>
        <translation>各文の音声（圧縮後 1 時間あたり約 15MB）をクラウド認識に送ります。なまりが強い場合や騒がしい会場でより正確になり、フランス語やスペイン語などこのコンピューターでは認識できない言語も認識できます（「認識 › 話す言語」で選択）。クラウド認識の時間は別に計算されます。</translation>
    </message>
    <message>
        <source>按需翻译</source>
        <translation>オンデマンド翻訳</translation>
    </message>
    <message>
        <source>排队中</source>
        <translation>待機中</translation>
    </message>
    <message>
        <source>数据中心</source>
        <translation>データセンター</translation>
    </message>
    <message>
        <source>更多语言（%1 种）</source>
        <translation>その他の言語（%1）</translation>
    </message>
    <message>
        <source>本月云端识别已用 %1，还可用 %2。</source>
        <translation>今月のクラウド認識は %1 使用、残り %2。</translation>
    </message>
    <message>
        <source>本月（%1）已用 %2，套餐每月包含 %3，时长包剩余 %4；合计还可用 %5。</source>
        <translation>今月（%1）は %2 使用。プランは毎月 %3 を含み、追加時間の残りは %4。合計で残り %5。</translation>
    </message>
    <message>
        <source>本机不支持这个语言的离线翻译，在线模式下可以用</source>
        <translation>このコンピューターではこの言語をオフライン翻訳できません。オンラインモードで使えます</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>モード</translation>
    </message>
    <message>
        <source>正在下载…</source>
        <translation>ダウンロード中…</translation>
    </message>
    <message>
        <source>正在下载… %1</source>
        <translation>ダウンロード中… %1</translation>
    </message>
    <message>
        <source>正在下载离线语言包</source>
        <translation>オフライン言語パックをダウンロード中</translation>
    </message>
    <message>
        <source>每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。只上传识别出的文字，音频不离开本机。网络不佳或时长用完时自动改用离线结果，字幕不中断。</source>
        <translation>各文はまずオフラインの結果を表示し、クラウドの補正後にその場で置き換えます（通常 0.5〜1.5 秒）。認識の誤字を直し、文脈と用語集を使って再翻訳します。アップロードするのは認識した文字だけで、音声はこのコンピューターから出ません。ネットワークが不安定なときや時間を使い切ったときはオフラインの結果に切り替わり、字幕は途切れません。</translation>
    </message>
    <message>
        <source>每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。开着云端识别时，识别出的文字和每句话的音频都会上传。网络不佳或时长用完时自动改用离线结果，字幕不中断。</source>
        <translation>各文はまずオフラインの結果を表示し、クラウドの補正後にその場で置き換えます（通常 0.5〜1.5 秒）。認識の誤字を直し、文脈と用語集を使って再翻訳します。クラウド認識がオンのときは、認識した文字と各文の音声の両方をアップロードします。ネットワークが不安定なときや時間を使い切ったときはオフラインの結果に切り替わり、字幕は途切れません。</translation>
    </message>
    <message>
        <source>没下载的方向不会显示译文。语言包有两种：系统的软件包，以及本应用下载并校验的翻译模型。下载一次以后完全离线可用。</source>
        <translation>ダウンロードしていない方向には訳文が表示されません。言語パックには、システムのソフトウェアパッケージと、このアプリがダウンロードして検証する翻訳モデルの2種類があります。一度ダウンロードすれば完全にオフラインで使えます。</translation>
    </message>
    <message>
        <source>没有下载成功：%1</source>
        <translation>ダウンロードできませんでした：%1</translation>
    </message>
    <message>
        <source>测速</source>
        <translation>速度テスト</translation>
    </message>
    <message>
        <source>测速中…</source>
        <translation>テスト中…</translation>
    </message>
    <message>
        <source>离线语言包</source>
        <translation>オフライン言語パック</translation>
    </message>
    <message>
        <source>离线语言包已下载</source>
        <translation>オフライン言語パックはダウンロード済み</translation>
    </message>
    <message>
        <source>系统不支持</source>
        <translation>システム非対応</translation>
    </message>
    <message>
        <source>翻译成（可多选，最多同时 %1 种）</source>
        <translation>翻訳先（複数選択可、同時に最大 %1）</translation>
    </message>
    <message>
        <source>翻译模式</source>
        <translation>翻訳モード</translation>
    </message>
    <message>
        <source>自动（选延迟最低的）</source>
        <translation>自動（遅延が最小のもの）</translation>
    </message>
    <message>
        <source>自定义网关地址（企业私有部署）</source>
        <translation>カスタムゲートウェイアドレス（企業のプライベート環境）</translation>
    </message>
    <message>
        <source>观众可以请求其他语言</source>
        <translation>視聴者が他の言語をリクエストできる</translation>
    </message>
    <message>
        <source>观众在手机上选了还没开启的语言时：离线语言包已下载、且没超过上限，就自动开启（没人看 10 分钟后自动关闭）；否则在现场控制台提示，由你决定是否开启。</source>
        <translation>視聴者がまだオンでない言語を選んだとき、オフライン言語パックがあり上限に達していなければ自動でオンにします（10 分間誰も見なければ自動でオフ）。そうでなければライブコントロールパネルで知らせ、オンにするかはあなたが決めます。</translation>
    </message>
    <message>
        <source>语言包只需下载一次，之后完全离线翻译。点「下载」后系统会弹出确认框，确认后在后台安装（每个约几十到几百 MB），装好后这里自动变成「已下载」。没有弹出确认框时，可以在软件管理器里安装，或在终端里运行这里显示的命令。</source>
        <translation>言語パックは一度ダウンロードすれば、その後は完全にオフラインで翻訳できます。「ダウンロード」を押すとシステムが確認を表示し、確認後にバックグラウンドでインストールします（1 つ数十〜数百 MB）。インストールが終わるとここは自動で「ダウンロード済み」になります。確認が表示されないときは、ソフトウェアマネージャーでインストールするか、ここに表示されたコマンドを端末で実行してください。</translation>
    </message>
    <message>
        <source>语言包已下载时自动开启观众请求的语言</source>
        <translation>言語パックがあれば視聴者がリクエストした言語を自動でオン</translation>
    </message>
    <message>
        <source>还有 %1 个离线翻译语言包没下载</source>
        <translation>オフライン翻訳の言語パックがまだ %1 個ダウンロードされていません</translation>
    </message>
    <message>
        <source>这台电脑不能自动安装语言包</source>
        <translation>このコンピューターでは言語パックを自動でインストールできません</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>!到车入库, 倒车入库　「!」开头是识别纠错：错误写法, 正确写法</source>
        <translation>!到车入库, 倒车入库　「!」で始まる行は認識の訂正：誤った表記, 正しい表記</translation>
    </message>
    <message>
        <source>Mervane　　　　　　品牌名：所有语言都保留原样</source>
        <translation>Mervane　　　　　　ブランド名：すべての言語でそのまま</translation>
    </message>
    <message>
        <source>一行一个术语就可以。识别时读音相同或相近的错字会自动改成你的术语（中文）；术语后面写上译法，翻译时就固定用这个译法。</source>
        <translation>1 行に 1 つの用語で大丈夫です。認識時、読みが同じか近い誤字はあなたの用語に自動で直ります（中国語）。用語の後に訳語を書くと、翻訳では常にその訳語を使います。</translation>
    </message>
    <message>
        <source>从剪贴板粘贴</source>
        <translation>クリップボードから貼り付け</translation>
    </message>
    <message>
        <source>倒车入库　　　　　　一行一个术语</source>
        <translation>倒车入库　　　　　　1 行に 1 つの用語</translation>
    </message>
    <message>
        <source>倒车入库、侧方停车　一行多个，用顿号或逗号隔开</source>
        <translation>倒车入库、侧方停车　1 行に複数、読点かカンマで区切る</translation>
    </message>
    <message>
        <source>同一行里同一种语言的几个词会分成几个术语；后面跟的其他语言写法当作译法（灰色小字）。导入前看一眼有没有分错。</source>
        <translation>同じ行にある同じ言語の複数の語は別々の用語になり、後に続く他の言語の表記は訳語になります（灰色の小さい文字）。インポート前に分け方を確認してください。</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>インポート</translation>
    </message>
    <message>
        <source>将导入 %1 个术语、%2 条纠错</source>
        <translation>%1 個の用語と %2 件の訂正をインポートします</translation>
    </message>
    <message>
        <source>倒车入库
布洛芬, ibuprofen
司徒澄远</source>
        <translation>車庫入れ
イブプロフェン, ibuprofen
司徒澄遠</translation>
    </message>
    <message>
        <source>术语 %1 · 纠错 %2</source>
        <translation>用語 %1 · 訂正 %2</translation>
    </message>
    <message>
        <source>布洛芬 = ibuprofen　也可以用 = 或 Tab（从表格复制）</source>
        <translation>布洛芬 = ibuprofen　= や Tab でも可（表からコピー）</translation>
    </message>
    <message>
        <source>布洛芬, ibuprofen, イブプロフェン　后面跟译法，语言自动判断</source>
        <translation>布洛芬, ibuprofen, イブプロフェン　後に訳語、言語は自動判定</translation>
    </message>
    <message>
        <source>支持的写法</source>
        <translation>対応する書き方</translation>
    </message>
    <message>
        <source>柘岚, Zhelan　　　中文名加上拼音写法：说英文、日语时也能认出来</source>
        <translation>柘岚, Zhelan　　　中国語名にピンイン表記を添える：英語や日本語の発話でも認識</translation>
    </message>
    <message>
        <source>没有找到可以导入的术语</source>
        <translation>インポートできる用語が見つかりません</translation>
    </message>
    <message>
        <source>粘贴术语</source>
        <translation>用語を貼り付け</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>同时导出 SRT 字幕文件（原文和每种语言各一个）</source>
        <translation>SRT 字幕ファイルも書き出す（原文と言語ごとに 1 つずつ）</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>正在写入：%1</source>
        <translation>書き込み中：%1</translation>
    </message>
    <message>
        <source>显示器 %1</source>
        <translation>ディスプレイ %1</translation>
    </message>
    <message>
        <source>删除「%1」的语音数据？</source>
        <translation>「%1」の音声データを削除しますか？</translation>
    </message>
    <message>
        <source>删除后这些语言不能再在本机识别，需要时可以重新下载。</source>
        <translation>削除するとこれらの言語はこのコンピュータで認識できなくなります。必要なときは再ダウンロードできます。</translation>
    </message>
    <message>
        <source>发送验证码</source>
        <translation>認証コードを送信</translation>
    </message>
    <message>
        <source>同步在其他电脑上新建或修改的直播间</source>
        <translation>ほかのコンピュータで作成・変更したルームを同期</translation>
    </message>
    <message>
        <source>在线时长余额</source>
        <translation>オンライン時間の残高</translation>
    </message>
    <message>
        <source>地址会立即失效，印出去的二维码不能再用。</source>
        <translation>アドレスはすぐに無効になり、印刷した QR コードは使えなくなります。</translation>
    </message>
    <message>
        <source>备注（印在海报上，例如日期、地点）</source>
        <translation>メモ（ポスターに印刷、例：日付・場所）</translation>
    </message>
    <message>
        <source>字幕直播房间（提前打印二维码）</source>
        <translation>字幕ルーム（QR コードを事前に印刷）</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>已到期</source>
        <translation>期限切れ</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>開始時刻</translation>
    </message>
    <message>
        <source>当前</source>
        <translation>現在</translation>
    </message>
    <message>
        <source>房间 %1</source>
        <translation>ルーム %1</translation>
    </message>
    <message>
        <source>房间名称</source>
        <translation>ルーム名</translation>
    </message>
    <message>
        <source>换个邮箱</source>
        <translation>別のメールアドレスにする</translation>
    </message>
    <message>
        <source>改用正式服务器</source>
        <translation>正式サーバーに戻す</translation>
    </message>
    <message>
        <source>新建房间</source>
        <translation>新しいルーム</translation>
    </message>
    <message>
        <source>新建直播间…</source>
        <translation>新しいルーム…</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>有效时长</source>
        <translation>有効期間</translation>
    </message>
    <message>
        <source>有效期：%1（%2）</source>
        <translation>有効期間：%1（%2）</translation>
    </message>
    <message>
        <source>未开始</source>
        <translation>未開始</translation>
    </message>
    <message>
        <source>正在使用自定义网关：%1</source>
        <translation>カスタムゲートウェイを使用中：%1</translation>
    </message>
    <message>
        <source>测试公网连接</source>
        <translation>公開接続をテスト</translation>
    </message>
    <message>
        <source>用邮箱登录 / 注册</source>
        <translation>メールでログイン / 登録</translation>
    </message>
    <message>
        <source>用邮箱验证码登录；这个邮箱还没有账户时会自动注册。</source>
        <translation>メールの認証コードでログインします。アカウントのないアドレスは自動で登録されます。</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>登录成功。</source>
        <translation>ログインしました。</translation>
    </message>
    <message>
        <source>直播间在 设置 › 输出 › 官方字幕直播间 里新建、设置有效期、打印二维码。</source>
        <translation>ルームは 設定 › 出力 › 公式字幕ルーム で作成し、有効期間の設定と QR コードの印刷を行います。</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>終了時刻</translation>
    </message>
    <message>
        <source>编辑 / 延长…</source>
        <translation>編集 / 延長…</translation>
    </message>
    <message>
        <source>网关地址（本机测试或企业私有部署）</source>
        <translation>ゲートウェイアドレス（ローカルテストや社内専用の運用）</translation>
    </message>
    <message>
        <source>自定义：%1 小时</source>
        <translation>カスタム：%1 時間</translation>
    </message>
    <message>
        <source>自有域名（Cloudflare 命名隧道）</source>
        <translation>独自ドメイン（Cloudflare 名前付きトンネル）</translation>
    </message>
    <message>
        <source>要提前打印固定二维码，先在「高级设置」里填好自己的域名和隧道令牌。</source>
        <translation>固定 QR コードを事前に印刷するには、まず「詳細設定」で独自ドメインとトンネルトークンを入力してください。</translation>
    </message>
    <message>
        <source>观众口令换成这个房间的；其他房间印出去的二维码暂时连不进来</source>
        <translation>視聴者キーをこのルームのものにします。ほかのルームの QR コードはしばらく入れません</translation>
    </message>
    <message>
        <source>观众口令换成这个直播间的；其他直播间的二维码暂时看不到字幕</source>
        <translation>視聴者キーをこのルームのものにします。ほかのルームの QR コードではしばらく字幕が表示されません</translation>
    </message>
    <message>
        <source>设为当前</source>
        <translation>現在のルームにする</translation>
    </message>
    <message>
        <source>账户和剩余的在线时长会一起删除，无法恢复。</source>
        <translation>アカウントと残りのオンライン時間は一緒に削除され、元に戻せません。</translation>
    </message>
    <message>
        <source>账户已删除。</source>
        <translation>アカウントを削除しました。</translation>
    </message>
    <message>
        <source>输入邮件里的 6 位验证码</source>
        <translation>メールに記載の 6 桁の認証コードを入力</translation>
    </message>
    <message>
        <source>还剩 %1</source>
        <translation>残り %1</translation>
    </message>
    <message>
        <source>还没有直播间。新建一个直播间就会得到固定的观众地址，二维码可以提前打印。</source>
        <translation>まだルームがありません。新しいルームを作ると固定の視聴者アドレスが得られ、QR コードを事前に印刷できます。</translation>
    </message>
    <message>
        <source>这个版本还没有配置账号服务。请在下面填写网关地址（本机测试或企业私有部署的账号服务），或向提供这个版本的人索取配置好账号服务的版本。</source>
        <translation>このビルドにはアカウントサービスが設定されていません。下にゲートウェイアドレス（ローカルテスト用や社内専用の運用のアカウントサービス）を入力するか、このビルドの提供元にアカウントサービス設定済みのビルドを依頼してください。</translation>
    </message>
    <message>
        <source>退出登录</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>メール</translation>
    </message>
    <message>
        <source>邮箱地址</source>
        <translation>メールアドレス</translation>
    </message>
    <message>
        <source>重新发送</source>
        <translation>再送信</translation>
    </message>
    <message>
        <source>重新生成口令</source>
        <translation>キーを再生成</translation>
    </message>
    <message>
        <source>隧道令牌（Cloudflare 控制台 › Tunnels 里复制）</source>
        <translation>トンネルトークン（Cloudflare コンソール › Tunnels でコピー）</translation>
    </message>
    <message>
        <source>验证码已发到 %1</source>
        <translation>認証コードを %1 に送信しました</translation>
    </message>
    <message>
        <source>验证码已发到 %1，10 分钟内有效。没收到请看看垃圾邮件。</source>
        <translation>認証コードを %1 に送信しました。10 分間有効です。届かない場合は迷惑メールフォルダを確認してください。</translation>
    </message>
    <message>
        <source>高级设置…</source>
        <translation>詳細設定…</translation>
    </message>
    <message>
        <source>每个直播间有固定的地址和口令，二维码可以提前几天打印。到了结束时间地址自动删除，印出去的二维码随之失效，可以随时延长。同一时间只有「当前」直播间能看到字幕。开场前：① 设为当前 ② 点「测试公网连接」③ 用手机关掉 Wi-Fi、用 4G/5G 扫码确认能打开。</source>
        <translation>各ルームには固定のアドレスとキーがあり、QR コードは数日前から印刷できます。終了時刻になるとアドレスは自動で削除され、印刷した QR コードも無効になります。いつでも延長できます。字幕が見られるのは「現在」のルームだけです。開始前に：① 現在のルームにする ② 「公開接続をテスト」を押す ③ スマートフォンの Wi-Fi を切り、4G/5G でコードを読み取って開けることを確認する。</translation>
    </message>
    <message>
        <source>到了结束时间，这个直播间的地址会自动删除，印出去的二维码随之失效；结束前可以随时回来延长。提前打印海报时，把开始时间设成活动当天、时长留出余量即可（开始前也能扫码测试）。</source>
        <translation>終了時刻になるとこのルームのアドレスは自動で削除され、印刷した QR コードも無効になります。終了前ならいつでも延長できます。ポスターを事前に印刷するときは、開始時刻をイベント当日にし、期間に余裕を持たせてください（開始前でもコードを読み取ってテストできます）。</translation>
    </message>
    <message>
        <source>开场前：① 选好当前房间 ② 点「测试公网连接」③ 用手机关掉 Wi-Fi、用 4G/5G 扫海报上的码确认能打开。网络中断时会自动重连，二维码地址不变。</source>
        <translation>開始前に：① 現在のルームを選ぶ ② 「公開接続をテスト」を押す ③ スマートフォンの Wi-Fi を切り、4G/5G でポスターのコードを読み取って開けることを確認する。ネットワークが途切れても自動で再接続し、QR コードのアドレスは変わりません。</translation>
    </message>
    <message>
        <source>官方字幕直播间无需任何设置，在「输出」里新建并管理有效期；自有域名通过你自己在 Cloudflare 上的域名和隧道发布，适合公司要求使用自己域名的场合。</source>
        <translation>公式字幕ルームは設定不要で、「出力」で作成して有効期間を管理します。独自ドメインは Cloudflare 上の自分のドメインとトンネルで公開する方式で、会社が独自ドメインの使用を求める場合などに向いています。</translation>
    </message>
    <message>
        <source>在 Cloudflare 控制台 › Zero Trust › Networks › Tunnels 新建一个 Cloudflared 类型的隧道并复制令牌；把它的 Public Hostname 设为你的域名，服务填 http://localhost:%1。</source>
        <translation>Cloudflare コンソール › Zero Trust › Networks › Tunnels で Cloudflared タイプのトンネルを作成してトークンをコピーし、その Public Hostname を自分のドメインに、サービスを http://localhost:%1 に設定します。</translation>
    </message>
    <message>
        <source>密钥环暂时无法读取，登录状态已保留</source>
        <translation>キーリングを一時的に読み取れません。サインイン状態は保持されています</translation>
    </message>
    <message>
        <source>设置暂时无法保存，退出后更改可能丢失</source>
        <translation>設定を一時的に保存できません。終了すると変更が失われる可能性があります</translation>
    </message>
    <message>
        <source>设置文件已损坏，已改用默认设置；原文件另存为 %1</source>
        <translation>設定ファイルが壊れていたため、既定の設定を使っています。元のファイルは %1 として残しました</translation>
    </message>
    <message>
        <source>设置文件已损坏，已改用默认设置；原文件无法另存，仍原样保留在 %1，本次运行中的更改不会保存</source>
        <translation>設定ファイルが壊れていたため、既定の設定を使っています。元のファイルは別名で残せなかったため %1 にそのまま残してあり、今回の実行中の変更は保存されません</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；原值仍保存在 %2 中，更改前会先另存一份</source>
        <translation>設定項目 %1 を読み込めなかったため、既定値を使っています。元の値は %2 にまだ残っており、変更する前にファイルを別名で残します</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；更改前的设置文件另存为 %2</source>
        <translation>設定項目 %1 を読み込めなかったため、既定値を使っています。変更前の設定ファイルは %2 として残しました</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但磁盘已满；腾出空间后，下次更改时自动继续</source>
        <translation>設定の保存を止めています。保存する前に %1 を別名で残す必要がありますが、ディスクがいっぱいです。空きができたら、次の変更のときに保存を再開します</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但所在文件夹无法写入；可以写入后，下次更改时自动继续</source>
        <translation>設定の保存を止めています。保存する前に %1 を別名で残す必要がありますが、そのフォルダーに書き込めません。書き込めるようになったら、次の変更のときに保存を再開します</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但另存失败（%2）；下次更改时会再试</source>
        <translation>設定の保存を止めています。保存する前に %1 を別名で残す必要がありますが、残せませんでした（%2）。次の変更のときにもう一度試します</translation>
    </message>
    <message>
        <source>设置文件 %1 是一个循环的链接；设置已改存为该位置的普通文件，原链接另存为 %2</source>
        <translation>設定ファイル %1 は循環するリンクでした。設定はその場所の通常のファイルに保存し、元のリンクは %2 として残しました</translation>
    </message>
    <message>
        <source>设置文件 %1 是一个指向不存在位置的链接；设置已改存为该位置的普通文件，原链接另存为 %2</source>
        <translation>設定ファイル %1 は存在しない場所を指すリンクでした。設定はその場所の通常のファイルに保存し、元のリンクは %2 として残しました</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；更改时 %2 已不存在，没有可另存的内容</source>
        <translation>設定項目 %1 を読み込めなかったため、既定値を使っています。変更したときには %2 がもうなかったため、残すものはありませんでした</translation>
    </message>
    <message>
        <source>设置项 %1 在设置文件中重复出现；更改前的设置文件另存为 %2</source>
        <translation>設定項目 %1 は設定ファイルに複数回書かれています。変更前の設定ファイルは %2 として残しました</translation>
    </message>
    <message>
        <source>密钥环暂时无法使用，解锁后再登录</source>
        <translation>キーリングを一時的に使用できません。ロックを解除してからサインインしてください</translation>
    </message>
    <message>
        <source>账号服务地址已更换</source>
        <translation>アカウントサービスのアドレスが変更されました</translation>
    </message>
    <message>
        <source>自定义地址必须使用 https（本机测试地址除外）</source>
        <translation>カスタムアドレスには https が必要です（このコンピュータのテスト用アドレスを除く）</translation>
    </message>
    <message>
        <source>网络不可用</source>
        <translation>ネットワークを利用できません</translation>
    </message>
    <message>
        <source>更换账号服务地址会退出当前登录</source>
        <translation>アカウントサービスのアドレスを変更すると、現在のサインインからサインアウトします</translation>
    </message>
    <message>
        <source>更换并退出登录</source>
        <translation>変更してサインアウト</translation>
    </message>
    <message>
        <source>%1 在睡眠前暂停识别</source>
        <translation>%1 がスリープ前に認識を一時停止</translation>
    </message>
    <message>
        <source>语音活动检测模型缺失（%1，应在 %2）。它随安装准备一起提供，运行 scripts/run 会把它放好。</source>
        <translation>音声区間検出モデルがありません（%1、置き場所 %2）。セットアップに含まれており、scripts/run を実行すると配置されます。</translation>
    </message>
    <message>
        <source>识别模型缺失（%1，应在 %2）。运行 scripts/run 会自动下载；也可以下载 %3（版本 %4）的这些文件，放进 %2：%5</source>
        <translation>認識モデルがありません（%1、置き場所 %2）。scripts/run を実行すると自動でダウンロードされます。%3（リビジョン %4）の次のファイルをダウンロードして %2 に置くこともできます：%5</translation>
    </message>
    <message>
        <source>复制下载地址</source>
        <translation>ダウンロードアドレスをコピー</translation>
    </message>
    <message>
        <source>这个桌面没有状态栏，%1 的图标不会出现在那里。请从应用程序列表打开 %1：它的右键菜单可以开始或暂停识别、打开现场控制台和设置。</source>
        <translation>このデスクトップにはステータス領域がないため、%1 のアイコンはそこに表示されません。アプリケーション一覧から %1 を開いてください。右クリックメニューから認識の開始・一時停止、ライブコントロールパネルと設定を開けます。</translation>
    </message>
    <message>
        <source>在系统托盘的 %1 图标或现场控制台点「开始」</source>
        <translation>システムトレイの %1 アイコンまたはライブコンソールで「開始」をクリック</translation>
    </message>
    <message>
        <source>在应用程序列表里右键点 %1 选「开始识别」，或在现场控制台点「开始」</source>
        <translation>アプリケーション一覧で %1 を右クリックして「認識を開始」を選ぶか、ライブコンソールで「開始」をクリック</translation>
    </message>
    <message>
        <source>正在读取文件…</source>
        <translation>ファイルを読み込んでいます…</translation>
    </message>
    <message>
        <source>正在读取…</source>
        <translation>読み取り中…</translation>
    </message>
    <message>
        <source>正在导入 %1 条…</source>
        <translation>%1 件を読み込んでいます…</translation>
    </message>
    <message>
        <source>文件「%1」太大：术语表文件最大 %2 MiB</source>
        <translation>ファイル「%1」が大きすぎます：用語集ファイルは最大 %2 MiB です</translation>
    </message>
    <message>
        <source>第 %1 行的引号没有闭合，这一行会被读错：补上引号后再导入</source>
        <translation>%1 行目の引用符が閉じていないため、この行は正しく読み取れません：引用符を補ってから読み込んでください</translation>
    </message>
    <message>
        <source>这个版本没有这个语言包经过验证的下载地址</source>
        <translation>このバージョンには、この言語パックの検証済みダウンロードアドレスがありません</translation>
    </message>
    <message>
        <source>语音识别跟不上说话的速度，已跳过部分较早的句子</source>
        <translation>音声認識が話す速さに追いつかないため、以前の文の一部をスキップしました</translation>
    </message>
    <message>
        <source>%1 仍在运行，并在继续识别语音。</source>
        <translation>%1 は実行中で、音声の認識を続けています。</translation>
    </message>
    <message>
        <source>%1 仍在运行。</source>
        <translation>%1 は実行中です。</translation>
    </message>
    <message>
        <source>这个桌面没有状态栏，窗口都关闭后 %1 不会出现在任何地方。要回到 %1，请从应用程序列表再次打开它：它的右键菜单可以开始或暂停识别、打开现场控制台和设置。</source>
        <translation>このデスクトップにはステータス領域がないため、すべてのウインドウを閉じると %1 はどこにも表示されません。%1 に戻るには、アプリケーション一覧からもう一度開いてください。右クリックメニューから認識の開始・一時停止、ライブコントロールパネルと設定を開けます。</translation>
    </message>
    <message>
        <source>继续运行</source>
        <translation>実行を続ける</translation>
    </message>
</context>
</TS>
