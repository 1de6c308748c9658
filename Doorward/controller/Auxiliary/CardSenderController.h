#pragma once

#include "TesselGUIToolkit/ObjectSingleton.h"

#include <QList>
#include <QObject>

#include <string>

class QLineEdit;

namespace Doorward {

// The desktop card issuer: while reading, every card held to it becomes one card number,
// announced as decimal text padded to the card-number type's width. Lives on the GUI thread;
// the reader's callback reaches it queued.
class CCardSenderController : public QObject, public TesselGUIToolkit::CObjectSingleton<CCardSenderController> {
    Q_OBJECT

public:
    explicit CCardSenderController(QObject* parent);
    ~CCardSenderController() override;

    void InitCardSender();
    void UnInitCardSender();
    bool AddCardNoEdit(QLineEdit* edit);
    bool RemoveCardNoEdit(QLineEdit* edit);

    static int CardNoCallBack(unsigned int cardNo, void* user);

    bool m_bInit = false;

signals:
    void SignalCardNo(uint uiCardNo);
    void SignalCardNo(std::string strCardNo);

private slots:
    void OnCardNo(uint uiCardNo);

private:
    QList<QLineEdit*> m_listCardNoEdit;
    int m_iCardNoType = 0;
};

} // namespace Doorward

extern template class TesselGUIToolkit::CObjectSingleton<Doorward::CCardSenderController>;
