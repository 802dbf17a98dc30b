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
        <source>%1 后开始</source>
        <translation>%1 후 시작</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1일</translation>
    </message>
    <message>
        <source>6 位验证码</source>
        <translation>6자리 인증 코드</translation>
    </message>
    <message>
        <source>不使用房间</source>
        <translation>방 사용 안 함</translation>
    </message>
    <message>
        <source>不使用直播间</source>
        <translation>방 사용 안 함</translation>
    </message>
    <message>
        <source>不切换</source>
        <translation>전환 안 함</translation>
    </message>
    <message>
        <source>以前印的二维码作废，需要重新打印</source>
        <translation>이전에 인쇄한 QR 코드는 무효가 되어 다시 인쇄해야 합니다</translation>
    </message>
    <message>
        <source>例如：10/30 董事会 · 3F 大会议室</source>
        <translation>예: 10/30 이사회 · 3층 대회의실</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>保存为图片 / PDF…</source>
        <translation>이미지 / PDF로 저장…</translation>
    </message>
    <message>
        <source>保存并连接</source>
        <translation>저장 후 연결</translation>
    </message>
    <message>
        <source>公网域名，例如 live.example.com</source>
        <translation>공개 도메인 이름 (예: live.example.com)</translation>
    </message>
    <message>
        <source>切换时应用模板</source>
        <translation>전환 시 적용할 템플릿</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>만들기</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>删除直播间</source>
        <translation>방 삭제</translation>
    </message>
    <message>
        <source>删除直播间「%1」？</source>
        <translation>방 「%1」을(를) 삭제할까요?</translation>
    </message>
    <message>
        <source>删除账户…</source>
        <translation>계정 삭제…</translation>
    </message>
    <message>
        <source>删除账户和剩余时长</source>
        <translation>계정과 남은 시간 삭제</translation>
    </message>
    <message>
        <source>删除账户？</source>
        <translation>계정을 삭제할까요?</translation>
    </message>
    <message>
        <source>删除这个房间（它的二维码以后不能再用）</source>
        <translation>이 방 삭제 (QR 코드를 더 이상 사용할 수 없음)</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>새로 고침</translation>
    </message>
    <message>
        <source>发送验证码</source>
        <translation>인증 코드 보내기</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>同步在其他 Mac 上新建或修改的直播间</source>
        <translation>다른 컴퓨터에서 만들거나 바꾼 방을 동기화</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>在线时长余额</source>
        <translation>온라인 시간 잔액</translation>
    </message>
    <message>
        <source>地址会立即失效，印出去的二维码不能再用。</source>
        <translation>주소가 즉시 무효가 되어 인쇄한 QR 코드를 더 이상 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>备注（印在海报上，例如日期、地点）</source>
        <translation>메모 (포스터에 인쇄, 예: 날짜·장소)</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>주소 복사</translation>
    </message>
    <message>
        <source>字幕直播房间（提前打印二维码）</source>
        <translation>자막 방 (QR 코드 미리 인쇄)</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>官方字幕直播间</source>
        <translation>공식 자막 방</translation>
    </message>
    <message>
        <source>已到期</source>
        <translation>만료됨</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>시작 시간</translation>
    </message>
    <message>
        <source>当前</source>
        <translation>현재</translation>
    </message>
    <message>
        <source>房间 %1</source>
        <translation>방 %1</translation>
    </message>
    <message>
        <source>房间名称</source>
        <translation>방 이름</translation>
    </message>
    <message>
        <source>打印二维码…</source>
        <translation>QR 코드 인쇄…</translation>
    </message>
    <message>
        <source>换个邮箱</source>
        <translation>다른 이메일 사용</translation>
    </message>
    <message>
        <source>改用正式服务器</source>
        <translation>공식 서버 사용</translation>
    </message>
    <message>
        <source>新建房间</source>
        <translation>새 방</translation>
    </message>
    <message>
        <source>新建直播间…</source>
        <translation>새 방…</translation>
    </message>
    <message>
        <source>方式</source>
        <translation>방식</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>더 보기</translation>
    </message>
    <message>
        <source>有效时长</source>
        <translation>유효 기간</translation>
    </message>
    <message>
        <source>有效期：%1（%2）</source>
        <translation>유효 기간: %1 (%2)</translation>
    </message>
    <message>
        <source>未开始</source>
        <translation>시작 전</translation>
    </message>
    <message>
        <source>正在使用自定义网关：%1</source>
        <translation>사용자 지정 게이트웨이 사용 중: %1</translation>
    </message>
    <message>
        <source>测试公网连接</source>
        <translation>공개 연결 테스트</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>用邮箱登录 / 注册</source>
        <translation>이메일로 로그인 / 가입</translation>
    </message>
    <message>
        <source>用邮箱验证码登录；这个邮箱还没有账户时会自动注册。</source>
        <translation>이메일 인증 코드로 로그인합니다. 계정이 없는 주소는 자동으로 가입됩니다.</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>登录成功。</source>
        <translation>로그인했습니다.</translation>
    </message>
    <message>
        <source>直播间在 设置 › 输出 › 官方字幕直播间 里新建、设置有效期、打印二维码。</source>
        <translation>방은 설정 › 출력 › 공식 자막 방에서 만들고 유효 기간을 정하고 QR 코드를 인쇄합니다.</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>종료 시간</translation>
    </message>
    <message>
        <source>编辑 / 延长…</source>
        <translation>편집 / 연장…</translation>
    </message>
    <message>
        <source>网关地址（本机测试或企业私有部署）</source>
        <translation>게이트웨이 주소 (로컬 테스트 또는 기업 전용 배포)</translation>
    </message>
    <message>
        <source>自定义：%1 小时</source>
        <translation>사용자 지정: %1시간</translation>
    </message>
    <message>
        <source>自有域名（Cloudflare 命名隧道）</source>
        <translation>자체 도메인 (Cloudflare 이름 있는 터널)</translation>
    </message>
    <message>
        <source>要提前打印固定二维码，先在「高级设置」里填好自己的域名和隧道令牌。</source>
        <translation>고정 QR 코드를 미리 인쇄하려면 먼저 「고급 설정」에서 자체 도메인과 터널 토큰을 입력하세요.</translation>
    </message>
    <message>
        <source>观众口令换成这个房间的；其他房间印出去的二维码暂时连不进来</source>
        <translation>관객 키를 이 방의 것으로 바꿉니다. 다른 방의 QR 코드는 당분간 들어올 수 없습니다</translation>
    </message>
    <message>
        <source>观众口令换成这个直播间的；其他直播间的二维码暂时看不到字幕</source>
        <translation>관객 키를 이 방의 것으로 바꿉니다. 다른 방의 QR 코드로는 당분간 자막이 보이지 않습니다</translation>
    </message>
    <message>
        <source>设为当前</source>
        <translation>현재로 설정</translation>
    </message>
    <message>
        <source>账户和剩余的在线时长会一起删除，无法恢复。</source>
        <translation>계정과 남은 온라인 시간이 함께 삭제되며 복구할 수 없습니다.</translation>
    </message>
    <message>
        <source>账户已删除。</source>
        <translation>계정을 삭제했습니다.</translation>
    </message>
    <message>
        <source>输入邮件里的 6 位验证码</source>
        <translation>이메일의 6자리 인증 코드를 입력하세요</translation>
    </message>
    <message>
        <source>还剩 %1</source>
        <translation>%1 남음</translation>
    </message>
    <message>
        <source>还没有直播间。新建一个直播间就会得到固定的观众地址，二维码可以提前打印。</source>
        <translation>아직 방이 없습니다. 새 방을 만들면 고정 관객 주소가 생기고 QR 코드를 미리 인쇄할 수 있습니다.</translation>
    </message>
    <message>
        <source>这个版本还没有配置账号服务（branding/brand.json 的 cloudRegions 或 accountURL）。</source>
        <translation>이 빌드에는 계정 서비스가 설정되어 있지 않습니다 (branding/brand.json의 cloudRegions 또는 accountURL).</translation>
    </message>
    <message>
        <source>退出登录</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>이메일</translation>
    </message>
    <message>
        <source>邮箱地址</source>
        <translation>이메일 주소</translation>
    </message>
    <message>
        <source>重新发送</source>
        <translation>다시 보내기</translation>
    </message>
    <message>
        <source>重新生成口令</source>
        <translation>키 다시 만들기</translation>
    </message>
    <message>
        <source>隧道令牌（Cloudflare 控制台 › Tunnels 里复制）</source>
        <translation>터널 토큰 (Cloudflare 콘솔 › Tunnels에서 복사)</translation>
    </message>
    <message>
        <source>验证码已发到 %1</source>
        <translation>인증 코드를 %1(으)로 보냈습니다</translation>
    </message>
    <message>
        <source>验证码已发到 %1，10 分钟内有效。没收到请看看垃圾邮件。</source>
        <translation>인증 코드를 %1(으)로 보냈습니다. 10분 동안 유효합니다. 받지 못했다면 스팸 메일함을 확인하세요.</translation>
    </message>
    <message>
        <source>高级设置…</source>
        <translation>고급 설정…</translation>
    </message>
    <message>
        <source>每个直播间有固定的地址和口令，二维码可以提前几天打印。到了结束时间地址自动删除，印出去的二维码随之失效，可以随时延长。同一时间只有「当前」直播间能看到字幕。开场前：① 设为当前 ② 点「测试公网连接」③ 用手机关掉 Wi-Fi、用 4G/5G 扫码确认能打开。</source>
        <translation>각 방에는 고정 주소와 키가 있어 QR 코드를 며칠 전에 인쇄할 수 있습니다. 종료 시간이 되면 주소가 자동으로 삭제되고 인쇄한 QR 코드도 무효가 되며, 언제든 연장할 수 있습니다. 「현재」 방에서만 자막이 보입니다. 시작 전: ① 현재로 설정 ② 「공개 연결 테스트」 누르기 ③ 휴대폰의 Wi-Fi를 끄고 4G/5G로 코드를 스캔해 열리는지 확인.</translation>
    </message>
    <message>
        <source>到了结束时间，这个直播间的地址会自动删除，印出去的二维码随之失效；结束前可以随时回来延长。提前打印海报时，把开始时间设成活动当天、时长留出余量即可（开始前也能扫码测试）。</source>
        <translation>종료 시간이 되면 이 방의 주소가 자동으로 삭제되고 인쇄한 QR 코드도 무효가 됩니다. 종료 전에는 언제든 돌아와 연장할 수 있습니다. 포스터를 미리 인쇄할 때는 시작 시간을 행사 당일로 하고 기간에 여유를 두면 됩니다 (시작 전에도 코드를 스캔해 테스트할 수 있습니다).</translation>
    </message>
    <message>
        <source>开场前：① 选好当前房间 ② 点「测试公网连接」③ 用手机关掉 Wi-Fi、用 4G/5G 扫海报上的码确认能打开。网络中断时会自动重连，二维码地址不变。</source>
        <translation>시작 전: ① 현재 방 선택 ② 「공개 연결 테스트」 누르기 ③ 휴대폰의 Wi-Fi를 끄고 4G/5G로 포스터의 코드를 스캔해 열리는지 확인. 네트워크가 끊겨도 자동으로 다시 연결되며 QR 코드 주소는 그대로입니다.</translation>
    </message>
    <message>
        <source>官方字幕直播间无需任何设置，在「输出」里新建并管理有效期；自有域名通过你自己在 Cloudflare 上的域名和隧道发布，适合公司要求使用自己域名的场合。</source>
        <translation>공식 자막 방은 설정이 필요 없으며 「출력」에서 만들고 유효 기간을 관리합니다. 자체 도메인 방식은 Cloudflare에 있는 자신의 도메인과 터널로 공개하며, 회사가 자체 도메인을 요구하는 경우 등에 알맞습니다.</translation>
    </message>
    <message>
        <source>在 Cloudflare 控制台 › Zero Trust › Networks › Tunnels 新建一个 Cloudflared 类型的隧道并复制令牌；把它的 Public Hostname 设为你的域名，服务填 http://localhost:%1。</source>
        <translation>Cloudflare 콘솔 › Zero Trust › Networks › Tunnels에서 Cloudflared 유형의 터널을 만들고 토큰을 복사한 뒤, Public Hostname을 자신의 도메인으로, 서비스를 http://localhost:%1로 설정합니다.</translation>
    </message>
</context>
</TS>
