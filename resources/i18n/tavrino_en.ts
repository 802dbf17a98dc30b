<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
    <message>
        <source>语音运行库版本不符：%1（需要 %2）</source>
        <translation>Speech runtime version mismatch: %1 (%2 required)</translation>
    </message>
    <message>
        <source>模型文件缺失：%1，请重新运行 install.sh</source>
        <translation>Model file missing: %1. Please run install.sh again</translation>
    </message>
    <message>
        <source>模型文件缺失：%1</source>
        <translation>Model file missing: %1</translation>
    </message>
    <message>
        <source>识别模型加载失败：%1</source>
        <translation>Failed to load the recognition model: %1</translation>
    </message>
    <message>
        <source>断句模型加载失败：%1</source>
        <translation>Failed to load the voice activity model: %1</translation>
    </message>
    <message>
        <source>不是 WAV 文件：%1</source>
        <translation>Not a WAV file: %1</translation>
    </message>
    <message>
        <source>只支持 16-bit PCM WAV</source>
        <translation>Only 16-bit PCM WAV is supported</translation>
    </message>
    <message>
        <source>OBS 字幕服务：端口 %1 无效</source>
        <translation>OBS subtitle service: port %1 is invalid</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败：%1</source>
        <translation>OBS subtitle service failed to start: %1</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败（端口 %1 可能被占用）：%2</source>
        <translation>OBS subtitle service failed to start (port %1 may be in use): %2</translation>
    </message>
    <message>
        <source>自动识别</source>
        <translation>Auto detect</translation>
    </message>
    <message>
        <source>中文（普通话）</source>
        <translation>Chinese (Mandarin)</translation>
    </message>
    <message>
        <source>粤语</source>
        <translation>Cantonese</translation>
    </message>
    <message>
        <source>缺少离线语言包（%1），请在 设置 › 翻译 里下载</source>
        <translation>Offline language pack missing (%1). Download it in Settings › Translation</translation>
    </message>
    <message>
        <source>说话语言「%1」需要在线模式并开启云端识别（设置 › 翻译 › 翻译模式）</source>
        <translation>The speaking language “%1” needs online mode with cloud recognition switched on (Settings › Translation › Translation mode)</translation>
    </message>
    <message>
        <source>系统不支持这个翻译方向（%1）</source>
        <translation>This translation direction is not supported (%1)</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>English</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>韩语</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>离线翻译语言包还没下载（%1），这个方向不会显示译文</source>
        <translation>Offline translation packs not downloaded yet (%1); no translations will show for these directions</translation>
    </message>
    <message>
        <source>还有 %1 个离线翻译语言包没下载（%2 等），这些方向不会显示译文</source>
        <translation>%1 offline translation packs are not downloaded (%2 and others); no translations will show for these directions</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>正在加载识别模型…</source>
        <translation>Loading the recognition model…</translation>
    </message>
    <message>
        <source>识别模型缺失（%1），请从官网重新下载安装</source>
        <translation>Recognition model missing (%1); please download and install it again from the official website</translation>
    </message>
    <message>
        <source>● 正在启动…</source>
        <translation>● Starting…</translation>
    </message>
    <message>
        <source>识别引擎加载失败：%1</source>
        <translation>The recognition engine failed to load: %1</translation>
    </message>
    <message>
        <source>● 正在识别 · %1</source>
        <translation>● Recognising · %1</translation>
    </message>
    <message>
        <source>系统默认输入现在是 iPhone 的麦克风（%1）。要用这台电脑的麦克风，请在 设置 › 识别 › 输入设备 里直接选它</source>
        <translation>The system default input is now the iPhone microphone (%1). To use this computer's microphone, choose it directly in Settings › Recognition › Input device</translation>
    </message>
    <message>
        <source>输入 %1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source># %1 字幕记录</source>
        <translation># %1 Transcript</translation>
    </message>
    <message>
        <source>- 开始时间：%1</source>
        <translation>- Start time: %1</translation>
    </message>
    <message>
        <source>- 输入设备：%1</source>
        <translation>- Input device: %1</translation>
    </message>
    <message>
        <source>- 说话语言：%1</source>
        <translation>- Speaking language: %1</translation>
    </message>
    <message>
        <source>- 翻译语言：%1</source>
        <translation>- Translation languages: %1</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>无法写入记录文件夹：%1</source>
        <translation>Cannot write to the transcript folder: %1</translation>
    </message>
    <message>
        <source>聚合屏幕</source>
        <translation>All-in-one screen</translation>
    </message>
    <message>
        <source>屏幕</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>原文在上</source>
        <translation>Original above</translation>
    </message>
    <message>
        <source>原文在下</source>
        <translation>Original below</translation>
    </message>
    <message>
        <source>不显示原文</source>
        <translation>Hide original</translation>
    </message>
    <message>
        <source>没有麦克风权限：系统设置 › 隐私与安全性 › 麦克风，打开 %1</source>
        <translation>No microphone access: open System Settings › Privacy &amp; Security › Microphone and turn on %1</translation>
    </message>
    <message>
        <source>这个输入设备不支持人声增强，请在 设置 › 识别 里关闭</source>
        <translation>This input device does not support voice enhancement; turn it off in Settings › Recognition</translation>
    </message>
    <message>
        <source>找不到所选的输入设备，请在设置 › 识别 里重新选择</source>
        <translation>The selected input device cannot be found; choose it again in Settings › Recognition</translation>
    </message>
    <message>
        <source>无法打开音频输入</source>
        <translation>Cannot open the audio input</translation>
    </message>
    <message>
        <source>无法切换到输入设备「%1」（错误 %2）</source>
        <translation>Cannot switch to the input device “%1” (error %2)</translation>
    </message>
    <message>
        <source>输入设备「%1」不可用</source>
        <translation>The input device “%1” is not available</translation>
    </message>
    <message>
        <source>输入设备「%1」只有 %2 个声道，选不了第 %3 声道</source>
        <translation>The input device “%1” has only %2 channels; channel %3 cannot be chosen</translation>
    </message>
    <message>
        <source>选的是「%1」，系统实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或把 系统设置 › 声音 › 输入 改成「%1」</source>
        <translation>You chose “%1”, but the system is using “%2”. Turn off Settings › Recognition › Voice enhancement, or set System Settings › Sound › Input to “%1”</translation>
    </message>
    <message>
        <source>（iPhone · 连续互通）</source>
        <translation> (iPhone · Continuity)</translation>
    </message>
    <message>
        <source>系统默认输入</source>
        <translation>System default input</translation>
    </message>
    <message>
        <source>模型检查程序无法运行：%1</source>
        <translation>The model check program cannot run: %1</translation>
    </message>
    <message>
        <source>%1 正在显示字幕</source>
        <translation>%1 is showing subtitles</translation>
    </message>
    <message>
        <source>界面语言已切换为 %1</source>
        <translation>Interface language changed to %1</translation>
    </message>
    <message>
        <source>重新打开 App 后生效。正在识别时会先停止。</source>
        <translation>Takes effect after the app is reopened. Recognition in progress stops first.</translation>
    </message>
    <message>
        <source>立即重新打开</source>
        <translation>Reopen Now</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>退出 %1</source>
        <translation>Quit %1</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>Interface Language</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow System</translation>
    </message>
    <message>
        <source>正在聆听，有人说话后这里显示字幕</source>
        <translation>Listening. Subtitles appear here once someone speaks</translation>
    </message>
    <message>
        <source>字幕还没有开始</source>
        <translation>Subtitles have not started yet</translation>
    </message>
    <message>
        <source>在菜单栏的 Mervane 图标或现场控制台点「开始」</source>
        <translation>Click “Start” in the Mervane system tray icon or in the live control panel</translation>
    </message>
    <message>
        <source>服务器返回 %1（%2）</source>
        <translation>Server returned %1 (%2)</translation>
    </message>
    <message>
        <source>下载一直没有进展（%1），请检查网络后重试</source>
        <translation>The download is not making progress (%1). Please check the network and try again</translation>
    </message>
    <message>
        <source>下载的文件不完整，请重试</source>
        <translation>The downloaded file is incomplete. Please try again</translation>
    </message>
    <message>
        <source>下载地址必须使用 HTTPS：%1</source>
        <translation>Download addresses must use HTTPS: %1</translation>
    </message>
    <message>
        <source>存储空间不足，需要约 %1 MB</source>
        <translation>Not enough storage space; about %1 MB needed</translation>
    </message>
    <message>
        <source>暂时无法下载这种语言</source>
        <translation>This language cannot be downloaded at the moment</translation>
    </message>
    <message>
        <source>语音包清单有误：%1</source>
        <translation>The speech pack manifest is invalid: %1</translation>
    </message>
    <message>
        <source>插件包格式版本 %1 过新，请升级 App</source>
        <translation>Pack format version %1 is too new. Please update the app</translation>
    </message>
    <message>
        <source>不是有效的 Tavrino 插件包</source>
        <translation>Not a valid Tavrino pack</translation>
    </message>
    <message>
        <source>插件包未签名，只能导入官方插件包</source>
        <translation>The pack is not signed. Only official packs can be imported</translation>
    </message>
    <message>
        <source>插件包签名校验失败，文件可能被修改或不是官方发布</source>
        <translation>The pack's signature check failed. The file may have been modified or is not an official release</translation>
    </message>
    <message>
        <source>官方术语包暂时还没有开放下载，可以先用私人术语或从文件导入插件包</source>
        <translation>Official term packs are not available for download yet. You can use your own terms or import a pack from a file</translation>
    </message>
    <message>
        <source>无法获取插件包目录：%1</source>
        <translation>Could not load the pack catalogue: %1</translation>
    </message>
    <message>
        <source>服务器返回 %1</source>
        <translation>the server returned %1</translation>
    </message>
    <message>
        <source>下载地址无效</source>
        <translation>Invalid download address</translation>
    </message>
    <message>
        <source>下载失败（%1）</source>
        <translation>Download failed (%1)</translation>
    </message>
    <message>
        <source>请重新登录</source>
        <translation>Please sign in again</translation>
    </message>
    <message>
        <source>服务暂时不可用，请稍后再试</source>
        <translation>The service is unavailable for now. Please try again later</translation>
    </message>
    <message>
        <source>网络不可用：%1</source>
        <translation>Network unavailable: %1</translation>
    </message>
    <message>
        <source>还没有配置账号服务</source>
        <translation>The account service is not configured yet</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>直播间数量已达上限，请先删除不用的直播间</source>
        <translation>You have reached the room limit. Please delete rooms you no longer use first</translation>
    </message>
    <message>
        <source>官方直播间暂时不可用，可以在高级设置里用临时地址或自己的隧道</source>
        <translation>The official room is unavailable for now. You can use a temporary address or your own tunnel in the advanced settings</translation>
    </message>
    <message>
        <source>官方直播间开通失败，请稍后再试</source>
        <translation>Opening the official room failed. Please try again later</translation>
    </message>
    <message>
        <source>直播间不存在或已经到期</source>
        <translation>The room does not exist or has expired</translation>
    </message>
    <message>
        <source>关闭（只在同一 Wi-Fi 下观看）</source>
        <translation>Off (viewing on the same Wi-Fi only)</translation>
    </message>
    <message>
        <source>官方字幕直播间（固定地址）</source>
        <translation>Official subtitle room (fixed address)</translation>
    </message>
    <message>
        <source>自有域名（自己的 Cloudflare 隧道，固定地址）</source>
        <translation>Own domain (your own Cloudflare tunnel, fixed address)</translation>
    </message>
    <message>
        <source>找不到 cloudflared。请从 Cloudflare 下载 Linux 版 cloudflared（.deb 或单个程序），放到 /usr/local/bin 或 PATH 里的目录</source>
        <translation>cloudflared not found. Download the Linux build of cloudflared from Cloudflare (.deb or single binary) and put it in /usr/local/bin or a folder on your PATH</translation>
    </message>
    <message>
        <source>登录账户后自动开通</source>
        <translation>Opens automatically once you sign in</translation>
    </message>
    <message>
        <source>请填写隧道令牌和公网域名</source>
        <translation>Please enter the tunnel token and the public domain</translation>
    </message>
    <message>
        <source>隧道令牌无效</source>
        <translation>The tunnel token is invalid</translation>
    </message>
    <message>
        <source>连接中断，%1 秒后自动重连（第 %2 次）</source>
        <translation>Connection lost, reconnecting in %1 s (attempt %2)</translation>
    </message>
    <message>
        <source>未开启</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>正在连接 Cloudflare…</source>
        <translation>Connecting to Cloudflare…</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>连接失败：%1</source>
        <translation>Connection failed: %1</translation>
    </message>
    <message>
        <source>地址不对</source>
        <translation>The address is not valid</translation>
    </message>
    <message>
        <source>公网可以打开（%1 ms）</source>
        <translation>Reachable from the internet (%1 ms)</translation>
    </message>
    <message>
        <source>域名能解析，但隧道没有连到这台电脑（%1）。检查令牌、这台电脑的网络，或 Cloudflare 里的服务地址是否是 http://localhost:端口</source>
        <translation>The domain resolves, but the tunnel is not connected to this computer (%1). Check the token, this computer's network, or whether the service address in Cloudflare is http://localhost:port</translation>
    </message>
    <message>
        <source>公网返回 %1</source>
        <translation>The internet address returned %1</translation>
    </message>
    <message>
        <source>打不开：%1</source>
        <translation>Cannot open: %1</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 小时</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>连不上云端节点，暂时只用离线结果</source>
        <translation>Cannot reach the cloud server; using offline results for now</translation>
    </message>
    <message>
        <source>网络不佳，暂时只用离线结果，1 分钟后自动重试</source>
        <translation>Poor network; using offline results for now, retrying in 1 minute</translation>
    </message>
    <message>
        <source>离线模式</source>
        <translation>Offline mode</translation>
    </message>
    <message>
        <source>登录云端账户后即可使用在线模式</source>
        <translation>Sign in to your cloud account to use online mode</translation>
    </message>
    <message>
        <source>还没有配置云端节点</source>
        <translation>No cloud server is configured yet</translation>
    </message>
    <message>
        <source>正在连接云端…</source>
        <translation>Connecting to the cloud…</translation>
    </message>
    <message>
        <source>在线时长已用完，已改用离线结果</source>
        <translation>Online time is used up; switched to offline results</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>剩余 %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」</source>
        <translation>Speech data for the speaking language “%1” is not downloaded yet: Settings › Recognition › click “Download” next to Speaking language</translation>
    </message>
    <message>
        <source>识别</source>
        <translation>Recognition</translation>
    </message>
    <message>
        <source>翻译</source>
        <translation>Translation</translation>
    </message>
    <message>
        <source>术语与插件</source>
        <translation>Terms &amp; Plug-ins</translation>
    </message>
    <message>
        <source>屏幕与模板</source>
        <translation>Screens &amp; Templates</translation>
    </message>
    <message>
        <source>样式</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>账户</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>%1 设置</source>
        <translation>%1 Settings</translation>
    </message>
    <message>
        <source>登录账户后自动开通（设置 › 账户）</source>
        <translation>Opens automatically once you sign in (Settings › Account)</translation>
    </message>
    <message>
        <source>正在连接官方直播间…</source>
        <translation>Connecting to the official room…</translation>
    </message>
    <message>
        <source>官方直播间开通失败：%1</source>
        <translation>Could not open the official room: %1</translation>
    </message>
    <message>
        <source>提前打印固定二维码需要固定的公网地址：在高级设置里填好自己的域名</source>
        <translation>Printing a fixed QR code in advance needs a fixed public address: enter your own domain in the advanced settings</translation>
    </message>
    <message>
        <source>%1 后开始</source>
        <translation>starts in %1</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>6 位验证码</source>
        <translation>6-digit code</translation>
    </message>
    <message>
        <source>不使用房间</source>
        <translation>Use no room</translation>
    </message>
    <message>
        <source>不使用直播间</source>
        <translation>Use no room</translation>
    </message>
    <message>
        <source>不切换</source>
        <translation>Don't switch</translation>
    </message>
    <message>
        <source>以前印的二维码作废，需要重新打印</source>
        <translation>QR codes printed before stop working and must be printed again</translation>
    </message>
    <message>
        <source>例如：10/30 董事会 · 3F 大会议室</source>
        <translation>e.g. 10/30 Board meeting · 3F main hall</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存为图片 / PDF…</source>
        <translation>Save as Image / PDF…</translation>
    </message>
    <message>
        <source>保存并连接</source>
        <translation>Save and Connect</translation>
    </message>
    <message>
        <source>公网域名，例如 live.example.com</source>
        <translation>Public domain name, e.g. live.example.com</translation>
    </message>
    <message>
        <source>切换时应用模板</source>
        <translation>Template applied on switching</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除直播间</source>
        <translation>Delete Room</translation>
    </message>
    <message>
        <source>删除直播间「%1」？</source>
        <translation>Delete the room “%1”?</translation>
    </message>
    <message>
        <source>删除账户…</source>
        <translation>Delete Account…</translation>
    </message>
    <message>
        <source>删除账户和剩余时长</source>
        <translation>Delete Account and Remaining Time</translation>
    </message>
    <message>
        <source>删除账户？</source>
        <translation>Delete the account?</translation>
    </message>
    <message>
        <source>删除这个房间（它的二维码以后不能再用）</source>
        <translation>Delete this room (its QR codes stop working)</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>发送验证码</source>
        <translation>Send Code</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>同步在其他 Mac 上新建或修改的直播间</source>
        <translation>Sync the rooms created or changed on other computers</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>在线时长余额</source>
        <translation>Online time left</translation>
    </message>
    <message>
        <source>地址会立即失效，印出去的二维码不能再用。</source>
        <translation>The address stops working at once; printed QR codes can no longer be used.</translation>
    </message>
    <message>
        <source>备注（印在海报上，例如日期、地点）</source>
        <translation>Note (printed on the poster, e.g. date and place)</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>Copy Address</translation>
    </message>
    <message>
        <source>字幕直播房间（提前打印二维码）</source>
        <translation>Subtitle rooms (print QR codes ahead)</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>官方字幕直播间</source>
        <translation>Official subtitle rooms</translation>
    </message>
    <message>
        <source>已到期</source>
        <translation>expired</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>当前</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>房间 %1</source>
        <translation>Room %1</translation>
    </message>
    <message>
        <source>房间名称</source>
        <translation>Room name</translation>
    </message>
    <message>
        <source>打印二维码…</source>
        <translation>Print QR Code…</translation>
    </message>
    <message>
        <source>换个邮箱</source>
        <translation>Use Another E-mail</translation>
    </message>
    <message>
        <source>改用正式服务器</source>
        <translation>Use the Official Server</translation>
    </message>
    <message>
        <source>新建房间</source>
        <translation>New Room</translation>
    </message>
    <message>
        <source>新建直播间…</source>
        <translation>New Room…</translation>
    </message>
    <message>
        <source>方式</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>More</translation>
    </message>
    <message>
        <source>有效时长</source>
        <translation>Valid for</translation>
    </message>
    <message>
        <source>有效期：%1（%2）</source>
        <translation>Valid: %1 (%2)</translation>
    </message>
    <message>
        <source>未开始</source>
        <translation>not started</translation>
    </message>
    <message>
        <source>正在使用自定义网关：%1</source>
        <translation>Using a custom gateway: %1</translation>
    </message>
    <message>
        <source>测试公网连接</source>
        <translation>Test Public Link</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>用邮箱登录 / 注册</source>
        <translation>Sign in / sign up with e-mail</translation>
    </message>
    <message>
        <source>用邮箱验证码登录；这个邮箱还没有账户时会自动注册。</source>
        <translation>Sign in with a code sent by e-mail; an address without an account gets one.</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>登录成功。</source>
        <translation>Signed in.</translation>
    </message>
    <message>
        <source>直播间在 设置 › 输出 › 官方字幕直播间 里新建、设置有效期、打印二维码。</source>
        <translation>Rooms are created, given their validity and printed in Settings › Output › Official subtitle rooms.</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>Ends</translation>
    </message>
    <message>
        <source>编辑 / 延长…</source>
        <translation>Edit / Extend…</translation>
    </message>
    <message>
        <source>网关地址（本机测试或企业私有部署）</source>
        <translation>Gateway address (local testing or a private deployment)</translation>
    </message>
    <message>
        <source>自定义：%1 小时</source>
        <translation>Custom: %1 hours</translation>
    </message>
    <message>
        <source>自有域名（Cloudflare 命名隧道）</source>
        <translation>Own domain (Cloudflare named tunnel)</translation>
    </message>
    <message>
        <source>要提前打印固定二维码，先在「高级设置」里填好自己的域名和隧道令牌。</source>
        <translation>To print fixed QR codes ahead, first enter your own domain and tunnel token in “Advanced Settings”.</translation>
    </message>
    <message>
        <source>观众口令换成这个房间的；其他房间印出去的二维码暂时连不进来</source>
        <translation>The audience key becomes this room's; QR codes printed for other rooms cannot get in for now</translation>
    </message>
    <message>
        <source>观众口令换成这个直播间的；其他直播间的二维码暂时看不到字幕</source>
        <translation>The audience key becomes this room's; other rooms' QR codes show no subtitles for now</translation>
    </message>
    <message>
        <source>设为当前</source>
        <translation>Make Current</translation>
    </message>
    <message>
        <source>账户和剩余的在线时长会一起删除，无法恢复。</source>
        <translation>The account and its remaining online time are deleted together and cannot be restored.</translation>
    </message>
    <message>
        <source>账户已删除。</source>
        <translation>Account deleted.</translation>
    </message>
    <message>
        <source>输入邮件里的 6 位验证码</source>
        <translation>Enter the 6-digit code from the e-mail</translation>
    </message>
    <message>
        <source>还剩 %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>还没有直播间。新建一个直播间就会得到固定的观众地址，二维码可以提前打印。</source>
        <translation>No rooms yet. A new room gets a fixed audience address whose QR code can be printed ahead.</translation>
    </message>
    <message>
        <source>这个版本还没有配置账号服务（branding/brand.json 的 cloudRegions 或 accountURL）。</source>
        <translation>This build has no account service configured (cloudRegions or accountURL in branding/brand.json).</translation>
    </message>
    <message>
        <source>退出登录</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>邮箱地址</source>
        <translation>E-mail address</translation>
    </message>
    <message>
        <source>重新发送</source>
        <translation>Resend</translation>
    </message>
    <message>
        <source>重新生成口令</source>
        <translation>New Key</translation>
    </message>
    <message>
        <source>隧道令牌（Cloudflare 控制台 › Tunnels 里复制）</source>
        <translation>Tunnel token (copy it in the Cloudflare console › Tunnels)</translation>
    </message>
    <message>
        <source>验证码已发到 %1</source>
        <translation>Code sent to %1</translation>
    </message>
    <message>
        <source>验证码已发到 %1，10 分钟内有效。没收到请看看垃圾邮件。</source>
        <translation>A code was sent to %1 and is valid for 10 minutes. If it has not arrived, look in the spam folder.</translation>
    </message>
    <message>
        <source>高级设置…</source>
        <translation>Advanced Settings…</translation>
    </message>
    <message>
        <source>每个直播间有固定的地址和口令，二维码可以提前几天打印。到了结束时间地址自动删除，印出去的二维码随之失效，可以随时延长。同一时间只有「当前」直播间能看到字幕。开场前：① 设为当前 ② 点「测试公网连接」③ 用手机关掉 Wi-Fi、用 4G/5G 扫码确认能打开。</source>
        <translation>Each room has a fixed address and key, so its QR code can be printed days ahead. At its end time the address is deleted and printed QR codes stop working; a room can be extended at any time. Only the “Current” room shows subtitles. Before the start: ① make it current ② click “Test Public Link” ③ turn off Wi-Fi on a phone and scan the code over 4G/5G to check that it opens.</translation>
    </message>
    <message>
        <source>到了结束时间，这个直播间的地址会自动删除，印出去的二维码随之失效；结束前可以随时回来延长。提前打印海报时，把开始时间设成活动当天、时长留出余量即可（开始前也能扫码测试）。</source>
        <translation>At the end time this room's address is deleted and printed QR codes stop working; until then you can come back and extend it. To print posters ahead, set the start to the day of the event and leave some spare time (the code can be tested before the start too).</translation>
    </message>
    <message>
        <source>开场前：① 选好当前房间 ② 点「测试公网连接」③ 用手机关掉 Wi-Fi、用 4G/5G 扫海报上的码确认能打开。网络中断时会自动重连，二维码地址不变。</source>
        <translation>Before the start: ① choose the current room ② click “Test Public Link” ③ turn off Wi-Fi on a phone and scan the poster's code over 4G/5G to check that it opens. After a network outage the link reconnects by itself and the QR address stays the same.</translation>
    </message>
    <message>
        <source>官方字幕直播间无需任何设置，在「输出」里新建并管理有效期；自有域名通过你自己在 Cloudflare 上的域名和隧道发布，适合公司要求使用自己域名的场合。</source>
        <translation>Official subtitle rooms need no set-up; create them and manage their validity on the Output tab. The own-domain mode publishes through your own domain and tunnel on Cloudflare, for example where a company requires its own domain.</translation>
    </message>
    <message>
        <source>在 Cloudflare 控制台 › Zero Trust › Networks › Tunnels 新建一个 Cloudflared 类型的隧道并复制令牌；把它的 Public Hostname 设为你的域名，服务填 http://localhost:%1。</source>
        <translation>In the Cloudflare console › Zero Trust › Networks › Tunnels, create a tunnel of the Cloudflared kind and copy its token; set its Public Hostname to your domain and its service to http://localhost:%1.</translation>
    </message>
</context>
</TS>
