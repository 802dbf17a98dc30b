/*
 * Maps each kind of pack-opening failure to one localized text; only unsupportedFormat uses the
 * stored version number, and badSignature leaves the switch for the closing return.
 */
#include "packs/PackError.h"

#include "base/Localized.h"

QString PackError::errorDescription() const
{
    switch (kind) {
    case Kind::unsupportedFormat:
        return Localized::text("插件包格式版本 %1 过新，请升级应用", format);
    case Kind::invalidFile:
        return Localized::text("不是有效的 Tavrino 插件包");
    case Kind::unsignedPack:
        return Localized::text("插件包未签名，只能导入官方插件包");
    case Kind::badSignature:
        break;
    }
    return Localized::text("插件包签名校验失败，文件可能被修改或不是官方发布");
}
