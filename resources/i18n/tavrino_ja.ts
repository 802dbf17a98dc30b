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
        <source>%1 正在显示字幕</source>
        <translation>%1 が字幕を表示中</translation>
    </message>
    <message>
        <source>界面语言已切换为 %1</source>
        <translation>表示言語を %1 に切り替えました</translation>
    </message>
    <message>
        <source>重新打开 App 后生效。正在识别时会先停止。</source>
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
        <source>在菜单栏的 Mervane 图标或现场控制台点「开始」</source>
        <translation>システムトレイの Mervane アイコンまたはライブコンソールで「開始」をクリック</translation>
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
    <message>
        <source>插件包格式版本 %1 过新，请升级 App</source>
        <translation>パック形式のバージョン %1 は新しすぎます。App をアップデートしてください</translation>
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
        <source>发送验证码</source>
        <translation>認証コードを送信</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>同步在其他 Mac 上新建或修改的直播间</source>
        <translation>ほかのコンピュータで作成・変更したルームを同期</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名前</translation>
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
        <source>复制地址</source>
        <translation>アドレスをコピー</translation>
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
        <source>官方字幕直播间</source>
        <translation>公式字幕ルーム</translation>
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
        <source>打印二维码…</source>
        <translation>QR コードを印刷…</translation>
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
        <source>方式</source>
        <translation>方式</translation>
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
        <source>状态</source>
        <translation>状態</translation>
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
        <source>这个版本还没有配置账号服务（branding/brand.json 的 cloudRegions 或 accountURL）。</source>
        <translation>このビルドにはアカウントサービスが設定されていません（branding/brand.json の cloudRegions または accountURL）。</translation>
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
</context>
</TS>
