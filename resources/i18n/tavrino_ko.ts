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
        <source>离线翻译语言包（%1）在这个版本没有经过验证的下载地址，这个方向不会显示译文</source>
        <translation>오프라인 번역 언어 팩(%1)은 이 버전에 검증된 다운로드 주소가 없습니다. 이 방향의 번역은 표시되지 않습니다</translation>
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
        <source>正在加载术语表，句子稍后显示…</source>
        <translation>용어집을 불러오는 중입니다. 문장이 곧 표시됩니다…</translation>
    </message>
    <message>
        <source>● 正在启动…</source>
        <translation>● 시작하는 중…</translation>
    </message>
    <message>
        <source>未能开始：识别模型缺失</source>
        <translation>시작하지 못했습니다: 인식 모델이 없습니다</translation>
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
        <source>磁盘已满，记录暂停写入，腾出空间后自动继续：%1</source>
        <translation>디스크가 가득 차서 기록을 일시 중지했습니다. 공간이 생기면 자동으로 계속합니다: %1</translation>
    </message>
    <message>
        <source>部分字幕未能写入，已丢失：%1</source>
        <translation>일부 자막을 기록하지 못해 유실되었습니다: %1</translation>
    </message>
    <message>
        <source>记录已恢复写入：%1</source>
        <translation>기록 쓰기를 다시 시작했습니다: %1</translation>
    </message>
    <message>
        <source>记录已恢复写入：%1；部分内容未能写入，已丢失：%2</source>
        <translation>기록 쓰기를 다시 시작했습니다: %1. 일부 내용을 기록하지 못해 유실되었습니다: %2</translation>
    </message>
    <message>
        <source>记录文件已被删除，已在文件夹中重新开始写入：%1</source>
        <translation>기록 파일이 삭제되어 폴더에서 새로 기록을 시작했습니다: %1</translation>
    </message>
    <message>
        <source>无法写入记录文件夹，记录暂停写入，可以写入后自动继续：%1</source>
        <translation>기록 폴더에 쓸 수 없어 기록을 일시 중지했습니다. 쓸 수 있게 되면 자동으로 계속합니다: %1</translation>
    </message>
    <message>
        <source>记录文件夹已被移动，本次记录现分两处写入：%1 和 %2</source>
        <translation>기록 폴더가 이동되어 이번 기록은 두 폴더에 나뉘어 기록됩니다: %1, %2</translation>
    </message>
    <message>
        <source>记录文件已被其他程序修改并保存，之后的记录接着写在保存后的文件末尾：%1</source>
        <translation>다른 프로그램이 기록 파일을 수정해 저장했습니다. 이후 기록은 저장된 파일의 끝에 이어서 씁니다: %1</translation>
    </message>
    <message>
        <source>（此处有 %1 句未能写入记录）</source>
        <translation>(여기서 %1개 문장을 기록에 쓰지 못했습니다)</translation>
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
        <source>选的是「%1」，声音服务器实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或在桌面的声音设置里把输入改成「%1」</source>
        <translation>“%1”을(를) 선택했지만 사운드 서버는 “%2”을(를) 사용하고 있습니다. 설정 › 인식 › 음성 향상을 끄거나 데스크톱의 사운드 설정에서 입력을 “%1”(으)로 바꾸세요</translation>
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
        <source>重新打开应用后生效。正在识别时会先停止。</source>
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
        <source>磁盘已满，无法保存下载的文件：%1</source>
        <translation>디스크가 가득 차서 다운로드한 파일을 저장할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>无法保存下载的文件（%1）：%2</source>
        <translation>다운로드한 파일을 저장할 수 없습니다(%1): %2</translation>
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
        <source>翻译语言包无法使用：%1</source>
        <translation>번역 언어 팩을 사용할 수 없습니다: %1</translation>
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
        <source>插件包格式版本 %1 过新，请升级应用</source>
        <translation>팩 형식 버전 %1이(가) 너무 새롭습니다. 앱을 업데이트하세요</translation>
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
        <source>最多同时翻译 %1 种语言，请先关掉不用的语言</source>
        <translation>동시에 최대 %1개 언어까지 번역할 수 있습니다. 사용하지 않는 언어를 먼저 끄세요</translation>
    </message>
    <message>
        <source>观众请求了%1，语言包已下载，已自动开启</source>
        <translation>시청자가 %1을(를) 요청했습니다. 언어 팩이 다운로드되어 있어 자동으로 켰습니다</translation>
    </message>
    <message>
        <source>%1 · %2 人请求</source>
        <translation>%1 · %2명 요청</translation>
    </message>
    <message>
        <source>例如：会议将在 5 分钟后继续</source>
        <translation>예: 회의는 5분 후에 다시 시작합니다</translation>
    </message>
    <message>
        <source>保存修改并重新翻译</source>
        <translation>수정 저장 후 다시 번역</translation>
    </message>
    <message>
        <source>保存并重新翻译</source>
        <translation>저장 후 다시 번역</translation>
    </message>
    <message>
        <source>修改后的原文</source>
        <translation>수정한 원문</translation>
    </message>
    <message>
        <source>修改最新一句</source>
        <translation>최신 문장 수정</translation>
    </message>
    <message>
        <source>修改这句并重新翻译</source>
        <translation>이 문장을 수정하고 다시 번역</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>모두 선택</translation>
    </message>
    <message>
        <source>全部关闭</source>
        <translation>모두 닫기</translation>
    </message>
    <message>
        <source>全部快捷键</source>
        <translation>모든 단축키</translation>
    </message>
    <message>
        <source>全部打开</source>
        <translation>모두 열기</translation>
    </message>
    <message>
        <source>全部替换（%1 处）</source>
        <translation>모두 바꾸기(%1곳)</translation>
    </message>
    <message>
        <source>公网二维码，任何网络都能打开。</source>
        <translation>공개 QR 코드: 어느 네트워크에서나 열 수 있습니다.</translation>
    </message>
    <message>
        <source>冻结</source>
        <translation>정지</translation>
    </message>
    <message>
        <source>冻结 / 解冻画面</source>
        <translation>화면 정지 / 해제</translation>
    </message>
    <message>
        <source>冻结画面</source>
        <translation>화면 정지</translation>
    </message>
    <message>
        <source>切换模板</source>
        <translation>템플릿 전환</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>去下载</source>
        <translation>다운로드하기</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>取消修改</source>
        <translation>수정 취소</translation>
    </message>
    <message>
        <source>可能写错的术语：点一下替换；下面的常用术语点一下插入</source>
        <translation>잘못 인식됐을 수 있는 용어: 클릭하면 바꿉니다. 아래 자주 쓰는 용어는 클릭하면 삽입됩니다</translation>
    </message>
    <message>
        <source>同一 Wi-Fi 下用手机相机扫码。</source>
        <translation>같은 Wi-Fi에서 휴대폰 카메라로 스캔하세요.</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>주소 복사</translation>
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
        <source>已修改并重新翻译</source>
        <translation>수정하고 다시 번역했습니다</translation>
    </message>
    <message>
        <source>已修改，并加入识别纠错：「%1」→「%2」</source>
        <translation>수정했으며 인식 교정에 추가했습니다: “%1” → “%2”</translation>
    </message>
    <message>
        <source>已修正 %1 句</source>
        <translation>%1문장 교정됨</translation>
    </message>
    <message>
        <source>常用术语：点一下插入到光标处（选中文字时替换选中的部分）</source>
        <translation>자주 쓰는 용어: 클릭하면 커서 위치에 삽입합니다(텍스트를 선택하면 선택 부분을 바꿉니다)</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>应用模板</source>
        <translation>템플릿 적용</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>켜기</translation>
    </message>
    <message>
        <source>开启局域网访问</source>
        <translation>로컬 네트워크 접근 허용</translation>
    </message>
    <message>
        <source>开始 / 暂停（不在输入框里时）</source>
        <translation>시작 / 일시 정지(입력란 밖에서)</translation>
    </message>
    <message>
        <source>开始识别</source>
        <translation>인식 시작</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>복원</translation>
    </message>
    <message>
        <source>恢复显示</source>
        <translation>표시 복원</translation>
    </message>
    <message>
        <source>所有输出正在黑屏</source>
        <translation>모든 출력이 블랙아웃 중입니다</translation>
    </message>
    <message>
        <source>打印二维码…</source>
        <translation>QR 코드 인쇄…</translation>
    </message>
    <message>
        <source>打开地址目录（OBS / 观众页）</source>
        <translation>주소 목록 열기(OBS / 시청자 페이지)</translation>
    </message>
    <message>
        <source>打开记录文件夹</source>
        <translation>기록 폴더 열기</translation>
    </message>
    <message>
        <source>插入通知</source>
        <translation>공지 삽입</translation>
    </message>
    <message>
        <source>撤下</source>
        <translation>내리기</translation>
    </message>
    <message>
        <source>撤下通知</source>
        <translation>공지 내리기</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>改字时：替换提示的错字，或在光标处插入常用术语</source>
        <translation>수정 중: 제안된 오자를 바꾸거나 커서 위치에 자주 쓰는 용어를 삽입</translation>
    </message>
    <message>
        <source>改最新一句</source>
        <translation>최신 문장 수정</translation>
    </message>
    <message>
        <source>显示到所有屏幕</source>
        <translation>모든 화면에 표시</translation>
    </message>
    <message>
        <source>显示通知</source>
        <translation>공지 표시</translation>
    </message>
    <message>
        <source>暂停识别</source>
        <translation>인식 일시 정지</translation>
    </message>
    <message>
        <source>暂停（没人在看）</source>
        <translation>일시 정지(시청자 없음)</translation>
    </message>
    <message>
        <source>最近字幕（识别错了可以直接改）</source>
        <translation>최근 자막(잘못 인식된 부분은 바로 고칠 수 있음)</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>템플릿</translation>
    </message>
    <message>
        <source>正在显示：</source>
        <translation>표시 중: </translation>
    </message>
    <message>
        <source>正在翻译</source>
        <translation>번역 중</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>화면 지우기</translation>
    </message>
    <message>
        <source>现场控制台</source>
        <translation>라이브 제어판</translation>
    </message>
    <message>
        <source>现场控制台…</source>
        <translation>라이브 제어판…</translation>
    </message>
    <message>
        <source>电平</source>
        <translation>레벨</translation>
    </message>
    <message>
        <source>画面</source>
        <translation>화면</translation>
    </message>
    <message>
        <source>画面已冻结，识别和记录照常进行</source>
        <translation>화면이 정지되었습니다. 인식과 기록은 계속됩니다</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>网页 %1</source>
        <translation>웹 %1</translation>
    </message>
    <message>
        <source>翻译成</source>
        <translation>번역 언어</translation>
    </message>
    <message>
        <source>观众与语言</source>
        <translation>시청자와 언어</translation>
    </message>
    <message>
        <source>观众在看</source>
        <translation>시청 중</translation>
    </message>
    <message>
        <source>观众扫码</source>
        <translation>시청자 QR 코드</translation>
    </message>
    <message>
        <source>解冻</source>
        <translation>정지 해제</translation>
    </message>
    <message>
        <source>解除冻结</source>
        <translation>화면 정지 해제</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>설정…</translation>
    </message>
    <message>
        <source>识别 %1 ms</source>
        <translation>인식 %1 ms</translation>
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
        <source>%1的语音数据还没有下载，下载一次以后不用联网也能识别。</source>
        <translation>%1 음성 데이터가 아직 다운로드되지 않았습니다. 한 번 다운로드하면 네트워크 없이 인식할 수 있습니다.</translation>
    </message>
    <message>
        <source>%1（%2 声道）</source>
        <translation>%1 (%2채널)</translation>
    </message>
    <message>
        <source>%1（单声道）</source>
        <translation>%1 (모노)</translation>
    </message>
    <message>
        <source>4 秒</source>
        <translation>4초</translation>
    </message>
    <message>
        <source>5 秒（推荐）</source>
        <translation>5초 (권장)</translation>
    </message>
    <message>
        <source>6 秒</source>
        <translation>6초</translation>
    </message>
    <message>
        <source>8 秒</source>
        <translation>8초</translation>
    </message>
    <message>
        <source>私人术语</source>
        <translation>개인 용어</translation>
    </message>
    <message>
        <source>添加术语</source>
        <translation>용어 추가</translation>
    </message>
    <message>
        <source>粘贴导入…</source>
        <translation>붙여넣어 가져오기…</translation>
    </message>
    <message>
        <source>从文件导入…</source>
        <translation>파일에서 가져오기…</translation>
    </message>
    <message>
        <source>下载 CSV 模板…</source>
        <translation>CSV 템플릿 다운로드…</translation>
    </message>
    <message>
        <source>按模板在 Excel / LibreOffice Calc 里填好术语，保存为 CSV 后用「从文件导入」</source>
        <translation>템플릿에 맞춰 Excel / LibreOffice Calc에서 용어를 채우고 CSV로 저장한 뒤 「파일에서 가져오기」를 사용하세요</translation>
    </message>
    <message>
        <source>导出 CSV…</source>
        <translation>CSV 내보내기…</translation>
    </message>
    <message>
        <source>中文识别时，读音相同或相近的错字会自动改成术语（例如「到车入库」→「倒车入库」）。填了译法的语言，翻译时固定用这个译法；繁体留空时由简体自动转换。</source>
        <translation>중국어 인식 시 발음이 같거나 비슷한 오자는 자동으로 용어로 고쳐집니다(예: 「到车入库」→「倒车入库」). 번역어를 입력한 언어는 번역할 때 항상 그 번역어를 씁니다. 번체가 비어 있으면 간체에서 자동 변환합니다.</translation>
    </message>
    <message>
        <source>识别纠错</source>
        <translation>인식 교정</translation>
    </message>
    <message>
        <source>添加纠错</source>
        <translation>교정 추가</translation>
    </message>
    <message>
        <source>读音自动纠正管不到的错误写在这里，例如英文品牌名被听成中文。纠错先于翻译执行。</source>
        <translation>발음 자동 교정으로 잡히지 않는 오류를 여기에 적습니다. 예를 들어 영어 브랜드명이 중국어로 인식되는 경우입니다. 교정은 번역보다 먼저 실행됩니다.</translation>
    </message>
    <message>
        <source>术语表模板.csv</source>
        <translation>용어집 템플릿.csv</translation>
    </message>
    <message>
        <source>术语表.csv</source>
        <translation>용어집.csv</translation>
    </message>
    <message>
        <source>术语表 (*.csv *.tsv *.txt)</source>
        <translation>용어집 (*.csv *.tsv *.txt)</translation>
    </message>
    <message>
        <source>无法读取文件「%1」：%2</source>
        <translation>파일 「%1」을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>无法读取文件（需要 UTF-8 编码）</source>
        <translation>파일을 읽을 수 없습니다(UTF-8 인코딩 필요)</translation>
    </message>
    <message>
        <source>导入完成：新增 %1 条，更新 %2 条</source>
        <translation>가져오기 완료: %1개 추가, %2개 업데이트</translation>
    </message>
    <message>
        <source>术语包 (*.ktpack *.json)</source>
        <translation>용어 팩 (*.ktpack *.json)</translation>
    </message>
    <message>
        <source>已安装并启用：%1</source>
        <translation>설치 및 사용 설정됨: %1</translation>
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
        <source>识别成</source>
        <translation>인식 결과</translation>
    </message>
    <message>
        <source>改为</source>
        <translation>바꿀 내용</translation>
    </message>
    <message>
        <source>行业术语包</source>
        <translation>업종별 용어 팩</translation>
    </message>
    <message>
        <source>还没有安装插件包</source>
        <translation>아직 설치된 팩이 없습니다</translation>
    </message>
    <message>
        <source>从文件导入插件包…</source>
        <translation>파일에서 팩 가져오기…</translation>
    </message>
    <message>
        <source>刷新在线目录</source>
        <translation>온라인 목록 새로 고침</translation>
    </message>
    <message>
        <source>官方术语包按行业和场景整理（商务洽谈、展会接待、合同与贸易、IT、工程等），包含固定译法和识别纠错；私人术语优先于术语包。示例见官网的术语包页面。</source>
        <translation>공식 용어 팩은 업종과 상황별로 정리되어 있습니다(비즈니스 협상, 전시회 응대, 계약과 무역, IT, 엔지니어링 등). 고정 번역어와 인식 교정을 담고 있으며, 개인 용어가 용어 팩보다 우선합니다. 예시는 공식 웹사이트의 용어 팩 페이지를 참고하세요.</translation>
    </message>
    <message>
        <source>%1  v%2</source>
        <translation>%1  v%2</translation>
    </message>
    <message>
        <source>应用预设方案</source>
        <translation>프리셋 적용</translation>
    </message>
    <message>
        <source>%1 · %2 条术语 · %3</source>
        <translation>%1 · 용어 %2개 · %3</translation>
    </message>
    <message>
        <source>已安装</source>
        <translation>설치됨</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>中</source>
        <translation>중간</translation>
    </message>
    <message>
        <source>亚洲其他语言</source>
        <translation>기타 아시아 언어</translation>
    </message>
    <message>
        <source>人声增强（降噪、自动增益，适合嘈杂会场或远距离麦克风）</source>
        <translation>음성 향상 (소음 제거·자동 게인, 시끄러운 장소나 먼 마이크에 적합)</translation>
    </message>
    <message>
        <source>会议中发言语言固定时，建议选定语言，避免短句或专有名词被误判成其他语言。中文、粤语、英语、日语、韩语内置；其他语言下载一次语音数据后在本机识别（不用联网）；标有「云端识别」的语言需要在线模式，并在 设置 › 翻译 里开启云端识别。</source>
        <translation>회의 언어가 정해져 있으면 짧은 문장이나 고유명사가 다른 언어로 오인되지 않도록 언어를 선택하세요. 중국어·광둥어·영어·일본어·한국어는 내장되어 있고, 다른 언어는 음성 데이터를 한 번 다운로드하면 이 컴퓨터에서 인식합니다(네트워크 불필요). "클라우드 인식"이 표시된 언어는 온라인 모드에서 설정 › 번역의 클라우드 인식을 켜야 합니다.</translation>
    </message>
    <message>
        <source>低</source>
        <translation>낮음</translation>
    </message>
    <message>
        <source>使用中保持屏幕常亮（识别中或有输出屏幕打开时，不熄屏、不睡眠）</source>
        <translation>사용 중 화면 켜짐 유지 (인식 중이거나 출력 화면이 열려 있는 동안 화면 꺼짐·절전 안 함)</translation>
    </message>
    <message>
        <source>例如只勾选中文和 English：中英混着说、很短的句子不会被误判成日语或韩语。</source>
        <translation>예: 중국어와 English만 선택하면 중영 혼용이나 아주 짧은 문장이 일본어나 한국어로 오인되지 않습니다.</translation>
    </message>
    <message>
        <source>全部声道混合</source>
        <translation>모든 채널 믹스</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>끔</translation>
    </message>
    <message>
        <source>其他语言的语音数据（离线识别）</source>
        <translation>다른 언어 음성 데이터 (오프라인 인식)</translation>
    </message>
    <message>
        <source>内置的中文、粤语、英语、日语、韩语不用下载。下载这里的语音数据后，在下面「说话语言」里就能选泰语、越南语、西班牙语、法语等，在本机离线识别，不用联网。每台电脑要各自下载一次。</source>
        <translation>내장된 중국어·광둥어·영어·일본어·한국어는 다운로드가 필요 없습니다. 여기서 음성 데이터를 다운로드하면 아래 "말하는 언어"에서 태국어·베트남어·스페인어·프랑스어 등을 선택해 이 컴퓨터에서 네트워크 없이 오프라인으로 인식할 수 있습니다. 컴퓨터마다 한 번씩 다운로드해야 합니다.</translation>
    </message>
    <message>
        <source>删除这一路</source>
        <translation>이 입력 삭제</translation>
    </message>
    <message>
        <source>刷新设备</source>
        <translation>장치 새로 고침</translation>
    </message>
    <message>
        <source>口语净化（去掉「嗯、呃、um」等语气词和口吃重复，译文更准确）</source>
        <translation>구어 정리 ("음", "어", "um" 같은 군말과 반복을 없애 번역을 더 정확하게)</translation>
    </message>
    <message>
        <source>可能出现的语言（不勾选 = 不限）</source>
        <translation>나올 수 있는 언어 (선택 없음 = 제한 없음)</translation>
    </message>
    <message>
        <source>在任务栏显示图标</source>
        <translation>작업 표시줄에 아이콘 표시</translation>
    </message>
    <message>
        <source>声道</source>
        <translation>채널</translation>
    </message>
    <message>
        <source>多路输入（多个声卡 / 多支话筒）</source>
        <translation>다중 입력 (여러 사운드 카드 / 마이크)</translation>
    </message>
    <message>
        <source>开源许可</source>
        <translation>오픈 소스 라이선스</translation>
    </message>
    <message>
        <source>暂停识别并关闭所有输出屏幕后，恢复系统正常的熄屏和睡眠。合上笔记本盖子仍会睡眠（接外接显示器时除外）。</source>
        <translation>인식을 일시 정지하고 모든 출력 화면을 닫으면 평소처럼 화면 꺼짐과 절전이 돌아옵니다. 노트북 덮개를 닫으면 여전히 절전됩니다(외부 디스플레이 연결 시 제외).</translation>
    </message>
    <message>
        <source>有人一口气说很久时，超过这个时长就在最近的换气或停顿处先切出一句翻译，不用等他说完。</source>
        <translation>누군가 쉬지 않고 오래 말할 때, 이 시간이 지나면 가장 가까운 숨 쉬는 곳이나 멈춤에서 한 문장을 먼저 잘라 번역합니다.</translation>
    </message>
    <message>
        <source>欧洲语言</source>
        <translation>유럽 언어</translation>
    </message>
    <message>
        <source>正在下载 %1</source>
        <translation>다운로드 중 %1</translation>
    </message>
    <message>
        <source>正在准备…</source>
        <translation>준비 중…</translation>
    </message>
    <message>
        <source>每路单独识别、单独选说话语言，字幕合并显示到同一组屏幕、OBS 和观众页，记录里标出是哪一路说的。一个多声道声卡（调音台）可以加多路，每路选不同的声道；也可以同时接多个 USB 声卡。每多一路会多用一些 CPU，人声增强只对上面的主输入生效。</source>
        <translation>입력마다 따로 인식하고 말하는 언어도 따로 선택합니다. 자막은 같은 화면, OBS, 관객 페이지에 합쳐서 표시되고 기록에는 어느 입력에서 말했는지 표시됩니다. 다채널 사운드 카드(믹서)는 채널을 달리해 여러 입력으로 추가할 수 있고, 여러 USB 사운드 카드를 동시에 쓸 수도 있습니다. 입력이 늘 때마다 CPU를 더 쓰며, 음성 향상은 위의 기본 입력에만 적용됩니다.</translation>
    </message>
    <message>
        <source>添加一路输入</source>
        <translation>입력 추가</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>지우기</translation>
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
        <source>系统默认（Noto Sans CJK）</source>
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
        <source>按屏幕高度的百分比留空，避开投影幕边缘、讲台或摄像机遮挡。内容放不下时会先去掉较早的句子，只剩一句仍放不下就自动缩小字号，保证全部显示在屏幕内。</source>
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
        <source>现在还没有开启在线模式的云端识别，这种语言暂时不会出字幕。</source>
        <translation>온라인 모드의 클라우드 인식이 아직 켜져 있지 않아 이 언어는 당분간 자막이 나오지 않습니다.</translation>
    </message>
    <message>
        <source>现场改字后自动学习（在现场控制台修改字幕时，把改动加入识别纠错）</source>
        <translation>실시간 수정에서 자동 학습 (실시간 제어판에서 자막을 고치면 인식 교정에 추가)</translation>
    </message>
    <message>
        <source>省电模式（关闭说话中的实时预览，单线程识别）</source>
        <translation>절전 모드 (말하는 중 실시간 미리보기 끔, 단일 스레드 인식)</translation>
    </message>
    <message>
        <source>第 %1 声道</source>
        <translation>%1번 채널</translation>
    </message>
    <message>
        <source>系统托盘图标太多时，桌面可能把放不下的图标藏起来。打开这项后，点任务栏图标即可打开设置，右键可以开始/暂停、打开现场控制台。</source>
        <translation>트레이 아이콘이 많으면 데스크톱이 들어가지 않는 아이콘을 숨길 수 있습니다. 켜 두면 작업 표시줄 아이콘을 눌러 설정을 열고, 오른쪽 클릭으로 시작/일시 정지하거나 실시간 제어판을 열 수 있습니다.</translation>
    </message>
    <message>
        <source>系统默认输入（%1）</source>
        <translation>시스템 기본 입력 (%1)</translation>
    </message>
    <message>
        <source>识别灵敏度</source>
        <translation>인식 감도</translation>
    </message>
    <message>
        <source>语音识别使用了以上开源模型和软件。可下载的语音数据（Dolphin、Parakeet）只在你选择对应语言时下载。</source>
        <translation>음성 인식에는 위의 오픈 소스 모델과 소프트웨어가 사용됩니다. 다운로드할 수 있는 음성 데이터(Dolphin, Parakeet)는 해당 언어를 선택할 때만 다운로드됩니다.</translation>
    </message>
    <message>
        <source>说话声音小、离麦克风远、或有口音的人说话被漏掉时调高；环境嘈杂、噪音被当成说话时调低。</source>
        <translation>목소리가 작거나 마이크에서 멀거나 억양이 있는 사람의 말이 빠지면 높이고, 시끄러운 곳에서 소음이 말로 인식되면 낮추세요.</translation>
    </message>
    <message>
        <source>说话语言</source>
        <translation>말하는 언어</translation>
    </message>
    <message>
        <source>输入电平</source>
        <translation>입력 레벨</translation>
    </message>
    <message>
        <source>输入设备</source>
        <translation>입력 장치</translation>
    </message>
    <message>
        <source>输出屏幕</source>
        <translation>출력 화면</translation>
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
        <source>在浏览器中预览</source>
        <translation>브라우저에서 미리보기</translation>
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
        <source>显示在观众页顶部：左侧是名称和广告语，右侧是产品网站的链接（不显示 Logo）。留空的项使用这个版本自带的品牌信息（没有的就不显示），填写后以你填写的为准。修改后观众刷新页面即可看到。</source>
        <translation>관객 페이지 맨 위에 표시됩니다. 왼쪽에 이름과 슬로건, 오른쪽에 제품 웹사이트 링크가 표시됩니다(로고는 표시하지 않음). 비워 둔 항목에는 이 버전에 포함된 브랜드 정보가 사용되며(없으면 표시되지 않음), 입력한 내용이 있으면 그것이 우선합니다. 변경 사항은 관객이 페이지를 새로 고치면 보입니다.</translation>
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
        <source>保存翻译记录到「%1」（Markdown）</source>
        <translation>번역 기록을 ‘%1’에 저장 (Markdown)</translation>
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
        <source>隐藏 %1</source>
        <translation>%1 숨기기</translation>
    </message>
    <message>
        <source>需要在 设置 › 输出 里开启「允许局域网访问」或「公网访问」。</source>
        <translation>설정 › 출력에서 ‘로컬 네트워크 접근 허용’ 또는 ‘공개 접근’을 켜야 합니다.</translation>
    </message>
    <message>
        <source>黑屏</source>
        <translation>블랙아웃</translation>
    </message>
    <message>
        <source>黑屏 / 恢复</source>
        <translation>블랙아웃 / 복원</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>실행</translation>
    </message>
    <message>
        <source>这一路的名字（例如「主持人」，写进记录）</source>
        <translation>이 입력의 이름 (예: "사회자", 기록에 남음)</translation>
    </message>
    <message>
        <source>这一路的名字（例如「嘉宾」）</source>
        <translation>이 입력의 이름 (예: "게스트")</translation>
    </message>
    <message>
        <source>长句切分</source>
        <translation>긴 문장 나누기</translation>
    </message>
    <message>
        <source>音频输入</source>
        <translation>오디오 입력</translation>
    </message>
    <message>
        <source>高</source>
        <translation>높음</translation>
    </message>
    <message>
        <source>麦克风、USB 声卡、调音台都可以直接选择。多声道设备默认混成单声道再识别，也可以只用其中一个声道。</source>
        <translation>마이크, USB 사운드 카드, 믹서를 바로 선택할 수 있습니다. 다채널 장치는 기본적으로 모노로 섞어 인식하며, 그중 한 채널만 쓸 수도 있습니다.</translation>
    </message>
    <message>
        <source>（云端识别）</source>
        <translation> (클라우드 인식)</translation>
    </message>
    <message>
        <source>（需下载约 %1 MB）</source>
        <translation> (약 %1MB 다운로드 필요)</translation>
    </message>
    <message>
        <source>（需下载）</source>
        <translation> (다운로드 필요)</translation>
    </message>
    <message>
        <source>%1（连不上）</source>
        <translation>%1 (연결 안 됨)</translation>
    </message>
    <message>
        <source>下载时间较长，可以在软件管理器里查看进度</source>
        <translation>다운로드가 오래 걸리고 있습니다. 소프트웨어 관리자에서 진행 상황을 볼 수 있습니다</translation>
    </message>
    <message>
        <source>下载这个语言的离线语言包</source>
        <translation>이 언어의 오프라인 언어 팩 다운로드</translation>
    </message>
    <message>
        <source>也能识别这种语言的说话</source>
        <translation>이 언어의 말도 인식할 수 있습니다</translation>
    </message>
    <message>
        <source>云端识别时长已用完，暂时只用本机识别。</source>
        <translation>클라우드 인식 시간을 모두 써서 당분간 이 기기의 인식만 사용합니다.</translation>
    </message>
    <message>
        <source>云端识别（上传音频）</source>
        <translation>클라우드 인식 (오디오 업로드)</translation>
    </message>
    <message>
        <source>仅在线</source>
        <translation>온라인 전용</translation>
    </message>
    <message>
        <source>全部下载</source>
        <translation>모두 다운로드</translation>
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
        <source>刷新状态</source>
        <translation>상태 새로 고침</translation>
    </message>
    <message>
        <source>办活动时选离会场最近的数据中心，延迟最低；也可以出于合规要求手动指定（例如欧洲活动选欧洲节点）。</source>
        <translation>행사에서는 행사장에서 가장 가까운 데이터 센터를 고르면 지연이 가장 적습니다. 규정 준수를 위해 직접 지정할 수도 있습니다(예: 유럽 행사는 유럽 노드).</translation>
    </message>
    <message>
        <source>勾选后自动下载这种语言的离线语言包（会弹出系统确认框），语言旁边显示下载状态。离线翻译用本机的翻译引擎，标「仅在线」的语言本机不支持离线翻译，在线模式下由云端翻译，所有语言都能用。</source>
        <translation>선택하면 그 언어의 오프라인 언어 팩을 자동으로 다운로드합니다(시스템 확인 창이 뜹니다). 언어 옆에 다운로드 상태가 표시됩니다. 오프라인 번역은 이 컴퓨터의 번역 엔진을 쓰며, "온라인 전용" 언어는 여기서 오프라인 번역이 안 되고 온라인 모드에서 클라우드가 번역합니다. 온라인에서는 모든 언어를 쓸 수 있습니다.</translation>
    </message>
    <message>
        <source>去登录</source>
        <translation>로그인하러 가기</translation>
    </message>
    <message>
        <source>只翻译打开的输出屏幕上显示的语言，以及 OBS、观众手机正在看的语言；没人看的语言自动暂停，更省电。开着翻译记录时所有语言照常翻译。</source>
        <translation>열린 출력 화면에 표시되는 언어와 OBS·관객 휴대폰에서 보고 있는 언어만 번역합니다. 아무도 보지 않는 언어는 자동으로 멈춰 전력을 아낍니다. 번역 기록이 켜져 있으면 모든 언어를 평소대로 번역합니다.</translation>
    </message>
    <message>
        <source>只翻译有人在看的语言</source>
        <translation>보고 있는 언어만 번역</translation>
    </message>
    <message>
        <source>在线时长剩余 %1。用完后自动改用离线结果。</source>
        <translation>온라인 시간 %1 남음. 다 쓰면 오프라인 결과로 바뀝니다.</translation>
    </message>
    <message>
        <source>在线模式需要先登录账户；离线模式不受影响。</source>
        <translation>온라인 모드는 계정 로그인이 필요합니다. 오프라인 모드는 영향이 없습니다.</translation>
    </message>
    <message>
        <source>在线模式（云端修正）</source>
        <translation>온라인 모드 (클라우드 교정)</translation>
    </message>
    <message>
        <source>在软件管理器里查看</source>
        <translation>소프트웨어 관리자에서 보기</translation>
    </message>
    <message>
        <source>填写后优先使用这个地址，不再使用上面的数据中心。</source>
        <translation>입력하면 위의 데이터 센터 대신 이 주소를 씁니다.</translation>
    </message>
    <message>
        <source>%1 等 %2 种</source>
        <translation>%1 등 %2개</translation>
    </message>
    <message>
        <source>约 %1 MB</source>
        <translation>약 %1MB</translation>
    </message>
    <message>
        <source>已下载</source>
        <translation>다운로드됨</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>취소됨</translation>
    </message>
    <message>
        <source>带 🎤 的语言内置识别（中文、粤语、英语、日语、韩语）；其他语言在 设置 › 识别 › 说话语言 里下载语音数据后也能识别说话。说话的语言和目标语言相同时直接显示原文；繁体中文由简体译文自动转换。</source>
        <translation>🎤가 있는 언어는 인식이 내장되어 있습니다(중국어·광둥어·영어·일본어·한국어). 다른 언어도 설정 › 인식 › 말하는 언어에서 음성 데이터를 다운로드하면 인식할 수 있습니다. 말하는 언어와 대상 언어가 같으면 원문을 보여 주고, 번체 중국어는 간체 번역에서 자동 변환합니다.</translation>
    </message>
    <message>
        <source>当前节点没有提供云端识别。</source>
        <translation>현재 노드는 클라우드 인식을 제공하지 않습니다.</translation>
    </message>
    <message>
        <source>当前：%1</source>
        <translation>현재: %1</translation>
    </message>
    <message>
        <source>打开软件管理器</source>
        <translation>소프트웨어 관리자 열기</translation>
    </message>
    <message>
        <source>把每句话的音频（压缩后约每小时 15MB）发到云端识别：口音重、会场嘈杂时更准，也能听懂法语、西班牙语等本机听不懂的语言（在「识别 › 说话语言」里选）。云端识别单独计时长。</source>
        <translation>문장마다 오디오(압축 후 시간당 약 15MB)를 클라우드 인식으로 보냅니다. 억양이 강하거나 시끄러운 곳에서 더 정확하고, 프랑스어·스페인어처럼 이 컴퓨터가 못 알아듣는 언어도 인식합니다("인식 › 말하는 언어"에서 선택). 클라우드 인식 시간은 따로 계산됩니다.</translation>
    </message>
    <message>
        <source>按需翻译</source>
        <translation>필요할 때 번역</translation>
    </message>
    <message>
        <source>排队中</source>
        <translation>대기 중</translation>
    </message>
    <message>
        <source>数据中心</source>
        <translation>데이터 센터</translation>
    </message>
    <message>
        <source>更多语言（%1 种）</source>
        <translation>더 많은 언어 (%1개)</translation>
    </message>
    <message>
        <source>本月云端识别已用 %1，还可用 %2。</source>
        <translation>이번 달 클라우드 인식 %1 사용, %2 남음.</translation>
    </message>
    <message>
        <source>本月（%1）已用 %2，套餐每月包含 %3，时长包剩余 %4；合计还可用 %5。</source>
        <translation>이번 달(%1) %2 사용, 요금제 월 %3 포함, 추가 시간 %4 남음, 합계 %5 사용 가능.</translation>
    </message>
    <message>
        <source>本机不支持这个语言的离线翻译，在线模式下可以用</source>
        <translation>이 컴퓨터에서는 이 언어를 오프라인 번역할 수 없습니다. 온라인 모드에서 쓸 수 있습니다</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>모드</translation>
    </message>
    <message>
        <source>正在下载…</source>
        <translation>다운로드 중…</translation>
    </message>
    <message>
        <source>正在下载… %1</source>
        <translation>다운로드 중… %1</translation>
    </message>
    <message>
        <source>正在下载离线语言包</source>
        <translation>오프라인 언어 팩 다운로드 중</translation>
    </message>
    <message>
        <source>每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。只上传识别出的文字，音频不离开本机。网络不佳或时长用完时自动改用离线结果，字幕不中断。</source>
        <translation>문장마다 먼저 오프라인 결과를 보여 주고, 클라우드 교정 후 제자리에서 바꿉니다(보통 0.5–1.5초). 인식 오류를 고치고 문맥과 용어집으로 다시 번역합니다. 인식된 텍스트만 업로드하며 오디오는 이 컴퓨터를 떠나지 않습니다. 네트워크가 나쁘거나 시간을 다 쓰면 오프라인 결과로 바뀌고 자막은 끊기지 않습니다.</translation>
    </message>
    <message>
        <source>每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。开着云端识别时，识别出的文字和每句话的音频都会上传。网络不佳或时长用完时自动改用离线结果，字幕不中断。</source>
        <translation>문장마다 먼저 오프라인 결과를 보여 주고, 클라우드 교정 후 제자리에서 바꿉니다(보통 0.5–1.5초). 인식 오류를 고치고 문맥과 용어집으로 다시 번역합니다. 클라우드 인식이 켜져 있으면 인식된 텍스트와 문장마다의 오디오를 모두 업로드합니다. 네트워크가 나쁘거나 시간을 다 쓰면 오프라인 결과로 바뀌고 자막은 끊기지 않습니다.</translation>
    </message>
    <message>
        <source>没下载的方向不会显示译文。语言包有两种：系统的软件包，以及本应用下载并校验的翻译模型。下载一次以后完全离线可用。</source>
        <translation>다운로드하지 않은 방향은 번역이 표시되지 않습니다. 언어 팩은 시스템의 소프트웨어 패키지와, 이 앱이 직접 다운로드해 검증하는 번역 모델의 두 종류입니다. 한 번 다운로드하면 완전히 오프라인으로 쓸 수 있습니다.</translation>
    </message>
    <message>
        <source>没有下载成功：%1</source>
        <translation>다운로드 실패: %1</translation>
    </message>
    <message>
        <source>测速</source>
        <translation>속도 테스트</translation>
    </message>
    <message>
        <source>测速中…</source>
        <translation>테스트 중…</translation>
    </message>
    <message>
        <source>离线语言包</source>
        <translation>오프라인 언어 팩</translation>
    </message>
    <message>
        <source>离线语言包已下载</source>
        <translation>오프라인 언어 팩 다운로드됨</translation>
    </message>
    <message>
        <source>系统不支持</source>
        <translation>시스템에서 지원 안 함</translation>
    </message>
    <message>
        <source>翻译成（可多选，最多同时 %1 种）</source>
        <translation>번역 대상 (여러 개, 동시에 최대 %1개)</translation>
    </message>
    <message>
        <source>翻译模式</source>
        <translation>번역 모드</translation>
    </message>
    <message>
        <source>自动（选延迟最低的）</source>
        <translation>자동 (지연이 가장 낮은 곳)</translation>
    </message>
    <message>
        <source>自定义网关地址（企业私有部署）</source>
        <translation>사용자 지정 게이트웨이 주소 (기업 전용 배포)</translation>
    </message>
    <message>
        <source>观众可以请求其他语言</source>
        <translation>관객이 다른 언어를 요청할 수 있음</translation>
    </message>
    <message>
        <source>观众在手机上选了还没开启的语言时：离线语言包已下载、且没超过上限，就自动开启（没人看 10 分钟后自动关闭）；否则在现场控制台提示，由你决定是否开启。</source>
        <translation>관객이 아직 켜지지 않은 언어를 고르면, 오프라인 언어 팩이 있고 한도를 넘지 않으면 자동으로 켭니다(10분간 아무도 안 보면 자동으로 끔). 그렇지 않으면 실시간 제어판에서 알려 주고 켤지는 직접 정합니다.</translation>
    </message>
    <message>
        <source>语言包只需下载一次，之后完全离线翻译。点「下载」后系统会弹出确认框，确认后在后台安装（每个约几十到几百 MB），装好后这里自动变成「已下载」。没有弹出确认框时，可以在软件管理器里安装，或在终端里运行这里显示的命令。</source>
        <translation>언어 팩은 한 번만 다운로드하면 이후 완전히 오프라인으로 번역합니다. "다운로드"를 누르면 시스템 확인 창이 뜨고, 확인하면 백그라운드에서 설치합니다(각각 수십~수백 MB). 설치가 끝나면 여기가 자동으로 "다운로드됨"으로 바뀝니다. 확인 창이 뜨지 않으면 소프트웨어 관리자에서 설치하거나 여기에 표시된 명령을 터미널에서 실행하세요.</translation>
    </message>
    <message>
        <source>语言包已下载时自动开启观众请求的语言</source>
        <translation>언어 팩이 있으면 관객이 요청한 언어를 자동으로 켜기</translation>
    </message>
    <message>
        <source>还有 %1 个离线翻译语言包没下载</source>
        <translation>오프라인 번역 언어 팩 %1개가 아직 다운로드되지 않았습니다</translation>
    </message>
    <message>
        <source>这台电脑不能自动安装语言包</source>
        <translation>이 컴퓨터는 언어 팩을 자동으로 설치할 수 없습니다</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>高级</source>
        <translation>고급</translation>
    </message>
    <message>
        <source>!到车入库, 倒车入库　「!」开头是识别纠错：错误写法, 正确写法</source>
        <translation>!到车入库, 倒车入库　"!"로 시작하면 인식 교정: 틀린 표기, 올바른 표기</translation>
    </message>
    <message>
        <source>Mervane　　　　　　品牌名：所有语言都保留原样</source>
        <translation>Mervane　　　　　　브랜드명: 모든 언어에서 그대로 유지</translation>
    </message>
    <message>
        <source>一行一个术语就可以。识别时读音相同或相近的错字会自动改成你的术语（中文）；术语后面写上译法，翻译时就固定用这个译法。</source>
        <translation>한 줄에 용어 하나면 됩니다. 인식할 때 발음이 같거나 비슷한 오자는 자동으로 내 용어로 고쳐집니다(중국어). 용어 뒤에 번역어를 쓰면 번역할 때 항상 그 번역어를 씁니다.</translation>
    </message>
    <message>
        <source>从剪贴板粘贴</source>
        <translation>클립보드에서 붙여넣기</translation>
    </message>
    <message>
        <source>倒车入库　　　　　　一行一个术语</source>
        <translation>倒车入库　　　　　　한 줄에 용어 하나</translation>
    </message>
    <message>
        <source>倒车入库、侧方停车　一行多个，用顿号或逗号隔开</source>
        <translation>倒车入库、侧方停车　한 줄에 여러 개, 、 또는 쉼표로 구분</translation>
    </message>
    <message>
        <source>同一行里同一种语言的几个词会分成几个术语；后面跟的其他语言写法当作译法（灰色小字）。导入前看一眼有没有分错。</source>
        <translation>한 줄에 같은 언어의 단어가 여러 개면 각각 용어가 되고, 뒤따르는 다른 언어 표기는 번역어가 됩니다(회색 작은 글씨). 가져오기 전에 잘 나뉘었는지 확인하세요.</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>将导入 %1 个术语、%2 条纠错</source>
        <translation>용어 %1개, 교정 %2개를 가져옵니다</translation>
    </message>
    <message>
        <source>倒车入库
布洛芬, ibuprofen
司徒澄远</source>
        <translation>후진 주차
이부프로펜, ibuprofen
사도징위안</translation>
    </message>
    <message>
        <source>术语 %1 · 纠错 %2</source>
        <translation>용어 %1 · 교정 %2</translation>
    </message>
    <message>
        <source>布洛芬 = ibuprofen　也可以用 = 或 Tab（从表格复制）</source>
        <translation>布洛芬 = ibuprofen　= 나 Tab도 가능 (표에서 복사)</translation>
    </message>
    <message>
        <source>布洛芬, ibuprofen, イブプロフェン　后面跟译法，语言自动判断</source>
        <translation>布洛芬, ibuprofen, イブプロフェン　뒤에 번역어, 언어는 자동 판단</translation>
    </message>
    <message>
        <source>支持的写法</source>
        <translation>지원하는 형식</translation>
    </message>
    <message>
        <source>柘岚, Zhelan　　　中文名加上拼音写法：说英文、日语时也能认出来</source>
        <translation>柘岚, Zhelan　　　중국어 이름에 병음 표기: 영어·일본어로 말해도 인식</translation>
    </message>
    <message>
        <source>没有找到可以导入的术语</source>
        <translation>가져올 용어를 찾지 못했습니다</translation>
    </message>
    <message>
        <source>粘贴术语</source>
        <translation>용어 붙여넣기</translation>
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
    <message>
        <source>删除「%1」的语音数据？</source>
        <translation>「%1」의 음성 데이터를 삭제할까요?</translation>
    </message>
    <message>
        <source>删除后这些语言不能再在本机识别，需要时可以重新下载。</source>
        <translation>삭제하면 이 컴퓨터에서 이 언어들을 더 이상 인식할 수 없습니다. 필요할 때 다시 다운로드할 수 있습니다.</translation>
    </message>
    <message>
        <source>发送验证码</source>
        <translation>인증 코드 보내기</translation>
    </message>
    <message>
        <source>同步在其他电脑上新建或修改的直播间</source>
        <translation>다른 컴퓨터에서 만들거나 바꾼 방을 동기화</translation>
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
        <source>字幕直播房间（提前打印二维码）</source>
        <translation>자막 방 (QR 코드 미리 인쇄)</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>완료</translation>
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
        <source>这个版本还没有配置账号服务。请在下面填写网关地址（本机测试或企业私有部署的账号服务），或向提供这个版本的人索取配置好账号服务的版本。</source>
        <translation>이 빌드에는 계정 서비스가 설정되어 있지 않습니다. 아래에 게이트웨이 주소(로컬 테스트용 또는 기업 전용 배포의 계정 서비스)를 입력하거나, 이 빌드를 제공한 곳에 계정 서비스가 설정된 빌드를 요청하세요.</translation>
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
    <message>
        <source>密钥环暂时无法读取，登录状态已保留</source>
        <translation>키링을 지금 읽을 수 없습니다. 로그인 상태는 유지됩니다</translation>
    </message>
    <message>
        <source>设置暂时无法保存，退出后更改可能丢失</source>
        <translation>지금 설정을 저장할 수 없습니다. 종료하면 변경 사항이 사라질 수 있습니다</translation>
    </message>
    <message>
        <source>设置文件已损坏，已改用默认设置；原文件另存为 %1</source>
        <translation>설정 파일이 손상되어 기본 설정을 사용합니다. 원래 파일은 %1(으)로 보관했습니다</translation>
    </message>
    <message>
        <source>设置文件已损坏，已改用默认设置；原文件无法另存，仍原样保留在 %1，本次运行中的更改不会保存</source>
        <translation>설정 파일이 손상되어 기본 설정을 사용합니다. 원래 파일을 따로 보관할 수 없어 %1에 그대로 두었으며, 이번 실행 중의 변경 사항은 저장되지 않습니다</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；原值仍保存在 %2 中，更改前会先另存一份</source>
        <translation>설정 항목 %1을(를) 읽을 수 없어 기본값을 사용합니다. 원래 값은 아직 %2에 남아 있으며, 변경하기 전에 파일을 따로 보관합니다</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；更改前的设置文件另存为 %2</source>
        <translation>설정 항목 %1을(를) 읽을 수 없어 기본값을 사용합니다. 변경 전의 설정 파일은 %2(으)로 보관했습니다</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但磁盘已满；腾出空间后，下次更改时自动继续</source>
        <translation>설정 저장을 멈췄습니다. 저장하기 전에 %1을(를) 따로 보관해야 하지만 디스크가 가득 찼습니다. 공간이 생기면 다음 변경 때 저장을 다시 시작합니다</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但所在文件夹无法写入；可以写入后，下次更改时自动继续</source>
        <translation>설정 저장을 멈췄습니다. 저장하기 전에 %1을(를) 따로 보관해야 하지만 그 폴더에 쓸 수 없습니다. 쓸 수 있게 되면 다음 변경 때 저장을 다시 시작합니다</translation>
    </message>
    <message>
        <source>设置暂停保存：保存前要先把 %1 另存一份，但另存失败（%2）；下次更改时会再试</source>
        <translation>설정 저장을 멈췄습니다. 저장하기 전에 %1을(를) 따로 보관해야 하지만 보관하지 못했습니다(%2). 다음 변경 때 다시 시도합니다</translation>
    </message>
    <message>
        <source>设置文件 %1 是一个循环的链接；设置已改存为该位置的普通文件，原链接另存为 %2</source>
        <translation>설정 파일 %1은(는) 순환하는 링크였습니다. 설정은 그 위치의 일반 파일에 저장하고, 원래 링크는 %2(으)로 보관했습니다</translation>
    </message>
    <message>
        <source>设置文件 %1 是一个指向不存在位置的链接；设置已改存为该位置的普通文件，原链接另存为 %2</source>
        <translation>설정 파일 %1은(는) 존재하지 않는 위치를 가리키는 링크였습니다. 설정은 그 위치의 일반 파일에 저장하고, 원래 링크는 %2(으)로 보관했습니다</translation>
    </message>
    <message>
        <source>设置项 %1 无法读取，已改用默认值；更改时 %2 已不存在，没有可另存的内容</source>
        <translation>설정 항목 %1을(를) 읽을 수 없어 기본값을 사용합니다. 변경할 때 %2이(가) 이미 없어서 보관할 내용이 없었습니다</translation>
    </message>
    <message>
        <source>设置项 %1 在设置文件中重复出现；更改前的设置文件另存为 %2</source>
        <translation>설정 항목 %1이(가) 설정 파일에 여러 번 들어 있습니다. 변경 전의 설정 파일은 %2(으)로 보관했습니다</translation>
    </message>
    <message>
        <source>密钥环暂时无法使用，解锁后再登录</source>
        <translation>지금 키링을 사용할 수 없습니다. 잠금을 해제한 후 로그인하세요</translation>
    </message>
    <message>
        <source>账号服务地址已更换</source>
        <translation>계정 서비스 주소가 변경되었습니다</translation>
    </message>
    <message>
        <source>自定义地址必须使用 https（本机测试地址除外）</source>
        <translation>사용자 지정 주소는 https를 사용해야 합니다(이 컴퓨터의 테스트 주소 제외)</translation>
    </message>
    <message>
        <source>网络不可用</source>
        <translation>네트워크를 사용할 수 없음</translation>
    </message>
    <message>
        <source>更换账号服务地址会退出当前登录</source>
        <translation>계정 서비스 주소를 바꾸면 현재 로그인에서 로그아웃됩니다</translation>
    </message>
    <message>
        <source>更换并退出登录</source>
        <translation>변경하고 로그아웃</translation>
    </message>
    <message>
        <source>%1 在睡眠前暂停识别</source>
        <translation>%1에서 절전 전에 인식을 일시 정지</translation>
    </message>
    <message>
        <source>语音活动检测模型缺失（%1，应在 %2）。它随安装准备一起提供，运行 scripts/run 会把它放好。</source>
        <translation>음성 구간 검출 모델이 없습니다(%1, 위치 %2). 설치 준비에 함께 들어 있으며 scripts/run을 실행하면 제자리에 놓입니다.</translation>
    </message>
    <message>
        <source>识别模型缺失（%1，应在 %2）。运行 scripts/run 会自动下载；也可以下载 %3（版本 %4）的这些文件，放进 %2：%5</source>
        <translation>인식 모델이 없습니다(%1, 위치 %2). scripts/run을 실행하면 자동으로 내려받습니다. %3(리비전 %4)의 다음 파일을 내려받아 %2에 넣을 수도 있습니다: %5</translation>
    </message>
    <message>
        <source>复制下载地址</source>
        <translation>다운로드 주소 복사</translation>
    </message>
    <message>
        <source>这个桌面没有状态栏，%1 的图标不会出现在那里。请从应用程序列表打开 %1：它的右键菜单可以开始或暂停识别、打开现场控制台和设置。</source>
        <translation>이 데스크톱에는 상태 표시 영역이 없어 %1 아이콘이 그곳에 나타나지 않습니다. 응용 프로그램 목록에서 %1을(를) 여세요. 오른쪽 클릭 메뉴에서 인식을 시작하거나 일시 정지하고, 라이브 제어판과 설정을 열 수 있습니다.</translation>
    </message>
    <message>
        <source>在系统托盘的 %1 图标或现场控制台点「开始」</source>
        <translation>시스템 트레이의 %1 아이콘이나 현장 콘솔에서 「시작」을 누르세요</translation>
    </message>
    <message>
        <source>在应用程序列表里右键点 %1 选「开始识别」，或在现场控制台点「开始」</source>
        <translation>애플리케이션 목록에서 %1을(를) 오른쪽 클릭해 「인식 시작」을 고르거나 현장 콘솔에서 「시작」을 누르세요</translation>
    </message>
    <message>
        <source>正在读取文件…</source>
        <translation>파일을 읽는 중…</translation>
    </message>
    <message>
        <source>正在读取…</source>
        <translation>읽는 중…</translation>
    </message>
    <message>
        <source>正在导入 %1 条…</source>
        <translation>%1개 항목을 가져오는 중…</translation>
    </message>
    <message>
        <source>文件「%1」太大：术语表文件最大 %2 MiB</source>
        <translation>파일 “%1”이(가) 너무 큽니다. 용어집 파일은 최대 %2 MiB입니다</translation>
    </message>
    <message>
        <source>第 %1 行的引号没有闭合，这一行会被读错：补上引号后再导入</source>
        <translation>%1번째 줄의 따옴표가 닫히지 않아 이 줄을 잘못 읽게 됩니다. 따옴표를 닫은 뒤 가져오세요</translation>
    </message>
    <message>
        <source>这个版本没有这个语言包经过验证的下载地址</source>
        <translation>이 버전에는 이 언어 팩의 검증된 다운로드 주소가 없습니다</translation>
    </message>
    <message>
        <source>语音识别跟不上说话的速度，已跳过部分较早的句子</source>
        <translation>음성 인식이 말하는 속도를 따라가지 못해 이전 문장 일부를 건너뛰었습니다</translation>
    </message>
    <message>
        <source>%1 仍在运行，并在继续识别语音。</source>
        <translation>%1이(가) 아직 실행 중이며 음성 인식을 계속하고 있습니다.</translation>
    </message>
    <message>
        <source>%1 仍在运行。</source>
        <translation>%1이(가) 아직 실행 중입니다.</translation>
    </message>
    <message>
        <source>这个桌面没有状态栏，窗口都关闭后 %1 不会出现在任何地方。要回到 %1，请从应用程序列表再次打开它：它的右键菜单可以开始或暂停识别、打开现场控制台和设置。</source>
        <translation>이 데스크톱에는 상태 표시 영역이 없어 모든 창을 닫으면 %1이(가) 어디에도 나타나지 않습니다. %1(으)로 돌아가려면 응용 프로그램 목록에서 다시 여세요. 오른쪽 클릭 메뉴에서 인식을 시작하거나 일시 정지하고, 라이브 제어판과 설정을 열 수 있습니다.</translation>
    </message>
    <message>
        <source>继续运行</source>
        <translation>계속 실행</translation>
    </message>
</context>
</TS>
