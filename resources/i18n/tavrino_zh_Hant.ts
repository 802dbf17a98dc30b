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
        <source>离线翻译语言包（%1）在这个版本没有经过验证的下载地址，这个方向不会显示译文</source>
        <translation>離線翻譯語言包（%1）在這個版本沒有經過驗證的下載位址，這個方向不會顯示譯文</translation>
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
        <source>正在加载术语表，句子稍后显示…</source>
        <translation>正在載入術語表，句子稍後顯示…</translation>
    </message>
    <message>
        <source>● 正在启动…</source>
        <translation>● 正在啟動…</translation>
    </message>
    <message>
        <source>未能开始：识别模型缺失</source>
        <translation>未能開始：辨識模型缺失</translation>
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
        <source>磁盘已满，记录暂停写入，腾出空间后自动继续：%1</source>
        <translation>磁碟已滿，記錄暫停寫入，騰出空間後自動繼續：%1</translation>
    </message>
    <message>
        <source>部分字幕未能写入，已丢失：%1</source>
        <translation>部分字幕未能寫入，已遺失：%1</translation>
    </message>
    <message>
        <source>记录已恢复写入：%1</source>
        <translation>記錄已恢復寫入：%1</translation>
    </message>
    <message>
        <source>记录已恢复写入：%1；部分内容未能写入，已丢失：%2</source>
        <translation>記錄已恢復寫入：%1；部分內容未能寫入，已遺失：%2</translation>
    </message>
    <message>
        <source>记录文件已被删除，已在文件夹中重新开始写入：%1</source>
        <translation>記錄檔案已被刪除，已在資料夾中重新開始寫入：%1</translation>
    </message>
    <message>
        <source>无法写入记录文件夹，记录暂停写入，可以写入后自动继续：%1</source>
        <translation>無法寫入記錄資料夾，記錄暫停寫入，可以寫入後自動繼續：%1</translation>
    </message>
    <message>
        <source>记录文件夹已被移动，本次记录现分两处写入：%1 和 %2</source>
        <translation>記錄資料夾已被移動，本次記錄現分兩處寫入：%1 和 %2</translation>
    </message>
    <message>
        <source>记录文件已被其他程序修改并保存，之后的记录接着写在保存后的文件末尾：%1</source>
        <translation>記錄檔案已被其他程式修改並儲存，之後的記錄接著寫在儲存後的檔案末尾：%1</translation>
    </message>
    <message>
        <source>（此处有 %1 句未能写入记录）</source>
        <translation>（此處有 %1 句未能寫入記錄）</translation>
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
        <source>选的是「%1」，声音服务器实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或在桌面的声音设置里把输入改成「%1」</source>
        <translation>選的是「%1」，聲音伺服器實際給了「%2」。請關閉 設定 › 辨識 › 人聲增強，或在桌面的聲音設定裡把輸入改成「%1」</translation>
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
        <source>重新打开应用后生效。正在识别时会先停止。</source>
        <translation>重新開啟應用程式後生效。正在辨識時會先停止。</translation>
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
        <source>磁盘已满，无法保存下载的文件：%1</source>
        <translation>磁碟已滿，無法儲存下載的檔案：%1</translation>
    </message>
    <message>
        <source>无法保存下载的文件（%1）：%2</source>
        <translation>無法儲存下載的檔案（%1）：%2</translation>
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
        <source>翻译语言包无法使用：%1</source>
        <translation>翻譯語言包無法使用：%1</translation>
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
        <source>插件包格式版本 %1 过新，请升级应用</source>
        <translation>插件包格式版本 %1 過新，請升級應用程式</translation>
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
        <source>最多同时翻译 %1 种语言，请先关掉不用的语言</source>
        <translation>最多同時翻譯 %1 種語言，請先關掉不用的語言</translation>
    </message>
    <message>
        <source>观众请求了%1，语言包已下载，已自动开启</source>
        <translation>觀眾請求了%1，語言包已下載，已自動開啟</translation>
    </message>
    <message>
        <source>%1 · %2 人请求</source>
        <translation>%1 · %2 人請求</translation>
    </message>
    <message>
        <source>例如：会议将在 5 分钟后继续</source>
        <translation>例如：會議將在 5 分鐘後繼續</translation>
    </message>
    <message>
        <source>保存修改并重新翻译</source>
        <translation>儲存修改並重新翻譯</translation>
    </message>
    <message>
        <source>保存并重新翻译</source>
        <translation>儲存並重新翻譯</translation>
    </message>
    <message>
        <source>修改后的原文</source>
        <translation>修改後的原文</translation>
    </message>
    <message>
        <source>修改最新一句</source>
        <translation>修改最新一句</translation>
    </message>
    <message>
        <source>修改这句并重新翻译</source>
        <translation>修改這句並重新翻譯</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>全部关闭</source>
        <translation>全部關閉</translation>
    </message>
    <message>
        <source>全部快捷键</source>
        <translation>全部快速鍵</translation>
    </message>
    <message>
        <source>全部打开</source>
        <translation>全部開啟</translation>
    </message>
    <message>
        <source>全部替换（%1 处）</source>
        <translation>全部取代（%1 處）</translation>
    </message>
    <message>
        <source>公网二维码，任何网络都能打开。</source>
        <translation>公網 QR 碼，任何網路都能開啟。</translation>
    </message>
    <message>
        <source>冻结</source>
        <translation>凍結</translation>
    </message>
    <message>
        <source>冻结 / 解冻画面</source>
        <translation>凍結 / 解凍畫面</translation>
    </message>
    <message>
        <source>冻结画面</source>
        <translation>凍結畫面</translation>
    </message>
    <message>
        <source>切换模板</source>
        <translation>切換範本</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>剪下</translation>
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
        <source>%1的语音数据还没有下载，下载一次以后不用联网也能识别。</source>
        <translation>%1的語音資料還沒有下載，下載一次以後不用連網也能識別。</translation>
    </message>
    <message>
        <source>%1（%2 声道）</source>
        <translation>%1（%2 聲道）</translation>
    </message>
    <message>
        <source>%1（单声道）</source>
        <translation>%1（單聲道）</translation>
    </message>
    <message>
        <source>4 秒</source>
        <translation>4 秒</translation>
    </message>
    <message>
        <source>5 秒（推荐）</source>
        <translation>5 秒（推薦）</translation>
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
        <translation>下載</translation>
    </message>
    <message>
        <source>中</source>
        <translation>中</translation>
    </message>
    <message>
        <source>亚洲其他语言</source>
        <translation>亞洲其他語言</translation>
    </message>
    <message>
        <source>人声增强（降噪、自动增益，适合嘈杂会场或远距离麦克风）</source>
        <translation>人聲增強（降噪、自動增益，適合嘈雜會場或遠距離麥克風）</translation>
    </message>
    <message>
        <source>会议中发言语言固定时，建议选定语言，避免短句或专有名词被误判成其他语言。中文、粤语、英语、日语、韩语内置；其他语言下载一次语音数据后在本机识别（不用联网）；标有「云端识别」的语言需要在线模式，并在 设置 › 翻译 里开启云端识别。</source>
        <translation>會議中發言語言固定時，建議選定語言，避免短句或專有名詞被誤判成其他語言。中文、粵語、英語、日語、韓語內建；其他語言下載一次語音資料後在本機識別（不用連網）；標有「雲端識別」的語言需要線上模式，並在 設定 › 翻譯 裡開啟雲端識別。</translation>
    </message>
    <message>
        <source>低</source>
        <translation>低</translation>
    </message>
    <message>
        <source>使用中保持屏幕常亮（识别中或有输出屏幕打开时，不熄屏、不睡眠）</source>
        <translation>使用中保持螢幕常亮（識別中或有輸出螢幕開啟時，不熄屏、不睡眠）</translation>
    </message>
    <message>
        <source>例如只勾选中文和 English：中英混着说、很短的句子不会被误判成日语或韩语。</source>
        <translation>例如只勾選中文和 English：中英混著說、很短的句子不會被誤判成日語或韓語。</translation>
    </message>
    <message>
        <source>全部声道混合</source>
        <translation>全部聲道混合</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>其他语言的语音数据（离线识别）</source>
        <translation>其他語言的語音資料（離線識別）</translation>
    </message>
    <message>
        <source>内置的中文、粤语、英语、日语、韩语不用下载。下载这里的语音数据后，在下面「说话语言」里就能选泰语、越南语、西班牙语、法语等，在本机离线识别，不用联网。每台电脑要各自下载一次。</source>
        <translation>內建的中文、粵語、英語、日語、韓語不用下載。下載這裡的語音資料後，在下面「說話語言」裡就能選泰語、越南語、西班牙語、法語等，在本機離線識別，不用連網。每台電腦要各自下載一次。</translation>
    </message>
    <message>
        <source>删除这一路</source>
        <translation>刪除這一路</translation>
    </message>
    <message>
        <source>刷新设备</source>
        <translation>重新整理裝置</translation>
    </message>
    <message>
        <source>去下载</source>
        <translation>去下載</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>取消修改</source>
        <translation>取消修改</translation>
    </message>
    <message>
        <source>可能写错的术语：点一下替换；下面的常用术语点一下插入</source>
        <translation>可能寫錯的術語：點一下取代；下面的常用術語點一下插入</translation>
    </message>
    <message>
        <source>同一 Wi-Fi 下用手机相机扫码。</source>
        <translation>在同一 Wi-Fi 下用手機相機掃碼。</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>複製位址</translation>
    </message>
    <message>
        <source>屏幕 %1</source>
        <translation>螢幕 %1</translation>
    </message>
    <message>
        <source>私人术语</source>
        <translation>私人術語</translation>
    </message>
    <message>
        <source>添加术语</source>
        <translation>新增術語</translation>
    </message>
    <message>
        <source>粘贴导入…</source>
        <translation>貼上匯入…</translation>
    </message>
    <message>
        <source>从文件导入…</source>
        <translation>從檔案匯入…</translation>
    </message>
    <message>
        <source>下载 CSV 模板…</source>
        <translation>下載 CSV 範本…</translation>
    </message>
    <message>
        <source>按模板在 Excel / LibreOffice Calc 里填好术语，保存为 CSV 后用「从文件导入」</source>
        <translation>按範本在 Excel / LibreOffice Calc 裡填好術語，儲存為 CSV 後用「從檔案匯入」</translation>
    </message>
    <message>
        <source>导出 CSV…</source>
        <translation>匯出 CSV…</translation>
    </message>
    <message>
        <source>中文识别时，读音相同或相近的错字会自动改成术语（例如「到车入库」→「倒车入库」）。填了译法的语言，翻译时固定用这个译法；繁体留空时由简体自动转换。</source>
        <translation>中文辨識時，讀音相同或相近的錯字會自動改成術語（例如「到車入庫」→「倒車入庫」）。填了譯法的語言，翻譯時固定用這個譯法；繁體留空時由簡體自動轉換。</translation>
    </message>
    <message>
        <source>识别纠错</source>
        <translation>辨識糾錯</translation>
    </message>
    <message>
        <source>添加纠错</source>
        <translation>新增糾錯</translation>
    </message>
    <message>
        <source>读音自动纠正管不到的错误写在这里，例如英文品牌名被听成中文。纠错先于翻译执行。</source>
        <translation>讀音自動糾正管不到的錯誤寫在這裡，例如英文品牌名被聽成中文。糾錯先於翻譯執行。</translation>
    </message>
    <message>
        <source>术语表模板.csv</source>
        <translation>術語表範本.csv</translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>匯出失敗：%1</translation>
    </message>
    <message>
        <source>不是有效的模板文件：%1</source>
        <translation>不是有效的範本檔案：%1</translation>
    </message>
    <message>
        <source>术语表.csv</source>
        <translation>術語表.csv</translation>
    </message>
    <message>
        <source>术语表 (*.csv *.tsv *.txt)</source>
        <translation>術語表 (*.csv *.tsv *.txt)</translation>
    </message>
    <message>
        <source>无法读取文件「%1」：%2</source>
        <translation>無法讀取檔案「%1」：%2</translation>
    </message>
    <message>
        <source>无法读取文件（需要 UTF-8 编码）</source>
        <translation>無法讀取檔案（需要 UTF-8 編碼）</translation>
    </message>
    <message>
        <source>导入完成：新增 %1 条，更新 %2 条</source>
        <translation>匯入完成：新增 %1 條，更新 %2 條</translation>
    </message>
    <message>
        <source>术语包 (*.ktpack *.json)</source>
        <translation>術語包 (*.ktpack *.json)</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>檔案太大</translation>
    </message>
    <message>
        <source>模板文件</source>
        <translation>範本檔案</translation>
    </message>
    <message>
        <source>已修改并重新翻译</source>
        <translation>已修改並重新翻譯</translation>
    </message>
    <message>
        <source>已修改，并加入识别纠错：「%1」→「%2」</source>
        <translation>已修改，並加入辨識糾錯：「%1」→「%2」</translation>
    </message>
    <message>
        <source>已修正 %1 句</source>
        <translation>已修正 %1 句</translation>
    </message>
    <message>
        <source>常用术语：点一下插入到光标处（选中文字时替换选中的部分）</source>
        <translation>常用術語：點一下插入到游標處（選取文字時取代選取的部分）</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>淺色</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>界面语言 · Language</source>
        <translation>介面語言 · Language</translation>
    </message>
    <message>
        <source>外观：跟随系统 / 浅色 / 深色</source>
        <translation>外觀：跟隨系統 / 淺色 / 深色</translation>
    </message>
    <message>
        <source>了解产品</source>
        <translation>了解產品</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>绿幕</source>
        <translation>綠幕</translation>
    </message>
    <message>
        <source>蓝幕</source>
        <translation>藍幕</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>不清屏（保留最后一句）</source>
        <translation>不清屏（保留最後一句）</translation>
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
        <translation>字體</translation>
    </message>
    <message>
        <source>系统默认（Noto Sans CJK）</source>
        <translation>系統預設（Noto Sans CJK）</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>字號</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>粗體</translation>
    </message>
    <message>
        <source>原文字号</source>
        <translation>原文字號</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>译文颜色</source>
        <translation>譯文顏色</translation>
    </message>
    <message>
        <source>原文颜色</source>
        <translation>原文顏色</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>背景顏色</translation>
    </message>
    <message>
        <source>背景预设</source>
        <translation>背景預設</translation>
    </message>
    <message>
        <source>文字描边</source>
        <translation>文字描邊</translation>
    </message>
    <message>
        <source>描边颜色</source>
        <translation>描邊顏色</translation>
    </message>
    <message>
        <source>默认排版（各屏幕可单独覆盖）</source>
        <translation>預設排版（各螢幕可單獨覆蓋）</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>置中</translation>
    </message>
    <message>
        <source>居左</source>
        <translation>靠左</translation>
    </message>
    <message>
        <source>水平对齐</source>
        <translation>水平對齊</translation>
    </message>
    <message>
        <source>顶部</source>
        <translation>頂部</translation>
    </message>
    <message>
        <source>底部</source>
        <translation>底部</translation>
    </message>
    <message>
        <source>垂直位置</source>
        <translation>垂直位置</translation>
    </message>
    <message>
        <source>同时显示 %1 句</source>
        <translation>同時顯示 %1 句</translation>
    </message>
    <message>
        <source>显示语言标记（中 / EN / 日 …）</source>
        <translation>顯示語言標記（中 / EN / 日 …）</translation>
    </message>
    <message>
        <source>无语音后清屏</source>
        <translation>無語音後清屏</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>字体和颜色作用于所有输出屏幕和 OBS 页面；对齐、位置、句数可在「屏幕与模板」里按屏幕单独设置。</source>
        <translation>字體和顏色作用於所有輸出螢幕和 OBS 頁面；對齊、位置、句數可在「螢幕與範本」裡按螢幕單獨設定。</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>全屏到</source>
        <translation>全螢幕到</translation>
    </message>
    <message>
        <source>删除这个屏幕</source>
        <translation>刪除這個螢幕</translation>
    </message>
    <message>
        <source>显示的语言（从上到下）</source>
        <translation>顯示的語言（從上到下）</translation>
    </message>
    <message>
        <source>添加语言</source>
        <translation>新增語言</translation>
    </message>
    <message>
        <source>跟随样式</source>
        <translation>跟隨樣式</translation>
    </message>
    <message>
        <source>对齐</source>
        <translation>對齊</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>%1 句</source>
        <translation>%1 句</translation>
    </message>
    <message>
        <source>句数</source>
        <translation>句數</translation>
    </message>
    <message>
        <source>最新一句显示在最上面</source>
        <translation>最新一句顯示在最上面</translation>
    </message>
    <message>
        <source>上方留空 %1%</source>
        <translation>上方留白 %1%</translation>
    </message>
    <message>
        <source>下方留空 %1%</source>
        <translation>下方留白 %1%</translation>
    </message>
    <message>
        <source>按屏幕高度的百分比留空，避开投影幕边缘、讲台或摄像机遮挡。内容放不下时会先去掉较早的句子，只剩一句仍放不下就自动缩小字号，保证全部显示在屏幕内。</source>
        <translation>按螢幕高度的百分比留白，避開投影幕邊緣、講台或攝影機遮擋。內容放不下時會先去掉較早的句子，只剩一句仍放不下就自動縮小字號，保證全部顯示在螢幕內。</translation>
    </message>
    <message>
        <source>复制 OBS 地址</source>
        <translation>複製 OBS 位址</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>關閉視窗</translation>
    </message>
    <message>
        <source>打开窗口</source>
        <translation>打開視窗</translation>
    </message>
    <message>
        <source>（未在「翻译成」里启用）</source>
        <translation>（未在「翻譯成」裡啟用）</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>应用模板</source>
        <translation>套用範本</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>开启局域网访问</source>
        <translation>開啟區域網路存取</translation>
    </message>
    <message>
        <source>开始 / 暂停（不在输入框里时）</source>
        <translation>開始 / 暫停（不在輸入框裡時）</translation>
    </message>
    <message>
        <source>开始识别</source>
        <translation>開始辨識</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>恢復</translation>
    </message>
    <message>
        <source>恢复显示</source>
        <translation>恢復顯示</translation>
    </message>
    <message>
        <source>所有输出正在黑屏</source>
        <translation>所有輸出正在黑屏</translation>
    </message>
    <message>
        <source>打印二维码…</source>
        <translation>列印 QR 碼…</translation>
    </message>
    <message>
        <source>打开地址目录（OBS / 观众页）</source>
        <translation>開啟位址目錄（OBS / 觀眾頁）</translation>
    </message>
    <message>
        <source>打开记录文件夹</source>
        <translation>開啟記錄資料夾</translation>
    </message>
    <message>
        <source>插入通知</source>
        <translation>插入通知</translation>
    </message>
    <message>
        <source>撤下</source>
        <translation>撤下</translation>
    </message>
    <message>
        <source>撤下通知</source>
        <translation>撤下通知</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>改字时：替换提示的错字，或在光标处插入常用术语</source>
        <translation>改字時：取代提示的錯字，或在游標處插入常用術語</translation>
    </message>
    <message>
        <source>改最新一句</source>
        <translation>改最新一句</translation>
    </message>
    <message>
        <source>显示到所有屏幕</source>
        <translation>顯示到所有螢幕</translation>
    </message>
    <message>
        <source>显示通知</source>
        <translation>顯示通知</translation>
    </message>
    <message>
        <source>暂停识别</source>
        <translation>暫停辨識</translation>
    </message>
    <message>
        <source>暂停（没人在看）</source>
        <translation>暫停（沒人在看）</translation>
    </message>
    <message>
        <source>最近字幕（识别错了可以直接改）</source>
        <translation>最近字幕（辨識錯了可以直接改）</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>匯出…</translation>
    </message>
    <message>
        <source>每个输出屏幕是一个独立窗口：可以拖到外接显示器、投影或采集卡输出上全屏显示，也可以在 OBS 里用浏览器源加载它的地址。</source>
        <translation>每個輸出螢幕是一個獨立視窗：可以拖到外接顯示器、投影或擷取卡輸出上全螢幕顯示，也可以在 OBS 裡用瀏覽器來源載入它的位址。</translation>
    </message>
    <message>
        <source>新增屏幕</source>
        <translation>新增螢幕</translation>
    </message>
    <message>
        <source>每种语言各建一个</source>
        <translation>每種語言各建一個</translation>
    </message>
    <message>
        <source>新建聚合屏幕</source>
        <translation>新建聚合螢幕</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>範本</translation>
    </message>
    <message>
        <source>正在显示：</source>
        <translation>正在顯示：</translation>
    </message>
    <message>
        <source>正在翻译</source>
        <translation>正在翻譯</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>清除畫面</translation>
    </message>
    <message>
        <source>现场控制台</source>
        <translation>現場控制台</translation>
    </message>
    <message>
        <source>现场控制台…</source>
        <translation>現場控制台…</translation>
    </message>
    <message>
        <source>电平</source>
        <translation>電平</translation>
    </message>
    <message>
        <source>画面</source>
        <translation>畫面</translation>
    </message>
    <message>
        <source>画面已冻结，识别和记录照常进行</source>
        <translation>畫面已凍結，辨識和記錄照常進行</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>网页 %1</source>
        <translation>網頁 %1</translation>
    </message>
    <message>
        <source>翻译成</source>
        <translation>翻譯成</translation>
    </message>
    <message>
        <source>观众与语言</source>
        <translation>觀眾與語言</translation>
    </message>
    <message>
        <source>观众在看</source>
        <translation>觀眾在看</translation>
    </message>
    <message>
        <source>观众扫码</source>
        <translation>觀眾掃碼</translation>
    </message>
    <message>
        <source>解冻</source>
        <translation>解凍</translation>
    </message>
    <message>
        <source>解除冻结</source>
        <translation>解除凍結</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>识别 %1 ms</source>
        <translation>辨識 %1 ms</translation>
    </message>
    <message>
        <source>口语净化（去掉「嗯、呃、um」等语气词和口吃重复，译文更准确）</source>
        <translation>口語淨化（去掉「嗯、呃、um」等語氣詞和口吃重複，譯文更準確）</translation>
    </message>
    <message>
        <source>可能出现的语言（不勾选 = 不限）</source>
        <translation>可能出現的語言（不勾選 = 不限）</translation>
    </message>
    <message>
        <source>在任务栏显示图标</source>
        <translation>在工作列顯示圖示</translation>
    </message>
    <message>
        <source>声道</source>
        <translation>聲道</translation>
    </message>
    <message>
        <source>多路输入（多个声卡 / 多支话筒）</source>
        <translation>多路輸入（多個音效卡 / 多支麥克風）</translation>
    </message>
    <message>
        <source>开源许可</source>
        <translation>開源授權</translation>
    </message>
    <message>
        <source>暂停识别并关闭所有输出屏幕后，恢复系统正常的熄屏和睡眠。合上笔记本盖子仍会睡眠（接外接显示器时除外）。</source>
        <translation>暫停識別並關閉所有輸出螢幕後，恢復系統正常的熄屏和睡眠。闔上筆電蓋子仍會睡眠（接外接顯示器時除外）。</translation>
    </message>
    <message>
        <source>有人一口气说很久时，超过这个时长就在最近的换气或停顿处先切出一句翻译，不用等他说完。</source>
        <translation>有人一口氣說很久時，超過這個時長就在最近的換氣或停頓處先切出一句翻譯，不用等他說完。</translation>
    </message>
    <message>
        <source>已安装并启用：%1</source>
        <translation>已安裝並啟用：%1</translation>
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
        <source>识别成</source>
        <translation>辨識成</translation>
    </message>
    <message>
        <source>改为</source>
        <translation>改為</translation>
    </message>
    <message>
        <source>行业术语包</source>
        <translation>行業術語包</translation>
    </message>
    <message>
        <source>还没有安装插件包</source>
        <translation>還沒有安裝外掛包</translation>
    </message>
    <message>
        <source>从文件导入插件包…</source>
        <translation>從檔案匯入外掛包…</translation>
    </message>
    <message>
        <source>刷新在线目录</source>
        <translation>重新整理線上目錄</translation>
    </message>
    <message>
        <source>官方术语包按行业和场景整理（商务洽谈、展会接待、合同与贸易、IT、工程等），包含固定译法和识别纠错；私人术语优先于术语包。示例见官网的术语包页面。</source>
        <translation>官方術語包按行業和場景整理（商務洽談、展會接待、合約與貿易、IT、工程等），包含固定譯法和辨識糾錯；私人術語優先於術語包。範例見官網的術語包頁面。</translation>
    </message>
    <message>
        <source>%1  v%2</source>
        <translation>%1  v%2</translation>
    </message>
    <message>
        <source>应用预设方案</source>
        <translation>套用預設方案</translation>
    </message>
    <message>
        <source>%1 · %2 条术语 · %3</source>
        <translation>%1 · %2 條術語 · %3</translation>
    </message>
    <message>
        <source>已安装</source>
        <translation>已安裝</translation>
    </message>
    <message>
        <source>欧洲语言</source>
        <translation>歐洲語言</translation>
    </message>
    <message>
        <source>正在下载 %1</source>
        <translation>正在下載 %1</translation>
    </message>
    <message>
        <source>正在准备…</source>
        <translation>正在準備…</translation>
    </message>
    <message>
        <source>每路单独识别、单独选说话语言，字幕合并显示到同一组屏幕、OBS 和观众页，记录里标出是哪一路说的。一个多声道声卡（调音台）可以加多路，每路选不同的声道；也可以同时接多个 USB 声卡。每多一路会多用一些 CPU，人声增强只对上面的主输入生效。</source>
        <translation>每路單獨識別、單獨選說話語言，字幕合併顯示到同一組螢幕、OBS 和觀眾頁，記錄裡標出是哪一路說的。一個多聲道音效卡（混音台）可以加多路，每路選不同的聲道；也可以同時接多個 USB 音效卡。每多一路會多用一些 CPU，人聲增強只對上面的主輸入生效。</translation>
    </message>
    <message>
        <source>添加一路输入</source>
        <translation>新增一路輸入</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>模板名称，例如：发布会 中→英日</source>
        <translation>範本名稱，例如：發佈會 中→英日</translation>
    </message>
    <message>
        <source>保存当前方案</source>
        <translation>儲存目前方案</translation>
    </message>
    <message>
        <source>导入…</source>
        <translation>匯入…</translation>
    </message>
    <message>
        <source>模板保存说话语言、翻译语言、样式、全部屏幕和已启用的插件包。导出的 .kttemplate 文件可以发给同事导入。</source>
        <translation>範本儲存說話語言、翻譯語言、樣式、全部螢幕和已啟用的外掛包。匯出的 .kttemplate 檔案可以傳給同事匯入。</translation>
    </message>
    <message>
        <source>%1 个屏幕</source>
        <translation>%1 個螢幕</translation>
    </message>
    <message>
        <source>本地字幕服务（OBS 浏览器源 / 观众手机页）</source>
        <translation>本機字幕服務（OBS 瀏覽器來源 / 觀眾手機頁）</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>連接埠</translation>
    </message>
    <message>
        <source>允许局域网访问（观众扫码、或 OBS 在另一台电脑上时需要）</source>
        <translation>允許區域網路存取（觀眾掃碼、或 OBS 在另一台電腦上時需要）</translation>
    </message>
    <message>
        <source>OBS 页面使用透明背景（推荐，无需抠像）</source>
        <translation>OBS 頁面使用透明背景（建議，無需去背）</translation>
    </message>
    <message>
        <source>服务运行中 · 网页连接 %1</source>
        <translation>服務運行中 · 網頁連線 %1</translation>
    </message>
    <message>
        <source>自有域名</source>
        <translation>自有網域</translation>
    </message>
    <message>
        <source>官方字幕直播间</source>
        <translation>官方字幕直播間</translation>
    </message>
    <message>
        <source>公网访问（观众不在同一个 Wi-Fi 时）</source>
        <translation>公網存取（觀眾不在同一個 Wi-Fi 時）</translation>
    </message>
    <message>
        <source>开启公网访问</source>
        <translation>開啟公網存取</translation>
    </message>
    <message>
        <source>方式</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>现在还没有开启在线模式的云端识别，这种语言暂时不会出字幕。</source>
        <translation>現在還沒有開啟線上模式的雲端識別，這種語言暫時不會出字幕。</translation>
    </message>
    <message>
        <source>现场改字后自动学习（在现场控制台修改字幕时，把改动加入识别纠错）</source>
        <translation>現場改字後自動學習（在現場控制台修改字幕時，把改動加入識別糾錯）</translation>
    </message>
    <message>
        <source>省电模式（关闭说话中的实时预览，单线程识别）</source>
        <translation>省電模式（關閉說話中的即時預覽，單執行緒識別）</translation>
    </message>
    <message>
        <source>第 %1 声道</source>
        <translation>第 %1 聲道</translation>
    </message>
    <message>
        <source>系统托盘图标太多时，桌面可能把放不下的图标藏起来。打开这项后，点任务栏图标即可打开设置，右键可以开始/暂停、打开现场控制台。</source>
        <translation>系統匣圖示太多時，桌面可能把放不下的圖示藏起來。開啟這項後，點工作列圖示即可開啟設定，右鍵可以開始/暫停、開啟現場控制台。</translation>
    </message>
    <message>
        <source>系统默认输入（%1）</source>
        <translation>系統預設輸入（%1）</translation>
    </message>
    <message>
        <source>识别灵敏度</source>
        <translation>識別靈敏度</translation>
    </message>
    <message>
        <source>语音识别使用了以上开源模型和软件。可下载的语音数据（Dolphin、Parakeet）只在你选择对应语言时下载。</source>
        <translation>語音識別使用了以上開源模型和軟體。可下載的語音資料（Dolphin、Parakeet）只在你選擇對應語言時下載。</translation>
    </message>
    <message>
        <source>说话声音小、离麦克风远、或有口音的人说话被漏掉时调高；环境嘈杂、噪音被当成说话时调低。</source>
        <translation>說話聲音小、離麥克風遠、或有口音的人說話被漏掉時調高；環境嘈雜、噪音被當成說話時調低。</translation>
    </message>
    <message>
        <source>说话语言</source>
        <translation>說話語言</translation>
    </message>
    <message>
        <source>输入电平</source>
        <translation>輸入電平</translation>
    </message>
    <message>
        <source>输入设备</source>
        <translation>輸入裝置</translation>
    </message>
    <message>
        <source>输出屏幕</source>
        <translation>輸出螢幕</translation>
    </message>
    <message>
        <source>当前直播间</source>
        <translation>目前直播間</translation>
    </message>
    <message>
        <source>在下面的「官方字幕直播间」里新建或选择一个直播间，观众才能从公网打开。</source>
        <translation>在下面的「官方字幕直播間」裡新建或選擇一個直播間，觀眾才能從公網打開。</translation>
    </message>
    <message>
        <source>公网地址</source>
        <translation>公網位址</translation>
    </message>
    <message>
        <source>访问口令</source>
        <translation>存取口令</translation>
    </message>
    <message>
        <source>重新生成</source>
        <translation>重新產生</translation>
    </message>
    <message>
        <source>之前分享出去的公网链接会立即失效</source>
        <translation>之前分享出去的公網連結會立即失效</translation>
    </message>
    <message>
        <source>观众用手机流量（4G / 5G）或任何 Wi-Fi 扫码都能观看；只传输文字，流量很小。从公网访问必须带访问口令，二维码里已经包含。官方字幕直播间的地址固定，二维码可以提前打印；有效期可以设置，到期后自动删除。使用自己的域名等技术选项在「高级设置…」里。</source>
        <translation>觀眾用手機流量（4G / 5G）或任何 Wi-Fi 掃碼都能觀看；只傳輸文字，流量很小。從公網存取必須帶存取口令，QR 碼裡已經包含。官方字幕直播間的位址固定，QR 碼可以提前列印；有效期可以設定，到期後自動刪除。使用自己的網域等技術選項在「進階設定…」裡。</translation>
    </message>
    <message>
        <source>观众扫码观看</source>
        <translation>觀眾掃碼觀看</translation>
    </message>
    <message>
        <source>开启「允许局域网访问」或「公网访问」后，这里会显示观众扫码用的二维码。</source>
        <translation>開啟「允許區域網路存取」或「公網存取」後，這裡會顯示觀眾掃碼用的 QR 碼。</translation>
    </message>
    <message>
        <source>页面自动使用手机的系统语言，也可以手动切换、进入全屏字幕模式。</source>
        <translation>頁面自動使用手機的系統語言，也可以手動切換、進入全螢幕字幕模式。</translation>
    </message>
    <message>
        <source>在浏览器中预览</source>
        <translation>在瀏覽器中預覽</translation>
    </message>
    <message>
        <source>会场 Wi-Fi 备用二维码</source>
        <translation>會場 Wi-Fi 備用 QR 碼</translation>
    </message>
    <message>
        <source>会场外网中断时，连着会场 Wi-Fi 的观众扫这个码仍可继续观看。建议和主二维码一起印在海报上。</source>
        <translation>會場外網中斷時，連著會場 Wi-Fi 的觀眾掃這個碼仍可繼續觀看。建議和主 QR 碼一起印在海報上。</translation>
    </message>
    <message>
        <source>公网二维码：同一 Wi-Fi 和不同网络（4G/5G、其他 Wi-Fi）都能打开。</source>
        <translation>公網 QR 碼：同一 Wi-Fi 和不同網路（4G/5G、其他 Wi-Fi）都能打開。</translation>
    </message>
    <message>
        <source>局域网二维码：观众需要连接同一个 Wi-Fi。</source>
        <translation>區域網路 QR 碼：觀眾需要連接同一個 Wi-Fi。</translation>
    </message>
    <message>
        <source>例如：%1</source>
        <translation>例如：%1</translation>
    </message>
    <message>
        <source>例如：了解产品</source>
        <translation>例如：了解產品</translation>
    </message>
    <message>
        <source>观众页品牌</source>
        <translation>觀眾頁品牌</translation>
    </message>
    <message>
        <source>广告语</source>
        <translation>廣告語</translation>
    </message>
    <message>
        <source>链接文字</source>
        <translation>連結文字</translation>
    </message>
    <message>
        <source>链接网址</source>
        <translation>連結網址</translation>
    </message>
    <message>
        <source>显示在观众页顶部：左侧是名称和广告语，右侧是产品网站的链接（不显示 Logo）。留空的项使用这个版本自带的品牌信息（没有的就不显示），填写后以你填写的为准。修改后观众刷新页面即可看到。</source>
        <translation>顯示在觀眾頁頂部：左側是名稱和廣告語，右側是產品網站的連結（不顯示 Logo）。留空的項使用這個版本內建的品牌資訊（沒有的就不顯示），填寫後以你填寫的為準。修改後觀眾重新整理頁面即可看到。</translation>
    </message>
    <message>
        <source>OBS 地址</source>
        <translation>OBS 位址</translation>
    </message>
    <message>
        <source>在浏览器中打开地址目录</source>
        <translation>在瀏覽器中打開位址目錄</translation>
    </message>
    <message>
        <source>OBS「来源」点 +，选择「浏览器」，粘贴地址，宽 1920、高 1080（或 1920×300 的字幕条）。勾选「页面不可见时关闭源」更省电。</source>
        <translation>OBS「來源」點 +，選擇「瀏覽器」，貼上位址，寬 1920、高 1080（或 1920×300 的字幕條）。勾選「頁面不可見時關閉來源」更省電。</translation>
    </message>
    <message>
        <source>仅 %1</source>
        <translation>僅 %1</translation>
    </message>
    <message>
        <source>全部语言 + 原文</source>
        <translation>全部語言 + 原文</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>翻译记录</source>
        <translation>翻譯記錄</translation>
    </message>
    <message>
        <source>保存翻译记录到「%1」（Markdown）</source>
        <translation>儲存翻譯記錄到「%1」（Markdown）</translation>
    </message>
    <message>
        <source>保存位置</source>
        <translation>儲存位置</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>選擇…</translation>
    </message>
    <message>
        <source>隐藏 %1</source>
        <translation>隱藏 %1</translation>
    </message>
    <message>
        <source>需要在 设置 › 输出 里开启「允许局域网访问」或「公网访问」。</source>
        <translation>需要在 設定 › 輸出 裡開啟「允許區域網路存取」或「公網存取」。</translation>
    </message>
    <message>
        <source>黑屏</source>
        <translation>黑屏</translation>
    </message>
    <message>
        <source>黑屏 / 恢复</source>
        <translation>黑屏 / 恢復</translation>
    </message>
    <message>
        <source>（云端识别）</source>
        <translation>（雲端辨識）</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>執行</translation>
    </message>
    <message>
        <source>这一路的名字（例如「主持人」，写进记录）</source>
        <translation>這一路的名字（例如「主持人」，寫進記錄）</translation>
    </message>
    <message>
        <source>这一路的名字（例如「嘉宾」）</source>
        <translation>這一路的名字（例如「嘉賓」）</translation>
    </message>
    <message>
        <source>长句切分</source>
        <translation>長句切分</translation>
    </message>
    <message>
        <source>音频输入</source>
        <translation>音訊輸入</translation>
    </message>
    <message>
        <source>高</source>
        <translation>高</translation>
    </message>
    <message>
        <source>麦克风、USB 声卡、调音台都可以直接选择。多声道设备默认混成单声道再识别，也可以只用其中一个声道。</source>
        <translation>麥克風、USB 音效卡、混音台都可以直接選擇。多聲道裝置預設混成單聲道再識別，也可以只用其中一個聲道。</translation>
    </message>
    <message>
        <source>（需下载约 %1 MB）</source>
        <translation>（需下載約 %1 MB）</translation>
    </message>
    <message>
        <source>（需下载）</source>
        <translation>（需下載）</translation>
    </message>
    <message>
        <source>%1（连不上）</source>
        <translation>%1（連不上）</translation>
    </message>
    <message>
        <source>下载时间较长，可以在软件管理器里查看进度</source>
        <translation>下載時間較長，可以在軟體管理員裡查看進度</translation>
    </message>
    <message>
        <source>下载这个语言的离线语言包</source>
        <translation>下載這個語言的離線語言套件</translation>
    </message>
    <message>
        <source>也能识别这种语言的说话</source>
        <translation>也能識別這種語言的說話</translation>
    </message>
    <message>
        <source>云端识别时长已用完，暂时只用本机识别。</source>
        <translation>雲端識別時長已用完，暫時只用本機識別。</translation>
    </message>
    <message>
        <source>云端识别（上传音频）</source>
        <translation>雲端識別（上傳音訊）</translation>
    </message>
    <message>
        <source>仅在线</source>
        <translation>僅線上</translation>
    </message>
    <message>
        <source>全部下载</source>
        <translation>全部下載</translation>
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
        <source>刷新状态</source>
        <translation>重新整理狀態</translation>
    </message>
    <message>
        <source>办活动时选离会场最近的数据中心，延迟最低；也可以出于合规要求手动指定（例如欧洲活动选欧洲节点）。</source>
        <translation>辦活動時選離會場最近的資料中心，延遲最低；也可以出於合規要求手動指定（例如歐洲活動選歐洲節點）。</translation>
    </message>
    <message>
        <source>勾选后自动下载这种语言的离线语言包（会弹出系统确认框），语言旁边显示下载状态。离线翻译用本机的翻译引擎，标「仅在线」的语言本机不支持离线翻译，在线模式下由云端翻译，所有语言都能用。</source>
        <translation>勾選後自動下載這種語言的離線語言套件（會彈出系統確認框），語言旁邊顯示下載狀態。離線翻譯用本機的翻譯引擎，標「僅線上」的語言本機不支援離線翻譯，線上模式下由雲端翻譯，所有語言都能用。</translation>
    </message>
    <message>
        <source>去登录</source>
        <translation>去登入</translation>
    </message>
    <message>
        <source>只翻译打开的输出屏幕上显示的语言，以及 OBS、观众手机正在看的语言；没人看的语言自动暂停，更省电。开着翻译记录时所有语言照常翻译。</source>
        <translation>只翻譯開啟的輸出螢幕上顯示的語言，以及 OBS、觀眾手機正在看的語言；沒人看的語言自動暫停，更省電。開著翻譯記錄時所有語言照常翻譯。</translation>
    </message>
    <message>
        <source>只翻译有人在看的语言</source>
        <translation>只翻譯有人在看的語言</translation>
    </message>
    <message>
        <source>在线时长剩余 %1。用完后自动改用离线结果。</source>
        <translation>線上時長剩餘 %1。用完後自動改用離線結果。</translation>
    </message>
    <message>
        <source>在线模式需要先登录账户；离线模式不受影响。</source>
        <translation>線上模式需要先登入帳戶；離線模式不受影響。</translation>
    </message>
    <message>
        <source>在线模式（云端修正）</source>
        <translation>線上模式（雲端修正）</translation>
    </message>
    <message>
        <source>在软件管理器里查看</source>
        <translation>在軟體管理員裡查看</translation>
    </message>
    <message>
        <source>填写后优先使用这个地址，不再使用上面的数据中心。</source>
        <translation>填寫後優先使用這個位址，不再使用上面的資料中心。</translation>
    </message>
    <message>
        <source>%1 等 %2 种</source>
        <translation>%1 等 %2 種</translation>
    </message>
    <message>
        <source>约 %1 MB</source>
        <translation>約 %1 MB</translation>
    </message>
    <message>
        <source>已下载</source>
        <translation>已下載</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>带 🎤 的语言内置识别（中文、粤语、英语、日语、韩语）；其他语言在 设置 › 识别 › 说话语言 里下载语音数据后也能识别说话。说话的语言和目标语言相同时直接显示原文；繁体中文由简体译文自动转换。</source>
        <translation>帶 🎤 的語言內建識別（中文、粵語、英語、日語、韓語）；其他語言在 設定 › 識別 › 說話語言 裡下載語音資料後也能識別說話。說話的語言和目標語言相同時直接顯示原文；繁體中文由簡體譯文自動轉換。</translation>
    </message>
    <message>
        <source>当前节点没有提供云端识别。</source>
        <translation>目前節點沒有提供雲端識別。</translation>
    </message>
    <message>
        <source>当前：%1</source>
        <translation>目前：%1</translation>
    </message>
    <message>
        <source>打开软件管理器</source>
        <translation>開啟軟體管理員</translation>
    </message>
    <message>
        <source>把每句话的音频（压缩后约每小时 15MB）发到云端识别：口音重、会场嘈杂时更准，也能听懂法语、西班牙语等本机听不懂的语言（在「识别 › 说话语言」里选）。云端识别单独计时长。</source>
        <translation>把每句話的音訊（壓縮後約每小時 15MB）發到雲端識別：口音重、會場嘈雜時更準，也能聽懂法語、西班牙語等本機聽不懂的語言（在「識別 › 說話語言」裡選）。雲端識別單獨計時長。</translation>
    </message>
    <message>
        <source>按需翻译</source>
        <translation>按需翻譯</translation>
    </message>
    <message>
        <source>排队中</source>
        <translation>排隊中</translation>
    </message>
    <message>
        <source>数据中心</source>
        <translation>資料中心</translation>
    </message>
    <message>
        <source>更多语言（%1 种）</source>
        <translation>更多語言（%1 種）</translation>
    </message>
    <message>
        <source>本月云端识别已用 %1，还可用 %2。</source>
        <translation>本月雲端識別已用 %1，還可用 %2。</translation>
    </message>
    <message>
        <source>本月（%1）已用 %2，套餐每月包含 %3，时长包剩余 %4；合计还可用 %5。</source>
        <translation>本月（%1）已用 %2，方案每月包含 %3，時長包剩餘 %4；合計還可用 %5。</translation>
    </message>
    <message>
        <source>本机不支持这个语言的离线翻译，在线模式下可以用</source>
        <translation>本機不支援這個語言的離線翻譯，線上模式下可以用</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>正在下载…</source>
        <translation>正在下載…</translation>
    </message>
    <message>
        <source>正在下载… %1</source>
        <translation>正在下載… %1</translation>
    </message>
    <message>
        <source>正在下载离线语言包</source>
        <translation>正在下載離線語言套件</translation>
    </message>
    <message>
        <source>每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。只上传识别出的文字，音频不离开本机。网络不佳或时长用完时自动改用离线结果，字幕不中断。</source>
        <translation>每句話先顯示離線結果，雲端修正後在原位置替換（通常 0.5–1.5 秒）：糾正識別錯字、結合上下文和術語表重新翻譯。只上傳識別出的文字，音訊不離開本機。網路不佳或時長用完時自動改用離線結果，字幕不中斷。</translation>
    </message>
    <message>
        <source>每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。开着云端识别时，识别出的文字和每句话的音频都会上传。网络不佳或时长用完时自动改用离线结果，字幕不中断。</source>
        <translation>每句話先顯示離線結果，雲端修正後在原位置替換（通常 0.5–1.5 秒）：糾正識別錯字、結合上下文和術語表重新翻譯。開著雲端識別時，識別出的文字和每句話的音訊都會上傳。網路不佳或時長用完時自動改用離線結果，字幕不中斷。</translation>
    </message>
    <message>
        <source>没下载的方向不会显示译文。语言包有两种：系统的软件包，以及本应用下载并校验的翻译模型。下载一次以后完全离线可用。</source>
        <translation>沒下載的方向不會顯示譯文。語言套件有兩種：系統的軟體套件，以及本應用程式下載並驗證的翻譯模型。下載一次以後完全離線可用。</translation>
    </message>
    <message>
        <source>没有下载成功：%1</source>
        <translation>沒有下載成功：%1</translation>
    </message>
    <message>
        <source>测速</source>
        <translation>測速</translation>
    </message>
    <message>
        <source>测速中…</source>
        <translation>測速中…</translation>
    </message>
    <message>
        <source>离线语言包</source>
        <translation>離線語言套件</translation>
    </message>
    <message>
        <source>离线语言包已下载</source>
        <translation>離線語言套件已下載</translation>
    </message>
    <message>
        <source>系统不支持</source>
        <translation>系統不支援</translation>
    </message>
    <message>
        <source>翻译成（可多选，最多同时 %1 种）</source>
        <translation>翻譯成（可多選，最多同時 %1 種）</translation>
    </message>
    <message>
        <source>翻译模式</source>
        <translation>翻譯模式</translation>
    </message>
    <message>
        <source>自动（选延迟最低的）</source>
        <translation>自動（選延遲最低的）</translation>
    </message>
    <message>
        <source>自定义网关地址（企业私有部署）</source>
        <translation>自訂閘道位址（企業私有部署）</translation>
    </message>
    <message>
        <source>观众可以请求其他语言</source>
        <translation>觀眾可以請求其他語言</translation>
    </message>
    <message>
        <source>观众在手机上选了还没开启的语言时：离线语言包已下载、且没超过上限，就自动开启（没人看 10 分钟后自动关闭）；否则在现场控制台提示，由你决定是否开启。</source>
        <translation>觀眾在手機上選了還沒開啟的語言時：離線語言套件已下載、且沒超過上限，就自動開啟（沒人看 10 分鐘後自動關閉）；否則在現場控制台提示，由你決定是否開啟。</translation>
    </message>
    <message>
        <source>语言包只需下载一次，之后完全离线翻译。点「下载」后系统会弹出确认框，确认后在后台安装（每个约几十到几百 MB），装好后这里自动变成「已下载」。没有弹出确认框时，可以在软件管理器里安装，或在终端里运行这里显示的命令。</source>
        <translation>語言套件只需下載一次，之後完全離線翻譯。點「下載」後系統會彈出確認框，確認後在背景安裝（每個約幾十到幾百 MB），裝好後這裡自動變成「已下載」。沒有彈出確認框時，可以在軟體管理員裡安裝，或在終端機裡執行這裡顯示的命令。</translation>
    </message>
    <message>
        <source>语言包已下载时自动开启观众请求的语言</source>
        <translation>語言套件已下載時自動開啟觀眾請求的語言</translation>
    </message>
    <message>
        <source>还有 %1 个离线翻译语言包没下载</source>
        <translation>還有 %1 個離線翻譯語言套件沒下載</translation>
    </message>
    <message>
        <source>这台电脑不能自动安装语言包</source>
        <translation>這台電腦不能自動安裝語言套件</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>!到车入库, 倒车入库　「!」开头是识别纠错：错误写法, 正确写法</source>
        <translation>!到車入庫, 倒車入庫　「!」開頭是識別糾錯：錯誤寫法, 正確寫法</translation>
    </message>
    <message>
        <source>Mervane　　　　　　品牌名：所有语言都保留原样</source>
        <translation>Mervane　　　　　　品牌名：所有語言都保留原樣</translation>
    </message>
    <message>
        <source>一行一个术语就可以。识别时读音相同或相近的错字会自动改成你的术语（中文）；术语后面写上译法，翻译时就固定用这个译法。</source>
        <translation>一行一個術語就可以。識別時讀音相同或相近的錯字會自動改成你的術語（中文）；術語後面寫上譯法，翻譯時就固定用這個譯法。</translation>
    </message>
    <message>
        <source>从剪贴板粘贴</source>
        <translation>從剪貼簿貼上</translation>
    </message>
    <message>
        <source>倒车入库　　　　　　一行一个术语</source>
        <translation>倒車入庫　　　　　　一行一個術語</translation>
    </message>
    <message>
        <source>倒车入库、侧方停车　一行多个，用顿号或逗号隔开</source>
        <translation>倒車入庫、側方停車　一行多個，用頓號或逗號隔開</translation>
    </message>
    <message>
        <source>同一行里同一种语言的几个词会分成几个术语；后面跟的其他语言写法当作译法（灰色小字）。导入前看一眼有没有分错。</source>
        <translation>同一行裡同一種語言的幾個詞會分成幾個術語；後面跟的其他語言寫法當作譯法（灰色小字）。匯入前看一眼有沒有分錯。</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>将导入 %1 个术语、%2 条纠错</source>
        <translation>將匯入 %1 個術語、%2 條糾錯</translation>
    </message>
    <message>
        <source>倒车入库
布洛芬, ibuprofen
司徒澄远</source>
        <translation>倒車入庫
布洛芬, ibuprofen
司徒澄遠</translation>
    </message>
    <message>
        <source>术语 %1 · 纠错 %2</source>
        <translation>術語 %1 · 糾錯 %2</translation>
    </message>
    <message>
        <source>布洛芬 = ibuprofen　也可以用 = 或 Tab（从表格复制）</source>
        <translation>布洛芬 = ibuprofen　也可以用 = 或 Tab（從表格複製）</translation>
    </message>
    <message>
        <source>布洛芬, ibuprofen, イブプロフェン　后面跟译法，语言自动判断</source>
        <translation>布洛芬, ibuprofen, イブプロフェン　後面跟譯法，語言自動判斷</translation>
    </message>
    <message>
        <source>支持的写法</source>
        <translation>支援的寫法</translation>
    </message>
    <message>
        <source>柘岚, Zhelan　　　中文名加上拼音写法：说英文、日语时也能认出来</source>
        <translation>柘嵐, Zhelan　　　中文名加上拼音寫法：說英文、日語時也能認出來</translation>
    </message>
    <message>
        <source>没有找到可以导入的术语</source>
        <translation>沒有找到可以匯入的術語</translation>
    </message>
    <message>
        <source>粘贴术语</source>
        <translation>貼上術語</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>打開</translation>
    </message>
    <message>
        <source>同时导出 SRT 字幕文件（原文和每种语言各一个）</source>
        <translation>同時匯出 SRT 字幕檔（原文和每種語言各一個）</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>打開檔案</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>正在写入：%1</source>
        <translation>正在寫入：%1</translation>
    </message>
    <message>
        <source>显示器 %1</source>
        <translation>顯示器 %1</translation>
    </message>
    <message>
        <source>删除「%1」的语音数据？</source>
        <translation>刪除「%1」的語音資料？</translation>
    </message>
    <message>
        <source>删除后这些语言不能再在本机识别，需要时可以重新下载。</source>
        <translation>刪除後這些語言不能再在本機辨識，需要時可以重新下載。</translation>
    </message>
    <message>
        <source>发送验证码</source>
        <translation>傳送驗證碼</translation>
    </message>
    <message>
        <source>同步在其他电脑上新建或修改的直播间</source>
        <translation>同步在其他電腦上新建或修改的直播間</translation>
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
        <source>字幕直播房间（提前打印二维码）</source>
        <translation>字幕直播房間（提前列印 QR 碼）</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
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
        <source>这个版本还没有配置账号服务。请在下面填写网关地址（本机测试或企业私有部署的账号服务），或向提供这个版本的人索取配置好账号服务的版本。</source>
        <translation>這個版本還沒有設定帳號服務。請在下方填寫閘道位址（本機測試或企業私有部署的帳號服務），或向提供這個版本的人索取已設定帳號服務的版本。</translation>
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
    <message>
        <source>密钥环暂时无法读取，登录状态已保留</source>
        <translation>金鑰圈暫時無法讀取，登入狀態已保留</translation>
    </message>
    <message>
        <source>设置暂时无法保存，退出后更改可能丢失</source>
        <translation>設定暫時無法儲存，結束後變更可能遺失</translation>
    </message>
    <message>
        <source>设置文件已损坏，已改用默认设置；原文件另存为 %1</source>
        <translation>設定檔已損壞，已改用預設設定；原檔案另存為 %1</translation>
    </message>
    <message>
        <source>设置文件已损坏，已改用默认设置；原文件无法另存，仍原样保留在 %1，本次运行中的更改不会保存</source>
        <translation>設定檔已損壞，已改用預設設定；原檔案無法另存，仍原樣保留在 %1，本次執行中的變更不會儲存</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；原值仍保存在 %2 中，更改前会先另存一份</source>
        <translation>設定項 %1 無法讀取，已改用預設值；原值仍儲存在 %2 中，變更前會先另存一份</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；更改前的设置文件另存为 %2</source>
        <translation>設定項 %1 無法讀取，已改用預設值；變更前的設定檔另存為 %2</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但磁盘已满；腾出空间后，下次更改时自动继续</source>
        <translation>設定暫停儲存：儲存前要先把 %1 另存一份，但磁碟已滿；騰出空間後，下次變更時自動繼續</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但所在文件夹无法写入；可以写入后，下次更改时自动继续</source>
        <translation>設定暫停儲存：儲存前要先把 %1 另存一份，但所在資料夾無法寫入；可以寫入後，下次變更時自動繼續</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但另存失败（%2）；下次更改时会再试</source>
        <translation>設定暫停儲存：儲存前要先把 %1 另存一份，但另存失敗（%2）；下次變更時會再試</translation>
    </message>
    <message>
        <source>设置文件 %1 是一个循环的链接；设置已改存为该位置的普通文件，原链接另存为 %2</source>
        <translation>設定檔 %1 是一個循環的連結；設定已改存為該位置的一般檔案，原連結另存為 %2</translation>
    </message>
    <message>
        <source>设置文件 %1 是一个指向不存在位置的链接；设置已改存为该位置的普通文件，原链接另存为 %2</source>
        <translation>設定檔 %1 是一個指向不存在位置的連結；設定已改存為該位置的一般檔案，原連結另存為 %2</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；更改时 %2 已不存在，没有可另存的内容</source>
        <translation>設定項 %1 無法讀取，已改用預設值；變更時 %2 已不存在，沒有可另存的內容</translation>
    </message>
    <message>
        <source>设置项 %1 在设置文件中重复出现；更改前的设置文件另存为 %2</source>
        <translation>設定項 %1 在設定檔中重複出現；變更前的設定檔另存為 %2</translation>
    </message>
    <message>
        <source>密钥环暂时无法使用，解锁后再登录</source>
        <translation>金鑰圈暫時無法使用，解鎖後再登入</translation>
    </message>
    <message>
        <source>账号服务地址已更换</source>
        <translation>帳號服務位址已更換</translation>
    </message>
    <message>
        <source>自定义地址必须使用 https（本机测试地址除外）</source>
        <translation>自訂位址必須使用 https（本機測試位址除外）</translation>
    </message>
    <message>
        <source>网络不可用</source>
        <translation>網路無法使用</translation>
    </message>
    <message>
        <source>更换账号服务地址会退出当前登录</source>
        <translation>更換帳號服務位址會登出目前的登入</translation>
    </message>
    <message>
        <source>更换并退出登录</source>
        <translation>更換並登出</translation>
    </message>
    <message>
        <source>%1 在睡眠前暂停识别</source>
        <translation>%1 在睡眠前暫停辨識</translation>
    </message>
    <message>
        <source>语音活动检测模型缺失（%1，应在 %2）。它随安装准备一起提供，运行 scripts/run 会把它放好。</source>
        <translation>語音活動偵測模型缺失（%1，應在 %2）。它隨安裝準備一起提供，執行 scripts/run 會把它放好。</translation>
    </message>
    <message>
        <source>识别模型缺失（%1，应在 %2）。运行 scripts/run 会自动下载；也可以下载 %3（版本 %4）的这些文件，放进 %2：%5</source>
        <translation>辨識模型缺失（%1，應在 %2）。執行 scripts/run 會自動下載；也可以下載 %3（版本 %4）的這些檔案，放進 %2：%5</translation>
    </message>
    <message>
        <source>复制下载地址</source>
        <translation>複製下載位址</translation>
    </message>
    <message>
        <source>这个桌面没有状态栏，%1 的图标不会出现在那里。请从应用程序列表打开 %1：它的右键菜单可以开始或暂停识别、打开现场控制台和设置。</source>
        <translation>這個桌面沒有狀態列，%1 的圖示不會出現在那裡。請從應用程式清單開啟 %1：它的右鍵選單可以開始或暫停辨識、開啟現場控制台和設定。</translation>
    </message>
    <message>
        <source>在系统托盘的 %1 图标或现场控制台点「开始」</source>
        <translation>在系統匣的 %1 圖示或現場控制台點「開始」</translation>
    </message>
    <message>
        <source>在应用程序列表里右键点 %1 选「开始识别」，或在现场控制台点「开始」</source>
        <translation>在應用程式清單裡右鍵點 %1 選「開始辨識」，或在現場控制台點「開始」</translation>
    </message>
    <message>
        <source>正在读取文件…</source>
        <translation>正在讀取檔案…</translation>
    </message>
    <message>
        <source>正在读取…</source>
        <translation>正在讀取…</translation>
    </message>
    <message>
        <source>正在导入 %1 条…</source>
        <translation>正在匯入 %1 條…</translation>
    </message>
    <message>
        <source>文件「%1」太大：术语表文件最大 %2 MiB</source>
        <translation>檔案「%1」太大：術語表檔案最大 %2 MiB</translation>
    </message>
    <message>
        <source>第 %1 行的引号没有闭合，这一行会被读错：补上引号后再导入</source>
        <translation>第 %1 行的引號沒有閉合，這一行會被讀錯：補上引號後再匯入</translation>
    </message>
    <message>
        <source>这个版本没有这个语言包经过验证的下载地址</source>
        <translation>這個版本沒有這個語言包經過驗證的下載位址</translation>
    </message>
    <message>
        <source>语音识别跟不上说话的速度，已跳过部分较早的句子</source>
        <translation>語音辨識跟不上說話的速度，已略過部分較早的句子</translation>
    </message>
    <message>
        <source>%1 仍在运行，并在继续识别语音。</source>
        <translation>%1 仍在執行，並在繼續辨識語音。</translation>
    </message>
    <message>
        <source>%1 仍在运行。</source>
        <translation>%1 仍在執行。</translation>
    </message>
    <message>
        <source>这个桌面没有状态栏，窗口都关闭后 %1 不会出现在任何地方。要回到 %1，请从应用程序列表再次打开它：它的右键菜单可以开始或暂停识别、打开现场控制台和设置。</source>
        <translation>這個桌面沒有狀態列，視窗都關閉後 %1 不會出現在任何地方。要回到 %1，請從應用程式清單再次開啟它：它的右鍵選單可以開始或暫停辨識、開啟現場控制台和設定。</translation>
    </message>
    <message>
        <source>继续运行</source>
        <translation>繼續執行</translation>
    </message>
</context>
</TS>
