#include "ui/MainFrame/CustomEvent.h"

#include <QMetaType>

namespace Doorward {

namespace {
void RegisterType()
{
    qRegisterMetaType<CCustomEvent*>("CCustomEvent&");
}
} // namespace

CCustomEvent::CCustomEvent() : QEvent(QEvent::User)
{
    RegisterType();
}

CCustomEvent::CCustomEvent(QEvent::Type type) : QEvent(type)
{
    RegisterType();
}

CCustomEvent::CCustomEvent(const CCustomEvent& other) : QEvent(other), TesselGUIToolkit::CMultiPairData(other) {}

CCustomEvent::~CCustomEvent() = default;

} // namespace Doorward
