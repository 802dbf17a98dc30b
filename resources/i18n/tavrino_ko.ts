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
        <source>说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」</source>
        <translation>말하는 언어 「%1」의 음성 데이터를 아직 다운로드하지 않았습니다: 설정 › 인식 › 말하는 언어 옆의 「다운로드」를 누르세요</translation>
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
</context>
</TS>
