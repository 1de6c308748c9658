#include "controller/Personel/ErrInfoController.h"

#include <QCoreApplication>

namespace Doorward {

CErrInfoController::CErrInfoController(QObject* parent) : QObject(parent) {}

void CErrInfoController::AddError(const QString& text)
{
    m_errors.append(text);
}

void CErrInfoController::AddLineError(const QString& text, int line)
{
    m_errors.append(QCoreApplication::translate("Doorward::CErrInfoController", "Line %1:").arg(line) + text);
}

} // namespace Doorward
