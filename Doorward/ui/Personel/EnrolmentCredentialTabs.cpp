#include "ui/Personel/EnrolmentCredentialTabs.h"

#include "ui/Personel/Card/CardTab.h"
#include "ui/Personel/Face/FaceTabWidget.h"
#include "ui/Personel/Finger/FingerTab.h"

#include <QMetaObject>

namespace Doorward {

CEnrolmentCredentialTabs::CEnrolmentCredentialTabs(const QString& personelId, QWidget* parent)
    : m_pCardTab(new CCardTab(personelId.toStdString(), parent)), m_pFaceTab(new CFaceTabWidget(parent)),
      m_pFingerTab(new CFingerTab(parent))
{
    CCardTab* cards = m_pCardTab;
    // The tabs' hints reach the dialog's tip line; a removed finger or face is unbound from
    // the card that held it.
    const auto tip = [parent](QString text) {
        QMetaObject::invokeMethod(parent, "OnShowError", Qt::DirectConnection, Q_ARG(QString, text));
    };
    QObject::connect(m_pCardTab, &CCardTab::SignalError, parent, tip);
    QObject::connect(m_pFaceTab, &CFaceTabWidget::SignalError, parent, tip);
    QObject::connect(m_pFingerTab, &CFingerTab::SignalShowInfo, parent, [tip](QString text, bool) { tip(text); });
    QObject::connect(m_pFingerTab, &CFingerTab::SignalDeleteFinger, cards,
                     [cards](int finger) { cards->UnbindFinger(finger); });
    QObject::connect(m_pFaceTab, &CFaceTabWidget::SignalFaceRemoved, cards, [cards] { cards->UnbindFace(); });
}

PersonelCredentialTabsFactory CEnrolmentCredentialTabs::Factory()
{
    return [](const QString& personelId, QWidget* parent) -> std::unique_ptr<IPersonelCredentialTabs> {
        return std::make_unique<CEnrolmentCredentialTabs>(personelId, parent);
    };
}

QWidget* CEnrolmentCredentialTabs::CardWidget()
{
    return m_pCardTab;
}
QWidget* CEnrolmentCredentialTabs::FaceWidget()
{
    return m_pFaceTab;
}
QWidget* CEnrolmentCredentialTabs::FingerWidget()
{
    return m_pFingerTab;
}
void CEnrolmentCredentialTabs::LoadCards(const std::vector<std::string>& cardIds)
{
    m_pCardTab->LoadCards(cardIds);
}
void CEnrolmentCredentialTabs::GetCardInfos(std::vector<CardInfo>& cards)
{
    m_pCardTab->GetCardInfos(cards);
}
void CEnrolmentCredentialTabs::ClearCards()
{
    m_pCardTab->ClearCards();
}

void CEnrolmentCredentialTabs::SetFingerprints(const std::map<int, FingerData>& fingers)
{
    m_pFingerTab->SetFingerprints(fingers);
    m_pCardTab->SetFingerprints(fingers);
}

void CEnrolmentCredentialTabs::GetFingerprints(std::map<int, FingerData>& fingers)
{
    m_pFingerTab->GetFingerprints(fingers);
}
void CEnrolmentCredentialTabs::ResetFingerprints()
{
    m_pFingerTab->ResetFingerprints();
}
void CEnrolmentCredentialTabs::SetPersonelID(const std::string& personelId)
{
    m_pFingerTab->SetPersonelID(personelId);
}

void CEnrolmentCredentialTabs::SetFaceInfo(const FaceTableRecord& face)
{
    m_pFaceTab->SetFaceInfo(face);
    m_pCardTab->SetFaceInfo(face);
}

void CEnrolmentCredentialTabs::GetFaceInfo(FaceTableRecord& face)
{
    m_pFaceTab->GetFaceInfo(face);
}
bool CEnrolmentCredentialTabs::IsFaceChanged()
{
    return m_pFaceTab->IsFaceChanged();
}
void CEnrolmentCredentialTabs::ResetFace()
{
    m_pFaceTab->ResetFace();
}

void CEnrolmentCredentialTabs::RefreshCardBindings()
{
    std::map<int, FingerData> fingers;
    m_pFingerTab->GetFingerprints(fingers);
    m_pCardTab->SetFingerprints(fingers);
    FaceTableRecord face;
    m_pFaceTab->GetFaceInfo(face);
    m_pCardTab->SetFaceInfo(face);
}

} // namespace Doorward
