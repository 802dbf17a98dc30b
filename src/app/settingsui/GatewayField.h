#pragma once

class QLineEdit;
struct SettingsContext;

// The custom gateway address field of the translation and account tabs. The
// address is taken when editing ends (Return, focus leaving the field, the
// window closing), never at a keystroke, so no request goes to a half-typed
// host and the account service is not moved while the operator types. While
// someone is signed in, an address that moves the account service asks first
// ("更换账号服务地址会退出当前登录", 取消 the default); cancelling puts the
// stored address back into the field. The question belongs to the field's
// window, which stays open until it is answered.
namespace GatewayField {

void bind(QLineEdit* edit, SettingsContext& context);

} // namespace GatewayField
