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
</context>
</TS>
