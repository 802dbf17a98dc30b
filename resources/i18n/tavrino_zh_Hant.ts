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
        <source>说话语言「%1」需要在线模式并开启云端识别（设置 › 翻译 › 翻译模式）</source>
        <translation>說話語言「%1」需要線上模式並開啟雲端辨識（設定 › 翻譯 › 翻譯模式）</translation>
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
        <source>%1 正在显示字幕</source>
        <translation>%1 正在顯示字幕</translation>
    </message>
    <message>
        <source>界面语言已切换为 %1</source>
        <translation>介面語言已切換為 %1</translation>
    </message>
    <message>
        <source>重新打开 App 后生效。正在识别时会先停止。</source>
        <translation>重新開啟 App 後生效。正在辨識時會先停止。</translation>
    </message>
    <message>
        <source>立即重新打开</source>
        <translation>立即重新開啟</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>稍後</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>退出 %1</source>
        <translation>結束 %1</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>介面語言</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>跟隨系統</translation>
    </message>
    <message>
        <source>正在聆听，有人说话后这里显示字幕</source>
        <translation>正在聆聽，有人說話後這裡顯示字幕</translation>
    </message>
    <message>
        <source>字幕还没有开始</source>
        <translation>字幕還沒有開始</translation>
    </message>
    <message>
        <source>在菜单栏的 Mervane 图标或现场控制台点「开始」</source>
        <translation>在系統匣的 Mervane 圖示或現場控制台點「開始」</translation>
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
    <message>
        <source>插件包格式版本 %1 过新，请升级 App</source>
        <translation>插件包格式版本 %1 過新，請升級 App</translation>
    </message>
    <message>
        <source>不是有效的 Tavrino 插件包</source>
        <translation>不是有效的 Tavrino 插件包</translation>
    </message>
    <message>
        <source>插件包未签名，只能导入官方插件包</source>
        <translation>插件包未簽名，只能匯入官方插件包</translation>
    </message>
    <message>
        <source>插件包签名校验失败，文件可能被修改或不是官方发布</source>
        <translation>插件包簽名驗證失敗，檔案可能已被修改或不是官方發佈</translation>
    </message>
    <message>
        <source>官方术语包暂时还没有开放下载，可以先用私人术语或从文件导入插件包</source>
        <translation>官方術語包暫時還沒有開放下載，可以先用私人術語或從檔案匯入插件包</translation>
    </message>
    <message>
        <source>无法获取插件包目录：%1</source>
        <translation>無法取得插件包目錄：%1</translation>
    </message>
    <message>
        <source>服务器返回 %1</source>
        <translation>伺服器傳回 %1</translation>
    </message>
    <message>
        <source>下载地址无效</source>
        <translation>下載位址無效</translation>
    </message>
    <message>
        <source>下载失败（%1）</source>
        <translation>下載失敗（%1）</translation>
    </message>
    <message>
        <source>请重新登录</source>
        <translation>請重新登入</translation>
    </message>
    <message>
        <source>服务暂时不可用，请稍后再试</source>
        <translation>服務暫時無法使用，請稍後再試</translation>
    </message>
    <message>
        <source>网络不可用：%1</source>
        <translation>網路無法使用：%1</translation>
    </message>
    <message>
        <source>还没有配置账号服务</source>
        <translation>尚未設定帳號服務</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>逾時</translation>
    </message>
    <message>
        <source>直播间数量已达上限，请先删除不用的直播间</source>
        <translation>直播間數量已達上限，請先刪除不用的直播間</translation>
    </message>
    <message>
        <source>官方直播间暂时不可用，可以在高级设置里用临时地址或自己的隧道</source>
        <translation>官方直播間暫時無法使用，可以在進階設定裡用臨時位址或自己的隧道</translation>
    </message>
    <message>
        <source>官方直播间开通失败，请稍后再试</source>
        <translation>官方直播間開通失敗，請稍後再試</translation>
    </message>
    <message>
        <source>直播间不存在或已经到期</source>
        <translation>直播間不存在或已經到期</translation>
    </message>
    <message>
        <source>关闭（只在同一 Wi-Fi 下观看）</source>
        <translation>關閉（只在同一 Wi-Fi 下觀看）</translation>
    </message>
    <message>
        <source>官方字幕直播间（固定地址）</source>
        <translation>官方字幕直播間（固定位址）</translation>
    </message>
    <message>
        <source>自有域名（自己的 Cloudflare 隧道，固定地址）</source>
        <translation>自有網域（自己的 Cloudflare 隧道，固定位址）</translation>
    </message>
    <message>
        <source>找不到 cloudflared。请从 Cloudflare 下载 Linux 版 cloudflared（.deb 或单个程序），放到 /usr/local/bin 或 PATH 里的目录</source>
        <translation>找不到 cloudflared。請從 Cloudflare 下載 Linux 版 cloudflared（.deb 或單一程式），放到 /usr/local/bin 或 PATH 裡的目錄</translation>
    </message>
    <message>
        <source>登录账户后自动开通</source>
        <translation>登入帳戶後自動開通</translation>
    </message>
    <message>
        <source>请填写隧道令牌和公网域名</source>
        <translation>請填寫隧道權杖和公網網域</translation>
    </message>
    <message>
        <source>隧道令牌无效</source>
        <translation>隧道權杖無效</translation>
    </message>
    <message>
        <source>连接中断，%1 秒后自动重连（第 %2 次）</source>
        <translation>連線中斷，%1 秒後自動重新連線（第 %2 次）</translation>
    </message>
    <message>
        <source>未开启</source>
        <translation>未開啟</translation>
    </message>
    <message>
        <source>正在连接 Cloudflare…</source>
        <translation>正在連線 Cloudflare…</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>已連線</translation>
    </message>
    <message>
        <source>连接失败：%1</source>
        <translation>連線失敗：%1</translation>
    </message>
    <message>
        <source>地址不对</source>
        <translation>位址不正確</translation>
    </message>
    <message>
        <source>公网可以打开（%1 ms）</source>
        <translation>公網可以開啟（%1 ms）</translation>
    </message>
    <message>
        <source>域名能解析，但隧道没有连到这台电脑（%1）。检查令牌、这台电脑的网络，或 Cloudflare 里的服务地址是否是 http://localhost:端口</source>
        <translation>網域能解析，但隧道沒有連到這台電腦（%1）。檢查權杖、這台電腦的網路，或 Cloudflare 裡的服務位址是否為 http://localhost:連接埠</translation>
    </message>
    <message>
        <source>公网返回 %1</source>
        <translation>公網回傳 %1</translation>
    </message>
    <message>
        <source>打不开：%1</source>
        <translation>打不開：%1</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>連線失敗</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 分鐘</translation>
    </message>
    <message>
        <source>%1 小时</source>
        <translation>%1 小時</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>自訂</translation>
    </message>
    <message>
        <source>连不上云端节点，暂时只用离线结果</source>
        <translation>連不上雲端節點，暫時只用離線結果</translation>
    </message>
    <message>
        <source>网络不佳，暂时只用离线结果，1 分钟后自动重试</source>
        <translation>網路不佳，暫時只用離線結果，1 分鐘後自動重試</translation>
    </message>
    <message>
        <source>离线模式</source>
        <translation>離線模式</translation>
    </message>
    <message>
        <source>登录云端账户后即可使用在线模式</source>
        <translation>登入雲端帳戶後即可使用線上模式</translation>
    </message>
    <message>
        <source>还没有配置云端节点</source>
        <translation>還沒有設定雲端節點</translation>
    </message>
    <message>
        <source>正在连接云端…</source>
        <translation>正在連線雲端…</translation>
    </message>
    <message>
        <source>在线时长已用完，已改用离线结果</source>
        <translation>線上時長已用完，已改用離線結果</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>線上</translation>
    </message>
    <message>
        <source>剩余 %1</source>
        <translation>剩餘 %1</translation>
    </message>
    <message>
        <source>说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」</source>
        <translation>說話語言「%1」還沒有下載語音資料：設定 › 辨識 › 說話語言 旁邊點「下載」</translation>
    </message>
    <message>
        <source>识别</source>
        <translation>識別</translation>
    </message>
    <message>
        <source>翻译</source>
        <translation>翻譯</translation>
    </message>
    <message>
        <source>术语与插件</source>
        <translation>術語與外掛</translation>
    </message>
    <message>
        <source>屏幕与模板</source>
        <translation>螢幕與範本</translation>
    </message>
    <message>
        <source>样式</source>
        <translation>樣式</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>账户</source>
        <translation>帳戶</translation>
    </message>
    <message>
        <source>%1 设置</source>
        <translation>%1 設定</translation>
    </message>
    <message>
        <source>登录账户后自动开通（设置 › 账户）</source>
        <translation>登入帳戶後自動開通（設定 › 帳戶）</translation>
    </message>
    <message>
        <source>正在连接官方直播间…</source>
        <translation>正在連線官方直播間…</translation>
    </message>
    <message>
        <source>官方直播间开通失败：%1</source>
        <translation>官方直播間開通失敗：%1</translation>
    </message>
    <message>
        <source>提前打印固定二维码需要固定的公网地址：在高级设置里填好自己的域名</source>
        <translation>提前列印固定 QR 碼需要固定的公網位址：在進階設定裡填好自己的網域</translation>
    </message>
</context>
</TS>
