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
        <source>离线翻译语言包（%1）在这个版本没有经过验证的下载地址，这个方向不会显示译文</source>
        <translation>The offline translation pack (%1) has no verified download address in this build; no translation will show for this direction</translation>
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
        <source>正在加载术语表，句子稍后显示…</source>
        <translation>Loading the glossary; sentences will appear shortly…</translation>
    </message>
    <message>
        <source>● 正在启动…</source>
        <translation>● Starting…</translation>
    </message>
    <message>
        <source>未能开始：识别模型缺失</source>
        <translation>Not started: the recognition model is missing</translation>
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
        <source>磁盘已满，记录暂停写入，腾出空间后自动继续：%1</source>
        <translation>The disk is full; the transcript is paused and continues once there is space: %1</translation>
    </message>
    <message>
        <source>部分字幕未能写入，已丢失：%1</source>
        <translation>Some subtitles could not be written and are lost: %1</translation>
    </message>
    <message>
        <source>记录已恢复写入：%1</source>
        <translation>The transcript is being written again: %1</translation>
    </message>
    <message>
        <source>记录已恢复写入：%1；部分内容未能写入，已丢失：%2</source>
        <translation>The transcript is being written again: %1; some of it could not be written and is lost: %2</translation>
    </message>
    <message>
        <source>记录文件已被删除，已在文件夹中重新开始写入：%1</source>
        <translation>Transcript files were deleted; writing starts again in the folder: %1</translation>
    </message>
    <message>
        <source>无法写入记录文件夹，记录暂停写入，可以写入后自动继续：%1</source>
        <translation>The transcript folder cannot be written to; the transcript is paused and continues once it can be: %1</translation>
    </message>
    <message>
        <source>记录文件夹已被移动，本次记录现分两处写入：%1 和 %2</source>
        <translation>The transcript folder was moved; this transcript now continues in two folders: %1 and %2</translation>
    </message>
    <message>
        <source>记录文件已被其他程序修改并保存，之后的记录接着写在保存后的文件末尾：%1</source>
        <translation>The transcript file was changed and saved by another program; the transcript goes on at the end of the file as it was saved: %1</translation>
    </message>
    <message>
        <source>（此处有 %1 句未能写入记录）</source>
        <translation>(Sentences that could not be written to the transcript here: %1)</translation>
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
        <translation>Channel %3 cannot be chosen: the input device “%1” ends at channel %2</translation>
    </message>
    <message>
        <source>选的是「%1」，声音服务器实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或在桌面的声音设置里把输入改成「%1」</source>
        <translation>You chose “%1”, but the sound server is using “%2”. Turn off Settings › Recognition › Voice enhancement, or set the input to “%1” in the desktop’s sound settings</translation>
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
        <source>重新打开应用后生效。正在识别时会先停止。</source>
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
        <source>磁盘已满，无法保存下载的文件：%1</source>
        <translation>The disk is full; the download cannot be saved in %1</translation>
    </message>
    <message>
        <source>无法保存下载的文件（%1）：%2</source>
        <translation>The download cannot be saved (%1) in %2</translation>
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
        <source>翻译语言包无法使用：%1</source>
        <translation>The translation language pack cannot be used: %1</translation>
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
        <source>插件包格式版本 %1 过新，请升级应用</source>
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
        <source>最多同时翻译 %1 种语言，请先关掉不用的语言</source>
        <translation>At most %1 languages can be translated at once. Turn off the ones you don’t need first</translation>
    </message>
    <message>
        <source>观众请求了%1，语言包已下载，已自动开启</source>
        <translation>Viewers asked for %1. Its language pack is downloaded, so it was turned on automatically</translation>
    </message>
    <message>
        <source>屏幕 %1</source>
        <translation>Screen %1</translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>Export failed: %1</translation>
    </message>
    <message>
        <source>不是有效的模板文件：%1</source>
        <translation>Not a valid template file: %1</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <source>模板文件</source>
        <translation>Template file</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %2 人请求</source>
        <translation>
            <numerusform>%1 · %2 request</numerusform>
            <numerusform>%1 · %2 requests</numerusform>
        </translation>
    </message>
    <message>
        <source>例如：会议将在 5 分钟后继续</source>
        <translation>e.g. The meeting resumes in 5 minutes</translation>
    </message>
    <message>
        <source>保存修改并重新翻译</source>
        <translation>Save the edit and translate again</translation>
    </message>
    <message>
        <source>保存并重新翻译</source>
        <translation>Save and translate again</translation>
    </message>
    <message>
        <source>修改后的原文</source>
        <translation>Corrected original text</translation>
    </message>
    <message>
        <source>修改最新一句</source>
        <translation>Edit the latest sentence</translation>
    </message>
    <message>
        <source>修改这句并重新翻译</source>
        <translation>Edit this sentence and translate it again</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>全部关闭</source>
        <translation>Close All</translation>
    </message>
    <message>
        <source>全部快捷键</source>
        <translation>All shortcuts</translation>
    </message>
    <message>
        <source>全部打开</source>
        <translation>Open All</translation>
    </message>
    <message>
        <source>全部替换（%1 处）</source>
        <translation>Replace all (%1)</translation>
    </message>
    <message>
        <source>公网二维码，任何网络都能打开。</source>
        <translation>Public QR code: opens on any network.</translation>
    </message>
    <message>
        <source>冻结</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>冻结 / 解冻画面</source>
        <translation>Freeze / unfreeze the picture</translation>
    </message>
    <message>
        <source>冻结画面</source>
        <translation>Freeze Picture</translation>
    </message>
    <message>
        <source>切换模板</source>
        <translation>Switch template</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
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
        <source>%1的语音数据还没有下载，下载一次以后不用联网也能识别。</source>
        <translation>Speech data for %1 is not downloaded yet. Download it once and it is recognised without a network.</translation>
    </message>
    <message>
        <source>%1（%2 声道）</source>
        <translation>%1 (%2 channels)</translation>
    </message>
    <message>
        <source>%1（单声道）</source>
        <translation>%1 (mono)</translation>
    </message>
    <message>
        <source>4 秒</source>
        <translation>4 s</translation>
    </message>
    <message>
        <source>5 秒（推荐）</source>
        <translation>5 s (recommended)</translation>
    </message>
    <message>
        <source>6 秒</source>
        <translation>6 s</translation>
    </message>
    <message>
        <source>8 秒</source>
        <translation>8 s</translation>
    </message>
    <message>
        <source>私人术语</source>
        <translation>Private terms</translation>
    </message>
    <message>
        <source>添加术语</source>
        <translation>Add Term</translation>
    </message>
    <message>
        <source>粘贴导入…</source>
        <translation>Paste Import…</translation>
    </message>
    <message>
        <source>从文件导入…</source>
        <translation>Import from File…</translation>
    </message>
    <message>
        <source>下载 CSV 模板…</source>
        <translation>Download CSV Template…</translation>
    </message>
    <message>
        <source>按模板在 Excel / LibreOffice Calc 里填好术语，保存为 CSV 后用「从文件导入」</source>
        <translation>Fill in the terms in Excel or LibreOffice Calc following the template, save as CSV, then use “Import from File”</translation>
    </message>
    <message>
        <source>导出 CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>中文识别时，读音相同或相近的错字会自动改成术语（例如「到车入库」→「倒车入库」）。填了译法的语言，翻译时固定用这个译法；繁体留空时由简体自动转换。</source>
        <translation>In Chinese recognition, words that sound the same or similar are corrected to the term automatically (e.g. 到车入库 → 倒车入库). Languages with a translation filled in always use it; an empty Traditional Chinese field is converted from Simplified Chinese.</translation>
    </message>
    <message>
        <source>识别纠错</source>
        <translation>Recognition Corrections</translation>
    </message>
    <message>
        <source>添加纠错</source>
        <translation>Add Correction</translation>
    </message>
    <message>
        <source>读音自动纠正管不到的错误写在这里，例如英文品牌名被听成中文。纠错先于翻译执行。</source>
        <translation>Enter errors that the sound-alike correction cannot catch here, for example an English brand name heard as Chinese. Corrections run before translation.</translation>
    </message>
    <message>
        <source>术语表模板.csv</source>
        <translation>Glossary Template.csv</translation>
    </message>
    <message>
        <source>术语表.csv</source>
        <translation>Glossary.csv</translation>
    </message>
    <message>
        <source>术语表 (*.csv *.tsv *.txt)</source>
        <translation>Glossary (*.csv *.tsv *.txt)</translation>
    </message>
    <message>
        <source>无法读取文件「%1」：%2</source>
        <translation>Cannot read the file “%1”: %2</translation>
    </message>
    <message>
        <source>无法读取文件（需要 UTF-8 编码）</source>
        <translation>Cannot read the file (UTF-8 encoding required)</translation>
    </message>
    <message>
        <source>导入完成：新增 %1 条，更新 %2 条</source>
        <translation>Import complete: %1 added, %2 updated</translation>
    </message>
    <message>
        <source>术语包 (*.ktpack *.json)</source>
        <translation>Term packs (*.ktpack *.json)</translation>
    </message>
    <message>
        <source>已安装并启用：%1</source>
        <translation>Installed and enabled: %1</translation>
    </message>
    <message>
        <source>%1 后开始</source>
        <translation>starts in %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 天</source>
        <translation>
            <numerusform>%1 day</numerusform>
            <numerusform>%1 days</numerusform>
        </translation>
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
        <source>识别成</source>
        <translation>Recognised as</translation>
    </message>
    <message>
        <source>改为</source>
        <translation>Change to</translation>
    </message>
    <message>
        <source>行业术语包</source>
        <translation>Industry Term Packs</translation>
    </message>
    <message>
        <source>还没有安装插件包</source>
        <translation>No packs installed yet</translation>
    </message>
    <message>
        <source>从文件导入插件包…</source>
        <translation>Import Pack from File…</translation>
    </message>
    <message>
        <source>刷新在线目录</source>
        <translation>Refresh Online Catalogue</translation>
    </message>
    <message>
        <source>官方术语包按行业和场景整理（商务洽谈、展会接待、合同与贸易、IT、工程等），包含固定译法和识别纠错；私人术语优先于术语包。示例见官网的术语包页面。</source>
        <translation>Official term packs are organised by industry and scenario (business negotiation, trade-show reception, contracts and trade, IT, engineering and more) and contain fixed translations and recognition corrections; private terms take precedence over term packs. See the term-pack page of the website for examples.</translation>
    </message>
    <message>
        <source>%1  v%2</source>
        <translation>%1  v%2</translation>
    </message>
    <message>
        <source>应用预设方案</source>
        <translation>Apply Preset</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %2 条术语 · %3</source>
        <translation>
            <numerusform>%1 · %2 term · %3</numerusform>
            <numerusform>%1 · %2 terms · %3</numerusform>
        </translation>
    </message>
    <message>
        <source>已安装</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>亚洲其他语言</source>
        <translation>Other Asian languages</translation>
    </message>
    <message>
        <source>人声增强（降噪、自动增益，适合嘈杂会场或远距离麦克风）</source>
        <translation>Voice enhancement (noise suppression and automatic gain, for noisy venues or distant microphones)</translation>
    </message>
    <message>
        <source>会议中发言语言固定时，建议选定语言，避免短句或专有名词被误判成其他语言。中文、粤语、英语、日语、韩语内置；其他语言下载一次语音数据后在本机识别（不用联网）；标有「云端识别」的语言需要在线模式，并在 设置 › 翻译 里开启云端识别。</source>
        <translation>When the meeting's language is fixed, choose it so that short sentences or names are not mistaken for another language. Chinese, Cantonese, English, Japanese and Korean are built in; other languages are recognised on this computer after their speech data is downloaded once (no network needed); languages marked “cloud recognition” need the online mode with cloud recognition turned on in Settings › Translation.</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>使用中保持屏幕常亮（识别中或有输出屏幕打开时，不熄屏、不睡眠）</source>
        <translation>Keep the screen on while in use (no screen blanking or sleep while recognising or while an output screen is open)</translation>
    </message>
    <message>
        <source>例如只勾选中文和 English：中英混着说、很短的句子不会被误判成日语或韩语。</source>
        <translation>For example, tick only Chinese and English: mixed Chinese and English and very short sentences are not mistaken for Japanese or Korean.</translation>
    </message>
    <message>
        <source>全部声道混合</source>
        <translation>All channels mixed</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>其他语言的语音数据（离线识别）</source>
        <translation>Speech data for other languages (offline recognition)</translation>
    </message>
    <message>
        <source>内置的中文、粤语、英语、日语、韩语不用下载。下载这里的语音数据后，在下面「说话语言」里就能选泰语、越南语、西班牙语、法语等，在本机离线识别，不用联网。每台电脑要各自下载一次。</source>
        <translation>Built-in Chinese, Cantonese, English, Japanese and Korean need no download. After downloading speech data here you can choose Thai, Vietnamese, Spanish, French and more under “Speaking language” below, recognised offline on this computer without a network. Each computer downloads it once.</translation>
    </message>
    <message>
        <source>删除这一路</source>
        <translation>Remove this input</translation>
    </message>
    <message>
        <source>刷新设备</source>
        <translation>Refresh devices</translation>
    </message>
    <message>
        <source>去下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>欧洲语言</source>
        <translation>European Languages</translation>
    </message>
    <message>
        <source>%1 等 %2 种</source>
        <translation>%1 and more (%2 in all)</translation>
    </message>
    <message>
        <source>约 %1 MB</source>
        <translation>About %1 MB</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>取消修改</source>
        <translation>Cancel the edit</translation>
    </message>
    <message>
        <source>可能写错的术语：点一下替换；下面的常用术语点一下插入</source>
        <translation>Possibly misheard terms: click to replace; click a frequent term below to insert it</translation>
    </message>
    <message>
        <source>同一 Wi-Fi 下用手机相机扫码。</source>
        <translation>Scan with a phone camera on the same Wi-Fi.</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>Copy Address</translation>
    </message>
    <message>
        <source>已修改并重新翻译</source>
        <translation>Edited and translated again</translation>
    </message>
    <message>
        <source>已修改，并加入识别纠错：「%1」→「%2」</source>
        <translation>Edited, and added a recognition correction: “%1” → “%2”</translation>
    </message>
    <message numerus="yes">
        <source>已修正 %1 句</source>
        <translation>
            <numerusform>%1 sentence corrected</numerusform>
            <numerusform>%1 sentences corrected</numerusform>
        </translation>
    </message>
    <message>
        <source>常用术语：点一下插入到光标处（选中文字时替换选中的部分）</source>
        <translation>Frequent terms: click to insert at the cursor (replaces the selection when text is selected)</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>界面语言 · Language</source>
        <translation>Interface language · Language</translation>
    </message>
    <message>
        <source>外观：跟随系统 / 浅色 / 深色</source>
        <translation>Appearance: System / Light / Dark</translation>
    </message>
    <message>
        <source>了解产品</source>
        <translation>Learn more</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>绿幕</source>
        <translation>Green screen</translation>
    </message>
    <message>
        <source>蓝幕</source>
        <translation>Blue screen</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>不清屏（保留最后一句）</source>
        <translation>Never (keep the last sentence)</translation>
    </message>
    <message>
        <source>10 秒</source>
        <translation>10 s</translation>
    </message>
    <message>
        <source>15 秒</source>
        <translation>15 s</translation>
    </message>
    <message>
        <source>30 秒</source>
        <translation>30 s</translation>
    </message>
    <message>
        <source>60 秒</source>
        <translation>60 s</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>系统默认（Noto Sans CJK）</source>
        <translation>System default (Noto Sans CJK)</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>原文字号</source>
        <translation>Source text size</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>译文颜色</source>
        <translation>Translation colour</translation>
    </message>
    <message>
        <source>原文颜色</source>
        <translation>Source text colour</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>背景预设</source>
        <translation>Background presets</translation>
    </message>
    <message>
        <source>文字描边</source>
        <translation>Text outline</translation>
    </message>
    <message>
        <source>描边颜色</source>
        <translation>Outline colour</translation>
    </message>
    <message>
        <source>默认排版（各屏幕可单独覆盖）</source>
        <translation>Default layout (each screen can override it)</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>居左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>水平对齐</source>
        <translation>Horizontal alignment</translation>
    </message>
    <message>
        <source>顶部</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>底部</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>垂直位置</source>
        <translation>Vertical position</translation>
    </message>
    <message>
        <source>同时显示 %1 句</source>
        <translation>Sentences at once: %1</translation>
    </message>
    <message>
        <source>显示语言标记（中 / EN / 日 …）</source>
        <translation>Show language labels (中 / EN / 日 …)</translation>
    </message>
    <message>
        <source>无语音后清屏</source>
        <translation>Clear after silence</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>字体和颜色作用于所有输出屏幕和 OBS 页面；对齐、位置、句数可在「屏幕与模板」里按屏幕单独设置。</source>
        <translation>Font and colours apply to every output screen and the OBS page; alignment, position and sentence count can be set per screen under “Screens &amp; Templates”.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>全屏到</source>
        <translation>Full screen on</translation>
    </message>
    <message>
        <source>删除这个屏幕</source>
        <translation>Delete this screen</translation>
    </message>
    <message>
        <source>显示的语言（从上到下）</source>
        <translation>Languages shown (top to bottom)</translation>
    </message>
    <message>
        <source>添加语言</source>
        <translation>Add language</translation>
    </message>
    <message>
        <source>跟随样式</source>
        <translation>Follow style</translation>
    </message>
    <message>
        <source>对齐</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message numerus="yes">
        <source>%1 句</source>
        <translation>
            <numerusform>%1 sentence</numerusform>
            <numerusform>%1 sentences</numerusform>
        </translation>
    </message>
    <message>
        <source>句数</source>
        <translation>Sentences</translation>
    </message>
    <message>
        <source>最新一句显示在最上面</source>
        <translation>Newest sentence on top</translation>
    </message>
    <message>
        <source>上方留空 %1%</source>
        <translation>Top margin %1%</translation>
    </message>
    <message>
        <source>下方留空 %1%</source>
        <translation>Bottom margin %1%</translation>
    </message>
    <message>
        <source>按屏幕高度的百分比留空，避开投影幕边缘、讲台或摄像机遮挡。内容放不下时会先去掉较早的句子，只剩一句仍放不下就自动缩小字号，保证全部显示在屏幕内。</source>
        <translation>Margins are a percentage of the screen height, to keep clear of the projection edges, a lectern or cameras. When the content does not fit, older sentences go first; if a single sentence still does not fit, the text shrinks so that everything stays on screen.</translation>
    </message>
    <message>
        <source>复制 OBS 地址</source>
        <translation>Copy OBS address</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>打开窗口</source>
        <translation>Open window</translation>
    </message>
    <message>
        <source>（未在「翻译成」里启用）</source>
        <translation>(not enabled under “Translate into”)</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>应用模板</source>
        <translation>Apply Template</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>Turn On</translation>
    </message>
    <message>
        <source>开启局域网访问</source>
        <translation>Allow Local Network Access</translation>
    </message>
    <message>
        <source>开始 / 暂停（不在输入框里时）</source>
        <translation>Start / pause (when not typing in a field)</translation>
    </message>
    <message>
        <source>开始识别</source>
        <translation>Start Recognition</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>恢复显示</source>
        <translation>Restore Display</translation>
    </message>
    <message>
        <source>所有输出正在黑屏</source>
        <translation>All outputs are blacked out</translation>
    </message>
    <message>
        <source>打印二维码…</source>
        <translation>Print QR Code…</translation>
    </message>
    <message>
        <source>打开地址目录（OBS / 观众页）</source>
        <translation>Open Address Directory (OBS / Audience Page)</translation>
    </message>
    <message>
        <source>打开记录文件夹</source>
        <translation>Open Transcript Folder</translation>
    </message>
    <message>
        <source>插入通知</source>
        <translation>Announcement</translation>
    </message>
    <message>
        <source>撤下</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>撤下通知</source>
        <translation>Remove the announcement</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>改字时：替换提示的错字，或在光标处插入常用术语</source>
        <translation>While editing: replace a suggested misheard word, or insert a frequent term at the cursor</translation>
    </message>
    <message>
        <source>改最新一句</source>
        <translation>Edit latest</translation>
    </message>
    <message>
        <source>显示到所有屏幕</source>
        <translation>Show on All Screens</translation>
    </message>
    <message>
        <source>显示通知</source>
        <translation>Show the announcement</translation>
    </message>
    <message>
        <source>暂停识别</source>
        <translation>Pause Recognition</translation>
    </message>
    <message>
        <source>暂停（没人在看）</source>
        <translation>Paused (nobody watching)</translation>
    </message>
    <message>
        <source>最近字幕（识别错了可以直接改）</source>
        <translation>Recent subtitles (fix recognition errors here)</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>正在显示：</source>
        <translation>Showing: </translation>
    </message>
    <message>
        <source>正在翻译</source>
        <translation>Translating</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Clear Screens</translation>
    </message>
    <message>
        <source>现场控制台</source>
        <translation>Live Control Panel</translation>
    </message>
    <message>
        <source>现场控制台…</source>
        <translation>Live Control Panel…</translation>
    </message>
    <message>
        <source>电平</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>画面</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>画面已冻结，识别和记录照常进行</source>
        <translation>The picture is frozen; recognition and transcripts carry on</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>网页 %1</source>
        <translation>Web %1</translation>
    </message>
    <message>
        <source>翻译成</source>
        <translation>Translate Into</translation>
    </message>
    <message>
        <source>观众与语言</source>
        <translation>Audience and languages</translation>
    </message>
    <message>
        <source>观众在看</source>
        <translation>Viewers watching</translation>
    </message>
    <message>
        <source>观众扫码</source>
        <translation>Audience QR code</translation>
    </message>
    <message>
        <source>解冻</source>
        <translation>Unfreeze</translation>
    </message>
    <message>
        <source>解除冻结</source>
        <translation>Unfreeze Picture</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>识别 %1 ms</source>
        <translation>Recognition %1 ms</translation>
    </message>
    <message>
        <source>说话语言</source>
        <translation>Speaking Language</translation>
    </message>
    <message>
        <source>输入设备</source>
        <translation>Input Device</translation>
    </message>
    <message>
        <source>输出屏幕</source>
        <translation>Output Screens</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>隐藏 %1</source>
        <translation>Hide %1</translation>
    </message>
    <message>
        <source>需要在 设置 › 输出 里开启「允许局域网访问」或「公网访问」。</source>
        <translation>Turn on “Allow local network access” or “Public access” in Settings › Output.</translation>
    </message>
    <message>
        <source>黑屏</source>
        <translation>Black Out</translation>
    </message>
    <message>
        <source>黑屏 / 恢复</source>
        <translation>Black out / restore</translation>
    </message>
    <message>
        <source>口语净化（去掉「嗯、呃、um」等语气词和口吃重复，译文更准确）</source>
        <translation>Clean up speech (remove fillers such as “uh”, “um” and stutters for more accurate translations)</translation>
    </message>
    <message>
        <source>可能出现的语言（不勾选 = 不限）</source>
        <translation>Languages that may occur (none ticked = any)</translation>
    </message>
    <message>
        <source>在任务栏显示图标</source>
        <translation>Show an icon in the taskbar</translation>
    </message>
    <message>
        <source>声道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>多路输入（多个声卡 / 多支话筒）</source>
        <translation>Multiple inputs (several sound cards / microphones)</translation>
    </message>
    <message>
        <source>开源许可</source>
        <translation>Open-source licences</translation>
    </message>
    <message>
        <source>暂停识别并关闭所有输出屏幕后，恢复系统正常的熄屏和睡眠。合上笔记本盖子仍会睡眠（接外接显示器时除外）。</source>
        <translation>Once recognition is paused and every output screen is closed, the system blanks the screen and sleeps as usual again. Closing a laptop lid still puts it to sleep (except with an external display).</translation>
    </message>
    <message>
        <source>有人一口气说很久时，超过这个时长就在最近的换气或停顿处先切出一句翻译，不用等他说完。</source>
        <translation>When someone talks for a long time without stopping, a sentence is cut at the nearest breath or pause after this long and translated without waiting for the end.</translation>
    </message>
    <message>
        <source>正在下载 %1</source>
        <translation>Downloading %1</translation>
    </message>
    <message>
        <source>正在准备…</source>
        <translation>Preparing…</translation>
    </message>
    <message>
        <source>每路单独识别、单独选说话语言，字幕合并显示到同一组屏幕、OBS 和观众页，记录里标出是哪一路说的。一个多声道声卡（调音台）可以加多路，每路选不同的声道；也可以同时接多个 USB 声卡。每多一路会多用一些 CPU，人声增强只对上面的主输入生效。</source>
        <translation>Each input is recognised on its own with its own speaking language; the subtitles are merged on the same screens, OBS and audience page, and the transcript marks which input spoke. A multi-channel sound card (mixing desk) can feed several inputs, one channel each; several USB sound cards work as well. Each extra input uses some more CPU; voice enhancement applies only to the main input above.</translation>
    </message>
    <message>
        <source>添加一路输入</source>
        <translation>Add an input</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>每个输出屏幕是一个独立窗口：可以拖到外接显示器、投影或采集卡输出上全屏显示，也可以在 OBS 里用浏览器源加载它的地址。</source>
        <translation>Each output screen is a window of its own: drag it to an external monitor, a projector or a capture card output and make it full screen, or load its address in OBS as a browser source.</translation>
    </message>
    <message>
        <source>新增屏幕</source>
        <translation>Add screen</translation>
    </message>
    <message>
        <source>每种语言各建一个</source>
        <translation>One per language</translation>
    </message>
    <message>
        <source>新建聚合屏幕</source>
        <translation>New combined screen</translation>
    </message>
    <message>
        <source>模板名称，例如：发布会 中→英日</source>
        <translation>Template name, e.g. Launch ZH→EN/JA</translation>
    </message>
    <message>
        <source>保存当前方案</source>
        <translation>Save current set-up</translation>
    </message>
    <message>
        <source>导入…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>模板保存说话语言、翻译语言、样式、全部屏幕和已启用的插件包。导出的 .kttemplate 文件可以发给同事导入。</source>
        <translation>A template keeps the speaking language, translation languages, style, all screens and the enabled plug-in packs. Exported .kttemplate files can be sent to colleagues to import.</translation>
    </message>
    <message numerus="yes">
        <source>%1 个屏幕</source>
        <translation>
            <numerusform>%1 screen</numerusform>
            <numerusform>%1 screens</numerusform>
        </translation>
    </message>
    <message>
        <source>本地字幕服务（OBS 浏览器源 / 观众手机页）</source>
        <translation>Local subtitle service (OBS browser source / audience phone page)</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>允许局域网访问（观众扫码、或 OBS 在另一台电脑上时需要）</source>
        <translation>Allow local network access (needed for audience QR codes or OBS on another computer)</translation>
    </message>
    <message>
        <source>OBS 页面使用透明背景（推荐，无需抠像）</source>
        <translation>Transparent background on the OBS page (recommended, no keying needed)</translation>
    </message>
    <message>
        <source>服务运行中 · 网页连接 %1</source>
        <translation>Running · page connections %1</translation>
    </message>
    <message>
        <source>自有域名</source>
        <translation>Own domain</translation>
    </message>
    <message>
        <source>官方字幕直播间</source>
        <translation>Official subtitle room</translation>
    </message>
    <message>
        <source>公网访问（观众不在同一个 Wi-Fi 时）</source>
        <translation>Public access (when the audience is not on the same Wi-Fi)</translation>
    </message>
    <message>
        <source>开启公网访问</source>
        <translation>Turn on public access</translation>
    </message>
    <message>
        <source>方式</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>现在还没有开启在线模式的云端识别，这种语言暂时不会出字幕。</source>
        <translation>Cloud recognition of the online mode is not on yet, so this language gets no subtitles for now.</translation>
    </message>
    <message>
        <source>现场改字后自动学习（在现场控制台修改字幕时，把改动加入识别纠错）</source>
        <translation>Learn from live edits (edits made in the live control panel are added to the recognition corrections)</translation>
    </message>
    <message>
        <source>省电模式（关闭说话中的实时预览，单线程识别）</source>
        <translation>Power saving (no live preview while speaking, single-threaded recognition)</translation>
    </message>
    <message>
        <source>第 %1 声道</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>系统托盘图标太多时，桌面可能把放不下的图标藏起来。打开这项后，点任务栏图标即可打开设置，右键可以开始/暂停、打开现场控制台。</source>
        <translation>With many tray icons the desktop may hide those that do not fit. With this on, clicking the taskbar icon opens the settings; right-click to start/pause or open the live control panel.</translation>
    </message>
    <message>
        <source>系统默认输入（%1）</source>
        <translation>System default input (%1)</translation>
    </message>
    <message>
        <source>识别灵敏度</source>
        <translation>Recognition sensitivity</translation>
    </message>
    <message>
        <source>语音识别使用了以上开源模型和软件。可下载的语音数据（Dolphin、Parakeet）只在你选择对应语言时下载。</source>
        <translation>Speech recognition uses the open-source models and software above. The downloadable speech data (Dolphin, Parakeet) is downloaded only when you choose one of its languages.</translation>
    </message>
    <message>
        <source>说话声音小、离麦克风远、或有口音的人说话被漏掉时调高；环境嘈杂、噪音被当成说话时调低。</source>
        <translation>Raise it when quiet, distant or accented speakers are missed; lower it when noise in a loud room is taken for speech.</translation>
    </message>
    <message>
        <source>输入电平</source>
        <translation>Input level</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>这一路的名字（例如「主持人」，写进记录）</source>
        <translation>Name of this input (e.g. “Host”, written to the transcript)</translation>
    </message>
    <message>
        <source>这一路的名字（例如「嘉宾」）</source>
        <translation>Name of this input (e.g. “Guest”)</translation>
    </message>
    <message>
        <source>长句切分</source>
        <translation>Split long sentences</translation>
    </message>
    <message>
        <source>音频输入</source>
        <translation>Audio input</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>麦克风、USB 声卡、调音台都可以直接选择。多声道设备默认混成单声道再识别，也可以只用其中一个声道。</source>
        <translation>Microphones, USB sound cards and mixing desks can be chosen directly. A multi-channel device is mixed to mono before recognition by default; you can also use just one of its channels.</translation>
    </message>
    <message>
        <source>（云端识别）</source>
        <translation> (cloud recognition)</translation>
    </message>
    <message>
        <source>（需下载约 %1 MB）</source>
        <translation> (download of about %1 MB needed)</translation>
    </message>
    <message>
        <source>（需下载）</source>
        <translation> (download needed)</translation>
    </message>
    <message>
        <source>%1（连不上）</source>
        <translation>%1 (unreachable)</translation>
    </message>
    <message>
        <source>下载时间较长，可以在软件管理器里查看进度</source>
        <translation>The download is taking a while; you can follow it in the software manager</translation>
    </message>
    <message>
        <source>下载这个语言的离线语言包</source>
        <translation>Download the offline language pack for this language</translation>
    </message>
    <message>
        <source>也能识别这种语言的说话</source>
        <translation>Speech in this language is recognised too</translation>
    </message>
    <message>
        <source>云端识别时长已用完，暂时只用本机识别。</source>
        <translation>The cloud recognition time is used up; only on-device recognition for now.</translation>
    </message>
    <message>
        <source>云端识别（上传音频）</source>
        <translation>Cloud recognition (uploads audio)</translation>
    </message>
    <message>
        <source>仅在线</source>
        <translation>Online only</translation>
    </message>
    <message>
        <source>全部下载</source>
        <translation>Download all</translation>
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
        <source>刷新状态</source>
        <translation>Refresh status</translation>
    </message>
    <message>
        <source>办活动时选离会场最近的数据中心，延迟最低；也可以出于合规要求手动指定（例如欧洲活动选欧洲节点）。</source>
        <translation>For an event choose the data centre nearest the venue for the lowest latency; you can also pick one for compliance (for example a European node for a European event).</translation>
    </message>
    <message>
        <source>勾选后自动下载这种语言的离线语言包（会弹出系统确认框），语言旁边显示下载状态。离线翻译用本机的翻译引擎，标「仅在线」的语言本机不支持离线翻译，在线模式下由云端翻译，所有语言都能用。</source>
        <translation>Ticking a language downloads its offline language pack (the system asks to confirm); the download state shows beside the language. Offline translation uses this computer's translation engine; languages marked “online only” cannot be translated offline here and are translated in the cloud in online mode, where every language works.</translation>
    </message>
    <message>
        <source>去登录</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>只翻译打开的输出屏幕上显示的语言，以及 OBS、观众手机正在看的语言；没人看的语言自动暂停，更省电。开着翻译记录时所有语言照常翻译。</source>
        <translation>Translate only the languages shown on open output screens and watched in OBS or on audience phones; unwatched languages pause to save power. With transcripts on, every language is translated as usual.</translation>
    </message>
    <message>
        <source>只翻译有人在看的语言</source>
        <translation>Translate only watched languages</translation>
    </message>
    <message>
        <source>在线时长剩余 %1。用完后自动改用离线结果。</source>
        <translation>%1 of online time left. When it is used up, offline results are used.</translation>
    </message>
    <message>
        <source>在线模式需要先登录账户；离线模式不受影响。</source>
        <translation>The online mode needs a signed-in account; the offline mode is not affected.</translation>
    </message>
    <message>
        <source>在线模式（云端修正）</source>
        <translation>Online mode (cloud correction)</translation>
    </message>
    <message>
        <source>在软件管理器里查看</source>
        <translation>Show in the software manager</translation>
    </message>
    <message>
        <source>填写后优先使用这个地址，不再使用上面的数据中心。</source>
        <translation>When filled in, this address is used instead of the data centres above.</translation>
    </message>
    <message>
        <source>已下载</source>
        <translation>Downloaded</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>带 🎤 的语言内置识别（中文、粤语、英语、日语、韩语）；其他语言在 设置 › 识别 › 说话语言 里下载语音数据后也能识别说话。说话的语言和目标语言相同时直接显示原文；繁体中文由简体译文自动转换。</source>
        <translation>Languages with 🎤 are recognised built in (Chinese, Cantonese, English, Japanese, Korean); other languages can be recognised after downloading their speech data in Settings › Recognition › Speaking language. When the spoken language is the target, the original is shown; Traditional Chinese is converted from the Simplified translation.</translation>
    </message>
    <message>
        <source>当前节点没有提供云端识别。</source>
        <translation>The current node offers no cloud recognition.</translation>
    </message>
    <message>
        <source>当前：%1</source>
        <translation>Current: %1</translation>
    </message>
    <message>
        <source>打开软件管理器</source>
        <translation>Open the software manager</translation>
    </message>
    <message>
        <source>把每句话的音频（压缩后约每小时 15MB）发到云端识别：口音重、会场嘈杂时更准，也能听懂法语、西班牙语等本机听不懂的语言（在「识别 › 说话语言」里选）。云端识别单独计时长。</source>
        <translation>Sends each sentence's audio (about 15 MB per hour compressed) for cloud recognition: more accurate with strong accents or noisy venues, and it understands languages this computer cannot, such as French or Spanish (choose them under “Recognition › Speaking language”). Cloud recognition time is counted separately.</translation>
    </message>
    <message>
        <source>按需翻译</source>
        <translation>On-demand translation</translation>
    </message>
    <message>
        <source>排队中</source>
        <translation>Queued</translation>
    </message>
    <message>
        <source>数据中心</source>
        <translation>Data centre</translation>
    </message>
    <message>
        <source>更多语言（%1 种）</source>
        <translation>More languages (%1)</translation>
    </message>
    <message>
        <source>本月云端识别已用 %1，还可用 %2。</source>
        <translation>Cloud recognition this month: %1 used, %2 left.</translation>
    </message>
    <message>
        <source>本月（%1）已用 %2，套餐每月包含 %3，时长包剩余 %4；合计还可用 %5。</source>
        <translation>This month (%1): %2 used; the plan includes %3 a month and %4 of extra time is left; %5 available in total.</translation>
    </message>
    <message>
        <source>本机不支持这个语言的离线翻译，在线模式下可以用</source>
        <translation>This computer cannot translate this language offline; it works in online mode</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>正在下载…</source>
        <translation>Downloading…</translation>
    </message>
    <message>
        <source>正在下载… %1</source>
        <translation>Downloading… %1</translation>
    </message>
    <message>
        <source>正在下载离线语言包</source>
        <translation>Downloading the offline language pack</translation>
    </message>
    <message>
        <source>每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。只上传识别出的文字，音频不离开本机。网络不佳或时长用完时自动改用离线结果，字幕不中断。</source>
        <translation>Each sentence shows the offline result first and is replaced in place once the cloud has corrected it (usually 0.5–1.5 s): recognition errors are fixed and it is translated again with context and the glossary. Only the recognised text is uploaded; the audio never leaves this computer. With a poor network or no time left, offline results are used and subtitles carry on.</translation>
    </message>
    <message>
        <source>每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。开着云端识别时，识别出的文字和每句话的音频都会上传。网络不佳或时长用完时自动改用离线结果，字幕不中断。</source>
        <translation>Each sentence shows the offline result first and is replaced in place once the cloud has corrected it (usually 0.5–1.5 s): recognition errors are fixed and it is translated again with context and the glossary. With cloud recognition on, both the recognised text and each sentence's audio are uploaded. With a poor network or no time left, offline results are used and subtitles carry on.</translation>
    </message>
    <message>
        <source>没下载的方向不会显示译文。语言包有两种：系统的软件包，以及本应用下载并校验的翻译模型。下载一次以后完全离线可用。</source>
        <translation>Directions without a pack show no translation. Packs are of two kinds: the system's software packages, and translation models this app downloads and verifies itself. Once downloaded they work fully offline.</translation>
    </message>
    <message>
        <source>没有下载成功：%1</source>
        <translation>Download failed: %1</translation>
    </message>
    <message>
        <source>测速</source>
        <translation>Test speed</translation>
    </message>
    <message>
        <source>测速中…</source>
        <translation>Testing…</translation>
    </message>
    <message>
        <source>离线语言包</source>
        <translation>Offline language packs</translation>
    </message>
    <message>
        <source>离线语言包已下载</source>
        <translation>Offline language pack downloaded</translation>
    </message>
    <message>
        <source>系统不支持</source>
        <translation>Not supported by the system</translation>
    </message>
    <message>
        <source>翻译成（可多选，最多同时 %1 种）</source>
        <translation>Translate into (several, at most %1 at once)</translation>
    </message>
    <message>
        <source>翻译模式</source>
        <translation>Translation mode</translation>
    </message>
    <message>
        <source>自动（选延迟最低的）</source>
        <translation>Automatic (lowest latency)</translation>
    </message>
    <message>
        <source>自定义网关地址（企业私有部署）</source>
        <translation>Custom gateway address (private deployment)</translation>
    </message>
    <message>
        <source>观众可以请求其他语言</source>
        <translation>Viewers can request other languages</translation>
    </message>
    <message>
        <source>观众在手机上选了还没开启的语言时：离线语言包已下载、且没超过上限，就自动开启（没人看 10 分钟后自动关闭）；否则在现场控制台提示，由你决定是否开启。</source>
        <translation>When a viewer picks a language that is not on yet: if its offline pack is installed and the limit is not reached, it is turned on by itself (and off again after 10 minutes unwatched); otherwise the live control panel asks you.</translation>
    </message>
    <message>
        <source>语言包只需下载一次，之后完全离线翻译。点「下载」后系统会弹出确认框，确认后在后台安装（每个约几十到几百 MB），装好后这里自动变成「已下载」。没有弹出确认框时，可以在软件管理器里安装，或在终端里运行这里显示的命令。</source>
        <translation>A language pack is downloaded once and then translates fully offline. After “Download” the system asks you to confirm and installs it in the background (tens to hundreds of MB each); this then changes to “Downloaded” by itself. If no confirmation appears, install it in the software manager or run the command shown here in a terminal.</translation>
    </message>
    <message>
        <source>语言包已下载时自动开启观众请求的语言</source>
        <translation>Turn on requested languages by themselves when their pack is installed</translation>
    </message>
    <message numerus="yes">
        <source>还有 %1 个离线翻译语言包没下载</source>
        <translation>
            <numerusform>%1 offline translation pack is not downloaded yet</numerusform>
            <numerusform>%1 offline translation packs are not downloaded yet</numerusform>
        </translation>
    </message>
    <message>
        <source>这台电脑不能自动安装语言包</source>
        <translation>This computer cannot install language packs by itself</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>!到车入库, 倒车入库　「!」开头是识别纠错：错误写法, 正确写法</source>
        <translation>!到车入库, 倒车入库　A line starting with “!” is a recognition correction: wrong spelling, right spelling</translation>
    </message>
    <message>
        <source>Mervane　　　　　　品牌名：所有语言都保留原样</source>
        <translation>Mervane　　　　　　Brand name: kept as it is in every language</translation>
    </message>
    <message>
        <source>一行一个术语就可以。识别时读音相同或相近的错字会自动改成你的术语（中文）；术语后面写上译法，翻译时就固定用这个译法。</source>
        <translation>One term per line is enough. While recognising, words that sound the same or similar are corrected to your term (Chinese); write a translation after a term and translations always use it.</translation>
    </message>
    <message>
        <source>从剪贴板粘贴</source>
        <translation>Paste from clipboard</translation>
    </message>
    <message>
        <source>倒车入库　　　　　　一行一个术语</source>
        <translation>倒车入库　　　　　　One term per line</translation>
    </message>
    <message>
        <source>倒车入库、侧方停车　一行多个，用顿号或逗号隔开</source>
        <translation>倒车入库、侧方停车　Several on one line, separated by 、 or commas</translation>
    </message>
    <message>
        <source>同一行里同一种语言的几个词会分成几个术语；后面跟的其他语言写法当作译法（灰色小字）。导入前看一眼有没有分错。</source>
        <translation>Several words of one language on a line become several terms; spellings in other languages after them count as translations (small grey text). Check the split before importing.</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>将导入 %1 个术语、%2 条纠错</source>
        <translation>To import — terms: %1, corrections: %2</translation>
    </message>
    <message>
        <source>倒车入库
布洛芬, ibuprofen
司徒澄远</source>
        <translation>parallel parking
ibuprofen, ibuprofeno
Szeto Ching-yuen</translation>
    </message>
    <message>
        <source>术语 %1 · 纠错 %2</source>
        <translation>Terms: %1 · Corrections: %2</translation>
    </message>
    <message>
        <source>布洛芬 = ibuprofen　也可以用 = 或 Tab（从表格复制）</source>
        <translation>布洛芬 = ibuprofen　= or Tab works too (copied from a spreadsheet)</translation>
    </message>
    <message>
        <source>布洛芬, ibuprofen, イブプロフェン　后面跟译法，语言自动判断</source>
        <translation>布洛芬, ibuprofen, イブプロフェン　Translations follow; their languages are detected</translation>
    </message>
    <message>
        <source>支持的写法</source>
        <translation>Supported formats</translation>
    </message>
    <message>
        <source>柘岚, Zhelan　　　中文名加上拼音写法：说英文、日语时也能认出来</source>
        <translation>柘岚, Zhelan　　　A Chinese name with its pinyin: recognised in English or Japanese speech too</translation>
    </message>
    <message>
        <source>没有找到可以导入的术语</source>
        <translation>No terms to import were found</translation>
    </message>
    <message>
        <source>粘贴术语</source>
        <translation>Paste terms</translation>
    </message>
    <message>
        <source>当前直播间</source>
        <translation>Current room</translation>
    </message>
    <message>
        <source>在下面的「官方字幕直播间」里新建或选择一个直播间，观众才能从公网打开。</source>
        <translation>Create or choose a room under “Official subtitle rooms” below so that the audience can open it from the internet.</translation>
    </message>
    <message>
        <source>公网地址</source>
        <translation>Public address</translation>
    </message>
    <message>
        <source>访问口令</source>
        <translation>Access key</translation>
    </message>
    <message>
        <source>重新生成</source>
        <translation>Regenerate</translation>
    </message>
    <message>
        <source>之前分享出去的公网链接会立即失效</source>
        <translation>Public links shared before stop working at once</translation>
    </message>
    <message>
        <source>观众用手机流量（4G / 5G）或任何 Wi-Fi 扫码都能观看；只传输文字，流量很小。从公网访问必须带访问口令，二维码里已经包含。官方字幕直播间的地址固定，二维码可以提前打印；有效期可以设置，到期后自动删除。使用自己的域名等技术选项在「高级设置…」里。</source>
        <translation>Viewers on mobile data (4G / 5G) or any Wi-Fi can scan the code and watch; only text is sent, so the traffic is small. Access from the internet must carry the access key, which the QR code already contains. An official room has a fixed address, so its QR code can be printed in advance; its validity period can be set and it is deleted automatically when it expires. Technical options such as using your own domain are under “Advanced settings…”.</translation>
    </message>
    <message>
        <source>观众扫码观看</source>
        <translation>Audience QR code</translation>
    </message>
    <message>
        <source>开启「允许局域网访问」或「公网访问」后，这里会显示观众扫码用的二维码。</source>
        <translation>Turn on “Allow local network access” or “Public access” to show the QR code for the audience here.</translation>
    </message>
    <message>
        <source>页面自动使用手机的系统语言，也可以手动切换、进入全屏字幕模式。</source>
        <translation>The page uses the phone's system language automatically; viewers can switch it and enter full-screen subtitle mode.</translation>
    </message>
    <message>
        <source>在浏览器中预览</source>
        <translation>Preview in browser</translation>
    </message>
    <message>
        <source>会场 Wi-Fi 备用二维码</source>
        <translation>Venue Wi-Fi backup QR code</translation>
    </message>
    <message>
        <source>会场外网中断时，连着会场 Wi-Fi 的观众扫这个码仍可继续观看。建议和主二维码一起印在海报上。</source>
        <translation>If the venue's internet connection drops, viewers on the venue Wi-Fi can scan this code and keep watching. Print it on the poster next to the main code.</translation>
    </message>
    <message>
        <source>公网二维码：同一 Wi-Fi 和不同网络（4G/5G、其他 Wi-Fi）都能打开。</source>
        <translation>Public QR code: opens on the same Wi-Fi and on other networks (4G/5G, other Wi-Fi).</translation>
    </message>
    <message>
        <source>局域网二维码：观众需要连接同一个 Wi-Fi。</source>
        <translation>Local network QR code: viewers must be on the same Wi-Fi.</translation>
    </message>
    <message>
        <source>例如：%1</source>
        <translation>e.g. %1</translation>
    </message>
    <message>
        <source>例如：了解产品</source>
        <translation>e.g. Learn more</translation>
    </message>
    <message>
        <source>观众页品牌</source>
        <translation>Audience page brand</translation>
    </message>
    <message>
        <source>广告语</source>
        <translation>Tagline</translation>
    </message>
    <message>
        <source>链接文字</source>
        <translation>Link text</translation>
    </message>
    <message>
        <source>链接网址</source>
        <translation>Link address</translation>
    </message>
    <message>
        <source>显示在观众页顶部：左侧是名称和广告语，右侧是产品网站的链接（不显示 Logo）。留空的项使用这个版本自带的品牌信息（没有的就不显示），填写后以你填写的为准。修改后观众刷新页面即可看到。</source>
        <translation>Shown at the top of the audience page: the name and tagline on the left, the link to the product website on the right (no logo). An empty field shows what this version comes with (nothing where it comes with none); what you enter takes its place. Viewers see changes after reloading the page.</translation>
    </message>
    <message>
        <source>OBS 地址</source>
        <translation>OBS addresses</translation>
    </message>
    <message>
        <source>在浏览器中打开地址目录</source>
        <translation>Open the address directory in the browser</translation>
    </message>
    <message>
        <source>OBS「来源」点 +，选择「浏览器」，粘贴地址，宽 1920、高 1080（或 1920×300 的字幕条）。勾选「页面不可见时关闭源」更省电。</source>
        <translation>In OBS click + under “Sources”, choose “Browser”, paste the address, width 1920, height 1080 (or a 1920×300 subtitle bar). Ticking “Shutdown source when not visible” saves power.</translation>
    </message>
    <message>
        <source>仅 %1</source>
        <translation>%1 only</translation>
    </message>
    <message>
        <source>全部语言 + 原文</source>
        <translation>All languages + source</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>翻译记录</source>
        <translation>Transcripts</translation>
    </message>
    <message>
        <source>保存翻译记录到「%1」（Markdown）</source>
        <translation>Save transcripts in “%1” (Markdown)</translation>
    </message>
    <message>
        <source>保存位置</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>同时导出 SRT 字幕文件（原文和每种语言各一个）</source>
        <translation>Also write SRT subtitle files (one for the source and one per language)</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>正在写入：%1</source>
        <translation>Writing: %1</translation>
    </message>
    <message>
        <source>显示器 %1</source>
        <translation>Display %1</translation>
    </message>
    <message>
        <source>删除「%1」的语音数据？</source>
        <translation>Delete the speech data of “%1”?</translation>
    </message>
    <message>
        <source>删除后这些语言不能再在本机识别，需要时可以重新下载。</source>
        <translation>After deletion these languages can no longer be recognised on this computer. You can download them again when needed.</translation>
    </message>
    <message>
        <source>发送验证码</source>
        <translation>Send Code</translation>
    </message>
    <message>
        <source>同步在其他电脑上新建或修改的直播间</source>
        <translation>Sync the rooms created or changed on other computers</translation>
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
        <source>字幕直播房间（提前打印二维码）</source>
        <translation>Subtitle rooms (print QR codes ahead)</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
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
        <translation>Custom: %1 h</translation>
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
        <source>这个版本还没有配置账号服务。请在下面填写网关地址（本机测试或企业私有部署的账号服务），或向提供这个版本的人索取配置好账号服务的版本。</source>
        <translation>This build has no account service set up. Enter a gateway address below (a local test service or your organisation’s own deployment), or ask whoever gave you this build for one with an account service.</translation>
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
    <message>
        <source>密钥环暂时无法读取，登录状态已保留</source>
        <translation>The keyring cannot be read right now; your sign-in is kept</translation>
    </message>
    <message>
        <source>设置暂时无法保存，退出后更改可能丢失</source>
        <translation>Settings cannot be saved right now; changes may be lost when you quit</translation>
    </message>
    <message>
        <source>设置文件已损坏，已改用默认设置；原文件另存为 %1</source>
        <translation>The settings file was damaged, so the defaults are in use; the damaged file was kept as %1</translation>
    </message>
    <message>
        <source>设置文件已损坏，已改用默认设置；原文件无法另存，仍原样保留在 %1，本次运行中的更改不会保存</source>
        <translation>The settings file was damaged, so the defaults are in use; it could not be kept aside and stays as it was at %1, so changes made in this run will not be saved</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；原值仍保存在 %2 中，更改前会先另存一份</source>
        <translation>The stored setting %1 could not be read, so its default is in use; the stored value is still in %2, and the file will be kept aside before it is changed</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；更改前的设置文件另存为 %2</source>
        <translation>The stored setting %1 could not be read, so its default is in use; the settings file as it was before the change was kept as %2</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但磁盘已满；腾出空间后，下次更改时自动继续</source>
        <translation>Settings are not being saved: %1 must be kept aside first, but the disk is full; saving resumes at the next change once there is room</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但所在文件夹无法写入；可以写入后，下次更改时自动继续</source>
        <translation>Settings are not being saved: %1 must be kept aside first, but its folder cannot be written; saving resumes at the next change once it can be</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但另存失败（%2）；下次更改时会再试</source>
        <translation>Settings are not being saved: %1 must be kept aside first, but that failed (%2); it is tried again at the next change</translation>
    </message>
    <message>
        <source>设置文件 %1 是一个循环的链接；设置已改存为该位置的普通文件，原链接另存为 %2</source>
        <translation>The settings file %1 was a link that loops; settings are now saved in a plain file there, and the link was kept as %2</translation>
    </message>
    <message>
        <source>设置文件 %1 是一个指向不存在位置的链接；设置已改存为该位置的普通文件，原链接另存为 %2</source>
        <translation>The settings file %1 was a link that leads nowhere; settings are now saved in a plain file there, and the link was kept as %2</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；更改时 %2 已不存在，没有可另存的内容</source>
        <translation>The stored setting %1 could not be read, so its default is in use; %2 was gone when it was changed, so there was nothing to keep aside</translation>
    </message>
    <message>
        <source>设置项 %1 在设置文件中重复出现；更改前的设置文件另存为 %2</source>
        <translation>The stored setting %1 appears more than once in the settings file; the settings file as it was before the change was kept as %2</translation>
    </message>
    <message>
        <source>密钥环暂时无法使用，解锁后再登录</source>
        <translation>The keyring is not available right now; unlock it, then sign in</translation>
    </message>
    <message>
        <source>账号服务地址已更换</source>
        <translation>The account service address has changed</translation>
    </message>
    <message>
        <source>自定义地址必须使用 https（本机测试地址除外）</source>
        <translation>A custom address must use https (except a test address on this computer)</translation>
    </message>
    <message>
        <source>网络不可用</source>
        <translation>Network unavailable</translation>
    </message>
    <message>
        <source>更换账号服务地址会退出当前登录</source>
        <translation>Changing the account service address will sign you out</translation>
    </message>
    <message>
        <source>更换并退出登录</source>
        <translation>Change and Sign Out</translation>
    </message>
    <message>
        <source>%1 在睡眠前暂停识别</source>
        <translation>%1 pauses recognition before sleep</translation>
    </message>
    <message>
        <source>语音活动检测模型缺失（%1，应在 %2）。它随安装准备一起提供，运行 scripts/run 会把它放好。</source>
        <translation>Voice-activity model missing (%1, expected in %2). It comes with the set-up; running scripts/run puts it in place.</translation>
    </message>
    <message>
        <source>识别模型缺失（%1，应在 %2）。运行 scripts/run 会自动下载；也可以下载 %3（版本 %4）的这些文件，放进 %2：%5</source>
        <translation>Recognition model missing (%1, expected in %2). Running scripts/run downloads it; you can also download these files of %3 (revision %4) and put them into %2: %5</translation>
    </message>
    <message>
        <source>复制下载地址</source>
        <translation>Copy the download addresses</translation>
    </message>
    <message>
        <source>这个桌面没有状态栏，%1 的图标不会出现在那里。请从应用程序列表打开 %1：它的右键菜单可以开始或暂停识别、打开现场控制台和设置。</source>
        <translation>This desktop has no status area, so the icon of %1 cannot appear there. Open %1 from the applications list: its right-click menu starts or pauses recognition and opens the live control panel and the settings.</translation>
    </message>
    <message>
        <source>在系统托盘的 %1 图标或现场控制台点「开始」</source>
        <translation>Click “Start” in the %1 system tray icon or in the live control panel</translation>
    </message>
    <message>
        <source>在应用程序列表里右键点 %1 选「开始识别」，或在现场控制台点「开始」</source>
        <translation>Right-click %1 in the applications list and choose “Start Recognition”, or click “Start” in the live control panel</translation>
    </message>
    <message>
        <source>正在读取文件…</source>
        <translation>Reading the file…</translation>
    </message>
    <message>
        <source>正在读取…</source>
        <translation>Reading…</translation>
    </message>
    <message numerus="yes">
        <source>正在导入 %1 条…</source>
        <translation>
            <numerusform>Importing %1 entry…</numerusform>
            <numerusform>Importing %1 entries…</numerusform>
        </translation>
    </message>
    <message>
        <source>文件「%1」太大：术语表文件最大 %2 MiB</source>
        <translation>The file “%1” is too large: a glossary file can be at most %2 MiB</translation>
    </message>
    <message>
        <source>第 %1 行的引号没有闭合，这一行会被读错：补上引号后再导入</source>
        <translation>The quote on line %1 is not closed, so that line would be read wrongly: add the closing quote, then import</translation>
    </message>
    <message>
        <source>这个版本没有这个语言包经过验证的下载地址</source>
        <translation>This build has no verified download address for this language pack</translation>
    </message>
    <message>
        <source>语音识别跟不上说话的速度，已跳过部分较早的句子</source>
        <translation>Speech recognition cannot keep up with the speaker; some earlier sentences were skipped</translation>
    </message>
    <message>
        <source>%1 仍在运行，并在继续识别语音。</source>
        <translation>%1 is still running and still recognising speech.</translation>
    </message>
    <message>
        <source>%1 仍在运行。</source>
        <translation>%1 is still running.</translation>
    </message>
    <message>
        <source>这个桌面没有状态栏，窗口都关闭后 %1 不会出现在任何地方。要回到 %1，请从应用程序列表再次打开它：它的右键菜单可以开始或暂停识别、打开现场控制台和设置。</source>
        <translation>This desktop has no status area, so with every window closed %1 appears nowhere. To come back to %1, open it again from the applications list: its right-click menu starts or pauses recognition and opens the live control panel and the settings.</translation>
    </message>
    <message>
        <source>继续运行</source>
        <translation>Keep Running</translation>
    </message>
</context>
</TS>
