/*
 * Turns capture failures into finished operator texts. The result carries no code to tell the
 * cases apart, so the device names and numbers have to be put in here.
 */
#include "audio/CaptureError.h"

#include "base/Localized.h"

CaptureError CaptureError::deviceNotFound()
{
    return {Localized::text("找不到所选的输入设备，请在设置 › 识别 里重新选择")};
}

CaptureError CaptureError::cannotOpenInput()
{
    return {Localized::text("无法打开音频输入")};
}

CaptureError CaptureError::cannotSwitchDevice(const QString& deviceName, int status)
{
    return {Localized::text("无法切换到输入设备「%1」（错误 %2）", deviceName, status)};
}

CaptureError CaptureError::deviceUnavailable(const QString& deviceName)
{
    return {Localized::text("输入设备「%1」不可用", deviceName)};
}

CaptureError CaptureError::tooFewChannels(const QString& deviceName, int channelCount, int channel)
{
    // The channel is counted from 1: MicCapture passes the requested number as it is and subtracts
    // 1 only for the splitter.
    return {Localized::text("输入设备「%1」只有 %2 个声道，选不了第 %3 声道", deviceName, channelCount, channel)};
}

CaptureError CaptureError::deviceMismatch(const QString& requestedName, const QString& actualName)
{
    return {Localized::text("选的是「%1」，声音服务器实际给了「%2」。请关闭 设置 › 识别 › 人声增强，或在桌面的声音设置里把输入改成「%1」",
                            requestedName, actualName)};
}
