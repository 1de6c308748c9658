#include "controller/Auxiliary/CardSenderController.h"

#include "logical/Auxiliary/CardSenderMgr.h"
#include "logical/PostToGui.h"

#include "Keel/Log.h"
#include "Swipedesk/Swipedesk.h"

#include <QLineEdit>

template class TesselGUIToolkit::CObjectSingleton<Doorward::CCardSenderController>;

namespace Doorward {

CCardSenderController::CCardSenderController(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<std::string>("std::string");
    // The reader's callback posts the number to this object's thread (PostToGui): a direct
    // connection.
    connect(this, static_cast<void (CCardSenderController::*)(uint)>(&CCardSenderController::SignalCardNo), this,
            &CCardSenderController::OnCardNo, Qt::AutoConnection);
}

CCardSenderController::~CCardSenderController()
{
    Swipedesk::CRStopAutoMode();
    Swipedesk::CRUnInitCardReader();
    m_listCardNoEdit.clear();
}

void CCardSenderController::InitCardSender()
{
    if (m_bInit) {
        Swipedesk::CRStopAutoMode();
        Swipedesk::CRUnInitCardReader();
        m_bInit = false;
    }
    Swipedesk::struCardReaderInfo info;
    Keel::CSingleton<CCardSenderMgr>::Instance()->GetCardSenderInfo(info);
    m_iCardNoType = static_cast<int>(info.nCardNoType);
    const int result = Swipedesk::CRInitCardReader(info);
    if (result == 0) {
        Swipedesk::CRStartAutoMode(&CCardSenderController::CardNoCallBack, this);
        m_bInit = true;
    } else {
        KLOG_WARN("ACC", "[%s]:Card dispatcher initialization failed,error code %d", Q_FUNC_INFO, result);
        m_bInit = false;
    }
}

void CCardSenderController::UnInitCardSender()
{
    Swipedesk::CRStopAutoMode();
    Swipedesk::CRUnInitCardReader();
    m_bInit = false;
}

bool CCardSenderController::AddCardNoEdit(QLineEdit* edit)
{
    if (!edit)
        return false;
    m_listCardNoEdit.append(edit);
    return true;
}

bool CCardSenderController::RemoveCardNoEdit(QLineEdit* edit)
{
    m_listCardNoEdit.removeAll(edit);
    return true;
}

int CCardSenderController::CardNoCallBack(unsigned int cardNo, void* user)
{
    if (!user)
        return -1;
    // From the reader's thread queued to the controller's (GUI) thread, on that thread at once.
    auto* controller = static_cast<CCardSenderController*>(user);
    PostToGui(controller, [controller, number = static_cast<uint>(cardNo)] { emit controller->SignalCardNo(number); });
    return 0;
}

void CCardSenderController::OnCardNo(uint uiCardNo)
{
    const QString text = QString::number(uiCardNo).rightJustified(m_iCardNoType == 0 ? 10 : 8, '0');
    emit SignalCardNo(text.toStdString());
    for (QLineEdit* edit : m_listCardNoEdit) {
        if (edit && edit->isVisible() && edit->hasFocus()) {
            edit->setText(text);
            break;
        }
    }
}

} // namespace Doorward
