<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_CN">
<context>
    <name>Tavrino</name>
    <message>
        <source>语音运行库版本不符：%1（需要 %2）</source>
        <translation>음성 런타임 버전이 맞지 않습니다: %1(%2 필요)</translation>
    </message>
    <message>
        <source>模型文件缺失：%1，请重新运行 install.sh</source>
        <translation>모델 파일이 없습니다: %1. install.sh를 다시 실행하세요</translation>
    </message>
    <message>
        <source>模型文件缺失：%1</source>
        <translation>모델 파일이 없습니다: %1</translation>
    </message>
    <message>
        <source>识别模型加载失败：%1</source>
        <translation>인식 모델을 불러오지 못했습니다: %1</translation>
    </message>
    <message>
        <source>断句模型加载失败：%1</source>
        <translation>음성 구간 모델을 불러오지 못했습니다: %1</translation>
    </message>
    <message>
        <source>不是 WAV 文件：%1</source>
        <translation>WAV 파일이 아닙니다: %1</translation>
    </message>
    <message>
        <source>只支持 16-bit PCM WAV</source>
        <translation>16-bit PCM WAV만 지원합니다</translation>
    </message>
    <message>
        <source>OBS 字幕服务：端口 %1 无效</source>
        <translation>OBS 자막 서비스: 포트 %1이(가) 잘못되었습니다</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败：%1</source>
        <translation>OBS 자막 서비스를 시작하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>OBS 字幕服务启动失败（端口 %1 可能被占用）：%2</source>
        <translation>OBS 자막 서비스를 시작하지 못했습니다(포트 %1이(가) 사용 중일 수 있음): %2</translation>
    </message>
    <message>
        <source>自动识别</source>
        <translation>자동 인식</translation>
    </message>
    <message>
        <source>中文（普通话）</source>
        <translation>중국어(표준어)</translation>
    </message>
    <message>
        <source>粤语</source>
        <translation>광둥어</translation>
    </message>
    <message>
        <source>缺少离线语言包（%1），请在 设置 › 翻译 里下载</source>
        <translation>오프라인 언어 팩이 없습니다(%1). 설정 › 번역 에서 다운로드하세요</translation>
    </message>
    <message>
        <source>说话语言「%1」需要在线模式并开启云端识别（设置 › 翻译 › 翻译模式）</source>
        <translation>말하기 언어 「%1」에는 온라인 모드와 클라우드 인식이 필요합니다(설정 › 번역 › 번역 모드)</translation>
    </message>
    <message>
        <source>系统不支持这个翻译方向（%1）</source>
        <translation>이 번역 방향은 지원되지 않습니다(%1)</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>중국어</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>영어</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>일본어</translation>
    </message>
    <message>
        <source>韩语</source>
        <translation>한국어</translation>
    </message>
    <message>
        <source>离线翻译语言包还没下载（%1），这个方向不会显示译文</source>
        <translation>오프라인 번역 언어 팩이 아직 다운로드되지 않았습니다(%1). 이 방향의 번역은 표시되지 않습니다</translation>
    </message>
    <message>
        <source>还有 %1 个离线翻译语言包没下载（%2 等），这些方向不会显示译文</source>
        <translation>오프라인 번역 언어 팩 %1개가 다운로드되지 않았습니다(%2 등). 이 방향들의 번역은 표시되지 않습니다</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>일시 정지됨</translation>
    </message>
    <message>
        <source>正在加载识别模型…</source>
        <translation>인식 모델을 불러오는 중…</translation>
    </message>
    <message>
        <source>识别模型缺失（%1），请从官网重新下载安装</source>
        <translation>인식 모델이 없습니다(%1). 공식 웹사이트에서 다시 다운로드하여 설치하세요</translation>
    </message>
    <message>
        <source>● 正在启动…</source>
        <translation>● 시작하는 중…</translation>
    </message>
    <message>
        <source>识别引擎加载失败：%1</source>
        <translation>인식 엔진을 불러오지 못했습니다: %1</translation>
    </message>
    <message>
        <source>● 正在识别 · %1</source>
        <translation>● 인식 중 · %1</translation>
    </message>
    <message>
        <source>系统默认输入现在是 iPhone 的麦克风（%1）。要用这台电脑的麦克风，请在 设置 › 识别 › 输入设备 里直接选它</source>
        <translation>시스템 기본 입력이 지금 iPhone 마이크(%1)입니다. 이 컴퓨터의 마이크를 쓰려면 설정 › 인식 › 입력 장치에서 직접 선택하세요</translation>
    </message>
    <message>
        <source>输入 %1</source>
        <translation>입력 %1</translation>
    </message>
    <message>
        <source># %1 字幕记录</source>
        <translation># %1 자막 기록</translation>
    </message>
    <message>
        <source>- 开始时间：%1</source>
        <translation>- 시작 시간: %1</translation>
    </message>
    <message>
        <source>- 输入设备：%1</source>
        <translation>- 입력 장치: %1</translation>
    </message>
    <message>
        <source>- 说话语言：%1</source>
        <translation>- 말하는 언어: %1</translation>
    </message>
    <message>
        <source>- 翻译语言：%1</source>
        <translation>- 번역 언어: %1</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>원문</translation>
    </message>
    <message>
        <source>无法写入记录文件夹：%1</source>
        <translation>기록 폴더에 쓸 수 없습니다: %1</translation>
    </message>
    <message>
        <source>聚合屏幕</source>
        <translation>통합 화면</translation>
    </message>
    <message>
        <source>屏幕</source>
        <translation>화면</translation>
    </message>
    <message>
        <source>原文在上</source>
        <translation>원문을 위에</translation>
    </message>
    <message>
        <source>原文在下</source>
        <translation>원문을 아래에</translation>
    </message>
    <message>
        <source>不显示原文</source>
        <translation>원문 숨기기</translation>
    </message>
    <message>
        <source>没有麦克风权限：系统设置 › 隐私与安全性 › 麦克风，打开 %1</source>
        <translation>마이크 권한이 없습니다: 시스템 설정 › 개인정보 보호 및 보안 › 마이크에서 %1을(를) 켜세요</translation>
    </message>
    <message>
        <source>这个输入设备不支持人声增强，请在 设置 › 识别 里关闭</source>
        <translation>이 입력 장치는 음성 향상을 지원하지 않습니다. 설정 › 인식에서 끄세요</translation>
    </message>
    <message>
        <source>找不到所选的输入设备，请在设置 › 识别 里重新选择</source>
        <translation>선택한 입력 장치를 찾을 수 없습니다. 설정 › 인식에서 다시 선택하세요</translation>
    </message>
    <message>
        <source>无法打开音频输入</source>
        <translation>오디오 입력을 열 수 없습니다</translation>
    </message>
    <message>
        <source>无法切换到输入设备「%1」（错误 %2）</source>
        <translation>입력 장치 “%1”(으)로 전환할 수 없습니다(오류 %2)</translation>
    </message>
    <message>
        <source>输入设备「%1」不可用</source>
        <translation>입력 장치 “%1”을(를) 사용할 수 없습니다</translation>
    </message>
    <message>
        <source>输入设备「%1」只有 %2 个声道，选不了第 %3 声道</source>
        <translation>입력 장치 “%1”에는 채널이 %2개뿐이라 %3번 채널을 선택할 수 없습니다</translation>
    </message>
    <message>
        <source>选的是「%1」，系统实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或把 系统设置 › 声音 › 输入 改成「%1」</source>
        <translation>“%1”을(를) 선택했지만 시스템은 “%2”을(를) 사용하고 있습니다. 설정 › 인식 › 음성 향상을 끄거나 시스템 설정 › 사운드 › 입력을 “%1”(으)로 바꾸세요</translation>
    </message>
    <message>
        <source>（iPhone · 连续互通）</source>
        <translation> (iPhone · 연속성)</translation>
    </message>
    <message>
        <source>系统默认输入</source>
        <translation>시스템 기본 입력</translation>
    </message>
    <message>
        <source>模型检查程序无法运行：%1</source>
        <translation>모델 검사 프로그램을 실행할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>%1 正在显示字幕</source>
        <translation>%1에서 자막을 표시하는 중</translation>
    </message>
    <message>
        <source>界面语言已切换为 %1</source>
        <translation>인터페이스 언어가 %1(으)로 변경되었습니다</translation>
    </message>
    <message>
        <source>重新打开 App 后生效。正在识别时会先停止。</source>
        <translation>앱을 다시 열면 적용됩니다. 인식 중이면 먼저 중지됩니다.</translation>
    </message>
    <message>
        <source>立即重新打开</source>
        <translation>지금 다시 열기</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>나중에</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>退出 %1</source>
        <translation>%1 종료</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>인터페이스 언어</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>시스템 설정 따르기</translation>
    </message>
    <message>
        <source>正在聆听，有人说话后这里显示字幕</source>
        <translation>듣고 있습니다. 누군가 말하면 여기에 자막이 표시됩니다</translation>
    </message>
    <message>
        <source>字幕还没有开始</source>
        <translation>자막이 아직 시작되지 않았습니다</translation>
    </message>
    <message>
        <source>在菜单栏的 Mervane 图标或现场控制台点「开始」</source>
        <translation>시스템 트레이의 Mervane 아이콘이나 현장 콘솔에서 「시작」을 누르세요</translation>
    </message>
    <message>
        <source>服务器返回 %1（%2）</source>
        <translation>서버가 %1을(를) 반환했습니다(%2)</translation>
    </message>
    <message>
        <source>下载一直没有进展（%1），请检查网络后重试</source>
        <translation>다운로드가 진행되지 않습니다(%1). 네트워크를 확인한 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>下载的文件不完整，请重试</source>
        <translation>다운로드한 파일이 불완전합니다. 다시 시도하세요</translation>
    </message>
    <message>
        <source>下载地址必须使用 HTTPS：%1</source>
        <translation>다운로드 주소는 HTTPS를 사용해야 합니다: %1</translation>
    </message>
    <message>
        <source>存储空间不足，需要约 %1 MB</source>
        <translation>저장 공간이 부족합니다. 약 %1MB가 필요합니다</translation>
    </message>
    <message>
        <source>暂时无法下载这种语言</source>
        <translation>지금은 이 언어를 다운로드할 수 없습니다</translation>
    </message>
    <message>
        <source>语音包清单有误：%1</source>
        <translation>음성 팩 매니페스트에 오류가 있습니다: %1</translation>
    </message>
    <message>
        <source>插件包格式版本 %1 过新，请升级 App</source>
        <translation>팩 형식 버전 %1이(가) 너무 새롭습니다. App을 업데이트하세요</translation>
    </message>
    <message>
        <source>不是有效的 Tavrino 插件包</source>
        <translation>유효한 Tavrino 팩이 아닙니다</translation>
    </message>
    <message>
        <source>插件包未签名，只能导入官方插件包</source>
        <translation>팩에 서명이 없습니다. 공식 팩만 가져올 수 있습니다</translation>
    </message>
    <message>
        <source>插件包签名校验失败，文件可能被修改或不是官方发布</source>
        <translation>팩 서명 검증에 실패했습니다. 파일이 수정되었거나 공식 배포본이 아닐 수 있습니다</translation>
    </message>
    <message>
        <source>官方术语包暂时还没有开放下载，可以先用私人术语或从文件导入插件包</source>
        <translation>공식 용어 팩은 아직 다운로드할 수 없습니다. 개인 용어를 사용하거나 파일에서 팩을 가져오세요</translation>
    </message>
    <message>
        <source>无法获取插件包目录：%1</source>
        <translation>팩 카탈로그를 가져올 수 없습니다: %1</translation>
    </message>
    <message>
        <source>服务器返回 %1</source>
        <translation>서버가 %1을(를) 반환했습니다</translation>
    </message>
    <message>
        <source>下载地址无效</source>
        <translation>다운로드 주소가 잘못되었습니다</translation>
    </message>
    <message>
        <source>下载失败（%1）</source>
        <translation>다운로드 실패(%1)</translation>
    </message>
    <message>
        <source>请重新登录</source>
        <translation>다시 로그인해 주세요</translation>
    </message>
    <message>
        <source>服务暂时不可用，请稍后再试</source>
        <translation>서비스를 일시적으로 사용할 수 없습니다. 잠시 후 다시 시도해 주세요</translation>
    </message>
    <message>
        <source>网络不可用：%1</source>
        <translation>네트워크를 사용할 수 없음: %1</translation>
    </message>
    <message>
        <source>还没有配置账号服务</source>
        <translation>계정 서비스가 아직 설정되지 않았습니다</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>시간 초과</translation>
    </message>
    <message>
        <source>直播间数量已达上限，请先删除不用的直播间</source>
        <translation>방 개수가 한도에 도달했습니다. 사용하지 않는 방을 먼저 삭제해 주세요</translation>
    </message>
    <message>
        <source>官方直播间暂时不可用，可以在高级设置里用临时地址或自己的隧道</source>
        <translation>공식 방을 일시적으로 사용할 수 없습니다. 고급 설정에서 임시 주소나 자체 터널을 사용할 수 있습니다</translation>
    </message>
    <message>
        <source>官方直播间开通失败，请稍后再试</source>
        <translation>공식 방을 열지 못했습니다. 잠시 후 다시 시도해 주세요</translation>
    </message>
    <message>
        <source>直播间不存在或已经到期</source>
        <translation>방이 없거나 기간이 만료되었습니다</translation>
    </message>
    <message>
        <source>关闭（只在同一 Wi-Fi 下观看）</source>
        <translation>끄기(같은 Wi-Fi에서만 시청)</translation>
    </message>
    <message>
        <source>官方字幕直播间（固定地址）</source>
        <translation>공식 자막 방(고정 주소)</translation>
    </message>
    <message>
        <source>自有域名（自己的 Cloudflare 隧道，固定地址）</source>
        <translation>자체 도메인(자신의 Cloudflare 터널, 고정 주소)</translation>
    </message>
    <message>
        <source>找不到 cloudflared。请从 Cloudflare 下载 Linux 版 cloudflared（.deb 或单个程序），放到 /usr/local/bin 或 PATH 里的目录</source>
        <translation>cloudflared를 찾을 수 없습니다. Cloudflare에서 Linux용 cloudflared(.deb 또는 단일 프로그램)를 내려받아 /usr/local/bin 또는 PATH의 폴더에 넣어 주세요</translation>
    </message>
    <message>
        <source>登录账户后自动开通</source>
        <translation>계정에 로그인하면 자동으로 열립니다</translation>
    </message>
    <message>
        <source>请填写隧道令牌和公网域名</source>
        <translation>터널 토큰과 공개 도메인을 입력해 주세요</translation>
    </message>
    <message>
        <source>隧道令牌无效</source>
        <translation>터널 토큰이 유효하지 않습니다</translation>
    </message>
    <message>
        <source>连接中断，%1 秒后自动重连（第 %2 次）</source>
        <translation>연결이 끊겼습니다. %1초 후 자동으로 다시 연결합니다(%2번째)</translation>
    </message>
    <message>
        <source>未开启</source>
        <translation>꺼짐</translation>
    </message>
    <message>
        <source>正在连接 Cloudflare…</source>
        <translation>Cloudflare에 연결 중…</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>연결됨</translation>
    </message>
    <message>
        <source>连接失败：%1</source>
        <translation>연결 실패: %1</translation>
    </message>
    <message>
        <source>地址不对</source>
        <translation>주소가 올바르지 않습니다</translation>
    </message>
    <message>
        <source>公网可以打开（%1 ms）</source>
        <translation>인터넷에서 열 수 있습니다(%1 ms)</translation>
    </message>
    <message>
        <source>域名能解析，但隧道没有连到这台电脑（%1）。检查令牌、这台电脑的网络，或 Cloudflare 里的服务地址是否是 http://localhost:端口</source>
        <translation>도메인은 확인되지만 터널이 이 컴퓨터에 연결되지 않았습니다(%1). 토큰, 이 컴퓨터의 네트워크, 또는 Cloudflare의 서비스 주소가 http://localhost:포트인지 확인해 주세요</translation>
    </message>
    <message>
        <source>公网返回 %1</source>
        <translation>공개 주소가 %1을(를) 반환했습니다</translation>
    </message>
    <message>
        <source>打不开：%1</source>
        <translation>열 수 없음: %1</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>연결 실패</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1분</translation>
    </message>
    <message>
        <source>%1 小时</source>
        <translation>%1시간</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>사용자 지정</translation>
    </message>
    <message>
        <source>连不上云端节点，暂时只用离线结果</source>
        <translation>클라우드 서버에 연결할 수 없어 당분간 오프라인 결과만 사용합니다</translation>
    </message>
    <message>
        <source>网络不佳，暂时只用离线结果，1 分钟后自动重试</source>
        <translation>네트워크가 불안정하여 당분간 오프라인 결과만 사용하며 1분 후 자동으로 다시 시도합니다</translation>
    </message>
    <message>
        <source>离线模式</source>
        <translation>오프라인 모드</translation>
    </message>
    <message>
        <source>登录云端账户后即可使用在线模式</source>
        <translation>온라인 모드를 사용하려면 클라우드 계정에 로그인하세요</translation>
    </message>
    <message>
        <source>还没有配置云端节点</source>
        <translation>아직 클라우드 서버가 설정되지 않았습니다</translation>
    </message>
    <message>
        <source>正在连接云端…</source>
        <translation>클라우드에 연결하는 중…</translation>
    </message>
    <message>
        <source>在线时长已用完，已改用离线结果</source>
        <translation>온라인 시간을 모두 사용하여 오프라인 결과로 전환했습니다</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>온라인</translation>
    </message>
    <message>
        <source>剩余 %1</source>
        <translation>남은 시간 %1</translation>
    </message>
    <message>
        <source>说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」</source>
        <translation>말하는 언어 「%1」의 음성 데이터를 아직 다운로드하지 않았습니다: 설정 › 인식 › 말하는 언어 옆의 「다운로드」를 누르세요</translation>
    </message>
    <message>
        <source>识别</source>
        <translation>인식</translation>
    </message>
    <message>
        <source>翻译</source>
        <translation>번역</translation>
    </message>
    <message>
        <source>术语与插件</source>
        <translation>용어 및 플러그인</translation>
    </message>
    <message>
        <source>屏幕与模板</source>
        <translation>화면 및 템플릿</translation>
    </message>
    <message>
        <source>样式</source>
        <translation>스타일</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>출력</translation>
    </message>
    <message>
        <source>账户</source>
        <translation>계정</translation>
    </message>
    <message>
        <source>%1 设置</source>
        <translation>%1 설정</translation>
    </message>
    <message>
        <source>最多同时翻译 %1 种语言，请先关掉不用的语言</source>
        <translation>동시에 최대 %1개 언어까지 번역할 수 있습니다. 사용하지 않는 언어를 먼저 끄세요</translation>
    </message>
    <message>
        <source>观众请求了%1，语言包已下载，已自动开启</source>
        <translation>시청자가 %1을(를) 요청했습니다. 언어 팩이 다운로드되어 있어 자동으로 켰습니다</translation>
    </message>
    <message>
        <source>屏幕 %1</source>
        <translation>화면 %1</translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>내보내기 실패: %1</translation>
    </message>
    <message>
        <source>不是有效的模板文件：%1</source>
        <translation>유효한 템플릿 파일이 아닙니다: %1</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>파일이 너무 큽니다</translation>
    </message>
    <message>
        <source>模板文件</source>
        <translation>템플릿 파일</translation>
    </message>
    <message>
        <source>登录账户后自动开通（设置 › 账户）</source>
        <translation>계정에 로그인하면 자동으로 개통됩니다(설정 › 계정)</translation>
    </message>
    <message>
        <source>正在连接官方直播间…</source>
        <translation>공식 방에 연결하는 중…</translation>
    </message>
    <message>
        <source>官方直播间开通失败：%1</source>
        <translation>공식 방을 개통하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>提前打印固定二维码需要固定的公网地址：在高级设置里填好自己的域名</source>
        <translation>고정 QR 코드를 미리 인쇄하려면 고정 공개 주소가 필요합니다. 고급 설정에서 자체 도메인을 입력하세요</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>라이트</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>다크</translation>
    </message>
    <message>
        <source>界面语言 · Language</source>
        <translation>인터페이스 언어 · Language</translation>
    </message>
    <message>
        <source>外观：跟随系统 / 浅色 / 深色</source>
        <translation>모양: 시스템 설정 / 라이트 / 다크</translation>
    </message>
    <message>
        <source>了解产品</source>
        <translation>제품 알아보기</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>검정</translation>
    </message>
    <message>
        <source>绿幕</source>
        <translation>그린 스크린</translation>
    </message>
    <message>
        <source>蓝幕</source>
        <translation>블루 스크린</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>투명</translation>
    </message>
    <message>
        <source>不清屏（保留最后一句）</source>
        <translation>지우지 않음 (마지막 문장 유지)</translation>
    </message>
    <message>
        <source>10 秒</source>
        <translation>10초</translation>
    </message>
    <message>
        <source>15 秒</source>
        <translation>15초</translation>
    </message>
    <message>
        <source>30 秒</source>
        <translation>30초</translation>
    </message>
    <message>
        <source>60 秒</source>
        <translation>60초</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>글꼴</translation>
    </message>
    <message>
        <source>系统默认（苹方）</source>
        <translation>시스템 기본값 (Noto Sans CJK)</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>글자 크기</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>굵게</translation>
    </message>
    <message>
        <source>原文字号</source>
        <translation>원문 글자 크기</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>색상</translation>
    </message>
    <message>
        <source>译文颜色</source>
        <translation>번역문 색상</translation>
    </message>
    <message>
        <source>原文颜色</source>
        <translation>원문 색상</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>배경 색상</translation>
    </message>
    <message>
        <source>背景预设</source>
        <translation>배경 프리셋</translation>
    </message>
    <message>
        <source>文字描边</source>
        <translation>글자 테두리</translation>
    </message>
    <message>
        <source>描边颜色</source>
        <translation>테두리 색상</translation>
    </message>
    <message>
        <source>默认排版（各屏幕可单独覆盖）</source>
        <translation>기본 레이아웃 (화면별로 변경 가능)</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>가운데</translation>
    </message>
    <message>
        <source>居左</source>
        <translation>왼쪽</translation>
    </message>
    <message>
        <source>水平对齐</source>
        <translation>가로 정렬</translation>
    </message>
    <message>
        <source>顶部</source>
        <translation>위</translation>
    </message>
    <message>
        <source>底部</source>
        <translation>아래</translation>
    </message>
    <message>
        <source>垂直位置</source>
        <translation>세로 위치</translation>
    </message>
    <message>
        <source>同时显示 %1 句</source>
        <translation>한 번에 %1문장 표시</translation>
    </message>
    <message>
        <source>显示语言标记（中 / EN / 日 …）</source>
        <translation>언어 표시 (中 / EN / 日 …)</translation>
    </message>
    <message>
        <source>无语音后清屏</source>
        <translation>무음 후 지우기</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>미리보기</translation>
    </message>
    <message>
        <source>字体和颜色作用于所有输出屏幕和 OBS 页面；对齐、位置、句数可在「屏幕与模板」里按屏幕单独设置。</source>
        <translation>글꼴과 색상은 모든 출력 화면과 OBS 페이지에 적용됩니다. 정렬, 위치, 문장 수는 ‘화면 및 템플릿’에서 화면별로 설정할 수 있습니다.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>全屏到</source>
        <translation>전체 화면 위치</translation>
    </message>
    <message>
        <source>删除这个屏幕</source>
        <translation>이 화면 삭제</translation>
    </message>
    <message>
        <source>显示的语言（从上到下）</source>
        <translation>표시할 언어 (위에서 아래로)</translation>
    </message>
    <message>
        <source>添加语言</source>
        <translation>언어 추가</translation>
    </message>
    <message>
        <source>跟随样式</source>
        <translation>스타일 따르기</translation>
    </message>
    <message>
        <source>对齐</source>
        <translation>정렬</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>%1 句</source>
        <translation>%1문장</translation>
    </message>
    <message>
        <source>句数</source>
        <translation>문장 수</translation>
    </message>
    <message>
        <source>最新一句显示在最上面</source>
        <translation>최신 문장을 맨 위에 표시</translation>
    </message>
    <message>
        <source>上方留空 %1%</source>
        <translation>위 여백 %1%</translation>
    </message>
    <message>
        <source>下方留空 %1%</source>
        <translation>아래 여백 %1%</translation>
    </message>
    <message>
        <source>按屏幕高度的百分比留空，避开投影幕边缘、讲台或摄像机遮挡。内容放不下时会先去掉较早的句子，只剩一句仍放不下就自动缩小字号，保证全部显示在屏幕内；MacBook 刘海区域会自动避开。</source>
        <translation>화면 높이에 대한 비율로 여백을 두어 스크린 가장자리, 연단, 카메라에 가려지지 않게 합니다. 내용이 들어가지 않으면 오래된 문장부터 빼고, 한 문장도 들어가지 않으면 글자 크기를 자동으로 줄여 모두 화면 안에 표시합니다.</translation>
    </message>
    <message>
        <source>复制 OBS 地址</source>
        <translation>OBS 주소 복사</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>창 닫기</translation>
    </message>
    <message>
        <source>打开窗口</source>
        <translation>창 열기</translation>
    </message>
    <message>
        <source>（未在「翻译成」里启用）</source>
        <translation>(‘번역 대상’에서 사용하지 않음)</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>내보내기…</translation>
    </message>
    <message>
        <source>每个输出屏幕是一个独立窗口：可以拖到外接显示器、投影或采集卡输出上全屏显示，也可以在 OBS 里用浏览器源加载它的地址。</source>
        <translation>출력 화면마다 별도의 창입니다. 외부 모니터, 프로젝터, 캡처 카드 출력으로 끌어 전체 화면으로 표시하거나 OBS의 브라우저 소스로 주소를 불러올 수 있습니다.</translation>
    </message>
    <message>
        <source>新增屏幕</source>
        <translation>화면 추가</translation>
    </message>
    <message>
        <source>每种语言各建一个</source>
        <translation>언어마다 하나씩</translation>
    </message>
    <message>
        <source>新建聚合屏幕</source>
        <translation>통합 화면 만들기</translation>
    </message>
    <message>
        <source>全部打开</source>
        <translation>모두 열기</translation>
    </message>
    <message>
        <source>全部关闭</source>
        <translation>모두 닫기</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>템플릿</translation>
    </message>
    <message>
        <source>模板名称，例如：发布会 中→英日</source>
        <translation>템플릿 이름, 예: 발표회 중→영일</translation>
    </message>
    <message>
        <source>保存当前方案</source>
        <translation>현재 구성 저장</translation>
    </message>
    <message>
        <source>导入…</source>
        <translation>가져오기…</translation>
    </message>
    <message>
        <source>模板保存说话语言、翻译语言、样式、全部屏幕和已启用的插件包。导出的 .kttemplate 文件可以发给同事导入。</source>
        <translation>템플릿에는 말하는 언어, 번역 언어, 스타일, 모든 화면, 사용 중인 플러그인 팩이 저장됩니다. 내보낸 .kttemplate 파일은 동료에게 보내 가져오게 할 수 있습니다.</translation>
    </message>
    <message>
        <source>%1 个屏幕</source>
        <translation>화면 %1개</translation>
    </message>
    <message>
        <source>本地字幕服务（OBS 浏览器源 / 观众手机页）</source>
        <translation>로컬 자막 서비스 (OBS 브라우저 소스 / 관객 휴대폰 페이지)</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>사용</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>포트</translation>
    </message>
    <message>
        <source>允许局域网访问（观众扫码、或 OBS 在另一台电脑上时需要）</source>
        <translation>로컬 네트워크 접근 허용 (관객 QR 코드나 다른 컴퓨터의 OBS에 필요)</translation>
    </message>
    <message>
        <source>OBS 页面使用透明背景（推荐，无需抠像）</source>
        <translation>OBS 페이지 배경 투명 (권장, 크로마키 불필요)</translation>
    </message>
    <message>
        <source>服务运行中 · 网页连接 %1</source>
        <translation>실행 중 · 페이지 연결 %1</translation>
    </message>
    <message>
        <source>自有域名</source>
        <translation>자체 도메인</translation>
    </message>
    <message>
        <source>官方字幕直播间</source>
        <translation>공식 자막 방</translation>
    </message>
    <message>
        <source>公网访问（观众不在同一个 Wi-Fi 时）</source>
        <translation>공개 접속 (관객이 같은 Wi-Fi에 없을 때)</translation>
    </message>
    <message>
        <source>开启公网访问</source>
        <translation>공개 접속 켜기</translation>
    </message>
    <message>
        <source>方式</source>
        <translation>방식</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>当前直播间</source>
        <translation>현재 방</translation>
    </message>
    <message>
        <source>在下面的「官方字幕直播间」里新建或选择一个直播间，观众才能从公网打开。</source>
        <translation>아래 ‘공식 자막 방’에서 방을 만들거나 선택해야 관객이 인터넷에서 열 수 있습니다.</translation>
    </message>
    <message>
        <source>公网地址</source>
        <translation>공개 주소</translation>
    </message>
    <message>
        <source>访问口令</source>
        <translation>접속 키</translation>
    </message>
    <message>
        <source>重新生成</source>
        <translation>다시 생성</translation>
    </message>
    <message>
        <source>之前分享出去的公网链接会立即失效</source>
        <translation>이전에 공유한 공개 링크는 즉시 사용할 수 없게 됩니다</translation>
    </message>
    <message>
        <source>观众用手机流量（4G / 5G）或任何 Wi-Fi 扫码都能观看；只传输文字，流量很小。从公网访问必须带访问口令，二维码里已经包含。官方字幕直播间的地址固定，二维码可以提前打印；有效期可以设置，到期后自动删除。使用自己的域名等技术选项在「高级设置…」里。</source>
        <translation>관객은 모바일 데이터(4G / 5G)나 어떤 Wi-Fi에서도 코드를 스캔해 볼 수 있습니다. 텍스트만 전송하므로 데이터 사용량이 적습니다. 인터넷에서 접속하려면 접속 키가 필요하며 QR 코드에 이미 들어 있습니다. 공식 자막 방은 주소가 고정되어 QR 코드를 미리 인쇄할 수 있고, 유효 기간을 설정할 수 있으며 만료되면 자동으로 삭제됩니다. 자체 도메인 사용 등 기술 옵션은 ‘고급 설정…’에 있습니다.</translation>
    </message>
    <message>
        <source>观众扫码观看</source>
        <translation>관객 QR 코드</translation>
    </message>
    <message>
        <source>开启「允许局域网访问」或「公网访问」后，这里会显示观众扫码用的二维码。</source>
        <translation>‘로컬 네트워크 접근 허용’이나 ‘공개 접속’을 켜면 관객용 QR 코드가 여기에 표시됩니다.</translation>
    </message>
    <message>
        <source>页面自动使用手机的系统语言，也可以手动切换、进入全屏字幕模式。</source>
        <translation>페이지는 휴대폰의 시스템 언어를 자동으로 사용하며, 직접 바꾸거나 전체 화면 자막 모드로 볼 수도 있습니다.</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>주소 복사</translation>
    </message>
    <message>
        <source>在浏览器中预览</source>
        <translation>브라우저에서 미리보기</translation>
    </message>
    <message>
        <source>打印二维码…</source>
        <translation>QR 코드 인쇄…</translation>
    </message>
    <message>
        <source>会场 Wi-Fi 备用二维码</source>
        <translation>행사장 Wi-Fi 예비 QR 코드</translation>
    </message>
    <message>
        <source>会场外网中断时，连着会场 Wi-Fi 的观众扫这个码仍可继续观看。建议和主二维码一起印在海报上。</source>
        <translation>행사장의 인터넷이 끊겨도 행사장 Wi-Fi에 연결된 관객은 이 코드로 계속 볼 수 있습니다. 기본 QR 코드와 함께 포스터에 인쇄하는 것을 권장합니다.</translation>
    </message>
    <message>
        <source>公网二维码：同一 Wi-Fi 和不同网络（4G/5G、其他 Wi-Fi）都能打开。</source>
        <translation>공개 QR 코드: 같은 Wi-Fi와 다른 네트워크(4G/5G, 다른 Wi-Fi) 모두에서 열립니다.</translation>
    </message>
    <message>
        <source>局域网二维码：观众需要连接同一个 Wi-Fi。</source>
        <translation>로컬 네트워크 QR 코드: 관객이 같은 Wi-Fi에 연결해야 합니다.</translation>
    </message>
    <message>
        <source>例如：%1</source>
        <translation>예: %1</translation>
    </message>
    <message>
        <source>例如：了解产品</source>
        <translation>예: 제품 알아보기</translation>
    </message>
    <message>
        <source>观众页品牌</source>
        <translation>관객 페이지 브랜드</translation>
    </message>
    <message>
        <source>广告语</source>
        <translation>슬로건</translation>
    </message>
    <message>
        <source>链接文字</source>
        <translation>링크 텍스트</translation>
    </message>
    <message>
        <source>链接网址</source>
        <translation>링크 주소</translation>
    </message>
    <message>
        <source>显示在观众页顶部：左侧是名称和广告语，右侧是产品网站的链接（不显示 Logo）。留空的项使用 branding/brand.json 里的设置（适合打包给客户的固定品牌）。修改后观众刷新页面即可看到。</source>
        <translation>관객 페이지 맨 위에 표시됩니다. 왼쪽에 이름과 슬로건, 오른쪽에 제품 웹사이트 링크가 표시됩니다(로고는 표시하지 않음). 비워 둔 항목은 branding/brand.json의 설정을 사용합니다(고객용으로 고정 브랜드를 패키징할 때 적합). 변경 사항은 관객이 페이지를 새로 고치면 보입니다.</translation>
    </message>
    <message>
        <source>OBS 地址</source>
        <translation>OBS 주소</translation>
    </message>
    <message>
        <source>在浏览器中打开地址目录</source>
        <translation>브라우저에서 주소 목록 열기</translation>
    </message>
    <message>
        <source>OBS「来源」点 +，选择「浏览器」，粘贴地址，宽 1920、高 1080（或 1920×300 的字幕条）。勾选「页面不可见时关闭源」更省电。</source>
        <translation>OBS ‘소스’에서 +를 누르고 ‘브라우저’를 선택한 뒤 주소를 붙여 넣고 너비 1920, 높이 1080(또는 1920×300 자막 바)으로 설정하세요. ‘보이지 않을 때 소스 종료’를 선택하면 전력을 아낄 수 있습니다.</translation>
    </message>
    <message>
        <source>仅 %1</source>
        <translation>%1만</translation>
    </message>
    <message>
        <source>全部语言 + 原文</source>
        <translation>모든 언어 + 원문</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>翻译记录</source>
        <translation>번역 기록</translation>
    </message>
    <message>
        <source>保存翻译记录到文稿（Markdown）</source>
        <translation>번역 기록을 문서에 저장 (Markdown)</translation>
    </message>
    <message>
        <source>保存位置</source>
        <translation>저장 위치</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>선택…</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>同时导出 SRT 字幕文件（原文和每种语言各一个）</source>
        <translation>SRT 자막 파일도 저장 (원문과 언어별로 하나씩)</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>선택</translation>
    </message>
    <message>
        <source>正在写入：%1</source>
        <translation>기록 중: %1</translation>
    </message>
    <message>
        <source>显示器 %1</source>
        <translation>디스플레이 %1</translation>
    </message>
</context>
</TS>
