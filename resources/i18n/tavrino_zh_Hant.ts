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
    <message>
        <source>%1 后开始</source>
        <translation>%1 後開始</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 天</translation>
    </message>
    <message>
        <source>6 位验证码</source>
        <translation>6 位驗證碼</translation>
    </message>
    <message>
        <source>不使用房间</source>
        <translation>不使用房間</translation>
    </message>
    <message>
        <source>不使用直播间</source>
        <translation>不使用直播間</translation>
    </message>
    <message>
        <source>不切换</source>
        <translation>不切換</translation>
    </message>
    <message>
        <source>以前印的二维码作废，需要重新打印</source>
        <translation>以前印的 QR 碼作廢，需要重新列印</translation>
    </message>
    <message>
        <source>例如：10/30 董事会 · 3F 大会议室</source>
        <translation>例如：10/30 董事會 · 3F 大會議室</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>保存为图片 / PDF…</source>
        <translation>儲存為圖片 / PDF…</translation>
    </message>
    <message>
        <source>保存并连接</source>
        <translation>儲存並連線</translation>
    </message>
    <message>
        <source>公网域名，例如 live.example.com</source>
        <translation>公網網域，例如 live.example.com</translation>
    </message>
    <message>
        <source>切换时应用模板</source>
        <translation>切換時套用範本</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>建立</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>删除直播间</source>
        <translation>刪除直播間</translation>
    </message>
    <message>
        <source>删除直播间「%1」？</source>
        <translation>刪除直播間「%1」？</translation>
    </message>
    <message>
        <source>删除账户…</source>
        <translation>刪除帳戶…</translation>
    </message>
    <message>
        <source>删除账户和剩余时长</source>
        <translation>刪除帳戶和剩餘時長</translation>
    </message>
    <message>
        <source>删除账户？</source>
        <translation>刪除帳戶？</translation>
    </message>
    <message>
        <source>删除这个房间（它的二维码以后不能再用）</source>
        <translation>刪除這個房間（它的 QR 碼以後不能再用）</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>发送验证码</source>
        <translation>傳送驗證碼</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>同步在其他 Mac 上新建或修改的直播间</source>
        <translation>同步在其他電腦上新建或修改的直播間</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>在线时长余额</source>
        <translation>線上時長餘額</translation>
    </message>
    <message>
        <source>地址会立即失效，印出去的二维码不能再用。</source>
        <translation>位址會立即失效，印出去的 QR 碼不能再用。</translation>
    </message>
    <message>
        <source>备注（印在海报上，例如日期、地点）</source>
        <translation>備註（印在海報上，例如日期、地點）</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>複製位址</translation>
    </message>
    <message>
        <source>字幕直播房间（提前打印二维码）</source>
        <translation>字幕直播房間（提前列印 QR 碼）</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>官方字幕直播间</source>
        <translation>官方字幕直播間</translation>
    </message>
    <message>
        <source>已到期</source>
        <translation>已到期</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>開始時間</translation>
    </message>
    <message>
        <source>当前</source>
        <translation>目前</translation>
    </message>
    <message>
        <source>房间 %1</source>
        <translation>房間 %1</translation>
    </message>
    <message>
        <source>房间名称</source>
        <translation>房間名稱</translation>
    </message>
    <message>
        <source>打印二维码…</source>
        <translation>列印 QR 碼…</translation>
    </message>
    <message>
        <source>换个邮箱</source>
        <translation>換個信箱</translation>
    </message>
    <message>
        <source>改用正式服务器</source>
        <translation>改用正式伺服器</translation>
    </message>
    <message>
        <source>新建房间</source>
        <translation>新增房間</translation>
    </message>
    <message>
        <source>新建直播间…</source>
        <translation>新增直播間…</translation>
    </message>
    <message>
        <source>方式</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>有效时长</source>
        <translation>有效時長</translation>
    </message>
    <message>
        <source>有效期：%1（%2）</source>
        <translation>有效期：%1（%2）</translation>
    </message>
    <message>
        <source>未开始</source>
        <translation>未開始</translation>
    </message>
    <message>
        <source>正在使用自定义网关：%1</source>
        <translation>正在使用自訂閘道：%1</translation>
    </message>
    <message>
        <source>测试公网连接</source>
        <translation>測試公網連線</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>用邮箱登录 / 注册</source>
        <translation>用信箱登入 / 註冊</translation>
    </message>
    <message>
        <source>用邮箱验证码登录；这个邮箱还没有账户时会自动注册。</source>
        <translation>用信箱驗證碼登入；這個信箱還沒有帳戶時會自動註冊。</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>登录成功。</source>
        <translation>登入成功。</translation>
    </message>
    <message>
        <source>直播间在 设置 › 输出 › 官方字幕直播间 里新建、设置有效期、打印二维码。</source>
        <translation>直播間在 設定 › 輸出 › 官方字幕直播間 裡新增、設定有效期、列印 QR 碼。</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>結束時間</translation>
    </message>
    <message>
        <source>编辑 / 延长…</source>
        <translation>編輯 / 延長…</translation>
    </message>
    <message>
        <source>网关地址（本机测试或企业私有部署）</source>
        <translation>閘道位址（本機測試或企業私有部署）</translation>
    </message>
    <message>
        <source>自定义：%1 小时</source>
        <translation>自訂：%1 小時</translation>
    </message>
    <message>
        <source>自有域名（Cloudflare 命名隧道）</source>
        <translation>自有網域（Cloudflare 命名通道）</translation>
    </message>
    <message>
        <source>要提前打印固定二维码，先在「高级设置」里填好自己的域名和隧道令牌。</source>
        <translation>要提前列印固定 QR 碼，先在「進階設定」裡填好自己的網域和通道權杖。</translation>
    </message>
    <message>
        <source>观众口令换成这个房间的；其他房间印出去的二维码暂时连不进来</source>
        <translation>觀眾口令換成這個房間的；其他房間印出去的 QR 碼暫時連不進來</translation>
    </message>
    <message>
        <source>观众口令换成这个直播间的；其他直播间的二维码暂时看不到字幕</source>
        <translation>觀眾口令換成這個直播間的；其他直播間的 QR 碼暫時看不到字幕</translation>
    </message>
    <message>
        <source>设为当前</source>
        <translation>設為目前</translation>
    </message>
    <message>
        <source>账户和剩余的在线时长会一起删除，无法恢复。</source>
        <translation>帳戶和剩餘的線上時長會一起刪除，無法復原。</translation>
    </message>
    <message>
        <source>账户已删除。</source>
        <translation>帳戶已刪除。</translation>
    </message>
    <message>
        <source>输入邮件里的 6 位验证码</source>
        <translation>輸入郵件裡的 6 位驗證碼</translation>
    </message>
    <message>
        <source>还剩 %1</source>
        <translation>還剩 %1</translation>
    </message>
    <message>
        <source>还没有直播间。新建一个直播间就会得到固定的观众地址，二维码可以提前打印。</source>
        <translation>還沒有直播間。新增一個直播間就會得到固定的觀眾位址，QR 碼可以提前列印。</translation>
    </message>
    <message>
        <source>这个版本还没有配置账号服务（branding/brand.json 的 cloudRegions 或 accountURL）。</source>
        <translation>這個版本還沒有設定帳號服務（branding/brand.json 的 cloudRegions 或 accountURL）。</translation>
    </message>
    <message>
        <source>退出登录</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>信箱</translation>
    </message>
    <message>
        <source>邮箱地址</source>
        <translation>信箱位址</translation>
    </message>
    <message>
        <source>重新发送</source>
        <translation>重新傳送</translation>
    </message>
    <message>
        <source>重新生成口令</source>
        <translation>重新產生口令</translation>
    </message>
    <message>
        <source>隧道令牌（Cloudflare 控制台 › Tunnels 里复制）</source>
        <translation>通道權杖（在 Cloudflare 主控台 › Tunnels 裡複製）</translation>
    </message>
    <message>
        <source>验证码已发到 %1</source>
        <translation>驗證碼已寄到 %1</translation>
    </message>
    <message>
        <source>验证码已发到 %1，10 分钟内有效。没收到请看看垃圾邮件。</source>
        <translation>驗證碼已寄到 %1，10 分鐘內有效。沒收到請看看垃圾郵件。</translation>
    </message>
    <message>
        <source>高级设置…</source>
        <translation>進階設定…</translation>
    </message>
    <message>
        <source>每个直播间有固定的地址和口令，二维码可以提前几天打印。到了结束时间地址自动删除，印出去的二维码随之失效，可以随时延长。同一时间只有「当前」直播间能看到字幕。开场前：① 设为当前 ② 点「测试公网连接」③ 用手机关掉 Wi-Fi、用 4G/5G 扫码确认能打开。</source>
        <translation>每個直播間有固定的位址和口令，QR 碼可以提前幾天列印。到了結束時間位址自動刪除，印出去的 QR 碼隨之失效，可以隨時延長。同一時間只有「目前」直播間能看到字幕。開場前：① 設為目前 ② 點「測試公網連線」③ 用手機關掉 Wi-Fi、用 4G/5G 掃碼確認能開啟。</translation>
    </message>
    <message>
        <source>到了结束时间，这个直播间的地址会自动删除，印出去的二维码随之失效；结束前可以随时回来延长。提前打印海报时，把开始时间设成活动当天、时长留出余量即可（开始前也能扫码测试）。</source>
        <translation>到了結束時間，這個直播間的位址會自動刪除，印出去的 QR 碼隨之失效；結束前可以隨時回來延長。提前列印海報時，把開始時間設成活動當天、時長留出餘量即可（開始前也能掃碼測試）。</translation>
    </message>
    <message>
        <source>开场前：① 选好当前房间 ② 点「测试公网连接」③ 用手机关掉 Wi-Fi、用 4G/5G 扫海报上的码确认能打开。网络中断时会自动重连，二维码地址不变。</source>
        <translation>開場前：① 選好目前房間 ② 點「測試公網連線」③ 用手機關掉 Wi-Fi、用 4G/5G 掃海報上的碼確認能開啟。網路中斷時會自動重新連線，QR 碼位址不變。</translation>
    </message>
    <message>
        <source>官方字幕直播间无需任何设置，在「输出」里新建并管理有效期；自有域名通过你自己在 Cloudflare 上的域名和隧道发布，适合公司要求使用自己域名的场合。</source>
        <translation>官方字幕直播間無需任何設定，在「輸出」裡新增並管理有效期；自有網域透過你自己在 Cloudflare 上的網域和通道發佈，適合公司要求使用自己網域的場合。</translation>
    </message>
    <message>
        <source>在 Cloudflare 控制台 › Zero Trust › Networks › Tunnels 新建一个 Cloudflared 类型的隧道并复制令牌；把它的 Public Hostname 设为你的域名，服务填 http://localhost:%1。</source>
        <translation>在 Cloudflare 主控台 › Zero Trust › Networks › Tunnels 新增一個 Cloudflared 類型的通道並複製權杖；把它的 Public Hostname 設為你的網域，服務填 http://localhost:%1。</translation>
    </message>
</context>
</TS>
