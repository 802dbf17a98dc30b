#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

// The question after an interface-language change: reopen now or later.
namespace RelaunchQuestion {
// The box with its two buttons, "立即重新打开" the default.
std::unique_ptr<QMessageBox> make(const QString& message, const QString& informative);
// Shows it modally; true when the operator chose to reopen now.
bool ask(const QString& message, const QString& informative);
}
